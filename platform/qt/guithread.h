// Qt on a thread of its own, for processes whose main thread is not Qt's:
// the test driver's screen (tests run on the main thread) and printing on
// paper from a program on the headless display. One per process, shared by
// both, so that a test program that prints and then plays the user on the
// screen has one application, not two.
//
// Exit order matters: the thread must end (and its application be deleted)
// before Qt's own globals are destroyed by exit(), or the application's
// destructor reaches into freed globals. Those globals are made on first use,
// after the thread started, and exit() destroys them in the reverse order of
// registration: so every user calls endFirstAtExit() once its work is done,
// which registers the ending again, ahead of every global made so far.
#pragma once

#include <exception>
#include <functional>
#include <utility>

class QObject;

namespace rt::qt {

class GuiThread {
 public:
  // Starts the thread with a QApplication on `platform` ("offscreen"), or on
  // the platform the environment chooses when it is empty. The first call
  // decides; later ones return the same thread. nullptr when Qt could not be
  // started, or when the process's own QApplication runs elsewhere.
  static GuiThread* start(const char* platform);
  // The thread when it runs (started and not yet ended), else nullptr.
  static GuiThread* running();

  // The calling thread is the GUI thread.
  bool current() const;
  // Runs f on the GUI thread and waits for it (in place when called there);
  // an exception f throws comes back here.
  template <class F>
  void run(F&& f) {
    std::exception_ptr error;
    std::function<void()> call = [&] {
      try {
        f();
      } catch (...) {
        error = std::current_exception();
      }
    };
    invoke(call);
    if (error) std::rethrow_exception(error);
  }
  // See above: ends the thread at exit ahead of Qt's globals made so far.
  void endFirstAtExit();
  // f runs on the GUI thread once its loop has ended, before the
  // application is deleted (for objects that must go before it).
  void atEnd(std::function<void()> f);

 private:
  GuiThread() = default;
  void invoke(const std::function<void()>& call);
};

}  // namespace rt::qt
