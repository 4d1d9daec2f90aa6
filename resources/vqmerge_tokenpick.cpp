// Resource module vqmerge: the window in which the user picks a merge token
// to insert into an entry field. The list alerts the double-click, which
// inserts the highlighted token like the Select button; Close leaves the
// window without inserting anything.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// Control numbers: ?LIST 1, ?SELECT 2, ?CLOSE 3.
const rt::WindowResource tokenWindow("vqmerge", "P7$TOKENWINDOW", rt::win::Window, [](rt::Window& w) {
  w.setTitle("Select Merge Token Field");
  w.add(1, ctl::List);
  w.setProp(1, prop::Format, "160L(2)|M~Token~@s40@320L(2)|M~Expression~@s80@");
  w.alert(rt::key::MouseLeft2, 1);
  w.add(2, ctl::Button, "&Select");
  w.add(3, ctl::Button, "Cl&ose");
  w.setProp(3, prop::Std, rt::stdaction::Close);
});

}  // namespace
