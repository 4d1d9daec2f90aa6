// Pictures of the programs as a user sees them: zlta's frame with a menu
// open and a message box, zlev's frame and its record form. Taken only on
// the screen with ZL_SCREENSHOTS set (CI runs them under Xvfb); elsewhere
// they are skipped. The pictures are for people to look at: nothing here
// compares pixels, but every step is checked against the model as usual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor/zlta.h"
#include "envbuild/frame.h"
#include "envbuild/settings.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "resources/zlta008_about.h"
#include "tests/screens/shots.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = zltest::shotsFolder();
    if (out_.empty()) GTEST_SKIP() << "ZL_SCREENSHOTS is not set";
    ASSERT_TRUE(work_.ok());
    work_.useAsConfig("config");
    work_.enter();
  }
  std::string shot(const char* name) { return (out_ / name).string(); }
  fs::path out_;
  zltest::ScratchFolder work_{"zlshots"};
};

TEST_F(Shots, Zlta) {
  std::ofstream("ZLTA.EXE") << "";
  zlta::ResetGlobals();
  rt::TestDriver d;
  if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  d.start([] { zlta::RunZlta(); });
  d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);  // the splash
  auto frame = d.window("P1$APPFRAME");
  rt::Window* win = nullptr;
  frame.with([&](rt::Window& w) { win = &w; });
  d.screen()->openMenu(*win, -5);  // Language File
  EXPECT_TRUE(d.screenshot(shot("zlta-frame-menu.png")));
  d.screen()->openMenu(*win, 0);
  frame.press(-28);  // Help/About
  EXPECT_TRUE(d.screenshot(shot("zlta-about.png")));
  for (int i = 0; i < 3 && !d.boxOpen() && d.windowTitles().size() > 1; ++i) d.window(d.windowTitles().back()).close();
  frame.close();
  if (d.boxOpen()) {
    EXPECT_TRUE(d.screenshot(shot("zlta-box.png")));
  }
  while (d.boxOpen()) d.answer(d.box().defaultResult());
}

TEST_F(Shots, Zlev) {
  fs::create_directory("prog");
  std::ofstream("prog/zlev") << "";
  fs::current_path("prog");
  zlev::G() = zlev::Globals{};
  rt::TestDriver d;
  if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  EXPECT_TRUE(d.screenshot(shot("zlev-frame.png")));
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Browse Records");
  EXPECT_TRUE(d.screenshot(shot("zlev-browse.png")));
  browse.press("&Insert");
  EXPECT_TRUE(d.screenshot(shot("zlev-form.png")));
  zlev::G() = zlev::Globals{};
}

}  // namespace
