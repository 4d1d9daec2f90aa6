// Resource module zlta016: "Update Translation Item" (window P1$WINDOW, run
// as ChangeLangEntry), the form that changes one language-file entry, and
// its control numbers.
#pragma once

namespace zlta016 {

inline constexpr const char* kModule = "zlta016";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int LOOKUP = 1, LUHOTKEY = 2, REPLACEMENT = 3, REPHOTKEY = 4, UNDOBUTTON = 5, ICON = 6, OKBUTTON = 7,
              HELPBUTTON = 8, CANCELBUTTON = 9, LOOKUP_PROMPT = 10, REPLACEMENT_PROMPT = 11;
}  // namespace FEQ

}  // namespace zlta016
