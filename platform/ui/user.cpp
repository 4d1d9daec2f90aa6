// The user's operations on the model; see user.h.
#include "platform/ui/user.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/ui/display.h"
#include "platform/ui/runtime_detail.h"

namespace rt::user {

namespace {

// The control types that take typed text. type and keystroke refuse any other type, so a check box
// or list can never receive typing.
bool typeable(int type) {
  return type == ctl::Entry || type == ctl::Text || type == ctl::Spin || type == ctl::Combo || type == ctl::DropCombo;
}

// Combo and drop combo count both as lists here and as typeable above, so selectRow and type both
// accept them.
bool isList(int type) {
  return type == ctl::List || type == ctl::Combo || type == ctl::DropCombo || type == ctl::DropList;
}

// Every refusal ends here, with a message that names the equate first: a hidden control 7 gives
// "control 7 is hidden".
[[noreturn]] void fail(int feq, const std::string& what) {
  throw std::runtime_error("control " + std::to_string(feq) + " " + what);
}

}  // namespace

// The checks run in a fixed order: existence, then visibility, then enabled. visible and enabled
// walk up through the parents, so a control inside a hidden or disabled group is refused as well.
Control& input(Window& w, int feq) {
  Control* c = w.control(feq);
  if (!c) fail(feq, "does not exist");
  if (!w.visible(feq)) fail(feq, "is hidden");
  if (!w.enabled(feq)) fail(feq, "is disabled");
  return *c;
}

void type(Window& w, int feq, const std::string& text) {
  Control& c = input(w, feq);
  if (!typeable(c.type())) throw std::runtime_error("cannot type into control " + std::to_string(feq));
  // ReadOnly is a flag that is stored as "1" or removed, so any non-empty text means the control
  // is read-only.
  if (!w.prop(feq, prop::ReadOnly).empty()) fail(feq, "is read-only");
  // Focus moves first. Then enter shows the text, passes it through the picture into the variable
  // and redisplays it. Accepted is posted last, so its handler sees the variable already set.
  w.focusByUser(feq);
  w.enter(feq, text);
  w.post(ev::Accepted, feq);
}

void press(Window& w, int feq) {
  Control& c = input(w, feq);
  if (c.type() == ctl::Check) {
    std::string tv = w.prop(feq, prop::Value);
    // A check box is on when its contents equal its checked value, which is PROP:Value or "1" when
    // that is empty. Pressing sets the opposite. With Value "Y" and contents "0", check(on=true)
    // stores "Y".
    return check(w, feq, w.contents(feq) != (tv.empty() ? "1" : tv));
  }
  if (c.type() == ctl::Radio) return chooseRadio(w, feq);
  w.post(ev::Accepted, feq);
}

void check(Window& w, int feq, bool on) {
  Control& c = input(w, feq);
  if (c.type() != ctl::Check) fail(feq, "is not a check box");
  std::string tv = w.prop(feq, prop::Value);
  // Off is always stored as "0", whatever the checked value is.
  w.change(feq, on ? (tv.empty() ? "1" : tv) : "0");
  w.post(ev::Accepted, feq);
}

void chooseRadio(Window& w, int radioFeq) {
  Control& r = input(w, radioFeq);
  // The chosen value goes to the radio's parent option, and EVENT:Accepted is posted for that
  // option, not for the radio.
  if (r.type() != ctl::Radio || !w.has(r.parent())) fail(radioFeq, "is not a radio of an option");
  std::string v = w.prop(radioFeq, prop::Value);
  // A radio without PROP:Value gives its text. Window::choice uses the same fallback to find which
  // radio is chosen.
  if (v.empty()) v = w.prop(radioFeq, prop::Text);
  w.change(r.parent(), v);
  w.post(ev::Accepted, r.parent());
}

void selectRow(Window& w, int listFeq, int rowNumber) {
  Control& c = input(w, listFeq);
  if (!isList(c.type())) fail(listFeq, "is not a list");
  // Rows run from 1 to rows(). clickCell and doubleClick skip selectRow for a row below 1, so row
  // 0 reaches here only from moveTo or a direct call.
  if (rowNumber < 1 || rowNumber > w.rows(listFeq))
    throw std::runtime_error("list " + std::to_string(listFeq) + " has no row " + std::to_string(rowNumber));
  w.focusByUser(listFeq);
  w.setProp(listFeq, prop::Selected, rowNumber);
  w.post(ev::NewSelection, listFeq);
}

void doubleClick(Window& w, int listFeq, int rowNumber, int button) {
  Control& c = input(w, listFeq);
  if (!isList(c.type())) fail(listFeq, "is not a list");
  if (rowNumber >= 1) selectRow(w, listFeq, rowNumber);
  // The double-click code is the button's code shifted by the distance from MouseLeft to
  // MouseLeft2, so key::MouseLeft becomes key::MouseLeft2.
  const int code = button + (key::MouseLeft2 - key::MouseLeft);
  // An alert on the list or on the whole window (equate 0) takes precedence over the left button's
  // default accept.
  if (w.alerted(code, listFeq) || w.alerted(code, 0))
    w.post(ev::AlertKey, listFeq, code);
  else if (button == key::MouseLeft && rowNumber >= 1)
    w.post(ev::Accepted, listFeq);
}

void clickCell(Window& w, int listFeq, int rowNumber, int column, int button) {
  Control& c = input(w, listFeq);
  if (!isList(c.type())) fail(listFeq, "is not a list");
  // Column 0 leaves PROP:Column unchanged. The column is set before the row is selected, so the
  // NewSelection handler already reads the new column.
  if (column > 0) w.setProp(listFeq, prop::Column, column);
  if (rowNumber >= 1) selectRow(w, listFeq, rowNumber);
  if (w.alerted(button, listFeq) || w.alerted(button, 0)) w.post(ev::AlertKey, listFeq, button);
}

void moveTo(Window& w, int listFeq, int rowNumber, int column) {
  Control& c = input(w, listFeq);
  // Only a plain list qualifies here, not a combo or drop list.
  if (c.type() != ctl::List) fail(listFeq, "is not a list");
  if (column > 0) w.setProp(listFeq, prop::Column, column);
  // A move that changes only the column posts no NewSelection. A row outside 1..rows() still
  // throws from selectRow.
  if (rowNumber != w.choice(listFeq)) selectRow(w, listFeq, rowNumber);
}

void keystroke(Window& w, int feq, const std::string& text, int caret, int keycode) {
  Control& c = input(w, feq);
  if (!typeable(c.type())) fail(feq, "takes no typing");
  if (!w.prop(feq, prop::ReadOnly).empty()) fail(feq, "is read-only");
  w.focusByUser(feq);
  w.setProp(feq, prop::ScreenText, text);
  // The caret comes with SelEnd one below SelStart, meaning nothing is selected. Caret 4 gives
  // SelStart 4 and SelEnd 3.
  w.setProp(feq, prop::SelStart, caret);
  w.setProp(feq, prop::SelEnd, caret - 1);
  w.post(ev::NewSelection, feq, keycode);
}

void clickRegion(Window& w, int feq) {
  Control& c = input(w, feq);
  if (c.type() != ctl::Region) fail(feq, "is not a region");
  // An alerted left button replaces all three of the mouse and accept events.
  if (w.alerted(key::MouseLeft, feq) || w.alerted(key::MouseLeft, 0)) {
    w.post(ev::AlertKey, feq, key::MouseLeft);
    return;
  }
  w.post(ev::MouseDown, feq, key::MouseLeft);
  w.post(ev::MouseUp, feq, key::MouseLeft);
  w.post(ev::Accepted, feq);
}

void focus(Window& w, int feq) {
  // focus skips input(), so a hidden or disabled control can take the focus. An equate the window
  // does not have is ignored.
  if (w.has(feq)) w.focusByUser(feq);
}

void clickHeader(Window& w, int listFeq, int column, int button) {
  Control& c = input(w, listFeq);
  if (c.type() != ctl::List) throw std::runtime_error("control " + std::to_string(listFeq) + " is not a list");
  w.setProp(listFeq, prop::Column, column);
  w.post(ev::HeaderPressed, listFeq, button);
}

void pressKey(Window& w, int feq, int keycode) {
  // The result is unused; the call only raises the refusals. Equate 0 stands for the window itself
  // and is not checked.
  if (feq != 0) input(w, feq);
  // Enter accepts a button only when no alert claims the key. Any other unalerted key posts
  // nothing.
  if (w.alerted(keycode, feq) || w.alerted(keycode, 0))
    w.post(ev::AlertKey, feq, keycode);
  else if (keycode == key::Enter && feq != 0 && w.control(feq)->type() == ctl::Button)
    w.post(ev::Accepted, feq);
}

void selectTab(Window& w, int sheetFeq, int tabFeq) {
  input(w, tabFeq);
  // The tab must pass the input checks and be a direct child of a sheet the window has.
  if (!w.has(sheetFeq) || w.control(tabFeq)->parent() != sheetFeq)
    throw std::runtime_error("control " + std::to_string(tabFeq) + " is not a tab of sheet " +
                             std::to_string(sheetFeq));
  // ChoiceFEQ holds the tab's equate. Window::choice turns it into the tab's position among the
  // sheet's children.
  w.setProp(sheetFeq, prop::ChoiceFEQ, tabFeq);
  w.post(ev::NewSelection, sheetFeq);
}

void close(Window& w) { w.post(ev::CloseWindow); }

void placed(Window& w, int x, int y, int width, int height) {
  w.set(prop::Xpos, std::to_string(x));
  w.set(prop::Ypos, std::to_string(y));
  w.set(prop::Width, std::to_string(width));
  w.set(prop::Height, std::to_string(height));
  w.post(ev::Sized);
}

bool mayAct(const Window& w) {
  // A window that is not active qualifies only when it has a thread number and its Interruptible
  // property reads as a non-zero integer.
  if (w.active()) return true;
  return w.thread() != 0 && std::atoi(w.get(prop::Interruptible).c_str()) != 0;
}

void inputQueued() {
  auto& s = detail::scheduler();
  std::lock_guard lk(s.m);
  // The count is changed under the scheduler mutex, because takeBaton and giveBaton read and lower
  // it under that lock.
  ++s.pendingInput;
}

bool takeBaton() {
  auto& s = detail::scheduler();
  std::unique_lock lk(s.m);
  // The wait ends when nobody holds the baton or when no runtime thread is alive any more.
  s.cv.wait(lk, [&] { return s.holder == 0 || !s.anyAlive(); });
  // The program has ended, so the input will never be applied. Its pending count is dropped here
  // instead of in giveBaton, and waiters are woken.
  if (!s.anyAlive()) {
    if (s.pendingInput > 0) --s.pendingInput;
    s.cv.notify_all();
    return false;
  }
  // kUser holds the baton, so no runtime thread runs while the screen applies the operation.
  s.holder = detail::kUser;
  return true;
}

void giveBaton() {
  // The display's handOver runs before the scheduler lock is taken.
  display().handOver();
  auto& s = detail::scheduler();
  std::lock_guard lk(s.m);
  // The baton is cleared only if the screen still holds it, and pendingInput drops once per
  // applied input. notify_all wakes every thread that waits for the baton or for the program to
  // come to rest.
  if (s.holder == detail::kUser) s.holder = 0;
  if (s.pendingInput > 0) --s.pendingInput;
  s.cv.notify_all();
}

}  // namespace rt::user
