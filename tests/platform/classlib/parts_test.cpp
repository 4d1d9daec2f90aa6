// The smaller parts: the fuzzy matcher, the constant-table walker, the
// resizer and INI settings.
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "platform/classlib/constantclass.h"
#include "platform/classlib/fuzzy.h"
#include "platform/classlib/iniclass.h"
#include "platform/classlib/resizer.h"
#include "platform/core/record.h"
#include "platform/ui/window.h"

namespace {
class PartsTest : public cltest::ClasslibTest {};
}  // namespace

TEST(Fuzzy, ScoresByTheQueryAndItsOptions) {
  cl::FuzzyClass f;
  f.Init();
  f.SetOption(cl::FuzzyClass::NoCase, 1);
  f.SetOption(cl::FuzzyClass::WordOnly, 0);
  struct Case {
    const char* query;
    const char* text;
    int noCase, wordOnly, score;
  } cases[] = {
      {"open file", "Open File...", 1, 0, 100},
      {"open file", "Open File...", 0, 0, 0},
      {"file open", "Open the file", 1, 0, 90},
      {"pen", "Open", 1, 0, 100},
      {"pen", "Open", 1, 1, 0},
      {"save now", "Save", 1, 1, 45},
      {"", "anything", 1, 0, 0},
  };
  for (const Case& c : cases) {
    f.SetOption(cl::FuzzyClass::NoCase, c.noCase);
    f.SetOption(cl::FuzzyClass::WordOnly, c.wordOnly);
    EXPECT_EQ(f.Match(c.query, c.text), c.score) << c.query << " / " << c.text;
  }
}

TEST(ConstantClass, WalksACountPrefixedTable) {
  // The form toolbar's insert-mode tips: count, then USHORT control and text.
  rt::ByteWriter w;
  w.u8(2).u16(3001).pstring("Save record and add another").u16(3009).pstring("Save record and add another");
  std::string table = w.str();
  int control = 0;
  std::string tip;
  cl::ConstantClass c;
  c.Init(cl::ConstantClass::CountByte);
  c.AddItem(cl::ConstantClass::UShort, control);
  c.AddItem(cl::ConstantClass::PString, tip);
  c.Set(table);
  std::vector<int> controls;
  while (c.Next() == cl::Level::Benign) {
    controls.push_back(control);
    EXPECT_EQ(tip, "Save record and add another");
  }
  EXPECT_EQ(controls, (std::vector<int>{3001, 3009}));
  // A table whose count promises more rows than it holds stops at its end.
  std::string cut = table.substr(0, table.size() - 5);
  c.Set(cut);
  EXPECT_EQ(c.Next(), cl::Level::Benign);
  EXPECT_EQ(c.Next(), cl::Level::Notify);
  EXPECT_EQ(c.Rows(), 1);
}

TEST(WindowResize, ControlsFollowTheirStrategiesAndTheMinimumHolds) {
  rt::Window w(rt::win::Window, "Browse");
  w.setProp(0, rt::prop::Width, 200LL);
  w.setProp(0, rt::prop::Height, 100LL);
  auto place = [&](int feq, long long x, long long y, long long wd, long long h) {
    w.add(feq, feq == 1 ? rt::ctl::List : rt::ctl::Button, "x");
    w.setProp(feq, rt::prop::Xpos, x);
    w.setProp(feq, rt::prop::Ypos, y);
    w.setProp(feq, rt::prop::Width, wd);
    w.setProp(feq, rt::prop::Height, h);
  };
  place(1, 10, 10, 150, 60);  // the list: pinned top left, grows
  place(2, 170, 80, 20, 10);  // a button: pinned bottom right, fixed size
  place(3, 50, 20, 20, 10);   // scales
  cl::WindowResizeClass r;
  r.Init(w);
  r.SetStrategy(1, cl::Resize::PinTopLeft, cl::Resize::GrowBoth);
  r.SetStrategy(2, cl::Resize::PinBottomRight, cl::Resize::LockSize);
  w.setProp(0, rt::prop::Width, 400LL);
  w.setProp(0, rt::prop::Height, 150LL);
  r.Resize();
  EXPECT_EQ(w.propNumber(1, rt::prop::Xpos), 10);
  EXPECT_EQ(w.propNumber(1, rt::prop::Width), 350);
  EXPECT_EQ(w.propNumber(1, rt::prop::Height), 110);
  EXPECT_EQ(w.propNumber(2, rt::prop::Xpos), 370);
  EXPECT_EQ(w.propNumber(2, rt::prop::Ypos), 130);
  EXPECT_EQ(w.propNumber(2, rt::prop::Width), 20);
  EXPECT_EQ(w.propNumber(3, rt::prop::Xpos), 100);
  EXPECT_EQ(w.propNumber(3, rt::prop::Width), 40);
  // Smaller than the design size: held at the minimum.
  w.setProp(0, rt::prop::Width, 50LL);
  r.Resize();
  EXPECT_EQ(w.propNumber(0, rt::prop::Width), 200);
  EXPECT_EQ(w.propNumber(0, rt::prop::MinWidth), 200);
  EXPECT_EQ(w.propNumber(1, rt::prop::Width), 150);
}

// A control the screen lays out itself (no place of its own) keeps no place
// after a resize: a place of 0,0 would pin it to the corner when the window
// is built again.
TEST(WindowResize, ControlsWithoutAPlaceAreLeftToTheLayout) {
  rt::Window w(rt::win::Window, "Form");
  w.add(1, rt::ctl::Entry, "@s20");
  w.add(2, rt::ctl::Button, "OK");
  w.setProp(2, rt::prop::Xpos, 10LL);
  w.setProp(2, rt::prop::Ypos, 20LL);
  cl::WindowResizeClass r;
  r.Init(w, cl::Resize::Scale, cl::Resize::Scale, false);
  w.setProp(0, rt::prop::Width, 300LL);
  w.setProp(0, rt::prop::Height, 200LL);
  r.Resize();
  for (int p : {rt::prop::Xpos, rt::prop::Ypos, rt::prop::Width, rt::prop::Height}) EXPECT_EQ(w.prop(1, p), "") << p;
  EXPECT_EQ(w.prop(2, rt::prop::Xpos), "10");
}

TEST_F(PartsTest, IniManagerReadsAndWritesSettings) {
  cl::INIClass ini;
  ini.Init((dir / "zlev.INI").string());
  EXPECT_EQ(ini.Fetch("Settings", "Language", "ENU"), "ENU");
  EXPECT_TRUE(ini.Update("Settings", "Language", "DEU"));
  EXPECT_EQ(ini.Fetch("Settings", "Language", "ENU"), "DEU");
  EXPECT_FALSE(ini.Update("Settings", "bad\nkey", "x"));
}
