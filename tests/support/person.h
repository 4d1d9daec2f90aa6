// A person at the test driver's screen: real key presses and mouse clicks
// (QTest) on the real widgets of the program's windows, on the offscreen
// platform. Each step waits until the program has taken the input and come to
// rest again. Only with ZL_TEST_DISPLAY=qt (the "qt:" tests); a test skips
// itself otherwise:
//
//   rt::TestDriver d;
//   zltest::Person p(d);
//   if (!p.ready()) GTEST_SKIP() << p.why();
#pragma once

#include <unistd.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/qt/driverinput.h"
#include "platform/qt/guithread.h"
#include "platform/ui/driver.h"

namespace zltest {

class Person {
 public:
  explicit Person(rt::TestDriver& d) : d_(d) {}
  bool ready() const { return d_.screen() != nullptr; }
  std::string why() const { return "plays a person on the screen (ZL_TEST_DISPLAY=qt)"; }

  // Keys pressed where the keyboard is: the focus widget of the active window.
  void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) gui([&] { QTest::keyClick(keyboard(), static_cast<Qt::Key>(qtKey), mods); });
  }
  // Characters typed where the keyboard is, one key at a time: `text` is
  // UTF-8, and each character comes as the key a keyboard that has it sends,
  // with the character as its text ("é" is Qt::Key_Eacute, "ß" Key_ssharp;
  // a character beyond Latin-1, "€" or "中", comes as Key_unknown).
  void type(const std::string& text) {
    const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (all.toStdString() != text) throw std::invalid_argument("type() takes UTF-8 text: \"" + text + "\"");
    for (char32_t u : all.toUcs4()) {
      if (u < 0x80) {
        gui([&] { QTest::keyClicks(keyboard(), QString(QChar(static_cast<char16_t>(u)))); });
        continue;
      }
      const QString ch = QString::fromUcs4(&u, 1);
      gui([&] { QTest::sendKeyEvent(QTest::Click, keyboard(), keyOf(u), ch, Qt::NoModifier); });
    }
  }
  // Text an input method commits where the keyboard is (a word composed in
  // its candidate window, as for Chinese or Japanese): the composition shown
  // in the field, then the committed text in its place.
  void compose(const std::string& text) {
    const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (all.toStdString() != text) throw std::invalid_argument("compose() takes UTF-8 text: \"" + text + "\"");
    gui([&] {
      QObject* to = QGuiApplication::focusObject();
      if (!to) throw std::runtime_error("nothing has the keyboard to compose into");
      QInputMethodEvent preedit(all, {});
      QCoreApplication::sendEvent(to, &preedit);
      QInputMethodEvent commit;
      commit.setCommitString(all);
      QCoreApplication::sendEvent(to, &commit);
    });
  }
  // A key pressed on a control's widget (the focus put there first, as a click would).
  void keyOn(const rt::WindowHandle& w, int feq, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    gui([&] {
      QWidget* x = need(w, feq);
      QTest::keyClick(x, static_cast<Qt::Key>(qtKey), mods);
    });
  }
  // A left click in the middle of a control.
  void click(const rt::WindowHandle& w, int feq) {
    gui([&] {
      QWidget* x = need(w, feq);
      toFront(x);
      QTest::mouseClick(x, Qt::LeftButton, Qt::NoModifier, x->rect().center());
    });
  }
  // A left click at the right end of an entry or text field, past its text,
  // where a person clicks to add to what it holds.
  void clickEnd(const rt::WindowHandle& w, int feq) {
    gui([&] {
      QWidget* x = need(w, feq);
      toFront(x);
      if (auto* t = qobject_cast<QPlainTextEdit*>(x)) {
        // Below the last line, at the right: the caret goes to the text's end.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(t->viewport()->width() - 4, t->viewport()->height() - 4));
        return;
      }
      QTest::mouseClick(x, Qt::LeftButton, Qt::NoModifier, QPoint(x->width() - 4, x->height() / 2));
    });
  }
  // A click (or a double click) on a list's cell (1-based row and column;
  // row 0: below the rows), with the left button unless told.
  void clickCell(const rt::WindowHandle& w, int listFeq, int row, int column, bool twice = false,
                 Qt::MouseButton button = Qt::LeftButton) {
    gui([&] {
      auto* v = qobject_cast<QTableView*>(need(w, listFeq));
      if (!v) throw std::runtime_error("control " + std::to_string(listFeq) + " is not a list on the screen");
      toFront(v);
      QPoint at(v->viewport()->width() / 2, v->viewport()->height() - 2);
      if (row > 0) {
        QModelIndex i = v->model()->index(row - 1, column - 1);
        v->scrollTo(i);
        at = v->visualRect(i).center();
      } else if (v->indexAt(at).isValid()) {
        throw std::runtime_error("list " + std::to_string(listFeq) + " has no room below its rows");
      }
      QTest::mouseClick(v->viewport(), button, Qt::NoModifier, at);
      if (twice) QTest::mouseDClick(v->viewport(), button, Qt::NoModifier, at);
    });
  }
  // The control of window w that has the keyboard (0: none of its controls).
  int focus(const rt::WindowHandle& w) {
    int feq = 0;
    gui([&] {
      settled();
      QWidget* f = QApplication::focusWidget();
      feq = f ? rt::qt::feqOf(d_, w, f) : 0;
    });
    return feq;
  }
  // The row the list shows as selected (0: none).
  int shownRow(const rt::WindowHandle& w, int listFeq) {
    int row = 0;
    gui([&] {
      auto* v = qobject_cast<QTableView*>(need(w, listFeq));
      QModelIndexList picked = v ? v->selectionModel()->selectedRows() : QModelIndexList();
      row = picked.isEmpty() ? 0 : picked.front().row() + 1;
    });
    return row;
  }
  // An entry's (or a text field's) text and an entry's selected part on the screen.
  std::string entryText(const rt::WindowHandle& w, int feq) {
    std::string t;
    gui([&] {
      QWidget* x = need(w, feq);
      if (auto* e = qobject_cast<QLineEdit*>(x)) t = e->text().toStdString();
      if (auto* e = qobject_cast<QPlainTextEdit*>(x)) t = e->toPlainText().toStdString();
    });
    return t;
  }
  std::string entrySelection(const rt::WindowHandle& w, int feq) {
    std::string t;
    gui([&] {
      if (auto* e = qobject_cast<QLineEdit*>(need(w, feq))) t = e->selectedText().toStdString();
    });
    return t;
  }
  // Runs f on the GUI thread with the widgets, then lets the program take what it did.
  void gui(const std::function<void()>& f) {
    // What the screen has still to do (a window coming to the front) is done first.
    if (!rt::qt::onScreen(d_, [] { QApplication::processEvents(); })) throw std::runtime_error(why());
    rt::qt::onScreen(d_, f);
    d_.settle();
    // Updates the program posted while it came to rest reach the widgets.
    rt::qt::onScreen(d_, [] { QApplication::processEvents(); });
  }

 private:
  QWidget* need(const rt::WindowHandle& w, int feq) {
    QWidget* x = rt::qt::widgetOf(d_, w, feq);
    if (!x) throw std::runtime_error("control " + std::to_string(feq) + " has no widget on the screen");
    return x;
  }
  // The key of a character beyond ASCII as the keyboard's layout gives it:
  // a Latin-1 letter's key is its capital's (where that is Latin-1 too), and
  // a character beyond Latin-1 has no key of its own.
  static Qt::Key keyOf(char32_t u) {
    if (u > 0xFF) return Qt::Key_unknown;
    const char16_t upper = QChar(static_cast<char16_t>(u)).toUpper().unicode();
    return static_cast<Qt::Key>(upper <= 0xFF ? upper : u);
  }
  // A click on a window that is not the active one makes it active first,
  // as a window manager does (the clicks here come from the toolkit, not
  // through the window server, so the window manager does not see them).
  static void toFront(QWidget* x) {
    QWidget* top = x->window();
    if (QApplication::activeWindow() == top || QApplication::activePopupWidget() || QApplication::activeModalWidget())
      return;
    top->activateWindow();
    static_cast<void>(QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, 2000));
  }
  // Waits (a while only) until the keyboard is where the screen sent it.
  void settled() {
    static_cast<void>(QTest::qWaitFor([this] { return rt::qt::keyboardSettled(d_); }, 5000));
  }
  QWidget* keyboard() {
    // Under a real window server and window manager the keyboard reaches a
    // window that has just opened, or that a closing one gives it back to,
    // a moment later (its FocusIn comes as an event, sooner or later on a
    // busy machine): a person waits until it shows as active, a while only.
    const QDeadlineTimer limit(5000);
    QWidget* f = nullptr;
    for (;;) {
      if (QWidget* menu = QApplication::activePopupWidget()) return menu;
      f = QApplication::focusWidget();
      if (!f) f = QApplication::activeWindow();  // a frame with nothing of its own to type into
      if ((f && rt::qt::keyboardSettled(d_)) || limit.hasExpired()) break;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      ::usleep(2000);
    }
    if (!f) {
      std::string open;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible()) open += " \"" + t->windowTitle().toStdString() + "\"";
      throw std::runtime_error("no window has the keyboard; shown:" + open);
    }
    return f;
  }
  rt::TestDriver& d_;
};

// Gives the offscreen screen this size for the rest of the process, when
// it is asked before the screen starts (the first TestDriver does): ctest
// runs each test in a process of its own. False when Qt runs already, or
// runs on another platform.
inline bool smallScreen(int width, int height) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string(platform) != "offscreen" || rt::qt::GuiThread::running()) return false;
  // One file per process (tests run side by side), gone when it ends. In
  // /tmp itself: Qt takes the name from the platform's arguments as Latin-1,
  // so an accent of TMPDIR would name another file.
  static const struct Config {
    std::filesystem::path path = std::filesystem::path("/tmp") / ("zl-screen-" + std::to_string(getpid()) + ".json");
    ~Config() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } config;
  const auto& path = config.path;
  std::ofstream out(path);
  out << "{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": " << width << ", \"height\": " << height
      << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
  if (!out.flush()) return false;
  return setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path.string()).c_str(), 1) == 0;
}

}  // namespace zltest
