// Resource module zlta013: "Syncronize Differences Between Dictionary and
// Translation Files" (window P5$WINDOW), the two conflict lists of the
// dictionary synchronisation, and its control numbers.
#pragma once

namespace zlta013 {

inline constexpr const char* kModule = "zlta013";
inline constexpr const char* kWindow = "P5$WINDOW";

namespace FEQ {
constexpr int LIST1 = 1, LIST2 = 2, ADDRIGHT = 3, ADDLEFT = 4, REMOVELEFT = 5, REMOVERIGHT = 6;
constexpr int OKBUTTON = 7, CANCELBUTTON = 8;
}  // namespace FEQ

}  // namespace zlta013
