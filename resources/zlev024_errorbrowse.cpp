// Resource module zlev024: the browse of an environment record's extra
// runtime error texts.
#include "resources/zlev024_errorbrowse.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// A browse of three columns: the error number centred as up to three digits, then source and
// translation texts of up to 255 characters each, with Insert, Change, Delete and Close buttons.
const rt::WindowResource browseErrors(kErrorBrowseModule, kErrorBrowseWindow, rt::win::Window, [](rt::Window& w) {
  using namespace BROWSEERRORS;
  w.setTitle("Browse the Errors File");
  w.setProp(0, rt::prop::Hlp, "BrowseErrors");
  w.add(BROWSE_1, rt::ctl::List);
  w.setProp(BROWSE_1, rt::prop::Format, "28C(2)|M~Error~C(0)@n3@160L(2)|M~Source~@s255@160L(2)|M~Translation~@s255@");
  w.add(INSERT_2, rt::ctl::Button, "&Insert");
  w.add(CHANGE_2, rt::ctl::Button, "&Change");
  w.add(DELETE_2, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "Close");
});

}  // namespace
