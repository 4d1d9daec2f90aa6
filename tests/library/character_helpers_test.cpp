// The character helpers under the code page: case conversions, letter and
// case tests, PROPER, ANSI and OEM.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "library/character_helpers.h"
#include "platform/core/codepage.h"
#include "platform/core/environment.h"

namespace zl {
namespace {

class CharHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::resetLocale();
    rt::setAnsiCodePage(1252);
  }
  void TearDown() override {
    rt::setAnsiCodePage(1252);
    rt::resetLocale();
  }
  ZLCHRCT chr;
};

TEST_F(CharHelpers, UpperAndLowerKeepTheLengthAndFollowTheCodePage) {
  EXPECT_EQ(chr.UPPER("abc   "), "ABC   ");
  EXPECT_EQ(chr.LOWER("ABC 1 "), "abc 1 ");
  EXPECT_EQ(chr.UPPER("\xE9t\xE9"), "\xC9T\xC9");  // été -> ÉTÉ under 1252
  EXPECT_EQ(chr.LOWER("\xC4\xD6\xDC"), "\xE4\xF6\xFC");
  EXPECT_EQ(chr.UPPER("\xDF"), "\xDF");  // ß has no capital in the page
  rt::setAnsiCodePage(1251);
  EXPECT_EQ(chr.UPPER("\xE0\xE1"), "\xC0\xC1");  // Cyrillic а б -> А Б
}

TEST_F(CharHelpers, CaseTablesOfThePageNotOfClacase) {
  // A runtime case table that pairs nothing leaves the Windows functions alone.
  rt::locale("CLACASE", "\xC0,\xE0");
  EXPECT_EQ(chr.UPPER("\xE9"), "\xC9");
  EXPECT_EQ(chr.ISALLUPPER("\xE9"), 0);
}

TEST_F(CharHelpers, Tests) {
  struct Case {
    const char* text;
    int allAlpha, alphaNumeric, allLower, allUpper;
  } cases[] = {
      {"", 1, 1, 1, 1},          {"   ", 1, 1, 1, 1},       {"abc", 1, 1, 1, 0},
      {"abc   ", 1, 1, 1, 0},    {"abc d", 0, 0, 1, 0},  // the blank is inside the clipped text
      {"ABC 1", 0, 0, 0, 1},     {"Abc", 1, 1, 0, 0},       {"abc1", 0, 1, 1, 0},
      {"\xE9t\xE9", 1, 1, 1, 0}, {"\xC9T\xC9", 1, 1, 0, 1}, {"12-3", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chr.ISALLALPHA(c.text), c.allAlpha) << c.text;
    EXPECT_EQ(chr.ISALPHANUMERIC(c.text), c.alphaNumeric) << c.text;
    EXPECT_EQ(chr.ISALLLOWER(c.text), c.allLower) << c.text;
    EXPECT_EQ(chr.ISALLUPPER(c.text), c.allUpper) << c.text;
  }
}

TEST_F(CharHelpers, Proper) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"hello WORLD", "Hello World"}, {"hello  WORLD", "Hello  world"},  // the second blank took the upper case
      {"HELLO   ", "Hello   "},       {"\xE9LAN vital", "\xC9lan Vital"}, {"x", "X"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(chr.PROPER(c.in), c.out) << c.in;
}

TEST_F(CharHelpers, AnsiAndOem) {
  EXPECT_EQ(chr.ANSITOASCII("caf\xE9   "), "caf\x82");  // é is 82h in OEM 850
  EXPECT_EQ(chr.ASCIITOANSI("caf\x82  "), "caf\xE9");
  const std::string all =
      "\xC4rger \xFC"
      "ber \xDF";
  EXPECT_EQ(chr.ASCIITOANSI(chr.ANSITOASCII(all)), all);
}

TEST_F(CharHelpers, WorkAreaCutsLongTexts) {
  const std::string big(ZLCHRCT::kWorkArea + 10, 'a');
  EXPECT_EQ(chr.UPPER(big), std::string(ZLCHRCT::kWorkArea, 'A'));
  EXPECT_EQ(chr.PROPER(big).size(), ZLCHRCT::kWorkArea);
}

TEST_F(CharHelpers, OneObjectServesSeveralThreads) {
  // Each call has its own work area: results never mix between threads.
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      const std::string in(1000 + t, static_cast<char>('a' + t));
      const std::string want(1000 + t, static_cast<char>('A' + t));
      for (int i = 0; i < 200; ++i)
        if (chr.UPPER(in) != want) ++wrong[t];
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace zl
