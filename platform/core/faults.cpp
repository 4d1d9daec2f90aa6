// Failures of file writes, see faults.h.
#include "platform/core/faults.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace rt::faults {

namespace {

struct Switch {
  long at = 0;         // the operation that fails (1-based); 0: none
  int error = 0;       // its errno; 0 with `at`: kill
  bool opens = false;  // `at` counts the opens of text files, not the writes
  Switch() {
    const char* v = std::getenv("ZL_FAULT");
    if (!v || !*v) return;
    const std::string s = v;
    char* end = nullptr;
    if (s.rfind("open:", 0) == 0) {
      at = std::strtol(s.c_str() + 5, &end, 10);
      const std::string name = end && *end == ':' ? end + 1 : "";
      error = name == "ENOENT" ? ENOENT : name == "EACCES" ? EACCES : 0;
      opens = error != 0;
      if (!opens) at = 0;
      return;
    }
    if (s.rfind("kill:", 0) == 0) {
      at = std::strtol(s.c_str() + 5, &end, 10);
      if (!end || *end) at = 0;
      return;
    }
    if (s.rfind("write:", 0) != 0) return;
    at = std::strtol(s.c_str() + 6, &end, 10);
    if (!end || *end != ':') {
      at = 0;
      return;
    }
    const std::string name = end + 1;
    error = name == "ENOSPC" ? ENOSPC : name == "EIO" ? EIO : name == "EFBIG" ? EFBIG : 0;
    if (!error) at = 0;
  }
};

// Read once per process: a child forked from a process that had read it
// reads it again (and counts from its own start).
std::mutex switchMutex;
Switch readSwitch;
std::atomic<pid_t> readIn{0};
std::atomic<long> counted{0};

Switch theSwitch() {
  const pid_t self = ::getpid();
  if (readIn.load() != self) {
    std::lock_guard<std::mutex> hold(switchMutex);
    if (readIn.load() != self) {
      readSwitch = Switch();
      counted = 0;
      readIn = self;
    }
  }
  return readSwitch;
}

std::mutex failuresMutex;
std::map<std::pair<unsigned long, unsigned long>, int>& failures() {
  static std::map<std::pair<unsigned long, unsigned long>, int> m;
  return m;
}

void say(const char* text) { [[maybe_unused]] const ssize_t n = ::write(2, text, std::strlen(text)); }

}  // namespace

int before(const char* what) {
  const Switch s = theSwitch();
  if (s.at <= 0 || s.opens) return 0;
  const long n = ++counted;
  if (n != s.at) return 0;
  if (!s.error) {
    say("zl: fault: killed before a ");
    say(what);
    say("\n");
    ::kill(::getpid(), SIGKILL);
    ::pause();
  }
  say("zl: fault: a ");
  say(what);
  say(" fails with ");
  say(std::strerror(s.error));
  say("\n");
  return s.error;
}

int beforeOpen() {
  const Switch s = theSwitch();
  if (s.at <= 0 || !s.opens || ++counted != s.at) return 0;
  say("zl: fault: an open fails with ");
  say(std::strerror(s.error));
  say("\n");
  return s.error;
}

std::atomic<int> first{0};

void noteError(int err) {
  int none = 0;
  first.compare_exchange_strong(none, err ? err : EIO);
}
int firstFailure() { return first; }

void noteFailure(unsigned long dev, unsigned long ino, int err) {
  noteError(err);
  std::lock_guard<std::mutex> hold(failuresMutex);
  failures().emplace(std::make_pair(dev, ino), err ? err : EIO);
}

void noteFailure(int fd, int err) {
  struct stat st {};
  if (::fstat(fd, &st) == 0)
    noteFailure(static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino), err);
}

int failureOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  std::lock_guard<std::mutex> hold(failuresMutex);
  const auto it = failures().find({static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)});
  return it == failures().end() ? 0 : it->second;
}

}  // namespace rt::faults
