// zlsm's command line: one table of commands (name, usage lines, help text,
// options, handler) and one parser for all of them. `zlsm --help` is made
// from the table, so a command, an option or its usage cannot be added in
// one place and forgotten in another.
//
//   zlsm [--data DIR] [--display=screen|headless] COMMAND [OPTION...] [WORD...] [-- WORD...]
//
// --data, --display= and --help (-h) are zlsm's own and may stand anywhere
// before "--"; every other word starting with '-' must be an option of the
// command, and an option taking a value takes the next word. From "--" on,
// every word is a plain word (a file named "-old.tlf").
//
// The data folder holds the string manager's CTL, CODES and LABELS files and
// the import's trace files; it is the current folder while a command runs
// (paths on the command line are resolved before, from the folder zlsm was
// started in). Default: $XDG_DATA_HOME/zl/zlsm, else ~/.local/share/zl/zlsm.
//
// Exit statuses: the system's one convention (platform/core/exitstatus.h).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/display.h"

namespace zlsm {

// An option of a command: "--into" with the word its value stands for
// ("TARGET"), or a flag ("--hot-keys") without one.
struct Option {
  const char* name;
  const char* value = nullptr;
};

// A command's words as the parser read them.
struct Given {
  std::set<std::string> flags;                // the flags given
  std::map<std::string, std::string> values;  // option -> its value (the last one given)
  std::vector<std::string> words;             // the other words, in order

  bool flag(const std::string& name) const { return flags.count(name) != 0; }
  std::optional<std::string> value(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

// What a handler gets besides its words.
struct Context {
  std::filesystem::path start;    // the folder zlsm was started in
  std::filesystem::path dataDir;  // the data folder (the current folder)
  rt::DisplayKind display = rt::DisplayKind::Headless;
  int* argc = nullptr;  // the program's own, for starting the screen
  char** argv = nullptr;
};

struct Command {
  const char* name;
  // The usage lines, each the words after "zlsm "; a '\n' starts a line that
  // goes on under the command's words.
  std::vector<const char*> usage;
  // What it does, for --help: lines separated by '\n'.
  const char* help;
  std::vector<Option> options;
  // Options end at the first plain word: the rest belongs to what it names
  // (run's PROCEDURE and its ARGUMENTs).
  bool optionsEndAtFirstWord = false;
  bool takesNoWords = false;
  // Runs on the screen and starts everything itself (browse); the other
  // commands are batch jobs, run with the libraries started and their boxes
  // on the terminal.
  bool onScreen = false;
  // Only lists what the data folder holds (projects): a data folder that is
  // not there is not made, and the command lists nothing.
  bool onlyReads = false;
  int (*run)(const Given&, const Context&) = nullptr;
};

// Every command, in the order of the usage.
const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);
// The options zlsm itself reads, whatever the command.
const std::vector<Option>& GlobalOptions();

// `zlsm --help`.
std::string UsageText();

// Says `message` and where the usage is on stderr; returns 1 (bad usage).
int BadUsage(const std::string& message);

// The whole command line (without the program's name) as the parser reads
// it. False, with `error` set, on bad usage.
struct CommandLine {
  bool help = false;
  const Command* command = nullptr;  // none given: null
  Given given;
  std::optional<std::string> dataDir;
  std::optional<std::string> display;  // the value of --display=
};
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// zlsm's entry point: the command line read, the command run; returns the
// exit status.
int Main(int argc, char** argv);

}  // namespace zlsm
