// The TLF line rules: which lines of a TLF file give a text, with which type
// and hot key.
#include <gtest/gtest.h>

#include <string>

#include "strman/process/filelist.h"

namespace {

TEST(TlfLine, Rules) {
  struct Case {
    const char* line;
    bool taken;
    const char* text;
    const char* hotKey;
    const char* type;
  };
  const Case cases[] = {
      {"Text=&Open", true, "Open", "O", "Text"},
      {"text=Save;comment", true, "Save", " ", "text"},
      {"MenuItems=x", true, "x", " ", "MenuItem"},
      {"Picture=@n10.2", true, "@n10.2", " ", "Picture"},
      {"String=", true, "", " ", "String"},
      {"Text= Hello", true, " Hello", " ", "Text"},
      {"  Menu=&File  ", true, "File", "F", "  Menu"},
      {"WinTitle=a=b", true, "a=b", " ", "WinTitle"},
      {"String=&Keep", true, "&Keep", " ", "String"},  // hot keys only for Text, Menu, MenuItem
      {"Strings=x", false, "", "", ""},
      {"no equals here", false, "", "", ""},
      {"=x", false, "", "", ""},
  };
  for (const Case& c : cases) {
    zl::TlfEntry e;
    ASSERT_EQ(zl::TlfLine(c.line, e), c.taken) << c.line;
    if (!c.taken) continue;
    EXPECT_EQ(e.text, c.text) << c.line;
    EXPECT_EQ(e.hotKey, c.hotKey) << c.line;
    EXPECT_EQ(e.type, c.type) << c.line;
  }
  zl::TlfEntry e;
  ASSERT_TRUE(zl::TlfLine("String=" + std::string(300, 'y'), e));
  EXPECT_EQ(e.text.size(), 255u);
}

}  // namespace
