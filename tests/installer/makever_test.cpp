// The version log's window MakeVer played through the test driver in a
// temporary working folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "installer/makever.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/worklog_versionlog.h"
#include "tests/installer/fake_ide.h"
#include "tests/support/wrongkinds.h"

namespace {

using vqtest::slurp;
using vqtest::spit;
namespace fs = std::filesystem;
using namespace worklog::FEQ;

const std::string kLabel = "Version             ";   // "Version" in its 20-character field
const std::string kAdded = "  !  1/05/26 0900 -- ";  // the blank after "')" and the added text

std::string line(const std::string& ver, const std::string& build, const std::string& note = "") {
  return rt::clip(kLabel + "EQUATE('" + ver + " " + build + "')" + kAdded + note);
}

// A working folder for the window, with its settings file .\VQCL55.ini.
class MakeVer : public ::testing::Test {
 public:
  vqtest::TempDir tmp;
  rt::TestDriver d;

  void SetUp() override { tmp.enter(); }  // the folder before is back when tmp goes
  void settings(const std::string& text) { spit(tmp / "VQCL55.ini", text); }
  std::string settings() { return slurp(tmp / "VQCL55.ini"); }
  rt::WindowHandle open() {
    d.start([] { vq::MakeVer(); });
    return d.window(worklog::kTitle);
  }
};

TEST_F(MakeVer, ANewFileGetsTheFirstLine) {
  auto w = open();
  EXPECT_EQ(w.text(VER_VER), "1.00");
  EXPECT_EQ(w.text(VER_BUILD), "0001");
  EXPECT_EQ(w.get(PATHSTR, rt::prop::Text), tmp.path().string());
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 1), "1.00 0001");
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 2), "Version.vqi");
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 3), "Auto");
  EXPECT_TRUE(w.enabled(OKBUTTON));
  w.type(VER_BUILD, "42");
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 1), "1.00 0042");
  w.type(VER_BUILD, "1");
  w.type(VER_NOTE, "first build");
  w.press(OKBUTTON);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(slurp(tmp / "Version.vqi"), line("1.00 ", "0001", "first build") + "\r\n");
  EXPECT_EQ(settings(), "[FileName]\r\nName=Version.vqi\r\n\r\n[Status]\r\nOn=1\r\nAuto Increment=1\r\n");
}

TEST_F(MakeVer, OkCommentsOutTheEarlierLinesAndAppendsTheNextBuild) {
  const std::string before =
      "!" + kLabel.substr(0, 19) + "EQUATE('1.00  0005')\n" + "X\n" + "\n" + line("1.01 ", "0006", "sixth") + "\n";
  spit(tmp / "Version.vqi", before);
  auto w = open();
  EXPECT_EQ(w.text(VER_VER), "1.01");
  EXPECT_EQ(w.text(VER_BUILD), "0007");
  w.check(AUTOINCREMENT, false);  // only the saved setting changes
  EXPECT_EQ(w.text(VER_BUILD), "0007");
  w.type(VER_VER, "1.1");
  w.press(OKBUTTON);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(slurp(tmp / "Version.vqi"), "!" + kLabel.substr(0, 19) + "EQUATE('1.00  0005')\n" + "!X\n" + "\n" +
                                            vq::commentedOut(line("1.01 ", "0006", "sixth")) + "\n" +
                                            line("1.10 ", "0007") + "\n");
  EXPECT_NE(settings().find("Auto Increment=0"), std::string::npos);
}

TEST_F(MakeVer, WithoutAutoIncrementTheBuildStays) {
  settings("[Status]\nAuto Increment=0\n");
  spit(tmp / "Version.vqi", line("1.01 ", "0006") + "\r\n");
  auto w = open();
  EXPECT_EQ(w.text(VER_BUILD), "0006");
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 3), "Manual");
  w.press(CANCELBUTTON);
  EXPECT_TRUE(d.finished());
}

// Cancel, or closing the window any other way, after changing the file name.
void MakeVerLeavesTheFileAsItWas(MakeVer& t, bool closeBox) {
  std::string big;
  for (int i = 1; i <= 200; ++i)
    big += vq::commentedOut(line("1.00 ", "0001", "history " + std::to_string(i))) + "\r\n";
  big += line("1.00 ", "0201") + "\r\n";
  ASSERT_GT(big.size(), 9999u);
  spit(t.tmp / "Version.vqi", big);
  auto w = t.open();
  w.type(FILENAME, "Other.vqi");
  if (closeBox)
    w.close();
  else
    w.press(CANCELBUTTON);
  EXPECT_TRUE(t.d.finished());
  EXPECT_EQ(slurp(t.tmp / "Version.vqi"), big);
  EXPECT_FALSE(fs::exists(t.tmp / "Other.vqi"));
  EXPECT_EQ(t.settings(), "[FileName]\r\nName=Version.vqi\r\n");
}

TEST_F(MakeVer, CancelLeavesTheFileAsItWas) { MakeVerLeavesTheFileAsItWas(*this, false); }
TEST_F(MakeVer, TheCloseBoxLeavesTheFileAsItWas) { MakeVerLeavesTheFileAsItWas(*this, true); }

TEST_F(MakeVer, WithUpdatesOffTheWindowClosesByItselfAfterThreeSeconds) {
  settings("[Status]\nOn=0\n");
  spit(tmp / "Version.vqi", line("1.00 ", "0001") + "\n");
  auto w = open();
  EXPECT_FALSE(w.enabled(VER_NOTE));
  EXPECT_FALSE(w.enabled(FILENAME));
  EXPECT_FALSE(w.enabled(OKBUTTON));
  EXPECT_TRUE(w.enabled(ONOFF));
  EXPECT_EQ(w.text(VER_NOTE), "Update is turned off");
  d.advanceClock(2500);
  EXPECT_FALSE(d.finished());
  d.advanceClock(600);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(slurp(tmp / "Version.vqi"), line("1.00 ", "0001") + "\n");
}

TEST_F(MakeVer, SwitchingUpdatesOnStopsTheTimerAndOffRestartsIt) {
  settings("[Status]\nOn=0\n");
  auto w = open();
  d.advanceClock(1000);  // one tick
  w.check(ONOFF, true);
  EXPECT_TRUE(w.enabled(OKBUTTON));
  EXPECT_EQ(w.text(VER_NOTE), "");
  d.advanceClock(60000);
  EXPECT_FALSE(d.finished());
  w.check(ONOFF, false);
  EXPECT_FALSE(w.enabled(OKBUTTON));
  EXPECT_EQ(w.text(VER_NOTE), "Update is turned off");
  d.advanceClock(2000);  // the count goes on: ticks two and three
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(fs::exists(tmp / "Version.vqi"));
}

// OK after the user named another file: the new line is appended to that
// file as it stands (its own lines stay active), the name is saved, and
// the file the window opened with keeps all its lines commented out.
TEST_F(MakeVer, OkWithANewFileNameMovesTheEquateThere) {
  const std::string history = "!Version            EQUATE('0.90  0001')";
  const std::string old4 = line("1.00 ", "0004"), other9 = line("2.00 ", "0009");
  struct Case {
    const char* what;
    std::optional<std::string> opened, other;  // the two files before (none: missing)
    std::string openedAfter, otherAfter;
  };
  const Case cases[] = {
      {"both exist", history + "\n" + old4 + "\n", other9 + "\n", history + "\n" + vq::commentedOut(old4) + "\n",
       other9 + "\n" + line("1.00 ", "0005") + "\n"},
      {"the other is new", old4 + "\n", std::nullopt, vq::commentedOut(old4) + "\n", line("1.00 ", "0005") + "\r\n"},
      {"the opened one is missing", std::nullopt, other9 + "\n", "", other9 + "\n" + line("1.00 ", "0001") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    for (const char* f : {"Version.vqi", "Other.vqi", "VQCL55.ini"}) fs::remove(tmp / f, ec);
    if (c.opened) spit(tmp / "Version.vqi", *c.opened);
    if (c.other) spit(tmp / "Other.vqi", *c.other);
    rt::TestDriver driver;
    driver.start([] { vq::MakeVer(); });
    auto w = driver.window(worklog::kTitle);
    w.type(FILENAME, "Other.vqi");
    w.press(OKBUTTON);
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(slurp(tmp / "Other.vqi"), c.otherAfter);
    if (c.opened)
      EXPECT_EQ(slurp(tmp / "Version.vqi"), c.openedAfter);
    else
      EXPECT_FALSE(fs::exists(tmp / "Version.vqi"));  // not created only to hold nothing active
    EXPECT_NE(settings().find("Name=Other.vqi"), std::string::npos) << settings();
  }
}

TEST_F(MakeVer, AFileThatCannotBeWrittenIsReported) {
  auto w = open();
  w.type(FILENAME, "missing/v.vqi");
  w.press(OKBUTTON);
  EXPECT_EQ(d.box().text, "Path Not Found|missing/v.vqi|No such file or directory");
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(fs::exists(tmp / "missing"));
  EXPECT_NE(settings().find("On=1"), std::string::npos);  // the settings are still saved
}

TEST_F(MakeVer, NextAndBackSwitchTabs) {
  auto w = open();
  EXPECT_EQ(w.get(VERSION, rt::prop::Text), vq::kProgramVersion);
  w.press(NEXT);
  EXPECT_EQ(w.get(SHEET1, rt::prop::ChoiceFEQ), std::to_string(TAB2));
  w.press(BACK);
  EXPECT_EQ(w.get(SHEET1, rt::prop::ChoiceFEQ), std::to_string(TAB1));
  w.press(CANCELBUTTON);
  EXPECT_TRUE(d.finished());
}

}  // namespace

// The version log over every wrong kind of file at its name. At open, one
// that is there and no plain file to read (a folder, a FIFO) proposes
// nothing: the box names it and the cause and the run fails. Named at OK in
// a shared folder, each wrong kind (another user's link to a file of ours
// or dangling, a FIFO, a folder, a read-only file) is refused the same way
// and nothing is written through.
TEST_F(MakeVer, EveryWrongKindOfVersionLogIsNamedWithItsCauseAndFails) {
  // What stands at the name the window opens with: nothing is proposed from
  // it and nothing written to it. A data file (binary, as a damaged version
  // log is) has no lines to comment out.
  static const char kBinary[] = "TOPS\0\x01\x02\xff data\r\n\0\0";
  const std::string binary(kBinary, sizeof kBinary - 1);
  struct AtOpen {
    std::optional<zltest::WrongKind> kind;  // none: a file of binary data
    const char* said;
  };
  const AtOpen atOpen[] = {
      {zltest::WrongKind::Folder, "Access Denied|Version.vqi|it is a folder"},
      {zltest::WrongKind::Fifo, "Access Denied|Version.vqi|it is a FIFO (a named pipe)"},
      {std::nullopt, "Invalid Data File|Version.vqi|it holds binary data, as a data file does"},
  };
  for (const AtOpen& c : atOpen) {
    SCOPED_TRACE(c.said);
    const zltest::WrongKindPlace place(tmp.path() / "atopen");
    if (c.kind) {
      ASSERT_TRUE(zltest::planted(*c.kind, tmp / "Version.vqi", place.precious, place.missing));
    } else {
      spit(tmp / "Version.vqi", binary);
    }
    rt::TestDriver driver;
    bool done = true;
    driver.start([&] { done = vq::MakeVer(); });
    EXPECT_EQ(driver.box().text, c.said);
    driver.answer(rt::button::OK);
    ASSERT_TRUE(driver.finished());
    EXPECT_FALSE(done);
    if (!c.kind) {
      EXPECT_EQ(slurp(tmp / "Version.vqi"), binary);
    }
    std::error_code ec;
    fs::remove(tmp / "Version.vqi", ec);
    fs::remove_all(tmp.path() / "atopen", ec);
  }
  // The same data file at a name typed in "File": OK names it and the cause,
  // and neither file changes.
  {
    spit(tmp / "Version.vqi", line("1.00 ", "0004") + "\r\n");
    spit(tmp / "data.vqi", binary);
    rt::TestDriver driver;
    bool done = true;
    driver.start([&] { done = vq::MakeVer(); });
    auto w = driver.window(worklog::kTitle);
    w.type(FILENAME, "data.vqi");
    w.press(OKBUTTON);
    EXPECT_EQ(driver.box().text, "Invalid Data File|data.vqi|it holds binary data, as a data file does");
    driver.answer(rt::button::OK);
    ASSERT_TRUE(driver.finished());
    EXPECT_FALSE(done);
    EXPECT_EQ(slurp(tmp / "data.vqi"), binary);
    EXPECT_EQ(slurp(tmp / "Version.vqi"), line("1.00 ", "0004") + "\r\n");
    std::error_code ec;
    for (const char* f : {"Version.vqi", "data.vqi", "VQCL55.ini"}) fs::remove(tmp / f, ec);
  }
  const zltest::WrongKindPlace place(tmp.path() / "place");
  for (const zltest::WrongKindCase& c : zltest::wrongKinds()) {
    SCOPED_TRACE(c.name);
    if (!zltest::planted(c.kind, place.shared / "v.vqi", place.precious, place.missing)) continue;
    rt::TestDriver driver;
    bool done = true;
    driver.start([&] { done = vq::MakeVer(); });
    auto w = driver.window(worklog::kTitle);
    w.type(FILENAME, (place.shared / "v.vqi").string());
    w.press(OKBUTTON);
    const std::string text = driver.box().text;
    EXPECT_NE(text.find((place.shared / "v.vqi").string()), std::string::npos) << text;
    bool said = false;
    for (const std::string& word : c.said) said = said || text.find(word) != std::string::npos;
    EXPECT_TRUE(said) << text;
    driver.answer(rt::button::OK);
    ASSERT_TRUE(driver.finished());
    EXPECT_FALSE(done);
    EXPECT_TRUE(place.untouched());
    std::error_code ec;
    fs::remove(place.shared / "v.vqi", ec);
    fs::remove(tmp / "VQCL55.ini", ec);  // (it keeps the name typed for the next run)
  }
}
