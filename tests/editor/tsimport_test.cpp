// The TRANSLATESTRING import command on a source file, played through the
// test driver.
#include "editor/tsimport.h"

#include <gtest/gtest.h>

#include "editor/langfile.h"
#include "editor/zlta.h"
#include "platform/ui/driver.h"
#include "tests/editor/scratch.h"
#include "tests/editor/tsimport_fixture.h"

namespace zlta {
namespace {

using tsimporttest::Import;

// The source holds a plain call, a call behind a '!' comment, a CRLF-ended line with two calls
// joined by &, and a call on a variable; only Hello and World should be added, with Hello added
// once even though it appears twice.
TEST_F(Import, ImportsASourceFile) {
  s.write("app.clw",
          "  MESSAGE(TRANSLATESTRING('Hello'))\n"
          "  ! TRANSLATESTRING('Commented')\n"
          "  x = TRANSLATESTRING('Hello') & TRANSLATESTRING('World')\r\n"
          "  y = TRANSLATESTRING(Name)\n");
  // LOADED at 1 lets the command go on to the file dialog; the next test shows that at 0 it
  // returns before asking anything.
  G().LOADED = 1;
  // The queue starts out of order (Zoo before Abc), yet the expected lookups come out sorted with
  // the new literals between them.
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
  // The caption carries the open's error code after the colon; after OK the command ends without
  // touching the queue.
  EXPECT_EQ(d.box().caption, rt::Opt("Source Open Error: 2"));
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(LangFileQueue.empty());

  // Same command with LOADED at 0: it finishes at once and no box or window is ever shown.
  G().LOADED = 0;
  rt::TestDriver d2;
  d2.start([] { ImportSourceStrings(); });
  EXPECT_TRUE(d2.finished());
  EXPECT_TRUE(d2.shown().empty());
}

}  // namespace
}  // namespace zlta
