// Resource module zlinit: the start-up language chooser's window. It has no
// title; the list shows each language's name with its icon and alerts the
// double-click, which picks the highlighted language like the OK button.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// Control numbers: ?LIST 1, ?DEFAULTCK 2, ?SELECT 3.
const rt::WindowResource chooserWindow("zlinit", "P4$WINDOW", rt::win::Window, [](rt::Window& w) {
  w.add(1, ctl::List);
  w.setProp(1, prop::Format, "20L(2)|_MJ");
  w.alert(rt::key::MouseLeft2, 1);
  w.add(2, ctl::Check, "Save Selection As Default");
  w.add(3, ctl::Button, "OK");
});

}  // namespace
