// Long work on the screen, stopped the way a person stops it: the project
// build's progress window keeps its Cancel (and Esc) while a file's import
// runs in its own window above it, and the build then ends after that file.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classlib/process.h"
#include "platform/files/file.h"
#include "platform/qt/driverinput.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "resources/zlsmb_browses.h"
#include "strman/data/files.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

namespace PB = zlsmbres::PROB;

// The project "Demo" lists three sources: a small one, one too long to be
// read in one batch (its import waits for its window's next timer tick),
// and another small one.
bool listThreeFiles(ZlsmOnScreen& zlsm) {
  std::ofstream(zlsm.scratch.file("data/a1.clw")) << "  STRING('First')\n";
  {
    std::ofstream big(zlsm.scratch.file("data/b2.clw"));
    for (int i = 0; i < 30000; ++i) big << "  STRING('Big " << i << "')\n";
  }
  std::ofstream(zlsm.scratch.file("data/c3.clw")) << "  STRING('Last')\n";
  rt::File list(zl::fileListDecl());
  list.setName(rt::FileName(zlsm.scratch.file("data/FILELIST.tps")));
  if (!list.create() || !list.open(rt::ReadWrite | rt::DenyNone)) return false;
  for (const char* name : {"a1.clw", "b2.clw", "c3.clw"}) {  // (the build takes them in name order)
    list.clear();
    list.setNumber("PROID", 1);
    list.setText("FILENAME", name);
    list.setNumber("SOURCEFILE", 1);
    if (!list.add()) return false;
  }
  list.close();
  return true;
}

// Whether the user can use the control on the screen now (shown, enabled).
bool usable(rt::TestDriver& d, const rt::WindowHandle& w, int feq) {
  bool ok = false;
  rt::qt::onScreen(d, [&] {
    QWidget* x = rt::qt::widgetOf(d, w, feq);
    ok = x && x->isVisible() && x->isEnabled();
  });
  return ok;
}

TEST(LongWork, TheBuildsCancelAndEscAnswerWhileAFilesImportRuns) {
  const struct { const char* how; } cases[] = {{"click"}, {"Esc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ZlsmOnScreen zlsm;
    ASSERT_TRUE(zlsm.ok);
    ASSERT_TRUE(listThreeFiles(zlsm));
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    zlsm.start(d);
    d.window(ZlsmOnScreen::kFrame);
    p.key(Qt::Key_P, Qt::AltModifier);  // Projects
    p.key(Qt::Key_B);                   // Browse Projects...
    auto projects = d.window("Browse Projects");
    p.clickCell(projects, PB::LIST, 1, 1);
    p.key(Qt::Key_F3, Qt::ShiftModifier);  // the project form, then the build
    auto form = d.window("Changing a Projects Record");
    p.click(form, form.feq("OK"));
    // The build's window; the first file is imported at once.
    auto build = d.window("Processing Records");
    d.advanceClock(10);  // the next batch: the big file's import opens its window and reads a first part
    ASSERT_NE(d.window("Processing Records").window(), build.window()) << "no file's import is running";
    ASSERT_TRUE(usable(d, build, cl::Progress::Cancel)) << "the build's Cancel is grey while a file is imported";
    if (std::string(c.how) == "click")
      p.click(build, cl::Progress::Cancel);
    else
      p.keyOn(build, cl::Progress::Cancel, Qt::Key_Escape);
    // The big file's import goes on to its end; the build stops after it.
    for (int i = 0; i < 20 && !d.boxOpen(); ++i) d.advanceClock(10);
    ASSERT_TRUE(d.boxOpen());
    const std::string said = d.box().text;
    EXPECT_NE(said.find("The build was cancelled"), std::string::npos) << said;
    EXPECT_NE(said.find("Files imported: 2"), std::string::npos) << said;
    d.answer(rt::button::OK);
    rt::File lang(zl::langFileDecl());
    lang.setName(rt::FileName(zlsm.scratch.file("lang/demo.ltf")));
    ASSERT_TRUE(lang.open(rt::ReadOnly | rt::DenyNone));
    EXPECT_EQ(lang.records(), 2 + 1 + 30000);  // the two it had, the first file and the big one; not the last
    lang.close();
    projects.close();
    d.window(ZlsmOnScreen::kFrame).close();
  }
}

}  // namespace
}  // namespace zlwin
