// Scratch files and the interrupt handler of the batch jobs (staging.h).
#include "strman/host/staging.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <system_error>

namespace zlsm {

namespace {

// What the handler removes: each scratch file and its data-file journal.
// Plain arrays, filled before the handler can need them: a signal handler
// may not allocate.
constexpr int kMaxStaged = 8;
constexpr std::size_t kPathMax = 4096;
char stagedPaths[kMaxStaged][2][kPathMax];
volatile std::sig_atomic_t stagedCount = 0;

struct sigaction oldInt, oldTerm;

extern "C" void onInterrupt(int sig) {
  for (int i = 0; i < stagedCount; ++i) {
    ::unlink(stagedPaths[i][0]);
    ::unlink(stagedPaths[i][1]);
  }
  const char msg[] = "\nzlsm: interrupted; nothing was changed\n";
  [[maybe_unused]] const ssize_t n = ::write(2, msg, sizeof msg - 1);
  ::_exit(128 + sig);
}

bool syncPath(const std::filesystem::path& p, bool folder) {
  const int fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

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

std::filesystem::path Staging::stage(const std::filesystem::path& target, bool copy, std::string& error) {
  namespace fs = std::filesystem;
  if (stagedCount >= kMaxStaged) {
    error = "too many files";
    return {};
  }
  const fs::path scratch =
      target.parent_path() / ("." + target.filename().string() + ".zlsm-" + std::to_string(::getpid()) + "-" +
                              std::to_string(entries_.size()));
  const std::string journal = scratch.string() + "-journal";
  if (journal.size() >= kPathMax) {
    error = "path too long";
    return {};
  }
  std::strcpy(stagedPaths[stagedCount][0], scratch.c_str());
  std::strcpy(stagedPaths[stagedCount][1], journal.c_str());
  stagedCount = stagedCount + 1;
  entries_.push_back({target, scratch});
  std::error_code ec;
  fs::remove(scratch, ec);
  if (copy && fs::exists(target, ec)) {
    if (!fs::copy_file(target, scratch, ec)) {
      error = ec.message();
      return {};
    }
  }
  return scratch;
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
    if (!syncPath(e.scratch, false)) {
      error = e.target.string() + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    fs::rename(e.scratch, e.target, ec);
    if (ec) {
      error = e.target.string() + ": " + ec.message();
      ok = false;
      break;
    }
    syncPath(e.target.parent_path().empty() ? fs::path(".") : e.target.parent_path(), true);
  }
  stagedCount = 0;
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  return ok;
}

}  // namespace zlsm
