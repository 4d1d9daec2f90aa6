/*
 * Tests the Window control model. Controls are added under numeric equates and keep insertion
 * order. Properties are text keyed by property number. Bound variables move through display,
 * update and change. The tests also cover pictures on fields and list columns, run-time create and
 * destroy with parent checks, choice, alerts, caption search, and the system properties.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"

namespace {

using rt::Window;
namespace prop = rt::prop;
namespace ctl = rt::ctl;

// A small form: a prompt and entry, a group with a check box, a list and two buttons.
struct Form : ::testing::Test {
  // A window of type Window with the title "Edit Entry"; the fixture adds its controls in a
  // different order from their equates.
  Window w{rt::win::Window, "Edit Entry"};
  std::string name = "Smith";
  int flag = 1;
  void SetUp() override {
    w.add(1, ctl::Prompt, "&Name:");
    w.add(2, ctl::Entry, "@s20");
    w.add(5, ctl::Group, "Options");
    w.add(6, ctl::Check, "&Default", 5);
    w.add(3, ctl::List);
    w.add(10, ctl::Button, "&OK");
    w.add(11, ctl::Button, "Cancel");
    // Binding shows the variable at once: contents(2) reads "Smith" before any display call.
    w.bind(2, name);
    w.bind(6, flag);
  }
};

TEST_F(Form, NextFieldEnumeratesControlsInFieldOrder) {
  std::vector<int> seen;
  // NextField of 0 gives the first control, and each step gives the next one until "0". The order
  // is that of add(), not of the equates, which is why 5 and 6 come before 3.
  for (int feq = std::stoi(w.get(prop::NextField, 0)); feq != 0; feq = std::stoi(w.get(prop::NextField, feq)))
    seen.push_back(feq);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 5, 6, 3, 10, 11}));
  EXPECT_EQ(w.get(prop::NextField, 99), "0");  // not a control of the window
}

TEST_F(Form, PropertiesAreTextKeyedByNumber) {
  EXPECT_EQ(w.get(prop::Text), "Edit Entry");
  EXPECT_EQ(w.get(prop::Type), "25");
  EXPECT_EQ(w.prop(2, prop::Type), "8");
  EXPECT_EQ(w.prop(2, prop::Text), "@s20");
  EXPECT_EQ(w.prop(6, prop::Parent), "5");
  w.setProp(10, prop::Tip, "Save the entry");
  w.setProp(10, prop::FontSize, 8);
  EXPECT_EQ(w.prop(10, prop::Tip), "Save the entry");
  EXPECT_EQ(w.propNumber(10, prop::FontSize), 8);
  // Type is read only, so the write is ignored and the entry still reads "8".
  w.setProp(2, prop::Type, "17");  // read only
  EXPECT_EQ(w.prop(2, prop::Type), "8");
}

TEST_F(Form, OneNegativeEquateIsOneControlNotARangeUpToZero) {
  w.add(-3, ctl::Menu, "&File");
  w.add(-2, ctl::Item, "&Open");
  w.add(-1, ctl::Item, "E&xit");
  // Disabling -3 touches only -3, not a range from -3 up to 0; hide(-2, -1) does cover both ends
  // of its range.
  w.disable(-3);
  EXPECT_FALSE(w.enabled(-3));
  EXPECT_EQ(w.prop(-2, prop::Disable), "");
  EXPECT_EQ(w.prop(-1, prop::Disable), "");
  w.hide(-2, -1);
  EXPECT_FALSE(w.visible(-2));
  EXPECT_FALSE(w.visible(-1));
  EXPECT_EQ(w.prop(-3, prop::Hide), "");
}

TEST_F(Form, AControlTheWindowDoesNotHaveReadsEmptyAndIgnoresWrites) {
  // Writes to an equate the window lacks are dropped, and every property of it reads "".
  w.setProp(3001, prop::Tip, "Insert a new Record");
  EXPECT_EQ(w.prop(3001, prop::Tip), "");
  EXPECT_FALSE(w.has(3001));
  EXPECT_EQ(w.prop(3001, prop::Type), "");
}

TEST_F(Form, FlagsAreNormalisedAndContainersCount) {
  // "yes" is stored as "1", and clearing the flag reads back as "" rather than "0". The check box
  // reports disabled because its parent group is.
  w.setProp(5, prop::Disable, "yes");
  EXPECT_EQ(w.prop(5, prop::Disable), "1");
  EXPECT_FALSE(w.enabled(6));  // inside the disabled group
  w.enable(5);
  EXPECT_EQ(w.prop(5, prop::Disable), "");
  EXPECT_TRUE(w.enabled(6));
  w.hide(10, 11);
  EXPECT_FALSE(w.visible(10));
  EXPECT_FALSE(w.visible(11));
  w.unhide(10);
  EXPECT_TRUE(w.visible(10));
  w.setProp(10, prop::Hide, "0");
  EXPECT_EQ(w.prop(10, prop::Hide), "");
}

TEST_F(Form, UseVariablesTravelThroughDisplayUpdateAndChange) {
  EXPECT_EQ(w.contents(2), "Smith");  // bind shows the value
  EXPECT_EQ(w.contents(6), "1");
  // ScreenText changes only what is shown. update() copies it into the variable, display() copies
  // the variable back onto the screen, and change() sets both at once.
  w.setProp(2, prop::ScreenText, "Jones");
  EXPECT_EQ(name, "Smith");  // typed, not yet updated
  w.update();
  EXPECT_EQ(name, "Jones");
  name = "Brown";
  w.display(2);
  EXPECT_EQ(w.contents(2), "Brown");
  w.change(6, "0");
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(w.prop(2, prop::Use), "Brown");
}

TEST_F(Form, CreateAndDestroyAtRunTimeKeepNumbersAndParents) {
  // Destroying the group also removes its check box.
  w.destroy(5);  // the group and the check box inside it
  EXPECT_FALSE(w.has(5));
  EXPECT_FALSE(w.has(6));
  EXPECT_EQ(w.create(2, ctl::Text), 0);  // number in use
  w.destroy(2);
  // Once destroyed, equate 2 can be created again as a new type, and it moves to the end of the
  // field order.
  EXPECT_EQ(w.create(2, ctl::Text), 2);
  EXPECT_EQ(w.prop(2, prop::Type), "17");
  // Zero asks for a free equate; here it gives 12, one above the highest in use, 11. A parent that
  // does not exist makes create return 0.
  EXPECT_EQ(w.create(0, ctl::Region), 12);      // next free number
  EXPECT_EQ(w.create(20, ctl::Button, 99), 0);  // no such parent
  EXPECT_EQ(w.fieldOrder(), (std::vector<int>{1, 3, 10, 11, 2, 12}));
  w.setProp(12, prop::Parent, "3");
  EXPECT_EQ(w.prop(12, prop::Parent), "3");
  // A parent change is refused when the parent does not exist, when it is the control itself, or
  // when it would make a cycle; the old parent stays.
  w.setProp(12, prop::Parent, "77");  // refused
  EXPECT_EQ(w.prop(12, prop::Parent), "3");
  w.setProp(3, prop::Parent, "12");  // would put the list inside its own child: refused
  EXPECT_EQ(w.prop(3, prop::Parent), "0");
  w.setProp(12, prop::Parent, "12");
  EXPECT_EQ(w.prop(12, prop::Parent), "3");
}

TEST_F(Form, ListPropertiesReadAndRewriteTheFormat) {
  w.setProp(3, prop::Format, "25L(2)|M~Code~@s3@80L(2)|M~Description~@s25@");
  EXPECT_EQ(w.prop(3, rt::proplist::Header, 2), "Description");
  EXPECT_EQ(w.prop(3, rt::proplist::Exists, 3), "");
  // Setting one column's header rewrites the whole Format string, with only that header changed.
  w.setProp(3, rt::proplist::Header, "Code Value", 1);
  EXPECT_EQ(w.prop(3, prop::Format), "25L(2)|M~Code Value~@s3@80L(2)|M~Description~@s25@");
}

TEST_F(Form, ListRowsComeFromTheSourceThroughTheColumnsFieldNumbers) {
  // Column 1 carries an icon, so it uses source fields 1 and 2 and column 2 reads field 3. A row
  // therefore shows "Deutsch" and "deu" and skips "2", and a row past the end is empty.
  w.setProp(3, prop::Format, "20L|MI~Name~@s20@30L~Code~@s3@");
  w.setSource(3, std::make_shared<rt::VectorListSource>(
                     std::vector<std::vector<std::string>>{{"English", "1", "enu"}, {"Deutsch", "2", "deu"}}));
  EXPECT_EQ(w.rows(3), 2);
  EXPECT_EQ(w.row(3, 2), (std::vector<std::string>{"Deutsch", "deu"}));
  EXPECT_TRUE(w.row(3, 3).empty());
  Window d;
  d.add(1, ctl::DropList);
  // From splits on '|' into one single-field row per item, giving 4 rows.
  d.setProp(1, prop::From, "None|Windows|Auto|Other");
  EXPECT_EQ(d.rows(1), 4);
  EXPECT_EQ(d.row(1, 3), std::vector<std::string>{"Auto"});
}

TEST_F(Form, ChoiceOfOptionsSheetsAndLists) {
  Window x;
  x.add(1, ctl::Option);
  x.add(2, ctl::Radio, "enu", 1);
  x.add(3, ctl::Radio, "Other", 1);
  x.setProp(3, prop::Value, "OTH");
  // Changing the option to "OTH" selects the radio whose Value is "OTH", the second radio, so
  // choice is 2. The sheet's choice is the position of its ChoiceFEQ tab, and the list reads back
  // its Selected value.
  x.change(1, "OTH");
  EXPECT_EQ(x.choice(1), 2);
  x.add(10, ctl::Sheet);
  x.add(11, ctl::Tab, "General", 10);
  x.add(12, ctl::Tab, "Files", 10);
  x.setProp(10, prop::ChoiceFEQ, 12);
  EXPECT_EQ(x.choice(10), 2);
  w.setProp(3, prop::Selected, 4);
  EXPECT_EQ(w.choice(3), 4);
}

TEST_F(Form, AlertsAndFindByCaption) {
  w.alert(rt::key::MouseLeft2, 3);
  w.alert(rt::key::Enter, 3);
  // A repeated key on the same control is not added again, so Alrt 2 is the Enter alert and Alrt 3
  // is empty; alerted(…, 0) is false because only control 3 was alerted.
  w.alert(rt::key::MouseLeft2, 3);  // once only
  EXPECT_TRUE(w.alerted(rt::key::Enter, 3));
  EXPECT_FALSE(w.alerted(rt::key::Enter, 0));
  EXPECT_EQ(w.prop(3, prop::Alrt, 2), "13");
  EXPECT_EQ(w.prop(3, prop::Alrt, 3), "");
  // find matches captions without their '&' marks, and returns 0 when nothing matches.
  EXPECT_EQ(w.find("OK"), 10);
  EXPECT_EQ(w.find("Default"), 6);
  EXPECT_EQ(w.find("Nothing"), 0);
}

TEST(Pictures, ControlsShowTheirVariablesThroughTheirPicturesAndReadTypingBack) {
  Window w;
  long added = 80000, count = 1234;
  std::string code = "  abcdef";
  w.add(1, ctl::Entry, "@d6");
  // A picture given without its '@' is stored with one, as picture(2) shows.
  w.add(2, ctl::SString, "n8");  // a picture without its '@'
  w.add(3, ctl::Entry, "@s5");
  w.bind(1, added);
  w.bind(2, count);
  w.bind(3, code);
  EXPECT_EQ(w.contents(1), "9/01/2020");
  EXPECT_EQ(w.contents(2), "1,234");
  EXPECT_EQ(w.contents(3), "  abc");  // cut to the picture, leading blanks kept
  EXPECT_EQ(w.picture(2), "@n8");
  // With @d6 read as day/month/year, the date one day after 9/01/2020 stores 80001.
  w.enter(1, "10/01/2020");  // @d6 is day/month/year
  EXPECT_EQ(added, 80001);
  w.enter(3, "xy");
  EXPECT_EQ(code, "xy");
  w.change(2, "5000");
  EXPECT_EQ(w.contents(2), "5,000");
  EXPECT_EQ(count, 5000);
  // update leaves the STRING's variable alone, keeping the 5000 that change() set.
  w.update(2);  // a STRING takes no input: its variable is left alone
  EXPECT_EQ(count, 5000);
}

TEST(Pictures, ListColumnsShowQueueFieldsThroughTheirPictures) {
  Window w;
  w.add(1, ctl::List);
  w.setProp(1, prop::Format, "39L(2)|M~Language~@s3@80R(2)|M~Added~C(0)@d6@");
  w.setSource(1, std::make_shared<rt::VectorListSource>(
                     std::vector<std::vector<std::string>>{{"enux", "80000"}, {"deu", "0"}}));
  // Column pictures apply per cell: @s3 cuts "enux" to "enu", and a date of 0 shows as blank.
  EXPECT_EQ(w.row(1, 1), (std::vector<std::string>{"enu", "9/01/2020"}));
  EXPECT_EQ(w.row(1, 2), (std::vector<std::string>{"deu", ""}));
}

TEST(SystemProps, PlainValuesAndHooksAsText) {
  rt::setSystemProp(prop::FontName, "Arial");
  rt::setSystemProp(prop::CharSet, "238");
  EXPECT_EQ(rt::systemProp(prop::FontName), "Arial");
  EXPECT_EQ(rt::systemProp(prop::CharSet), "238");
  // With no hook installed, the message hook property reads "0".
  EXPECT_EQ(rt::systemProp(prop::MessageHook), "0");
}

}  // namespace
