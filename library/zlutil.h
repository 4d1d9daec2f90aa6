// Small text helpers shared by the translation engines: the fixed-width
// field rules (clip, cut, blank) and the ANSI upper-casing the engines apply
// to picture prefixes and hot-key letters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/text.h"

namespace zl::util {

// The text without its trailing blanks (the runtime's, as a view).
inline std::string_view clip(std::string_view s) { return rt::clipped(s); }

// A text is blank when it holds nothing but blanks.
using rt::isBlank;

// The first n characters (a fixed-width field's view of a longer text).
inline std::string_view cut(std::string_view s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Upper case of one byte in the ANSI code page (Windows-1252).
inline char upperAnsi(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

// The text padded with blanks or cut to exactly n characters.
inline std::string fixed(std::string_view s, std::size_t n) {
  std::string r(cut(s, n));
  r.resize(n, ' ');
  return r;
}

}  // namespace zl::util
