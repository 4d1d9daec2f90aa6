// Resource module zlev003: the environment builder's MDI frame with its menus
// and status bar. The title is set by the program.
#include "resources/zlev003_frame.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace sa = rt::stdaction;
namespace F = zlev003::FEQ;

// Builds the frame as an application window with a menu bar of six menus; each menu is added
// before the items that name it as their parent.
const rt::WindowResource appFrame(zlev003::kModule, zlev003::kWindow, rt::win::Application, [](rt::Window& w) {
  w.setTitle("Environment Builder");
  w.set(prop::Status, "3");
  w.set(prop::Timer, "100");
  // Adds one item under parent. A nonzero std gives it a standard runtime action (print setup,
  // close, clipboard, window arrangement or help). The default of 0 leaves it without one, as with
  // Preferences, the international and dictionary items, and About.
  auto item = [&w](int feq, const char* text, int parent, int std = 0) {
    w.add(feq, ctl::Item, text, parent);
    if (std) w.setProp(feq, prop::Std, std);
  };
  // Local aliases for the menu numbers, which run from -40 to -46, apart from the item numbers -1
  // to -17, so no menu and item share a number.
  constexpr int MenuBar = F::MENUBAR, FileMenu = F::FILEMENU, EditMenu = F::EDITMENU, IntlMenu = F::INTLMENU,
                DictMenu = F::DICTMENU, WindowMenu = F::WINDOWMENU, HelpMenu = F::HELPMENU;
  w.add(MenuBar, ctl::MenuBar);
  w.add(FileMenu, ctl::Menu, "&File", MenuBar);
  item(F::PREFERENCES, "&Preferences...", FileMenu);
  item(F::PRINTSETUP, "P&rint Setup...", FileMenu, sa::PrintSetup);
  item(F::EXIT, "E&xit", FileMenu, sa::Close);
  w.add(EditMenu, ctl::Menu, "&Edit", MenuBar);
  item(F::CUT, "Cu&t", EditMenu, sa::Cut);
  item(F::COPY, "&Copy", EditMenu, sa::Copy);
  item(F::PASTE, "&Paste", EditMenu, sa::Paste);
  w.add(IntlMenu, ctl::Menu, "&International Files", MenuBar);
  item(F::ENVIRONMENTFILES, "&Environment Files", IntlMenu);
  item(F::ENVIRONMENTFILESNLSFILES, "&NLS Files", IntlMenu);
  w.add(DictMenu, ctl::Menu, "&Dictionary", MenuBar);
  item(F::DICTIONARYFILE, "&Open Dictionary File", DictMenu);
  item(F::DICTIONARYEDITDICTIONARY, "&Edit Dictionary File", DictMenu);
  w.add(WindowMenu, ctl::Menu, "&Window", MenuBar);
  item(F::TILE, "T&ile", WindowMenu, sa::TileWindow);
  item(F::CASCADE, "&Cascade", WindowMenu, sa::CascadeWindow);
  item(F::ARRANGE, "&Arrange Icons", WindowMenu, sa::ArrangeIcons);
  w.add(HelpMenu, ctl::Menu, "&Help", MenuBar);
  item(F::HELPINDEX, "&Contents", HelpMenu, sa::HelpIndex);
  item(F::HELPSEARCH, "&Search for Help On...", HelpMenu, sa::HelpSearch);
  item(F::HELPONHELP, "&How to Use Help", HelpMenu, sa::HelpOnHelp);
  item(F::HELPABOUT, "&About", HelpMenu);
});

}  // namespace
