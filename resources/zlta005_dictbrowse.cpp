// Resource module zlta005: the dictionary browse (zlta005_dictbrowse.h).
#include "resources/zlta005_dictbrowse.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta005;

const rt::WindowResource dictBrowse(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Browse the Dictionary File");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.set(prop::Hlp, "~Editing_Dictionary_Files");
  w.set(prop::MinWidth, "320");
  w.set(prop::MinHeight, "184");
  w.add(FEQ::TOOLBAR, ctl::ToolBar);
  w.add(FEQ::FILTERBTN, ctl::Button, "&Filter Off", FEQ::TOOLBAR);
  w.setProp(FEQ::FILTERBTN, prop::Icon, "~FilterOff.ico");
  w.add(FEQ::BROWSE_1, ctl::List);
  w.setProp(FEQ::BROWSE_1, prop::Format,
            "118L(2)|M~Lookup~@s255@8L(2)|M@s1@118L(2)|~Replacement~@s255@8L(2)|@s1@40L(2)|~Added~@d6@");
  w.add(FEQ::INSERT_2, ctl::Button, "&Insert");
  w.add(FEQ::CHANGE_2, ctl::Button, "&Change");
  w.add(FEQ::DELETE_2, ctl::Button, "&Delete");
  w.add(FEQ::CLOSE, ctl::Button, "Close");
  w.add(FEQ::HELP, ctl::Button, "Help");
  w.setProp(FEQ::HELP, prop::Std, rt::stdaction::HelpIndex);
});

}  // namespace
