// Resource module zlta: the translation editor's progress window, shared by
// the language file's load, write and print.
#include "resources/zlta_progress.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;

using namespace zltaprogress;

const rt::WindowResource progressWindow(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Progress Display");
  w.add(FEQ::PROGRESSVALUE, ctl::Progress);
  w.add(FEQ::PLEASEWAIT, ctl::String, "Processing, please wait...");
  w.add(FEQ::ZERO, ctl::String, "0%");
  w.add(FEQ::HUNDRED, ctl::String, "100%");
  w.add(FEQ::PERCENT, ctl::String, "Percent Complete");
});

}  // namespace
