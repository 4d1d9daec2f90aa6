// The language-file browse's column header and row icon of each entry type,
// by its exact spelling.
#include <gtest/gtest.h>

#include "strman/browse/ltf.h"

namespace zlbtest {
namespace {

TEST(LTFTypes, IconsAndHeadersFollowTheExactSpelling) {
  EXPECT_EQ(zl::LTFIconFor("String"), 1);
  EXPECT_EQ(zl::LTFIconFor("Picture"), 11);
  EXPECT_EQ(zl::LTFIconFor("HelpItem"), 9);
  EXPECT_EQ(zl::LTFIconFor("TOOLTIP"), 0);
  EXPECT_EQ(zl::LTFIconFor("Tooltip"), 0);
  EXPECT_EQ(zl::LTFHeaderFor("HelpItem"), "Help ID's");
  EXPECT_EQ(zl::LTFHeaderFor("MenuItem"), "Menu Items");
  EXPECT_EQ(zl::LTFHeaderFor("Other"), "");
}

}  // namespace
}  // namespace zlbtest
