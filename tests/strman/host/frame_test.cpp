// The string manager's frame: every menu command and toolbar button opens
// its window on a thread of its own while the frame stays usable; pickers
// the user cancels start nothing; Exit ends the program.
#include "strman/host/frame.h"

#include <gtest/gtest.h>

#include "platform/classlib/errorclass.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlsm_frame.h"
#include "resources/zlsmb_browses.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "tests/support/scratch.h"

namespace {

namespace F = zlsmres::FRAME;

class FrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static zl::ZLTYPPICCT engine;
    static zl::ZLPICCT pictures;
    zl::zlsmbModule().Startup(engine, pictures);
    zl::zlsmpModule().Startup(engine, pictures);
  }
  void SetUp() override {
    errors.Init();
    zl::InitFileManagers(&errors);
    zl::G_LABELS = scratch.file("LABELS.tps");
    zl::G_PROJECTS = scratch.file("PROJECTS.tps");
    zl::G_FILELIST = scratch.file("FILELIST.tps");
    zl::G_COD = scratch.file("CODES.tps");
    zl::G_LANGFILE = "";
    zl::G_STRINGS = "";
  }
  void TearDown() override {
    driver.reset();
    zl::KillFileManagers();
  }
  void start() {
    driver->start([this] { zlsm::StringManagerFrame(host, "/data/zlsm"); });
  }
  rt::WindowHandle frame() { return driver->window("String Manager"); }

  zltest::WorkFolder scratch;
  zl::VQTYPPICERRORCLASS errors;
  cl::ProgramManagers host;
  std::unique_ptr<rt::TestDriver> driver = std::make_unique<rt::TestDriver>();
};

TEST_F(FrameTest, EveryCommandOpensItsWindowBesideTheFrame) {
  start();
  auto f = frame();
  EXPECT_EQ(f.get(0, rt::prop::StatusText, 2), "/data/zlsm");
  struct Case {
    int feq;
    const char* window;
  } cases[] = {
      {F::PROJECTS, "Browse Projects"},         {F::PROJECTSBTN, "Browse Projects"},
      {F::LABELS, "Browse the Labels File"},    {F::LANGUAGECODES, "Language Codes"},
      {F::SETUP, "Setup"},                      {F::ABOUT, "ZL String Manager"},
      {F::WIZARD, "Translation File Wizard"},   {F::WIZARDBTN, "Translation File Wizard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    f.press(c.feq);
    ASSERT_TRUE(driver->hasWindow(c.window)) << ::testing::PrintToString(driver->windowTitles());
    auto w = driver->window(c.window);
    EXPECT_NE(w.thread(), f.thread());  // a thread of its own
    EXPECT_TRUE(f.isOpen());
    w.close();
    EXPECT_FALSE(driver->hasWindow(c.window));
  }
  // Two at once: the frame is not held by the first.
  f.press(F::PROJECTS);
  f.press(F::LABELS);
  EXPECT_TRUE(driver->hasWindow("Browse Projects"));
  EXPECT_TRUE(driver->hasWindow("Browse the Labels File"));
  driver->window("Browse Projects").close();
  driver->window("Browse the Labels File").close();

  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

TEST_F(FrameTest, TheLanguageFileBrowseOpensTheFilePicked) {
  {
    rt::File l(zl::langFileDecl());
    l.setName(scratch.file("fr.tlf"));
    ASSERT_TRUE(l.create() && l.open());
    l.clear();
    l.setText("LOOKUP", "Open");
    l.setText("ENTRYTYPE", "String");
    ASSERT_TRUE(l.add());
    l.close();
  }
  start();
  auto f = frame();
  f.press(F::BROWSELANGFILE);
  auto pick = driver->window("Select a Type File");
  pick.press("&Cancel");  // nothing starts
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});

  f.press(F::LANGFILEBTN);
  pick = driver->window("Select a Type File");
  pick.press("...");
  driver->chooseFile(scratch.file("none.tlf"));
  pick.press("&OK");  // a file that is not there is refused
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  EXPECT_TRUE(driver->hasWindow("Select a Type File"));
  pick.press("...");
  driver->chooseFile(scratch.file("fr.tlf"));
  pick.press("&OK");
  ASSERT_TRUE(driver->hasWindow("Browse the Language Translation File"))
      << ::testing::PrintToString(driver->windowTitles());
  auto b = driver->window("Browse the Language Translation File");
  EXPECT_NE(b.thread(), f.thread());
  EXPECT_EQ(b.rows(zlsmbres::BROWSELTF::BROWSE_1), 1);
  b.close();
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

TEST_F(FrameTest, ImportAsksForTheTargetThenTheSource) {
  start();
  auto f = frame();
  f.press(F::IMPORTLANGFILE);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().title, "Import into Language File");
  EXPECT_NE(driver->box().flags & rt::filedlg::Save, 0);
  // The import adds to a target that exists: replacing it is not asked about.
  EXPECT_NE(driver->box().flags & rt::filedlg::NoError, 0);
  driver->cancel();  // no target: no import
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});

  f.press(F::IMPORTSTRINGS);
  driver->chooseFile(scratch.file("new.str"));
  EXPECT_EQ(rt::clip(zl::G_STRINGS.str()), scratch.file("new.str"));
  // The import's own source dialog follows on the import's thread.
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().title, "Open Source File");
  driver->cancel();
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

TEST_F(FrameTest, ProjectFilesPicksAProjectFirst) {
  {
    rt::File p(zl::projectsDecl());
    p.setName(zl::G_PROJECTS.str());
    ASSERT_TRUE(p.create() && p.open());
    p.clear();
    p.setNumber("PROID", 1);
    p.setText("PROJECT", "Sample");
    ASSERT_TRUE(p.add());
    p.close();
  }
  start();
  auto f = frame();
  f.press(F::FILELIST);
  auto projects = driver->window("Browse Projects");
  EXPECT_TRUE(projects.visible(projects.feq("&Select")));
  projects.press("&Select");
  ASSERT_TRUE(driver->hasWindow("File List")) << ::testing::PrintToString(driver->windowTitles());
  driver->window("File List").close();
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

}  // namespace
