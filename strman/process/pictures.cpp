// PRO:TranslatePictures and PRO:SelectCodes (pictures.h).
#include "strman/process/pictures.h"

#include <memory>
#include <string>

#include "library/locale_picture_engine.h"
#include "platform/classlib/browse.h"
#include "platform/classlib/locator.h"
#include "platform/classlib/process.h"
#include "platform/files/view.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "resources/zlsmp_windows.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/langfilethere.h"
#include "strman/process/procdll.h"
#include "strman/util/forms.h"

namespace zl {

namespace {

// ---- PRO:TranslatePictures --------------------------------------------------

class PictureWalk : public cl::ProcessClass {
 public:
  // Set by Setup before the walk is initialised; TakeRecord uses it unchecked, so the walk must
  // not run without it.
  ZLPICCT* engine = nullptr;
  int TakeRecord() override {
    // The translation is recomputed from the clipped source picture each time, so an earlier
    // REPLACEMENT never survives a run.
    LTF.REPLACEMENT = engine->TRANSLATEPICTURE(LTF.LOOKUP.clip());
    // A failure (a full disk) is reported by the file manager; the walk
    // stops there rather than report it again for every entry left.
    return ACCESS_LANGFILE->Update() == cl::Level::Benign ? cl::Level::Benign : cl::Level::Fatal;
  }
};

class TranslatePictures : public ProcedureWindow<cl::ReportManager> {
 public:
  TranslatePictures() : ProcedureWindow(zlsmpModule(), "PRO:TranslatePictures"), view_(LANGFILE) {}

 protected:
  // Order matters: the settings dialog and the engine come first, then the presence check, because
  // opening would create a missing language file; only after a successful Open is opened_ set, so
  // CloseFiles never closes what was not opened.
  int Setup() override {
    std::string name, symbol;
    std::uint32_t lcid = 0, currency = 0, flags = 0;
    // A zero from the settings dialog ends the procedure as cancelled before any file is touched.
    if (UT_OPENPICFILE(name, lcid, currency, symbol, flags, 0) == 0) {
      Response = cl::RequestCancelled;
      return cl::Level::Notify;
    }
    engine_.INIT(lcid, 0, 0);
    engine_.SETCURRLCID(currency);
    engine_.SETSOURCECURR(symbol);
    engine_.SETENTRYFLAGS(flags);
    engine_.SETDISPLAYFLAGS(flags);
    if (!LanguageFileIsThere(G_LANGFILE.clip())) {
      Response = cl::RequestCancelled;
      return cl::Level::Notify;
    }
    if (RELATE_LANGFILE->Open() != cl::Level::Benign) return cl::Level::Notify;
    opened_ = true;
    window_ = cl::openProgressWindow();
    Win = window_.get();
    view_.setOrder(&LTF.LOOKUPKEY);
    // UPPER makes the type match in any case, so 'Picture' and 'PICTURE' both qualify.
    view_.setFilter("UPPER(LTF:EntryType)='PICTURE'");
    walk_.engine = &engine_;
    walk_.Init(view_, RELATE_LANGFILE, *window_);
    LANGFILE.send("QUICKSCAN=on");
    AddItem(walk_);
    // The progress window's Cancel ends the walk with RequestCancelled.
    AddItem(cl::Progress::Cancel, cl::RequestCancelled);
    return cl::Level::Benign;
  }

  void Open() override {
    ProcedureWindow::Open();
    if (Process && !Dead) TakeTimer();
  }

  // Guarded by opened_, so an early return from Setup, or a second call, closes nothing.
  void CloseFiles() override {
    if (!opened_) return;
    RELATE_LANGFILE->Close();
    opened_ = false;
  }

 private:
  ZLPICCT engine_;
  rt::View view_;
  PictureWalk walk_;
  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

// ---- PRO:SelectCodes --------------------------------------------------------

class SelectCodes : public ProcedureWindow<cl::WindowManager> {
 public:
  SelectCodes() : ProcedureWindow(zlsmpModule(), "PRO:SelectCodes"), view_(CODES) {}

 protected:
  int Setup() override {
    namespace F = zlsmpres::SELECTCODES;
    // CODES is opened before the window; if the window cannot be created, opened_ is already true,
    // so CloseFiles still closes CODES.
    if (RELATE_CODES->Open() != cl::Level::Benign) return cl::Level::Notify;
    opened_ = true;
    window_ = rt::createWindow(zlsmpres::kModule, zlsmpres::kSelectCodes);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    window_->open();
    browse_.Init(F::BROWSE_1, view_, *window_, this);
    // The browse sorts by KCODE and the step locator works on COD:COD, the first column shown.
    browse_.AddSortOrder(&COD.KCODE);
    locator_.Init("COD:COD");
    browse_.AddLocator(locator_);
    browse_.AddField("COD:COD");
    browse_.AddField("COD:DESCRIPTIONS");
    browse_.AddField("COD:CODID", true);
    browse_.SelectControl = F::SELECT_2;
    AddItem(F::CLOSE, cl::RequestCancelled);
    return cl::Level::Benign;
  }

  void CloseFiles() override {
    if (!opened_) return;
    RELATE_CODES->Close();
    opened_ = false;
  }

 private:
  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  cl::BrowseClass browse_;
  cl::StepLocatorClass locator_;
  bool opened_ = false;
};

}  // namespace

// The procedure object lives on this stack frame for the whole Run, so its view, walk and progress
// window last as long as the run.
void PRO_TranslatePictures() {
  TranslatePictures procedure;
  procedure.Run();
}

void PRO_SelectCodes() {
  SelectCodes procedure;
  procedure.Run();
}

}  // namespace zl
