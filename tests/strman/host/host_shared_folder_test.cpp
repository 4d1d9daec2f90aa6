// zlsm's jobs in a folder other users may write (sticky and writable by
// all, as /tmp is), as two real users run them: the victim's jobs and an
// attacker who lists the folder and plants links and files at every name a
// job made in earlier versions, or at the job's lock file. And the files a
// job makes beside its target: its alone while it runs, all gone when it
// ends, however it ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "strman/data/files.h"
#include "strman/host/staging.h"
#include "tests/strman/records.h"
#include "tests/support/child.h"
#include "tests/support/journal.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kVictim = 4311, kAttacker = 4312;

struct Ended {
  int status = -1;  // -1 after a signal
  int signal = 0;
  std::string out;
};

// Starts zlsm with `args` in `folder` as the user `uid` (through setpriv,
// as a login would run it; the super-user's own when uid is 0).
pid_t start(uid_t uid, const fs::path& folder, const fs::path& config, const std::vector<std::string>& args,
            const std::string& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
    ::setenv("ZL_CONFIG_DIR", config.c_str(), 1);
    ::setenv("TMPDIR", config.c_str(), 1);
    ::unsetenv("ZL_FAULT");
    const std::string id = std::to_string(uid);
    std::vector<std::string> line{
        "/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--", ZLSM_BIN};
    if (uid == 0) line = {ZLSM_BIN};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(123);
  }
  return pid;
}

Ended wait(pid_t pid, const std::string& log) {
  int st = 0;
  ::waitpid(pid, &st, 0);
  Ended e;
  if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) e.signal = WTERMSIG(st);
  e.out = zltest::ScratchFolder::read(log);
  return e;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

std::size_t entriesOf(const fs::path& file) {
  return zlsmtest::records(zl::langFileDecl(), file.string(), {"LOOKUP"}).size();
}

// A source of `n` texts "<prefix> i".
std::string source(int n, const std::string& prefix) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "  STRING('" + prefix + " " + std::to_string(i) + "')\n";
  return s;
}

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::getuid() != 0) GTEST_SKIP() << "two users need the super-user to make";
    ASSERT_TRUE(::access("/usr/bin/setpriv", X_OK) == 0) << "setpriv is needed to run zlsm as another user";
    ASSERT_EQ(::chmod(t.path().c_str(), 0755), 0);
    for (const auto& [folder, uid] : {std::pair{"victim", kVictim}, std::pair{"attacker", kAttacker}}) {
      fs::create_directories(t / folder / "data");
      fs::create_directories(t / folder / "config");
      for (const char* sub : {"", "/data", "/config"})
        ASSERT_EQ(::chown((t.path().string() + "/" + folder + sub).c_str(), uid, uid), 0);
      ASSERT_EQ(::chmod((t / folder).c_str(), 0700), 0);
    }
    fs::create_directory(shared());
    ASSERT_EQ(::chmod(shared().c_str(), 01777), 0);
  }
  fs::path shared() const { return t / "shared"; }
  fs::path home() const { return t / "victim"; }
  // Writes a file as `uid` (mode 0600 for the victim's own).
  void put(uid_t uid, const fs::path& file, const std::string& text, mode_t mode = 0600) {
    std::ofstream(file, std::ios::binary) << text;
    ASSERT_EQ(::chown(file.c_str(), uid, uid), 0);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
  }
  Ended zlsm(uid_t uid, const fs::path& folder, std::vector<std::string> args) {
    const std::string who = uid == kVictim ? "victim" : "attacker";
    args.insert(args.begin(), {"--data", (t / who / "data").string()});
    const std::string log = (t / ("zlsm" + std::to_string(runs++) + ".log")).string();
    return wait(start(uid, folder, t / who / "config", args, log), log);
  }
  // Runs `body` as the attacker; true when it held.
  template <class Body>
  bool asAttacker(Body body) {
    return zltest::runInChild([&] {
             if (::setgroups(0, nullptr) != 0 || ::setgid(kAttacker) != 0 || ::setuid(kAttacker) != 0) return false;
             return body();
           }) == 0;
  }
  // The victim's language files: `important.tlf` at home (10,100 entries
  // in the probe; fewer do), `t.tlf` in the shared folder (mode 0600).
  void victimsFiles() {
    put(kVictim, home() / "big.clw", source(2000, "Important"), 0600);
    put(kVictim, shared() / "s.clw", source(20, "Shared"), 0600);
    put(kVictim, shared() / "s2.clw", source(30, "More"), 0600);
    Ended e = zlsm(kVictim, home(), {"import", "--into", "important.tlf", "big.clw"});
    ASSERT_EQ(e.status, 0) << e.out;
    e = zlsm(kVictim, shared(), {"import", "--into", "t.tlf", "s.clw"});
    ASSERT_EQ(e.status, 0) << e.out;
    ASSERT_EQ(::chmod((shared() / "t.tlf").c_str(), 0600), 0);
    important = zltest::ScratchFolder::read(home() / "important.tlf");
    ASSERT_EQ(entriesOf(home() / "important.tlf"), 2000u);
  }

  zltest::ScratchFolder t{"zlsm-shared"};
  std::string important;
  int runs = 0;
};

// The names the jobs of earlier versions made beside a target (by process
// number, so another user could guess them), planted for the next few
// thousand processes: links to the victim's own file, then files readable
// and writable by all. The victim's import and copy neither write the
// victim's file nor leave a byte in the attacker's.
TEST_F(SharedFolder, NamesPlantedForTheNextProcessesNeitherLeadAJobElsewhereNorReceiveItsData) {
  victimsFiles();
  long last = 0;
  std::ifstream("/proc/sys/kernel/ns_last_pid") >> last;
  ASSERT_GT(last, 0);
  const std::string base = (shared() / "t.tlf").string();
  for (const bool links : {true, false}) {
    SCOPED_TRACE(links ? "links planted" : "files planted");
    std::vector<std::string> planted;
    for (long p = last + 1; p <= last + 3000; ++p)
      for (const std::string& n : {".zlnew." + std::to_string(p) + "-s0", ".zlnew." + std::to_string(p) + "-0"})
        for (const char* tail : {"", "-journal"}) planted.push_back(base + n + tail);
    ASSERT_TRUE(asAttacker([&] {
      for (const std::string& p : planted) {
        if (links) {
          if (::symlink((home() / "important.tlf").c_str(), p.c_str()) != 0) return false;
        } else {
          const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
          if (fd < 0 || ::fchmod(fd, 0666) != 0) return false;
          ::close(fd);
        }
      }
      return true;
    }));
    const std::set<std::string> before = namesIn(shared());
    Ended e = zlsm(kVictim, shared(), {"import", "--into", "t.tlf", "s2.clw"});
    EXPECT_EQ(e.status, 0) << e.out;
    e = zlsm(kVictim, shared(), {"copy", "t.tlf", "c.tlf"});
    EXPECT_EQ(e.status, 0) << e.out;
    EXPECT_EQ(zltest::ScratchFolder::read(home() / "important.tlf"), important);
    EXPECT_EQ(entriesOf(shared() / "t.tlf"), 50u);
    EXPECT_EQ(entriesOf(shared() / "c.tlf"), 50u);
    std::size_t received = 0;
    for (const std::string& p : planted) received += fs::is_symlink(p) ? 0 : fs::file_size(p);
    EXPECT_EQ(received, 0u) << "the attacker's files received the victim's data";
    // The victim's files are the victim's; t.tlf kept its mode (0600).
    for (const char* f : {"t.tlf", "c.tlf"}) {
      struct stat st {};
      ASSERT_EQ(::stat((shared() / f).c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kVictim) << f;
      if (std::string(f) == "t.tlf") {
        EXPECT_EQ(st.st_mode & 07777, 0600u) << f;
      }
    }
    std::set<std::string> after = namesIn(shared());
    after.erase("c.tlf");
    EXPECT_EQ(after, before);
    // (the attacker clears up)
    EXPECT_TRUE(asAttacker([&] {
      for (const std::string& p : planted) ::unlink(p.c_str());
      return true;
    }));
    fs::remove(shared() / "c.tlf");
  }
}

// What another user put in the folder is never written: their file or
// their link as the target, their lock file (a link or a file) beside the
// victim's target. The job says why and changes nothing.
TEST_F(SharedFolder, AJobRefusesWhatAnotherUserPutThere) {
  victimsFiles();
  const std::string t = zltest::ScratchFolder::read(shared() / "t.tlf");
  // The attacker's own language file, and a link to the victim's.
  fs::copy_file(shared() / "t.tlf", shared() / "theirs.tlf");
  ASSERT_EQ(::chown((shared() / "theirs.tlf").c_str(), kAttacker, kAttacker), 0);
  ASSERT_EQ(::chmod((shared() / "theirs.tlf").c_str(), 0666), 0);
  const std::string theirs = zltest::ScratchFolder::read(shared() / "theirs.tlf");
  // And one that is no language file at all: refused as theirs, never read
  // to be called a file of the wrong kind.
  std::ofstream(shared() / "junk.tlf") << "junk\n";
  ASSERT_EQ(::chown((shared() / "junk.tlf").c_str(), kAttacker, kAttacker), 0);
  ASSERT_TRUE(
      asAttacker([&] { return ::symlink((home() / "important.tlf").c_str(), (shared() / "link.tlf").c_str()) == 0; }));
  struct Case {
    std::string target, plant, message;
  };
  for (const Case& c : {Case{"theirs.tlf", "", "is another user's file, in a folder other users may write"},
                        Case{"junk.tlf", "", "is another user's file, in a folder other users may write"},
                        Case{"link.tlf", "", "the symbolic link"}, Case{"t.tlf", "link", "is a symbolic link; refused"},
                        Case{"t.tlf", "file", "is not a plain file of this user or of the file's owner"}}) {
    SCOPED_TRACE(c.target + " " + c.plant);
    const fs::path lock = shared() / ".t.tlf.zlsm-lock";
    if (!c.plant.empty()) {
      ASSERT_TRUE(asAttacker([&] {
        if (c.plant == "link") return ::symlink((home() / "important.tlf").c_str(), lock.c_str()) == 0;
        const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
      }));
    }
    const std::set<std::string> before = namesIn(shared());
    const Ended e = zlsm(kVictim, shared(), {"import", "--into", c.target, "s2.clw"});
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_NE(e.out.find(c.message), std::string::npos) << e.out;
    EXPECT_EQ(namesIn(shared()), before);
    EXPECT_EQ(zltest::ScratchFolder::read(home() / "important.tlf"), important);
    EXPECT_EQ(zltest::ScratchFolder::read(shared() / "theirs.tlf"), theirs);
    EXPECT_EQ(zltest::ScratchFolder::read(shared() / "junk.tlf"), "junk\n");
    EXPECT_EQ(zltest::ScratchFolder::read(shared() / "t.tlf"), t);
    if (!c.plant.empty()) {
      EXPECT_TRUE(asAttacker([&] { return ::unlink(lock.c_str()) == 0; }));
    }
  }
  // With the folder clear again, the job runs.
  const Ended e = zlsm(kVictim, shared(), {"import", "--into", "t.tlf", "s2.clw"});
  EXPECT_EQ(e.status, 0) << e.out;
}

// What the attacker leaves beside the victim's language file where SQLite
// keeps the file's journal and write-ahead log: their own journal holding
// the pages of their own language file (mode 666), a link to the victim's
// file, a FIFO. Every job of the victim that reads (but for an empty FIFO,
// which holds nothing to read), replaces or creates the file refuses, names
// what it found, and changes nothing; the victim's file keeps its entries
// and the file the link points at its bytes.
TEST_F(SharedFolder, AJournalAnotherUserPlantsIsNeverPlayedBackNorWritten) {
  victimsFiles();
  // The attacker's own language file, made by their own zlsm.
  put(kAttacker, t / "attacker" / "a.clw", source(7, "Theirs"), 0600);
  Ended e = zlsm(kAttacker, t / "attacker", {"import", "--into", "theirs.tlf", "a.clw"});
  ASSERT_EQ(e.status, 0) << e.out;
  const std::string planted = zltest::rollbackJournalOf((t / "attacker" / "theirs.tlf").string());
  ASSERT_FALSE(planted.empty());
  const std::string victims = zltest::ScratchFolder::read(shared() / "t.tlf");
  const std::vector<std::string> jobs[] = {{"import", "--into", "t.tlf", "s2.clw"},
                                           {"copy", "t.tlf", (home() / "c.tlf").string()},
                                           {"build", "--into", "t.tlf", "--clear", "s2.clw"},
                                           {"copy", (home() / "important.tlf").string(), "t.tlf"}};
  for (const char* kind : {"their journal", "a link to the victim's file", "a FIFO", "their write-ahead log"}) {
    for (const std::vector<std::string>& job : jobs) {
      const std::string k = kind;
      SCOPED_TRACE(k + ": " + ::testing::PrintToString(job));
      const fs::path side = shared() / (k.find("write-ahead") != std::string::npos ? "t.tlf-wal" : "t.tlf-journal");
      ASSERT_TRUE(asAttacker([&] {
        if (k.find("link") != std::string::npos)
          return ::symlink((home() / "important.tlf").c_str(), side.c_str()) == 0;
        if (k.find("FIFO") != std::string::npos) return ::mkfifo(side.c_str(), 0666) == 0;
        const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        const bool written =
            fd >= 0 && ::write(fd, planted.data(), planted.size()) == static_cast<ssize_t>(planted.size());
        return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::close(fd) == 0 && written;
      }));
      e = zlsm(kVictim, shared(), job);
      // An empty FIFO is no journal to play back: a job that only reads the
      // file reads it; every job that would write the file is refused.
      const bool reads = k.find("FIFO") != std::string::npos && job[0] == "copy" && job[1] == "t.tlf";
      if (reads) {
        EXPECT_EQ(e.status, 0) << e.out;
        EXPECT_EQ(entriesOf(home() / "c.tlf"), 20u);
        fs::remove(home() / "c.tlf");
      } else {
        EXPECT_EQ(e.status, 2) << e.out;
        EXPECT_NE(e.out.find(side.filename().string()), std::string::npos) << e.out;
      }
      EXPECT_TRUE(zltest::ScratchFolder::read(shared() / "t.tlf") == victims) << "t.tlf was changed";
      EXPECT_EQ(zltest::ScratchFolder::read(home() / "important.tlf"), important);
      EXPECT_FALSE(fs::exists(home() / "c.tlf"));
      EXPECT_TRUE(asAttacker([&] { return ::unlink(side.c_str()) == 0; }));
      EXPECT_EQ(entriesOf(shared() / "t.tlf"), 20u);
    }
  }
  // Gone, the victim's jobs run.
  e = zlsm(kVictim, shared(), {"import", "--into", "t.tlf", "s2.clw"});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_EQ(entriesOf(shared() / "t.tlf"), 50u);
}

// The data folder is shared: the attacker plants a link at the name of the
// labels file's journal, to a file of the victim's. The victim's
// `labels add` neither writes that file nor says the keywords were kept
// unnamed: it names the link, and the labels file is as it was.
TEST_F(SharedFolder, ALinkPlantedAsTheLabelsJournalInASharedDataFolderIsRefused) {
  const fs::path data = shared() / "data";
  fs::create_directory(data);
  ASSERT_EQ(::chmod(data.c_str(), 01777), 0);
  put(kVictim, home() / "precious.txt", "the victim's own text\n", 0600);
  auto labels = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data.string(), "labels"});
    const std::string log = (t / ("labels" + std::to_string(runs++) + ".log")).string();
    return wait(start(kVictim, home(), t / "victim" / "config", args, log), log);
  };
  Ended e = labels({"list"});
  ASSERT_EQ(e.status, 0) << e.out;
  ASSERT_TRUE(fs::exists(data / "LABELS.tps")) << e.out;
  const std::string before = zltest::ScratchFolder::read(data / "LABELS.tps");
  const fs::path side = data / "LABELS.tps-journal";
  ASSERT_TRUE(asAttacker([&] { return ::symlink((home() / "precious.txt").c_str(), side.c_str()) == 0; }));
  e = labels({"add", "Keyword", "String"});
  EXPECT_NE(e.status, 0) << e.out;
  EXPECT_NE(e.out.find(side.string()), std::string::npos) << e.out;
  EXPECT_EQ(zltest::ScratchFolder::read(home() / "precious.txt"), "the victim's own text\n");
  EXPECT_TRUE(zltest::ScratchFolder::read(data / "LABELS.tps") == before) << "LABELS.tps was changed";
  EXPECT_TRUE(asAttacker([&] { return ::unlink(side.c_str()) == 0; }));
  e = labels({"add", "Keyword", "String"});
  EXPECT_EQ(e.status, 0) << e.out;
}

// While the job runs, every name it made in the folder is listed by the
// attacker at once (the job stopped there): none of them can be opened,
// listed or added to by the attacker. The job then ends as if alone.
TEST_F(SharedFolder, WhatAJobMakesBesideItsTargetIsItsAloneWhileItRuns) {
  victimsFiles();
  std::string lines;
  for (int i = 0; i < 60000; ++i) lines += "String=A line of a long typed text file " + std::to_string(i) + "\n";
  put(kVictim, shared() / "huge.tlf", lines, 0600);
  const std::set<std::string> before = namesIn(shared());
  const std::string log = (t / "job.log").string();
  const pid_t job =
      start(kVictim, shared(), t / "victim" / "config",
            {"--data", (t / "victim" / "data").string(), "build", "--into", "t.tlf", "--clear", "huge.tlf"}, log);
  // Stopped as soon as its own folder appears.
  std::vector<std::string> made;
  for (int i = 0; i < 20000 && made.empty(); ++i) {
    for (const std::string& n : namesIn(shared()))
      if (!before.count(n) && n.find(".zlnew.") != std::string::npos) made.push_back(n);
    if (made.empty()) ::usleep(200);
  }
  ::kill(job, SIGSTOP);
  ASSERT_FALSE(made.empty()) << "the job's folder was never seen";
  std::vector<std::string> now;
  for (const std::string& n : namesIn(shared()))
    if (!before.count(n)) now.push_back(n);
  EXPECT_TRUE(asAttacker([&] {
    bool kept = true;
    for (const std::string& n : now) {
      const std::string at = (shared() / n).string();
      kept &= ::open(at.c_str(), O_RDONLY | O_NONBLOCK) < 0 || n.find(".zlnew.") == std::string::npos;
      for (const char* inside : {"/t.tlf", "/t.tlf-journal", "/x"}) {
        kept &= ::open((at + inside).c_str(), O_RDWR | O_CREAT, 0666) < 0;
        kept &= ::symlink((home() / "important.tlf").c_str(), (at + inside).c_str()) != 0;
      }
      // The lock file: readable no wider than the target (0600).
      if (n == ".t.tlf.zlsm-lock") kept &= ::open(at.c_str(), O_RDONLY) < 0;
    }
    return kept;
  })) << ::testing::PrintToString(now);
  for (const std::string& n : now) {
    struct stat st {};
    if (::lstat((shared() / n).c_str(), &st) != 0) continue;
    EXPECT_EQ(st.st_uid, kVictim) << n;
    EXPECT_EQ(st.st_mode & 077, 0u) << n;
  }
  ::kill(job, SIGCONT);
  const Ended e = wait(job, log);
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_EQ(entriesOf(shared() / "t.tlf"), 60000u);
  EXPECT_EQ(namesIn(shared()), before);
}

// SIGTERM at moments spread over a build that clears its target: the job
// ends with 130 (or had finished), the target whole, and nothing of it is
// left beside the target: not its folder, not a file the runtime made
// beside the scratch file, not its lock.
TEST(JobEnded, ASigtermAnywhereLeavesNothingBesideTheTarget) {
  zltest::ScratchFolder t("zlsm-term");
  fs::create_directories(t / "data");
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "String=A line of a long typed text file " + std::to_string(i) + "\n";
  ASSERT_TRUE(t.write("huge.tlf", lines));
  ASSERT_TRUE(t.write("s.clw", source(10, "Old")));
  const std::string log = (t / "job.log").string();
  Ended e =
      wait(start(0, t.path(), t / "data", {"--data", (t / "data").string(), "import", "--into", "t.tlf", "s.clw"}, log),
           log);
  ASSERT_EQ(e.status, 0) << e.out;
  const std::set<std::string> before = namesIn(t.path());
  int interrupted = 0;
  for (int run = 0; run < 16; ++run) {
    const int ms = run * 3;
    SCOPED_TRACE("SIGTERM after " + std::to_string(ms) + " ms");
    const pid_t job = start(0, t.path(), t / "data",
                            {"--data", (t / "data").string(), "build", "--into", "t.tlf", "--clear", "huge.tlf"}, log);
    // Counted from the moment the job has made its first name beside the target.
    for (int i = 0; i < 20000; ++i) {
      bool seen = false;
      for (const std::string& n : namesIn(t.path())) seen |= !before.count(n) && n != "job.log";
      if (seen) break;
      ::usleep(200);
    }
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    ::kill(job, SIGTERM);
    e = wait(job, log);
    // (before the job has begun, SIGTERM ends the program as any other)
    EXPECT_TRUE(e.status == 130 || e.status == 0 || e.signal == SIGTERM) << e.status << " " << e.signal << "\n"
                                                                         << e.out;
    interrupted += e.status == 130;
    const std::size_t n = entriesOf(t / "t.tlf");
    EXPECT_TRUE(n == 10 || n == 20000) << n;
    std::set<std::string> now = namesIn(t.path());
    EXPECT_EQ(now, before);
    // (back to the old target for the next run)
    e = wait(start(0, t.path(), t / "data",
                   {"--data", (t / "data").string(), "build", "--into", "t.tlf", "--clear", "s.clw"}, log),
             log);
    ASSERT_EQ(e.status, 0) << e.out;
  }
  EXPECT_GT(interrupted, 0) << "no run was interrupted";
}

// A write to the job's result that failed, which the job's own code let
// pass (went on, counted what the file then held): the result never takes
// the target's place.
TEST(JobEnded, AFailedWriteTheJobLetPassKeepsTheTarget) {
  zltest::WorkFolder t("zlsm-staging");
  const fs::path target = t / "t.tlf";
  ASSERT_TRUE(zlsmtest::writeLangFile(target.string(), {{"Old", " ", "", " ", "String"}}));
  const std::string old = zltest::ScratchFolder::read(target);
  EXPECT_EQ(zltest::runInChild([&] {
              // The second write of the run fails (a full disk).
              ::setenv("ZL_FAULT", "write:2:ENOSPC", 1);
              zlsm::Staging staging;
              std::string error;
              const fs::path s = staging.stage(target, false, error);
              if (s.empty()) return false;
              // The job ignores that its first attempt failed and writes again.
              std::vector<zlsmtest::LangRow> rows{{"New", " ", "", " ", "String"}, {"Newer", " ", "", " ", "String"}};
              if (zlsmtest::writeLangFile(s.string(), rows)) return false;  // (the fault was to hit this one)
              std::error_code ec;
              fs::remove(s, ec);
              if (!zlsmtest::writeLangFile(s.string(), rows)) return false;
              staging.expect(s, 2, [](const fs::path& p, std::string&) { return static_cast<long>(entriesOf(p)); });
              if (staging.commit(error)) return false;
              return error.find("No space left on device") != std::string::npos &&
                     error.find("left as it was") != std::string::npos;
            }),
            0);
  EXPECT_TRUE(zltest::ScratchFolder::read(target) == old) << "t.tlf was replaced";
  EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{"t.tlf"}));
}

}  // namespace
