// The window manager: the event loop of a window procedure, its parts, and
// the form behaviour over a primary file.
#include "platform/classlib/windowmanager.h"

#include <algorithm>

#include "platform/classlib/iniclass.h"
#include "platform/classlib/relationmanager.h"
#include "platform/classlib/resizer.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/text.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace cl {

// The manager is built and initialised on the first call only; C++ makes that local static
// initialisation thread-safe. It is never deleted.
ErrorClass& defaultErrorManager() {
  static ErrorClass* e = [] {
    auto* m = new ErrorClass;
    m->Init();
    return m;
  }();
  return *e;
}

namespace {
// These are the control types posted EVENT:Accepted by PostCompleted's accept-all pass; buttons,
// lists and other types get none.
bool takesInput(int type) {
  switch (type) {
    case rt::ctl::Entry:
    case rt::ctl::Text:
    case rt::ctl::Spin:
    case rt::ctl::Combo:
    case rt::ctl::DropCombo:
    case rt::ctl::DropList:
    case rt::ctl::Check:
    case rt::ctl::Option: return true;
    default: return false;
  }
}

// A required control counts as blank when it is empty after clipping, or numeric with value zero.
// For example, "0.00" is blank but "abc" is not.
bool blankValue(const std::string& shown) {
  std::string v = rt::clip(shown);
  if (v.empty()) return true;
  return rt::numeric(v) && rt::textToNumber(v) == 0;
}
}  // namespace

// ---- life ----

int WindowManager::Init() {
  // The request the procedure started with is kept. Every per-run field is cleared so the same
  // manager can run again.
  OriginalRequest = Request;
  Response = 0;
  Dead = false;
  Opened = false;
  ForcedReset = false;
  components_.clear();
  closeControls_.clear();
  historyFields_.clear();
  primed_ = primeFailed_ = false;
  passPending_ = 0;
  passAborted_ = false;
  savedRecord_.clear();
  ActionMessage.clear();
  return Level::Benign;
}

int WindowManager::Kill() {
  // A second Kill does nothing and returns Notify, which lets a derived Kill tell the calls apart.
  if (Dead) return Level::Notify;
  // Components are killed before the window closes. The window's place is saved while it is still
  // open.
  for (WindowComponent* c : components_) c->Kill();
  if (Win && Win->isOpen()) {
    if (INIMgr && !WindowKey.empty()) INIMgr->Update(WindowKey, *Win);
    Win->close();
  }
  Dead = true;
  return Level::Benign;
}

void WindowManager::Open() {
  if (!Win) return;
  if (!Win->isOpen()) Win->open();
  if (INIMgr && !WindowKey.empty()) INIMgr->Fetch(WindowKey, *Win);
  // A form is primed once. On failure, primeFailed_ makes TakeWindowEvent return Fatal, and the
  // window is left untranslated, unalerted and unreset.
  if (Primary && !primed_ && PrimeUpdate() != Level::Benign) {
    primeFailed_ = true;
    return;
  }
  if (Translator) Translator->TranslateWindow(*Win);
  SetAlerts();
  Opened = true;
  Reset(true);
  if (FirstField) Win->select(FirstField);
}

void WindowManager::Ask() {
  if (Dead || !Win) return;
  if (!Win->isOpen()) Win->open();
  while (Win->accept()) {
    int rv = TakeEvent();
    if (rv == Level::Fatal) break;
    // Notify calls rt::cycle, which skips the event's default handling.
    if (rv == Level::Notify) rt::cycle();
  }
}

int WindowManager::Run() {
  if (Init() == Level::Benign) Ask();
  Kill();
  return Response ? Response : RequestCancelled;
}

int WindowManager::Run(int number, int request) {
  if (Request == ViewRecord) return RequestCancelled;
  // The global response is cleared before and after the procedure. A procedure that sets none
  // therefore yields RequestCancelled, and no response carries over to the next call.
  globalRequest() = request;
  globalResponse() = 0;
  RunProcedure(number);
  int r = globalResponse();
  globalResponse() = 0;
  return r ? r : RequestCancelled;
}

// ---- events ----

bool WindowManager::InAcceptAll() const { return Win && Win->propNumber(0, rt::prop::AcceptAll) == 1; }

// Handles the events of the accept-all pass; true when the event is used up.
bool WindowManager::passEvent(int& rv) {
  // Only controls' Accepted events and the window's Completed count against the queued pass; other
  // events are handled normally. After an abort, the remaining queued events are swallowed until
  // the count reaches zero.
  if (passPending_ == 0) return false;
  int e = rt::event(), f = rt::field();
  if (!(e == rt::ev::Accepted && f != 0) && !(e == rt::ev::Completed && f == 0)) return false;
  --passPending_;
  if (passAborted_) {
    rv = Level::Benign;
    return true;
  }
  if (e == rt::ev::Completed) {
    // PROP:AcceptAll is cleared, and false is returned so TakeWindowEvent goes on to save.
    Win->setProp(0, rt::prop::AcceptAll, "0");
    return false;  // TakeCompleted follows
  }
  if (Win->propNumber(f, rt::prop::Req) == 1 && blankValue(Win->contents(f))) {
    // A required entry left blank stops the pass and takes the focus.
    Win->setProp(0, rt::prop::AcceptAll, "0");
    Win->select(f);
    passAborted_ = true;
    rv = Level::Benign;
    return true;
  }
  return false;
}

int WindowManager::TakeEvent() {
  int rv = Level::Benign;
  if (passEvent(rv)) return rv;
  // The toolbar's buttons go to the target that has the focus.
  if (Toolbar) Toolbar->TakeEvent();
  if (rt::field() == 0) {
    rv = TakeWindowEvent();
  } else {
    switch (rt::event()) {
      case rt::ev::Accepted: rv = TakeAccepted(); break;
      case rt::ev::Selected: rv = TakeSelected(); break;
      case rt::ev::NewSelection: rv = TakeNewSelection(); break;
      case rt::ev::AlertKey:
        // The history key only acts in a form whose control was registered with AddHistoryField
        // and whose file manager has history.
        if (HistoryKey && rt::keycode() == HistoryKey && Primary && Primary->Me && Win) {
          auto it = historyFields_.find(rt::field());
          if (it != historyFields_.end() && !Primary->Me->History.empty()) {
            Win->change(it->first, rt::clip(Primary->Me->HistoryText(it->second)));
            Win->display(it->first);
          }
        }
        break;
      default: break;
    }
    if (rv == Level::Benign) rv = TakeFieldEvent();
  }
  // A non-Benign result, or a manager killed during the event, stops the event before the
  // components see it.
  if (rv != Level::Benign || Dead) return rv;
  for (WindowComponent* c : components_) {
    int r = c->TakeEvent();
    if (r != Level::Benign) return r;
  }
  // However many components ask for a reset, at most one Reset follows each event.
  for (WindowComponent* c : components_)
    if (c->ResetRequired()) {
      Reset(false);
      break;
    }
  return rv;
}

int WindowManager::TakeWindowEvent() {
  switch (rt::event()) {
    case rt::ev::OpenWindow:
      if (!Opened) Open();
      if (primeFailed_) return Level::Fatal;
      return Level::Benign;
    case rt::ev::CloseWindow: return TakeCloseEvent();
    case rt::ev::Completed: return TakeCompleted();
    default: return Level::Benign;
  }
}

int WindowManager::TakeAccepted() {
  int f = rt::field();
  // OK does not save directly: the save waits for the EVENT:Completed that ends the accept-all
  // pass.
  if (OkControl && f == OkControl) {
    PostCompleted();
    return Level::Benign;
  }
  auto it = closeControls_.find(f);
  if (it != closeControls_.end()) SetResponse(it->second);
  return Level::Benign;
}

int WindowManager::TakeSelected() { return Level::Benign; }
int WindowManager::TakeNewSelection() { return Level::Benign; }
int WindowManager::TakeFieldEvent() { return Level::Benign; }

void WindowManager::SetResponse(int response) {
  Response = response;
  if (Win) Win->post(rt::ev::CloseWindow);
}

bool WindowManager::recordChanged() {
  if (!Primary || !Primary->Me || savedRecord_.empty()) return false;
  // The screen is pulled into the record buffer before comparing with PrimeUpdate's snapshot.
  // Without a snapshot, nothing counts as changed.
  if (Win) Win->update();
  return Primary->Me->SaveBuffer() != savedRecord_;
}

int WindowManager::TakeCloseEvent() {
  // A close after a save keeps RequestCompleted; any other close is a cancel.
  if (Response != RequestCompleted) {
    bool editing = Request == InsertRecord || Request == ChangeRecord;
    if (editing && CancelAction == CancelQuery && recordChanged()) {
      // Any answer other than Benign clears the response and refuses the close.
      if (errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
        Response = 0;
        return Level::Notify;  // stay open
      }
    }
    Response = RequestCancelled;
    // A cancelled change puts the primed snapshot back, so unsaved edits do not stay in the record
    // buffer.
    if (Request == ChangeRecord && Primary && Primary->Me && !savedRecord_.empty())
      Primary->Me->RestoreBuffer(savedRecord_);
  }
  return Level::Benign;
}

void WindowManager::PostCompleted() {
  if (!Win) return;
  std::vector<int> inputs;
  // Only enabled, visible input controls are collected, in field order. With three such entries,
  // passPending_ becomes 4: three Accepted events plus Completed.
  for (int feq : Win->fieldOrder()) {
    const rt::Control* c = Win->control(feq);
    if (c && takesInput(c->type()) && Win->enabled(feq) && Win->visible(feq)) inputs.push_back(feq);
  }
  Win->setProp(0, rt::prop::AcceptAll, "1");
  passAborted_ = false;
  passPending_ = static_cast<int>(inputs.size()) + 1;
  for (int feq : inputs) Win->post(rt::ev::Accepted, feq);
  Win->post(rt::ev::Completed);
}

int WindowManager::TakeCompleted() {
  // Screen and components are written to the data before the save.
  Update();
  if (!Primary || !Primary->Me) {
    SetResponse(RequestCompleted);
    return Level::Benign;
  }
  FileManager& fm = *Primary->Me;
  int rv = Level::Benign;
  switch (Request) {
    case InsertRecord:
      rv = fm.Insert();
      // A failed insert returns Notify, which keeps the form open with its response unchanged.
      if (rv != Level::Benign) return Level::Notify;
      Response = RequestCompleted;
      // "Save and add another" (a batch form, or the toolbar's insert button).
      if (InsertAction == InsertBatch || vcrRequest() == VCRInsert) {
        vcrRequest() = VCRNone;
        primed_ = false;
        if (PrimeUpdate() == Level::Benign) {
          Reset(true);
          if (FirstField) Win->select(FirstField);
          return Level::Benign;
        }
      }
      SetResponse(RequestCompleted);
      return Level::Benign;
    case ChangeRecord:
      rv = Primary->Update();
      if (rv != Level::Benign) return Level::Notify;
      SetResponse(RequestCompleted);
      return Level::Benign;
    case DeleteRecord:
      rv = Primary->Delete(false);
      if (rv != Level::Benign) return Level::Notify;
      SetResponse(RequestCompleted);
      return Level::Benign;
    case ViewRecord: SetResponse(RequestCancelled); return Level::Benign;
    default: SetResponse(RequestCompleted); return Level::Benign;
  }
}

// ---- display ----

void WindowManager::Reset(bool force) {
  ForcedReset = force;
  for (WindowComponent* c : components_) c->Reset(force);
  if (Win && Win->isOpen()) Win->display();
}

void WindowManager::Update() {
  if (Win) Win->update();
  for (WindowComponent* c : components_) c->Update();
}

void WindowManager::SetAlerts() {
  if (Win && HistoryKey) Win->alert(HistoryKey);
  for (WindowComponent* c : components_) c->SetAlerts();
}

// ---- forms ----

int WindowManager::PrimeUpdate() {
  // primed_ is set first, so Open never primes twice, even after a refusal.
  primed_ = true;
  if (!Primary || !Primary->Me) return Level::Benign;
  FileManager& fm = *Primary->Me;
  // A refused request shows the error, cancels, and returns Fatal, which closes the window.
  auto refuse = [&](int id) {
    errors().Throw(id);
    Response = RequestCancelled;
    return Level::Fatal;
  };
  switch (Request) {
    case InsertRecord:
      if (InsertAction == InsertNone) return refuse(Msg::InsertIllegal);
      fm.PrimeRecord();
      PrimeFields();
      ActionMessage = InsertMessage;
      break;
    case ChangeRecord:
      if (ChangeAction == ChangeNone) return refuse(Msg::UpdateIllegal);
      ActionMessage = ChangeMessage;
      break;
    case DeleteRecord:
      if (DeleteAction == DeleteNone) return refuse(Msg::DeleteIllegal);
      // DeleteWarn calls Delete with true and DeleteAuto with false. The response comes from the
      // outcome, and Fatal closes the window before any input.
      if (DeleteAction == DeleteWarn || DeleteAction == DeleteAuto) {
        // Deleted at once; the form never waits for input.
        Response = Primary->Delete(DeleteAction == DeleteWarn) == Level::Benign ? RequestCompleted : RequestCancelled;
        return Level::Fatal;
      }
      ActionMessage = DeleteMessage;
      break;
    case ViewRecord: ActionMessage = ViewMessage; break;
    default: break;
  }
  // The snapshot is taken after PrimeFields, so the defaults of a new record do not count as
  // changes when closing.
  savedRecord_ = fm.SaveBuffer();
  return Level::Benign;
}

void WindowManager::AddHistoryField(int feq, const std::string& field) { historyFields_[feq] = field; }

// ---- parts ----

void WindowManager::AddItem(WindowComponent& component) {
  // A component added twice keeps one entry, so it gets each event once.
  if (std::find(components_.begin(), components_.end(), &component) == components_.end())
    components_.push_back(&component);
}

// Adding the same control again replaces its response.
void WindowManager::AddItem(int feq, int response) { closeControls_[feq] = response; }

void WindowManager::AddItem(WindowResizeClass& resizer) {
  Resizer = &resizer;
  // The resizer is also kept as a component, so it receives events, resets and Kill.
  AddItem(static_cast<WindowComponent&>(resizer));
}

}  // namespace cl
