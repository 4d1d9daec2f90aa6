// The environment builder's translation dictionary (see dictionary.h).
#include "envbuild/dictionary.h"

#include <memory>

#include "editor/common/filterwindow.h"
#include "editor/common/pathparts.h"
#include "editor/common/workfolder.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "envbuild/tabcolours.h"
#include "library/dictionary_file.h"
#include "platform/classlib/columnlist.h"
#include "platform/classlib/fielduse.h"
#include "platform/classlib/filemanager.h"
#include "platform/classlib/locator.h"
#include "platform/classlib/relationmanager.h"
#include "platform/classlib/resizer.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlev001_dictform.h"
#include "resources/zlev002_dictbrowse.h"

namespace zlev {

namespace {

// Every open of the dictionary here uses this one mode: read and write access that denies nothing
// to other openers of the same file.
constexpr int kOpenMode = rt::ReadWrite | rt::DenyNone;  // 42h

// Starts from the dictionary layout the tool set shares and marks it as threaded, so each thread
// that touches DictFile works in its own record buffer.
rt::FileDecl threadDictDecl() {
  rt::FileDecl d = zl::dictFileDecl();
  d.thread = true;
  return d;
}

// Keeps the current folder across a file dialog that may change it.
class KeepFolder {
 public:
  // Captures the current folder when constructed and sets it back when destroyed, so every return
  // from a function holding one, cancels included, restores the folder.
  KeepFolder() : folder_(zledit::CurrentOsFolder()) {}
  ~KeepFolder() { rt::setPath(folder_); }

 private:
  rt::OsPath folder_;
};

}  // namespace

// Built once, on the first call, as a function-local static. Its name is bound to the address of
// G().DICTFILE, so assigning that setting is enough to point the next create or open at another
// file. The owner is given as a callable, not as a fixed password.
rt::File& DictFile() {
  struct Dict {
    rt::File file{threadDictDecl()};
    Dict() {
      file.setName(&G().DICTFILE);
      file.setOwner([] { return rt::dictionaryPassword(); });
    }
  };
  static Dict dict;
  return dict.file;
}

// The checks run in order: dictionary setting, then language code, then the open. The first
// failure shows its message and returns with ready_ false, so every later lookup gives a blank
// text and the destructor leaves the file alone.
DictionaryLookup::DictionaryLookup(std::string languageCode) : code_(rt::clip(languageCode)) {
  if (rt::clip(G().DICTFILE).empty()) {
    rt::message("No dictionary file has been specified.  Please select Setup from the File menu",
                std::string("File Error"), std::string(rt::icon::Exclamation), rt::button::OK);
    return;
  }
  if (code_.empty()) {
    rt::message("Language code must be specified.", std::string("Language Code Error"),
                std::string(rt::icon::Exclamation), rt::button::OK);
    return;
  }
  rt::File& f = DictFile();
  // DictFile is shared, so it is closed first. The open below then starts from a closed file,
  // whatever an earlier user left behind.
  f.close();
  if (!f.open(kOpenMode)) {
    // A wrong password, a file that is not a dictionary or none at all: say
    // which file and why, once for the whole batch of lookups.
    ComposedMessage(
        Translate("The dictionary file could not be opened:") + "|" + rt::clip(G().DICTFILE) + "|" + rt::errorText(),
        "File Error", rt::icon::Exclamation, rt::button::OK);
    return;
  }
  ready_ = true;
}

DictionaryLookup::~DictionaryLookup() {
  // Closes only what this lookup opened.
  if (ready_) DictFile().close();
}

// hotKey stays a space unless GETHOTKEY sets it. A space or NUL afterwards means no hot key is
// added to the replacement.
std::string DictionaryLookup::operator()(std::string_view text) {
  if (!ready_) return {};
  rt::File& f = DictFile();
  std::string lookup(rt::clip(text));
  char hotKey = ' ';
  program().engine.GETHOTKEY(lookup, hotKey);
  // Clears the buffer, fills both key fields and reads by LOOKUPKEY. On a miss it clears again, so
  // a failed read leaves no fields of the last record behind.
  auto fetch = [&](const std::string& language) -> bool {
    f.clear();
    f.setText("LANGUAGE", language);
    f.setText("LOOKUP", lookup);
    if (f.get(f.key("LOOKUPKEY"))) return true;
    f.clear();
    return false;
  };
  // The exact code is tried first, then its first two characters plus "_". For "de_CH" the tries
  // are "de_CH", then "de_". A one-letter code "d" falls back to "d_". Blank when both miss.
  if (!fetch(code_) && !fetch(code_.substr(0, 2) + "_")) return {};
  std::string replacement = f.text("REPLACEMENT");  // the whole field: the marker needs its room
  const std::string repHotKey = rt::clip(f.text("REPHOTKEY"));
  // Only the first character of REPHOTKEY is used.
  if (!repHotKey.empty() && hotKey != ' ' && hotKey != '\0') program().engine.ADDHOTKEY(replacement, repHotKey[0]);
  return rt::clip(replacement);
}

// Opens and closes the dictionary on each call, and repeats any failure message each time. For a
// batch of texts, one DictionaryLookup opens it once.
std::string TranslateViaDictionary(std::string_view text, std::string_view languageCode) {
  DictionaryLookup lookup{std::string(languageCode)};
  return lookup(text);
}

// SETUPLOADED is cleared before anything else, so a cancel or a failed open leaves the dictionary
// counted as not loaded.
void OpenDictionary() {
  G().SETUPLOADED = false;
  DictFile().close();
  KeepFolder keep;
  std::string name = rt::clip(G().DICTFILE);
  const std::string masks =
      Translate("Dictionary File") + "|*.ldf|" + Translate("TopSpeed") + "|*.tps|" + Translate("All") + "|*.*";
  // Repeats until a file opens, the dialog is cancelled, or the error box is answered with
  // anything but Retry. Only a successful open reaches the two INI writes.
  for (;;) {
    if (!rt::fileDialog(std::string("Open Dictionary File"), rt::AnyRef(name), masks,
                        rt::filedlg::KeepDir | rt::filedlg::LongName))
      return;
    // Because DictFile's name points at this setting, assigning it is what makes the next open try
    // the chosen file.
    G().DICTFILE = rt::clip(name);
    rt::File& f = DictFile();
    if (f.open(kOpenMode)) {
      // The open is only a test: the file is closed again at once.
      f.close();
      G().SETUPLOADED = true;
      break;
    }
    const std::string text = Translate("An error occured opening this file") + "||" + std::to_string(rt::errorCode()) +
                             " " + rt::errorText();
    if (ComposedMessage(text, "File Open Error", rt::icon::Exclamation, rt::button::Retry + rt::button::Cancel,
                        rt::button::Retry) != rt::button::Retry)
      return;
  }
  rt::putIni("DictFile", "Path", G().DICTFILE, kIniFile);
  // The dictionary opened here is the one the program starts with next time.
  rt::putIni("Setup", "DictFile", G().DICTFILE, kIniFile);
}

// Only kind 1 shows a dialog. Any other kind returns false, and *opened is false too. The function
// never changes the program's dictionary setting: the chosen name goes only to fileName.
bool CreateOrOpenDictFile(int kind, std::string& fileName, int dialogFlags, bool* opened) {
  bool result = false;
  const bool create = (dialogFlags & 1) != 0;
  if (kind == 1) {
    KeepFolder keep;
    const std::string title = Translate(create ? "Create File" : "Open File");
    const std::string masks = Translate("DCT File") + "|*.ldf|TopSpeed File|*.tps|" + Translate("All") + "|*.*";
    // Bit 1 is stripped and LongName is toggled by XOR. dialogFlags 1 gives create with plain
    // LongName; a caller that passes LongName has it removed.
    const long flags = (dialogFlags & ~1L) ^ rt::filedlg::LongName;
    DictFile().close();
    std::string name = rt::clip(fileName);
    // An empty name becomes the "*.ldf" pattern. The name's folder then becomes current, so the
    // dialog opens there; KeepFolder puts the old folder back.
    if (name.empty()) name = "*.ldf";
    const std::string folder = zledit::DirectoryPart(name);
    if (!folder.empty()) rt::setPath(rt::FileName(folder));
    for (;;) {
      // Creating, the dialog asks nothing about a file that exists: the question below does.
      if (!rt::fileDialog(title, rt::AnyRef(name), masks,
                          flags | (create ? rt::filedlg::Save | rt::filedlg::NoError : 0)))
        break;
      DictFile().close();
      const std::string chosen = rt::clip(name);
      // Shows the reason and the chosen file, and returns true only when the user picks Retry. The
      // loop then shows the dialog again.
      auto failed = [&](const std::string& why) {
        const std::string text = program().engine.MERGE("Error: %1", why + "|" + chosen);
        return ComposedMessage(text, "File Error", rt::icon::Exclamation, rt::button::Retry + rt::button::Cancel,
                               rt::button::Retry) == rt::button::Retry;
      };
      // G().DICTFILE is switched to the chosen file only so that DictFile's create and open act on
      // it. Every way out of this pass restores the previous value.
      const std::string previous = G().DICTFILE;
      G().DICTFILE = chosen;
      if (create) {
        // An existing dictionary is replaced only when the user says so.
        if (rt::exists(rt::FileName(chosen)) &&
            ComposedMessage(Translate("The file already exists. Replace it with an empty dictionary?") + "|" + chosen,
                            "Create File", rt::icon::Question, rt::button::Yes + rt::button::No,
                            rt::button::No) != rt::button::Yes) {
          G().DICTFILE = previous;
          // Declining the replacement shows the dialog again, not an error.
          continue;
        }
        // A new file still goes through the open test below, so "created" is reported only for a
        // file that also opens.
        if (!DictFile().create()) {
          const std::string why = rt::errorText();
          G().DICTFILE = previous;
          if (failed(why)) continue;
          break;
        }
      }
      // fileName is written only here. Failed passes leave the caller's name as it was.
      if (DictFile().open(kOpenMode)) {
        DictFile().close();
        G().DICTFILE = previous;
        fileName = chosen;
        result = true;
        break;
      }
      const std::string why = rt::errorText();
      G().DICTFILE = previous;
      if (!failed(why)) break;
    }
  }
  if (opened) *opened = result;
  return result;
}

namespace {

// One manager pair, built on the first dictRelation call and shared by the browse and the form.
// Both windows open and close this same relation.
struct DictManagers {
  cl::FileManager access;
  cl::RelationManager relate;
  DictManagers() {
    access.Init(DictFile(), &program().errors);
    access.Create = true;
    access.LockRecover = 10;
    access.AddKey(DictFile().key("LOOKUPKEY"), "DCT:LOOKUPKEY");
    relate.Init(access);
  }
};

cl::RelationManager& dictRelation() {
  static DictManagers m;
  return m.relate;
}

constexpr const char* kFilterId = "VedUShow";
// Case-insensitive search for Loc:Filter (bound to the browse's filter_) in all fields joined with
// no separator. The match can cross a field boundary: a lookup "ab" followed by a replacement "cd"
// matches the filter "bc".
constexpr const char* kFilterExpression =
    "INSTRING(UPPER(CLIP(LOC:Filter)),UPPER(ClIP(Dct:Language)&ClIP(Dct:Lookup)&ClIP(Dct:LuHotKey)&"
    "ClIP(Dct:Replacement)&ClIP(Dct:RepHotKey)&ClIP(Dct:Added)),1,1)";

class UpdateDictFileWindow : public ZlevWindow<cl::WindowManager> {
 public:
  UpdateDictFileWindow() : ZlevWindow("UpdateDictFile") {}

 protected:
  // The relation is opened before the window is created. opened_ records that, so CloseFiles
  // closes only what was opened.
  int Setup() override {
    using namespace zlevres::UPDATEDICTFILE;
    InsertMessage = "Adding a DictFile Record";
    ChangeMessage = "Changing a DictFile Record";
    ViewMessage = "View Record";
    HistoryKey = cl::kHistoryKey;
    AddHistoryField(DCT_LANGUAGE, "DCT:LANGUAGE");
    AddHistoryField(DCT_LOOKUP, "DCT:LOOKUP");
    AddHistoryField(DCT_LUHOTKEY, "DCT:LUHOTKEY");
    AddHistoryField(DCT_REPLACEMENT, "DCT:REPLACEMENT");
    AddHistoryField(DCT_REPHOTKEY, "DCT:REPHOTKEY");
    AddHistoryField(DCT_ADDED, "DCT:ADDED");
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    if (dictRelation().Open() != cl::Level::Benign) return cl::Level::Fatal;
    opened_ = true;
    Primary = &dictRelation();
    window_ = rt::createWindow(zlevres::kDictFormModule, zlevres::kDictFormWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    rt::File& f = DictFile();
    Win->bind(DCT_LANGUAGE, cl::textUse(f, "DCT:LANGUAGE"));
    Win->bind(DCT_LOOKUP, cl::textUse(f, "DCT:LOOKUP"));
    Win->bind(DCT_LUHOTKEY, cl::textUse(f, "DCT:LUHOTKEY"));
    Win->bind(DCT_REPLACEMENT, cl::textUse(f, "DCT:REPLACEMENT"));
    Win->bind(DCT_REPHOTKEY, cl::textUse(f, "DCT:REPHOTKEY"));
    Win->bind(DCT_ADDED, cl::numberUse(f, "DCT:ADDED"));
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) dictRelation().Close();
  }
  // A new record's ADDED starts as today's date, stored as a number.
  void PrimeFields() override { DictFile().setNumber("DCT:ADDED", static_cast<double>(rt::today())); }
  void Open() override {
    ZlevWindow::Open();
    // The title is set after the base Open, and only if the window actually opened.
    if (Win && Win->isOpen()) Win->setTitle(Translate(ActionMessage));
  }
  int TakeAccepted() override {
    // The field is read before the base handler runs. In view mode, OK then posts a close, because
    // there is no change to save.
    const int field = rt::field();
    const int rv = ZlevWindow::TakeAccepted();
    if (field == zlevres::UPDATEDICTFILE::OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

// The dictionary browse keeps the language of the row it placed last: the
// Current Languages tab shows that language's records. Its filter button
// does what the string manager's TextFilter (strman/browse/textfilter) does;
// that one lives in the zlsmb procedure library, which zlev does not link.
class DictionaryBrowse : public zl::VQTYPPICBROWSECLASS {
 public:
  std::string currentLanguage;
  std::string buttonFilter;  // the filter button's expression, blank when off
  // Runs as each row is placed. The last row's language is what the Current tab's range (set in
  // Setup) limits the list to.
  void SetQueueRecord() override {
    zl::VQTYPPICBROWSECLASS::SetQueueRecord();
    currentLanguage = rt::clip(DictFile().text("DCT:LANGUAGE"));
  }
  // Any other filter is combined with the filter button's.
  void SetFilter(std::string expression, std::string id) override {
    // The id is compared case-insensitively. With the button on and another filter "X", the browse
    // receives "(button) AND (X)". The button's own id and a blank expression pass unchanged.
    if (rt::upper(id) != rt::upper(kFilterId) && !buttonFilter.empty() && !rt::isBlank(expression))
      expression = "(" + buttonFilter + ") AND (" + rt::clip(expression) + ")";
    zl::VQTYPPICBROWSECLASS::SetFilter(std::move(expression), std::move(id));
  }
};

class BrowseDictionaryWindow : public ZlevWindow<cl::WindowManager> {
 public:
  BrowseDictionaryWindow() : ZlevWindow("BrowseDictionary"), view_(DictFile()) {}

 protected:
  int Setup() override {
    using namespace zlevres::BROWSEDICTIONARY;
    // The two locals are bound by name so kFilterExpression can read them when it is evaluated.
    // bound_ is set at once, so CloseFiles unbinds them even when a later step fails.
    rt::bind("Loc:Filter", &filter_);
    rt::bind("Loc:FilterString", &filterString_);
    bound_ = true;
    AddItem(CLOSE, cl::RequestCancelled);
    if (dictRelation().Open() != cl::Level::Benign) return cl::Level::Fatal;
    opened_ = true;
    window_ = rt::createWindow(zlevres::kDictBrowseModule, zlevres::kDictBrowseWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    browse_.SETZLTYPPICCLASS(program().engine);
    browse_.Init(BROWSE_1, view_, *Win, this);
    browse_.FileLoaded = true;
    // Both sort orders use LOOKUPKEY. The first, with the language locator, serves the All tab.
    // The second adds a range on DCT:LANGUAGE that reads currentLanguage each time it is applied.
    browse_.SortSheet = CURRENTTAB;
    browse_.AddSortOrder(&DictFile().key("LOOKUPKEY"));
    languageLocator_.Init("DCT:LANGUAGE");
    browse_.AddLocator(languageLocator_);
    browse_.AddSortOrder(&DictFile().key("LOOKUPKEY"));
    browse_.AddRange("DCT:LANGUAGE", [this] { return browse_.currentLanguage; });
    lookupLocator_.Init("DCT:LOOKUP");
    browse_.AddLocator(lookupLocator_);
    for (const char* f :
         {"DCT:LANGUAGE", "DCT:LOOKUP", "DCT:LUHOTKEY", "DCT:REPLACEMENT", "DCT:REPHOTKEY", "DCT:ADDED"})
      browse_.AddField(f);
    browse_.InsertControl = INSERT_3;
    browse_.ChangeControl = CHANGE_3;
    browse_.DeleteControl = DELETE_3;
    browse_.SelectControl = SELECT_2;
    browse_.AskProcedure = 1;
    Win->open();
    Win->setProp(0, rt::prop::MinWidth, 415);
    Win->setProp(0, rt::prop::MinHeight, 204);
    resizer_.Init(*Win, cl::Resize::Scale, cl::Resize::Scale, false);
    resizer_.SetMinimumSize(415, 204);
    AddItem(resizer_);
    columns_.Init(browse_, kIniFile, "BrowseDictionary", "?Browse:1");
    columns_.Restore();
    tabs_.Init(*Win, CURRENTTAB, {TAB_ALL, TAB_CURRENT});
    // Starts with the button off. It needs Win, so it must come after the window is created.
    filterOff();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    columns_.Save();
    columns_.Kill();
    if (opened_) dictRelation().Close();
    if (bound_) {
      rt::unbind("Loc:Filter");
      rt::unbind("Loc:FilterString");
    }
  }
  // lastResponse_ keeps the form's outcome for the TakeEvent call that started it.
  void RunProcedure(int number) override {
    if (number == 1) UpdateDictFile();
    lastResponse_ = cl::globalResponse();
  }
  int TakeNewSelection() override {
    if (rt::field() == zlevres::BROWSEDICTIONARY::CURRENTTAB) tabs_.TakeNewSelection();
    return ZlevWindow::TakeNewSelection();
  }
  int TakeEvent() override {
    using namespace zlevres::BROWSEDICTIONARY;
    // The column list takes its own events before the window does.
    if (columns_.TakeEvent()) return cl::Level::Benign;
    // Cleared before the base handler runs, so only a form run during this event is seen below.
    lastResponse_ = 0;
    const int event = rt::event(), field = rt::field();
    const int rv = ZlevWindow::TakeEvent();
    if (rv == cl::Level::Fatal || event != rt::ev::Accepted) return rv;
    if (field == FILTERBTN) {
      // When the filter is off, the user is asked for up to 20 characters; blank text leaves it
      // off. When it is on, the button simply turns it off.
      if (!on_) {
        zledit::UT_FilterWindow(filter_, 20);
        if (!rt::isBlank(filter_)) filterOn();
      } else {
        filterOff();
      }
    }
    // A completed insert or change may not pass the filter: show everything.
    if ((field == INSERT_3 || field == CHANGE_3) && lastResponse_ == cl::RequestCompleted && on_) filterOff();
    return rv;
  }

 private:
  // buttonFilter is set so that any filter set later is ANDed with this one. Reset(true) reloads
  // the list. If no row matches, the user is told, the filter is turned off again and focus goes
  // back to the list.
  void filterOn() {
    using namespace zlevres::BROWSEDICTIONARY;
    on_ = true;
    Win->setProp(FILTERBTN, rt::prop::Text, Translate("&Filter On"));
    Win->setProp(FILTERBTN, rt::prop::Icon, "~Filter.ico");
    filterString_ = kFilterExpression;
    browse_.buttonFilter = filterString_;
    browse_.SetFilter(filterString_, kFilterId);
    browse_.ApplyFilter();
    Reset(true);
    if (browse_.Records() == 0) {
      ComposedMessage(Translate("No Records match:") + " " + rt::clip(filter_), "No Records", rt::icon::Exclamation);
      filterOff();
      Win->select(BROWSE_1);
    }
  }
  void filterOff() {
    using namespace zlevres::BROWSEDICTIONARY;
    on_ = false;
    // Clearing filter_ also blanks Loc:Filter, which the expression reads.
    filter_.clear();
    filterString_.clear();
    Win->setProp(FILTERBTN, rt::prop::Text, Translate("&Filter Off"));
    Win->setProp(FILTERBTN, rt::prop::Icon, "~FilterOff.ico");
    browse_.buttonFilter.clear();
    browse_.SetFilter("", kFilterId);
    browse_.ApplyFilter();
    Reset(true);
  }

  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  DictionaryBrowse browse_;
  cl::IncrementalLocatorClass languageLocator_, lookupLocator_;
  cl::WindowResizeClass resizer_;
  cl::ColumnListClass columns_;
  TabColours tabs_;
  std::string filter_, filterString_;
  bool on_ = false;
  int lastResponse_ = 0;
  bool opened_ = false, bound_ = false;
};

}  // namespace

void BrowseDictionary() {
  BrowseDictionaryWindow w;
  w.Run();
}

void UpdateDictFile() {
  UpdateDictFileWindow w;
  w.Run();
}

}  // namespace zlev
