// The language-file browse and its form: the entry-type option and the
// "no replacement" box narrowing the list, the column header, the picture
// button (enabled for picture entries only, translating with the stored
// settings) and the form's accelerator-key controls by type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <tuple>

#include "library/locale_picture_engine.h"
#include "platform/core/ini.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/ltf.h"
#include "strman/util/filterwindow.h"
#include "strman/util/forms.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace BT = zlsmbres::BROWSELTF;
namespace UT = zlsmbres::UPDATELTF;

// Radios of the browse's option, in window order.
constexpr int kAll = BT::TYPE_FIRST, kPicture = BT::TYPE_FIRST + 1, kString = BT::TYPE_FIRST + 2,
              kText = BT::TYPE_FIRST + 4;

// SetUp points ZL_CONFIG_DIR at the scratch folder, so settings the program writes land there.
// TearDown removes the variable before the base teardown, so later tests do not pick up this
// folder. langFile is the language file that seed writes and start passes to the browse.
class BrowseLTFTest : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    setenv("ZL_CONFIG_DIR", scratch.path().c_str(), 1);
    langFile = scratch.file("project.tlf");
  }
  void TearDown() override {
    unsetenv("ZL_CONFIG_DIR");
    BrowseFixture::TearDown();
  }
  // Entries: lookup, replacement, type.
  void seed(const std::vector<std::tuple<std::string, std::string, std::string>>& entries) {
    rt::File f(zl::langFileDecl());
    ASSERT_TRUE(openFile(f, langFile));
    for (auto& [lookup, repl, type] : entries) {
      f.clear();
      f.setText("LOOKUP", lookup);
      f.setText("REPLACEMENT", repl);
      f.setText("ENTRYTYPE", type);
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  void start(int request = 0) {
    // The name is copied into the lambda, so the started program holds its own string rather than
    // a reference into the fixture.
    std::string name = langFile;
    driver->start([request, name] {
      zl::PRO.RESOURCEFILENAME = name;
      cl::globalRequest() = request;
      zl::BrowseLTF();
    });
  }
  std::string langFile;
};

// Matching on type is exact: the "PICTURE" row (@S20) is not listed under Picture, but "All" shows
// it. The no-replacement box keeps only blank replacements, so under "All" it drops @N10 and
// Close.
TEST_F(BrowseLTFTest, EntryTypeAndNoReplacementNarrowTheList) {
  seed({{"@D1", "", "Picture"},
        {"@N10", "@N-10", "Picture"},
        {"@S20", "", "PICTURE"},
        {"Close", "Schliessen", "Text"},
        {"Open", "", "String"},
        {"Tip", "", "Tooltip"}});
  start();
  auto w = driver->window("Browse the Language Translation File");
  EXPECT_EQ(column(w, BT::BROWSE_1), (std::vector<std::string>{"@D1", "@N10", "@S20", "Close", "Open", "Tip"}));
  EXPECT_EQ(w.get(BT::BROWSE_1, rt::proplist::Header, 1), "All Source Strings");

  struct Case {
    int radio;
    bool empty;
    std::vector<std::string> rows;
    const char* header;
  };
  // Each case sets the box first and then the radio, and the list must reflect both together. For
  // example, Text with the box ticked is empty, because its only row, Close, has a replacement.
  const Case cases[] = {
      {kPicture, false, {"@D1", "@N10"}, "Clarion Picture Tokens"},
      {kPicture, true, {"@D1"}, "Clarion Picture Tokens"},
      {kString, true, {"Open"}, "Strings"},
      {kText, true, {}, "Text"},
      {kText, false, {"Close"}, "Text"},
      {kAll, true, {"@D1", "@S20", "Open", "Tip"}, "All Source Strings"},
      {kAll, false, {"@D1", "@N10", "@S20", "Close", "Open", "Tip"}, "All Source Strings"},
  };
  for (const Case& c : cases) {
    w.check(BT::L_EMPTY, c.empty);
    w.chooseRadio(c.radio);
    EXPECT_EQ(column(w, BT::BROWSE_1), c.rows) << c.radio << " " << c.empty;
    // The header of column 1 follows the chosen type, and this holds whatever the box shows.
    EXPECT_EQ(w.get(BT::BROWSE_1, rt::proplist::Header, 1), c.header);
  }
  w.press(BT::CLOSE);
  EXPECT_TRUE(driver->finished());
}

TEST_F(BrowseLTFTest, FreeTextFilterKeepsMatchingRowsAndDropsAnEmptyResult) {
  seed({{"Open", "Oeffnen", "Text"}, {"Close", "Schliessen", "Text"}, {"Cancel", "", "String"}});
  start();
  auto w = driver->window("Browse the Language Translation File");
  EXPECT_EQ(w.get(BT::FILTERBTN, rt::prop::Text), "Fi&lter Off");
  auto filterWith = [&](const std::string& text) {
    w.press(BT::FILTERBTN);
    auto fw = driver->window("Filter");
    fw.type(zlsmures::FILTER::TEXT, text);
    fw.press(zlsmures::FILTER::OK);
  };
  // Matches across the joined fields ("en" + "Oe" of Open/Oeffnen), any case.
  filterWith("enoe");
  EXPECT_EQ(column(w, BT::BROWSE_1), std::vector<std::string>{"Open"});
  // The caption shows the state. Before any filter it reads "Fi&lter Off", and after one is turned
  // off it reads "&Filter Off".
  EXPECT_EQ(w.get(BT::FILTERBTN, rt::prop::Text), "&Filter On");
  w.press(BT::FILTERBTN);  // off again
  EXPECT_EQ(w.rows(BT::BROWSE_1), 3);
  EXPECT_EQ(w.get(BT::FILTERBTN, rt::prop::Text), "&Filter Off");
  // The filter combines with the entry type.
  w.chooseRadio(kString);
  // "c" matches both Close and Cancel, but only Cancel is a String, so the filter and the type
  // apply together.
  filterWith("c");
  EXPECT_EQ(column(w, BT::BROWSE_1), std::vector<std::string>{"Cancel"});
  w.press(BT::FILTERBTN);
  w.chooseRadio(kAll);
  // Nothing matches: reported, and the full list is back.
  filterWith("zzz");
  ASSERT_TRUE(driver->boxOpen());
  // The box quotes the filter text. After OK the filter is off and all 3 rows are back.
  EXPECT_EQ(driver->box().text, "No Records match: zzz");
  driver->answer(rt::button::OK);
  EXPECT_EQ(w.rows(BT::BROWSE_1), 3);
  EXPECT_EQ(w.get(BT::FILTERBTN, rt::prop::Text), "&Filter Off");
  // A cancelled filter window leaves the filter off.
  w.press(BT::FILTERBTN);
  driver->window("Filter").press(zlsmures::FILTER::CANCEL);
  EXPECT_EQ(w.rows(BT::BROWSE_1), 3);
  EXPECT_EQ(w.get(BT::FILTERBTN, rt::prop::Text), "&Filter Off");
  // A completed edit drops the filter.
  filterWith("close");
  ASSERT_EQ(w.rows(BT::BROWSE_1), 1);
  w.selectRow(BT::BROWSE_1, 1);
  w.press(BT::CHANGE_2);
  auto f = driver->window(kUpdateLTF);
  f.type(UT::LTF_REPLACEMENT, "Schliessen!");
  f.press(UT::OK);
  // After a completed change the filter is dropped, and the list shows all 3 rows again.
  EXPECT_EQ(w.rows(BT::BROWSE_1), 3);
  EXPECT_EQ(w.get(BT::FILTERBTN, rt::prop::Text), "&Filter Off");
  w.press(BT::CLOSE);
  EXPECT_TRUE(driver->finished());
}

TEST_F(BrowseLTFTest, PictureButtonServesPictureRowsOnly) {
  scratch.useAsConfig();  // its own settings file: other tests keep theirs
  seed({{"@D1", "old", "PICTURE"}, {"Close", "", "Text"}});
  start();
  auto w = driver->window("Browse the Language Translation File");
  // Each row carries four values, and the replacement is at index 2.
  EXPECT_EQ(w.row(BT::BROWSE_1, 1).size(), 4u);
  w.selectRow(BT::BROWSE_1, 2);
  // The button follows the selected row. It is off for the Text row and on for the "PICTURE" row,
  // even though the type option treats that spelling as no picture.
  EXPECT_FALSE(w.enabled(BT::PICBUTTON));
  w.selectRow(BT::BROWSE_1, 1);
  EXPECT_TRUE(w.enabled(BT::PICBUTTON));
  // Without stored settings ("true" is not "TRUE") the settings dialog
  // asks; cancelling it changes nothing.
  rt::putIni("ZLSM", "Setup", "true", "ZLSM.ini");
  w.press(BT::PICBUTTON);
  driver->window("Picture Settings").press(zlsmures::OPENPICFILE::CANCEL);
  EXPECT_EQ(rt::clip(w.row(BT::BROWSE_1, 1).at(2)), "old");
  // With them, the replacement becomes the locale's picture.
  rt::putIni("ZLSM", "Setup", "TRUE", "ZLSM.ini");
  // The locales are written as hex, so "407" is the 0x407 given to the reference engine below. No
  // currency symbol is stored, which matches the empty string passed to INIT.
  rt::putIni("ZLSM", "Primary  (Hex)", "407", "ZLSM.ini");
  rt::putIni("ZLSM", "Currency (Hex)", "407", "ZLSM.ini");
  rt::putIni("ZLSM", "Flags", "0", "ZLSM.ini");
  // The expected text comes from the same engine with the same settings, so the test does not rely
  // on what the locale's picture looks like.
  zl::ZLPICCT ref;
  ref.INIT(0x407, 0, 0x407, std::string_view(""));
  std::string expected = ref.TRANSLATEPICTURE("@D1");
  ref.KILL();
  // Without this guard, a translation that changed nothing would pass unnoticed.
  ASSERT_NE(expected, "old");
  w.press(BT::PICBUTTON);
  EXPECT_EQ(rt::clip(w.row(BT::BROWSE_1, 1).at(2)), expected);
  w.press(BT::CLOSE);
  ASSERT_TRUE(driver->finished());
  auto rows = zlsmtest::records(zl::langFileDecl(), langFile, {"LOOKUP", "REPLACEMENT"});
  // The translated replacement is written to the file, not only shown in the list.
  EXPECT_EQ(rows[0][1], expected);
}

TEST_F(BrowseLTFTest, FormPrimesStringAndShowsAcceleratorsByType) {
  start();
  auto w = driver->window("Browse the Language Translation File");
  w.press(BT::INSERT_2);
  auto f = driver->window(kUpdateLTF);
  EXPECT_EQ(f.title(), "Adding a VQCON Record");
  EXPECT_EQ(f.text(UT::LTF_ENTRYTYPE), "String");
  // The primed type, String, hides the accelerator controls.
  EXPECT_FALSE(f.visible(UT::LTF_LUHOTKEY));
  // Offsets are counted from UT::TYPE_FIRST. Only offsets 1, 4 (Menu) and 5 show the accelerator
  // controls.
  const std::pair<int, bool> table[] = {{1, true},  {2, false}, {3, false}, {4, true},  {5, true},
                                        {6, false}, {7, false}, {8, false}, {9, false}, {0, false}};
  for (auto [offset, shown] : table) {
    f.chooseRadio(UT::TYPE_FIRST + offset);
    // Both accelerator fields and their prompts are always shown or hidden together.
    for (int feq : {UT::LTF_LUHOTKEY, UT::LTF_LUHOTKEY_PROMPT, UT::LTF_REPHOTKEY, UT::LTF_REPHOTKEY_PROMPT})
      EXPECT_EQ(f.visible(feq), shown) << offset << " " << feq;
  }
  f.chooseRadio(UT::TYPE_FIRST + 4);  // Menu
  f.type(UT::LTF_LOOKUP, "&File");
  f.type(UT::LTF_LUHOTKEY, "F");
  f.press(UT::OK);
  EXPECT_EQ(column(w, BT::BROWSE_1), std::vector<std::string>{"&File"});
  w.press(BT::CLOSE);
  ASSERT_TRUE(driver->finished());
  auto rows = zlsmtest::records(zl::langFileDecl(), langFile, {"LOOKUP", "LUHOTKEY", "ENTRYTYPE"});
  // The Menu entry is stored with its lookup accelerator and its type.
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"&File", "F", "Menu"}}));
}

}  // namespace
}  // namespace zlbtest
