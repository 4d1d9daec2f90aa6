// The version log window worked by a person: real keys on the real widgets
// (the "qt:" run), checked in the version file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "installer/makever.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/worklog_versionlog.h"
#include "tests/installer/fake_ide.h"
#include "tests/support/person.h"

namespace {

using namespace worklog::FEQ;
namespace fs = std::filesystem;

// The window opens with the keyboard on the note: what is typed at once is
// the note, and Alt+O (Ok) writes it.
TEST(VersionLogByKeyboard, WhatIsTypedAtOnceIsTheNote) {
  vqtest::TempDir tmp;
  tmp.enter();
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { vq::MakeVer(); });
  auto w = d.window(worklog::kTitle);
  EXPECT_EQ(p.focus(w), VER_NOTE);
  p.type("first build");
  EXPECT_EQ(p.entryText(w, VER_NOTE), "first build");
  p.key(Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(d.finished());
  const std::string file = vqtest::slurp(tmp / "Version.vqi");
  EXPECT_NE(file.find("EQUATE('1.00  0001')"), std::string::npos) << file;
  EXPECT_NE(file.find("-- first build\r\n"), std::string::npos) << file;
}

// The file name changed by a person (a click in the File entry, the old
// name selected and typed over) before a click on Ok: the new line goes to
// that file as it stands, and the file the window opened keeps its lines
// commented out.
TEST(VersionLogByKeyboard, AnotherFileNameTypedBeforeOkGetsTheLine) {
  vqtest::TempDir tmp;
  tmp.enter();
  const std::string mine = "Version             EQUATE('1.00  0004')";
  const std::string theirs = "Version             EQUATE('2.00  0009')";
  vqtest::spit(tmp / "Version.vqi", mine + "\r\n");
  vqtest::spit(tmp / "Other.vqi", theirs + "\r\n");
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { vq::MakeVer(); });
  auto w = d.window(worklog::kTitle);
  p.click(w, FILENAME);
  p.key(Qt::Key_A, Qt::ControlModifier);
  p.type("Other.vqi");
  EXPECT_EQ(p.entryText(w, FILENAME), "Other.vqi");
  p.click(w, OKBUTTON);
  ASSERT_TRUE(d.finished());
  const std::string other = vqtest::slurp(tmp / "Other.vqi");
  EXPECT_EQ(other.rfind(theirs + "\r\nVersion             EQUATE('1.00  0005')", 0), 0u) << other;
  EXPECT_EQ(vqtest::slurp(tmp / "Version.vqi"), vq::commentedOut(mine) + "\r\n");
}

// The file the window opened with, named again in "File" in another
// spelling (other letter case, "./", a path through "..", another hard
// link): it is the same file, so Ok writes the new line to it as without a
// change of name (the line is not lost, the earlier lines are commented out),
// and the settings keep the name the window opened with.
TEST(VersionLogByKeyboard, TheSameFileUnderAnotherNameIsThatFile) {
  const std::string old = "Version             EQUATE('1.01  0006') ! 01/02/26 0930 -- before";
  struct Case {
    const char* what;
    std::string typed;  // relative to the working folder "work dir"
  };
  const std::vector<Case> cases = {{"upper case", "VERSION.VQI"},
                                   {"dot slash", "./Version.vqi"},
                                   {"through ..", "../work dir/Version.vqi"},
                                   {"hard link", "Linked.vqi"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vqtest::TempDir tmp;
    tmp.enter("work dir");
    const fs::path work = tmp / "work dir";
    vqtest::spit(work / "Version.vqi", "Version             EQUATE('1.01  0005')\r\n" + old + "\r\n");
    if (c.typed == "Linked.vqi") fs::create_hard_link(work / "Version.vqi", work / "Linked.vqi");
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    d.start([] { vq::MakeVer(); });
    auto w = d.window(worklog::kTitle);
    p.type("the seventh");
    p.key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(p.focus(w), FILENAME);
    p.key(Qt::Key_A, Qt::ControlModifier);
    p.type(rt::osNameToAnsi(c.typed));  // one key per character
    EXPECT_EQ(p.entryText(w, FILENAME), c.typed);
    p.key(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(d.finished());
    EXPECT_FALSE(d.boxOpen());
    const std::string file = vqtest::slurp(work / "Version.vqi");
    const std::string before =
        vq::commentedOut("Version             EQUATE('1.01  0005')") + "\r\n" + vq::commentedOut(old) + "\r\n";
    const std::string line = "Version             EQUATE('1.01  0007')";
    ASSERT_EQ(file.rfind(before + line, 0), 0u) << file;
    EXPECT_EQ(file.substr(file.size() - 17), " -- the seventh\r\n") << file;
    EXPECT_EQ(file.find("\r\n", before.size()), file.size() - 2) << file;  // the new line is the last
    EXPECT_EQ(vqtest::slurp(work / "VQCL55.ini").find(c.typed), std::string::npos)
        << vqtest::slurp(work / "VQCL55.ini");
    EXPECT_NE(vqtest::slurp(work / "VQCL55.ini").find("Name=Version.vqi"), std::string::npos);
  }
}

}  // namespace
