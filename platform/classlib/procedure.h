// The window-procedure protocol every program's procedures follow, in one
// place: ProcedureWindow<Base> over a window manager (or a process or report
// manager), and ProcedureContext, the managers a program or procedure library
// lends its procedures.
//
// Init names the procedure to the error manager in force, takes the thread's
// global request, runs the base Init, gives the manager the error manager,
// clears the thread's global request and response and registers the
// translator (when the context has one), then calls Setup(). Kill runs the
// base Kill, then CloseFiles(), removes the name from the error manager and
// leaves the response in the thread's global response. So a procedure that
// calls another gets its own name back on the error manager, and the caller
// reads the callee's answer from cl::globalResponse().
//
// Writing a window procedure on this pattern:
//
//   class UpdateThing : public cl::ProcedureWindow<cl::WindowManager> {
//    public:
//     explicit UpdateThing(cl::ProcedureContext& c) : ProcedureWindow(c, "UpdateThing") {}
//    protected:
//     int Setup() override {                // after the protocol's steps
//       if (relate_.Open() != cl::Level::Benign) return cl::Level::Notify;  // Kill still runs
//       opened_ = true;
//       window_ = rt::createWindow("module", "WINDOW");
//       if (!window_) return cl::Level::Fatal;
//       Win = window_.get();
//       AddItem(FEQ::CANCEL, cl::RequestCancelled);
//       window_->open();                    // translated on EVENT:OpenWindow
//       return cl::Level::Benign;
//     }
//     void CloseFiles() override { if (opened_) relate_.Close(); }
//     int TakeAccepted() override { ...; return ProcedureWindow::TakeAccepted(); }
//    private:
//     ...
//   };
//
//   UpdateThing(context).Run();             // Init, Ask, Kill
//
// A Setup that returns non-zero ends the procedure without its event loop
// (Run still calls Kill). Texts set at run time go through Translate().
//
// A window that keeps its own raw accept() loop instead of this pattern says
// why beside the loop (for instance: a modal helper with no error-manager name
// of its own, or a loop the original runs outside the class library).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/classlib/errorclass.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/translator.h"
#include "platform/classlib/windowmanager.h"
#include "platform/files/expr.h"

namespace cl {

class INIClass;

// What a procedure borrows from its program: the error manager in force, the
// translator (may be none) and the INI manager (may be none).
class ProcedureContext {
 public:
  virtual ~ProcedureContext() = default;
  virtual ErrorClass& Errors() = 0;
  virtual TranslatorClass* Translator() { return nullptr; }
  virtual INIClass* IniManager() { return nullptr; }
};

// A context of plain references a program sets at start-up; a null error
// manager means the class library's default one.
struct ProgramManagers : ProcedureContext {
  ProgramManagers() = default;
  ProgramManagers(ErrorClass* e, INIClass* i, TranslatorClass* t) : errors(e), ini(i), translator(t) {}

  ErrorClass& Errors() override { return errors ? *errors : defaultErrorManager(); }
  TranslatorClass* Translator() override { return translator; }
  INIClass* IniManager() override { return ini; }

  ErrorClass* errors = nullptr;
  INIClass* ini = nullptr;
  TranslatorClass* translator = nullptr;
};

template <class Base>
class ProcedureWindow : public Base {
 public:
  ProcedureWindow(ProcedureContext& context, std::string name) : context_(context), name_(std::move(name)) {}

  ~ProcedureWindow() override { rt::popBind(std::exchange(bindScope_, 0)); }

  int Init() override {
    // The names the procedure BINDs are its own: those of its caller stay.
    if (!bindScope_) bindScope_ = rt::pushBind();
    context_.Errors().SetProcedureName(name_);
    this->Request = globalRequest();
    if (int rv = Base::Init()) return rv;
    this->Errors = &context_.Errors();
    globalRequest() = globalResponse() = 0;
    if (TranslatorClass* t = context_.Translator()) this->AddItem(*t);
    return Setup();
  }

  int Kill() override {
    if (int rv = Base::Kill()) return rv;
    CloseFiles();
    rt::popBind(std::exchange(bindScope_, 0));
    context_.Errors().SetProcedureName();
    globalResponse() = this->Response;
    return Level::Benign;
  }

  const std::string& ProcedureName() const { return name_; }

 protected:
  // The procedure's own set-up: files, window, components.
  virtual int Setup() = 0;
  // Closes what Setup opened.
  virtual void CloseFiles() {}
  // A text set at run time, translated through the context's translator
  // (unchanged without one).
  std::string Translate(const std::string& text) {
    TranslatorClass* t = context_.Translator();
    return t ? t->TranslateString(text) : text;
  }

  ProcedureContext& context_;
  std::string name_;

 private:
  std::uint64_t bindScope_ = 0;
};

}  // namespace cl
