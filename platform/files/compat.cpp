// Stand-ins for core services not yet available, see compat.h.
#include "platform/files/compat.h"

#include <algorithm>

namespace rt::files_detail {

// Without the core tables, ASCII a-z and fixed high-byte ranges are moved up by a constant offset;
// every other byte, blanks and digits included, comes back unchanged.
unsigned char upper(unsigned char c) {
#ifdef ZL_FILES_HAVE_CODEPAGE
  return rt::upperByte(c);
#else
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
  if (c == 0xFF) return 0x9F;
  return c;
#endif
}

namespace {
// Compares byte by byte through map as unsigned values, reading the shorter side as blanks past
// its end, so "AB" and "ab  " compare equal under upper; returns -1, 0 or 1.
template <class Map>
int comparePadded(std::string_view a, std::string_view b, Map map) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? map(static_cast<unsigned char>(a[i])) : ' ';
    unsigned char y = i < b.size() ? map(static_cast<unsigned char>(b[i])) : ' ';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
}  // namespace

int compareNoCase(std::string_view a, std::string_view b) {
#ifdef ZL_FILES_HAVE_CODEPAGE
  return rt::compareNoCase(a, b);
#else
  return comparePadded(a, b, [](unsigned char c) { return upper(c); });
#endif
}

int compareExact(std::string_view a, std::string_view b) {
  return comparePadded(a, b, [](unsigned char c) { return c; });
}

std::string toUtf8(std::string_view bytes) {
#ifdef ZL_FILES_HAVE_CODEPAGE
  return rt::toUtf8(bytes);
#else
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A byte of 0x80 or more becomes the two-byte UTF-8 form of the same code point, e.g. 0xE9
      // gives C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
#endif
}

std::string osPath(std::string_view runtimeName) {
#ifdef ZL_FILES_HAVE_PATHS
  return rt::osPath(runtimeName);
#else
  std::string p(runtimeName);
  std::replace(p.begin(), p.end(), '\\', '/');
  // A leading "./" is dropped unless nothing follows it, so ".\data\a.dat" becomes "data/a.dat".
  if (p.rfind("./", 0) == 0 && p.size() > 2) p.erase(0, 2);
  return toUtf8(p);
#endif
}

}  // namespace rt::files_detail
