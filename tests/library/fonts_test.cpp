// Font groups kept in INI files.
#include <gtest/gtest.h>

#include "library/string_engine.h"
#include "platform/core/ini.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

// PUTFONTS writes both groups. Each group's keys go in the order Name, Size, Style, Color,
// CharSet, Flag, and each line ends in CR LF. The style 700 | 0x1000 is written as the decimal
// 4796. A second engine's GETFONTS then reads back values equal to both groups.
TEST(FontsIni, PutThenGetRoundTripsBothGroupsInKeyOrder) {
  zltest::WorkFolder s;
  const rt::FileName ini(s.file("app.ini"));
  ZLSTRCT e;
  // The fields go in this order: flag, name, size, colour, style, charset. The INI text checked
  // below shows this: FontFlag=1, FontName=Tahoma, FontSize=8, FontColor=255, FontStyle=4796,
  // FontCharSet=204.
  VQFONTGT w{1, "Tahoma", 8, 0xFF, 700 | 0x1000, 204};
  VQFONTGT r{1, "Courier New", 10, 0, 400, 0};
  e.SETFONTS(w, kWindowFonts);
  e.SETFONTS(r, kReportFonts);
  e.PUTFONTS(ini, kBothFonts);
  std::string text = zltest::ScratchFolder::read(ini.ansi());
  EXPECT_NE(text.find("[ZL Win Fonts]\r\nFontName=Tahoma\r\nFontSize=8\r\nFontStyle=4796\r\nFontColor=255\r\n"
                      "FontCharSet=204\r\nFontFlag=1"),
            std::string::npos)
      << text;
  EXPECT_LT(text.find("[ZL Win Fonts]"), text.find("[ZL Rpt Fonts]"));

  ZLSTRCT other;
  other.GETFONTS(ini, kBothFonts);
  EXPECT_EQ(other.WINFONTG, w);
  EXPECT_EQ(other.RPTFONTG, r);
}

// Reading a file that does not exist resets only the group asked for to VQFONTGT{}, which has flag
// 0. Asking for group 3 leaves the report group's flag at 1.
TEST(FontsIni, MissingSectionSwitchesTheGroupOff) {
  zltest::WorkFolder s;
  ZLSTRCT e;
  e.SETFONTS(VQFONTGT{1, "Arial", 9, 0, 0, 0}, kBothFonts);
  e.GETFONTS(rt::FileName(s.file("none.ini")), kWindowFonts);
  EXPECT_EQ(e.WINFONTG, VQFONTGT{});
  EXPECT_EQ(e.RPTFONTG.FLAG, 1);  // only the group asked for
  e.GETFONTS(rt::FileName(s.file("none.ini")), 3);
  EXPECT_EQ(e.RPTFONTG.FLAG, 1);
}

// SETDEFAULTFONTS sets FLAG only on the chosen group, in memory and as that section's FontFlag
// key. The "?" default coming back shows that the window section has no key yet.
TEST(FontsIni, SetDefaultFontsWritesTheFlag) {
  zltest::WorkFolder s;
  const rt::FileName ini(s.file("app.ini"));
  ZLSTRCT e;
  e.SETFONTS(VQFONTGT{0, "Arial", 9, 0, 0, 0}, kBothFonts);
  e.SETDEFAULTFONTS(ini, kReportFonts, 0);
  EXPECT_EQ(e.WINFONTG.FLAG, 1);
  EXPECT_EQ(e.RPTFONTG.FLAG, 0);
  EXPECT_EQ(rt::getIni("ZL Rpt Fonts", "FontFlag", "?", ini.ansi()), "0");
  EXPECT_EQ(rt::getIni("ZL Win Fonts", "FontFlag", "?", ini.ansi()), "?");
  e.SETDEFAULTFONTS(ini, kBothFonts, 1);
  EXPECT_EQ(rt::getIni("ZL Win Fonts", "FontFlag", "?", ini.ansi()), "1");
  EXPECT_EQ(rt::getIni("ZL Rpt Fonts", "FontName", "?", ini.ansi()), "Arial");
}

}  // namespace
}  // namespace zl
