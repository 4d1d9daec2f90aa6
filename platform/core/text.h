// The runtime's string semantics on byte strings.
//
// Texts are std::string holding bytes in the active ANSI code page
// (codepage.h). Fixed-width STRING(n) values are blank padded: assigning cuts
// or pads, comparing ignores trailing blanks (never leading ones), CLIP removes
// them. Positions are 1-based as in the runtime, and out-of-range positions
// are never an error: they give the part of the text that exists.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rt {

// ---- Runtime string functions --------------------------------------------

// CLIP: the text without trailing blanks (leading blanks stay).
std::string clip(std::string_view s);
// The same as a view into `s`, for callers that only look.
inline std::string_view clipped(std::string_view s) {
  // Eight blanks at a time over the long padding of wide fields.
  std::size_t n = s.size();
  for (std::uint64_t w; n >= 8; n -= 8) {
    std::memcpy(&w, s.data() + n - 8, 8);
    if (w != 0x2020202020202020ull) break;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}
// True when the text holds nothing but blanks (or nothing at all).
inline bool isBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
// True when `s` holds a control character (a line break, a tab, DEL): no
// one-line name of a file or of a source word holds one.
inline bool hasControlCharacter(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}
// LEFT: leading blanks moved to the end; same length. With n: left-justified
// in n characters (cut or blank-padded).
std::string left(std::string_view s);
std::string left(std::string_view s, std::size_t n);
// RIGHT: trailing blanks moved to the front; same length, or in n characters
// (a text longer than n keeps its first n characters).
std::string right(std::string_view s);
std::string right(std::string_view s, std::size_t n);
// CENTER: the text without its outer blanks, centred in the same length or in
// n characters; an odd blank goes to the right. Too long: its first n bytes.
std::string center(std::string_view s);
std::string center(std::string_view s, std::size_t n);
// UPPER / LOWER through the active case tables (CLACASE included); same length.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// SUB(s, start, length): `length` characters from the 1-based `start`. A
// negative start counts from the end (-1 is the last character). Only the part
// of that range inside the text is returned; length <= 0 gives "".
std::string sub(std::string_view s, long start, long length);
// INSTRING(sub, text, step, start): looks for `sub` at positions start,
// start+step, start+2*step, ... (a negative step searches backwards from
// start). Returns 0 when it is not found, or when sub is empty or step is 0.
// When found at 1-based position pos: with step 1 or -1 the result is pos;
// with any other step it is the number of the step, (pos-1)/|step|+1 (so
// INSTRING('cd','abcdef',2,1) is 2: 'cd' starts the second 2-character step).
// A start below 1 (forwards) begins at 1; a start past the end (backwards)
// begins at the last position where sub fits.
long instring(std::string_view sub, std::string_view text, long step = 1, long start = 1);
// NUMERIC: true when the text is a number: optional blanks, an optional sign,
// digits with at most one decimal point (at least one digit), an optional
// exponent (e or E, optional sign, digits), optional blanks. Blank is false.
bool numeric(std::string_view s);
// LEN: the length in bytes (for a fixed-width value, its declared width).
inline long len(std::string_view s) { return static_cast<long>(s.size()); }
// Repeats: ALL(s, n) — `s` repeated to fill n bytes.
std::string all(std::string_view s, std::size_t n);

// ---- Numbers as text ------------------------------------------------------

// A number as the runtime shows it in a concatenation: no exponent for
// ordinary magnitudes, no trailing zeros, an integer value without a decimal
// point, "-" for negatives, never "-0". Up to 15 significant digits (doubles)
// — enough to give back 0.1 as "0.1". Infinities and NaN give "0".
std::string numText(double v);
std::string numText(long long v);
inline std::string numText(long v) { return numText(static_cast<long long>(v)); }
inline std::string numText(int v) { return numText(static_cast<long long>(v)); }
inline std::string numText(unsigned v) { return numText(static_cast<long long>(v)); }
std::string numText(unsigned long long v);
inline std::string numText(unsigned long v) { return numText(static_cast<unsigned long long>(v)); }
// With a limit on significant digits (7 for SREAL values).
std::string numText(double v, int significantDigits);

// Text to number as the runtime converts in an assignment: leading blanks
// skipped, then the longest prefix that reads as a number (sign, digits,
// point, exponent); no number at all gives 0.
double textToNumber(std::string_view s);
// Same, for integers: the number truncated toward zero (saturated to the
// long long range).
long long textToInteger(std::string_view s);

// ---- Fixed width ----------------------------------------------------------

// The text cut or blank-padded to n bytes.
std::string fixed(std::string_view s, std::size_t n);
// Compares as the runtime compares strings: as if the shorter were padded with
// blanks (so trailing blanks do not count, leading ones do), byte by byte as
// unsigned values. Returns -1, 0 or 1.
int compareFixed(std::string_view a, std::string_view b);
inline bool equalFixed(std::string_view a, std::string_view b) { return compareFixed(a, b) == 0; }
// Copies `s` into the `width` bytes at `dst`, cut or blank-padded.
void assignFixed(char* dst, std::size_t width, std::string_view s);

// STRING(N): N bytes, blank padded.
template <std::size_t N>
class FixedString {
 public:
  static_assert(N > 0, "STRING needs at least one byte");
  FixedString() { buf_.fill(' '); }
  FixedString(std::string_view s) { assign(s); }  // NOLINT: implicit, like the runtime's assignment
  FixedString(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  FixedString(const std::string& s) { assign(s); }
  template <std::size_t M>
  FixedString(const FixedString<M>& other) {
    assign(other.view());
  }

  FixedString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  FixedString& operator=(const char* s) { return *this = (s ? std::string_view(s) : std::string_view()); }
  FixedString& operator=(const std::string& s) { return *this = std::string_view(s); }
  template <std::size_t M>
  FixedString& operator=(const FixedString<M>& other) {
    assign(other.view());
    return *this;
  }

  void assign(std::string_view s) { assignFixed(buf_.data(), N, s); }
  void clear() { buf_.fill(' '); }

  static constexpr std::size_t size() { return N; }
  const char* data() const { return buf_.data(); }
  char* data() { return buf_.data(); }
  std::string_view view() const { return std::string_view(buf_.data(), N); }
  operator std::string_view() const { return view(); }  // NOLINT: a STRING reads as its bytes
  std::string str() const { return std::string(view()); }
  std::string clip() const { return rt::clip(view()); }
  bool blank() const { return clip().empty(); }
  char& operator[](std::size_t i) { return buf_[i]; }
  char operator[](std::size_t i) const { return buf_[i]; }

  friend bool operator==(const FixedString& a, std::string_view b) { return equalFixed(a.view(), b); }
  friend std::strong_ordering operator<=>(const FixedString& a, std::string_view b) {
    return compareFixed(a.view(), b) <=> 0;
  }
  template <std::size_t M>
  friend bool operator==(const FixedString& a, const FixedString<M>& b) {
    return equalFixed(a.view(), b.view());
  }
  template <std::size_t M>
  friend std::strong_ordering operator<=>(const FixedString& a, const FixedString<M>& b) {
    return compareFixed(a.view(), b.view()) <=> 0;
  }

 private:
  std::array<char, N> buf_;
};

// CSTRING(N): at most N-1 bytes followed by a NUL. Comparisons are those of
// strings (trailing blanks do not count).
template <std::size_t N>
class CString {
 public:
  static_assert(N > 0, "CSTRING needs room for its NUL");
  CString() { buf_.fill('\0'); }
  CString(std::string_view s) { assign(s); }  // NOLINT
  CString(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  CString(const std::string& s) { assign(s); }

  CString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  CString& operator=(const char* s) { return *this = (s ? std::string_view(s) : std::string_view()); }
  CString& operator=(const std::string& s) { return *this = std::string_view(s); }

  // Cut to N-1 bytes; an embedded NUL ends the text, as in the runtime.
  void assign(std::string_view s) {
    buf_.fill('\0');
    const std::size_t n = std::min(s.size(), N - 1);
    if (n) std::memcpy(buf_.data(), s.data(), n);
  }
  void clear() { buf_.fill('\0'); }

  static constexpr std::size_t capacity() { return N - 1; }
  std::size_t size() const { return std::strlen(buf_.data()); }
  const char* data() const { return buf_.data(); }
  const char* c_str() const { return buf_.data(); }
  std::string_view view() const { return std::string_view(buf_.data(), size()); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  std::string clip() const { return rt::clip(view()); }

  friend bool operator==(const CString& a, std::string_view b) { return equalFixed(a.view(), b); }
  friend std::strong_ordering operator<=>(const CString& a, std::string_view b) {
    return compareFixed(a.view(), b) <=> 0;
  }
  template <std::size_t M>
  friend bool operator==(const CString& a, const CString<M>& b) {
    return equalFixed(a.view(), b.view());
  }
  template <std::size_t M>
  friend std::strong_ordering operator<=>(const CString& a, const CString<M>& b) {
    return compareFixed(a.view(), b.view()) <=> 0;
  }

 private:
  std::array<char, N> buf_;
};

// PSTRING(N): a length byte then at most N-1 bytes (and at most 255).
template <std::size_t N>
class PString {
 public:
  static_assert(N > 1 && N <= 256, "PSTRING holds a length byte and up to 255 bytes");
  PString() { buf_.fill('\0'); }
  PString(std::string_view s) { assign(s); }  // NOLINT
  PString(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  PString(const std::string& s) { assign(s); }

  PString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  PString& operator=(const char* s) { return *this = (s ? std::string_view(s) : std::string_view()); }
  PString& operator=(const std::string& s) { return *this = std::string_view(s); }

  void assign(std::string_view s) {
    buf_.fill('\0');
    const std::size_t n = std::min(s.size(), N - 1);
    buf_[0] = static_cast<char>(n);
    if (n) std::memcpy(buf_.data() + 1, s.data(), n);
  }
  void clear() { buf_.fill('\0'); }

  static constexpr std::size_t capacity() { return N - 1; }
  std::size_t size() const { return std::min<std::size_t>(static_cast<unsigned char>(buf_[0]), N - 1); }
  // The stored image: length byte first.
  const char* data() const { return buf_.data(); }
  std::string_view view() const { return std::string_view(buf_.data() + 1, size()); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  std::string clip() const { return rt::clip(view()); }

  friend bool operator==(const PString& a, std::string_view b) { return equalFixed(a.view(), b); }
  friend std::strong_ordering operator<=>(const PString& a, std::string_view b) {
    return compareFixed(a.view(), b) <=> 0;
  }
  template <std::size_t M>
  friend bool operator==(const PString& a, const PString<M>& b) {
    return equalFixed(a.view(), b.view());
  }
  template <std::size_t M>
  friend std::strong_ordering operator<=>(const PString& a, const PString<M>& b) {
    return compareFixed(a.view(), b.view()) <=> 0;
  }

 private:
  std::array<char, N> buf_;
};

}  // namespace rt
