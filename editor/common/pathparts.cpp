// Path and string helpers shared by the translation editor and the environment builder.
#include "editor/common/pathparts.h"

#include <cstring>

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace zledit {
namespace {

using rt::clipped;
using rt::isSeparator;

std::string cut(std::string s) {
  if (s.size() > kPathWidth) s.resize(kPathWidth);
  return s;
}

// Scans from the end, so the rightmost separator wins. For "a/b\c" it returns 3, and npos when
// there is none.
std::size_t lastSeparator(std::string_view p) {
  for (std::size_t i = p.size(); i > 0; --i)
    if (isSeparator(p[i - 1])) return i - 1;
  return std::string_view::npos;
}

// Views a fixed-size buffer up to its first NUL, or the whole size if there is none. A null
// pointer gives an empty view.
std::string_view bounded(const char* text, std::size_t size) {
  if (!text) return {};
  const void* nul = std::memchr(text, '\0', size);
  return std::string_view(text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size);
}

}  // namespace

long ClipLength(std::string_view text) { return static_cast<long>(clipped(text).size()); }

long ClipLengthRef(const char* text, std::size_t size) { return ClipLength(bounded(text, size)); }

std::string CurrentDirPath() {
  std::string dir = cut(rt::longPath());
  // The added '/' can push the path past kPathWidth, which is why the result is cut again.
  if (dir.empty() || !isSeparator(dir.back())) dir += '/';
  return cut(std::string(clipped(dir)));
}

// "src/m1.clw" gives "src/", and a path ending in a separator comes back whole. A bare name such
// as "m1.clw" gives the current folder instead.
std::string DirectoryPart(std::string_view path) {
  std::string_view p = clipped(path);
  if (!p.empty() && isSeparator(p.back())) return cut(std::string(p));
  if (p == "." || p == "..") return std::string(p);
  std::size_t sep = lastSeparator(p);
  if (sep == std::string_view::npos) return CurrentDirPath();
  return cut(std::string(p.substr(0, sep + 1)));
}

// "src/m1.clw" gives "m1.clw". A bare name with no separator gives an empty string, not the name
// itself.
std::string FileNamePart(std::string_view path) {
  std::string_view p = clipped(path);
  if (p.empty() || isSeparator(p.back())) return {};
  if (p == "." || p == "..") return {};
  std::size_t sep = lastSeparator(p);
  if (sep == std::string_view::npos) return {};
  return cut(std::string(p.substr(sep + 1)));
}

std::string FileNamePartRef(const char* path, std::size_t size) { return FileNamePart(bounded(path, size)); }

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(rt::clipped(folder));
  if (!out.empty() && !rt::isSeparator(out.back())) {
    // Uses a backslash only when the folder has backslashes and no slash. "C:\data" with "x" gives
    // "C:\data\x", while "data" gives "data/x".
    const bool windows = out.find('\\') != std::string::npos && out.find('/') == std::string::npos;
    out += windows ? '\\' : '/';
  }
  out += name;
  return out;
}

}  // namespace zledit
