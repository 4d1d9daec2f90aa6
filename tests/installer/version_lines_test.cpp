// The version log's lines: written, commented out and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "installer/makever.h"
#include "platform/core/date.h"
#include "tests/installer/fake_ide.h"

namespace {

namespace fs = std::filesystem;

TEST(VersionLines, WrittenCommentedAndRead) {
  EXPECT_EQ(vq::addedText(rt::fromYmd(2026, 1, 5), rt::fromHms(9, 0, 0)), " !  1/05/26 0900 -- ");
  EXPECT_EQ(vq::versionLine(1.0, 1, " !  1/05/26 0900 -- ", "first"),
            "Version             EQUATE('1.00  0001')  !  1/05/26 0900 -- first");
  EXPECT_EQ(vq::versionLine(12.5, 10000, " !  1/05/26 0900 -- ", ""),
            "Version             EQUATE('12.50 10000')  !  1/05/26 0900 --");
  struct Case {
    std::string text;
    bool parses;
    double version;
    long build;
  };
  for (const Case& c : std::vector<Case>{{"Version             EQUATE('1.01  0006')  ! x", true, 1.01, 6},
                                         {"!Version            EQUATE('12.50 10000')", true, 12.5, 10000},
                                         {"Version EQUATE('2.00 0003')", true, 2.0, 3},
                                         {"Something else", false, 0, 0}}) {
    double v = 0;
    long b = 0;
    EXPECT_EQ(vq::parseVersionLine(c.text, v, b), c.parses) << c.text;
    if (c.parses) {
      EXPECT_DOUBLE_EQ(v, c.version);
      EXPECT_EQ(b, c.build);
    }
  }
  // a line of this window keeps its columns; any other line, however short, gets a leading '!'
  EXPECT_EQ(vq::commentedOut("Version             EQUATE('1.00  0001')"), "!Version            EQUATE('1.00  0001')");
  EXPECT_EQ(vq::commentedOut("X"), "!X");
  EXPECT_EQ(vq::commentedOut("Version EQUATE('1.00 0001')"), "!Version EQUATE('1.00 0001')");
}

// A name that is not the same file, though it differs only by a character,
// still gets the line as another file.
TEST(VersionLogNames, SameFileComparesIdentityNotSpelling) {
  vqtest::TempDir tmp;
  tmp.enter();
  vqtest::spit(tmp / "Version.vqi", "x\n");
  vqtest::spit(tmp / "Version2.vqi", "x\n");
  fs::create_directories(tmp / "sub");
  EXPECT_TRUE(vq::sameFile("Version.vqi", "./sub/../Version.vqi"));
  EXPECT_TRUE(vq::sameFile("Version.vqi", (tmp / "Version.vqi").string()));
  EXPECT_FALSE(vq::sameFile("Version.vqi", "Version2.vqi"));
  EXPECT_FALSE(vq::sameFile("Version.vqi", "Missing.vqi"));
  EXPECT_TRUE(vq::sameFile("Missing.vqi", "./Missing.vqi"));
}

}  // namespace
