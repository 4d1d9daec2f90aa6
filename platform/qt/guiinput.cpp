// A window's input: what the person does with the keyboard and the mouse
// reaches the program as the test driver's user operations (platform/ui/user.h),
// and the program's requests that concern input (SELECT, edit in place,
// immediate entries) reach the widgets.
//
// Keyboard handling follows the runtime, not Qt's defaults:
// - an alerted key goes to the program first, wherever it is pressed;
// - Enter on a button presses it; elsewhere it presses the window's default
//   button (the DEFAULT one, else its OK), and without one it completes the
//   entry and moves on as Tab does; Esc closes the window as its close box;
// - Alt and a letter: a control of the window the user works in wins over
//   the frame's menu with the same hot key;
// - every move of a list's cursor (arrows, pages, Home/End, type-ahead, a
//   click) selects the row as a click does;
// - an entry with immediate events hands over every keystroke.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/picture.h"
#include "platform/qt/controlkinds.h"
#include "platform/qt/gui.h"
#include "platform/qt/guiwindow.h"
#include "platform/qt/widgets.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/user.h"

namespace rt::qt {

namespace {

const char* const kFeq = "zlFeq";

bool isEditable(int type) {
  return type == ctl::Entry || type == ctl::Text || type == ctl::Spin || type == ctl::Combo || type == ctl::DropCombo;
}

bool isFlagSet(const std::string& v) { return !v.empty() && v != "0"; }

int number(const std::string& v, int otherwise = 0) { return v.empty() ? otherwise : std::atoi(v.c_str()); }

// A key that types a character the runtime's key codes do not name: key::Char
// with the character's byte in the ANSI code page (key::Char alone when the
// page cannot hold it); 0 for a key that types nothing.
int characterKey(const QKeyEvent* e) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
  const QString text = e->text();
  if (text.isEmpty() || !(text.at(0).isPrint() || text.at(0).isSurrogate())) return 0;
  const std::string b = ansi(text);
  if (b.size() != 1 || (b == "?" && text != "?")) return key::Char;
  return key::Char | static_cast<unsigned char>(b[0]);
}

// Whether the ANSI code page holds every character of `s`: a character it
// lacks would reach the program as a '?' nobody typed.
bool pageHolds(const QString& s) { return rt::toUtf8(ansi(s)) == s.toStdString(); }

// The runtime's key code of a key press, 0 when it has none.
int keyCode(const QKeyEvent* e) {
  int k = e->key(), code = 0;
  if (k >= Qt::Key_A && k <= Qt::Key_Z)
    code = 'A' + (k - Qt::Key_A);
  else if (k >= Qt::Key_0 && k <= Qt::Key_9)
    code = '0' + (k - Qt::Key_0);
  else if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
    code = key::F1 + (k - Qt::Key_F1);
  else
    switch (k) {
      case Qt::Key_Return:
      case Qt::Key_Enter: code = key::Enter; break;
      case Qt::Key_Escape: code = key::Esc; break;
      case Qt::Key_Tab: code = key::Tab; break;
      case Qt::Key_Backspace: code = key::Backspace; break;
      case Qt::Key_Space: code = key::Space; break;
      case Qt::Key_Left: code = key::Left; break;
      case Qt::Key_Right: code = key::Right; break;
      case Qt::Key_Up: code = key::Up; break;
      case Qt::Key_Down: code = key::Down; break;
      case Qt::Key_Home: code = key::Home; break;
      case Qt::Key_End: code = key::End; break;
      case Qt::Key_PageUp: code = 0x21; break;
      case Qt::Key_PageDown: code = 0x22; break;
      case Qt::Key_Insert: code = key::Insert; break;
      case Qt::Key_Delete: code = key::Delete; break;
      default: return characterKey(e);
    }
  if (e->modifiers() & Qt::ShiftModifier) code |= key::Shift;
  if (e->modifiers() & Qt::ControlModifier) code |= key::Ctrl;
  if (e->modifiers() & Qt::AltModifier) code |= key::Alt;
  return code;
}

bool alerted(const std::vector<int>& alerts, int code) {
  return std::find(alerts.begin(), alerts.end(), code) != alerts.end();
}

bool plainKey(const QKeyEvent* k) {
  return (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Keys that move a list's cursor or search it by the typed letters.
bool movesList(const QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return plainKey(k) && !k->text().isEmpty() && k->text().at(0).isPrint();
  }
}

// Keys an entry with immediate events hands over: characters, the ones that
// delete, and the ones that move the caret.
bool immediateKey(const QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    default: return plainKey(k) && !k->text().isEmpty() && k->text().at(0).isPrint();
  }
}

// The room a field has left, in bytes of the code page: an entry's
// picture's width (which counts bytes: a character of a double-byte page
// takes two) or what the field's variable holds, whichever is less; -1 when
// neither sets a limit.
int roomIn(QObject* o, const ControlShot& c) {
  int width = -1;
  if (c.type == ctl::Entry)
    if (const auto p = parsePicture(c.prop(prop::Text)); p && p->width > 0) width = p->width;
  if (c.holds > 0 && (width < 0 || c.holds < width)) width = c.holds;
  if (width < 0) return -1;
  const auto bytes = [](const QString& s) { return static_cast<int>(ansi(s).size()); };
  if (auto* e = qobject_cast<QLineEdit*>(o)) return std::max(0, width - (bytes(e->text()) - bytes(e->selectedText())));
  if (auto* t = qobject_cast<QPlainTextEdit*>(o))
    return std::max(0, width - (bytes(t->toPlainText()) - bytes(t->textCursor().selectedText())));
  return -1;
}

// The entry or text field `o` when a person may type into it; null else.
QWidget* typedInto(QObject* o) {
  if (auto* e = qobject_cast<QLineEdit*>(o); e && !e->isReadOnly()) return e;
  if (auto* t = qobject_cast<QPlainTextEdit*>(o); t && !t->isReadOnly()) return t;
  return nullptr;
}

// As much of `s`, whole characters from its start, as `room` bytes of the
// code page hold.
QString fitting(const QString& s, int room) {
  int used = 0, n = 0;
  while (n < s.size()) {
    const int step = s.at(n).isHighSurrogate() && n + 1 < s.size() ? 2 : 1;
    const int size = static_cast<int>(ansi(s.mid(n, step)).size());
    if (used + size > room) break;
    used += size;
    n += step;
  }
  return s.left(n);
}

// The key code a typed character reaches the program with: its key's code
// (letters as capitals), else the character itself.
int characterCode(const QKeyEvent* k) {
  int code = keyCode(k) & ~key::Shift;
  if (code && !(code & key::Char)) return code;
  QChar ch = k->text().isEmpty() ? QChar() : k->text().at(0);
  return ch.unicode() < 256 ? ch.toUpper().unicode() : '?';
}

// The hot-key letter of a caption ("&Delete" 'D'), 0 when none.
QChar hotKeyOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return QChar(static_cast<int>(static_cast<unsigned char>(text[i + 1]))).toUpper();
  }
  return QChar();
}

QTableView* viewOf(QObject* o) {
  if (auto* v = qobject_cast<QTableView*>(o)) return v;
  if (auto* w = qobject_cast<QWidget*>(o)) return qobject_cast<QTableView*>(w->parentWidget());
  return nullptr;
}

// A control over a part of its window that takes clicks and shows nothing.
class RegionWidget : public QWidget {
 public:
  explicit RegionWidget(QWidget* host) : QWidget(host) { setAttribute(Qt::WA_NoSystemBackground); }
};

}  // namespace

// Watches the window and its controls: closing, moving and resizing the
// window, keys, hot keys and clicks that are not a widget's own.
class TopFilter : public QObject {
 public:
  explicit TopFilter(GuiWindow* w) : w_(w) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Close:
        if (o == w_->top_) {
          e->ignore();
          w_->commitEdits();
          w_->act([](Window& w) { user::close(w); });
          return true;
        }
        break;
      case QEvent::Show:
        if (o == w_->top_) w_->keepOwner();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (o == w_->top_) w_->userPlaced();
        w_->keepOverlays(o);
        break;
      case QEvent::ShortcutOverride: {
        // A hot key of one of the window's controls is not the frame's menu's.
        auto* k = static_cast<QKeyEvent*>(e);
        if (w_->hotKey(k, false)) {
          e->accept();
          return true;
        }
        break;
      }
      case QEvent::KeyPress: return w_->takeKey(o, static_cast<QKeyEvent*>(e));
      case QEvent::InputMethod: w_->takeComposed(o, static_cast<QInputMethodEvent*>(e)); break;
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        QVariant f = o->property(kFeq);
        if (f.isValid() && dynamic_cast<RegionWidget*>(o)) {
          int feq = f.toInt();
          w_->commitEdits();
          w_->act([feq](Window& w) { user::clickRegion(w, feq); });
          return true;
        }
        if ((o == w_->content_ || qobject_cast<QLabel*>(o)) && alerted(w_->shot_.alerts, key::MouseLeft)) {
          // A click on the window itself (on its texts and pictures too:
          // a splash is all texts), where the program waits for one.
          w_->commitEdits();
          w_->act([](Window& w) { user::pressKey(w, 0, key::MouseLeft); });
          return true;
        }
        break;
      }
      case QEvent::FocusIn: {
        // The user put the focus on a control (Tab, a click): the model knows where it is.
        auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() == Qt::TabFocusReason || fe->reason() == Qt::BacktabFocusReason)
          if (QWidget* chosen = w_->chosenInOption(o)) {
            QTimer::singleShot(0, chosen, [chosen, r = fe->reason()] { chosen->setFocus(r); });
            break;
          }
        QVariant f = o->property(kFeq);
        if (f.isValid() && fe->reason() != Qt::OtherFocusReason && fe->reason() != Qt::ActiveWindowFocusReason) {
          int feq = f.toInt();
          w_->act([feq](Window& w) { user::focus(w, feq); });
        }
        break;
      }
      default: break;
    }
    return false;
  }

 private:
  GuiWindow* w_;
};

QObject* GuiWindow::makeFilter() { return new TopFilter(this); }

void GuiWindow::keepOwner() {
  // Before the window server maps the window: it keeps the window over
  // the one it was opened from, when that is a window of its own.
  GuiWindow* from = gui_->window(opener_);
  if (mdiChild_ || !from || !from->top() || from->isMdiChild() || from->isFrame()) return;
  QWindow* handle = top_->windowHandle();
  QWindow* owner = from->top()->windowHandle();
  if (handle && owner && handle != owner) handle->setTransientParent(owner);
}

void GuiWindow::act(std::function<void(Window&)> f, bool activeOnly) {
  if (ScreenDisplay* d = gui_->display()) d->act(shot_.id, std::move(f), activeOnly);
}

void GuiWindow::watch(QWidget* w, int feq) {
  w->setProperty(kFeq, feq);
  w->installEventFilter(filter_);
}

int GuiWindow::editedList(int feq) const {
  for (const auto& c : shot_.controls)
    if (std::find(c.editors.begin(), c.editors.end(), feq) != c.editors.end()) return c.feq;
  return 0;
}

bool GuiWindow::keyPressed(int feq, int code) {
  const ControlShot* c = feq ? shot_.control(feq) : nullptr;
  if (!alerted(shot_.alerts, code) && !(c && alerted(c->alerts, code))) return false;
  // The key's control keeps what is typed there on the screen (the program
  // reads it when it wants it); what was typed elsewhere is complete.
  if (c && isEditable(c->type)) {
    std::string now = ansi(editText(feq));
    if (now != shownText_[feq]) {
      shownText_[feq] = now;
      act([feq, now](Window& w) {
        user::input(w, feq);
        w.setProp(feq, prop::ScreenText, now);
      });
    }
  }
  commitEdits(feq);
  act([feq, code](Window& w) { user::pressKey(w, feq, code); });
  return true;
}

QString GuiWindow::editText(int feq) const {
  QWidget* w = widget(feq);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
  if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
  return QString();
}

void GuiWindow::commitEdits(int except, bool abandonCells) {
  for (const auto& c : shot_.controls) {
    if (!isEditable(c.type) || c.feq == except) continue;
    if (abandonCells && editedList(c.feq)) continue;
    // A cell edited in place is not stored when its list's selection moves.
    if (except && editedList(c.feq) == except) continue;
    QWidget* w = widget(c.feq);
    if (!w || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                qobject_cast<QComboBox*>(w)))
      continue;
    std::string now = ansi(editText(c.feq));
    if (now == shownText_[c.feq]) continue;
    shownText_[c.feq] = now;
    int feq = c.feq;
    act([feq, now](Window& w) { user::type(w, feq, now); });
  }
}

void GuiWindow::typed(int feq, const QString& text) {
  QWidget* w = widget(feq);
  if (!w) return;
  {
    QSignalBlocker block(w);
    if (auto* e = qobject_cast<QLineEdit*>(w))
      e->setText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
      t->setPlainText(text);
    else if (auto* s = dynamic_cast<SpinEdit*>(w))
      s->setText(text);
    else if (auto* b = qobject_cast<QComboBox*>(w))
      b->setEditText(text);
  }
  std::string now = ansi(text);
  shownText_[feq] = now;
  commitEdits();  // other controls' pending typing first, as leaving them would
  act([feq, now](Window& w) { user::type(w, feq, now); });
}

// ---- keys ----

// An arrow on a button of an option chooses the next (Down, Right) or the
// previous (Up, Left) of its buttons that can be chosen, round the end, and
// the keyboard goes with it, as a click on it does.
bool GuiWindow::arrowInOption(const ControlShot& radio, bool forward) {
  std::vector<QAbstractButton*> buttons;
  std::size_t at = 0;
  for (const auto& c : shot_.controls) {
    if (c.type != ctl::Radio || c.parent != radio.parent) continue;
    auto* b = qobject_cast<QAbstractButton*>(widget(c.feq));
    if (c.feq == radio.feq) at = buttons.size();
    if (b && ((b->isEnabled() && b->isVisibleTo(top_)) || c.feq == radio.feq)) buttons.push_back(b);
  }
  if (buttons.size() < 2) return true;
  QAbstractButton* next = buttons[(at + (forward ? 1 : buttons.size() - 1)) % buttons.size()];
  arrowing_ = true;  // the keyboard moves inside the option: not a Tab into it
  next->setFocus(Qt::TabFocusReason);
  arrowing_ = false;
  next->click();
  return true;
}

// The buttons of the option that `radio` is one of, in field order.
std::vector<QAbstractButton*> GuiWindow::optionButtons(int option) const {
  std::vector<QAbstractButton*> out;
  for (const auto& c : shot_.controls)
    if (c.type == ctl::Radio && c.parent == option)
      if (auto* b = qobject_cast<QAbstractButton*>(widget(c.feq))) out.push_back(b);
  return out;
}

// Tab (or Shift+Tab) on a button of an option leaves the option for the
// next (previous) control that takes the keyboard, as on Windows; the
// arrows move inside it.
bool GuiWindow::leaveOption(QWidget* from, const ControlShot& radio, bool forward) {
  const auto own = optionButtons(radio.parent);
  auto isOwn = [&](QWidget* w) { return std::find(own.begin(), own.end(), w) != own.end(); };
  QWidget* w = from;
  for (int guard = 0; guard < 1000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == from) return true;
    if (isOwn(w) || !(w == top_ || top_->isAncestorOf(w))) continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(top_)) continue;
    if (w->focusProxy()) continue;
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return true;
}

// Tab into an option lands on its chosen button, not on its first or last.
QWidget* GuiWindow::chosenInOption(QObject* o) const {
  QVariant f = o->property(kFeq);
  const ControlShot* c = f.isValid() ? shot_.control(f.toInt()) : nullptr;
  auto* b = qobject_cast<QAbstractButton*>(o);
  if (arrowing_ || !c || c->type != ctl::Radio || !b || b->isChecked()) return nullptr;
  for (QAbstractButton* other : optionButtons(c->parent))
    if (other != b && other->isChecked() && other->isEnabled() && other->isVisibleTo(top_)) return other;
  return nullptr;
}

QPushButton* GuiWindow::defaultButton() const {
  for (const auto& c : shot_.controls) {
    if (c.type != ctl::Button || !isFlagSet(c.prop(prop::Default))) continue;
    auto* b = qobject_cast<QPushButton*>(widget(c.feq));
    if (b && b->isEnabled() && b->isVisibleTo(top_)) return b;
  }
  return nullptr;
}

bool GuiWindow::takeKey(QObject* o, QKeyEvent* k) {
  QVariant f = o->property(kFeq);
  int feq = f.isValid() ? f.toInt() : 0;
  const ControlShot* c = feq ? shot_.control(feq) : nullptr;
  if (int code = keyCode(k); code && keyPressed(feq, code)) return true;
  if (int code = keyCode(k); code && keyedButton(code)) return true;
  if (k->key() == Qt::Key_F10 && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
      openMenuBar())
    return true;
  if (hotKey(k, true)) return true;
  if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
      k->key() >= Qt::Key_0 && k->key() <= Qt::Key_Z) {
    // Alt and a letter that nothing here answers is no typing: Qt's entries
    // would take the letter.
    QApplication::beep();
    return true;
  }
  if (c && c->type == ctl::Radio && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
      !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return leaveOption(static_cast<QWidget*>(o), *c, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
  if (c && c->type == ctl::Radio && plainKey(k) &&
      (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right))
    return arrowInOption(*c, k->key() == Qt::Key_Down || k->key() == Qt::Key_Right);
  if (c && c->type == ctl::List && movesList(k)) {
    // The view moves its cursor; the program hears of the row it lands on.
    auto* v = viewOf(o);
    if (!v) return false;
    QModelIndex before = v->currentIndex();
    if ((k->key() == Qt::Key_Home || k->key() == Qt::Key_End) && !(k->modifiers() & Qt::ControlModifier)) {
      // Home and End go to the list's first and last rows, not to a row's first and last cells.
      QKeyEvent row(QEvent::KeyPress, k->key(), k->modifiers() | Qt::ControlModifier);
      static_cast<QObject*>(v)->event(&row);
    } else {
      static_cast<QObject*>(v)->event(k);
    }
    QModelIndex now = v->currentIndex();
    if (now.isValid() && now != before) {
      int row = now.row() + 1, column = now.column() + 1;
      commitEdits(feq);
      act([feq, row, column](Window& w) { user::moveTo(w, feq, row, column); });
    }
    return true;
  }
  if (c && isEditable(c->type)) {
    // A field takes only what the code page holds: a character typed or
    // pasted that it lacks is refused as the runtime refuses a key, with a
    // beep, and the field keeps what it held.
    const bool typing =
        plainKey(k) && !k->text().isEmpty() && (k->text().at(0).isPrint() || k->text().at(0).isSurrogate());
    const QString comes = typing                            ? k->text()
                          : k->matches(QKeySequence::Paste) ? QGuiApplication::clipboard()->text()
                                                            : QString();
    if (!comes.isEmpty() && !pageHolds(comes)) {
      refuseText(o, comes);
      return true;
    }
  }
  if (c && (c->type == ctl::Entry || c->type == ctl::Text)) {
    // A field takes no more characters than its picture shows or its
    // variable holds: a key or a paste beyond that is not taken (what the
    // program puts there is not cut).
    auto* e = qobject_cast<QLineEdit*>(o);
    auto* t = qobject_cast<QPlainTextEdit*>(o);
    const bool typing = plainKey(k) && !k->text().isEmpty() && k->text().at(0).isPrint();
    // A one-line field takes a pasted text's first line, never a line break.
    if (e && typedInto(o) && k->matches(QKeySequence::Paste)) {
      const QString clip = QGuiApplication::clipboard()->text();
      const qsizetype end = clip.indexOf(QRegularExpression("[\\r\\n]"));
      if (end >= 0) {
        const int room = roomIn(o, *c);
        const QString first = clip.left(end);
        const QString fit = room >= 0 && static_cast<int>(ansi(first).size()) > room ? fitting(first, room) : first;
        if (fit.isEmpty())
          QApplication::beep();
        else
          e->insert(fit);
        return true;
      }
    }
    if (typedInto(o) && (typing || k->matches(QKeySequence::Paste))) {
      const int room = roomIn(o, *c);
      if (room >= 0 && typing && room < static_cast<int>(ansi(k->text()).size())) {
        QApplication::beep();
        return true;
      }
      if (room >= 0 && !typing) {
        const QString clip = QGuiApplication::clipboard()->text();
        const QString pasted = e ? clip.section(QChar('\n'), 0, 0) : clip;
        if (static_cast<int>(ansi(pasted).size()) > room) {
          const QString fit = fitting(pasted, room);
          if (fit.isEmpty())
            QApplication::beep();
          else if (e)
            e->insert(fit);
          else
            t->insertPlainText(fit);
          return true;
        }
      }
    }
  }
  if (c && c->type == ctl::Entry && isFlagSet(c->prop(prop::Imm)) && immediateKey(k)) {
    auto* e = qobject_cast<QLineEdit*>(o);
    if (!e || e->isReadOnly()) return false;
    const QString before = e->text();
    const int caretBefore = e->cursorPosition();
    static_cast<QObject*>(e)->event(k);
    const bool moved = e->cursorPosition() != caretBefore;
    if (e->text() == before && !moved) return true;
    std::string now = ansi(e->text());
    shownText_[feq] = now;
    const int caret = e->cursorPosition() + 1, code = characterCode(k);
    act([feq, now, caret, code](Window& w) { user::keystroke(w, feq, now, caret, code); });
    return true;
  }
  if (isEnter(k) && plainKey(k)) {
    if (qobject_cast<QPlainTextEdit*>(o)) return false;  // a new line
    if (auto* b = qobject_cast<QPushButton*>(o)) {
      b->click();
      return true;
    }
    if (QPushButton* b = defaultButton()) {
      b->click();
      return true;
    }
    if (c && isEditable(c->type)) {
      // No default button: Enter completes the entry and moves on, as Tab does.
      commitEdits();
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(o, &tab);
      return true;
    }
    return false;
  }
  if (k->key() == Qt::Key_Escape && plainKey(k) && c && editedList(feq) && isEditable(c->type)) {
    // Esc in a cell edited in place abandons the edit: the cell shows what
    // it held and the keyboard goes back to the list; nothing is stored.
    // (A program that wants to hear of it alerts Esc there: see above.)
    if (QWidget* list = widget(editedList(feq))) {
      const QString held = QString::fromStdString(rt::toUtf8(shownText_[feq]));
      if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(held);
      list->setFocus(Qt::OtherFocusReason);
      const int listFeq = editedList(feq);
      act([listFeq](Window& w) { user::focus(w, listFeq); });
    }
    return true;
  }
  if (k->key() == Qt::Key_Escape && plainKey(k) && !isFrame()) {
    // Esc closes the window the way its close box does: the program
    // decides. A cell edited in place is abandoned, not stored.
    commitEdits(0, true);
    act([](Window& w) { user::close(w); });
    return true;
  }
  return false;
}

void GuiWindow::takeComposed(QObject* o, QInputMethodEvent* e) {
  QVariant f = o->property(kFeq);
  const ControlShot* c = f.isValid() ? shot_.control(f.toInt()) : nullptr;
  if (!c || !isEditable(c->type) || e->commitString().isEmpty()) return;
  if (!pageHolds(e->commitString())) {
    // What an input method composed and the code page cannot hold is not
    // taken: the composition ends and the field keeps what it held.
    const QString refused = e->commitString();
    e->setCommitString(QString());
    refuseText(o, refused);
    return;
  }
  // A field takes of a word composed only what it has room for, as of a
  // paste.
  if (!typedInto(o)) return;
  const int room = roomIn(o, *c);
  if (room < 0 || static_cast<int>(ansi(e->commitString()).size()) <= room) return;
  const QString fit = fitting(e->commitString(), room);
  e->setCommitString(fit);
  if (fit.isEmpty()) refuseText(o, QString());
}

void GuiWindow::refuseText(QObject* at, const QString& refused) {
  act([](Window&) { rt::beep(); });
  if (refused.isEmpty()) return;  // no room left: the field shows it is full
  // A text the code page cannot hold is refused with a word, where the
  // person looks (at the field) and where the window says such things (its
  // status bar, an MDI child's the frame's): a beep alone is not heard on
  // every desktop, and the text would seem to vanish.
  const QString said = QString("\"%1\" cannot be typed here: code page %2 has no such characters.")
                           .arg(refused.left(40))
                           .arg(rt::ansiCodePage());
  // A window without a bar of its own (an MDI child, a form over the
  // frame) says it on the frame's: that bar would otherwise go on showing
  // an earlier refusal, of another text, while the person looks at it.
  QStatusBar* bar = status_;
  if (!bar)
    if (QMainWindow* f = gui_->frame()) bar = f->statusBar();
  if (bar) bar->showMessage(said, 8000);
  if (auto* w = qobject_cast<QWidget*>(at); w && w->isVisible())
    QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())), said, w, QRect(), 8000);
}

// A button declared with a key (a toolbar's "SH+F2 Files") is pressed by it,
// in the window's body or on its toolbar (where it is an action).
bool GuiWindow::keyedButton(int code) {
  for (const auto& c : shot_.controls) {
    if (c.type != ctl::Button || number(c.prop(prop::Key)) != code) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(widget(c.feq))) {
      if (!b->isEnabled() || !b->isVisibleTo(top_)) continue;
      b->click();
      return true;
    }
    if (QAction* a = action(c.feq)) {
      if (!a->isEnabled() || !a->isVisible()) continue;
      a->trigger();
      return true;
    }
  }
  return false;
}

QMenuBar* GuiWindow::ownMenuBar() const { return ownBar_.data(); }

QMenuBar* GuiWindow::shownMenuBar() const {
  if (!top_) return nullptr;
  if (main_) return main_->menuBar();
  if (mdiChild_) return gui_->frame() ? gui_->frame()->menuBar() : nullptr;
  return ownBar_.data();
}

bool GuiWindow::openMenuBar() {
  // The bar the window shows: an MDI child's is the frame's, with the
  // child's own menus after the frame's, so the arrows go across both.
  QMenuBar* bar = shownMenuBar();
  if (!bar) return false;
  for (QAction* a : bar->actions()) {
    if (!a->menu() || !a->isVisible() || !a->isEnabled()) continue;
    bar->setActiveAction(a);
    return true;
  }
  return false;
}

bool GuiWindow::hotKey(QKeyEvent* k, bool perform) {
  if (!(k->modifiers() & Qt::AltModifier) || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
  if (k->key() < Qt::Key_0 || k->key() > Qt::Key_Z || !top_) return false;
  const QChar letter(k->key());
  // The controls that answer the letter now, in field order, each with the
  // widget that has the keyboard once it is reached.
  struct Candidate {
    const ControlShot* c;
    QWidget* target;
    QAction* action = nullptr;  // a toolbar's button
  };
  std::vector<Candidate> found;
  for (const auto& c : shot_.controls) {
    if (c.type != ctl::Button && c.type != ctl::Check && c.type != ctl::Radio && c.type != ctl::Prompt &&
        c.type != ctl::Tab && c.type != ctl::Option && c.type != ctl::Group)
      continue;
    if (hotKeyOf(c.prop(prop::Text)) != letter) continue;
    if (c.type == ctl::Option || c.type == ctl::Group) {
      // An option's letter takes the keyboard to its chosen button, a
      // group's to its first control that takes the keyboard; it presses none.
      QWidget* box = widget(c.feq);
      if (!box || !box->isVisibleTo(top_) || !box->isEnabled()) continue;
      QWidget* target = c.type == ctl::Option ? focusTarget(c.feq) : nullptr;
      if (c.type == ctl::Group || target == box) {
        target = nullptr;
        for (QWidget* x : box->findChildren<QWidget*>())
          if (x->isVisibleTo(top_) && x->isEnabled() && (x->focusPolicy() & Qt::TabFocus)) {
            target = x;
            break;
          }
      }
      if (target) found.push_back({&c, target});
      continue;
    }
    if (c.type == ctl::Tab) {
      auto it = sheetOfTab_.find(c.feq);
      if (it == sheetOfTab_.end() || !it->second) continue;
      QTabWidget* t = it->second;
      int index = t->indexOf(widget(c.feq));
      if (index < 0 || !t->isVisibleTo(top_) || !t->isEnabled() || !t->isTabEnabled(index) || !t->isTabVisible(index))
        continue;
      found.push_back({&c, widget(c.feq)});
      continue;
    }
    QWidget* w = widget(c.feq);
    if (!w && c.type == ctl::Button) {
      if (QAction* a = action(c.feq); a && a->isEnabled() && a->isVisible()) found.push_back({&c, nullptr, a});
      continue;
    }
    if (!w || !w->isVisibleTo(top_) || !w->isEnabled()) continue;
    if (c.type == ctl::Prompt) {
      QWidget* buddy = static_cast<QLabel*>(w)->buddy();
      if (!buddy || !buddy->isVisibleTo(top_) || !buddy->isEnabled()) continue;
      found.push_back({&c, buddy});
      continue;
    }
    if (qobject_cast<QAbstractButton*>(w)) found.push_back({&c, w});
  }
  if (found.empty()) return false;
  if (!perform) return true;
  if (found.size() == 1) {
    const Candidate& one = found.front();
    if (one.c->type == ctl::Tab) {
      QTabWidget* t = sheetOfTab_[one.c->feq];
      t->setCurrentIndex(t->indexOf(one.target));
    } else if (one.c->type == ctl::Prompt || one.c->type == ctl::Option || one.c->type == ctl::Group) {
      one.target->setFocus(Qt::ShortcutFocusReason);
    } else if (one.action) {
      one.action->trigger();
    } else {
      // Clicked where the keyboard is: the focus stays (it comes back there after a form).
      static_cast<QAbstractButton*>(one.target)->click();
    }
    return true;
  }
  // Several controls share the letter: each press moves the keyboard on to
  // the next of them (after the one that has it), and presses none. A
  // toolbar's button takes no keyboard: it is passed over.
  found.erase(std::remove_if(found.begin(), found.end(), [](const Candidate& x) { return x.action != nullptr; }),
              found.end());
  if (found.empty()) return true;
  QWidget* now = QApplication::focusWidget();
  std::size_t at = found.size() - 1;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (now && (now == found[i].target || found[i].target->isAncestorOf(now))) at = i;
  const Candidate& next = found[(at + 1) % found.size()];
  if (next.c->type == ctl::Tab) {
    QTabWidget* t = sheetOfTab_[next.c->feq];
    t->setCurrentIndex(t->indexOf(next.target));
    t->tabBar()->setFocus(Qt::ShortcutFocusReason);
  } else {
    next.target->setFocus(Qt::ShortcutFocusReason);
  }
  return true;
}

// ---- wiring the widgets ----

void GuiWindow::wire(const ControlShot& c, QWidget* w) {
  // What the user does with the widget itself is its kind's (controlkinds.cpp).
  if (const ControlKind* kind = controlKind(c.type)) kind->wire(*this, c, w);
  widgets_[c.feq] = w;
  watch(w, c.feq);
}

QWidget* GuiWindow::makeRegion(const ControlShot& c, QWidget* host) {
  (void)c;
  return new RegionWidget(host);
}

// Regions without a place of their own lie over the texts they follow, one
// for one (links), or else over the whole of their host (a splash's
// "click to continue").
void GuiWindow::overlayRegions(int parent, QWidget* host) {
  std::vector<const ControlShot*> kids;
  for (const auto& c : shot_.controls)
    if (c.parent == parent) kids.push_back(&c);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (kids[i]->type != ctl::Region || !kids[i]->prop(prop::Xpos).empty()) continue;
    std::size_t first = i;
    while (i + 1 < kids.size() && kids[i + 1]->type == ctl::Region && kids[i + 1]->prop(prop::Xpos).empty()) ++i;
    const std::size_t regions = i - first + 1;
    std::vector<QWidget*> texts;
    for (std::size_t k = first; k-- > 0 && texts.size() < regions;) {
      if (kids[k]->type != ctl::String && kids[k]->type != ctl::SString) break;
      texts.insert(texts.begin(), widget(kids[k]->feq));
    }
    for (std::size_t r = 0; r < regions; ++r) {
      const ControlShot& c = *kids[first + r];
      QWidget* over = texts.size() == regions ? texts[r] : host;
      QWidget* w = makeRegion(c, host);
      wire(c, w);
      overlays_.emplace_back(w, over);
      if (over != host) over->installEventFilter(filter_);
      host->installEventFilter(filter_);
      w->setGeometry(over == host ? host->rect() : over->geometry());
      w->raise();
    }
  }
}

void GuiWindow::keepOverlays(QObject* moved) {
  for (auto& [region, over] : overlays_) {
    if (!region || !over) continue;
    if (over != moved && region->parentWidget() != moved) continue;
    region->setGeometry(over == region->parentWidget() ? over->rect() : over->geometry());
    region->raise();
  }
}

// ---- the program's requests ----

QWidget* GuiWindow::focusTarget(int feq) const {
  const ControlShot* c = shot_.control(feq);
  QWidget* w = widget(feq);
  if (!c || !w || c->type == ctl::Tab || c->type == ctl::Prompt || c->type == ctl::String) return nullptr;
  if (c->type == ctl::Option) {
    const auto radios = w->findChildren<QRadioButton*>();
    for (auto* r : radios)
      if (r->isChecked()) return r;
    return radios.isEmpty() ? w : radios.front();
  }
  return w;
}

QWidget* GuiWindow::firstInput() const {
  auto usable = [&](QWidget* w) {
    return w && w->isEnabled() && w->isVisibleTo(top_) && w->focusPolicy() != Qt::NoFocus;
  };
  for (bool inputs : {true, false})
    for (const auto& c : shot_.controls) {
      bool wanted = inputs ? (isEditable(c.type) || c.type == ctl::DropList || c.type == ctl::List)
                           : (c.type == ctl::Check || c.type == ctl::Radio || c.type == ctl::Button);
      if (!wanted || editedList(c.feq)) continue;
      if (QWidget* w = widget(c.feq); usable(w)) return w;
    }
  return nullptr;
}

void GuiWindow::takeKeyboard() {
  // A box on the screen keeps the keyboard, and the windows stay under it.
  if (!top_ || gui_->boxShown()) return;
  if (isFrame())
    if (QMdiArea* area = gui_->mdiArea(); area && area->activeSubWindow() && area->activeSubWindow()->isEnabled())
      for (GuiWindow* child : gui_->windows())
        if (child != this && child->top() == area->activeSubWindow()) {
          // The frame has nothing of its own to type into: a box or dialog
          // of the frame's gives the keyboard back to the child the person
          // works in, on the control he left there (the frame's own memory
          // of it would be a control of a child from some earlier time).
          child->takeKeyboard();
          return;
        }
  gui_->worksIn(id());
  if (mdiChild_) {
    if (QWidget* frame = gui_->frame()) {
      frame->activateWindow();
      gui_->wantActive(frame);
    }
    if (QMdiArea* area = gui_->mdiArea()) area->setActiveSubWindow(static_cast<QMdiSubWindow*>(top_.data()));
  } else {
    top_->raise();
    top_->activateWindow();
    gui_->wantActive(top_);
  }
  // The control the window had when the person left it gets the keyboard
  // (an MDI child's own, not the one of the child the frame had last); one
  // that lost it while the window was disabled under another: the
  // program's choice, else the first input. Put there even while the
  // window server has still to make the window active: it is where the
  // keyboard goes when it does.
  auto usable = [&](QWidget* w) {
    return w && (w == top_ || top_->isAncestorOf(w)) && w->isEnabled() && w->isVisibleTo(top_) &&
           w->focusPolicy() != Qt::NoFocus;
  };
  QWidget* target = lastFocus_.data();
  if (!usable(target)) target = top_->focusWidget();
  if (!usable(target)) target = shot_.focus ? focusTarget(shot_.focus) : nullptr;
  if (!usable(target)) target = firstInput();
  if (target) {
    target->setFocus(Qt::ActiveWindowFocusReason);
    lastFocus_ = target;
  }
}

void GuiWindow::followFocus(const WindowShot* old) {
  if (!top_) return;
  const bool fresh = old == nullptr;
  if (isFrame()) {
    if (fresh) takeKeyboard();
    return;
  }
  if (!fresh && old->focusRequests == shot_.focusRequests) return;
  // A window that opens for input has the keyboard.
  if (fresh && shot_.active) takeKeyboard();
  QWidget* target = shot_.focus ? focusTarget(shot_.focus) : nullptr;
  if (!target && fresh) target = firstInput();
  if (!target || !target->isEnabled()) return;
  // The program's choice is where the keyboard goes back to when the window
  // gets it again (after the box or form its program showed before it chose).
  focused(target);
  // A child of the frame the user is not working in is not brought forward
  // by its program's SELECT.
  if (!fresh && mdiChild_ && gui_->mdiArea() && gui_->mdiArea()->activeSubWindow() != top_) return;
  target->setFocus(Qt::OtherFocusReason);
  // An entry the program selects shows its text selected: what is typed replaces it.
  if (auto* e = qobject_cast<QLineEdit*>(target))
    e->selectAll();
  else if (auto* sb = qobject_cast<QAbstractSpinBox*>(target))
    sb->selectAll();
}

void GuiWindow::showEntrySelection(const ControlShot& c, const ControlShot* old) {
  if (!isFlagSet(c.prop(prop::Imm))) return;
  auto* e = qobject_cast<QLineEdit*>(widget(c.feq));
  if (!e) return;
  const int start = number(c.prop(prop::SelStart)), end = number(c.prop(prop::SelEnd));
  if (old && old->prop(prop::SelStart) == c.prop(prop::SelStart) && old->prop(prop::SelEnd) == c.prop(prop::SelEnd) &&
      old->prop(prop::ScreenText) == c.prop(prop::ScreenText))
    return;
  if (start < 1) return;
  QSignalBlocker block(e);
  const int length = static_cast<int>(e->text().size());
  if (end >= start && start <= length)
    e->setSelection(start - 1, std::min(end, length) - start + 1);
  else
    e->setCursorPosition(std::min(start - 1, length));
}

void GuiWindow::placeEditors() {
  for (const auto& c : shot_.controls) {
    if (c.type != ctl::List || c.editors.empty()) continue;
    auto* v = qobject_cast<QTableView*>(widget(c.feq));
    if (!v) continue;
    const int row = number(c.prop(prop::Selected)) - 1;
    for (std::size_t col = 0; col < c.editors.size(); ++col) {
      QWidget* e = widget(c.editors[col]);
      if (!e || row < 0 || row >= v->model()->rowCount()) continue;
      // The edit control sits over its cell, in the list.
      if (e->parentWidget() != v->viewport()) {
        const ControlShot* ec = shot_.control(c.editors[col]);
        e->setParent(v->viewport());
        e->setVisible(ec && !isFlagSet(ec->prop(prop::Hide)));
      }
      QModelIndex cell = v->model()->index(row, static_cast<int>(col));
      v->scrollTo(cell);
      QRect r = v->visualRect(cell);
      e->setGeometry(r.x(), r.y(), std::max(r.width(), 40), std::max(r.height(), e->sizeHint().height()));
      e->raise();
    }
  }
}

}  // namespace rt::qt
