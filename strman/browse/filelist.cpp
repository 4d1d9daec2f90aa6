// FileListB, FileListF and DeleteTaggedFileList (filelist.h).
#include "strman/browse/filelist.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/fielduse.h"
#include "platform/classlib/locator.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlsmb_browses.h"
#include "strman/browse/getdir.h"
#include "strman/browse/textfilter.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"

namespace zl {

// Clips the name, drops any directory part up to the last / or \, and takes everything after the
// first dot of what is left, upper-cased. A name with no dot gives nullopt. Otherwise the result
// is 1 when the extension matches an entry of kSources and 0 when it does not. For example,
// src\main.clw gives 1, notes.txt gives 0 and readme gives nullopt.
std::optional<int> SourceFileOf(std::string_view name) {
  const std::string n = rt::clip(std::string(name));
  const std::size_t slash = n.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? n : n.substr(slash + 1);
  const std::size_t dot = base.find('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string ext = rt::upper(base.substr(dot + 1));
  // Entries are three letters at offsets 0, 4, 8 and so on up to 20, in a 23-character string. The
  // loop stops once an entry would run past the end.
  static constexpr std::string_view kSources = "CLW TXA TPW TPL INC TRN";
  if (!ext.empty())
    for (std::size_t at = 0; at + ext.size() <= kSources.size(); at += 4)
      if (kSources.compare(at, ext.size(), ext) == 0) return 1;
  return 0;
}

// Unlike SourceFileOf, this looks at the first dot of the whole name and at most three letters
// after it, against its own list (with EQU and INX, without TRN). For example, a.clw gives Source
// and a.tlf gives TLF, while both readme and a.txt give [Source].
std::string ListedFileType(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "[Source]";
  const std::string ext = rt::upper(std::string(name.substr(dot + 1, 3)));
  for (const char* s : {"TXA", "CLW", "TPW", "TPL", "INC", "EQU", "INX"})
    if (ext == s) return "Source";
  return ext == "TLF" ? "TLF" : "[Source]";
}

namespace {

using namespace zlsmbres;

constexpr int kFieldTag = 5;  // the row's FIL:TAG (hidden)
constexpr const char* kNoMoreTagged = "There are no more tagged records!";

// After every queue reset `reloaded` runs, which FileListB uses to enable or disable the tag
// buttons by row count. fromPopup records whether the last popup pick chose an item.
class FileListBrowse : public TextFilteredBrowse {
 public:
  std::function<void()> reloaded;
  bool fromPopup = false;  // the last tag action came from the right-click menu
  void ResetQueue(cl::ResetMode mode) override {
    TextFilteredBrowse::ResetQueue(mode);
    if (reloaded) reloaded();
  }
  std::string TakePopup() override {
    std::string chosen = TextFilteredBrowse::TakePopup();
    fromPopup = !chosen.empty();
    return chosen;
  }
};

class FileListBWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  FileListBWindow() : ProcedureWindow(zlsmbModule(), "FileListB"), view_(FILELIST) {}

 protected:
  int Setup() override {
    using namespace FILELISTB;
    AddItem(CLOSE, cl::RequestCancelled);
    // A file that does not open (said by its file manager, "Press OK to end
    // this procedure") ends the procedure: a browse over it would list
    // nothing and every save in it would fail.
    if (RELATE_FILELIST->Open() != cl::Level::Benign) {
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    opened_ = true;
    window_ = rt::createWindow(kModule, kFileListB);
    Win = window_.get();
    browse_.Init(LIST, view_, *Win, this);
    browse_.AddSortOrder(&FIL.KFILEIDNAME);
    // The list holds only rows of the current project; the range value is computed from PRO.PROID
    // by the lambda.
    browse_.AddRange("FIL:PROID", [] { return std::to_string(static_cast<long>(PRO.PROID)); });
    locator_.Init("FIL:FILENAME");
    browse_.AddLocator(locator_);
    // The first column shows * for a tagged row. The second is the icon number: 1 for BOXCHECK and
    // 2 for BOXEMPTY, as set on the list after it opens.
    browse_.AddField([] { return std::string(FIL.TAG ? "*" : ""); });
    browse_.AddField([] { return std::string(FIL.TAG ? "1" : "2"); });
    browse_.AddField("FIL:FILENAME");
    browse_.AddField("FIL:DESCRIPTION");
    browse_.AddField("FIL:TAG", true);
    browse_.AddField("FIL:PROID", true);
    browse_.AddField("FIL:SOURCEFILE", true);
    browse_.SelectControl = SELECT;
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = INSERT;
      browse_.ChangeControl = CHANGE;
      browse_.DeleteControl = DELETE;
    }
    browse_.AskProcedure = 1;
    // Hooked before the window opens; Setup also calls enableTagButtons itself at its end.
    browse_.reloaded = [this] { enableTagButtons(); };
    Win->open();
    // Left clicks arrive as AlertKey events, which TakeEvent uses to flip a tag when its column is
    // clicked.
    Win->alert(rt::key::MouseLeft);
    Win->setProp(LIST, rt::prop::IconList, "~BOXCHECK.ICO", 1);
    Win->setProp(LIST, rt::prop::IconList, "~BOXEMPTY.ICO", 2);
    Win->setProp(0, rt::prop::MinWidth, 417);
    Win->setProp(0, rt::prop::MinHeight, 204);
    browse_.TextFilterOf = &filter_;
    filter_.Init(*this, browse_, FILTERBTN, LIST, "&Filter Off",
                 "INSTRING(UPPER(CLIP(LOC:Filter)),UPPER(ClIP(FIL:ProID)&ClIP(FIL:FileName)&ClIP(FIL:Description)&"
                 "ClIP(FIL:Tag)&ClIP(FIL:SourceFile)),1,1)",
                 [this](const std::string& t) { return Translate(t); });
    filter_.Bind();
    browse_.Popup.SetTranslator(module_.ProcedureTranslator);
    // Each mimic item stands for its toolbar button, so picking it arrives as an Accepted event on
    // that button, with fromPopup set.
    browse_.Popup.AddItem("-", "STAG::Separator1");
    browse_.Popup.AddItemMimic("TagOne", TAGONE);
    browse_.Popup.AddItemMimic("UntagOne", UNTAGONE);
    browse_.Popup.AddItemMimic("FlipOne", FLIPONE);
    browse_.Popup.AddItem("-", "STAG::Separator2");
    browse_.Popup.AddItemMimic("TagAll", TAGALL);
    browse_.Popup.AddItemMimic("UntagAll", UNTAGALL);
    browse_.Popup.AddItemMimic("FlipAll", FLIPALL);
    browse_.Popup.AddItem("-", "STAG::Separator3");
    browse_.Popup.AddItemMimic("PrevTag", PREVTAG);
    browse_.Popup.AddItemMimic("NextTag", NEXTTAG);
    enableTagButtons();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    filter_.Kill();
    if (opened_) RELATE_FILELIST->Close();
  }
  void RunProcedure(int number) override {
    if (number == 1) {
      FileListF();
      lastResponse_ = cl::globalResponse();
    }
  }

  int TakeAccepted() override {
    using namespace FILELISTB;
    if (rt::field() == DIRECTORYBUTTON) {
      // Reset(true) reloads the list so the files added from the directory show.
      GetFromDirectory();
      Reset(true);
    }
    if (rt::field() == DELETETAGGED) {
      // Only the answer is taken here, with No as the default. The delete itself runs in TakeEvent
      // after the base handling, and only for Yes.
      deleteConfirmed_ =
          rt::message("This procedure will delete all tagged records.  Continue?", std::string("Delete Tagged Records"),
                      rt::icon::Asterisk, rt::button::Yes | rt::button::No, rt::button::No) == rt::button::Yes;
    }
    return ProcedureWindow::TakeAccepted();
  }

  int TakeEvent() override {
    using namespace FILELISTB;
    lastResponse_ = 0;
    const int event = rt::event(), field = rt::field();  // a nested window changes them
    // A click in the tag column of an enabled list flips that row's tag
    // (the click has selected the row already).
    if (event == rt::ev::AlertKey && rt::keycode() == rt::key::MouseLeft && field == LIST && Win->visible(LIST) &&
        Win->enabled(LIST) && Win->propNumber(LIST, rt::prop::Column) == 1 && browse_.Records() > 0) {
      // Column 1 is the tag column. The base handling runs first and selects the clicked row;
      // tagOne then runs with popup true, so a click never moves the selection down.
      int rv = ProcedureWindow::TakeEvent();
      tagOne(FLIPONE, true);
      return rv;
    }
    int rv = ProcedureWindow::TakeEvent();
    if (rv == cl::Level::Fatal || event != rt::ev::Accepted) return rv;
    // Read and cleared on every Accepted event, so a later button press never inherits a popup's
    // flag.
    const bool popup = browse_.fromPopup;
    browse_.fromPopup = false;
    switch (field) {
      case TAGONE:
      case UNTAGONE:
      case FLIPONE: tagOne(field, popup); break;
      case TAGALL:
      case UNTAGALL:
      case FLIPALL: tagAll(field); break;
      case NEXTTAG:
      case PREVTAG: findTagged(field == NEXTTAG); break;
      case FILTERBTN: filter_.TakeButton(); break;
      case INSERT:
      case CHANGE: filter_.TakeUpdated(lastResponse_); break;
      case DELETETAGGED:
        if (deleteConfirmed_) {
          Update();
          DeleteTaggedFileList();
          Reset(false);
          Reset(true);
        }
        deleteConfirmed_ = false;
        break;
      default: break;
    }
    return rv;
  }

 private:
  void enableTagButtons() {
    using namespace FILELISTB;
    for (int f : {TAGONE, UNTAGONE, FLIPONE, PREVTAG, TAGALL, UNTAGALL, FLIPALL, NEXTTAG}) {
      if (browse_.Records() == 0)
        Win->disable(f);
      else
        Win->enable(f);
    }
  }

  // Writes the tag of the record in the buffer; a failed write is reported
  // by the file manager.
  bool writeTag(int tag) {
    FIL.TAG = tag;
    return ACCESS_FILELIST->Update() == cl::Level::Benign;
  }

  void tagOne(int action, bool popup) {
    using namespace FILELISTB;
    Update();
    // Choice is the highlighted row, from 1 to Records(). Any other value, or a record that cannot
    // be fetched at its position, leaves everything unchanged.
    const int n = browse_.Choice();
    if (n < 1 || n > browse_.Records()) return;
    // The record is re-read from the file at the row's position, so FIL holds that row and not
    // whatever the buffer last held.
    if (!FILELIST.get(browse_.Row(n).Position)) return;
    const bool tagged = FIL.TAG != 0;
    bool ok = true;
    // A tag is written only when it changes. TAGONE on a tagged row, or UNTAGONE on an untagged
    // one, writes nothing but still refreshes the row.
    if (action == TAGONE && !tagged) ok = writeTag(1);
    if (action == UNTAGONE && tagged) ok = writeTag(0);
    if (action == FLIPONE) ok = writeTag(tagged ? 0 : 1);
    if (!ok) return;
    browse_.UpdateQueueRow();
    browse_.SelectRow(n);
    // After a button press the selection steps down one row, so pressing TagOne repeatedly tags
    // rows one after another. Popup picks and column clicks stay on the row.
    if (!popup) Win->post(rt::ev::ScrollDown, LIST);
  }

  void tagAll(int action) {
    using namespace FILELISTB;
    rt::setCursor("WAIT");
    // If the lock fails, nothing is written and the user is told, with the platform's error text.
    if (!FILELIST.lock(1)) {
      rt::setCursor();
      rt::message(Translate("The file list is in use elsewhere; nothing was changed.") + "\n" + rt::errorText(),
                  Translate("File List"), rt::icon::Exclamation);
      return;
    }
    // stream and flush bracket the walk's puts, and unlock follows flush. The walk starts from the
    // view's first record after the browse's view is reset.
    FILELIST.stream();
    browse_.ResetView();
    view_.set();
    bool failed = false;
    while (view_.next()) {
      // walked_ counts rows across calls and yields on every tenth row, for example rows 0, 10 and
      // 20 of the first walk.
      if (walked_++ % 10 == 0) rt::yield();
      const bool tagged = FIL.TAG != 0;
      int tag = -1;
      if (action == TAGALL && !tagged) tag = 1;
      if (action == UNTAGALL && tagged) tag = 0;
      if (action == FLIPALL) tag = tagged ? 0 : 1;
      if (tag < 0) continue;
      FIL.TAG = tag;
      if (!FILELIST.put()) failed = true;
    }
    FILELIST.flush();
    FILELIST.unlock();
    rt::setCursor();
    if (failed)
      rt::message(Translate("Some tags could not be written.") + "\n" + rt::errorText(), Translate("File List"),
                  rt::icon::Exclamation);
    // The highlighted row number is kept across the reload and is reselected only if the list
    // still has that many rows. For example, row 12 of a list now 10 rows long is not reselected.
    const int n = browse_.Choice();
    browse_.ResetSort(true);
    if (n >= 1 && n <= browse_.Records()) browse_.SelectRow(n);
  }

  void findTagged(bool forward) {
    using namespace FILELISTB;
    const int n = browse_.Choice();
    if (n < 1 || n > browse_.Records()) return;
    rt::setCursor("WAIT");
    const std::string from = browse_.Row(n).Position;
    // The view is positioned at the highlighted row, so the first step lands on that row and the
    // loop starts from its neighbour in the chosen direction.
    browse_.ResetView();
    view_.reset(from);
    bool found = false;
    auto step = [&] { return forward ? view_.next() : view_.previous(); };
    step();  // the highlighted row itself
    while (step()) {
      if (walked_++ % 10 == 0) rt::yield();
      if (FIL.TAG != 0) {
        found = true;
        break;
      }
    }
    // When no tagged row lies beyond it, the list and its highlighted row are restored after the
    // message.
    if (!found) {
      rt::message(Translate(kNoMoreTagged), std::string(), rt::icon::Exclamation);
      Win->select(LIST);
      browse_.SelectRow(n);
      rt::setCursor();
      return;
    }
    // The list is reloaded around the found record left in FIL, which then becomes the selection.
    browse_.ResetFromFile();
    browse_.PostNewSelection();
    Reset(false);
    rt::setCursor();
  }

  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  FileListBrowse browse_;
  cl::IncrementalLocatorClass locator_;
  TextFilter filter_;
  long walked_ = 0;
  int lastResponse_ = 0;
  bool deleteConfirmed_ = false;
  bool opened_ = false;
};

class FileListFWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  FileListFWindow() : ProcedureWindow(zlsmbModule(), "FileListF") {}

 protected:
  int Setup() override {
    using namespace FILELISTF;
    InsertMessage = rt::clip(G_INSERTMESSAGE.str());
    ChangeMessage = rt::clip(G_CHANGEMESSAGE.str());
    ViewMessage = "View Record";
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    RELATE_FILELIST->Open();
    opened_ = true;
    Primary = RELATE_FILELIST;
    window_ = rt::createWindow(kModule, kFileListF);
    Win = window_.get();
    // A new row belongs to the current project; PrimeFields below does the same when the manager
    // primes a record.
    if (Request == cl::InsertRecord) FIL.PROID = static_cast<long>(PRO.PROID);
    Win->bind(FIL_FILENAME, cl::textUse(FILELIST, "FIL:FILENAME"));
    Win->bind(FIL_DESCRIPTION, cl::textUse(FILELIST, "FIL:DESCRIPTION"));
    Win->bind(FIL_SOURCEFILE, cl::numberUse(FILELIST, "FIL:SOURCEFILE"));
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_FILELIST->Close();
  }
  void PrimeFields() override { FIL.PROID = static_cast<long>(PRO.PROID); }
  void Open() override {
    ProcedureWindow::Open();
    if (!Win || !Win->isOpen()) return;
    Win->setProp(FILELISTF::ACTIONMESSAGE, rt::prop::Text, Translate(ActionMessage));
  }
  int TakeAccepted() override {
    using namespace FILELISTF;
    const int field = rt::field();
    // The file's kind follows from a name typed for a new row; a name
    // without a '.' leaves the choice to the user.
    if (field == FIL_FILENAME && Request == cl::InsertRecord) {
      // nullopt leaves SOURCEFILE as it is; 0 or 1 is stored and shown. For example, main.clw sets
      // 1.
      if (const std::optional<int> source = SourceFileOf(FIL.FILENAME.str())) {
        FIL.SOURCEFILE = *source;
        Win->display(FIL_SOURCEFILE);
      }
    }
    int rv = ProcedureWindow::TakeAccepted();
    // The dialog runs after the base handling and starts from the clipped name in FIL.FILENAME;
    // cancelling it changes nothing.
    if (field == FILEBUTTON) chooseFile();
    if (field == OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  void chooseFile() {
    Update();
    std::string name = FIL.FILENAME.clip();
    if (!rt::fileDialog(Translate("Source File"), name,
                        "TLF File|*.tlf|TXA File|*.txa|TPL File|*.tpl|TPW File|*.tpw|INC File|*.inc|TRN File|*.trn|"
                        "All|*.*",
                        rt::filedlg::KeepDir | rt::filedlg::LongName))
      return;
    // A path that does not fit the file name is refused, never cut.
    if (name.size() > FIL.FILENAME.desc().size) {
      // desc().size is the field's capacity. A longer name is reported, and FIL.FILENAME is left
      // as it was.
      rt::message(Translate("The path is too long for the file list:") + " " + name, Translate("Source File"),
                  rt::icon::Exclamation);
      return;
    }
    FIL.FILENAME = name;
    Win->display();
  }

  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

}  // namespace

// Each call builds a new window object on the stack and runs it, so no state survives between
// calls.
void FileListB() {
  FileListBWindow w;
  w.Run();
}

void FileListF() {
  FileListFWindow w;
  w.Run();
}

// The current project's tagged rows, deleted. A blank project (PROID 0,
// the buffer of a thread that loaded none) deletes nothing.
void DeleteTaggedFileList() {
  ProcedureModule& m = zlsmbModule();
  m.Errors().SetProcedureName("DeleteTaggedFileList");
  cl::globalRequest() = 0;
  int response = cl::RequestCompleted;
  const long project = static_cast<long>(PRO.PROID);
  // A project of 0, or a file that fails to open, skips the delete, and the response stays
  // RequestCompleted.
  if (project != 0 && RELATE_FILELIST->Open() == cl::Level::Benign) {
    FILELIST.send("QUICKSCAN=on");
    rt::View v(FILELIST);
    v.setOrder(&FIL.KTAG);
    // PROJECTS is bound so the filter can name Pro:ProID. The filter keeps this project's rows
    // whose tag is not zero, walked in KTAG order.
    rt::bind(PROJECTS);
    v.setFilter("Fil:ProID=Pro:ProID AND FIL:Tag");
    v.open();
    v.set();
    while (v.next()) {
      // The first failed delete is reported through the error manager and ends the walk with
      // RequestCancelled; rows deleted before it stay deleted.
      if (!v.deleteRecord()) {
        m.Errors().ThrowFile(11, "Process:View");
        response = cl::RequestCancelled;
        break;
      }
    }
    v.close();
    rt::unbind(PROJECTS);
    RELATE_FILELIST->Close();
  }
  m.Errors().SetProcedureName();
  cl::globalResponse() = response;
}

}  // namespace zl
