// Resource module vqmerge: the merge-token window P7$TOKENWINDOW, its name and
// control equates.
#pragma once

namespace vqmerge {

inline constexpr const char* kModule = "vqmerge";
inline constexpr const char* kWindow = "P7$TOKENWINDOW";  // "Select Merge Token Field"

// Field equates of P7$TOKENWINDOW.
namespace FEQ {
enum : int {
  LIST = 1,
  SELECT,
  CLOSE,
};
}  // namespace FEQ

}  // namespace vqmerge
