// Resource module zlev003: the environment builder's MDI frame (window
// P1$APPFRAME) with its menus and status bar, and its control numbers.
#pragma once

namespace zlev003 {

inline constexpr const char* kModule = "zlev003";
inline constexpr const char* kWindow = "P1$APPFRAME";

namespace FEQ {
constexpr int PREFERENCES = -1, PRINTSETUP = -2, EXIT = -3, CUT = -4, COPY = -5, PASTE = -6, ENVIRONMENTFILES = -7,
              ENVIRONMENTFILESNLSFILES = -8, DICTIONARYFILE = -9, DICTIONARYEDITDICTIONARY = -10, TILE = -11,
              CASCADE = -12, ARRANGE = -13, HELPINDEX = -14, HELPSEARCH = -15, HELPONHELP = -16, HELPABOUT = -17,
              MENUBAR = -40, FILEMENU = -41, EDITMENU = -42, INTLMENU = -43, DICTMENU = -44, WINDOWMENU = -45,
              HELPMENU = -46;
}  // namespace FEQ

}  // namespace zlev003
