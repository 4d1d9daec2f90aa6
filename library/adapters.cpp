// The class-library adapters, compiled once for each of the four engines.
#include "library/adapters.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "library/builtin_tables.h"
#include "platform/classlib/constantclass.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"

namespace zl {

// ---- tip tables -------------------------------------------------------------------
// The class library's own four tables: the translated variants show the same
// texts, translated as they are set.

namespace tips {
// Each returns the class library's table unchanged; TakeToolbar hands them to SETTIPS, which sets
// each tip and then has the engine translate it.
std::string_view formInsert() { return cl::FormInsertTips(); }
std::string_view formChange() { return cl::FormChangeTips(); }
std::string_view relTree() { return cl::RelTreeTips(); }
std::string_view listBox() { return cl::ListBoxTips(); }
}  // namespace tips

// ---- translator -----------------------------------------------------------------

template <class Engine>
void VQTranslator<Engine>::Init(Engine& engine, std::uint8_t flags) requires(!PictureAwareEngine<Engine>) {
  // The two Init overloads are chosen by the PictureAwareEngine constraint, so each instantiation
  // has exactly one; this one gives the engine no picture class.
  ENGINE = &engine;
  // The engine gets no values for its first two arguments, only the flags.
  ENGINE->INIT(std::nullopt, std::nullopt, flags);
}

template <class Engine>
void VQTranslator<Engine>::Init(Engine& engine, ZLPICCT& pictures,
                                std::uint8_t flags) requires PictureAwareEngine<Engine> {
  ENGINE = &engine;
  ENGINE->INIT(std::nullopt, std::nullopt, flags);
  // The picture class is handed over after INIT, once the engine is set up.
  ENGINE->SETPICTURECLASS(pictures);
}

template <class Engine>
void VQTranslator<Engine>::Kill() {
  // Every forwarding method checks ENGINE first, so before Init they do nothing.
  if (ENGINE) ENGINE->KILL();
}

template <class Engine>
void VQTranslator<Engine>::TranslateWindow(rt::Window& w) {
  if (ENGINE) ENGINE->TRANSLATE(w);
}

template <class Engine>
std::string VQTranslator<Engine>::TranslateString(const std::string& text) {
  // Without an engine the class library's own translation is used, so the text is still translated
  // as the base class would.
  if (!ENGINE) return cl::TranslatorClass::TranslateString(text);
  return ENGINE->TRANSLATESTRING(text);
}

template <class Engine>
void VQTranslator<Engine>::TranslateControl(int feq, rt::Window& w) {
  // The engine takes the window first and the control second, the reverse of this method's order.
  if (ENGINE) ENGINE->TRANSLATECONTROL(w, feq);
}

template <class Engine>
void VQTranslator<Engine>::TranslateControls(int first, int last, rt::Window& w) {
  if (ENGINE) ENGINE->TRANSLATECONTROLS(w, first, last);
}

template <class Engine>
void VQTranslator<Engine>::AddTranslation(const std::string& text, const std::string& translation) {
  if (ENGINE) ENGINE->ADDTRANSLATION(text, translation);
}

// ---- error manager ------------------------------------------------------------

template <class Engine>
void VQErrorClass<Engine>::Init(Engine& engine, std::uint8_t hooked) {
  ENGINE = &engine;
  // Goes through the one-argument Init, so both entries clear an earlier initialisation the same
  // way.
  Init(hooked);
}

template <class Engine>
void VQErrorClass<Engine>::Init(std::uint8_t hooked) {
  // Initialising again kills first, which also drops the text blocks of earlier AddErrors calls.
  if (this->Initialised()) Kill();
  cl::ErrorClass::Init();
  HOOKED = hooked;
}

template <class Engine>
void VQErrorClass<Engine>::Kill() {
  cl::ErrorClass::Kill();
  // The blocks are freed only after the base class's Kill, keeping the texts given to AddError
  // alive until then.
  blocks_.clear();
}

template <class Engine>
std::string VQErrorClass<Engine>::TRANSLATEERROR(std::string_view text) {
  if (ENGINE) return ENGINE->TRANSLATESTRING(text);
  // Without an engine the text is only clipped of trailing blanks.
  return rt::clip(text);
}

template <class Engine>
void VQErrorClass<Engine>::AddErrors(std::string_view block) {
  struct Translated {
    int id, category;
    std::string title, message;
  };
  std::vector<Translated> rows;
  std::size_t total = 0;
  for (const cl::ErrorRecord& e : cl::parseErrorBlock(block)) {
    // Title and message are cut to their widths before translation; the translated text can come
    // out longer than the cut.
    Translated t{e.id, e.category, TRANSLATEERROR(std::string_view(e.title).substr(0, kTitleWidth)),
                 TRANSLATEERROR(std::string_view(e.message).substr(0, kMessageWidth))};
    // The sum of the translated lengths, so one allocation holds every text of this call.
    total += t.title.size() + t.message.size();
    rows.push_back(std::move(t));
  }
  // One block for the texts of this call; the table's rows refer into it.
  auto mem = std::make_unique<char[]>(std::max<std::size_t>(total, 1));
  char* at = mem.get();
  // Texts lie back to back without terminators: a 5-byte title and a 12-byte message take offsets
  // 0 to 4 and 5 to 16, and the next row starts at 17.
  for (const Translated& t : rows) {
    std::memcpy(at, t.title.data(), t.title.size());
    const std::string_view title(at, t.title.size());
    at += t.title.size();
    std::memcpy(at, t.message.data(), t.message.size());
    const std::string_view message(at, t.message.size());
    at += t.message.size();
    this->AddError(t.id, t.category, title, message);
  }
  // Kept until Kill, since the views passed to AddError point into it; moving the pointer does not
  // move the characters.
  blocks_.push_back(std::move(mem));
}

template <class Engine>
long VQErrorClass<Engine>::MessageBox(int /*level*/, const std::string& text, const rt::Opt& caption,
                                      const rt::Opt& icon, long buttons, long defaultButton, long style) {
  // The saved hook takes the buttons as decimal text, for example 3 as "3"; the runtime calls take
  // them as int.
  const int b = static_cast<int>(buttons);
  // Hooked, the box skips the program's message hook in favour of what the
  // engine saved as the runtime's own (a hook of somebody else's, or none).
  // Without an engine there is nothing to take away: the box goes through
  // the hooks in force.
  if (HOOKED && ENGINE && !ENGINE->OFFFLAG) {
    if (rt::MessageHook saved = ENGINE->defaultHooks().message)
      return saved(text, caption, icon, std::to_string(b), defaultButton, style);
    // No saved hook: the raw box, which goes through no hook at all.
    return rt::rawMessage(text, caption, icon, b, defaultButton, style);
  }
  // The level is not used on either path.
  return rt::message(text, caption, icon, b, defaultButton, style);
}

template <class Engine>
void VQErrorClass<Engine>::SETHOOK() {
  // SETHOOK and UNSETHOOK forward to the engine and do nothing without one.
  if (ENGINE) ENGINE->SETHOOKS(1);
}

template <class Engine>
void VQErrorClass<Engine>::UNSETHOOK() {
  if (ENGINE) ENGINE->UNSETHOOKS(1);
}

// ---- tip object -------------------------------------------------------------------

template <class Engine>
void VQTip<Engine>::TRANSLATETIP(int control, rt::Window* w) {
  // A null window means the runtime's target; with neither, nothing is translated.
  if (!w) w = rt::target();
  if (!ENGINE || !w) return;
  ENGINE->TRANSLATECONTROL(*w, control);
  // A string engine leaves a child window's controls outside 1 to 2999 alone,
  // and the toolbar's buttons (3001 on) are exactly those: the tip the table
  // has just set is translated all the same, the rest of the button is not.
  if constexpr (!std::is_base_of_v<ZLTYPCT, Engine>) {
    if (!ENGINE->INITIALIZED || ENGINE->OFFFLAG) return;
    // Application windows and controls 1 to 2999 were already handled by TRANSLATECONTROL.
    if (w->type() == ctl::APPLICATION || (control >= 1 && control <= 2999)) return;
    // The tip is read only when the engine lists Tip among the properties of this control's type;
    // an unknown type, with no list, is skipped.
    const std::vector<int>* props = ENGINE->controlProperties(static_cast<int>(w->propNumber(control, prop::Type)));
    if (!props || std::find(props->begin(), props->end(), prop::Tip) == props->end()) return;
    const std::string tip = w->prop(control, prop::Tip);
    const std::string translated = ENGINE->TRANSLATESTRING(tip);
    // Written back only when the translation differs from the tip.
    if (translated != tip) w->setProp(control, prop::Tip, translated);
  }
}

template <class Engine>
void VQTip<Engine>::SETTIPS(std::string_view table, rt::Window* w) {
  if (!ENGINE) return;
  if (!w) w = rt::target();
  if (!w) return;
  // control and tip are bound to the row reader: each Next fills them from the next row, a UShort
  // then a PString, with a leading count byte.
  int control = 0;
  std::string tip;
  cl::ConstantClass rows;
  rows.Init(cl::ConstantClass::CountByte);
  rows.AddItem(cl::ConstantClass::UShort, control);
  rows.AddItem(cl::ConstantClass::PString, tip);
  rows.Set(table);
  // Stops at the first level other than Benign, at the end of the table or on a bad row.
  while (rows.Next() == cl::Level::Benign) {
    // Tips are cut to 255 characters; a control the window lacks gets no tip, but TRANSLATETIP is
    // still called for it.
    if (w->has(control)) w->setProp(control, rt::prop::Tip, tip.substr(0, 255));
    TRANSLATETIP(control, w);
  }
  rows.Kill();
}

// ---- toolbar targets -------------------------------------------------------------

template <class Engine, class Base>
void VQToolbarTarget<Engine, Base>::TakeToolbar() {
  // Without a tip object the base class takes the toolbar; either way the buttons are displayed at
  // the end.
  if (!TIP) {
    Base::TakeToolbar();
    this->DisplayButtons();
    return;
  }
  rt::Window* w = this->window();
  // The table is chosen at compile time from the base class; an update target sets tips only for
  // insert and change requests and leaves them as they are otherwise.
  if constexpr (std::is_same_v<Base, cl::ToolbarUpdateClass>) {
    if (this->Request == cl::InsertRecord)
      TIP->SETTIPS(tips::formInsert(), w);
    else if (this->Request == cl::ChangeRecord)
      TIP->SETTIPS(tips::formChange(), w);
  } else if constexpr (std::is_same_v<Base, cl::ToolbarRelTreeClass>) {
    TIP->SETTIPS(tips::relTree(), w);
  } else {
    TIP->SETTIPS(tips::listBox(), w);
  }
  this->DisplayButtons();
}

// ---- browse -----------------------------------------------------------------------------

template <class Engine>
void VQBrowse<Engine>::AddToolbarTarget(cl::ToolbarClass& toolbar) {
  // Without an engine the browse behaves exactly as the class library's.
  if (!ENGINE) return cl::BrowseClass::AddToolbarTarget(toolbar);
  this->TOOLBAR = &toolbar;
  // The browse owns both objects; TIP and TBITEM are plain pointers to them.
  tbItem_ = std::make_unique<VQToolbarListBox<Engine>>();
  tip_ = std::make_unique<VQTip<Engine>>();
  tip_->Init(*ENGINE);
  TIP = tip_.get();
  TBITEM = tbItem_.get();
  // The tip class and the browse are linked before AddTarget, so the target is complete when the
  // toolbar receives it.
  TBITEM->SETTIPCLASS(*TIP);
  TBITEM->Browse = this;
  // The class library's own code fills the buttons of the same target.
  this->TOOLBARITEM = TBITEM;
  toolbar.AddTarget(*TBITEM, this->ListControl);
  // Copies the browse's button controls into the new target straight away.
  UpdateToolbarButtons();
}

template <class Engine>
void VQBrowse<Engine>::UpdateToolbarButtons() {
  if (!ENGINE || !TBITEM) return cl::BrowseClass::UpdateToolbarButtons();
  // Only nonzero controls overwrite; a zero leaves the target's button as it was.
  if (this->InsertControl) TBITEM->InsertButton = this->InsertControl;
  if (this->ChangeControl) TBITEM->ChangeButton = this->ChangeControl;
  if (this->DeleteControl) TBITEM->DeleteButton = this->DeleteControl;
  if (this->SelectControl) TBITEM->SelectButton = this->SelectControl;
  if (this->QueryControl) TBITEM->LocateButton = this->QueryControl;
  // Makes the browse's list the toolbar's current target.
  if (this->TOOLBAR) this->TOOLBAR->SetTarget(this->ListControl);
}

template <class Engine>
void VQBrowse<Engine>::Kill() {
  // Taken off the toolbar before the base Kill; TOOLBARITEM is cleared only while it still points
  // to this target, so one set in its place is left alone.
  if (TBITEM && this->TOOLBAR) this->TOOLBAR->RemoveTarget(*TBITEM);
  if (this->TOOLBARITEM == TBITEM) this->TOOLBARITEM = nullptr;
  cl::BrowseClass::Kill();
  // The pointers are nulled before the objects they point to are freed.
  TBITEM = nullptr;
  TIP = nullptr;
  tbItem_.reset();
  tip_.reset();
}

// ---- window manager ----------------------------------------------------------------

void VQSTRWINDOWMANAGER::Open() {
  // With no translator during the base Open, the window is not translated there; Ask translates it
  // instead, just before the base Ask. The saved translator is put back right after.
  SAVTRANSLATOR = Translator;
  Translator = nullptr;
  cl::WindowManager::Open();
  Translator = SAVTRANSLATOR;
}

void VQSTRWINDOWMANAGER::Ask() {
  if (Translator) {
    // The manager's window, or the runtime's target when it has none.
    rt::Window* w = Win ? Win : rt::target();
    if (w) Translator->TranslateWindow(*w);
  }
  cl::WindowManager::Ask();
}

// ---- the four instances ------------------------------------------------------------

#define ZL_ADAPTER_INSTANCE(Engine)                                \
  template class VQTranslator<Engine>;                             \
  template class VQErrorClass<Engine>;                             \
  template class VQTip<Engine>;                                    \
  template class VQToolbarTarget<Engine, cl::ToolbarUpdateClass>;  \
  template class VQToolbarTarget<Engine, cl::ToolbarRelTreeClass>; \
  template class VQToolbarTarget<Engine, cl::ToolbarListBoxClass>; \
  template class VQBrowse<Engine>;
// Explicit instantiations: the member definitions in this file are compiled for these four engines
// only.
ZL_ADAPTER_INSTANCE(ZLSTRCT)
ZL_ADAPTER_INSTANCE(ZLSTRPICCT)
ZL_ADAPTER_INSTANCE(ZLTYPCT)
ZL_ADAPTER_INSTANCE(ZLTYPPICCT)
#undef ZL_ADAPTER_INSTANCE

}  // namespace zl
