// Resource module zlev002: the dictionary browse of the environment builder.
#pragma once

namespace zlevres {

inline constexpr const char* kDictBrowseModule = "zlev002";
inline constexpr const char* kDictBrowseWindow = "P1$QUICKWINDOW";  // "Browse the DictFile File"

namespace BROWSEDICTIONARY {
enum : int {
  TOOLBAR = 1,
  FILTERBTN,
  BROWSE_1,
  CURRENTTAB,
  TAB_ALL,
  TAB_CURRENT,
  SELECT_2,
  INSERT_3,
  CHANGE_3,
  DELETE_3,
  CLOSE,
  HELP
};
}

}  // namespace zlevres
