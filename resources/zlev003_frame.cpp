// Resource module zlev003: the environment builder's MDI frame with its menus
// and status bar. The title is set by the program.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace sa = rt::stdaction;

const rt::WindowResource appFrame("zlev003", "P1$APPFRAME", rt::win::Application, [](rt::Window& w) {
  w.setTitle("Environment Builder");
  w.set(prop::Status, "3");
  w.set(prop::Timer, "100");
  auto item = [&w](int feq, const char* text, int parent, int std = 0) {
    w.add(feq, ctl::Item, text, parent);
    if (std) w.setProp(feq, prop::Std, std);
  };
  constexpr int MenuBar = -40, FileMenu = -41, EditMenu = -42, IntlMenu = -43, DictMenu = -44, WindowMenu = -45,
                HelpMenu = -46;
  w.add(MenuBar, ctl::MenuBar);
  w.add(FileMenu, ctl::Menu, "&File", MenuBar);
  item(-1, "&Preferences...", FileMenu);
  item(-2, "P&rint Setup...", FileMenu, sa::PrintSetup);
  item(-3, "E&xit", FileMenu, sa::Close);
  w.add(EditMenu, ctl::Menu, "&Edit", MenuBar);
  item(-4, "Cu&t", EditMenu, sa::Cut);
  item(-5, "&Copy", EditMenu, sa::Copy);
  item(-6, "&Paste", EditMenu, sa::Paste);
  w.add(IntlMenu, ctl::Menu, "&International Files", MenuBar);
  item(-7, "&Environment Files", IntlMenu);
  item(-8, "&NLS Files", IntlMenu);
  w.add(DictMenu, ctl::Menu, "&Dictionary", MenuBar);
  item(-9, "&Open Dictionary File", DictMenu);
  item(-10, "&Edit Dictionary File", DictMenu);
  w.add(WindowMenu, ctl::Menu, "&Window", MenuBar);
  item(-11, "T&ile", WindowMenu, sa::TileWindow);
  item(-12, "&Cascade", WindowMenu, sa::CascadeWindow);
  item(-13, "&Arrange Icons", WindowMenu, sa::ArrangeIcons);
  w.add(HelpMenu, ctl::Menu, "&Help", MenuBar);
  item(-14, "&Contents", HelpMenu, sa::HelpIndex);
  item(-15, "&Search for Help On...", HelpMenu, sa::HelpSearch);
  item(-16, "&How to Use Help", HelpMenu, sa::HelpOnHelp);
  item(-17, "&About", HelpMenu);
});

}  // namespace
