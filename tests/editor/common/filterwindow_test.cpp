// The filter window, played through the test driver: OK hands the text back
// at the caller's width, Cancel keeps the caller's text, the entry starts
// empty on every call and the window's place is kept in the INI file.
#include <gtest/gtest.h>

#include "editor/common/filterwindow.h"
#include "platform/classlib/iniclass.h"
#include "platform/classlib/levels.h"
#include "platform/ui/driver.h"
#include "tests/support/scratch.h"

namespace zledit {
namespace {

namespace F = FilterFEQ;

class FilterWindow : public ::testing::Test {
 protected:
  // A configuration folder of its own: the cases and their twins on the
  // screen run at the same time and must not share the INI file.
  void SetUp() override {
    scratch.useAsConfig();
    ini.Init("filtertest.INI");
    Managers() = cl::ProgramManagers{nullptr, &ini, nullptr};
  }
  void TearDown() override { Managers() = cl::ProgramManagers{}; }

  // Runs the window on the program's thread; `user` plays the user.
  void run(std::string& filter, const std::function<void(rt::WindowHandle&)>& user) {
    rt::TestDriver d;
    d.start([&] {
      UT_FilterWindow(filter, 20);
      response = cl::globalResponse();
    });
    auto w = d.window("Filter");
    user(w);
    EXPECT_TRUE(d.finished());
  }
  zltest::ScratchFolder scratch{"filterwindow"};
  cl::INIClass ini;
  int response = 0;
};

TEST_F(FilterWindow, OkHandsBackTheTextAtTheCallersWidth) {
  struct Case {
    const char* typed;
    std::string expected;
  };
  const Case cases[] = {
      {"", std::string(20, ' ')},
      {"abc", "abc" + std::string(17, ' ')},
      {"123456789012345678901234567890", "12345678901234567890"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string filter = "old filter          ";
    run(filter, [&](rt::WindowHandle& w) {
      EXPECT_EQ(w.text(F::FILTER), "");
      w.type(F::FILTER, c.typed);
      w.press(F::OKBUTTON);
    });
    EXPECT_EQ(filter, c.expected);
    EXPECT_EQ(response, cl::RequestCompleted);
  }
}

TEST_F(FilterWindow, CancelKeepsTheCallersText) {
  std::string filter = "keep me             ";
  run(filter, [](rt::WindowHandle& w) {
    w.type(F::FILTER, "something else");
    w.press(F::CANCELBUTTON);
  });
  EXPECT_EQ(filter, "keep me             ");
  EXPECT_EQ(response, cl::RequestCancelled);
  run(filter, [](rt::WindowHandle& w) { w.close(); });
  EXPECT_EQ(filter, "keep me             ");
  EXPECT_EQ(response, cl::RequestCancelled);
}

TEST_F(FilterWindow, StartsEmptyEachTimeAndKeepsItsPlace) {
  std::string filter(20, ' ');
  run(filter, [](rt::WindowHandle& w) {
    EXPECT_EQ(w.get(F::FILTER, rt::prop::Color), std::to_string(0x8080FF));
    EXPECT_EQ(w.get(F::FILTER_PROMPT, rt::prop::Text), "&Filter String: ");
    w.type(F::FILTER, "first");
    w.press(F::OKBUTTON);
  });
  EXPECT_EQ(filter.substr(0, 5), "first");
  run(filter, [](rt::WindowHandle& w) {
    EXPECT_EQ(w.text(F::FILTER), "");
    w.press(F::CANCELBUTTON);
  });
  EXPECT_FALSE(ini.Fetch("UT:FilterWindow", "Width").empty());
}

}  // namespace
}  // namespace zledit
