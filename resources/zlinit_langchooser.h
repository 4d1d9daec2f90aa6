// Resource module zlinit: the start-up language chooser's window P4$WINDOW,
// its name and control equates.
#pragma once

namespace zlinit {

inline constexpr const char* kModule = "zlinit";
inline constexpr const char* kWindow = "P4$WINDOW";  // no title

// Field equates of P4$WINDOW.
namespace FEQ {
enum : int {
  LIST = 1,
  DEFAULTCK,
  SELECT,
};
}  // namespace FEQ

}  // namespace zlinit
