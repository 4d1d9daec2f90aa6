// zlev's saves walked through every operation they make: the environment
// file of a stored record (what Create File writes) and an NLS file (what the
// Create NLS File window writes), each over a file zlev wrote before
// ("Größe.env", "Größe.nls" in a folder whose name has blanks and an umlaut),
// under one name and under two (a hard link: then the file is written in
// place):
//  - the power failing before the Nth operation (ZL_FAULT=crash:N, the writes
//    not yet synced dropped or, every other time, torn), and once more after
//    the save said it was done. zlev never reads these files back; what puts
//    right what a failure left is its next save, which first completes a
//    write in place that was stopped and clears what a dead writer left
//    beside the file (rt::replaceFileWith). Each failure is followed once by
//    that repair alone, after which the file holds exactly the old content
//    or exactly the new one (the new one when the save said done), and once
//    by the whole next save, which must write exactly what a save over an
//    untouched file writes. Nothing is left beside the file either way.
//  - the Nth operation failing with a full disk (ZL_FAULT=write:N:ENOSPC):
//    the save says it failed, naming the cause, and the file and its folder
//    stay as they were; except that a write in place which fails once the
//    file's own bytes began to change cannot undo them: its whole new
//    content is kept beside it, and the next save puts it in first.
//
// The saves run in a child process: EnvP(store, language code, file), the
// function Create File's progress window calls (from the browse and the
// form), and WriteNlsFile(), the one the NLS window's Create File button
// calls; each gives what the window then shows when it fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "envbuild/envfiles.h"
#include "envbuild/envwriter.h"
#include "envbuild/nlsfile.h"
#include "platform/core/codepage.h"
#include "platform/core/replace.h"
#include "tests/support/faulted_run.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Env, Nls };

struct Case {
  const char* label;
  Kind kind;
  bool linked;  // a second name (hard link) beside the file
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

std::string padded(const std::string& s, std::size_t width) {
  std::string out = s;
  out.resize(width, ' ');
  return out;
}

class ZlevPowerFailure : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.ok() && files.ok());
    scratch.useAsConfig("config");
    fs::create_directories(scratch.path() / "data");
    fs::create_directories(folder());
    store = std::make_unique<zlev::EnvStore>((scratch.path() / "data").string(), scratch.path().string());
    ASSERT_TRUE(store->open());
    zlev::EnvRecord r = zlev::newEnvRecord();
    r.LANGUAGECODE = "deu";
    r.LANGUAGE = "German";
    r.COLLATINGSEQUENCE = "WINDOWS";
    r.AM = "vorm.";
    r.PM = "nachm.";
    ASSERT_TRUE(store->insert(r));
    // The file as zlev wrote it first.
    std::string error;
    if (GetParam().kind == Kind::Env) {
      ASSERT_EQ(zlev::EnvP(*store, "deu", rt::fromUtf8(scratch.file("template")), &error),
                zlev::EnvWriteResult::Written)
          << error;
    } else {
      ASSERT_TRUE(zlev::WriteNlsFile(0x040C, 0x040C, rt::FileName(rt::fromUtf8(scratch.file("template"))), &error))
          << error;
      // A translator's notes in it, which every save keeps: the file spans
      // several sectors, each of which a torn write may leave old or new.
      std::string notes = "\r\n[Notes]\r\n";
      for (int i = 1; i <= 40; ++i) notes += "Note" + std::to_string(i) + "=checked against the printed manual\r\n";
      std::ofstream(scratch.file("template"), std::ios::binary | std::ios::app) << notes;
    }
    // The record since then: more lines, over more than one sector.
    const char* months[] = {"Januar", "Februar", "M\xE4rz",   "April",   "Mai",      "Juni",
                            "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    for (int i = 0; i < 12; ++i) r.FULLMONTHNAME[i] = months[i];
    for (int i = 0; i < zlev::ErrorFieldCount; ++i)
      r.ERRORGROUP[i] = padded("Fehler Nummer " + std::to_string(i) +
                                   " der Gr\xF6\xDF"
                                   "e",
                               40);
    ASSERT_TRUE(store->update(r));
    ASSERT_TRUE(store->putError({r.ENVID, 150, "", "Die Datei ist zu gro\xDF"}));
    store->close();  // each save opens it as the window does
    oldBytes = zltest::ScratchFolder::read(scratch.path() / "template");
    ASSERT_FALSE(oldBytes.empty());

    fresh();
    const zltest::FaultedRun clean = zltest::runUnderFault("", scratch.file("clean.log"), [this] { return save(); });
    ASSERT_EQ(clean.said, "saved") << clean.log;
    newBytes = zltest::ScratchFolder::read(file());
    ASSERT_NE(newBytes, oldBytes);
    ASSERT_GT(newBytes.size(), 512u);
  }

  fs::path folder() const { return files / "Umgebung für alle"; }
  std::string extension() const { return GetParam().kind == Kind::Env ? ".env" : ".nls"; }
  fs::path file() const { return folder() / ("Größe" + extension()); }
  fs::path link() const { return folder() / ("zweiter Name" + extension()); }
  std::set<std::string> expectedNames() const {
    std::set<std::string> out{file().filename().string()};
    if (GetParam().linked) out.insert(link().filename().string());
    return out;
  }
  // The file as zlev wrote it first, as a new file (and its second name).
  void fresh() {
    fs::remove_all(folder());
    fs::create_directories(folder());
    fs::copy_file(scratch.path() / "template", file());
    if (GetParam().linked) fs::create_hard_link(file(), link());
  }
  // The save; "saved", or "not saved" and what the window shows.
  std::string save() {
    std::string error;
    bool done = false;
    const std::string name = rt::fromUtf8(file().string());
    if (GetParam().kind == Kind::Env) {
      if (!store->open()) return "not saved\nthe data files do not open";
      done = zlev::EnvP(*store, "deu", name, &error) == zlev::EnvWriteResult::Written;
      store->close();
    } else {
      done = zlev::WriteNlsFile(0x0407, 0x0407, rt::FileName(name), &error);
    }
    return done ? "saved" : "not saved\n" + error;
  }
  zltest::FaultedRun runWith(const std::string& fault, long n) {
    return zltest::runUnderFault(fault, scratch.file("run" + std::to_string(n) + ".log"), [this] { return save(); });
  }

  zltest::ScratchFolder scratch{"zlevpower"};
  zltest::RunFolder files;
  std::unique_ptr<zlev::EnvStore> store;
  std::string oldBytes, newBytes;
};

TEST_P(ZlevPowerFailure, AfterAPowerFailureAnywhereTheNextSaveFindsTheFileWholeOldOrNew) {
  bool finished = false;
  long n = 1;
  for (; !finished && n < 1000; n += zltest::kFaultStride)
    for (const bool repairAlone : {true, false}) {
      fresh();
      // Torn and dropped by turns.
      const std::string fault = "crash:" + std::to_string(n) + ((n / (2 * zltest::kFaultStride)) % 2 ? ":torn" : "");
      const zltest::FaultedRun run = runWith(fault, n);
      SCOPED_TRACE(fault + (repairAlone ? ", the repair alone: " : ", the next save: ") + run.said + "\n" + run.log);
      ASSERT_TRUE(run.faultFired());
      finished = run.powerFailedAtEnd();
      if (finished) {
        EXPECT_EQ(run.said, "saved");
      } else {
        EXPECT_TRUE(run.killed);
        EXPECT_EQ(run.said, "");
      }
      if (repairAlone) {
        // What the next save does first.
        rt::removeStaleBeside(file().string());
        const rt::Replaced repaired = rt::repairInterrupted(file().string());
        EXPECT_TRUE(repaired) << repaired.message;
        const std::string now = zltest::ScratchFolder::read(file());
        if (finished) {
          EXPECT_TRUE(now == newBytes) << "the save said it was done, and the file holds " << now.size() << " bytes"
                                       << (now == oldBytes ? ", the old ones" : "");
        } else {
          EXPECT_TRUE(now == oldBytes || now == newBytes) << "neither whole: " << now.size() << " bytes";
        }
      } else {
        // The next save, in full.
        EXPECT_EQ(save(), "saved");
        EXPECT_TRUE(zltest::ScratchFolder::read(file()) == newBytes) << "the next save wrote something else";
      }
      EXPECT_EQ(namesIn(folder()), expectedNames());
      if (GetParam().linked) {
        EXPECT_TRUE(fs::equivalent(file(), link()));
      }
    }
  EXPECT_TRUE(finished) << "the save never got through";
  EXPECT_GT(n, 3);
}

TEST_P(ZlevPowerFailure, AFullDiskAtAnyWriteFailsTheSaveSaidAndLeavesTheFileAsItWas) {
  bool finished = false;
  long n = 1;
  for (; !finished && n < 1000; n += zltest::kFaultStride) {
    fresh();
    const std::string fault = "write:" + std::to_string(n) + ":ENOSPC";
    const zltest::FaultedRun run = runWith(fault, n);
    SCOPED_TRACE(fault + ": " + run.said + "\n" + run.log);
    EXPECT_EQ(run.status, 0);
    if (!run.faultFired()) {
      finished = true;
      EXPECT_EQ(run.said, "saved");
      EXPECT_TRUE(zltest::ScratchFolder::read(file()) == newBytes);
    } else {
      // Written in place (two names), a write that fails once the file's
      // own bytes began to change cannot leave it as it was: its whole new
      // content is kept beside it (the environment file's message says
      // where; the NLS window's only that the file was not written), and the
      // next save puts that in first.
      EXPECT_EQ(run.said.rfind("not saved\n", 0), 0u);
      EXPECT_NE(run.said.find(std::strerror(ENOSPC)), std::string::npos) << "the cause is not named";
      const bool kept = GetParam().linked && fs::exists(file().string() + ".zlwhole");
      if (kept && GetParam().kind == Kind::Env) {
        EXPECT_NE(run.said.find(".zlwhole"), std::string::npos) << "where the new content is kept is not said";
      }
      if (kept) {
        // Only once the new content began to go in (its first block, which
        // is all of it here) is a copy kept.
        const std::string now = zltest::ScratchFolder::read(file());
        EXPECT_TRUE(now.substr(0, newBytes.size()) == newBytes) << "nothing was written, yet a copy was kept";
        rt::removeStaleBeside(file().string());
        EXPECT_TRUE(rt::repairInterrupted(file().string()));
      }
      EXPECT_TRUE(zltest::ScratchFolder::read(file()) == (kept ? newBytes : oldBytes)) << "the file was changed";
    }
    EXPECT_EQ(namesIn(folder()), expectedNames());
  }
  EXPECT_TRUE(finished) << "the save never got through";
  EXPECT_GT(n, 2);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, ZlevPowerFailure,
                         ::testing::Values(Case{"EnvOneName", Kind::Env, false}, Case{"EnvTwoNames", Kind::Env, true},
                                           Case{"NlsOneName", Kind::Nls, false}, Case{"NlsTwoNames", Kind::Nls, true}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.label); });

}  // namespace
