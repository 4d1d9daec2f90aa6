// The language-file browse model: the filters, edits mirrored into the full
// copy, Apply and the frame's save while filtered, the change form and the
// walk through untranslated entries.
#include "editor/langbrowse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/startup.h"
#include "editor/zlta.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

// Builds a queue entry whose ICON is given directly rather than derived from the type name, so the
// fixture can pair a type such as "TIP" with code 6. LUHOTKEY keeps its default value.
LangFileEntry entry(std::string lu, std::string rep, long icon, std::string type, std::string rh = "") {
  LangFileEntry e;
  e.LOOKUP = std::move(lu);
  e.REPLACEMENT = std::move(rep);
  e.REPHOTKEY = std::move(rh);
  e.ICON = icon;
  e.ENTRYTYPE = std::move(type);
  return e;
}

// Each test starts with six entries, three of them with a blank replacement, sorted by lookup and
// marked as loaded, and with the browse already open. Opening fills SavLangFileQueue with the full
// copy, which the edit tests check through saved().
class LangBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LangFileQueue = {
        entry("Open", "Ouvrir", 3, "MENUITEM"),   entry("Cancel", "", 1, "String"),
        entry("Save the file", "", 6, "TIP"),     entry("Close", "Fermer", 6, "TIP"),
        entry("Apply", "Appliquer", 1, "String"), entry("Title", "", 7, "WINTITLE"),
    };
    // Leaves the lookup order Apply, Cancel, Close, Open, Save the file, Title, which the row
    // indexes used in the tests below rely on.
    SortLangFileQueue();  // as the load leaves it
    G().LOADED = 1;
    browse.open();
  }
  void TearDown() override {
    // Closes the browse only if it is still the registered one. Tests that call browse.close()
    // themselves are therefore not closed a second time.
    if (OpenLangFileBrowse() == &browse) browse.close();
  }
  // Reads the live queue, which holds only the rows that pass the filter while one is on.
  std::vector<std::string> lookups() const {
    std::vector<std::string> r;
    for (const auto& e : LangFileQueue) r.push_back(e.LOOKUP);
    return r;
  }
  // Searches the full copy rather than the shown rows, so it can see edits made through a filtered
  // view. It gives nullptr once an entry has been deleted.
  const LangFileEntry* saved(const std::string& lu) const {
    for (const auto& e : SavLangFileQueue)
      if (e.LOOKUP == lu) return &e;
    return nullptr;
  }
  zltatest::Scratch scratch;
  LangFileBrowse browse;
};

// The full copy keeps the sorted order: the first entry is Apply and the last is Title.
TEST_F(LangBrowseTest, OpenCopiesSortedAndMarksOpen) {
  EXPECT_EQ(G().EDITLANGOPEN, 1);
  ASSERT_EQ(SavLangFileQueue.size(), 6u);
  EXPECT_EQ(SavLangFileQueue.front().LOOKUP, "Apply");
  EXPECT_EQ(SavLangFileQueue.back().LOOKUP, "Title");
  EXPECT_FALSE(browse.filtered);
}

// Each case sets the display code and the text, then refilters from the full copy, which stays at
// six entries throughout. Code 6 keeps the two icon-6 rows. Any text matches case-insensitively,
// so "ferm" finds Close through "Fermer". Code 9 leaves an empty list, and code 0 with no text
// brings back all six.
TEST_F(LangBrowseTest, FiltersTable) {
  struct Case {
    long type;
    std::string text;
    std::vector<std::string> want;  // sorted by lookup
  } cases[] = {
      {6, "", {"Close", "Save the file"}},
      {0, "string", {"Apply", "Cancel"}},  // the type name is searched, whatever type is shown
      {7, "STRING", {"Apply", "Cancel"}},
      {3, "sTrInG", {"Apply", "Cancel"}},
      {0, "ferm", {"Close"}},
      {9, "", {}},
      {0, "", {"Apply", "Cancel", "Close", "Open", "Save the file", "Title"}},
  };
  for (const Case& c : cases) {
    browse.itemToShow = c.type;
    browse.filter = c.text;
    browse.applyFilters();
    EXPECT_EQ(lookups(), c.want) << c.type << " '" << c.text << "'";
    EXPECT_EQ(SavLangFileQueue.size(), 6u);
  }
  EXPECT_FALSE(browse.filtered);  // the last case cleared it
}

TEST_F(LangBrowseTest, TypeCodeIsNotSearchedAsText) {
  // The numeric code is not part of the searched text, so a digit finds
  // nothing unless a text field holds it.
  browse.itemToShow = 0;
  EXPECT_FALSE(browse.filterOn("6"));
}

// filterOn reports the miss by returning false. It then clears the text and the filtered flag, so
// the queue is back to all six rows.
TEST_F(LangBrowseTest, FilterThatMatchesNothingIsSwitchedOff) {
  browse.itemToShow = 0;
  EXPECT_FALSE(browse.filterOn("nothing like it"));
  EXPECT_TRUE(browse.filter.empty());
  EXPECT_FALSE(browse.filtered);
  EXPECT_EQ(LangFileQueue.size(), 6u);
}

// sort(2) orders the rows by replacement, so the three blank replacements come before "Appliquer",
// "Fermer" and "Ouvrir". sort(1) returns to lookup order.
TEST_F(LangBrowseTest, SortOrders) {
  browse.sort(2);
  EXPECT_EQ(LangFileQueue[0].REPLACEMENT, "");
  EXPECT_EQ(LangFileQueue.back().REPLACEMENT, "Ouvrir");
  browse.sort(1);
  EXPECT_EQ(lookups().front(), "Apply");
}

// Rows are 0-based indexes into the filtered queue, and column 3 is the replacement. Accepting
// "Fermer" on Close, which equals the stored text, leaves CHANGED at 0. The next accept on row 1
// writes the new text to the entry in both queues.
TEST_F(LangBrowseTest, EditInPlaceChangesBothQueuesOnlyOnRealDifference) {
  browse.filterOn("tip");
  ASSERT_EQ(lookups(), (std::vector<std::string>{"Close", "Save the file"}));
  browse.beginEdit(0, 3);
  browse.acceptEdit("Fermer");  // the same text
  EXPECT_EQ(G().CHANGED, 0);
  browse.beginEdit(1, 3);
  browse.acceptEdit("Enregistrer le fichier");
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_EQ(LangFileQueue[1].REPLACEMENT, "Enregistrer le fichier");
  EXPECT_EQ(saved("Save the file")->REPLACEMENT, "Enregistrer le fichier");
  // Column 4 is the replacement hot key. Only the first character of the accepted text is kept, so
  // "Ex" is stored as "E".
  browse.beginEdit(1, 4);
  browse.acceptEdit("Ex");
  EXPECT_EQ(saved("Save the file")->REPHOTKEY, "E");
}

// cancelEdit stands in for choosing a new row, so the accept that follows has no edit to store.
// Column 1 cannot be edited at all, so beginEdit leaves editing() false.
TEST_F(LangBrowseTest, NewSelectionBeforeAcceptKeepsOldValue) {
  browse.beginEdit(0, 3);
  browse.cancelEdit();
  browse.acceptEdit("changed");
  EXPECT_EQ(LangFileQueue[0].REPLACEMENT, "Appliquer");
  EXPECT_EQ(G().CHANGED, 0);
  browse.beginEdit(0, 1);  // not an editable column
  EXPECT_FALSE(browse.editing());
}

// remove() deletes the entry from the shown rows and from the full copy, and sets CHANGED.
TEST_F(LangBrowseTest, DeleteAndDictionaryReachTheFullCopy) {
  browse.filterOn("tip");
  browse.remove(0);  // Close
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_EQ(SavLangFileQueue.size(), 5u);
  EXPECT_EQ(saved("Close"), nullptr);
  // After the removal, row 0 of the filtered queue is Save the file, and the dictionary text
  // reaches that entry in the full copy.
  browse.takeFromDictionary(0, "Enregistrer", "E");
  EXPECT_EQ(saved("Save the file")->REPLACEMENT, "Enregistrer");
  // Closing puts the five remaining entries back in LangFileQueue, empties the copy and clears
  // EDITLANGOPEN.
  browse.close();
  EXPECT_EQ(LangFileQueue.size(), 5u);
  EXPECT_TRUE(SavLangFileQueue.empty());
  EXPECT_EQ(G().EDITLANGOPEN, 0);
}

// The writer callback sees all six entries even though only two are shown. A successful write
// clears CHANGED and resets the display code to 0. When the writer returns false, apply() also
// returns false and CHANGED stays 1.
TEST_F(LangBrowseTest, ApplyWhileFilteredWritesEveryEntry) {
  browse.itemToShow = 6;
  browse.applyFilters();
  G().CHANGED = 1;
  std::size_t written = 0;
  EXPECT_TRUE(browse.apply([&] {
    written = LangFileQueue.size();
    return true;
  }));
  EXPECT_EQ(written, 6u);
  EXPECT_EQ(G().CHANGED, 0);
  EXPECT_EQ(browse.itemToShow, 0);
  G().CHANGED = 1;
  EXPECT_FALSE(browse.apply([] { return false; }));
  EXPECT_EQ(G().CHANGED, 1);
}

// After registration, the frame's writeLangFile runs against the full queue while the browse is
// filtered. The writer therefore counts 6 although only the 2 "string" rows are shown.
TEST_F(LangBrowseTest, FrameSaveWhileBrowseFilteredWritesEveryEntry) {
  std::size_t written = 0;
  FrameProcedures p;
  p.writeLangFile = [&] { written = LangFileQueue.size(); };
  RegisterLangBrowseProcedures(p);
  browse.filterOn("string");
  ASSERT_EQ(LangFileQueue.size(), 2u);
  p.writeLangFile();
  EXPECT_EQ(written, 6u);
  browse.close();
  EXPECT_EQ(LangFileQueue.size(), 6u);
}

// Form 0 edits Apply. Changing only the hot key counts as a change: afterEvent enables Undo, and
// ok() stores the key in both queues and sets CHANGED.
TEST_F(LangBrowseTest, ChangeFormHotKeyAloneUndoAndCancel) {
  {
    LangEntryForm f(0);  // Apply / Appliquer
    f.buffer.REPHOTKEY = "A";
    f.afterEvent();
    EXPECT_TRUE(f.undoEnabled());
    f.ok();
    EXPECT_EQ(LangFileQueue[0].REPHOTKEY, "A");
    EXPECT_EQ(saved("Apply")->REPHOTKEY, "A");
    EXPECT_EQ(G().CHANGED, 1);
  }
  G().CHANGED = 0;
  // A 255-character replacement ending in 'z' shows that undo gives back the whole original text,
  // down to its last character.
  std::string longRep(255, 'x');
  longRep[254] = 'z';
  LangFileQueue[1].REPLACEMENT = longRep;
  {
    LangEntryForm f(1);
    f.buffer.REPLACEMENT = "short";
    f.afterEvent();
    f.undo();
    EXPECT_EQ(f.buffer.REPLACEMENT, longRep);
    EXPECT_FALSE(f.undoEnabled());
    f.buffer.REPLACEMENT = "other";
    f.afterEvent();
    // After cancel(), the form has nothing left to store, so the ok() that follows leaves the
    // entry and CHANGED untouched.
    f.cancel();
    f.ok();  // nothing left to store
    EXPECT_EQ(LangFileQueue[1].REPLACEMENT, longRep);
    EXPECT_EQ(G().CHANGED, 0);
  }
}

// Positions are 1-based. start() stops at the first blank replacement, Cancel at 2. next() stores
// the buffer into the entry in both queues, then moves on to the next blank entry: 5, then 6. At
// the last entry next is disabled and does not move. Since Cancel has been filled, previous() from
// 5 finds no blank entry before it and drops to 1. stop() reloads the buffer from the entry and
// drops the typed text.
TEST_F(LangBrowseTest, AutoEditStopsAtBlankReplacements) {
  // In lookup order: Apply, Cancel(blank), Close, Open, Save the file(blank), Title(blank).
  AutoEditWalk w;
  w.start();
  EXPECT_EQ(w.position(), 2u);
  EXPECT_EQ(w.count(), 6u);
  EXPECT_TRUE(w.previousEnabled());
  w.buffer.REPLACEMENT = "Annuler";
  w.next();
  EXPECT_EQ(LangFileQueue[1].REPLACEMENT, "Annuler");
  EXPECT_EQ(saved("Cancel")->REPLACEMENT, "Annuler");
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_EQ(w.position(), 5u);
  w.next();
  EXPECT_EQ(w.position(), 6u);
  EXPECT_FALSE(w.nextEnabled());
  w.next();
  EXPECT_EQ(w.position(), 6u);
  w.previous();
  EXPECT_EQ(w.position(), 5u);
  w.previous();  // nothing blank before: down to the first
  EXPECT_EQ(w.position(), 1u);
  EXPECT_FALSE(w.previousEnabled());
  w.buffer.REPLACEMENT = "typed then stopped";
  w.stop();
  EXPECT_EQ(w.buffer.REPLACEMENT, "Appliquer");
  EXPECT_EQ(LangFileQueue[0].REPLACEMENT, "Appliquer");
}

// With every replacement filled, start() goes to the last entry and stores nothing. With an empty
// queue, start() has to end at position 0 with both directions disabled. The following calls then
// leave CHANGED at 0.
TEST_F(LangBrowseTest, AutoEditAllFilledAndEmpty) {
  for (auto& e : LangFileQueue) e.REPLACEMENT = "x";
  AutoEditWalk w;
  w.start();
  EXPECT_EQ(w.position(), 6u);
  EXPECT_FALSE(w.nextEnabled());
  EXPECT_EQ(G().CHANGED, 0);
  LangFileQueue.clear();
  AutoEditWalk empty;
  empty.start();  // must end
  EXPECT_EQ(empty.position(), 0u);
  EXPECT_FALSE(empty.nextEnabled());
  EXPECT_FALSE(empty.previousEnabled());
  empty.next();
  empty.previous();
  empty.stop();
  EXPECT_EQ(G().CHANGED, 0);
}

}  // namespace
}  // namespace zlta
