// Code pages, conversions, case tables and CLACASE.
#include "platform/core/codepage.h"
#include "platform/core/environment.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class CodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::resetLocale();
    rt::setAnsiCodePage(1252);
    rt::setOemCodePage(0);
  }
  void TearDown() override {
    rt::resetLocale();
    rt::setAnsiCodePage(1252);
    rt::setOemCodePage(0);
  }
};

TEST_F(CodePageTest, ActivePagesAndOemPartners) {
  EXPECT_EQ(rt::ansiCodePage(), 1252);
  EXPECT_EQ(rt::oemCodePage(), 850);
  struct Case {
    int ansi, oem;
  } cases[] = {{1250, 852}, {1251, 866}, {1253, 737}, {1254, 857}, {1257, 775}, {874, 874}};
  for (const Case& c : cases) {
    rt::setAnsiCodePage(c.ansi);
    EXPECT_EQ(rt::ansiCodePage(), c.ansi);
    EXPECT_EQ(rt::oemCodePage(), c.oem) << c.ansi;
    EXPECT_TRUE(rt::isSupportedCodePage(c.oem)) << c.oem;
  }
  rt::setOemCodePage(437);
  EXPECT_EQ(rt::oemCodePage(), 437);
  rt::setOemCodePage(0);
  EXPECT_EQ(rt::oemCodePage(), 874);
  EXPECT_THROW(rt::setAnsiCodePage(12345), std::invalid_argument);
  EXPECT_EQ(rt::ansiCodePage(), 874);
  EXPECT_FALSE(rt::isSupportedCodePage(0));
  EXPECT_FALSE(rt::isSupportedCodePage(65001));  // UTF-8 is not a byte code page
  EXPECT_FALSE(rt::isSupportedCodePage(1200));   // nor is UTF-16
  EXPECT_TRUE(rt::isSingleByteCodePage(1252));
  EXPECT_FALSE(rt::isSingleByteCodePage(932));
}

// The page is chosen once, at the first use, so each case runs in a fresh process.
TEST(CodePageStartup, ZlCodepageChoosesTheStartingPage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::setenv("ZL_CODEPAGE", "cp1251", 1);
  EXPECT_EXIT(std::exit(rt::ansiCodePage() == 1251 && rt::oemCodePage() == 866 && rt::upperByte(0xE0) == 0xC0 ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  ::setenv("ZL_CODEPAGE", "klingon", 1);
  EXPECT_EXIT(std::exit(rt::ansiCodePage() == 1252 && rt::upperByte(0xE9) == 0xC9 ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  ::unsetenv("ZL_CODEPAGE");
}

TEST(CodePageNames, NumbersFromNames) {
  struct Case {
    const char* name;
    int cp;
  } cases[] = {{"1251", 1251}, {"cp1250", 1250}, {"CP 1253", 1253}, {"Windows-1252", 1252}, {"ibm-850", 850},
               {"", 0},        {"utf-8", 0},     {"12a", 0},        {"999999", 0},          {"windows-", 0}};
  for (const Case& c : cases) EXPECT_EQ(rt::codePageFromName(c.name), c.cp) << c.name;
}

TEST_F(CodePageTest, Utf8RoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (int cp : {1252, 1250, 1251, 850}) EXPECT_EQ(rt::fromUtf8(rt::toUtf8(all, cp), cp), all) << cp;

  EXPECT_EQ(rt::toUtf8("caf\xE9 \x80"), "café €");
  EXPECT_EQ(rt::fromUtf8("café €"), "caf\xE9 \x80");
  EXPECT_EQ(rt::toUtf8("\xC0\xE1", 1251), "Аб");
  EXPECT_EQ(rt::fromUtf8("Аб", 1251), "\xC0\xE1");
  EXPECT_EQ(rt::toUtf8("\x8A\xB9", 1250), "Šą");
  // The holes of 1252 travel as C1 controls, as Windows maps them.
  EXPECT_EQ(rt::toUtf8("\x81"), "\xC2\x81");
  EXPECT_EQ(rt::byteToUnicode(0x80), U'€');
  EXPECT_EQ(rt::byteToUnicode(0xC0, 1251), U'А');
}

TEST_F(CodePageTest, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(rt::fromUtf8("a€b", 850), "a?b");
  EXPECT_EQ(rt::fromUtf8("Жx"), "?x");
  EXPECT_EQ(rt::fromUtf8("日本"), "??");
  EXPECT_EQ(rt::fromUtf8("a\xFF"
                         "b"),
            "a?b");  // malformed UTF-8
  EXPECT_EQ(rt::fromUtf8("é", 1251), "?");
}

TEST_F(CodePageTest, DoubleBytePagesConvertThroughIcu) {
  const std::string sjis =
      "\x93\xFA\x96\x7B"
      "A";  // 日本A in Shift-JIS
  EXPECT_EQ(rt::toUtf8(sjis, 932), "日本A");
  EXPECT_EQ(rt::fromUtf8("日本A", 932), sjis);
  EXPECT_EQ(rt::fromUtf8("日€", 932).back(), '?');
  // Upper-casing under 932 leaves the trail byte 7Bh... and letters in trail position alone.
  rt::setAnsiCodePage(932);
  const std::string withTrailLetter = "\x82\x61x";  // a full-width character whose trail byte is 'a'
  EXPECT_EQ(rt::upper(withTrailLetter), "\x82\x61X");
}

TEST_F(CodePageTest, AnsiToOemAndBack) {
  struct Case {
    const char* ansi;
    const char* oem;
  } cases[] = {
      {"abc \x7F\x1A", "abc \x7F\x1A"},          // ASCII and controls unchanged
      {"\xE9", "\x82"},                          // é
      {"\xC4\xD6\xDC", "\x8E\x99\x9A"},          // ÄÖÜ
      {"\xE4\xF6\xFC\xDF", "\x84\x94\x81\xE1"},  // äöüß
      {"\x80", "?"},                             // no euro in 850
  };
  for (const Case& c : cases) EXPECT_EQ(rt::ansiToOem(c.ansi), c.oem) << c.ansi;
  EXPECT_EQ(rt::oemToAnsi("\x82\x8E\x99"), "\xE9\xC4\xD6");
  EXPECT_EQ(rt::oemToAnsi("\xB0"), "?");  // a box-drawing shade has no ANSI form
  rt::setAnsiCodePage(1251);
  EXPECT_EQ(rt::ansiToOem("\xC0\xE0"), "\x80\xA0");  // Cyrillic А а in 866
  EXPECT_EQ(rt::oemToAnsi("\x80\xA0"), "\xC0\xE0");
}

TEST_F(CodePageTest, CaseTablesOf1252) {
  const rt::CaseTables& t = rt::caseTables();
  struct Case {
    unsigned char c, up, low;
    bool alpha, isUpper, isLower;
  } cases[] = {
      {'a', 'A', 'a', true, false, true},      {'Z', 'Z', 'z', true, true, false},
      {'5', '5', '5', false, false, false},    {' ', ' ', ' ', false, false, false},
      {0xE9, 0xC9, 0xE9, true, false, true},    // é
      {0xC9, 0xC9, 0xE9, true, true, false},    // É
      {0xDF, 0xDF, 0xDF, true, false, true},    // ß: no capital in the page
      {0xFF, 0x9F, 0xFF, true, false, true},    // ÿ -> Ÿ at 9Fh
      {0x9A, 0x8A, 0x9A, true, false, true},    // š
      {0xB5, 0xB5, 0xB5, true, false, true},    // µ: its capital is Greek
      {0xAA, 0xAA, 0xAA, true, false, true},    // ª: a lower-case letter without a capital
      {0xBA, 0xBA, 0xBA, true, false, true},    // º
      {0xD7, 0xD7, 0xD7, false, false, false},  // ×
      {0x80, 0x80, 0x80, false, false, false},  // €
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.upper[c.c], c.up) << int(c.c);
    EXPECT_EQ(t.lower[c.c], c.low) << int(c.c);
    EXPECT_EQ(t.isAlpha[c.c], c.alpha) << int(c.c);
    EXPECT_EQ(t.isUpper[c.c], c.isUpper) << int(c.c);
    EXPECT_EQ(t.isLower[c.c], c.isLower) << int(c.c);
  }
  EXPECT_TRUE(rt::isAlnumByte('7'));
  EXPECT_FALSE(rt::isAlphaByte('7'));
  EXPECT_EQ(rt::upperByte(0xE0), 0xC0);
  EXPECT_EQ(rt::lowerByte(0xDE), 0xFE);
  // Every pair maps back.
  for (int b = 0; b < 256; ++b)
    if (t.isLower[b] && t.upper[b] != b) {
      EXPECT_EQ(t.lower[t.upper[b]], b) << b;
    }
}

TEST_F(CodePageTest, CaseTablesOf1251And1250) {
  rt::CaseTables cyr = rt::buildCaseTables(1251);
  EXPECT_EQ(cyr.upper[0xE0], 0xC0);  // а
  EXPECT_EQ(cyr.upper[0xFF], 0xDF);  // я
  EXPECT_EQ(cyr.upper[0xB8], 0xA8);  // ё
  EXPECT_EQ(cyr.lower[0x80], 0x90);  // Ђ ђ
  EXPECT_TRUE(cyr.isUpper[0xC0]);
  EXPECT_FALSE(cyr.isAlpha[0xB9]);  // №
  rt::CaseTables ce = rt::buildCaseTables(1250);
  EXPECT_EQ(ce.upper[0xB9], 0xA5);  // ą
  EXPECT_EQ(ce.upper[0xE8], 0xC8);  // č
  EXPECT_EQ(ce.lower[0xA3], 0xB3);  // Ł
  // The active tables follow the active page.
  rt::setAnsiCodePage(1251);
  EXPECT_EQ(rt::upperByte(0xE0), 0xC0);
  EXPECT_EQ(rt::upperByte(0xE9), 0xC9);  // й
  rt::setAnsiCodePage(1250);
  EXPECT_EQ(rt::upperByte(0xB9), 0xA5);
}

TEST_F(CodePageTest, ClacaseReplacesAndWindowsRestores) {
  EXPECT_EQ(rt::upper("\xE9\xE8z"), "\xC9\xC8Z");
  // Only é/É and à/À are paired: è loses its capital; ASCII is untouched.
  ASSERT_TRUE(rt::locale("CLACASE", "ABC\xC9\xC0,abc\xE9\xE0"));
  EXPECT_EQ(rt::upper("\xE9\xE8\xE0z"), "\xC9\xE8\xC0Z");
  EXPECT_EQ(rt::lower("\xC9\xC8\xC0Z"), "\xE9\xC8\xE0z");
  EXPECT_FALSE(rt::isLowerByte(0xE8));
  EXPECT_TRUE(rt::isUpperByte(0xC0));
  EXPECT_TRUE(rt::isAlphaByte(0xE8));  // still a letter of the page

  // Any pair goes, even one the page itself does not have.
  ASSERT_TRUE(rt::locale("CLACASE", "\xD0,\xDF"));
  EXPECT_EQ(rt::upper("\xDF"), "\xD0");

  ASSERT_TRUE(rt::locale("CLACASE", "windows"));
  EXPECT_EQ(rt::upper("\xE9\xE8\xDF"), "\xC9\xC8\xDF");

  ASSERT_TRUE(rt::locale("CLACASE", "\xC9,\xE9"));
  EXPECT_EQ(rt::upper("\xE8"), "\xE8");
  rt::resetLocale();
  EXPECT_EQ(rt::upper("\xE8"), "\xC8");

  // The setting stays in force across a change of page.
  ASSERT_TRUE(rt::locale("CLACASE", "\xC9,\xE9"));
  rt::setAnsiCodePage(1250);
  EXPECT_EQ(rt::upperByte(0xB9), 0xB9);
  EXPECT_EQ(rt::upperByte(0xE9), 0xC9);
}

TEST_F(CodePageTest, ClacaseValuesThatDoNotPairUp) {
  rt::CaseTables base = rt::buildCaseTables(1252);
  // Uneven runs: the extra characters are ignored.
  rt::CaseTables t = rt::applyClacase(base, "\xC9\xC8,\xE9");
  EXPECT_EQ(t.upper[0xE9], 0xC9);
  EXPECT_EQ(t.lower[0xC8], 0xC8);
  // No comma: no pairs at all, so every character above 127 loses its case.
  t = rt::applyClacase(base, "\xC9\xC8");
  EXPECT_EQ(t.upper[0xE9], 0xE9);
  EXPECT_EQ(t.upper['a'], 'A');
  // A pair touching ASCII is ignored.
  t = rt::applyClacase(base, "A,\xE1");
  EXPECT_EQ(t.upper[0xE1], 0xE1);
  EXPECT_EQ(t.lower['A'], 'a');
  // Blank and WINDOWS leave the page's tables.
  EXPECT_EQ(rt::applyClacase(base, "  ").upper, base.upper);
  EXPECT_EQ(rt::applyClacase(base, "Windows ").upper, base.upper);
}

TEST_F(CodePageTest, SetCaseTablesReplacesUntilTheNextChange) {
  rt::CaseTables custom = rt::buildCaseTables(1252);
  custom.upper['a'] = 'Q';
  rt::setCaseTables(custom);
  EXPECT_EQ(rt::upper("a"), "Q");
  rt::locale("CLACASE", "WINDOWS");
  EXPECT_EQ(rt::upper("a"), "A");
}

TEST_F(CodePageTest, CompareNoCase) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"abc", "ABC", 0},   {"abc  ", "ABC", 0}, {"\xE9t\xE9", "\xC9T\xC9", 0}, {"abc", "ABD", -1},
      {" abc", "abc", -1}, {"b", "A", 1},       {"ab", "AB\x01", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::compareNoCase(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(rt::compareNoCase(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
  EXPECT_TRUE(
      rt::equalNoCase("Stra\xDF"
                      "e",
                      "STRA\xDF"
                      "E"));
}

TEST_F(CodePageTest, ReadersOnOtherThreadsSeeWholeTables) {
  // Readers keep reading while the tables are swapped; each read must see
  // one consistent set: É upper-cases to É either way, é to É or to itself.
  std::vector<std::thread> readers;
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  for (int i = 0; i < 3; ++i)
    readers.emplace_back([&] {
      while (!stop.load()) {
        const rt::CaseTables& t = rt::caseTables();
        if (t.upper[0xC9] != 0xC9 || (t.upper[0xE9] != 0xC9 && t.upper[0xE9] != 0xE9)) ++bad;
      }
    });
  for (int i = 0; i < 200; ++i) {
    rt::locale("CLACASE", i % 2 ? "WINDOWS" : "\xC8,\xE8");
  }
  stop = true;
  for (auto& r : readers) r.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
