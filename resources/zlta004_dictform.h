// Resource module zlta004: the dictionary form "Update Dictionary" (window
// P1$WINDOW) and its control numbers.
#pragma once

namespace zlta004 {

inline constexpr const char* kModule = "zlta004";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int LANGUAGE_PROMPT = 1, DCT_LANGUAGE = 2, LOOKUP_PROMPT = 3, DCT_LOOKUP = 4, DCT_LUHOTKEY = 5;
constexpr int REPLACEMENT_PROMPT = 6, DCT_REPLACEMENT = 7, DCT_REPHOTKEY = 8, ADDED_PROMPT = 9, DCT_ADDED = 10;
constexpr int OK = 11, CANCEL = 12, HELP = 13;
}  // namespace FEQ

}  // namespace zlta004
