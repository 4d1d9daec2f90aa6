// PRO:CopyLangFile (copylangfile.h).
#include "strman/process/copylangfile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/process.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/langfilethere.h"
#include "strman/process/procdll.h"
#include "strman/util/util.h"

namespace zl {

namespace {

// One entry of the project's language file held in memory between the read and the write: its
// lookup text, hot key and entry type, each kept as a string.
struct CopyRow {
  std::string lookup, hotKey, type;
};

// Reads the project's language file record by record into `rows`, which must point at the
// procedure's vector before Init starts the walk.
class CopyWalk : public cl::ProcessClass {
 public:
  std::vector<CopyRow>* rows = nullptr;
  int TakeRecord() override {
    // The three fields are copied from the record buffer as it stands for the current record;
    // Benign lets the walk go on to the next record.
    rows->push_back({LTF.LOOKUP.str(), LTF.LUHOTKEY.str(), LTF.ENTRYTYPE.str()});
    E("Adding Langfile Queue", 0);
    return cl::Level::Benign;
  }
};

// The same file, by its absolute path (case kept: Linux names are exact).
bool sameFile(const std::string& a, const std::string& b) {
  // The error code is only there so no call throws: a failing check makes the paths count as
  // different, or falls back to comparing their text.
  std::error_code ec;
  const std::filesystem::path pa = rt::toOsPath(rt::FileName(rt::clip(a))).fs();
  const std::filesystem::path pb = rt::toOsPath(rt::FileName(rt::clip(b))).fs();
  // When both paths exist, equivalent() compares the files themselves, so another spelling of the
  // path or a hard link to the source is still refused.
  if (std::filesystem::exists(pa, ec) && std::filesystem::exists(pb, ec))
    return std::filesystem::equivalent(pa, pb, ec);
  // Otherwise the absolute, normalized paths are compared, so "dir/./a" and "dir/a" are equal.
  return std::filesystem::absolute(pa, ec).lexically_normal() == std::filesystem::absolute(pb, ec).lexically_normal();
}

class CopyLangFile : public ProcedureWindow<cl::ReportManager> {
 public:
  CopyLangFile() : ProcedureWindow(zlsmpModule(), "PRO:CopyLangFile"), view_(LANGFILE) {}

 protected:
  // Notify ends the procedure before any walk: on Cancel here, when the project's file is missing,
  // or when it cannot be opened.
  int Setup() override {
    if (OkCancel("This procedure will create a new Language Translation File (LTF).", "Create New File") ==
        rt::button::Cancel)
      return cl::Level::Notify;
    rows_.clear();
    G_LANGFILE = PRO.RESOURCEFILENAME.str();
    source_ = PRO.RESOURCEFILENAME.clip();
    if (!LanguageFileIsThere(source_)) {
      Response = cl::RequestCancelled;
      return cl::Level::Notify;
    }
    // The copy only reads the project's file: opened read-only, never
    // created, so a file the user may read but not write is copied too.
    const int mode = ACCESS_LANGFILE->OpenMode;
    const bool create = ACCESS_LANGFILE->Create;
    ACCESS_LANGFILE->OpenMode = rt::ReadOnly | rt::DenyNone;
    ACCESS_LANGFILE->Create = false;
    const int opened = RELATE_LANGFILE->Open();
    ACCESS_LANGFILE->OpenMode = mode;
    ACCESS_LANGFILE->Create = create;
    if (opened != cl::Level::Benign) return cl::Level::Notify;
    // Set only after a successful open, so CloseFiles closes only what this procedure opened.
    opened_ = true;
    window_ = cl::openProgressWindow("Preparing Language File");
    Win = window_.get();
    // The walk fills rows_ and reports into the progress window that window_ owns; Win borrows the
    // same window.
    walk_.rows = &rows_;
    walk_.Init(view_, RELATE_LANGFILE, *window_);
    LANGFILE.send("QUICKSCAN=on");
    AddItem(walk_);
    AddItem(cl::Progress::Cancel, cl::RequestCancelled);
    return cl::Level::Benign;
  }

  void Open() override {
    ProcedureWindow::Open();
    if (Process && !Dead) TakeTimer();
  }

  void CloseFiles() override {
    // A second call, or one after a failed Setup, does nothing.
    if (!opened_) return;
    opened_ = false;
    G_LANGFILEISOPEN = 0;
    RELATE_LANGFILE->Close();
    // Another holder (a browse) keeps it open: it is reopened at the end.
    const bool reopen = LANGFILE.isOpen();
    // The file is closed before the dialog so the chosen name can be created in its place.
    LANGFILE.close();
    if (chooseFile()) write();
    // The project's name is put back whatever the dialog did, so a reopen below opens the
    // project's file, not the new one.
    G_LANGFILE = PRO.RESOURCEFILENAME.str();
    rows_.clear();
    if (reopen) LANGFILE.open(rt::ReadWrite | rt::DenyNone);
  }

 private:
  // The save dialog until a new file is created and open; false on Cancel.
  bool chooseFile() {
    const std::string filter = Translate("Language File") + "|*." + G_LTFEXT.clip() + "|" + Translate("All") + "|*.*";
    // Offered in the folder of the project's language file.
    std::string name = InFolder(EXTRACTPATH(G_LANGFILE.view()), "*." + G_LTFEXT.clip());
    // Asks again after a refused name or a failed create; only Cancel in the dialog or in a
    // message box ends the loop.
    for (;;) {
      if (!rt::fileDialog(Translate("Save File"), name, filter,
                          rt::filedlg::Save | rt::filedlg::LongName | rt::filedlg::KeepDir))
        return false;
      if (sameFile(name, source_)) {
        // Copying over the source would lose its translations.
        if (rt::message(Translate("The new file cannot be the project's language file"), Translate("Save File"),
                        rt::icon::Exclamation, rt::button::Retry + rt::button::Cancel,
                        rt::button::Retry) != rt::button::Retry)
          return false;
        continue;
      }
      LANGFILE.close();
      G_LANGFILE = name;
      // G_LANGFILE holds the chosen name while the new file is created and opened.
      if (LANGFILE.create() && ACCESS_LANGFILE->Open() == cl::Level::Benign) {
        G_LANGFILEISOPEN = 1;
        return true;
      }
      const std::string text = Translate("An error occured opening this file") + "||" + ErrorCodeAndCause();
      if (rt::message(text, Translate("File Open Error"), rt::icon::Exclamation, rt::button::Retry + rt::button::Cancel,
                      rt::button::Retry) != rt::button::Retry)
        return false;
    }
  }

  void write() {
    if (window_) {
      window_->setTitle("Saving File");
      window_->setProp(cl::Progress::UserString, rt::prop::Text, rt::clip(G_LANGFILE.view()));
    }
    LANGFILE.stream();
    // With no rows the loop does not run, so the percentage never divides by zero.
    const std::size_t n = rows_.size();
    for (std::size_t i = 0; i < n; ++i) {
      LANGFILE.clear();
      LTF.LOOKUP = rows_[i].lookup;
      LTF.LUHOTKEY = rows_[i].hotKey;
      LTF.ENTRYTYPE = rows_[i].type;
      // The record buffer is saved before the key lookup and put back after it, so the insert
      // stores the row's fields; a row whose key is already present is skipped.
      const std::string image = ACCESS_LANGFILE->SaveBuffer();
      const bool present = LANGFILE.get(LTF.LOOKUPKEY);
      ACCESS_LANGFILE->RestoreBuffer(image);
      // A failure is reported once and ends the copy: the next inserts
      // would fail the same way (a full disk), each with its own message.
      if (!present && ACCESS_LANGFILE->Insert() != cl::Level::Benign) {
        E("Adding LangFile:", 0);
        break;
      }
      if (window_)
        window_->setProp(cl::Progress::Thermometer, rt::prop::Progress, static_cast<long long>((i + 1) * 100 / n));
    }
    // The written entries are flushed before the close.
    LANGFILE.flush();
    ACCESS_LANGFILE->Close();
    G_LANGFILEISOPEN = 0;
  }

  rt::View view_;
  CopyWalk walk_;
  std::vector<CopyRow> rows_;
  std::unique_ptr<rt::Window> window_;
  std::string source_;
  bool opened_ = false;
};

}  // namespace

void PRO_CopyLangFile() {
  // The procedure lives on the stack and is gone when Run returns.
  CopyLangFile procedure;
  procedure.Run();
}

}  // namespace zl
