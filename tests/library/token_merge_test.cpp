// Token merge: registered {NAME} tokens replaced by the values of their
// expressions in a fixed-width text, and the token window inserting a braced
// token at the caret of an entry.
#include "library/token_merge.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/expr.h"
#include "platform/ui/driver.h"
#include "resources/vqmerge_tokenpick.h"

namespace zl {
namespace {

struct Merge : ::testing::Test {
  VQMERGECT m;
  std::string surname = "Smith";
  void SetUp() override {
    rt::bind("CUS:Surname", &surname);
    m.INIT();
    m.ADDEXPRESSION("NAME", "'Smith'");
    m.ADDEXPRESSION("surname", "CLIP(CUS:Surname)");
    m.ADDEXPRESSION("TOTAL", "2+3");
    m.ADDEXPRESSION("BLANK", "   ");
  }
  void TearDown() override {
    m.KILL();
    rt::unbind("CUS:Surname");
  }
  std::string merged(std::string text) {
    m.MERGE(text);
    return text;
  }
};

TEST_F(Merge, RegisteredTokensAreReplacedAndTheTextKeepsItsLength) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Dear {NAME}!", "Dear Smith! "},
      {"Dear {name}!", "Dear Smith! "},                            // names are matched in upper case
      {"{SURNAME}, total {TOTAL}.", "Smith, total 5.          "},  // several, of other lengths
      {"{OTHER} stays", "{OTHER} stays"},                          // not registered
      {"{BLANK} stays", "{BLANK} stays"},                          // registered without an expression
      {"NAME{X} and NAME", "NAME{X} and NAME"},                    // outside the braces nothing is a token
      {"}NAME{", "}NAME{"},
      {"{NAME", "{NAME"},  // no closing brace
      {"{NAME}", "Smith "},
      {"{{NAME}}", "{Smith} "},
      {"Hi {NAME}", "Hi Smith "},
      {"{TOTAL}{NAME}", "5Smith       "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(merged(c.text), c.expected) << c.text;
}

TEST_F(Merge, AValueIsNeverEvaluatedAgain) {
  // Whatever the bound variable holds comes in as it stands, braces and
  // quotes included.
  // A value longer than its token pushes the end of the text out.
  surname = "{NAME}' & 'x";
  EXPECT_EQ(merged("Dear {SURNAME}, hello"), "Dear {NAME}' & 'x, he");
  // A token that spells an expression is only a name: unregistered, it stays.
  EXPECT_EQ(merged("{'a' & 'b'}"), "{'a' & 'b'}");
}

TEST_F(Merge, TwoTextsInTurnReplaceOnlyTheirOwnTokens) {
  std::string first = "From {NAME} to {TOTAL}";
  std::string second = "{TOTAL}";
  m.MERGE(first);
  m.MERGE(second);
  EXPECT_EQ(first, "From Smith to 5       ");
  EXPECT_EQ(second, "5      ");
  EXPECT_EQ(m.GETTOKENCOUNT(), 2);  // "TOTAL" and the padding after it
}

TEST_F(Merge, ANameRegisteredTwiceKeepsBothEntriesAndTheFirstCounts) {
  m.ADDEXPRESSION("name", "'Jones'");
  ASSERT_EQ(m.EXPRESSIONQ->records(), 5u);
  EXPECT_EQ(m.EXPRESSIONQ->at(2).TOKEN, "NAME");
  EXPECT_EQ(m.EXPRESSIONQ->at(3).TOKEN, "NAME");
  EXPECT_EQ(m.EXPRESSIONQ->at(3).EXPRESSION, "'Jones'");
  EXPECT_EQ(merged("{NAME}"), "Smith ");
}

TEST_F(Merge, PutTokenReplacesTheTokenWithItsBraces) {
  m.SETSTRING("a{B}c");
  ASSERT_EQ(m.GETTOKENCOUNT(), 3);
  EXPECT_EQ(m.PUTTOKEN(4, "x"), 0);
  EXPECT_EQ(m.PUTTOKEN(2, "long value   "), 1);
  EXPECT_EQ(m.GETSTRING(), "along valuec");
}

// ---- the token window -------------------------------------------------------

constexpr const char* kTitle = "Select Merge Token Field";

// Runs SELECTTOKEN over an entry holding `text` with the caret at `caret`;
// the test plays the user through `user`. Returns the text and what the entry
// shows afterwards.
struct Picked {
  std::string text, shown;
};
template <class User>
Picked pick(VQMERGECT& m, std::string text, long caret, User user) {
  rt::TestDriver d;
  Picked out;
  d.start([&] {
    rt::Window caller(rt::win::Window, "Letter");
    caller.add(1, rt::ctl::Entry, "@s40");
    caller.bind(1, text);
    caller.setProp(1, rt::prop::Selected, caret);
    m.SELECTTOKEN(caller, 1, text);
    out.text = text;
    out.shown = caller.contents(1);
  });
  user(d);
  EXPECT_TRUE(d.finished());
  return out;
}

TEST_F(Merge, TheWindowListsTheTokensAndInsertsThePickedOneAtTheCaret) {
  const std::string letter = "Dear , thank you";  // 16 characters
  // Select button on the second row, the caret after "Dear ".
  Picked p = pick(m, letter, 6, [](rt::TestDriver& d) {
    auto w = d.window(kTitle);
    ASSERT_EQ(w.rows(vqmerge::FEQ::LIST), 4);
    EXPECT_EQ(w.row(vqmerge::FEQ::LIST, 1), (std::vector<std::string>{"BLANK", ""}));
    EXPECT_EQ(w.row(vqmerge::FEQ::LIST, 3)[0], "SURNAME");
    EXPECT_EQ(w.row(vqmerge::FEQ::LIST, 3)[1], "CLIP(CUS:Surname)");
    w.selectRow(vqmerge::FEQ::LIST, 2);
    w.press("&Select");
  });
  EXPECT_EQ(p.text, "Dear {NAME}, tha");
  EXPECT_EQ(p.shown, "Dear {NAME}, tha");

  // A double-click picks the row under it.
  p = pick(m, letter, 6, [](rt::TestDriver& d) { d.window(kTitle).doubleClick(vqmerge::FEQ::LIST, 4); });
  EXPECT_EQ(p.text, "Dear {TOTAL}, th");

  // The caret at the start of an empty entry: the braced token alone.
  p = pick(m, std::string(20, ' '), 1, [](rt::TestDriver& d) { d.window(kTitle).press("&Select"); });
  EXPECT_EQ(p.text, "{BLANK}             ");

  // A caret beyond the end leaves no room: the text stays as it was.
  p = pick(m, "abc", 10, [](rt::TestDriver& d) { d.window(kTitle).press("&Select"); });
  EXPECT_EQ(p.text, "abc");

  // Close inserts nothing.
  p = pick(m, letter, 6, [](rt::TestDriver& d) { d.window(kTitle).press("Cl&ose"); });
  EXPECT_EQ(p.text, letter);
}

TEST(MergeWindow, WithoutTokensTheUserIsToldAndNothingIsInserted) {
  VQMERGECT m;
  m.INIT();
  Picked p = pick(m, "Dear ", 1, [](rt::TestDriver& d) {
    ASSERT_TRUE(d.boxOpen());
    rt::DialogRequest box = d.box();
    EXPECT_EQ(box.text, "There are no tokens available");
    EXPECT_EQ(box.caption, std::optional<std::string>("No Records"));
    EXPECT_EQ(box.icon, std::optional<std::string>(rt::icon::Asterisk));
    EXPECT_EQ(box.buttons, std::to_string(rt::button::OK));
    d.answer(rt::button::OK);
    auto w = d.window(kTitle);  // the window opens all the same
    EXPECT_EQ(w.rows(vqmerge::FEQ::LIST), 0);
    w.press("&Select");
  });
  EXPECT_EQ(p.text, "Dear ");
  m.KILL();
}

}  // namespace
}  // namespace zl
