// zlsm: the string manager's host program. It is linked against the three
// libraries, so the dynamic loader loads them in dependency order (zlsmf,
// then zlsmp, then zlsmb), and it starts them explicitly in that order and
// shuts them down in reverse; the host uses their globals and files directly.
//
//   zlsm [--data DIR] import [--strings] [--hot-keys] [--pictures] --into TARGET SOURCE...
//   zlsm [--data DIR] labels add KEYWORD TYPE | labels remove KEYWORD | labels list
//   zlsm [--data DIR] [--display=screen|headless] browse   (also `zlsm` alone on a screen)
//   zlsm --help
//
// The data folder holds the string manager's CTL, CODES and LABELS files and
// the import's trace files; it is the current folder while a command runs
// (paths on the command line are resolved before). Default:
// $XDG_DATA_HOME/zl/zlsm, else ~/.local/share/zl/zlsm.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "strman/data/zlsmf.h"
#include "library/builtin_tables.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/classlib/procedure.h"
#include "platform/qt/pdfoutput.h"
#include "platform/qt/screen.h"
#include "platform/ui/display.h"
#include "platform/ui/thread.h"
#include "strman/browse/zlsmb.h"
#include "strman/host/filefaults.h"
#include "strman/host/frame.h"
#include "strman/host/hostglobals.h"
#include "strman/host/jobdisplay.h"
#include "strman/host/jobs.h"
#include "strman/host/names.h"
#include "strman/host/staging.h"
#include "strman/process/importsource.h"
#include "strman/process/zlsmp.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  zlsm [--data DIR] import [--strings] [--hot-keys] [--pictures] --into TARGET SOURCE...\n"
    "  zlsm [--data DIR] labels add KEYWORD TYPE\n"
    "  zlsm [--data DIR] labels remove KEYWORD\n"
    "  zlsm [--data DIR] labels list\n"
    "%JOBS%"
    "  zlsm [--data DIR] [--display=screen|headless] browse\n"
    "  zlsm --help\n"
    "\n"
    "import   collects the translatable texts of each SOURCE (a source file of the 4GL) into\n"
    "         TARGET, a language translation file (created when missing); with --strings\n"
    "         TARGET is a string translation file. --hot-keys splits the hot key ('&') off the\n"
    "         texts of buttons, prompts and menus; --pictures also collects picture entries.\n"
    "         Prints, per source, the lines read and the entries added.\n"
    "labels   keeps the import's own keywords in the data folder: add KEYWORD with the entry\n"
    "         TYPE of its texts (String, Text, Message, ToolTip, Menu, MenuItem, WinTitle,\n"
    "         HelpItem, LBoxFmt, Picture), remove a keyword (built-in ones too), list them.\n"
    "%JOBSHELP%"
    "browse   opens the string manager's window on the screen: projects, language files,\n"
    "         labels, the dictionary, language codes, setup and the translation file wizard.\n"
    "         Also what zlsm alone does when a screen is present. --display chooses the\n"
    "         display (default: the screen when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is\n"
    "         set; also the setting ZL_DISPLAY).\n"
    "--data   the data folder (default $XDG_DATA_HOME/zl/zlsm, else ~/.local/share/zl/zlsm).\n"
    "\n"
    "Exit status: 0 done, 1 bad usage, 2 a source or target could not be read or written,\n"
    "3 a file is not of the kind asked for, 4 the source of a conversion is empty (nothing\n"
    "was created), 5 a file is busy, 6 a file is damaged, 7 a file\n"
    "holds an unfinished write this user may not undo, 130 interrupted (Ctrl-C; the files\n"
    "being written are left as they were).\n";

// The usage with the batch jobs' lines (jobs.h) in place.
std::string usageText() {
  std::string u = kUsage;
  u.replace(u.find("%JOBS%"), 6, zlsm::JobsUsage);
  u.replace(u.find("%JOBSHELP%"), 10, zlsm::JobsHelp);
  return u;
}

// The folder zlsm was started in: paths on the command line are relative to it.
fs::path startDir;

fs::path fromStart(const std::string& arg) { return (startDir / arg).lexically_normal(); }

fs::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "zl" / "zlsm";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "zl" / "zlsm";
  return fs::current_path() / ".zlsm";
}

// A path from the command line as the runtime's name for it (names.h).
std::string runtimeName(const std::string& arg, std::string* why = nullptr) {
  return zlsm::runtimeName(fromStart(arg), why);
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
};

int runImport(const std::vector<std::string>& args) {
  std::uint8_t mode = 1;
  bool hotKeys = false, pictures = false;
  std::string target;
  std::vector<std::string> sources;
  bool ended = false;  // after "--" every word is a SOURCE
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (ended) sources.push_back(a);
    else if (a == "--") ended = true;
    else if (a == "--strings") mode = 2;
    else if (a == "--hot-keys") hotKeys = true;
    else if (a == "--pictures") pictures = true;
    else if (a == "--into" && i + 1 < args.size()) target = args[++i];
    else if (a.rfind("--", 0) == 0) {
      std::cerr << "zlsm: unknown option " << a << "\n" << usageText();
      return 1;
    } else sources.push_back(a);
  }
  if (target.empty() || sources.empty()) {
    std::cerr << "zlsm: import needs --into TARGET and at least one SOURCE\n" << usageText();
    return 1;
  }
  const std::string& targetArg = target;
  if (std::string why; runtimeName(target, &why).empty()) {
    std::cerr << "zlsm: " << target << ": " << why << "\n";
    return 2;
  }
  // The import writes into a copy of the target, put in place at the end:
  // interrupted, it leaves the target as it was (staging.h).
  zlsm::Staging staging;
  std::string stageError;
  const fs::path scratch = staging.stage(fromStart(target), true, stageError);
  // (stage() refuses a scratch file the runtime cannot name.)
  const std::string targetName = scratch.empty() ? std::string() : zlsm::runtimeName(scratch);
  if (targetName.empty()) {
    std::cerr << "zlsm: " << target << ": " << stageError << "\n";
    return staging.failedStatus();
  }
  struct Source {
    std::string arg, name, why;
  };
  std::vector<Source> list;
  for (const std::string& s : sources) {
    Source one{s, "", ""};
    one.name = runtimeName(s, &one.why);
    list.push_back(one);
  }

  // The sources are looked at first: when none can be read, the target is
  // not touched (a missing one is not created empty).
  int status = 0;
  std::vector<Source> readableList;
  for (const Source& s : list) {
    std::error_code ec;
    const fs::path p = fromStart(s.arg);
    if (s.name.empty()) {
      std::cerr << "zlsm: " << s.arg << ": " << s.why << "\n";
      status = 2;
    } else if (!fs::is_regular_file(p, ec)) {
      std::cerr << "zlsm: cannot read " << s.arg << ": " << (fs::exists(p, ec) ? "not a file" : "no such file") << "\n";
      status = 2;
    } else if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
      std::fclose(f);
      readableList.push_back(s);
    } else {
      std::cerr << "zlsm: cannot read " << s.arg << ": " << (errno == EACCES ? "permission denied" : std::strerror(errno))
                << "\n";
      status = 2;
    }
  }
  if (readableList.empty()) {
    std::cerr << "zlsm: nothing imported into " << targetArg << ": no source could be read\n";
    return 2;
  }

  bool targetOpened = false, writeFailed = false;
  long read = 0, added = 0;
  rt::runProgram([&] {
    if (mode == 1) zl::G_LANGFILE = targetName;
    else zl::G_STRINGS = targetName;
    zl::G_EXTRACTHOTKEYS = hotKeys ? 1 : 0;
    zl::G_ISBATCH = 1;
    // The data files and the target stay open for the whole run, so that
    // each source's import finds them open instead of opening them again.
    cl::RelationManager* targetFile = mode == 1 ? zl::RELATE_LANGFILE : zl::RELATE_STRINGS;
    cl::RelationManager* held[] = {zl::RELATE_CTL, zl::RELATE_CODES, zl::RELATE_LABELS, targetFile};
    std::size_t opened = 0;
    zlsm::FileProblem problem;
    for (cl::RelationManager* r : held) {
      if (r->Open() != cl::Level::Benign) {
        problem = zlsm::fileProblem(mode == 1 ? "a language translation file" : "a string translation file");
        break;
      }
      ++opened;
    }
    struct Closer {
      cl::RelationManager** files;
      std::size_t& count;
      ~Closer() {
        while (count > 0) files[--count]->Close();
      }
    } closer{held, opened};
    if (opened < std::size(held)) {
      if (opened < 3) {
        const zlsm::FileProblem data = zlsm::fileProblem();
        std::cerr << "zlsm: nothing imported: the data folder's files could not be opened (" << data.why << ")\n";
        status = data.status;
      } else {
        std::cerr << "zlsm: nothing imported: " << targetArg << ": " << problem.why << "\n";
        status = problem.status;
      }
      return;
    }
    targetOpened = true;
    // The sources share their transactions (importsource.h): the target is
    // the staged copy, which only a finished import puts in place.
    rt::File& targetData = mode == 1 ? static_cast<rt::File&>(zl::LANGFILE) : static_cast<rt::File&>(zl::STRINGS);
    // Its commits need not sync the disk: the staging syncs the finished
    // file before it takes the target's place, and a run that does not
    // finish never puts it there.
    struct Scratch {
      rt::File& file;
      explicit Scratch(rt::File& f) : file(f) { file.setScratch(true); }
      ~Scratch() { file.setScratch(false); }
    } scratchTarget(targetData);
    zl::ImportBatch batch(targetData);
    auto targetFailure = [&] {
      std::string why = rt::clip(rt::errorText());
      if (why.empty()) why = rt::clip(rt::errorTextOf(rt::errorCode() ? rt::errorCode() : rt::FileSystemErr));
      for (std::size_t at; (at = why.find(targetName)) != std::string::npos;) why.replace(at, targetName.size(), targetArg);
      std::cerr << "zlsm: nothing imported: " << targetArg << ": " << rt::toUtf8(why) << "\n";
      status = 2;
      writeFailed = true;
    };
    if (!batch.start()) {
      targetFailure();
      return;
    }
    for (const Source& s : readableList) {
      // The project in this thread's record buffer carries the picture flag.
      zl::PROJECTS.clear();
      zl::PRO.FLAGS = pictures ? 0x20 : 0;
      zl::G_SOU = s.name;
      zl::PRO_ImportSource(mode);
      const zl::ImportReport& r = zl::LastImport();
      if (!r.opened || r.writeFailed()) {
        // Said of the target, not of the scratch file standing for it.
        std::string why = !r.message.empty() ? r.message
                          : r.error           ? rt::clip(rt::errorTextOf(r.error))
                                              : targetArg + " or the source could not be opened";
        for (std::size_t at; (at = why.find(targetName)) != std::string::npos;) why.replace(at, targetName.size(), targetArg);
        std::cerr << "zlsm: " << s.arg << ": nothing imported: " << rt::toUtf8(why) << "\n";
        status = 2;
        writeFailed = r.writeFailed();
        break;  // the target is unusable for the other sources as well
      }
      std::cout << s.arg << ": " << r.lines << " lines read, " << r.added << " entries added\n";
      ++read;
      added += r.added;
    }
    if (!writeFailed && !batch.finish()) targetFailure();
  });
  zlsm::sayLinkedLogs({"VQSM.LOG", "ZLSM.LOG"});
  if (!targetOpened) return status;
  if (writeFailed) {
    // Entries of the sources before are not kept either: the target is
    // left as it was, and nothing claims to have been added.
    std::cerr << "zlsm: " << target << " was left as it was\n";
    return 2;
  }
  if (!staging.commit(stageError)) {
    std::cerr << "zlsm: " << target << ": " << stageError << "\n";
    return 2;
  }
  std::cout << "import: " << read << " of " << list.size() << " sources read, " << added << " entries added to "
            << target << "\n";
  return status;
}

int runLabels(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << usageText();
    return 1;
  }
  const std::string& what = args[0];
  std::string keyword, type;
  if (what == "add" && args.size() == 3) {
    keyword = args[1];
    // A keyword is one word of the source: blank or with a line break it
    // could never match, and would only clutter the list.
    bool bad = rt::isBlank(keyword);
    for (unsigned char c : keyword) bad = bad || c < 0x20 || c == 0x7F;
    if (bad) {
      std::cerr << "zlsm: a keyword must be one word without control characters\n";
      return 1;
    }
    for (const zl::EntryTypeRow& row : zl::parseTypeTable(std::string_view(
             reinterpret_cast<const char*>(zl::kTypeTable.data()), zl::kTypeTable.size())))
      if (rt::upper(rt::clip(row.name)) == rt::upper(args[2])) type = rt::clip(row.name);
    if (type.empty()) {
      std::cerr << "zlsm: unknown entry type " << args[2] << "\n";
      return 1;
    }
  } else if (what == "remove" && args.size() == 2) {
    keyword = args[1];
  } else if (!(what == "list" && args.size() == 1)) {
    std::cerr << usageText();
    return 1;
  }
  if (!keyword.empty() && (keyword.size() > 80 || keyword.find_first_of(" \t'(),") != std::string::npos)) {
    std::cerr << "zlsm: not a keyword: " << keyword << "\n";
    return 1;
  }
  // Kept in the ANSI code page: with a '?' for a character it cannot hold,
  // it would be another keyword.
  if (rt::toUtf8(rt::fromUtf8(keyword)) != keyword) {
    std::cerr << "zlsm: " << keyword << ": the keyword has characters the ANSI code page cannot hold\n";
    return 1;
  }
  int status = 0;
  rt::runProgram([&] {
    if (zl::RELATE_LABELS->Open() != cl::Level::Benign) {
      status = 2;
      return;
    }
    if (what == "list") {
      zl::LABELS.set(zl::LAB.KLABEL);
      while (zl::LABELS.next()) {
        const bool removes = (static_cast<std::uint32_t>(zl::LAB.FLAGS) & 1u) != 0;
        std::cout << rt::toUtf8(zl::LAB.LABEL.clip()) << "\t"
                  << (removes ? std::string("remove") : "add\t" + rt::toUtf8(zl::LAB.TYPE.clip())) << "\n";
      }
    } else {
      // One record per keyword: add and remove replace what it had.
      zl::LABELS.clear();
      zl::LAB.LABEL = rt::upper(rt::fromUtf8(keyword));
      const bool found = zl::LABELS.get(zl::LAB.KLABEL);
      zl::LAB.LABEL = rt::upper(rt::fromUtf8(keyword));
      zl::LAB.FLAGS = what == "remove" ? 1 : 0;
      zl::LAB.TYPE = type;
      const int rv = found ? zl::ACCESS_LABELS->Update() : zl::ACCESS_LABELS->Insert();
      if (rv != cl::Level::Benign) status = 2;
    }
    zl::RELATE_LABELS->Close();
  });
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  // From "--" on the words are the command's, never options of zlsm's own
  // (a file may be named "--help"); the command itself reads the "--".
  std::vector<std::string> tail;
  fs::path dataDir = defaultDataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--" && !args.empty()) {
      tail.assign(argv + i, argv + argc);
      break;
    }
    if (a == "--help" || a == "-h") {
      std::cout << usageText();
      return 0;
    }
    if (a == "--data") {
      if (i + 1 >= argc) {
        std::cerr << "zlsm: --data needs a folder\n" << usageText();
        return 1;
      }
      dataDir = fs::absolute(argv[++i]);
    } else {
      args.push_back(a);
    }
  }
  // The display option may stand anywhere; `run` reads it again itself.
  std::vector<std::string> jobArgs = args;
  const rt::DisplayChoice display = rt::chooseDisplay(args);
  if (!display.error.empty()) {
    std::cerr << "zlsm: " << display.error << "\n";
    return 1;
  }
  if (args.empty() && display.kind == rt::DisplayKind::Screen) args.push_back("browse");
  if (args.empty()) {
    std::cerr << usageText();
    return 1;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (auto at = std::find(jobArgs.begin(), jobArgs.end(), command); at != jobArgs.end()) jobArgs.erase(at);
  args.insert(args.end(), tail.begin(), tail.end());
  jobArgs.insert(jobArgs.end(), tail.begin(), tail.end());
  if (command != "import" && command != "labels" && command != "browse" && !zlsm::IsJob(command)) {
    std::cerr << "zlsm: unknown command " << command << "\n" << usageText();
    return 1;
  }
  if (command == "browse") {
    if (!args.empty()) {
      std::cerr << "zlsm: browse takes no arguments\n" << usageText();
      return 1;
    }
    if (display.kind != rt::DisplayKind::Screen) {
      std::cerr << "zlsm: browse needs a screen, and there is none (set DISPLAY or WAYLAND_DISPLAY, or run it "
                   "with --display=screen on a desktop)\n";
      return 1;
    }
  }

  // Paths on the command line are taken relative to the folder zlsm was
  // started in; the commands then run in the data folder.
  startDir = fs::current_path();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  fs::current_path(dataDir, ec);
  if (ec) {
    std::cerr << "zlsm: cannot use the data folder " << dataDir.string() << ": " << ec.message() << "\n";
    return 2;
  }

  if (command == "browse") {
    // The frame is given the data folder by name.
    std::string why;
    const std::string folder = zlsm::runtimeName(dataDir, &why);
    if (folder.empty()) {
      std::cerr << "zlsm: the data folder " << dataDir.string() << ": " << why << "\n";
      return 2;
    }
    if (!rt::qt::startScreen(argc, argv, "zlsm", &why)) {
      std::cerr << "zlsm: cannot use the screen: " << why << "\n";
      return 1;
    }
    rt::qt::usePaperReports();
    Libraries libraries;
    zlsm::FillHostGlobals();
    cl::ProgramManagers host;
    return rt::runProgram([&] { zlsm::StringManagerFrame(host, folder); });
  }

  // Boxes go to the terminal, with the progress of long processes (jobdisplay.h).
  rt::setDisplay(std::make_shared<zlsm::JobDisplay>(command));
  zlsm::Staging::catchUncaught();
  Libraries libraries;
  zlsm::FillHostGlobals();
  if (zlsm::IsJob(command)) return zlsm::RunJob(command, jobArgs, startDir);
  return command == "import" ? runImport(args) : runLabels(args);
}
