// More windows of the string manager's browse library (resource module
// "zlsmb"): the dictionary and language-code browses and forms, the setup
// form and the About window.
#pragma once

namespace zlsmbres {

inline constexpr const char* kBrowseDictFile = "BROWSEDICTFILE$WINDOW";  // "Browse the DictFile File"
inline constexpr const char* kUpdateDictFile = "UPDATEDICTFILE$WINDOW";  // title follows the request
inline constexpr const char* kBrowseCODES = "BROWSECODES$WINDOW";        // "Language Codes"
inline constexpr const char* kUpdateCodes = "UPDATECODES$WINDOW";        // title follows the request

namespace BROWSEDICTFILE {
constexpr int TOOLBAR = 1, L_LANGUAGE_PROMPT = 2, L_LANGUAGE = 3, LOOKUP = 4, FILTERBTN = 5;
constexpr int BROWSE_1 = 6, INSERT_2 = 7, CHANGE_2 = 8, DELETE_2 = 9, CLOSE = 10, HELP = 11;
}  // namespace BROWSEDICTFILE

namespace UPDATEDICTFILE {
constexpr int GROUP = 1, DCT_LANGUAGE_PROMPT = 2, DCT_LANGUAGE = 3, LOOKUP = 4;
constexpr int DCT_LOOKUP_PROMPT = 5, DCT_LOOKUP = 6, DCT_LUHOTKEY_PROMPT = 7, DCT_LUHOTKEY = 8;
constexpr int DCT_REPLACEMENT_PROMPT = 9, DCT_REPLACEMENT = 10, DCT_REPHOTKEY_PROMPT = 11, DCT_REPHOTKEY = 12;
constexpr int DCT_ADDED_PROMPT = 13, DCT_ADDED = 14, OK = 15, CANCEL = 16, HELP = 17;
}  // namespace UPDATEDICTFILE

namespace BROWSECODES {
constexpr int BROWSE_1 = 1, SELECT_2 = 2, INSERT_3 = 3, CHANGE_3 = 4, DELETE_3 = 5, CLOSE = 6, HELP = 7;
}

namespace UPDATECODES {
constexpr int GROUP = 1, COD_COD_PROMPT = 2, COD_COD = 3, COD_DESCRIPTIONS_PROMPT = 4, COD_DESCRIPTIONS = 5;
constexpr int OK = 6, CANCEL = 7, HELP = 8;
}  // namespace UPDATECODES

}  // namespace zlsmbres

namespace zlsmbres {

inline constexpr const char* kCtlF = "CTLF$WINDOW";          // "Setup"
inline constexpr const char* kAboutQRN = "ABOUTQRN$WINDOW";  // title set when it opens

namespace CTLF {
constexpr int SHEET1 = 1, TAB1 = 2, GROUP1 = 3, STRING2 = 4, CTL_PATHTOFILES_PROMPT = 5, CTL_PATHTOFILES = 6;
constexpr int SELECTDIRBTN = 7, PROMPT4 = 8, IMAGE1 = 9, PROMPT3 = 10, ACTIONMESSAGE = 11, OK = 12, CANCEL = 13;
}  // namespace CTLF

namespace ABOUTQRN {
constexpr int RESOURCEMANAGERVERSION = 1, VERSION = 2, STRING7 = 3, VQLU = 4, VQDC = 5, VQFD = 6, VQLT = 7;
constexpr int BUTTON1 = 8;
}  // namespace ABOUTQRN

// The product's title and version line, shown by the setup form and the
// About window.
inline constexpr const char* kProductTitle = "ZL String Manager";
inline constexpr const char* kProductVersion = "Version 1.0";

}  // namespace zlsmbres
