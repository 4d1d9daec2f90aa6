// What the utility library's windows borrow: it has no module objects of
// its own (no error manager, INI file or translator of its own), so its
// window procedures run with the class library's default error manager and
// show their texts as written.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/classlib/procedure.h"
#include "platform/ui/window.h"

namespace zl {

cl::ProcedureContext& UtilContext();

// Keeps the thread's global request and response across a helper window
// that its caller does not hand a request: the window's procedure protocol
// takes the one and leaves the other.
class KeepGlobals {
 public:
  KeepGlobals() : request_(cl::globalRequest()), response_(cl::globalResponse()) {}
  ~KeepGlobals() {
    cl::globalRequest() = request_;
    cl::globalResponse() = response_;
  }
  KeepGlobals(const KeepGlobals&) = delete;
  KeepGlobals& operator=(const KeepGlobals&) = delete;

 private:
  int request_, response_;
};

// A dialog whose OK button closes it with RequestCompleted and whose Cancel
// button closes it with RequestCancelled; `bind` binds its fields after it
// is built and before it opens. `check`, when set, sees the values the
// fields hold when OK is pressed: false keeps the dialog open (it has said
// why and put the keyboard on the field to mend).
class UtilDialog : public cl::ProcedureWindow<cl::WindowManager> {
 public:
  UtilDialog(const char* procedure, const char* window, int ok, int cancel)
      : ProcedureWindow(UtilContext(), procedure), window_(window), ok_(ok), cancel_(cancel) {}
  std::function<void(rt::Window&)> bind;
  std::function<bool(rt::Window&)> check;
  std::string title;  // replaces the resource's title when set

 protected:
  int Setup() override;
  int TakeAccepted() override;

 private:
  const char* window_;
  int ok_, cancel_;
  std::unique_ptr<rt::Window> own_;
};

}  // namespace zl
