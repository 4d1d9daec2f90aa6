// Resource module zlev009: the environment file writer's progress window.
#include "resources/zlev009_progress.h"

#include "platform/classlib/process.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// Stops compilation unless each of the four numbers equals its cl::Progress counterpart, so
// renumbering the enum cannot silently break the match.
static_assert(ENVP::PROGRESS_THERMOMETER == cl::Progress::Thermometer &&
              ENVP::PROGRESS_PCTTEXT == cl::Progress::PctText &&
              ENVP::PROGRESS_USERSTRING == cl::Progress::UserString && ENVP::PROGRESS_CANCEL == cl::Progress::Cancel);

const rt::WindowResource progress(kProgressModule, kProgressWindow, rt::win::Window, [](rt::Window& w) {
  using namespace ENVP;
  w.setTitle("Progress...");
  w.add(PROGRESS_THERMOMETER, rt::ctl::Progress);
  // The top of the range is 100, the same scale the percent text counts on.
  w.setProp(PROGRESS_THERMOMETER, rt::prop::RangeHigh, 100);
  w.add(PROGRESS_USERSTRING, rt::ctl::String, "");
  w.add(PROGRESS_PCTTEXT, rt::ctl::String, "0% Completed");
  w.add(PROGRESS_CANCEL, rt::ctl::Button, "Cancel");
});

}  // namespace
