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
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/sharelock.h"
#include "strman/host/filefaults.h"
#include "strman/host/names.h"

namespace zlsm {

namespace {

// What the handler removes: each scratch file, its data-file journal and its lock file.
// Plain arrays, filled before the handler can need them: a signal handler
// may not allocate.
constexpr int kMaxStaged = 8;
// How long a job waits for another job writing the same target.
constexpr int kLockWaitSeconds = 120;
constexpr std::size_t kPathMax = 4096;
char stagedPaths[kMaxStaged][3][kPathMax];  // scratch, its journal, the lock file
volatile std::sig_atomic_t stagedCount = 0;

struct sigaction oldInt, oldTerm;

void removeStaged() {
  for (int i = 0; i < stagedCount; ++i) {
    ::unlink(stagedPaths[i][0]);
    ::unlink(stagedPaths[i][1]);
    ::unlink(stagedPaths[i][2]);
  }
}

extern "C" void onInterrupt(int sig) {
  removeStaged();
  const char msg[] = "\nzlsm: interrupted; nothing was changed\n";
  [[maybe_unused]] const ssize_t n = ::write(2, msg, sizeof msg - 1);
  ::_exit(128 + sig);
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

void Staging::catchUncaught() { oldTerminate = std::set_terminate(onUncaught); }

Staging::Staging() {
  stagedCount = 0;
  struct sigaction sa {};
  sa.sa_handler = onInterrupt;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, &oldInt);
  ::sigaction(SIGTERM, &sa, &oldTerm);
}

Staging::~Staging() {
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  stagedCount = 0;
  for (const Entry& e : entries_) {
    std::error_code ec;
    std::filesystem::remove(e.scratch, ec);
    std::filesystem::remove(e.scratch.string() + "-journal", ec);
  }
}

std::filesystem::path Staging::stage(const std::filesystem::path& given, bool copy, std::string& error) {
  namespace fs = std::filesystem;
  if (stagedCount >= kMaxStaged) {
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
  // Named as every file written beside another is ("<name>.zlnew.<pid>-..."),
  // so that one left by a job killed for good (kill -9) is removed by the
  // next job on the target (rt::removeStaleBeside).
  const fs::path scratch =
      target.string() + ".zlnew." + std::to_string(::getpid()) + "-s" + std::to_string(entries_.size());
  // The job hands the scratch file to the runtime by name: a link may lead
  // to a file whose own name the code page cannot hold.
  if (std::string why; runtimeName(scratch, &why).empty()) {
    constexpr std::size_t any = static_cast<std::size_t>(-1);
    if (!runtimeName(given, nullptr, any).empty() && runtimeName(target, nullptr, any).empty())
      why = "the file it links to has a name the ANSI code page cannot hold";
    error = why;
    return {};
  }
  // One job at a time writes a target: a second one waits until the first
  // has put its file in place (and then starts from that file), so that
  // neither job's entries are lost.
  // The lock file goes when the job ends; a waiter that got the lock of a
  // file already gone tries again with the new one.
  const fs::path lockPath = lockOrder(target);
  Lock lock;
  for (int waited = 0;;) {
    // Never through a link: one planted in a shared folder would have the
    // job create or lock a file somewhere else.
    lock = Lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666), lockPath.string());
    if (lock.fd < 0) {
      lock.path.clear();
      error = errno == ELOOP ? "its lock file " + lockPath.string() + " is a symbolic link; refused (remove the link)"
                             : std::strerror(errno);
      return {};
    }
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat held {
      }, named{};
      if (::fstat(lock.fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
          held.st_dev == named.st_dev)
        break;
      lock.path.clear();  // not ours to remove
      continue;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = std::strerror(errno);
      return {};
    }
    lock.path.clear();
    if (waited == 0) std::cerr << "zlsm: " << given.string() << ": waiting for another job writing it\n";
    if (++waited > kLockWaitSeconds * 10) {
      error =
          "another job has been writing it for " + std::to_string(kLockWaitSeconds) + " seconds; nothing was changed";
      return {};
    }
    ::usleep(100000);
  }
  const std::string journal = scratch.string() + "-journal";
  if (journal.size() >= kPathMax || lockPath.string().size() >= kPathMax) {
    error = "path too long";
    return {};
  }
  rt::removeStaleBeside(target.string());
  // A write in place (of a hard-linked target) that was stopped in the
  // middle is completed from the whole copy it left, before anything reads it.
  if (const rt::Replaced repaired = rt::repairInterrupted(target.string()); !repaired) {
    error = repaired.message;
    return {};
  } else if (!repaired.note.empty()) {
    std::cerr << "zlsm: " << repaired.note << "\n";
  }
  std::strcpy(stagedPaths[stagedCount][0], scratch.c_str());
  std::strcpy(stagedPaths[stagedCount][1], journal.c_str());
  std::strcpy(stagedPaths[stagedCount][2], lockPath.c_str());
  stagedCount = stagedCount + 1;
  Entry entry;
  entry.target = target;
  entry.scratch = scratch;
  locks_.push_back(std::move(lock));
  std::error_code ec;
  fs::remove(scratch, ec);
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
    if (!rt::copyCommitted(target.string(), scratch.string())) {
      FileProblem problem = fileProblem();
      if (rt::lastFileFault() == rt::FileFault::Other && rt::errorCode() == rt::FileSystemErr)
        problem.why = "its working copy cannot be written beside it (" + rt::clip(rt::errorText()) +
                      ": a full disk gives this); nothing was changed";
      error = problem.why;
      failedStatus_ = problem.status;
      return {};
    }
  }
  return scratch;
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
  bool ok = true;
  for (const Entry& e : entries_) {
    std::error_code ec;
    if (!fs::exists(e.scratch, ec)) continue;  // the job wrote nothing there
    // Another program may have renamed a file of its own over the target,
    // or created it, while the job ran: that file is kept.
    struct stat now {};
    const bool there = ::stat(e.target.c_str(), &now) == 0;
    if (e.existed && (!there || static_cast<unsigned long>(now.st_dev) != e.dev ||
                      static_cast<unsigned long>(now.st_ino) != e.ino)) {
      error = e.target.string() +
              ": another program replaced or removed it while the job ran; the job's result "
              "was not put in its place, and that program's file was left as it is";
      ok = false;
      break;
    }
    // The scratch file becomes the new file beside the target; the target
    // keeps its mode, owner and links (rt::replaceFileWith).
    const rt::Replaced r = rt::replaceFileWith(
        e.target.string(),
        [&](const std::string& beside, int& err, std::string&) {
          if (::rename(e.scratch.c_str(), beside.c_str()) == 0) return true;
          err = errno;
          return false;
        },
        e.existed ? rt::ReplaceMode::Replace : rt::ReplaceMode::CreateOnly);
    if (!r && !e.existed && r.error == EEXIST) {
      error = e.target.string() +
              ": another program created it while the job ran; the job's result was not put "
              "in its place, and that program's file was left as it is";
      ok = false;
      break;
    }
    if (!r) {
      error = r.message;
      ok = false;
      break;
    }
    if (!r.note.empty()) std::cerr << "zlsm: " << r.note << "\n";
  }
  stagedCount = 0;
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  return ok;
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
