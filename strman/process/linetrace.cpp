// The import's line trace (linetrace.h).
#include "strman/process/linetrace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/faults.h"

namespace zl {

namespace {

// "[VQSM]\r\nLine=N\r\n" into `out` (at least 40 bytes); its length. Plain
// digits by hand: the crash handler may not call the formatting functions.
int traceText(char* out, long line) {
  static constexpr char head[] = "[VQSM]\r\nLine=";
  int n = 0;
  for (const char c : std::string_view(head)) out[n++] = c;
  char digits[24];
  int d = 0;
  unsigned long v = line < 0 ? 0ul : static_cast<unsigned long>(line);
  do {
    digits[d++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (d > 0) out[n++] = digits[--d];
  out[n++] = '\r';
  out[n++] = '\n';
  return n;
}

// The trace whose count a crash writes: one at a time in the process (the
// import runs on one runtime thread at a time).
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[std::size(kFatal)];
std::atomic<bool> slotTaken{false};
std::atomic<int> crashFd{-1};
std::atomic<long> crashLine{0};

extern "C" void onFatal(int sig, siginfo_t* info, void*) {
  const int fd = crashFd.load();
  if (fd >= 0) {
    char text[64];
    const int n = traceText(text, crashLine.load());
    [[maybe_unused]] const ssize_t w = ::pwrite(fd, text, static_cast<std::size_t>(n), 0);
  }
  // The signal takes its course as before: a fault comes again by itself
  // when the instruction is run again; a sent or raised signal is raised
  // again, to be taken once this handler has returned.
  for (std::size_t i = 0; i < std::size(kFatal); ++i)
    if (kFatal[i] == sig) ::sigaction(sig, &previous[i], nullptr);
  if (sig == SIGABRT || info == nullptr || info->si_code <= 0) ::raise(sig);
}

bool takeCrashSlot(int fd) {
  if (slotTaken.exchange(true)) return false;
  crashLine.store(0);
  crashFd.store(fd);
  struct sigaction sa {};
  sa.sa_sigaction = onFatal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatal); ++i) ::sigaction(kFatal[i], &sa, &previous[i]);
  return true;
}

void releaseCrashSlot() {
  crashFd.store(-1);
  // Handlers installed after ours stay.
  for (std::size_t i = 0; i < std::size(kFatal); ++i) {
    struct sigaction now {};
    if (::sigaction(kFatal[i], nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) && now.sa_sigaction == onFatal)
      ::sigaction(kFatal[i], &previous[i], nullptr);
  }
  slotTaken.store(false);
}

}  // namespace

bool LineTrace::open(const char* path) {
  if (fd_ >= 0) return true;
  failure_ = 0;
  failedFile_.clear();
  failureText_.clear();
  // Never through a link, nor into anything but a plain file: the data
  // folder may be shared, and a link planted there would have the import
  // empty and write a file somewhere else.
  fd_ = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    cannotOpen(errno, path);
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    notRegular(st.st_mode, path);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  // Held by an import that started before: the files are that one's.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  line_ = 0;
  written_ = -1;
  dueMs_ = 0;
  path_ = path;
  // Emptied as any write of the file is made: counted, and its failure
  // kept for the import to report.
  int err = rt::faults::before("trace truncation");
  if (!err) {
    rt::faults::writing(fd_);
    if (::ftruncate(fd_, 0) != 0) err = errno ? errno : EIO;
  }
  if (err) {
    failed(err, path);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  crashSlot_ = takeCrashSlot(fd_);
  return true;
}

bool LineTrace::nameSource(const char* path, std::string_view name) {
  if (fd_ < 0) return false;
  const std::size_t first = name.find_first_not_of(" \t"), last = name.find_last_not_of(" \t");
  name = first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1);
  if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  std::string text = "[VQSM]\r\nFile=";
  text.append(name);
  text += "\r\n";
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    cannotOpen(errno, path);
    return false;
  }
  if (struct stat st{}; ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    notRegular(st.st_mode, path);
    ::close(fd);
    return false;
  }
  // Written over the old text, then cut to its length: a reader in between
  // finds the new name and at most a tail of the old one's line, which no
  // reader takes for a key.
  int err = rt::faults::before("trace write");
  if (!err) {
    rt::faults::writing(fd);
    errno = 0;
    if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) err = errno ? errno : ENOSPC;
  }
  if (!err && (err = rt::faults::before("trace truncation")) == 0 &&
      ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
    err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) failed(err, path);
  return err == 0;
}

void LineTrace::count(long line) {
  if (fd_ < 0) return;
  line_ = line;
  if (crashSlot_) crashLine.store(line, std::memory_order_relaxed);
  const std::int64_t now = rt::clock().monotonicMs();
  if (now < dueMs_) return;
  dueMs_ = now + kWriteEvery.count();
  write(line);
}

void LineTrace::close() {
  if (fd_ < 0) return;
  if (line_ != written_) write(line_);
  if (fd_ < 0) return;  // the last write failed and let it go
  if (crashSlot_) releaseCrashSlot();
  crashSlot_ = false;
  ::close(fd_);  // drops the lock
  fd_ = -1;
}

void LineTrace::write(long line) {
  char text[64];
  const int n = traceText(text, line);
  // A trace that cannot be written any more (a full disk) stops; the
  // failure is kept for the import to report.
  int err = rt::faults::before("trace write");
  if (!err) {
    rt::faults::writing(fd_);
    errno = 0;
    if (::pwrite(fd_, text, static_cast<std::size_t>(n), 0) != n) err = errno ? errno : ENOSPC;
  }
  if (err) {
    failed(err, path_.c_str());
    if (crashSlot_) releaseCrashSlot();
    crashSlot_ = false;
    ::close(fd_);
    fd_ = -1;
    return;
  }
  written_ = line;
}

void LineTrace::failed(int err, const char* path) {
  if (failure_) return;
  failure_ = err;
  failedFile_ = path;
  failureText_ = std::strerror(err);
  rt::faults::noteError(err);
}

void LineTrace::cannotOpen(int err, const char* path) {
  // A symbolic link is left alone on purpose (the host says so); anything
  // else that keeps the file from being written (no permission, a folder
  // or a FIFO in its place) is a trace that cannot be written.
  struct stat st {};
  const bool there = ::lstat(path, &st) == 0;
  if (there && S_ISLNK(st.st_mode)) return;
  if (there && !S_ISREG(st.st_mode)) return notRegular(st.st_mode, path);
  failed(err ? err : EIO, path);
}

void LineTrace::notRegular(unsigned mode, const char* path) {
  if (failure_) return;
  // What stands there is said; no write of the disk failed.
  failure_ = EINVAL;
  failedFile_ = path;
  failureText_ = S_ISDIR(mode)                    ? "it is a folder"
                 : S_ISFIFO(mode)                 ? "it is not a regular file (a FIFO)"
                 : S_ISSOCK(mode)                 ? "it is not a regular file (a socket)"
                 : S_ISCHR(mode) || S_ISBLK(mode) ? "it is not a regular file (a device)"
                                                  : "it is not a regular file";
}

}  // namespace zl
