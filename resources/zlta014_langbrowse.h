// Resource module zlta014: the language-file browse "Browse Language File"
// (window P1$WINDOW), its control numbers and the list's icons.
#pragma once

namespace zlta014 {

inline constexpr const char* kModule = "zlta014";
inline constexpr const char* kWindow = "P1$WINDOW";

namespace FEQ {
constexpr int ITEMTOSHOW = 1;
constexpr int ITEMTOSHOW_FIRST = 2;  // eleven radios 2..12 with the entry-type codes 0..9 and 11
constexpr int FILTERBTN = 13, RECORDSINQUEUE_PROMPT = 14, RECORDSINQUEUE = 15, EDITINPLACESTRING = 16;
constexpr int SORTORDER = 17, TAB_LOOKUP = 18, TAB_REPLACEMENT = 19, LIST = 20;
constexpr int DICTIONARYBUTTON = 21, AUTODICTBUTTON = 22, AUTOEDITBUTTON = 23, APPLYBUTTON = 24;
constexpr int CHANGEBUTTON = 25, DELETEBUTTON = 26, CANCELBUTTON = 27, HELPBUTTON = 28;
}  // namespace FEQ

// The list's columns: 1 lookup (with the entry's icon), 2 its hot key,
// 3 replacement, 4 its hot key.
constexpr int kReplacementColumn = 3, kRepHotKeyColumn = 4;

}  // namespace zlta014
