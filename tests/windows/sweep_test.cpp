// The sweep (sweep.h) over each program's windows, reached from its frame as
// a person reaches them: every hot key, button key, alerted key and list
// click of every window reaches the program as the runtime defines it. A
// new window a frame's command (or a command of the window it opens)
// reaches is swept without a test of its own.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "installer/makever.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/resources.h"
#include "resources/worklog_versionlog.h"
#include "tests/support/person.h"
#include "tests/support/scratch.h"
#include "tests/windows/programs.h"
#include "tests/windows/sweep.h"
#include "tests/windows/sweep_focus.h"

namespace zlwin {
namespace {

// The windows the modules define (module/name) that the sweep did not reach.
std::set<std::string> notReached(const std::set<std::string>& swept, const std::vector<std::string>& modules) {
  std::set<std::string> out;
  for (const auto& [module, name] : rt::definedWindows()) {
    std::string m = module, n = name;
    for (const auto& want : modules)
      if (rt::upper(m) == rt::upper(want) && !swept.count(m + "/" + n)) out.insert(m + "/" + n);
  }
  return out;
}

std::string joined(const std::set<std::string>& s) {
  std::string out;
  for (const auto& x : s) out += (out.empty() ? "" : ", ") + x;
  return out;
}

TEST(Sweep, EveryWindowOfTheStringManager) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  auto d = std::make_unique<rt::TestDriver>();
  zltest::Person p(*d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(*d);
  zltest::Sweep sweep(*d);
  sweep.files = {{"ltf", zlsm.scratch.file("lang/demo.ltf")}, {"ldf", zlsm.scratch.file("lang/words.ldf")}};
  sweep.restart = [&]() -> rt::TestDriver& {
    d.reset();
    d = std::make_unique<rt::TestDriver>();
    zlsm.start(*d);
    return *d;
  };
  sweep.run(ZlsmOnScreen::kFrame);
  RecordProperty("swept", joined(sweep.swept()));
  std::cout << "swept " << sweep.swept().size() << " windows, " << sweep.tried() << " actions, " << sweep.fields()
            << " fields typed into, " << sweep.boxes() << " boxes answered by keys: " << joined(sweep.swept()) << "\n";
  // Every window of the string manager's modules is reached from its frame.
  EXPECT_EQ(joined(notReached(sweep.swept(), {"zlsm", "zlsmb", "zlsmp", "zlsmu"})), "");
  EXPECT_EQ(sweep.faults(), std::vector<std::string>{});
}

TEST(Sweep, EveryWindowOfTheTranslationEditor) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  auto d = std::make_unique<rt::TestDriver>();
  if (!zltest::Person(*d).ready()) GTEST_SKIP() << zltest::Person(*d).why();
  zlta.start(*d);
  zltest::Sweep sweep(*d);
  sweep.files = {{"tps", zlta.langFile()}, {"ldf", zlta.s.file("words.ldf")}};
  sweep.restart = [&]() -> rt::TestDriver& {
    d.reset();
    d = std::make_unique<rt::TestDriver>();
    zlta.start(*d);
    return *d;
  };
  sweep.run(ZltaOnScreen::kFrame);
  RecordProperty("swept", joined(sweep.swept()));
  std::cout << "swept " << sweep.swept().size() << " windows, " << sweep.tried() << " actions, " << sweep.fields()
            << " fields typed into, " << sweep.boxes() << " boxes answered by keys: " << joined(sweep.swept()) << "\n";
  // Every window of the editor's modules is reached from its frame, but the
  // synchronisation's differences (zlta013), which opens only where a
  // dictionary's translation differs from the language file's.
  EXPECT_EQ(
      joined(notReached(sweep.swept(), {"zlta003", "zlta004", "zlta005", "zlta008", "zlta009", "zlta010", "zlta012",
                                        "zlta013", "zlta014", "zlta015", "zlta016", "zlta020", "zlta028"})),
      "zlta013/P5$WINDOW");
  EXPECT_EQ(sweep.faults(), std::vector<std::string>{});
  // The language-file browse's cells edited in place, each abandoned by Esc.
  EXPECT_GE(sweep.edits(), 2);
}

TEST(Sweep, EveryWindowOfTheEnvironmentBuilder) {
  ZlevOnScreen zlev;
  ASSERT_TRUE(zlev.ok);
  auto d = std::make_unique<rt::TestDriver>();
  if (!zltest::Person(*d).ready()) GTEST_SKIP() << zltest::Person(*d).why();
  zlev.start(*d, true);
  zltest::Sweep sweep(*d);
  // The splash, while it shows; then the frame and what it reaches.
  sweep.depth = 0;
  sweep.run(ZlevOnScreen::kSplash);
  d->advanceClock(8000);
  sweep.files = {{"ldf", zlev.dictionary()}};
  sweep.depth = 4;
  sweep.restart = [&]() -> rt::TestDriver& {
    d.reset();
    d = std::make_unique<rt::TestDriver>();
    zlev.start(*d);
    return *d;
  };
  sweep.run(ZlevOnScreen::kFrame);
  std::cout << "swept " << sweep.swept().size() << " windows, " << sweep.tried() << " actions, " << sweep.fields()
            << " fields typed into, " << sweep.boxes() << " boxes answered by keys: " << joined(sweep.swept()) << "\n";
  // Every window of the environment builder's modules is reached.
  EXPECT_EQ(joined(notReached(sweep.swept(), {"zlev001", "zlev002", "zlev003", "zlev007", "zlev009", "zlev011",
                                              "zlev012", "zlev013", "zlev018", "zlev024", "zlev025"})),
            "");
  EXPECT_EQ(sweep.faults(), std::vector<std::string>{});
}

// vqcl's version-log window, as the installer opens it with no arguments.
TEST(Sweep, TheInstallersVersionLog) {
  zltest::WorkFolder here("zl-windows-vqcl");
  auto d = std::make_unique<rt::TestDriver>();
  if (!zltest::Person(*d).ready()) GTEST_SKIP() << zltest::Person(*d).why();
  d->start([] { vq::MakeVer(); });
  zltest::Sweep sweep(*d);
  sweep.depth = 1;
  sweep.run(worklog::kTitle);
  EXPECT_EQ(joined(notReached(sweep.swept(), {worklog::kModule})), "");
  EXPECT_EQ(sweep.faults(), std::vector<std::string>{});
}

// The keyboard between two browses of a frame, each pair of them open at
// once: after a click into one, and after each of its forms and boxes,
// Delete reaches that one (sweep_focus.h).
void keyboardBetweenBrowses(const char* frame, const std::function<void(rt::TestDriver&)>& start,
                            const std::map<std::string, std::string>& files, std::size_t leastBrowses) {
  auto d = std::make_unique<rt::TestDriver>();
  if (!zltest::Person(*d).ready()) GTEST_SKIP() << zltest::Person(*d).why();
  start(*d);
  zltest::KeyboardBetweenBrowses pass(*d);
  pass.files = files;
  pass.restart = [&]() -> rt::TestDriver& {
    d.reset();
    d = std::make_unique<rt::TestDriver>();
    start(*d);
    return *d;
  };
  pass.run(frame);
  std::string found;
  for (const auto& b : pass.browses()) found += (found.empty() ? "" : ", ") + b;
  std::cout << "keyboard between " << pass.browses().size() << " browses (" << found << "): " << pass.checked()
            << " keys checked, " << pass.detours() << " after a detour\n";
  EXPECT_GE(pass.browses().size(), leastBrowses) << found;
  EXPECT_EQ(pass.faults(), std::vector<std::string>{});
}

TEST(Sweep, TheKeyboardStaysInTheStringManagersBrowse) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  keyboardBetweenBrowses(
      ZlsmOnScreen::kFrame, [&](rt::TestDriver& d) { zlsm.start(d); },
      {{"ltf", zlsm.scratch.file("lang/demo.ltf")}, {"ldf", zlsm.scratch.file("lang/words.ldf")}}, 3);
}

TEST(Sweep, TheKeyboardStaysInTheEnvironmentBuildersBrowse) {
  ZlevOnScreen zlev;
  ASSERT_TRUE(zlev.ok);
  keyboardBetweenBrowses(
      ZlevOnScreen::kFrame, [&](rt::TestDriver& d) { zlev.start(d); }, {{"ldf", zlev.dictionary()}}, 2);
}

}  // namespace
}  // namespace zlwin
