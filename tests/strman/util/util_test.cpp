// The outside helper routines: path parts over both separators, text length,
// hexadecimal numbers, the hot-key splitter and the OK/Cancel question.
#include <gtest/gtest.h>

#include "platform/ui/display.h"
#include "platform/ui/props.h"
#include "strman/util/util.h"

namespace {

// Each case checks both splits of one path: either separator ends the folder, a trailing blank is
// dropped from the name, and a root or drive keeps its separator ("C:\\main.clw" gives "C:\\").
TEST(StrmanUtil, PathParts) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\src\\app\\MAIN.CLW", "C:\\src\\app", "MAIN.CLW"},
      {"/home/u/src/main.clw  ", "/home/u/src", "main.clw"},
      {"main.clw", "", "main.clw"},
      {"dir\\sub\\", "dir\\sub", ""},
      {"\\main.clw", "\\", "main.clw"},
      {"C:\\main.clw", "C:\\", "main.clw"},
      {"C:main.clw", "C:", "main.clw"},
      {"mixed/dir\\f.txa", "mixed/dir", "f.txa"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zl::EXTRACTPATH(c.path), c.folder) << c.path;
    EXPECT_EQ(zl::EXTRACTNAME(c.path), c.name) << c.path;
  }
}

// Leading and inner blanks still count, so "  a b " measures 5.
TEST(StrmanUtil, ClenCountsUpToTheLastNonBlank) {
  EXPECT_EQ(zl::CLEN("abc   "), 3);
  EXPECT_EQ(zl::CLEN("  a b "), 5);
  EXPECT_EQ(zl::CLEN("     "), 0);
  EXPECT_EQ(zl::CLEN(""), 0);
}

// Blanks around the digits are skipped ("  1a " gives 26); a non-hex character, an empty text or a
// negative length gives 0.
TEST(StrmanUtil, HexToDec) {
  EXPECT_EQ(zl::HexToDec("FF", 2), 255);
  EXPECT_EQ(zl::HexToDec("8080ff", 6), 0x8080FF);
  EXPECT_EQ(zl::HexToDec("  1a ", 5), 26);
  EXPECT_EQ(zl::HexToDec("12345678", 2), 0x12);  // only `length` characters
  EXPECT_EQ(zl::HexToDec("1234567", 7), 0);      // more than six digits
  EXPECT_EQ(zl::HexToDec("G1", 2), 0);
  EXPECT_EQ(zl::HexToDec("", 0), 0);
  EXPECT_EQ(zl::HexToDec("FF", -1), 0);
}

// The text comes back blank-padded to 255 characters with the ampersand removed, and the key is
// the character after it.
TEST(StrmanUtil, ExtractHotKeyFollowsTheEngineRule) {
  std::string text = "&Open", key = "x";
  zl::UT_EXTRACTHOTKEY(text, key);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(0, 5), "Open ");
  EXPECT_EQ(key, "O");

  text = "Save & Exit";  // "& " marks no hot key
  zl::UT_EXTRACTHOTKEY(text, key);
  EXPECT_EQ(key, " ");
  EXPECT_EQ(text.substr(0, 12), "Save & Exit ");
}

// Each scripted reply answers the next message box, so the first call gets Cancel and the second
// OK; the display is reset to null at the end.
TEST(StrmanUtil, OkCancelReturnsTheButtonPressed) {
  auto display = std::make_shared<rt::HeadlessDisplay>();
  rt::setDisplay(display);
  rt::DialogReply cancel;
  cancel.button = rt::button::Cancel;
  display->script(rt::DialogRequest::Kind::Message, cancel);
  EXPECT_EQ(zl::OkCancel("Copy the file?", "Copy"), rt::button::Cancel);
  rt::DialogReply ok;
  ok.button = rt::button::OK;
  display->script(rt::DialogRequest::Kind::Message, ok);
  EXPECT_EQ(zl::OkCancel("Copy the file?", "Copy"), rt::button::OK);
  const auto shown = display->shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Copy the file?");
  rt::setDisplay(nullptr);
}

}  // namespace
