// The windows of the string manager's process library (resource module
// "zlsmp"): the language-code picker and the conversion wizard. Their names
// and control equates. (Its processes show the class library's progress
// window.)
#pragma once

namespace zlsmpres {

inline constexpr const char* kModule = "zlsmp";
inline constexpr const char* kSelectCodes = "SELECTCODES$WINDOW";  // "Browse the Codes File"
inline constexpr const char* kConvert = "CONVERT$WINDOW";          // "Translation File Wizard"

namespace SELECTCODES {
constexpr int BROWSE_1 = 1, CURRENTTAB = 2, SELECT_2 = 3, CLOSE = 4, HELP = 5, SHEET = 6;
}

namespace CONVERT {
constexpr int PROMPT1 = 1, WIZARD = 2;
constexpr int INTROTAB = 3, INTROPROMPT = 4, L_CHOICE = 5;
constexpr int CHOICE_FIRST = 6;  // nine radios 6..14, labelled 1 to 9 in order
constexpr int OPENTAB = 15, OPEN1PROMPT = 16, OPEN2PROMPT = 17, OPENGRP = 18, LDS_PROMPT = 19, LDS = 20, SOURCEBTN = 21;
constexpr int SAVETAB = 22, SAVE1PROMPT = 23, SAVE2PROMPT = 24, SAVEGRP = 25, LDT_PROMPT = 26, LDT = 27, TARGETBTN = 28;
constexpr int TRNTAB = 29, TRN1PROMPT = 30, TRN2PROMPT = 31, TRNGRP = 32, L_TRNTYPE = 33, TRNTYPE_SINGLE = 34,
              TRNTYPE_PAIRS = 35, L_GROUPNAME_PROMPT = 36, L_GROUPNAME = 37;
constexpr int DCTTAB = 38, DCT1PROMPT = 39, DCT2PROMPT = 40, DCTGRP = 41, L_LANGUAGE_PROMPT = 42, L_LANGUAGE = 43,
              LOOKUP = 44, L_DCT_PROMPT = 45, L_DCT = 46, DCTBTN = 47;
constexpr int FINISHTAB = 48, FINISH1PROMPT = 49, FINISH2PROMPT = 50, FINISHGRP = 51, DISPLAYSOURCE_PROMPT = 52,
              L_DISPLAYSOURCE = 53, DISPLAYTARGET_PROMPT = 54, L_DISPLAYTARGET = 55;
constexpr int BACKBTN = 56, NEXTBTN = 57, FINISHBTN = 58, CANCELBTN = 59;
}  // namespace CONVERT

}  // namespace zlsmpres
