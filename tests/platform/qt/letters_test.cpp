// The keys a window shows do what they show, on the real widgets: letters
// (one rule for a letter shared by controls, by a control and a menu, and
// for greyed items), the arrows in an option, Esc in a cell edited in place,
// a click on a window that waits for one, and the desktop's colours. Runs as
// qt: only (real key events need the screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTableView>

#include "platform/core/text.h"
#include "platform/qt/driverinput.h"
#include "platform/qt/widgets.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "tests/support/person.h"

namespace {

using rt::TestDriver;
using rt::Window;
namespace ev = rt::ev;
namespace ctl = rt::ctl;
namespace prop = rt::prop;

// The events a window's program heard, "event:field", in order.
using Heard = std::vector<std::string>;
std::string heard(int e, int f) { return std::to_string(e) + ":" + std::to_string(f); }

enum {
  SHOW = 1,
  SHOW_ALL = 2,
  SHOW_STRINGS = 3,
  SHOW_MENUS = 4,
  SHOW_TIPS = 5,
  DELETE = 10,
  DEFAULTS = 11,
  KIND = 20,
  KIND_ONE = 21,
  KIND_TWO = 22,
  KIND_THREE = 23,
  OK = 30
};

// A browse's bar of choices: the option "&Display" of four icon buttons (the
// third greyed), the button "&Delete" that shares its letter, a button with
// two markers, and an option of three captioned buttons.
void choices(Heard& seen, std::string& show, std::string& kind) {
  Window w(rt::win::Window, "Choices");
  w.add(SHOW, ctl::Option, "&Display");
  for (int r : {SHOW_ALL, SHOW_STRINGS, SHOW_MENUS, SHOW_TIPS}) {
    w.add(r, ctl::Radio, "", SHOW);
    w.setProp(r, prop::Value, r - SHOW_ALL);
    w.setProp(r, prop::Tip, "choice " + std::to_string(r));
  }
  w.setProp(SHOW_MENUS, prop::Disable, 1);
  w.add(DELETE, ctl::Button, "&Delete");
  w.add(DEFAULTS, ctl::Button, "&Error &Defaults");
  w.add(KIND, ctl::Option, "&Kind");
  w.add(KIND_ONE, ctl::Radio, "&1 One", KIND);
  w.add(KIND_TWO, ctl::Radio, "&2 Two", KIND);
  w.add(KIND_THREE, ctl::Radio, "&3 Three", KIND);
  for (int r : {KIND_ONE, KIND_TWO, KIND_THREE}) w.setProp(r, prop::Value, r - KIND);
  w.add(OK, ctl::Button, "OK");
  w.open();
  w.bind(SHOW, show);
  w.bind(KIND, kind);
  w.select(OK);
  while (w.accept()) {
    const int e = rt::event(), f = rt::field();
    if (!ev::isFieldEvent(e)) continue;
    seen.push_back(heard(e, f));
    if (e == ev::Accepted && f == OK) w.post(ev::CloseWindow);
  }
}

// Arrows in an option choose the next or the previous of its buttons that
// can be chosen (round the end, past a greyed one), as a click on it does,
// and the keyboard goes with the choice.
TEST(Letters, ArrowsInAnOptionChooseItsButtons) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  Heard seen;
  std::string show = "0", kind = "1";
  d.start([&] { choices(seen, show, kind); });
  auto w = d.window("Choices");
  const struct Case {
    int from;
    Qt::Key key;
    int to;
    const char* holds;  // the option's variable after it
  } cases[] = {
      {SHOW_ALL, Qt::Key_Down, SHOW_STRINGS, "1"},  {SHOW_STRINGS, Qt::Key_Right, SHOW_TIPS, "3"},  // past the greyed
      {SHOW_TIPS, Qt::Key_Down, SHOW_ALL, "0"},     {SHOW_ALL, Qt::Key_Up, SHOW_TIPS, "3"},         // round the end
      {SHOW_TIPS, Qt::Key_Left, SHOW_STRINGS, "1"}, {KIND_ONE, Qt::Key_Down, KIND_TWO, "2"},
      {KIND_TWO, Qt::Key_Down, KIND_THREE, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    p.click(w, c.from);
    seen.clear();
    p.key(c.key);
    EXPECT_EQ(p.focus(w), c.to);
    const int option = c.from >= KIND ? KIND : SHOW;
    EXPECT_EQ(seen, Heard{heard(ev::Accepted, option)});
    EXPECT_EQ(rt::clip(option == KIND ? kind : show), c.holds);
  }
  p.click(w, OK);
  EXPECT_TRUE(d.finished());
}

// A letter presses only what shows it: "&Display" (an option) and "&Delete"
// share D, so Alt+D takes the keyboard to the option's chosen button, then to
// Delete, and presses neither; "&Error &Defaults" shows and answers E alone;
// an option's captioned buttons are chosen by their own letters.
TEST(Letters, ALetterPressesOnlyWhatShowsIt) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  Heard seen;
  std::string show = "1", kind = "1";
  d.start([&] { choices(seen, show, kind); });
  auto w = d.window("Choices");
  std::string defaults;
  rt::qt::onScreen(d, [&] {
    if (auto* b = qobject_cast<QPushButton*>(rt::qt::widgetOf(d, w, DEFAULTS))) defaults = b->text().toStdString();
  });
  EXPECT_EQ(defaults, "&Error Defaults") << "the button underlines a letter other than the one that presses it";
  const struct Case {
    Qt::Key letter;
    int focus;  // where the keyboard is after it
    Heard heard;
  } cases[] = {
      {Qt::Key_D, SHOW_STRINGS, {}},  // the option's chosen button
      {Qt::Key_D, DELETE, {}},        // then Delete, unpressed
      {Qt::Key_D, SHOW_STRINGS, {}},  // round again
      {Qt::Key_E, SHOW_STRINGS, {heard(ev::Accepted, DEFAULTS)}},
      {Qt::Key_2, SHOW_STRINGS, {heard(ev::Accepted, KIND)}},  // chosen where the keyboard is
      {Qt::Key_K, KIND_TWO, {}},                               // the option's letter: its chosen button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.letter).toString().toStdString());
    seen.clear();
    p.key(c.letter, Qt::AltModifier);
    EXPECT_EQ(p.focus(w), c.focus);
    EXPECT_EQ(seen, c.heard);
  }
  EXPECT_EQ(rt::clip(kind), "2");
  p.click(w, OK);
  EXPECT_TRUE(d.finished());
}

// A frame's menu and a window's tool bar: the prompt on the bar takes the
// keyboard to its entry by its letter, not the menu with the same letter;
// in the open menu, a letter a greyed item shares is the other item's alone.
TEST(Letters, ABarsPromptWinsOverTheMenuAndAGreyedItemTakesNoLetter) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  enum { BAR = 100, LANGMENU, SETCODE, SAVEFILE, STATS, TOOLS = 200, FILTER_PROMPT, FILTER, LIST };
  std::vector<std::string> said;
  d.start([&] {
    Window f(rt::win::Application, "Frame");
    f.add(BAR, ctl::MenuBar);
    f.add(LANGMENU, ctl::Menu, "&Language File", BAR);
    f.add(SETCODE, ctl::Item, "&Set Language Code", LANGMENU);
    f.add(SAVEFILE, ctl::Item, "&Save Language File", LANGMENU);
    f.add(STATS, ctl::Item, "S&tatistics", LANGMENU);
    f.setProp(SAVEFILE, prop::Disable, 1);
    f.open();
    rt::start([&] {
      Window c(rt::win::Window, "Browse");
      c.add(TOOLS, ctl::ToolBar);
      c.add(FILTER_PROMPT, ctl::Prompt, "&Language Code Filter:", TOOLS);
      c.add(FILTER, ctl::Entry, "@s3", TOOLS);
      c.add(LIST, ctl::List);
      c.setProp(LIST, prop::Format, "80L(2)~Name~@s20@");
      c.open();
      c.setSource(LIST, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{{"a"}}));
      c.select(LIST);
      while (c.accept()) {
      }
    });
    while (f.accept())
      if (rt::event() == ev::Accepted) said.push_back(std::to_string(rt::field()));
  });
  auto c = d.window("Browse");
  EXPECT_EQ(p.focus(c), LIST);
  p.key(Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(p.focus(c), FILTER);
  bool menuOpen = true;
  rt::qt::onScreen(d, [&] { menuOpen = QApplication::activePopupWidget() != nullptr; });
  EXPECT_FALSE(menuOpen) << "the frame's menu opened";
  d.window("Browse").close();
  // The frame alone: its menu by its letter, then S.
  auto f = d.window("Frame");
  p.key(Qt::Key_L, Qt::AltModifier);
  std::string opened;
  rt::qt::onScreen(d, [&] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) opened = m->title().toStdString();
  });
  ASSERT_EQ(opened, "&Language File");
  p.key(Qt::Key_S);
  EXPECT_EQ(said, std::vector<std::string>{std::to_string(SETCODE)});
  f.close();
  EXPECT_TRUE(d.finished());
}

// A cell edited in place whose program does not hear Esc there: Esc
// abandons the edit (its variable keeps what it held, the keyboard goes back
// to the list) and the window stays; a second Esc closes it.
TEST(Letters, EscInACellEditedInPlaceAbandonsTheEdit) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  enum { LIST = 1, EDIT = 2 };
  std::string edited = "Rome";
  Heard seen;
  d.start([&] {
    Window w(rt::win::Window, "Cells");
    w.add(LIST, ctl::List);
    w.setProp(LIST, prop::Format, "80L(2)|M~City~@s20@");
    w.add(EDIT, ctl::Entry, "@s20");
    w.setProp(EDIT, prop::Hide, 1);
    w.open();
    w.setSource(LIST, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{{"Rome"}}));
    w.bind(EDIT, edited);
    w.setProp(LIST, prop::Selected, 1);
    w.setProp(LIST, prop::Edit, EDIT, 1);
    w.unhide(EDIT);
    w.select(EDIT);
    while (w.accept())
      if (ev::isFieldEvent(rt::event())) seen.push_back(heard(rt::event(), rt::field()));
  });
  auto w = d.window("Cells");
  ASSERT_EQ(p.focus(w), EDIT);
  p.type("Paris");
  p.key(Qt::Key_Escape);
  EXPECT_FALSE(d.finished()) << "Esc in the cell closed the window";
  EXPECT_EQ(p.focus(w), LIST);
  EXPECT_EQ(p.entryText(w, EDIT), "Rome");
  for (const std::string& e : seen) EXPECT_NE(e, heard(ev::Accepted, EDIT)) << "the edit was stored";
  p.key(Qt::Key_Escape);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(rt::clip(edited), "Rome");
}

// A window that waits for a click (a splash) hears one on its texts too.
TEST(Letters, AClickOnTheTextsOfAWindowThatWaitsForOneReachesIt) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  enum { TITLE = 1, VERSION = 2 };
  std::string title = "Environment Builder", version = "Version: 5";
  std::vector<int> keys;
  d.start([&] {
    Window w(rt::win::Window, "Splash");
    w.add(TITLE, ctl::SString, "@s40");
    w.add(VERSION, ctl::SString, "@s40");
    w.bind(TITLE, title);
    w.bind(VERSION, version);
    w.alert(rt::key::MouseLeft);
    w.open();
    while (w.accept())
      if (rt::event() == ev::AlertKey) {
        keys.push_back(rt::keycode());
        w.post(ev::CloseWindow);
      }
  });
  auto w = d.window("Splash");
  p.click(w, VERSION);
  EXPECT_EQ(keys, std::vector<int>{rt::key::MouseLeft});
  EXPECT_TRUE(d.finished());
}

// The desktop's colours (80000000h + index, also as the negative 32-bit
// number) are the screen's palette's, never a dark red of their low byte;
// -1 is no colour; a colour 0x00BBGGRR is itself.
TEST(Letters, TheDesktopsColoursComeFromThePalette) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  const struct Case {
    long long value;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  } cases[] = {
      {0x80000005LL, QPalette::Active, QPalette::Base},       // window background
      {-2147483643LL, QPalette::Active, QPalette::Base},      // the same, as a LONG
      {0x80000008LL, QPalette::Active, QPalette::Text},       // window text
      {0x8000000DLL, QPalette::Active, QPalette::Highlight},  // selected item
      {0x8000000ELL, QPalette::Active, QPalette::HighlightedText},
      {0x8000000FLL, QPalette::Active, QPalette::Button},  // button face
      {0x80000011LL, QPalette::Disabled, QPalette::Text},  // greyed text
      {0x80000012LL, QPalette::Active, QPalette::ButtonText},
      {0x80000018LL, QPalette::Active, QPalette::ToolTipBase},  // the last
  };
  rt::qt::onScreen(d, [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      const auto shown = rt::qt::runtimeColour(c.value);
      ASSERT_TRUE(shown.has_value());
      EXPECT_EQ(shown->name().toStdString(), QApplication::palette().color(c.group, c.role).name().toStdString());
      EXPECT_EQ(rt::qt::runtimeColour(std::to_string(c.value)), shown);
    }
    EXPECT_FALSE(rt::qt::runtimeColour(-1).has_value());
    EXPECT_FALSE(rt::qt::runtimeColour(0x80000019LL).has_value());
    EXPECT_FALSE(rt::qt::runtimeColour(std::string()).has_value());
    EXPECT_EQ(rt::qt::runtimeColour(0x8080FF)->name().toStdString(), "#ff8080");  // blue-green-red
  });
}

// A list's cell coloured with the desktop's window background and text
// (as the control property editor colours a saved value) is drawn in them.
TEST(Letters, AListCellInTheDesktopsColoursIsDrawnInThem) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([&] {
    Window w(rt::win::Window, "Coloured");
    w.add(1, ctl::List);
    w.setProp(1, prop::Format, "80L(2)|*~Value~@s20@");
    w.open();
    w.setSource(1, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{
                       {"Saved", std::to_string(0x80000008LL), std::to_string(0x80000005LL), "-1", "-1"}}));
    while (w.accept()) {
    }
  });
  auto w = d.window("Coloured");
  rt::qt::onScreen(d, [&] {
    auto* v = qobject_cast<QTableView*>(rt::qt::widgetOf(d, w, 1));
    ASSERT_TRUE(v);
    const QModelIndex cell = v->model()->index(0, 0);
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>().name(),
              QApplication::palette().color(QPalette::Text).name());
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>().name(),
              QApplication::palette().color(QPalette::Base).name());
  });
  w.close();
  EXPECT_TRUE(d.finished());
}

}  // namespace
