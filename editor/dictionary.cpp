// The translation dictionary in the editor (dictionary.h): its managers, the
// lookup of one entry, the browse, the form and the print.
#include "editor/dictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "editor/common/filterwindow.h"
#include "editor/progress.h"
#include "editor/startup.h"
#include "editor/typeahead.h"
#include "editor/zlta.h"
#include "platform/classlib/browse.h"
#include "platform/classlib/columnlist.h"
#include "platform/classlib/fielduse.h"
#include "platform/classlib/filemanager.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/locator.h"
#include "platform/classlib/relationmanager.h"
#include "platform/classlib/resizer.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/listformat.h"
#include "platform/ui/props.h"
#include "platform/ui/report.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta004_dictform.h"
#include "resources/zlta005_dictbrowse.h"
#include "resources/zlta009_dictreport.h"

namespace zlta {

namespace {

// Process-wide managers of the dictionary file. InitDictionaryManagers must run before any Open
// through RELATE_DCT, and KillDictionaryManagers tears them down in the reverse order.
cl::FileManager g_access;
cl::RelationManager g_relate;
// Null until SetDictionaryReportOutput is called; DictionaryReport passes it to PrintJob as it
// stands.
rt::ReportOutput* g_reportOutput = nullptr;

std::string translate(const std::string& text) { return program().engine.TRANSLATESTRING(text); }

rt::File& dct() { return program().dictionary; }

// resize either pads with blanks or cuts. For example, "ab" at width 3 becomes "ab ", and a
// 300-character text at width 255 loses its last 45 characters.
std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

cl::FileManager& ACCESS_DCT() { return g_access; }
cl::RelationManager& RELATE_DCT() { return g_relate; }

void InitDictionaryManagers() {
  // The file manager is set up before the relation manager, because g_relate.Init takes it.
  g_access.Init(dct(), &program().errors);
  g_access.OpenMode = rt::ReadWrite | rt::DenyWrite;
  g_access.Create = true;
  g_access.LockRecover = 10;
  // The key is added only when none exists yet, so calling Init again does not register LOOKUPKEY
  // twice.
  if (g_access.Keys().empty()) g_access.AddKey("LOOKUPKEY", "Dct:LookupKey");
  g_relate.Init(g_access);
}

void KillDictionaryManagers() {
  g_relate.Kill();
  g_access.Kill();
}

bool LookupDictionary(const std::string& language, const std::string& lookup, DictionaryEntry& found) {
  rt::File& f = dct();
  // A closed file is opened here with shared access and is left open afterwards. An open failure
  // reports "not found".
  if (!f.isOpen() && !f.open(rt::ReadWrite | rt::DenyNone)) return false;
  // The record buffer is cleared and only the two key fields are set, so the get looks up exactly
  // the language-plus-lookup pair.
  f.clear();
  f.setText("LANGUAGE", language);
  f.setText("LOOKUP", lookup);
  // On a miss, found is left untouched.
  if (!f.get(f.key("LOOKUPKEY"))) return false;
  found.language = rt::clip(f.text("LANGUAGE"));
  found.lookup = rt::clip(f.text("LOOKUP"));
  found.luHotKey = rt::clip(f.text("LUHOTKEY"));
  found.replacement = rt::clip(f.text("REPLACEMENT"));
  found.repHotKey = rt::clip(f.text("REPHOTKEY"));
  // ADDED is stored as a number, and the date is taken as its whole-number part.
  found.added = static_cast<long>(f.number("ADDED"));
  return true;
}

bool LooksEnciphered(const std::string& path) {
  // Only a plain file, never waiting on a FIFO (plainfile.h).
  std::string why;
  // Any open failure, including a missing file or one that is not a plain file, gives false.
  const int fd = rt::openPlainFile(rt::toOsPath(rt::FileName(path)).str(), O_RDONLY, why);
  if (fd < 0) return false;
  char head[16] = {};
  struct stat st {};
  // Both a full 16-byte read and a successful fstat are needed. A file shorter than 16 bytes
  // therefore never looks enciphered.
  const bool read = ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) && ::fstat(fd, &st) == 0;
  ::close(fd);
  // Only the first 15 bytes are compared. A file starting with this header is taken as not
  // enciphered, whatever its size.
  if (!read || std::string(head, 15) == "SQLite format 3") return false;
  // Example: a 4096-byte file gives true; a 1500-byte file or a 0-byte file gives false.
  return st.st_size >= 1024 && st.st_size % 1024 == 0;
}

std::string DictionaryRecordText() {
  rt::File& f = dct();
  // Fixed widths of 3+255+1+255+1 = 515 characters. A filter text that matches inside one field
  // therefore sits at the same offset in every record, and a long field cannot push the others
  // out.
  return padded(f.text("LANGUAGE"), 3) + padded(f.text("LOOKUP"), 255) + padded(f.text("LUHOTKEY"), 1) +
         padded(f.text("REPLACEMENT"), 255) + padded(f.text("REPHOTKEY"), 1);
}

// ---- UpdateDictFile ----

namespace {

class UpdateDictFileManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  UpdateDictFileManager() : ProcedureWindow(zledit::Managers(), "UpdateDictFile") {}

 protected:
  int Setup() override {
    namespace FEQ = zlta004::FEQ;
    // These texts become ActionMessage for the chosen request, and Open puts that message,
    // translated, into the title.
    ViewMessage = "View Record";
    InsertMessage = "Record will be ADDED";
    ChangeMessage = "Record will be CHANGED";
    AddItem(toolbar_);
    // On an open failure, opened_ stays false, so CloseFiles does not close a file this window
    // never opened.
    if (RELATE_DCT().Open() != cl::Level::Benign) return cl::Level::Notify;
    opened_ = true;
    Primary = &RELATE_DCT();
    OkControl = FEQ::OK;
    AddItem(FEQ::CANCEL, cl::RequestCancelled);
    window_ = rt::createWindow(zlta004::kModule, zlta004::kWindow);
    // Failing to create the window is fatal.
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    rt::File& f = dct();
    // Each control is bound straight to a field of the record buffer, so what the form shows is
    // what gets written.
    Win->bind(FEQ::DCT_LANGUAGE, cl::textUse(f, "LANGUAGE"));
    Win->bind(FEQ::DCT_LOOKUP, cl::textUse(f, "LOOKUP"));
    Win->bind(FEQ::DCT_LUHOTKEY, cl::textUse(f, "LUHOTKEY"));
    Win->bind(FEQ::DCT_REPLACEMENT, cl::textUse(f, "REPLACEMENT"));
    Win->bind(FEQ::DCT_REPHOTKEY, cl::textUse(f, "REPHOTKEY"));
    Win->bind(FEQ::DCT_ADDED, cl::numberUse(f, "ADDED"));
    FirstField = FEQ::DCT_LANGUAGE;
    INIMgr = zledit::Managers().ini;
    WindowKey = "UpdateDictFile";
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_DCT().Close();
  }
  // A new record is for the language code in use and dated today.
  void PrimeFields() override {
    // The language is stored lower-cased and without trailing blanks, matching the form
    // EditDictFile uses for its range.
    dct().setText("LANGUAGE", rt::lower(rt::clip(G().SLANGUAGE)));
    dct().setNumber("ADDED", static_cast<double>(rt::today()));
  }
  void Open() override {
    ProcedureWindow::Open();
    if (Win && Win->isOpen()) {
      // In view mode the controls from language through date are disabled.
      if (Request == cl::ViewRecord) Win->disable(zlta004::FEQ::DCT_LANGUAGE, zlta004::FEQ::DCT_ADDED);
      Win->setTitle(Translate(ActionMessage));
    }
  }
  int TakeAccepted() override {
    const int field = rt::field();
    int rv = ProcedureWindow::TakeAccepted();
    // The field is read before the base class handles the event. In view mode, pressing OK also
    // posts CloseWindow, so the form closes.
    if (field == zlta004::FEQ::OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  std::unique_ptr<rt::Window> window_;
  cl::ToolbarClass toolbar_;
  bool opened_ = false;
};

// ---- EditDictFile ----

constexpr const char* kFilterId = "VQ Filter";
// The date goes in through the picture the list shows it with (the locale's
// date picture once the window is translated), so the filter finds a date
// typed as the user sees it.
std::string filterExpression(const std::string& addedPicture) {
  // Upper-cases both sides, so the search ignores case. It looks for the clipped filter text
  // anywhere in the record text followed by the formatted ADDED date. Example: the filter "abc"
  // matches a lookup containing "xABCy".
  return "INSTRING(UPPER(CLIP(Loc:Filter)),UPPER(Dct:Record&FORMAT(Dct:Added," + addedPicture + ")),1,1)";
}

class EditDictFileManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  EditDictFileManager() : ProcedureWindow(zledit::Managers(), "EditDictFile"), view_(dct()) {}

 protected:
  int Setup() override {
    namespace FEQ = zlta005::FEQ;
    AddItem(toolbar_);
    // Set before anything can fail; marked_ makes CloseFiles clear it again whatever happened
    // after this point.
    G().EDITDICTOPEN = 1;
    marked_ = true;
    if (RELATE_DCT().Open() != cl::Level::Benign) return cl::Level::Notify;
    opened_ = true;
    // The list keeps the language code in use when it opened.
    language_ = rt::lower(rt::clip(G().SLANGUAGE));
    // The names used in the filter expression are bound here, and CloseFiles unbinds them only
    // once bound_ is set.
    rt::bind("Loc:Filter", &filter_);
    // The record text is computed each time the expression is evaluated, so it always reflects the
    // current record buffer.
    rt::bind("Dct:Record", [] { return rt::ExprValue::ofText(DictionaryRecordText()); });
    rt::bind("g:sLanguage", &G().SLANGUAGE);
    bound_ = true;
    window_ = rt::createWindow(zlta005::kModule, zlta005::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    browse_.Init(FEQ::BROWSE_1, view_, *Win, this);
    // Every record of the language is at hand, so that a click on any
    // column's header sorts by that column.
    browse_.FileLoaded = true;
    // Sorted by LOOKUPKEY and limited to records whose language equals language_.
    browse_.AddSortOrder(&dct().key("LOOKUPKEY"));
    browse_.AddRange("DCT:LANGUAGE", &language_);
    locator_.Init("DCT:LOOKUP");
    browse_.AddLocator(locator_);
    for (const char* field : {"DCT:LOOKUP", "DCT:LUHOTKEY", "DCT:REPLACEMENT", "DCT:REPHOTKEY", "DCT:ADDED"})
      browse_.AddField(field);
    browse_.AddField("DCT:LANGUAGE", true);
    // Typing on the list moves to the first record shown whose sort column
    // begins with the text typed.
    TypeAhead::AlertKeys(*Win, FEQ::BROWSE_1);
    // In view mode no insert, change or delete controls are assigned to the browse.
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = FEQ::INSERT_2;
      browse_.ChangeControl = FEQ::CHANGE_2;
      browse_.DeleteControl = FEQ::DELETE_2;
    }
    // The response is saved right after the form returns, so TakeEvent can tell whether the insert
    // or change was completed.
    browse_.UpdateProcedure = [this] {
      UpdateDictFile();
      lastResponse_ = cl::globalResponse();
    };
    AddItem(FEQ::CLOSE, cl::RequestCancelled);
    INIMgr = zledit::Managers().ini;
    WindowKey = "EditDictFile";
    resizer_.Init(*Win, cl::Resize::Scale, cl::Resize::Scale, true);
    AddItem(resizer_);
    Win->open();
    Win->setTitle(Win->title() + " " + translate("Language Code:") + " " + language_);
    if (zledit::Managers().translator) browse_.Popup.SetTranslator(*zledit::Managers().translator);
    // The saved column layout is restored only after the window is open, so it applies to the live
    // list.
    columns_.Init(browse_, kIniFile, "EditDictFile", "?Browse:1");
    columns_.AddSortColumn(1, 1);
    columns_.Restore();
    return cl::Level::Benign;
  }

  void Open() override {
    ProcedureWindow::Open();
    // The title as translated, with the code after it.
    if (Win && Win->isOpen() && Win->title().find(language_) == std::string::npos)
      Win->setTitle(Win->title() + " " + translate("Language Code:") + " " + language_);
  }

  void CloseFiles() override {
    if (opened_) {
      columns_.Save();
      RELATE_DCT().Close();
    }
    if (bound_) {
      rt::unbind("Loc:Filter");
      rt::unbind("Dct:Record");
      rt::unbind("g:sLanguage");
    }
    if (marked_) G().EDITDICTOPEN = 0;
  }

  int TakeEvent() override {
    namespace FEQ = zlta005::FEQ;
    // Cleared for each event, so a completion left from an earlier form cannot turn the filter off
    // later.
    lastResponse_ = 0;
    const int event = rt::event(), field = rt::field();
    // A header click that the column list handles ends here; otherwise the event goes on.
    if (event == cl::EventHeaderPressed && field == FEQ::BROWSE_1 && columns_.TakeEvent()) return cl::Level::Benign;
    // A key the list handles ends here; otherwise the event goes on to the base class.
    if (event == rt::ev::AlertKey && field == FEQ::BROWSE_1 && takeListKey(rt::keycode())) return cl::Level::Benign;
    int rv = ProcedureWindow::TakeEvent();
    // Only accepted controls get the handling below.
    if (rv == cl::Level::Fatal || event != rt::ev::Accepted) return rv;
    if (field == FEQ::FILTERBTN) takeFilterButton();
    // A record just added or changed is shown, even when the filter would hide it.
    if ((field == FEQ::INSERT_2 || field == FEQ::CHANGE_2) && lastResponse_ == cl::RequestCompleted && filterOn_)
      filterOff();
    // Refreshes the list after any insert or change, whatever the response was.
    if (field == FEQ::INSERT_2 || field == FEQ::CHANGE_2) Reset(true);
    return rv;
  }

 private:
  std::string translate(const std::string& text) { return Translate(text); }

  void showButton(bool on) {
    filterOn_ = on;
    // The button's caption and icon both show the state, so the next press turns it the other way.
    Win->setProp(zlta005::FEQ::FILTERBTN, rt::prop::Text, translate(on ? "&Filter On" : "&Filter Off"));
    Win->setProp(zlta005::FEQ::FILTERBTN, rt::prop::Icon, on ? "~Filter.ico" : "~FilterOff.ico");
  }

  // A key typed on the list: type-ahead, and Left and Right move the cursor
  // between the columns. False for the keys the browse takes itself.
  bool takeListKey(int key) {
    const int list = zlta005::FEQ::BROWSE_1;
    // Take returns a row above 0 when a match was found, 0 when the key was taken without a match,
    // and a negative value when the key is not type-ahead. Only that last case falls through to
    // MoveColumn.
    const long row = typeAhead_.Take(key, browse_.Choice(), [this](std::string_view typed) {
      // The column the list is sorted by: a header's, else the lookup (the key's order).
      const std::size_t field = browse_.QueueSortField() > 0 ? static_cast<std::size_t>(browse_.QueueSortField()) : 1;
      for (int n = 1; n <= static_cast<int>(browse_.Records()); ++n) {
        const std::vector<std::string>& fields = browse_.Row(n).Fields;
        // A row with fewer fields than the sort column is skipped rather than indexed out of
        // range.
        if (field <= fields.size() && BeginsWith(fields[field - 1], typed)) return static_cast<std::size_t>(n);
      }
      return std::size_t{0};
    });
    if (row > 0) {
      browse_.SelectRow(static_cast<int>(row));
      browse_.PostNewSelection();  // the window hears of the new highlight as of any move
    }
    if (row >= 0) return true;
    return TypeAhead::MoveColumn(*Win, list, key);
  }

  // The picture of the list's date column as it stands now.
  std::string addedPicture() {
    const int feq = zlta005::FEQ::BROWSE_1;
    // Scans the columns from last to first, so the rightmost date picture is the one used. Without
    // any, the default is "@d6".
    for (int col = rt::ListFormat::parse(Win->prop(feq, rt::prop::Format)).columnCount(); col >= 1; --col) {
      const std::string pic = rt::clip(Win->prop(feq, rt::proplist::Picture, col));
      // A date picture starts with '@' followed by 'd' or 'D'.
      if (pic.size() > 1 && pic[0] == '@' && (pic[1] == 'd' || pic[1] == 'D')) return pic;
    }
    return "@d6";
  }

  void applyFilter() {
    // An empty filter clears the expression under the same id, which removes the filter.
    browse_.SetFilter(rt::clip(filter_).empty() ? std::string() : filterExpression(addedPicture()), kFilterId);
    browse_.ApplyFilter();
    // The sort is reset after filtering so that the rows shown follow the current order.
    browse_.ResetSort(true);
    Reset(true);
  }

  void filterOff() {
    filter_.clear();
    showButton(false);
    applyFilter();
  }

  void takeFilterButton() {
    if (filterOn_) {
      filterOff();
      return;
    }
    // A buffer of 20 blanks, which UT_FilterWindow edits in place.
    std::string text(kFilterWidth, ' ');
    zledit::UT_FilterWindow(text, kFilterWidth);
    // An empty entry leaves the filter off and changes nothing.
    if (rt::clip(text).empty()) return;
    filter_ = rt::clip(text);
    showButton(true);
    applyFilter();
    // When nothing matches, the user is told, the filter is removed, and focus goes back to the
    // list.
    if (browse_.Records() == 0) {
      rt::message(translate("No Records match:") + " " + filter_, translate("No Records"),
                  std::string(rt::icon::Exclamation), rt::button::OK);
      filterOff();
      Win->select(zlta005::FEQ::BROWSE_1);
    }
  }

  static constexpr std::size_t kFilterWidth = 20;
  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  cl::BrowseClass browse_;
  cl::EntryLocatorClass locator_;
  TypeAhead typeAhead_;
  cl::ColumnListClass columns_;
  cl::ToolbarClass toolbar_;
  cl::WindowResizeClass resizer_;
  std::string language_;
  std::string filter_;  // Loc:Filter
  bool filterOn_ = false;
  int lastResponse_ = 0;
  bool opened_ = false, bound_ = false, marked_ = false;
};

}  // namespace

void UpdateDictFile() {
  UpdateDictFileManager wm;
  wm.Run();
}

void EditDictFile() {
  // Without an assigned dictionary, nothing is opened or shown.
  if (!G().DICTASSIGNED) return;
  EditDictFileManager wm;
  wm.Run();
}

// ---- DictionaryReport ----

void SetDictionaryReportOutput(rt::ReportOutput* out) { g_reportOutput = out; }

void DictionaryReport() {
  if (!G().DICTASSIGNED) {
    rt::message("Please open a dictionary file.", std::string("Dictionary Not Open"),
                std::string(rt::icon::Exclamation), rt::button::OK);
    return;
  }
  // The relation must be open before the key and its record count are read.
  if (RELATE_DCT().Open() != cl::Level::Benign) return;
  rt::File& f = dct();
  rt::Key& key = f.key("LOOKUPKEY");
  std::unique_ptr<rt::Window> report = rt::createWindow(zlta009::kModule, zlta009::kReport);
  if (!report) {
    // Closes what the Open above opened, so the open and close stay paired on this early exit.
    RELATE_DCT().Close();
    return;
  }
  long printDate = rt::today();
  // The record count, read once, sets both the header count and the length of the progress bar.
  long entries = key.records();
  std::string fileName = G().DICTFILE;
  std::string lookup, replacement;
  long added = 0;
  report->setProp(zlta009::TITLE, rt::prop::Text,
                  std::string(kProgramTitle) + ": " + translate("Language Dictionary Print"));
  report->bind(zlta009::DATE, rt::AnyRef(printDate));
  report->bind(zlta009::FILENAME, rt::AnyRef(fileName));
  report->bind(zlta009::COUNT, rt::AnyRef(entries));
  // The report reads these locals by reference, and the loop fills them before each detail line is
  // printed.
  report->bind(zlta009::LOOKUP, rt::AnyRef(lookup));
  report->bind(zlta009::REPLACEMENT, rt::AnyRef(replacement));
  report->bind(zlta009::ADDED, rt::AnyRef(added));
  // Translated after binding and before printing, so the titles show in the user's language.
  program().engine.TRANSLATE(*report);

  PrintJob job(g_reportOutput, "Dictionary Print", translate("Language Dictionary Print"));
  {
    // Scoped so that the run and the progress window close before job.finish checks the output.
    rt::ReportRun run(*report, job.output());
    run.open();
    ProgressWindow progress("Printing Dictionary File", entries);
    rt::setCursor("wait");
    f.clear();
    // Reading starts from the beginning of LOOKUPKEY's order.
    f.set(key);
    while (f.next()) {
      progress.step();
      lookup = rt::clip(f.text("LOOKUP"));
      replacement = rt::clip(f.text("REPLACEMENT"));
      added = static_cast<long>(f.number("ADDED"));
      run.print(zlta009::DETAIL);
    }
    run.close();
    rt::setCursor();
  }
  RELATE_DCT().Close();
  // On failure, the file name and the cause are shown in the code page; on success, the output
  // location is shown.
  if (!job.finish())
    program().engine.MESSAGE(translate("Error writing") + " " + rt::fromUtf8(job.file() + job.cause()),
                             std::string("File Error"), std::string(rt::icon::Exclamation), "1");
  else
    job.showWhere();
}

void RegisterDictionaryProcedures(FrameProcedures& p) {
  p.editDictFile = [] { EditDictFile(); };
  p.dictionaryReport = [] { DictionaryReport(); };
}

}  // namespace zlta
