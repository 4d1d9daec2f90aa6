// The string manager's own frame (resource module "zlsm"): an MDI frame whose
// menus and toolbar reach every browse, form and process a user starts.
#pragma once

namespace zlsmres {

inline constexpr const char* kModule = "zlsm";
inline constexpr const char* kFrame = "MAINFRAME$APPLICATION";  // "String Manager"

namespace FRAME {
enum : int {
  MENUBAR = -100,
  TOOLBAR,
  FILEMENU,
  PROJECTSMENU,
  LANGMENU,
  DICTMENU,
  WINDOWMENU,
  HELPMENU,
  // File
  SETUP = -80,
  PRINTSETUP,
  EXIT,
  // Projects
  PROJECTS,
  FILELIST,
  // Language file
  BROWSELANGFILE,
  IMPORTLANGFILE,
  IMPORTSTRINGS,
  TRANSLATEPICTURES,
  WIZARD,
  // Dictionary
  DICTIONARY,
  LANGUAGECODES,
  LABELS,
  // Window
  TILE,
  CASCADE,
  ARRANGE,
  // Help
  ABOUT,
  // Toolbar
  PROJECTSBTN,
  LANGFILEBTN,
  DICTIONARYBTN,
  WIZARDBTN,
  SETUPBTN
};
}

}  // namespace zlsmres
