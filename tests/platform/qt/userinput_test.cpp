// A person's keys and clicks on the real widgets reach the program: lists
// moved by the keyboard, focus, Enter and Esc, hot keys, regions and entries
// with immediate events. Runs as qt: only (real key events need the screen);
// its name puts it after the tests that make an application of their own.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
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

enum { LIST = 1, NAME = 2, OK = 3, CANCEL = 4, DELETE = 5, CODE = 6, REGION = 7, NOTE = 8, PROMPT = 20 };

// What the program saw: each event with its control and the list's choice.
struct Seen {
  std::vector<std::string> events;
  std::string name;
  int chosen = 0;
};

// A browse-like window: a list of cities, a name entry, Delete, OK and Cancel.
void browse(Seen& seen, std::vector<std::vector<std::string>>& rows, bool selectName) {
  Window w(rt::win::Window, "Cities");
  auto src = std::make_shared<rt::VectorListSource>();
  src->data = rows;
  w.add(LIST, ctl::List);
  w.setProp(LIST, prop::Format, "80L(2)|M~City~@s20@40L(2)|M~Code~@s3@");
  w.add(PROMPT, ctl::Prompt, "&Name:");
  w.add(NAME, ctl::Entry, "@s20");
  w.add(DELETE, ctl::Button, "&Delete");
  w.add(OK, ctl::Button, "OK");
  w.add(CANCEL, ctl::Button, "Cancel");
  w.open();
  w.setSource(LIST, src);
  w.bind(NAME, seen.name);
  w.setProp(LIST, prop::Selected, 1);
  if (selectName) w.select(NAME);
  while (w.accept()) {
    const int e = rt::event(), f = rt::field();
    if (e == ev::Timer) continue;
    seen.chosen = w.choice(LIST);
    seen.events.push_back(std::to_string(e) + ":" + std::to_string(f));
    if (e == ev::Accepted && f == DELETE && seen.chosen >= 1) {
      src->data.erase(src->data.begin() + (seen.chosen - 1));
      rows = src->data;
      w.display(LIST);
      w.select(LIST);
    }
    if (e == ev::Accepted && f == OK) w.post(ev::CloseWindow);
    if (e == ev::Accepted && f == CANCEL) w.post(ev::CloseWindow);
  }
}

std::vector<std::vector<std::string>> cities() {
  return {{"Berlin", "deu"}, {"Finland", "fin"}, {"France", "fra"}, {"Helsinki", "fin"},
          {"Paris", "fra"},  {"Rome", "ita"},    {"Vienna", "deu"}};
}

TEST(Input, AListMovedByTheKeyboardSelectsItsRowForTheProgram) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  Seen seen;
  auto rows = cities();
  d.start([&] { browse(seen, rows, false); });
  auto w = d.window("Cities");
  // The window opens with the keyboard on its first input: the list.
  EXPECT_EQ(p.focus(w), LIST);
  p.clickCell(w, LIST, 2, 1);  // Finland
  EXPECT_EQ(seen.chosen, 2);
  p.key(Qt::Key_Down);  // France
  EXPECT_EQ(seen.chosen, 3);
  EXPECT_EQ(w.get(LIST, prop::Selected), "3");
  EXPECT_EQ(seen.events.back(), std::to_string(ev::NewSelection) + ":" + std::to_string(LIST));
  p.key(Qt::Key_End);
  EXPECT_EQ(seen.chosen, 7);
  p.key(Qt::Key_Home);
  EXPECT_EQ(seen.chosen, 1);
  p.key(Qt::Key_PageDown);
  EXPECT_GT(seen.chosen, 1);
  p.key(Qt::Key_Home);
  // Type-ahead: the letters find the row, and the program hears of it.
  p.type("r");
  EXPECT_EQ(seen.chosen, 6);  // Rome
  EXPECT_EQ(p.shownRow(w, LIST), 6);
  // Left and Right move the column the program reads.
  p.key(Qt::Key_Right);
  EXPECT_EQ(w.get(LIST, prop::Column), "2");
  // Act on the highlighted row: Delete by its hot key removes Rome, not the clicked Finland.
  p.key(Qt::Key_Up, Qt::NoModifier, 3);  // France
  p.key(Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1][0], "Finland");
  EXPECT_EQ(rows[2][0], "Helsinki");  // France went
  // The program's SELECT of the list after Delete: the keyboard is back there.
  EXPECT_EQ(p.focus(w), LIST);
  p.key(Qt::Key_Escape);
  EXPECT_TRUE(d.finished());
}

// A drop list chosen by the arrows and by a typed letter: the program hears of each.
TEST(Input, ADropListChosenByTheKeyboardTellsTheProgram) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::vector<int> chosen;
  d.start([&] {
    Window w(rt::win::Window, "Choice");
    w.add(PROMPT, ctl::Prompt, "&Country:");
    w.add(LIST, ctl::DropList);
    w.setProp(LIST, prop::Format, "80L(2)@s20@");
    w.add(OK, ctl::Button, "OK");
    w.open();
    w.setSource(LIST, std::make_shared<rt::VectorListSource>(
                          std::vector<std::vector<std::string>>{{"Austria"}, {"Belgium"}, {"Denmark"}, {"France"}}));
    w.setProp(LIST, prop::Selected, 1);
    while (w.accept()) {
      if (rt::event() == ev::NewSelection && rt::field() == LIST) chosen.push_back(w.choice(LIST));
      if (rt::event() == ev::Accepted && rt::field() == OK) w.post(ev::CloseWindow);
    }
  });
  auto w = d.window("Choice");
  EXPECT_EQ(p.focus(w), LIST);
  p.key(Qt::Key_Down);
  p.type("f");
  EXPECT_EQ(chosen, (std::vector<int>{2, 4}));
  p.key(Qt::Key_Return);
  EXPECT_TRUE(d.finished());
}

TEST(Input, FocusFollowsTheProgramAndEnterPressesTheWindowsOk) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  Seen seen;
  auto rows = cities();
  d.start([&] { browse(seen, rows, true); });
  auto w = d.window("Cities");
  EXPECT_EQ(p.focus(w), NAME);  // where the program SELECTed
  p.type("Oslo");
  p.key(Qt::Key_Return);
  // Enter completed the entry and pressed OK, which closed the window.
  EXPECT_EQ(seen.name.substr(0, 4), "Oslo");
  ASSERT_GE(seen.events.size(), 3u);
  const std::vector<std::string> last(seen.events.end() - 3, seen.events.end());
  EXPECT_EQ(last, (std::vector<std::string>{std::to_string(ev::Accepted) + ":" + std::to_string(NAME),
                                            std::to_string(ev::Accepted) + ":" + std::to_string(OK),
                                            std::to_string(ev::CloseWindow) + ":0"}));
  EXPECT_TRUE(d.finished());
}

TEST(Input, EscClosesTheWindowAsItsCloseBoxDoes) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  Seen seen;
  auto rows = cities();
  d.start([&] { browse(seen, rows, true); });
  auto w = d.window("Cities");
  p.type("x");
  p.key(Qt::Key_Escape);
  ASSERT_FALSE(seen.events.empty());
  EXPECT_EQ(seen.events.back(), std::to_string(ev::CloseWindow) + ":0");
  EXPECT_TRUE(d.finished());
}

// A frame with a menu whose hot key a control of its child window shares:
// the child's control wins while the child has the keyboard.
TEST(Input, AHotKeyOfTheActiveWindowsControlWinsOverTheFramesMenu) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::vector<std::string> said;
  d.start([&] {
    Window f(rt::win::Application, "Frame");
    f.add(100, ctl::MenuBar);
    f.add(101, ctl::Menu, "&Dictionary", 100);
    f.add(102, ctl::Item, "&Open", 101);
    f.open();
    rt::start([&] {
      Window c(rt::win::Window, "Child");
      c.add(1, ctl::List);
      c.setProp(1, prop::Format, "80L(2)~Name~@s20@");
      c.add(2, ctl::Button, "&Delete");
      c.open();
      c.setSource(1, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
      while (c.accept())
        if (rt::event() == ev::Accepted && rt::field() == 2) said.push_back("delete");
    });
    while (f.accept())
      if (rt::event() == ev::Accepted && rt::field() == 102) said.push_back("open");
  });
  auto c = d.window("Child");
  EXPECT_EQ(p.focus(c), 1);
  p.key(Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(said, std::vector<std::string>{"delete"});
  d.window("Child").close();
  d.window("Frame").close();
  EXPECT_TRUE(d.finished());
}

// Two children of a frame, each on a thread of its own, the second opened
// last. The person works in the first: it opens a form (a window of its
// thread) and a box, and when each goes the keyboard comes back to the
// first child's list, where Delete reaches it, never to the child opened
// last.
TEST(Input, TheKeyboardComesBackToTheWindowAFormOrABoxCameFrom) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::mutex m;
  std::vector<std::string> deleted;  // the child each Delete reached
  auto child = [&](const std::string& title) {
    Window c(rt::win::Window, title);
    c.add(1, ctl::List);
    c.setProp(1, prop::Format, "80L(2)~Name~@s20@");
    c.add(2, ctl::Button, "&Form");
    c.add(3, ctl::Button, "&Box");
    c.alert(rt::key::Delete, 1);
    c.open();
    c.setSource(1, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
    while (c.accept()) {
      if (rt::event() == ev::AlertKey && rt::keycode() == rt::key::Delete) {
        std::lock_guard lk(m);
        deleted.push_back(title);
      }
      if (rt::event() == ev::Accepted && rt::field() == 2) {
        Window form(rt::win::Window, "Form of " + title);
        form.add(1, ctl::Entry, "@s20");
        form.open();
        while (form.accept()) {
        }
      }
      if (rt::event() == ev::Accepted && rt::field() == 3)
        rt::message("Go on?", "Box of " + title, rt::icon::Question, rt::button::Yes | rt::button::No);
    }
  };
  d.start([&] {
    Window f(rt::win::Application, "Frame");
    f.open();
    rt::start([&] { child("First"); });
    rt::start([&] { child("Second"); });
    while (f.accept()) {
    }
  });
  auto first = d.window("First");
  d.window("Second");
  const struct {
    const char* steps;
    Qt::Key opens;
  } cases[] = {{"Alt+F, Esc on the form", Qt::Key_F}, {"Alt+B, Esc on the box", Qt::Key_B}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    p.clickCell(first, 1, 1, 1);
    p.key(c.opens, Qt::AltModifier);
    ASSERT_TRUE(d.boxOpen() || d.hasWindow("Form of First")) << "nothing opened";
    p.key(Qt::Key_Escape);
    ASSERT_FALSE(d.boxOpen() || d.hasWindow("Form of First")) << "Esc left it open";
    {
      std::lock_guard lk(m);
      deleted.clear();
    }
    p.key(Qt::Key_Delete);
    std::lock_guard lk(m);
    EXPECT_EQ(deleted, std::vector<std::string>{"First"});
  }
  d.window("Second").close();
  d.window("First").close();
  d.window("Frame").close();
  EXPECT_TRUE(d.finished());
}

TEST(Input, AClickOnARegionReachesTheProgram) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::vector<int> events;
  d.start([&] {
    Window w(rt::win::Window, "Splash");
    w.add(NOTE, ctl::String, "Click to continue");
    w.add(REGION, ctl::Region);
    w.open();
    while (w.accept())
      if (rt::field() == REGION) {
        events.push_back(rt::event());
        if (rt::event() == ev::Accepted) w.post(ev::CloseWindow);
      }
  });
  auto w = d.window("Splash");
  p.click(w, REGION);
  EXPECT_EQ(events, (std::vector<int>{ev::MouseDown, ev::MouseUp, ev::Accepted}));
  EXPECT_TRUE(d.finished());
}

// An entry with immediate events: every key reaches the program, which
// completes the code; what it puts in the entry and selects is shown.
TEST(Input, AnEntryWithImmediateEventsHandsOverEveryKeystroke) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::vector<int> keys;
  d.start([&] {
    Window w(rt::win::Window, "Codes");
    std::string code;
    w.add(PROMPT, ctl::Prompt, "&Code:");
    w.add(CODE, ctl::Entry, "@s3");
    w.setProp(CODE, prop::Imm, 1);
    w.add(OK, ctl::Button, "OK");
    w.open();
    w.bind(CODE, code);
    const std::vector<std::string> known = {"abc", "abd", "xyz"};
    while (w.accept()) {
      if (rt::event() == ev::Accepted && rt::field() == OK) w.post(ev::CloseWindow);
      if (rt::event() != ev::NewSelection || rt::field() != CODE) continue;
      keys.push_back(rt::keycode());
      w.update(CODE);
      const int typed = static_cast<int>(w.propNumber(CODE, prop::SelStart)) - 1;
      std::string head = code.substr(0, static_cast<std::size_t>(std::max(0, typed)));
      while (!head.empty() && head.back() == ' ') head.pop_back();
      if (rt::keycode() == rt::key::Backspace || head.empty()) continue;
      // The first known code that begins with what was typed, the rest selected.
      for (const std::string& k : known)
        if (k.compare(0, head.size(), head) == 0) {
          w.change(CODE, k);
          w.setProp(CODE, prop::SelStart, static_cast<int>(head.size()) + 1);
          w.setProp(CODE, prop::SelEnd, static_cast<int>(k.size()));
          break;
        }
    }
  });
  auto w = d.window("Codes");
  EXPECT_EQ(p.focus(w), CODE);
  p.type("a");
  EXPECT_EQ(p.entryText(w, CODE), "abc");
  EXPECT_EQ(p.entrySelection(w, CODE), "bc");
  p.type("b");
  EXPECT_EQ(p.entryText(w, CODE), "abc");
  EXPECT_EQ(p.entrySelection(w, CODE), "c");
  p.type("d");  // replaces the selected "c"
  EXPECT_EQ(p.entryText(w, CODE), "abd");
  p.key(Qt::Key_Backspace);
  EXPECT_EQ(p.entryText(w, CODE), "ab");
  EXPECT_EQ(keys, (std::vector<int>{'A', 'B', 'D', rt::key::Backspace}));
  EXPECT_EQ(w.text(CODE), "ab");
  p.key(Qt::Key_Return);
  EXPECT_TRUE(d.finished());
}

// Two prompts of a window share their hot key: each Alt+letter moves the
// keyboard on to the next of their entries, round again after the last. A
// letter no control has types nothing.
TEST(Input, PromptsSharingAHotKeyTakeTheKeyboardInTurn) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  constexpr int NUMBER = 9;
  std::string name, number;
  d.start([&] {
    Window w(rt::win::Window, "Shared");
    w.add(PROMPT, ctl::Prompt, "&Name:");
    w.add(NAME, ctl::Entry, "@s20");
    w.add(PROMPT + 1, ctl::Prompt, "&Code:");
    w.add(CODE, ctl::Entry, "@s20");
    w.add(PROMPT + 2, ctl::Prompt, "N&ote:");
    w.add(NOTE, ctl::Entry, "@s20");
    w.add(PROMPT + 3, ctl::Prompt, "&Number:");
    w.add(NUMBER, ctl::Entry, "@s20");
    w.add(OK, ctl::Button, "OK");
    w.open();
    w.bind(NAME, name);
    w.bind(NUMBER, number);
    w.select(CODE);
    while (w.accept())
      if (rt::event() == ev::Accepted && rt::field() == OK) w.post(ev::CloseWindow);
  });
  auto w = d.window("Shared");
  EXPECT_EQ(p.focus(w), CODE);
  p.key(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(p.focus(w), NAME);
  p.type("Ada");
  p.key(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(p.focus(w), NUMBER);
  p.type("42");
  p.key(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(p.focus(w), NAME);        // round again
  p.key(Qt::Key_O, Qt::AltModifier);  // one prompt alone has it
  EXPECT_EQ(p.focus(w), NOTE);
  p.key(Qt::Key_Z, Qt::AltModifier);  // nothing has it: no typing either
  EXPECT_EQ(p.focus(w), NOTE);
  EXPECT_EQ(p.entryText(w, NOTE), "");
  p.keyOn(w, OK, Qt::Key_Space);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(rt::clip(name), "Ada");
  EXPECT_EQ(rt::clip(number), "42");
}

// An entry takes no more characters than its picture shows, typed or
// pasted; what the program puts there is not cut.
TEST(Input, AnEntryTakesNoMoreThanItsPicturesWidth) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::string code, name = "Longer than five";
  std::vector<std::string> codes;
  d.start([&] {
    Window w(rt::win::Window, "Widths");
    w.add(PROMPT, ctl::Prompt, "&Code:");
    w.add(CODE, ctl::Entry, "@s3");
    w.add(PROMPT + 1, ctl::Prompt, "&Name:");
    w.add(NAME, ctl::Entry, "@s5");
    w.add(PROMPT + 2, ctl::Prompt, "N&ote:");
    w.add(NOTE, ctl::Entry, "@s4");
    w.setProp(NOTE, prop::Imm, 1);
    w.add(OK, ctl::Button, "OK");
    w.open();
    w.bind(CODE, code);
    w.bind(NAME, name);
    while (w.accept()) {
      if (rt::event() == ev::NewSelection && rt::field() == NOTE) codes.push_back(w.contents(NOTE));
      if (rt::event() == ev::Accepted && rt::field() == OK) w.post(ev::CloseWindow);
    }
  });
  auto w = d.window("Widths");
  EXPECT_EQ(p.focus(w), CODE);
  p.type("abcd");
  EXPECT_EQ(p.entryText(w, CODE), "abc");
  p.key(Qt::Key_Home);
  p.type("x");  // full: not even in front
  EXPECT_EQ(p.entryText(w, CODE), "abc");
  p.key(Qt::Key_End);
  p.key(Qt::Key_Backspace);
  p.type("de");
  EXPECT_EQ(p.entryText(w, CODE), "abd");
  p.key(Qt::Key_A, Qt::ControlModifier);  // the whole text selected: typing replaces it
  p.type("z");
  EXPECT_EQ(p.entryText(w, CODE), "z");
  // Pasted: only as much as still fits.
  p.gui([] { QGuiApplication::clipboard()->setText("12345"); });
  p.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(p.entryText(w, CODE), "z12");
  // What the program put there is not cut; typing does not lengthen it.
  p.key(Qt::Key_N, Qt::AltModifier);
  const std::string shown = p.entryText(w, NAME);
  EXPECT_GE(shown.size(), 5u);
  p.key(Qt::Key_End);
  p.type("s");
  EXPECT_EQ(p.entryText(w, NAME), shown);
  // An entry with immediate events hands over only what it takes.
  p.key(Qt::Key_O, Qt::AltModifier);
  p.type("wxyz!");
  EXPECT_EQ(p.entryText(w, NOTE), "wxyz");
  EXPECT_EQ(codes.size(), 4u);
  p.keyOn(w, OK, Qt::Key_Space);
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(rt::clip(code), "z12");
}

// Tab leaves a list for the next control; the list's row stays.
TEST(Input, TabLeavesAList) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  Seen seen;
  auto rows = cities();
  d.start([&] { browse(seen, rows, false); });
  auto w = d.window("Cities");
  EXPECT_EQ(p.focus(w), LIST);
  p.key(Qt::Key_Down);
  EXPECT_EQ(seen.chosen, 2);
  p.key(Qt::Key_Tab);
  EXPECT_EQ(p.focus(w), NAME);
  EXPECT_EQ(w.get(LIST, prop::Selected), "2");
  p.key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(p.focus(w), LIST);
  EXPECT_EQ(w.get(LIST, prop::Selected), "2");
  p.key(Qt::Key_Escape);
  EXPECT_TRUE(d.finished());
}

// A button declared with a key is pressed by that key, wherever the keyboard
// is in its window.
TEST(Input, AButtonsKeyPressesIt) {
  TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::vector<int> pressed;
  d.start([&] {
    Window w(rt::win::Window, "Tools");
    w.add(DELETE, ctl::Button, "SH+F2 Files");
    w.setProp(DELETE, prop::Key, rt::key::Shift | (rt::key::F1 + 1));
    w.add(NAME, ctl::Entry, "@s20");
    w.add(OK, ctl::Button, "OK");
    w.open();
    while (w.accept()) {
      if (rt::event() == ev::Accepted && rt::field() != NAME) pressed.push_back(rt::field());
      if (rt::event() == ev::Accepted && rt::field() == OK) w.post(ev::CloseWindow);
    }
  });
  auto w = d.window("Tools");
  EXPECT_EQ(p.focus(w), NAME);
  p.key(Qt::Key_F2);  // without Shift: not its key
  p.key(Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(pressed, std::vector<int>{DELETE});
  EXPECT_EQ(p.focus(w), NAME);
  p.keyOn(w, OK, Qt::Key_Space);
  EXPECT_TRUE(d.finished());
}

}  // namespace
