// Resource module vqmerge: the window in which the user picks a merge token
// to insert into an entry field. The list alerts the double-click, which
// inserts the highlighted token like the Select button; Close leaves the
// window without inserting anything.
#include "resources/vqmerge_tokenpick.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace vqmerge::FEQ;

const rt::WindowResource tokenWindow(vqmerge::kModule, vqmerge::kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Select Merge Token Field");
  w.add(LIST, ctl::List);
  w.setProp(LIST, prop::Format, "160L(2)|M~Token~@s40@320L(2)|M~Expression~@s80@");
  w.alert(rt::key::MouseLeft2, LIST);
  w.add(SELECT, ctl::Button, "&Select");
  w.add(CLOSE, ctl::Button, "Cl&ose");
  w.setProp(CLOSE, prop::Std, rt::stdaction::Close);
});

}  // namespace
