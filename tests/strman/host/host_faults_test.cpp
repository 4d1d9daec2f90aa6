// zlsm under faults: imports sharing a data folder and a target, a full
// disk, a target it may not write, sources none of which can be read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/files/sharelock.h"
#include "strman/data/files.h"
#include "tests/strman/records.h"
#include "tests/support/child.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

struct Started {
  pid_t pid = -1;
  std::string log;  // where its stdout and stderr go
};

struct Limits {
  rlim_t fileSize = RLIM_INFINITY;
  uid_t uid = 0;      // 0: as the tests run
  std::string fault;  // ZL_FAULT for the run (faults.h); empty: none
};

// Starts zlsm with `args` (split at blanks) in the background.
Started start(const std::vector<std::string>& args, const std::string& log, Limits limits = {}) {
  Started r;
  r.log = log;
  r.pid = ::fork();
  if (r.pid == 0) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(120);
    if (limits.fileSize != RLIM_INFINITY) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG, as on a full disk
      struct rlimit rl {
        limits.fileSize, limits.fileSize
      };
      if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(121);
    }
    if (limits.uid != 0 && (::setgid(limits.uid) != 0 || ::setuid(limits.uid) != 0)) ::_exit(122);
    if (limits.fault.empty())
      ::unsetenv("ZL_FAULT");
    else
      ::setenv("ZL_FAULT", limits.fault.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(ZLSM_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ZLSM_BIN, argv.data());
    ::_exit(123);
  }
  return r;
}

struct Ended {
  int status = -1;  // the exit status, -1 after a signal
  int signal = 0;
  std::string out;
};

Ended wait(const Started& r) {
  int st = 0;
  ::waitpid(r.pid, &st, 0);
  Ended e;
  if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) e.signal = WTERMSIG(st);
  e.out = zltest::ScratchFolder::read(r.log);
  return e;
}

using Entry = std::tuple<std::string, std::string>;

std::set<Entry> entries(const std::string& path) {
  std::set<Entry> out;
  for (const auto& r : zlsmtest::records(zl::langFileDecl(), path, {"LOOKUP", "ENTRYTYPE"})) out.insert({r[0], r[1]});
  return out;
}

// Waits for what an import writes to its source-name trace (ZLSM.LOG of
// the data folder) without polling: woken by each change to the folder.
class TraceWatch {
 public:
  explicit TraceWatch(const std::string& dataFolder)
      : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), trace_(dataFolder + "/ZLSM.LOG") {
    fs::create_directories(dataFolder);
    if (fd_ >= 0) ::inotify_add_watch(fd_, dataFolder.c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~TraceWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  // True once the trace holds a text `done` accepts; false when the child
  // `pid` ended first or nothing changed in the folder for a minute.
  template <class Done>
  bool waitFor(pid_t pid, Done done) {
    if (fd_ < 0) return false;
    for (;;) {
      if (done(zltest::ScratchFolder::read(trace_))) return true;
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        return done(zltest::ScratchFolder::read(trace_));
      pollfd p{fd_, POLLIN, 0};
      // The timeout only lets the loop see a child that ended without a
      // word (the wait itself is on the folder's changes).
      const int ready = ::poll(&p, 1, 200);
      if (ready < 0) return false;
      if (ready > 0) {
        alignas(inotify_event) char events[4096];
        while (::read(fd_, events, sizeof events) > 0) {
        }
        quiet_ = 0;
      } else if (++quiet_ > 300) {
        return false;
      }
    }
  }

 private:
  int fd_;
  std::string trace_;
  int quiet_ = 0;
};

class ZlsmFaults : public ::testing::Test {
 protected:
  std::string data() const { return scratch.file("data"); }
  std::string examples(const std::string& f) const { return std::string(ZL_EXAMPLES) + "/orders/" + f; }
  // A source of `n` lines, each with a text of its own.
  std::string bigSource(const std::string& name, int n) const {
    std::ofstream out(scratch.file(name));
    for (int i = 0; i < n; ++i) out << "  STRING('Text number " << i << "')\n";
    return scratch.file(name);
  }
  Ended zlsm(const std::vector<std::string>& args, Limits limits = {}) {
    return wait(start(args, scratch.file("zlsm" + std::to_string(runs++) + ".log"), limits));
  }
  zltest::WorkFolder scratch;
  int runs = 0;
};

// Another program shortening the trace file under a running import (as
// every import starting in the same data folder used to) must not kill it.
TEST_F(ZlsmFaults, ATruncatedTraceFileDoesNotKillTheImport) {
  const std::string source = bigSource("big.clw", 60000);
  ASSERT_EQ(zlsm({"--data", data(), "labels", "list"}).status, 0);  // makes the data folder
  const Started r =
      start({"--data", data(), "import", "--into", scratch.file("t.tlf"), source}, scratch.file("run.log"));
  const std::string trace = data() + "/VQSM.LOG";
  int status = 0;
  while (::waitpid(r.pid, &status, WNOHANG) == 0) {
    int fd = ::open(trace.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << zltest::ScratchFolder::read(r.log);
  EXPECT_EQ(entries(scratch.file("t.tlf")).size(), 60000u);
}

// An import of many sources killed midway (after its first commits):
// the target is exactly as before the run and opens, and the next import
// works on it as usual.
TEST_F(ZlsmFaults, AKilledImportLeavesTheTargetAsItWas) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.clw")}).status, 0);
  const auto before = entries(target);
  std::vector<std::string> args{"--data", data(), "import", "--into", target};
  for (int f = 0; f < 12; ++f) {
    const std::string name = scratch.file("s" + std::to_string(f) + ".clw");
    std::ofstream out(name);
    for (int i = 0; i < 25000; ++i) out << "  STRING('Source " << f << " text " << i << "')\n";
    args.push_back(name);
  }
  // The import is stopped (SIGSTOP) as soon as it names its first source,
  // for longer than its batch waits before committing, so that the end of
  // that source commits; it is killed once it names the next one: after a
  // commit and long before its end, on any machine.
  TraceWatch watch(data());
  const Started r = start(args, scratch.file("run.log"));
  const auto names = [](const std::string& source) {
    return [source](const std::string& trace) { return trace.find("File=" + source + "\r\n") != std::string::npos; };
  };
  ASSERT_TRUE(watch.waitFor(r.pid, names("s0.clw"))) << zltest::ScratchFolder::read(r.log);
  ASSERT_EQ(::kill(r.pid, SIGSTOP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the batch's one second, on its own clock
  ASSERT_EQ(::kill(r.pid, SIGCONT), 0);
  ASSERT_TRUE(watch.waitFor(r.pid, [](const std::string& trace) {
    return trace.find("File=s") != std::string::npos && trace.find("File=s0.clw") == std::string::npos;
  })) << zltest::ScratchFolder::read(r.log);
  int status = 0;
  const bool running = ::waitpid(r.pid, &status, WNOHANG) == 0;
  ASSERT_TRUE(running) << "the import ended before it could be killed: " << zltest::ScratchFolder::read(r.log);
  ::kill(r.pid, SIGKILL);
  ASSERT_EQ(::waitpid(r.pid, &status, 0), r.pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(entries(target), before);

  std::ofstream(scratch.file("one.clw")) << "  STRING('One more')\n";
  const Ended e = zlsm({"--data", data(), "import", "--into", target, scratch.file("one.clw")});
  EXPECT_EQ(e.status, 0) << e.out;
  auto expected = before;
  expected.insert({"One more", "String"});
  EXPECT_EQ(entries(target), expected);
}

// Two imports at the same moment into a target that does not exist yet:
// one creates it, the other adds to it; nothing is lost.
TEST_F(ZlsmFaults, TwoImportsIntoANewTargetKeepBoth) {
  ASSERT_EQ(zlsm({"--data", data(), "labels", "list"}).status, 0);
  const std::string a = bigSource("a.clw", 3000);
  std::ofstream(scratch.file("b.clw")) << "  STRING('Only in b')\n  STRING('Also in b')\n";
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const std::string target = scratch.file("new" + std::to_string(round) + ".tlf");
    const Started one = start({"--data", data(), "import", "--into", target, a}, scratch.file("one.log"));
    const Started two =
        start({"--data", data(), "import", "--into", target, scratch.file("b.clw")}, scratch.file("two.log"));
    const Ended e1 = wait(one), e2 = wait(two);
    EXPECT_EQ(e1.status, 0) << e1.out;
    EXPECT_EQ(e2.status, 0) << e2.out;
    const auto got = entries(target);
    EXPECT_EQ(got.size(), 3002u);
    EXPECT_TRUE(got.count({"Only in b", "String"}));
  }
}

// A full disk: the import says so, exits 2, and the target keeps exactly
// what it held before.
TEST_F(ZlsmFaults, AFullDiskIsReportedAndTheTargetKeptAsItWas) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.clw")}).status, 0);
  const auto before = entries(target);
  ASSERT_FALSE(before.empty());
  const std::string big = bigSource("big.clw", 20000);
  Limits full;
  full.fileSize = fs::file_size(target) + 8192;
  const Ended e = zlsm({"--data", data(), "import", "--into", target, big}, full);
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_EQ(e.out.find("entries added"), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("nothing imported"), std::string::npos) << e.out;
  EXPECT_EQ(entries(target), before);
}

// The same for the project build: a source whose entries do not fit makes
// the build fail (it used to report the file imported with nothing added),
// and the target keeps what it held, also the entries of the files before.
TEST_F(ZlsmFaults, AFullDiskStopsTheBuildAndTheTargetIsKeptAsItWas) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.EQU")}).status, 0);
  const auto before = entries(target);
  ASSERT_FALSE(before.empty());
  const std::string big = bigSource("big.clw", 20000);
  Limits full;
  // (Room for the build's own small files, not for the big source's entries.)
  full.fileSize = fs::file_size(target) + (64 << 10);
  const Ended e = zlsm({"--data", data(), "build", "--into", target, examples("ORDERS.clw"), big}, full);
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_EQ(e.out.find("entries added"), std::string::npos) << e.out;
  EXPECT_NE(e.out.find(target + " could not be written"), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("was left as it was"), std::string::npos) << e.out;
  EXPECT_EQ(entries(target), before);
}

// A source that goes, or turns unreadable, after the sources were looked
// at (the test switch makes the open of its lines fail, as it would for
// a file removed or made unreadable during the run) is named with its own
// cause, and the sources after it are read: only its entries are missing.
// When it was the only source, the target is not created.
TEST_F(ZlsmFaults, ASourceThatGoesDuringTheImportIsNamedAndTheOthersAreRead) {
  std::vector<std::string> sources;
  for (int i = 0; i < 5; ++i) {
    sources.push_back(scratch.file("s" + std::to_string(i) + ".clw"));
    std::ofstream(sources.back()) << "  STRING('Text of source " << i << "')\n  MSG('Message " << i << "')\n";
  }
  struct Case {
    std::string fault, cause;
  };
  for (const Case& c : {Case{"open:3:ENOENT", "no such file"}, Case{"open:3:EACCES", "permission denied"}}) {
    SCOPED_TRACE(c.fault);
    const std::string target = scratch.file("t " + c.fault.substr(7) + ".tlf");
    std::vector<std::string> args{"--data", data(), "import", "--into", target};
    args.insert(args.end(), sources.begin(), sources.end());
    Limits limits;
    limits.fault = c.fault;
    const Ended e = zlsm(args, limits);
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_NE(e.out.find("cannot read " + sources[2] + ": " + c.cause + "\n"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("import: 4 of 5 sources read, 8 entries added"), std::string::npos) << e.out;
    for (int i : {0, 1, 3, 4}) EXPECT_NE(e.out.find(sources[i] + ": 2 lines read"), std::string::npos) << i << e.out;
    std::set<Entry> expected;
    for (int i : {0, 1, 3, 4}) {
      expected.insert({"Text of source " + std::to_string(i), "String"});
      expected.insert({"Message " + std::to_string(i), "Message"});
    }
    EXPECT_EQ(entries(target), expected);
  }

  Limits gone;
  gone.fault = "open:1:ENOENT";
  const std::string target = scratch.file("never.tlf");
  const Ended e = zlsm({"--data", data(), "import", "--into", target, sources[0]}, gone);
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find("cannot read " + sources[0] + ": no such file"), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("no source could be read"), std::string::npos) << e.out;
  EXPECT_FALSE(fs::exists(target));
}

// The import's trace files (ZLSM.LOG, VQSM.LOG) that cannot be written (a
// full disk) make it fail as any other write does: it says which file and
// why, exits with 2 and leaves the target as it was. Each write and
// truncation of the two files (the emptying of the line trace as it is
// opened too) is made to fail in turn by the test switch.
TEST_F(ZlsmFaults, ATraceFileThatCannotBeWrittenFailsTheImport) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.EQU")}).status, 0);
  const auto before = entries(target);
  const std::string source = bigSource("s.clw", 50);
  std::set<std::string> failedLogs, failedOps;
  for (long n = 1; n < 200; ++n) {
    Limits limits;
    limits.fault = "write:" + std::to_string(n) + ":ENOSPC";
    const Ended e = zlsm({"--data", data(), "import", "--into", target, source}, limits);
    if (e.out.find("zl: fault") == std::string::npos) break;  // the fault no longer reaches the run
    if (e.out.find("zl: fault: a trace ") == std::string::npos) continue;
    SCOPED_TRACE("fault at the write " + std::to_string(n) + ": " + e.out);
    EXPECT_EQ(e.status, 2);
    const std::string log =
        e.out.find("ZLSM.LOG in the data folder could not be written: No space left on device") != std::string::npos
            ? "ZLSM.LOG"
        : e.out.find("VQSM.LOG in the data folder could not be written: No space left on device") != std::string::npos
            ? "VQSM.LOG"
            : "";
    EXPECT_NE(log, "") << "the log is not named";
    failedLogs.insert(log);
    failedOps.insert(log +
                     (e.out.find("zl: fault: a trace truncation") != std::string::npos ? " truncated" : " written"));
    EXPECT_NE(e.out.find(target + " was left as it was"), std::string::npos);
    EXPECT_EQ(e.out.find("entries added"), std::string::npos);
    EXPECT_EQ(entries(target), before);
  }
  EXPECT_EQ(failedLogs, (std::set<std::string>{"VQSM.LOG", "ZLSM.LOG"}));
  EXPECT_EQ(failedOps, (std::set<std::string>{"VQSM.LOG truncated", "VQSM.LOG written", "ZLSM.LOG truncated",
                                              "ZLSM.LOG written"}));
}

// The same on a real full disk: the data folder on a full tmpfs (where the
// system lets the tests mount one), the target elsewhere.
TEST_F(ZlsmFaults, ADataFolderOnAFullDiskFailsTheImport) {
  const std::string folder = scratch.file("full");
  fs::create_directories(folder);
  if (::mount("zltest", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "a tmpfs cannot be mounted here (" << std::strerror(errno) << ")";
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{folder};
  const std::string dataFolder = folder + "/data";
  const std::string target = scratch.file("t.tlf");
  // (Makes the data folder's own files.)
  ASSERT_EQ(zlsm({"--data", dataFolder, "import", "--into", target, examples("ORDERS.EQU")}).status, 0);
  const auto before = entries(target);
  fs::remove(dataFolder + "/VQSM.LOG");
  fs::remove(dataFolder + "/ZLSM.LOG");
  {
    // Fills the rest of the tmpfs.
    std::ofstream fill(folder + "/fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size())) fill.flush();
  }
  const Ended e = zlsm({"--data", dataFolder, "import", "--into", target, examples("ORDERS.clw")});
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find("in the data folder could not be written: No space left on device"), std::string::npos) << e.out;
  EXPECT_EQ(e.out.find("entries added"), std::string::npos) << e.out;
  EXPECT_EQ(entries(target), before);
}

// A target the user may not write: refused with exit 2, never "added".
TEST_F(ZlsmFaults, AReadOnlyTargetIsReported) {
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0777), 0);
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.EQU")}).status, 0);
  const auto before = entries(target);
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  std::error_code ec;
  fs::permissions(data(), fs::perms::all, ec);
  for (const auto& f : fs::directory_iterator(data())) fs::permissions(f.path(), fs::perms::all, ec);
  Limits nobody;
  nobody.uid = 65534;
  const Ended e = zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.clw")}, nobody);
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_EQ(e.out.find("entries added"), std::string::npos) << e.out;
  EXPECT_EQ(entries(target), before);
}

// No source can be read: the target is not created, and the message names
// the target (not a pointer).
TEST_F(ZlsmFaults, NothingToReadCreatesNothing) {
  const Ended e = zlsm({"--data", data(), "import", "--into", scratch.file("new.tlf"), scratch.file("missing.clw")});
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find("cannot read"), std::string::npos) << e.out;
  EXPECT_FALSE(fs::exists(scratch.file("new.tlf")));

  std::ofstream(scratch.file("s.str")) << "not a language file";
  const Ended bad = zlsm({"--data", data(), "import", "--into", scratch.file("s.str"), examples("ORDERS.EQU")});
  EXPECT_EQ(bad.status, 3) << bad.out;
  EXPECT_NE(bad.out.find("not a language translation file"), std::string::npos) << bad.out;
  // The scratch folder's random name may itself hold "0x"; look past it.
  std::string said = bad.out;
  for (std::size_t at; (at = said.find(scratch.path().string())) != std::string::npos;)
    said.erase(at, scratch.path().string().size());
  EXPECT_EQ(said.find("0x"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("s.str"), std::string::npos) << bad.out;
}

// Two imports at once into a target that exists: the second waits for the
// first and starts from its file.
TEST_F(ZlsmFaults, TwoImportsIntoOneTargetBothLand) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.EQU")}).status, 0);
  const std::size_t before = entries(target).size();
  const std::string a = bigSource("a.clw", 5000);
  std::ofstream(scratch.file("b.clw")) << "  STRING('Only in b')\n";
  const Started one = start({"--data", data(), "import", "--into", target, a}, scratch.file("one.log"));
  const Started two =
      start({"--data", data(), "import", "--into", target, scratch.file("b.clw")}, scratch.file("two.log"));
  const Ended e1 = wait(one), e2 = wait(two);
  EXPECT_EQ(e1.status, 0) << e1.out;
  EXPECT_EQ(e2.status, 0) << e2.out;
  EXPECT_EQ(entries(target).size(), before + 5001);
}

TEST_F(ZlsmFaults, BlankAndBrokenKeywordsAreRefused) {
  for (const std::string& keyword :
       {std::string(""), std::string("  "), std::string("TWO\nLINES"), std::string("TAB\tX")}) {
    SCOPED_TRACE(keyword);
    const Ended e = zlsm({"--data", data(), "labels", "add", keyword, "String"});
    EXPECT_EQ(e.status, 1) << e.out;
  }
  const Ended list = zlsm({"--data", data(), "labels", "list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "");
}

// A writer killed in the middle of a batch leaves the target with its
// journal: the import starts from the target's last committed state, and
// not one of the stopped write's entries lands.
TEST_F(ZlsmFaults, AnUnfinishedWriteToTheTargetNeverLands) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.EQU")}).status, 0);
  const auto before = entries(target);
  ASSERT_TRUE(zltest::killChildWhenReady([&](zltest::KillSwitch& k) {
    // A program of its own: it does not share the descriptors this test
    // read the target with (their share locks would outlive the kill).
    rt::files_detail::ShareLock::discard(rt::files_detail::ShareLock::identity(target));
    rt::File f(zl::langFileDecl());
    f.setName(rt::FileName(target));
    if (!f.open(rt::ReadWrite | rt::DenyNone) || !f.stream()) return false;
    for (int i = 0; i < 40000; ++i) {
      f.clear();
      f.setText("LOOKUP", "Stopped write " + std::to_string(i));
      f.setText("ENTRYTYPE", "String");
      if (!f.add()) return false;
    }
    k.waitForKill();
  }));
  ASSERT_TRUE(fs::exists(target + "-journal"));
  std::ofstream(scratch.file("one.clw")) << "  STRING('One more')\n";
  const Ended e = zlsm({"--data", data(), "import", "--into", target, scratch.file("one.clw")});
  EXPECT_EQ(e.status, 0) << e.out;
  auto expected = before;
  expected.insert({"One more", "String"});
  EXPECT_EQ(entries(target), expected);
}

// A job killed for good (kill -9) leaves its scratch file beside the
// target; the next job on that target removes it. A target that is a link
// to nothing yet gets its file at the link's end, and stays a link.
TEST_F(ZlsmFaults, WhatAKilledJobLeftGoesAndLinksStayLinks) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, examples("ORDERS.EQU")}).status, 0);
  auto leftovers = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(target).parent_path())) {
      const std::string name = e.path().filename().string();
      if (name != "t.tlf" && name.find("t.tlf") != std::string::npos && name.find("lock") == std::string::npos)
        out.push_back(name);
    }
    return out;
  };
  const Started killed =
      start({"--data", data(), "import", "--into", target, bigSource("big.clw", 60000)}, scratch.file("killed.log"));
  for (int i = 0; i < 2000 && leftovers().empty(); ++i) ::usleep(5000);
  ASSERT_FALSE(leftovers().empty());
  ::kill(killed.pid, SIGKILL);
  wait(killed);
  ASSERT_FALSE(leftovers().empty());
  std::ofstream(scratch.file("one.clw")) << "  STRING('One more')\n";
  const Ended e = zlsm({"--data", data(), "import", "--into", target, scratch.file("one.clw")});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_EQ(leftovers(), std::vector<std::string>{});

  fs::create_directory(scratch.file("real"));
  fs::create_symlink("real/new.tlf", scratch.file("new.tlf"));
  const Ended linked = zlsm({"--data", data(), "import", "--into", scratch.file("new.tlf"), scratch.file("one.clw")});
  EXPECT_EQ(linked.status, 0) << linked.out;
  EXPECT_TRUE(fs::is_symlink(scratch.file("new.tlf")));
  EXPECT_EQ(entries(scratch.file("real/new.tlf")), (std::set<Entry>{{"One more", "String"}}));
}

// A target with broken pages, or one that is no language file: each said as
// what it is, with its own exit status, and the target left as it was.
TEST_F(ZlsmFaults, ADamagedOrForeignTargetIsSaidSo) {
  const std::string target = scratch.file("t.tlf");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", target, bigSource("big.clw", 20000)}).status, 0);
  const auto size = fs::file_size(target);
  {
    std::fstream f(target, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
    const std::string junk(4096 * 2, '\xAB');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    ASSERT_TRUE(f.good());
  }
  const std::string damaged = zltest::ScratchFolder::read(target);
  std::ofstream(scratch.file("one.clw")) << "  STRING('One more')\n";
  const Ended e = zlsm({"--data", data(), "import", "--into", target, scratch.file("one.clw")});
  EXPECT_EQ(e.status, 6) << e.out;
  EXPECT_NE(e.out.find("damaged"), std::string::npos) << e.out;
  EXPECT_EQ(e.out.find("entries added"), std::string::npos) << e.out;
  EXPECT_EQ(zltest::ScratchFolder::read(target), damaged);

  std::ofstream(scratch.file("notes.tlf")) << "just some notes\n";
  const Ended foreign =
      zlsm({"--data", data(), "import", "--into", scratch.file("notes.tlf"), scratch.file("one.clw")});
  EXPECT_EQ(foreign.status, 3) << foreign.out;
  EXPECT_NE(foreign.out.find("not a language translation file"), std::string::npos) << foreign.out;
  EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("notes.tlf")), "just some notes\n");
}

// SIGTERM as a job starts (it has just gone into its data folder, the
// libraries still starting) ends it as one later does: status 130, saying
// so, nothing made.
TEST_F(ZlsmFaults, AJobStoppedAsItStartsSaysSo) {
  const std::string source = bigSource("s.clw", 10);
  fs::create_directories(data());
  const fs::path folder = fs::canonical(data());
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const Started s = start({"--data", data(), "import", "--into", scratch.file("t.tlf"), source},
                            scratch.file("term" + std::to_string(run) + ".log"));
    // The moment it works in the data folder: its current folder is that one.
    const std::string cwd = "/proc/" + std::to_string(s.pid) + "/cwd";
    for (int i = 0; i < 200000; ++i) {
      std::error_code ec;
      if (fs::read_symlink(cwd, ec) == folder) break;
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(s.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == s.pid)
        break;
      ::usleep(20);
    }
    ::kill(s.pid, SIGTERM);
    const Ended e = wait(s);
    if (e.status == 0) {  // (a very fast run: done before the signal)
      fs::remove(scratch.file("t.tlf"));
      continue;
    }
    EXPECT_EQ(e.status, 130) << "signal " << e.signal << "\n" << e.out;
    EXPECT_NE(e.out.find("zlsm: interrupted; nothing was changed"), std::string::npos) << e.out;
    EXPECT_FALSE(fs::exists(scratch.file("t.tlf")));
  }
}

// A file cut short inside its last page (a copy that stopped one byte
// early) is damaged: the missing bytes must not be read as zeros, whichever
// side of a job the file stands on, and nothing is written.
TEST_F(ZlsmFaults, AFileCutShortInsideAPageIsDamaged) {
  const std::string good = scratch.file("good.str"), shortStr = scratch.file("short.str");
  ASSERT_EQ(zlsm({"--data", data(), "import", "--strings", "--into", good, bigSource("s.clw", 300)}).status, 0);
  const std::string whole = zltest::ScratchFolder::read(good);
  ASSERT_EQ(whole.size() % 512, 0u);
  {
    std::ofstream out(shortStr, std::ios::binary);
    out.write(whole.data(), static_cast<std::streamsize>(whole.size() - 1));
    ASSERT_TRUE(out.good());
  }
  const std::string cut = zltest::ScratchFolder::read(shortStr);
  std::ofstream(scratch.file("one.clw")) << "  STRING('One more')\n";
  ASSERT_EQ(zlsm({"--data", data(), "import", "--into", scratch.file("t.tlf"), scratch.file("one.clw")}).status, 0);
  const auto tlf = zltest::ScratchFolder::read(scratch.file("t.tlf"));
  const struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"import", "--strings", "--into", shortStr, scratch.file("one.clw")}},
      {{"convert", "str-to-typ", shortStr, scratch.file("t.tlf")}},
      {{"convert", "str-to-trn", shortStr, scratch.file("out.trn")}},
      {{"convert", "typ-to-str", scratch.file("t.tlf"), shortStr}},
      {{"convert", "merge-str", good, shortStr}},
      {{"convert", "merge-str", shortStr, good}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--data", data()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Ended e = zlsm(args);
    EXPECT_EQ(e.status, 6) << e.out;
    EXPECT_NE(e.out.find("damaged"), std::string::npos) << e.out;
    EXPECT_EQ(zltest::ScratchFolder::read(shortStr), cut);
    EXPECT_EQ(zltest::ScratchFolder::read(good), whole);
    EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("t.tlf")), tlf);
    EXPECT_FALSE(fs::exists(scratch.file("out.trn")));
  }
}

// A trace file of the data folder that cannot be written because of what
// stands in its place (another user's read-only file, a folder, a FIFO)
// fails the import as a full disk does, naming the file and the cause.
TEST_F(ZlsmFaults, ATraceFileInTheWayFailsTheImport) {
  // Everything is the other user's own, in a folder of theirs.
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  const fs::path own = scratch.file("own");
  fs::create_directories(own);
  const std::string target = (own / "t.tlf").string(), source = (own / "s.clw").string(),
                    folder = (own / "data").string();
  fs::copy_file(examples("ORDERS.clw"), source);
  std::ofstream((own / "first.clw").string()) << "  STRING('First')\n";
  ASSERT_EQ(zlsm({"--data", folder, "import", "--into", target, (own / "first.clw").string()}).status, 0);
  for (const auto& f : fs::recursive_directory_iterator(own)) ASSERT_EQ(::lchown(f.path().c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
  const auto before = entries(target);
  std::error_code ec;
  const struct Case {
    const char* log;
    const char* kind;  // what stands in its place
    const char* said;
  } cases[] = {
      {"VQSM.LOG", "read-only", "VQSM.LOG in the data folder could not be written: Permission denied"},
      {"ZLSM.LOG", "read-only", "ZLSM.LOG in the data folder could not be written: Permission denied"},
      {"VQSM.LOG", "folder", "VQSM.LOG in the data folder could not be written: it is a folder"},
      {"ZLSM.LOG", "folder", "ZLSM.LOG in the data folder could not be written: it is a folder"},
      {"VQSM.LOG", "fifo", "VQSM.LOG in the data folder could not be written: it is not a regular file (a FIFO)"},
      {"ZLSM.LOG", "fifo", "ZLSM.LOG in the data folder could not be written: it is not a regular file (a FIFO)"},
  };
  Limits nobody;
  nobody.uid = 65534;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.log) + " " + c.kind);
    const fs::path log = fs::path(folder) / c.log;
    fs::remove_all(log, ec);
    if (std::string(c.kind) == "read-only") {
      std::ofstream(log) << "[VQSM]\r\n";
      ASSERT_EQ(::chmod(log.c_str(), 0444), 0);  // its owner's, not to be written
    } else if (std::string(c.kind) == "folder") {
      ASSERT_TRUE(fs::create_directory(log));
    } else {
      ASSERT_EQ(::mkfifo(log.c_str(), 0666), 0);
    }
    ASSERT_EQ(::lchown(log.c_str(), 65534, 65534), 0);
    const Ended e = zlsm({"--data", folder, "import", "--into", target, source}, nobody);
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_NE(e.out.find(c.said), std::string::npos) << e.out;
    EXPECT_EQ(e.out.find("entries added"), std::string::npos) << e.out;
    EXPECT_EQ(entries(target), before);
    fs::remove_all(log, ec);
  }
}

// Names from the command line are used as given: two names the ANSI code
// page cannot tell apart are never taken for one file.
TEST_F(ZlsmFaults, NonAsciiNamesAreUsedAsGivenOrRefused) {
  std::ofstream(scratch.file("T\xC3\xABst.clw")) << "  STRING('From the e with dots')\n";
  std::ofstream(scratch.file("T?st.clw")) << "  STRING('From the question mark')\n";
  const std::string target = scratch.file("Z\xC3\xBCrich.tlf");
  const Ended e = zlsm({"--data", data(), "import", "--into", target, scratch.file("T\xC3\xABst.clw")});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_EQ(entries(rt::fromUtf8(target)), (std::set<Entry>{{"From the e with dots", "String"}}));

  // An Omega (not in the code page) would have become '?'.
  const Ended omega = zlsm({"--data", data(), "import", "--into", target, scratch.file("T\xCE\xA9st.clw")});
  EXPECT_EQ(omega.status, 2) << omega.out;
  EXPECT_NE(omega.out.find("ANSI code page"), std::string::npos) << omega.out;
  const Ended intoOmega =
      zlsm({"--data", data(), "import", "--into", scratch.file("T\xCE\xA9st.tlf"), scratch.file("T\xC3\xABst.clw")});
  EXPECT_EQ(intoOmega.status, 2) << intoOmega.out;
  EXPECT_FALSE(fs::exists(scratch.file("T?st.tlf")));
  EXPECT_FALSE(fs::exists(scratch.file("T\xCE\xA9st.tlf")));
  EXPECT_EQ(entries(rt::fromUtf8(target)), (std::set<Entry>{{"From the e with dots", "String"}}));
}

}  // namespace
