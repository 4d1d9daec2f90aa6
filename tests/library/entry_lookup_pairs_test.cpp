// The entry lookup's field pairs: copies between the two sides and clears,
// honouring disable-on-edit.
#include <gtest/gtest.h>

#include <string>

#include "library/entry_lookup.h"
#include "platform/classlib/levels.h"

namespace {

TEST(LookupPairs, CopiesAndClearsHonourDisableOnEdit) {
  std::string l1, l2, r1, r2, item = "shown";
  zl::LUPAIRSCT pc;
  pc.INIT();
  pc.ADDPAIR(rt::AnyRef(l1), rt::AnyRef(r1), false);
  pc.ADDPAIR(rt::AnyRef(l2), rt::AnyRef(r2), true);
  pc.ADDITEM(rt::AnyRef(item), false);
  item = "changed";
  pc.ASSIGNRIGHTTOLEFT();  // the display item gets its saved value back
  EXPECT_EQ(item, "shown");
  l1 = "L1";
  l2 = "L2";
  pc.ASSIGNLEFTTORIGHT(cl::ChangeRecord);
  EXPECT_EQ(r1, "L1");
  EXPECT_EQ(r2, "");  // disable-on-edit: only while inserting
  pc.ASSIGNLEFTTORIGHT(cl::InsertRecord);
  EXPECT_EQ(r2, "L2");
  pc.CLEARRIGHT(cl::ChangeRecord);
  EXPECT_EQ(r1, "");
  EXPECT_EQ(r2, "L2");
  pc.CLEARRIGHT(cl::InsertRecord);
  EXPECT_EQ(r2, "");
  pc.CLEARLEFT();
  EXPECT_EQ(l1, "");
  EXPECT_EQ(l2, "");
  EXPECT_EQ(item, "");
  pc.KILL();
  EXPECT_EQ(pc.LIST, nullptr);
}

}  // namespace
