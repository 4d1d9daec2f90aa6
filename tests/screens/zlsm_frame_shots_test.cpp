// Pictures of the string manager's frame as a user sees it: the frame alone,
// and the language-file browse over the sample sources imported into a
// language file, opened from the frame's menu. Taken only on the screen with
// ZL_SCREENSHOTS set (see shots_test.cpp); elsewhere skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/classlib/procedure.h"
#include "platform/ui/driver.h"
#include "resources/zlsm_frame.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/host/frame.h"
#include "strman/process/importsource.h"
#include "strman/process/procdll.h"
#include "tests/screens/shots.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

TEST(ZlsmFrameShots, FrameAndLanguageFileBrowse) {
  const fs::path out = zltest::shotsFolder();
  if (out.empty()) GTEST_SKIP() << "ZL_SCREENSHOTS is not set";
  static zl::ZLTYPPICCT engine;
  static zl::ZLPICCT pictures;
  zl::zlsmpModule().Startup(engine, pictures);
  zl::zlsmbModule().Startup(engine, pictures);
  zl::VQTYPPICERRORCLASS errors;
  zl::InitFileManagers(&errors);
  zltest::ScratchFolder scratch("zlsmframe");
  ASSERT_TRUE(scratch.ok());
  scratch.enter();  // the string manager's own files (CTL) go there too
  const fs::path data = scratch.path();
  zl::G_COD = (data / "CODES.tps").string();
  zl::G_LABELS = (data / "LABELS.tps").string();
  zl::G_PROJECTS = (data / "PROJECTS.tps").string();
  zl::G_FILELIST = (data / "FILELIST.tps").string();
  const std::string langFile = (data / "orders.tlf").string();
  cl::ProgramManagers host;
  {
    rt::TestDriver d;
    if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
    d.start([&] {
      // The sample sources into a language file, as `zlsm import` does.
      zl::G_ISBATCH = 1;
      zl::G_LANGFILE = langFile;
      for (const char* source : {"ORDERS.clw", "CUSTOMER.clw", "INVOICE.clw"}) {
        zl::PROJECTS.clear();
        zl::G_SOU = std::string(ZL_EXAMPLES) + "/orders/" + source;
        zl::PRO_ImportSource(1);
      }
      zl::G_ISBATCH = 0;
      zlsm::StringManagerFrame(host, data.string());
    });
    auto f = d.window("String Manager");
    EXPECT_TRUE(d.screenshot((out / "zlsm-frame.png").string()));
    f.press(zlsmres::FRAME::BROWSELANGFILE);
    auto pick = d.window("Select a Type File");
    pick.type(zlsmures::SELECTFILE::FILENAME, langFile);
    pick.press(zlsmures::SELECTFILE::OK);
    ASSERT_TRUE(d.hasWindow("Browse the Language Translation File"));
    EXPECT_TRUE(d.screenshot((out / "zlsm-browse-langfile.png").string()));
    d.window("Browse the Language Translation File").close();
    f.press(zlsmres::FRAME::EXIT);
    EXPECT_TRUE(d.finished());
  }
  zl::KillFileManagers();
}

}  // namespace
