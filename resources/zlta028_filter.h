// Resource module zlta028: the filter window "Filter" (window P1$WINDOW, run
// as UT:FilterWindow) and its control numbers.
#pragma once

namespace zlta028 {

inline constexpr const char* kModule = "zlta028";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int FILTER_PROMPT = 1, FILTER = 2, OKBUTTON = 3, CANCELBUTTON = 4;
}  // namespace FEQ

}  // namespace zlta028
