// Resource module zlta: the translation editor's progress window, shared by
// the language file's load, write and print.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;

// Control numbers: ?PROGRESSVALUE 1, the texts 2 to 5.
const rt::WindowResource progressWindow("zlta", "$PROGRESSWINDOW", rt::win::Window, [](rt::Window& w) {
  w.setTitle("Progress Display");
  w.add(1, ctl::Progress);
  w.add(2, ctl::String, "Processing, please wait...");
  w.add(3, ctl::String, "0%");
  w.add(4, ctl::String, "100%");
  w.add(5, ctl::String, "Percent Complete");
});

}  // namespace
