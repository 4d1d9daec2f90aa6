// zlsm's commands (jobs.h).
#include "strman/host/jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "library/builtin_tables.h"
#include "platform/classlib/levels.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/exitstatus.h"
#include "platform/core/faults.h"
#include "platform/core/paths.h"
#include "platform/core/replace.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/journal.h"
#include "platform/os/locale.h"
#include "platform/os/locale_table.h"
#include "platform/qt/screen.h"
#include "platform/ui/display.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/host/filefaults.h"
#include "strman/host/jobdisplay.h"
#include "strman/host/names.h"
#include "strman/host/procedures.h"
#include "strman/host/staging.h"
#include "strman/process/convert.h"
#include "strman/process/converters.h"
#include "strman/process/copylangfile.h"
#include "strman/process/filelist.h"
#include "strman/process/importsource.h"
#include "strman/process/pictures.h"
#include "strman/process/zlsmp.h"
#include "strman/util/forms.h"

namespace fs = std::filesystem;

namespace zlsm {

namespace {

// ---- what every job needs ----------------------------------------------------

struct Arg {
  std::string given;  // as on the command line, for messages
  fs::path path;      // absolute
  std::string name;   // the runtime's name (ANSI code page)
  std::string why;    // why it has none, when name is empty
};

// Resolves a path argument; false (with a message) when the runtime cannot
// name it (names.h).
bool resolve(const std::string& given, const fs::path& start, Arg& out) {
  out.given = given;
  out.path = (start / given).lexically_normal();
  std::string why;
  out.name = zlsm::runtimeName(out.path, &why);
  if (out.name.empty()) {
    std::cerr << "zlsm: " << given << ": " << why << "\n";
    return false;
  }
  return true;
}

// A word of the command line (a project's name, a group's, a symbol) in the
// ANSI code page; false (with a message) when the code page cannot hold it:
// with a '?' in its place it would be another name.
bool ansiWord(const std::string& what, const std::string& given, std::string& out) {
  out = rt::fromUtf8(given);
  if (rt::toUtf8(out) == given) return true;
  std::cerr << "zlsm: " << what << " " << given << ": it has characters the ANSI code page cannot hold\n";
  return false;
}

const char* kindName(zl::FileKind k) {
  switch (k) {
    case zl::FileKind::Typ: return "a language translation file (TYP)";
    case zl::FileKind::Str: return "a string translation file (STR)";
    case zl::FileKind::Trn: return "a group file (TRN)";
  }
  return "";
}

rt::FileDecl declOf(zl::FileKind k) { return k == zl::FileKind::Typ ? zl::langFileDecl() : zl::stringsDecl(); }

// Why there is no file at `path` to read, in words; empty when there is
// one. A loop of symbolic links, or a folder on the way that may not be
// searched, is said as what it is, not as a missing file.
std::string notThere(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return {};
  switch (errno) {
    case ELOOP: return "a loop of symbolic links (it leads to no file)";
    case EACCES: return "permission denied (a folder on its way may not be searched)";
    case ENAMETOOLONG: return "the name is too long";
    default: return "no such file";
  }
}

// The exit status for the last file that could not be read or staged
// (filefaults.h): what kept it from being read decides.
int readFailure = rt::exitcode::FileFailed;

// The number of entries of a data file, or of lines of a text file; -1 with
// `error` set (and readFailure) when it cannot be read as one.
long countEntries(const fs::path& path, zl::FileKind kind, std::string& error) {
  readFailure = rt::exitcode::FileFailed;
  if (std::string why = notThere(path); !why.empty()) {
    error = why;
    return -1;
  }
  if (std::string why = Staging::notRegular(path); !why.empty()) {
    error = why;
    return -1;
  }
  if (kind == zl::FileKind::Trn) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot be read";
      return -1;
    }
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  rt::File f(declOf(kind));
  f.setName(rt::FileName(runtimeName(path)));
  // A count that fails (a broken page, or keys that disagree with the
  // records) is no count: never 0 entries.
  const long n = f.open(rt::ReadOnly | rt::DenyNone) ? f.recordsChecked() : -1;
  if (rt::errorCode()) {
    const FileProblem problem = fileProblem(kindName(kind));
    error = problem.why;
    readFailure = problem.status;
    return -1;
  }
  f.close();
  return n;
}

// The cause of the failed write that stopped a job, as " (No space left on
// device)"; empty when no write failed (the job stopped for another reason,
// said before).
// Closes, last first, the first `count` of the files a job opened, however
// the job ends.
struct ClosesOpened {
  cl::RelationManager** files;
  std::size_t& count;
  ~ClosesOpened() {
    while (count > 0) files[--count]->Close();
  }
};

std::string writeCause() {
  const int err = rt::faults::firstFailure();
  return err ? std::string(" (a write failed: ") + std::strerror(err) + ")" : std::string();
}

// Why the file at `path` cannot be opened for reading, in words; empty when
// it can. (Opened for real: too many open files or too little memory say so,
// never "permission denied".)
std::string openProblem(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  switch (errno) {
    case EACCES:
    case EPERM: return "permission denied";
    case EMFILE:
    case ENFILE: return "too many open files (the limit on open files is too low)";
    case ENOMEM: return "too little memory";
    case ENOENT: return "no such file";
    case ELOOP: return "a loop of symbolic links (it leads to no file)";
    default: return std::strerror(errno);
  }
}

// How the staging counts a result of `kind` again before it goes in place.
Staging::Counter counterOf(zl::FileKind kind) {
  return [kind](const fs::path& p, std::string& error) { return countEntries(p, kind, error); };
}

// An empty data file of `kind` at `path`.
bool createEmpty(const fs::path& path, zl::FileKind kind) {
  rt::File f(declOf(kind));
  f.setName(rt::FileName(runtimeName(path)));
  return f.create();
}

long countMarked(const fs::path& path, const std::string& mark) {
  std::ifstream in(path, std::ios::binary);
  long n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(mark) != std::string::npos) ++n;
  return n;
}

int usage(const std::string& message) { return BadUsage(message); }

// ---- import and labels --------------------------------------------------------

int runImport(const Given& given, const fs::path& start) {
  const std::uint8_t mode = given.flag("--strings") ? 2 : 1;
  const bool hotKeys = given.flag("--hot-keys"), pictures = given.flag("--pictures");
  const std::string target = given.value("--into").value_or("");
  const std::vector<std::string>& sources = given.words;
  if (target.empty() || sources.empty()) return usage("import needs --into TARGET and at least one SOURCE");
  auto fromStart = [&](const std::string& arg) { return (start / arg).lexically_normal(); };
  auto runtimeName = [&](const std::string& arg, std::string* why) { return zlsm::runtimeName(fromStart(arg), why); };
  const std::string& targetArg = target;
  std::string unnamed;
  const std::string targetRuntime = runtimeName(target, &unnamed);
  if (targetRuntime.empty()) {
    std::cerr << "zlsm: " << target << ": " << unnamed << "\n";
    return rt::exitcode::FileFailed;
  }
  // A target of another kind is refused before anything is staged: opened
  // as the staged copy, the file manager's own report would name that copy.
  const std::string kindWords = mode == 1 ? "a language translation file" : "a string translation file";
  if (std::string why = zlsm::Staging::notRegular(fromStart(target)); !why.empty()) {
    std::cerr << "zlsm: nothing imported: " << targetArg << ": " << why << "; nothing was changed\n";
    return rt::exitcode::FileFailed;
  }
  // Another user's file (or link) in a shared folder is refused before it
  // is read at all: what it holds is not the job's business.
  if (std::string why = rt::notOursInASharedFolder(fromStart(target).string()); !why.empty()) {
    std::cerr << "zlsm: nothing imported: " << targetArg << ": " << why
              << "; a job writes only its own files there; nothing was changed\n";
    return rt::exitcode::FileFailed;
  }
  if (std::error_code ec; fs::exists(fromStart(target), ec)) {
    rt::File probe(declOf(mode == 1 ? zl::FileKind::Typ : zl::FileKind::Str));
    probe.setName(rt::FileName(targetRuntime));
    if (!probe.open(rt::ReadOnly | rt::DenyNone)) {
      const zlsm::FileProblem problem = zlsm::fileProblem(kindWords);
      std::cerr << "zlsm: nothing imported: " << targetArg << ": " << problem.why << "\n";
      return problem.status;
    }
    probe.close();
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
  const zl::FileKind targetKind = mode == 1 ? zl::FileKind::Typ : zl::FileKind::Str;
  // What it held once this job had it: the result must hold that and the entries added.
  long before = 0;
  if (staging.existed()) {
    before = countEntries(scratch, targetKind, stageError);
    if (before < 0) {
      std::cerr << "zlsm: nothing imported: " << targetArg << ": " << stageError << "\n";
      return readFailure;
    }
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

  // Why a source cannot be read, in words (empty when it can).
  auto unreadable = [&](const fs::path& p) -> std::string {
    if (std::string why = notThere(p); !why.empty()) return why;
    if (std::string why = zlsm::Staging::notRegular(p); !why.empty()) return why;
    return openProblem(p);
  };
  // The sources are looked at first: when none can be read, the target is
  // not touched (a missing one is not created empty).
  int status = rt::exitcode::Done;
  std::vector<Source> readableList;
  // A source that is no text (a data file given by mistake) is refused as
  // the import itself refuses it (zl::NotASourceText): status 3.
  auto notText = [&](const Source& s, const std::string& why) {
    std::cerr << "zlsm: " << s.arg << ": " << why << "; nothing imported from it\n";
    status = rt::exitcode::WrongKind;
  };
  for (const Source& s : list) {
    if (s.name.empty()) {
      std::cerr << "zlsm: " << s.arg << ": " << s.why << "\n";
      status = rt::exitcode::FileFailed;
    } else if (const std::string why = unreadable(fromStart(s.arg)); !why.empty()) {
      std::cerr << "zlsm: cannot read " << s.arg << ": " << why << "\n";
      status = rt::exitcode::FileFailed;
    } else if (const std::string kind = zl::NotASourceText(fromStart(s.arg)); !kind.empty()) {
      notText(s, kind);
    } else {
      readableList.push_back(s);
    }
  }
  if (readableList.empty()) {
    std::cerr << "zlsm: nothing imported into " << targetArg << ": no source could be read\n";
    return status;
  }

  bool targetOpened = false, writeFailed = false;
  long read = 0, added = 0;
  rt::runProgram([&] {
    if (mode == 1)
      zl::G_LANGFILE = targetName;
    else
      zl::G_STRINGS = targetName;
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
        problem = zlsm::fileProblem(kindWords);
        break;
      }
      ++opened;
    }
    ClosesOpened closer{held, opened};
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
      for (std::size_t at; (at = why.find(targetName)) != std::string::npos;)
        why.replace(at, targetName.size(), targetArg);
      std::cerr << "zlsm: nothing imported: " << targetArg << ": " << rt::toUtf8(why) << "\n";
      status = rt::exitcode::FileFailed;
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
      if (!r.notText.empty()) {
        notText(s, r.notText);  // it changed since it was looked at
        continue;
      }
      if (r.sourceUnread &&
          (r.error == rt::FileNotFoundErr || r.error == rt::PathNotFoundErr || r.error == rt::AccessDeniedErr)) {
        // It went (or turned unreadable) since the sources were looked at:
        // said as any source that cannot be read, and the others go on.
        // (Too few descriptors or too little memory stop the job below: the
        // sources after it would fare no better.)
        std::string why = unreadable(fromStart(s.arg));
        if (why.empty())
          why = r.error == rt::FileNotFoundErr   ? "no such file"
                : r.error == rt::AccessDeniedErr ? "permission denied"
                                                 : rt::toUtf8(rt::clip(rt::errorTextOf(r.error)));
        std::cerr << "zlsm: cannot read " << s.arg << ": " << why << "\n";
        status = rt::exitcode::FileFailed;
        continue;
      }
      if (!r.opened || r.writeFailed()) {
        // Said of the target, not of the scratch file standing for it.
        std::string why = !r.message.empty() ? r.message
                          : r.error          ? rt::clip(rt::errorTextOf(r.error))
                                             : targetArg + " or the source could not be opened";
        for (std::size_t at; (at = why.find(targetName)) != std::string::npos;)
          why.replace(at, targetName.size(), targetArg);
        std::cerr << "zlsm: " << s.arg << ": nothing imported: " << rt::toUtf8(why) << "\n";
        status = rt::exitcode::FileFailed;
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
    std::cerr << "zlsm: " << target << " was left as it was" << writeCause() << "\n";
    return rt::exitcode::FileFailed;
  }
  if (read == 0) {
    // Every source went before its turn: as when none could be read at the
    // start, the target is not touched.
    std::cerr << "zlsm: nothing imported into " << targetArg << ": no source could be read\n";
    return status == rt::exitcode::Done ? rt::exitcode::FileFailed : status;
  }
  staging.expect(scratch, before + added, counterOf(targetKind));
  if (!staging.commit(stageError)) {
    std::cerr << "zlsm: " << stageError << "\n";
    return rt::exitcode::FileFailed;
  }
  std::cout << "import: " << read << " of " << list.size() << " sources read, " << added << " entries added to "
            << target << "\n";
  return status;
}

int runLabels(const Given& given) {
  const std::vector<std::string>& args = given.words;
  if (args.empty()) return usage("labels needs add KEYWORD TYPE, remove KEYWORD or list");
  const std::string& what = args[0];
  std::string keyword, type;
  if (what == "add" && args.size() == 3) {
    keyword = args[1];
    // A keyword is one word of the source: blank or with a line break it
    // could never match, and would only clutter the list.
    if (rt::isBlank(keyword) || rt::hasControlCharacter(keyword)) {
      std::cerr << "zlsm: a keyword must be one word without control characters\n";
      return rt::exitcode::BadUsage;
    }
    for (const zl::EntryTypeRow& row : zl::parseTypeTable(
             std::string_view(reinterpret_cast<const char*>(zl::kTypeTable.data()), zl::kTypeTable.size())))
      if (rt::upper(rt::clip(row.name)) == rt::upper(args[2])) type = rt::clip(row.name);
    if (type.empty()) {
      std::cerr << "zlsm: unknown entry type " << args[2] << "\n";
      return rt::exitcode::BadUsage;
    }
  } else if (what == "remove" && args.size() == 2) {
    keyword = args[1];
  } else if (!(what == "list" && args.size() == 1)) {
    return usage("labels needs add KEYWORD TYPE, remove KEYWORD or list");
  }
  if (!keyword.empty() && (keyword.size() > 80 || keyword.find_first_of(" \t'(),") != std::string::npos)) {
    std::cerr << "zlsm: not a keyword: " << keyword << "\n";
    return rt::exitcode::BadUsage;
  }
  // Kept in the ANSI code page: with a '?' for a character it cannot hold,
  // it would be another keyword.
  if (rt::toUtf8(rt::fromUtf8(keyword)) != keyword) {
    std::cerr << "zlsm: " << keyword << ": the keyword has characters the ANSI code page cannot hold\n";
    return rt::exitcode::BadUsage;
  }
  int status = rt::exitcode::Done;
  std::string refused;  // a file beside LABELS that is not its own, named
  // The keyword records are written in place, by one transaction: Ctrl-C
  // and SIGTERM wait for it (a stopped one would leave its journal).
  Staging::Uninterrupted whole;
  rt::runProgram([&] {
    if (zl::RELATE_LABELS->Open() != cl::Level::Benign) {
      status = rt::exitcode::FileFailed;
      refused = rt::refusedSideFile();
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
      if (rv != cl::Level::Benign) {
        status = rt::exitcode::FileFailed;
        refused = rt::refusedSideFile();
      }
    }
    zl::RELATE_LABELS->Close();
  });
  if (status == rt::exitcode::Done) whole.done();
  if (!refused.empty()) std::cerr << "zlsm: labels: the labels file: " << refused << "\n";
  // (One record, written in one transaction: a failed write leaves the file as it was.)
  if (status != rt::exitcode::Done && what != "list")
    std::cerr << "zlsm: labels: " << keyword << " was not " << (what == "add" ? "added" : "removed") << writeCause()
              << "; the keyword records were left as they were\n";
  return status;
}

// ---- names that fit a record field ------------------------------------------------

// The project build, the TLF import and the copy take their files from the
// project's and the file list's records, whose names hold 64 characters.
// A longer path is handed over as a link in a private folder of the job's
// own under the temporary folder (Staging::makeTempFolder), named as the
// file is. That folder is named to the runtime through the descriptor the
// job holds on it, /proc/self/fd/N, so that its name is short whatever the
// temporary folder's is; the folder goes at the end, and with the job when
// it is interrupted.
class ShortNames {
 public:
  ShortNames() = default;
  ~ShortNames() {
    if (handle_ >= 0) ::close(handle_);
    if (!dir_.empty()) Staging::removeTempFolder(dir_.string());
  }
  ShortNames(const ShortNames&) = delete;
  ShortNames& operator=(const ShortNames&) = delete;

  // A runtime name of at most `width` characters for `path`; empty, with
  // `why` set, when there is none.
  std::string name(const fs::path& path, std::string& why, std::size_t width = 64) {
    const std::string direct = runtimeName(path, &why, static_cast<std::size_t>(-1));
    if (direct.empty()) return direct;  // no shorter name can hold it either
    if (direct.size() <= width) return direct;
    why = "path longer than " + std::to_string(width) + " characters";
    if (!folder()) {
      why += " (and the temporary folder, where a shorter name is made, cannot be used: " + folderWhy_ + ")";
      return std::string();
    }
    // A file of the private folder itself goes by the folder's short name.
    if (const fs::path rel = path.lexically_relative(dir_); !rel.empty() && *rel.begin() != "..") {
      if (std::string n = runtimeName(handed_ / rel, nullptr, width); !n.empty()) return n;
    }
    const std::string sub = std::to_string(next_++);
    std::error_code ec;
    fs::create_directory(dir_ / sub, ec);
    // Named as the file is where that fits; else as much of the name's
    // beginning as fits, with its extension (the runtime tells kinds of file
    // by it), so that the import's logs still show which file it was.
    std::string leaf = path.filename().string();
    if (runtimeName(handed_ / sub / leaf, nullptr, width).empty()) {
      const std::string ext = rt::fromUtf8(path.extension().string());
      const std::string stem = rt::fromUtf8(path.stem().string());
      const std::size_t used = rt::fromUtf8((handed_ / sub).string()).size() + 1 + ext.size();
      const std::size_t room = used < width ? width - used : 0;
      leaf = rt::toUtf8(stem.substr(0, std::max<std::size_t>(room, 1)) + ext);
    }
    fs::create_symlink(path, dir_ / sub / leaf, ec);
    if (ec) {
      why += " (a link to it cannot be made in the temporary folder: " + ec.message() + ")";
      return std::string();
    }
    return runtimeName(handed_ / sub / leaf, &why, width);
  }
  // A copy of the data file at `path` as of its last commit, in the private
  // folder: a job reads its SOURCE there, so that another job writing that
  // file meanwhile (which keeps other writers out, and a job opens its
  // files for writing) neither refuses this job nor changes what it reads.
  // Empty, with `why` and `status` set, when it cannot be made.
  fs::path snapshot(const fs::path& path, std::string& why, int& status) {
    status = rt::exitcode::FileFailed;
    if (!folder()) {
      why = "the temporary folder cannot be used: " + folderWhy_;
      return {};
    }
    const fs::path sub = dir_ / std::to_string(next_++);
    std::error_code ec;
    fs::create_directory(sub, ec);
    const fs::path copy = sub / ("source" + path.extension().string());
    if (ec) {
      why = "the temporary folder cannot be written: " + ec.message();
      return {};
    }
    if (!rt::copyCommitted(path.string(), copy.string())) {
      const FileProblem problem = fileProblem();
      why = problem.why;
      status = problem.status;
      if (rt::lastFileFault() == rt::FileFault::Other && rt::errorCode() == rt::FileSystemErr)
        why = "a copy of it cannot be written in the temporary folder " + dir_.parent_path().string() + " (" +
              rt::clip(rt::errorText()) + writeCause() + "); nothing was changed";
      return {};
    }
    return copy;
  }
  // A file of the private folder (for the build's own project files).
  fs::path file(const std::string& name) { return folder() ? dir_ / name : fs::path(); }

 private:
  bool folder() {
    if (!dir_.empty()) return true;
    if (!folderWhy_.empty()) return false;
    const std::string made = Staging::makeTempFolder();
    if (made.empty()) {
      folderWhy_ = std::strerror(errno);
      return false;
    }
    dir_ = made;
    handed_ = dir_;
    // The descriptor's name, where the system gives one (/proc): it leads to
    // this folder for as long as the job holds it.
    handle_ = ::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat real {
    }, named{};
    if (handle_ >= 0) {
      const fs::path viaHandle = "/proc/self/fd/" + std::to_string(handle_);
      if (::stat(dir_.c_str(), &real) == 0 && ::stat(viaHandle.c_str(), &named) == 0 && real.st_dev == named.st_dev &&
          real.st_ino == named.st_ino)
        handed_ = viaHandle;
    }
    return true;
  }
  fs::path dir_;     // the folder
  fs::path handed_;  // the name it is handed over by: /proc/self/fd/N, else its own
  int handle_ = -1;  // the descriptor held on it
  std::string folderWhy_;
  int next_ = 0;
};

// ---- convert -------------------------------------------------------------------

int runConvert(const Given& given, const fs::path& start) {
  const std::vector<std::string>& words = given.words;
  const std::optional<std::string> group = given.value("--group"), language = given.value("--language"),
                                   dictionary = given.value("--dictionary");
  const bool pairs = given.flag("--pairs"), removeDuplicates = given.flag("--remove-duplicates");
  if (words.size() != 3) return usage("convert needs CONVERSION SOURCE TARGET");
  const zl::ConversionInfo* c = zl::FindConversion(words[0]);
  if (!c) {
    std::size_t n = 0;
    const zl::ConversionInfo* all = zl::Conversions(n);
    std::string names;
    for (std::size_t i = 0; i < n; ++i) names += std::string(i ? ", " : "") + all[i].name;
    return usage("unknown conversion " + words[0] + " (one of " + names + ")");
  }
  const std::string name = c->name;
  const bool toGroup = c->target == zl::FileKind::Trn && c->source != zl::FileKind::Trn;
  const bool fromGroup = c->source == zl::FileKind::Trn;
  const bool translate = c->id == zl::Conversion::TrnToTrn;
  if (group && !toGroup) return usage("--group is for typ-to-trn and str-to-trn");
  if (group)
    if (const std::string why = zl::GroupNameProblem(*group); !why.empty()) return usage("--group: " + why);
  if (pairs && !fromGroup) return usage("--pairs is for trn-to-typ, trn-to-str and trn-to-trn");
  if ((language || dictionary) && !translate) return usage("--language and --dictionary are for trn-to-trn");
  if (translate && (!language || !dictionary)) return usage("trn-to-trn needs --language CODE and --dictionary FILE");
  if (language && (language->empty() || language->size() > 3 || language->find(' ') != std::string::npos ||
                   !zl::PlainWord(*language)))
    return usage("--language: a language CODE of up to 3 letters (such as deu)");
  if (removeDuplicates && c->id != zl::Conversion::MergeTyp) return usage("--remove-duplicates is for merge-typ");

  std::string groupName, languageCode;
  if (group && !ansiWord("--group", *group, groupName)) return rt::exitcode::BadUsage;
  if (language && !ansiWord("--language", *language, languageCode)) return rt::exitcode::BadUsage;
  Arg source, target, dict;
  if (!resolve(words[1], start, source) || !resolve(words[2], start, target)) return rt::exitcode::FileFailed;
  if (dictionary && !resolve(*dictionary, start, dict)) return rt::exitcode::FileFailed;
  std::error_code ec;
  if (source.path == target.path || (fs::exists(target.path, ec) && fs::equivalent(source.path, target.path, ec)))
    return usage("convert: SOURCE and TARGET are the same file");

  // The source is only read: one that is missing or of another kind is
  // reported and nothing is created.
  std::string error;
  long read = countEntries(source.path, c->source, error);
  if (read < 0) {
    std::cerr << "zlsm: " << source.given << ": " << error << "\n";
    return readFailure;
  }
  // An empty source is nothing to convert (the no-records error): no target
  // is created or changed.
  if (read == 0) {
    std::cerr << "zlsm: " << source.given << ": " << (fromGroup ? "the file is empty" : "it has no entries")
              << "; nothing to convert, " << target.given << " was not created or changed\n";
    return rt::exitcode::NothingToConvert;
  }
  // A group file is read for its texts: lines without any (a text that is
  // no group file) are nothing to convert either, and a data file is no
  // group file at all.
  if (fromGroup) {
    const long texts = zl::GroupFileTexts(source.path, pairs ? 2 : 1);
    if (texts < 0) {
      std::cerr << "zlsm: " << source.given << ": not " << kindName(zl::FileKind::Trn)
                << ": it holds binary data, as a data file does; nothing was changed\n";
      return rt::exitcode::WrongKind;
    }
    if (texts == 0) {
      std::cerr << "zlsm: " << source.given << ": it holds no texts (no PSTRING or EQUATE with a text"
                << (pairs ? " pair" : "") << "); nothing to convert, " << target.given
                << " was not created or changed\n";
      return rt::exitcode::NothingToConvert;
    }
  }
  if (std::string why = Staging::notRegular(target.path); !why.empty()) {
    std::cerr << "zlsm: " << target.given << ": " << why << "; nothing was changed\n";
    return rt::exitcode::FileFailed;
  }
  if (std::string why = rt::notOursInASharedFolder(target.path.string()); !why.empty()) {
    std::cerr << "zlsm: " << target.given << ": " << why
              << "; a job writes only its own files there; nothing was changed\n";
    return rt::exitcode::FileFailed;
  }
  if (fs::exists(target.path, ec) && countEntries(target.path, c->target, error) < 0) {
    std::cerr << "zlsm: " << target.given << ": " << error << "\n";
    return readFailure;
  }
  if (translate) {
    rt::File d(zl::stringManagerDictDecl());
    d.setName(rt::FileName(dict.name));
    d.setOwner([] { return rt::dictionaryPassword(); });
    if (!fs::is_regular_file(dict.path, ec)) {
      std::cerr << "zlsm: " << dict.given << ": "
                << (notThere(dict.path).empty() ? Staging::notRegular(dict.path) : notThere(dict.path)) << "\n";
      return rt::exitcode::FileFailed;
    }
    if (!d.open(rt::ReadOnly | rt::DenyNone)) {
      const FileProblem problem = fileProblem("a dictionary");
      std::cerr << "zlsm: " << dict.given << ": "
                << (problem.status == rt::exitcode::WrongKind ? std::string("not a dictionary (or not its password)")
                                                              : problem.why)
                << "\n";
      return problem.status;
    }
    d.close();
  }

  Staging staging;
  // A TYP or STR target is added to; a group file is written anew. With
  // --remove-duplicates the source is written too: the two are locked in
  // one order, so that two merges the other way round never wait for each
  // other.
  fs::path scratch, sourceScratch;
  bool targetExists = false;
  auto stageTarget = [&] {
    scratch = staging.stage(target.path, c->target != zl::FileKind::Trn, error);
    targetExists = staging.existed();
    if (scratch.empty()) std::cerr << "zlsm: " << target.given << ": " << error << "\n";
    return !scratch.empty();
  };
  auto stageSource = [&] {
    sourceScratch = staging.stage(source.path, true, error);
    if (sourceScratch.empty()) std::cerr << "zlsm: " << source.given << ": " << error << "\n";
    return !sourceScratch.empty();
  };
  const bool sourceFirst = removeDuplicates && Staging::lockOrder(source.path) < Staging::lockOrder(target.path);
  if (sourceFirst ? !stageSource() || !stageTarget() : !stageTarget() || (removeDuplicates && !stageSource()))
    return staging.failedStatus();
  // Counted now that no other job changes them.
  long before = 0;
  if (targetExists && c->target != zl::FileKind::Trn) {
    before = countEntries(scratch, c->target, error);
    if (before < 0) {
      std::cerr << "zlsm: " << target.given << ": " << error << "\n";
      return readFailure;
    }
  }
  // A data file only read is read from a copy of its own, counted there.
  ShortNames privateFolder;
  fs::path sourceCopy;
  if (!removeDuplicates && !fromGroup) {
    int status = 0;
    sourceCopy = privateFolder.snapshot(source.path, error, status);
    if (sourceCopy.empty()) {
      std::cerr << "zlsm: " << source.given << ": " << error << "\n";
      return status;
    }
  }
  if (removeDuplicates || !sourceCopy.empty()) {
    read = countEntries(removeDuplicates ? sourceScratch : sourceCopy, c->source, error);
    if (read < 0) {
      std::cerr << "zlsm: " << source.given << ": " << error << "\n";
      return readFailure;
    }
  }
  if (c->target != zl::FileKind::Trn && !targetExists && !createEmpty(scratch, c->target)) {
    std::cerr << "zlsm: " << target.given << ": cannot be created: " << rt::errorText() << writeCause() << "\n";
    return rt::exitcode::FileFailed;
  }

  auto display = std::make_shared<JobDisplay>(name);
  display->answer("Remove Duplicates", removeDuplicates ? rt::button::Yes : rt::button::No);
  display->nameAs(runtimeName(scratch), target.given);
  if (removeDuplicates) display->nameAs(runtimeName(sourceScratch), source.given);
  if (!sourceCopy.empty()) display->nameAs(runtimeName(sourceCopy), source.given);
  rt::setDisplay(display);
  int response = cl::RequestCompleted;
  if (read > 0) {
    rt::runProgram([&] {
      if (translate) zl::G_DCT = dict.name;
      zl::RunConversion(c->id,
                        removeDuplicates     ? runtimeName(sourceScratch)
                        : sourceCopy.empty() ? source.name
                                             : runtimeName(sourceCopy),
                        runtimeName(scratch), groupName, pairs ? 2 : 1, languageCode);
      response = cl::globalResponse();
    });
  }
  const int problems = display->problems();
  rt::setDisplay(nullptr);
  if (problems > 0 || response != cl::RequestCompleted) {
    std::cerr << "zlsm: " << name << ": stopped" << writeCause() << "; " << target.given << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  // What the job did, read from the scratch files before they go in place.
  long after = 0, removed = 0, untranslated = 0;
  if (c->target == zl::FileKind::Trn) {
    after = fs::exists(scratch, ec) ? countEntries(scratch, c->target, error) : 0;
    if (translate) untranslated = countMarked(scratch, "! *** Replacement not found");
  } else {
    after = countEntries(scratch, c->target, error);
  }
  if (removeDuplicates) removed = read - countEntries(sourceScratch, c->source, error);
  if (after < 0 || (removeDuplicates && removed > read)) {
    std::cerr << "zlsm: " << name << ": the result cannot be read back (" << error << "); " << target.given
              << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  staging.expect(scratch, after, counterOf(c->target));
  if (removeDuplicates) staging.expect(sourceScratch, read - removed, counterOf(c->source));
  if (!staging.commit(error)) {
    std::cerr << "zlsm: " << name << ": " << error << "\n";
    return rt::exitcode::FileFailed;
  }

  std::cout << name << ": " << read << (fromGroup ? " lines" : " entries") << " read from " << source.given << "; ";
  if (c->target == zl::FileKind::Trn) {
    std::cout << after << " lines written to " << target.given;
    if (translate) std::cout << ", " << untranslated << " without a translation";
  } else {
    std::cout << (after - before) << " added to " << target.given << ", which now holds " << after;
  }
  if (removeDuplicates) std::cout << "; " << removed << " removed from " << source.given;
  std::cout << "\n";
  return rt::exitcode::Done;
}

// Runs `job` as the program's main runtime thread on a JobDisplay; false
// when a box reported a problem or the procedure did not complete.
bool runOnDisplay(const std::shared_ptr<JobDisplay>& display, const std::function<bool()>& job) {
  rt::setDisplay(display);
  bool completed = false;
  rt::runProgram([&] { completed = job(); });
  const bool ok = completed && display->problems() == 0;
  rt::setDisplay(nullptr);
  return ok;
}

// The file a language file target stands for while a job writes it: a
// scratch copy (or, with `fresh` or when there is none, an empty file).
// Empty, with a message and readFailure set, on failure.
fs::path stageLangFile(Staging& staging, const Arg& target, bool fresh, long* before = nullptr) {
  readFailure = rt::exitcode::FileFailed;
  std::string error;
  const fs::path scratch = staging.stage(target.path, !fresh, error);
  if (scratch.empty()) {
    std::cerr << "zlsm: " << target.given << ": " << error << "\n";
    readFailure = staging.failedStatus();
    return {};
  }
  // Whether it exists, and what it holds, is asked under the lock: a job
  // that created or changed it meanwhile has put its file in place.
  const bool exists = staging.existed();
  if (before) *before = 0;
  if (exists && !fresh) {
    const long n = countEntries(scratch, zl::FileKind::Typ, error);
    if (n < 0) {
      std::cerr << "zlsm: " << target.given << ": " << error << "\n";
      return {};
    }
    if (before) *before = n;
  }
  if ((fresh || !exists) && !createEmpty(scratch, zl::FileKind::Typ)) {
    std::cerr << "zlsm: " << target.given << ": cannot be created: " << rt::errorText() << writeCause() << "\n";
    return {};
  }
  return scratch;
}

bool isTlf(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".tlf";
}

// A source that a job only reads: it must be a readable file.
bool readable(const Arg& a) {
  if (const std::string why = notThere(a.path); !why.empty()) {
    std::cerr << "zlsm: " << a.given << ": " << why << "\n";
    return false;
  }
  if (std::string why = Staging::notRegular(a.path); !why.empty()) {
    std::cerr << "zlsm: " << a.given << ": " << why << "\n";
    return false;
  }
  if (const std::string why = openProblem(a.path); !why.empty()) {
    std::cerr << "zlsm: " << a.given << ": cannot be read: " << why << "\n";
    return false;
  }
  return true;
}

// ---- build -----------------------------------------------------------------------

struct BuildFile {
  Arg file;
  bool tagged = false;
  bool source = true;  // a source file; else a typed text file
};

struct BuildProject {
  std::string name;
  bool stored = true;  // a project of the data folder (else build --into)
  Arg langFile;
  bool taggedOnly = false, clear = false, pictures = false;
  std::vector<BuildFile> files;
};

// Reads a stored project and its file list from the data folder.
bool readStoredProject(const std::string& name, BuildProject& out) {
  bool found = false;
  std::vector<std::tuple<std::string, bool, bool>> list;
  std::string langFile;
  rt::runProgram([&] {
    if (zl::RELATE_PROJECTS->Open() != cl::Level::Benign) return;
    zl::PROJECTS.clear();
    zl::PRO.PROJECT = rt::fromUtf8(name);
    if (zl::PROJECTS.get(zl::PRO.KPROJECT)) {
      found = true;
      out.name = rt::toUtf8(zl::PRO.PROJECT.clip());
      langFile = zl::PRO.RESOURCEFILENAME.clip();
      out.taggedOnly = static_cast<int>(zl::PRO.TAGGEDFILES) != 0;
      out.clear = static_cast<int>(zl::PRO.CLEARFILE) == 1;
      out.pictures = (static_cast<std::uint32_t>(zl::PRO.FLAGS) & 0x20u) != 0;
      const long id = static_cast<long>(zl::PRO.PROID);
      if (zl::RELATE_FILELIST->Open() == cl::Level::Benign) {
        zl::FILELIST.clear();
        zl::FIL.PROID = static_cast<std::int64_t>(id);
        zl::FILELIST.set(zl::FIL.KFILEIDNAME, zl::FIL.KFILEIDNAME);
        while (zl::FILELIST.next() && static_cast<long>(zl::FIL.PROID) == id)
          list.emplace_back(zl::FIL.FILENAME.clip(), static_cast<int>(zl::FIL.TAG) == 1,
                            static_cast<int>(zl::FIL.SOURCEFILE) == 1);
        zl::RELATE_FILELIST->Close();
      }
    }
    zl::RELATE_PROJECTS->Close();
  });
  if (!found) return false;
  // Stored names are the runtime's (backslashes, relative to the data folder).
  auto arg = [](const std::string& runtime) {
    Arg a;
    a.given = rt::toUtf8(runtime);
    a.path = fs::absolute(rt::toOsPath(rt::FileName(runtime)).fs()).lexically_normal();
    a.name = runtimeName(a.path, &a.why);
    return a;
  };
  out.langFile = arg(langFile);
  for (const auto& [file, tagged, source] : list) {
    if (rt::isBlank(file)) continue;  // nothing to import, nothing to note
    out.files.push_back({arg(file), tagged, source});
  }
  return true;
}

// Runs the build's walk over the file list (PRO:FileListP) on the
// project's language file `langName`, the staged copy of the target, as
// the import runs its sources: the data files and the language file stay
// open for the whole walk instead of being opened again for each file,
// and the files' entries are stored by one batch of transactions
// (importsource.h), committed about once a second and at the end, whose
// commits need not sync the disk: the staging syncs the finished file
// before it takes the target's place, and a build that does not finish
// never puts it there. The settings file is held only when a source file
// is to be imported (only the source import reads it; the walk opens no
// file it would not open otherwise). Returns the walk's response;
// `failure` says why the language file could not be written (empty when
// it could).
int walkFileList(const std::string& langName, bool importsSources, std::string& failure) {
  zl::G_LANGFILE = langName;
  cl::RelationManager* held[] = {zl::RELATE_CODES, zl::RELATE_LABELS, zl::RELATE_LANGFILE,
                                 importsSources ? zl::RELATE_CTL : nullptr};
  std::size_t opened = 0;
  ClosesOpened closer{held, opened};
  for (cl::RelationManager* r : held) {
    if (!r) break;
    // A file that cannot be opened is reported by its file manager (the
    // display counts it), as the walk's imports would report it.
    if (r->Open() != cl::Level::Benign) return cl::RequestCancelled;
    ++opened;
  }
  struct Scratch {
    rt::File& file;
    explicit Scratch(rt::File& f) : file(f) { file.setScratch(true); }
    ~Scratch() { file.setScratch(false); }
  } scratchTarget(zl::LANGFILE);
  zl::ImportBatch batch(zl::LANGFILE);
  if (!batch.start()) {
    failure = batch.failure();
    return cl::RequestCancelled;
  }
  zl::PRO_FileListP();
  const int response = cl::globalResponse();
  if (!batch.finish()) failure = batch.failure();
  return response;
}

int buildProject(const BuildProject& project, bool hotKeys) {
  if (rt::isBlank(project.langFile.name)) {
    // (A stored name under a data folder the code page cannot hold has no
    // runtime name as a whole.)
    std::cerr << "zlsm: " << project.name << ": "
              << (project.langFile.why.empty() ? "the project names no language file"
                                               : project.langFile.given + ": " + project.langFile.why)
              << "\n";
    return rt::exitcode::FileFailed;
  }
  // Every file to import must be there: a missing one is reported before
  // anything is changed.
  long toImport = 0;
  bool missing = false, sources = false;
  for (const BuildFile& f : project.files) {
    if (project.taggedOnly && !f.tagged) continue;
    ++toImport;
    sources = sources || f.source;
    if (!readable(f.file)) missing = true;
  }
  if (missing) return rt::exitcode::FileFailed;
  // The build's own name in its messages: "build NAME", or "build" alone
  // for build --into.
  const std::string job = project.stored ? "build " + project.name : std::string("build");
  // The build's log must be one it can write, before anything is changed: a
  // FIFO there would hold the job forever, a folder or a read-only file lose
  // the log at the end.
  if (const std::string why = zl::ProcessedLogProblem(); !why.empty()) {
    std::cerr << "zlsm: " << job << ": VQSMLog.txt in the data folder cannot be written: " << why << "; "
              << project.langFile.given << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  std::string error;
  long before = 0;
  Staging staging;
  ShortNames shortNames;
  const fs::path scratch = stageLangFile(staging, project.langFile, project.clear, &before);
  if (scratch.empty()) return readFailure;
  // The build works on a project of its own that stands for this one, so
  // that its names fit the records; the stored project is not changed.
  std::string why;
  const std::string langName = shortNames.name(scratch, why);
  if (langName.empty()) {
    std::cerr << "zlsm: " << project.langFile.given << ": " << why << "\n";
    return rt::exitcode::FileFailed;
  }
  const fs::path projects = shortNames.file("PROJECTS.tps"), fileList = shortNames.file("FILELIST.tps");
  if (projects.empty() || runtimeName(projects, &why).empty() || runtimeName(fileList, &why).empty()) {
    std::error_code ec;
    std::cerr << "zlsm: the temporary folder " << fs::temp_directory_path(ec).string() << ": "
              << (projects.empty() ? std::string("cannot be used") : why) << "\n";
    return rt::exitcode::FileFailed;
  }
  std::vector<std::string> names;
  for (const BuildFile& f : project.files) {
    names.push_back(shortNames.name(f.file.path, why));
    if (names.back().empty()) {
      std::cerr << "zlsm: " << f.file.given << ": " << why << "\n";
      return rt::exitcode::FileFailed;
    }
  }

  std::string writeFailure;  // why the language file could not be written
  auto display = std::make_shared<JobDisplay>(project.name);
  display->nameAs(runtimeName(scratch), project.langFile.given);
  display->nameAs(langName, project.langFile.given);
  for (std::size_t i = 0; i < project.files.size(); ++i) display->nameAs(names[i], project.files[i].file.given);
  const bool ok = runOnDisplay(display, [&] {
    const std::string savedProjects = zl::G_PROJECTS.clip(), savedFileList = zl::G_FILELIST.clip();
    zl::G_PROJECTS = runtimeName(projects);
    zl::G_FILELIST = runtimeName(fileList);
    zl::G_EXTRACTHOTKEYS = hotKeys ? 1 : 0;
    bool written = zl::RELATE_PROJECTS->Open() == cl::Level::Benign;
    if (written) {
      zl::PROJECTS.clear();
      zl::PRO.PROJECT = rt::fromUtf8(project.name);
      zl::PRO.RESOURCEFILENAME = langName;
      zl::PRO.TAGGEDFILES = project.taggedOnly ? 1 : 0;
      zl::PRO.CLEARFILE = 0;  // emptied already, in its scratch file
      zl::PRO.FLAGS = project.pictures ? 0x20 : 0;
      written = zl::ACCESS_PROJECTS->Insert() == cl::Level::Benign;
      if (written && zl::RELATE_FILELIST->Open() == cl::Level::Benign) {
        // One commit for the whole list, not one per file.
        written = zl::FILELIST.stream();
        for (std::size_t i = 0; i < project.files.size() && written; ++i) {
          zl::FILELIST.clear();
          zl::FIL.PROID = static_cast<std::int64_t>(static_cast<long>(zl::PRO.PROID));
          zl::FIL.FILENAME = names[i];
          zl::FIL.TAG = project.files[i].tagged ? 1 : 0;
          zl::FIL.SOURCEFILE = project.files[i].source ? 1 : 0;
          written = zl::ACCESS_FILELIST->Insert() == cl::Level::Benign;
        }
        written = zl::FILELIST.flush() && written;
        zl::RELATE_FILELIST->Close();
      } else {
        written = false;
      }
      zl::RELATE_PROJECTS->Close();
    }
    int response = cl::RequestCancelled;
    if (written) {
      zl::SetUnattendedForms(true);
      if (project.files.empty()) {
        response = cl::RequestCompleted;  // nothing to walk
      } else {
        response = walkFileList(langName, sources, writeFailure);
      }
      zl::SetUnattendedForms(false);
    }
    zl::G_PROJECTS = savedProjects;
    zl::G_FILELIST = savedFileList;
    return response == cl::RequestCompleted && writeFailure.empty();
  });
  sayLinkedLogs({"VQSM.LOG", "ZLSM.LOG", "VQSMLog.txt"});
  if (!ok) {
    if (!writeFailure.empty()) {
      // Said of the language file, not of the scratch file standing for it.
      for (const std::string& n : {runtimeName(scratch), langName})
        for (std::size_t at; !n.empty() && (at = writeFailure.find(n)) != std::string::npos;)
          writeFailure.replace(at, n.size(), project.langFile.given);
      std::cerr << "zlsm: " << job << ": " << project.langFile.given
                << " could not be written: " << rt::toUtf8(writeFailure) << writeCause() << "\n";
    }
    std::cerr << "zlsm: " << job << ": stopped" << (writeFailure.empty() ? writeCause() : std::string()) << "; "
              << project.langFile.given << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  const long after = countEntries(scratch, zl::FileKind::Typ, error);
  if (after < 0) {
    std::cerr << "zlsm: " << job << ": the result cannot be read back (" << error << "); " << project.langFile.given
              << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  staging.expect(scratch, after, counterOf(zl::FileKind::Typ));
  if (!staging.commit(error)) {
    std::cerr << "zlsm: " << job << ": " << error << "\n";
    return rt::exitcode::FileFailed;
  }
  std::cout << project.name << ": " << toImport << " of " << project.files.size() << " files imported into "
            << project.langFile.given << ": " << (after - before) << " entries added, it now holds " << after << "\n";
  return rt::exitcode::Done;
}

int runBuild(const Given& given, const fs::path& start) {
  const std::vector<std::string>& words = given.words;
  const std::optional<std::string> into = given.value("--into");
  const bool clear = given.flag("--clear"), pictures = given.flag("--pictures"), hotKeys = given.flag("--hot-keys");
  BuildProject project;
  if (!into) {
    if (words.size() != 1) return usage("build needs a PROJECT, or --into TARGET and the FILEs");
    if (clear || pictures) return usage("--clear and --pictures are for build --into (a stored project keeps its own)");
    if (std::string name; !ansiWord("project", words[0], name)) return rt::exitcode::FileFailed;
    if (!readStoredProject(words[0], project)) {
      std::cerr << "zlsm: no project " << words[0] << " in the data folder (zlsm projects lists them)\n";
      return rt::exitcode::FileFailed;
    }
    return buildProject(project, hotKeys);
  }
  if (words.empty()) return usage("build --into TARGET needs at least one FILE");
  project.name = "build";
  project.stored = false;
  project.clear = clear;
  project.pictures = pictures;
  if (!resolve(*into, start, project.langFile)) return rt::exitcode::FileFailed;
  for (const std::string& w : words) {
    BuildFile f;
    if (!resolve(w, start, f.file)) return rt::exitcode::FileFailed;
    f.source = !isTlf(f.file.path);
    project.files.push_back(f);
  }
  return buildProject(project, hotKeys);
}

int runProjects() {
  int status = rt::exitcode::Done;
  rt::runProgram([&] {
    // A listing makes nothing: without the project files there is nothing
    // to list, and a project without a file list has no files.
    if (!rt::exists(rt::FileName(rt::clip(zl::PROJECTS.name())))) return;
    const bool haveList = rt::exists(rt::FileName(rt::clip(zl::FILELIST.name())));
    // Each file through its own file manager: the projects' relation would
    // open (and make) the file list as well.
    if (zl::ACCESS_PROJECTS->Open() != cl::Level::Benign ||
        (haveList && zl::ACCESS_FILELIST->Open() != cl::Level::Benign)) {
      status = rt::exitcode::FileFailed;
      return;
    }
    zl::PROJECTS.set(zl::PRO.KPROJECT);
    while (zl::PROJECTS.next()) {
      long files = 0;
      const long id = static_cast<long>(zl::PRO.PROID);
      if (haveList) {
        zl::FILELIST.clear();
        zl::FIL.PROID = static_cast<std::int64_t>(id);
        zl::FILELIST.set(zl::FIL.KPROID, zl::FIL.KPROID);
        while (zl::FILELIST.next() && static_cast<long>(zl::FIL.PROID) == id) ++files;
      }
      std::cout << rt::toUtf8(zl::PRO.PROJECT.clip()) << "\t" << rt::toUtf8(zl::PRO.RESOURCEFILENAME.clip()) << "\t"
                << files << (files == 1 ? " file" : " files") << "\n";
    }
    if (haveList) zl::ACCESS_FILELIST->Close();
    zl::ACCESS_PROJECTS->Close();
  });
  if (status) std::cerr << "zlsm: the data folder's project files cannot be read\n";
  return status;
}

// ---- import-tlf --------------------------------------------------------------------

int runImportTlf(const Given& given, const fs::path& start) {
  const std::optional<std::string> into = given.value("--into");
  const std::vector<std::string>& words = given.words;
  if (!into || words.empty()) return usage("import-tlf needs --into TARGET and at least one FILE");
  Arg target;
  if (!resolve(*into, start, target)) return rt::exitcode::FileFailed;
  std::vector<Arg> files(words.size());
  bool bad = false;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!resolve(words[i], start, files[i]) || !readable(files[i])) bad = true;
  if (bad) return rt::exitcode::FileFailed;

  Staging staging;
  ShortNames shortNames;
  const fs::path scratch = stageLangFile(staging, target, false);
  if (scratch.empty()) return readFailure;
  std::string why;
  const std::string langName = shortNames.name(scratch, why);
  if (langName.empty()) {
    std::cerr << "zlsm: " << target.given << ": " << why << "\n";
    return rt::exitcode::FileFailed;
  }
  std::vector<std::string> names;
  for (const Arg& f : files) {
    names.push_back(shortNames.name(f.path, why));
    if (names.back().empty()) {
      std::cerr << "zlsm: " << f.given << ": " << why << "\n";
      return rt::exitcode::FileFailed;
    }
  }
  std::string error;
  std::vector<long> counts;
  counts.push_back(countEntries(scratch, zl::FileKind::Typ, error));
  auto display = std::make_shared<JobDisplay>("import-tlf");
  display->nameAs(runtimeName(scratch), target.given);
  display->nameAs(langName, target.given);
  for (std::size_t i = 0; i < files.size(); ++i) display->nameAs(names[i], files[i].given);
  const bool ok = runOnDisplay(display, [&] {
    for (const std::string& name : names) {
      zl::PROJECTS.clear();
      zl::PRO.RESOURCEFILENAME = langName;
      zl::FILELIST.clear();
      zl::FIL.FILENAME = name;
      zl::FIL.SOURCEFILE = 0;
      zl::PRO_SouP();
      if (cl::globalResponse() != cl::RequestCompleted || display->problems() > 0) return false;
      counts.push_back(countEntries(scratch, zl::FileKind::Typ, error));
    }
    return true;
  });
  if (!ok) {
    std::cerr << "zlsm: import-tlf: stopped" << writeCause() << "; " << target.given << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  if (counts.back() < 0) {
    std::cerr << "zlsm: import-tlf: the result cannot be read back (" << error << "); " << target.given
              << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  staging.expect(scratch, counts.back(), counterOf(zl::FileKind::Typ));
  if (!staging.commit(error)) {
    std::cerr << "zlsm: import-tlf: " << error << "\n";
    return rt::exitcode::FileFailed;
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    std::cout << files[i].given << ": " << (counts[i + 1] - counts[i]) << " entries added\n";
  std::cout << "import-tlf: " << files.size() << (files.size() == 1 ? " file" : " files") << " imported into "
            << target.given << ", which now holds " << counts.back() << "\n";
  return rt::exitcode::Done;
}

// ---- copy ----------------------------------------------------------------------------

int runCopy(const Given& given, const fs::path& start) {
  const std::vector<std::string>& args = given.words;
  if (args.size() != 2) return usage("copy needs SOURCE TARGET");
  Arg source, target;
  if (!resolve(args[0], start, source) || !resolve(args[1], start, target)) return rt::exitcode::FileFailed;
  std::error_code ec;
  if (source.path == target.path || (fs::exists(target.path, ec) && fs::equivalent(source.path, target.path, ec)))
    return usage("copy: SOURCE and TARGET are the same file (a copy over it would lose its translations)");
  std::string error;
  long read = countEntries(source.path, zl::FileKind::Typ, error);
  if (read < 0) {
    std::cerr << "zlsm: " << source.given << ": " << error << "\n";
    return readFailure;
  }
  Staging staging;
  ShortNames shortNames;
  const fs::path scratch = staging.stage(target.path, false, error);
  if (scratch.empty()) {
    std::cerr << "zlsm: " << target.given << ": " << error << "\n";
    return staging.failedStatus();
  }
  // Read from a copy of its own (see ShortNames::snapshot), counted there.
  int status = 0;
  const fs::path sourceCopy = shortNames.snapshot(source.path, error, status);
  if (sourceCopy.empty()) {
    std::cerr << "zlsm: " << source.given << ": " << error << "\n";
    return status;
  }
  read = countEntries(sourceCopy, zl::FileKind::Typ, error);
  if (read < 0) {
    std::cerr << "zlsm: " << source.given << ": " << error << "\n";
    return readFailure;
  }
  std::string why;
  const std::string sourceName = shortNames.name(sourceCopy, why);
  if (sourceName.empty()) {
    std::cerr << "zlsm: " << source.given << ": " << why << "\n";
    return rt::exitcode::FileFailed;
  }
  bool ok = true;
  if (read == 0) {
    ok = createEmpty(scratch, zl::FileKind::Typ);  // nothing to walk: an empty new file
  } else {
    auto display = std::make_shared<JobDisplay>("copy");
    display->nameAs(runtimeName(scratch), target.given);
    display->nameAs(sourceName, source.given);
    display->answer("Create New File", rt::button::OK);
    display->answerFileDialog(runtimeName(scratch));
    ok = runOnDisplay(display, [&] {
      zl::PROJECTS.clear();
      zl::PRO.RESOURCEFILENAME = sourceName;
      zl::PRO_CopyLangFile();
      return cl::globalResponse() == cl::RequestCompleted;
    });
  }
  if (!ok) {
    std::cerr << "zlsm: copy: stopped" << writeCause() << "; " << target.given << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  // Every entry of the source, each with a key of its own, is one of the copy.
  const long written = read;
  staging.expect(scratch, written, counterOf(zl::FileKind::Typ));
  if (!staging.commit(error)) {
    std::cerr << "zlsm: copy: " << error << "\n";
    return rt::exitcode::FileFailed;
  }
  std::cout << "copy: " << written << " entries of " << source.given << " copied to " << target.given
            << " without their translations\n";
  return rt::exitcode::Done;
}

// ---- pictures --------------------------------------------------------------------------

// A locale given as a number (1031, 0x0407), a locale name (de_DE) or a
// Windows language code (deu); 0 when it names none.
rt::LCID parseLocale(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text.c_str(), &end, 0);
  if (end && *end == '\0')
    return n <= 0xFFFFFFFFul && zl::IsPictureLocale(static_cast<std::uint32_t>(n)) ? static_cast<rt::LCID>(n) : 0;
  if (text.find_first_of("_-") != std::string::npos) return rt::lcidOfLocaleName(text);
  std::string code = text;
  for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (rt::LCID l : rt::systemLocales(rt::LCID_SUPPORTED))
    if (rt::nlstable::abbrevLangName(l) == code) return l;
  return 0;
}

int runPictures(const Given& given, const fs::path& start) {
  const std::optional<std::string> locale = given.value("--locale"), currencyLocale = given.value("--currency-locale"),
                                   symbol = given.value("--currency-symbol"), flags = given.value("--flags");
  const std::vector<std::string>& words = given.words;
  if (!locale || words.size() != 1) return usage("pictures needs --locale LOCALE and a LANGFILE");
  zl::PictureChoice choice;
  choice.lcid = parseLocale(*locale);
  if (!choice.lcid) return usage("--locale: no locale " + *locale + " (a number such as 1031, de_DE or deu)");
  choice.currencyLcid = currencyLocale ? parseLocale(*currencyLocale) : choice.lcid;
  if (!choice.currencyLcid) return usage("--currency-locale: no locale " + *currencyLocale);
  if (symbol && symbol->size() > 6) return usage("--currency-symbol: at most 6 characters");
  if (!ansiWord("--currency-symbol", symbol.value_or(""), choice.currencySymbol)) return rt::exitcode::BadUsage;
  if (flags) {
    char* end = nullptr;
    const unsigned long f = std::strtoul(flags->c_str(), &end, 0);
    if (flags->empty() || !end || *end != '\0' || f > 0xFFFFFFFFul)
      return usage("--flags: a number (0x prefix for hex)");
    choice.flags = static_cast<std::uint32_t>(f);
  }
  Arg file;
  if (!resolve(words[0], start, file)) return rt::exitcode::FileFailed;
  std::string error;
  if (countEntries(file.path, zl::FileKind::Typ, error) < 0) {
    std::cerr << "zlsm: " << file.given << ": " << error << "\n";
    return readFailure;
  }
  Staging staging;
  const fs::path scratch = staging.stage(file.path, true, error);
  if (scratch.empty()) {
    std::cerr << "zlsm: " << file.given << ": " << error << "\n";
    return staging.failedStatus();
  }
  // Counted in the copy taken under the lock: another job may have changed
  // the file while this one waited.
  long pictures = 0, held = 0;
  {
    rt::File f(zl::langFileDecl());
    f.setName(rt::FileName(runtimeName(scratch)));
    if (!f.open(rt::ReadOnly | rt::DenyNone)) {
      const FileProblem problem = fileProblem(kindName(zl::FileKind::Typ));
      std::cerr << "zlsm: " << file.given << ": " << problem.why << "\n";
      return problem.status;
    }
    f.set();
    while (f.next()) {
      ++held;
      if (rt::upper(rt::clip(f.text("ENTRYTYPE"))) == "PICTURE") ++pictures;
    }
    if (rt::errorCode() != rt::RecordNotAvailErr && rt::errorCode() != 0) {
      const FileProblem problem = fileProblem(kindName(zl::FileKind::Typ));
      std::cerr << "zlsm: " << file.given << ": " << problem.why << "\n";
      return problem.status;
    }
    f.close();
  }
  if (pictures == 0) {
    std::cout << "pictures: " << file.given << " has no picture entries; nothing changed\n";
    return rt::exitcode::Done;
  }
  auto display = std::make_shared<JobDisplay>("pictures");
  display->nameAs(runtimeName(scratch), file.given);
  // A picture the engine cannot translate (too many places) gets what the
  // engine returns for it, the picture as it stands: the entry is reported
  // and the job goes on with the others.
  display->warnOn("Error Message", [] { return rt::toUtf8(zl::LTF.LOOKUP.clip()); });
  const bool ok = runOnDisplay(display, [&] {
    zl::G_LANGFILE = runtimeName(scratch);
    zl::SetUnattendedForms(true, choice);
    zl::PRO_TranslatePictures();
    zl::SetUnattendedForms(false);
    return cl::globalResponse() == cl::RequestCompleted;
  });
  if (!ok) {
    std::cerr << "zlsm: pictures: stopped" << writeCause() << "; " << file.given << " was left as it was\n";
    return rt::exitcode::FileFailed;
  }
  // The translation changes entries; it adds and removes none.
  staging.expect(scratch, held, counterOf(zl::FileKind::Typ));
  if (!staging.commit(error)) {
    std::cerr << "zlsm: pictures: " << error << "\n";
    return rt::exitcode::FileFailed;
  }
  const int refused = display->warnings();
  std::cout << "pictures: " << (pictures - refused) << " picture entries of " << file.given << " translated for "
            << rt::localeNameOfLcid(choice.lcid) << " (" << choice.lcid << ")";
  if (refused > 0)
    std::cout << "; " << refused << " the locale engine could not translate got their picture as it stands";
  std::cout << "\n";
  return rt::exitcode::Done;
}

// ---- run and procedures ------------------------------------------------------------

int listProcedures() {
  for (const ExportedProcedure& p : ExportedProcedures())
    std::cout << p.library << "\t" << p.name << "\t" << p.arguments << "\t" << p.what << "\n";
  return rt::exitcode::Done;
}

int runProcedure(const Given& given, const Context& context) {
  const fs::path& start = context.start;
  const std::optional<std::string> project = given.value("--project"), langFile = given.value("--language-file"),
                                   dictionary = given.value("--dictionary");
  if (given.words.empty()) return usage("run needs a PROCEDURE (zlsm procedures lists them)");
  const ExportedProcedure* procedure = FindProcedure(given.words[0]);
  if (!procedure) return usage("no procedure " + given.words[0] + " (zlsm procedures lists them)");
  const std::vector<std::string> procedureArgs(given.words.begin() + 1, given.words.end());
  if (std::string name; project && !ansiWord("--project", *project, name)) return rt::exitcode::FileFailed;
  Arg lang, dict;
  if (langFile && !resolve(*langFile, start, lang)) return rt::exitcode::FileFailed;
  if (dictionary && !resolve(*dictionary, start, dict)) return rt::exitcode::FileFailed;
  if (context.display != rt::DisplayKind::Screen) {
    std::cerr << "zlsm: run shows windows and needs a screen (no DISPLAY; --display=screen with "
                 "QT_QPA_PLATFORM=offscreen draws them off screen)\n";
    return rt::exitcode::BadUsage;
  }
  static char program[] = "zlsm";
  static char* argv[] = {program, nullptr};
  int argc = 1;
  std::string why;
  if (!rt::qt::startScreen(argc, argv, "zlsm", &why)) {
    std::cerr << "zlsm: no screen: " << why << "\n";
    return rt::exitcode::BadUsage;
  }
  // The procedures take the language file from the current project's
  // record (BrowseLTF, the copy, the build, ...), whose name holds 64
  // characters: a longer one is handed over by a short name of its own.
  ShortNames shortNames;
  std::string langName;
  if (langFile) {
    langName = shortNames.name(lang.path, why);
    if (langName.empty()) {
      std::cerr << "zlsm: " << lang.given << ": " << why << "\n";
      return rt::exitcode::FileFailed;
    }
  }
  int status = rt::exitcode::Done;
  rt::runProgram([&] {
    status = CallProcedureAsRun(*procedure, procedureArgs, project,
                                langFile ? std::optional<std::string>(langName) : std::nullopt,
                                dictionary ? std::optional<std::string>(dict.name) : std::nullopt);
  });
  return status;
}
}  // namespace

int RunImport(const Given& given, const Context& context) { return runImport(given, context.start); }
int RunLabels(const Given& given, const Context&) { return runLabels(given); }
int RunConvert(const Given& given, const Context& context) { return runConvert(given, context.start); }
int RunBuild(const Given& given, const Context& context) { return runBuild(given, context.start); }
int RunProjects(const Given&, const Context&) { return runProjects(); }
int RunImportTlf(const Given& given, const Context& context) { return runImportTlf(given, context.start); }
int RunCopy(const Given& given, const Context& context) { return runCopy(given, context.start); }
int RunPictures(const Given& given, const Context& context) { return runPictures(given, context.start); }
int RunProcedure(const Given& given, const Context& context) { return runProcedure(given, context); }
int ListProcedures(const Given&, const Context&) { return listProcedures(); }

int CallProcedureAsRun(const ExportedProcedure& procedure, const std::vector<std::string>& args,
                       const std::optional<std::string>& project, const std::optional<std::string>& langName,
                       const std::optional<std::string>& dictName) {
  if (dictName) zl::G_DCT = *dictName;
  if (project) {
    bool found = false;
    if (zl::RELATE_PROJECTS->Open() == cl::Level::Benign) {
      zl::PROJECTS.clear();
      zl::PRO.PROJECT = rt::fromUtf8(*project);
      found = zl::PROJECTS.get(zl::PRO.KPROJECT);
      zl::RELATE_PROJECTS->Close();
    }
    if (!found) {
      std::cerr << "zlsm: no project " << *project << " in the data folder (zlsm projects lists them)\n";
      return rt::exitcode::FileFailed;
    }
  }
  // The language file given is the current project's (in place of its own).
  if (langName) {
    if (!project) zl::PROJECTS.clear();
    zl::PRO.RESOURCEFILENAME = *langName;
  }
  if (project || langName) zl::G_LANGFILE = zl::PRO.RESOURCEFILENAME.str();
  std::string error;
  if (!CallProcedure(procedure, args, error)) {
    std::cerr << "zlsm: " << error << "\n";
    return rt::exitcode::BadUsage;
  }
  return rt::exitcode::Done;
}

}  // namespace zlsm
