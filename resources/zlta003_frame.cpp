// Resource module zlta003: the translation editor's MDI frame with its menus,
// toolbar and five-zone status bar. The title is set by the program.
#include "resources/zlta003_frame.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace sa = rt::stdaction;
namespace F = zlta003::FEQ;

// Unlike the forms, this resource is registered as rt::win::Application. The lambda sets the
// frame's icon, status zones and timer, then builds the menu bar and the toolbar.
const rt::WindowResource appFrame(zlta003::kModule, zlta003::kWindow, rt::win::Application, [](rt::Window& w) {
  w.setTitle("Translation Editor");
  w.set(prop::Icon, "~BOOKS01.ICO");
  w.set(prop::Status, "5");
  w.set(prop::Timer, "100");

  // item adds a menu item under parent. It sets Msg only for a non-null msg and Std only for a
  // non-zero std, so plain items such as Preferences get neither property.
  auto item = [&w](int feq, const char* text, int parent, const char* msg = nullptr, int std = 0) {
    w.add(feq, ctl::Item, text, parent);
    if (msg) w.setProp(feq, prop::Msg, msg);
    if (std) w.setProp(feq, prop::Std, std);
  };
  // menu adds a drop-down under parent with an optional Msg. Items attach to it by passing its
  // equate as their parent, and each menu here is added before the items that name it.
  auto menu = [&w](int feq, const char* text, int parent, const char* msg = nullptr) {
    w.add(feq, ctl::Menu, text, parent);
    if (msg) w.setProp(feq, prop::Msg, msg);
  };
  // These are aliases for the four container equates. Their values, -45..-48, sit apart from the
  // item and button numbers -1..-42.
  constexpr int MenuBar = F::MENUBAR, ToolBar = F::TOOLBAR, WindowMenu = F::WINDOWMENU, HelpMenu = F::HELPMENU;
  w.add(MenuBar, ctl::MenuBar);
  menu(F::FILEMENU, "&File", MenuBar);
  // Print Setup, Exit, Copy, Cut, Paste, the three window items and three of the four help items
  // carry an rt::stdaction. Every other item is given none.
  item(F::PRINTSETUP, "P&rint Setup...", F::FILEMENU, "Setup Printer", sa::PrintSetup);
  item(F::FILEPREFERENCES, "&Preferences...", F::FILEMENU);
  item(F::EXIT, "E&xit", F::FILEMENU, "Exit this application", sa::Close);
  menu(F::LANGUAGEFILE, "&Language File", MenuBar);
  item(F::SETLANGUAGECODE, "&Set Language Code", F::LANGUAGEFILE);
  item(F::OPENLANGFILE, "&Open Language File", F::LANGUAGEFILE, "Open language file");
  item(F::EDITLANGFILE, "&Edit Language File", F::LANGUAGEFILE, "Edit language file");
  item(F::ABANDONLANGFILE, "&Close Language File", F::LANGUAGEFILE, "Abandon language file");
  item(F::SAVELANGFILE, "&Save Language File", F::LANGUAGEFILE, "Save language file");
  item(F::PRINTLANGFILE, "&Print Language File", F::LANGUAGEFILE, "Print language file");
  item(F::GETSTRINGS, "&Import Strings from Source File", F::LANGUAGEFILE, "Get TranslateString() Source Strings");
  menu(F::DICTIONARYFILE, "&Dictionary File", MenuBar);
  item(F::NEWDICT, "&New Dictionary File", F::DICTIONARYFILE, "Create new dictionary");
  item(F::ASSIGNDICT, "&Open Dictionary File", F::DICTIONARYFILE, "Assign existing dictionary");
  item(F::EDITDICT, "&Edit Dictionary File", F::DICTIONARYFILE, "Edit dictionary file");
  item(F::PRINTDICTFILE, "&Print Dictionary File", F::DICTIONARYFILE, "Print dictionary file");
  menu(F::EDITMENU, "&Edit", MenuBar);
  item(F::COPY, "&Copy", F::EDITMENU, "Copy item to Windows Clipboard", sa::Copy);
  item(F::CUT, "Cu&t", F::EDITMENU, "Remove item to Windows Clipboard", sa::Cut);
  item(F::PASTE, "&Paste", F::EDITMENU, "Paste contents of Windows Clipboard", sa::Paste);
  // Only the Window and Help menus get a Msg through menu's fourth argument; File, Language File,
  // Dictionary File and Edit get none.
  menu(WindowMenu, "&Window", MenuBar, "Create and Arrange windows");
  item(F::TILE, "T&ile", WindowMenu, "Make all open windows visible", sa::TileWindow);
  item(F::CASCADE, "&Cascade", WindowMenu, "Stack all open windows", sa::CascadeWindow);
  item(F::ARRANGE, "&Arrange Icons", WindowMenu, "Align all window icons", sa::ArrangeIcons);
  menu(HelpMenu, "&Help", MenuBar, "Windows Help");
  item(F::HELPINDEX, "&Contents", HelpMenu, "View the contents of the help file", sa::HelpIndex);
  item(F::HELPSEARCH, "&Search for Help On...", HelpMenu, "Search for help on a subject", sa::HelpSearch);
  item(F::HELPONHELP, "&How to Use Help", HelpMenu, "How to use Windows Help", sa::HelpOnHelp);
  // About is the only Help item with neither a Msg nor a Std action.
  item(F::HELPABOUT, "&About", HelpMenu);

  // The toolbar is added before any button, because every button names ToolBar as its parent.
  w.add(ToolBar, ctl::ToolBar);
  // button always sets an Icon and sets Tip and Msg only when they are non-null. Every call below
  // passes a tip, and all but the language-code button pass empty text.
  auto button = [&w](int feq, const char* text, const char* icon, const char* tip, const char* msg = nullptr) {
    w.add(feq, ctl::Button, text, ToolBar);
    w.setProp(feq, prop::Icon, icon);
    if (tip) w.setProp(feq, prop::Tip, tip);
    if (msg) w.setProp(feq, prop::Msg, msg);
  };
  button(F::SETUPBUTTON, "", "~SETUP.ICO", "Setup");
  // Panels with empty text split the buttons into groups: setup, language-file, dictionary-file
  // and language-code, with one more panel after the last button.
  w.add(F::TOOLSEP, ctl::Panel, "", ToolBar);
  button(F::SELECTLANGFILEBTN, "", "~OPEN.ICO", "Select languagge file");
  button(F::EDITLANGFILEBTN, "", "~EDIT.ICO", "Edit language file");
  button(F::SAVELANGFILEBTN, "", "~SAVE.ICO", "Save language file");
  button(F::PRINTLANGFILEBTN, "", "~PRINT.ICO", "Print language file");
  w.add(F::TOOLSEP_1, ctl::Panel, "", ToolBar);
  button(F::NEWDICTFILEBTN, "", "~NEW.ICO", "New dictionary file");
  button(F::SELECTDICTFILEBTN, "", "~FOLDER.ICO", "Select dictionary file");
  button(F::EDITDICTFILEBTN, "", "~DICT.ICO", "Open dictionary file");
  button(F::PRINTDICTFILEBTN, "", "~PRINTDICT.ICO", "Print dictionary file");
  w.add(F::TOOLSEP_2, ctl::Panel, "", ToolBar);
  // This is the only toolbar button with text beside its icon and the only one given a Msg.
  button(F::SETLANGUAGECODEBTN, "Language", "~LANGUAGE.ICO", "Language code", "(Use by Dictionary)");
  w.add(F::TOOLSEP_3, ctl::Panel, "", ToolBar);
});

}  // namespace
