// Resource module zlta028: the filter window that asks for a browse's filter text.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// Control numbers: ?L:FILTER:PROMPT 1, ?L:FILTER 2, ?OKBUTTON 3, ?CANCELBUTTON 4.
const rt::WindowResource filterWindow("zlta028", "P1$WINDOW", rt::win::Window, [](rt::Window& w) {
  w.setTitle("Filter");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.add(1, ctl::Prompt, "&Filter String: ");
  w.add(2, ctl::Entry, "@s255");
  w.add(3, ctl::Button, "OK");
  w.add(4, ctl::Button, "Cancel");
});

}  // namespace
