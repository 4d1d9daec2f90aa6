// Resource module zlta003: the translation editor's MDI frame (window
// P1$APPFRAME, run as StartUp) with its menus, toolbar and status bar, and
// its control numbers.
#pragma once

namespace zlta003 {

inline constexpr const char* kModule = "zlta003";
inline constexpr const char* kWindow = "P1$APPFRAME";

namespace FEQ {
constexpr int FILEMENU = -1, PRINTSETUP = -2, FILEPREFERENCES = -3, EXIT = -4, LANGUAGEFILE = -5, SETLANGUAGECODE = -6,
              OPENLANGFILE = -7, EDITLANGFILE = -8, ABANDONLANGFILE = -9, SAVELANGFILE = -10, PRINTLANGFILE = -11,
              GETSTRINGS = -12, DICTIONARYFILE = -13, NEWDICT = -14, ASSIGNDICT = -15, EDITDICT = -16,
              PRINTDICTFILE = -17, EDITMENU = -18, COPY = -19, CUT = -20, PASTE = -21, TILE = -22, CASCADE = -23,
              ARRANGE = -24, HELPINDEX = -25, HELPSEARCH = -26, HELPONHELP = -27, HELPABOUT = -28, SETUPBUTTON = -29,
              SELECTLANGFILEBTN = -30, EDITLANGFILEBTN = -31, SAVELANGFILEBTN = -32, PRINTLANGFILEBTN = -33,
              NEWDICTFILEBTN = -34, SELECTDICTFILEBTN = -35, EDITDICTFILEBTN = -36, PRINTDICTFILEBTN = -37,
              TOOLSEP = -38, TOOLSEP_1 = -39, SETLANGUAGECODEBTN = -40, TOOLSEP_2 = -41, TOOLSEP_3 = -42, MENUBAR = -45,
              TOOLBAR = -46, WINDOWMENU = -47, HELPMENU = -48;
}  // namespace FEQ

}  // namespace zlta003
