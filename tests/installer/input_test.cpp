// The version log window worked by a person: real keys on the real widgets
// (the "qt:" run), checked in the version file written.
#include <gtest/gtest.h>

#include "installer/makever.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/worklog_versionlog.h"
#include "tests/installer/fake_ide.h"
#include "tests/support/person.h"

namespace {

using namespace worklog::FEQ;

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

}  // namespace
