// The control property editor: hot keys, the rows it lists and their
// filters, dictionary look-ups and synchronisation, and saving into the
// control file.
#include "library/control_property_editor.h"
#include "library/dictionary_file.h"

#include <gtest/gtest.h>

#include <string>

#include "library/locale_picture_engine.h"
#include "library/procedure_controller.h"
#include "library/translation_files.h"
#include "platform/classlib/errorclass.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "tests/library/control_property_editor_fixture.h"
#include "tests/support/scratch.h"

namespace {

using namespace cpetest;

// Checks the control property editor through its hot-key helpers and through an EditorTest fixture
// that supplies the editor ed, a window w and helpers that find a row, read the dictionary and
// read the control file. fillRows builds the rows from the window, and refill then puts into EDITQ
// the rows that pass a category, a mode and the optional FILTER text. acceptEdit changes one row
// and sets the row's and the editor's CHANGED flags, and saveChanges writes every changed row into
// the control file and retranslates the window. Dictionary look-ups and additions run between
// openDictionary and closeDictionary, and a test reads the dictionary back only after closing it.
TEST(EditorHotKeys, GetAndPutHotKey) {
  zl::ZLCTLEDITCT ed;
  struct Get {
    const char* text;
    int result;
    const char* after;
    const char* hot;
  };
  // GETHOTKEY takes out the one '&' that stands before a character and returns 1 with that
  // character; "&&" is a literal ampersand and stays, and a lone or trailing '&' finds no key.
  // Example: "Fish && &Chips" keeps its "&&", loses the '&' before C and gives "C".
  const Get gets[] = {{"&Open", 1, "Open", "O"}, {"Save &File", 1, "Save File", "F"},
                      {"&", 0, "&", ""},         {"x", 0, "x", ""},
                      {"&&x", 0, "&&x", ""},     {"Fish && &Chips", 1, "Fish && Chips", "C"},
                      {"Open&", 0, "Open&", ""}, {"No hot key", 0, "No hot key", ""}};
  for (const Get& g : gets) {
    std::string text = g.text, hot;
    EXPECT_EQ(ed.GETHOTKEY(text, hot), g.result) << g.text;
    EXPECT_EQ(text, g.after) << g.text;
    EXPECT_EQ(hot, g.hot) << g.text;
  }
  struct Put {
    std::string text;
    const char* hot;
    int result;
    std::string after;
  };
  // PUTHOTKEY puts '&' before the first letter that matches the key, case included, and keeps the
  // length by dropping a trailing blank: the 11 characters of "Save File  " become the 11 of "Save
  // &File ". A lowercase 'f', a blank or a letter not in the text returns 0 and leaves the text as
  // it was.
  const Put puts[] = {{"Save File  ", "F", 1, "Save &File "},
                      {"Save File  ", "f", 0, "Save File  "},
                      {"Save File", "F", 0, "Save File"},  // no room for the '&'
                      {"Save File  ", " ", 0, "Save File  "},
                      {"Save File  ", "Z", 0, "Save File  "}};
  for (const Put& p : puts) {
    std::string text = p.text;
    EXPECT_EQ(ed.PUTHOTKEY(text, p.hot), p.result) << p.text << "/" << p.hot;
    EXPECT_EQ(text, p.after) << p.text << "/" << p.hot;
  }
}

TEST_F(EditorTest, RowsShowValuesThenDefaultsWithCategoriesAndColours) {
  ed.fillRows(w);
  ASSERT_GE(ed.rows().size(), 5u);
  const auto& first = ed.rows()[0];
  EXPECT_EQ(first.EQUATENAME, "?NAME");
  EXPECT_EQ(first.REPLACEMENT, "&Nom:");
  EXPECT_EQ(first.ICON, zl::editcat::Prompt);
  EXPECT_EQ(first.FG, 0);
  EXPECT_EQ(first.BG, 0x80000005L);
  struct Case {
    const char* equate;
    int property;
    int icon;
    const char* name;
  };
  const Case cases[] = {{"", rt::prop::Text, zl::editcat::WinTitle, "Text"},
                        {"?OPEN", rt::prop::Text, zl::editcat::Prompt, "Text"},
                        {"?DATE", rt::prop::Text, zl::editcat::Picture, "Picture"},
                        {"?SAVE", rt::prop::Tip, zl::editcat::Tip, "Tip"}};
  for (const Case& c : cases) {
    auto* r = row(c.equate, c.property);
    ASSERT_NE(r, nullptr) << c.equate;
    EXPECT_EQ(r->ICON, c.icon) << c.equate;
    EXPECT_EQ(r->PROPERTYNAME, c.name) << c.equate;
    EXPECT_EQ(r->REPLACEMENT, zl::kNoReplacement) << c.equate;
    EXPECT_EQ(r->FG, 0x0000FF) << c.equate;  // no value: red
  }
  // Only one row for a property that has both a value and a default.
  int names = 0;
  for (const auto& r : ed.rows()) names += r.EQUATENAME == "?NAME" && r.PROPERTY == rt::prop::Text;
  EXPECT_EQ(names, 1);
}

TEST_F(EditorTest, ListFiltersCombine) {
  ed.fillRows(w);
  // Each count rebuilds EDITQ with refill: show picks a category (0 for all), and mode picks all
  // rows (0), rows without a value (1) or changed rows (2).
  auto count = [&](int show, int mode) {
    ed.refill(show, mode);
    return ed.EDITQ().size();
  };
  const std::size_t all = ed.rows().size();
  EXPECT_EQ(count(0, 0), all);
  EXPECT_EQ(count(zl::editcat::Tip, 0), 1u);
  EXPECT_EQ(count(0, 1), all - 1);  // every row but ?NAME has no value
  EXPECT_EQ(count(0, 2), 0u);
  ed.acceptEdit(*row("?SAVE", rt::prop::Tip), "Enregistre", zl::kNoReplacement);
  EXPECT_EQ(count(0, 2), 1u);
  ed.FILTER = "nom";
  ed.FILTERON = true;
  EXPECT_EQ(count(0, 0), 1u);  // any column, any case
  ed.FILTER = "text";
  EXPECT_EQ(count(zl::editcat::Prompt, 0), 3u);  // the prompt and the two buttons
  ed.FILTERON = false;
  EXPECT_EQ(count(0, 0), all);
}

TEST_F(EditorTest, EditsThatClearAValueMarkItChanged) {
  ed.fillRows(w);
  auto* r = row("?NAME", rt::prop::Text);
  // An edit whose text equals the previous value given as the third argument leaves both CHANGED
  // flags clear.
  ed.acceptEdit(*r, "&Nom:", "&Nom:");
  EXPECT_FALSE(r->CHANGED);
  EXPECT_FALSE(ed.CHANGED);
  // An empty text, "0" and blanks all count as clearing; the row's CHANGED flag and value are
  // reset before each so that every case is checked on its own.
  for (const char* cleared : {"", "0", "   "}) {
    r->CHANGED = false;
    r->REPLACEMENT = "&Nom:";
    ed.acceptEdit(*r, cleared, "&Nom:");
    EXPECT_EQ(r->REPLACEMENT, zl::kNoReplacement);
    EXPECT_TRUE(r->CHANGED);
    EXPECT_EQ(r->FG, 0x008000);  // changed: green
  }
  EXPECT_TRUE(ed.CHANGED);
}

TEST_F(EditorTest, DictionaryLookUpPutsTheHotKeyBack) {
  ed.fillRows(w);
  ASSERT_TRUE(ed.openDictionary());
  // row() is called here for the row it makes current: the next GETFROMDICTIONARY acts on ?OPEN,
  // as the checks after it show.
  row("?OPEN", rt::prop::Text);
  EXPECT_EQ(ed.GETFROMDICTIONARY(std::string("FRA")), 1);
  auto* r = row("?OPEN", rt::prop::Text);
  // The entry for "Open" is "Ouvrir", and the source's hot key O is put back before the first O,
  // giving "&Ouvrir".
  EXPECT_EQ(r->REPLACEMENT, "&Ouvrir");
  EXPECT_TRUE(r->CHANGED);
  // No entry: nothing found, nothing changed.
  auto* save = row("?SAVE", rt::prop::Text);
  EXPECT_EQ(ed.GETFROMDICTIONARY(std::string("fra")), 0);
  EXPECT_EQ(save->REPLACEMENT, zl::kNoReplacement);
  // A picture without an entry gets the locale's picture.
  auto* date = row("?DATE", rt::prop::Text);
  EXPECT_EQ(ed.GETFROMDICTIONARY(std::string("fra")), 1);
  EXPECT_EQ(date->REPLACEMENT, rt::clip(german.TRANSLATEPICTURE("@d6")));
  EXPECT_TRUE(date->CHANGED);
}

TEST_F(EditorTest, AddingToTheDictionarySkipsNonTextsAndNeverOverwrites) {
  ed.fillRows(w);
  ASSERT_TRUE(ed.openDictionary());
  row("?SAVE", rt::prop::Text);
  // None of these may be stored: had one been, the later "&Enregistrer" could not have replaced it
  // under "Save".
  for (const char* skipped : {"", zl::kNoReplacement, "  42 "}) ed.ADDTODICTIONARY(skipped, "fra");
  row("?OPEN", rt::prop::Text);
  ed.ADDTODICTIONARY("Autre", "fra");  // 'Open' already has an entry
  row("?SAVE", rt::prop::Text);
  ed.ADDTODICTIONARY("&Enregistrer", "fra");
  ed.closeDictionary();
  EXPECT_EQ(dictionary("fra", "Open"), "Ouvrir");
  EXPECT_EQ(dictionary("fra", "Save"), "Enregistrer");  // stored without its '&'
}

TEST_F(EditorTest, SynchronisingFillsFoundRowsAndAddsTheOthers) {
  ed.fillRows(w);
  row("?SAVE", rt::prop::Tip)->REPLACEMENT = "Enregistre-le";
  ed.refill(0, 0);
  // ?OPEN has an entry and is filled from it; ?NAME and the tip have values and no entries, so
  // they are added, "&Nom:" losing its '&'.
  ed.SYNCDICTFILE("FRA");
  EXPECT_EQ(row("?OPEN", rt::prop::Text)->REPLACEMENT, "&Ouvrir");
  ed.closeDictionary();
  EXPECT_EQ(dictionary("fra", "Saves it"), "Enregistre-le");
  EXPECT_EQ(dictionary("fra", "Name:"), "Nom:");
  EXPECT_EQ(dictionary("fra", "Update Name"), "");  // no value: nothing to add
}

TEST_F(EditorTest, SavingStoresEveryChangedRowAndRetranslates) {
  ed.fillRows(w);
  ed.acceptEdit(*row("?OPEN", rt::prop::Text), "&Ouvrir", zl::kNoReplacement);
  ed.acceptEdit(*row("?NAME", rt::prop::Text), "", "&Nom:");
  ed.refill(zl::editcat::Tip, 0);  // the changed rows are not listed; they are saved all the same
  ed.saveChanges(w, 0);
  EXPECT_EQ(controlValue("fra", "?OPEN", rt::prop::Text), "&Ouvrir");
  EXPECT_EQ(controlValue("fra", "?NAME", rt::prop::Text), "");  // cleared: stored blank
  EXPECT_EQ(w.prop(FEQ::OPEN, rt::prop::Text), "&Ouvrir");
  // The cleared prompt falls back to string translation of its source.
  EXPECT_EQ(w.prop(FEQ::NAME, rt::prop::Text), "&Name:");
  // A user's own value goes under the user's code.
  ed.acceptEdit(*row("?OPEN", rt::prop::Text), "O&uvrir", "&Ouvrir");
  // With user code 5 the new value is read back under 5, while code 0 still holds the first save.
  ed.saveChanges(w, 5);
  EXPECT_EQ(controlValue("fra", "?OPEN", rt::prop::Text, 5), "O&uvrir");
  EXPECT_EQ(controlValue("fra", "?OPEN", rt::prop::Text, 0), "&Ouvrir");
}

}  // namespace
