// Resource module zlev009: the environment file writer's progress window.
#pragma once

namespace zlevres {

inline constexpr const char* kProgressModule = "zlev009";
inline constexpr const char* kProgressWindow = "P1$PROGRESSWINDOW";  // "Processing Records"

// The standard progress window's numbers, so the class library's process
// finds its thermometer and percent text.
namespace ENVP {
enum : int { PROGRESS_THERMOMETER = 1, PROGRESS_USERSTRING = 2, PROGRESS_PCTTEXT = 3, PROGRESS_CANCEL = 4 };
}

}  // namespace zlevres
