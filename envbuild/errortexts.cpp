// The runtime error texts of an environment record (see errortexts.h).
#include "envbuild/errortexts.h"

#include <memory>

#include "envbuild/dictionary.h"
#include "envbuild/envfiles.h"
#include "envbuild/program.h"
#include "library/adapters.h"
#include "platform/classlib/fielduse.h"
#include "platform/classlib/filemanager.h"
#include "platform/classlib/locator.h"
#include "platform/classlib/relationmanager.h"
#include "platform/classlib/resizer.h"
#include "platform/core/text.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlev024_errorbrowse.h"
#include "resources/zlev025_errorform.h"

namespace zlev {

// Default English text for each runtime error field. The third member says whether
// TranslateErrorTexts looks the text up in the dictionary; the last three entries are false and
// are never translated. Lookups go through each entry's field rather than its position in the
// table.
const std::array<ErrorDefault, ErrorFieldCount>& ErrorDefaults() {
  // A function-local static built on first call, so the returned reference stays valid for the
  // rest of the run.
  static const std::array<ErrorDefault, ErrorFieldCount> table = {{
      {NOFILEERR, "File not found.", true},
      {NOPATHERR, "Path not found.", true},
      {TOOMANYERR, "Too many files open.", true},
      {NOACCESSERR, "Access denied.", true},
      {BADMEMERR, "Memory corrupted.", true},
      {NOMEMERR, "Insufficient memory.", true},
      {BADDRIVEERR, "Invalid drive.", true},
      {NOENTRYERR, "Entry not found.", true},
      {ISLOCKEDERR, "File is already locked.", true},
      {BADRECERR, "Record not available.", true},
      {NORECERR, "Record not found.", true},
      {BADFILEERR, "Bad file error.", true},
      {NOTOPENERR, "File not open.", true},
      {DUPKEYERR, "Creates duplicate key.", true},
      {ISHELDERR, "Record is already held.", true},
      {BADNAMEERR, "Invalid filename.", true},
      {BADKEYERR, "Key files must be rebuilt.", true},
      {INVALIDFILEERR, "Invalid file declaration.", true},
      {BADTRANERROR, "Unable to log transaction.", true},
      {ISOPENERR, "File already open.", true},
      {NOCREATEERR, "No create attribute.", true},
      {NOSHAREERR, "File must be shared.", true},
      {BADMEMOERR, "invalid memo file.", true},
      {EXCLRECERR, "Exclusive access required.", true},
      {SHAREVIOERR, "Sharing violation.", true},
      {CANTROLLERR, "Unable to rollback transaction.", true},
      {MEMOMISSING, "Memo file is missing.", true},
      {TYPEDESCERR, "Invalid field type description.", true},
      {BADINDEXERR, "Invalid index string.", true},
      {INDEXACCESSERR, "Unable to access index.", true},
      {BADPARMERR, "Invalid number of parameters.", true},
      {NODRIVESUPPORT, "Function not supported.", true},
      {RECORDCHANGED, "Record Changed by Another Station.", true},
      {INVKEYERROR, "Invalid Key File", false},
      {FILESYSTEMERR, "File System Error", false},
      {NOLOGOUTERR, "No Logout Active", false},
  }};
  return table;
}

// Fills only blank error texts and keeps any text already entered. For example, a blank NOFILEERR
// becomes "File not found.", while a filled one is left alone.
void DefaultErrorTexts(EnvRecord& record) {
  for (const ErrorDefault& d : ErrorDefaults())
    if (rt::isBlank(record.ERRORGROUP[d.field])) record.ERRORGROUP[d.field] = d.text;
}

// For translated entries whose text is blank, stores the dictionary's rendering of the English
// default. Entries marked false stay blank here, and so does a field whose translation comes back
// empty.
void TranslateErrorTexts(EnvRecord& record, const std::function<std::string(std::string_view)>& translate) {
  for (const ErrorDefault& d : ErrorDefaults())
    if (d.translated && rt::isBlank(record.ERRORGROUP[d.field])) {
      std::string t = translate(d.text);
      // Cut to the stored width of 40 bytes, so a longer translation keeps only its first 40
      // bytes.
      if (t.size() > width::ErrorText) t.resize(width::ErrorText);
      record.ERRORGROUP[d.field] = t;
    }
}

namespace {

// The Errors file with its file manager and relation manager. Members are built in declaration
// order, so the file exists before the constructor ties access to it and then ties relate to
// access.
struct ErrorsFiles {
  rt::File file{[] {
    rt::FileDecl d = errorsDecl();
    d.thread = true;
    return d;
  }()};
  cl::FileManager access;
  cl::RelationManager relate;
  ErrorsFiles() {
    // The name is read through a lambda, so it comes from G().ERRORSNAME whenever the file asks
    // for its name, not once at construction.
    file.setName([] { return G().ERRORSNAME; });
    access.Init(file, &program().errors);
    access.Create = true;
    access.LockRecover = 10;
    access.AddKey(file.key("KENVID"), "KENVID");
    relate.Init(access);
  }
};

// Built on first use and then shared by both windows through ErrorsFile and ErrorsRelation.
ErrorsFiles& errorsFiles() {
  static ErrorsFiles f;
  return f;
}

// Insert, change and view form for one Errors record of environment envId_. code_ is the language
// code that the translate button passes to the dictionary.
class UpdateErrorsWindow : public ZlevWindow<cl::WindowManager> {
 public:
  UpdateErrorsWindow(std::int32_t envId, std::string code)
      : ZlevWindow("UpdateErrors"), envId_(envId), code_(std::move(code)) {}

 protected:
  int Setup() override {
    using namespace zlevres::UPDATEERRORS;
    InsertMessage = "Adding a Errors Record";
    ChangeMessage = "Changing a Errors Record";
    ViewMessage = "View Record";
    HistoryKey = cl::kHistoryKey;
    AddHistoryField(ERR_ERRORNUMBER, "ERR:ERRORNUMBER");
    AddHistoryField(ERR_SOURCE, "ERR:SOURCE");
    AddHistoryField(ERR_TRANSLATION, "ERR:TRANSLATION");
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    ErrorsRelation().Open();
    // Set right after Open, so CloseFiles still closes the relation even when creating the window
    // fails below.
    opened_ = true;
    Primary = &ErrorsRelation();
    window_ = rt::createWindow(zlevres::kErrorFormModule, zlevres::kErrorFormWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    rt::File& f = ErrorsFile();
    Win->bind(ERR_ERRORNUMBER, cl::numberUse(f, "ERR:ERRORNUMBER"));
    Win->bind(ERR_SOURCE, cl::textUse(f, "ERR:SOURCE"));
    Win->bind(ERR_TRANSLATION, cl::textUse(f, "ERR:TRANSLATION"));
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) ErrorsRelation().Close();
  }
  // A new record gets this environment's ENVID, which ties it to the record and keeps it inside
  // the browse's ENVID range.
  void PrimeFields() override { ErrorsFile().setNumber("ERR:ENVID", envId_); }
  void Open() override {
    ZlevWindow::Open();
    if (Win && Win->isOpen()) Win->setTitle(Translate(ActionMessage));
  }
  int TakeAccepted() override {
    using namespace zlevres::UPDATEERRORS;
    const int field = rt::field();
    if (field == ERR_ERRORNUMBER && ErrorsFile().number("ERR:ERRORNUMBER") < 0) {
      // A runtime message number is never negative: back to 0, and the user
      // stays on the field.
      ErrorsFile().setNumber("ERR:ERRORNUMBER", 0);
      Win->display(ERR_ERRORNUMBER);
      Win->select(ERR_ERRORNUMBER);
      return cl::Level::Notify;
    }
    // Win->update copies the screen into the record buffer first, so a source typed but not yet
    // accepted is what gets translated.
    if (field == BUTTON4) {
      Win->update();
      const std::string source = rt::clip(ErrorsFile().text("ERR:SOURCE"));
      if (source.empty()) {
        rt::message("Please enter the source string text");
      } else {
        ErrorsFile().setText("ERR:TRANSLATION", TranslateViaDictionary(source, code_));
        Win->display(ERR_TRANSLATION);
      }
    }
    // The base handler still runs after the checks above, so OK and Cancel keep their normal save
    // and close handling.
    const int rv = ZlevWindow::TakeAccepted();
    // In view mode, OK also posts a close, so the window shuts after the base handler has run.
    if (field == OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  std::int32_t envId_;
  std::string code_;
  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

// Browse of one environment's Errors records. Rows are limited to ERR:ENVID equal to envId_,
// ordered by the KENVID key and located by error number. Update requests run procedure 1, which
// opens UpdateErrors with the same environment and language code.
class BrowseErrorsWindow : public ZlevWindow<cl::WindowManager> {
 public:
  BrowseErrorsWindow(std::int32_t envId, std::string code)
      : ZlevWindow("BrowseErrors"), envId_(envId), code_(std::move(code)), view_(ErrorsFile()) {}

 protected:
  int Setup() override {
    using namespace zlevres::BROWSEERRORS;
    AddItem(CLOSE, cl::RequestCancelled);
    ErrorsRelation().Open();
    opened_ = true;
    window_ = rt::createWindow(zlevres::kErrorBrowseModule, zlevres::kErrorBrowseWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    browse_.SETZLTYPPICCLASS(program().engine);
    browse_.Init(BROWSE_1, view_, *Win, this);
    browse_.AddSortOrder(&ErrorsFile().key("KENVID"));
    // The range value is produced as decimal text each time the browse asks for it.
    browse_.AddRange("ERR:ENVID", [this] { return std::to_string(envId_); });
    locator_.Init("ERR:ERRORNUMBER");
    browse_.AddLocator(locator_);
    browse_.AddField("ERR:ERRORNUMBER");
    browse_.AddField("ERR:SOURCE");
    browse_.AddField("ERR:TRANSLATION");
    browse_.InsertControl = INSERT_2;
    browse_.ChangeControl = CHANGE_2;
    browse_.DeleteControl = DELETE_2;
    // Update requests from the browse arrive in RunProcedure with this number.
    browse_.AskProcedure = 1;
    Win->open();
    resizer_.Init(*Win, cl::Resize::Scale, cl::Resize::Scale, true);
    AddItem(resizer_);
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) ErrorsRelation().Close();
  }
  void RunProcedure(int number) override {
    if (number == 1) UpdateErrors(envId_, code_);
  }

 private:
  std::int32_t envId_;
  std::string code_;
  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  zl::VQTYPPICBROWSECLASS browse_;
  cl::StepLocatorClass locator_;
  cl::WindowResizeClass resizer_;
  bool opened_ = false;
};

}  // namespace

// Either accessor's first call builds the shared file set through errorsFiles().
rt::File& ErrorsFile() { return errorsFiles().file; }
cl::RelationManager& ErrorsRelation() { return errorsFiles().relate; }

// Builds the browse window on the calling thread and returns when its Run loop ends.
void BrowseErrors(std::int32_t envId, const std::string& languageCode) {
  BrowseErrorsWindow w(envId, languageCode);
  w.Run();
}

void UpdateErrors(std::int32_t envId, const std::string& languageCode) {
  UpdateErrorsWindow w(envId, languageCode);
  w.Run();
}

}  // namespace zlev
