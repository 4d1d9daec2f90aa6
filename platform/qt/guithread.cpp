// The process's Qt thread when its main thread is not Qt's.
#include "platform/qt/guithread.h"

#include <QApplication>
#include <QMetaObject>
#include <QObject>
#include <QPixmapCache>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/icons.h"

namespace rt::qt {

namespace {

struct State {
  std::mutex m;
  std::condition_variable cv;
  std::thread thread;
  std::thread::id id;
  QObject* context = nullptr;  // lives on the GUI thread: the target of run()
  bool started = false, ready = false, ending = false;
  std::vector<std::function<void()>> atEnd;
};

State& state() {
  static State* s = new State;  // used by exit handlers: never destroyed
  return *s;
}

void onMessage(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtFatalMsg || std::getenv("ZL_QT_DEBUG")) std::fprintf(stderr, "qt: %s\n", msg.toLocal8Bit().constData());
  if (type == QtFatalMsg) std::abort();
}

void body(std::string platform) {
  State& s = state();
  qInstallMessageHandler(onMessage);
  // The arguments must outlive the application.
  static int argc = 1;
  static char arg0[] = "zl", arg1[] = "-platform";
  static std::string arg2;
  static char* argv[] = {arg0, nullptr, nullptr, nullptr};
  if (!platform.empty()) {
    arg2 = platform;
    argc = 3;
    argv[1] = arg1;
    argv[2] = arg2.data();
  }
  auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  // Qt's pixmap cache is a global that exit() destroys on the main thread;
  // its flush timer, started here, could then only be stopped from a thread
  // that has ended. Without the cache there is no such timer (its pictures
  // are only the styles' small icons).
  QPixmapCache::setCacheLimit(0);
  useIconTheme();
  auto* context = new QObject;
  {
    std::lock_guard lk(s.m);
    s.context = context;
    s.ready = true;
  }
  s.cv.notify_all();
  QApplication::exec();
  std::vector<std::function<void()>> atEnd;
  {
    std::lock_guard lk(s.m);
    atEnd.swap(s.atEnd);
  }
  for (auto& f : atEnd) f();
  delete context;
  delete app;
}

void stopThread() {
  State& s = state();
  {
    std::lock_guard lk(s.m);
    if (!s.ready || s.ending) return;
    s.ending = true;
  }
  // exit, not quit: a quit asks every window to close, and ours leave that to the program.
  QMetaObject::invokeMethod(
      s.context, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  if (s.thread.joinable() && s.thread.get_id() != std::this_thread::get_id()) s.thread.join();
}

}  // namespace

GuiThread* GuiThread::start(const char* platform) {
  static GuiThread* self = new GuiThread;  // never destroyed
  State& s = state();
  std::unique_lock lk(s.m);
  if (!s.started) {
    // The process's own application (a program on the screen) is used
    // where it is; this thread is only for processes without one.
    if (QCoreApplication::instance()) return nullptr;
    s.started = true;
    s.thread = std::thread(body, std::string(platform ? platform : ""));
    s.id = s.thread.get_id();
    s.cv.wait(lk, [&] { return s.ready; });
    lk.unlock();
    self->endFirstAtExit();
    return self;
  }
  return s.ready && !s.ending ? self : nullptr;
}

GuiThread* GuiThread::running() {
  State& s = state();
  {
    std::lock_guard lk(s.m);
    if (!s.ready || s.ending) return nullptr;
  }
  return start(nullptr);
}

bool GuiThread::current() const { return std::this_thread::get_id() == state().id; }

void GuiThread::invoke(const std::function<void()>& call) {
  State& s = state();
  bool there;
  {
    std::lock_guard lk(s.m);
    there = s.ready && !s.ending && std::this_thread::get_id() != s.id;
  }
  if (there)
    QMetaObject::invokeMethod(s.context, call, Qt::BlockingQueuedConnection);
  else
    call();
}

void GuiThread::endFirstAtExit() { std::atexit(stopThread); }

void GuiThread::atEnd(std::function<void()> f) {
  State& s = state();
  std::lock_guard lk(s.m);
  s.atEnd.push_back(std::move(f));
}

}  // namespace rt::qt
