// The auto-edit form played through the test driver: it opens on the first
// untranslated entry, Next stores what was typed and moves on, Stop keeps
// the entry as it was, and an empty file opens and closes.
#include <gtest/gtest.h>

#include <string>

#include "editor/langbrowse.h"
#include "editor/zlta.h"
#include "platform/ui/driver.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

namespace A = AutoEditFEQ;

LangFileEntry entry(std::string lu, std::string rep) {
  LangFileEntry e;
  e.LOOKUP = std::move(lu);
  e.REPLACEMENT = std::move(rep);
  e.ENTRYTYPE = "String";
  return e;
}

class AutoEditForm : public ::testing::Test {
 protected:
  void TearDown() override { SavLangFileQueue.clear(); }
  zltatest::Scratch scratch;
};

TEST_F(AutoEditForm, NextStoresAndStopsAtBlanks) {
  LangFileQueue = {entry("A", "a"), entry("B", ""), entry("C", "c"), entry("D", "")};
  SavLangFileQueue = LangFileQueue;
  rt::TestDriver d;
  d.start([] { AutoEdit(); });
  auto w = d.window("Update Translation Item - Auto Edit Mode");
  EXPECT_EQ(w.text(A::LOOKUP), "B");
  EXPECT_TRUE(w.enabled(A::NEXTBUTTON));
  w.type(A::REPLACEMENT, "bee");
  w.press(A::NEXTBUTTON);
  EXPECT_EQ(w.text(A::LOOKUP), "D");
  EXPECT_FALSE(w.enabled(A::NEXTBUTTON));
  w.type(A::REPLACEMENT, "not kept");
  w.press(A::CANCELBUTTON);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(LangFileQueue[1].REPLACEMENT, "bee");
  EXPECT_EQ(SavLangFileQueue[1].REPLACEMENT, "bee");
  EXPECT_EQ(LangFileQueue[3].REPLACEMENT, "");
  EXPECT_EQ(G().CHANGED, 1);
}

TEST_F(AutoEditForm, EmptyFileOpensAndStops) {
  LangFileQueue.clear();
  rt::TestDriver d;
  d.start([] { AutoEdit(); });
  auto w = d.window("Update Translation Item - Auto Edit Mode");
  EXPECT_FALSE(w.enabled(A::NEXTBUTTON));
  EXPECT_FALSE(w.enabled(A::PREVIOUSBUTTON));
  EXPECT_FALSE(w.enabled(A::REPLACEMENT));
  w.press(A::CANCELBUTTON);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(G().CHANGED, 0);
}

}  // namespace
}  // namespace zlta
