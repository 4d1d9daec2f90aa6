// The screen's display: copies of the windows for the GUI, boxes, and the
// thread that applies the user's input.
#include "platform/qt/screen.h"

#include <QApplication>
#include <QMetaObject>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/exitstatus.h"
#include "platform/qt/gui.h"
#include "platform/qt/icons.h"
#include "platform/ui/user.h"

namespace rt::qt {

QString qs(const std::string& s) { return QString::fromStdString(rt::toUtf8(s)); }
std::string ansi(const QString& s) { return rt::fromUtf8(s.toStdString()); }

namespace {
constexpr std::int64_t kLongRunMs = 50;
// A window that work opens above an interruptible window of its own thread
// (each file's import under the project build's progress window) comes on
// the screen only once it has been open this long. Most of them end sooner:
// a window made, shown and destroyed for each cost the screen more than the
// work itself, and the user's click on the build's Cancel waited behind
// them all.
constexpr std::int64_t kNestedShowAfterMs = 400;

template <class F>
void post(Gui* gui, F&& f) {
  QMetaObject::invokeMethod(gui, std::forward<F>(f), Qt::QueuedConnection);
}
}  // namespace

// Only the test driver's screen (no loop of its own) keeps the records its tests read.
ScreenDisplay::ScreenDisplay(Gui* gui, bool ownLoop) : HeadlessDisplay(!ownLoop), gui_(gui), ownLoop_(ownLoop) {
  haltWaits_ = ownLoop;
  setInteractive(true);
  inputThread_ = std::thread([this] { inputLoop(); });
}

ScreenDisplay::~ScreenDisplay() { stopInput(); }

void ScreenDisplay::stopInput() {
  {
    std::lock_guard lk(m_);
    stopping_ = true;
  }
  inputCv_.notify_all();
  if (inputThread_.joinable() && inputThread_.get_id() != std::this_thread::get_id()) inputThread_.join();
}

void ScreenDisplay::opened(Window& w) {
  if (w.type() == win::Report) return;  // reports go to paper, not to the screen
  std::lock_guard lk(m_);
  if (!ids_.count(&w)) ids_[&w] = nextId_++;
  openedAt_[&w] = rt::clock().monotonicMs();
}

void ScreenDisplay::closed(Window& w) {
  int id = 0;
  {
    std::lock_guard lk(m_);
    auto it = ids_.find(&w);
    if (it == ids_.end()) return;
    id = it->second;
    ids_.erase(it);
    openedAt_.erase(&w);
    posted_.erase(id);
  }
  Gui* gui = gui_;
  post(gui, [gui, self = this, id] {
    if (gui->display() == self) gui->closeWindow(id);
  });
}

void ScreenDisplay::changed(Window&, int, int, int) {
  // A long run without a hand-over still shows its progress.
  std::int64_t now = rt::clock().monotonicMs();
  bool due;
  {
    std::lock_guard lk(m_);
    due = now - lastFlush_ >= kLongRunMs;
  }
  if (due) flush();
}

std::vector<WindowShot> ScreenDisplay::shots() {
  std::vector<std::tuple<Window*, int, std::int64_t>> open;
  {
    std::lock_guard lk(m_);
    for (const auto& [w, id] : ids_) open.emplace_back(w, id, openedAt_[w]);
  }
  const std::int64_t now = rt::clock().monotonicMs();
  // The interruptible windows: their threads and numbers (a window opened
  // later has a higher number).
  std::vector<std::pair<int, int>> interruptible;
  for (const auto& [w, id, at] : open)
    if (std::atoi(w->get(prop::Interruptible).c_str()) != 0) interruptible.emplace_back(w->thread(), id);
  auto heldBack = [&](const Window& w, int id, std::int64_t at) {
    if (now - at >= kNestedShowAfterMs || std::atoi(w.get(prop::Interruptible).c_str()) != 0) return false;
    for (const auto& [thread, below] : interruptible)
      if (thread == w.thread() && below < id) return true;
    return false;
  };
  std::vector<WindowShot> out;
  out.reserve(open.size());
  for (const auto& [w, id, at] : open)
    if (!heldBack(*w, id, at)) out.push_back(take(*w, id));
  return out;
}

void ScreenDisplay::flush() {
  std::vector<WindowShot> all = shots();
  std::vector<WindowShot> changedShots;
  {
    std::lock_guard lk(m_);
    lastFlush_ = rt::clock().monotonicMs();
    for (auto& s : all) {
      if (posted_.count(s.id) && posted_[s.id] == s) continue;
      posted_[s.id] = s;
      changedShots.push_back(std::move(s));
    }
  }
  if (changedShots.empty()) return;
  Gui* gui = gui_;
  post(gui, [gui, self = this, shots = std::move(changedShots)] {
    if (gui->display() != self) return;  // a test's earlier program, ended
    for (const auto& s : shots) gui->apply(s);
  });
}

void ScreenDisplay::handOver() { flush(); }

DialogReply ScreenDisplay::show(const DialogRequest& request) {
  flush();  // the windows as they are when the box asks its question
  return HeadlessDisplay::show(request);
}

void ScreenDisplay::presented(int id, const DialogRequest& request) {
  Gui* gui = gui_;
  post(gui, [gui, self = this, id, request] {
    if (gui->display() == self) gui->showBox(id, request);
  });
}

void ScreenDisplay::withdrawn(int id) {
  Gui* gui = gui_;
  post(gui, [gui, self = this, id] {
    if (gui->display() == self) gui->withdrawBox(id);
  });
}

void ScreenDisplay::beep(int sound) {
  HeadlessDisplay::beep(sound);
  post(gui_, [] { QApplication::beep(); });
}

void ScreenDisplay::cursorChanged(const std::string& cursor) {
  bool busy = !cursor.empty();
  post(gui_, [busy] {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  });
}

void ScreenDisplay::exec() {
  if (ownLoop_) QApplication::exec();
  stopInput();
}

void ScreenDisplay::quit() {
  post(gui_, [] { QCoreApplication::exit(0); });
}

void ScreenDisplay::act(int id, std::function<void(Window&)> f, bool activeOnly) {
  user::inputQueued();
  {
    std::lock_guard lk(m_);
    inputs_.push_back({id, std::move(f), activeOnly});
  }
  inputCv_.notify_all();
}

int ScreenDisplay::idOf(const Window* w) {
  std::lock_guard lk(m_);
  for (const auto& [win, id] : ids_)
    if (win == w) return id;
  return 0;
}

std::string ScreenDisplay::takeInputError() {
  std::lock_guard lk(m_);
  return std::exchange(inputError_, std::string());
}

void ScreenDisplay::inputLoop() {
  while (true) {
    Input in;
    {
      std::unique_lock lk(m_);
      inputCv_.wait(lk, [&] { return stopping_ || !inputs_.empty(); });
      if (inputs_.empty()) return;
      in = std::move(inputs_.front());
      inputs_.pop_front();
    }
    if (!user::takeBaton()) continue;
    Window* w = nullptr;
    {
      std::lock_guard lk(m_);
      for (const auto& [win, id] : ids_)
        if (id == in.id) w = win;
    }
    if (w && (!in.activeOnly || user::mayAct(*w))) {
      try {
        in.f(*w);
      } catch (const std::exception& e) {
        // The control changed under the user's hand (hidden, disabled, gone):
        // the input is dropped, as the click on a vanished button would be.
        std::lock_guard lk(m_);
        inputError_ = e.what();
      }
    }
    user::giveBaton();
  }
}

namespace {
std::string g_program;

void onQtMessage(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s: cannot use the screen: %s\n", g_program.c_str(), msg.toLocal8Bit().constData());
    std::fflush(stderr);
    ::_exit(1);
  }
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  if (std::getenv("ZL_QT_DEBUG")) std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
}
}  // namespace

bool startScreen(int& argc, char** argv, const std::string& program, std::string* why) {
  g_program = program;
  qInstallMessageHandler(onQtMessage);
  auto* app = new QApplication(argc, argv);  // lives as long as the process
  app->setQuitOnLastWindowClosed(false);
  app->setApplicationName(QString::fromStdString(program));
  useIconTheme();  // before a box the program shows first looks up its icon
  if (QGuiApplication::primaryScreen() == nullptr) {
    if (why) *why = "the display has no screen";
    return false;
  }
  auto* gui = new Gui;
  auto display = std::make_shared<ScreenDisplay>(gui, true);
  gui->attach(display.get());
  setDisplay(display);
  if (const char* shot = std::getenv("ZL_SCREENSHOT"); shot && *shot) {
    // A picture of the screen after a while (ZL_SCREENSHOT_AFTER ms, 1500 when
    // not given), then the program ends: for looking at windows under Xvfb.
    const char* after = std::getenv("ZL_SCREENSHOT_AFTER");
    int ms = after && *after ? std::atoi(after) : 1500;
    QString path = QString::fromLocal8Bit(shot);
    QTimer::singleShot(ms, gui, [path] {
      if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(path, "PNG");
      QCoreApplication::exit(0);
    });
  }
  return true;
}

int startDesktopProgram(int& argc, char** argv, const std::string& program, const std::string& usage,
                        std::vector<std::string>* rest) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(usage.c_str(), stdout);
      return rt::exitcode::Done;
    }
  DisplayChoice choice = chooseDisplay(args);
  if (!choice.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), choice.error.c_str());
    return rt::exitcode::BadUsage;
  }
  for (const auto& a : args)
    if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "%s: unknown option %s (see %s --help)\n", program.c_str(), a.c_str(), program.c_str());
      return rt::exitcode::BadUsage;
    }
  // A program that takes no words of its own says so of any it is given,
  // rather than start as if it had not been.
  if (!rest && !args.empty()) {
    std::fprintf(stderr, "%s: unknown argument %s (see %s --help)\n", program.c_str(), args.front().c_str(),
                 program.c_str());
    return rt::exitcode::BadUsage;
  }
  if (choice.kind != DisplayKind::Screen) {
    std::fprintf(stderr,
                 "%s: needs a screen, and there is none (set DISPLAY or WAYLAND_DISPLAY, or run it with "
                 "--display=screen on a desktop)\n",
                 program.c_str());
    return rt::exitcode::BadUsage;
  }
  std::string why;
  if (!startScreen(argc, argv, program, &why)) {
    std::fprintf(stderr, "%s: cannot use the screen: %s\n", program.c_str(), why.c_str());
    return rt::exitcode::BadUsage;
  }
  if (rest) *rest = args;
  return -1;
}

}  // namespace rt::qt
