// The control property editor: hot keys, the rows it lists and their
// filters, dictionary look-ups and synchronisation, saving into the control
// file, and the edit window driven as a user would.
#include "library/control_property_editor.h"
#include "library/dictionary_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "library/locale_picture_engine.h"
#include "library/procedure_controller.h"
#include "library/translation_files.h"
#include "platform/classlib/errorclass.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "resources/zlctl_propeditor.h"
#include "tests/support/scratch.h"

namespace {

namespace FEQ {
constexpr int OPEN = 1, NAME = 2, DATE = 3, SAVE = 4;
}
namespace EDIT = zlctlres::EDIT;

TEST(EditorHotKeys, GetAndPutHotKey) {
  zl::ZLCTLEDITCT ed;
  struct Get {
    const char* text;
    int result;
    const char* after;
    const char* hot;
  };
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

// A procedure "UpdateName" whose window has been translated into French once
// (its defaults are recorded), an editor over its controller, and a
// dictionary with 'Open' -> 'Ouvrir'.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    german.INIT(1031, 0, 0);
    errors.Init();
    errors.SetProcedureName("UpdateName");
    w.add(FEQ::OPEN, rt::ctl::Button, "&Open");
    w.add(FEQ::NAME, rt::ctl::Prompt, "&Name:");
    w.add(FEQ::DATE, rt::ctl::Entry, "@d6");
    w.add(FEQ::SAVE, rt::ctl::Button, "Save");
    w.setProp(FEQ::SAVE, rt::prop::Tip, "Saves it");
    writeControlRow("fra", "?NAME", rt::prop::Text, "&Nom:");
    ctl.INIT("", "enu", &errors, nullptr, nullptr, &german, 0);
    ctl.INITPROCEDURE(std::nullopt, std::string("fra"));
    ctl.ADDEQUATE("", 0, "");
    ctl.ADDEQUATE("", FEQ::OPEN, "?Open");
    ctl.ADDEQUATE("", FEQ::NAME, "?Name");
    ctl.ADDEQUATE("", FEQ::DATE, "?Date");
    ctl.ADDEQUATE("", FEQ::SAVE, "?Save");
    ctl.TRANSLATE(w);
    ed.INIT(ctl);
    addDictionary("fra", "Open", "O", "Ouvrir", "O");
  }
  void TearDown() override {
    ed.KILL();
    ctl.KILL();
    errors.SetProcedureName();
  }
  static void writeControlRow(const std::string& lang, const std::string& equate, int property,
                              const std::string& value) {
    rt::File f(zl::ctlFileDecl());
    std::string owner = " ";
    f.setName("ZL_Ctl.tps");
    f.setOwner(&owner);
    if (!f.open(rt::ReadWrite | rt::DenyNone)) {
      ASSERT_TRUE(f.create());
      ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyNone));
    }
    f.clear();
    f.setText("_IR:LANGUAGE", lang);
    f.setText("_IR:PROCNAME", "UpdateName");
    f.setText("_IR:EQUATENAME", equate);
    f.setNumber("_IR:PROPERTY", property);
    f.setText("_IR:REPLACEMENT", value);
    ASSERT_TRUE(f.add());
    f.close();
  }
  void addDictionary(const std::string& lang, const std::string& lookup, const std::string& luHot,
                     const std::string& repl, const std::string& repHot) {
    ASSERT_TRUE(ed.openDictionary()) << zl::lastFileOpenLog();
    rt::File& d = *ed.DICTFILE;
    d.clear();
    d.setText("DCT:LANGUAGE", lang);
    d.setText("DCT:LOOKUP", lookup);
    d.setText("DCT:LUHOTKEY", luHot);
    d.setText("DCT:REPLACEMENT", repl);
    d.setText("DCT:REPHOTKEY", repHot);
    ASSERT_TRUE(d.add());
    ed.closeDictionary();
  }
  // The dictionary's replacement for a lookup ("" when none).
  std::string dictionary(const std::string& lang, const std::string& lookup) {
    rt::File d(zl::dictFileDecl());
    std::string owner = rt::dictionaryPassword();
    d.setName("ZL_Dict.tps");
    d.setOwner(&owner);
    if (!d.open(rt::ReadOnly | rt::DenyNone)) return "(not open)";
    d.setText("DCT:LANGUAGE", lang);
    d.setText("DCT:LOOKUP", lookup);
    std::string r = d.get(d.key("DCT:LOOKUPKEY")) ? rt::clip(d.text("DCT:REPLACEMENT")) : std::string();
    d.close();
    return r;
  }
  // The control file's value ("(none)" when there is no record).
  std::string controlValue(const std::string& lang, const std::string& equate, int property, int user = 0) {
    rt::File f(zl::ctlFileDecl());
    std::string owner = " ";
    f.setName("ZL_Ctl.tps");
    f.setOwner(&owner);
    if (!f.open(rt::ReadOnly | rt::DenyNone)) return "(not open)";
    f.clear();
    f.setText("_IR:LANGUAGE", lang);
    f.setText("_IR:PROCNAME", "UpdateName");
    f.setNumber("_IR:USERCODE", user);
    f.setText("_IR:EQUATENAME", equate);
    f.setNumber("_IR:PROPERTY", property);
    std::string r = f.get(f.key("_IR:CTLKEY")) ? rt::clip(f.text("_IR:REPLACEMENT")) : std::string("(none)");
    f.close();
    return r;
  }
  zl::ZLCTLEDITCT::EditRow* row(const std::string& equate, int property) {
    for (auto& r : ed.rows())
      if (r.EQUATENAME == equate && r.PROPERTY == property) {
        ed.setCurrent(static_cast<std::size_t>(&r - ed.rows().data()));
        return &r;
      }
    return nullptr;
  }

  zltest::WorkFolder scratch;
  zl::ZLPICCT german;
  cl::ErrorClass errors;
  rt::Window w{rt::win::Window, "Update Name"};
  zl::ZLCTLCT ctl;
  zl::ZLCTLEDITCT ed;
};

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
  ed.acceptEdit(*r, "&Nom:", "&Nom:");
  EXPECT_FALSE(r->CHANGED);
  EXPECT_FALSE(ed.CHANGED);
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
  row("?OPEN", rt::prop::Text);
  EXPECT_EQ(ed.GETFROMDICTIONARY(std::string("FRA")), 1);
  auto* r = row("?OPEN", rt::prop::Text);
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
  ed.saveChanges(w, 5);
  EXPECT_EQ(controlValue("fra", "?OPEN", rt::prop::Text, 5), "O&uvrir");
  EXPECT_EQ(controlValue("fra", "?OPEN", rt::prop::Text, 0), "&Ouvrir");
}

// The edit window: start editing the value column of a row, type, accept
// with Enter, save; and leaving with changes asks first.
TEST_F(EditorTest, EditWindowEditsInPlaceAndSaves) {
  rt::TestDriver d;
  int result = -1;
  const long usesBefore = ctl.findProc("UpdateName")->USED;
  ctl.KILL();  // the program's thread sets everything up itself
  d.start([&] {
    errors.SetProcedureName("UpdateName");  // the name stack is the thread's
    ctl.INIT("", "enu", &errors, nullptr, nullptr, &german, 0);
    ctl.INITPROCEDURE(std::nullopt, std::string("fra"));
    ctl.ADDEQUATE("", 0, "");
    ctl.ADDEQUATE("", FEQ::OPEN, "?Open");
    ctl.ADDEQUATE("", FEQ::NAME, "?Name");
    ctl.TRANSLATE(w);
    ed.INIT(ctl);
    result = ed.EDITPROPS(w, "FRA", 0);
    result += 10 * ed.EDITPROPS(w, "FRA", 0);
    errors.SetProcedureName();
  });
  auto e = d.window("Edit Control Properties");
  EXPECT_FALSE(e.enabled(EDIT::SAVEBTN));
  EXPECT_TRUE(e.enabled(EDIT::DICTLOOKUPBTN));
  EXPECT_EQ(e.get(0, rt::prop::StatusText, 1), "fra");
  const int rows = e.rows(EDIT::LIST);
  ASSERT_GE(rows, 3);
  EXPECT_EQ(e.get(0, rt::prop::StatusText, 3), std::to_string(rows));
  // Row 2 is the window title's default; the value column starts an edit.
  e.selectRow(EDIT::LIST, 2);
  EXPECT_EQ(e.get(0, rt::prop::StatusText, 2), "Update Name");
  e.set(EDIT::LIST, rt::prop::Column, "4");
  e.with([](rt::Window& win) { win.alert(rt::key::MouseLeft2, EDIT::LIST); });
  e.pressKey(EDIT::LIST, rt::key::MouseLeft2);
  ASSERT_TRUE(e.visible(EDIT::L_EIPSTR));
  e.type(EDIT::L_EIPSTR, "Modifier le nom");
  EXPECT_FALSE(e.visible(EDIT::L_EIPSTR));
  EXPECT_TRUE(e.enabled(EDIT::SAVEBTN));
  EXPECT_EQ(e.row(EDIT::LIST, 2)[3], "Modifier le nom");
  e.press(EDIT::SAVEBTN);

  // Second call: a change, then Exit and "No" keeps the file as it is.
  e = d.window("Edit Control Properties");
  e.selectRow(EDIT::LIST, 1);
  e.set(EDIT::LIST, rt::prop::Column, "4");
  e.with([](rt::Window& win) { win.alert(rt::key::MouseLeft2, EDIT::LIST); });
  e.pressKey(EDIT::LIST, rt::key::MouseLeft2);
  e.type(EDIT::L_EIPSTR, "Ignored");
  e.press(EDIT::EXITBTN);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Would you like to save changes made?");
  d.answer(rt::button::No);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(controlValue("fra", "", rt::prop::Text), "Modifier le nom");
  EXPECT_EQ(w.title(), "Modifier le nom");
  EXPECT_EQ(controlValue("fra", "?NAME", rt::prop::Text), "&Nom:");
  // Each edit gave back the use it took.
  EXPECT_EQ(ctl.findProc("UpdateName")->USED, usesBefore);
}

// The filter button asks for a text through the "Filter" window and lists
// only the rows holding it; another dictionary that is not one is reported
// and leaves the dictionary buttons disabled.
TEST_F(EditorTest, EditWindowFilterAndAnotherDictionary) {
  {
    std::ofstream junk(scratch.file("notdict.tps"));
    junk << "this is no dictionary\n";
  }
  rt::TestDriver d;
  int result = -1;
  ctl.KILL();
  d.start([&] {
    errors.SetProcedureName("UpdateName");
    ctl.INIT("", "enu", &errors, nullptr, nullptr, &german, 0);
    ctl.INITPROCEDURE(std::nullopt, std::string("fra"));
    ctl.ADDEQUATE("", 0, "");
    ctl.ADDEQUATE("", FEQ::OPEN, "?Open");
    ctl.ADDEQUATE("", FEQ::NAME, "?Name");
    ctl.TRANSLATE(w);
    ed.INIT(ctl);
    result = ed.EDITPROPS(w, "fra", 0);
    errors.SetProcedureName();
  });
  auto e = d.window("Edit Control Properties");
  const int all = e.rows(EDIT::LIST);
  e.press(EDIT::FILTERBTN);
  auto f = d.window("Filter");
  f.type(zlctlres::FILTER::SELF_FILTER, "nom");
  f.press(zlctlres::FILTER::OKBUTTON);
  e = d.window("Edit Control Properties");
  EXPECT_EQ(e.rows(EDIT::LIST), 1);
  EXPECT_EQ(e.get(EDIT::FILTERBTN, rt::prop::Icon), "~Filter.ico");
  e.press(EDIT::FILTERBTN);  // off again
  EXPECT_EQ(e.rows(EDIT::LIST), all);
  EXPECT_EQ(e.get(EDIT::FILTERBTN, rt::prop::Icon), "~FilterOff.ico");

  e.press(EDIT::SELECTDICTBTN);
  d.chooseFile(scratch.file("notdict.tps"));
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "You attempted to open a file that is not a Dictionary file.");
  d.answer(rt::button::OK);
  EXPECT_FALSE(e.enabled(EDIT::DICTLOOKUPBTN));
  EXPECT_FALSE(e.enabled(EDIT::DICTSYNCBTN));

  // A dictionary that another program holds for itself: the runtime's own
  // error text, under the dictionary's caption.
  {
    rt::File held(zl::dictFileDecl());
    std::string owner = rt::dictionaryPassword();
    held.setName(scratch.file("held.ldf"));
    held.setOwner(&owner);
    ASSERT_TRUE(held.create());
    ASSERT_TRUE(held.open(rt::ReadWrite | rt::DenyAll));
    e.press(EDIT::SELECTDICTBTN);
    d.chooseFile(scratch.file("held.ldf"));
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().caption.value_or(""), "Dictionary Open Error");
    EXPECT_FALSE(d.box().text.empty());
    EXPECT_NE(d.box().text, "You attempted to open a file that is not a Dictionary file.");
    d.answer(rt::button::OK);
    EXPECT_FALSE(e.enabled(EDIT::DICTLOOKUPBTN));
    EXPECT_FALSE(e.enabled(EDIT::DICTSYNCBTN));
    held.close();
  }
  e.press(EDIT::EXITBTN);  // nothing changed: no question
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(result, 0);
}

}  // namespace
