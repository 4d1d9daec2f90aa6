// The dictionary synchronisation played through the test driver: blank
// entries filled from the dictionary, new translations added to it, the
// conflicts resolved in both directions (the stored dictionary dumped), and
// the cases in which nothing may happen.
#include "editor/sync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/langbrowse.h"
#include "editor/langfile.h"
#include "editor/zlta.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/zlta013_syncdiff.h"
#include "tests/editor/dictfixture.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

namespace S = zlta013::FEQ;
// The differences window is found by this exact title.
constexpr const char* kDiffTitle = "Syncronize Differences Between Dictionary and Translation Files";

// Builds a "String" entry for the language file; the hot key is empty unless given.
LangFileEntry entry(std::string lu, std::string rep, std::string rh = "") {
  LangFileEntry e;
  e.LOOKUP = std::move(lu);
  e.REPLACEMENT = std::move(rep);
  e.REPHOTKEY = std::move(rh);
  e.ENTRYTYPE = "String";
  return e;
}

// Flattens the queue, in its order, to "LOOKUP=REPLACEMENT/REPHOTKEY" so that a whole run can be
// compared at once.
std::vector<std::string> replacements() {
  std::vector<std::string> r;
  for (const auto& e : LangFileQueue) r.push_back(e.LOOKUP + "=" + e.REPLACEMENT + "/" + e.REPHOTKEY);
  return r;
}

class Sync : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each row is language, lookup, replacement, hot key and date; 80000 marks the rows that were
    // there before the run.
    dict.write({{"fra", "Close", "Fermer", "F", 80000},
                {"fra", "Open", "Ouvrir", "O", 80000},
                {"fra", "Print", "", "", 80000},
                {"fra", "Save", "Sauver", "", 80000},
                {"fra", "help", "aide", "", 80000}});
    // Each entry meets a different case. Close differs from the dictionary, Help matches only the
    // lower-case "help", and New is absent. Open is blank in the file, Print is blank in the
    // dictionary, and Save has the same text with another hot key.
    LangFileQueue = {entry("Close", "Clore", "C"),    entry("Help", "Aide"),
                     entry("New", "Nouveau", "N"),    entry("Open", ""),
                     entry("Print", "Imprimer", "I"), entry("Save", "Sauver", "x")};
    G().LOADED = 1;
    // The code is given in upper case, yet the question quotes "fra".
    G().SLANGUAGE = "FRA";
  }
  // Starts the synchronisation and confirms its question.
  void start(rt::TestDriver& d) {
    d.start([] { SyncDictionary(); });
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().caption, rt::Opt("fra Dictionary Sync"));
    EXPECT_NE(d.box().text.find("using \"fra\" as the language code"), std::string::npos);
    d.answer(rt::button::OK);
  }
  zltatest::Scratch scratch;
  zltatest::DictionaryFile dict{scratch.file("words.ldf")};
};

TEST_F(Sync, FillsAddsAndResolvesConflictsBothWays) {
  rt::TestDriver d;
  // Rows that the run adds carry today's date, so the date is taken before the run.
  const std::string today = std::to_string(rt::today());
  start(d);
  auto w = d.window(kDiffTitle);
  // Every conflict starts toward the dictionary; equal texts are no conflict,
  // whatever their hot keys; a case-different lookup is another key.
  ASSERT_EQ(w.rows(S::LIST1), 2);
  EXPECT_EQ(rt::clip(w.row(S::LIST1, 1)[0]), "Close");
  EXPECT_EQ(rt::clip(w.row(S::LIST1, 2)[0]), "Print");
  EXPECT_EQ(w.rows(S::LIST2), 0);
  // Close goes the other way: the language file takes the dictionary's text.
  w.selectRow(S::LIST1, 1);
  // ADDRIGHT moves the selected conflict into LIST2, where the language file takes the
  // dictionary's text.
  w.press(S::ADDRIGHT);
  EXPECT_EQ(w.rows(S::LIST1), 1);
  ASSERT_EQ(w.rows(S::LIST2), 1);
  w.press(S::OKBUTTON);
  ASSERT_TRUE(d.boxOpen());
  // One record goes each way: Print to the dictionary and Close to the language file.
  EXPECT_EQ(d.box().lines(),
            (std::vector<std::string>{"1 Dictionary File Records will be updated with new translations.", "",
                                      "1 Translation File Records will be updated with new translations."}));
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  // Close takes both text and hot key from the dictionary, and Open is filled with its hot key.
  // Help and New are unchanged, and Save keeps its own "x".
  EXPECT_EQ(replacements(), (std::vector<std::string>{"Close=Fermer/F", "Help=Aide/", "New=Nouveau/N", "Open=Ouvrir/O",
                                                      "Print=Imprimer/I", "Save=Sauver/x"}));
  EXPECT_EQ(G().CHANGED, 1);
  // Help and New are added with today's date. Print is updated but keeps 80000, and Save keeps its
  // empty hot key because equal texts are no conflict.
  EXPECT_EQ(zltatest::DictionaryFile::dump(),
            (std::vector<std::string>{"fra/Close=Fermer/F@80000", "fra/Help=Aide/@" + today,
                                      "fra/New=Nouveau/N@" + today, "fra/Open=Ouvrir/O@80000",
                                      "fra/Print=Imprimer/I@80000", "fra/Save=Sauver/@80000", "fra/help=aide/@80000"}));
}

TEST_F(Sync, CancelKeepsTheConflictsButNotTheFills) {
  rt::TestDriver d;
  start(d);
  d.window(kDiffTitle).press(S::CANCELBUTTON);
  EXPECT_TRUE(d.finished());
  // Fills and additions are written before the conflicts are shown.
  EXPECT_EQ(LangFileQueue[3].REPLACEMENT, "Ouvrir");
  EXPECT_EQ(LangFileQueue[0].REPLACEMENT, "Clore");
  const auto rows = zltatest::DictionaryFile::dump();
  // The five rows from the setup plus the added Help and New.
  EXPECT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], "fra/Close=Fermer/F@80000");
  // Print stays blank in the dictionary, since its conflict was cancelled.
  EXPECT_EQ(rows[4], "fra/Print=/@80000");
}

TEST_F(Sync, AllRowsRemovedSaysThereIsNothingToDo) {
  rt::TestDriver d;
  start(d);
  auto w = d.window(kDiffTitle);
  // Close is removed. Print then becomes row 1, is moved to LIST2 and is removed from there, which
  // leaves both lists empty.
  w.selectRow(S::LIST1, 1);
  w.press(S::REMOVELEFT);
  w.selectRow(S::LIST1, 1);
  w.press(S::ADDRIGHT);
  w.selectRow(S::LIST2, 1);
  w.press(S::REMOVERIGHT);
  EXPECT_EQ(w.rows(S::LIST1) + w.rows(S::LIST2), 0);
  w.press(S::OKBUTTON);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "There are no translation differences to syncronize.");
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  // Close keeps "Clore" because its conflict was dropped, not resolved.
  EXPECT_EQ(LangFileQueue[0].REPLACEMENT, "Clore");
}

TEST_F(Sync, NothingHappensWithoutCodeFileOrDictionary) {
  struct Case {
    const char* name;
    std::string language;
    long loaded, assigned;
  };
  const std::vector<std::string> before = zltatest::DictionaryFile::dump();
  // Each case lacks one precondition; all three globals are set on every pass so that no case
  // inherits the previous one's state.
  for (const Case& c :
       {Case{"blank code", "", 1, 1}, Case{"no language file", "fra", 0, 1}, Case{"no dictionary", "fra", 1, 0}}) {
    SCOPED_TRACE(c.name);
    G().SLANGUAGE = c.language;
    G().LOADED = c.loaded;
    G().DICTASSIGNED = c.assigned;
    rt::TestDriver d;
    d.start([] { SyncDictionary(); });
    ASSERT_TRUE(d.boxOpen());
    // The message text is checked only for the blank code.
    if (c.language.empty()) {
      EXPECT_EQ(d.box().text, "Please select a langauge from the language selection menu item.");
      EXPECT_EQ(d.box().caption, rt::Opt("No Language Code Selected"));
    }
    d.answer(rt::button::OK);
    EXPECT_TRUE(d.finished());
    EXPECT_FALSE(d.hasWindow(kDiffTitle));
    EXPECT_EQ(zltatest::DictionaryFile::dump(), before);
    // Open stays blank, which shows that not even the fills ran.
    EXPECT_EQ(LangFileQueue[3].REPLACEMENT, "");
    EXPECT_EQ(G().CHANGED, 0);
  }
}

}  // namespace
}  // namespace zlta
