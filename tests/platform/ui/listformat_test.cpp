/*
 * Each format string goes through ListFormat::parse and is read back with text(), get() and
 * fieldNo(), or rewritten with set(). The tests check four things: unparsed text survives, groups
 * share their header, modifiers shift the field numbers, and writing one part leaves the rest of
 * the string byte for byte as it was.
 */
#include "platform/ui/listformat.h"

#include <gtest/gtest.h>

#include "platform/ui/props.h"

namespace {

using rt::ListFormat;
namespace pl = rt::proplist;

// Formats the programs use, plus the grammar's corners: each must come back byte for byte.
TEST(ListFormat, RoundTripsEveryFormUnchanged) {
  // Besides real formats, the list holds the empty string, a header without its closing tilde, a
  // picture without its closing '@' and an unclosed group; the malformed ones must survive the
  // round trip too.
  const char* formats[] = {
      "20L(2)|_MJ",
      "160L(2)|M~Token~@s40@320L(2)|M~Expression~@s80@",
      "25L(2)|M~Cod~@s3@80L(2)|M~Descriptions~@s25@",
      "39L(2)|M~Language~@s3@171L(2)|M~Lookup~@s255@8L(2)|M@s1@130L(2)|M~Replacement~@s255@8L(2)|M@s1@"
      "80R(2)|M~Added~C(0)@d6@",
      "146L(2)|MI~Lookup Value~L(1)@s255@10L(2)|M~L~L(1)@s1@136L(2)|M~Replacement Value~L(1)@s255@10L(2)|M~R~L("
      "1)@s1@",
      "118L(2)|M~Lookup~@s255@8L(2)|M@s1@118L(2)|~Replacement~@s255@8L(2)|@s1@40L(2)|~Added~@d6@",
      "400L(2)T@s250@",
      "[80L(2)|M*~Lookup~@s255@/80L(2)|M*~Replacement~@s255@](388)|M~Dictionary~[40L~A~@s3@]~B~",
      "30R(1)|M#3#~N~@n8@Z(1)S(1020)",
      "",
      "20L(2)|M~Unclosed header",
      "20L(2)|M~H~@s20",
      "[20L~A~",
  };
  // Streaming the format into the failure message shows which entry broke when one does.
  for (const char* f : formats) EXPECT_EQ(ListFormat::parse(f).text(), f) << f;
}

TEST(ListFormat, UnreadableRestIsKeptAsTail) {
  // The second column's header has no closing tilde, so parsing keeps only the first column and
  // stores the unread "30L~Broken" verbatim in tail.
  ListFormat f = ListFormat::parse("20L~A~@s5@30L~Broken");
  EXPECT_EQ(f.columnCount(), 1);
  EXPECT_EQ(f.tail, "30L~Broken");
}

TEST(ListFormat, ColumnsAndGroups) {
  // The bracketed group wraps columns 1 and 2, so both read the group header "Pair", while column
  // 3 lies outside it and reads "".
  ListFormat f = ListFormat::parse("[80L(2)|M~Lookup~@s255@80L(2)|M~Replacement~@s64@](388)|M~Pair~40R(2)|~Added~@d6@");
  ASSERT_EQ(f.columnCount(), 3);
  EXPECT_EQ(f.get(pl::Header, 1), "Lookup");
  EXPECT_EQ(f.get(pl::Header, 2), "Replacement");
  EXPECT_EQ(f.get(pl::GroupHeader, 1), "Pair");
  EXPECT_EQ(f.get(pl::GroupHeader, 2), "Pair");
  EXPECT_EQ(f.get(pl::GroupHeader, 3), "");
  EXPECT_EQ(f.get(pl::Width, 2), "80");
  EXPECT_EQ(f.get(pl::Picture, 3), "@d6");
  EXPECT_EQ(f.get(pl::Alignment, 3), "R");
  EXPECT_EQ(f.get(pl::Indent, 3), "2");
  // The flags part keeps its leading '|'.
  EXPECT_EQ(f.get(pl::Flags, 1), "|M");
  EXPECT_EQ(f.get(pl::Exists, 3), "1");
  // Column 4 does not exist, so Exists and Header both read empty rather than failing.
  EXPECT_EQ(f.get(pl::Exists, 4), "");
  EXPECT_EQ(f.get(pl::Header, 4), "");
}

TEST(ListFormat, FieldNumbersSkipTheExtraFieldsOfModifiers) {
  // Column 1 has an icon (one extra field), column 2 colours (four extra), column 4 says #9#.
  ListFormat f = ListFormat::parse("20L|MI~A~@s5@20L*~B~@s5@20L~C~@s5@20L#9#~D~@s5@20L~E~@s5@");
  // The field numbers trace as follows: column 1 is field 1 and its icon takes one more, so column
  // 2 is 3. Its colours take four more, so column 3 is 3+1+4=8. Columns 4 and 5 follow at 9 and
  // 10.
  EXPECT_EQ(f.fieldNo(1), 1);
  EXPECT_EQ(f.fieldNo(2), 3);
  EXPECT_EQ(f.fieldNo(3), 8);
  EXPECT_EQ(f.fieldNo(4), 9);
  EXPECT_EQ(f.fieldNo(5), 10);
  EXPECT_EQ(f.get(pl::FieldNo, 2), "3");
}

TEST(ListFormat, WritingPartsRewritesOnlyThatPart) {
  ListFormat f = ListFormat::parse("[25L(2)|M~Cod~@s3@](80)~Grp~80L(2)|M~Descriptions~@s25@");
  // Each set rewrites only its own piece: the width 25 becomes 30, the picture "s5" is written
  // between '@' marks, and the header for column 7 is ignored because no such column exists.
  f.set(pl::Header, 2, "Beschreibungen");
  f.set(pl::GroupHeader, 1, "Gruppe");
  f.set(pl::Width, 1, "30");
  f.set(pl::Picture, 1, "s5");
  f.set(pl::Header, 7, "ignored");
  EXPECT_EQ(f.text(), "[30L(2)|M~Cod~@s5@](80)~Gruppe~80L(2)|M~Beschreibungen~@s25@");
}

}  // namespace
