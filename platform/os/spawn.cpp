// RUN without waiting, through posix_spawn (no shell); see spawn.h.
#include "platform/os/spawn.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/paths.h"

extern char** environ;

namespace rt {

// Quotes act as a toggle: each quote starts or ends a quoted part and marks a word as begun, so
// a"b c"d gives the single word ab cd and a lone pair of quotes gives an empty word; backslashes
// are ordinary characters.
std::vector<std::string> splitCommandLine(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\0') {
      break;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  // The last word has no blank after it to end it; an unclosed quote keeps its blanks inside that
  // word.
  if (inWord) words.push_back(word);
  return words;
}

namespace {

// 0 when `path` is a regular file this user may execute, else the error.
int checkExecutable(const std::string& path) {
  struct stat st {};
  // A folder or a missing file counts as "not found", never "denied".
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileNotFoundErr;
  return ::access(path.c_str(), X_OK) == 0 ? 0 : AccessDeniedErr;
}

}  // namespace

std::string findProgram(std::string_view word) {
  if (word.find_first_of("/\\") != std::string_view::npos) {
    std::string path = toOsPath(FileName(word)).str();
    int err = checkExecutable(path);
    setError(err);
    return err ? std::string() : path;
  }
  // Stays "not found" unless some folder holds the name but it may not be executed; that error
  // then stands over later misses.
  int err = FileNotFoundErr;
  const char* pathVar = std::getenv("PATH");
  std::string dirs = pathVar ? pathVar : "";
  std::string name = ansiToOsName(word);
  std::size_t start = 0;
  // start <= size lets a trailing ':' give a last, empty entry, which is skipped; an unset PATH or
  // an empty name finds nothing and ends with error 2.
  while (!name.empty() && start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // only absolute folders, never the current one
    std::string path = dir + "/" + name;
    int e = checkExecutable(path);
    if (e == 0) {
      clearError();
      return path;
    }
    if (e == AccessDeniedErr) err = e;
  }
  setError(err);
  return {};
}

int run(std::string_view command, pid_t* pid) {
  std::vector<std::string> words = splitCommandLine(command);
  if (words.empty()) {
    setError(FileNotFoundErr);
    return RunNotStarted;
  }
  std::string program = findProgram(words[0]);
  // The fallback runs only for an unquoted command, since quotes already mark where the program's
  // path ends.
  if (program.empty() && command.find('"') == std::string_view::npos) {
    // A path with blanks, unquoted: the runs of words up to each blank.
    const int firstError = errorCode();
    const std::size_t from = command.find_first_not_of(" \t");
    // Each blank after the first word ends a longer head: for /opt/IDE Tools/Bin/start.sh -x the
    // heads are /opt/IDE (skipped as the first word), then /opt/IDE Tools/Bin/start.sh.
    for (std::size_t blank = command.find_first_of(" \t", from); program.empty();
         blank = command.find_first_of(" \t", blank + 1)) {
      const std::string_view head = command.substr(from, blank == std::string_view::npos ? blank : blank - from);
      // A head that ends in a blank lies inside a run of blanks and is skipped, so each run adds
      // one try, not one per blank.
      if (head.find_first_not_of(" \t") == std::string_view::npos || head.back() == ' ' || head.back() == '\t') {
        if (blank == std::string_view::npos) break;
        continue;
      }
      if (head.size() > words[0].size()) program = findProgram(head);
      if (!program.empty()) {
        // On a hit the text after the head is split again for the arguments, and the head, blanks
        // and all, becomes word 0.
        words = splitCommandLine(blank == std::string_view::npos ? std::string_view() : command.substr(blank));
        words.insert(words.begin(), std::string(head));
      }
      if (blank == std::string_view::npos) break;
    }
    if (program.empty()) setError(firstError);
  }
  if (program.empty()) return RunNotStarted;

  std::vector<std::string> args;
  args.push_back(program);
  for (std::size_t i = 1; i < words.size(); ++i) args.push_back(ansiToOsName(words[i]));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // The child starts in a new session with nothing blocked and every signal at its default action,
  // so the caller's signal mask and ignored signals do not carry over.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  int rc = ::posix_spawn(&child, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    setError(rc == ENOENT ? FileNotFoundErr : rc == EACCES ? AccessDeniedErr : FileSystemErr);
    return RunNotStarted;
  }
  if (pid) *pid = child;
  clearError();
  return 0;
}

}  // namespace rt
