// WindowManager: the class library's window procedure. A procedure derives
// from it, does its set-up in Init (after calling the base Init), runs the
// event loop with Ask and tidies up in Kill; Run() does the three in order.
//
//   class UpdateThing : public cl::WindowManager {
//     int Init() override {
//       errors.SetProcedureName("UpdateThing");
//       Request = cl::globalRequest();
//       if (int rv = WindowManager::Init()) return rv;
//       Errors = &errors;
//       cl::globalRequest() = cl::globalResponse() = 0;
//       AddItem(translator);                 // the window is translated when it opens
//       relate.Open();
//       Primary = &relate;                   // a form over relate's file
//       OkControl = FEQ::OK;
//       AddItem(FEQ::CANCEL, cl::RequestCancelled);
//       Win = &window;
//       window.open();                        // EVENT:OpenWindow runs Open()
//       return cl::Level::Benign;
//     }
//     int Kill() override {
//       if (int rv = WindowManager::Kill()) return rv;
//       relate.Close();
//       errors.SetProcedureName();
//       cl::globalResponse() = Response;
//       return cl::Level::Benign;
//     }
//   };
//
// Events: Ask hands each event to TakeEvent, which first lets the toolbar
// (AddItem(ToolbarClass&)) route its buttons, then calls TakeWindowEvent for
// window events (open, close, completed, timer) or TakeAccepted /
// TakeSelected / TakeNewSelection and then TakeFieldEvent for field events,
// then gives the event to every component (browses, lookups, resizer,
// toolbar targets). A handler that returns Level::Fatal ends the window;
// Level::Notify skips the event's default handling (a close is refused).
//
// Forms (Primary set): Open primes the record for the request
// (PrimeUpdate); the OK control runs the accept-all pass (every input
// control gets EVENT:Accepted with PROP:AcceptAll 1; a required control left
// blank stops the pass and takes the focus), then EVENT:Completed saves:
// insert adds the record (auto-numbers assigned), change updates it, a
// delete form deletes it, view saves nothing. A failed save keeps the form
// open. A cancelled change puts the record buffer back as it was. An insert
// saved through the toolbar's insert button (VCR request VCRInsert) or by a
// batch form (InsertBatch) stays open with a new record.
//
// Window place: with INIMgr and WindowKey set, Open restores the window's
// position and size from the INI file and Kill saves them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/classlib/errorclass.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/translator.h"
#include "platform/classlib/windowcomponent.h"
#include "platform/ui/props.h"

namespace rt {
class Window;
}

namespace cl {

class INIClass;
class RelationManager;
class ToolbarClass;
class WindowResizeClass;

// The class library's history key: in a form's field history it puts back
// the value the field had in the record saved last.
inline constexpr int kHistoryKey = rt::key::Ctrl | 'H';

// The error manager to use when a manager was given none: a process-wide
// one with the default errors.
ErrorClass& defaultErrorManager();

class WindowManager {
 public:
  // What a form does with each request.
  enum InsertMode { InsertNone = 0, InsertCaller = 1, InsertBatch = 2 };  // batch: save, then prime another
  enum ChangeMode { ChangeNone = 0, ChangeCaller = 1 };
  enum DeleteMode { DeleteNone = 0, DeleteWarn = 1, DeleteForm = 2, DeleteAuto = 3 };
  enum CancelMode { CancelCancel = 0, CancelQuery = 1 };  // query: ask before losing changes

  WindowManager() = default;
  virtual ~WindowManager() = default;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // ---- life ----
  virtual int Init();
  virtual int Kill();
  // Called on EVENT:OpenWindow: restores the window's place, primes a form,
  // translates the window through Translator, sets alerts, resets.
  virtual void Open();
  virtual void Ask();
  // Init, Ask, Kill; the response (RequestCancelled when none was set).
  virtual int Run();
  // Runs update procedure `number` with `request` (a browse's insert, change,
  // delete): sets the global request, calls RunProcedure and returns the
  // procedure's global response. A window opened for view only gives
  // RequestCancelled and runs nothing.
  virtual int Run(int number, int request);
  virtual void RunProcedure(int /*number*/) {}

  // ---- events ----
  virtual int TakeEvent();
  virtual int TakeWindowEvent();
  virtual int TakeAccepted();
  virtual int TakeSelected();
  virtual int TakeNewSelection();
  virtual int TakeFieldEvent();
  virtual int TakeCloseEvent();
  virtual int TakeCompleted();
  // Ends the window with the save of a form: the accept-all pass, then EVENT:Completed.
  virtual void PostCompleted();
  // Sets the response and closes the window.
  virtual void SetResponse(int response);

  // ---- display ----
  virtual void Reset(bool force = false);
  // Screen to data (and the components').
  virtual void Update();
  virtual void SetAlerts();

  // ---- forms ----
  virtual int PrimeUpdate();
  // Field defaults of a new record (after the file manager's PrimeRecord).
  virtual void PrimeFields() {}
  // Field history: pressing HistoryKey in control `feq` puts back the value
  // `field` of the record this file manager saved last.
  void AddHistoryField(int feq, const std::string& field);
  bool InAcceptAll() const;

  // ---- parts ----
  void AddItem(TranslatorClass& translator) { Translator = &translator; }
  void AddItem(WindowComponent& component);
  // A control that closes the window with `response` (Cancel, Close).
  void AddItem(int feq, int response);
  void AddItem(ToolbarClass& toolbar) { Toolbar = &toolbar; }
  void AddItem(WindowResizeClass& resizer);
  const std::vector<WindowComponent*>& Components() const { return components_; }

  // The error manager in force: Errors, else the default one.
  ErrorClass& errors() { return Errors ? *Errors : defaultErrorManager(); }

  // ---- state ----
  rt::Window* Win = nullptr;
  int Request = 0;
  int OriginalRequest = 0;
  int Response = 0;
  bool Dead = false;
  bool Opened = false;
  bool ForcedReset = false;
  ErrorClass* Errors = nullptr;
  TranslatorClass* Translator = nullptr;
  ToolbarClass* Toolbar = nullptr;
  WindowResizeClass* Resizer = nullptr;
  INIClass* INIMgr = nullptr;
  std::string WindowKey;  // the INI section of the window's place
  int OkControl = 0;
  int FirstField = 0;
  int HistoryKey = 0;  // none; the procedures' forms give kHistoryKey

  RelationManager* Primary = nullptr;
  int InsertAction = InsertCaller;
  int ChangeAction = ChangeCaller;
  int DeleteAction = DeleteWarn;
  int CancelAction = CancelCancel;
  std::string InsertMessage = "Record Will Be Added";
  std::string ChangeMessage = "Record Will Be Changed";
  std::string DeleteMessage = "Record Will Be Deleted";
  std::string ViewMessage = "View Record";
  std::string ActionMessage;

 protected:
  // The primary record as it was after priming (to tell whether it changed).
  std::string savedRecord_;

 private:
  bool passEvent(int& rv);
  bool recordChanged();

  std::vector<WindowComponent*> components_;
  std::map<int, int> closeControls_;
  std::map<int, std::string> historyFields_;
  bool primed_ = false;
  bool primeFailed_ = false;
  int passPending_ = 0;  // accept-all events still queued
  bool passAborted_ = false;
};

}  // namespace cl
