// Resource module zlev025: the form of one extra runtime error text.
#pragma once

namespace zlevres {

inline constexpr const char* kErrorFormModule = "zlev025";
inline constexpr const char* kErrorFormWindow = "P1$QUICKWINDOW";  // title follows the request

namespace UPDATEERRORS {
enum : int {
  GROUP = 1,
  ERR_ERRORNUMBER_PROMPT,
  ERR_ERRORNUMBER,
  ERR_SOURCE_PROMPT,
  ERR_SOURCE,
  ERR_TRANSLATION_PROMPT,
  ERR_TRANSLATION,
  BUTTON4,
  OK,
  CANCEL,
  HELP
};
}

}  // namespace zlevres
