// Resource module zlta008: the translation editor's About box (window
// P1$WINDOW), also its splash when the frame opens, and its control numbers.
#pragma once

namespace zlta008 {

inline constexpr const char* kModule = "zlta008";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int IMAGE1 = 1, TITLE = 2, VERSIONSTRING = 3, CONTINUEBUTTON = 4;
}

}  // namespace zlta008
