// ChangeLangEntry: the form that changes one entry of the language file,
// over the LangEntryForm model.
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

std::string EntryIcon(long code) {
  static const char* const icons[] = {"~STR.ICO",      "~MENU.ICO",  "~MENUITEM.ICO", "~MESSAGE.ICO",
                                      "~TEXT.ICO",     "~TIP.ICO",   "~WINTITLE.ICO", "~LBOXFMT.ICO",
                                      "~HELPITEM.ICO", "~QUEST.ICO", "~PIC.ICO"};
  // Codes 1 to 11 index the table; any other code gives "", so the form and the list show no
  // picture.
  if (code < 1 || code > 11) return "";
  return icons[code - 1];
}

namespace {

constexpr const char* kProcedure = "ChangeLangEntry";
namespace E = EntryFormFEQ;

class ChangeLangEntryManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  // The form model copies the row's entry before any window exists.
  explicit ChangeLangEntryManager(std::size_t row) : ProcedureWindow(zledit::Managers(), kProcedure), form_(row) {}

 protected:
  int Setup() override {
    FirstField = E::LOOKUP;
    AddItem(toolbar_);
    window_ = rt::createWindow(zlta016::kModule, zlta016::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    LangFileEntry& b = form_.buffer;
    Win->bind(E::LOOKUP, rt::AnyRef(b.LOOKUP));
    Win->bind(E::LUHOTKEY, rt::AnyRef(b.LUHOTKEY));
    Win->bind(E::REPLACEMENT, rt::AnyRef(b.REPLACEMENT));
    Win->bind(E::REPHOTKEY, rt::AnyRef(b.REPHOTKEY));
    Win->open();
    Opened = true;
    INIMgr = zledit::Managers().ini;  // the window's place: fetched here, saved by the inherited Kill
    WindowKey = kProcedure;
    // In this layout the hot-key fields are disabled, so only the replacement text can change.
    if (BoundLayout() == StringLayout) {
      Win->disable(E::LUHOTKEY);
      Win->disable(E::REPHOTKEY);
    }
    Win->setProp(E::ICON, rt::prop::Text, EntryIcon(b.ICON));
    // The replacement fields take the font chosen for replacements, when one is set.
    if (G().RepFont.Flag) {
      for (int feq : {E::REPLACEMENT, E::REPHOTKEY}) {
        Win->setProp(feq, rt::prop::FontName, G().RepFont.typeface);
        Win->setProp(feq, rt::prop::FontSize, static_cast<long long>(G().RepFont.size));
        Win->setProp(feq, rt::prop::FontColor, static_cast<long long>(G().RepFont.color));
        Win->setProp(feq, rt::prop::FontStyle, static_cast<long long>(G().RepFont.style));
      }
    }
    // Fetched after the font is set, so the saved place and size apply last.
    if (INIMgr) INIMgr->Fetch(WindowKey, *Win);
    // Undo stays disabled until the buffer differs from the saved values.
    Win->disable(E::UNDOBUTTON);
    Win->select(E::REPLACEMENT);
    SetAlerts();
    return cl::Level::Benign;
  }

  int TakeEvent() override {
    int rv = ProcedureWindow::TakeEvent();
    // On Cancel the controls are not read back into the buffer and the change state is not
    // recomputed, so the text that was typed does not mark the form changed.
    bool cancelling = rt::field() == E::CANCELBUTTON && rt::event() == rt::ev::Accepted;
    if (!cancelling && Win && Win->isOpen()) {
      Win->update();
      form_.afterEvent();
      if (form_.undoEnabled())
        Win->enable(E::UNDOBUTTON);
      else
        Win->disable(E::UNDOBUTTON);
    }
    return rv;
  }

  int TakeAccepted() override {
    switch (rt::field()) {
      case E::UNDOBUTTON:
        form_.undo();
        Win->display();
        break;
      case E::OKBUTTON:
        // The last typed values reach the buffer before ok() compares them.
        Win->update();
        form_.ok();
        Win->post(rt::ev::CloseWindow);
        break;
      case E::CANCELBUTTON:
        form_.cancel();
        Win->post(rt::ev::CloseWindow);
        break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  LangEntryForm form_;
  cl::ToolbarClass toolbar_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

// One form per call, for the 0-based row of LangFileQueue.
void ChangeLangEntry(std::size_t row) {
  ChangeLangEntryManager wm(row);
  wm.Run();
}

}  // namespace zlta
