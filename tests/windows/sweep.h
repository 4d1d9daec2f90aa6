// The screen sweep: every window a program opens, worked by a person's real
// keys and clicks (QTest on the offscreen screen), and what each reaches
// the program as; each window also reads its caption and every text it
// shows whole and shows the program's icon. For each control of a window, what a person can press:
// each hot key (Alt and the caption's letter), each button's own key (the
// toolbar's included), each key the window or the control alerts, and on each
// list a left and a right click and double click. The window's event queue
// must hear the event the runtime defines for each, and nothing for what the
// window does not alert.
//
// What the sweep presses is held back from the program (a tap on the
// windows' event queues, rt::setEventTap): the window stays as it opened, so
// every key of it is tried on the same window. The windows themselves are
// the program's own, reached as a person reaches them: the program is
// started, and each command of its frame (menu items, toolbar buttons), then
// each button and menu item of the windows those open, is pressed in turn
// with nothing held back; each window that opens is swept, then closed
// again. Boxes on the way are answered No or Cancel; a file dialog gets a
// file of a kind it asks for when the sweep was given one.
//
// The keys a window shows (sweepKeys): each option's arrows (Down and Up
// choose the next and the previous button, round the end, and the keyboard
// goes with them); on a window with a list and a field hidden to edit its
// cells, a double click on each column of the first row and, where that
// edits the cell in place, text typed and Esc (the edit is abandoned, the
// window stays, the row does not take the text); and each letter the window
// shows, pressed once: what it pressed, or where it took the keyboard, must
// be what the key map (docs/keys.md, made by tools/keymap) gives the letter.
//
// Two more passes on what the sweep reaches: each field that takes text (an
// entry or text field of a string, shown and not read-only) is clicked at
// its right end, typed into and the window's OK (or Save) pressed, with the
// press held back: the field's variable must hold exactly the typed text;
// then filled to its picture's width (a text field with more than its
// variable holds), the variable must keep all the field shows (the field is
// set back after each). And each message box met on the way
// (each once, by its caption and text) must have the keyboard as it opens,
// and Enter, Esc and Alt with each button's letter, each on the box shown
// afresh, must close it with that button's answer (rt::setBoxTap holds the
// answers back from the program).
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/qt/driverinput.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "tests/support/person.h"
#include "tests/support/wholetext.h"

namespace zltest {

class Sweep {
 public:
  // Files a file dialog is answered with: the first whose extension one of
  // the dialog's patterns names ("ldf" for "*.ldf").
  std::map<std::string, std::string> files;
  // How deep the sweep goes from the window it starts from: 1 sweeps the
  // windows its commands open, 2 also the windows those open, and so on.
  int depth = 3;
  // Starts the program again on a new driver after a command ended it
  // (Exit), and gives that driver: the sweep goes on with the next command.
  std::function<rt::TestDriver&()> restart;

  explicit Sweep(rt::TestDriver& d) : dp_(&d), pp_(std::make_unique<Person>(d)) {}
  ~Sweep() {
    rt::setEventTap({});
    rt::setBoxTap({});
  }

  // Sweeps window `first` (the program's frame, or the first window it
  // opens), then what its commands open, `depth` deep.
  void run(const std::string& first) {
    explore(first, depth);
    rt::setEventTap({});
  }
  // What went wrong: one line each.
  const std::vector<std::string>& faults() const { return faults_; }
  // The windows swept ("module/name", or the title of a window built in code).
  const std::set<std::string>& swept() const { return swept_; }
  // The actions tried on the windows, over all.
  int tried() const { return tried_; }
  // The fields typed into and the boxes answered by the keyboard.
  int fields() const { return fields_; }
  int boxes() const { return boxesTried_.size(); }

 private:
  struct Heard {
    std::string window;
    rt::Event e;
  };
  struct Control {
    int feq = 0, type = 0, parent = 0, key = 0, rows = 0;
    std::string text;
    std::vector<int> alerts;
    bool usable = false;    // shown and enabled, in the model
    bool onScreen = false;  // its widget (or toolbar action) is there to take input
    bool readOnly = false;
    bool imm = false;     // hands every keystroke to the program (which takes the text itself)
    bool inList = false;  // edits a list's cells in place
  };
  struct Shape {
    std::string key, title;
    std::vector<int> alerts;  // the window's own
    std::vector<Control> controls;
    const Control* control(int feq) const {
      for (const auto& c : controls)
        if (c.feq == feq) return &c;
      return nullptr;
    }
  };

  // ---- the windows open now ----
  struct Open {
    const rt::Window* w;
    std::string key, handle, title;  // the sweep's name for it; the name the driver finds it by
  };
  std::vector<Open> openWindows() {
    d().settle();
    std::vector<Open> out;
    for (rt::Window* w : rt::openWindows()) {
      const std::string key = w->name.empty() ? w->title() : w->module + "/" + w->name;
      out.push_back({w, key, w->name.empty() ? w->title() : w->name, w->title()});
    }
    return out;
  }

  static std::string eventName(const rt::Event& e) {
    std::ostringstream s;
    switch (e.event) {
      case rt::ev::Accepted: s << "Accepted"; break;
      case rt::ev::NewSelection: s << "NewSelection"; break;
      case rt::ev::AlertKey: s << "AlertKey"; break;
      default: s << "event " << e.event; break;
    }
    s << " " << e.feq;
    if (e.event == rt::ev::AlertKey) s << " key " << e.keycode;
    return s.str();
  }

  // ---- reading a window ----
  Shape shape(rt::WindowHandle& h, const std::string& key) {
    Shape s;
    s.key = key;
    h.with([&](rt::Window& w) {
      s.title = w.title();
      s.alerts = alertsOf(w, 0);
      for (int feq : w.fieldOrder()) {
        const rt::Control* c = w.control(feq);
        Control x;
        x.feq = feq;
        x.type = c->type();
        x.parent = c->parent();
        x.text = w.prop(feq, rt::prop::Text);
        x.key = static_cast<int>(w.propNumber(feq, rt::prop::Key));
        x.alerts = alertsOf(w, feq);
        x.usable = w.visible(feq) && w.enabled(feq);
        x.readOnly = !w.prop(feq, rt::prop::ReadOnly).empty() && w.prop(feq, rt::prop::ReadOnly) != "0";
        x.imm = !w.prop(feq, rt::prop::Imm).empty() && w.prop(feq, rt::prop::Imm) != "0";
        x.rows = x.type == rt::ctl::List ? w.rows(feq) : 0;
        s.controls.push_back(std::move(x));
      }
    });
    rt::qt::onScreen(d(), [&] {
      QWidget* top = rt::qt::widgetOf(d(), h, 0);
      for (auto& c : s.controls) {
        QWidget* x = rt::qt::widgetOf(d(), h, c.feq);
        if (c.type == rt::ctl::Tab) {
          auto* sheet =
              x ? qobject_cast<QTabWidget*>(x->parentWidget() ? x->parentWidget()->parentWidget() : nullptr) : nullptr;
          c.onScreen = sheet && sheet->isVisibleTo(top) && sheet->isEnabled();
        } else if (x) {
          c.onScreen = top && x->isVisibleTo(top) && x->isEnabled();
          c.inList = qobject_cast<QAbstractItemView*>(x->parentWidget() ? x->parentWidget()->parentWidget() : nullptr);
        } else {
          // A toolbar's button is an action, shown where its model says.
          const Control* bar = s.control(c.parent);
          c.onScreen = c.type == rt::ctl::Button && bar && bar->type == rt::ctl::ToolBar;
        }
      }
    });
    return s;
  }
  static std::vector<int> alertsOf(const rt::Window& w, int feq) {
    std::vector<int> out;
    for (int i = 1;; ++i) {
      const std::string v = w.prop(feq, rt::prop::Alrt, i);
      if (v.empty()) break;
      out.push_back(std::atoi(v.c_str()));
    }
    return out;
  }
  static bool has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
  static bool alerted(const Shape& s, int feq, int code) {
    const Control* c = feq ? s.control(feq) : nullptr;
    return has(s.alerts, code) || (c && has(c->alerts, code));
  }

  // The hot-key letter of a caption ("&Delete" 'D'), 0 when none.
  static char hotKeyOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '&') continue;
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
  }

  // The Qt key and modifiers of a runtime key code; nullopt for a code a
  // keyboard has no key for here (the mouse's).
  static std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> qtKey(int code) {
    // A typed character (rt::key::Char) has no key of its own: the keyboard
    // layout decides; the programs' own tests type them.
    if (code & rt::key::Char) return std::nullopt;
    Qt::KeyboardModifiers mods;
    if (code & rt::key::Shift) mods |= Qt::ShiftModifier;
    if (code & rt::key::Ctrl) mods |= Qt::ControlModifier;
    if (code & rt::key::Alt) mods |= Qt::AltModifier;
    const int k = code & 0xFF;
    Qt::Key q;
    if (k >= 'A' && k <= 'Z')
      q = static_cast<Qt::Key>(Qt::Key_A + (k - 'A'));
    else if (k >= '0' && k <= '9')
      q = static_cast<Qt::Key>(Qt::Key_0 + (k - '0'));
    else if (k >= rt::key::F1 && k < rt::key::F1 + 12)
      q = static_cast<Qt::Key>(Qt::Key_F1 + (k - rt::key::F1));
    else
      switch (k) {
        case rt::key::Enter: q = Qt::Key_Return; break;
        case rt::key::Tab: q = Qt::Key_Tab; break;
        case rt::key::Backspace: q = Qt::Key_Backspace; break;
        case rt::key::Space: q = Qt::Key_Space; break;
        case rt::key::Left: q = Qt::Key_Left; break;
        case rt::key::Right: q = Qt::Key_Right; break;
        case rt::key::Up: q = Qt::Key_Up; break;
        case rt::key::Down: q = Qt::Key_Down; break;
        case rt::key::Home: q = Qt::Key_Home; break;
        case rt::key::End: q = Qt::Key_End; break;
        case 0x21: q = Qt::Key_PageUp; break;
        case 0x22: q = Qt::Key_PageDown; break;
        case rt::key::Insert: q = Qt::Key_Insert; break;
        case rt::key::Delete: q = Qt::Key_Delete; break;
        default: return std::nullopt;
      }
    return std::make_pair(q, mods);
  }
  static std::string keyName(int code) {
    std::string s;
    if (code & rt::key::Ctrl) s += "Ctrl+";
    if (code & rt::key::Alt) s += "Alt+";
    if (code & rt::key::Shift) s += "Shift+";
    const int k = code & 0xFF;
    if (k >= rt::key::F1 && k < rt::key::F1 + 12) return s + "F" + std::to_string(k - rt::key::F1 + 1);
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return s + static_cast<char>(k);
    return s + "key " + std::to_string(k);
  }

  // ---- one window ----
  // Runs `act` on the window with what it makes held back, and checks that
  // exactly `expected` was heard (by this window; any other hearing anything
  // is a fault too).
  void check(const Shape& s, const std::string& what, const std::function<void()>& act,
             const std::vector<rt::Event>& expected) {
    ++tried_;
    {
      std::lock_guard lk(m_);
      heard_.clear();
    }
    rt::setEventTap([this](const rt::Window& w, const rt::Event& e) {
      if (rt::ev::isFieldEvent(e.event)) {
        std::lock_guard lk(m_);
        heard_.push_back({w.name.empty() ? w.title() : w.module + "/" + w.name, e});
      }
      return true;
    });
    try {
      act();
    } catch (const std::exception& x) {
      faults_.push_back(s.key + " \"" + s.title + "\": " + what + ": " + x.what());
    }
    rt::setEventTap({});
    std::vector<Heard> got;
    {
      std::lock_guard lk(m_);
      got = heard_;
    }
    std::string want, have;
    for (const auto& e : expected) want += (want.empty() ? "" : ", ") + eventName(e);
    for (const auto& h : got)
      have += (have.empty() ? "" : ", ") + (h.window == s.key ? "" : h.window + ": ") + eventName(h.e);
    if (want != have)
      faults_.push_back(s.key + " \"" + s.title + "\": " + what + ": heard [" + have + "], the runtime makes [" + want +
                        "]");
  }

  // The window has the keyboard (brought to the front as a click on it would).
  void front(rt::WindowHandle& h) {
    p().gui([&] {
      QWidget* top = rt::qt::widgetOf(d(), h, 0);
      if (!top) return;
      if (auto* sub = qobject_cast<QMdiSubWindow*>(top)) {
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
      } else {
        top->raise();
        top->activateWindow();
      }
    });
  }

  void sweepWindow(rt::WindowHandle& h, const std::string& key) {
    swept_.insert(key);
    front(h);
    Shape s = shape(h, key);
    looks(h, s);
    // The tabs of each sheet in turn, and what is on each while it is shown.
    std::vector<const Control*> tabs;
    for (const auto& c : s.controls)
      if (c.type == rt::ctl::Tab && c.usable && c.onScreen) tabs.push_back(&c);
    sweepShown(h, s, 0);
    for (const Control* t : tabs) {
      const int sheet = t->parent, tab = t->feq;
      try {
        h.selectTab(sheet, tab);
      } catch (const std::exception&) {
        continue;
      }
      Shape now = shape(h, key);
      readsWhole(h, now);
      sweepShown(h, now, tab);
    }
  }

  // The window reads its caption whole (as far as the screen allows) and
  // shows the program's icon: as a desktop draws a caption, the title in
  // bold at the caption's size beside an icon and three buttons.
  void looks(rt::WindowHandle& h, const Shape& s) {
    rt::qt::onScreen(d(), [&] {
      QWidget* top = rt::qt::widgetOf(d(), h, 0);
      if (!top || qobject_cast<QMainWindow*>(top)) return;  // a frame has the screen's width
      QFont f = QApplication::font("QMdiSubWindowTitleBar");
      f.setBold(true);
      const int bar = std::max(20, top->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, top));
      int needs = QFontMetrics(f).horizontalAdvance(top->windowTitle()) + 4 * bar;
      const QRect room = top->screen() ? top->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
      needs = std::min(needs, room.width() * 9 / 10);
      if (top->frameGeometry().width() < needs)
        faults_.push_back(s.key + " \"" + s.title + "\": " + std::to_string(top->frameGeometry().width()) +
                          " pixels wide, its caption needs " + std::to_string(needs));
      if (top->windowIcon().isNull()) faults_.push_back(s.key + " \"" + s.title + "\": shows no icon of the program's");
    });
    readsWhole(h, s);
  }

  // Every text shown (prompts of several lines too, check boxes, radios)
  // has the room it needs.
  void readsWhole(rt::WindowHandle& h, const Shape& s) {
    rt::qt::onScreen(d(), [&] {
      QWidget* top = rt::qt::widgetOf(d(), h, 0);
      if (!top || qobject_cast<QMainWindow*>(top)) return;
      for (const std::string& cut : cutTexts(top))
        faults_.push_back(s.key + " \"" + s.title + "\": shows " + cut + " (cut off)");
    });
  }

  // What a person can press of the controls shown now (with `tab`: of those
  // on that tab, shown now that it is chosen).
  void sweepShown(rt::WindowHandle& h, const Shape& all, int tab) {
    Shape s = all;
    if (tab) {
      s.controls.clear();
      for (const auto& c : all.controls) {
        const Control* x = &c;
        while (x && x->feq != tab) x = x->parent ? all.control(x->parent) : nullptr;
        if (x) s.controls.push_back(c);
      }
      s.alerts.clear();  // tried already
    }
    // Hot keys: each letter once; a letter several controls share moves the
    // keyboard among them and presses none.
    std::map<char, std::vector<const Control*>> letters;
    std::set<char> here;  // the letters of the controls swept now
    for (const auto& c : s.controls) here.insert(hotKeyOf(c.text));
    for (const auto& c : all.controls) {
      if (c.type != rt::ctl::Button && c.type != rt::ctl::Check && c.type != rt::ctl::Radio &&
          c.type != rt::ctl::Prompt && c.type != rt::ctl::Tab && c.type != rt::ctl::Option && c.type != rt::ctl::Group)
        continue;
      const char l = hotKeyOf(c.text);
      if (!l || !c.usable || !c.onScreen) continue;
      if (c.type == rt::ctl::Prompt && !buddied(h, c.feq)) continue;
      letters[l].push_back(&c);
    }
    for (const auto& [letter, controls] : letters) {
      if (!here.count(letter)) continue;
      const int code = rt::key::Alt | letter;
      if (!qtKey(code)) continue;
      const int at = p().focus(h);
      std::vector<rt::Event> want;
      if (alerted(all, at, code)) {
        want.push_back({rt::ev::AlertKey, at, code});
      } else if (controls.size() == 1) {
        const Control& c = *controls.front();
        if (c.type == rt::ctl::Button || c.type == rt::ctl::Check) want.push_back({rt::ev::Accepted, c.feq, 0});
        if (c.type == rt::ctl::Radio) want.push_back({rt::ev::Accepted, c.parent, 0});
        if (c.type == rt::ctl::Tab && currentTab(h, c.parent) != c.feq)
          want.push_back({rt::ev::NewSelection, c.parent, 0});
      }
      const auto k = *qtKey(code);
      check(
          s, "hot key Alt+" + std::string(1, letter), [&] { p().key(k.first, k.second); }, want);
      front(h);
    }
    // Buttons' own keys (a toolbar's "SH+F2 Files").
    for (const auto& c : s.controls) {
      if (c.type != rt::ctl::Button || !c.key || !c.usable || !c.onScreen || !qtKey(c.key)) continue;
      const int at = p().focus(h);
      std::vector<rt::Event> want;
      if (alerted(all, at, c.key))
        want.push_back({rt::ev::AlertKey, at, c.key});
      else
        want.push_back({rt::ev::Accepted, c.feq, 0});
      const auto k = *qtKey(c.key);
      check(
          s, keyName(c.key) + " of button \"" + c.text + "\"", [&] { p().key(k.first, k.second); }, want);
      front(h);
    }
    // Keys the window alerts, pressed where the keyboard is; keys a control
    // alerts, pressed on it.
    for (int code : s.alerts) {
      const auto k = qtKey(code);
      if (!k) continue;
      const int at = p().focus(h);
      check(s, "the window's alerted " + keyName(code), [&] { p().key(k->first, k->second); },
            {{rt::ev::AlertKey, at, code}});
      front(h);
    }
    for (const auto& c : s.controls) {
      if (!c.usable || !c.onScreen) continue;
      for (int code : c.alerts) {
        const auto k = qtKey(code);
        if (!k) continue;
        check(s, keyName(code) + " alerted on control " + std::to_string(c.feq),
              [&] { p().keyOn(h, c.feq, k->first, k->second); }, {{rt::ev::AlertKey, c.feq, code}});
        front(h);
      }
    }
    // Lists: each button's click and double click, on the first row (below
    // the rows when there are none).
    for (const auto& c : s.controls) {
      if (c.type != rt::ctl::List || !c.usable || !c.onScreen) continue;
      const bool row = c.rows > 0;
      struct Button {
        Qt::MouseButton qt;
        int click;
        const char* name;
      };
      for (const Button b : {Button{Qt::LeftButton, rt::key::MouseLeft, "left"},
                             Button{Qt::RightButton, rt::key::MouseRight, "right"}}) {
        const int twice = b.click + (rt::key::MouseLeft2 - rt::key::MouseLeft);
        std::vector<rt::Event> once;
        if (row) once.push_back({rt::ev::NewSelection, c.feq, 0});
        if (alerted(all, c.feq, b.click)) once.push_back({rt::ev::AlertKey, c.feq, b.click});
        check(
            s, std::string("a ") + b.name + " click on list " + std::to_string(c.feq) + (row ? "'s first row" : ""),
            [&] { p().clickCell(h, c.feq, row ? 1 : 0, 1, false, b.qt); }, once);
        std::vector<rt::Event> both = once;
        if (row) both.push_back({rt::ev::NewSelection, c.feq, 0});
        if (alerted(all, c.feq, twice))
          both.push_back({rt::ev::AlertKey, c.feq, twice});
        else if (row && b.click == rt::key::MouseLeft)
          both.push_back({rt::ev::Accepted, c.feq, 0});
        check(
            s,
            std::string("a ") + b.name + " double click on list " + std::to_string(c.feq) + (row ? "'s first row" : ""),
            [&] { p().clickCell(h, c.feq, row ? 1 : 0, 1, true, b.qt); }, both);
        front(h);
      }
    }
    // A key nothing alerts reaches the program as nothing.
    if (!tab && !alerted(all, 0, rt::key::Ctrl | (rt::key::F1 + 11)))
      check(s, "Ctrl+F12 (alerted nowhere)", [&] { p().key(Qt::Key_F12, Qt::ControlModifier); }, {});
    sweepFields(h, all, s);
    sweepKeys(h, all, s);
  }

  // ---- the keys a window shows: letters against the key map, arrows in
  // options, Esc in a cell edited in place ----
 public:
  // The key map (docs/keys.md) by window ("MODULE/NAME" in upper case):
  // each letter, the controls its map row names.
  using KeyMap = std::map<std::string, std::map<char, std::set<int>>>;
  static KeyMap loadKeyMap(const std::string& path) {
    KeyMap out;
    std::ifstream in(path);
    std::string line, window;
    static const std::regex named(R"(\b(button|check|radio|prompt|tab|option|group|menu) (-?\d+)\b)");
    while (std::getline(in, line)) {
      if (line.rfind("## ", 0) == 0) {
        window = line.substr(3, line.find(": ") == std::string::npos ? std::string::npos : line.find(": ") - 3);
        for (char& c : window) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out[window];
        continue;
      }
      if (window.empty() || line.rfind("| Alt+", 0) != 0 || line.size() < 8) continue;
      auto& feqs = out[window][line[6]];
      const std::string shown = line.substr(9, line.find(" | ", 9) - 9);
      for (std::sregex_iterator i(shown.begin(), shown.end(), named), end; i != end; ++i)
        feqs.insert(std::stoi((*i)[2].str()));
    }
    return out;
  }
  // The map the letters are checked against (empty: read from docs/keys.md).
  KeyMap keyMap;

 private:
  void sweepKeys(rt::WindowHandle& h, const Shape& all, const Shape& s) {
    // Letters last: one may show another tab.
    sweepOptionArrows(h, all, s);
    sweepEditsInPlace(h, all, s);
    sweepLettersAgainstTheMap(h, all, s);
  }

  // Each letter the window shows now, pressed once (what it makes held
  // back): what it pressed (a button, check box or radio the program hears
  // of) or where it took the keyboard must be a control the key map names
  // for that letter of this window.
  void sweepLettersAgainstTheMap(rt::WindowHandle& h, const Shape& all, const Shape& s) {
    if (s.key.find('/') == std::string::npos) return;  // a window built in code has no definition
    if (keyMap.empty()) keyMap = loadKeyMap(std::string(ZL_FIXTURES) + "/../../docs/keys.md");
    std::string window = s.key;
    for (char& c : window) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto mapped = keyMap.find(window);
    if (mapped == keyMap.end()) {
      faults_.push_back(s.key + " \"" + s.title + "\": the key map (docs/keys.md) has no such window");
      return;
    }
    std::set<char> letters;
    for (const auto& c : s.controls) {
      if (c.type != rt::ctl::Button && c.type != rt::ctl::Check && c.type != rt::ctl::Radio &&
          c.type != rt::ctl::Prompt && c.type != rt::ctl::Tab && c.type != rt::ctl::Option && c.type != rt::ctl::Group)
        continue;
      if (const char l = hotKeyOf(c.text); l && c.usable && c.onScreen && qtKey(rt::key::Alt | l)) letters.insert(l);
    }
    for (char letter : letters) {
      if (!letterTried_.insert(s.key + "|" + letter).second) continue;
      ++tried_;
      const auto& names = mapped->second[letter];
      const std::string what = s.key + " \"" + s.title + "\": Alt+" + std::string(1, letter);
      if (names.empty()) {
        faults_.push_back(what + " is shown but the key map gives the letter to nothing here");
        continue;
      }
      std::vector<rt::Event> got;
      rt::setEventTap([&](const rt::Window&, const rt::Event& e) {
        std::lock_guard lk(m_);
        if (e.event == rt::ev::Accepted) got.push_back(e);
        return true;
      });
      const int before = p().focus(h);
      try {
        const auto k = *qtKey(rt::key::Alt | letter);
        p().key(k.first, k.second);
      } catch (const std::exception& x) {
        faults_.push_back(what + ": " + x.what());
      }
      rt::setEventTap({});
      const int after = p().focus(h);
      // A control and the options and groups it lies in, and the prompt that names it.
      auto named = [&](int feq) {
        for (const Control* c = all.control(feq); c; c = c->parent ? all.control(c->parent) : nullptr)
          if (names.count(c->feq)) return true;
        // An option hears of the button of it that was chosen.
        for (int n : names)
          if (const Control* c = all.control(n); c && c->type == rt::ctl::Radio && c->parent == feq) return true;
        for (int prompt : names)
          if (const Control* c = all.control(prompt); c && c->type == rt::ctl::Prompt && buddyOf(h, prompt) == feq)
            return true;
        return false;
      };
      std::vector<rt::Event> pressed;
      {
        std::lock_guard lk(m_);
        pressed = got;
      }
      for (const auto& e : pressed)
        if (!named(e.feq))
          faults_.push_back(what + " pressed control " + std::to_string(e.feq) +
                            ", which the key map does not give it");
      // The map gives the letter to several controls, and several of them
      // show it now: the letter moves the keyboard and presses none.
      int showing = 0;
      for (int n : names)
        if (const Control* c = all.control(n); c && c->usable && c->onScreen && hotKeyOf(c->text) == letter) ++showing;
      if (names.size() > 1 && showing > 1 && !pressed.empty())
        faults_.push_back(what + " pressed control " + std::to_string(pressed.front().feq) +
                          " though the key map shares the letter among " + std::to_string(showing) +
                          " controls shown: it presses none");
      if (pressed.empty() && after != before && after && !named(after))
        faults_.push_back(what + " took the keyboard to control " + std::to_string(after) +
                          ", which the key map does not give it");
      front(h);
    }
  }
  int buddyOf(rt::WindowHandle& h, int prompt) {
    int feq = 0;
    rt::qt::onScreen(d(), [&] {
      auto* l = qobject_cast<QLabel*>(rt::qt::widgetOf(d(), h, prompt));
      if (l && l->buddy()) feq = rt::qt::feqOf(d(), h, l->buddy());
    });
    return feq;
  }

  // Each option with two buttons or more to choose: its first button
  // clicked, then Down and Up (what they make held back): each chooses the
  // next, then the previous, button that can be chosen, the option's
  // program hears of it and the keyboard goes with it. The option is set
  // back after.
  void sweepOptionArrows(rt::WindowHandle& h, const Shape& all, const Shape& s) {
    for (const auto& o : s.controls) {
      if (o.type != rt::ctl::Option || !o.usable || !o.onScreen) continue;
      if (!optionsTried_.insert(s.key + "|" + std::to_string(o.feq)).second) continue;
      std::vector<const Control*> radios;
      for (const auto& c : all.controls)
        if (c.type == rt::ctl::Radio && c.parent == o.feq && c.usable && c.onScreen) radios.push_back(&c);
      if (radios.size() < 2) continue;
      std::string held;
      bool bound = false;
      h.with([&](rt::Window& w) {
        const rt::Control* x = w.control(o.feq);
        bound = x && x->use();
        held = bound ? x->use().get() : w.prop(o.feq, rt::prop::ScreenText);
      });
      const std::string name = s.key + " \"" + s.title + "\": option " + std::to_string(o.feq);
      struct Step {
        Qt::Key key;
        const Control* lands;
      };
      const Step steps[] = {{Qt::Key_Down, radios[1]}, {Qt::Key_Up, radios[0]}, {Qt::Key_Up, radios.back()}};
      try {
        rt::setEventTap([](const rt::Window&, const rt::Event&) { return true; });
        p().click(h, radios[0]->feq);
        rt::setEventTap({});
        for (const Step& step : steps) {
          const std::string key = step.key == Qt::Key_Down ? "Down" : "Up";
          check(s, name + ": " + key, [&] { p().key(step.key); }, {{rt::ev::Accepted, o.feq, 0}});
          if (p().focus(h) != step.lands->feq)
            faults_.push_back(name + ": " + key + " took the keyboard to control " + std::to_string(p().focus(h)) +
                              ", not to its button " + std::to_string(step.lands->feq));
          std::string shows;
          h.with([&](rt::Window& w) { shows = w.prop(o.feq, rt::prop::ScreenText); });
          std::string value;
          h.with([&](rt::Window& w) {
            value = w.prop(step.lands->feq, rt::prop::Value);
            if (value.empty()) value = w.prop(step.lands->feq, rt::prop::Text);
          });
          if (clipped(shows) != clipped(value))
            faults_.push_back(name + ": " + key + " leaves the option holding \"" + shows + "\", not its button " +
                              std::to_string(step.lands->feq) + "'s \"" + value + "\"");
        }
      } catch (const std::exception& x) {
        faults_.push_back(name + ": " + x.what());
      }
      rt::setEventTap([](const rt::Window&, const rt::Event&) { return true; });
      h.with([&](rt::Window& w) {
        if (bound) w.change(o.feq, held);
      });
      p().gui([] {});
      rt::setEventTap({});
      front(h);
    }
  }

  // A window with a list and a field hidden to edit its cells in place:
  // a double click on each column of the list's first row, and where that
  // starts an edit in place (a field shows in the list with the keyboard),
  // text typed and Esc: the edit is abandoned (the field goes, the keyboard
  // is back on the list, the window stays, the row does not show the text).
  // Windows the double click opens instead are closed again.
  void sweepEditsInPlace(rt::WindowHandle& h, const Shape& all, const Shape& s) {
    bool editor = false;
    h.with([&](rt::Window& w) {
      for (const auto& c : all.controls) editor = editor || (takesText(c) && !w.visible(c.feq));
    });
    if (!editor) return;
    for (const auto& l : s.controls) {
      if (l.type != rt::ctl::List || !l.usable || !l.onScreen || l.rows < 1) continue;
      if (!editsTried_.insert(s.key + "|" + std::to_string(l.feq)).second) continue;
      int columns = 0;
      rt::qt::onScreen(d(), [&] {
        if (auto* v = qobject_cast<QTableView*>(rt::qt::widgetOf(d(), h, l.feq))) columns = v->model()->columnCount();
      });
      for (int column = 1; column <= columns; ++column) {
        const std::string name =
            s.key + " \"" + s.title + "\": list " + std::to_string(l.feq) + " column " + std::to_string(column);
        ++tried_;
        const auto before = openWindows();
        try {
          p().clickCell(h, l.feq, 1, column, true);
          pastBoxes();
        } catch (const std::exception& x) {
          faults_.push_back(name + ": " + x.what());
          continue;
        }
        for (const auto& now : openWindows())
          if (std::none_of(before.begin(), before.end(), [&](const Open& b) { return b.w == now.w; })) closeWindow(now);
        if (!find(s.key)) return;
        front(h);
        const Shape now = shape(h, s.key);
        const Control* edit = nullptr;
        for (const auto& c : now.controls)
          if (c.inList && c.usable && c.onScreen && takesText(c)) edit = &c;
        if (!edit || p().focus(h) != edit->feq) continue;
        ++edits_;
        try {
          p().type(rt::toUtf8(kTyped));
          p().key(Qt::Key_Escape);
        } catch (const std::exception& x) {
          faults_.push_back(name + ": " + x.what());
        }
        if (!find(s.key)) {
          faults_.push_back(name + ": Esc in the cell edited in place closed the window");
          return;
        }
        bool shown = true;
        std::string row;
        rt::qt::onScreen(d(), [&] {
          QWidget* e = rt::qt::widgetOf(d(), h, edit->feq);
          shown = e && e->isVisible();
          if (auto* v = qobject_cast<QTableView*>(rt::qt::widgetOf(d(), h, l.feq)))
            for (int c = 0; c < v->model()->columnCount(); ++c)
              row += v->model()->index(0, c).data().toString().toStdString() + "|";
        });
        if (shown) faults_.push_back(name + ": Esc left the edit in place open");
        if (p().focus(h) != l.feq) faults_.push_back(name + ": Esc did not give the keyboard back to the list");
        if (row.find(rt::toUtf8(kTyped)) != std::string::npos)
          faults_.push_back(name + ": Esc stored what was typed in the cell: " + row);
      }
    }
  }

 public:
  // The cells edited in place that were abandoned by Esc.
  int edits() const { return edits_; }

 private:
  // ---- typing into fields ----
  // What is typed: a capital, an accented capital (in the code page), a
  // space and a digit.
  static constexpr const char* kTyped = "Z\xC9 7";
  // What the field holds after it: its text as shown, and what was typed
  // after it, as much as the field's picture shows.
  static std::string typedInto(const std::string& shown, const std::string& picture) {
    std::string text = shown + kTyped;
    if (picture.size() > 2) {
      const int room = std::atoi(picture.c_str() + 2);
      if (room > 0 && room < static_cast<int>(text.size())) text.resize(static_cast<std::size_t>(room));
    }
    return text;
  }
  // A field of text: an entry with a string picture (or none), or a text field.
  static bool takesText(const Control& c) {
    if (c.type == rt::ctl::Text) return true;
    if (c.type != rt::ctl::Entry) return false;
    return c.text.empty() || (c.text.size() > 1 && c.text[0] == '@' && (c.text[1] == 's' || c.text[1] == 'S'));
  }
  // The window's OK or Save button (its default button else), null when none.
  static const Control* okButton(const Shape& s) {
    for (const auto& c : s.controls) {
      if (c.type != rt::ctl::Button || !c.usable || !c.onScreen) continue;
      std::string caption;
      for (char ch : c.text)
        if (ch != '&') caption += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (caption == "OK" || caption == "SAVE") return &c;
    }
    return nullptr;
  }
  static std::string clipped(std::string v) {
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
  }
  // Each field a person can type into: a click at its right end, the text
  // typed, and OK (Tab where the window has none) with what it makes held
  // back; the field's variable (the text handed over, for an entry with
  // immediate events) must then hold exactly its text and what was typed.
  void sweepFields(rt::WindowHandle& h, const Shape& all, const Shape& s) {
    const Control* ok = okButton(all);
    auto held = [&](const std::function<void()>& act) {
      rt::setEventTap([](const rt::Window&, const rt::Event&) { return true; });
      try {
        act();
      } catch (...) {
        rt::setEventTap({});
        throw;
      }
      rt::setEventTap({});
    };
    for (const auto& c : s.controls) {
      if (!takesText(c) || !c.usable || !c.onScreen || c.readOnly || c.inList) continue;
      if (!typedInto_.insert(s.key + "|" + std::to_string(c.feq)).second) continue;
      ++fields_;
      ++tried_;
      std::string variable, screen;
      bool bound = false;
      h.with([&](rt::Window& w) {
        const rt::Control* x = w.control(c.feq);
        bound = x && x->use();
        if (bound) variable = x->use().get();
        screen = w.prop(c.feq, rt::prop::ScreenText);
      });
      const std::string text = typedInto(clipped(screen), c.text);
      const std::string what = s.key + " \"" + s.title + "\": text typed after a click at the end of field " +
                               std::to_string(c.feq) + (ok ? " and OK" : " and Tab");
      std::string holds;
      try {
        held([&] {
          p().clickEnd(h, c.feq);
          p().type(rt::toUtf8(kTyped));  // the keys a person presses for it
          if (ok)
            p().click(h, ok->feq);
          else
            p().key(Qt::Key_Tab);
        });
        // An entry with immediate events shows each keystroke's text, and its
        // program takes it from there (with the events held back, it has not).
        h.with([&](rt::Window& w) {
          const rt::Control* x = w.control(c.feq);
          holds = x && x->use() && !c.imm ? x->use().get() : w.prop(c.feq, rt::prop::ScreenText);
        });
      } catch (const std::exception& x) {
        faults_.push_back(what + ": " + x.what());
        continue;
      }
      if (clipped(holds) != clipped(text))
        faults_.push_back(what + ": the field holds \"" + holds + "\", not \"" + text + "\"");
      // The field as it was, for the commands pressed after.
      auto restore = [&] {
        held([&] {
          h.with([&](rt::Window& w) {
            if (bound)
              w.change(c.feq, variable);
            else
              w.enter(c.feq, screen);
          });
          p().gui([] {});
        });
        front(h);
      };
      restore();
      // Filled to its picture's width (a text field, with 300 characters;
      // text pasted at its end), the field's variable keeps every character
      // the field shows: a variable narrower than what the field takes would
      // lose what was typed beyond its width.
      if (const int width = c.type == rt::ctl::Text ? 300 : pictureWidth(c.text); width > 0 && bound && !c.imm) {
        const std::string fill = filled(clipped(screen), width);
        try {
          held([&] {
            p().clickEnd(h, c.feq);
            p().gui([&] { QGuiApplication::clipboard()->setText(QString::fromStdString(rt::toUtf8(fill))); });
            p().key(Qt::Key_V, Qt::ControlModifier);
            if (ok)
              p().click(h, ok->feq);
            else
              p().key(Qt::Key_Tab);
          });
          std::string shows;
          h.with([&](rt::Window& w) {
            holds = w.control(c.feq)->use().get();
            shows = w.prop(c.feq, rt::prop::ScreenText);
          });
          // An entry shows all of it; a text field what its variable holds.
          const std::string expected = c.type == rt::ctl::Text ? shows : clipped(screen) + fill;
          if (clipped(holds) != clipped(expected))
            faults_.push_back(s.key + " \"" + s.title + "\": field " + std::to_string(c.feq) + " filled to " +
                              std::to_string(clipped(expected).size()) + " places keeps " +
                              std::to_string(clipped(holds).size()) + " of them: \"" + holds + "\"");
        } catch (const std::exception& x) {
          faults_.push_back(what + " (filled to its width): " + x.what());
        }
        restore();
      }
    }
  }
  // The width an entry's string picture gives (@s20: 20), 0 when none.
  static int pictureWidth(const std::string& picture) {
    if (picture.size() < 3 || picture[0] != '@' || (picture[1] != 's' && picture[1] != 'S')) return 0;
    return std::atoi(picture.c_str() + 2);
  }
  // What fills a field showing `shown` up to `width` places: the typed
  // characters over and over.
  static std::string filled(const std::string& shown, int width) {
    std::string fill;
    for (std::size_t i = 0; shown.size() + fill.size() < static_cast<std::size_t>(width); ++i)
      fill += kTyped[i % std::char_traits<char>::length(kTyped)];
    return fill;
  }

  // ---- answering boxes from the keyboard ----
  // The button Esc answers: Cancel, else No, else Ignore, else a box's only
  // button; 0 when the box has none of these (Esc leaves it open).
  static int escapeOf(const rt::DialogRequest& b) {
    const auto list = b.buttonList();
    for (int code : {rt::button::Cancel, rt::button::No, rt::button::Ignore})
      for (const auto& [c, caption] : list)
        if (c == code) return code;
    return list.size() == 1 ? list.front().first : 0;
  }
  // The box on the screen has the keyboard: it is the active window and the
  // focus is on one of its buttons.
  bool boxHasKeyboard() {
    bool yes = false;
    p().gui([&] {
      // A window server gives the keyboard a moment after the box is mapped.
      static_cast<void>(
          QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; }, 2000));
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
      QWidget* f = QApplication::focusWidget();
      yes = box && box->isVisible() && f && box->isAncestorOf(f);
    });
    return yes;
  }
  // Enter, Esc and each button's Alt letter on the box, each on the box as
  // it opens afresh (its answer held back from the program).
  void keysOnBox(const rt::DialogRequest& b) {
    const std::string name = "box \"" + b.caption.value_or("") + "\" (" + b.text + ")";
    if (!boxesTried_.insert(b.caption.value_or("") + "|" + b.text).second) return;
    struct Try {
      std::string what;
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      int answer;
    };
    std::vector<Try> tries = {{"Enter", Qt::Key_Return, Qt::NoModifier, static_cast<int>(b.defaultResult())}};
    if (const int esc = escapeOf(b)) tries.push_back({"Esc", Qt::Key_Escape, Qt::NoModifier, esc});
    for (const auto& [code, caption] : b.buttonList()) {
      const char l = hotKeyOf(caption);
      if (!l || !qtKey(rt::key::Alt | l)) continue;
      tries.push_back({"Alt+" + std::string(1, l), qtKey(rt::key::Alt | l)->first, Qt::AltModifier, code});
    }
    std::optional<int> answered;
    rt::setBoxTap([&](const rt::DialogRequest&, const rt::DialogReply& r) {
      std::lock_guard lk(m_);
      answered = r.button;
      return true;
    });
    struct Untap {
      ~Untap() { rt::setBoxTap({}); }
    } untap;  // also when a key throws: the tap names this frame's `answered`
    for (const auto& t : tries) {
      ++tried_;
      if (!boxHasKeyboard()) {
        faults_.push_back(name + ": does not have the keyboard when it opens (before " + t.what + ")");
        break;  // keys would go to the window under it
      }
      {
        std::lock_guard lk(m_);
        answered.reset();
      }
      p().key(t.key, t.mods);
      std::optional<int> got;
      {
        std::lock_guard lk(m_);
        got = answered;
      }
      if (!got) {
        faults_.push_back(name + ": " + t.what + " does not close it");
        break;
      }
      if (*got != t.answer)
        faults_.push_back(name + ": " + t.what + " answers " + std::to_string(*got) + ", its button is " +
                          std::to_string(t.answer));
    }
  }

  bool buddied(rt::WindowHandle& h, int prompt) {
    bool yes = false;
    rt::qt::onScreen(d(), [&] {
      QWidget* top = rt::qt::widgetOf(d(), h, 0);
      auto* l = qobject_cast<QLabel*>(rt::qt::widgetOf(d(), h, prompt));
      yes = l && l->buddy() && l->buddy()->isVisibleTo(top) && l->buddy()->isEnabled();
    });
    return yes;
  }
  int currentTab(rt::WindowHandle& h, int sheet) {
    int tab = 0;
    h.with([&](rt::Window& w) { tab = static_cast<int>(w.propNumber(sheet, rt::prop::ChoiceFEQ)); });
    return tab;
  }

  // ---- reaching the windows ----
  // Gets past the boxes a command shows: No, else Cancel; a file dialog
  // gets a file of its kind when there is one.
  void pastBoxes() {
    for (int i = 0; i < 8 && d().boxOpen(); ++i) {
      const rt::DialogRequest b = d().box();
      if (trace_) std::cerr << "sweep: box " << b.title << ": " << b.text << "\n";
      if (b.kind == rt::DialogRequest::File) {
        if (auto f = fileFor(b.extensions.value_or(""))) {
          d().chooseFile(*f);
          continue;
        }
        d().cancel();
        continue;
      }
      if (b.kind == rt::DialogRequest::Message || b.kind == rt::DialogRequest::Stop) {
        keysOnBox(b);
        int answer = 0;
        for (const auto& [code, caption] : b.buttonList()) {
          if (code == rt::button::No) answer = code;
          if (code == rt::button::Cancel && answer != rt::button::No) answer = code;
        }
        if (answer)
          d().answer(answer);
        else
          d().answer(static_cast<int>(b.defaultResult()));
        continue;
      }
      d().cancel();
    }
  }
  std::optional<std::string> fileFor(const std::string& masks) {
    std::string lower = masks;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& [ext, file] : files)
      if (lower.find("*." + ext) != std::string::npos) return file;
    return std::nullopt;
  }

  void explore(const std::string& first, int depthLeft) {
    auto open = openWindows();
    const Open* start = nullptr;
    for (const auto& o : open)
      if (o.key == first || o.handle == first || o.title == first) start = &o;
    if (!start) {
      faults_.push_back("no window \"" + first + "\" to start from");
      return;
    }
    exploreWindow(*start, depthLeft);
  }

  void exploreWindow(const Open& o, int depthLeft) {
    const std::string key = o.key, name = o.handle;
    {
      auto h = d().window(name);
      if (!swept_.count(key)) sweepWindow(h, key);
    }
    const std::string use = purpose(o);
    explored_[use] = std::max(explored_[use], depthLeft);
    if (depthLeft <= 0) return;
    // The commands: menu items, and buttons (a toolbar's too), each once, in
    // field order; one a command enables is pressed in its turn.
    std::set<int> pressed;
    for (;;) {
      // A command that ended the program: it starts again, and the sweep
      // goes on where it was when this window is open again.
      if (d().finished() && restart) {
        rt::TestDriver& again = restart();
        dp_ = &again;
        pp_ = std::make_unique<Person>(again);
      }
      if (!find(key)) return;
      int feq = 0;
      {
        auto h = d().window(name);
        Shape s = shape(h, key);
        for (const auto& c : s.controls) {
          if (!c.usable || pressed.count(c.feq)) continue;
          const bool item = c.type == rt::ctl::Item && !c.text.empty() && c.text != "-";
          const bool button = c.type == rt::ctl::Button && c.onScreen;
          if (item || button) {
            feq = c.feq;
            break;
          }
        }
      }
      if (!feq) return;
      pressed.insert(feq);
      if (trace_) std::cerr << "sweep: " << key << " command " << feq << "\n";
      const auto before = openWindows();
      try {
        d().window(name).press(feq);
        pastBoxes();
      } catch (const std::exception& x) {
        faults_.push_back(key + ": command " + std::to_string(feq) + ": " + x.what());
        return;
      }
      // What opened: swept, and closed again.
      for (int round = 0; round < 4 && !d().finished(); ++round) {
        std::vector<Open> fresh;
        for (const auto& now : openWindows())
          if (std::none_of(before.begin(), before.end(), [&](const Open& b) { return b.w == now.w; }))
            fresh.push_back(now);
        if (fresh.empty()) break;
        const Open top = fresh.back();
        // A window reached before with less depth left is explored again, deeper.
        if (auto it = explored_.find(purpose(top)); it == explored_.end() || it->second < depthLeft - 1)
          exploreWindow(top, depthLeft - 1);
        closeWindow(top);
      }
    }
  }

  // One window resource may serve several commands under titles of their
  // own ("Select a Type File", "Select a Dictionary File"): what its buttons
  // lead to differs, so each use is explored.
  static std::string purpose(const Open& o) { return o.key + "|" + o.title; }

  std::optional<Open> find(const std::string& key) {
    for (const auto& o : openWindows())
      if (o.key == key) return o;
    return std::nullopt;
  }

  bool stillOpen(const rt::Window* w) {
    for (const auto& o : openWindows())
      if (o.w == w) return true;
    return false;
  }

  void closeWindow(const Open& o) {
    for (int i = 0; i < 3 && stillOpen(o.w); ++i) {
      try {
        d().window(o.handle).close();
      } catch (const std::exception&) {
        return;
      }
      pastBoxes();
    }
  }

  rt::TestDriver& d() { return *dp_; }
  Person& p() { return *pp_; }
  rt::TestDriver* dp_;
  std::unique_ptr<Person> pp_;

  bool trace_ = std::getenv("ZL_SWEEP_TRACE") != nullptr;
  std::mutex m_;
  std::vector<Heard> heard_;
  std::vector<std::string> faults_;
  std::set<std::string> swept_;
  std::map<std::string, int> explored_;  // the depth each use of a window was explored with
  int tried_ = 0;
  int fields_ = 0;
  std::set<std::string> typedInto_;     // window|field
  std::set<std::string> boxesTried_;    // caption|text
  std::set<std::string> letterTried_;   // window|letter
  std::set<std::string> optionsTried_;  // window|option
  std::set<std::string> editsTried_;    // window|list
  int edits_ = 0;
};

}  // namespace zltest
