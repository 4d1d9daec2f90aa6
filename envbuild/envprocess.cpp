// The environment file writer behind its progress window (see envprocess.h).
#include "envbuild/envprocess.h"

#include <memory>

#include "envbuild/program.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlev009_progress.h"

namespace zlev {

namespace {

using namespace zlevres::ENVP;

// Progress window that runs the environment file writer once, from inside its own event loop, so
// the window is already open when the work starts. RunEnvP reads result and error after Run
// returns.
class EnvPWindow : public ZlevWindow<cl::WindowManager> {
 public:
  EnvPWindow(EnvStore& store, std::string code, std::string path)
      : ZlevWindow("EnvP"), store_(store), code_(std::move(code)), path_(std::move(path)) {}

  // Stays Cancelled unless the timer event ran the writer, so a Cancel press before that event
  // ends Run with this value.
  EnvRunResult result = EnvRunResult::Cancelled;
  // The writer's reason for a Failed result; empty for any other result.
  std::string error;

 protected:
  int Setup() override {
    AddItem(PROGRESS_CANCEL, cl::RequestCancelled);
    window_ = rt::createWindow(zlevres::kProgressModule, zlevres::kProgressWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->setTitle("Processing Records");
    Win->setProp(PROGRESS_PCTTEXT, rt::prop::Text, "0% Completed");
    Win->setProp(PROGRESS_USERSTRING, rt::prop::Text, "");
    Win->open();
    // Arms the window's timer, so the write starts on the first timer event after the window has
    // been opened.
    Win->setProp(0, rt::prop::Timer, 1);
    return cl::Level::Benign;
  }
  int TakeWindowEvent() override {
    // Every other event goes to the base handler, including Cancel. done_ stops a later timer
    // event from writing the file a second time.
    if (rt::event() != rt::ev::Timer || done_) return ZlevWindow::TakeWindowEvent();
    done_ = true;
    // The timer is switched off before the write so that no further timer events are queued while
    // it runs.
    Win->setProp(0, rt::prop::Timer, 0);
    switch (EnvP(store_, code_, path_, &error)) {
      case EnvWriteResult::Written: result = EnvRunResult::Written; break;
      case EnvWriteResult::NoRecord: result = EnvRunResult::NoRecord; break;
      case EnvWriteResult::Failed: result = EnvRunResult::Failed; break;
    }
    Win->setProp(PROGRESS_THERMOMETER, rt::prop::Progress, 100);
    Win->setProp(PROGRESS_PCTTEXT, rt::prop::Text, "100% Completed");
    // Ends Run as completed, whatever the writer returned; the outcome is kept only in result.
    SetResponse(cl::RequestCompleted);
    return cl::Level::Benign;
  }

 private:
  EnvStore& store_;
  std::string code_, path_;
  bool done_ = false;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

EnvRunResult RunEnvP(EnvStore& store, std::string_view languageCode, std::string_view path) {
  EnvPWindow w(store, std::string(languageCode), std::string(path));
  w.Run();
  // Only Failed shows a message here; NoRecord and Cancelled return to the caller without one.
  if (w.result == EnvRunResult::Failed)
    ComposedMessage(Translate("The environment file could not be written:") + "|" + w.error, "Create File",
                    rt::icon::Exclamation);
  return w.result;
}

}  // namespace zlev
