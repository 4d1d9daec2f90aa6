// The windows of the string manager's browse library (resource module
// "zlsmb"): their names and control equates.
#pragma once

namespace zlsmbres {

inline constexpr const char* kModule = "zlsmb";
inline constexpr const char* kBrowseLabels = "BROWSELABELS$WINDOW";  // "Browse the Labels File"
inline constexpr const char* kUpdateLabels = "UPDATELABELS$WINDOW";  // "Update the Labels File"

namespace BROWSELABELS {
constexpr int BROWSE_1 = 1, INSERT_2 = 2, CHANGE_2 = 3, DELETE_2 = 4, CLOSE = 5, HELP = 6;
}

namespace UPDATELABELS {
constexpr int LAB_LABEL_PROMPT = 1, LAB_LABEL = 2, LAB_TYPE_PROMPT = 3, LAB_TYPE = 4, LAB_FLAGS = 5;
constexpr int OK = 6, CANCEL = 7, HELP = 8;
}

}  // namespace zlsmbres
