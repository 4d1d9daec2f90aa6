// The control property editor's edit window driven as a user would: edits
// in place, saving, the filter and another dictionary.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "library/control_property_editor.h"
#include "library/dictionary_file.h"
#include "library/procedure_controller.h"
#include "platform/core/settings.h"
#include "platform/files/file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "resources/zlctl_propeditor.h"
#include "tests/library/control_property_editor_fixture.h"

namespace {

using namespace cpetest;
namespace EDIT = zlctlres::EDIT;

class EditWindow : public EditorTest {};

// The edit window: start editing the value column of a row, type, accept
// with Enter, save; and leaving with changes asks first.
TEST_F(EditWindow, EditWindowEditsInPlaceAndSaves) {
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

// Esc in the value being edited in place abandons the edit: the editor
// goes, the row keeps its value and nothing is to be saved; the window stays.
TEST_F(EditWindow, EscAbandonsAnEditInPlace) {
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
  e.selectRow(EDIT::LIST, 2);
  const std::string before = e.row(EDIT::LIST, 2)[3];
  e.set(EDIT::LIST, rt::prop::Column, "4");
  e.with([](rt::Window& win) { win.alert(rt::key::MouseLeft2, EDIT::LIST); });
  e.pressKey(EDIT::LIST, rt::key::MouseLeft2);
  ASSERT_TRUE(e.visible(EDIT::L_EIPSTR));
  e.pressKey(EDIT::L_EIPSTR, rt::key::Esc);
  EXPECT_FALSE(e.visible(EDIT::L_EIPSTR));
  EXPECT_FALSE(e.enabled(EDIT::SAVEBTN));
  EXPECT_EQ(e.row(EDIT::LIST, 2)[3], before);
  ASSERT_FALSE(d.finished());
  e.press(EDIT::EXITBTN);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(result, 0);
}

// The filter button asks for a text through the "Filter" window and lists
// only the rows holding it; another dictionary that is not one is reported
// and leaves the dictionary buttons disabled.
TEST_F(EditWindow, EditWindowFilterAndAnotherDictionary) {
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
    held.setName(rt::FileName(scratch.file("held.ldf")));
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
