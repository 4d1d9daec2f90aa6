// Resource module zlev011: the environment builder's record browse window.
#include "resources/zlev011_envbrowse.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// A list of environment records with the usual browse buttons, plus Create File on the window and
// Create Environment File in the Actions menu.
const rt::WindowResource envB(kBrowseModule, kBrowseWindow, rt::win::Window, [](rt::Window& w) {
  using namespace ENVB;
  w.setTitle("Browse Records");
  w.setProp(0, rt::prop::Width, 417);  // dialog units; also its smallest size
  w.setProp(0, rt::prop::Height, 204);
  w.add(MENUBAR, rt::ctl::MenuBar);
  w.add(ACTIONS, rt::ctl::Menu, "&Actions", MENUBAR);
  w.add(CREATEENVFILE, rt::ctl::Item, "Create &Environment File", ACTIONS);
  w.add(LIST, rt::ctl::List);
  // Each column is a width and alignment, a header between tildes and a picture: 64 wide for the
  // 3-character code, 80 for a 20-character language, 160 for a 64-character file and 52 for a
  // 10-character set.
  w.setProp(LIST, rt::prop::Format,
            "64L(2)|M~Language Code~@s3@80L(2)|M~Language~@s20@160L(2)|M~Environment File~@s64@"
            "52L(2)|M~Character Set~@s10@");
  w.add(BUTTON6, rt::ctl::Button, "Create &File");
  w.add(INSERT, rt::ctl::Button, "&Insert");
  w.add(CHANGE, rt::ctl::Button, "&Change");
  w.add(DELETE, rt::ctl::Button, "&Delete");
  w.add(SELECT, rt::ctl::Button, "&Select");
  w.add(CLOSE, rt::ctl::Button, "Close");
});

}  // namespace
