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

#include <functional>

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

// Runs body(ready) in a child process and kills the child with SIGKILL as
// soon as it calls ready() (or, when it never does, once the body returns
// true). A body that returns false has failed a step: the child exits with 1
// and is not killed. True when the child died by the kill.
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
    bool signalled = false;
    const std::function<void()> ready = [&] {
      if (!signalled) signalled = ::write(pipeFds[1], "r", 1) == 1;
    };
    if (!body(ready)) ::_exit(1);
    ready();
    for (;;) ::pause();  // until the parent's kill
  }
  ::close(pipeFds[1]);
  char c = 0;
  const bool gotReady = ::read(pipeFds[0], &c, 1) == 1;  // end of file: the child ended first
  ::close(pipeFds[0]);
  if (gotReady) ::kill(pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return gotReady && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace zltest
