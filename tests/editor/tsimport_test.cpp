// The TRANSLATESTRING import: which literals a source line gives, how they
// join the language file in memory, and the import command on a source file.
#include "editor/tsimport.h"

#include <gtest/gtest.h>

#include "editor/langfile.h"
#include "editor/zlta.h"
#include "platform/ui/driver.h"
#include "tests/editor/scratch.h"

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

class Import : public ::testing::Test {
 protected:
  void SetUp() override { FreeLangFileQueue(); }
  void TearDown() override { FreeLangFileQueue(); }
  zltatest::Scratch s;
};

TEST_F(Import, AddsNewStringsInSortedPlaceOnlyOnce) {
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

TEST_F(Import, ImportsASourceFile) {
  s.write("app.clw",
          "  MESSAGE(TRANSLATESTRING('Hello'))\n"
          "  ! TRANSLATESTRING('Commented')\n"
          "  x = TRANSLATESTRING('Hello') & TRANSLATESTRING('World')\r\n"
          "  y = TRANSLATESTRING(Name)\n");
  G().LOADED = 1;
  LangFileQueue = {{"Zoo", 1, "", "", "", "String"}, {"Abc", 1, "", "", "", "String"}};
  rt::TestDriver d;
  d.start([] { ImportSourceStrings(); });
  ASSERT_EQ(d.box().kind, rt::DialogRequest::File);
  EXPECT_EQ(d.box().title, "Select Source File");
  d.chooseFile(s.file("app.clw"));
  EXPECT_TRUE(d.finished());
  std::vector<std::string> lookups;
  for (const LangFileEntry& e : LangFileQueue) lookups.push_back(e.LOOKUP);
  EXPECT_EQ(lookups, (std::vector<std::string>{"Abc", "Hello", "World", "Zoo"}));
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_EQ(G().SOURCEFILE, s.file("app.clw"));
}

TEST_F(Import, MissingFileIsReportedAndNothingIsLoadedWithoutALanguageFile) {
  G().LOADED = 1;
  rt::TestDriver d;
  d.start([] { ImportSourceStrings(); });
  d.chooseFile(s.file("missing.clw"));
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("Source Open Error: 2"));
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(LangFileQueue.empty());

  G().LOADED = 0;
  rt::TestDriver d2;
  d2.start([] { ImportSourceStrings(); });
  EXPECT_TRUE(d2.finished());
  EXPECT_TRUE(d2.shown().empty());
}

}  // namespace
}  // namespace zlta
