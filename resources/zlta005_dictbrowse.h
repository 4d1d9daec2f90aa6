// Resource module zlta005: the dictionary browse "Browse the Dictionary
// File" (window P1$WINDOW) and its control numbers.
#pragma once

namespace zlta005 {

inline constexpr const char* kModule = "zlta005";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int TOOLBAR = 1, FILTERBTN = 2, BROWSE_1 = 3, INSERT_2 = 4, CHANGE_2 = 5, DELETE_2 = 6;
constexpr int CLOSE = 7, HELP = 8;
}  // namespace FEQ

}  // namespace zlta005
