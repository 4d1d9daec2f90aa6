// Whole windows translated by the string and typed engines: field order,
// child-window equate limits, pictures, list formats, choice lists, entry
// types by control and property, font groups.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "library/string_engine.h"
#include "library/typed_engine.h"
#include "platform/ui/window.h"

namespace zl {
namespace {

namespace c = rt::ctl;
namespace p = rt::prop;

// Records the order in which the engine visits the controls.
class OrderEngine : public ZLSTRCT {
 public:
  // Records each equate as it is visited and then delegates, so the window is still translated
  // while the order is captured.
  void TRANSLATEPROPERTIES(rt::Window& w, int feq) override {
    visited.push_back(feq);
    ZLSTRCT::TRANSLATEPROPERTIES(w, feq);
  }
  std::vector<int> visited;
};

class StringWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    e.INIT();
    e.SETFLAGS(ZLSTRCT::FlagExport);
    for (auto [s, r] : std::vector<std::pair<const char*, const char*>>{{"Customers", "Kunden"},
                                                                        {"&Save", "&Speichern"},
                                                                        {"Name:", "Name:"},
                                                                        {"Saves the record", "Speichert"},
                                                                        {"@D6", "@D17"},
                                                                        {"Name", "Nom"},
                                                                        {"Red|Green", "Rot|Gruen"},
                                                                        {"Menu text", "Menuetext"}})
      e.ADDTRANSLATION(s, r);
  }
  OrderEngine e;
};

// Controls are visited in the order they were added (3, 1, 2, 4, 5), not by equate number. The
// title's trailing blanks are clipped before the lookup.
TEST_F(StringWindow, TranslatesTitleAndControlsInFieldOrder) {
  rt::Window w(rt::win::Window, "Customers   ");
  w.add(3, c::Button, "&Save");
  w.setProp(3, p::Tip, "Saves the record");
  w.add(1, c::Prompt, "Name:");
  // The picture "d6" gets its '@' and upper case to become "@D6", which matches the table entry
  // and becomes "@D17".
  w.add(2, c::Entry, "d6");
  w.add(4, c::Image, "Customers");
  w.add(5, c::List);
  w.setProp(5, p::Format, "80L(2)|M~Name~@s20@");
  e.TRANSLATE(w);
  EXPECT_EQ(w.title(), "Kunden");
  EXPECT_EQ(e.visited, (std::vector<int>{3, 1, 2, 4, 5}));
  EXPECT_EQ(w.prop(3, p::Text), "&Speichern");
  EXPECT_EQ(w.prop(3, p::Tip), "Speichert");
  EXPECT_EQ(w.prop(2, p::Text), "@D17");
  EXPECT_EQ(w.prop(4, p::Text), "Customers");  // images are not translated
  // In a list format only the text between the tildes is looked up; the widths and pictures around
  // it stay as they are.
  EXPECT_EQ(w.prop(5, p::Format), "80L(2)|M~Nom~@s20@");
}

// On a plain window only equates 1 to 2999 are translated, while an application frame also
// translates -5 and 3000.
TEST_F(StringWindow, ChildWindowsTouchOnlyEquates1To2999) {
  for (int type : {rt::win::Window, rt::win::Application}) {
    rt::Window w(type, "x");
    for (int feq : {-5, 1, 2999, 3000}) w.add(feq, c::Button, "&Save");
    e.TRANSLATE(w);
    bool frame = type == rt::win::Application;
    EXPECT_EQ(w.prop(-5, p::Text), frame ? "&Speichern" : "&Save") << type;
    EXPECT_EQ(w.prop(1, p::Text), "&Speichern") << type;
    EXPECT_EQ(w.prop(2999, p::Text), "&Speichern") << type;
    EXPECT_EQ(w.prop(3000, p::Text), frame ? "&Speichern" : "&Save") << type;
    // Equate 0 stands for the title; "x" has no entry, so the title stays.
    e.TRANSLATEPROPERTY(w, 0, p::Text);
    EXPECT_EQ(w.title(), "x");
  }
}

// String pictures, with or without '@', stay as written. A picture not in the table comes back
// upper-cased, like "@n10", and an empty picture stays empty.
TEST_F(StringWindow, EntryPictures) {
  struct Case {
    int type;
    const char* picture;
    const char* after;
  } cases[] = {
      {c::Entry, "d6", "@D17"},
      {c::Entry, "@d6", "@D17"},
      {c::Spin, "@D6", "@D17"},
      {c::Entry, "@s20", "@s20"},
      {c::Entry, "s20", "s20"},
      {c::Combo, "@S5", "@S5"},
      {c::SString, "@n10", "@N10"},  // not in the table: the
                                     // upper-cased lookup text
                                     // comes back
      {c::Entry, "", ""},
  };
  for (const Case& k : cases) {
    rt::Window w(rt::win::Window, "t");
    w.add(1, k.type, k.picture);
    e.TRANSLATEPROPERTY(w, 1, p::Text);
    EXPECT_EQ(w.prop(1, p::Text), k.after) << k.picture;
  }
}

TEST_F(StringWindow, ControlRangesAndSingleControls) {
  rt::Window w(rt::win::Window, "Customers");
  for (int feq = 1; feq <= 4; ++feq) w.add(feq, c::Button, "&Save");
  // The range is inclusive at both ends, so 2 and 3 are translated and 1 is not, while
  // TRANSLATECONTROL handles 4 on its own.
  e.TRANSLATECONTROLS(w, 2, 3);
  e.TRANSLATECONTROL(w, 4);
  EXPECT_EQ(w.prop(1, p::Text), "&Save");
  EXPECT_EQ(w.prop(2, p::Text), "&Speichern");
  EXPECT_EQ(w.prop(3, p::Text), "&Speichern");
  EXPECT_EQ(w.prop(4, p::Text), "&Speichern");
  EXPECT_EQ(w.title(), "Customers");
  // The title was not changed by the control calls, and TRANSLATETITLE returns its translation.
  EXPECT_EQ(e.TRANSLATETITLE(w), "Kunden");
}

TEST_F(StringWindow, ChoiceListOnlyWithBars) {
  rt::Window w(rt::win::Window, "t");
  w.add(1, c::List);
  w.add(2, c::List);
  w.setProp(1, p::From, "Red|Green");
  w.setProp(2, p::From, "Menu text");
  e.TRANSLATEPROPERTY(w, 1, p::From);
  e.TRANSLATEPROPERTY(w, 2, p::From);
  EXPECT_EQ(w.prop(1, p::From), "Rot|Gruen");
  // "Menu text" has an entry, but the string engine translates a From list only when it contains a
  // '|'.
  EXPECT_EQ(w.prop(2, p::From), "Menu text");
}

TEST_F(StringWindow, OffOrEmptyTableLeavesTheWindow) {
  rt::Window w(rt::win::Window, "Customers  ");
  w.add(1, c::Button, "&Save");
  e.SETFLAGS(ZLSTRCT::FlagOff);
  e.TRANSLATE(w);
  // With FlagOff even the title's trailing blanks are kept, so nothing is touched at all.
  EXPECT_EQ(w.title(), "Customers  ");
  EXPECT_EQ(w.prop(1, p::Text), "&Save");
  ZLSTRCT empty;
  empty.INIT();
  empty.TRANSLATE(w);
  // An engine with no entries still clips the title, but it changes nothing else.
  EXPECT_EQ(w.title(), "Customers");  // only clipped
  EXPECT_EQ(w.prop(1, p::Text), "&Save");
}

TEST_F(StringWindow, FontGroupsByWindowType) {
  // The style is 700 | 0x1000, which is 700 + 4096 = 4796, the value checked at the FontStyle
  // assertion below.
  VQFONTGT win{1, "Tahoma", 8, 0, 700 | 0x1000, 0};
  VQFONTGT rpt{1, "", 0, 0xFF, 0, 0};
  e.SETFONTS(win, kWindowFonts);
  e.SETFONTS(rpt, kReportFonts);
  rt::setSystemProp(p::FontName, "Before");
  rt::Window report(rt::win::Report, "r");
  report.add(1, c::String, "x");
  report.setProp(1, p::FontName, "Arial");
  e.TRANSLATE(report);
  EXPECT_EQ(report.prop(1, p::FontName), "Arial");  // blank typeface keeps it
  // The report group's colour 0xFF shows as 255, while its blank typeface leaves Arial in place.
  EXPECT_EQ(report.prop(1, p::FontColor), "255");
  rt::Window form(rt::win::Window, "f");
  form.add(1, c::Button, "x");
  e.TRANSLATE(form);
  EXPECT_EQ(form.prop(1, p::FontName), "Tahoma");
  EXPECT_EQ(form.prop(1, p::FontStyle), "4796");
  EXPECT_EQ(form.prop(1, p::FontSize), "8");
  EXPECT_EQ(form.prop(1, p::FontColor), "");  // 0 keeps the control's colour
  // Translating a window also sets the system font name to the window group's typeface.
  EXPECT_EQ(rt::systemProp(p::FontName), "Tahoma");
  // With FLAG cleared, the window group is no longer applied, so the control gets no font name.
  e.WINFONTG.FLAG = 0;
  rt::Window off(rt::win::Window, "o");
  off.add(1, c::Button, "x");
  e.TRANSLATE(off);
  EXPECT_EQ(off.prop(1, p::FontName), "");
}

class TypedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    e.INIT();
    e.SETFLAGS(ZLSTRCT::FlagExport | ZLSTRCT::FlagHotKey);
    e.ADDTRANSLATION("WinTitle", "Customers", ' ', "Kunden", ' ');
    // Both entries share the source "Customers"; the title is looked up under the WinTitle type,
    // so "wrong" is never used.
    e.ADDTRANSLATION("String", "Customers", ' ', "wrong", ' ');
    // "&Save" is split into "Save" with hot key 'S', then the replacement "Speichern" gets its
    // marker before 'p'.
    e.ADDTRANSLATION("Text", "Save", 'S', "Speichern", 'p');
    e.ADDTRANSLATION("ToolTip", "Save", ' ', "Datei speichern", ' ');
    e.ADDTRANSLATION("String", "Active", ' ', "Aktiv", ' ');
    e.ADDTRANSLATION("Picture", "@d6", ' ', "@d17", ' ');
    e.ADDTRANSLATION("LBoxFmt", "Name", ' ', "Nom", ' ');
    e.ADDTRANSLATION("MenuItem", "Exit", 'x', "Beenden", 'B');
  }
  ZLTYPCT e;
};

TEST_F(TypedWindow, EntryTypesByControlAndProperty) {
  rt::Window w(rt::win::Window, "Customers");
  w.add(1, c::Button, "&Save");
  w.setProp(1, p::Tip, "Save");
  w.add(2, c::Check, "Active");
  w.add(3, c::Entry, "d6");
  w.add(4, c::List);
  w.setProp(4, p::Format, "80L~Name~@s20@");
  w.add(3500, c::Item, "E&xit");  // above 2999 on a child window: translated too
  EXPECT_EQ(e.GETTYPE(w, 0, p::Text), TypeWinTitle);
  EXPECT_EQ(e.GETTYPE(w, 2, p::Text), TypeString);
  EXPECT_EQ(e.GETTYPE(w, 3, p::Text), TypePicture);
  EXPECT_EQ(e.GETTYPE(w, 1, p::Tip), TypeToolTip);
  EXPECT_EQ(e.GETTYPE(w, 1, p::Hlp), TypeHelpItem);
  // A Format property on a button has no special type and falls back to String.
  EXPECT_EQ(e.GETTYPE(w, 1, p::Format), TypeString);
  e.TRANSLATE(w);
  EXPECT_EQ(w.title(), "Kunden");
  EXPECT_EQ(w.prop(1, p::Text), "S&peichern");
  EXPECT_EQ(w.prop(1, p::Tip), "Datei speichern");
  EXPECT_EQ(w.prop(2, p::Text), "Aktiv");
  EXPECT_EQ(w.prop(3, p::Text), "@d17");  // no upper-casing in the typed engine
  EXPECT_EQ(w.prop(4, p::Format), "80L~Nom~@s20@");
  // "E&xit" splits into "Exit" with hot key 'x', and the replacement's hot key 'B' puts the marker
  // first.
  EXPECT_EQ(w.prop(3500, p::Text), "&Beenden");
  // Translating again changes nothing more.
  e.TRANSLATE(w);
  EXPECT_EQ(w.prop(1, p::Text), "S&peichern");
}

TEST_F(TypedWindow, ChoiceListsAlwaysTranslated) {
  e.ADDTRANSLATION("String", "Single", ' ', "Einzeln", ' ');
  rt::Window w(rt::win::Window, "t");
  w.add(1, c::List);
  w.setProp(1, p::From, "Single");
  e.TRANSLATEPROPERTY(w, 1, p::From);
  // Unlike the string engine, the typed engine translates a From list even when it contains no
  // '|'.
  EXPECT_EQ(w.prop(1, p::From), "Einzeln");
}

}  // namespace
}  // namespace zl
