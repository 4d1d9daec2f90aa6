// A program's save run in another process under the test switch ZL_FAULT
// (platform/core/faults.h), for the tests that walk a save through every
// operation it makes: the power failing before the Nth one (crash:N, the
// writes not yet synced dropped or torn), or the Nth one failing (write:N:ENOSPC).
//
// The child counts its operations from its own start, and says what the save
// did (a line the body returns) only once the save is over: a child the power
// stopped in the middle says nothing. A power failure past the last
// operation comes as the child ends, as a program's does, after it said so.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/scratch.h"

namespace zltest {

// Under the sanitizers (several times slower) the enumerations take every
// `kFaultStride`th operation only, a sample spread over the whole save: CI
// runs each of them whole in the plain build first.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long kFaultStride = 8;
#else
inline constexpr long kFaultStride = 1;
#endif

// A folder for the files a save walks through: in memory (/dev/shm) when it
// has room, since the syncs of hundreds of runs on a disk take far longer
// than the runs, and what is tested is what the program does, not the disk;
// else in /tmp (short, as tests/support/scratch.h says). Removed with what it holds.
class RunFolder {
 public:
  RunFolder() {
    struct statvfs vfs {};
    const bool memory = ::statvfs("/dev/shm", &vfs) == 0 && ::access("/dev/shm", W_OK) == 0 &&
                        static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize > (256ull << 20);
    std::string tmpl =
        ((memory ? std::filesystem::path("/dev/shm") : std::filesystem::path("/tmp")) / "zl-saves-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

struct FaultedRun {
  bool killed = false;  // ended by SIGKILL: the power failed before the save was over
  int status = -1;      // the exit status of a child that ended itself
  std::string said;     // what the body returned; empty when it never got to say it
  std::string log;      // the child's standard error: the switch's "zl: fault: ..." lines
  // The fault fired at all (else the save made fewer operations than N).
  bool faultFired() const { return log.find("zl: fault:") != std::string::npos; }
  // The power failed only as the child ended, after the save was over.
  bool powerFailedAtEnd() const { return log.find("the power fails as the process ends") != std::string::npos; }
};

// Runs `body` (returning what the save did, as a line of text) in a child
// process with ZL_FAULT set to `fault` (unset when empty); its standard
// error goes to `logPath`.
template <class Body>
FaultedRun runUnderFault(const std::string& fault, const std::string& logPath, Body body) {
  FaultedRun out;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return out;
  std::fflush(nullptr);  // nothing the parent has buffered is written twice
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return out;
  }
  if (pid == 0) {
    ::close(pipeFds[0]);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0 || ::dup2(log, 2) < 0) ::_exit(120);
    if (fault.empty())
      ::unsetenv("ZL_FAULT");
    else
      ::setenv("ZL_FAULT", fault.c_str(), 1);
    const std::string said = body();
    std::string_view rest = said;
    while (!rest.empty()) {
      const ssize_t n = ::write(pipeFds[1], rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(pipeFds[1]);
    // A power failure that the save did not reach comes as the process ends
    // (the switch's exit handler): an ordinary exit, not _exit.
    if (fault.rfind("crash:", 0) == 0) std::exit(0);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) out.said.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid) {
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) out.status = WEXITSTATUS(status);
  }
  out.log = ScratchFolder::read(logPath);
  return out;
}

}  // namespace zltest
