// Resource module zlsm: the string manager's MDI frame with its menus, its
// toolbar and a two-zone status bar (the menu's help text, the data folder).
#include "resources/zlsm_frame.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace sa = rt::stdaction;
using namespace zlsmres::FRAME;

// Builds the frame: the menu bar with its six menus comes first, then a toolbar whose five buttons
// repeat menu commands with an icon and a tip.
const rt::WindowResource frame(zlsmres::kModule, zlsmres::kFrame, rt::win::Application, [](rt::Window& w) {
  w.setTitle("String Manager");
  w.set(prop::Status, "2");

  // Adds a menu. msg is optional and only the Window menu passes one, so the other menus get no
  // Msg of their own.
  auto menu = [&w](int feq, const char* text, int parent, const char* msg = nullptr) {
    w.add(feq, ctl::Menu, text, parent);
    if (msg) w.setProp(feq, prop::Msg, msg);
  };
  // Adds an item whose Msg is always set, unlike menu's. std is set only when nonzero, so Print
  // Setup, Exit and the three window items get standard actions while Setup, the project,
  // language, dictionary and About items do not.
  auto item = [&w](int feq, const char* text, int parent, const char* msg, int std = 0) {
    w.add(feq, ctl::Item, text, parent);
    w.setProp(feq, prop::Msg, msg);
    if (std) w.setProp(feq, prop::Std, std);
  };
  // Each menu is added before its items, which name it as their parent.
  w.add(MENUBAR, ctl::MenuBar);
  menu(FILEMENU, "&File", MENUBAR);
  item(SETUP, "&Setup...", FILEMENU, "Data path and program settings");
  item(PRINTSETUP, "P&rint Setup...", FILEMENU, "Setup Printer", sa::PrintSetup);
  item(EXIT, "E&xit", FILEMENU, "Exit this application", sa::Close);
  menu(PROJECTSMENU, "&Projects", MENUBAR);
  item(PROJECTS, "&Browse Projects...", PROJECTSMENU, "Projects, their source files and language files");
  item(FILELIST, "Project &Files...", PROJECTSMENU, "The source files of a project");
  menu(LANGMENU, "&Language File", MENUBAR);
  item(BROWSELANGFILE, "&Browse Language File...", LANGMENU, "Browse and edit a language translation file");
  item(IMPORTLANGFILE, "&Import Source into Language File...", LANGMENU,
       "Collect the texts of a source file into a language translation file");
  item(IMPORTSTRINGS, "Import Source into &String File...", LANGMENU,
       "Collect the texts of a source file into a string translation file");
  item(TRANSLATEPICTURES, "&Translate Pictures...", LANGMENU, "Translate the pictures of a language file to a locale");
  item(WIZARD, "Translation File &Wizard...", LANGMENU, "Convert between typed, string and group translation files");
  menu(DICTMENU, "&Dictionary", MENUBAR);
  item(DICTIONARY, "&Dictionary...", DICTMENU, "Browse the translation dictionary");
  item(LANGUAGECODES, "&Language Codes...", DICTMENU, "Browse the language codes");
  item(LABELS, "La&bels...", DICTMENU, "The import's own keywords");
  menu(WINDOWMENU, "&Window", MENUBAR, "Create and Arrange windows");
  item(TILE, "T&ile", WINDOWMENU, "Make all open windows visible", sa::TileWindow);
  item(CASCADE, "&Cascade", WINDOWMENU, "Stack all open windows", sa::CascadeWindow);
  item(ARRANGE, "&Arrange Icons", WINDOWMENU, "Align all window icons", sa::ArrangeIcons);
  menu(HELPMENU, "&Help", MENUBAR);
  item(ABOUT, "&About...", HELPMENU, "About the String Manager");

  // The toolbar's number, MENUBAR + 1 = -99, follows the menu bar's.
  w.add(TOOLBAR, ctl::ToolBar);
  // Every toolbar button gets text, an icon and a tip; none is given a standard action or a Msg.
  auto button = [&w](int feq, const char* text, const char* icon, const char* tip) {
    w.add(feq, ctl::Button, text, TOOLBAR);
    w.setProp(feq, prop::Icon, icon);
    w.setProp(feq, prop::Tip, tip);
  };
  button(PROJECTSBTN, "Projects", "~PROJECTS.ICO", "Browse projects");
  button(LANGFILEBTN, "Language File", "~EDIT.ICO", "Browse a language translation file");
  button(DICTIONARYBTN, "Dictionary", "~DICT.ICO", "Browse the translation dictionary");
  button(WIZARDBTN, "Wizard", "~WIZARD.ICO", "Translation file wizard");
  button(SETUPBTN, "Setup", "~SETUP.ICO", "Data path and program settings");
});

}  // namespace
