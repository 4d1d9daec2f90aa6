// zlsm's command table, its parser and its start (commands.h).
#include "strman/host/commands.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/procedure.h"
#include "platform/core/exitstatus.h"
#include "platform/qt/pdfoutput.h"
#include "platform/qt/screen.h"
#include "platform/ui/display.h"
#include "platform/ui/thread.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/zlsmf.h"
#include "strman/host/frame.h"
#include "strman/host/hostglobals.h"
#include "strman/host/jobdisplay.h"
#include "strman/host/jobs.h"
#include "strman/host/names.h"
#include "strman/host/staging.h"
#include "strman/process/zlsmp.h"

namespace fs = std::filesystem;

namespace zlsm {

namespace {

// Holds zlsm's command table and the text `zlsm --help` builds from it, the parser that turns the
// command line into a CommandLine, and Main, which runs the command it names. Main parses first
// and answers --help before anything else. It then chooses the display, falls back to browse when
// no command is given and a screen is present, and checks the data folder's name before making
// that folder and moving into it. Batch commands get a terminal display and the started libraries
// for the length of their run. The browse command is handed to runBrowse, which starts the screen
// and the libraries itself and runs the frame until it closes.
int runBrowse(const Given& given, const Context& context);

// The order here is the order of the usage and help text, and FindCommand matches a name exactly.
// An option listed under one command is refused under every other; the parser's error then names
// the commands that do own it.
const std::vector<Command> kCommands = {
    {.name = "import",
     .usage = {"[--data DIR] import [--strings] [--hot-keys] [--pictures] --into TARGET SOURCE..."},
     .help = "collects the translatable texts of each SOURCE (a source file of the 4GL) into\n"
             "TARGET, a language translation file (created when missing); with --strings\n"
             "TARGET is a string translation file. --hot-keys splits the hot key ('&') off the\n"
             "texts of buttons, prompts and menus; --pictures also collects picture entries.\n"
             "Prints, per source, the lines read and the entries added.",
     .options = {{"--strings"}, {"--hot-keys"}, {"--pictures"}, {"--into", "TARGET"}},
     .run = RunImport},
    {.name = "labels",
     .usage = {"[--data DIR] labels add KEYWORD TYPE", "[--data DIR] labels remove KEYWORD",
               "[--data DIR] labels list"},
     .help = "keeps the import's own keywords in the data folder: add KEYWORD with the entry\n"
             "TYPE of its texts (String, Text, Message, ToolTip, Menu, MenuItem, WinTitle,\n"
             "HelpItem, LBoxFmt, Picture), remove a keyword (built-in ones too), list them.",
     .options = {},
     .run = RunLabels},
    {.name = "convert",
     .usage = {"[--data DIR] convert CONVERSION SOURCE TARGET [--group NAME] [--pairs]\n"
               "[--language CODE --dictionary FILE] [--remove-duplicates]"},
     .help = "converts between the three kinds of translation file: TYP (a language translation\n"
             "file), STR (a string translation file) and TRN (a group file: a GROUP of PSTRING\n"
             "pairs in the 4GL's source form). CONVERSION is one of typ-to-str, typ-to-trn,\n"
             "str-to-typ, str-to-trn, trn-to-typ, trn-to-str, trn-to-trn (a group file translated\n"
             "through a dictionary), merge-typ, merge-str (SOURCE added to TARGET). A TYP or STR\n"
             "TARGET is added to (created when missing; texts it has keep their translation); a\n"
             "TRN TARGET is written anew. --group names the GROUP of a TRN target; --pairs reads\n"
             "a TRN SOURCE as source/translation pairs (else every text stands alone);\n"
             "--language and --dictionary (a dictionary file) are for trn-to-trn;\n"
             "--remove-duplicates (merge-typ) removes from SOURCE the entries TARGET had.",
     .options =
         {{"--group", "NAME"}, {"--pairs"}, {"--language", "CODE"}, {"--dictionary", "FILE"}, {"--remove-duplicates"}},
     .run = RunConvert},
    {.name = "build",
     .usage = {"[--data DIR] build PROJECT [--hot-keys]",
               "[--data DIR] build --into TARGET [--clear] [--pictures] [--hot-keys] FILE..."},
     .help = "builds a project's language translation file: every file of its file list (only\n"
             "the tagged ones when the project says so) is imported, source files as `import`\n"
             "does, typed text files (.tlf, TYPE=text lines) as `import-tlf` does. PROJECT is a\n"
             "project kept in the data folder (`projects` lists them; the string manager's\n"
             "project browse keeps them), with its language file, its file list and its\n"
             "settings. With --into, the project is given here: TARGET and the FILEs, --clear\n"
             "empties TARGET first, --pictures also collects picture entries. --hot-keys splits\n"
             "the hot key ('&') off the texts of buttons, prompts and menus. Each file is noted\n"
             "in VQSMLog.txt of the data folder.",
     .options = {{"--into", "TARGET"}, {"--clear"}, {"--pictures"}, {"--hot-keys"}},
     .run = RunBuild},
    {.name = "projects",
     .usage = {"[--data DIR] projects"},
     .help = "lists the projects kept in the data folder: name, language file, number of files.",
     .options = {},
     .takesNoWords = true,
     .onlyReads = true,
     .run = RunProjects},
    {.name = "import-tlf",
     .usage = {"[--data DIR] import-tlf --into TARGET FILE..."},
     .help = "imports typed text files (lines TYPE=text, TYPE one of the entry types; a ';'\n"
             "starts a comment) into TARGET, a language translation file (created when missing).",
     .options = {{"--into", "TARGET"}},
     .run = RunImportTlf},
    {.name = "copy",
     .usage = {"[--data DIR] copy SOURCE TARGET"},
     .help = "makes TARGET a new language translation file with the texts, hot keys and entry\n"
             "types of SOURCE, without translations (an existing TARGET is replaced).",
     .options = {},
     .run = RunCopy},
    {.name = "pictures",
     .usage = {"[--data DIR] pictures --locale LOCALE [--currency-locale LOCALE]\n"
               "[--currency-symbol SYMBOL] [--flags N] LANGFILE"},
     .help = "translates every picture entry (type Picture) of LANGFILE into the picture of a\n"
             "locale: LOCALE is a Windows locale number (1031, 0x0407), a locale name (de_DE)\n"
             "or a language code (deu); the currency locale is LOCALE unless given; SYMBOL is\n"
             "the currency symbol of the source pictures; N the picture flags (0x prefix for hex).",
     .options =
         {{"--locale", "LOCALE"}, {"--currency-locale", "LOCALE"}, {"--currency-symbol", "SYMBOL"}, {"--flags", "N"}},
     .run = RunPictures},
    {.name = "run",
     .usage = {"[--data DIR] run [--display=screen|headless] [--project NAME] [--language-file FILE]\n"
               "[--dictionary FILE] PROCEDURE [ARGUMENT...]"},
     .help = "runs one of the procedures the string manager's libraries export (`procedures`\n"
             "lists them), such as PRO:Convert (the Translation File Wizard) or ProB (the\n"
             "projects browse), on the screen. --project makes a project of the data folder the\n"
             "current one (its language file too); --language-file and --dictionary name the\n"
             "language file and dictionary the procedure works on.",
     .options = {{"--project", "NAME"}, {"--language-file", "FILE"}, {"--dictionary", "FILE"}},
     .optionsEndAtFirstWord = true,
     .run = RunProcedure},
    {.name = "procedures",
     .usage = {"procedures"},
     .help = "lists the exported procedures: library, name, arguments, what it does.",
     .options = {},
     .takesNoWords = true,
     .run = ListProcedures},
    {.name = "browse",
     .usage = {"[--data DIR] [--display=screen|headless] browse"},
     .help = "opens the string manager's window on the screen: projects, language files,\n"
             "labels, the dictionary, language codes, setup and the translation file wizard.\n"
             "Also what zlsm alone does when a screen is present. --display chooses the\n"
             "display (default: the screen when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is\n"
             "set; also the setting ZL_DISPLAY).",
     .options = {},
     .takesNoWords = true,
     .onScreen = true,
     .run = runBrowse},
};

// Only GlobalOptions() returns this table; the parser recognises --data, --display= and --help by
// its own literal checks.
const std::vector<Option> kGlobalOptions = {{"--data", "DIR"}, {"--display=screen|headless"}, {"--help"}};

const char* const kDataHelp = "the data folder (default $XDG_DATA_HOME/zl/zlsm, else ~/.local/share/zl/zlsm).";

const char* const kExitStatuses =
    "Exit status: 0 done, 1 bad usage, 2 a source or target could not be read or written,\n"
    "3 a file is not of the kind asked for, 4 the source of a conversion is empty (nothing\n"
    "was created), 5 a file is busy, 6 a file is damaged, 7 a file\n"
    "holds an unfinished write this user may not undo, 130 interrupted (Ctrl-C; the files\n"
    "being written are left as they were).\n";

// A lone "-" is not an option, so as the first word it is looked up as a command and reported as
// unknown; "-5" counts as an option.
bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// The match is exact, so "--into=X" is not "--into"; a null result means the command has no such
// option.
const Option* findOption(const std::vector<Option>& options, const std::string& name) {
  for (const Option& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

// A help text's lines under a heading of 9 columns ("import   collects ...").
void helpBlock(std::string& out, const std::string& heading, const std::string& text) {
  // Headings shorter than kColumn are padded to it: "import" (6) becomes "import   " and
  // "projects" (8) becomes "projects ". "import-tlf" (10) is longer and gets two spaces, so only
  // its first line sits out of line with the rest.
  constexpr std::size_t kColumn = 9;
  std::string indent = heading.size() < kColumn ? heading + std::string(kColumn - heading.size(), ' ') : heading + "  ";
  std::size_t from = 0;
  // The test is <= so the last segment, ended by the string's end rather than a '\n', is still
  // written. Empty text yields one line holding only the heading.
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    out += indent + text.substr(from, end - from) + "\n";
    // Every line after the first gets a blank indent of the heading's width.
    indent.assign(kColumn, ' ');
    from = end + 1;
  }
}

// XDG_DATA_HOME is used only when set and non-empty, and HOME likewise. With neither, the folder
// is .zlsm under the current folder.
fs::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "zl" / "zlsm";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "zl" / "zlsm";
  return fs::current_path() / ".zlsm";
}

// Starts the libraries in load order; shuts them down in reverse.
struct Libraries {
  Libraries() {
    ZLSMF_Startup();
    ZLSMP_Startup();
    ZLSMB_Startup();
  }
  ~Libraries() {
    ZLSMB_Shutdown();
    ZLSMP_Shutdown();
    ZLSMF_Shutdown();
  }
  // Copying is refused, so each startup is matched by exactly one shutdown.
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
};

int runBrowse(const Given&, const Context& context) {
  // The frame is given the data folder by name.
  std::string why;
  // The frame takes the folder as this name, not as a path. An empty result means the name cannot
  // be formed, and `why` says why.
  const std::string folder = runtimeName(context.dataDir, &why);
  if (folder.empty()) {
    std::cerr << "zlsm: the data folder " << context.dataDir.string() << ": " << why << "\n";
    return rt::exitcode::FileFailed;
  }
  // A screen that cannot start counts as bad usage, not as a file failure. The libraries are not
  // started yet at that point.
  if (!rt::qt::startScreen(*context.argc, context.argv, "zlsm", &why)) {
    std::cerr << "zlsm: cannot use the screen: " << why << "\n";
    return rt::exitcode::BadUsage;
  }
  rt::qt::usePaperReports();
  // Declared here, the libraries outlive runProgram and shut down only after the frame has closed
  // and its status has been returned.
  Libraries libraries;
  FillHostGlobals();
  cl::ProgramManagers host;
  // `host` is captured by reference and stays alive for the whole of runProgram.
  return rt::runProgram([&] { StringManagerFrame(host, folder); });
}

}  // namespace

const std::vector<Command>& Commands() { return kCommands; }

// Linear search over the table. Returns null for an unknown name, which the parser reports as an
// unknown command.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

const std::vector<Option>& GlobalOptions() { return kGlobalOptions; }

std::string UsageText() {
  std::string u = "Usage:\n";
  for (const Command& c : kCommands) {
    for (const std::string line : c.usage) {
      // Lines that go on stand under the first word after the command's name.
      const std::size_t name = line.find(std::string(c.name) + " ");
      // "  zlsm " is 7 columns wide. For "[--data DIR] import [--strings] ...", "import " is found
      // at 13, so continuation lines start at 7 + 13 + 6 + 1 = 27. A usage with no word after the
      // name, such as "procedures", finds nothing and uses column 7.
      const std::size_t column = 7 + (name == std::string::npos ? 0 : name + std::string(c.name).size() + 1);
      std::size_t from = 0;
      for (bool first = true; from <= line.size(); first = false) {
        const std::size_t end = std::min(line.find('\n', from), line.size());
        u += (first ? std::string("  zlsm ") : std::string(column, ' ')) + line.substr(from, end - from) + "\n";
        from = end + 1;
      }
    }
  }
  // Usage lines first, then one help block per command, then --data's help and the exit statuses.
  u += "  zlsm --help\n\n";
  for (const Command& c : kCommands) helpBlock(u, c.name, c.help);
  helpBlock(u, "--data", kDataHelp);
  u += "\n";
  u += kExitStatuses;
  return u;
}

// Always returns the bad-usage status, so callers can return its result directly.
int BadUsage(const std::string& message) {
  std::cerr << "zlsm: " << message << "\n(zlsm --help shows the usage)\n";
  return rt::exitcode::BadUsage;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Resetting first means a failed parse never leaves values from an earlier call in `out`.
  out = CommandLine();
  // --help wins wherever it stands before "--", bad words or not.
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out.help = true;
      return true;
    }
    // Skips --data's DIR, so in `zlsm --data -h` the "-h" is a folder name and not a help request.
    // Values of command options are not skipped, so `--into --help` still asks for help.
    if (args[i] == "--data") ++i;
  }
  // Until "--", --data and --display= are taken as zlsm's own wherever they stand, even after the
  // command's name. That includes run's ARGUMENTs.
  bool ended = false;  // after "--" every word is a plain word
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!ended) {
      if (a == "--") {
        ended = true;
        continue;
      }
      if (a == "--data") {
        if (i + 1 >= args.size()) {
          error = "--data needs a DIR";
          return false;
        }
        out.dataDir = args[++i];
        continue;
      }
      if (a.rfind("--display=", 0) == 0) {
        // Ten characters is the length of "--display=", so "--display=screen" leaves "screen". An
        // empty value is kept as given.
        out.display = a.substr(10);
        continue;
      }
    }
    // The first word that is not a global option must be the command's name. After "--", even a
    // word starting with '-' is looked up as a name.
    if (!out.command) {
      if (!ended && isOption(a)) {
        error = "unknown option " + a;
        return false;
      }
      out.command = FindCommand(a);
      if (!out.command) {
        error = "unknown command " + a;
        return false;
      }
      continue;
    }
    const Command& c = *out.command;
    // With optionsEndAtFirstWord, the first plain word ends option parsing. In `run --project P
    // Proc --dictionary D`, "--dictionary" and "D" become Proc's words.
    if (ended || !isOption(a) || (c.optionsEndAtFirstWord && !out.given.words.empty())) {
      out.given.words.push_back(a);
      continue;
    }
    const Option* option = findOption(c.options, a);
    if (!option) {
      std::string owners;
      for (const Command& other : kCommands)
        if (findOption(other.options, a)) owners += std::string(owners.empty() ? "" : ", ") + other.name;
      error = std::string(c.name) + ": unknown option " + a +
              (owners.empty() ? std::string() : " (an option of " + owners + ")");
      return false;
    }
    // A repeated flag collapses into the set. A repeated value option keeps its last value.
    if (!option->value) {
      out.given.flags.insert(a);
    } else if (i + 1 >= args.size()) {
      error = a + " needs a " + option->value;
      return false;
    } else {
      // The next word is taken whatever it is, even one starting with '-' or a "--".
      out.given.values[a] = args[++i];
    }
  }
  // Checked only after the whole line has been read, so an unknown option is reported before a
  // stray word.
  if (out.command && out.command->takesNoWords && !out.given.words.empty()) {
    error = std::string(out.command->name) + " takes no arguments";
    return false;
  }
  return true;
}

int Main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  // argv[0], the program name, is left out of what the parser sees.
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error)) return BadUsage(error);
  if (line.help) {
    std::cout << UsageText();
    // Help is answered before the display is chosen, so a bad --display= value does not stop it.
    return rt::exitcode::Done;
  }
  std::vector<std::string> displayWord;
  // Only an explicit --display= is passed on. Without one, chooseDisplay decides by its own rules.
  if (line.display) displayWord.push_back("--display=" + *line.display);
  const rt::DisplayChoice display = rt::chooseDisplay(displayWord);
  if (!display.error.empty()) {
    std::cerr << "zlsm: " << display.error << "\n";
    return rt::exitcode::BadUsage;
  }
  // zlsm alone opens the window when there is a screen.
  if (!line.command && display.kind == rt::DisplayKind::Screen) line.command = FindCommand("browse");
  // No command and no screen prints the usage on stderr and ends with the bad-usage status.
  if (!line.command) {
    std::cerr << UsageText();
    return rt::exitcode::BadUsage;
  }
  const Command& command = *line.command;
  if (command.onScreen && display.kind != rt::DisplayKind::Screen) {
    std::cerr << "zlsm: " << command.name
              << " needs a screen, and there is none (set DISPLAY or WAYLAND_DISPLAY, or run it "
                 "with --display=screen on a desktop)\n";
    return rt::exitcode::BadUsage;
  }

  // A job stopped while it starts (the libraries starting, the data folder
  // looked at) ends as one stopped later: status 130, saying so.
  if (!command.onScreen) Staging::catchEarlyInterrupts();

  // Paths on the command line are taken relative to the folder zlsm was
  // started in; the commands then run in the data folder.
  Context context;
  context.start = fs::current_path();
  // The path is made absolute before the current folder changes below, so a relative --data is
  // read from the starting folder.
  context.dataDir = line.dataDir ? fs::absolute(*line.dataDir) : defaultDataDir();
  context.display = display.kind;
  context.argc = &argc;
  context.argv = argv;
  // The programs name the data folder's files through the folder's name (in
  // the ANSI code page): one the code page cannot hold would lead to another
  // folder, or none. Refused before anything is made.
  if (std::string why; runtimeName(context.dataDir, &why).empty()) {
    std::cerr << "zlsm: the data folder " << context.dataDir.string() << ": " << why << "\n";
    return rt::exitcode::FileFailed;
  }
  std::error_code ec;
  // For a read-only command, a missing folder ends with status 0, prints nothing and creates
  // nothing. An error while testing the folder ends the same way.
  if (command.onlyReads && !fs::is_directory(context.dataDir, ec)) return rt::exitcode::Done;
  fs::create_directories(context.dataDir, ec);
  // Both calls share `ec`, so it holds the outcome of the change of folder. That change also fails
  // when the folder could not be made.
  fs::current_path(context.dataDir, ec);
  if (ec) {
    std::cerr << "zlsm: cannot use the data folder " << context.dataDir.string() << ": " << ec.message() << "\n";
    return rt::exitcode::FileFailed;
  }
  // The browse command starts the screen and the libraries itself, so it returns before the batch
  // setup below.
  if (command.onScreen) return command.run(line.given, context);

  // Boxes go to the terminal, with the progress of long processes (jobdisplay.h).
  rt::setDisplay(std::make_shared<JobDisplay>(command.name));
  Staging::catchUncaught();
  // The libraries stay started until Main returns, so they shut down after the command's status is
  // known.
  Libraries libraries;
  FillHostGlobals();
  return command.run(line.given, context);
}

}  // namespace zlsm
