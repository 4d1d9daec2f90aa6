// BrowseDictFile, UpdateDictFile, BrowseCODES and UpdateCodes (dictcodes.h).
#include "strman/browse/dictcodes.h"

#include <memory>
#include <string>

#include "library/entry_lookup.h"
#include "platform/classlib/browse.h"
#include "platform/classlib/fielduse.h"
#include "platform/classlib/locator.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlsmb_dictsetup.h"
#include "strman/browse/textfilter.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/data/zlsmf.h"
#include "strman/process/pictures.h"
#include "strman/process/procdll.h"
#include "strman/util/selectfile.h"

namespace zl {
namespace {

using namespace zlsmbres;

// A language-code entry: completes from CODES by code while the user types;
// its button (or Alt+Down) runs the window manager's procedure 1 to pick a
// code, after which the window is reset so that what depends on the code
// follows it.
class CodeLookup : public VQLOOKUPCT {
 public:
  // Runs procedure 1 of the owning window manager with a SelectRecord request, and returns 0 when
  // there is no manager. In UpdateDictFile procedure 1 is BrowseCODES; in BrowseDictFile it is
  // PRO_SelectCodes.
  int CALLLOOKUP() override { return WM ? WM->Run(1, cl::SelectRecord) : 0; }
  void AFTERLOOKUP() override {
    if (WM && resetAfter) WM->Reset(true);
  }
  // Only BrowseDictFile sets this, because its list must be refetched for the new language; the
  // form leaves it false.
  bool resetAfter = false;
};

// Sets up `lookup` over CODES by code for the entry `feq` bound to `field`.
void initCodeLookup(CodeLookup& lookup, cl::WindowManager& wm, rt::View& codes, rt::AnyRef field, std::uint32_t flags,
                    int button, int feq) {
  // The typed value is matched against COD:COD through the KCODE key of CODES, which is read by
  // ACCESS_CODES. `field` is moved into the arguments.
  VQLOOKUPCT::Args a;
  a.wm = &wm;
  a.screenField = std::move(field);
  a.lookupField = "COD:COD";
  a.view = &codes;
  a.lookupMgr = ACCESS_CODES;
  a.lookupKey = &COD.KCODE;
  a.flags = flags;
  a.buttonFeq = button;
  a.feq = feq;
  lookup.INIT(a);
}

class UpdateDictFileWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  UpdateDictFileWindow() : ProcedureWindow(zlsmbModule(), "UpdateDictFile"), codesView_(CODES) {}

 protected:
  // Messages and history fields are set before the files open. Primary names the DICTFILE relation
  // as the record the form edits. The code lookup is set up only after Win->open.
  int Setup() override {
    using namespace UPDATEDICTFILE;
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
    RELATE_CODES->Open();
    RELATE_DICTFILE->Open();
    // CloseFiles closes both files only once this flag is set, so a Setup that never gets this far
    // closes nothing.
    opened_ = true;
    Primary = RELATE_DICTFILE;
    window_ = rt::createWindow(kModule, kUpdateDictFile);
    // window_ owns the window and Win only points at it, so window_ must outlive every use of Win.
    Win = window_.get();
    Win->bind(DCT_LANGUAGE, cl::textUse(DICTFILE, "DCT:LANGUAGE"));
    Win->bind(DCT_LOOKUP, cl::textUse(DICTFILE, "DCT:LOOKUP"));
    Win->bind(DCT_LUHOTKEY, cl::textUse(DICTFILE, "DCT:LUHOTKEY"));
    Win->bind(DCT_REPLACEMENT, cl::textUse(DICTFILE, "DCT:REPLACEMENT"));
    Win->bind(DCT_REPHOTKEY, cl::textUse(DICTFILE, "DCT:REPHOTKEY"));
    Win->bind(DCT_ADDED, cl::numberUse(DICTFILE, "DCT:ADDED"));
    Win->open();
    initCodeLookup(lookup_, *this, codesView_, cl::textUse(DICTFILE, "DCT:LANGUAGE"), luflag::ClearOnInsert, LOOKUP,
                   DCT_LANGUAGE);
    AddItem(lookup_);
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (!opened_) return;
    RELATE_CODES->Close();
    RELATE_DICTFILE->Close();
  }
  void RunProcedure(int number) override {
    // Only procedure 1 is served here; it is the one the code lookup's button runs.
    if (number == 1) BrowseCODES();
  }
  void Open() override {
    ProcedureWindow::Open();
    // After the base Open, the title becomes the translated action message, for example "Changing
    // a DictFile Record" for a change request.
    if (Win && Win->isOpen()) Win->setTitle(Translate(ActionMessage));
  }
  int TakeAccepted() override {
    // The field is read before the base call, because that call can run nested windows that change
    // it. In view mode, OK closes the window by posting CloseWindow.
    const int field = rt::field();
    int rv = ProcedureWindow::TakeAccepted();
    if (field == UPDATEDICTFILE::OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  rt::View codesView_;
  std::unique_ptr<rt::Window> window_;
  CodeLookup lookup_;
  bool opened_ = false;
};

// Browses one language's dictionary records. Setup can end early in three ways, and each one
// answers RequestCancelled at level Notify.
class BrowseDictFileWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  BrowseDictFileWindow() : ProcedureWindow(zlsmbModule(), "BrowseDictFile"), view_(DICTFILE), codesView_(CODES) {}

 protected:
  int Setup() override {
    using namespace BROWSEDICTFILE;
    // The dictionary's name is read from G_DCT right after this call.
    UT_GETDICTCODES();
    // No dictionary named (its choice was cancelled): nothing to browse, so
    // nothing opens; the next call asks again.
    if (G_DCT.blank()) {
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    if (!passwordOpens()) {
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    rt::bind("L:Language", &language_);
    // bound_ tells CloseFiles to unbind the name, including when Setup ends later without opening
    // the files.
    bound_ = true;
    AddItem(CLOSE, cl::RequestCancelled);
    RELATE_CODES->Open();
    // A dictionary that does not open (said by its file manager) ends the
    // procedure: a browse over it would list nothing and save nothing.
    if (RELATE_DICTFILE->Open() != cl::Level::Benign) {
      // CODES was opened just above, so it is closed here; opened_ stays false and CloseFiles will
      // not close it again.
      RELATE_CODES->Close();
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    opened_ = true;
    window_ = rt::createWindow(kModule, kBrowseDictFile);
    Win = window_.get();
    Win->bind(L_LANGUAGE, rt::AnyRef(language_));
    browse_.Init(BROWSE_1, view_, *Win, this);
    // Records are listed in LOOKUPKEY order, limited to those whose DCT:LANGUAGE equals language_.
    // The locator finds rows by DCT:LOOKUP as the user types.
    browse_.AddSortOrder(&DCT.LOOKUPKEY);
    browse_.AddRange("DCT:LANGUAGE", &language_);
    locator_.Init("DCT:LOOKUP");
    browse_.AddLocator(locator_);
    browse_.AddField("DCT:LANGUAGE");
    browse_.AddField("DCT:LOOKUP");
    browse_.AddField("DCT:LUHOTKEY");
    browse_.AddField("DCT:REPLACEMENT");
    browse_.AddField("DCT:REPHOTKEY");
    browse_.AddField("DCT:ADDED");
    // In view mode the insert, change and delete buttons are never attached to the browse.
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = INSERT_2;
      browse_.ChangeControl = CHANGE_2;
      browse_.DeleteControl = DELETE_2;
    }
    // Inserts and changes run procedure 2, which RunProcedure maps to UpdateDictFile.
    browse_.AskProcedure = 2;
    Win->open();
    browse_.Popup.SetTranslator(module_.ProcedureTranslator);
    // Property 0 is the window itself; it cannot be shrunk below 417 by 205.
    Win->setProp(0, rt::prop::MinWidth, 417);
    Win->setProp(0, rt::prop::MinHeight, 205);
    initCodeLookup(lookup_, *this, codesView_, rt::AnyRef(language_),
                   luflag::NotRequired | luflag::AlwaysReseek | luflag::ClearOnInsert, LOOKUP, L_LANGUAGE);
    // Only this lookup resets after a pick, so a code chosen from the list reloads the rows for
    // that language.
    lookup_.resetAfter = true;
    language_ = firstLanguage();
    AddItem(lookup_);
    browse_.TextFilterOf = &filter_;
    // The expression is true when the filter text, clipped and upper-cased, occurs anywhere in the
    // six fields joined together. For example, "ENU" matches a record whose language is enu.
    filter_.Init(*this, browse_, FILTERBTN, BROWSE_1, "&Filter Off",
                 "INSTRING(UPPER(CLIP(LOC:Filter)),UPPER(ClIP(Dct:Language)&ClIP(Dct:Lookup)&ClIP(Dct:LuHotKey)&"
                 "ClIP(Dct:Replacement)&ClIP(Dct:RepHotKey)&ClIP(Dct:Added)),1,1)",
                 [this](const std::string& t) { return Translate(t); });
    filter_.Bind();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    filter_.Kill();
    if (opened_) {
      RELATE_CODES->Close();
      RELATE_DICTFILE->Close();
    }
    if (bound_) rt::unbind("L:Language");
  }
  void RunProcedure(int number) override {
    if (number == 1) PRO_SelectCodes();
    if (number == 2) UpdateDictFile();
    // The nested procedure's response is kept for TakeEvent, which passes it to the filter after
    // an insert or change.
    lastResponse_ = cl::globalResponse();
  }
  int TakeAccepted() override {
    // A new language: the list shows that language's records.
    if (rt::field() == BROWSEDICTFILE::L_LANGUAGE) Reset(true);
    return ProcedureWindow::TakeAccepted();
  }
  int TakeEvent() override {
    using namespace BROWSEDICTFILE;
    // Cleared on each event, so a response from an earlier nested procedure never reaches the
    // filter.
    lastResponse_ = 0;
    const int event = rt::event(), field = rt::field();
    int rv = ProcedureWindow::TakeEvent();
    // Nothing more is done after a fatal level, or for any event other than Accepted.
    if (rv == cl::Level::Fatal || event != rt::ev::Accepted) return rv;
    if (field == FILTERBTN) filter_.TakeButton();
    if (field == INSERT_2 || field == CHANGE_2) filter_.TakeUpdated(lastResponse_);
    return rv;
  }

 private:
  // False, said in a box, when the dictionary is there but the dictionary
  // password in force does not open it: the file manager would only call it
  // an invalid data file. Every other failure is left to the file manager.
  static bool passwordOpens() {
    const std::string refused = DictionaryPasswordRefusal(G_DCT.clip());
    // An empty refusal means the password opens the dictionary.
    if (refused.empty()) return true;
    rt::message(refused + "  Press OK to end this procedure.", std::string("Dictionary Password"), rt::icon::Hand);
    return false;
  }

  // The lowest language present in the dictionary (blank when it is empty).
  static std::string firstLanguage() {
    DICTFILE.set(DCT.LOOKUPKEY);
    // set positions DICTFILE at the start of LOOKUPKEY and next reads its first record; a failed
    // read means the dictionary has no records.
    return DICTFILE.next() ? rt::clip(std::string(DCT.LANGUAGE)) : std::string();
  }

  rt::View view_;
  rt::View codesView_;
  std::unique_ptr<rt::Window> window_;
  TextFilteredBrowse browse_;
  cl::IncrementalLocatorClass locator_;
  CodeLookup lookup_;
  TextFilter filter_;
  std::string language_;
  int lastResponse_ = 0;
  bool opened_ = false;
  bool bound_ = false;
};

class UpdateCodesWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  UpdateCodesWindow() : ProcedureWindow(zlsmbModule(), "UpdateCodes") {}

 protected:
  int Setup() override {
    using namespace UPDATECODES;
    InsertMessage = "Adding a Codes Record";
    ChangeMessage = "Changing a Codes Record";
    ViewMessage = "View Record";
    HistoryKey = cl::kHistoryKey;
    AddHistoryField(COD_COD, "COD:COD");
    AddHistoryField(COD_DESCRIPTIONS, "COD:DESCRIPTIONS");
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    RELATE_CODES->Open();
    opened_ = true;
    // Primary names the CODES relation as the record this form edits.
    Primary = RELATE_CODES;
    window_ = rt::createWindow(kModule, kUpdateCodes);
    Win = window_.get();
    Win->bind(COD_COD, cl::textUse(CODES, "COD:COD"));
    Win->bind(COD_DESCRIPTIONS, cl::textUse(CODES, "COD:DESCRIPTIONS"));
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_CODES->Close();
  }
  void Open() override {
    ProcedureWindow::Open();
    if (Win && Win->isOpen()) Win->setTitle(Translate(ActionMessage));
  }
  // The code is kept in lower case as the user types it.
  int TakeNewSelection() override {
    using namespace UPDATECODES;
    if (rt::field() == COD_COD && Win) {
      // ScreenText is what the entry shows while the user types. It is lower-cased into COD.COD
      // and redisplayed, so typing ENU shows enu.
      COD.COD = ZLChr.LOWER(Win->prop(COD_COD, rt::prop::ScreenText));
      Win->display(COD_COD);
    }
    return ProcedureWindow::TakeNewSelection();
  }
  int TakeAccepted() override {
    const int field = rt::field();
    int rv = ProcedureWindow::TakeAccepted();
    // As in UpdateDictFile, OK in view mode closes the window by posting CloseWindow.
    if (field == UPDATECODES::OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

class BrowseCodesWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  BrowseCodesWindow() : ProcedureWindow(zlsmbModule(), "BrowseCODES"), view_(CODES) {}

 protected:
  int Setup() override {
    using namespace BROWSECODES;
    // CLOSE is added before the file opens, so the manager knows the button even when Setup ends
    // at the next step.
    AddItem(CLOSE, cl::RequestCancelled);
    // A file that does not open (said by its file manager, "Press OK to end
    // this procedure") ends the procedure: a browse over it would list
    // nothing and every save in it would fail.
    if (RELATE_CODES->Open() != cl::Level::Benign) {
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    opened_ = true;
    window_ = rt::createWindow(kModule, kBrowseCODES);
    Win = window_.get();
    // Here the window opens before the browse is set up over it; BrowseDictFile does the reverse.
    Win->open();
    browse_.Init(BROWSE_1, view_, *Win, this);
    browse_.AddSortOrder(&COD.KCODE);
    locator_.Init("COD:COD");
    browse_.AddLocator(locator_);
    browse_.AddField("COD:COD");
    browse_.AddField("COD:DESCRIPTIONS");
    // CODID is added as a hidden field, carried in each row but not shown.
    browse_.AddField("COD:CODID", true);
    // Select is always attached, so a caller running BrowseCODES with SelectRecord can take a
    // code.
    browse_.SelectControl = SELECT_2;
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = INSERT_3;
      browse_.ChangeControl = CHANGE_3;
      browse_.DeleteControl = DELETE_3;
    }
    // Inserts and changes run procedure 1, which is UpdateCodes.
    browse_.AskProcedure = 1;
    browse_.Popup.SetTranslator(module_.ProcedureTranslator);
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_CODES->Close();
  }
  void RunProcedure(int number) override {
    if (number == 1) UpdateCodes();
  }

 private:
  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  cl::BrowseClass browse_;
  cl::StepLocatorClass locator_;
  bool opened_ = false;
};

}  // namespace

void BrowseDictFile() {
  // Each call builds a new window object on the stack and runs it, so no state carries over
  // between calls.
  BrowseDictFileWindow w;
  w.Run();
}

void UpdateDictFile() {
  UpdateDictFileWindow w;
  w.Run();
}

void BrowseCODES() {
  BrowseCodesWindow w;
  w.Run();
}

void UpdateCodes() {
  UpdateCodesWindow w;
  w.Run();
}

}  // namespace zl
