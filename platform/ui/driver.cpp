// The test driver: waits for the program to come to rest, then acts as the
// user while holding the baton.
#include "platform/ui/driver.h"

#include <atomic>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/ui/runtime_detail.h"
#include "platform/ui/user.h"

namespace rt {

using detail::ThreadCtx;

namespace {

// How long a step may run before the program is taken to be hung. Built
// with AddressSanitizer every step runs several times slower, and on a
// machine busy with other suites a large load can take longer than ten
// seconds without anything being wrong.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kSettleLimit = std::chrono::seconds(40);
#else
constexpr auto kSettleLimit = std::chrono::seconds(10);
#endif

// Drops every '&' so captions compare without their accelerator marks: "&OK", "O&K" and "OK" all
// become "OK", and "&&" vanishes entirely.
std::string plain(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != '&') r += c;
  return r;
}

// The open windows of every runtime thread, each thread's active one last. m held.
std::vector<Window*> windowsLocked() {
  // The caller must hold the scheduler's mutex, since the thread table and each thread's window
  // list are read directly.
  std::vector<Window*> out;
  for (const auto& [n, t] : detail::scheduler().threads)
    for (Window* w : t->windows) out.push_back(w);
  return out;
}

// A linear search of every thread's windows; nullptr means the window has closed, which is how
// handles tell a window that is gone. Call with the scheduler's mutex held.
ThreadCtx* ownerOf(const Window* w) {
  for (const auto& [n, t] : detail::scheduler().threads)
    if (std::find(t->windows.begin(), t->windows.end(), w) != t->windows.end()) return t.get();
  return nullptr;
}

}  // namespace

namespace {
// Guards g_factory, because a factory may be registered from another thread while a driver is
// being built.
std::mutex g_factoryMutex;
DriverScreenFactory g_factory;

// Only the exact value "qt" picks the screen; an unset or different value keeps the headless
// display.
bool wantScreen() {
  const char* v = std::getenv("ZL_TEST_DISPLAY");
  return v && std::string(v) == "qt";
}
}  // namespace

void setDriverScreenFactory(DriverScreenFactory factory) {
  std::lock_guard lk(g_factoryMutex);
  g_factory = std::move(factory);
}

// ---- TestDriver ----

namespace {
// The newest driver: a test may make the next one before the last is gone
// (`driver = std::make_unique<TestDriver>()`); the older one then leaves the
// program, display and clock of the newer alone when it goes.
std::atomic<TestDriver*> g_current{nullptr};
}  // namespace

// The driver becomes the newest one before it resets the runtime threads. The factory is copied
// under its mutex but called outside it. A screen supplies its own display; otherwise a plain
// headless one is made.
TestDriver::TestDriver() {
  g_current = this;
  detail::resetThreads();
  clock_ = std::make_shared<FakeClock>();
  setClock(clock_);
  if (wantScreen()) {
    DriverScreenFactory factory;
    {
      std::lock_guard lk(g_factoryMutex);
      factory = g_factory;
    }
    if (!factory) throw std::logic_error("ZL_TEST_DISPLAY=qt, but this test program has no screen linked in");
    screen_ = factory();
    display_ = screen_->display();
  } else {
    display_ = std::make_shared<HeadlessDisplay>();
  }
  // Interactive mode makes boxes from runtime threads wait for answer() instead of taking the
  // default reply.
  display_->setInteractive(true);
  setDisplay(display_);
  // HALT throws ProgramHalted with the code, so it unwinds the runtime thread rather than ending
  // the test process.
  setTerminator([](long code) { throw ProgramHalted{code, std::nullopt}; });
  std::lock_guard lk(detail::scheduler().m);
  ++detail::scheduler().drivers;
}

// The compare-exchange succeeds only while this is still g_current, and then clears it. Only the
// newest driver resets threads and restores the terminator, display and clock. An older driver
// only finishes its screen and drops the driver count.
TestDriver::~TestDriver() {
  TestDriver* self = this;
  const bool newest = g_current.compare_exchange_strong(self, nullptr);
  if (newest) detail::resetThreads();
  if (screen_) screen_->finish();
  {
    std::lock_guard lk(detail::scheduler().m);
    --detail::scheduler().drivers;
  }
  if (!newest) return;
  setTerminator({});
  setDisplay(nullptr);
  setClock(nullptr);
}

// A thread 1 that has reached Finished may be started again; one in any other state is refused.
// The check runs under the lock, and the launch runs after it is released.
void TestDriver::start(std::function<void()> main) {
  {
    std::lock_guard lk(detail::scheduler().m);
    auto& threads = detail::scheduler().threads;
    auto it = threads.find(1);
    if (it != threads.end() && it->second->state != ThreadCtx::Finished)
      throw std::logic_error("TestDriver::start: the program is already running");
  }
  detail::launch(1, std::move(main));
}

// Waits up to kSettleLimit for every thread to be idle or for a failure, re-checking on each
// notify. Failure is tested first, so a program that failed reports its failure even if it also
// came to rest.
void TestDriver::settleLocked(std::unique_lock<std::mutex>& lk) {
  auto& s = detail::scheduler();
  bool rested = s.cv.wait_for(lk, kSettleLimit, [&] { return s.allIdle() || !s.failure.empty(); });
  if (!s.failure.empty()) throw std::runtime_error("the program failed: " + s.failure);
  if (!rested)
    throw std::runtime_error("the program did not come to rest (still running after " +
                             std::to_string(kSettleLimit.count()) + " s)");
}

void TestDriver::settle() {
  std::unique_lock lk(detail::scheduler().m);
  settleLocked(lk);
}

// Settles, takes the baton by setting holder to kDriver, runs f, and gives the baton back. give()
// calls handOver() before clearing holder, so the display reads the model while the baton is still
// held. If f throws, the baton is still released before rethrowing, so the program is never left
// blocked.
void TestDriver::act(const std::function<void()>& f, bool settleAfter) {
  auto& s = detail::scheduler();
  {
    std::unique_lock lk(s.m);
    settleLocked(lk);
    s.holder = detail::kDriver;
  }
  auto give = [&] {
    display().handOver();
    std::lock_guard lk(s.m);
    s.holder = 0;
    s.cv.notify_all();
  };
  try {
    f();
  } catch (...) {
    give();
    throw;
  }
  give();
  if (settleAfter) {
    settle();
    verify();
  }
}

// Does nothing on the headless display. Otherwise it follows act's baton pattern without handOver.
// A mismatch is thrown only after the baton is released.
void TestDriver::verify() {
  if (!screen_) return;
  auto& s = detail::scheduler();
  std::string differs;
  {
    std::unique_lock lk(s.m);
    settleLocked(lk);
    s.holder = detail::kDriver;
  }
  try {
    differs = screen_->verify();
  } catch (...) {
    std::lock_guard lk(s.m);
    s.holder = 0;
    s.cv.notify_all();
    throw;
  }
  {
    std::lock_guard lk(s.m);
    s.holder = 0;
    s.cv.notify_all();
  }
  if (!differs.empty()) throw std::runtime_error("the screen does not show the model: " + differs);
}

// Settles and verifies first, so the picture matches a model the screen was just checked against.
bool TestDriver::screenshot(const std::string& path) {
  if (!screen_) return false;
  settle();
  verify();
  return screen_->screenshot(path);
}

// True only after settling, when the scheduler reports no runtime thread alive.
bool TestDriver::finished() {
  std::unique_lock lk(detail::scheduler().m);
  settleLocked(lk);
  return !detail::scheduler().anyAlive();
}

// The halt code the scheduler recorded, or nullopt when no HALT ended the program.
std::optional<long> TestDriver::halted() {
  std::unique_lock lk(detail::scheduler().m);
  settleLocked(lk);
  auto& h = detail::scheduler().halted;
  return h ? std::optional<long>(h->code) : std::nullopt;
}

// The loop does not stop at the first match, so the last matching window in windowsLocked's order
// wins. The error lists every open title, e.g. ` "Main" "Edit"`, or " none".
WindowHandle TestDriver::window(const std::string& titleOrName) {
  std::unique_lock lk(detail::scheduler().m);
  settleLocked(lk);
  Window* found = nullptr;
  for (Window* w : windowsLocked())
    if (w->title() == titleOrName || w->name == titleOrName) found = w;
  if (!found) {
    std::string open;
    for (Window* w : windowsLocked()) open += " \"" + w->title() + "\"";
    throw std::runtime_error("no open window \"" + titleOrName + "\"; open:" + (open.empty() ? " none" : open));
  }
  return WindowHandle(this, found, titleOrName);
}

bool TestDriver::hasWindow(const std::string& titleOrName) {
  std::unique_lock lk(detail::scheduler().m);
  settleLocked(lk);
  for (Window* w : windowsLocked())
    if (w->title() == titleOrName || w->name == titleOrName) return true;
  return false;
}

std::vector<std::string> TestDriver::windowTitles() {
  std::unique_lock lk(detail::scheduler().m);
  settleLocked(lk);
  std::vector<std::string> out;
  for (Window* w : windowsLocked()) out.push_back(w->title());
  return out;
}

// Reads the display's own list of held boxes without taking the baton; front() is the oldest.
DialogRequest TestDriver::box() {
  settle();
  auto waiting = display_->waiting();
  if (waiting.empty()) throw std::runtime_error("no box or dialog is open");
  return waiting.front();
}

bool TestDriver::boxOpen() {
  settle();
  return !display_->waiting().empty();
}

// Settles first so the box is already held, and settles again so the program has handled the
// reply. A screen answers through its widgets; otherwise the display answers directly.
void TestDriver::reply(const DialogReply& r) {
  settle();
  bool answered = screen_ ? screen_->answer(r) : display_->answer(r);
  if (!answered) throw std::runtime_error("no box or dialog is open to answer");
  settle();
  verify();
}

void TestDriver::answer(int button) {
  DialogReply r;
  r.button = button;
  r.completed = true;
  reply(r);
}

// Compares captions with plain(), so '&' marks do not matter; the first button that matches is
// used.
void TestDriver::answer(const std::string& caption) {
  DialogRequest b = box();
  for (const auto& [code, text] : b.buttonList())
    if (plain(text) == plain(caption)) return answer(code);
  throw std::runtime_error("the box has no button \"" + caption + "\"");
}

void TestDriver::chooseFile(const std::string& path) {
  DialogReply r;
  r.completed = true;
  r.file = path;
  reply(r);
}

void TestDriver::chooseColor(long color) {
  DialogReply r;
  r.completed = true;
  r.color = color;
  reply(r);
}

void TestDriver::chooseFont(const FontSpec& font) {
  DialogReply r;
  r.completed = true;
  r.font = font;
  reply(r);
}

void TestDriver::confirm() {
  DialogReply r;
  r.completed = true;
  r.button = button::OK;
  reply(r);
}

// Cancel sets completed to false, unlike every other reply here.
void TestDriver::cancel() {
  DialogReply r;
  r.completed = false;
  r.button = button::Cancel;
  reply(r);
}

// Queued for the next Message box, which then returns at once without waiting; nothing is settled
// here.
void TestDriver::replyNextMessage(int button) {
  DialogReply r;
  r.button = button;
  display_->script(DialogRequest::Message, r);
}

// nullopt becomes an incomplete reply with an empty file name, which is how a cancelled file
// dialog is scripted.
void TestDriver::replyNextFileDialog(std::optional<std::string> path) {
  DialogReply r;
  r.completed = path.has_value();
  r.file = path.value_or(std::string());
  display_->script(DialogRequest::File, r);
}

std::vector<DialogRequest> TestDriver::shown() {
  settle();
  return display_->shown();
}

// Moves the clock in steps, stopping at each due timer and settling after every step so each timer
// is handled before the next. Example: now 0, ms 250, timers due at 100 and 200. The clock moves
// 100 and settles, then 100 and settles, then finds nothing in (200,250], moves 50, settles and
// returns. Due times are read again on each pass, because handling a timer may re-arm it.
void TestDriver::advanceClock(std::int64_t ms) {
  auto& s = detail::scheduler();
  std::unique_lock lk(s.m);
  settleLocked(lk);
  const std::int64_t until = clock_->monotonicMs() + ms;
  while (true) {
    // Only a thread waiting in ACCEPT takes timer events; one showing a box
    // gets its timer event after the box.
    std::int64_t next = 0;
    const std::int64_t now = clock_->monotonicMs();
    for (const auto& [n, t] : s.threads) {
      if (t->state != ThreadCtx::Waiting || !t->waitingOn) continue;
      std::int64_t due = detail::Access::timerDue(*t->waitingOn);
      if (due > now && due <= until && (next == 0 || due < next)) next = due;
    }
    if (next == 0) {
      clock_->advanceMs(until - now);
      s.cv.notify_all();
      settleLocked(lk);
      return;
    }
    clock_->advanceMs(next - now);
    s.cv.notify_all();
    settleLocked(lk);
  }
}

// ---- WindowHandle ----

void WindowHandle::run(bool active, bool settleAfter, const std::function<void(Window&)>& f) const {
  // Runs through act, so it waits for rest and holds the baton. The ownership check runs under the
  // scheduler's lock, which is released before f is called. For user input, the window must be its
  // thread's last one, unless its Interruptible property is nonzero.
  d_->act(
      [&] {
        {
          std::lock_guard lk(detail::scheduler().m);
          ThreadCtx* owner = ownerOf(w_);
          if (!owner) throw std::runtime_error("window \"" + label_ + "\" is no longer open");
          if (active && owner->windows.back() != w_ && std::atoi(w_->get(prop::Interruptible).c_str()) == 0)
            throw std::runtime_error("window \"" + label_ + "\" is behind \"" + owner->windows.back()->title() +
                                     "\" and takes no input");
        }
        f(*w_);
      },
      settleAfter);
}

std::string WindowHandle::title() const {
  std::string t;
  run(false, false, [&](Window& w) { t = w.title(); });
  return t;
}

// Reads ownership under the lock only, without taking the baton.
bool WindowHandle::isOpen() const {
  d_->settle();
  std::lock_guard lk(detail::scheduler().m);
  return ownerOf(w_) != nullptr;
}

int WindowHandle::thread() const {
  int n = 0;
  run(false, false, [&](Window& w) { n = w.thread(); });
  return n;
}

std::string WindowHandle::get(int feq, int property, int index) const {
  std::string v;
  run(false, false, [&](Window& w) { v = w.prop(feq, property, index); });
  return v;
}

// settleAfter is true so the program can react to the change; reads pass false.
void WindowHandle::set(int feq, int property, const std::string& value, int index) {
  run(false, true, [&](Window& w) { w.setProp(feq, property, value, index); });
}

std::string WindowHandle::text(int feq) const { return get(feq, prop::ScreenText); }

// find() returns 0 when no control has that caption.
int WindowHandle::feq(const std::string& caption) const {
  int f = 0;
  run(false, false, [&](Window& w) { f = w.find(caption); });
  if (!f) throw std::runtime_error("window \"" + label_ + "\" has no control \"" + caption + "\"");
  return f;
}

bool WindowHandle::enabled(int feq) const {
  bool b = false;
  run(false, false, [&](Window& w) { b = w.has(feq) && w.enabled(feq); });
  return b;
}

bool WindowHandle::visible(int feq) const {
  bool b = false;
  run(false, false, [&](Window& w) { b = w.has(feq) && w.visible(feq); });
  return b;
}

int WindowHandle::rows(int listFeq) const {
  int n = 0;
  run(false, false, [&](Window& w) { n = w.rows(listFeq); });
  return n;
}

std::vector<std::string> WindowHandle::row(int listFeq, int rowNumber) const {
  std::vector<std::string> r;
  run(false, false, [&](Window& w) { r = w.row(listFeq, rowNumber); });
  return r;
}

namespace {
// Runs a user operation, naming the window in its error.
template <class F>
void asUser(const std::string& label, F&& f) {
  // Only runtime_error is rewrapped with the window's label; other exceptions pass through
  // unchanged.
  try {
    f();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("window \"" + label + "\": " + e.what());
  }
}
}  // namespace

namespace {
// Fills a and b; c and d stay zero unless the caller sets them.
DriverScreen::Input makeInput(DriverScreen::Op op, int feq = 0, std::string text = {}, int a = 0, int b = 0,
                              bool on = false) {
  DriverScreen::Input in;
  in.op = op;
  in.feq = feq;
  in.text = std::move(text);
  in.a = a;
  in.b = b;
  in.on = on;
  return in;
}
}  // namespace

// Each user operation describes the input for a screen, and also gives the model action used when
// there is no screen.
void WindowHandle::type(int feq, const std::string& text) {
  userInput(makeInput(DriverScreen::Op::Type, feq, text), [&](Window& w) { user::type(w, feq, text); });
}

void WindowHandle::press(int feq) {
  userInput(makeInput(DriverScreen::Op::Press, feq), [&](Window& w) { user::press(w, feq); });
}

void WindowHandle::press(const std::string& caption) { press(feq(caption)); }

void WindowHandle::check(int feq, bool on) {
  userInput(makeInput(DriverScreen::Op::Check, feq, {}, 0, 0, on), [&](Window& w) { user::check(w, feq, on); });
}

void WindowHandle::chooseRadio(int radioFeq) {
  userInput(makeInput(DriverScreen::Op::Radio, radioFeq), [&](Window& w) { user::chooseRadio(w, radioFeq); });
}

void WindowHandle::selectRow(int listFeq, int rowNumber) {
  userInput(makeInput(DriverScreen::Op::SelectRow, listFeq, {}, rowNumber),
            [&](Window& w) { user::selectRow(w, listFeq, rowNumber); });
}

// The mouse button goes in c, because a already holds the row.
void WindowHandle::doubleClick(int listFeq, int rowNumber, int button) {
  DriverScreen::Input in = makeInput(DriverScreen::Op::DoubleClick, listFeq, {}, rowNumber);
  in.c = button;
  userInput(in, [&](Window& w) { user::doubleClick(w, listFeq, rowNumber, button); });
}

void WindowHandle::clickCell(int listFeq, int rowNumber, int column, int button) {
  DriverScreen::Input in = makeInput(DriverScreen::Op::ClickCell, listFeq, {}, rowNumber, column);
  in.c = button;
  userInput(in, [&](Window& w) { user::clickCell(w, listFeq, rowNumber, column, button); });
}

// Unlike doubleClick and clickCell, the column goes in a and the button in b.
void WindowHandle::clickHeader(int listFeq, int column, int button) {
  userInput(makeInput(DriverScreen::Op::Header, listFeq, {}, column, button),
            [&](Window& w) { user::clickHeader(w, listFeq, column, button); });
}

// feq 0 means the input acts on the window itself.
void WindowHandle::place(int x, int y, int width, int height) {
  DriverScreen::Input in = makeInput(DriverScreen::Op::Place, 0, {}, x, y);
  in.c = width;
  in.d = height;
  userInput(in, [&](Window& w) { user::placed(w, x, y, width, height); });
}

void WindowHandle::pressKey(int feq, int keycode) {
  userInput(makeInput(DriverScreen::Op::Key, feq, {}, keycode), [&](Window& w) { user::pressKey(w, feq, keycode); });
}

void WindowHandle::selectTab(int sheetFeq, int tabFeq) {
  userInput(makeInput(DriverScreen::Op::Tab, sheetFeq, {}, tabFeq),
            [&](Window& w) { user::selectTab(w, sheetFeq, tabFeq); });
}

// This is not user input: it skips the screen and the active-window check, and posts straight to
// the model.
void WindowHandle::post(int event, int feq) {
  run(false, true, [&](Window& w) { w.post(event, feq); });
}

void WindowHandle::close() {
  userInput(makeInput(DriverScreen::Op::Close), [&](Window& w) { user::close(w); });
}

// Without a screen, the model action runs as active input and settles afterwards. With a screen,
// the program's input is first moved to the target control under the baton; for Tab that is the
// tab in a, and it is skipped for Close and feq 0. The screen input then runs without the baton,
// followed by a settle, a check for the model's refusal, and verification.
void WindowHandle::userInput(const DriverScreen::Input& in, const std::function<void(Window&)>& model) {
  DriverScreen* screen = d_->screen_.get();
  if (!screen) {
    run(true, true, [&](Window& w) { asUser(label_, [&] { model(w); }); });
    return;
  }
  // The window must be the one its thread takes input for, and the control there.
  run(true, false, [&](Window& w) {
    asUser(label_, [&] {
      if (in.feq != 0 && in.op != DriverScreen::Op::Close)
        user::input(w, in.op == DriverScreen::Op::Tab ? in.a : in.feq);
    });
  });
  asUser(label_, [&] { screen->input(*w_, in); });
  d_->settle();
  if (std::string e = screen->inputError(); !e.empty()) throw std::runtime_error("window \"" + label_ + "\": " + e);
  d_->verify();
}

// No active-window check is made, and the program settles afterwards.
void WindowHandle::with(const std::function<void(Window&)>& f) { run(false, true, f); }

}  // namespace rt
