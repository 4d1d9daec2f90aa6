// What the screen pictures share: the folder they are written to, named by
// ZL_SCREENSHOTS (made when missing); empty when it is not set, and then
// the pictures are skipped.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace zltest {

inline std::filesystem::path shotsFolder() {
  const char* dir = std::getenv("ZL_SCREENSHOTS");
  if (!dir || !*dir) return {};
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace zltest
