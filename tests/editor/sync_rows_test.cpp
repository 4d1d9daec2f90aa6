// The synchronisation's two lists: a row moved from one to the other keeps
// the lookup order, and each list's colours alternate by its own rows.
#include <gtest/gtest.h>

#include <string>

#include "editor/sync.h"

namespace zlta {
namespace {

TEST(SyncRows, MovedRowsKeepLookupOrderAndColoursAlternate) {
  SyncLists lists;
  for (const char* lu : {"b", "d", "a"}) {
    SyncRow r;
    r.LOOKUP = lu;
    lists.toDictionary.push_back(r);
  }
  ASSERT_TRUE(MoveSyncRow(lists.toDictionary, lists.toTranslationFile, 2));  // d
  ASSERT_TRUE(MoveSyncRow(lists.toDictionary, lists.toTranslationFile, 1));  // b
  EXPECT_FALSE(MoveSyncRow(lists.toDictionary, lists.toTranslationFile, 2));
  ASSERT_EQ(lists.toTranslationFile.size(), 2u);
  EXPECT_EQ(lists.toTranslationFile[0].LOOKUP, "b");
  EXPECT_EQ(lists.toTranslationFile[1].LOOKUP, "d");
  ColorSyncLists(lists);
  const SyncRow& first = lists.toTranslationFile[0];
  const SyncRow& second = lists.toTranslationFile[1];
  EXPECT_EQ(first.LOOKUPBG, 0xC0C0C0);
  EXPECT_EQ(second.SYNCBG, 0xFFFFFF);
  EXPECT_EQ(first.REPLACEMENTSB, 0xFF0000);
  EXPECT_EQ(first.SYNCSF, 0xFFFFFF);
  EXPECT_EQ(lists.toDictionary[0].LOOKUPBG, 0xC0C0C0);  // each list counts its own rows
  EXPECT_EQ(SyncRowField(first, 2), std::to_string(0));
  EXPECT_EQ(SyncRowField(first, 3), std::to_string(0xC0C0C0));
}

}  // namespace
}  // namespace zlta
