// Resource module zlev024: the browse of an environment record's extra
// runtime error texts.
#pragma once

namespace zlevres {

inline constexpr const char* kErrorBrowseModule = "zlev024";
inline constexpr const char* kErrorBrowseWindow = "P1$QUICKWINDOW";  // "Browse the Errors File"

namespace BROWSEERRORS {
enum : int { BROWSE_1 = 1, INSERT_2, CHANGE_2, DELETE_2, CLOSE };
}

}  // namespace zlevres
