// Statement assembly on real source lines: comments, continuation lines,
// literals joined across lines, the end of the file and the buffer width.
#include "library/statement.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One assembly case. linesRead counts the lines after the first that the reader consumed. width is
// the buffer size, which defaults to 3000.
struct AssemblyCase {
  const char* name;
  std::vector<std::string> lines;  // the first is the statement, the rest follow in the file
  std::string expected;            // clipped
  std::size_t linesRead;
  std::size_t width = 3000;
};

using rt::clip;

TEST(StatementAssembly, SourceLines) {
  const std::vector<AssemblyCase> cases = {
      {"plain statement", {"BUTTON('&OK'),AT(1,2),USE(?Ok)", "TIP('x')"}, "BUTTON('&OK'),AT(1,2),USE(?Ok)", 0},
      {"comment after the statement", {"MESSAGE('Hi! there') ! greet the user"}, "MESSAGE('Hi! there')", 0},
      {"comment line", {"! Window for the customer form"}, "", 0},
      {"indented comment", {"   ! note"}, "", 0},
      {"literals joined", {"MESSAGE('Hello' & |", "       ' world')"}, "MESSAGE('Hello world')", 1},
      {"joined without blanks", {"MESSAGE('Hello'&|", "' world')"}, "MESSAGE('Hello world')", 1},
      {"doubled quote before the join", {"MESSAGE('It''s' & |", "' fine')"}, "MESSAGE('It''s fine')", 1},
      {"arguments continued, not joined", {"MESSAGE('a', |", "  'b')"}, "MESSAGE('a', 'b')", 1},
      {"attributes continued",
       {"BUTTON('&OK'),AT(149,100,45,14),|", "  USE(?OkButton),MSG('Accept') ! ok", "TIP('x')"},
       "BUTTON('&OK'),AT(149,100,45,14),USE(?OkButton),MSG('Accept')",
       1},
      {"format over three lines",
       {"LIST,AT(4,4,200,100),FORMAT('80L(2)|M~Name~@s20@' & |", "     '60R(2)|M~Amount~@n10.2@'),|",
        "     FROM(Queue:Browse)"},
       "LIST,AT(4,4,200,100),FORMAT('80L(2)|M~Name~@s20@60R(2)|M~Amount~@n10.2@'),FROM(Queue:Browse)",
       2},
      {"comment behind the mark", {"MESSAGE('a' & | ! first part", "'b')"}, "MESSAGE('ab')", 1},
      {"'!' joined into a literal", {"MESSAGE('Wow' & |", "'!') ! done"}, "MESSAGE('Wow!')", 1},
      {"blank continuation line", {"x = 1 + |", "", "y"}, "x = 1 +", 1},
      {"file ends after the mark", {"STRING('a'),|"}, "STRING('a'),|", 0},
      {"cut to the buffer", {"ABCDEFGH |", "IJKLMNOP"}, "ABCDEFGH I", 1, 10},
      {"first line cut", {"ABCDEFGHIJKLMNOP"}, "ABCDEFGHIJ", 0, 10},
  };
  // Each case feeds its later lines through the callback. The callback returns false once they run
  // out, which stands for the end of the file.
  for (const AssemblyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string statement = c.lines.front();
    std::size_t next = 1;
    zl::AssembleStatement(statement, c.width, [&](std::string& line) {
      if (next >= c.lines.size()) return false;
      line = c.lines[next++];
      return true;
    });
    EXPECT_EQ(clip(statement), c.expected);
    // next starts at 1, so next-1 is the number of lines consumed. In "blank continuation line",
    // the blank line is read and ends the statement as "x = 1 +", and "y" is never read.
    EXPECT_EQ(next - 1, c.linesRead);
    // With width 10, "ABCDEFGH |" joined to its next line is cut to "ABCDEFGH I", exactly 10
    // characters.
    EXPECT_LE(statement.size(), c.width);
  }
}

// Each quote flips between inside and outside a literal. A doubled quote flips twice and stays
// inside, so only a '!' outside every literal starts a comment. An unclosed literal keeps the rest
// of the line, and the blank before a removed comment stays.
TEST(StatementAssembly, StripCommentTogglesAtEveryQuote) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MESSAGE('It''s') ! c", "MESSAGE('It''s') "},
      {"MESSAGE('a!b''!c') !", "MESSAGE('a!b''!c') "},
      {"!", ""},
      {"x = 1", "x = 1"},
      {"x = 'open ! literal", "x = 'open ! literal"},
  };
  for (const auto& [in, out] : cases) {
    std::string s = in;
    zl::StripComment(s);
    EXPECT_EQ(s, out) << in;
  }
}

}  // namespace
