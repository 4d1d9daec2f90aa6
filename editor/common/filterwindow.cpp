// The filter window UT:FilterWindow (see filterwindow.h).
#include "editor/common/filterwindow.h"

#include <memory>

#include "platform/classlib/levels.h"
#include "platform/classlib/toolbar.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace zledit {

// A function-local static, built on first use, so every window procedure that calls this shares
// one set of managers, including the ini manager that saves window places.
cl::ProgramManagers& Managers() {
  static cl::ProgramManagers m;
  return m;
}

namespace {

constexpr const char* kProcedure = "UT:FilterWindow";
// Colour given to the filter entry after the window opens and before the saved window place is
// fetched.
constexpr long kEntryColor = 0x8080FF;

class FilterWindowManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  FilterWindowManager(std::string& filter, std::size_t width)
      : ProcedureWindow(Managers(), kProcedure), filter_(filter), width_(width) {}

 protected:
  int Setup() override {
    FirstField = FilterFEQ::FILTER_PROMPT;
    AddItem(toolbar_);
    AddItem(FilterFEQ::CANCELBUTTON, cl::RequestCancelled);
    window_ = rt::createWindow(zlta028::kModule, zlta028::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->bind(FilterFEQ::FILTER, rt::AnyRef(filterText_));
    Win->open();
    Opened = true;
    INIMgr = Managers().ini;  // the window's place: fetched here, saved by the inherited Kill
    WindowKey = kProcedure;
    Win->setProp(FilterFEQ::FILTER, rt::prop::Color, kEntryColor);
    if (INIMgr) INIMgr->Fetch(WindowKey, *Win);
    SetAlerts();
    return cl::Level::Benign;
  }

  // On OK, update() copies the typed text into filterText_. The text is cut to 255 characters and
  // then fitted to width_. With width 20, "abc" becomes "abc" followed by 17 spaces, and a
  // 30-character text keeps only its first 20.
  int TakeAccepted() override {
    if (rt::field() == FilterFEQ::OKBUTTON) {
      Win->update();
      Response = cl::RequestCompleted;
      std::string text = filterText_.substr(0, std::min(filterText_.size(), std::size_t{255}));
      text.resize(width_, ' ');
      filter_ = text;
      Win->post(rt::ev::CloseWindow);
    }
    return ProcedureWindow::TakeAccepted();
  }

  // Any close other than OK, such as the Cancel button or the window's close box, ends as
  // cancelled and leaves filter_ unchanged.
  int Kill() override {
    if (Response != cl::RequestCompleted) Response = cl::RequestCancelled;
    return ProcedureWindow::Kill();
  }

 private:
  // Refers to the caller's string; it is written only on OK.
  std::string& filter_;
  std::size_t width_;
  std::string filterText_;  // L:Filter: starts empty on every call
  cl::ToolbarClass toolbar_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void UT_FilterWindow(std::string& filter, std::size_t width) {
  FilterWindowManager wm(filter, width);
  wm.Run();
}

}  // namespace zledit
