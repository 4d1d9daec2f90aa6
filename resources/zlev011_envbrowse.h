// Resource module zlev011: the environment builder's record browse window.
#pragma once

namespace zlevres {

inline constexpr const char* kBrowseModule = "zlev011";
inline constexpr const char* kBrowseWindow = "P1$BROWSEWINDOW";

// Control numbers of the browse window.
namespace ENVB {
enum : int { MENUBAR = 1, ACTIONS, CREATEENVFILE, LIST, BUTTON6, INSERT, CHANGE, DELETE, SELECT, CLOSE };
}

}  // namespace zlevres
