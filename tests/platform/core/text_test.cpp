// Runtime string functions, fixed-width values and numbers as text.
#include "platform/core/text.h"
#include "platform/core/codepage.h"
#include "platform/core/environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Only blanks move, never tabs: left shifts leading blanks to the end, right shifts trailing ones
// to the front, center splits them with the odd one after, and clip drops trailing blanks.
TEST(Text, ClipLeftRightCenter) {
  struct Case {
    const char* in;
    const char* clip;
    const char* left;
    const char* right;
    const char* center;
  } cases[] = {
      {"", "", "", "", ""},
      {"   ", "", "   ", "   ", "   "},
      {"abc", "abc", "abc", "abc", "abc"},
      {"  ab  ", "  ab", "ab    ", "    ab", "  ab  "},
      {"ab     ", "ab", "ab     ", "     ab", "  ab   "},
      {" a b ", " a b", "a b  ", "  a b", " a b "},
      {"\tx ", "\tx", "\tx ", " \tx", "\tx "},  // only blanks count, not tabs
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::clip(c.in), c.clip) << c.in;
    EXPECT_EQ(rt::left(c.in), c.left) << c.in;
    EXPECT_EQ(rt::right(c.in), c.right) << c.in;
    EXPECT_EQ(rt::center(c.in), c.center) << c.in;
  }
  EXPECT_TRUE(rt::isBlank(""));
  EXPECT_TRUE(rt::isBlank("   "));
  EXPECT_FALSE(rt::isBlank("  x "));
  // A width pads or cuts after the blanks move, keeping the start of the text: "  abc" at width 4
  // gives "abc ".
  EXPECT_EQ(rt::left("  abc", 4), "abc ");
  EXPECT_EQ(rt::left("  abcdef", 4), "abcd");
  EXPECT_EQ(rt::right("abc  ", 6), "   abc");
  EXPECT_EQ(rt::right("abcdef", 3), "abc");
  // Centering "ab" in 7 leaves 5 blanks, 2 before and 3 after.
  EXPECT_EQ(rt::center("ab", 7), "  ab   ");
  EXPECT_EQ(rt::center("  abcdef ", 3), "abc");
}

// Positions count from 1, and a negative start counts from the end, so -9 in "abcdef" is 6 - 9 + 1
// = -2; length 4 then covers -2 to 1, and only "a" exists there.
TEST(Text, SubIsOneBasedAndSafeOutOfRange) {
  struct Case {
    long start, length;
    const char* expected;
  } cases[] = {
      {1, 3, "abc"}, {2, 2, "bc"}, {5, 10, "ef"}, {6, 1, "f"},  {7, 1, ""}, {100, 5, ""}, {0, 2, "a"},
      {-2, 5, "ef"}, {-1, 1, "f"}, {-6, 2, "ab"}, {-9, 4, "a"}, {3, 0, ""}, {3, -2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::sub("abcdef", c.start, c.length), c.expected) << c.start << "," << c.length;
  EXPECT_EQ(rt::sub("", 1, 5), "");
  // These extreme values check that start plus length is computed without overflow.
  EXPECT_EQ(rt::sub("abc", 2, std::numeric_limits<long>::max()), "bc");
  EXPECT_EQ(rt::sub("abc", std::numeric_limits<long>::min(), 5), "");
  EXPECT_EQ(rt::sub("abc", std::numeric_limits<long>::max(), 2), "");
}

// Beyond step 1 the answer counts steps, not bytes. A match at byte p counts only if p - 1 is a
// multiple of the step, and the answer is (p - 1) / step + 1, so "cd" at byte 3 with step 2 gives
// 2.
TEST(Text, Instring) {
  struct Case {
    const char* needle;
    const char* text;
    long step, start, expected;
  } cases[] = {
      {"cd", "abcdef", 1, 1, 3},  {"a", "abcabc", 1, 2, 4},  // search starts at the second byte
      {"abc", "abcabc", 1, 5, 0},                            // does not fit after 4
      {"x", "abc", 1, 1, 0},      {"", "abc", 1, 1, 0},        {"abcd", "abc", 1, 1, 0},
      {"cd", "abcdef", 2, 1, 2},                                // found at 3 = step 2
      {"bc", "abcdef", 2, 1, 0},                                // position 2 is not a step boundary
      {"ef", "abcdef", 2, 1, 3},  {"ab", "xyzab", 3, 1, 2},     // positions 1, 4: found at 4, the 2nd step
      {"c", "abcabc", -1, 6, 6},                                // backwards from the end
      {"c", "abcabc", -1, 5, 3},  {"bc", "abcabc", -1, 99, 5},  // a start past the end begins where the needle fits
      {"a", "abc", 0, 1, 0},      {"a", "abc", 1, -5, 1},      {"AB", "ab", 1, 1, 0},  // case counts
      {"b ", "ab c", 1, 1, 2},  // trailing blanks of the needle count
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::instring(c.needle, c.text, c.step, c.start), c.expected)
        << "'" << c.needle << "' in '" << c.text << "' step " << c.step << " start " << c.start;
  EXPECT_EQ(rt::instring("b", "abc"), 2);
}

// A number may have surrounding blanks, one sign and one decimal point beside a digit. An exponent
// needs a mantissa before it and digits after it.
TEST(Text, Numeric) {
  for (const char* yes : {"0", "12", "-12", "+1.5", ".5", "5.", "  42  ", "1e3", "-2.5E-2", "007"})
    EXPECT_TRUE(rt::numeric(yes)) << yes;
  for (const char* no : {"", "   ", "-", ".", "1.2.3", "12a", "1 2", "e5", "1e", "0x10", "--1", "1,5"})
    EXPECT_FALSE(rt::numeric(no)) << no;
}

// Values are rounded before trailing zeros are dropped. So 0.1 + 0.2, stored as
// 0.30000000000000004, prints as "0.3", while 1e40 switches to exponent form.
TEST(Text, NumbersAsText) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {-0.25, "-0.25"},
      {0.1 + 0.2, "0.3"},
      {100, "100"},
      {1e15, "1000000000000000"},
      {123456.789, "123456.789"},
      {1e-7, "0.0000001"},
      {2.5e-3, "0.0025"},
      {1e40, "1e+40"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::numText(c.v), c.text) << c.v;
  EXPECT_EQ(rt::numText(std::nan("")), "0");
  EXPECT_EQ(rt::numText(12345LL), "12345");
  // The value is written as a sum because 9223372036854775808 does not fit a long long.
  EXPECT_EQ(rt::numText(-9223372036854775807LL - 1), "-9223372036854775808");
  EXPECT_EQ(rt::numText(42), "42");
  EXPECT_EQ(rt::numText(18446744073709551615ULL), "18446744073709551615");
  EXPECT_EQ(rt::numText(std::size_t{7}), "7");
  // Widened to double, float 0.1 is 0.100000001490116...; at 7 digits it rounds back to "0.1".
  EXPECT_EQ(rt::numText(static_cast<double>(0.1f), 7), "0.1");
}

// The longest numeric prefix after leading blanks is read, and the result is 0 when there is none.
// The integer form truncates toward zero and stops at the long long maximum.
TEST(Text, TextToNumber) {
  struct Case {
    const char* text;
    double value;
    long long integer;
  } cases[] = {
      {"", 0, 0},          {"   ", 0, 0},   {"12", 12, 12},     {"  -3.75", -3.75, -3},
      {"+4", 4, 4},        {".5", 0.5, 0},  {"12abc", 12, 12},  {"abc", 0, 0},
      {"1e3", 1000, 1000}, {"2.9", 2.9, 2}, {"-2.9", -2.9, -2}, {"99999999999999999999", 1e20, 9223372036854775807LL},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(rt::textToNumber(c.text), c.value) << c.text;
    EXPECT_EQ(rt::textToInteger(c.text), c.integer) << c.text;
  }
}

// Bytes compare as unsigned values after blank padding, so case counts: 'A' (0x41) sorts below 'a'
// (0x61). Swapping the operands must negate the result.
TEST(Text, FixedCompareIgnoresTrailingBlanksOnly) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"abc", "abc   ", 0}, {"", "   ", 0},        {" abc", "abc", -1}, {"abc", "abd", -1},
      {"abc", "ab", 1},     {"ab", "ab\x01", 1},    // the shorter is padded with blanks, and 01h sorts below a blank
      {"ab", "abc", -1},    {"a\xE9", "a\x7A", 1},  // unsigned bytes
      {"Abc", "abc", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::compareFixed(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(rt::compareFixed(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    EXPECT_EQ(rt::equalFixed(c.a, c.b), c.expected == 0);
  }
  EXPECT_EQ(rt::fixed("abcdef", 3), "abc");
  EXPECT_EQ(rt::fixed("ab", 4), "ab  ");
  EXPECT_EQ(rt::all("ab", 5), "ababa");
  EXPECT_EQ(rt::all("", 2), "  ");
}

// A FixedString is always N bytes. A new one is blank, assignment cuts or blank-pads, and
// comparisons ignore trailing blanks, even between different sizes.
TEST(Text, FixedStringAssignsCutsAndCompares) {
  rt::FixedString<5> s;
  EXPECT_EQ(s.view(), "     ");
  s = "abcdefg";
  EXPECT_EQ(s.view(), "abcde");
  s = "ab";
  EXPECT_EQ(s.view(), "ab   ");
  EXPECT_EQ(s.clip(), "ab");
  EXPECT_TRUE(s == "ab");
  EXPECT_TRUE(s == "ab        ");
  EXPECT_FALSE(s == " ab");
  EXPECT_TRUE(s < "b");
  EXPECT_TRUE(s > "aa");
  rt::FixedString<3> shorter("ab");
  EXPECT_TRUE(s == shorter);
  rt::FixedString<2> cut(s);
  EXPECT_EQ(cut.view(), "ab");
  std::string_view v = s;
  EXPECT_EQ(v.size(), 5u);
  EXPECT_EQ(std::string(s.data(), 5), "ab   ");
  EXPECT_TRUE(rt::FixedString<4>().blank());
  static_assert(rt::FixedString<255>::size() == 255);
  // Nothing is stored beside the N bytes, neither a length nor a terminator.
  static_assert(sizeof(rt::FixedString<255>) == 255, "a STRING is its bytes, so it can overlay a record");
}

// CString<4> keeps 3 characters so its terminator fits, and an embedded NUL ends the value.
// PString<4> also keeps 3, because its first byte is the length.
TEST(Text, CStringAndPString) {
  rt::CString<4> c("abcdef");
  EXPECT_EQ(c.view(), "abc");
  EXPECT_EQ(c.size(), 3u);
  EXPECT_EQ(c.c_str()[3], '\0');
  c = "x";
  EXPECT_EQ(c.view(), "x");
  EXPECT_TRUE(c == "x  ");
  c = std::string_view("a\0b", 3);
  EXPECT_EQ(c.view(), "a");

  rt::PString<4> p("abcdef");
  EXPECT_EQ(p.view(), "abc");
  EXPECT_EQ(static_cast<unsigned char>(p.data()[0]), 3);
  p = "";
  EXPECT_EQ(p.size(), 0u);
  EXPECT_TRUE(p == "   ");
  // A one-byte length caps a PString at 255 characters.
  rt::PString<256> big(std::string(300, 'x'));
  EXPECT_EQ(big.size(), 255u);
}

// Each test starts on page 1252 and ends with the page and locale restored, so a page switch never
// reaches the next test.
class CaseFunctions : public ::testing::Test {
 protected:
  void SetUp() override { rt::setAnsiCodePage(1252); }
  void TearDown() override {
    rt::resetLocale();
    rt::setAnsiCodePage(1252);
  }
};

// Each byte maps through the active page's case tables and the length stays the same; bytes
// without a counterpart are kept as they are.
TEST_F(CaseFunctions, UpperLowerKeepLengthAndFollowTheCodePage) {
  EXPECT_EQ(rt::upper("abc\xE9\xFF   "), "ABC\xC9\x9F   ");
  EXPECT_EQ(rt::lower("ABC\xC9\x9F 1"), "abc\xE9\xFF 1");
  EXPECT_EQ(rt::upper("stra\xDF"
                      "e"),
            "STRA\xDF"
            "E");  // sharp s has no capital in the page
  rt::setAnsiCodePage(1251);
  EXPECT_EQ(rt::upper("\xE0\xB8z"), "\xC0\xA8Z");  // Cyrillic a, yo
}

}  // namespace
