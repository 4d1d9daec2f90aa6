// The built zlev started as a user starts it, on the offscreen screen: the
// screenshot mode ends it while its splash window is still up, and it must
// end then (with its picture written) instead of waiting for ever.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace {

TEST(ZlevProgram, ScreenshotModeEndsItWhileTheSplashIsUp) {
  zltest::ScratchFolder dir("zlev-run");
  ASSERT_TRUE(dir.ok());
  std::filesystem::create_directory(dir / "config");
  std::ofstream(dir.file("zlev")) << "";
  const std::string png = dir.file("start.png");
  // The splash stays a few seconds; the picture is taken long before.
  const std::string cmd = "cd " + zltest::shellQuote(dir.path().string()) +
                          " && ASAN_OPTIONS=detect_leaks=0 ZL_CONFIG_DIR=" + zltest::shellQuote(dir.file("config")) +
                          " ZL_SCREENSHOT=" + zltest::shellQuote(png) +
                          " ZL_SCREENSHOT_AFTER=300 QT_QPA_PLATFORM=offscreen timeout 30 " +
                          zltest::shellQuote(ZLEV_BIN) + " --display=screen 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(st)) << out;
  EXPECT_EQ(WEXITSTATUS(st), 0) << "124 means it hung: " << out;
  EXPECT_TRUE(std::filesystem::exists(png)) << out;
}

}  // namespace
