// BrowseLabels and UpdateLabels (labels.h).
#include "strman/browse/labels.h"

#include <memory>

#include "platform/classlib/browse.h"
#include "platform/classlib/fielduse.h"
#include "platform/classlib/locator.h"
#include "platform/core/text.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlsmb_browses.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"

namespace zl {
namespace {

using namespace zlsmbres;

class BrowseLabelsWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  BrowseLabelsWindow() : ProcedureWindow(zlsmbModule(), "BrowseLabels"), view_(LABELS) {}

 protected:
  int Setup() override {
    using namespace BROWSELABELS;
    AddItem(CLOSE, cl::RequestCancelled);
    // A file that does not open (said by its file manager, "Press OK to end
    // this procedure") ends the procedure: a browse over it would list
    // nothing and every save in it would fail.
    if (RELATE_LABELS->Open() != cl::Level::Benign) {
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    opened_ = true;
    window_ = rt::createWindow(kModule, kBrowseLabels);
    Win = window_.get();
    Win->open();
    browse_.Init(BROWSE_1, view_, *Win, this);
    browse_.AddSortOrder(&LAB.KLABEL);
    locator_.Init("LAB:LABEL");
    browse_.AddLocator(locator_);
    browse_.AddField("LAB:LABEL");
    browse_.AddField("LAB:TYPE");
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = INSERT_2;
      browse_.ChangeControl = CHANGE_2;
      browse_.DeleteControl = DELETE_2;
    }
    browse_.AskProcedure = 1;
    browse_.Popup.SetTranslator(module_.ProcedureTranslator);
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_LABELS->Close();
  }
  void RunProcedure(int number) override {
    if (number == 1) UpdateLabels();
  }

 private:
  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  cl::BrowseClass browse_;
  cl::StepLocatorClass locator_;
  bool opened_ = false;
};

class UpdateLabelsWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  UpdateLabelsWindow() : ProcedureWindow(zlsmbModule(), "UpdateLabels") {}

 protected:
  int Setup() override {
    using namespace UPDATELABELS;
    InsertMessage = rt::clip(G_INSERTMESSAGE.str());
    ChangeMessage = rt::clip(G_CHANGEMESSAGE.str());
    ViewMessage = "View Record";
    HistoryKey = cl::kHistoryKey;
    AddHistoryField(LAB_LABEL, "LAB:LABEL");
    AddHistoryField(LAB_TYPE, "LAB:TYPE");
    AddHistoryField(LAB_FLAGS, "LAB:FLAGS");
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    RELATE_LABELS->Open();
    opened_ = true;
    Primary = RELATE_LABELS;
    window_ = rt::createWindow(kModule, kUpdateLabels);
    Win = window_.get();
    // A label is required: a record with a blank label lies outside the
    // label key, where neither the browse nor the import could reach it.
    Win->setProp(LAB_LABEL, rt::prop::Req, 1LL);
    Win->bind(LAB_LABEL, cl::textUse(LABELS, "LAB:LABEL"));
    Win->bind(LAB_FLAGS, cl::numberUse(LABELS, "LAB:FLAGS"));
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_LABELS->Close();
  }
  void PrimeFields() override { LAB.TYPE = "String"; }
  void Open() override {
    ProcedureWindow::Open();
    if (Win && Win->isOpen()) Win->setTitle(Translate(ActionMessage));
  }
  // The type means nothing for a record that removes its keyword: it is
  // hidden while the exclude box is checked.
  void Reset(bool force = false) override {
    using namespace UPDATELABELS;
    ProcedureWindow::Reset(force);
    if (!Win) return;
    cl::showDropList(*Win, LAB_TYPE, LAB.TYPE);
    if (InAcceptAll()) return;
    if (static_cast<std::uint32_t>(LAB.FLAGS) & 1u)
      Win->hide(LAB_TYPE_PROMPT, LAB_TYPE);
    else
      Win->unhide(LAB_TYPE_PROMPT, LAB_TYPE);
  }
  // A keyword with a control character (a line break pasted in, a tab)
  // never matches a word of the source: refused here as by the labels
  // command, with the form left open on it.
  int TakeCompleted() override {
    Update();
    if ((Request == cl::InsertRecord || Request == cl::ChangeRecord) && rt::hasControlCharacter(LAB.LABEL.str())) {
      rt::message("The label holds a line break or another control character.|A label is one word of the source.",
                  std::string("Invalid Label"), std::string(rt::icon::Exclamation), rt::button::OK);
      if (Win) Win->select(UPDATELABELS::LAB_LABEL);
      return cl::Level::Notify;
    }
    return ProcedureWindow::TakeCompleted();
  }
  int TakeNewSelection() override {
    if (rt::field() == UPDATELABELS::LAB_TYPE && Win) cl::takeDropList(*Win, UPDATELABELS::LAB_TYPE, LAB.TYPE);
    return ProcedureWindow::TakeNewSelection();
  }
  int TakeAccepted() override {
    using namespace UPDATELABELS;
    if (rt::field() == LAB_FLAGS) Reset();
    if (rt::field() == LAB_TYPE && Win) cl::takeDropList(*Win, LAB_TYPE, LAB.TYPE);
    const int field = rt::field();
    int rv = ProcedureWindow::TakeAccepted();
    if (field == OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

}  // namespace

void BrowseLabels() {
  BrowseLabelsWindow w;
  w.Run();
}

void UpdateLabels() {
  UpdateLabelsWindow w;
  w.Run();
}

}  // namespace zl
