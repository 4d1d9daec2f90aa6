// The preferences sheet's font texts: a font's style and its character set.
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/setup.h"

namespace zlta {
namespace {

TEST(FontTexts, StyleAndCharacterSet) {
  struct Case {
    std::uint32_t style;
    const char* text;
  };
  for (const Case& c :
       {Case{400, "Regular"}, Case{700 | 0x1000, "Bold Italic"}, Case{100 | 0x800 | 0x4000, "Thin Fixed Strikeout"},
        Case{0x2000, ""}, Case{400 | 0x2000, "Regular Underline"}}) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(FontStyleText(c.style), c.text);
  }
  EXPECT_EQ(CharSetText(0), "ANSI");
  EXPECT_EQ(CharSetText(134), ":GB2312");
  EXPECT_EQ(CharSetText(238), "EASTEUROPE");
  EXPECT_EQ(CharSetText(5), "UNKNOWN");
}

}  // namespace
}  // namespace zlta
