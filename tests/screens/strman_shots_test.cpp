// Pictures of the string manager's conversion wizard, file selection and
// dictionary browse as a user sees them: every tab of the wizard on the way
// through a group-file translation, the file selection it opens, and the
// dictionary browse's headers. Taken only on the screen with ZL_SCREENSHOTS
// set (see shots_test.cpp); elsewhere skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/classlib/levels.h"
#include "platform/ui/driver.h"
#include "resources/zlsmb_dictsetup.h"
#include "resources/zlsmp_windows.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/dictcodes.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "strman/process/wizard.h"
#include "tests/screens/shots.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
namespace F = zlsmpres::CONVERT;

TEST(StrmanShots, ConversionWizard) {
  const fs::path out = zltest::shotsFolder();
  if (out.empty()) GTEST_SKIP() << "ZL_SCREENSHOTS is not set";
  static zl::ZLTYPPICCT engine;
  static zl::ZLPICCT pictures;
  zl::zlsmpModule().Startup(engine, pictures);
  zl::VQTYPPICERRORCLASS errors;
  zl::InitFileManagers(&errors);
  zltest::ScratchFolder scratch("zlsmshots");
  ASSERT_TRUE(scratch.ok());
  scratch.enter();  // the string manager's own files (CTL) go there too
  const std::string tmpl = scratch.path().string();
  zl::G_COD = (fs::path(tmpl) / "CODES.tps").string();
  {
    rt::TestDriver d;
    if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
    d.start([] { zl::PRO_Convert(); });
    auto w = d.window("Translation File Wizard");
    w.chooseRadio(F::CHOICE_FIRST + 6);  // 7 TRN to TRN: every tab
    EXPECT_TRUE(d.screenshot((out / "zlsm-wizard-intro.png").string()));
    w.press(F::NEXTBTN);
    w.press(F::SOURCEBTN);
    EXPECT_TRUE(d.screenshot((out / "zlsm-selectfile.png").string()));
    d.window("Select a Group File").press(zlsmures::SELECTFILE::CANCEL);
    w.with([&](rt::Window& win) {
      win.change(F::LDS, tmpl + "/app.trn");
      win.change(F::LDT, tmpl + "/de.trn");
    });
    EXPECT_TRUE(d.screenshot((out / "zlsm-wizard-open.png").string()));
    const char* names[] = {"save", "trn", "dct"};
    for (const char* name : names) {
      w.press(F::NEXTBTN);
      EXPECT_TRUE(d.screenshot((out / ("zlsm-wizard-" + std::string(name) + ".png")).string()));
    }
    w.with([&](rt::Window& win) {
      win.change(F::L_LANGUAGE, "deu");
      win.change(F::L_DCT, "DE.LDF");
    });
    w.press(F::NEXTBTN);
    EXPECT_EQ(w.get(F::WIZARD, rt::prop::ChoiceFEQ), std::to_string(F::FINISHTAB));
    EXPECT_TRUE(d.screenshot((out / "zlsm-wizard-finish.png").string()));
    w.press(F::CANCELBTN);
  }
  zl::KillFileManagers();
}

// The dictionary browse: its column headers read whole.
TEST(StrmanShots, DictionaryBrowse) {
  const fs::path out = zltest::shotsFolder();
  if (out.empty()) GTEST_SKIP() << "ZL_SCREENSHOTS is not set";
  static zl::ZLTYPPICCT engine;
  static zl::ZLPICCT pictures;
  zl::zlsmbModule().Startup(engine, pictures);
  zl::VQTYPPICERRORCLASS errors;
  zl::InitFileManagers(&errors);
  zltest::ScratchFolder scratch("zlsmdict");
  ASSERT_TRUE(scratch.ok());
  scratch.enter();
  zl::G_DCT = scratch.file("dict.ldf");
  zl::G_COD = scratch.file("CODES.tps");
  {
    rt::TestDriver d;
    if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
    d.start([] {
      cl::globalRequest() = 0;
      zl::BrowseDictFile();
    });
    auto w = d.window("Browse the DictFile File");
    EXPECT_TRUE(d.screenshot((out / "zlsm-browse-dictionary.png").string()));
    w.press(zlsmbres::BROWSEDICTFILE::CLOSE);
    EXPECT_TRUE(d.finished());
  }
  zl::KillFileManagers();
}

}  // namespace
