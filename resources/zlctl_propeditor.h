// The windows of the control property editor (resource module "zlctl"):
// their names and control equates.
#pragma once

namespace zlctlres {

inline constexpr const char* kModule = "zlctl";
inline constexpr const char* kEditWindow = "EDITPROPS$WINDOW";     // "Edit Control Properties"
inline constexpr const char* kFilterWindow = "GETFILTER$WINDOW";   // "Filter"
inline constexpr const char* kProgressWindow = "PROGRESS$WINDOW";  // "Progress"

namespace EDIT {
constexpr int TOOLBAR = 1, L_SHOW = 2;
constexpr int SHOW_FIRST = 3;  // twelve radios, 3..14
constexpr int SELECTDICTBTN = 15, FILTERBTN = 16, L_REPLACEMENT = 17;
constexpr int REPL_FIRST = 18;  // three radios, 18..20
constexpr int LIST = 21, DICTLOOKUPBTN = 22, DICTSYNCBTN = 23, SAVEDEFAULTSBTN = 24, SAVEBTN = 25, EXITBTN = 26;
constexpr int L_EIPSTR = 27, L_EIPPOS = 28;
}  // namespace EDIT

namespace FILTER {
constexpr int PROMPT1 = 1, SELF_FILTER = 2, OKBUTTON = 3, CANCELBUTTON = 4;
}

namespace PROGRESS {
constexpr int L_PROGRESS = 1, STRING4 = 2, STRING3 = 3, STRING2 = 4, STRING1 = 5;
}

}  // namespace zlctlres
