// The utility library's procedure context and its plain dialog (context.h).
#include "strman/util/context.h"

#include "platform/classlib/levels.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlsmu_windows.h"

namespace zl {

// One static set of managers, made on the first call, serves every UtilDialog.
cl::ProcedureContext& UtilContext() {
  static cl::ProgramManagers managers;
  return managers;
}

int UtilDialog::Setup() {
  own_ = rt::createWindow(zlsmures::kModule, window_);
  if (!own_) return cl::Level::Fatal;
  Win = own_.get();
  if (!title.empty()) Win->setTitle(title);
  // An unset bind is skipped; the fields are bound before open.
  if (bind) bind(*Win);
  AddItem(ok_, cl::RequestCompleted);
  AddItem(cancel_, cl::RequestCancelled);
  Win->open();
  return cl::Level::Benign;
}

int UtilDialog::TakeAccepted() {
  if (check && Win && rt::field() == ok_) {
    Win->update();
    // Update copies the typed values into the bound variables before check reads them; false
    // returns before the base class sees OK, so the dialog stays open.
    if (!check(*Win)) return cl::Level::Benign;
  }
  return ProcedureWindow::TakeAccepted();
}

}  // namespace zl
