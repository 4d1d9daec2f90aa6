// The windows of the string manager's utility library (resource module
// "zlsmu"): the project form, the picture settings, the free-text filter and
// the file selection. Their names and control equates.
#pragma once

namespace zlsmures {

inline constexpr const char* kModule = "zlsmu";
inline constexpr const char* kProf = "PROF$WINDOW";                // title follows the request
inline constexpr const char* kOpenPicFile = "OPENPICFILE$WINDOW";  // "Picture Settings"
inline constexpr const char* kFilterWindow = "FILTER$WINDOW";      // "Filter"
inline constexpr const char* kSelectFile = "SELECTFILE$WINDOW";    // title follows the kind of file

namespace PROF {
constexpr int PROJECT = 1, LANGFILE = 2, TAGGED = 3, CLEARFILE = 4, OK = 5, CANCEL = 6;
constexpr int PROJECT_PROMPT = 7, LANGFILE_PROMPT = 8;
constexpr int PICTURES = 9;  // bit 20h of PRO:FLAGS: a build also collects picture entries
}  // namespace PROF

namespace OPENPICFILE {
constexpr int NAME = 1, LOCALE = 2, CURRENCYLOCALE = 3, CURRENCYSYMBOL = 4, FLAGS = 5, OK = 6, CANCEL = 7;
constexpr int NAME_PROMPT = 8, LOCALE_PROMPT = 9, CURRENCYLOCALE_PROMPT = 10, CURRENCYSYMBOL_PROMPT = 11,
              FLAGS_PROMPT = 12;
}  // namespace OPENPICFILE

namespace FILTER {
constexpr int PROMPT = 1, TEXT = 2, OK = 3, CANCEL = 4;
}

namespace SELECTFILE {
constexpr int FILEGRP = 1, FILE_PROMPT = 2, FILENAME = 3, BROWSEBTN = 4, NOTE = 5, OK = 6, CANCEL = 7;
}

}  // namespace zlsmures
