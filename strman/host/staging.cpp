// Scratch files and the interrupt handler of the batch jobs (staging.h).
#include "strman/host/staging.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/faults.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/journal.h"
#include "platform/files/sharelock.h"
#include "strman/host/filefaults.h"
#include "strman/host/names.h"

namespace zlsm {

namespace {

// What the handler removes: each target's private folder (which holds the
// scratch file, its data-file journal and whatever the job made beside them)
// and its lock file. Plain arrays, filled before the handler can need them:
// a signal handler may not allocate.
constexpr int kMaxStaged = 8;
// How long a job waits for another job writing the same target.
constexpr int kLockWaitSeconds = 120;
constexpr std::size_t kPathMax = 4096;
char stagedPaths[kMaxStaged][2][kPathMax];  // the private folder, the lock file
volatile std::sig_atomic_t stagedCount = 0;
// Lock files made and held (removed by the handler as well).
char lockPaths[kMaxStaged][kPathMax];
volatile std::sig_atomic_t lockCount = 0;
// The job's own folders under the temporary folder (removed by the handler
// as well): what a job hands over or copies there is the job's scratch too.
char tempPaths[kMaxStaged][kPathMax];
volatile std::sig_atomic_t tempCount = 0;
// Set once a job's result is in place: from then on Ctrl-C and SIGTERM are
// ignored, so that the job ends with its summary and 0 as what it did says,
// never with "nothing was changed" (or the default death) after the fact.
bool resultInPlace = false;

struct sigaction oldInt, oldTerm;

// A lock file made here that another job holds after all: not ours to remove.
void forgetLock(const std::filesystem::path& lockPath) {
  if (lockCount > 0 && std::strcmp(lockPaths[lockCount - 1], lockPath.c_str()) == 0) lockCount = lockCount - 1;
}

void removeStaged() {
  for (int i = 0; i < stagedCount; ++i) rt::removePrivateFolder(stagedPaths[i][0]);
  for (int i = 0; i < lockCount; ++i) ::unlink(lockPaths[i]);
  for (int i = 0; i < tempCount; ++i) rt::removePrivateFolder(tempPaths[i]);
  // (and what a save of the job's logs had beside its file at that moment)
  rt::removeOwnPrivateFolders();
}

// The temporary folder (TMPDIR, else /tmp); empty when it is no folder.
std::string temporaryFolder() {
  std::error_code ec;
  const std::filesystem::path t = std::filesystem::temp_directory_path(ec);
  return ec ? std::string() : t.string();
}

// The name every job folder under the temporary folder starts with, as
// rt::removeStaleBeside() finds them: "zlsm.zlnew.<pid>-XXXXXX".
constexpr const char* kTempStem = "zlsm";

// Ctrl-C and SIGTERM alike: status 130 (interrupted).
extern "C" void onInterrupt(int) {
  removeStaged();
  const char msg[] = "\nzlsm: interrupted; nothing was changed\n";
  [[maybe_unused]] const ssize_t n = ::write(2, msg, sizeof msg - 1);
  ::_exit(rt::exitcode::Interrupted);
}

// What a scratch file holds, to tell whether the job changed it: its size,
// its first page and a hash of all its bytes. Not the first page alone
// (SQLite's change counter, or the whole page of an enciphered file): a
// disk that drops the write of that page would have a changed file taken
// for an unchanged one, and the job's entries left out of the target.
std::string snapshot(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat st {};
  std::string page(4096, '\0'), block(1 << 16, '\0');
  ssize_t n = ::fstat(fd, &st) == 0 ? ::pread(fd, page.data(), page.size(), 0) : -1;
  std::size_t hash = 0;
  for (off_t at = 0; n >= 0;) {
    const ssize_t got = ::pread(fd, block.data(), block.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) n = -1;
      break;
    }
    hash = hash * 1099511628211u ^
           std::hash<std::string_view>()(std::string_view(block.data(), static_cast<std::size_t>(got)));
    at += got;
  }
  ::close(fd);
  if (n < 0) return {};
  page.resize(static_cast<std::size_t>(n));
  return std::to_string(st.st_size) + ":" + std::to_string(hash) + ":" + page;
}

std::string kindOfNode(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

std::terminate_handler oldTerminate = nullptr;

// An exception nothing caught, on any thread: memory or another resource
// (threads, ...) ran out, most likely. The job cannot go on; its scratch
// files go, its targets stay as they were.
[[noreturn]] void onUncaught() {
  const std::exception_ptr e = std::current_exception();
  removeStaged();
  if (!e) {
    if (oldTerminate) oldTerminate();
    std::abort();
  }
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    const char msg[] = "\nzlsm: out of memory; the job stopped and the files it was writing were left as they were\n";
    [[maybe_unused]] const ssize_t n = ::write(2, msg, sizeof msg - 1);
  } catch (const std::exception& ex) {
    // A runtime thread's failure comes back as "thread N: what".
    std::string what = ex.what();
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    if (what.find("bad_alloc") != std::string::npos) what = "out of memory";
    std::cerr << "\nzlsm: " << what << "; the job stopped and the files it was writing were left as they were\n";
  } catch (...) {
    std::cerr << "\nzlsm: the job stopped; the files it was writing were left as they were\n";
  }
  ::_exit(rt::exitcode::FileFailed);
}
}  // namespace

void Staging::catchUncaught() {
  oldTerminate = std::set_terminate(onUncaught);
  // A limit on the file size (ulimit -f) fails the write that passes it
  // (EFBIG, reported as any failed write) instead of killing the program.
  ::signal(SIGXFSZ, SIG_IGN);
}

void Staging::catchEarlyInterrupts() {
  struct sigaction sa {};
  sa.sa_handler = onInterrupt;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

Staging::Staging() {
  stagedCount = 0;
  resultInPlace = false;  // a job of its own (a program runs one; its tests, several)
  // What jobs of this user killed for good (kill -9, a power failure) left
  // in the temporary folder goes: their processes no longer run.
  if (const std::string tmp = temporaryFolder(); !tmp.empty()) rt::removeStaleBeside(tmp + "/" + kTempStem);
  struct sigaction sa {};
  sa.sa_handler = onInterrupt;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, &oldInt);
  ::sigaction(SIGTERM, &sa, &oldTerm);
}

Staging::~Staging() {
  // The early handler is not put back: what this job wrote is in place now,
  // and "nothing was changed" would no longer be true. Once a result is in
  // place the signals stay ignored (commit()).
  for (struct sigaction* old : {&oldInt, &oldTerm})
    if (!(old->sa_flags & SA_SIGINFO) && old->sa_handler == onInterrupt) old->sa_handler = SIG_DFL;
  if (!resultInPlace) {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
  }
  stagedCount = 0;
  for (const Entry& e : entries_) {
    rt::faults::changing(e.folder);
    rt::removePrivateFolder(e.folder.c_str());
  }
  locks_.clear();
  lockCount = 0;
}

std::filesystem::path Staging::stage(const std::filesystem::path& given, bool copy, std::string& error) {
  namespace fs = std::filesystem;
  if (stagedCount >= kMaxStaged || lockCount >= kMaxStaged) {
    error = "too many files";
    return {};
  }
  // Through links to the file itself: the scratch file lies beside it, on
  // the same file system, and the link stays a link when it is replaced.
  const fs::path target = rt::resolveLinks(given.string());
  if (target.empty()) {
    error = std::strerror(ELOOP);
    return {};
  }
  failedStatus_ = rt::exitcode::FileFailed;
  if (std::string why = notRegular(target); !why.empty()) {
    error = why + "; nothing was changed";
    return {};
  }
  // A target another user could swap under the job (or one of theirs laid
  // as a trap for it) is refused: the job's result would take its place.
  if (std::string why = rt::notOursInASharedFolder(given.string()); !why.empty()) {
    error = why + "; a job writes only its own files there; nothing was changed";
    return {};
  }
  // The job hands the scratch file to the runtime by name: a link may lead
  // to a file whose own name the code page cannot hold. (The scratch file
  // has a short name of its own with the target's extension, in a folder of
  // the job's own beside it, so that its name is hardly longer than the
  // target's.)
  const std::string longest = target.string() + ".zlnew.0000000-XXXXXX/" + rt::scratchLeafFor(target.string());
  if (std::string why; runtimeName(longest, &why).empty()) {
    constexpr std::size_t any = static_cast<std::size_t>(-1), width = kNameWidth;
    const std::string name = runtimeName(target, nullptr, any), scratchName = runtimeName(longest, nullptr, any);
    if (!runtimeName(given, nullptr, any).empty() && name.empty())
      why = "the file it links to has a name the ANSI code page cannot hold";
    else if (!name.empty() && name.size() <= width && scratchName.size() > width)
      // The target's own name fits; its scratch copy's does not.
      why = "path longer than " + std::to_string(width - (scratchName.size() - name.size())) +
            " characters (the job's scratch copy beside it takes the rest of " + std::to_string(width) + ")";
    error = why;
    return {};
  }
  // One job at a time writes a target: a second one waits until the first
  // has put its file in place (and then starts from that file), so that
  // neither job's entries are lost.
  // The lock file goes when the job ends; a waiter that got the lock of a
  // file already gone tries again with the new one.
  const fs::path lockPath = lockOrder(target);
  if (lockPath.string().size() >= kPathMax || target.string().size() + 32 >= kPathMax) {
    error = "path too long";
    return {};
  }
  Lock lock;
  for (int waited = 0;;) {
    lock = openLock(lockPath, target, error);
    if (lock.fd < 0) return {};
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat held {
      }, named{};
      if (::fstat(lock.fd, &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
          held.st_dev == named.st_dev)
        break;
      lock.path.clear();  // not ours to remove
      forgetLock(lockPath);
      continue;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = std::strerror(errno);
      return {};
    }
    lock.path.clear();
    forgetLock(lockPath);
    if (waited == 0) std::cerr << "zlsm: " << given.string() << ": waiting for another job writing it\n";
    if (++waited > kLockWaitSeconds * 10) {
      error =
          "another job has been writing it for " + std::to_string(kLockWaitSeconds) + " seconds; nothing was changed";
      return {};
    }
    ::usleep(100000);
  }
  // Held: the lock file is ours to remove, by the interrupt handler too.
  if (lockCount == 0 || std::strcmp(lockPaths[lockCount - 1], lockPath.c_str()) != 0) {
    std::strcpy(lockPaths[lockCount], lockPath.c_str());
    lockCount = lockCount + 1;
  }
  locks_.push_back(std::move(lock));
  // What a job killed on this target left goes first (the second name its
  // old file kept while the job put its result in place, too); then the
  // target's kind and names are asked with no other job writing it.
  rt::removeStaleBeside(target.string());
  if (std::string why = refusedKind(target); !why.empty()) {
    error = why + "; nothing was changed";
    return {};
  }
  // A write in place (of a hard-linked target) that was stopped in the
  // middle is completed from the whole copy it left, before anything reads it.
  if (const rt::Replaced repaired = rt::repairInterrupted(target.string()); !repaired) {
    error = repaired.message;
    return {};
  } else if (!repaired.note.empty()) {
    std::cerr << "zlsm: " << repaired.note << "\n";
  }
  // A journal a writer stopped in the middle left beside the target is
  // rolled back into it now, under the lock, whether the job reads the
  // target or only replaces it: left beside the job's new file, the next
  // reader would play the old pages over it. One that is not the target's
  // own is refused (and never read).
  if (std::string why; !rt::settleJournal(target.string(), why)) {
    error = why;
    if (why.rfind("busy", 0) == 0) failedStatus_ = rt::exitcode::Busy;
    if (why.find("was not finished") != std::string::npos) failedStatus_ = rt::exitcode::Unfinished;
    return {};
  }
  // The scratch file and all the job makes beside it (the data file's
  // journal, the files the runtime writes beside it) lie in a folder of the
  // job's own: nobody else can list it, plant a name in it or open what it
  // holds, and the interrupt handler removes it whole. Its name is made
  // while interrupts see it already (the handler removes what it names).
  std::string folderName = target.string() + ".zlnew." + std::to_string(::getpid()) + "-XXXXXX";
  std::strcpy(stagedPaths[stagedCount][0], folderName.c_str());
  stagedCount = stagedCount + 1;
  rt::faults::changing(folderName);
  if (!::mkdtemp(stagedPaths[stagedCount - 1][0])) {
    error =
        std::string("its working copy cannot be made beside it (") + std::strerror(errno) + "); nothing was changed";
    stagedCount = stagedCount - 1;
    return {};
  }
  folderName = stagedPaths[stagedCount - 1][0];
  const fs::path scratch = fs::path(folderName) / rt::scratchLeafFor(target.string());
  Entry entry;
  entry.target = target;
  entry.scratch = scratch;
  entry.folder = folderName;
  // Whether the target exists is asked only now, under the lock: a job
  // that created it meanwhile has put it in place.
  struct stat st {};
  entry.existed = ::stat(target.c_str(), &st) == 0;
  if (entry.existed) {
    entry.dev = static_cast<unsigned long>(st.st_dev);
    entry.ino = static_cast<unsigned long>(st.st_ino);
    // Other programs' writers are kept out until the job has ended: what
    // they commit meanwhile would be lost when the job's file takes the
    // target's place.
    auto hold = std::make_shared<rt::files_detail::ShareLock>();
    errno = 0;
    if (const int held = S_ISREG(st.st_mode) ? hold->acquire(target.string(), rt::ReadOnly | rt::DenyWrite) : 0) {
      if (held == 5) {
        error = "busy: another program has it open for writing; nothing was changed, try again once it has closed it";
        failedStatus_ = rt::exitcode::Busy;
      } else {
        error = std::string("cannot be opened: ") + std::strerror(errno ? errno : ENOENT) + "; nothing was changed";
      }
      entries_.push_back(std::move(entry));
      return {};
    }
    entry.hold = hold;
  }
  entries_.push_back(std::move(entry));
  if (copy && entries_.back().existed) {
    const long failuresBefore = rt::faults::failuresNoted();
    if (!rt::copyCommitted(target.string(), scratch.string())) {
      FileProblem problem = fileProblem();
      if (rt::lastFileFault() == rt::FileFault::Other && rt::errorCode() == rt::FileSystemErr) {
        // The write's own cause (a full disk, a limit on the file size)
        // when one was noted; else what the runtime says.
        const int err = rt::faults::failuresNoted() > failuresBefore ? rt::faults::latestFailure() : 0;
        problem.why = "its working copy cannot be written beside it (" +
                      (err ? std::string(std::strerror(err)) : rt::clip(rt::errorText())) + "); nothing was changed";
      }
      error = problem.why;
      failedStatus_ = problem.status;
      return {};
    }
    entries_.back().staged = snapshot(scratch);
  }
  return scratch;
}

namespace {
struct sigaction heldInt, heldTerm;
}

Staging::Uninterrupted::Uninterrupted() {
  resultInPlace = false;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &heldInt);
  ::sigaction(SIGTERM, &ignore, &heldTerm);
}

Staging::Uninterrupted::~Uninterrupted() {
  if (resultInPlace) return;
  ::sigaction(SIGINT, &heldInt, nullptr);
  ::sigaction(SIGTERM, &heldTerm, nullptr);
}

void Staging::Uninterrupted::done() { resultInPlace = true; }

std::string Staging::makeTempFolder() {
  const std::string tmp = temporaryFolder();
  if (tmp.empty()) {
    errno = ENOENT;
    return {};
  }
  const std::string tmpl = tmp + "/" + kTempStem + ".zlnew." + std::to_string(::getpid()) + "-XXXXXX";
  if (tempCount >= kMaxStaged || tmpl.size() >= kPathMax) {
    errno = ENAMETOOLONG;
    return {};
  }
  // Named to the handler before it is made: the handler removes what it
  // names, made or not.
  const int at = tempCount;
  std::strcpy(tempPaths[at], tmpl.c_str());
  tempCount = at + 1;
  if (!::mkdtemp(tempPaths[at])) {
    const int err = errno;
    tempCount = at;
    errno = err;
    return {};
  }
  return tempPaths[at];
}

void Staging::removeTempFolder(const std::string& folder) {
  rt::removePrivateFolder(folder.c_str());
  for (int i = 0; i < tempCount; ++i) {
    if (folder != tempPaths[i]) continue;
    // Emptied, never rewritten: the handler never sees half of another name.
    tempPaths[i][0] = '\0';
    if (i == tempCount - 1) tempCount = i;
    break;
  }
}

std::string Staging::notRegular(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file (" + kindOfNode(st.st_mode) + ")";
  return {};
}

std::string Staging::refusedKind(const std::filesystem::path& given) {
  const std::string target = rt::resolveLinks(given.string());
  struct stat st {};
  if (target.empty() || ::stat(target.c_str(), &st) != 0) return {};
  if (std::string why = notRegular(target); !why.empty()) return why;
  if (st.st_nlink > 1)
    return "it has " + std::to_string(st.st_nlink) +
           " names (hard links); a job writes only a file with one name, so that no other name is left with old data";
  return {};
}

void Staging::expect(const std::filesystem::path& scratch, long entries, Counter count) {
  for (Entry& e : entries_)
    if (e.scratch == scratch) {
      e.expected = true;
      e.entries = entries;
      e.count = std::move(count);
    }
}

std::string Staging::lockOrder(const std::filesystem::path& given) {
  const std::filesystem::path target = rt::resolveLinks(given.string());
  return (target.parent_path() / ("." + target.filename().string() + ".zlsm-lock")).string();
}

bool Staging::commit(std::string& error) {
  namespace fs = std::filesystem;
  // Ignored, not masked: the signal may go to any of the runtime's threads.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, nullptr);
  ::sigaction(SIGTERM, &ignore, nullptr);
  struct Restore {
    ~Restore() {
      if (resultInPlace) return;  // the job is done: it ends saying so
      ::sigaction(SIGINT, &oldInt, nullptr);
      ::sigaction(SIGTERM, &oldTerm, nullptr);
    }
  } restore;
  // First every scratch file is checked; only when all of them pass is any
  // put in place.
  std::vector<const Entry*> toPlace;
  // A write of the job that failed anywhere (its result, its log, a file
  // beside) is a part of the job lost, whatever the code that made it did
  // with the failure: the job does not claim to be done.
  if (const int failed = rt::faults::firstFailure()) {
    const Entry* hit = nullptr;
    for (const Entry& e : entries_)
      if (!hit && rt::faults::failureOf(e.scratch.string())) hit = &e;
    error = hit ? hit->target.string() + ": a write to the job's result failed (" +
                      std::strerror(rt::faults::failureOf(hit->scratch.string())) + "); it was left as it was"
                : (entries_.empty() ? std::string("the job") : entries_.front().target.string()) +
                      ": a write of the job failed (" + std::strerror(failed) + "); it was left as it was";
    return false;
  }
  for (const Entry& e : entries_) {
    std::error_code ec;
    const bool written = fs::exists(e.scratch, ec);
    const std::string name = e.target.string();
    if (!e.expected) {
      // Every job says what its result must hold; one that did not is a
      // mistake of the program, never a reason to put a file in place.
      if (!written) continue;
      error = name + ": the job did not say what its result holds; it was left as it was";
      return false;
    }
    if (!written) {
      if (e.entries == 0) continue;  // the job wrote nothing there
      error = name + ": the job's result is missing; it was left as it was";
      return false;
    }
    std::string why;
    const long held = e.count ? e.count(e.scratch, why) : -1;
    if (held != e.entries) {
      error =
          name + ": the job's result " +
          (held < 0 ? "cannot be read back (" + why + ")"
                    : "holds " + std::to_string(held) + " entries where the job counted " + std::to_string(e.entries)) +
          "; it was left as it was";
      return false;
    }
    // Another program may have renamed a file of its own over the target,
    // or created it, while the job ran: that file is kept.
    struct stat now {};
    const bool there = ::stat(e.target.c_str(), &now) == 0;
    if (e.existed && (!there || static_cast<unsigned long>(now.st_dev) != e.dev ||
                      static_cast<unsigned long>(now.st_ino) != e.ino)) {
      error = name +
              ": another program replaced or removed it while the job ran; the job's result "
              "was not put in its place, and that program's file was left as it is";
      return false;
    }
    if (there && now.st_nlink > 1) {
      error = name + ": " + refusedKind(e.target) + "; the job's result was not put in its place";
      return false;
    }
    // A result the job did not change at all leaves the target as it is.
    if (e.existed && !e.staged.empty() && snapshot(e.scratch) == e.staged) continue;
    toPlace.push_back(&e);
  }
  // Each result is made ready to take its target's place: the target's
  // mode and owner, and on disk.
  auto failedWith = [&](const Entry* e, int err, const std::string& what) {
    rt::faults::noteError(err);
    error = e->target.string() + ": " + what + " (" + std::strerror(err ? err : EIO) + "); " +
            (toPlace.size() > 1 ? "every file the job writes was left as it was" : "it was left as it was");
    return false;
  };
  for (const Entry* e : toPlace) {
    const std::string name = e->target.string();
    const int fd = ::open(e->scratch.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return failedWith(e, errno, "the job's result cannot be opened");
    struct stat old {};
    std::string note;
    if (e->existed && ::stat(e->target.c_str(), &old) == 0) {
      // A file its owner made read-only is not replaced by a writable one.
      if (::access(e->target.c_str(), W_OK) != 0) {
        const int err = errno;
        ::close(fd);
        return failedWith(e, err, "it may not be written");
      }
      rt::keepModeAndOwner(fd, old, name, note);
    }
    int err = 0;
    if (!rt::syncFile(fd)) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) return failedWith(e, err, "the job's result cannot be put on disk");
    if (!note.empty()) std::cerr << "zlsm: " << note << "\n";
  }
  // Then each takes its target's place. The old file keeps a second name
  // (beside, as the scratch files are named) until all are in place: when
  // one cannot be put in place, those before are put back.
  struct Placed {
    const Entry* entry;
    std::string old;  // the old file's second name; empty for a new target
  };
  std::vector<Placed> placed;
  auto putBack = [&] {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
      if (it->old.empty())
        ::unlink(it->entry->target.c_str());
      else
        ::rename(it->old.c_str(), it->entry->target.c_str());
    }
  };
  for (const Entry* e : toPlace) {
    Placed p{e, {}};
    int err = 0;
    if (e->existed) {
      // (in the job's own folder, as the scratch file)
      p.old = e->scratch.string() + "-old";
      ::unlink(p.old.c_str());
      err = rt::faults::before("rename");
      rt::faults::changing(p.old);
      if (!err && ::link(e->target.c_str(), p.old.c_str()) != 0) err = errno;
      if (!err) err = rt::faults::before("rename");
      rt::faults::changing(e->scratch.string());
      rt::faults::changing(e->target.string());
      if (!err && ::rename(e->scratch.c_str(), e->target.c_str()) != 0) err = errno;
      if (err) ::unlink(p.old.c_str());
    } else {
      // Created only where no file is: another program's new file stays.
      err = rt::faults::before("rename");
      rt::faults::changing(e->scratch.string());
      rt::faults::changing(e->target.string());
      if (!err && ::renameat2(AT_FDCWD, e->scratch.c_str(), AT_FDCWD, e->target.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        if ((err == EINVAL || err == ENOSYS) && ::link(e->scratch.c_str(), e->target.c_str()) == 0) {
          ::unlink(e->scratch.c_str());
          err = 0;
        } else if (err == EINVAL || err == ENOSYS) {
          err = errno;
        }
      }
      if (err == EEXIST) {
        putBack();
        error = e->target.string() +
                ": another program created it while the job ran; the job's result was not put "
                "in its place, and that program's file was left as it is";
        return false;
      }
    }
    if (err) {
      putBack();
      return failedWith(e, err, "the job's result cannot be put in its place");
    }
    placed.push_back(std::move(p));
  }
  for (const Placed& p : placed) {
    // The new name on disk as well; a folder that cannot be synced leaves
    // the file in place all the same.
    rt::syncFolderOf(p.entry->target.string());
  }
  // The results are in place (or the targets needed none): whatever comes
  // now, the job has done its work, and ends with its summary.
  resultInPlace = true;
  // Nothing of the job stays beside its targets (the old files' second
  // names go with the job's folders), also when it is ended right after.
  for (const Entry& e : entries_) {
    rt::faults::changing(e.folder);
    rt::removePrivateFolder(e.folder.c_str());
  }
  stagedCount = 0;
  return true;
}

Staging::Lock Staging::openLock(const std::filesystem::path& lockPath, const std::filesystem::path& target,
                                std::string& error) {
  // The lock file lies beside the target, maybe in a folder others may
  // write: it is made only where no name is (never through a link, never
  // opening what another user put there), readable as widely as the target
  // (so that every user who may write the target can wait for it) and no
  // wider; one that is there already is taken only when it is a plain file
  // of this user or of the target's owner.
  struct stat t {};
  const bool exists = ::stat(target.c_str(), &t) == 0;
  const mode_t mode = exists ? (t.st_mode & 0666) : 0600;
  for (int tries = 0; tries < 100; ++tries) {
    // (Made here: the interrupt handler removes it from now on.)
    const int made = lockCount;
    std::strcpy(lockPaths[made], lockPath.c_str());
    lockCount = made + 1;
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return Lock(fd, lockPath.string());
    lockCount = made;
    if (errno == ENOENT) {
      std::error_code ec;
      const std::filesystem::path folder = target.parent_path();
      if (!std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, ec)) {
        error = "its folder " + folder.string() + " does not exist; nothing was changed";
        return {};
      }
      errno = ENOENT;
    }
    if (errno == EEXIST) fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) continue;  // its job ended meanwhile
    if (fd < 0) {
      error = errno == ELOOP ? "its lock file " + lockPath.string() + " is a symbolic link; refused (remove the link)"
                             : "its lock file " + lockPath.string() + " cannot be opened (" + std::strerror(errno) +
                                   "); nothing was changed";
      return {};
    }
    struct stat st {};
    const bool seen = ::fstat(fd, &st) == 0;
    // A fellow job removes its lock file as it ends (while it still holds
    // it): opened in that moment, the file has no name left. Its job has
    // ended: made anew.
    if (seen && S_ISREG(st.st_mode) && st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    if (!seen || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        (st.st_uid != ::geteuid() && !(exists && st.st_uid == t.st_uid))) {
      ::close(fd);
      error = "its lock file " + lockPath.string() +
              " is not a plain file of this user or of the file's owner; refused (remove it)";
      return {};
    }
    return Lock(fd, lockPath.string());
  }
  error = "its lock file " + lockPath.string() + " keeps coming and going; nothing was changed";
  return {};
}

Staging::Lock& Staging::Lock::operator=(Lock&& o) noexcept {
  if (this != &o) {
    release();
    fd = o.fd;
    path = std::move(o.path);
    o.fd = -1;
    o.path.clear();
  }
  return *this;
}

void Staging::Lock::release() {
  if (fd < 0) return;
  if (!path.empty()) ::unlink(path.c_str());  // while still held
  ::close(fd);
  fd = -1;
}

}  // namespace zlsm
