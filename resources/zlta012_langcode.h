// Resource module zlta012: "Set Language Code" (window P1$WINDOW) and its
// control numbers.
#pragma once

namespace zlta012 {

inline constexpr const char* kModule = "zlta012";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int G_SLANGUAGE_PROMPT = 1, G_SLANGUAGE = 2, OKBUTTON = 3, RESTOREBUTTON = 4;
}

}  // namespace zlta012
