// Resource module zlta005: the dictionary browse (zlta005_dictbrowse.h).
#include "resources/zlta005_dictbrowse.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta005;

void at(rt::Window& w, int feq, int x, int y, int width, int height) {
  w.setProp(feq, prop::Xpos, x);
  w.setProp(feq, prop::Ypos, y);
  w.setProp(feq, prop::Width, width);
  w.setProp(feq, prop::Height, height);
}

const rt::WindowResource dictBrowse(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Browse the Dictionary File");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.set(prop::Hlp, "~Editing_Dictionary_Files");
  w.set(prop::MinWidth, "320");
  w.set(prop::MinHeight, "184");
  // Places for the first size (dialog units): the list as wide as its
  // columns, the buttons under it; the resizer moves them with the window.
  w.set(prop::Width, "320");
  w.set(prop::Height, "184");
  w.add(FEQ::TOOLBAR, ctl::ToolBar);
  w.add(FEQ::FILTERBTN, ctl::Button, "&Filter Off", FEQ::TOOLBAR);
  w.setProp(FEQ::FILTERBTN, prop::Icon, "~FilterOff.ico");
  w.add(FEQ::BROWSE_1, ctl::List);
  w.setProp(FEQ::BROWSE_1, prop::Format,
            "118L(2)|M~Lookup~@s255@8L(2)|M@s1@118L(2)|~Replacement~@s255@8L(2)|@s1@40L(2)|~Added~@d6@");
  at(w, FEQ::BROWSE_1, 4, 4, 312, 156);
  w.add(FEQ::INSERT_2, ctl::Button, "&Insert");
  at(w, FEQ::INSERT_2, 4, 166, 48, 14);
  w.add(FEQ::CHANGE_2, ctl::Button, "&Change");
  at(w, FEQ::CHANGE_2, 56, 166, 48, 14);
  w.add(FEQ::DELETE_2, ctl::Button, "&Delete");
  at(w, FEQ::DELETE_2, 108, 166, 48, 14);
  w.add(FEQ::CLOSE, ctl::Button, "Close");
  at(w, FEQ::CLOSE, 216, 166, 48, 14);
  w.add(FEQ::HELP, ctl::Button, "Help");
  at(w, FEQ::HELP, 268, 166, 48, 14);
  w.setProp(FEQ::HELP, prop::Std, rt::stdaction::HelpIndex);
});

}  // namespace
