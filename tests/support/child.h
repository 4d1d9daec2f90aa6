// Other processes for tests: a body run in a child process (another user of
// the same files), and a child killed at a chosen moment, as a crash or a
// kill -9 would end a program, for the tests that files survive it.
//
// The child never returns into the test: it ends with _exit, so no test
// framework state or destructor of the parent's objects runs twice.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zltest {

// Runs `body` (returning true when all its steps held) in a child process.
// The child's exit status: 0 for true, 1 for false; -1 when the child did not
// exit normally or could not be started.
template <class Body>
int runInChild(Body body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) ::_exit(body() ? 0 : 1);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a child's body uses to tell the parent when to kill it.
class KillSwitch {
 public:
  explicit KillSwitch(int fd) : fd_(fd) {}
  // From now on the parent may kill the child at any moment; the child goes
  // on working (the kill lands somewhere in what follows).
  void arm() {
    if (!armed_) armed_ = ::write(fd_, "k", 1) == 1;
  }
  // Arms (when not yet armed) and waits for the kill, with everything the
  // body holds still open: the state a crash right here would leave.
  [[noreturn]] void waitForKill() {
    arm();
    for (;;) ::pause();
  }

 private:
  int fd_;
  bool armed_ = false;
};

// Runs body(KillSwitch&) in a child process and kills the child with SIGKILL
// as soon as the body arms the switch. A body that returns false has failed a
// step before that: the child exits with 1 and is not killed. A body that
// returns true without arming has nothing to crash: the child exits with 0.
// True when the child died by the kill.
template <class Body>
bool killChildWhenReady(Body body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(pipeFds[0]);
    KillSwitch kill(pipeFds[1]);
    const bool ok = body(kill);
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipeFds[1]);
  char c = 0;
  const bool armed = ::read(pipeFds[0], &c, 1) == 1;  // end of file: the child ended unarmed
  ::close(pipeFds[0]);
  if (armed) ::kill(pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return armed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace zltest
