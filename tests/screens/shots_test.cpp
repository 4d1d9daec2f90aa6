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
#include "resources/zlta003_frame.h"
#include "resources/zlta008_about.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"

namespace {

namespace fs = std::filesystem;

class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("ZL_SCREENSHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "ZL_SCREENSHOTS is not set";
    out_ = dir;
    fs::create_directories(out_);
    std::string tmpl = (fs::temp_directory_path() / "zlshots-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    work_ = tmpl;
    fs::create_directory(work_ / "config");
    if (const char* c = std::getenv("ZL_CONFIG_DIR")) oldConfig_ = c;
    ::setenv("ZL_CONFIG_DIR", (work_ / "config").c_str(), 1);
    cwd_ = fs::current_path();
    fs::current_path(work_);
  }
  void TearDown() override {
    if (work_.empty()) return;
    fs::current_path(cwd_);
    ::setenv("ZL_CONFIG_DIR", oldConfig_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(work_, ec);
  }
  std::string shot(const char* name) { return (out_ / name).string(); }
  fs::path out_, work_, cwd_;
  std::string oldConfig_;
};

TEST_F(Shots, Zlta) {
  std::ofstream("ZLTA.EXE") << "";
  zlta::ResetGlobals();
  rt::TestDriver d;
  if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  d.start([] { zlta::RunZlta(); });
  auto frame = d.window("P1$APPFRAME");
  rt::Window* win = nullptr;
  frame.with([&](rt::Window& w) { win = &w; });
  // The About box greets the user first.
  ASSERT_TRUE(d.hasWindow("About"));
  EXPECT_TRUE(d.screenshot(shot("zlta-about.png")));
  d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
  d.screen()->openMenu(*win, -5);  // Language File
  EXPECT_TRUE(d.screenshot(shot("zlta-frame-menu.png")));
  d.screen()->openMenu(*win, 0);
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
