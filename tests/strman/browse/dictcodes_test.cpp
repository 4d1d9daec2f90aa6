// The dictionary browse (one language at a time, chosen by typing or through
// the code picker, with the free-text filter) and its form, and the
// language-code browse and form (lower-case codes, select and view-only
// calls).
#include <gtest/gtest.h>

#include "resources/zlsmb_dictsetup.h"
#include "resources/zlsmp_windows.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/dictcodes.h"
#include "strman/process/pictures.h"
#include "strman/util/filterwindow.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace BD = zlsmbres::BROWSEDICTFILE;
namespace UD = zlsmbres::UPDATEDICTFILE;
namespace BC = zlsmbres::BROWSECODES;
namespace UC = zlsmbres::UPDATECODES;

// One dictionary row to seed. `added` is stored as a day number, which is why the filter test can
// match the text "80002".
struct Entry {
  const char* language;
  const char* lookup;
  const char* replacement;
  long added;
};

// Adds the dictionary and language-code files to the fixture's scratch files. The seeding and
// read-back helpers open those files through the same Relate/Access objects the procedures use,
// and always close them again, so each procedure opens them itself.
class DictCodesTest : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    // Both names point into the scratch folder, so each test starts with no dictionary and no code
    // file of its own.
    zl::G_DCT = scratch.file("dict.ldf");
    zl::G_COD = scratch.file("CODES.tps");
  }
  // Inserts every entry in the order given; the file's keys, not this order, decide what the
  // browse shows. An ASSERT failing here returns only from this helper, and the test then goes on
  // over a partly seeded file.
  void seedDict(const std::vector<Entry>& entries) {
    ASSERT_EQ(zl::RELATE_DICTFILE->Open(), 0);
    for (const Entry& e : entries) {
      // Readies the record buffer before the fields are set, so nothing from the previous entry is
      // inserted with the next one.
      zl::ACCESS_DICTFILE->PrimeRecord();
      zl::DCT.LANGUAGE = e.language;
      zl::DCT.LOOKUP = e.lookup;
      zl::DCT.REPLACEMENT = e.replacement;
      zl::DCT.ADDED = e.added;
      ASSERT_EQ(zl::ACCESS_DICTFILE->Insert(), 0);
    }
    zl::RELATE_DICTFILE->Close();
  }
  // The same insert loop for the language codes, each given as code and description.
  void seedCodes(const std::vector<std::pair<std::string, std::string>>& codes) {
    ASSERT_EQ(zl::RELATE_CODES->Open(), 0);
    for (const auto& [code, text] : codes) {
      zl::ACCESS_CODES->PrimeRecord();
      zl::COD.COD = code;
      zl::COD.DESCRIPTIONS = text;
      ASSERT_EQ(zl::ACCESS_CODES->Insert(), 0);
    }
    zl::RELATE_CODES->Close();
  }
  // Every dictionary row in LOOKUPKEY order, as language, lookup and replacement. The tests expect
  // that order to be by language, then lookup. An open failure gives an empty list, which the
  // callers' size and index checks then catch.
  std::vector<std::vector<std::string>> dict() {
    std::vector<std::vector<std::string>> out;
    if (zl::RELATE_DICTFILE->Open() != 0) return out;
    // Positions ahead of the first record on the key; each next() loads the following record into
    // DCT until none is left.
    zl::DICTFILE.set(zl::DCT.LOOKUPKEY);
    while (zl::DICTFILE.next())
      out.push_back({zl::DCT.LANGUAGE.clip(), zl::DCT.LOOKUP.clip(), zl::DCT.REPLACEMENT.clip()});
    zl::RELATE_DICTFILE->Close();
    return out;
  }
  // Every code in KCODE order, or an empty list when the file does not open.
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    if (zl::RELATE_CODES->Open() != 0) return out;
    zl::CODES.set(zl::COD.KCODE);
    while (zl::CODES.next()) out.push_back(zl::COD.COD.clip());
    zl::RELATE_CODES->Close();
    return out;
  }
  // Runs the dictionary browse on the driver's thread. `request` is captured by value because the
  // lambda runs after this call returns; 0 opens the plain browse, as every caller here uses.
  void startDict(int request = 0) {
    driver->start([request] {
      cl::globalRequest() = request;
      zl::BrowseDictFile();
    });
  }
  // Codes and entries go in out of order on purpose: fra before deu, eng with no entries at all.
  // Each of fra and deu gets a File and a Save row, with ADDED 80000 to 80003.
  void seedBoth() {
    seedCodes({{"fra", "French"}, {"deu", "German"}, {"eng", "English"}});
    seedDict({{"fra", "File", "Fichier", 80000},
              {"deu", "Save", "Speichern", 80001},
              {"deu", "File", "Datei", 80002},
              {"fra", "Save", "Enregistrer", 80003}});
  }
};

// deu is the lowest language among the entries, so the browse opens on it even though a fra row
// was inserted first. Column 0 is the language, 1 the lookup and 3 the replacement.
TEST_F(DictCodesTest, OpensOnTheLowestLanguageAndFollowsTheTypedOne) {
  seedBoth();
  startDict();
  auto w = driver->window("Browse the DictFile File");
  EXPECT_EQ(rt::clip(w.text(BD::L_LANGUAGE)), "deu");
  EXPECT_EQ(column(w, BD::BROWSE_1, 1), (std::vector<std::string>{"File", "Save"}));
  EXPECT_EQ(column(w, BD::BROWSE_1, 0), (std::vector<std::string>{"deu", "deu"}));
  // Typing a code in the language field re-fills the list with only that language's rows, still in
  // lookup order.
  w.type(BD::L_LANGUAGE, "fra");
  EXPECT_EQ(column(w, BD::BROWSE_1, 3), (std::vector<std::string>{"Fichier", "Enregistrer"}));
  EXPECT_EQ(column(w, BD::BROWSE_1, 0), (std::vector<std::string>{"fra", "fra"}));
  w.press(BD::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// A code exists but the dictionary is empty: the language field stays blank, so the starting
// language comes from the dictionary's rows, not from the code file.
TEST_F(DictCodesTest, EmptyDictionaryOpensBlank) {
  seedCodes({{"deu", "German"}});
  startDict();
  auto w = driver->window("Browse the DictFile File");
  EXPECT_EQ(rt::clip(w.text(BD::L_LANGUAGE)), "");
  EXPECT_EQ(w.rows(BD::BROWSE_1), 0);
  w.press(BD::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// A dictionary written under another password: the box names the password
// as the cause and the procedure ends there, with no browse left open over
// a file that is not open; the dictionary stays as it was.
TEST_F(DictCodesTest, AnotherPasswordsDictionaryEndsTheProcedureSayingSo) {
  // The dictionary is written under one password and then browsed under another. The file's bytes
  // are read in between, so the test can show that the failed open changed nothing.
  scratch.setEnv("ZL_DICT_PASSWORD", "WRITER01");
  seedBoth();
  const std::string before = zltest::ScratchFolder::read(scratch.file("dict.ldf"));
  ASSERT_FALSE(before.empty());
  scratch.setEnv("ZL_DICT_PASSWORD", "READER02");
  startDict();
  ASSERT_TRUE(driver->boxOpen());
  const rt::DialogRequest box = driver->box();
  EXPECT_EQ(box.caption.value_or(""), "Dictionary Password");
  EXPECT_NE(box.text.find("does not open with the dictionary password in force"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(scratch.file("dict.ldf")), std::string::npos) << box.text;
  // Answering OK is the last step of the failed run: the driver must report the procedure
  // finished, with no browse window left.
  driver->answer(rt::button::OK);
  EXPECT_FALSE(driver->boxOpen()) << driver->box().text;
  EXPECT_FALSE(driver->hasWindow("Browse the DictFile File"));
  EXPECT_TRUE(driver->finished());
  EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("dict.ldf")), before);
  // Under its own password it opens as ever.
  scratch.setEnv("ZL_DICT_PASSWORD", "WRITER01");
  // The previous driver has finished, so a fresh one runs the second procedure, this time under
  // the writing password.
  driver = std::make_unique<rt::TestDriver>();
  startDict();
  auto w = driver->window("Browse the DictFile File");
  EXPECT_EQ(column(w, BD::BROWSE_1, 1), (std::vector<std::string>{"File", "Save"}));
  w.press(BD::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// The picker is the SELECTCODES window, not the language-code browse. Closing it leaves both the
// language and the list as they were.
TEST_F(DictCodesTest, PickerChoiceSwitchesTheLanguageAndCancelKeepsIt) {
  seedBoth();
  startDict();
  auto w = driver->window("Browse the DictFile File");
  // Closed without a choice: nothing changes.
  w.press(BD::LOOKUP);
  auto p = driver->window("Browse the Codes File");
  p.press(zlsmpres::SELECTCODES::CLOSE);
  EXPECT_FALSE(driver->hasWindow("Browse the Codes File"));
  EXPECT_EQ(rt::clip(w.text(BD::L_LANGUAGE)), "deu");
  EXPECT_EQ(column(w, BD::BROWSE_1, 3), (std::vector<std::string>{"Datei", "Speichern"}));
  // fra picked (deu, eng, fra in code order).
  w.press(BD::LOOKUP);
  auto p2 = driver->window("Browse the Codes File");
  // Row 3 is fra, because the picker lists deu, eng and fra in code order whatever order they were
  // inserted in.
  p2.selectRow(zlsmpres::SELECTCODES::BROWSE_1, 3);
  p2.press(zlsmpres::SELECTCODES::SELECT_2);
  EXPECT_FALSE(driver->hasWindow("Browse the Codes File"));
  EXPECT_EQ(rt::clip(w.text(BD::L_LANGUAGE)), "fra");
  EXPECT_EQ(column(w, BD::BROWSE_1, 3), (std::vector<std::string>{"Fichier", "Enregistrer"}));
  w.press(BD::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// Each case filters, checks the lookups shown, then presses the button again to turn the filter
// off. The second press must bring back both deu rows, since only the current language is ever
// listed.
TEST_F(DictCodesTest, FilterMatchesTheTextsAndTheStoredDayNumber) {
  seedBoth();
  startDict();
  auto w = driver->window("Browse the DictFile File");
  struct Case {
    const char* text;
    std::vector<std::string> lookups;
  };
  // The date joins the text as the day number it is stored as.
  for (const Case& c : {Case{"speich", {"Save"}}, Case{"80002", {"File"}}, Case{"deufile", {"File"}}}) {
    w.press(BD::FILTERBTN);
    auto fw = driver->window("Filter");
    fw.type(zlsmures::FILTER::TEXT, c.text);
    fw.press(zlsmures::FILTER::OK);
    EXPECT_EQ(column(w, BD::BROWSE_1, 1), c.lookups) << c.text;
    EXPECT_EQ(w.get(BD::FILTERBTN, rt::prop::Text), "&Filter On");
    w.press(BD::FILTERBTN);
    EXPECT_EQ(w.rows(BD::BROWSE_1), 2);
  }
  w.press(BD::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// A new entry is written and listed in key order. A second deu Save is refused: a box is shown,
// and after OK the form stays open for the user to correct or cancel.
TEST_F(DictCodesTest, FormAddsARecordAndRefusesADuplicate) {
  seedBoth();
  startDict();
  auto w = driver->window("Browse the DictFile File");
  w.press(BD::INSERT_2);
  auto f = driver->window(kUpdateDictFile);
  EXPECT_EQ(f.title(), "Adding a DictFile Record");
  f.type(UD::DCT_LANGUAGE, "deu");
  f.type(UD::DCT_LOOKUP, "Edit");
  f.type(UD::DCT_REPLACEMENT, "Bearbeiten");
  f.press(UD::OK);
  EXPECT_FALSE(driver->hasWindow(kUpdateDictFile));
  // Edit sorts before File, so the new row comes first among the deu rows.
  EXPECT_EQ(column(w, BD::BROWSE_1, 1), (std::vector<std::string>{"Edit", "File", "Save"}));

  w.press(BD::INSERT_2);
  auto g = driver->window(kUpdateDictFile);
  g.type(UD::DCT_LANGUAGE, "deu");
  g.type(UD::DCT_LOOKUP, "Save");
  g.press(UD::OK);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  EXPECT_TRUE(driver->hasWindow(kUpdateDictFile));
  driver->window(kUpdateDictFile).press(UD::CANCEL);
  w.press(BD::CLOSE);
  ASSERT_TRUE(driver->finished());
  // The four seeded entries plus Edit; the refused duplicate was not written.
  EXPECT_EQ(dict().size(), 5u);
  EXPECT_EQ(dict()[0], (std::vector<std::string>{"deu", "Edit", "Bearbeiten"}));
}

// Delete asks first: No keeps the record, Yes removes the highlighted one
// and the list shows the others of the language.
TEST_F(DictCodesTest, DeleteAsksAndRemovesTheHighlightedRecord) {
  // Row 2 of the deu list is Save. Answering No must leave both rows; Yes removes only Save, and
  // the fra rows are untouched.
  seedBoth();
  startDict();
  auto w = driver->window("Browse the DictFile File");
  w.selectRow(BD::BROWSE_1, 2);  // deu Save
  w.press(BD::DELETE_2);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().text, "Are you sure you want to delete the highlighted record?");
  driver->answer(rt::button::No);
  EXPECT_EQ(column(w, BD::BROWSE_1, 1), (std::vector<std::string>{"File", "Save"}));
  w.press(BD::DELETE_2);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::Yes);
  EXPECT_EQ(column(w, BD::BROWSE_1, 1), std::vector<std::string>{"File"});
  w.press(BD::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(dict(), (std::vector<std::vector<std::string>>{
                        {"deu", "File", "Datei"}, {"fra", "File", "Fichier"}, {"fra", "Save", "Enregistrer"}}));
}

// Nothing is selected before Change, so the form opens on the first row, deu File. The trailing
// read-back proves that this is the row which moved to eng.
TEST_F(DictCodesTest, FormPicksTheLanguageThroughTheCodesBrowse) {
  seedBoth();
  startDict();
  auto w = driver->window("Browse the DictFile File");
  w.press(BD::CHANGE_2);
  auto f = driver->window(kUpdateDictFile);
  EXPECT_EQ(f.title(), "Changing a DictFile Record");
  f.press(UD::LOOKUP);
  // From the form, the language-code browse opens with its Select button shown. Row 2 is eng in
  // code order.
  auto c = driver->window("Language Codes");
  EXPECT_TRUE(c.visible(BC::SELECT_2));
  c.selectRow(BC::BROWSE_1, 2);  // eng
  c.press(BC::SELECT_2);
  EXPECT_EQ(rt::clip(f.text(UD::DCT_LANGUAGE)), "eng");
  f.press(UD::OK);
  w.press(BD::CLOSE);
  ASSERT_TRUE(driver->finished());
  // deu File became eng File, so in key order deu Save now comes first.
  EXPECT_EQ(dict()[0], (std::vector<std::string>{"deu", "Save", "Speichern"}));
  EXPECT_EQ(dict()[1], (std::vector<std::string>{"eng", "File", "Datei"}));
}

// With request 0 the code browse hides its Select button. The code is typed one character at a
// time in capitals, and the field must end up lower-case.
TEST_F(DictCodesTest, CodeFormLowersWhatIsTyped) {
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseCODES();
  });
  auto w = driver->window("Language Codes");
  EXPECT_FALSE(w.visible(BC::SELECT_2));
  w.press(BC::INSERT_3);
  auto f = driver->window(kUpdateCodes);
  EXPECT_EQ(f.title(), "Adding a Codes Record");
  for (const char* shown : {"E", "EN", "ENU"}) {
    // Each step sets the shown text and posts NewSelection, as a keystroke would, so the lowering
    // runs after each character and not only once at the end.
    f.with([&](rt::Window& win) {
      win.setProp(UC::COD_COD, rt::prop::ScreenText, shown);
      win.post(rt::ev::NewSelection, UC::COD_COD);
    });
  }
  EXPECT_EQ(rt::clip(f.text(UC::COD_COD)), "enu");
  f.type(UC::COD_DESCRIPTIONS, "English (US)");
  f.press(UC::OK);
  EXPECT_EQ(column(w, BC::BROWSE_1), std::vector<std::string>{"enu"});
  w.press(BC::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(codes(), std::vector<std::string>{"enu"});
}

// Under ViewRecord, double-click, Insert and Delete on the list open no form and no box, and the
// code file keeps its single row.
TEST_F(DictCodesTest, ViewOnlyCodesBrowseRunsNoForm) {
  seedCodes({{"deu", "German"}});
  driver->start([] {
    cl::globalRequest() = cl::ViewRecord;
    zl::BrowseCODES();
  });
  auto w = driver->window("Language Codes");
  w.doubleClick(BC::BROWSE_1, 1);
  w.pressKey(BC::BROWSE_1, rt::key::Insert);
  w.pressKey(BC::BROWSE_1, rt::key::Delete);
  EXPECT_FALSE(driver->hasWindow(kUpdateCodes));
  EXPECT_FALSE(driver->boxOpen());
  w.press(BC::CLOSE);
  EXPECT_TRUE(driver->finished());
  EXPECT_EQ(codes(), std::vector<std::string>{"deu"});
}

}  // namespace
}  // namespace zlbtest
