// Running another program from a test: what it wrote to its standard output
// and how it ended. End-to-end tests run the built programs this way.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zltest {

struct CommandResult {
  int status = -1;  // the exit status; -1 when it did not start or did not exit normally
  std::string out;  // its standard output (add " 2>&1" to the command for its errors too)
};

// Runs `command` through the shell and waits for it to end.
inline CommandResult runCommand(const std::string& command) {
  CommandResult r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace zltest
