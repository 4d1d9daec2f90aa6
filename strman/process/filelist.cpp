// The project build PRO:FileListP and the TLF import PRO:SouP (filelist.h).
#include "strman/process/filelist.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/classlib/process.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/picture.h"
#include "platform/core/plainfile.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/props.h"
#include "platform/ui/user.h"
#include "platform/ui/window.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/importsource.h"
#include "strman/process/procdll.h"
#include "strman/util/forms.h"
#include "strman/util/util.h"

namespace zl {

namespace {

constexpr std::string_view EntryTypes =
    "STRING  TEXT    MESSAGE TOOLTIP MENU    MENUITEMWINTITLEHELPITEMLBOXFMT PICTURE ";
constexpr std::string_view HotKeyTypes = "TEXT    MENU    MENUITEM";

// Whether `type` (cut to 8, left-justified, upper-cased) fills one of the
// 8-character slots of `slots`.
bool inSlots(std::string_view type, std::string_view slots) {
  const std::string key = rt::fixed(rt::upper(rt::left(type.substr(0, 8))), 8);
  for (std::size_t i = 0; i + 8 <= slots.size(); i += 8)
    if (slots.substr(i, 8) == key) return true;
  return false;
}

}  // namespace

bool TlfLine(std::string_view line, TlfEntry& entry) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view type = line.substr(0, eq);
  if (!inSlots(type, EntryTypes)) return false;
  entry.type = std::string(type.substr(0, 8));
  std::string text = rt::clip(line.substr(eq + 1));
  if (const std::size_t semi = text.find(';'); semi != std::string::npos) text.resize(semi);
  if (text.size() > 255) text.resize(255);
  entry.hotKey = " ";
  if (inSlots(type, HotKeyTypes)) {
    UT_EXTRACTHOTKEY(text, entry.hotKey);
    text = rt::clip(text);
  }
  entry.text = std::move(text);
  return true;
}

namespace {

// Opens the source read-only and never creates it while a process reads it.
class ReadOnlySource {
 public:
  ReadOnlySource() : mode_(ACCESS_SOURCEFILE->OpenMode), create_(ACCESS_SOURCEFILE->Create) {
    ACCESS_SOURCEFILE->OpenMode = rt::ReadOnly | rt::DenyNone;
    ACCESS_SOURCEFILE->Create = false;
  }
  ~ReadOnlySource() {
    ACCESS_SOURCEFILE->OpenMode = mode_;
    ACCESS_SOURCEFILE->Create = create_;
  }
  ReadOnlySource(const ReadOnlySource&) = delete;
  ReadOnlySource& operator=(const ReadOnlySource&) = delete;

 private:
  int mode_;
  bool create_;
};

// ---- PRO:SouP ---------------------------------------------------------------

class TlfWalk : public cl::ProcessClass {
 public:
  bool writeFailed = false;  // an entry could not be stored
  int Open() override {
    const int rv = ProcessClass::Open();
    // An empty file ends its import without a message.
    empty_ = rv == cl::Level::Notify;
    return empty_ ? cl::Level::Benign : rv;
  }
  int Next() override {
    if (empty_) return cl::Level::Notify;
    // A line longer than a record goes on in the next records; the type and
    // the 255 characters of text kept lie in the first.
    for (;;) {
      if (ProcessClass::Next() != cl::Level::Benign) return cl::Level::Notify;
      if (!SOURCEFILE.continued()) return cl::Level::Benign;
    }
  }
  int TakeRecord() override {
    const std::string line = SOU.STR.clip();
    TlfEntry e;
    LANGFILE.clear();
    if (!TlfLine(line, e)) return cl::Level::Benign;
    LTF.ENTRYTYPE = e.type;
    LTF.LOOKUP = e.text;
    LTF.LUHOTKEY = e.hotKey;
    const std::string image = ACCESS_LANGFILE->SaveBuffer();
    const bool present = LANGFILE.get(LTF.LOOKUPKEY);
    ACCESS_LANGFILE->RestoreBuffer(image);
    // A failure is reported once and ends the walk: the next inserts would
    // fail the same way (a full disk), each with its own message.
    if (!present && ACCESS_LANGFILE->Insert() != cl::Level::Benign) {
      writeFailed = true;
      return cl::Level::Cancel;
    }
    return cl::Level::Benign;
  }

 private:
  bool empty_ = false;
};

class SouP : public ProcedureWindow<cl::ReportManager> {
 public:
  SouP() : ProcedureWindow(zlsmpModule(), "PRO:SouP"), view_(SOURCEFILE) {}

  // The file was not imported whole: it is missing, or the files could not
  // be opened, or an entry could not be stored (each said in a box).
  bool failed() const { return failed_ || walk_.writeFailed; }
  bool cancelled() const { return opened_ever_ && !failed() && Response == cl::RequestCancelled; }

 protected:
  int Setup() override {
    G_SOU = FIL.FILENAME.str();
    G_LANGFILE = PRO.RESOURCEFILENAME.str();
    fileName_ = EXTRACTNAME(G_SOU.view()).substr(0, 40);
    const std::string path = rt::toOsPath(rt::FileName(rt::clip(G_SOU.view()))).str();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
      // What stands there is said (a folder, a FIFO), not called missing.
      const std::string what = path.empty() ? std::string() : rt::notAPlainFile(path, rt::PlainUse::Read);
      rt::setError(what.empty() ? rt::FileNotFoundErr : rt::AccessDeniedErr, rt::clip(G_SOU.view()), what);
      Errors->ThrowFile(cl::Msg::OpenFailed, rt::clip(G_SOU.view()));
      failed_ = true;
      return cl::Level::Notify;
    }
    cl::RelationManager* files[] = {RELATE_CODES, RELATE_LANGFILE, RELATE_SOURCEFILE};
    std::size_t opened = 0;
    for (cl::RelationManager* f : files) {
      if (f->Open() != cl::Level::Benign) {
        for (std::size_t i = 0; i < opened; ++i) files[i]->Close();
        failed_ = true;
        return cl::Level::Notify;
      }
      ++opened;
    }
    opened_ = true;
    opened_ever_ = true;
    LANGFILE.stream();

    window_ = cl::openProgressWindow(fileName_);
    Win = window_.get();
    walk_.Init(view_, RELATE_SOURCEFILE, *window_);
    AddItem(walk_);
    AddItem(cl::Progress::Cancel, cl::RequestCancelled);
    RecordsPerCycle = 1000;
    return cl::Level::Benign;
  }

  void Open() override {
    ProcedureWindow::Open();
    window_->setProp(cl::Progress::UserString, rt::prop::FontSize, 8);
    window_->setTitle(EXTRACTNAME(G_LANGFILE.view()));
    if (Process && !Dead) TakeTimer();
  }

  void CloseFiles() override {
    if (!opened_) return;
    if (!LANGFILE.flush()) {
      // The entries of the file were not committed: said as a failed add.
      failed_ = true;
      Errors->ThrowFile(cl::Msg::AddFailed, rt::clip(G_LANGFILE.view()));
    }
    RELATE_CODES->Close();
    RELATE_LANGFILE->Close();
    RELATE_SOURCEFILE->Close();
    opened_ = false;
  }

 private:
  ReadOnlySource readOnly_;
  rt::View view_;
  TlfWalk walk_;
  std::unique_ptr<rt::Window> window_;
  std::string fileName_;
  bool opened_ = false;
  bool opened_ever_ = false;
  bool failed_ = false;
};

// ---- PRO:FileListP ----------------------------------------------------------

// VQSMLog.txt of the data folder: the files the build has imported, each
// with the date and time. Noted in memory and written in one rewrite of the
// file at most once a second and at the end: a rewrite per file (a synced
// copy renamed over it) cost more than the imports themselves. A symbolic
// link in its place is never followed (the data folder may be shared): the
// log is then not written.
class ProcessedLog {
 public:
  static constexpr std::string_view kName = ".\\VQSMLog.txt";
  void note(std::string name, std::string stamp) {
    noted_.emplace_back(std::move(name), std::move(stamp));
    if (std::chrono::steady_clock::now() >= due_) write();
  }
  void write() {
    due_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    if (noted_.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_symlink(rt::profilePath(kName), ec)) {
      noted_.clear();
      return;
    }
    rt::editIni(kName, [this](rt::IniFile& ini) {
      for (const auto& [name, stamp] : noted_) ini.set("Files Processed", name, stamp);
      return true;
    });
    noted_.clear();
  }

 private:
  std::vector<std::pair<std::string, std::string>> noted_;
  std::chrono::steady_clock::time_point due_{};
};

}  // namespace

std::string ProcessedLogProblem() {
  const std::string path = rt::profilePath(ProcessedLog::kName).string();
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return {};
  std::string why = rt::notAPlainFile(path, rt::PlainUse::Write);
  // A read-only log is not replaced behind its owner's back.
  if (why.empty() && ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) why = std::strerror(errno);
  return why;
}

namespace {

class FileWalk : public cl::ProcessClass {
 public:
  ProcessedLog* log = nullptr;
  long seen = 0;           // entries of the file list walked
  long imported = 0;       // files handed to an import
  bool failed = false;     // an import failed (and said so): the build ends
  bool cancelled = false;  // the user cancelled a file's import: the build ends
  // Called once, before the first file is imported; false ends the build
  // as a failed import does (it said why).
  std::function<bool()> beforeFirst;
  int TakeRecord() override {
    ++seen;
    G_SOU = FIL.FILENAME.str();
    if (FIL.FILENAME.blank()) return cl::Level::Benign;
    // The imports read and leave the buffers of this thread: keep the entry.
    const std::string entry = ACCESS_FILELIST->SaveBuffer();
    bool done = true, stopped = false;
    if (static_cast<int>(PRO.TAGGEDFILES) == 0 || static_cast<int>(FIL.TAG) == 1) {
      if (beforeFirst && !std::exchange(beforeFirst, nullptr)()) {
        ACCESS_FILELIST->RestoreBuffer(entry);
        failed = true;
        return cl::Level::Cancel;
      }
      if (static_cast<int>(FIL.SOURCEFILE) == 1) {
        PRO_ImportSource(1);
        const ImportReport& report = LastImport();
        done = report.opened && report.error == 0;
        stopped = report.cancelled;
      } else {
        done = PRO_SouP(&stopped);
      }
      if (done) ++imported;
    }
    ACCESS_FILELIST->RestoreBuffer(entry);
    if (!done) {
      // The box that said why ended "the procedure": the build ends here.
      failed = true;
      return cl::Level::Cancel;
    }
    const std::string stamp = rt::format(static_cast<long long>(rt::today()), "@d12") + " " +
                              rt::format(static_cast<long long>(rt::clockTime()), "@t6");
    log->note(EXTRACTNAME(FIL.FILENAME.str()), stamp);
    // Cancel in the file's own window meant the build: it ends after this file.
    if (stopped) {
      cancelled = true;
      return cl::Level::Cancel;
    }
    return cl::Level::Benign;
  }
};

// The language file as it was before the build, put back when the build
// fails: the user was told the procedure ends, so none of it may stay.
// A copy as of the file's last commit in a private temporary folder; a
// file that was not there before is removed again.
class LangFileBefore {
 public:
  LangFileBefore() = default;
  ~LangFileBefore() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  LangFileBefore(const LangFileBefore&) = delete;
  LangFileBefore& operator=(const LangFileBefore&) = delete;

  // Keeps the file `name` (a runtime name); false, with the runtime's error
  // set, when no copy can be made.
  bool keep(const std::string& name) {
    path_ = rt::toOsPath(rt::FileName(name)).str();
    std::error_code ec;
    existed_ = std::filesystem::exists(path_, ec);
    kept_ = true;
    if (!existed_) return true;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "zlsm-build-XXXXXX").string();
    if (ec || !::mkdtemp(folder.data())) {
      rt::setError(rt::FileSystemErr, name);
      kept_ = false;
      return false;
    }
    dir_ = folder;
    copy_ = (dir_ / "before").string();
    if (!rt::copyCommitted(path_, copy_)) {
      kept_ = false;
      return false;
    }
    return true;
  }
  // Puts the file back as it was kept; false when it cannot be.
  bool restore() {
    if (!kept_) return true;
    kept_ = false;
    std::error_code ec;
    if (!existed_) return !std::filesystem::exists(path_, ec) || std::filesystem::remove(path_, ec);
    const rt::Replaced r = rt::replaceFileWith(path_, [this](const std::string& beside, int& err, std::string&) {
      if (rt::copyCommitted(copy_, beside)) return true;
      err = EIO;
      return false;
    });
    return r.ok;
  }

 private:
  std::string path_, copy_;
  std::filesystem::path dir_;
  bool existed_ = false, kept_ = false;
};

class FileListP : public ProcedureWindow<cl::ReportManager> {
 public:
  FileListP() : ProcedureWindow(zlsmpModule(), "PRO:FileListP"), view_(FILELIST) {}

  // The user hears that the build has ended, how far it got and what it
  // added; a batch job run unattended reports on its own, and an empty file
  // list has had the class library's message.
  void Tell() {
    if (!started_ || walk_.seen == 0 || walk_.failed || UnattendedForms()) return;
    const long added = entries() - before_;
    const bool cancelled = Response == cl::RequestCancelled;
    const std::string text =
        Translate(cancelled ? "The build was cancelled: what was imported stays in the language file."
                            : "The language file is built.") +
        "|" + Translate("Files imported:") + " " + std::to_string(walk_.imported) + "|" + Translate("Entries added:") +
        " " + std::to_string(added > 0 ? added : 0) + "|" + rt::clip(G_LANGFILE.view());
    rt::message(text, project_, cancelled ? rt::icon::Exclamation : rt::icon::Asterisk);
  }

 protected:
  int Setup() override {
    cl::globalRequest() = cl::ChangeRecord;
    UT_PROF();
    if (cl::globalResponse() != cl::RequestCompleted) return cl::Level::Notify;
    project_ = PRO.PROJECT.clip().substr(0, 40);
    G_LANGFILE = PRO.RESOURCEFILENAME.str();
    if (RELATE_FILELIST->Open() != cl::Level::Benign) return cl::Level::Notify;
    if (RELATE_LABELS->Open() != cl::Level::Benign) {
      RELATE_FILELIST->Close();
      return cl::Level::Notify;
    }
    opened_ = true;
    // A box that says "Press OK to end this procedure" ends it with the
    // language file as it was: every file to import must be there before
    // anything is changed, and a failure later puts the file back. (A batch
    // job works on a copy of its own and checks its files first.)
    if (!filesToImportAreThere()) return cl::Level::Notify;
    if (const std::string why = ProcessedLogProblem(); !why.empty()) {
      rt::setError(rt::AccessDeniedErr, "VQSMLog.txt", why);
      Errors->ThrowFile(cl::Msg::OpenFailed, "VQSMLog.txt");
      return cl::Level::Notify;
    }
    if (!UnattendedForms() && !before_file_.keep(rt::clip(G_LANGFILE.view()))) {
      Errors->ThrowFile(cl::Msg::OpenFailed, rt::clip(G_LANGFILE.view()));
      return cl::Level::Notify;
    }
    if (static_cast<int>(PRO.CLEARFILE) == 1) {
      // An empty file replaces the old one.
      while (ACCESS_LANGFILE->Opened()) ACCESS_LANGFILE->Close();
      LANGFILE.close();
      // A file that cannot be made leaves the old one as it was (it is
      // replaced whole or not at all).
      const bool made = LANGFILE.create();
      if (!made || !LANGFILE.open(rt::ReadWrite | rt::DenyNone)) {
        Errors->ThrowFile(cl::Msg::CreateFailed, rt::clip(G_LANGFILE.view()));
        failed_ = made;
        return cl::Level::Notify;
      }
      LANGFILE.close();
    }
    G_ISBATCH = 1;
    batch_ = true;
    before_ = entries();
    started_ = true;

    window_ = cl::openProgressWindow(project_);
    // Cancel answers while a file's import runs in its window above this one.
    window_->setProp(0, rt::prop::Interruptible, 1LL);
    Win = window_.get();
    view_.setOrder(&FIL.KFILEIDNAME);
    view_.setRangeLimit(1);
    FIL.PROID = static_cast<std::int64_t>(static_cast<long>(PRO.PROID));
    walk_.log = &log_;
    walk_.beforeFirst = [this] { return holdFiles(); };
    walk_.Init(view_, RELATE_FILELIST, *window_);
    FILELIST.send("QUICKSCAN=on");
    AddItem(walk_);
    AddItem(cl::Progress::Cancel, cl::RequestCancelled);
    // Every entry runs a whole import: the first batch is one entry, and
    // the batches grow while they take less than their time slice. A batch
    // ends after the entry during which the user pressed something, so
    // Cancel is still seen after the entry it came in. (One entry a timer
    // tick spent most of a build of many small files waiting for the ticks.)
    RecordsPerCycle = 1;
    return cl::Level::Benign;
  }

  void Open() override {
    ProcedureWindow::Open();
    if (Process && !Dead) TakeTimer();
  }

  void CloseFiles() override {
    log_.write();
    if (importBatch_) {
      // What the walk stored since the last commit (all of it after a
      // cancel); a build that failed is put back whole below anyway.
      if (!importBatch_->finish() && !walk_.failed) {
        failed_ = true;
        rt::setError(rt::FileSystemErr, rt::clip(G_LANGFILE.view()));
        Errors->ThrowFile(cl::Msg::AddFailed, rt::clip(G_LANGFILE.view()));
      }
      importBatch_.reset();
    }
    for (std::size_t i = held_; i > 0; --i) heldFiles_[i - 1]->Close();
    held_ = 0;
    if ((failed_ || walk_.failed) && !before_file_.restore())
      Errors->ThrowFile(cl::Msg::PutFailed, rt::clip(G_LANGFILE.view()));
    if (opened_) {
      RELATE_FILELIST->Close();
      RELATE_LABELS->Close();
      opened_ = false;
    }
    if (batch_) {
      G_ISBATCH = 0;
      G_LABELSQ.free();
      batch_ = false;
    }
  }

 private:
  // Keeps the files every import opens open for the whole walk and starts
  // the batch of transactions the imports store into, unless a batch job
  // already does both. False (said) when a file or the batch cannot be.
  bool holdFiles() {
    if (ImportBatch::covering(LANGFILE)) return true;
    heldFiles_ = {RELATE_CODES, RELATE_LANGFILE, RELATE_CTL};
    for (cl::RelationManager* r : heldFiles_) {
      // A file that cannot be opened is said by its file manager.
      if (r->Open() != cl::Level::Benign) return false;
      ++held_;
    }
    importBatch_ = std::make_unique<ImportBatch>(LANGFILE);
    if (!importBatch_->start()) {
      importBatch_.reset();
      Errors->ThrowFile(cl::Msg::OpenFailed, rt::clip(G_LANGFILE.view()));
      return false;
    }
    return true;
  }

  // Whether every file the build is to import is there to be read; the
  // first one that is not is said as its import would say it.
  bool filesToImportAreThere() {
    const std::string entry = ACCESS_FILELIST->SaveBuffer();
    const long project = static_cast<long>(PRO.PROID);
    const bool taggedOnly = static_cast<int>(PRO.TAGGEDFILES) != 0;
    std::string missing, what;
    int why = 0;
    FILELIST.clear();
    FIL.PROID = static_cast<std::int64_t>(project);
    FILELIST.set(FIL.KFILEIDNAME, FIL.KFILEIDNAME);
    while (missing.empty() && FILELIST.next() && static_cast<long>(FIL.PROID) == project) {
      if (FIL.FILENAME.blank() || (taggedOnly && static_cast<int>(FIL.TAG) != 1)) continue;
      const std::string name = FIL.FILENAME.clip();
      const std::string path = rt::toOsPath(rt::FileName(name)).str();
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) {
        // A folder or a FIFO in the list is said as what it is.
        what = rt::notAPlainFile(path, rt::PlainUse::Read);
        missing = name, why = what.empty() ? rt::FileNotFoundErr : rt::AccessDeniedErr;
      } else if (::access(path.c_str(), R_OK) != 0)
        missing = name, why = rt::AccessDeniedErr;
    }
    ACCESS_FILELIST->RestoreBuffer(entry);
    if (missing.empty()) return true;
    G_SOU = missing;
    rt::setError(why, missing, what);
    Errors->ThrowFile(cl::Msg::OpenFailed, missing);
    return false;
  }

  // The entries the project's language file holds (0 when it cannot be read).
  static long entries() {
    rt::File file(langFileDecl());
    file.setName(rt::FileName(rt::clip(G_LANGFILE.view())));
    if (!rt::exists(rt::FileName(rt::clip(G_LANGFILE.view()))) || !file.open(rt::ReadOnly | rt::DenyNone)) return 0;
    const long n = static_cast<long>(file.records());
    file.close();
    return n;
  }

  rt::View view_;
  ProcessedLog log_;
  std::array<cl::RelationManager*, 3> heldFiles_{};
  std::size_t held_ = 0;
  std::unique_ptr<ImportBatch> importBatch_;
  FileWalk walk_;
  std::unique_ptr<rt::Window> window_;
  std::string project_;
  long before_ = 0;
  LangFileBefore before_file_;
  bool opened_ = false;
  bool started_ = false;
  bool batch_ = false;
  bool failed_ = false;  // the file was emptied, then could not be opened
};

}  // namespace

bool PRO_SouP(bool* cancelled) {
  SouP procedure;
  procedure.Run();
  if (cancelled) *cancelled = procedure.cancelled();
  return !procedure.failed();
}

void PRO_FileListP() {
  FileListP procedure;
  procedure.Run();
  procedure.Tell();
}

}  // namespace zl
