// Resource module zlev002: the dictionary browse of the environment builder.
#include "resources/zlev002_dictbrowse.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

const rt::WindowResource browseDict(kDictBrowseModule, kDictBrowseWindow, rt::win::Window, [](rt::Window& w) {
  using namespace BROWSEDICTIONARY;
  w.setTitle("Browse the DictFile File");
  w.setProp(0, rt::prop::Width, 415);  // dialog units; also its smallest size
  w.setProp(0, rt::prop::Height, 204);
  w.add(TOOLBAR, rt::ctl::ToolBar);
  w.add(FILTERBTN, rt::ctl::Button, "&Filter Off", TOOLBAR);
  w.setProp(FILTERBTN, rt::prop::Icon, "~FilterOff.ico");
  // The tabs above the list choose what it shows.
  w.add(CURRENTTAB, rt::ctl::Sheet);
  w.add(TAB_ALL, rt::ctl::Tab, "All Languages", CURRENTTAB);
  w.add(TAB_CURRENT, rt::ctl::Tab, "Current &Languages", CURRENTTAB);
  w.add(BROWSE_1, rt::ctl::List);
  w.setProp(BROWSE_1, rt::prop::Format,
            "24L(2)|M~Lang~@s3@150L(2)|M~Lookup~@s255@10L(2)|M@s1@150L(2)|M~Replacement~@s255@10L(2)|M@s1@"
            "44C(2)|M~Added~C(0)@d6@");
  w.add(SELECT_2, rt::ctl::Button, "&Select");
  w.add(INSERT_3, rt::ctl::Button, "&Insert");
  w.add(CHANGE_3, rt::ctl::Button, "&Change");
  w.add(DELETE_3, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "Close");
  w.add(HELP, rt::ctl::Button, "Help");
});

}  // namespace
