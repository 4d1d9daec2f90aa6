// Running another program from a test: what it wrote to its standard output
// and how it ended. End-to-end tests run the built programs this way.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace zltest {

struct CommandResult {
  int status = -1;  // the exit status; -1 when it did not start or did not exit normally
  std::string out;  // its standard output (add " 2>&1" to the command for its errors too)
};

// One word for the shell, whatever it holds: the built programs and the
// checkout's files lie wherever the checkout does, and its folder may hold
// blanks, accents or quotes.
inline std::string shellQuote(std::string_view word) {
  std::string q = "'";
  for (const char c : word) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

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
