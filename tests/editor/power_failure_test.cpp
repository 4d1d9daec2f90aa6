// zlta's save of a language file walked through every operation it makes,
// on a file the string manager made ("Größe.tlf", `zlsm import`, in a folder
// whose name has blanks and an umlaut), under one name and under two (a hard
// link: then the file is written in place):
//  - the power failing before the Nth operation (ZL_FAULT=crash:N, the writes
//    not yet synced dropped or, every other time, torn), and once more after
//    the save said it was done: once zlta has opened the file again (which
//    puts right what the failure left), the file holds exactly the entries it
//    held or exactly the saved ones, the saved ones when the save said done,
//    and nothing is left beside it;
//  - the Nth operation failing with a full disk (ZL_FAULT=write:N:ENOSPC):
//    the save says it failed, naming the cause, and the file and its folder
//    stay as they were; except that a write in place which fails once the
//    file's own bytes began to change cannot undo them: the save then says
//    where the whole new content is kept, and the next open puts it in.
//
// The save is WriteLangFile(), the function the browse's Apply button (through
// LangFileBrowse::apply) and the frame's Save command call, run in a child
// process that loads the file as zlta does at its start (LoadLastLangFile)
// and changes the entries as the browse does; its boxes go to the headless
// display, which keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "editor/langfile.h"
#include "editor/zlta.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/ui/display.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"
#include "tests/support/command.h"
#include "tests/support/faulted_run.h"

namespace zlta {
namespace {

namespace fs = std::filesystem;

struct Names {
  const char* label;
  bool linked;  // a second name (hard link) beside the file
};
void PrintTo(const Names& n, std::ostream* os) { *os << n.label; }

// A source with enough texts that the language file spans several pages.
std::string source() {
  std::string s = zltatest::kSource;
  for (int i = 1; i <= 120; ++i) s += "  MESSAGE('Message number " + std::to_string(i) + " of the orders')\n";
  return s;
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// What the child does: loads the file as zlta does at its start, changes
// every translation and deletes one entry as a translator does in the
// browse, and saves. Says "saved" or "not saved", then the boxes shown.
std::string saveInZlta(const std::string& osPath) {
  FreeLangFileQueue();
  G().TYPFILE = rt::fromUtf8(osPath);
  G().STRFILE.clear();
  if (!LoadLastLangFile()) return "not loaded: " + rt::errorText();
  G().LOADED = 1;
  for (LangFileEntry& e : LangFileQueue) e.REPLACEMENT = e.LOOKUP + rt::fromUtf8(" übersetzt");
  LangFileQueue.erase(LangFileQueue.begin() + 3);
  G().CHANGED = 1;
  const bool written = WriteLangFile();
  std::string said = written && G().CHANGED == 0 ? "saved" : "not saved";
  if (auto* shown = dynamic_cast<rt::HeadlessDisplay*>(&rt::display()))
    for (const rt::DialogRequest& box : shown->shown()) said += "\n" + box.text;
  return said;
}

class ZltaPowerFailure : public ::testing::TestWithParam<Names> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.ok());
    program().ini.Init(kIniFile);
    s.write("app.clw", source());
    const zltest::CommandResult r =
        zltest::runCommand(std::string("'") + ZLSM_PROGRAM + "' import --into template.tlf app.clw 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    fs::create_directories(folder());
    old = zltatest::dumpLangFile(s.file("template.tlf"));
    ASSERT_GT(old.size(), 100u);
    oldBytes = zltest::ScratchFolder::read(s.file("template.tlf"));
    // What the save makes of it when nothing fails.
    fresh();
    const zltest::FaultedRun clean = zltest::runUnderFault("", s.file("clean.log"), [this] { return save(); });
    ASSERT_EQ(clean.said.substr(0, 6), "saved") << clean.said << clean.log;
    saved = zltatest::dumpLangFile(rt::fromUtf8(file().string()));
    ASSERT_EQ(saved.size(), old.size() - 1);
    ASSERT_NE(saved, old);
  }
  void TearDown() override {
    FreeLangFileQueue();
    UnbindLangFile();
  }

  fs::path folder() const { return files / "Texte für alle"; }
  fs::path file() const { return folder() / "Größe.tlf"; }
  fs::path link() const { return folder() / "zweiter Name.tlf"; }
  std::set<std::string> expectedNames() const {
    std::set<std::string> out{file().filename().string()};
    if (GetParam().linked) out.insert(link().filename().string());
    return out;
  }
  // The file as zlsm made it, as a new file (and its second name).
  void fresh() {
    fs::remove_all(folder());
    fs::create_directories(folder());
    fs::copy_file(s.file("template.tlf"), file());
    if (GetParam().linked) fs::create_hard_link(file(), link());
  }
  std::string save() const { return saveInZlta(file().string()); }
  // zlta opens the file again, as at its next start; then the entries the
  // file holds, as the string manager and zlfile read them.
  std::vector<std::string> openedAgain() {
    FreeLangFileQueue();
    G().TYPFILE = rt::fromUtf8(file().string());
    G().STRFILE.clear();
    EXPECT_TRUE(LoadLastLangFile()) << rt::errorCode() << " " << rt::errorText();
    const std::size_t loaded = LangFileQueue.size();
    FreeLangFileQueue();
    UnbindLangFile();
    std::vector<std::string> now = zltatest::dumpLangFile(rt::fromUtf8(file().string()));
    EXPECT_EQ(loaded, now.size()) << "zlta loaded other entries than the file holds";
    return now;
  }
  zltest::FaultedRun runWith(const std::string& fault, long n) {
    return zltest::runUnderFault(fault, s.file("run" + std::to_string(n) + ".log"), [this] { return save(); });
  }

  zltatest::Scratch s;
  zltest::RunFolder files;
  std::vector<std::string> old, saved;
  std::string oldBytes;
};

TEST_P(ZltaPowerFailure, AfterAPowerFailureAnywhereTheNextOpenFindsTheFileWholeOldOrSaved) {
  bool finished = false;
  long n = 1;
  for (; !finished && n < 1000; n += zltest::kFaultStride) {
    fresh();
    // Torn and dropped by turns, every kind of operation getting both.
    const std::string fault = "crash:" + std::to_string(n) + ((n / (2 * zltest::kFaultStride)) % 2 ? ":torn" : "");
    const zltest::FaultedRun run = runWith(fault, n);
    SCOPED_TRACE(fault + ": " + run.said + "\n" + run.log);
    ASSERT_TRUE(run.faultFired());
    finished = run.powerFailedAtEnd();
    if (finished) {
      EXPECT_EQ(run.said.substr(0, 6), "saved");
    } else {
      EXPECT_TRUE(run.killed);
      EXPECT_EQ(run.said, "");
    }
    const std::vector<std::string> now = openedAgain();
    if (finished) {
      EXPECT_TRUE(now == saved) << "the save said it was done, and the file holds " << now.size() << " entries"
                                << (now == old ? ", the old ones" : "");
    } else {
      EXPECT_TRUE(now == old || now == saved) << "neither whole: " << now.size() << " entries";
    }
    EXPECT_EQ(namesIn(folder()), expectedNames());
    if (GetParam().linked) {
      EXPECT_TRUE(fs::equivalent(file(), link()));
    }
  }
  EXPECT_TRUE(finished) << "the save never got through";
  EXPECT_GT(n, 10);
}

TEST_P(ZltaPowerFailure, AFullDiskAtAnyWriteFailsTheSaveSaidAndLeavesTheFileAsItWas) {
  bool finished = false;
  long n = 1;
  for (; !finished && n < 1000; n += zltest::kFaultStride) {
    fresh();
    const std::string fault = "write:" + std::to_string(n) + ":ENOSPC";
    const zltest::FaultedRun run = runWith(fault, n);
    SCOPED_TRACE(fault + ": " + run.said + "\n" + run.log);
    EXPECT_EQ(run.status, 0);
    if (!run.faultFired()) {
      // The save makes fewer operations: it got through.
      finished = true;
      EXPECT_EQ(run.said, "saved");
      EXPECT_EQ(zltatest::dumpLangFile(rt::fromUtf8(file().string())), saved);
    } else {
      // Said, with its cause, and nothing changed. Written in place (two
      // names), a write that fails once the file's own bytes began to change
      // cannot leave it as it was: the save says where its whole new content
      // is kept, and the next open puts that in.
      EXPECT_EQ(run.said.rfind("not saved\n", 0), 0u);
      EXPECT_NE(run.said.find(std::strerror(ENOSPC)), std::string::npos) << "the cause is not named";
      const bool kept = GetParam().linked && run.said.find(".zlwhole") != std::string::npos;
      if (kept) {
        EXPECT_TRUE(zltest::ScratchFolder::read(file()) != oldBytes) << "the file was as it was, yet a copy was kept";
      } else {
        EXPECT_TRUE(zltest::ScratchFolder::read(file()) == oldBytes) << "the file was changed";
        EXPECT_EQ(namesIn(folder()), expectedNames());
      }
      EXPECT_TRUE(openedAgain() == (kept ? saved : old));
    }
    EXPECT_EQ(namesIn(folder()), expectedNames());
  }
  EXPECT_TRUE(finished) << "the save never got through";
  EXPECT_GT(n, 10);
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoNames, ZltaPowerFailure,
                         ::testing::Values(Names{"OneName", false}, Names{"TwoNames", true}),
                         [](const ::testing::TestParamInfo<Names>& i) { return std::string(i.param.label); });

}  // namespace
}  // namespace zlta
