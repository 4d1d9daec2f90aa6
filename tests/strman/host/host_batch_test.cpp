// zlsm's batch jobs under the faults a shared target meets: two jobs
// creating one target, another program writing it, a full disk, a limit on
// descriptors or memory, links planted in the data folder, words that would
// end the text they are written into, and pictures the locale engine
// refuses. Each job either finishes or says why and leaves every file as
// it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "strman/data/files.h"
#include "strman/host/staging.h"
#include "tests/strman/records.h"
#include "tests/support/child.h"
#include "tests/support/command.h"
#include "tests/support/journal.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

// Sanitized builds (address and undefined behaviour, together).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

struct Limits {
  rlim_t fileSize = RLIM_INFINITY;
  rlim_t files = RLIM_INFINITY;   // descriptors
  rlim_t memory = RLIM_INFINITY;  // address space
  std::string folder;             // started in, when given
  bool sizeSignal = false;        // with fileSize: SIGXFSZ as the shell leaves it (it kills)
};

struct Job {
  pid_t pid = -1;
  std::string log;
};

Job start(const std::vector<std::string>& args, const std::string& log, Limits limits = {}) {
  Job r;
  r.log = log;
  r.pid = ::fork();
  if (r.pid == 0) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(120);
    auto limit = [](int which, rlim_t value) {
      struct rlimit rl {
        value, value
      };
      if (value != RLIM_INFINITY && ::setrlimit(which, &rl) != 0) ::_exit(121);
    };
    if (!limits.folder.empty() && ::chdir(limits.folder.c_str()) != 0) ::_exit(124);
    // EFBIG, as a full disk gives ENOSPC
    ::signal(SIGXFSZ, limits.fileSize != RLIM_INFINITY && !limits.sizeSignal ? SIG_IGN : SIG_DFL);
    limit(RLIMIT_FSIZE, limits.fileSize);
    limit(RLIMIT_NOFILE, limits.files);
    limit(RLIMIT_AS, limits.memory);
    std::vector<char*> argv{const_cast<char*>(ZLSM_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ZLSM_BIN, argv.data());
    ::_exit(123);
  }
  return r;
}

struct Ended {
  int status = -1;  // -1 after a signal
  int signal = 0;
  std::string out;
};

Ended wait(const Job& r) {
  int st = 0;
  ::waitpid(r.pid, &st, 0);
  Ended e;
  if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) e.signal = WTERMSIG(st);
  e.out = zltest::ScratchFolder::read(r.log);
  return e;
}

std::set<std::string> langEntries(const std::string& path) {
  std::set<std::string> out;
  for (const auto& r : zlsmtest::records(zl::langFileDecl(), path, {"LOOKUP", "REPLACEMENT"}))
    out.insert(r[1].empty() ? r[0] : r[0] + "=" + r[1]);
  return out;
}

std::set<std::string> strEntries(const std::string& path) {
  std::set<std::string> out;
  for (const auto& r : zlsmtest::records(zl::stringsDecl(), path, {"SOURCE"})) out.insert(r[0]);
  return out;
}

class ZlsmBatch : public ::testing::Test {
 protected:
  std::string data() const { return scratch.file("data"); }
  std::string file(const std::string& f) const { return scratch.file(f); }
  Ended zlsm(std::vector<std::string> args, Limits limits = {}) {
    args.insert(args.begin(), {"--data", data()});
    return wait(start(args, file("zlsm" + std::to_string(runs++) + ".log"), limits));
  }
  Job background(std::vector<std::string> args, Limits limits = {}) {
    args.insert(args.begin(), {"--data", data()});
    return start(args, file("job" + std::to_string(runs++) + ".log"), limits);
  }
  // A language file of `n` entries "<prefix> n" (type String).
  void langFile(const std::string& f, int n, const std::string& prefix = "Text") {
    rt::File lang(zl::langFileDecl());
    lang.setName(rt::FileName(file(f)));
    ASSERT_TRUE(lang.create());
    ASSERT_TRUE(lang.open(rt::ReadWrite | rt::DenyNone));
    ASSERT_TRUE(lang.stream());
    for (int i = 0; i < n; ++i) {
      lang.clear();
      lang.setText("LOOKUP", prefix + " " + std::to_string(i));
      lang.setText("ENTRYTYPE", "String");
      ASSERT_TRUE(lang.add());
    }
    ASSERT_TRUE(lang.flush());
    lang.close();
  }
  // A typed text file of `n` lines "String=<prefix> n".
  void tlf(const std::string& f, int n, const std::string& prefix) {
    std::ofstream out(file(f));
    for (int i = 0; i < n; ++i) out << "String=" << prefix << " " << i << "\n";
  }
  // Names in the scratch folder but the data folder and the logs.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(scratch.path())) {
      const std::string n = e.path().filename().string();
      if (n != "data" && n.find(".log") == std::string::npos) out.insert(n);
    }
    return out;
  }
  zltest::WorkFolder scratch;
  int runs = 0;
};

// Holds a target's job lock as a running job does; released on destruction.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& target) {
    fd_ = ::open(zlsm::Staging::lockOrder(target).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~HeldLock() { release(); }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Jobs of one user started together: one of them makes the target's lock
// file, holds it, and removes it as it ends, while the others open it. One
// opened in the moment its job removes it is a lock file with no name left:
// its job has ended, and it is made anew, never refused as another user's.
// (A fellow job is played here by a process making, holding and removing the
// lock as fast as it can; the jobs stage the target over and over meanwhile.)
TEST(JobLocks, FellowJobsEndingWhileOthersOpenTheirLockAreNeverTakenForAForeignLock) {
  zltest::WorkFolder t("zlsm-locks");
  const fs::path target = t / "t.tlf";
  const std::string lock = zlsm::Staging::lockOrder(target);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  const pid_t fellow = ::fork();
  if (fellow == 0) {
    while (std::chrono::steady_clock::now() < until) {
      const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) continue;
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(lock.c_str());  // as a job ends: removed while held
      ::close(fd);
    }
    ::_exit(0);
  }
  std::vector<pid_t> jobs;
  for (int i = 0; i < 6; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int staged = 0;
      while (std::chrono::steady_clock::now() < until) {
        zlsm::Staging staging;
        std::string error;
        if (staging.stage(target, false, error).empty()) {
          std::fprintf(stderr, "stage: %s\n", error.c_str());
          ::_exit(1);
        }
        ++staged;
      }
      ::_exit(staged > 0 ? 0 : 2);
    }
    jobs.push_back(pid);
  }
  for (const pid_t pid : jobs) {
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "a job's stage failed (" << st << ")";
  }
  int st = 0;
  ASSERT_EQ(::waitpid(fellow, &st, 0), fellow);
}

// Whether the job has ended (it is not reaped: wait() still gives its status).
bool ended(const Job& j) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(j.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == j.pid;
}

bool waitFor(const std::string& log, const std::string& text) {
  for (int i = 0; i < 600; ++i) {
    if (zltest::ScratchFolder::read(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Two jobs creating one missing target: both wait while another job holds
// it, then run one after the other. The second adds to what the first
// created instead of starting from an empty file.
TEST_F(ZlsmBatch, TwoJobsCreatingOneTargetKeepBoth) {
  langFile("a.tlf", 300, "First");
  langFile("b.tlf", 200, "Second");
  tlf("a.txt.tlf", 300, "First");
  tlf("b.txt.tlf", 200, "Second");
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  const struct {
    const char* what;
    std::vector<std::string> one, two;
    bool strings;
  } cases[] = {
      {"convert",
       {"convert", "typ-to-str", file("a.tlf"), file("N.str")},
       {"convert", "typ-to-str", file("b.tlf"), file("N.str")},
       true},
      {"import-tlf",
       {"import-tlf", "--into", file("N.tlf"), file("a.txt.tlf")},
       {"import-tlf", "--into", file("N.tlf"), file("b.txt.tlf")},
       false},
      {"build --into",
       {"build", "--into", file("M.tlf"), file("a.txt.tlf")},
       {"build", "--into", file("M.tlf"), file("b.txt.tlf")},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = c.one[c.one[0] == "convert" ? 3 : 2];
    HeldLock held(target);
    const Job one = background(c.one), two = background(c.two);
    ASSERT_TRUE(waitFor(one.log, "waiting for another job"));
    ASSERT_TRUE(waitFor(two.log, "waiting for another job"));
    held.release();
    const Ended e1 = wait(one), e2 = wait(two);
    EXPECT_EQ(e1.status, 0) << e1.out;
    EXPECT_EQ(e2.status, 0) << e2.out;
    EXPECT_EQ(c.strings ? strEntries(target).size() : langEntries(target).size(), 500u);
  }
}

// Another program that has the target open for writing keeps it: the job
// refuses at once (busy) and changes nothing; the program's entries stay.
TEST_F(ZlsmBatch, AJobNeverTakesATargetAnotherProgramIsWriting) {
  langFile("t.tlf", 10, "Theirs");
  tlf("mine.tlf", 5, "Mine");
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    rt::File f(zl::langFileDecl());
    f.setName(rt::FileName(file("t.tlf")));
    bool ok = f.open(rt::ReadWrite | rt::DenyNone);
    [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
    char c;
    n = ::read(done[0], &c, 1);  // the job has run
    for (int i = 0; ok && i < 20; ++i) {
      f.clear();
      f.setText("LOOKUP", "Added later " + std::to_string(i));
      f.setText("ENTRYTYPE", "String");
      ok = f.add();
    }
    f.close();
    ::_exit(ok ? 0 : 1);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const Ended e = zlsm({"import-tlf", "--into", file("t.tlf"), file("mine.tlf")});
  EXPECT_EQ(e.status, 5) << e.out;
  EXPECT_NE(e.out.find("another program has it open for writing"), std::string::npos) << e.out;
  ASSERT_EQ(::write(done[1], "d", 1), 1);
  int st = 0;
  ::waitpid(writer, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  EXPECT_EQ(langEntries(file("t.tlf")).size(), 30u);
  EXPECT_EQ(names(), (std::set<std::string>{"t.tlf", "mine.tlf"}));
}

// While a job holds a target, another program cannot open it for writing
// (the runtime's Access Denied); reading it stays allowed. A file another
// program renamed over the target, or created in its place, meanwhile is
// kept: the job's result does not replace it.
TEST_F(ZlsmBatch, WhileAJobHoldsATargetOtherWritersAreKeptOut) {
  langFile("t.tlf", 3, "Old");
  langFile("other.tlf", 2, "Other");
  // 0 opened, 1 refused as busy (Access Denied), 2 anything else.
  auto openIn = [&](int mode) {
    return zltest::runInChild([&] {
      rt::File f(zl::langFileDecl());
      f.setName(rt::FileName(file("t.tlf")));
      if (f.open(mode)) return true;
      ::_exit(rt::errorCode() == 5 && rt::lastFileFault() == rt::FileFault::Busy ? 1 : 2);
    });
  };
  {
    zlsm::Staging staging;
    std::string error;
    ASSERT_FALSE(staging.stage(file("t.tlf"), true, error).empty()) << error;
    EXPECT_EQ(openIn(rt::ReadWrite | rt::DenyNone), 1);
    EXPECT_EQ(openIn(rt::ReadOnly | rt::DenyNone), 0);
  }
  EXPECT_EQ(openIn(rt::ReadWrite | rt::DenyNone), 0);

  {
    zlsm::Staging staging;
    std::string error;
    const fs::path s = staging.stage(file("t.tlf"), true, error);
    ASSERT_FALSE(s.empty()) << error;
    // (What the job's result holds is not what this is about: as counted.)
    staging.expect(s, 1, [](const fs::path&, std::string&) { return 1L; });
    ASSERT_TRUE(rt::replaceFile(file("t.tlf"), zltest::ScratchFolder::read(file("other.tlf"))));
    EXPECT_FALSE(staging.commit(error));
    EXPECT_NE(error.find("another program replaced or removed it"), std::string::npos) << error;
  }
  EXPECT_EQ(langEntries(file("t.tlf")).size(), 2u);
  {
    zlsm::Staging staging;
    std::string error;
    const fs::path s = staging.stage(file("new.tlf"), true, error);
    ASSERT_FALSE(s.empty()) << error;
    EXPECT_FALSE(staging.existed());
    std::ofstream(s) << "the job's";
    staging.expect(s, 1, [](const fs::path&, std::string&) { return 1L; });
    std::ofstream(file("new.tlf")) << "theirs";
    EXPECT_FALSE(staging.commit(error));
    EXPECT_NE(error.find("another program created it"), std::string::npos) << error;
  }
  EXPECT_EQ(zltest::ScratchFolder::read(file("new.tlf")), "theirs");
  EXPECT_EQ(names(), (std::set<std::string>{"t.tlf", "other.tlf", "new.tlf"}));
}

// A target whose in-place write (while it had a second name) was stopped in
// the middle, its whole new content left beside it: the next job completes
// that write first and works on the complete file.
TEST_F(ZlsmBatch, AStoppedInPlaceWriteIsCompletedByTheNextJob) {
  langFile("whole", 40, "Whole");
  langFile("t.tlf", 40, "Old");
  fs::create_hard_link(file("t.tlf"), file("link.tlf"));
  const std::string content = zltest::ScratchFolder::read(file("whole"));
  fs::remove(file("whole"));
  // The writer (a save through rt::replaceFile) killed at its first write
  // into the file: the state a crash in the middle of it leaves.
  ASSERT_EQ(zltest::runInChild([&] {
              ::setenv("ZL_FAULT", "kill:5", 1);  // its copy written, synced and renamed beside
              return static_cast<bool>(rt::replaceFile(file("t.tlf"), content));
            }),
            -1);
  ASSERT_TRUE(fs::exists(file("t.tlf.zlwhole")));
  fs::remove(file("link.tlf"));
  tlf("more.tlf", 3, "More");
  const Ended e = zlsm({"import-tlf", "--into", file("t.tlf"), file("more.tlf")});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_NE(e.out.find("completed from"), std::string::npos) << e.out;
  EXPECT_EQ(langEntries(file("t.tlf")).size(), 43u);
  EXPECT_TRUE(langEntries(file("t.tlf")).count("Whole 7"));
  EXPECT_EQ(names(), (std::set<std::string>{"t.tlf", "more.tlf"}));
}

// A file with two names (hard links): no job writes it, through either
// name, since the other name would keep the old data; two jobs through the
// two names at once both say so and the file stays as it was. A source a
// job writes (merge-typ --remove-duplicates) as well.
TEST_F(ZlsmBatch, AFileWithTwoNamesIsNeverWrittenByAJob) {
  langFile("t.tlf", 30, "Target");
  langFile("src.tlf", 10, "Target");
  fs::create_hard_link(file("t.tlf"), file("l.tlf"));
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  tlf("a.tlf", 200, "From a");
  tlf("b.tlf", 200, "From b");
  const Job one = background({"import-tlf", "--into", file("t.tlf"), file("a.tlf")});
  const Job two = background({"import-tlf", "--into", file("l.tlf"), file("b.tlf")});
  for (const Ended& e : {wait(one), wait(two)}) {
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_NE(e.out.find("it has 2 names (hard links)"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("nothing was changed"), std::string::npos) << e.out;
  }
  EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == kept) << "t.tlf was changed";
  EXPECT_EQ(fs::hard_link_count(file("t.tlf")), 2u);

  fs::remove(file("l.tlf"));
  fs::create_hard_link(file("src.tlf"), file("src2.tlf"));
  const std::string source = zltest::ScratchFolder::read(file("src.tlf"));
  const Ended merge = zlsm({"convert", "merge-typ", file("src.tlf"), file("t.tlf"), "--remove-duplicates"});
  EXPECT_EQ(merge.status, 2) << merge.out;
  EXPECT_NE(merge.out.find("src.tlf: it has 2 names"), std::string::npos) << merge.out;
  EXPECT_TRUE(zltest::ScratchFolder::read(file("src.tlf")) == source) << "src.tlf was changed";
  EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == kept) << "t.tlf was changed";
  EXPECT_EQ(names(), (std::set<std::string>{"t.tlf", "src.tlf", "src2.tlf", "a.tlf", "b.tlf"}));
}

// Eight jobs started at once on a healthy file with two names: each says
// why it does not write it; not one calls it damaged, and it stays whole.
// A reader (zlfile dump) of a file jobs are writing never finds it damaged
// either.
// A journal a writer stopped in the middle left beside a job's target (the
// target's own, holding the pages of an older version of it): every job
// that replaces or creates the target settles it first, under its lock:
// rolled back into the old file, or, beside no file, removed. It is never
// left beside the job's new file, whose next reader would play the older
// pages over it and lose the job's entries.
TEST_F(ZlsmBatch, AJobNeverLeavesAnOlderFilesJournalBesideItsNewFile) {
  langFile("older.tlf", 30, "Older");
  const std::string journal = zltest::rollbackJournalOf(file("older.tlf"));
  ASSERT_FALSE(journal.empty());
  langFile("src.tlf", 50, "Src");
  tlf("s.tlf", 20, "S");
  tlf("more.tlf", 5, "More");
  auto texts = [](int n, const std::string& prefix) {
    std::set<std::string> out;
    for (int i = 0; i < n; ++i) out.insert(prefix + " " + std::to_string(i));
    return out;
  };
  auto both = [](std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    bool targetThere;  // a target of 10 entries "Old"; else none, the journal alone
    std::vector<std::string> job;
    std::set<std::string> holds;  // the target once the job is done
  };
  const Case cases[] = {
      {"copy over it", true, {"copy", file("src.tlf"), file("L4.tlf")}, texts(50, "Src")},
      {"copy to no file", false, {"copy", file("src.tlf"), file("L4.tlf")}, texts(50, "Src")},
      {"build clearing it", true, {"build", "--into", file("L4.tlf"), "--clear", file("s.tlf")}, texts(20, "S")},
      {"build to no file", false, {"build", "--into", file("L4.tlf"), "--clear", file("s.tlf")}, texts(20, "S")},
      // Read by the job: the older version the journal holds is put back first.
      {"import into it",
       true,
       {"import-tlf", "--into", file("L4.tlf"), file("s.tlf")},
       both(texts(30, "Older"), texts(20, "S"))},
      {"merge into no file", false, {"convert", "merge-typ", file("src.tlf"), file("L4.tlf")}, texts(50, "Src")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file("L4.tlf"));
    if (c.targetThere) langFile("L4.tlf", 10, "Old");
    {
      std::ofstream out(file("L4.tlf-journal"), std::ios::binary | std::ios::trunc);
      out << journal;
      ASSERT_TRUE(out.good());
    }
    Ended e = zlsm(c.job);
    ASSERT_EQ(e.status, 0) << e.out;
    EXPECT_FALSE(fs::exists(file("L4.tlf-journal"))) << "the older file's journal was left beside the new one";
    EXPECT_EQ(langEntries(file("L4.tlf")), c.holds);
    // The next job adds to what the job left.
    e = zlsm({"import-tlf", "--into", file("L4.tlf"), file("more.tlf")});
    ASSERT_EQ(e.status, 0) << e.out;
    EXPECT_EQ(langEntries(file("L4.tlf")), both(c.holds, texts(5, "More")));
  }
}

TEST_F(ZlsmBatch, JobsAtOnceNeverCallAHealthyFileDamaged) {
  langFile("t.tlf", 300, "Target");
  fs::create_hard_link(file("t.tlf"), file("l.tlf"));
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  std::vector<Job> jobs;
  for (int i = 0; i < 8; ++i) {
    tlf("s" + std::to_string(i) + ".tlf", 100, "Job " + std::to_string(i));
    jobs.push_back(background({"import-tlf", "--into", file("t.tlf"), file("s" + std::to_string(i) + ".tlf")}));
  }
  for (const Job& j : jobs) {
    const Ended e = wait(j);
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_NE(e.out.find("hard links"), std::string::npos) << e.out;
  }
  EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == kept) << "t.tlf was changed";

  fs::remove(file("l.tlf"));
  jobs.clear();
  for (int i = 0; i < 8; ++i)
    jobs.push_back(background({"import-tlf", "--into", file("t.tlf"), file("s" + std::to_string(i) + ".tlf")}));
  int reads = 0;
  for (bool running = true; running; ++reads) {
    const zltest::CommandResult shown =
        zltest::runCommand(zltest::shellQuote(ZLFILE_BIN) + " dump " + zltest::shellQuote(file("t.tlf")) + " 2>&1");
    EXPECT_EQ(shown.status, 0) << shown.out;
    running = false;
    for (const Job& j : jobs) running = running || !ended(j);
  }
  for (const Job& j : jobs) {
    const Ended e = wait(j);
    EXPECT_EQ(e.status, 0) << e.out;
  }
  EXPECT_GT(reads, 0);
  EXPECT_EQ(langEntries(file("t.tlf")).size(), 300u + 8 * 100);
}

// Jobs reading a file another job is writing (copy, the conversions, merge-typ
// take it as their SOURCE; zlfile dumps it) read it as of its last commit,
// whatever the writer holds: each ends with 0 and what the file held before.
TEST_F(ZlsmBatch, JobsReadingAFileAJobIsWritingAreNotDisturbed) {
  langFile("t.tlf", 300, "Target");
  tlf("more.tlf", 2000, "More");
  const Job writer = background({"import-tlf", "--into", file("t.tlf"), file("more.tlf")});
  // Stopped once it holds its target (its scratch file is made after that).
  auto staged = [&] {
    for (const auto& e : fs::directory_iterator(scratch.path()))
      if (e.path().filename().string().rfind("t.tlf.zlnew.", 0) == 0) return true;
    return false;
  };
  for (int waited = 0; !staged() && !ended(writer) && waited < 3000; ++waited) ::usleep(1000);
  ASSERT_FALSE(ended(writer)) << "the import ended before the readers could start";
  ASSERT_EQ(::kill(writer.pid, SIGSTOP), 0);
  struct Reader {
    std::vector<std::string> job;
    std::string result;
  };
  const Reader readers[] = {
      {{"copy", file("t.tlf"), file("c.tlf")}, file("c.tlf")},
      {{"convert", "typ-to-str", file("t.tlf"), file("c.str")}, ""},
      {{"convert", "merge-typ", file("t.tlf"), file("m.tlf")}, file("m.tlf")},
      {{"convert", "typ-to-trn", file("t.tlf"), file("c.trn")}, ""},
  };
  for (const Reader& r : readers) {
    const Ended e = wait(background(r.job));
    EXPECT_EQ(e.status, 0) << r.job[0] << " " << r.job[1] << ": " << e.out;
    if (!r.result.empty()) {
      EXPECT_EQ(langEntries(r.result).size(), 300u) << r.job[1];
    }
  }
  const zltest::CommandResult shown =
      zltest::runCommand(zltest::shellQuote(ZLFILE_BIN) + " dump " + zltest::shellQuote(file("t.tlf")) + " 2>&1");
  EXPECT_EQ(shown.status, 0) << shown.out;
  ::kill(writer.pid, SIGCONT);
  EXPECT_EQ(wait(writer).status, 0);
  EXPECT_EQ(langEntries(file("t.tlf")).size(), 2300u);
}

// A FIFO (or a folder) as TARGET: refused at once for what it is, never
// opened (a FIFO would hold the job for good).
TEST_F(ZlsmBatch, AFifoOrAFolderAsTargetIsRefused) {
  ASSERT_EQ(::mkfifo(file("t.tlf").c_str(), 0644), 0);
  fs::create_directory(file("dir.tlf"));
  tlf("more.tlf", 3, "More");
  langFile("src.tlf", 3, "Source");
  for (const std::string& target : {file("t.tlf"), file("dir.tlf")}) {
    const bool fifo = target == file("t.tlf");
    for (const std::vector<std::string>& job :
         {std::vector<std::string>{"import-tlf", "--into", target, file("more.tlf")},
          std::vector<std::string>{"build", "--into", target, file("more.tlf")},
          std::vector<std::string>{"import", "--into", target, std::string(ZL_EXAMPLES) + "/orders/ORDERS.EQU"},
          std::vector<std::string>{"copy", file("src.tlf"), target},
          std::vector<std::string>{"convert", "typ-to-trn", file("src.tlf"), target}}) {
      SCOPED_TRACE(target + " " + job[0]);
      const Job j = background(job);
      // (A job that waits on the FIFO is stopped after a while, so that the
      // test ends and says so.)
      int waited = 0;
      while (!ended(j) && waited++ < 3000) ::usleep(10000);
      if (!ended(j)) {
        ::kill(j.pid, SIGKILL);
        ADD_FAILURE() << "the job waits on its target";
      }
      const Ended e = wait(j);
      EXPECT_EQ(e.status, 2) << e.out;
      EXPECT_NE(e.out.find(fifo ? "it is not a regular file (a FIFO)" : "it is a folder"), std::string::npos) << e.out;
      EXPECT_EQ(e.out.find("permission denied"), std::string::npos) << e.out;
      EXPECT_EQ(e.out.find("no such file"), std::string::npos) << e.out;
    }
  }
  // As a SOURCE it is no regular file either.
  const Ended e = zlsm({"import", "--into", file("new.tlf"), file("t.tlf")});
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find("not a regular file (a FIFO)"), std::string::npos) << e.out;
  EXPECT_EQ(names(), (std::set<std::string>{"t.tlf", "dir.tlf", "more.tlf", "src.tlf"}));
}

// A limit on the file size (ulimit -f) as the shell leaves it (SIGXFSZ
// would kill): the job says the file is too large (status 2) and leaves
// the target as it was, nothing beside it.
TEST_F(ZlsmBatch, AFileSizeLimitIsReportedAndTheTargetKept) {
  langFile("t.tlf", 3000, "Target");
  tlf("big.tlf", 10000, "A text with a few more words in it");
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  const std::set<std::string> before = names();
  Limits limit;
  limit.fileSize = fs::file_size(file("t.tlf")) + (64 << 10);
  limit.sizeSignal = true;
  const Ended e = zlsm({"import-tlf", "--into", file("t.tlf"), file("big.tlf")}, limit);
  EXPECT_EQ(e.signal, 0) << e.out;
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find(std::strerror(EFBIG)), std::string::npos) << e.out;
  EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == kept) << "t.tlf was changed";
  EXPECT_EQ(names(), before);
}

// A full disk (here: the limit on the file size) while the job's result is
// committed: the target is never replaced by a partial or empty result,
// and a missing one is not created. The cause is said once.
TEST_F(ZlsmBatch, AFullDiskAtTheCommitNeverReplacesTheTarget) {
  langFile("t.tlf", 3000, "Target");
  langFile("ref.tlf", 10000, "Reference entry with some words");
  tlf("ref.txt.tlf", 10000, "Reference entry with some words");
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  const std::set<std::string> before = names();
  Limits full;
  full.fileSize = fs::file_size(file("t.tlf")) + (16 << 10);
  for (const std::vector<std::string>& job :
       {std::vector<std::string>{"copy", file("ref.tlf"), file("t.tlf")},
        std::vector<std::string>{"build", "--clear", "--into", file("t.tlf"), file("ref.txt.tlf")},
        std::vector<std::string>{"import-tlf", "--into", file("new.tlf"), file("ref.txt.tlf")},
        std::vector<std::string>{"build", "--into", file("new.tlf"), file("ref.txt.tlf")}}) {
    SCOPED_TRACE(job[0] + " " + job[2]);
    const Ended e = zlsm(job, full);
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_NE(e.out.find(std::strerror(EFBIG)), std::string::npos) << e.out;
    EXPECT_EQ(e.out.find("copied"), std::string::npos) << e.out;
    std::size_t inserts = 0;
    for (std::size_t at = 0; (at = e.out.find("Record Insert Error", at)) != std::string::npos; ++at) ++inserts;
    EXPECT_LE(inserts, 1u) << e.out;
    EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == kept) << "t.tlf was changed";
    EXPECT_EQ(names(), before);
  }
}

// A copy of someone else's planted beside a file in a shared folder, as the
// whole copy of a stopped write ("TARGET.zlwhole"): the next job never puts
// it into the file (it belongs to another user; without the super-user to
// give it away, it holds no record of a write to this file).
TEST_F(ZlsmBatch, AWholeCopyPlantedBesideTheTargetIsNeverApplied) {
  ASSERT_EQ(::chmod(scratch.path().c_str(), 01777), 0);
  langFile("t.tlf", 20, "Owner");
  langFile("planted", 20, "Planted");
  fs::rename(file("planted"), file("t.tlf.zlwhole"));
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(file("t.tlf.zlwhole").c_str(), 65534, 65534), 0);
  }
  tlf("more.tlf", 3, "More");
  const Ended e = zlsm({"import-tlf", "--into", file("t.tlf"), file("more.tlf")});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_NE(e.out.find("was not put into"), std::string::npos) << e.out;
  EXPECT_EQ(e.out.find("completed from"), std::string::npos) << e.out;
  const std::set<std::string> got = langEntries(file("t.tlf"));
  EXPECT_EQ(got.size(), 23u);
  EXPECT_TRUE(got.count("Owner 3"));
  EXPECT_FALSE(got.count("Planted 3"));
}

// SIGTERM, as Ctrl-C: status 130, the target as it was, nothing beside it.
TEST_F(ZlsmBatch, SigtermEndsTheJobWith130) {
  langFile("t.tlf", 20, "Target");
  tlf("big.tlf", 200000, "A line of a long typed text file");
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  const std::set<std::string> before = names();
  const Job j = background({"import-tlf", "--into", file("t.tlf"), file("big.tlf")});
  // Once its scratch file is there, the job is at work.
  auto working = [&] {
    for (const auto& e : fs::directory_iterator(scratch.path()))
      if (e.path().filename().string().find("t.tlf.zlnew.") == 0) return true;
    return false;
  };
  for (int i = 0; i < 3000 && !working() && !ended(j); ++i) ::usleep(5000);
  ASSERT_TRUE(working());
  ::kill(j.pid, SIGTERM);
  const Ended e = wait(j);
  EXPECT_EQ(e.status, 130) << e.out;
  EXPECT_NE(e.out.find("interrupted; nothing was changed"), std::string::npos) << e.out;
  EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == kept) << "t.tlf was changed";
  EXPECT_EQ(names(), before);
}

// Too few descriptors, at every limit from too few to start to enough: a
// job that cannot read its sources or files touches nothing (the target
// keeps its file, a missing one is not created) and names the real cause,
// never "permission denied". A job that changes nothing keeps the file too.
TEST_F(ZlsmBatch, AJobThatReadsNothingOrChangesNothingTouchesNothing) {
  langFile("t.tlf", 20, "Target");
  tlf("t.txt.tlf", 20, "Target");
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  auto inode = [&] {
    struct stat st {};
    return ::stat(file("t.tlf").c_str(), &st) == 0 ? static_cast<long>(st.st_ino) : -1L;
  };
  const long ino = inode();
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  // Every entry is there already: done, and the file is not replaced.
  const Ended same = zlsm({"import-tlf", "--into", file("t.tlf"), file("t.txt.tlf")});
  EXPECT_EQ(same.status, 0) << same.out;
  EXPECT_EQ(inode(), ino);
  EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == kept) << "t.tlf was changed";

  // (The sanitizers' own checks misfire once the descriptors run out: they
  // stop the program before it can say anything.)
  if (kAddressSanitizer) return;
  tlf("more.tlf", 5, "More");
  for (rlim_t files = 6; files <= 40; files += 2) {
    Limits few;
    few.files = files;
    for (const std::vector<std::string>& job :
         {std::vector<std::string>{"import", "--into", file("t.tlf"), std::string(ZL_EXAMPLES) + "/orders/ORDERS.EQU"},
          std::vector<std::string>{"import-tlf", "--into", file("t.tlf"), file("more.tlf")},
          std::vector<std::string>{"import-tlf", "--into", file("new.tlf"), file("more.tlf")},
          std::vector<std::string>{"build", "--into", file("new.tlf"), file("more.tlf")}}) {
      SCOPED_TRACE(std::to_string(files) + " descriptors: " + job[0] + " " + job[2]);
      const std::string was = zltest::ScratchFolder::read(file("t.tlf"));
      const long wasIno = inode();
      const Ended e = zlsm(job, few);
      if (e.status == 0) {
        fs::remove(file("new.tlf"));
        continue;
      }
      EXPECT_EQ(e.signal, 0) << e.out;
      EXPECT_EQ(inode(), wasIno) << e.out;
      EXPECT_TRUE(zltest::ScratchFolder::read(file("t.tlf")) == was) << "t.tlf was changed";
      EXPECT_FALSE(fs::exists(file("new.tlf"))) << e.out;
      EXPECT_EQ(e.out.find("permission denied"), std::string::npos) << e.out;
      EXPECT_EQ(e.out.find("Access Denied"), std::string::npos) << e.out;
      std::string said = e.out;
      for (char& c : said) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(said.find("open files") != std::string::npos || said.find("files are open") != std::string::npos)
          << e.out;
    }
  }
}

// Two merges in opposite directions, each changing both files, started
// while both files are held: they take the two locks in one order, so one
// runs after the other instead of each holding one and waiting for the other.
TEST_F(ZlsmBatch, TwoMergesInOppositeDirectionsBothFinish) {
  langFile("A.tlf", 30, "Alpha");
  langFile("B.tlf", 20, "Beta");
  std::vector<zlsmtest::LangRow> shared;
  {
    HeldLock a(file("A.tlf")), b(file("B.tlf"));
    const Job one = background({"convert", "merge-typ", file("A.tlf"), file("B.tlf"), "--remove-duplicates"});
    const Job two = background({"convert", "merge-typ", file("B.tlf"), file("A.tlf"), "--remove-duplicates"});
    ASSERT_TRUE(waitFor(one.log, "waiting for another job"));
    ASSERT_TRUE(waitFor(two.log, "waiting for another job"));
    // Both wait for the same file first.
    const std::string first = "zlsm: " + file("A.tlf") + ": waiting for another job";
    EXPECT_EQ(zltest::ScratchFolder::read(one.log).rfind(first, 0), 0u) << zltest::ScratchFolder::read(one.log);
    EXPECT_EQ(zltest::ScratchFolder::read(two.log).rfind(first, 0), 0u) << zltest::ScratchFolder::read(two.log);
    a.release();
    b.release();
    const auto started = std::chrono::steady_clock::now();
    const Ended e1 = wait(one), e2 = wait(two);
    EXPECT_EQ(e1.status, 0) << e1.out;
    EXPECT_EQ(e2.status, 0) << e2.out;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
  }
  // Whichever ran first added its source to the other file (the files
  // share no entry, so none was removed); the second added that back and
  // removed from its own source the entries the first had given it.
  const std::size_t a = langEntries(file("A.tlf")).size(), b = langEntries(file("B.tlf")).size();
  EXPECT_TRUE((a == 50 && b == 20) || (a == 30 && b == 50)) << a << " " << b;
}

// A full disk (a file-size limit) in every conversion: exit 2 with the
// cause, no summary claiming entries, the target as it was (a new one not
// created), nothing left beside.
TEST_F(ZlsmBatch, AFullDiskStopsEveryConversion) {
  langFile("big.tlf", 6000, "Entry with a longer text to fill the pages");
  ASSERT_EQ(zlsm({"convert", "typ-to-str", file("big.tlf"), file("big.str")}).status, 0);
  ASSERT_EQ(zlsm({"convert", "typ-to-trn", file("big.tlf"), file("big.trn")}).status, 0);
  langFile("small.tlf", 2, "Small");
  ASSERT_EQ(zlsm({"convert", "typ-to-str", file("small.tlf"), file("small.str")}).status, 0);
  const std::set<std::string> before = names();
  Limits full;
  full.fileSize = 96 << 10;
  for (const std::string conversion :
       {"typ-to-str", "str-to-typ", "merge-typ", "merge-str", "trn-to-typ", "typ-to-trn"}) {
    SCOPED_TRACE(conversion);
    const std::string from = conversion == "str-to-typ" || conversion == "merge-str" ? "big.str"
                             : conversion == "trn-to-typ"                            ? "big.trn"
                                                                                     : "big.tlf";
    const std::string into = conversion == "merge-typ"    ? "small.tlf"
                             : conversion == "merge-str"  ? "small.str"
                             : conversion == "typ-to-str" ? "new.str"
                             : conversion == "typ-to-trn" ? "new.trn"
                                                          : "new.tlf";
    const std::string kept = zltest::ScratchFolder::read(file(into));
    const Ended e = zlsm({"convert", conversion, file(from), file(into)}, full);
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_EQ(e.out.find("added to"), std::string::npos) << e.out;
    EXPECT_EQ(e.out.find("lines written"), std::string::npos) << e.out;
    EXPECT_EQ(zltest::ScratchFolder::read(file(into)), kept);
    EXPECT_EQ(names(), before);
  }
  // An existing target too big to be copied for the job: said so, not "cannot be read".
  const Ended e = zlsm({"convert", "merge-typ", file("small.tlf"), file("big.tlf")}, full);
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find("working copy cannot be written"), std::string::npos) << e.out;
  EXPECT_EQ(names(), before);
}

// Too few descriptors or too little memory: a message and a non-zero exit,
// never "0 added" or an abort; the target as it was.
TEST_F(ZlsmBatch, TooFewDescriptorsOrTooLittleMemoryStopTheJob) {
  langFile("src.tlf", 20, "Source");
  langFile("t.tlf", 2, "Target");
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  Limits fewFiles;
  fewFiles.files = 8;
  for (const std::vector<std::string>& job :
       {std::vector<std::string>{"convert", "typ-to-str", file("src.tlf"), file("new.str")},
        std::vector<std::string>{"convert", "merge-typ", file("src.tlf"), file("t.tlf")},
        std::vector<std::string>{"copy", file("src.tlf"), file("t.tlf")}}) {
    SCOPED_TRACE(job[1]);
    const Ended e = zlsm(job, fewFiles);
    EXPECT_NE(e.status, 0) << e.out;
    EXPECT_EQ(e.signal, 0) << e.out;
    EXPECT_EQ(e.out.find(" added to "), std::string::npos) << e.out;
    EXPECT_FALSE(fs::exists(file("new.str")));
    EXPECT_EQ(zltest::ScratchFolder::read(file("t.tlf")), kept);
  }
}

// Memory running out in the middle of a job: a message and status 2, no
// abort, the target as it was and nothing left beside it. The limit is
// what zlsm needs to start and list its labels, and a little more: far
// less than the job's list of entries takes.
TEST_F(ZlsmBatch, RunningOutOfMemoryStopsTheJob) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs more address space than any limit leaves";
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  Limits tight;
  for (tight.memory = 64u << 20; tight.memory < (1024u << 20); tight.memory += 4u << 20)
    if (zlsm({"labels", "list"}, tight).status == 0) break;
  ASSERT_LT(tight.memory, 1024u << 20);
  tight.memory += 8u << 20;
  langFile("huge.tlf", 150000, "An entry whose text takes some room in the job's list of entries");
  langFile("t.tlf", 2, "Target");
  const std::string kept = zltest::ScratchFolder::read(file("t.tlf"));
  const std::set<std::string> before = names();
  for (const std::vector<std::string>& job :
       {std::vector<std::string>{"convert", "typ-to-str", file("huge.tlf"), file("new.str")},
        std::vector<std::string>{"convert", "merge-typ", file("huge.tlf"), file("t.tlf")},
        std::vector<std::string>{"copy", file("huge.tlf"), file("t.tlf")}}) {
    SCOPED_TRACE(job[1]);
    const Ended e = zlsm(job, tight);
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_EQ(e.signal, 0) << e.out;
    EXPECT_TRUE(e.out.find("memory") != std::string::npos || e.out.find("Memory") != std::string::npos) << e.out;
    EXPECT_EQ(zltest::ScratchFolder::read(file("t.tlf")), kept);
    EXPECT_EQ(names(), before);
  }
}

// Trace files and logs of the data folder that are links to another file
// are never followed: that file stays as it was, the links stay links, and
// zlsm says so. A link planted as a target's lock file is refused.
TEST_F(ZlsmBatch, LinksPlantedInTheDataFolderAreNotFollowed) {
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  std::ofstream(file("victim")) << "precious";
  for (const char* name : {"VQSM.LOG", "ZLSM.LOG", "VQSMLog.txt"})
    fs::create_symlink(file("victim"), data() + "/" + name);
  std::ofstream(file("s.clw")) << "  STRING('Hello')\n";
  tlf("t.txt.tlf", 2, "Typed");
  Ended e = zlsm({"import", "--into", file("t.tlf"), file("s.clw")});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_NE(e.out.find("VQSM.LOG in the data folder is a symbolic link"), std::string::npos) << e.out;
  e = zlsm({"build", "--into", file("t.tlf"), file("s.clw"), file("t.txt.tlf")});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_NE(e.out.find("VQSMLog.txt in the data folder is a symbolic link"), std::string::npos) << e.out;
  EXPECT_EQ(zltest::ScratchFolder::read(file("victim")), "precious");
  for (const char* name : {"VQSM.LOG", "ZLSM.LOG", "VQSMLog.txt"}) EXPECT_TRUE(fs::is_symlink(data() + "/" + name));
  EXPECT_EQ(langEntries(file("t.tlf")).size(), 3u);

  fs::create_symlink(file("elsewhere"), file(".u.tlf.zlsm-lock"));
  e = zlsm({"import-tlf", "--into", file("u.tlf"), file("t.txt.tlf")});
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find("is a symbolic link"), std::string::npos) << e.out;
  EXPECT_FALSE(fs::exists(file("elsewhere")));
  EXPECT_FALSE(fs::exists(file("u.tlf")));
}

// A picture the locale engine refuses (too many places) is reported with
// its entry and gets the picture as it stands; the job translates the
// others and ends with 0.
TEST_F(ZlsmBatch, APictureTheEngineRefusesIsReportedAndTheOthersTranslated) {
  ASSERT_TRUE(zlsmtest::writeLangFile(
      file("p.tlf"),
      {{"@N33.2", " ", "", " ", "Picture"}, {"@D6", " ", "", " ", "Picture"}, {"Hello", " ", "", " ", "String"}}));
  const Ended e = zlsm({"pictures", "--locale", "de_DE", file("p.tlf")});
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_NE(e.out.find("@N33.2: Too many places (33) specified."), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("pictures: 1 picture entries of"), std::string::npos) << e.out;
  const std::set<std::string> got = langEntries(file("p.tlf"));
  EXPECT_TRUE(got.count("@N33.2=@N33.2")) << ::testing::PrintToString(got);
  EXPECT_TRUE(got.count("Hello"));
  bool dateTranslated = false;
  for (const std::string& entry : got) dateTranslated |= entry.rfind("@D6=@", 0) == 0;
  EXPECT_TRUE(dateTranslated) << ::testing::PrintToString(got);
}

// Pictures are counted in the file as it is once the job holds it: a job
// that changed it while this one waited (a copy without pictures) makes
// this one end with nothing to do, not with an error.
TEST_F(ZlsmBatch, PicturesAreCountedOnceTheJobHoldsTheFile) {
  ASSERT_TRUE(zlsmtest::writeLangFile(file("p.tlf"), {{"@D6", " ", "", " ", "Picture"}}));
  langFile("plain.tlf", 2, "Plain");
  HeldLock held(file("p.tlf"));
  const Job job = background({"pictures", "--locale", "de_DE", file("p.tlf")});
  ASSERT_TRUE(waitFor(job.log, "waiting for another job"));
  ASSERT_TRUE(rt::replaceFile(file("p.tlf"), zltest::ScratchFolder::read(file("plain.tlf"))));
  held.release();
  const Ended e = wait(job);
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_NE(e.out.find("has no picture entries; nothing changed"), std::string::npos) << e.out;
}

// Names starting with '-' are given after "--"; files of the wrong kind
// give 3, as for every job.
TEST_F(ZlsmBatch, NamesAfterDoubleDashAndFilesOfTheWrongKind) {
  langFile("-src.tlf", 3, "Dash");
  Limits here;
  here.folder = scratch.path().string();
  Ended e = zlsm({"copy", "--", "-src.tlf", "-copy.tlf"}, here);
  EXPECT_EQ(e.status, 0) << e.out;
  EXPECT_EQ(langEntries(file("-copy.tlf")).size(), 3u);
  e = zlsm({"convert", "typ-to-str", "--", "-src.tlf", "-x.str"}, here);
  EXPECT_EQ(e.status, 0) << e.out;
  e = zlsm({"import", "--into", "t.tlf", "--", "-s.clw"}, here);
  EXPECT_EQ(e.status, 2) << e.out;  // no such source: taken as a name, not an option
  EXPECT_NE(e.out.find("-s.clw"), std::string::npos) << e.out;
  e = zlsm({"copy", "-src.tlf", "-copy2.tlf"}, here);
  EXPECT_EQ(e.status, 1) << e.out;  // without "--" it is an option
  std::ofstream(file("text.txt")) << "not a data file\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"copy", file("text.txt"), file("c.tlf")},
        std::vector<std::string>{"pictures", "--locale", "de_DE", file("text.txt")}}) {
    e = zlsm(args);
    EXPECT_EQ(e.status, 3) << args[0] << "\n" << e.out;
  }
  EXPECT_FALSE(fs::exists(file("c.tlf")));
}

// A box of the class library met by a batch job goes to standard error
// without its "Press OK" line: nobody is there to press it.
TEST_F(ZlsmBatch, BatchErrorsDoNotAskToPressOK) {
  ASSERT_EQ(zlsm({"labels", "list"}).status, 0);
  std::ofstream(data() + "/CODES.tps") << "not a data file\n";
  tlf("t.txt.tlf", 2, "Typed");
  const Ended e = zlsm({"import-tlf", "--into", file("t.tlf"), file("t.txt.tlf")});
  EXPECT_EQ(e.status, 2) << e.out;
  EXPECT_NE(e.out.find("attempting to open the"), std::string::npos) << e.out;
  EXPECT_EQ(e.out.find("Press OK"), std::string::npos) << e.out;
  EXPECT_FALSE(fs::exists(file("t.tlf")));
}

}  // namespace
