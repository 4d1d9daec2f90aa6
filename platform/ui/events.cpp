// The event loop and runtime threads: OPEN/ACCEPT/CLOSE, POST, timers on the
// injectable clock, START, YIELD and the baton that lets one runtime thread
// run at a time.
#include <algorithm>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/thread.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/runtime_detail.h"
#include "platform/ui/thread.h"

namespace rt {
namespace detail {

namespace {
// Set to this thread's ThreadCtx by launch and runProgram for the life of a runtime thread; null
// on any other OS thread, where current() falls back to tl_local.
thread_local ThreadCtx* tl_registered = nullptr;
thread_local ThreadCtx tl_local;

// ACCEPT wakes at this interval even without a notification, so a timer coming due or a deadlock
// is noticed while nothing touches the condition variable.
constexpr auto kPoll = std::chrono::milliseconds(20);
// Upper bound on how long ACCEPT lets pending screen input go ahead before it takes the baton
// back.
constexpr auto kInputFirst = std::chrono::milliseconds(200);

// Under a FakeClock, deadlocked() does not let set timers keep a wait alive.
bool fakeClock() { return dynamic_cast<const FakeClock*>(&rt::clock()) != nullptr; }

// With no driver and no real screen, a wait that nothing can end is a program error.
bool deadlocked(const Scheduler& s) {
  // Any driver, a display that feeds events, or a thread that can still run or wake means the wait
  // may yet end.
  if (s.drivers > 0 || display().feedsEvents() || !s.allIdle()) return false;
  bool timers = false;
  // Looks for any window of any thread with its timer set; with a real clock such a timer ends the
  // wait later.
  for (const auto& [n, t] : s.threads)
    for (const Window* w : t->windows)
      if (Access::timerDue(*w)) timers = true;
  return !timers || fakeClock();
}

// Ends a runtime thread's life in the scheduler. The display is handed over outside the scheduler
// lock, and only by the thread that holds the baton.
void finishThread(ThreadCtx& ctx) {
  Scheduler& s = scheduler();
  {
    bool holds = false;
    {
      std::lock_guard lk(s.m);
      holds = s.holder == ctx.number;
    }
    if (holds) display().handOver();
  }
  std::unique_lock lk(s.m);
  // The thread's windows are dropped from its list, so openWindows, frame, post and cycle no
  // longer find them.
  for (Window* w : ctx.windows) Access::queue(*w).clear();
  ctx.windows.clear();
  ctx.state = ThreadCtx::Finished;
  if (ctx.number == 1) s.abortAll();  // the program ends with its first thread
  // A finished thread left in ready would stay at its front and block every waitTurn behind it.
  s.ready.erase(std::remove(s.ready.begin(), s.ready.end(), ctx.number), s.ready.end());
  s.release(ctx);
  s.cv.notify_all();
}

// Runs a runtime thread's procedure, turning its way of ending into the scheduler's state.
void runBody(ThreadCtx& ctx, const std::function<void()>& fn) {
  Scheduler& s = scheduler();
  try {
    {
      std::unique_lock lk(s.m);
      // Throws ThreadAborted if the thread was aborted before its first turn; the catch below
      // swallows it, so fn never runs.
      s.waitTurn(lk, ctx);
    }
    fn();
  } catch (const ThreadAborted&) {
  } catch (const ProgramHalted& h) {
    // The first HALT's value is kept; a later one does not overwrite it. Every other thread is
    // aborted, so the program ends.
    std::lock_guard lk(s.m);
    if (!s.halted) s.halted = h;
    s.abortAll();
  } catch (const std::exception& e) {
    std::lock_guard lk(s.m);
    // Failures collect one line per thread, e.g. "thread 3: bad index\n"; runProgram throws the
    // whole text once every thread has ended.
    s.failure += "thread " + std::to_string(ctx.number) + ": " + e.what() + "\n";
    s.abortAll();
  } catch (...) {
    std::lock_guard lk(s.m);
    s.failure += "thread " + std::to_string(ctx.number) + ": unknown exception\n";
    s.abortAll();
  }
  // Reached on every way out, normal return included.
  finishThread(ctx);
}
}  // namespace

// True when an event is queued or the window's timer is set (nonzero) and due. Example: timerDue_
// 5000 with the clock at 4999 gives false, and at 5000 gives true.
bool Access::hasInput(const Window& w) {
  if (!w.queue_.empty()) return true;
  return w.timerDue_ != 0 && rt::clock().monotonicMs() >= w.timerDue_;
}

Scheduler& scheduler() {
  // Never destroyed: HALT may end the process from any runtime thread while
  // others still exist, and their thread objects must not be torn down then.
  static Scheduler* s = new Scheduler;
  return *s;
}

// On a thread that is not a runtime thread, tl_local stands in, with its number refreshed from
// rt::threadNumber() on each call.
ThreadCtx& current() {
  if (tl_registered) return *tl_registered;
  tl_local.number = rt::threadNumber();
  return tl_local;
}

// Caller holds s.m. Threads are queued first in, first out, and get the baton in that order in
// waitTurn.
void Scheduler::enqueue(ThreadCtx& ctx) {
  ctx.state = ThreadCtx::Ready;
  ready.push_back(ctx.number);
  cv.notify_all();
}

// Caller holds lk on s.m. The thread proceeds only when the baton is free and it is at the front
// of ready. The abort check comes after taking the baton, so a thread that throws here holds it,
// and finishThread releases it.
void Scheduler::waitTurn(std::unique_lock<std::mutex>& lk, ThreadCtx& ctx) {
  cv.wait(lk, [&] { return holder == 0 && !ready.empty() && ready.front() == ctx.number; });
  ready.pop_front();
  holder = ctx.number;
  ctx.state = ThreadCtx::Running;
  if (ctx.abort) throw ThreadAborted{};
}

// Does nothing unless ctx holds the baton, so it may be called by any thread.
void Scheduler::release(ThreadCtx& ctx) {
  if (holder == ctx.number) {
    holder = 0;
    cv.notify_all();
  }
}

// Only sets flags. Each thread notices its flag when it next wakes on cv, which is why all waiters
// are notified.
void Scheduler::abortAll() {
  for (auto& [n, t] : threads) t->abort = true;
  cv.notify_all();
}

// True only when no thread holds or waits for the baton, no screen input is pending, and every
// unfinished thread is blocked with nothing that would wake it. A Ready or Running thread falls to
// the default case.
bool Scheduler::allIdle() const {
  if (holder != 0 || !ready.empty() || pendingInput > 0) return false;
  for (const auto& [n, t] : threads) {
    switch (t->state) {
      case ThreadCtx::Finished: break;
      case ThreadCtx::Waiting:
        // A queued call, or input on the window it waits in, would let this thread resume.
        if (t->abort || !t->calls.empty() || (t->waitingOn && Access::hasInput(*t->waitingOn))) return false;
        break;
      case ThreadCtx::WaitingUser:
        // A done() that already holds means waitForUser is about to return.
        if (t->abort || (t->userDone && t->userDone())) return false;
        break;
      default: return false;
    }
  }
  return true;
}

bool Scheduler::anyAlive() const {
  for (const auto& [n, t] : threads)
    if (t->state != ThreadCtx::Finished) return true;
  return false;
}

// Caller holds lk on s.m. The baton is given up while waiting, so other threads run meanwhile, and
// taken back through s.acquire before returning. The wait also ends on abort, so the caller must
// check which happened.
void waitForUser(std::unique_lock<std::mutex>& lk, ThreadCtx& ctx, std::function<bool()> done) {
  Scheduler& s = scheduler();
  s.release(ctx);
  ctx.userDone = done;
  ctx.state = ThreadCtx::WaitingUser;
  s.cv.notify_all();
  s.cv.wait(lk, [&] { return ctx.abort || done(); });
  ctx.userDone = nullptr;
  s.acquire(lk, ctx);
}

// Runs fn on thread number's own thread, between two of its ACCEPT events, where accept takes
// calls from ctx.calls. A call to one's own number runs at once. Returns false if the target is
// missing, finished or aborted, or ends before fn completes.
bool callOnThread(int number, std::function<void()> fn) {
  ThreadCtx& me = current();
  if (me.number == number) {
    fn();
    return true;
  }
  Scheduler& s = scheduler();
  if (me.registered) rt::display().handOver();
  std::unique_lock lk(s.m);
  auto it = s.threads.find(number);
  if (it == s.threads.end() || it->second->state == ThreadCtx::Finished || it->second->abort) return false;
  std::shared_ptr<ThreadCtx> target = it->second;
  // Shared with the queued call, which may run or be destroyed after this function has returned
  // early.
  auto done = std::make_shared<bool>(false);
  target->calls.push_back([fn = std::move(fn), done] {
    // Marked done however fn ends: a HALT inside it ends that thread by an exception.
    struct Mark {
      std::shared_ptr<bool> done;
      ~Mark() {
        // done is written under the scheduler lock because the waiter's predicate reads it under
        // that lock.
        std::lock_guard lk(scheduler().m);
        *done = true;
        scheduler().cv.notify_all();
      }
    } mark{done};
    fn();
  });
  s.cv.notify_all();
  auto over = [&] { return *done || target->state == ThreadCtx::Finished || target->abort; };
  // A registered caller must release the baton while waiting; otherwise the target could never
  // take it in ACCEPT to run the call.
  if (me.registered)
    waitForUser(lk, me, over);
  else
    s.cv.wait(lk, over);
  return *done;
}

// The thread is registered and queued as Ready before its OS thread exists, so its turn order is
// fixed at START. The lambda's copy of ctx keeps the context alive, and ctx->os is joined in
// resetThreads.
void launch(int number, std::function<void()> fn) {
  Scheduler& s = scheduler();
  auto ctx = std::make_shared<ThreadCtx>();
  ctx->number = number;
  ctx->registered = true;
  {
    std::lock_guard lk(s.m);
    s.threads[number] = ctx;
    s.enqueue(*ctx);
  }
  ctx->os = std::thread([ctx, fn = std::move(fn)] {
    tl_registered = ctx.get();
    rt::setThreadNumber(ctx->number);
    runBody(*ctx, fn);
    tl_registered = nullptr;
  });
}

// Aborts every thread, waits until all are Finished, then joins their OS threads with the map
// detached and the lock released, and clears the scheduler for the next runProgram.
void resetThreads() {
  Scheduler& s = scheduler();
  std::map<int, std::shared_ptr<ThreadCtx>> old;
  {
    std::unique_lock lk(s.m);
    s.abortAll();
    s.cv.wait(lk, [&] { return !s.anyAlive(); });
    old.swap(s.threads);
  }
  for (auto& [n, t] : old)
    if (t->os.joinable()) t->os.join();
  std::lock_guard lk(s.m);
  s.holder = 0;
  s.ready.clear();
  // Number 1 is kept for the program's first thread, which runProgram gives number 1 when it is
  // free.
  s.nextNumber = 2;
  s.halted.reset();
  s.failure.clear();
}

}  // namespace detail

using detail::Access;
using detail::current;
using detail::scheduler;
using detail::ThreadCtx;

// ---- windows ----

void Window::open() {
  // Binds the window to the calling thread and queues OpenWindow as its first event. A second OPEN
  // of an open window returns early and keeps its queue. PROP:Timer is in hundredths: "50" puts
  // the first Timer event 500 ms ahead, and 0 or non-numeric text turns the timer off.
  ThreadCtx& ctx = current();
  {
    std::lock_guard lk(scheduler().m);
    if (open_) return;
    open_ = true;
    owner_ = &ctx;
    thread_ = ctx.number;
    ctx.windows.push_back(this);
    queue_.clear();
    queue_.push_back({ev::OpenWindow, 0, 0});
    last_ = {};
    lastCycled_ = false;
    long long t = std::atoll(get(prop::Timer).c_str());
    timerDue_ = t > 0 ? rt::clock().monotonicMs() + t * 10 : 0;
    scheduler().cv.notify_all();
  }
  // The display is told after the scheduler lock is released.
  rt::display().opened(*this);
}

// Forgets the owner, any queued events and the timer. If the window was its thread's SETTARGET
// target, the target reverts to the topmost window.
void Window::close() {
  {
    std::lock_guard lk(scheduler().m);
    if (!open_) return;
    auto* ctx = static_cast<ThreadCtx*>(owner_);
    auto& ws = ctx->windows;
    ws.erase(std::remove(ws.begin(), ws.end(), this), ws.end());
    if (ctx->target == this) ctx->target = nullptr;
    open_ = false;
    owner_ = nullptr;
    thread_ = 0;
    queue_.clear();
    timerDue_ = 0;
    scheduler().cv.notify_all();
  }
  rt::display().closed(*this);
}

namespace {
EventTap& eventTap() {
  static EventTap tap;  // guarded by the scheduler's lock
  return tap;
}
}  // namespace

void setEventTap(EventTap tap) {
  std::lock_guard lk(scheduler().m);
  eventTap() = std::move(tap);
}

void Window::post(int event, int feq, int keycode) {
  std::lock_guard lk(scheduler().m);
  if (!open_) return;
  const Event e{event, feq, keycode};
  // The tap runs under the scheduler lock and may swallow the event by returning true. It must not
  // call anything that locks scheduler().m, such as post, because std::mutex is not recursive.
  if (const EventTap& tap = eventTap(); tap && tap(*this, e)) return;
  queue_.push_back(e);
  scheduler().cv.notify_all();
}

bool Window::active() const {
  std::lock_guard lk(scheduler().m);
  auto* ctx = static_cast<ThreadCtx*>(owner_);
  // Active means the last window its thread opened that is still open.
  return open_ && ctx && !ctx->windows.empty() && ctx->windows.back() == this;
}

std::size_t Window::pending() const {
  std::lock_guard lk(scheduler().m);
  return queue_.size();
}

// Applies the default handling of the previous event unless cycle() marked it: an uncycled
// CloseWindow ends the loop by returning false, and an uncycled Accepted on a control runs its
// standard action.
bool Window::accept() {
  // Default handling of the event the loop body has just seen.
  if (!lastCycled_ && last_.event == ev::CloseWindow) {
    last_ = {};
    return false;
  }
  if (!lastCycled_ && last_.event == ev::Accepted && last_.feq != 0 && open_) {
    int feq = last_.feq;
    last_ = {};
    standardAction(feq);
  }
  lastCycled_ = false;
  if (!open_) return false;
  auto& s = scheduler();
  ThreadCtx& ctx = current();
  if (ctx.registered) rt::display().handOver();
  std::unique_lock lk(s.m);
  while (true) {
    if (ctx.registered) {
      // The baton changes hands here, whether or not an event is waiting.
      s.release(ctx);
      ctx.state = ThreadCtx::Waiting;
      ctx.waitingOn = this;
      s.cv.notify_all();
      // Timed waits let timers coming due and deadlock be seen even though nothing notifies.
      while (!ctx.abort && ctx.calls.empty() && !Access::hasInput(*this)) {
        if (detail::deadlocked(s)) {
          ctx.waitingOn = nullptr;
          s.acquire(lk, ctx);
          // The baton is taken back first, so the exception leaves this thread holding it, as
          // finishThread expects.
          throw std::logic_error("ACCEPT waits for an event that nothing can send (window \"" + title() + "\")");
        }
        s.cv.wait_for(lk, detail::kPoll);
      }
      // Input the user gave on a screen goes in first: a window that always
      // has an event waiting (a process's next batch, a nested procedure's
      // window opening) would otherwise take the baton straight back, and a
      // click would wait for the end of the work. Bounded, in case the
      // screen is gone.
      s.cv.wait_for(lk, detail::kInputFirst, [&] { return ctx.abort || s.pendingInput == 0; });
      ctx.waitingOn = nullptr;
      s.acquire(lk, ctx);
      // The call runs with the lock released but the baton held. If it closed this window, the
      // loop ends; otherwise the thread gives up the baton again and goes on waiting.
      if (!ctx.calls.empty()) {
        // Another thread's request, run here between two events of this
        // window, where this thread's procedures are at rest.
        std::function<void()> call = std::move(ctx.calls.front());
        ctx.calls.pop_front();
        lk.unlock();
        call();
        if (!open_) return false;
        rt::display().handOver();
        lk.lock();
        continue;
      }
    } else if (!Access::hasInput(*this)) {
      throw std::logic_error("ACCEPT outside a runtime thread has no event for window \"" + title() + "\"");
    }
    if (!open_) return false;
    Event e;
    if (!queue_.empty()) {
      e = queue_.front();
      queue_.pop_front();
    } else if (timerDue_ != 0 && rt::clock().monotonicMs() >= timerDue_) {
      e = {ev::Timer, 0, 0};
      long long t = std::atoll(get(prop::Timer).c_str());
      timerDue_ = t > 0 ? rt::clock().monotonicMs() + t * 10 : 0;
    } else {
      continue;  // the input went away while we waited for the baton
    }
    // last_ drives the default handling at the next ACCEPT; ctx.current feeds event(), field() and
    // keycode().
    last_ = e;
    ctx.current = e;
    return true;
  }
}

// PROP:Std of the control chooses the action. Clipboard actions act only when the focused control
// holds editable text. Cut is Copy followed by emptying the control, and Paste appends the
// clipboard to the end of the contents.
void Window::standardAction(int feq) {
  const Control* f = control(focus_);
  const bool editable = f && (f->type() == ctl::Entry || f->type() == ctl::Text || f->type() == ctl::Spin ||
                              f->type() == ctl::Combo || f->type() == ctl::DropCombo);
  switch (std::atoi(prop(feq, prop::Std).c_str())) {
    case stdaction::Close: post(ev::CloseWindow); break;
    case stdaction::PrintSetup: printerDialog(); break;
    case stdaction::Cut:
    case stdaction::Copy:
      if (editable) {
        setClipboard(contents(focus_));
        if (std::atoi(prop(feq, prop::Std).c_str()) == stdaction::Cut) enter(focus_, "");
      }
      break;
    case stdaction::Paste:
      if (editable) enter(focus_, contents(focus_) + clipboard());
      break;
    case stdaction::HelpIndex:
    case stdaction::HelpSearch:
    case stdaction::HelpOnHelp: help(std::string()); break;
    default: break;  // MDI arrangement has nothing to do without a screen
  }
}

namespace {
// Process-wide clipboard with its own mutex, apart from the scheduler lock.
std::mutex g_clipMutex;
std::string g_clipboard;
}  // namespace

void setClipboard(const std::string& text) {
  std::lock_guard lk(g_clipMutex);
  g_clipboard = text;
}

std::string clipboard() {
  std::lock_guard lk(g_clipMutex);
  return g_clipboard;
}

// ---- thread-level statements ----

int start(std::function<void()> procedure, int /*stackSize*/) {
  auto& s = scheduler();
  int number;
  {
    std::lock_guard lk(s.m);
    // Numbers grow from nextNumber and are not reused until resetThreads sets it back to 2.
    number = s.nextNumber++;
  }
  detail::launch(number, std::move(procedure));
  return number;
}

int runProgram(std::function<void()> main) {
  auto& s = scheduler();
  auto ctx = std::make_shared<ThreadCtx>();
  ctx->registered = true;
  {
    std::lock_guard lk(s.m);
    // Number 1 goes to the program unless an earlier program's thread 1 is still alive.
    ctx->number = s.threads.count(1) && s.threads[1]->state != ThreadCtx::Finished ? s.nextNumber++ : 1;
    s.threads[ctx->number] = ctx;
    s.enqueue(*ctx);
  }
  Display& screen = rt::display();
  if (screen.runsLoop()) {
    // The display's loop keeps this thread; the program runs on a thread of
    // its own, and the loop is told to end once every runtime thread has.
    std::thread program([ctx, &main, &screen] {
      detail::tl_registered = ctx.get();
      rt::setThreadNumber(ctx->number);
      detail::runBody(*ctx, main);
      detail::tl_registered = nullptr;
      auto& sch = scheduler();
      {
        std::unique_lock lk(sch.m);
        // The program thread waits for every runtime thread to end before it tells the display
        // loop to quit.
        sch.cv.wait(lk, [&] { return !sch.anyAlive(); });
      }
      screen.quit();
    });
    screen.exec();
    {
      // The loop may end first (the screen went away): the program then ends too.
      std::lock_guard lk(s.m);
      s.abortAll();
    }
    program.join();
  } else {
    detail::tl_registered = ctx.get();
    rt::setThreadNumber(ctx->number);
    detail::runBody(*ctx, main);
    detail::tl_registered = nullptr;
  }
  // Read before resetThreads clears them.
  std::optional<ProgramHalted> halted;
  std::string failure;
  {
    std::lock_guard lk(s.m);
    halted = s.halted;
    failure = s.failure;
  }
  detail::resetThreads();
  // A failure takes precedence over a HALT code.
  if (!failure.empty()) throw std::runtime_error(failure);
  return halted ? static_cast<int>(halted->code) : 0;
}

// Releasing wakes the threads in waitTurn; the caller then takes the baton back through s.acquire.
// Does nothing on a thread that is not a runtime thread.
void yield() {
  ThreadCtx& ctx = current();
  if (!ctx.registered) return;
  rt::display().handOver();
  auto& s = scheduler();
  std::unique_lock lk(s.m);
  s.release(ctx);
  s.acquire(lk, ctx);
}

// Thread 0 means the calling thread. The event goes to that thread's topmost window and does not
// pass through the event tap. An unknown or finished thread, or one with no window, drops it
// without error.
void post(int event, int feq, int thread) {
  auto& s = scheduler();
  std::lock_guard lk(s.m);
  ThreadCtx* ctx = nullptr;
  if (thread == 0) {
    ctx = &current();
  } else {
    auto it = s.threads.find(thread);
    if (it != s.threads.end() && it->second->state != ThreadCtx::Finished) ctx = it->second.get();
  }
  if (!ctx || ctx->windows.empty()) return;
  Access::queue(*ctx->windows.back()).push_back({event, feq, 0});
  s.cv.notify_all();
}

// These read the event that ACCEPT last returned on the calling thread.
int event() { return current().current.event; }
int field() { return current().current.feq; }
int keycode() { return current().current.keycode; }
void setKeycode(int k) { current().current.keycode = k; }

void cycle() {
  ThreadCtx& ctx = current();
  if (!ctx.windows.empty()) detail::Access::cycle(*ctx.windows.back());
}

int runningThreads() {
  auto& s = scheduler();
  std::lock_guard lk(s.m);
  int n = 0;
  for (const auto& [k, t] : s.threads)
    if (t->state != ThreadCtx::Finished) ++n;
  return n;
}

// An explicit SETTARGET wins; otherwise the calling thread's topmost window, or nullptr if it has
// none.
Window* target() {
  ThreadCtx& ctx = current();
  std::lock_guard lk(scheduler().m);
  if (ctx.target) return ctx.target;
  return ctx.windows.empty() ? nullptr : ctx.windows.back();
}

std::vector<Window*> openWindows() {
  auto& s = scheduler();
  std::lock_guard lk(s.m);
  std::vector<Window*> out;
  for (const auto& [n, t] : s.threads)
    for (Window* w : t->windows) out.push_back(w);
  return out;
}

// Prefers the calling thread's APPLICATION window, then the first one found among threads in
// ascending number order.
Window* frame() {
  auto& s = scheduler();
  ThreadCtx& mine = current();
  std::lock_guard lk(s.m);
  auto pick = [](const std::vector<Window*>& ws) -> Window* {
    for (Window* w : ws)
      if (w->type() == win::Application) return w;
    return nullptr;
  };
  if (Window* w = pick(mine.windows)) return w;
  for (const auto& [n, t] : s.threads)
    if (Window* w = pick(t->windows)) return w;
  return nullptr;
}

void setTarget(Window* w) {
  ThreadCtx& ctx = current();
  std::lock_guard lk(scheduler().m);
  ctx.target = w;
}

}  // namespace rt
