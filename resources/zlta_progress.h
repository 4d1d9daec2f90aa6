// Resource module zlta: the translation editor's progress window "Progress
// Display" (window $PROGRESSWINDOW) and its control numbers.
#pragma once

namespace zltaprogress {

inline constexpr const char* kModule = "zlta";
inline constexpr const char* kWindow = "$PROGRESSWINDOW";

namespace FEQ {
constexpr int PROGRESSVALUE = 1, PLEASEWAIT = 2, ZERO = 3, HUNDRED = 4, PERCENT = 5;
}  // namespace FEQ

}  // namespace zltaprogress
