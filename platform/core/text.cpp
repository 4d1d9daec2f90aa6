// The runtime's string functions on byte strings (see text.h).
#include "platform/core/text.h"

#include "platform/core/codepage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace rt {

namespace {

// Only the ASCII digits 0 to 9 count, whatever the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of `s` that reads as a number (sign, digits,
// optional point and digits, optional exponent); 0 when none.
std::size_t numberPrefix(std::string_view s) {
  // A sign is taken only as part of a number: "+" alone or "-x" gives 0, because no digit follows.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  // A sign and point with no digit on either side of the point read as no number: "-." gives 0,
  // while "5." and ".5" are whole numbers.
  if (digits == 0) return 0;
  // An exponent counts only when a digit follows it, so "3e+" gives 1 and "3e+2x" gives 4.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Only the space character is skipped, not tabs or other blanks.
std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

template <class MapTable>
std::string mapCase(std::string_view s, const CaseTables& t, const MapTable& table) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    // A lead byte marks a double-byte character; the lead byte is left as it is and its trail byte
    // is stepped over, so no half of the character is remapped.
    if (t.isLeadByte[b]) {
      ++i;  // the trail byte of a double-byte character is not a letter
      continue;
    }
    out[i] = static_cast<char>(table[b]);
  }
  return out;
}

}  // namespace

// ---- Runtime string functions ----

std::string clip(std::string_view s) { return std::string(clipped(s)); }

// The result keeps the length of `s`: leading blanks move to the end, so "  ab" gives "ab  ".
std::string left(std::string_view s) { return left(s, s.size()); }

std::string left(std::string_view s, std::size_t n) { return fixed(skipBlanks(s), n); }

std::string right(std::string_view s) { return right(s, s.size()); }

// The clipped text is padded on the left up to `n`; when it is `n` bytes or longer, its first `n`
// bytes are kept, so a long text loses its end.
std::string right(std::string_view s, std::size_t n) {
  std::string body = clip(s);
  if (body.size() >= n) return body.substr(0, n);
  return std::string(n - body.size(), ' ') + body;
}

std::string center(std::string_view s) { return center(s, s.size()); }

// An odd spare blank goes after the text: "ab" centred in 5 gives spare 3, one blank before and
// two after.
std::string center(std::string_view s, std::size_t n) {
  std::string body = clip(skipBlanks(s));
  if (body.size() >= n) return body.substr(0, n);
  const std::size_t spare = n - body.size();
  const std::size_t before = spare / 2;
  return std::string(before, ' ') + body + std::string(spare - before, ' ');
}

std::string upper(std::string_view s) {
  const CaseTables& t = caseTables();
  return mapCase(s, t, t.upper);
}

std::string lower(std::string_view s) {
  const CaseTables& t = caseTables();
  return mapCase(s, t, t.lower);
}

// Positions are 1-based and a negative start counts from the end (-1 is the last byte): "hello"
// from -2 for 3 gives first 4, last clamped to 5, "lo"; from 0 for 3 gives last 2 and first raised
// to 1, "he".
std::string sub(std::string_view s, long start, long length) {
  const long long n = static_cast<long long>(s.size());
  if (length <= 0) return std::string();
  long long first = start;
  if (first < 0) first = n + first + 1;
  // The last position, clamped before adding so a huge length cannot overflow.
  long long last = first <= 0 ? first + length - 1 : (length > n - first + 1 ? n : first + length - 1);
  if (last > n) last = n;
  if (first < 1) first = 1;
  if (first > last) return std::string();
  return std::string(s.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

// The search steps `step` positions from `start`, backwards when negative; with a width over 1 the
// answer is the slot number, not the byte position: "cd" in "abcdef" by 2 from 1 matches at 3 and
// returns (3-1)/2+1 = 2.
long instring(std::string_view needle, std::string_view text, long step, long start) {
  if (needle.empty() || step == 0 || needle.size() > text.size()) return 0;
  // For example, a needle of 2 in a text of 6 can start no later than position 5.
  const long long lastFit = static_cast<long long>(text.size() - needle.size()) + 1;  // last 1-based position
  long long pos = start;
  if (step > 0) {
    if (pos < 1) pos = 1;
  } else {
    // A backward search starting past the end begins at the last place the needle fits; a start
    // below 1 finds nothing.
    if (pos > lastFit) pos = lastFit;
  }
  for (; pos >= 1 && pos <= lastFit; pos += step) {
    if (text.compare(static_cast<std::size_t>(pos - 1), needle.size(), needle) == 0) {
      const long long width = step < 0 ? -static_cast<long long>(step) : step;
      return static_cast<long>(width == 1 ? pos : (pos - 1) / width + 1);
    }
  }
  return 0;
}

// Blanks around the number are dropped first, then all that remains must read as a number: "1e5"
// is numeric, "1e" and "." are not.
bool numeric(std::string_view s) {
  s = skipBlanks(s);
  s = clipped(s);
  if (s.empty()) return false;
  return numberPrefix(s) == s.size();
}

// Copies of `s` are laid end to end and the last one cut short: all("ab", 5) gives "ababa".
std::string all(std::string_view s, std::size_t n) {
  std::string out;
  if (s.empty()) return std::string(n, ' ');
  out.reserve(n);
  while (out.size() < n) out.append(s.substr(0, n - out.size()));
  return out;
}

// ---- Numbers as text ----

std::string numText(long long v) { return std::to_string(v); }

std::string numText(unsigned long long v) { return std::to_string(v); }

std::string numText(double v) { return numText(v, 15); }

// Worked case: 1234.5 at 15 digits prints as 1.23450000000000e+03, digits trim to 12345, and
// exponent 3 puts 4 digits before the point, "1234.5"; 0.00125 gives exponent -3 and "0.00125".
std::string numText(double v, int significantDigits) {
  if (!std::isfinite(v)) return "0";
  if (significantDigits < 1) significantDigits = 1;
  if (significantDigits > 17) significantDigits = 17;
  if (v == 0) return "0";
  // d.ddddde±x with the wanted number of significant digits, then laid out
  // in plain notation.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, v);
  std::string_view e(buf);
  const bool negative = e.front() == '-';
  if (negative) e.remove_prefix(1);
  const auto ePos = e.find('e');
  std::string digits;
  for (char c : e.substr(0, ePos))
    if (isDigit(c)) digits += c;
  int exponent = 0;
  // The exponent's '+' is stepped over because from_chars does not take a leading '+'.
  std::from_chars(e.data() + ePos + 1 + (e[ePos + 1] == '+' ? 1 : 0), e.data() + e.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";
  // Exponents beyond ±30 are left in the %g layout rather than written out with dozens of zeros.
  if (exponent > 30 || exponent < -30) {
    std::snprintf(buf, sizeof buf, "%.*g", significantDigits, v);
    return buf;
  }
  std::string out;
  if (exponent >= 0) {
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out = digits + std::string(intDigits - digits.size(), '0');
    } else {
      out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  } else {
    out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return negative ? "-" + out : out;
}

// Only the leading number is read and the rest ignored: "12abc" gives 12, text with no number
// gives 0.
double textToNumber(std::string_view s) {
  s = skipBlanks(s);
  const std::size_t n = numberPrefix(s);
  if (n == 0) return 0;
  std::string_view num = s.substr(0, n);
  bool negative = false;
  if (num.front() == '+' || num.front() == '-') {
    negative = num.front() == '-';
    num.remove_prefix(1);
  }
  double value = 0;
  std::string copy(num);
  // A number that starts with the point, such as ".5", is read as "0.5".
  if (!copy.empty() && copy.front() == '.') copy.insert(copy.begin(), '0');
  auto [ptr, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
  if (ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
  (void)ptr;
  return negative ? -value : value;
}

// Plain integers are read exactly and pin to the long long limits when too large; with a point or
// exponent the value goes through a double and is truncated toward zero: "-12.9" gives -12, "1e3"
// gives 1000.
long long textToInteger(std::string_view s) {
  s = skipBlanks(s);
  const std::size_t n = numberPrefix(s);
  if (n == 0) return 0;
  std::string_view num = s.substr(0, n);
  if (num.find_first_of(".eE") == std::string_view::npos) {
    long long value = 0;
    std::string_view digits = num;
    if (digits.front() == '+') digits.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
      return num.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return value;
  }
  const double d = std::trunc(textToNumber(s));
  // 9.2233720368547758e18 is 2^63, one past the largest long long, so values at or beyond it pin
  // to the limit instead of reaching a cast that could not hold them.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(d);
}

// ---- Fixed width ----

std::string fixed(std::string_view s, std::size_t n) {
  // The result is exactly `n` bytes: cut short, or padded with blanks.
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// Texts compare as if the shorter were padded with blanks: "ab" equals "ab  ", and "ab" is less
// than "ab!" because '!' sorts above the blank.
int compareFixed(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  if (common) {
    const int c = std::memcmp(a.data(), b.data(), common);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  // The longer one against blanks.
  const std::string_view& rest = a.size() > b.size() ? a : b;
  const int sign = a.size() > b.size() ? 1 : -1;
  for (std::size_t i = common; i < rest.size(); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    if (c != ' ') return c > ' ' ? sign : -sign;
  }
  return 0;
}

// Exactly `width` bytes are written, with no terminator; memmove lets `s` overlap `dst`.
void assignFixed(char* dst, std::size_t width, std::string_view s) {
  const std::size_t n = std::min(s.size(), width);
  if (n) std::memmove(dst, s.data(), n);
  if (width > n) std::memset(dst + n, ' ', width - n);
}

}  // namespace rt
