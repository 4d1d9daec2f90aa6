// Resource module zlta015: "Update Translation Item - Auto Edit Mode"
// (window P1$WINDOW, run as AutoEdit), the form that walks through the
// untranslated entries, and its control numbers.
#pragma once

namespace zlta015 {

inline constexpr const char* kModule = "zlta015";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int LOOKUP = 1, LUHOTKEY = 2, REPLACEMENT = 3, REPHOTKEY = 4, ICON = 6, HELPBUTTON = 8, CANCELBUTTON = 9,
              LOOKUP_PROMPT = 10, REPLACEMENT_PROMPT = 11, NEXTBUTTON = 12, PREVIOUSBUTTON = 13, QUEUEPOINTER = 14,
              RECORDSINQUEUE = 15, RECORD_PROMPT = 16, OF_PROMPT = 17;
}  // namespace FEQ

}  // namespace zlta015
