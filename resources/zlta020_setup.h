// Resource module zlta020: the translation editor's preferences sheet
// (window P1$WINDOW, run as UT:Setup) and its control numbers.
#pragma once

namespace zlta020 {

// The module and window names together pick this resource, and zlta020_setup.cpp registers the
// sheet under them.
inline constexpr const char* kModule = "zlta020";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
// The numbers run from 1 to 43 in the order zlta020_setup.cpp adds the controls, and each is used
// once. A new control needs a number not yet taken in this window.
constexpr int LIST = 1, SHEET = 2;
constexpr int LANGUAGETAB = 3, LANGUAGE_PROMPT = 4, G_USERLANGUAGE = 5;
constexpr int RADIO_ENU = 6, RADIO_ENG = 7, RADIO_FRA = 8, RADIO_DEU = 9, RADIO_OTH = 10;
constexpr int FILEGRP = 11, G_VQTALF_PROMPT = 12, G_VQTALF = 13, LOOKUPFILE = 14, G_RESTART = 15;
constexpr int TRANSLATIONTAB = 16, EXTENSION_INFO = 17, G_LFEXT_PROMPT = 18, G_LFEXT = 19, L_LANGOPENOPTION = 20;
constexpr int RADIO_ALWAYS = 21, RADIO_ASK = 22, RADIO_NEVER = 23;
constexpr int DICTTAB = 24, DICT_INFO = 25, L_DICTFILE_PROMPT = 26, L_DICTFILE = 27, LOOKUPFILE_2 = 28;
constexpr int L_SLANGUAGE_PROMPT = 29, L_SLANGUAGE = 30;
constexpr int FONTTAB = 31, FONT_INFO = 32, FONTBTN = 33, TYPEFACE_PROMPT = 34, TYPEFACE = 35, SIZE_PROMPT = 36;
constexpr int SIZE = 37, LSTYLE_PROMPT = 38, LSTYLE = 39, LCHARSET_PROMPT = 40, LCHARSET = 41;
// OK and Cancel come last, as 42 and 43, because they are added after every page.
constexpr int OKBUTTON = 42, CANCELBUTTON = 43;
}  // namespace FEQ

}  // namespace zlta020
