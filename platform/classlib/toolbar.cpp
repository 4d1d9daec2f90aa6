// The window toolbar and its targets, see toolbar.h.
#include "platform/classlib/toolbar.h"

#include <algorithm>

#include "platform/classlib/browse.h"
#include "platform/classlib/levels.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"

namespace cl {

// ---- tip tables ----------------------------------------------------------------

std::string MakeTipTable(const std::vector<TipRow>& rows) {
  std::string t;
  // Layout: a count byte (at most 255 rows), then for each row the control as two bytes, low byte
  // first, a length byte, and the tip cut to 255 chars. Example: {3001, "Ab"} gives 1, 0xB9, 0x0B,
  // 2, 'A', 'b'. Only the control's low 16 bits survive.
  t.push_back(static_cast<char>(std::min<std::size_t>(rows.size(), 255)));
  for (std::size_t i = 0; i < rows.size() && i < 255; ++i) {
    const TipRow& r = rows[i];
    t.push_back(static_cast<char>(r.control & 0xFF));
    t.push_back(static_cast<char>((r.control >> 8) & 0xFF));
    std::string tip = r.tip.substr(0, 255);
    t.push_back(static_cast<char>(tip.size()));
    t += tip;
  }
  return t;
}

// WalkTipTable reads the layout MakeTipTable writes. A row cut short by the end of the table stops
// the walk, and the rows read before it are still returned.
std::vector<TipRow> WalkTipTable(std::string_view table) {
  std::vector<TipRow> rows;
  if (table.empty()) return rows;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(table[i]); };
  const std::size_t count = byte(0);
  std::size_t at = 1;
  for (std::size_t n = 0; n < count; ++n) {
    if (at + 3 > table.size()) break;
    TipRow r;
    r.control = byte(at) | (byte(at + 1) << 8);
    const std::size_t len = byte(at + 2);
    at += 3;
    if (at + len > table.size()) break;
    r.tip = std::string(table.substr(at, len));
    at += len;
    rows.push_back(std::move(r));
  }
  return rows;
}

const std::string& FormInsertTips() {
  // The static table is built on first use and shared by every later call.
  static const std::string t =
      MakeTipTable({{3001, "Save record and add another"}, {3009, "Save record and add another"}});
  return t;
}

const std::string& FormChangeTips() {
  static const std::string t = MakeTipTable({{3005, "Save changes and go to last record"},
                                             {3006, "Save changes and go to first record"},
                                             {3007, "Save changes and page down to record"},
                                             {3008, "Save changes and page up to record"},
                                             {3009, "Save changes and go to next record"},
                                             {3010, "Save changes and go to previous record"},
                                             {3001, "Save this record and add a new one"}});
  return t;
}

const std::string& RelTreeTips() {
  static const std::string t = MakeTipTable({{3005, "Go to next parent record"},
                                             {3006, "Go to parent record"},
                                             {3007, "Go to next similar record"},
                                             {3008, "Go to previous similar record"},
                                             {3009, "Go to next record"},
                                             {3010, "Go to previous record"}});
  return t;
}

const std::string& ListBoxTips() {
  static const std::string t = MakeTipTable({{3009, "Go to the Next Record"},
                                             {3005, "Go to the Last Page"},
                                             {3006, "Go to the First Page"},
                                             {3007, "Go to the Next Page"},
                                             {3008, "Go to the Prior Page"},
                                             {3009, "Go to the Next Record"},
                                             {3010, "Go to the Prior Record"},
                                             {3001, "Insert a new Record"}});
  return t;
}

void ApplyTipTable(std::string_view table) {
  // Without a target window nothing happens.
  rt::Window* w = rt::target();
  if (!w) return;
  for (const TipRow& r : WalkTipTable(table)) w->setProp(r.control, rt::prop::Tip, r.tip);
}

// ---- targets ----------------------------------------------------------------------

ToolbarTarget::~ToolbarTarget() {
  // Unregistering here keeps the toolbar from holding a pointer to a destroyed target.
  if (Toolbar) Toolbar->RemoveTarget(*this);
}

rt::Window* ToolbarClass::window() const { return Win ? Win : rt::target(); }

rt::Window* ToolbarTarget::window() const { return Toolbar ? Toolbar->window() : rt::target(); }

void ToolbarTarget::ApplyTips(std::string_view table) {
  rt::Window* w = window();
  if (!w) return;
  for (const TipRow& r : WalkTipTable(table)) w->setProp(r.control, rt::prop::Tip, r.tip);
}

void ToolbarTarget::EnableButtons(const std::vector<int>& on) {
  rt::Window* w = window();
  if (!w) return;
  // Every button in First..Last that the window has is enabled if listed and disabled otherwise,
  // so an empty list disables them all.
  for (int b = ToolbarButton::First; b <= ToolbarButton::Last; ++b) {
    if (!w->has(b)) continue;
    if (std::find(on.begin(), on.end(), b) != on.end())
      w->enable(b);
    else
      w->disable(b);
  }
}

void ToolbarTarget::DisplayButtons() { EnableButtons({}); }

void ToolbarTarget::TakeToolbar() { DisplayButtons(); }

bool ToolbarTarget::TryTakeToolbar() {
  rt::Window* w = window();
  // A target can take the toolbar only when its control exists and is enabled and visible.
  if (!w || !Control || !w->has(Control) || !w->enabled(Control) || !w->visible(Control)) return false;
  TakeToolbar();
  return true;
}

bool ToolbarTarget::TakeEvent() { return false; }

namespace {
bool usable(rt::Window* w, int feq) { return w && feq && w->has(feq) && w->enabled(feq) && w->visible(feq); }
// The control behind a record button: pressed when it can be pressed.
bool pressIfUsable(rt::Window* w, int feq) {
  if (!usable(w, feq)) return false;
  // The form's own button is pressed by posting Accepted to it, so its usual handling runs.
  w->post(rt::ev::Accepted, feq);
  return true;
}
}  // namespace

void ToolbarListBoxClass::DisplayButtons() {
  std::vector<int> on = {ToolbarButton::Bottom, ToolbarButton::Top,  ToolbarButton::PageDown,
                         ToolbarButton::PageUp, ToolbarButton::Down, ToolbarButton::Up};
  rt::Window* w = window();
  // Change, Delete and Select need at least one row when a Browse is attached; without one they
  // depend only on their control being usable.
  const bool rows = !Browse || Browse->Records() > 0;
  if (usable(w, InsertButton)) on.push_back(ToolbarButton::Insert);
  if (rows && usable(w, ChangeButton)) on.push_back(ToolbarButton::Change);
  if (rows && usable(w, DeleteButton)) on.push_back(ToolbarButton::Delete);
  if (rows && usable(w, SelectButton)) on.push_back(ToolbarButton::Select);
  if (usable(w, LocateButton)) on.push_back(ToolbarButton::Locate);
  EnableButtons(on);
}

void ToolbarListBoxClass::TakeToolbar() {
  ApplyTips(ListBoxTips());
  DisplayButtons();
}

bool ToolbarListBoxClass::TakeEvent() {
  const int b = rt::field();
  switch (b) {
    // A record button whose form control is unusable returns false, leaving the event unhandled.
    case ToolbarButton::Insert: return pressIfUsable(window(), InsertButton);
    case ToolbarButton::Change: return pressIfUsable(window(), ChangeButton);
    case ToolbarButton::Delete: return pressIfUsable(window(), DeleteButton);
    case ToolbarButton::Select: return pressIfUsable(window(), SelectButton);
    case ToolbarButton::Locate: return pressIfUsable(window(), LocateButton);
    default: break;
  }
  // Only the navigation buttons, taken as the range Bottom..Up, go further than this check.
  if (b < ToolbarButton::Bottom || b > ToolbarButton::Up) return false;
  if (Browse) {
    switch (b) {
      case ToolbarButton::Bottom: Browse->ScrollEnd(true); break;
      case ToolbarButton::Top: Browse->ScrollEnd(false); break;
      case ToolbarButton::PageDown: Browse->ScrollPage(true); break;
      case ToolbarButton::PageUp: Browse->ScrollPage(false); break;
      case ToolbarButton::Down: Browse->ScrollOne(true); break;
      case ToolbarButton::Up: Browse->ScrollOne(false); break;
    }
    return true;
  }
  // A plain list: the list itself moves.
  rt::Window* w = window();
  if (!w || !w->has(Control)) return false;
  switch (b) {
    case ToolbarButton::Down: w->post(rt::ev::ScrollDown, Control); break;
    case ToolbarButton::Up: w->post(rt::ev::ScrollUp, Control); break;
    case ToolbarButton::PageDown: w->post(rt::ev::AlertKey, Control, KeyPageDown); break;
    case ToolbarButton::PageUp: w->post(rt::ev::AlertKey, Control, KeyPageUp); break;
    case ToolbarButton::Bottom: w->post(rt::ev::AlertKey, Control, rt::key::Ctrl | rt::key::End); break;
    case ToolbarButton::Top: w->post(rt::ev::AlertKey, Control, rt::key::Ctrl | rt::key::Home); break;
  }
  return true;
}

void ToolbarUpdateClass::DisplayButtons() {
  // In insert mode only Insert and Down are offered, and both save and start a new record. In
  // change mode, Insert and all navigation are offered.
  if (Request == InsertRecord)
    EnableButtons({ToolbarButton::Insert, ToolbarButton::Down});
  else if (Request == ChangeRecord)
    EnableButtons({ToolbarButton::Insert, ToolbarButton::Bottom, ToolbarButton::Top, ToolbarButton::PageDown,
                   ToolbarButton::PageUp, ToolbarButton::Down, ToolbarButton::Up});
  else
    EnableButtons({});
}

void ToolbarUpdateClass::TakeToolbar() {
  if (Request == InsertRecord)
    ApplyTips(FormInsertTips());
  else if (Request == ChangeRecord)
    ApplyTips(FormChangeTips());
  DisplayButtons();
}

bool ToolbarUpdateClass::TakeEvent() {
  const int b = rt::field();
  int vcr = VCRNone;
  if (Request == InsertRecord) {
    // Both buttons save the new record and start another one.
    if (b == ToolbarButton::Insert || b == ToolbarButton::Down) vcr = VCRInsert;
  } else if (Request == ChangeRecord) {
    switch (b) {
      case ToolbarButton::Insert: vcr = VCRInsert; break;
      case ToolbarButton::Bottom: vcr = VCRLast; break;
      case ToolbarButton::Top: vcr = VCRFirst; break;
      case ToolbarButton::PageDown: vcr = VCRPageForward; break;
      case ToolbarButton::PageUp: vcr = VCRPageBackward; break;
      case ToolbarButton::Down: vcr = VCRForward; break;
      case ToolbarButton::Up: vcr = VCRBackward; break;
    }
  }
  if (vcr == VCRNone) return false;
  (VCR ? *VCR : vcrRequest()) = vcr;
  if (rt::Window* w = window(); w && OkControl) w->post(rt::ev::Accepted, OkControl);
  return true;
}

void ToolbarRelTreeClass::DisplayButtons() {
  EnableButtons({ToolbarButton::Bottom, ToolbarButton::Top, ToolbarButton::PageDown, ToolbarButton::PageUp,
                 ToolbarButton::Down, ToolbarButton::Up});
}

void ToolbarRelTreeClass::TakeToolbar() {
  ApplyTips(RelTreeTips());
  DisplayButtons();
}

bool ToolbarRelTreeClass::TakeEvent() {
  const int b = rt::field();
  if (b < ToolbarButton::Bottom || b > ToolbarButton::Up) return false;
  // A Navigate callback, when set, takes every navigation button in place of the keys posted to
  // the tree control.
  if (Navigate) {
    Navigate(b);
    return true;
  }
  rt::Window* w = window();
  if (!w || !w->has(Control)) return false;
  switch (b) {
    case ToolbarButton::Down: w->post(rt::ev::ScrollDown, Control); break;
    case ToolbarButton::Up: w->post(rt::ev::ScrollUp, Control); break;
    case ToolbarButton::Bottom: w->post(rt::ev::AlertKey, Control, rt::key::Ctrl | rt::key::Right); break;
    case ToolbarButton::Top: w->post(rt::ev::AlertKey, Control, rt::key::Ctrl | rt::key::Left); break;
    case ToolbarButton::PageDown: w->post(rt::ev::AlertKey, Control, rt::key::Ctrl | rt::key::Down); break;
    case ToolbarButton::PageUp: w->post(rt::ev::AlertKey, Control, rt::key::Ctrl | rt::key::Up); break;
  }
  return true;
}

// ---- the toolbar ---------------------------------------------------------------------

void ToolbarClass::Init(rt::Window* window) {
  // Init starts with no targets and no current one.
  Win = window;
  targets_.clear();
  current_ = nullptr;
}

void ToolbarClass::Kill() {
  // Targets still pointing here are detached, so their later destruction does not call back into
  // this toolbar.
  for (ToolbarTarget* t : targets_)
    if (t->Toolbar == this) t->Toolbar = nullptr;
  targets_.clear();
  current_ = nullptr;
}

// Adding a target a second time only updates its control; the list keeps one entry.
void ToolbarClass::AddTarget(ToolbarTarget& target, int control) {
  target.Control = control;
  target.Toolbar = this;
  if (std::find(targets_.begin(), targets_.end(), &target) == targets_.end()) targets_.push_back(&target);
}

void ToolbarClass::RemoveTarget(ToolbarTarget& target) {
  targets_.erase(std::remove(targets_.begin(), targets_.end(), &target), targets_.end());
  if (current_ == &target) current_ = nullptr;
  if (target.Toolbar == this) target.Toolbar = nullptr;
}

void ToolbarClass::SetTarget(int control) {
  // An exact match on a nonzero control wins. Otherwise the first target that can take the toolbar
  // becomes current. If none can, current_ is left as it was.
  for (ToolbarTarget* t : targets_) {
    if (control != 0 && t->Control == control) {
      current_ = t;
      t->TakeToolbar();
      return;
    }
  }
  for (ToolbarTarget* t : targets_) {
    if (t->TryTakeToolbar()) {
      current_ = t;
      return;
    }
  }
}

bool ToolbarClass::TakeEvent() {
  const int e = rt::event();
  const int f = rt::field();
  // A toolbar button goes to the current target, and one is picked first when none is current.
  if (e == rt::ev::Accepted && f >= ToolbarButton::First && f <= ToolbarButton::Last) {
    if (!current_) SetTarget(0);
    return current_ && current_->TakeEvent();
  }
  // The focus moved to another target's control: that target takes the toolbar.
  if ((e == rt::ev::Selected || e == rt::ev::NewSelection || e == rt::ev::GainFocus) && f != 0 &&
      (!current_ || current_->Control != f)) {
    for (ToolbarTarget* t : targets_)
      if (t->Control == f) {
        current_ = t;
        t->TakeToolbar();
        break;
      }
  }
  return false;
}

}  // namespace cl
