// Resource module zlev001: the form of one dictionary record.
#pragma once

namespace zlevres {

inline constexpr const char* kDictFormModule = "zlev001";
inline constexpr const char* kDictFormWindow = "P1$QUICKWINDOW";  // title follows the request

namespace UPDATEDICTFILE {
enum : int {
  GROUP = 1,
  DCT_LANGUAGE_PROMPT,
  DCT_LANGUAGE,
  DCT_LOOKUP_PROMPT,
  DCT_LOOKUP,
  DCT_LUHOTKEY_PROMPT,
  DCT_LUHOTKEY,
  DCT_REPLACEMENT_PROMPT,
  DCT_REPLACEMENT,
  DCT_REPHOTKEY_PROMPT,
  DCT_REPHOTKEY,
  DCT_ADDED_PROMPT,
  DCT_ADDED,
  OK,
  CANCEL,
  HELP
};
}

}  // namespace zlevres
