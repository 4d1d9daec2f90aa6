// The label parser on real source statements: which literal lands under which
// keyword, doubled quotes, nested parentheses, blanks before the argument
// list, and the label queue (map, add, delete, order, types).
#include "library/label_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "strman/process/import.h"

namespace {

using zl::LabelPair;
using zl::LABELPARSERCT;

// The string manager's source keywords and their entry types, as the import
// registers them: 29 pairs.
const std::string& sourceKeywords() { return zl::SourceKeywordMap(); }
// This is the count the source keyword map registers. Tests compare GETLABELCOUNT to it, including
// after RESET, which keeps the labels.
constexpr long kSourceKeywordCount = 29;

using Collected = std::map<std::string, std::vector<std::string>>;

// Sets up the parser as the source import does.
void setUp(LABELPARSERCT& p) {
  // The delimiters blank, period, equals, ampersand, comma and semicolon split words. That lets
  // "SELF.Caption" yield the word Caption in the user-label test.
  p.INIT(0);
  p.SETDELIMITER(" .=&,;");
  p.ADDLABELS(sourceKeywords());
}

// Reads the literals of the last statement in the documented calling order;
// labels without literals are left out.
Collected collect(LABELPARSERCT& p) {
  // GETLABELTOKENCOUNT and GETLABELTOKEN take no label. They answer for the label last read with
  // GETLABEL or GETLABELTYPE, so that read must come first. Labels with no literals never get a
  // map entry, which is why expected maps list only labels that hold literals.
  Collected out;
  for (long n = 1; n <= p.GETLABELCOUNT(); ++n) {
    const std::string label = p.GETLABEL(n);
    p.GETLABELTYPE(n);
    for (long k = 1; k <= p.GETLABELTOKENCOUNT(); ++k) out[label].push_back(p.GETLABELTOKEN(k));
  }
  return out;
}

struct StatementCase {
  const char* statement;
  Collected expected;
};

// Worked case: "MESSAGE('Broken,TIP('x')". The literal runs from the first quote to the quote
// before x, giving "Broken,TIP(". What follows it opens a literal that never closes, so nothing
// else is collected. Concatenated pieces such as 'Hello ' & ... & '!' each land under MESSAGE,
// while ICON:Exclamation is not a literal.
TEST(LabelParser, LiteralsOfSourceStatements) {
  const std::vector<StatementCase> cases = {
      // Window structure lines.
      {"Window WINDOW('Customer Form'),AT(,,260,120),FONT('MS Sans Serif',8,,),GRAY,DOUBLE",
       {{"WINDOW", {"Customer Form"}}}},
      {"ProgressWindow WINDOW('Progress...'),AT(,,142,59),CENTER,TIMER(1),GRAY", {{"WINDOW", {"Progress..."}}}},
      {"AppFrame APPLICATION('Order Entry'),AT(,,400,240),STATUS(-1,80),SYSTEM,MAX,RESIZE",
       {{"APPLICATION", {"Order Entry"}}}},
      {"BUTTON('&OK'),AT(1,2),TIP('Press')", {{"BUTTON", {"&OK"}}, {"TIP", {"Press"}}}},
      {"BUTTON('&OK'),AT(149,100,45,14),USE(?OkButton),MSG('Accept data and close the window'),TIP('Accept data')",
       {{"BUTTON", {"&OK"}}, {"MSG", {"Accept data and close the window"}}, {"TIP", {"Accept data"}}}},
      {"PROMPT('&Name:'),AT(8,10),USE(?Name:Prompt)", {{"PROMPT", {"&Name:"}}}},
      {"ENTRY(@s30),AT(60,10,120,10),USE(CUS:Name),MSG('Customer name'),REQ", {{"MSG", {"Customer name"}}}},
      {"ENTRY(@n10.2),AT(60,24),USE(CUS:Amount)", {}},
      {"COMBO(@s20),AT(60,38,80,10),USE(CUS:State),DROP(5),FROM('Open|Closed')", {{"FROM", {"Open|Closed"}}}},
      {"CHECK('&Active'),AT(8,52),USE(CUS:Active),VALUE('Y','N')", {{"CHECK", {"&Active"}}}},
      {"OPTION('Payment'),AT(8,66,120,30),USE(CUS:Pay),BOXED", {{"OPTION", {"Payment"}}}},
      {"RADIO('Cash'),AT(12,76),USE(?Radio1)", {{"RADIO", {"Cash"}}}},
      {"SHEET,AT(4,4,250,110),USE(?Sheet)", {}},
      {"TAB('&General'),USE(?Tab:1)", {{"TAB", {"&General"}}}},
      {"GROUP('Address'),AT(4,4,100,40),USE(?Group),BOXED", {{"GROUP", {"Address"}}}},
      {"STRING('Total:'),AT(8,90),USE(?String1),TRN", {{"STRING", {"Total:"}}}},
      {"STRING(@n12.2),AT(60,90),USE(LOC:Total),RIGHT", {}},
      {"IMAGE('LOGO.BMP'),AT(200,4)", {{"IMAGE", {"LOGO.BMP"}}}},
      {"SPIN(@n3),AT(8,8),USE(LOC:Count),RANGE(1,10),STEP(1)", {}},
      // Menus.
      {"MENU('&File'),USE(?FileMenu)", {{"MENU", {"&File"}}}},
      {"ITEM('E&xit'),USE(?Exit),MSG('Exit this application'),STD(STD:Close)",
       {{"ITEM", {"E&xit"}}, {"MSG", {"Exit this application"}}}},
      {"ITEM,SEPARATOR", {}},
      // Lists.
      {"LIST,AT(4,4,200,100),USE(?List),IMM,VSCROLL,FORMAT('80L(2)|M~Name~@s20@60R(2)|M~Amount~@n10.2@'),"
       "FROM(Queue:Browse)",
       {{"FORMAT", {"80L(2)|M~Name~@s20@60R(2)|M~Amount~@n10.2@"}}}},
      // Messages and code.
      {"MESSAGE('It''s done','Title')", {{"MESSAGE", {"It''s done", "Title"}}}},
      {"MESSAGE('Hello ' & CLIP(CUS:Name) & '!', 'Greeting', ICON:Exclamation)",
       {{"MESSAGE", {"Hello ", "!", "Greeting"}}}},
      {"IF MESSAGE('Delete this record?','Confirm',ICON:Question,BUTTON:Yes+BUTTON:No) = BUTTON:Yes",
       {{"MESSAGE", {"Delete this record?", "Confirm"}}}},
      {"MESSAGE('Line<13,10>Next')", {{"MESSAGE", {"Line<13,10>Next"}}}},
      {"MESSAGE('Hi! there')", {{"MESSAGE", {"Hi! there"}}}},
      {"Loc:Title = TRANSLATESTRING('Customers')", {{"TRANSLATESTRING", {"Customers"}}}},
      {"STRING('-{20}'),AT(4,4)", {{"STRING", {"-{20}"}}}},
      {"Msg:Saved EQUATE('Record saved')", {{"EQUATE", {"Record saved"}}}},
      {"TIP('a'),TIP('b')", {{"TIP", {"a", "b"}}}},
      // Registered keywords are matched whatever their case.
      {"button('&Cancel'),tip('Close without saving')", {{"BUTTON", {"&Cancel"}}, {"TIP", {"Close without saving"}}}},
      // Not label occurrences: followed by ',' or by nothing, or inside a literal.
      {"MSG,AT(1,1)", {}},
      {"MSG", {}},
      {"x = 'BUTTON' & 'MSG'", {}},
      {"x = 'MSG ('", {}},
      // Literals outside any registered keyword's list, and empty literals.
      {"LOC:Name = 'Smith'", {}},
      {"STRING(''),AT(1,1),TIP('')", {}},
      {"MESSAGE('' & x, 'Title')", {{"MESSAGE", {"Title"}}}},
      // An unterminated literal is collected nowhere.
      {"BUTTON('Unterminated", {}},
      {"MESSAGE('Broken,TIP('x')", {{"MESSAGE", {"Broken,TIP("}}}},
  };
  // One parser serves every case. RESET before each statement drops the previous literals but
  // keeps the registered labels.
  LABELPARSERCT p;
  setUp(p);
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.statement);
    p.RESET();
    p.SETSTRING(c.statement);
    EXPECT_EQ(collect(p), c.expected);
  }
  p.KILL();
}

// A '(' after blanks was counted twice, so the list stayed open after its
// ')' and the literals of later attributes landed under the first keyword.
TEST(LabelParser, ParenthesisAfterBlanksCountsOnce) {
  // No RESET here: SETSTRING alone starts the statement afresh, as EachStatementStartsAfresh
  // checks. Blanks before '(' and nested parentheses must still close the list at its ')'.
  const std::vector<StatementCase> cases = {
      {"BUTTON ('&OK'),MSG('Press OK'),TIP('Close')", {{"BUTTON", {"&OK"}}, {"MSG", {"Press OK"}}, {"TIP", {"Close"}}}},
      {"BUTTON   ('x'),MSG('m')", {{"BUTTON", {"x"}}, {"MSG", {"m"}}}},
      {"MESSAGE ('Hello', 'World'), TIP ('Tip')", {{"MESSAGE", {"Hello", "World"}}, {"TIP", {"Tip"}}}},
      {"BUTTON (('x')),TIP('t')", {{"BUTTON", {"x"}}, {"TIP", {"t"}}}},
      {"BUTTON(('x')),TIP('t')", {{"BUTTON", {"x"}}, {"TIP", {"t"}}}},
      {"BUTTON( 'x' ),TIP( 't' )", {{"BUTTON", {"x"}}, {"TIP", {"t"}}}},
      {"BUTTON ( ('x') ),TIP('t')", {{"BUTTON", {"x"}}, {"TIP", {"t"}}}},
  };
  LABELPARSERCT p;
  setUp(p);
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.statement);
    p.SETSTRING(c.statement);
    EXPECT_EQ(collect(p), c.expected);
  }
}

// Doubled quotes stay doubled; a literal that begins or ends with one still
// opens and closes where it should, so later keywords are found.
TEST(LabelParser, DoubledQuotesAtTheEdgesOfALiteral) {
  // Worked case: MESSAGE('''') holds one doubled quote inside its quotes. The literal comes out as
  // two quote characters, and TIP is still found afterwards.
  const std::vector<StatementCase> cases = {
      {"MESSAGE('He said ''hi'''),TIP('t')", {{"MESSAGE", {"He said ''hi''"}}, {"TIP", {"t"}}}},
      {"MESSAGE('''Quoted'' text'),TIP('t')", {{"MESSAGE", {"''Quoted'' text"}}, {"TIP", {"t"}}}},
      {"MESSAGE(''''),TIP('t')", {{"MESSAGE", {"''"}}, {"TIP", {"t"}}}},
      {"MESSAGE('a''''b')", {{"MESSAGE", {"a''''b"}}}},
      {"MESSAGE('It''s')", {{"MESSAGE", {"It''s"}}}},
  };
  LABELPARSERCT p;
  setUp(p);
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.statement);
    p.SETSTRING(c.statement);
    EXPECT_EQ(collect(p), c.expected);
  }
}

TEST(LabelParser, EachStatementStartsAfresh) {
  LABELPARSERCT p;
  setUp(p);
  // Neither the list left open here nor the open literal below carries into the next SETSTRING.
  p.SETSTRING("BUTTON('One'");  // list left open
  p.SETSTRING("MSG('Two')");
  EXPECT_EQ(collect(p), (Collected{{"MSG", {"Two"}}}));
  p.SETSTRING("x = 'open literal");
  p.SETSTRING("TIP('Three')");
  EXPECT_EQ(collect(p), (Collected{{"TIP", {"Three"}}}));
  // RESET clears the literals, so every label has a count of 0 and collect returns nothing, but
  // all 29 labels stay registered.
  p.RESET();
  EXPECT_EQ(collect(p), Collected{});
  EXPECT_EQ(p.GETLABELCOUNT(), kSourceKeywordCount);
}

// Literals are read as they stand: trailing blanks are kept.
TEST(LabelParser, LiteralsAreNotClipped) {
  LABELPARSERCT p;
  setUp(p);
  p.SETSTRING("MESSAGE('Name:  ')");
  // This loop leaves MESSAGE as the last label read, so the token calls below answer for it.
  long n = 1;
  while (n <= p.GETLABELCOUNT() && p.GETLABEL(n) != "MESSAGE") ++n;
  ASSERT_LE(n, p.GETLABELCOUNT());
  ASSERT_EQ(p.GETLABELTOKENCOUNT(), 1);
  EXPECT_EQ(p.GETLABELTOKEN(1), "Name:  ");
  // Token indexes outside 1 to the count, here 0 and 2, give an empty string.
  EXPECT_EQ(p.GETLABELTOKEN(2), "");
  EXPECT_EQ(p.GETLABELTOKEN(0), "");
}

// ---- the label queue ------------------------------------------------------------

TEST(LabelQueue, MapRegistersEveryPairInLabelOrder) {
  const std::string& map = sourceKeywords();
  // The 402-byte map yields 29 labels, held in ascending name order. APPLICATION, with type
  // WinTitle, is first and WINDOW is last. Index 30 and type index 0 give empty strings.
  EXPECT_EQ(map.size(), 402u);
  LABELPARSERCT p;
  p.INIT(0);
  p.ADDLABELS(map);
  ASSERT_EQ(p.GETLABELCOUNT(), kSourceKeywordCount);
  std::string previous;
  for (long n = 1; n <= p.GETLABELCOUNT(); ++n) {
    const std::string label = p.GETLABEL(n);
    EXPECT_LT(previous, label);
    previous = label;
  }
  EXPECT_EQ(p.GETLABEL(1), "APPLICATION");
  EXPECT_EQ(p.GETLABELTYPE(1), "WinTitle");
  EXPECT_EQ(p.GETLABEL(29), "WINDOW");
  EXPECT_EQ(p.GETLABEL(30), "");
  EXPECT_EQ(p.GETLABELTYPE(0), "");
  EXPECT_EQ(p.GETLABELTOKENCOUNT(), 0);
}

// Every prefix of a two-pair map is tried. A pair cut short is dropped without error. Prefixes of
// 14 bytes or more register only BUTTON, since no prefix here is the whole map.
TEST(LabelQueue, MapCutShortRegistersTheCompletePairs) {
  const std::vector<LabelPair> pairs = {{"BUTTON", "Text"}, {"TIP", "ToolTip"}};
  const std::string map = zl::makeLabelMap(pairs);
  for (std::size_t cut = 0; cut < map.size(); ++cut) {
    LABELPARSERCT p;
    p.INIT(0);
    p.ADDLABELS(map.substr(0, cut));
    EXPECT_EQ(p.GETLABELCOUNT(), cut >= 14 ? 1 : 0) << cut;  // 2 + 7 + 5 bytes make the first pair
  }
}

// Names are upper-cased and trailing blanks are clipped, so all three adds name the same label,
// and the first type, Text, is kept. A longer type is cut to 10 characters.
TEST(LabelQueue, AddKeepsTheFirstTypeAndUpperCases) {
  LABELPARSERCT p;
  p.INIT(0);
  p.ADDLABEL("Button", "Text");
  p.ADDLABEL("BUTTON  ", "String");
  p.ADDLABEL("button", "Message");
  ASSERT_EQ(p.GETLABELCOUNT(), 1);
  EXPECT_EQ(p.GETLABEL(1), "BUTTON");
  EXPECT_EQ(p.GETLABELTYPE(1), "Text");
  p.ADDLABEL("Tooltips", "ToolTipTextLonger");
  EXPECT_EQ(p.GETLABEL(2), "TOOLTIPS");
  EXPECT_EQ(p.GETLABELTYPE(2), "ToolTipTex");  // the type holds 10 characters
}

// DELETETYPE matches the type whatever its case. It removes COMBO, ENTRY, SPIN and the later
// MYPIC, taking 30 labels down to 26. DELETELABEL matches "icon" the same way, and an unknown
// label changes nothing, leaving 25. ICON's literal is then no longer collected.
TEST(LabelQueue, DeleteLabelAndType) {
  LABELPARSERCT p;
  setUp(p);
  p.ADDLABEL("MYPIC", "picture");  // added later, other case
  p.DELETETYPE("Picture");
  for (const char* gone : {"COMBO", "ENTRY", "SPIN", "MYPIC"}) {
    for (long n = 1; n <= p.GETLABELCOUNT(); ++n) EXPECT_NE(p.GETLABEL(n), gone);
  }
  EXPECT_EQ(p.GETLABELCOUNT(), 26);
  p.DELETELABEL("icon");
  p.DELETELABEL("NOSUCHLABEL");
  EXPECT_EQ(p.GETLABELCOUNT(), 25);
  p.SETSTRING("ICON('SAVE.ICO'),BUTTON('&Save')");
  EXPECT_EQ(collect(p), (Collected{{"BUTTON", {"&Save"}}}));
}

// Caption is found after the '.' delimiter and stored as CAPTION with its own type Text. TIP keeps
// the type ToolTip that the map gave it.
TEST(LabelQueue, UserLabelCollectsUnderItsType) {
  LABELPARSERCT p;
  setUp(p);
  p.ADDLABEL("Caption", "Text");
  p.SETSTRING("SELF.Caption('Hello'),TIP('There')");
  Collected got;
  std::map<std::string, std::string> types;
  for (long n = 1; n <= p.GETLABELCOUNT(); ++n) {
    const std::string label = p.GETLABEL(n);
    types[label] = p.GETLABELTYPE(n);
    for (long k = 1; k <= p.GETLABELTOKENCOUNT(); ++k) got[label].push_back(p.GETLABELTOKEN(k));
  }
  EXPECT_EQ(got, (Collected{{"CAPTION", {"Hello"}}, {"TIP", {"There"}}}));
  EXPECT_EQ(types["CAPTION"], "Text");
  EXPECT_EQ(types["TIP"], "ToolTip");
}

// KILL empties both the labels and the tokens. setUp's INIT and ADDLABELS then make the parser
// usable again.
TEST(LabelQueue, KillEmptiesAndInitStartsAgain) {
  LABELPARSERCT p;
  setUp(p);
  p.SETSTRING("MSG('x')");
  p.KILL();
  EXPECT_EQ(p.GETLABELCOUNT(), 0);
  EXPECT_EQ(p.GETTOKENCOUNT(), 0);
  EXPECT_EQ(p.GETLABEL(1), "");
  setUp(p);
  p.SETSTRING("MSG('y')");
  EXPECT_EQ(collect(p), (Collected{{"MSG", {"y"}}}));
}

}  // namespace
