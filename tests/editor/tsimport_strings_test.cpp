// The TRANSLATESTRING import without the user: which literals a source line
// gives, and how they join the language file in memory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/langfile.h"
#include "editor/tsimport.h"
#include "editor/zlta.h"
#include "tests/editor/tsimport_fixture.h"

namespace zlta {
namespace {

using Literals = std::vector<std::string>;

TEST(ScanSourceLine, LiteralsOfEachLine) {
  struct Case {
    const char* line;
    Literals literals;
  } cases[] = {
      {"  MESSAGE(Engine.TRANSLATESTRING('Hello'))", {"Hello"}},
      {"x = TRANSLATESTRING('It''s')", {"It's"}},
      {"x = TRANSLATESTRING('a' & 'b')", {}},
      {"x = TRANSLATESTRING(Name)", {}},
      {"x = TRANSLATESTRING(CLIP('x'))", {}},
      {"x = TRANSLATESTRING('  two  blanks  ')", {"  two  blanks"}},
      {"! x = TRANSLATESTRING('x')", {}},
      {"x = 1 ! TRANSLATESTRING('x')", {}},
      {"a = TRANSLATESTRING('One') ; b = translatestring('Two')", {"One", "Two"}},
      {"x = TRANSLATESTRING('100%% done')", {"100%% done"}},
      {"x = MyTRANSLATESTRING('x')", {"x"}},
      {"x = TRANSLATESTRING ('x')", {}},
      {"x = TRANSLATESTRING('not closed", {}},
      {"x = TRANSLATESTRING('goes on' &", {}},
      {"x = TRANSLATESTRING(", {}},
      {"x = TRANSLATESTRING('(a) & b!')", {"(a) & b!"}},
      // A '!' inside a literal before the call is no comment.
      {"MESSAGE('Hi!') ; y = TRANSLATESTRING('x')", {"x"}},
      // Quote runs: pairs inside a literal are one quote each.
      {"x = TRANSLATESTRING('say ''''hi''''')", {"say ''hi''"}},
      {"x = TRANSLATESTRING('end''')", {"end'"}},
      {"x = TRANSLATESTRING('''start')", {"'start"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanSourceLine(c.line), c.literals) << c.line;
}

class ImportStrings : public tsimporttest::Import {};

TEST_F(ImportStrings, AddsNewStringsInSortedPlaceOnlyOnce) {
  LangFileQueue = {{"Apple", 1, "", "Pomme", "", "String"},
                   {"Open", 5, "", "Ouvrir", "", "Text"},
                   {"Zoo", 1, "", "Zoo", "", "String"}};
  AddSourceString("Apple");
  EXPECT_EQ(G().CHANGED, 0);  // already there as String: keeps its translation
  EXPECT_EQ(LangFileQueue[0].REPLACEMENT, "Pomme");
  AddSourceString("Open");  // there only as Text: a String entry of its own
  AddSourceString("100%%% done");
  AddSourceString("Open");
  EXPECT_EQ(G().CHANGED, 1);
  std::vector<std::pair<std::string, std::string>> rows;
  for (const LangFileEntry& e : LangFileQueue) rows.emplace_back(e.LOOKUP, e.ENTRYTYPE);
  EXPECT_EQ(
      rows,
      (std::vector<std::pair<std::string, std::string>>{
          {"100% done", "String"}, {"Apple", "String"}, {"Open", "String"}, {"Open", "Text"}, {"Zoo", "String"}}));
  EXPECT_EQ(LangFileQueue[2].ICON, 1);
  EXPECT_EQ(LangFileQueue[2].REPLACEMENT, "");
}

}  // namespace
}  // namespace zlta
