// Resource module zlev013: the environment builder's splash window.
#pragma once

namespace zlevres {

inline constexpr const char* kSplashModule = "zlev013";
inline constexpr const char* kSplashWindow = "P1$WINDOW";

namespace SPLASH {
enum : int { IMAGE1 = 1, TITLE, VERSION, COPYRIGHT };
}

inline constexpr const char* kVersionText = "1.0";
inline constexpr const char* kNoticeText = "Free software: use, change and share it as you like.";

}  // namespace zlevres
