// Every zlsm job walked through its writes: the test switch ZL_FAULT makes
// the Nth write, sync, truncation or rename of the run fail (a full disk, an
// I/O error, a file too large in turn) or kills the program there, for N =
// 1, 2, ... until the job gets through. A failed run says why and leaves
// every file as it was, with nothing beside; a killed run leaves each file
// whole (as it was, or as the job makes it) and the next job on it works
// and clears what the killed one left. The run the fault no longer reaches
// gives what a run without faults gives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "library/dictionary_file.h"
#include "platform/core/settings.h"
#include "platform/files/file.h"
#include "strman/data/files.h"
#include "tests/support/child.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = -1;  // the exit status; -1 after a signal
  int signal = 0;
  std::string out;
};

struct Started {
  pid_t pid = -1;
  std::string log;
};

// Starts `program` with `args` in `folder`, with ZL_FAULT set to `fault`
// (unset when empty) and its temporary files under `tmp`.
Started start(const std::string& program, const fs::path& folder, const std::vector<std::string>& args,
              const std::string& fault, const fs::path& tmp, const std::string& log) {
  Started r;
  r.log = log;
  r.pid = ::fork();
  if (r.pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
    if (fault.empty())
      ::unsetenv("ZL_FAULT");
    else
      ::setenv("ZL_FAULT", fault.c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(123);
  }
  return r;
}

Ended wait(const Started& s) {
  int st = 0;
  ::waitpid(s.pid, &st, 0);
  Ended e;
  if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) e.signal = WTERMSIG(st);
  e.out = zltest::ScratchFolder::read(s.log);
  return e;
}

// The logs of the data folder: written by jobs that do not finish as well.
bool isLog(const std::string& rel) {
  return rel == "data/VQSM.LOG" || rel == "data/ZLSM.LOG" || rel == "data/VQSMLog.txt";
}

// Every file under `folder` (relative names) with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file() && !e.is_symlink()) continue;
    out[fs::relative(e.path(), folder).string()] = zltest::ScratchFolder::read(e.path().string());
  }
  return out;
}

// What `zlfile dump` shows of a data file; its bytes for any other file.
std::string shown(const fs::path& file) {
  const std::string bytes = zltest::ScratchFolder::read(file.string());
  if (bytes.rfind("SQLite format 3", 0) != 0) return bytes;
  const fs::path log = file.string() + ".dumped";
  const Ended e = wait(start(ZLFILE_BIN, file.parent_path(), {"dump", file.string()}, "", "/tmp", log.string()));
  fs::remove(log);
  return std::to_string(e.status) + "\n" + e.out;
}

// One job: the zlsm commands that make its files (run once, in a template
// folder), the files made by a program of its own (a stored project, a
// dictionary), and the job's command line (names relative to the folder).
struct Job {
  std::string name;
  std::vector<std::string> args;
};

// Under the sanitizers (several times slower) each enumeration takes a
// sample spread over the whole job: the plain build, which CI runs first,
// takes every write and kill (and every other operation for the power), so
// the sanitizers need only reach each kind of step the job makes. A killed
// program runs none of its own code, and the next job's clearing up is the
// same after each of its writes: a kill or a power failure every so often
// reaches it as well as one after each write.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kWriteStride = 4;
constexpr long kKillStride = 32;
constexpr long kCrashStride = 64;
#else
constexpr long kWriteStride = 1;
constexpr long kKillStride = 1;
constexpr long kCrashStride = 2;
#endif

// Named in the test's output by its name.
void PrintTo(const Job& job, std::ostream* os) { *os << job.name; }

const char* const kErrors[] = {"ENOSPC", "EIO", "EFBIG"};

// The folder the runs work in: in memory (/dev/shm) when it has room, since
// the syncs of hundreds of runs on a disk take far longer than the runs, and
// what is tested is what the program does with its writes' failures, not
// the disk; else in /tmp (short, as tests/support/scratch.h says).
class RunFolder {
 public:
  RunFolder() {
    struct statvfs vfs {};
    const bool memory = ::statvfs("/dev/shm", &vfs) == 0 && ::access("/dev/shm", W_OK) == 0 &&
                        static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize > (512ull << 20);
    std::string tmpl = ((memory ? fs::path("/dev/shm") : fs::path("/tmp")) / "zlsm-commit-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  fs::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  fs::path path_;
};

std::string causeOf(const std::string& error) {
  if (error == "ENOSPC") return std::strerror(ENOSPC);
  if (error == "EIO") return std::strerror(EIO);
  return std::strerror(EFBIG);
}

class ZlsmCommitPath : public ::testing::TestWithParam<Job> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.ok());
    fs::create_directories(work());
    fs::create_directories(root / "tmp");
    // Each run's temporary folder lies in its own folder: what a job leaves
    // there is a leftover as what it leaves beside its files is.
    fs::create_directories(work() / "tmp");
    writeText("more.clw",
              "  STRING('Open the file')\n  STRING('Close it')\n  STRING('Shared text')\n  MESSAGE('Really?')\n");
    writeText("other.clw", "  STRING('Shared text')\n  STRING('Only in t')\n  STRING('@n10.2')\n");
    writeText("texts.tlf", "String=Hello\nText=&Open it\n; a comment\nPicture=@n12.2\nMenu=&Quit\n");
    for (const std::vector<std::string>& setup : std::vector<std::vector<std::string>>{
             {"--data", "data", "labels", "list"},
             {"--data", "data", "import", "--into", "ref.tlf", "more.clw"},
             {"--data", "data", "import", "--into", "t.tlf", "other.clw"},
             {"--data", "data", "import-tlf", "--into", "t.tlf", "texts.tlf"},
             {"--data", "data", "import", "--strings", "--into", "ref.str", "more.clw"},
             {"--data", "data", "import", "--strings", "--into", "t.str", "other.clw"},
             {"--data", "data", "convert", "typ-to-trn", "ref.tlf", "in.trn", "--group", "Texts"},
             {"--data", "data", "labels", "add", "CAPTION", "Text"}}) {
      const Ended e = run(work(), setup);
      ASSERT_EQ(e.status, 0) << e.out;
    }
    // A stored project and a dictionary, written by a program of their own
    // (as the project browse and the dictionary form would).
    ASSERT_EQ(zltest::runInChild([this] {
                rt::File p(zl::projectsDecl());
                p.setName(rt::FileName((work() / "data" / "PROJECTS.tps").string()));
                if (!p.create() || !p.open(rt::ReadWrite | rt::DenyNone)) return false;
                p.clear();
                p.setNumber("PROID", 3);
                p.setText("PROJECT", "P");
                p.setText("RESOURCEFILENAME", "..\\t.tlf");
                if (!p.add()) return false;
                p.close();
                rt::File l(zl::fileListDecl());
                l.setName(rt::FileName((work() / "data" / "FILELIST.tps").string()));
                if (!l.create() || !l.open(rt::ReadWrite | rt::DenyNone)) return false;
                for (const auto& [file, source] : {std::pair{"..\\more.clw", 1}, std::pair{"..\\texts.tlf", 0}}) {
                  l.clear();
                  l.setNumber("PROID", 3);
                  l.setText("FILENAME", file);
                  l.setNumber("SOURCEFILE", source);
                  if (!l.add()) return false;
                }
                l.close();
                rt::File d(zl::dictFileDecl());
                d.setName(rt::FileName((work() / "de.ldf").string()));
                d.setOwner([] { return rt::dictionaryPassword(); });
                if (!d.create() || !d.open(rt::ReadWrite | rt::DenyNone)) return false;
                d.clear();
                d.setText("LANGUAGE", "deu");
                d.setText("LOOKUP", "Close it");
                d.setText("REPLACEMENT", "Schliessen");
                const bool added = d.add();
                d.close();
                return added;
              }),
              0);
  }

  fs::path work() const { return root / "w"; }
  void writeText(const std::string& name, const std::string& text) {
    std::ofstream(work() / name, std::ios::binary) << text;
  }
  Ended run(const fs::path& folder, const std::vector<std::string>& args, const std::string& fault = "") {
    return wait(
        start(ZLSM_BIN, folder, args, fault, folder / "tmp", (root / ("run" + std::to_string(runs++))).string()));
  }
  std::vector<std::string> jobArgs() const {
    std::vector<std::string> a{"--data", "data"};
    a.insert(a.end(), GetParam().args.begin(), GetParam().args.end());
    return a;
  }
  // A fresh copy of the template folder for run `n`.
  fs::path copyFor(const std::string& what, long n) {
    const fs::path to = root / (what + std::to_string(n));
    fs::remove_all(to);
    fs::copy(work(), to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    return to;
  }

  // Files the run left that are neither the template's, nor the job's
  // result, nor a log.
  static std::vector<std::string> leftovers(const std::map<std::string, std::string>& now,
                                            const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& done) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : now)
      if (!before.count(name) && !done.count(name) && !isLog(name)) out.push_back(name);
    return out;
  }
  // Whether `file` holds what it held before (as `wasFile` still does) or
  // what the run without faults made of it (`doneFile`): the same bytes, or
  // the same entries once a reader has put back what a killed writer left.
  static bool whole(const fs::path& file, const fs::path& wasFile, const fs::path& doneFile) {
    const bool was = fs::exists(wasFile), made = fs::exists(doneFile);
    if (!fs::exists(file)) return !was || !made;
    const std::string bytes = zltest::ScratchFolder::read(file.string());
    if (was && bytes == zltest::ScratchFolder::read(wasFile.string())) return true;
    if (made && bytes == zltest::ScratchFolder::read(doneFile.string())) return true;
    const std::string now = shown(file);
    return (was && now == shown(wasFile)) || (made && now == shown(doneFile));
  }

  enum class Next { Done, RunAgain, Completed };
  // Runs the job for N = 1, 1 + stride, ... in folders of their own, several at a
  // time: run N with ZL_FAULT `fault(N, 0)`, then, while `check(N, step,
  // result)` says RunAgain, again with `fault(N, step)`. Once a run says
  // Completed (the fault no longer reached the job), no further N starts.
  // The N that completed first.
  template <class Fault, class Check>
  long enumerate(Fault fault, Check check, long stride = 1) {
    const long parallel = std::max(2L, std::min(8L, static_cast<long>(std::thread::hardware_concurrency())));
    struct Slot {
      long n;
      int step;
      Started started;
    };
    std::map<pid_t, Slot> running;
    long next = 1, completed = 0;
    auto launch = [&](long n, int step) {
      const fs::path folder = step == 0 ? copyFor("w", n) : root / ("w" + std::to_string(n));
      const Started s = start(ZLSM_BIN, folder, jobArgs(), fault(n, step), folder / "tmp",
                              (root / ("log" + std::to_string(n) + "-" + std::to_string(step))).string());
      running[s.pid] = {n, step, s};
    };
    for (;;) {
      while (!completed && static_cast<long>(running.size()) < parallel && next < 3000) {
        launch(next, 0);
        next += stride;
      }
      if (running.empty()) break;
      int st = 0;
      const pid_t pid = ::waitpid(-1, &st, 0);
      const auto it = running.find(pid);
      if (it == running.end()) continue;
      const Slot slot = it->second;
      running.erase(it);
      Ended e;
      if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
      if (WIFSIGNALED(st)) e.signal = WTERMSIG(st);
      e.out = zltest::ScratchFolder::read(slot.started.log);
      switch (check(slot.n, slot.step, e)) {
        case Next::RunAgain: launch(slot.n, slot.step + 1); continue;
        case Next::Completed: completed = completed ? std::min(completed, slot.n) : slot.n; break;
        case Next::Done: break;
      }
      fs::remove_all(root / ("w" + std::to_string(slot.n)));
    }
    EXPECT_NE(completed, 0) << "the job never got through";
    return completed;
  }

  RunFolder root;
  int runs = 0;
};

// The fault at each write of the job in turn, until the job gets through.
TEST_P(ZlsmCommitPath, AFailedWriteLeavesEveryFileAsItWas) {
  const auto before = contents(work());
  const fs::path clean = copyFor("clean", 0);
  const Ended reference = run(clean, jobArgs());
  ASSERT_EQ(reference.status, 0) << reference.out;
  ASSERT_EQ(reference.out.find("zl: fault"), std::string::npos);
  const auto done = contents(clean);

  const long writes = enumerate(
      [&](long n, int step) -> std::string {
        return step == 0 ? "write:" + std::to_string(n) + ":" + kErrors[n % 3] : std::string();
      },
      [&](long n, int, const Ended& e) {
        const fs::path folder = root / ("w" + std::to_string(n));
        SCOPED_TRACE("fault at the write " + std::to_string(n) + ": " + e.out);
        const auto now = contents(folder);
        if (e.out.find("zl: fault") == std::string::npos) {
          // The job made fewer writes: it went through, as without faults.
          EXPECT_EQ(e.status, 0);
          for (const auto& [name, bytes] : done) {
            if (isLog(name)) continue;
            EXPECT_TRUE(now.count(name)) << name;
            if (now.count(name) && bytes != now.at(name)) {
              EXPECT_EQ(shown(folder / name), shown(clean / name)) << name;
            }
          }
          EXPECT_EQ(leftovers(now, before, done), std::vector<std::string>{});
          return Next::Completed;
        }
        EXPECT_EQ(e.signal, 0);
        EXPECT_NE(e.status, 0);
        EXPECT_NE(e.out.find(causeOf(kErrors[n % 3])), std::string::npos) << "the cause is not named";
        for (const auto& [name, bytes] : before) {
          if (!isLog(name)) {
            EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name << " was changed";
          }
        }
        EXPECT_EQ(leftovers(now, before, {}), std::vector<std::string>{});
        return Next::Done;
      },
      kWriteStride);
  EXPECT_GT(writes, 1);
}

// The program killed at each write of the job in turn: every file whole,
// and the next job on it goes through and clears what was left.
TEST_P(ZlsmCommitPath, AKilledJobLeavesEveryFileWholeAndTheNextJobWorks) {
  const auto before = contents(work());
  const fs::path clean = copyFor("clean", 0);
  const Ended reference = run(clean, jobArgs());
  ASSERT_EQ(reference.status, 0) << reference.out;
  const auto done = contents(clean);

  const long writes =
      enumerate([&](long n, int step) { return step == 0 ? "kill:" + std::to_string(n) : std::string(); },
                [&](long n, int step, const Ended& e) {
                  const fs::path folder = root / ("w" + std::to_string(n));
                  if (step == 1) {
                    SCOPED_TRACE("the job after the kill at the write " + std::to_string(n) + ": " + e.out);
                    EXPECT_EQ(e.status, 0);
                    EXPECT_EQ(leftovers(contents(folder), before, done), std::vector<std::string>{});
                    return Next::Done;
                  }
                  SCOPED_TRACE("killed at the write " + std::to_string(n) + ": " + e.out);
                  if (e.signal == 0) {
                    EXPECT_EQ(e.status, 0);
                    return Next::Completed;
                  }
                  EXPECT_EQ(e.signal, SIGKILL);
                  std::set<std::string> names;
                  for (const auto& [name, bytes] : before) names.insert(name);
                  for (const auto& [name, bytes] : done) names.insert(name);
                  for (const std::string& name : names) {
                    if (!isLog(name)) {
                      EXPECT_TRUE(whole(folder / name, work() / name, clean / name))
                          << name << " is neither as it was nor as made";
                    }
                  }
                  return Next::RunAgain;
                },
                kKillStride);
  EXPECT_GT(writes, 1);
}

// SIGTERM at each step of the job in turn (raised just before its Nth
// write, sync or rename, and once more as it ends). Until its result is in
// place the job ends with 130, says that nothing was changed, and leaves
// every file as it was, with nothing of it beside them or in its temporary
// folder; once the result is in place it finishes with 0 and its summary,
// every file as a run without the signal makes it. Never the signal's own
// death (143).
TEST_P(ZlsmCommitPath, SigtermAtAnyStepLeavesEveryFileAsItWasOrTheJobDone) {
  const auto before = contents(work());
  const fs::path clean = copyFor("clean", 0);
  const Ended reference = run(clean, jobArgs());
  ASSERT_EQ(reference.status, 0) << reference.out;
  const auto done = contents(clean);
  std::vector<std::string> summary;
  for (std::size_t at = 0, end; (end = reference.out.find('\n', at)) != std::string::npos; at = end + 1)
    summary.push_back(reference.out.substr(at, end - at));
  auto asDone = [&](const fs::path& folder, const Ended& e) {
    EXPECT_EQ(e.status, 0);
    for (const std::string& line : summary) EXPECT_NE(e.out.find(line), std::string::npos) << "not said: " << line;
    EXPECT_EQ(e.out.find("interrupted"), std::string::npos);
    const auto now = contents(folder);
    for (const auto& [name, bytes] : done) {
      if (isLog(name)) continue;
      EXPECT_TRUE(now.count(name)) << name;
      if (now.count(name) && bytes != now.at(name)) {
        EXPECT_EQ(shown(folder / name), shown(clean / name)) << name;
      }
    }
    EXPECT_EQ(leftovers(now, before, done), std::vector<std::string>{});
  };
  long interrupted = 0;
  enumerate([&](long n, int step) { return step == 0 ? "term:" + std::to_string(n) : std::string(); },
            [&](long n, int, const Ended& e) {
              const fs::path folder = root / ("w" + std::to_string(n));
              SCOPED_TRACE("SIGTERM at " + std::to_string(n) + ": " + e.out);
              EXPECT_EQ(e.signal, 0) << "ended by the signal's default action";
              if (e.out.find("SIGTERM as the process ends") != std::string::npos ||
                  e.out.find("zl: fault") == std::string::npos) {
                asDone(folder, e);
                return Next::Completed;
              }
              if (e.status != 130) {
                asDone(folder, e);  // the signal came as the result was put in place
                return Next::Done;
              }
              ++interrupted;
              EXPECT_NE(e.out.find("zlsm: interrupted; nothing was changed"), std::string::npos);
              const auto now = contents(folder);
              for (const auto& [name, bytes] : before) {
                if (!isLog(name)) {
                  EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name << " was changed";
                }
              }
              EXPECT_EQ(leftovers(now, before, {}), std::vector<std::string>{});
              return Next::Done;
            },
            kKillStride);
  // (Every write of the labels commands is their one transaction, which
  // the signals wait for: they are never interrupted there.)
  if (GetParam().args[0] != "labels") {
    EXPECT_GT(interrupted, 0);
  }
}

// The power failing at each operation of the job in turn (every other one;
// with the sanitizers every sixteenth), the writes not yet synced dropped or
// torn, and once more as the job ends: every file whole, as it was or as
// made, and as made when the job said it was done; the next job goes
// through and clears what was left.
TEST_P(ZlsmCommitPath, APowerFailureLeavesEveryFileWholeAndWhatWasDoneDone) {
  const auto before = contents(work());
  const fs::path clean = copyFor("clean", 0);
  const Ended reference = run(clean, jobArgs());
  ASSERT_EQ(reference.status, 0) << reference.out;
  const auto done = contents(clean);
  std::set<std::string> names;
  for (const auto& [name, bytes] : before) names.insert(name);
  for (const auto& [name, bytes] : done) names.insert(name);
  std::set<long> endedFirst;  // the runs that ended before the power failed

  const long ops = enumerate(
      [&](long n, int step) {
        return step == 0 ? "crash:" + std::to_string(n) + ((n / kCrashStride) % 2 ? ":torn" : "") : std::string();
      },
      [&](long n, int step, const Ended& e) {
        const fs::path folder = root / ("w" + std::to_string(n));
        if (step == 1) {
          SCOPED_TRACE("the job after the power failure at " + std::to_string(n) + ": " + e.out);
          EXPECT_EQ(e.status, 0);
          EXPECT_EQ(leftovers(contents(folder), before, done), std::vector<std::string>{});
          return endedFirst.count(n) ? Next::Completed : Next::Done;
        }
        SCOPED_TRACE("the power failed at " + std::to_string(n) + ": " + e.out);
        const bool atEnd = e.signal == 0;
        if (atEnd) {
          // The job got through and said so; then the power failed: what
          // it said it did is on the disk.
          EXPECT_EQ(e.status, 0);
          EXPECT_NE(e.out.find("the power fails as the process ends"), std::string::npos);
          for (const std::string& name : names) {
            if (isLog(name)) continue;
            EXPECT_EQ(fs::exists(folder / name), fs::exists(clean / name)) << name;
            if (fs::exists(clean / name) && fs::exists(folder / name)) {
              EXPECT_TRUE(whole(folder / name, clean / name, clean / name)) << name << " is not as the job made it";
            }
          }
          // (The job's own folder may come back, its removal not yet on
          // the disk: the next job clears it.)
          endedFirst.insert(n);
          return Next::RunAgain;
        }
        EXPECT_EQ(e.signal, SIGKILL);
        for (const std::string& name : names) {
          if (!isLog(name)) {
            EXPECT_TRUE(whole(folder / name, work() / name, clean / name))
                << name << " is neither as it was nor as made";
          }
        }
        return Next::RunAgain;
      },
      kCrashStride);
  EXPECT_GT(ops, 1);
}

// The entries a result holds, as `zlfile dump` reads them (lines of a
// text file); -1 when it cannot be read whole.
long entriesOf(const fs::path& file) {
  const std::string text = shown(file);
  const bool data = zltest::ScratchFolder::read(file.string()).rfind("SQLite format 3", 0) == 0;
  if (data && text.rfind("0\n", 0) != 0) return -1;
  // (a dump: its status, then a line of field names, then one per entry)
  const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  return data ? lines - 2 : lines;
}

// The jobs that count the entries they write as they write them (added by
// an import, copied, changed in place), rather than by reading their result
// back.
class ZlsmCountedJob : public ZlsmCommitPath {};

// The disk losing the job's Nth write (it says the write was made and keeps
// the old bytes), for N = 1, 2, ... until the job gets through. A lost
// write of a data file can leave it with fewer entries and every page
// still readable: the job counts each result again, on the disk, before it
// puts it in place. So a job that says it is done has put in place results
// that can be read, with as many entries as without faults, and a job that
// finds its result short says so and leaves every file as it was. (A lost
// write that changes an entry and not their number no count can find.)
TEST_P(ZlsmCountedJob, ALostWriteNeverPutsAResultShortOfEntriesInPlace) {
  const auto before = contents(work());
  const fs::path clean = copyFor("clean", 0);
  const Ended reference = run(clean, jobArgs());
  ASSERT_EQ(reference.status, 0) << reference.out;
  const auto done = contents(clean);

  const long writes =
      enumerate([&](long n, int step) { return step == 0 ? "write:" + std::to_string(n) + ":lost" : std::string(); },
                [&](long n, int, const Ended& e) {
                  const fs::path folder = root / ("w" + std::to_string(n));
                  SCOPED_TRACE("the write " + std::to_string(n) + " lost: " + e.out);
                  const auto now = contents(folder);
                  EXPECT_EQ(e.signal, 0);
                  if (e.status != 0) {
                    EXPECT_NE(e.out.find("zlsm: "), std::string::npos) << "the job does not say why it stopped";
                    EXPECT_EQ(leftovers(now, before, {}), std::vector<std::string>{});
                    for (const auto& [name, bytes] : before) {
                      if (!isLog(name)) {
                        EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name << " was changed";
                      }
                    }
                    return Next::Done;
                  }
                  EXPECT_EQ(leftovers(now, before, done), std::vector<std::string>{});
                  for (const auto& [name, bytes] : done) {
                    if (isLog(name)) continue;
                    EXPECT_TRUE(now.count(name)) << name;
                    if (now.count(name) && bytes != now.at(name)) {
                      EXPECT_EQ(entriesOf(folder / name), entriesOf(clean / name)) << name << " is short of entries";
                    }
                  }
                  return e.out.find("zl: fault") == std::string::npos ? Next::Completed : Next::Done;
                },
                kWriteStride);
  EXPECT_GT(writes, 1);
}

INSTANTIATE_TEST_SUITE_P(CountingJob, ZlsmCountedJob,
                         ::testing::Values(Job{"import", {"import", "--into", "t.tlf", "more.clw"}},
                                           Job{"import_strings",
                                               {"import", "--strings", "--into", "t.str", "more.clw"}},
                                           Job{"import_new", {"import", "--into", "new.tlf", "more.clw"}},
                                           Job{"copy", {"copy", "ref.tlf", "t.tlf"}},
                                           Job{"pictures", {"pictures", "--locale", "de_DE", "t.tlf"}}),
                         [](const ::testing::TestParamInfo<Job>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    EveryJob, ZlsmCommitPath,
    ::testing::Values(
        Job{"import", {"import", "--into", "t.tlf", "more.clw"}},
        Job{"import_strings", {"import", "--strings", "--into", "t.str", "more.clw"}},
        Job{"import_new", {"import", "--into", "new.tlf", "more.clw"}},
        Job{"import_tlf", {"import-tlf", "--into", "ref.tlf", "texts.tlf"}},
        Job{"import_tlf_new", {"import-tlf", "--into", "new.tlf", "texts.tlf"}}, Job{"build_project", {"build", "P"}},
        Job{"build_into", {"build", "--into", "ref.tlf", "other.clw"}},
        Job{"build_clear", {"build", "--clear", "--into", "t.tlf", "texts.tlf"}},
        Job{"copy", {"copy", "ref.tlf", "t.tlf"}}, Job{"typ_to_str", {"convert", "typ-to-str", "ref.tlf", "t.str"}},
        Job{"typ_to_trn", {"convert", "typ-to-trn", "ref.tlf", "out.trn"}},
        Job{"str_to_typ", {"convert", "str-to-typ", "ref.str", "t.tlf"}},
        Job{"str_to_trn", {"convert", "str-to-trn", "ref.str", "in.trn"}},
        Job{"trn_to_typ", {"convert", "trn-to-typ", "in.trn", "t.tlf", "--pairs"}},
        Job{"trn_to_str", {"convert", "trn-to-str", "in.trn", "t.str"}},
        Job{"trn_to_trn",
            {"convert", "trn-to-trn", "in.trn", "out.trn", "--language", "deu", "--dictionary", "de.ldf"}},
        Job{"merge_typ", {"convert", "merge-typ", "ref.tlf", "t.tlf"}},
        Job{"merge_typ_removing", {"convert", "merge-typ", "t.tlf", "ref.tlf", "--remove-duplicates"}},
        Job{"merge_str", {"convert", "merge-str", "ref.str", "t.str"}},
        Job{"pictures", {"pictures", "--locale", "de_DE", "t.tlf"}},
        Job{"labels_add", {"labels", "add", "HEADER", "Text"}}, Job{"labels_remove", {"labels", "remove", "CAPTION"}}),
    [](const ::testing::TestParamInfo<Job>& info) { return info.param.name; });

}  // namespace
