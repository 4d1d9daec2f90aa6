// Token merge: registered {NAME} tokens replaced by the values of their
// expressions in a fixed-width text.
#include "library/token_merge.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/expr.h"
#include "tests/library/token_merge_fixture.h"

namespace zl {
namespace {

using mergetest::Merge;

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

}  // namespace
}  // namespace zl
