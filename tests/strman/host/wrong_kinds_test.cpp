// The batch programs' files of the wrong kind: the build's log VQSMLog.txt
// in the data folder and a data file zlfile is asked to dump, each as
// another user's link (to a file of the person's, and dangling), a FIFO, a
// folder, a read-only file. The program never blocks (each run has a time
// limit), never writes through, names the file and the cause, and ends
// with status 2; the language file is left as it was. A journal another
// user planted beside a data file is named in the build's message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/command.h"
#include "tests/support/scratch.h"
#include "tests/support/wrongkinds.h"

namespace fs = std::filesystem;

namespace {

bool wrongKindSaid(const std::string& text, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (text.find(w) != std::string::npos) return true;
  return false;
}

TEST(WrongKinds, TheBuildsLogAndAFileToDumpAreRefusedWithoutBlocking) {
  zltest::ScratchFolder s("wrongkinds");
  ASSERT_TRUE(s.ok());
  const zltest::WrongKindPlace place(s.path());
  const fs::path data = place.shared;  // the data folder is the shared one
  std::ofstream(data / "s.clw") << "  STRING('One')\n  STRING('Two')\n";
  const std::string env = "cd " + zltest::shellQuote(data.string()) +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ZL_DISPLAY ZL_CONFIG_DIR=" +
                          zltest::shellQuote(s.file("config")) + " timeout 60 ";
  const std::string zlsm = zltest::shellQuote(ZLSM_BIN), zlfile = zltest::shellQuote(ZLFILE_BIN);
  const fs::path log = data / "VQSMLog.txt", dumped = data / "x.tps";
  int tried = 0;
  for (const zltest::WrongKindCase& c : zltest::wrongKinds()) {
    SCOPED_TRACE(c.name);
    if (!zltest::planted(c.kind, log, place.precious, place.missing)) continue;
    ++tried;
    const bool link = c.kind == zltest::WrongKind::TheirLink || c.kind == zltest::WrongKind::TheirDanglingLink;
    zltest::CommandResult r = zltest::runCommand(env + zlsm + " --data . build --into t.tlf s.clw 2>&1");
    if (link) {
      // A link is never followed: the build runs, the log is not kept, and
      // that is said.
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_NE(r.out.find("VQSMLog.txt in the data folder is a symbolic link"), std::string::npos) << r.out;
      EXPECT_TRUE(fs::is_symlink(log));
    } else {
      EXPECT_EQ(r.status, 2) << r.out;
      EXPECT_NE(r.out.find("zlsm: build: VQSMLog.txt in the data folder cannot be written: "), std::string::npos)
          << r.out;
      EXPECT_TRUE(wrongKindSaid(r.out, c.said)) << r.out;
      EXPECT_FALSE(fs::exists(data / "t.tlf"));
    }
    EXPECT_EQ(r.out.find("build build"), std::string::npos) << r.out;
    EXPECT_TRUE(place.untouched());
    std::error_code ec;
    fs::remove(log, ec);
    fs::remove(data / "t.tlf", ec);

    // zlfile reads: what is no plain file is said as what it is.
    if (c.kind != zltest::WrongKind::Fifo && c.kind != zltest::WrongKind::Folder) continue;
    ASSERT_TRUE(zltest::planted(c.kind, dumped, place.precious, place.missing));
    r = zltest::runCommand(env + zlfile + " dump x.tps 2>&1");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(
        r.out.find("zlfile: x.tps: it is " + std::string(c.kind == zltest::WrongKind::Fifo ? "a FIFO" : "a folder")),
        std::string::npos)
        << r.out;
    fs::remove(dumped, ec);
  }
  if (tried == 0) GTEST_SKIP() << "no wrong kind could be made here";
  if (::geteuid() != 0) return;
  // A journal another user planted beside a data file of the shared data
  // folder: the build stops, and its message names the journal.
  zltest::CommandResult r = zltest::runCommand(env + zlsm + " --data . build --into t.tlf s.clw 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  fs::remove(data / "t.tlf");
  { std::ofstream(data / "CTL-journal", std::ios::binary) << "planted"; }
  ASSERT_EQ(::chown((data / "CTL-journal").c_str(), zltest::kOtherUser, zltest::kOtherUser), 0);
  r = zltest::runCommand(env + zlsm + " --data . build --into t.tlf s.clw 2>&1");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("CTL-journal is another user's file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("its journal "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("a write failed"), std::string::npos) << r.out;  // no write failed: it was refused
  EXPECT_FALSE(fs::exists(data / "t.tlf"));
}

}  // namespace
