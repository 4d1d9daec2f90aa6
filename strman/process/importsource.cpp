// PRO:ImportSource: the source import as a process over SOURCEFILE (see
// importsource.h; the text rules are in import.h).
#include "strman/process/importsource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/classlib/process.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/import.h"
#include "strman/process/linetrace.h"
#include "strman/process/procdll.h"
#include "strman/util/util.h"

namespace zl {

namespace {

// One for the process: runtime threads run one at a time.
ImportReport lastReport;

// How long an import waits for another program that is writing the target.
constexpr int kTargetWaitSeconds = 30;

// The walk over SOURCEFILE: one call of TakeRecord per source line. A line
// longer than the record comes in several records; they are joined again,
// so nothing of a long line is lost.
class SourceWalk : public cl::ProcessClass {
 public:
  SourceImporter* importer = nullptr;
  LineTrace* trace = nullptr;
  long* lines = nullptr;
  const bool* writeFailed = nullptr;

  int Open() override {
    pending_ = false;
    const int rv = ProcessClass::Open();
    // An empty source ends the walk quietly (no "no records" message).
    empty_ = rv == cl::Level::Notify;
    return empty_ ? cl::Level::Benign : rv;
  }

  int Next() override {
    if (empty_) return cl::Level::Notify;
    return readLine(line_) ? cl::Level::Benign : cl::Level::Notify;
  }

  int TakeRecord() override {
    count();
    importer->TakeLine(line_, [this](std::string& more) {
      if (!readLine(more)) return false;
      ++RecordsProcessed;
      count();
      return true;
    });
    // A write that failed ends the walk: nothing after it is stored.
    return *writeFailed ? cl::Level::Cancel : cl::Level::Benign;
  }

 private:
  void count() {
    ++*lines;
    trace->count(*lines);
  }
  // The next record of the file.
  bool fetch(std::string& rec, bool& continued) {
    if (!View->next()) return false;
    rec = rt::clip(SOU.STR.str());
    continued = View->file().continued();
    return true;
  }
  // The next whole line: a record and the continued records after it.
  bool readLine(std::string& line) {
    bool cont = false;
    if (pending_) {
      line = std::move(next_);
      pending_ = false;
    } else if (!fetch(line, cont)) {
      return false;
    }
    for (std::size_t chunks = 1;; ++chunks) {
      std::string rec;
      if (!fetch(rec, cont)) break;
      if (!cont) {
        next_ = std::move(rec);
        pending_ = true;
        break;
      }
      // The records before were cut at the record's width: their trailing
      // blanks belong to the line. Past four statements' worth nothing can
      // be used any more.
      if (line.size() < 4 * StatementWidth) {
        line.resize(chunks * recordWidth(), ' ');
        line += rec;
      }
    }
    return true;
  }
  std::size_t recordWidth() const { return SOU.STR.desc().size; }

  std::string line_, next_;
  bool pending_ = false;
  bool empty_ = false;
};

class ImportSource : public ProcedureWindow<cl::ReportManager> {
 public:
  explicit ImportSource(std::uint8_t mode)
      : ProcedureWindow(zlsmpModule(), "PRO:ImportSource"), mode_(mode), view_(SOURCEFILE) {}

 protected:
  int Setup() override {
    report_ = ImportReport{};
    if (!G_ISBATCH) {
      if (!sourceDialog()) return cl::Level::Notify;
    } else if (!sourceExists()) {
      // What stands there is said (a folder, a FIFO), not called missing.
      const std::string what =
          rt::notAPlainFile(rt::toOsPath(rt::FileName(rt::clip(G_SOU.view()))).str(), rt::PlainUse::Read);
      if (what.empty())
        rt::setError(rt::FileNotFoundErr, rt::clip(G_SOU.view()));
      else
        rt::setError(rt::AccessDeniedErr, rt::clip(G_SOU.view()), what);
      report_.error = rt::errorCode();
      report_.sourceUnread = true;
      Errors->ThrowFile(cl::Msg::OpenFailed, rt::clip(G_SOU.view()));
      return cl::Level::Notify;
    } else if (const std::string why = notText(); !why.empty()) {
      // Nothing is read and nothing written: the caller (the build) is told
      // by the box, the host by the report.
      report_.notText = why;
      report_.sourceUnread = true;
      rt::message(rt::clip(G_SOU.view()) + ": " + why, Translate("File Open Error"), rt::icon::Exclamation);
      return cl::Level::Notify;
    }
    if (!openFiles()) return cl::Level::Notify;

    // The user's keywords, then the picture flag of the current project.
    LABELS.set(LAB.KLABEL);
    while (LABELS.next())
      importer_.ApplyLabel(LAB.LABEL.clip(), static_cast<std::uint32_t>(LAB.FLAGS), LAB.TYPE.clip());
    SourceImporter::Options o;
    o.mode = mode_;
    o.pictures = (static_cast<std::uint32_t>(PRO.FLAGS) & 0x20u) != 0;
    o.hotKeys = G_EXTRACTHOTKEYS == 1;
    o.fileName = EXTRACTNAME(G_SOU.view());
    importer_.Start(
        o, [this](const ImportEntry& e) { store(e); },
        [this](std::string& text, char& key) {
          if (ZLTYPPICCT* engine = module_.ProcedureTranslator.ENGINE)
            engine->GETHOTKEY(text, key);
          else
            splitHotKey(text, key);
        });

    lines_ = 0;
    // The trace files are the first import's of this data folder
    // (linetrace.h). When the source's name cannot be written, the lines
    // are not traced either: the two files describe one source or none.
    if (trace_.open(rt::profilePath(".\\VQSM.LOG").c_str()) &&
        !trace_.nameSource(rt::profilePath(".\\ZLSM.LOG").c_str(), o.fileName))
      trace_.close();

    window_ = cl::openProgressWindow();
    Win = window_.get();
    window_->setProp(0, rt::prop::Ypos, window_->propNumber(0, rt::prop::Ypos) + 62);
    walk_.importer = &importer_;
    walk_.trace = &trace_;
    walk_.lines = &lines_;
    walk_.writeFailed = &writeFailed_;
    walk_.Init(view_, RELATE_SOURCEFILE, *window_);
    AddItem(walk_);
    AddItem(cl::Progress::Cancel, cl::RequestCancelled);
    // Lines are cheap: start with big batches, so that a file does not
    // spend its time waiting for timer ticks while the batch grows. A batch
    // still ends as soon as the user presses something.
    RecordsPerCycle = 25000;
    report_.opened = true;
    return cl::Level::Benign;
  }

  // The first batch runs as soon as the window is open, so that a short
  // source is done without waiting for a timer tick.
  void Open() override {
    ProcedureWindow::Open();
    if (report_.opened && Process && !Dead) TakeTimer();
  }

  void CloseFiles() override {
    // The trace is written whole before the entries are kept: an import
    // whose trace could not be written fails as for any other write.
    trace_.close();
    if (opened_ && !writeFailed_ && trace_.failure()) {
      writeFailed_ = true;
      report_.error = rt::FileSystemErr;
      report_.message = std::filesystem::path(trace_.failedFile()).filename().string() +
                        " in the data folder could not be written: " + trace_.failureText();
    }
    if (opened_) {
      // The entries are stored by one transaction: kept whole when the walk
      // ended (or was cancelled), dropped whole after a failed write, so
      // that the target is as it was before this source.
      if (batch_) {
        // The batch's transaction: it commits when due; a failure drops
        // what it holds since its last commit.
        if (writeFailed_) {
          batch_->sourceFailed(report_.message.empty() ? rt::clip(rt::errorTextOf(report_.error)) : report_.message);
        } else if (!batch_->sourceDone()) {
          noteWriteFailure();
          report_.added = 0;
        }
        batch_ = nullptr;
      } else if (inTransaction_) {
        if (writeFailed_) {
          rt::rollback();
        } else if (!rt::commit()) {
          noteWriteFailure();
          report_.added = 0;
        }
        inTransaction_ = false;
      }
      RELATE_CTL->Close();
      RELATE_CODES->Close();
      RELATE_LABELS->Close();
      RELATE_SOURCEFILE->Close();
      if (mode_ == 1) RELATE_LANGFILE->Close();
      if (mode_ == 2) RELATE_STRINGS->Close();
      opened_ = false;
    }
    restoreSourceSettings();
    report_.lines = lines_;
    report_.cancelled = report_.opened && !writeFailed_ && Response == cl::RequestCancelled;
    if (writeFailed_) report_.added = 0;
    lastReport = report_;
  }

 private:
  bool sourceExists() const {
    const std::string path = rt::toOsPath(rt::FileName(rt::clip(G_SOU.view()))).str();
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
  }
  std::string notText() const { return NotASourceText(rt::toOsPath(rt::FileName(rt::clip(G_SOU.view()))).fs()); }

  // The user picks the source file; Retry after a file that cannot be opened.
  bool sourceDialog() {
    G_TXTISUSED = 0;
    SOURCEFILE.close();
    // Opened in the folder of the last source, that file offered.
    std::string name = InFolder(EXTRACTPATH(G_SOU.view()), EXTRACTNAME(G_SOU.view()));
    for (;;) {
      if (!rt::fileDialog(Translate("Open Source File"), name, "TXA|*.txa|CLW|*.clw|TPW|*.tpw|TPL|*.tpl|All|*.*",
                          rt::filedlg::LongName | rt::filedlg::KeepDir))
        return false;
      SOURCEFILE.close();
      G_SOU = name;
      std::string why;
      // The open itself says what stands at the name (a folder, a FIFO, a
      // file that may not be read); a missing file is not created.
      rt::clearError();
      if (SOURCEFILE.open(rt::ReadOnly | rt::DenyNone)) {
        SOURCEFILE.close();  // opened again with the others, through its manager
        why = notText();
        if (why.empty()) {
          G_TXTISUSED = 1;
          return true;
        }
      }
      if (why.empty() && rt::errorCode() == 0) rt::setError(rt::FileNotFoundErr, name);
      // A file that is no source is said as what it is; the person picks another.
      const std::string text = Translate("An error occured opening this file") + "||" +
                               (why.empty() ? ErrorCodeAndCause() : EXTRACTNAME(name) + ": " + why);
      if (rt::message(text, Translate("File Open Error"), rt::icon::Exclamation, rt::button::Retry + rt::button::Cancel,
                      rt::button::Retry) != rt::button::Retry)
        return false;
    }
  }

  // Opens the files through their relation managers; the source read-only
  // and never created. False (with everything closed again) on a failure.
  bool openFiles() {
    savedMode_ = ACCESS_SOURCEFILE->OpenMode;
    savedCreate_ = ACCESS_SOURCEFILE->Create;
    ACCESS_SOURCEFILE->OpenMode = rt::ReadOnly | rt::DenyNone;
    ACCESS_SOURCEFILE->Create = false;
    sourceSettingsChanged_ = true;

    // The target only is opened: the language file in mode 1, the string
    // file in mode 2 (a file the run does not write is not created).
    cl::RelationManager* files[] = {RELATE_CTL, RELATE_CODES, RELATE_LABELS, RELATE_SOURCEFILE,
                                    mode_ == 1   ? RELATE_LANGFILE
                                    : mode_ == 2 ? RELATE_STRINGS
                                                 : nullptr};
    std::size_t opened = 0;
    for (cl::RelationManager* f : files) {
      if (!f) continue;
      if (f->Open() != cl::Level::Benign) {
        report_.error = rt::errorCode() ? rt::errorCode() : -1;
        report_.sourceUnread = f == RELATE_SOURCEFILE;
        for (std::size_t i = 0; i < opened; ++i) files[i]->Close();
        return false;
      }
      ++opened;
    }
    opened_ = true;
    // One transaction for the whole source. Another program writing the
    // target is waited for, but not for ever: storing entry by entry
    // instead would sync the disk for each one.
    rt::File& target = mode_ == 1 ? static_cast<rt::File&>(LANGFILE) : static_cast<rt::File&>(STRINGS);
    if (mode_ == 1 || mode_ == 2) {
      batch_ = ImportBatch::covering(target);
      if (batch_) return true;  // stored by the caller's batch
      if (!rt::logout(kTargetWaitSeconds, {&target})) {
        noteWriteFailure();
        if (report_.error == rt::IsLockedErr)
          report_.message = rt::clip(target.name()) + " is being written by another program";
        Errors->ThrowFile(cl::Msg::OpenFailed, rt::clip(target.name()));
        CloseFiles();
        return false;
      }
      inTransaction_ = true;
    }
    return true;
  }

  // The first failure to store: its error and text for the report.
  void noteWriteFailure() {
    writeFailed_ = true;
    if (report_.error) return;
    report_.error = rt::errorCode() ? rt::errorCode() : rt::FileSystemErr;
    report_.message = rt::clip(rt::errorText());
  }

  void restoreSourceSettings() {
    if (!sourceSettingsChanged_) return;
    ACCESS_SOURCEFILE->OpenMode = savedMode_;
    ACCESS_SOURCEFILE->Create = savedCreate_;
    sourceSettingsChanged_ = false;
  }

  // A duplicate is skipped silently; any other failure to write ends the
  // import (see CloseFiles).
  void store(const ImportEntry& e) {
    if (writeFailed_) return;
    int rv = cl::Level::Benign;
    if (mode_ == 1) {
      LANGFILE.clear();
      LTF.ENTRYTYPE = e.type;
      LTF.LOOKUP = e.text;
      LTF.LUHOTKEY = std::string(1, e.hotKey);
      rv = ACCESS_LANGFILE->TryInsert();
    } else if (mode_ == 2) {
      STRINGS.clear();
      STR.SOURCE = e.text;
      rv = ACCESS_STRINGS->TryInsert();
    } else {
      return;
    }
    if (rv == cl::Level::Benign)
      ++report_.added;
    else if (rt::errorCode() != rt::DupKeyErr)
      noteWriteFailure();
  }

  std::uint8_t mode_;
  SourceImporter importer_;
  rt::View view_;
  SourceWalk walk_;
  LineTrace trace_;
  std::unique_ptr<rt::Window> window_;
  ImportReport report_;
  long lines_ = 0;
  bool opened_ = false;
  bool inTransaction_ = false;
  ImportBatch* batch_ = nullptr;
  bool writeFailed_ = false;
  int savedMode_ = 0;
  bool savedCreate_ = false;
  bool sourceSettingsChanged_ = false;
};

}  // namespace

void PRO_ImportSource(std::uint8_t mode) {
  ImportSource procedure(mode);
  procedure.Run();
}

const ImportReport& LastImport() { return lastReport; }

std::string NotASourceText(const std::filesystem::path& path) {
  // (Never blocks: a FIFO or a device is no regular file, and its readers
  // refuse it before they get here; opened without waiting all the same.)
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {};
  }
  char block[8192];
  ssize_t got = 0;
  do got = ::read(fd, block, sizeof block);
  while (got < 0 && errno == EINTR);
  ::close(fd);
  if (got <= 0) return {};
  for (ssize_t i = 0; i < got; ++i)
    if (block[i] == '\0') return "not a source file: it holds binary data, as a data file does";
  return {};
}

// ---- ImportBatch ------------------------------------------------------------

namespace {
thread_local ImportBatch* runningBatch = nullptr;
}

ImportBatch::~ImportBatch() {
  if (active_) rt::rollback();
  stop();
}

bool ImportBatch::start() {
  if (runningBatch || active_) {
    rt::setError(rt::LogoutActiveErr);
    return false;
  }
  if (!begin()) return false;
  runningBatch = this;
  return true;
}

bool ImportBatch::begin() {
  if (!rt::logout(kTargetWaitSeconds, {&target_})) {
    fail(rt::clip(rt::errorText()));
    stop();
    return false;
  }
  active_ = true;
  begunMs_ = rt::clock().monotonicMs();
  return true;
}

void ImportBatch::stop() {
  active_ = false;
  if (runningBatch == this) runningBatch = nullptr;
}

bool ImportBatch::finish() {
  if (!active_) return !failed_;
  const bool ok = rt::commit();
  if (!ok) fail(rt::clip(rt::errorText()));
  stop();
  return ok;
}

ImportBatch* ImportBatch::covering(const rt::File& target) {
  return runningBatch && runningBatch->active_ && &runningBatch->target_ == &target ? runningBatch : nullptr;
}

bool ImportBatch::sourceDone() {
  if (rt::clock().monotonicMs() - begunMs_ < kCommitEvery.count()) return true;
  if (!rt::commit()) {
    fail(rt::clip(rt::errorText()));
    stop();
    return false;
  }
  return begin();
}

void ImportBatch::sourceFailed(const std::string& why) {
  rt::rollback();
  fail(why);
  stop();
}

void ImportBatch::fail(const std::string& why) {
  if (!failed_) failure_ = why.empty() ? rt::clip(rt::errorTextOf(rt::FileSystemErr)) : why;
  failed_ = true;
}

}  // namespace zl
