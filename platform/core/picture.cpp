// FORMAT and DEFORMAT of the runtime's pictures (the grammar and the tables
// are in picture.h).
#include "platform/core/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/environment.h"
#include "platform/core/text.h"

namespace rt {

namespace {

// ---------------------------------------------------------------------------
// Small text helpers. Case is folded through the runtime's case tables, so
// month names compare without case in the active code page.

std::string upperText(std::string_view s) { return upper(s); }

// Only ASCII '0'..'9' count as digits, so digits of other scripts split a number like any other
// character.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes from 0xC0 up also count as letters, so upper-half characters of the active code page stay
// inside one word for tokens() and month names. Bytes 0x80..0xBF are not letters and split words.
bool isLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0xC0;
}

// Leading blanks and tabs are dropped. At the end, NUL bytes are dropped as well, so text from a
// NUL-padded field trims like blank-padded text.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// Zero-pads to at least two digits and keeps wider values whole: two(5) is "05", two(123) is
// "123".
std::string two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Pads a year to four digits: four(812) is "0812".
std::string four(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", v);
  return buf;
}

// ---------------------------------------------------------------------------
// Names from the runtime environment.

const char* const kEnglishMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
// Indexed by weekday, 0 = Sunday; dayName() reads it and takes the first three letters for the
// short form.
const char* const kEnglishDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Splits a CLAMONTH-style list: commas separate, double quotes may enclose a
// name (and protect commas inside it), blanks around a name are dropped. A
// double quote written twice inside a quoted name stands for one.
std::vector<std::string> splitNames(std::string_view list) {
  // Example: `"a, b" , c` gives "a, b" and "c". The quotes toggle wherever they appear, and the
  // comma inside them is kept. Blanks outside the quotes are trimmed from each name.
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '"' && quoted && i + 1 < list.size() && list[i + 1] == '"') {
      cur += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.emplace_back(trimBlanks(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last name is always pushed, even when empty: an empty list gives one empty name, and "a,"
  // gives "a" and "".
  out.emplace_back(trimBlanks(cur));
  return out;
}

// Gives entry `index` of the comma list held in the locale setting. The result is empty when the
// setting is unset, the list is too short or that entry is blank, and the callers then fall back
// to English.
std::string settingEntry(const char* setting, int index) {
  if (auto v = localeSetting(setting)) {
    auto names = splitNames(*v);
    if (index < static_cast<int>(names.size()) && !names[index].empty()) return names[index];
  }
  return {};
}

// ---------------------------------------------------------------------------
// Windows formats.

struct WindowsFormats {
  // Guards the four format strings. The getters copy a string under the lock, so a caller never
  // holds a reference a setter could change.
  std::mutex mutex;
  // These defaults are the same as the ones resetWindowsFormats() restores.
  std::string shortDate = "M/d/yyyy";
  std::string longDate = "dddd, MMMM d, yyyy";
  std::string shortTime = "h:mm tt";
  std::string longTime = "h:mm:ss tt";
};

// A function-local static, created on first use; C++ makes that first initialisation thread-safe.
WindowsFormats& windowsFormats() {
  static WindowsFormats f;
  return f;
}

// ---------------------------------------------------------------------------
// Decimal numbers as digit strings, so that rounding is exact on the decimal
// text the runtime holds.

struct Decimal {
  // Sign and digits kept as text. intDigits has no leading zeros once normalise() has run. frac
  // may carry trailing zeros: roundTo() pads it to the places, and decimalText() strips it.
  bool negative = false;
  std::string intDigits;  // no leading zeros; empty for 0
  std::string frac;
};

// Strips leading zeros from the integer part only. "000" becomes empty, which stands for 0.
void normalise(Decimal& d) {
  const auto first = d.intDigits.find_first_not_of('0');
  d.intDigits.erase(0, first == std::string::npos ? d.intDigits.size() : first);
}

// True for any run of zeros, with or without a sign ("-0.000"). Callers use it to drop the sign of
// a negative zero.
bool isZero(const Decimal& d) {
  return d.intDigits.find_first_not_of('0') == std::string::npos && d.frac.find_first_not_of('0') == std::string::npos;
}

// Reads a number from the start of the text (blanks, sign, digits, point,
// digits, exponent); text that is no number reads as 0.
Decimal parseDecimal(std::string_view s) {
  Decimal d;
  // Blanks may follow the sign ("- 5" reads as -5). Anything after the digits and exponent is
  // ignored, so "12abc" reads as 12.
  s = trimBlanks(s);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) d.negative = s[i++] == '-';
  while (i < s.size() && s[i] == ' ') ++i;
  while (i < s.size() && isDigit(s[i])) d.intDigits += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) d.frac += s[i++];
  }
  // An exponent counts only after at least one mantissa digit, so "e5" reads as 0. A bare "1e"
  // keeps 1, because digits must follow the optional exponent sign.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E') && !(d.intDigits.empty() && d.frac.empty())) {
    std::size_t j = i + 1;
    bool negExp = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) negExp = s[j++] == '-';
    if (j < s.size() && isDigit(s[j])) {
      long exp = 0;
      while (j < s.size() && isDigit(s[j])) {
        // Digits past the first few stop adding to the exponent, so a long exponent cannot
        // overflow. The clamp to 400 below then bounds the zero padding to about 400 characters.
        if (exp < 100000) exp = exp * 10 + (s[j] - '0');
        ++j;
      }
      exp = std::min(exp, 400L);
      if (negExp) exp = -exp;
      // The exponent moves the point through all digits. For "1.5e2": all="15", point=3, so the
      // value is 150. For "1.5e-3": point=-2, so frac is "0015" (0.0015). For "12.34e1": point=3,
      // giving 123.4.
      const std::string all = d.intDigits + d.frac;
      const long point = static_cast<long>(d.intDigits.size()) + exp;
      if (point <= 0) {
        d.intDigits.clear();
        d.frac = std::string(static_cast<std::size_t>(-point), '0') + all;
      } else if (point >= static_cast<long>(all.size())) {
        d.intDigits = all + std::string(static_cast<std::size_t>(point) - all.size(), '0');
        d.frac.clear();
      } else {
        d.intDigits = all.substr(0, static_cast<std::size_t>(point));
        d.frac = all.substr(static_cast<std::size_t>(point));
      }
    }
  }
  normalise(d);
  // A negative zero loses its sign, so "-0" and "0" read the same.
  if (isZero(d)) d.negative = false;
  return d;
}

// Rounds half away from zero to the places (and pads the fraction to them).
void roundTo(Decimal& d, int places) {
  // With no more fraction digits than places, there is nothing to round. The fraction is only
  // padded: 2.5 to 2 places gives frac "50".
  if (static_cast<int>(d.frac.size()) <= places) {
    d.frac.append(static_cast<std::size_t>(places) - d.frac.size(), '0');
    return;
  }
  // The sign is not looked at, so rounding is on the magnitude, half away from zero. Example,
  // 9.995 to 2 places: the digit at index 2 is '5', so round up. frac becomes "99", all="999", and
  // the carry runs off the left, so a '1' is inserted: "1000". That splits into int "10" and frac
  // "00".
  const bool up = d.frac[static_cast<std::size_t>(places)] >= '5';
  d.frac.resize(static_cast<std::size_t>(places));
  if (up) {
    std::string all = d.intDigits + d.frac;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
    // When every digit was 9 (or there were none, as for 0.6 to 0 places), the carry adds a new
    // leading '1'.
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      ++all[static_cast<std::size_t>(i)];
    d.intDigits = all.substr(0, all.size() - static_cast<std::size_t>(places));
    d.frac = all.substr(all.size() - static_cast<std::size_t>(places));
  }
  normalise(d);
}

// The plain text of a number: "-1234.5", "0".
std::string decimalText(Decimal d) {
  // Works on its own copy, so the caller's padded fraction stays. Trailing fraction zeros are
  // removed ("12.500" gives "12.5"), and the sign is written only for a nonzero value.
  normalise(d);
  while (!d.frac.empty() && d.frac.back() == '0') d.frac.pop_back();
  std::string out = d.intDigits.empty() ? "0" : d.intDigits;
  if (!d.frac.empty()) out += "." + d.frac;
  if (d.negative && !isZero(d)) out.insert(out.begin(), '-');
  return out;
}

std::string doubleText(double v) {
  // NaN and infinities format as 0. "%.15g" keeps at most 15 significant digits, so 0.1 gives
  // "0.1" rather than its binary expansion. Exponent forms such as "1e+20" go through
  // parseDecimal's exponent handling.
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return decimalText(parseDecimal(buf));
}

long long toLong(std::string_view value) {
  const Decimal d = parseDecimal(value);
  // More than 15 integer digits saturate to ±999999999999999. A fraction is cut off toward zero:
  // "12.9" gives 12, "-3.7" gives -3.
  if (d.intDigits.size() > 15) return d.negative ? -999999999999999LL : 999999999999999LL;
  long long v = d.intDigits.empty() ? 0 : std::stoll(d.intDigits);
  return d.negative ? -v : v;
}

// ---------------------------------------------------------------------------
// Picture parsing.

char separatorOf(char c) {
  switch (c) {
    case '.': return '.';
    case '`': return ',';
    case '-': return '-';
    case '_': return ' ';
    default: return 0;
  }
}

// Reads digits at pos into value; false when none.
bool readNumber(std::string_view s, std::size_t& pos, int& value, int maxDigits = 3) {
  const std::size_t start = pos;
  value = 0;
  while (pos < s.size() && isDigit(s[pos]) && static_cast<int>(pos - start) < maxDigits)
    value = value * 10 + (s[pos++] - '0');
  return pos > start;
}

bool isB(char c) { return c == 'B' || c == 'b'; }

// Indexed by picture number (1..18 for dates, 1..8 for times; entry 0 unused). The entry becomes
// p.width. parseDateOrTime checks the number's range before it indexes these tables.
const int kDateWidth[] = {0, 8, 10, 11, 18, 8, 10, 9, 11, 8, 10, 6, 8, 5, 7, 5, 7, 10, 30};
const int kTimeWidth[] = {0, 5, 4, 7, 8, 6, 10, 8, 11};

std::optional<PictureInfo> parseDateOrTime(std::string_view s, PictureInfo p) {
  std::size_t pos = 1;
  // A '0' is a leading-zero mark only when another digit follows: "D01" is picture 1 with zeros,
  // while "D0" reads number 0 and is rejected.
  if (pos + 1 < s.size() && s[pos] == '0' && isDigit(s[pos + 1])) {
    p.leadingZero = true;
    ++pos;
  }
  if (!readNumber(s, pos, p.number, 2)) return std::nullopt;
  const int last = p.kind == 'd' ? 18 : 8;
  if (p.number < 1 || p.number > last) return std::nullopt;
  if (pos < s.size() && separatorOf(s[pos])) p.separator = separatorOf(s[pos++]);
  // Only date pictures take a '<' or '>' direction with an optional range. deformatDate hands
  // these to windowYear for two-digit years.
  if (p.kind == 'd' && pos < s.size() && (s[pos] == '<' || s[pos] == '>')) {
    p.direction = s[pos++];
    int range = 0;
    if (readNumber(s, pos, range, 2)) p.range = range;
  }
  if (pos < s.size() && isB(s[pos])) {
    p.blankWhenZero = true;
    ++pos;
  }
  // Anything left over, such as a third number digit or a stray letter, makes the whole picture
  // invalid.
  if (pos != s.size()) return std::nullopt;
  p.width = p.kind == 'd' ? kDateWidth[p.number] : kTimeWidth[p.number];
  return p;
}

// Reads a '~text~' at pos; false when there is none (or it is not closed).
bool readTilde(std::string_view s, std::size_t& pos, std::string& text) {
  // The text between the tildes is copied without them and may be empty ("~~"). pos moves past the
  // closing tilde.
  if (pos >= s.size() || s[pos] != '~') return false;
  const std::size_t close = s.find('~', pos + 1);
  if (close == std::string_view::npos) return false;
  text = std::string(s.substr(pos + 1, close - pos - 1));
  pos = close + 1;
  return true;
}

// The order read is: leading currency ('$' or ~text~), sign '-' or '(', fill mark, width,
// grouping, places, then trailing sign, currency and B. For example "n$-12`2" gives a leading "$",
// a leading minus, width 12 and places 2 with a decimal comma.
std::optional<PictureInfo> parseNumber(std::string_view s, PictureInfo p) {
  std::size_t pos = 1;
  if (pos < s.size() && s[pos] == '$') {
    p.currencyBefore = "$";
    ++pos;
  } else if (pos < s.size() && s[pos] == '~' && !readTilde(s, pos, p.currencyBefore)) {
    return std::nullopt;
  }
  bool leadMinus = false, leadParen = false;
  if (pos < s.size() && s[pos] == '-') {
    leadMinus = true;
    ++pos;
  } else if (pos < s.size() && s[pos] == '(') {
    leadParen = true;
    ++pos;
  }
  // '0' is a fill mark only when a width digit follows it ("n05": zero fill, width 5). '_' and '*'
  // are fill marks even with no width after them.
  if (pos + 1 < s.size() && (s[pos] == '_' || s[pos] == '*' || s[pos] == '0') && isDigit(s[pos + 1])) {
    p.fill = s[pos] == '_' ? ' ' : s[pos];
    ++pos;
  } else if (pos < s.size() && (s[pos] == '_' || s[pos] == '*')) {
    p.fill = s[pos] == '_' ? ' ' : s[pos];
    ++pos;
  }
  // The width stays 0 when absent, and formatNumber then returns the number at its natural length.
  readNumber(s, pos, p.width, 3);

  // Grouping: a character right after the size that is not the start of the
  // places.
  char grouping = 0;
  bool groupingGiven = false;
  if (pos < s.size()) {
    const char c = s[pos];
    const char next = pos + 1 < s.size() ? s[pos + 1] : '\0';
    const bool nextIsPlaces = next == '.' || next == '`' || next == 'v' || next == 'V' || next == '-';
    // '.' groups only when no digit follows it: in "n10.2" the point starts the places, in
    // "n10.`2" it groups. '-' groups only when a places mark follows it ("n10-.2"); otherwise it
    // is a trailing minus.
    if (c == '.' && !isDigit(next)) {
      grouping = '.';
      groupingGiven = true;
    } else if (c == '_' || c == ',') {
      grouping = c == '_' ? ' ' : ',';
      groupingGiven = true;
    } else if (c == '-' && nextIsPlaces) {
      grouping = '-';
      groupingGiven = true;
    }
    if (groupingGiven) ++pos;
  }

  // Places.
  if (pos < s.size() && (s[pos] == '.' || s[pos] == '`' || s[pos] == 'v' || s[pos] == 'V')) {
    // 'v' or 'V' sets places with no printed decimal character (decimalChar 0). deformatNumber
    // then treats the last digits as the fraction.
    p.decimalChar = s[pos] == '.' ? '.' : s[pos] == '`' ? ',' : 0;
    ++pos;
    readNumber(s, pos, p.places, 2);
  }

  // Trailing sign, currency and blank mark, in any order.
  bool trailMinus = false;
  while (pos < s.size()) {
    const char c = s[pos];
    if (c == '-') {
      trailMinus = true;
      ++pos;
    } else if (c == ')') {
      ++pos;
    } else if (c == '$' && p.currencyAfter.empty()) {
      p.currencyAfter = "$";
      ++pos;
    } else if (c == '~') {
      if (!readTilde(s, pos, p.currencyAfter)) return std::nullopt;
    } else if (isB(c)) {
      p.blankWhenZero = true;
      ++pos;
    } else {
      return std::nullopt;
    }
  }

  // A leading '(' wins over a leading '-', which wins over a trailing '-'. formatNumber prints any
  // sign value other than '(' and 't' as a leading minus.
  if (leadParen) {
    p.sign = '(';
  } else if (leadMinus) {
    p.sign = '-';
  } else if (trailMinus) {
    p.sign = 't';
  }
  p.signGiven = leadParen || leadMinus || trailMinus;

  // With no grouping character written, a fill mark turns grouping off. Otherwise the grouping is
  // ',' unless the decimal character is ',', which makes it '.': "n12`2" with 1234.5 gives
  // "1.234,50", right-aligned in 12.
  if (groupingGiven)
    p.grouping = grouping;
  else if (p.fill)
    p.grouping = 0;
  else
    p.grouping = p.decimalChar == ',' ? '.' : ',';
  return p;
}

std::optional<PictureInfo> parseScientific(std::string_view s, PictureInfo p) {
  std::size_t pos = 1;
  // The grammar is width, then an optional '.' or '`' with places, then an optional B; "e12.3" is
  // width 12 with 3 places.
  readNumber(s, pos, p.width, 3);
  if (pos < s.size() && (s[pos] == '.' || s[pos] == '`')) {
    p.decimalChar = s[pos] == '.' ? '.' : ',';
    ++pos;
    readNumber(s, pos, p.places, 2);
  }
  if (pos < s.size() && isB(s[pos])) {
    p.blankWhenZero = true;
    ++pos;
  }
  if (pos != s.size()) return std::nullopt;
  return p;
}

// @P...P[B] and @K...K[B]: the closing letter is the last one (before a B).
std::optional<PictureInfo> parseTemplate(std::string_view s, PictureInfo p) {
  // The closing letter may be either case. Only the last one closes the template, so the same
  // letter earlier in the body is part of the pattern.
  const char close = p.kind == 'p' ? 'P' : 'K';
  std::string_view body = s.substr(1);
  auto isClose = [close](char c) { return c == close || c == close + ('a' - 'A'); };
  // A trailing B counts only when the closing letter stands right before it; "P###PB" gives
  // pattern "###" with blank-when-zero.
  if (body.size() >= 2 && isB(body.back()) && isClose(body[body.size() - 2])) {
    p.blankWhenZero = true;
    body.remove_suffix(1);
  }
  if (body.empty() || !isClose(body.back())) return std::nullopt;
  body.remove_suffix(1);
  p.pattern = std::string(body);
  int width = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // In key-in templates '|' takes no column, and '\' makes the next character one literal
    // column: "\(###\)" is 5 wide.
    if (p.kind == 'k' && body[i] == '|') continue;
    if (p.kind == 'k' && body[i] == '\\' && i + 1 < body.size()) ++i;
    ++width;
  }
  p.width = width;
  return p;
}

// ---------------------------------------------------------------------------
// Numbers.

std::string groupDigits(const std::string& digits, char grouping) {
  // A group mark goes before each digit that leaves a multiple of three digits to its right:
  // "1234567" gives "1,234,567". Three digits or fewer are left alone.
  if (!grouping || digits.size() <= 3) return digits;
  std::string out;
  // A group starts wherever a multiple of three digits is left.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += grouping;
    out += digits[i];
  }
  return out;
}

std::string formatNumber(Decimal v, const PictureInfo& p) {
  // Rounding happens before the zero test, so -0.004 with 2 places prints as 0.00 with no sign and
  // counts as zero for B.
  roundTo(v, p.places);
  if (isZero(v)) v.negative = false;
  const auto width = static_cast<std::size_t>(p.width);
  if (isZero(v) && p.blankWhenZero) return std::string(width, ' ');

  // The integer part is at least "0", so 0.5 prints as "0.50". With implied places ('v'), the
  // fraction digits follow with no decimal character.
  std::string digits = groupDigits(v.intDigits.empty() ? "0" : v.intDigits, p.grouping);
  if (p.places > 0) {
    if (p.decimalChar) digits += p.decimalChar;
    digits += v.frac;
  }
  std::string lead, trail;
  if (v.negative) {
    if (p.sign == '(') {
      lead = "(";
      trail = ")";
    } else if (p.sign == 't') {
      trail = "-";
    } else {
      lead = "-";
    }
  }
  const std::string& before = p.currencyBefore;
  const std::string& after = p.currencyAfter;
  std::size_t natural = before.size() + lead.size() + digits.size() + trail.size() + after.size();
  if (width == 0) return before + lead + digits + trail + after;
  // A number that does not fit the width is shown as width '#' characters, not cut.
  if (natural > width) return std::string(width, '#');
  // A positive value gets a blank where a negative one shows ')' or a trailing '-', so both line
  // up. The blank is added only when it still fits.
  if (!v.negative && (p.sign == '(' || p.sign == 't') && natural < width) {
    trail = " ";  // where ')' or the trailing minus of a negative value stands, when there is room
    ++natural;
  }
  const std::size_t pad = width - natural;
  // Zero or '*' fill goes between the sign or currency and the digits: "n*8.2" with 12.5 gives
  // "***12.50". Any other fill pads with blanks on the left of the whole text: "n10.2" with 1234.5
  // gives "  1,234.50".
  if (p.fill == '0' || p.fill == '*') return before + lead + std::string(pad, p.fill) + digits + trail + after;
  return std::string(pad, ' ') + before + lead + digits + trail + after;
}

// Removes the first occurrence of a currency text (also without its blanks).
void dropText(std::string& text, const std::string& currency) {
  if (currency.empty()) return;
  // The currency is first tried as written, then without its blanks, and matched without regard to
  // case. Only the first hit is removed: with currency " kr", "12kr" loses "kr" and reads 12.
  for (std::string_view c : {std::string_view(currency), trimBlanks(currency)}) {
    if (c.empty()) continue;
    const auto at = upperText(text).find(upperText(c));
    if (at != std::string::npos) {
      text.erase(at, c.size());
      return;
    }
  }
}

std::string deformatNumber(std::string_view input, const PictureInfo& p) {
  std::string text(input);
  dropText(text, p.currencyBefore);
  dropText(text, p.currencyAfter);
  const std::string_view t = trimBlanks(text);
  Decimal d;
  bool point = false;
  const char decimal = p.decimalChar ? p.decimalChar : '.';
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    // With '-' as grouping character only a minus at either end is a sign.
    const bool minusIsSign = p.grouping != '-' || i == 0 || i + 1 == t.size();
    if (isDigit(c)) {
      (point ? d.frac : d.intDigits) += c;
    } else if ((c == '-' && minusIsSign) || c == '(') {
      d.negative = true;
    } else if (p.grouping && c == p.grouping) {
      // grouping is dropped
    } else if (c == decimal && !point && p.decimalChar) {
      point = true;
    }
  }
  // Implied places: "n7v2" with input "12345" gives 123.45, and "5" is padded to "05", giving
  // 0.05.
  if (!p.decimalChar && p.places > 0 && !point) {
    // Implied decimal point: the last places digits are the fraction.
    std::string all = d.intDigits;
    const auto places = static_cast<std::size_t>(p.places);
    if (all.size() < places) all.insert(0, places - all.size(), '0');
    d.intDigits = all.substr(0, all.size() - places);
    d.frac = all.substr(all.size() - places);
  }
  return decimalText(d);
}

std::string formatScientific(const Decimal& v, const PictureInfo& p) {
  // The value goes through a double, so precision is a double's. The places are capped at 30 to
  // fit the buffer.
  const double value = std::strtod(decimalText(v).c_str(), nullptr);
  const auto width = static_cast<std::size_t>(p.width);
  if (value == 0 && p.blankWhenZero) return std::string(width, ' ');
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*e", std::min(p.places, 30), value);
  std::string out = buf;
  // Three-digit exponent.
  const auto e = out.find('e');
  if (e != std::string::npos && e + 2 < out.size()) {
    std::string digits = out.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    out = out.substr(0, e + 2) + digits;
  }
  if (p.decimalChar == ',') std::replace(out.begin(), out.end(), '.', ',');
  if (width == 0) return out;
  if (out.size() > width) return std::string(width, '#');
  return std::string(width - out.size(), ' ') + out;
}

std::string deformatScientific(std::string_view input, const PictureInfo& p) {
  std::string text(trimBlanks(input));
  // With a decimal comma, every comma becomes a point. parseDecimal stops at the second point, so
  // only the first comma acts as the decimal mark.
  if (p.decimalChar == ',') std::replace(text.begin(), text.end(), ',', '.');
  return decimalText(parseDecimal(text));
}

// ---------------------------------------------------------------------------
// Patterns and key-in templates.

std::string formatPattern(Decimal v, const PictureInfo& p) {
  // Only the integer digits are placed, rounded half away from zero.
  roundTo(v, 0);
  const std::string digits = v.intDigits;  // no leading zeros
  const auto positions = static_cast<std::size_t>(
      std::count_if(p.pattern.begin(), p.pattern.end(), [](char c) { return c == '#' || c == '<'; }));
  // Zero after rounding leaves no digits, which is what the blank-when-zero test looks at.
  if (digits.empty() && p.blankWhenZero) return std::string(static_cast<std::size_t>(p.width), ' ');
  if (digits.size() > positions) return std::string(static_cast<std::size_t>(p.width), '#');
  std::string out = p.pattern;
  // Fill the positions from the right.
  std::size_t k = digits.size();
  // Digits fill '#' and '<' positions from the right; other characters stay. Empty '#' positions
  // get '0' and empty '<' get a blank. "<##-####" with 12345 gives " 01-2345".
  for (std::size_t i = out.size(); i-- > 0;) {
    if (out[i] != '#' && out[i] != '<') continue;
    if (k > 0)
      out[i] = digits[--k];
    else
      out[i] = out[i] == '<' ? ' ' : '0';
  }
  return out;
}

std::string deformatPattern(std::string_view text, const PictureInfo& p) {
  Decimal d;
  // When the text is as long as the pattern, only digits at '#' or '<' positions are read, so
  // digits written into the pattern itself are skipped. Otherwise every digit in the text counts.
  // " 01-2345" with "<##-####" reads 12345.
  if (text.size() == p.pattern.size()) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if ((p.pattern[i] == '#' || p.pattern[i] == '<') && isDigit(text[i])) d.intDigits += text[i];
  } else {
    for (char c : text)
      if (isDigit(c)) d.intDigits += c;
  }
  return decimalText(d);
}

// These characters each take one input character. '^' prints it in upper case and '_' in lower
// case.
bool isKeyPosition(char c) { return c == '@' || c == '#' || c == '<' || c == '?' || c == '^' || c == '_'; }

std::string formatKeyIn(std::string_view value, const PictureInfo& p) {
  // Blanks on both sides of the value are dropped first. Key positions then take the characters
  // left to right, blanks fill the positions left when the value runs out, and characters beyond
  // the last position are lost: "^##" with "ab1" gives "Ab1".
  const std::string_view v = trimBlanks(value);
  if (v.empty() && p.blankWhenZero) return std::string(static_cast<std::size_t>(p.width), ' ');
  std::string out;
  std::size_t k = 0;
  const std::string& t = p.pattern;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '|') continue;
    if (c == '\\' && i + 1 < t.size()) {
      out += t[++i];
    } else if (isKeyPosition(c)) {
      const std::string ch(1, k < v.size() ? v[k++] : ' ');
      out += c == '^' ? upper(ch) : c == '_' ? lower(ch) : ch;
    } else {
      out += c;
    }
  }
  return out;
}

std::string deformatKeyIn(std::string_view text, const PictureInfo& p) {
  // Only text exactly as wide as the template is taken apart; any other text comes back unchanged.
  if (static_cast<int>(text.size()) != p.width) return std::string(text);
  std::string out;
  std::size_t k = 0;
  const std::string& t = p.pattern;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '|') continue;
    if (c == '\\' && i + 1 < t.size())
      ++i;
    else if (isKeyPosition(c))
      out += text[k];
    // k follows text columns: each template character except '|' takes one, and an escaped pair
    // takes one. Characters from key positions are kept; literal columns are skipped.
    ++k;
  }
  out.resize(clipped(out).size());
  return out;
}

// ---------------------------------------------------------------------------
// Dates and times.

std::string formatDate(long date, const PictureInfo& p) {
  // Text comes out empty for any date that validDate() rejects.
  if (!validDate(date)) return "";
  const Ymd x = toYmd(date);
  // Numeric pictures default to '/'. Pictures 7 and 8, which hold the month name, default to a
  // blank.
  const char sep = p.separator ? p.separator : '/';
  const char blank = p.separator ? p.separator : ' ';
  // The leading month or day keeps its two places: blank-filled, or
  // zero-filled with '0'. In the running text of 3 and 4 the day has no
  // blank.
  auto first = [&](int v) { return p.leadingZero ? two(v) : (v < 10 ? " " : "") + std::to_string(v); };
  auto inText = [&](int v) { return p.leadingZero ? two(v) : std::to_string(v); };
  const std::string y2 = two(x.y % 100), y4 = four(x.y), mm = two(x.m), dd = two(x.d);
  switch (p.number) {
    case 1: return first(x.m) + sep + dd + sep + y2;
    case 2: return first(x.m) + sep + dd + sep + y4;
    case 3: return monthName(x.m, true) + ' ' + inText(x.d) + ',' + y4;
    case 4: return monthName(x.m) + ' ' + inText(x.d) + ", " + y4;
    case 5: return first(x.d) + sep + mm + sep + y2;
    case 6: return first(x.d) + sep + mm + sep + y4;
    case 7: return first(x.d) + blank + monthName(x.m, true) + blank + y2;
    case 8: return first(x.d) + blank + monthName(x.m, true) + blank + y4;
    case 9: return y2 + sep + mm + sep + dd;
    case 10: return y4 + sep + mm + sep + dd;
    case 11: return y2 + mm + dd;
    case 12: return y4 + mm + dd;
    case 13: return first(x.m) + sep + y2;
    case 14: return first(x.m) + sep + y4;
    case 15: return y2 + sep + mm;
    case 16: return y4 + sep + mm;
    // Pictures 17 and 18 follow the current Windows date formats. The time passed is 0, so any
    // time fields in those formats print nothing.
    case 17: return formatWindows(windowsShortDateFormat(), date, 0);
    case 18: return formatWindows(windowsLongDateFormat(), date, 0);
    default: return "";
  }
}

std::string formatTime(long time, const PictureInfo& p) {
  // A time below 1 formats as empty text.
  if (time < 1) return "";
  const Hms t = toHms(time);
  const char sep = p.separator ? p.separator : ':';
  const std::string h24 = p.leadingZero ? two(t.h) : std::to_string(t.h);
  // Hour 0 and hour 12 both show as 12 on the 12-hour clock.
  const int h12v = t.h % 12 == 0 ? 12 : t.h % 12;
  const std::string h12 = p.leadingZero ? two(h12v) : std::to_string(h12v);
  const std::string xm = amPmText(t.h >= 12);
  switch (p.number) {
    case 1: return h24 + sep + two(t.m);
    // Pictures 2 and 5 always print two-digit hours, whatever the leading-zero mark says.
    case 2: return two(t.h) + two(t.m);
    case 3: return h12 + sep + two(t.m) + xm;
    case 4: return h24 + sep + two(t.m) + sep + two(t.s);
    case 5: return two(t.h) + two(t.m) + two(t.s);
    case 6: return h12 + sep + two(t.m) + sep + two(t.s) + xm;
    case 7: return formatWindows(windowsShortTimeFormat(), 0, time);
    case 8: return formatWindows(windowsLongTimeFormat(), 0, time);
    default: return "";
  }
}

// A text cut into runs of digits and runs of letters (everything else
// separates them).
struct Token {
  bool digits;
  std::string text;
};

// Runs of digits and runs of letters become tokens; every other character only separates them. "7
// Mar, 99" gives 7, "Mar", 99.
std::vector<Token> tokens(std::string_view s) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < s.size();) {
    if (isDigit(s[i])) {
      std::size_t j = i;
      while (j < s.size() && isDigit(s[j])) ++j;
      out.push_back({true, std::string(s.substr(i, j - i))});
      i = j;
    } else if (isLetter(s[i])) {
      std::size_t j = i;
      while (j < s.size() && isLetter(s[j])) ++j;
      out.push_back({false, std::string(s.substr(i, j - i))});
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

// Month 1..12 of a name or abbreviation (environment or English, any case,
// or the first three letters or more of a full name); 0 when none.
int monthOfName(std::string_view word) {
  // Each month is tried as: environment full name, environment short name, English name, English
  // three letters. A word matches when it is equal to a name, or when it has at least three
  // letters and starts a longer name ("Sept" gives 9). The first month that matches wins; no match
  // gives 0.
  const std::string w = upperText(word);
  if (w.empty()) return 0;
  for (int m = 1; m <= 12; ++m) {
    for (const std::string& name : {monthName(m), monthName(m, true), std::string(kEnglishMonths[m - 1]),
                                    std::string(kEnglishMonths[m - 1]).substr(0, 3)}) {
      const std::string n = upperText(name);
      if (n.empty()) continue;
      if (w == n) return m;
      if (w.size() >= 3 && n.size() > w.size() && n.compare(0, w.size(), w) == 0) return m;
    }
  }
  return 0;
}

// The order of the parts of a date picture: 'd' day, 'm' month number,
// 'N' month name, 'y' year, 'Y' four-digit year.
std::string dateOrder(const PictureInfo& p) {
  switch (p.number) {
    case 1: return "mdy";
    case 2: return "mdY";
    case 3:
    case 4: return "NdY";
    case 5: return "dmy";
    case 6: return "dmY";
    case 7: return "dNy";
    case 8: return "dNY";
    case 9:
    case 11: return "ymd";
    case 10:
    case 12: return "Ymd";
    case 13: return "my";
    case 14: return "mY";
    case 15: return "ym";
    case 16: return "Ym";
    default: break;
  }
  // Windows formats: the order of their d, M and y fields.
  const std::string fmt = p.number == 17 ? windowsShortDateFormat() : windowsLongDateFormat();
  std::string order;
  for (std::size_t i = 0; i < fmt.size();) {
    const char c = fmt[i];
    if (c == '\'') {
      const auto close = fmt.find('\'', i + 1);
      i = close == std::string::npos ? fmt.size() : close + 1;
      continue;
    }
    std::size_t n = 1;
    while (i + n < fmt.size() && fmt[i + n] == c) ++n;
    if (c == 'd' && n <= 2) order += 'd';
    if (c == 'M') order += n <= 2 ? 'm' : 'N';
    if (c == 'y') order += n >= 3 ? 'Y' : 'y';
    i += n;
  }
  return order;
}

long deformatDate(std::string_view text, const PictureInfo& p) {
  const std::vector<Token> all = tokens(text);
  std::vector<std::string> numbers;
  int namedMonth = 0;
  // The first word that names a month sets it; later words are ignored.
  for (const Token& t : all) {
    if (t.digits)
      numbers.push_back(t.text);
    else if (!namedMonth)
      namedMonth = monthOfName(t.text);
  }
  std::string order = dateOrder(p);
  // With no month name in the text, the name slot reads a number instead, so "March 7" and "3/7"
  // both fit picture 4.
  if (!namedMonth) std::replace(order.begin(), order.end(), 'N', 'm');
  std::size_t numericFields = 0;
  for (char c : order)
    if (c != 'N') ++numericFields;
  // A lone digit run is cut by position. Day and month take two digits each, and the year takes
  // the rest: with picture 6 ("dmY"), "07031999" gives day 07, month 03, year 1999.
  if (numbers.size() == 1 && numericFields > 1) {
    // One run of digits: the parts stand at fixed places; the year takes
    // what the day and month leave.
    const std::string run = numbers[0];
    const std::size_t others = 2 * (numericFields - 1);
    // A run no longer than the day and month digits leaves nothing for the year and gives 0.
    if (run.size() <= others) return 0;
    numbers.clear();
    std::size_t at = 0;
    for (char c : order) {
      if (c == 'N') continue;
      const std::size_t len = (c == 'y' || c == 'Y') ? run.size() - others : 2;
      numbers.push_back(run.substr(at, len));
      at += len;
    }
  }
  // Too few numbers give 0, and extra numbers are ignored. Day defaults to 1, so month-and-year
  // pictures (13 to 16) give the first of the month.
  if (numbers.size() < numericFields) return 0;
  int d = 1, m = namedMonth, y = 0;
  bool shortYear = false;
  std::size_t k = 0;
  for (char c : order) {
    if (c == 'N') continue;
    const std::string& n = numbers[k++];
    // More than five digits in one part give 0, which also keeps std::stoi in range.
    if (n.size() > 5) return 0;
    const int v = std::stoi(n);
    if (c == 'd') d = v;
    if (c == 'm') m = v;
    if (c == 'y' || c == 'Y') {
      y = v;
      shortYear = n.size() <= 2;
    }
  }
  // A year of one or two digits goes through windowYear, even under a four-digit-year picture. The
  // range is passed only when the picture gave a direction.
  if (shortYear) y = windowYear(y, p.direction, p.direction ? p.range : 0);
  return fromYmd(y, m, d);
}

long deformatTime(std::string_view text, const PictureInfo& p) {
  const std::vector<Token> all = tokens(text);
  std::vector<std::string> numbers;
  int half = 0;  // 1 AM, 2 PM
  const std::string am = upperText(amPmText(false)), pm = upperText(amPmText(true));
  for (const Token& t : all) {
    if (t.digits) {
      numbers.push_back(t.text);
    } else if (!half) {
      const std::string w = upperText(t.text);
      // The first letter word decides: it matches the AM/PM text exactly, or it starts with 'P' or
      // 'A', and 'P' is checked first.
      if (w == pm || (!w.empty() && w[0] == 'P'))
        half = 2;
      else if (w == am || (!w.empty() && w[0] == 'A'))
        half = 1;
    }
  }
  if (numbers.empty()) return 0;
  // A lone run is split when it has three or more digits, or under the hhmm pictures 2 and 5 at
  // any length. The last two or four digits are minutes (and seconds), and the hour takes the
  // rest: "930" gives 9:30, "143005" gives 14:30:05, "45" under picture 2 gives 0:45.
  if (numbers.size() == 1 && (numbers[0].size() >= 3 || p.number == 2 || p.number == 5)) {
    // One run of digits: hhmm or hhmmss, the hour taking what is left.
    const std::string run = numbers[0];
    if (run.size() > 6) return 0;
    numbers.clear();
    const std::size_t tail = run.size() >= 5 ? 4 : 2;
    if (run.size() <= tail) {
      numbers = {"0", run};
    } else {
      numbers.push_back(run.substr(0, run.size() - tail));
      for (std::size_t at = run.size() - tail; at < run.size(); at += 2) numbers.push_back(run.substr(at, 2));
    }
  }
  int parts[4] = {0, 0, 0, 0};
  // At most four parts are read: hour, minute, second and hundredths. A part longer than three
  // digits gives 0.
  for (std::size_t i = 0; i < numbers.size() && i < 4; ++i) {
    if (numbers[i].size() > 3) return 0;
    parts[i] = std::stoi(numbers[i]);
  }
  int h = parts[0];
  // PM adds 12 to hours below 12, and 12 AM becomes hour 0; out-of-range parts then give 0.
  if (half == 2 && h < 12) h += 12;
  if (half == 1 && h == 12) h = 0;
  if (h > 23 || parts[1] > 59 || parts[2] > 59 || parts[3] > 99) return 0;
  return fromHms(h, parts[1], parts[2], parts[3]);
}

std::string fitString(std::string_view value, int width) {
  // Without a width the value is returned whole. Otherwise it is cut or blank-padded to the width:
  // "abc" with "s5" gives "abc  ".
  if (width <= 0) return std::string(value);
  std::string out(value.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

std::optional<PictureInfo> parsePicture(std::string_view picture) {
  // Blanks around the picture and one leading '@' are dropped. The kind letter is folded to lower
  // case (ASCII only), so "@N10" and "n10" parse the same.
  std::string_view s = trimBlanks(picture);
  if (!s.empty() && s.front() == '@') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  PictureInfo p;
  p.kind = static_cast<char>(s[0] >= 'A' && s[0] <= 'Z' ? s[0] + 32 : s[0]);
  switch (p.kind) {
    case 's': {
      std::size_t pos = 1;
      readNumber(s, pos, p.width, 5);
      if (pos != s.size()) return std::nullopt;
      return p;
    }
    case 'n': return parseNumber(s, p);
    case 'd':
    case 't': return parseDateOrTime(s, p);
    case 'e': return parseScientific(s, p);
    case 'p':
    case 'k': return parseTemplate(s, p);
    default: return std::nullopt;
  }
}

std::string format(std::string_view value, std::string_view picture) {
  const auto p = parsePicture(picture);
  // An unreadable picture leaves the value unchanged rather than failing.
  if (!p) return std::string(value);
  switch (p->kind) {
    case 's': return fitString(value, p->width);
    case 'n': return formatNumber(parseDecimal(value), *p);
    case 'e': return formatScientific(parseDecimal(value), *p);
    case 'p': return formatPattern(parseDecimal(value), *p);
    case 'k': return formatKeyIn(value, *p);
    case 'd': {
      const long long v = toLong(value);
      // Dates below 0 or above kLastDate are passed to formatDate as 0.
      return formatDate(v > kLastDate || v < 0 ? 0 : static_cast<long>(v), *p);
    }
    case 't': {
      const long long v = toLong(value);
      // Values below 0 or above 100 × kHundredthsPerDay are passed as 0, which formatTime shows as
      // empty text.
      return formatTime(v > 100LL * kHundredthsPerDay || v < 0 ? 0 : static_cast<long>(v), *p);
    }
    default: return std::string(value);
  }
}

std::string format(double value, std::string_view picture) { return format(doubleText(value), picture); }

std::string format(long long value, std::string_view picture) {
  return format(std::string_view(std::to_string(value)), picture);
}

std::string deformat(std::string_view text, std::string_view picture) {
  const auto p = parsePicture(picture);
  if (!p) return std::string(text);
  switch (p->kind) {
    case 's': return std::string(text);
    case 'n': return deformatNumber(text, *p);
    case 'e': return deformatScientific(text, *p);
    case 'p': return deformatPattern(text, *p);
    case 'k': return deformatKeyIn(text, *p);
    // Dates and times come back as their number in text, "0" when the text could not be read.
    case 'd': return std::to_string(deformatDate(text, *p));
    case 't': return std::to_string(deformatTime(text, *p));
    default: return std::string(text);
  }
}

void setWindowsDateFormats(std::string shortFmt, std::string longFmt) {
  auto& f = windowsFormats();
  std::lock_guard lock(f.mutex);
  f.shortDate = std::move(shortFmt);
  f.longDate = std::move(longFmt);
}

void setWindowsTimeFormats(std::string shortFmt, std::string longFmt) {
  auto& f = windowsFormats();
  std::lock_guard lock(f.mutex);
  f.shortTime = std::move(shortFmt);
  f.longTime = std::move(longFmt);
}

std::string windowsShortDateFormat() {
  auto& f = windowsFormats();
  std::lock_guard lock(f.mutex);
  return f.shortDate;
}

std::string windowsLongDateFormat() {
  auto& f = windowsFormats();
  std::lock_guard lock(f.mutex);
  return f.longDate;
}

std::string windowsShortTimeFormat() {
  auto& f = windowsFormats();
  std::lock_guard lock(f.mutex);
  return f.shortTime;
}

std::string windowsLongTimeFormat() {
  auto& f = windowsFormats();
  std::lock_guard lock(f.mutex);
  return f.longTime;
}

// Restores the same defaults that WindowsFormats starts with.
void resetWindowsFormats() {
  setWindowsDateFormats("M/d/yyyy", "dddd, MMMM d, yyyy");
  setWindowsTimeFormats("h:mm tt", "h:mm:ss tt");
}

std::string formatWindows(std::string_view fmt, long date, long time) {
  const bool haveDate = validDate(date);
  // An invalid date leaves every date field empty, and a time below 1 leaves every time field
  // empty. Literal characters are still copied, so a format may print only its separators.
  const bool haveTime = time >= 1;
  const Ymd x = haveDate ? toYmd(date) : Ymd{};
  const Hms t = haveTime ? toHms(time) : Hms{};
  std::string out;
  for (std::size_t i = 0; i < fmt.size();) {
    const char c = fmt[i];
    if (c == '\'') {
      // Quoted text; '' is a quote.
      std::size_t j = i + 1;
      // A doubled quote outside quoted text prints one quote.
      if (j < fmt.size() && fmt[j] == '\'') {
        out += '\'';
        i = j + 1;
        continue;
      }
      // Quoted text is copied up to the closing quote, and a doubled quote inside it prints one
      // quote. An unclosed quote runs to the end of the format.
      while (j < fmt.size()) {
        if (fmt[j] == '\'') {
          if (j + 1 < fmt.size() && fmt[j + 1] == '\'') {
            out += '\'';
            j += 2;
            continue;
          }
          break;
        }
        out += fmt[j++];
      }
      i = j + 1;
      continue;
    }
    // n counts how many times the letter repeats; the letter is case-sensitive, so 'M' is the
    // month and 'm' the minute.
    std::size_t n = 1;
    while (i + n < fmt.size() && fmt[i + n] == c) ++n;
    switch (c) {
      case 'd':
        if (haveDate) {
          // One 'd' prints the day without padding and two print it with two digits. Three print
          // the short weekday name and four or more the full name.
          if (n == 1)
            out += std::to_string(x.d);
          else if (n == 2)
            out += two(x.d);
          else
            out += dayName(weekday(date), n == 3);
        }
        break;
      case 'M':
        if (haveDate) {
          if (n == 1)
            out += std::to_string(x.m);
          else if (n == 2)
            out += two(x.m);
          else
            out += monthName(x.m, n == 3);
        }
        break;
      case 'y':
        if (haveDate) {
          if (n == 1)
            out += std::to_string(x.y % 100);
          else if (n == 2)
            out += two(x.y % 100);
          else
            out += four(x.y);
        }
        break;
      case 'g': break;  // eras: none in the Gregorian calendar
      case 'h':
      case 'H':
        if (haveTime) {
          // 'h' is the 12-hour clock and 'H' the 24-hour clock. One letter prints no padding:
          // "h:mm tt" at 13:05 gives "1:05 PM".
          const int h = c == 'H' ? t.h : (t.h % 12 == 0 ? 12 : t.h % 12);
          out += n == 1 ? std::to_string(h) : two(h);
        }
        break;
      case 'm':
        if (haveTime) out += n == 1 ? std::to_string(t.m) : two(t.m);
        break;
      case 's':
        if (haveTime) out += n == 1 ? std::to_string(t.s) : two(t.s);
        break;
      case 't':
        if (haveTime) {
          const std::string xm = amPmText(t.h >= 12);
          // One 't' prints only the first character of the AM/PM text.
          out += n == 1 ? xm.substr(0, 1) : xm;
        }
        break;
      // Any other letter or character is copied as written, the whole run at once.
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

std::string monthName(int month, bool abbreviated) {
  if (month < 1 || month > 12) return "";
  // The environment's CLAMON list (short names) or CLAMONTH list (full names) wins. Otherwise
  // English is used, shortened to three letters for the short form.
  std::string name = settingEntry(abbreviated ? "CLAMON" : "CLAMONTH", month - 1);
  if (!name.empty()) return name;
  const std::string english = kEnglishMonths[month - 1];
  return abbreviated ? english.substr(0, 3) : english;
}

std::string dayName(int wd, bool abbreviated) {
  // Weekday 0 is Sunday. Day names always come from the English table.
  if (wd < 0 || wd > 6) return "";
  const std::string english = kEnglishDays[wd];
  return abbreviated ? english.substr(0, 3) : english;
}

std::string amPmText(bool pm) {
  // Entry 0 of CLAAMPM is the AM text and entry 1 the PM text; "AM" and "PM" are used when that
  // entry is missing or blank.
  std::string text = settingEntry("CLAAMPM", pm ? 1 : 0);
  return text.empty() ? std::string(pm ? "PM" : "AM") : text;
}

}  // namespace rt
