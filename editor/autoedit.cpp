// AutoEdit: the form that walks through the untranslated entries of the
// language file, over the AutoEditWalk model.
#include <memory>

#include "editor/common/filterwindow.h"
#include "editor/langbrowse.h"
#include "editor/zlta.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/toolbar.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace zlta {

namespace {

constexpr const char* kProcedure = "AutoEdit";
namespace A = AutoEditFEQ;

// Window procedure for AutoEdit. Setup binds the entry controls straight to the fields of
// walk_.buffer and the counters to position_ and count_, so each show() only has to update those
// members and redisplay; TakeAccepted moves the walk and calls show() again.
class AutoEditManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  AutoEditManager() : ProcedureWindow(zledit::Managers(), kProcedure) {}

 protected:
  // The window must exist before anything is bound to it; if creation fails, the procedure ends at
  // Fatal. walk_.start() runs before show() so that the first display has the first entry with its
  // position and count, and the cursor then lands on the replacement.
  int Setup() override {
    FirstField = A::LOOKUP;
    AddItem(toolbar_);
    window_ = rt::createWindow(zlta015::kModule, zlta015::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    LangFileEntry& b = walk_.buffer;
    Win->bind(A::LOOKUP, rt::AnyRef(b.LOOKUP));
    Win->bind(A::LUHOTKEY, rt::AnyRef(b.LUHOTKEY));
    Win->bind(A::REPLACEMENT, rt::AnyRef(b.REPLACEMENT));
    Win->bind(A::REPHOTKEY, rt::AnyRef(b.REPHOTKEY));
    Win->bind(A::QUEUEPOINTER, rt::AnyRef(position_));
    Win->bind(A::RECORDSINQUEUE, rt::AnyRef(count_));
    Win->open();
    Opened = true;
    INIMgr = zledit::Managers().ini;  // the window's place: fetched here, saved by the inherited Kill
    WindowKey = kProcedure;
    if (INIMgr) INIMgr->Fetch(WindowKey, *Win);
    walk_.start();
    show();
    Win->select(A::REPLACEMENT);
    SetAlerts();
    return cl::Level::Benign;
  }

  // Win->update() runs before next() or previous() so the replacement just typed is copied into
  // walk_.buffer before the walk leaves that entry. Cancel stops the walk first and only then
  // posts the close, and every field still reaches the inherited handler.
  int TakeAccepted() override {
    switch (rt::field()) {
      case A::NEXTBUTTON:
        Win->update();
        walk_.next();
        show();
        break;
      case A::PREVIOUSBUTTON:
        Win->update();
        walk_.previous();
        show();
        break;
      case A::CANCELBUTTON:
        walk_.stop();
        Win->post(rt::ev::CloseWindow);
        break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  // Copies the walk's position and count into the bound members and switches each button on or off
  // as the walk allows. The icon text comes from the current entry, and display() then shows all
  // the bound values at once.
  void show() {
    position_ = static_cast<long>(walk_.position());
    count_ = static_cast<long>(walk_.count());
    if (walk_.nextEnabled())
      Win->enable(A::NEXTBUTTON);
    else
      Win->disable(A::NEXTBUTTON);
    if (walk_.previousEnabled())
      Win->enable(A::PREVIOUSBUTTON);
    else
      Win->disable(A::PREVIOUSBUTTON);
    // With no entry there is nothing to edit.
    if (walk_.position() == 0) Win->disable(A::LOOKUP, A::REPHOTKEY);
    Win->setProp(A::ICON, rt::prop::Text, EntryIcon(walk_.buffer.ICON));
    Win->display();
  }

  // Holds the entry being edited in its buffer, and the controls are bound to that buffer.
  AutoEditWalk walk_;
  // Bound to the queue pointer and records-in-queue controls, and refreshed only by show().
  long position_ = 0, count_ = 0;
  cl::ToolbarClass toolbar_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

// Runs the window procedure and returns once it has closed.
void AutoEdit() {
  AutoEditManager wm;
  wm.Run();
}

}  // namespace zlta
