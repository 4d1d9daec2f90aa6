// Resource module zlinit: the start-up language chooser's window. It has no
// title; the list shows each language's name with its icon and alerts the
// double-click, which picks the highlighted language like the OK button.
#include "resources/zlinit_langchooser.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlinit::FEQ;

const rt::WindowResource chooserWindow(zlinit::kModule, zlinit::kWindow, rt::win::Window, [](rt::Window& w) {
  w.add(LIST, ctl::List);
  w.setProp(LIST, prop::Format, "20L(2)|_MJ");
  w.alert(rt::key::MouseLeft2, LIST);
  w.add(DEFAULTCK, ctl::Check, "Save Selection As Default");
  w.add(SELECT, ctl::Button, "OK");
});

}  // namespace
