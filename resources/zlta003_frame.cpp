// Resource module zlta003: the translation editor's MDI frame with its menus,
// toolbar and five-zone status bar. The title is set by the program.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace sa = rt::stdaction;

const rt::WindowResource appFrame("zlta003", "P1$APPFRAME", rt::win::Application, [](rt::Window& w) {
  w.setTitle("Translation Editor");
  w.set(prop::Icon, "~BOOKS01.ICO");
  w.set(prop::Status, "5");
  w.set(prop::Timer, "100");

  auto item = [&w](int feq, const char* text, int parent, const char* msg = nullptr, int std = 0) {
    w.add(feq, ctl::Item, text, parent);
    if (msg) w.setProp(feq, prop::Msg, msg);
    if (std) w.setProp(feq, prop::Std, std);
  };
  auto menu = [&w](int feq, const char* text, int parent, const char* msg = nullptr) {
    w.add(feq, ctl::Menu, text, parent);
    if (msg) w.setProp(feq, prop::Msg, msg);
  };
  constexpr int MenuBar = -45, ToolBar = -46, WindowMenu = -47, HelpMenu = -48;
  w.add(MenuBar, ctl::MenuBar);
  menu(-1, "&File", MenuBar);
  item(-2, "P&rint Setup...", -1, "Setup Printer", sa::PrintSetup);
  item(-3, "&Preferences...", -1);
  item(-4, "E&xit", -1, "Exit this application", sa::Close);
  menu(-5, "&Language File", MenuBar);
  item(-6, "&Set Language Code", -5);
  item(-7, "&Open Language File", -5, "Open language file");
  item(-8, "&Edit Language File", -5, "Edit language file");
  item(-9, "&Close Language File", -5, "Abandon language file");
  item(-10, "&Save Language File", -5, "Save language file");
  item(-11, "&Print Language File", -5, "Print language file");
  item(-12, "&Import Strings from Source File", -5, "Get TranslateString() Source Strings");
  menu(-13, "&Dictionary File", MenuBar);
  item(-14, "&New Dictionary File", -13, "Create new dictionary");
  item(-15, "&Open Dictionary File", -13, "Assign existing dictionary");
  item(-16, "&Edit Dictionary File", -13, "Edit dictionary file");
  item(-17, "&Print Dictionary File", -13, "Print dictionary file");
  menu(-18, "&Edit", MenuBar);
  item(-19, "&Copy", -18, "Copy item to Windows Clipboard", sa::Copy);
  item(-20, "Cu&t", -18, "Remove item to Windows Clipboard", sa::Cut);
  item(-21, "&Paste", -18, "Paste contents of Windows Clipboard", sa::Paste);
  menu(WindowMenu, "&Window", MenuBar, "Create and Arrange windows");
  item(-22, "T&ile", WindowMenu, "Make all open windows visible", sa::TileWindow);
  item(-23, "&Cascade", WindowMenu, "Stack all open windows", sa::CascadeWindow);
  item(-24, "&Arrange Icons", WindowMenu, "Align all window icons", sa::ArrangeIcons);
  menu(HelpMenu, "&Help", MenuBar, "Windows Help");
  item(-25, "&Contents", HelpMenu, "View the contents of the help file", sa::HelpIndex);
  item(-26, "&Search for Help On...", HelpMenu, "Search for help on a subject", sa::HelpSearch);
  item(-27, "&How to Use Help", HelpMenu, "How to use Windows Help", sa::HelpOnHelp);
  item(-28, "&About", HelpMenu);

  w.add(ToolBar, ctl::ToolBar);
  auto button = [&w](int feq, const char* text, const char* tip, const char* msg = nullptr) {
    w.add(feq, ctl::Button, text, -46);
    if (tip) w.setProp(feq, prop::Tip, tip);
    if (msg) w.setProp(feq, prop::Msg, msg);
  };
  button(-29, "", "Setup");
  w.add(-38, ctl::Panel, "", ToolBar);  // ?TOOLSEP
  button(-30, "", "Select languagge file");
  button(-31, "", "Edit language file");
  button(-32, "", "Save language file");
  button(-33, "", "Print language file");
  w.add(-39, ctl::Panel, "", ToolBar);  // ?TOOLSEP:1
  button(-34, "", "New dictionary file");
  button(-35, "", "Select dictionary file");
  button(-36, "", "Open dictionary file");
  button(-37, "", "Print dictionary file");
  w.add(-41, ctl::Panel, "", ToolBar);  // ?TOOLSEP:2
  button(-40, "Language", "Language code", "(Use by Dictionary)");
  w.add(-42, ctl::Panel, "", ToolBar);  // ?TOOLSEP:3
});

}  // namespace
