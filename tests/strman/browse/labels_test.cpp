// The labels browse and its form: the list by label with its step locator,
// adding and changing through the form, the exclude box hiding the type, and
// the labels the unique key or a blank refuses.
#include <gtest/gtest.h>

#include "resources/zlsmb_browses.h"
#include "strman/browse/labels.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace BL = zlsmbres::BROWSELABELS;
namespace UL = zlsmbres::UPDATELABELS;

// Test files go in through seed before start, the program runs through start, and stored reads the
// labels file back once the driver has finished, so every check on disk comes after the window is
// closed.
class BrowseLabelsTest : public BrowseFixture {
 protected:
  // Call before start so the browse finds the records. clear() empties the buffer for each pair,
  // so no field from the previous record carries into the next.
  void seed(const std::vector<std::pair<std::string, std::string>>& labels) {
    rt::File f(zl::labelsDecl());
    ASSERT_TRUE(openFile(f, zl::G_LABELS.str()));
    for (auto& [label, type] : labels) {
      f.clear();
      f.setText("LABEL", label);
      f.setText("TYPE", type);
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  // FLAGS reads "1" when the exclude box was ticked and "0" when it was not, as the add and change
  // tests show.
  std::vector<std::vector<std::string>> stored() {
    return zlsmtest::records(zl::labelsDecl(), rt::clip(zl::G_LABELS.str()), {"LABEL", "FLAGS", "TYPE"});
  }
  // The request code goes into cl::globalRequest before BrowseLabels runs. 0 gives the ordinary
  // browse, and cl::ViewRecord gives a view-only one.
  void start(int request = 0) {
    driver->start([request] {
      cl::globalRequest() = request;
      zl::BrowseLabels();
    });
  }
};

// The list is sorted by label without regard to case: "alert", "Button", "MENU", "Message". So the
// key M steps to row 3 ("MENU"), the first label that starts with m.
TEST_F(BrowseLabelsTest, ListsByLabelAndStepsToTheTypedLetter) {
  seed({{"Message", "Message"}, {"alert", "String"}, {"Button", "Text"}, {"MENU", "Menu"}});
  start();
  auto w = driver->window("Browse the Labels File");
  EXPECT_EQ(column(w, BL::BROWSE_1), (std::vector<std::string>{"alert", "Button", "MENU", "Message"}));
  EXPECT_EQ(rt::clip(w.row(BL::BROWSE_1, 2).at(1)), "Text");
  w.pressKey(BL::BROWSE_1, 'M');  // the key M, typing m
  EXPECT_EQ(w.get(BL::BROWSE_1, rt::prop::Selected), "3");
  w.press(BL::CLOSE);
  EXPECT_TRUE(driver->finished());
  // An empty procedure name means no error was reported while the browse ran.
  EXPECT_EQ(errors.GetProcedureName(), "");
}

// A new record is primed with the type String. Ticking the exclude box hides the type and its
// prompt, and unticking shows them again with the ToolTip choice still there.
TEST_F(BrowseLabelsTest, AddingPrimesTheTypeAndTheExcludeBoxHidesIt) {
  start();
  auto w = driver->window("Browse the Labels File");
  w.press(BL::INSERT_2);
  auto f = driver->window(kUpdateLabels);
  EXPECT_EQ(f.title(), "Adding a Record");
  EXPECT_EQ(f.text(UL::LAB_TYPE), "String");
  EXPECT_TRUE(f.visible(UL::LAB_TYPE));
  f.selectRow(UL::LAB_TYPE, 4);  // ToolTip
  f.check(UL::LAB_FLAGS, true);
  EXPECT_FALSE(f.visible(UL::LAB_TYPE));
  EXPECT_FALSE(f.visible(UL::LAB_TYPE_PROMPT));
  f.check(UL::LAB_FLAGS, false);
  EXPECT_TRUE(f.visible(UL::LAB_TYPE));
  EXPECT_EQ(f.text(UL::LAB_TYPE), "ToolTip");
  f.check(UL::LAB_FLAGS, true);
  f.type(UL::LAB_LABEL, "MYPROC");
  f.press(UL::OK);
  EXPECT_FALSE(driver->hasWindow(kUpdateLabels));
  EXPECT_EQ(column(w, BL::BROWSE_1), std::vector<std::string>{"MYPROC"});
  w.press(BL::CLOSE);
  ASSERT_TRUE(driver->finished());
  // The type is stored as chosen (ToolTip) even though it was hidden when OK was pressed.
  EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"MYPROC", "1", "ToolTip"}}));
}

// In label order row 2 is BETA. The form shows its stored label and type, and the new type reaches
// both the list row and the file.
TEST_F(BrowseLabelsTest, ChangingShowsTheStoredRecord) {
  seed({{"ALPHA", "Text"}, {"BETA", "Menu"}});
  start();
  auto w = driver->window("Browse the Labels File");
  w.selectRow(BL::BROWSE_1, 2);
  w.press(BL::CHANGE_2);
  auto f = driver->window(kUpdateLabels);
  EXPECT_EQ(f.title(), "Changing a Record");
  EXPECT_EQ(rt::clip(f.text(UL::LAB_LABEL)), "BETA");
  EXPECT_EQ(f.text(UL::LAB_TYPE), "Menu");
  f.selectRow(UL::LAB_TYPE, 10);  // Picture
  f.press(UL::OK);
  EXPECT_EQ(rt::clip(w.row(BL::BROWSE_1, 2).at(1)), "Picture");
  w.press(BL::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(stored()[1], (std::vector<std::string>{"BETA", "0", "Picture"}));
}

// The unique key ignores case, so "WINDOW" clashes with "Window". The box is answered, the form
// stays open for another try, and Cancel leaves only the seeded record.
TEST_F(BrowseLabelsTest, SameLabelInOtherCaseIsRefusedAndTheFormStaysOpen) {
  seed({{"Window", "WinTitle"}});
  start();
  auto w = driver->window("Browse the Labels File");
  w.press(BL::INSERT_2);
  auto f = driver->window(kUpdateLabels);
  f.type(UL::LAB_LABEL, "WINDOW");
  f.press(UL::OK);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  EXPECT_TRUE(driver->hasWindow(kUpdateLabels));
  driver->window(kUpdateLabels).press(UL::CANCEL);
  w.press(BL::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(stored().size(), 1u);
}

// OK with a blank label keeps the form open, and after Cancel nothing is stored.
TEST_F(BrowseLabelsTest, BlankLabelIsNotSaved) {
  start();
  auto w = driver->window("Browse the Labels File");
  w.press(BL::INSERT_2);
  auto f = driver->window(kUpdateLabels);
  f.press(UL::OK);
  EXPECT_TRUE(driver->hasWindow(kUpdateLabels));
  f.press(UL::CANCEL);
  w.press(BL::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_TRUE(stored().empty());
}

// Under cl::ViewRecord neither a double-click nor Insert opens the update form.
TEST_F(BrowseLabelsTest, ViewOnlyBrowseOpensNoForm) {
  seed({{"ALPHA", "Text"}});
  start(cl::ViewRecord);
  auto w = driver->window("Browse the Labels File");
  w.doubleClick(BL::BROWSE_1, 1);
  w.pressKey(BL::BROWSE_1, rt::key::Insert);
  EXPECT_FALSE(driver->hasWindow(kUpdateLabels));
  w.press(BL::CLOSE);
  EXPECT_TRUE(driver->finished());
}

}  // namespace
}  // namespace zlbtest
