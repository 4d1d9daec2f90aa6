// The tokenizer: plain and equal-delimiter scans, doubled delimiters, token
// access with and without the neighbouring delimiters, and replacing tokens in
// place.
#include "library/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zl::PARSERCT;

struct ScanCase {
  const char* name;
  const char* delimiters;
  const char* pair;  // ADDDELIMITPAIR argument, "" for none
  std::uint8_t delimEqual;
  std::string text;
  std::vector<std::string> tokens;       // GETTOKEN, clipped
  std::vector<std::string> delimTokens;  // GETDELIMTOKEN, clipped ("" = not checked)
};

std::vector<ScanCase> scanCases() {
  return {
      {"blank and comma", " ,", "", 0, "a, bb  c", {"a", "bb", "c"}, {"a,", " bb", " c"}},
      {"leading delimiters", " ", "", 0, "   x y", {"x", "y"}, {}},
      {"code groups", "<>", "", 0, "Line<13,10>Next", {"Line", "13,10", "Next"}, {"Line<", "<13,10>", ">Next"}},
      // After a last delimiter the padding blanks make a token of their own.
      {"doubled code marker", "<>", "", 0, "a<<65>", {"a", "65", ""}, {"a<", "<65>", ">"}},
      {"list format",
       "~@",
       "'",
       1,
       "80L(2)|M~Name~@s20@60R(2)|M~Amount~@n10.2@",
       {"Name", "s20", "Amount", "n10.2"},
       {"~Name~", "@s20@", "~Amount~", "@n10.2@"}},
      {"header alone", "~@", "'", 1, "~Name~", {"Name"}, {"~Name~"}},
      {"text outside pairs dropped", "~@", "", 1, "abc~Name~def", {"Name"}, {}},
      {"different delimiters enclose nothing", "~@", "", 1, "~a@b~", {}, {}},
      {"group header and column", "~@", "'", 1, "[80L~First~@s10@]|~Group~", {"First", "s10", "Group"}, {}},
      {"doubled delimiter", " ", "'", 0, "a''b c'd", {"a", "b", "c'd"}, {}},
      {"empty text", " ", "", 0, "", {}, {}},
      {"nothing but delimiters", " ,;", "", 0, ",;, ;", {}, {}},
  };
}

std::vector<std::string> clippedTokens(PARSERCT& p) {
  std::vector<std::string> out;
  for (long i = 1; i <= p.GETTOKENCOUNT(); ++i) {
    std::string t = p.GETTOKEN(i);
    t.erase(t.find_last_not_of(' ') + 1);
    out.push_back(t);
  }
  return out;
}

TEST(ParserScan, TokensOfTable) {
  for (const ScanCase& c : scanCases()) {
    SCOPED_TRACE(c.name);
    PARSERCT p;
    p.INIT(c.delimEqual);
    p.SETDELIMITER(c.delimiters);
    if (*c.pair) p.ADDDELIMITPAIR(c.pair);
    p.SETSTRING(c.text);
    EXPECT_EQ(clippedTokens(p), c.tokens);
    for (std::size_t i = 0; i < c.delimTokens.size(); ++i) {
      std::string d = p.GETDELIMTOKEN(static_cast<long>(i + 1));
      d.erase(d.find_last_not_of(' ') + 1);
      EXPECT_EQ(d, c.delimTokens[i]) << "token " << i + 1;
    }
    p.KILL();
  }
}

// Tokens are positions into the working copy, which runs 100 blanks past the
// text; with a delimiter set without the blank the last token takes them in.
TEST(ParserScan, LastTokenRunsIntoPaddingAndIsNotClipped) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER("<>");
  p.SETSTRING("Line<13>Next");
  ASSERT_EQ(p.GETTOKENCOUNT(), 3);
  EXPECT_EQ(p.GETTOKEN(3), "Next" + std::string(100, ' '));
  const auto t = p.tokenAt(3);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->LEFT, 9);
  EXPECT_EQ(t->RIGHT, 112);
  const auto first = p.tokenAt(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->LEFT, 1);
  EXPECT_EQ(first->RIGHT, 4);
  EXPECT_EQ(p.GETSTRING(), "Line<13>Next");
}

TEST(ParserScan, NewTextDropsEarlierTokensAndResetDropsTheText) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER(" ");
  p.SETSTRING("one two three");
  ASSERT_EQ(p.GETTOKENCOUNT(), 3);
  p.SETSTRING("four");
  ASSERT_EQ(p.GETTOKENCOUNT(), 1);
  EXPECT_EQ(p.GETTOKEN(1), "four");
  p.RESET();
  EXPECT_EQ(p.GETTOKENCOUNT(), 0);
  EXPECT_EQ(p.GETSTRING(), "");
}

// Equal-delimiter mode remembers the open delimiter across texts only until
// the next SETSTRING: an unclosed '~' must not swallow the next format.
TEST(ParserScan, OpenDelimiterDoesNotLeakIntoTheNextText) {
  PARSERCT p;
  p.INIT(1);
  p.SETDELIMITER("~@");
  p.SETSTRING("~Unclosed");
  EXPECT_EQ(p.GETTOKENCOUNT(), 0);
  p.SETSTRING("~Name~");
  ASSERT_EQ(p.GETTOKENCOUNT(), 1);
  EXPECT_EQ(p.GETTOKEN(1), "Name");
}

TEST(ParserScan, SetDelimiterReplacesAndPairKeepsOthers) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER(",");
  p.SETDELIMITER(";");  // ',' is ordinary again
  p.ADDDELIMITPAIR("-");
  p.SETSTRING("a,b;c--d-e");
  EXPECT_EQ(clippedTokens(p), (std::vector<std::string>{"a,b", "c", "d-e"}));
}

TEST(ParserAccess, MissingTokensGiveNothing) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER(" ");
  p.SETSTRING("x");
  for (long n : {0L, -1L, 2L, 1000L}) {
    EXPECT_EQ(p.GETTOKEN(n), "") << n;
    EXPECT_EQ(p.GETDELIMTOKEN(n), "") << n;
    EXPECT_EQ(p.PUTTOKEN(n, "y"), 0) << n;
    EXPECT_EQ(p.PUTDELIMITEDTOKEN(n, "y"), 0) << n;
  }
  EXPECT_EQ(p.GETSTRING(), "x");

  PARSERCT never;  // never INIT'ed: an empty tokenizer
  EXPECT_EQ(never.GETTOKENCOUNT(), 0);
  EXPECT_EQ(never.GETTOKEN(1), "");
  EXPECT_EQ(never.GETSTRING(), "");
}

// ---- replacing tokens -------------------------------------------------------

TEST(ParserReplace, LongerTokenShiftsLaterTextLastFirstKeepsPositions) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER("{}");
  p.SETSTRING("Dear {TITLE} {NAME}, welcome");
  ASSERT_EQ(p.GETTOKEN(2), "TITLE");
  ASSERT_EQ(p.GETTOKEN(4), "NAME");
  // Last first: the earlier token's positions stay valid.
  EXPECT_EQ(p.PUTDELIMITEDTOKEN(4, "Smithson-Jones"), 1);
  EXPECT_EQ(p.PUTDELIMITEDTOKEN(2, "Dr."), 1);
  EXPECT_EQ(p.GETSTRING(), "Dear Dr. Smithson-Jones, welcome");
}

TEST(ParserReplace, PutTokenKeepsTheDelimiters) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER("<>");
  p.SETSTRING("a<1>b<22>c");
  EXPECT_EQ(p.PUTTOKEN(4, "333"), 1);
  EXPECT_EQ(p.PUTTOKEN(2, ""), 1);
  EXPECT_EQ(p.GETSTRING(), "a<>b<333>c");
}

// Character codes replaced from the last group to the first, as the source
// import does it.
TEST(ParserReplace, CodeGroupsLastToFirst) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER("<>");
  p.SETSTRING("Line<13,10>Next<9>End");
  ASSERT_EQ(p.GETDELIMTOKEN(4), "<9>");
  ASSERT_EQ(p.GETDELIMTOKEN(2), "<13,10>");
  ASSERT_EQ(p.PUTDELIMITEDTOKEN(4, "\t"), 1);
  ASSERT_EQ(p.PUTDELIMITEDTOKEN(2, "\r\n"), 1);
  EXPECT_EQ(p.GETSTRING(), "Line\r\nNext\tEnd");
}

// A token at the start has no delimiter before it: the delimited replacement
// covers just what GETDELIMTOKEN showed (the token and the character after).
TEST(ParserReplace, DelimitedTokenAtTheStart) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER("<>");
  p.SETSTRING("ab<c");
  ASSERT_EQ(p.GETDELIMTOKEN(1), "ab<");
  ASSERT_EQ(p.PUTDELIMITEDTOKEN(1, "X"), 1);
  EXPECT_EQ(p.GETSTRING(), "Xc");
}

// A replacement that outgrows the 100 padding blanks lengthens the text
// instead of cutting its end off.
TEST(ParserReplace, GrowingPastThePaddingLosesNothing) {
  PARSERCT p;
  p.INIT(0);
  p.SETDELIMITER("{}");
  p.SETSTRING("start {X} end");
  const std::string big(250, 'v');
  ASSERT_EQ(p.PUTDELIMITEDTOKEN(2, big), 1);
  EXPECT_EQ(p.GETSTRING(), "start " + big + " end");
  // Shrinking again keeps the grown length as blanks; the text reads the same.
  p.SETSTRING("ab{LONGTOKEN}cd");
  ASSERT_EQ(p.PUTDELIMITEDTOKEN(2, "-"), 1);
  EXPECT_EQ(p.GETSTRING(), "ab-cd");
}

}  // namespace
