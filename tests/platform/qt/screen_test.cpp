// The screen under the test driver: several runtime threads opening windows
// and boxes while the user's input arrives, and what a window looks like on
// the screen. Runs on the headless display and (as qt:) on Qt widgets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QIcon>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/driverinput.h"
#include "platform/qt/icons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace {

using rt::TestDriver;
using rt::Window;
namespace ev = rt::ev;
namespace ctl = rt::ctl;
namespace prop = rt::prop;

enum { NAME = 1, COUNT = 2, ASK = 3, CHILD = 4, DONE = 5, LIST = 6 };

// A worker's window: what is typed is counted and listed; Ask shows a box;
// Child opens a modal window over it for a moment; meanwhile it keeps posting
// to the next worker, so that events cross threads while input arrives.
void worker(int number, int workers) {
  Window w(rt::win::Window, "Worker " + std::to_string(number));
  std::string name;
  long count = 0;
  auto rows = std::make_shared<rt::VectorListSource>();
  w.add(100, ctl::Prompt, "&Name:");
  w.add(NAME, ctl::Entry, "@s20");
  w.add(101, ctl::Prompt, "Count:");
  w.add(COUNT, ctl::SString, "@n5");
  w.add(LIST, ctl::List);
  w.setProp(LIST, prop::Format, "80L(2)|M~Typed~@s20@");
  w.add(ASK, ctl::Button, "&Ask");
  w.add(CHILD, ctl::Button, "&Child");
  w.add(DONE, ctl::Button, "&Done");
  w.open();
  w.bind(NAME, name);
  w.bind(COUNT, count);
  w.setSource(LIST, rows);
  while (w.accept()) {
    if (rt::event() == ev::Timer) continue;
    if (rt::event() == 0x500) {  // from the previous worker
      ++count;
      w.display(COUNT);
      continue;
    }
    if (rt::event() != ev::Accepted) continue;
    switch (rt::field()) {
      case NAME:
        rows->data.push_back({name});
        ++count;
        w.display(COUNT);
        rt::post(0x500, 0, number % workers + 2);
        rt::yield();
        break;
      case ASK:
        if (rt::message("Go on?", "Worker", rt::icon::Question, rt::button::Yes | rt::button::No) == rt::button::No)
          w.post(ev::CloseWindow);
        break;
      case CHILD: {
        Window c(rt::win::Window, "Child of " + std::to_string(number));
        c.add(1, ctl::Button, "&Close");
        c.open();
        while (c.accept())
          if (rt::event() == ev::Accepted) c.post(ev::CloseWindow);
        break;
      }
      case DONE: w.post(ev::CloseWindow); break;
    }
  }
}

TEST(Screen, SeveralThreadsOpenWindowsAndBoxesWhileInputArrives) {
  constexpr int kWorkers = 3, kRounds = 6;
  TestDriver d;
  d.start([] {
    Window main(rt::win::Window, "Main");
    main.add(1, ctl::Button, "&Quit");
    main.open();
    for (int i = 0; i < kWorkers; ++i) rt::start([i] { worker(i + 2, kWorkers); });
    while (main.accept())
      if (rt::event() == ev::Accepted) main.post(ev::CloseWindow);
  });
  for (int round = 0; round < kRounds; ++round) {
    for (int t = 2; t < 2 + kWorkers; ++t) {
      auto w = d.window("Worker " + std::to_string(t));
      w.type(NAME, "r" + std::to_string(round));
      w.press(ASK);
      ASSERT_EQ(d.box().text, "Go on?");
      d.answer(rt::button::Yes);
      w.press(CHILD);
      d.window("Child of " + std::to_string(t)).press(1);
    }
  }
  for (int t = 2; t < 2 + kWorkers; ++t) {
    auto w = d.window("Worker " + std::to_string(t));
    // Each worker counted its own typing and one post from its neighbour per round.
    EXPECT_EQ(w.text(COUNT), std::to_string(2 * kRounds));
    EXPECT_EQ(w.rows(LIST), kRounds);
    EXPECT_EQ(w.row(LIST, kRounds), std::vector<std::string>{"r" + std::to_string(kRounds - 1)});
  }
  // A box asked while the other workers still hold windows: No closes that worker.
  d.window("Worker 3").press(ASK);
  d.answer(rt::button::No);
  EXPECT_FALSE(d.hasWindow("Worker 3"));
  d.window("Main").press(1);
  EXPECT_TRUE(d.finished());
}

TEST(Screen, HaltFromAChildThreadEndsTheProgramWithItsCode) {
  TestDriver d;
  d.start([] {
    Window main(rt::win::Window, "Main");
    main.add(1, ctl::Button, "&Start");
    main.open();
    while (main.accept())
      if (rt::event() == ev::Accepted)
        rt::start([] {
          Window w(rt::win::Window, "Child");
          w.add(1, ctl::Button, "&Halt");
          w.open();
          while (w.accept())
            if (rt::event() == ev::Accepted) rt::halt(3);
        });
  });
  d.window("Main").press(1);
  d.window("Child").press(1);
  EXPECT_EQ(d.halted(), 3);
  EXPECT_TRUE(d.finished());
}

// On the screen only: a window's widgets follow the model, and a picture of
// the window can be taken (written where ZL_SCREENSHOTS points, when set).
TEST(Screen, AFormOnTheScreenShowsWhatWasTypedThroughItsPicture) {
  TestDriver d;
  if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  d.start([] {
    Window w(rt::win::Window, "Form");
    long amount = 0;
    std::string code;
    w.add(10, ctl::Prompt, "&Amount:");
    w.add(1, ctl::Entry, "@n9.2");
    w.add(11, ctl::Prompt, "&Code:");
    w.add(2, ctl::Entry, "@s3");
    w.add(3, ctl::Button, "&OK");
    w.open();
    w.bind(1, amount);
    w.bind(2, code);
    while (w.accept())
      if (rt::event() == ev::Accepted && rt::field() == 3) w.post(ev::CloseWindow);
  });
  auto w = d.window("Form");
  w.type(1, "1234");
  EXPECT_EQ(w.text(1), "1,234.00");  // the widget was compared with this after the step
  w.type(2, "abc");
  if (const char* dir = std::getenv("ZL_SCREENSHOTS"); dir && *dir) {
    EXPECT_TRUE(d.screenshot((std::filesystem::path(dir) / "form.png").string()));
  }
  w.press(3);
  EXPECT_TRUE(d.finished());
}

// A list's icons change while its texts stay: the rows' icon numbers given
// anew, then the icon list itself. The screen shows each row's icon as the
// program gives it after every step, not the icons of the last time a text
// changed.
TEST(Screen, AListShowsItsIconsWhenOnlyTheIconsChange) {
  TestDriver d;
  if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  enum { KINDS = 1, SWAP = 2, OTHER = 3 };
  d.start([] {
    Window w(rt::win::Window, "Kinds");
    auto rows =
        std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{{"Alpha", "1"}, {"Beta", "2"}});
    w.add(KINDS, ctl::List);
    w.setProp(KINDS, prop::Format, "80L(2)|MI~Kind~@s20@");
    w.add(SWAP, ctl::Button, "&Swap");
    w.add(OTHER, ctl::Button, "&Other");
    w.open();
    w.setSource(KINDS, rows);
    w.setProp(KINDS, prop::IconList, "~STR.ICO", 1);
    w.setProp(KINDS, prop::IconList, "~MENU.ICO", 2);
    w.display(KINDS);
    while (w.accept()) {
      if (rt::event() != ev::Accepted) continue;
      if (rt::field() == SWAP) {
        rows->data[0][1] = "2";
        rows->data[1][1] = "1";
      } else if (rt::field() == OTHER) {
        w.setProp(KINDS, prop::IconList, "~MESSAGE.ICO", 1);
      }
      w.display(KINDS);
    }
  });
  auto w = d.window("Kinds");
  // The icon each row shows, by the icon it should be.
  auto shown = [&](int row) {
    qint64 key = 0;
    rt::qt::onScreen(d, [&] {
      auto* v = qobject_cast<QAbstractItemView*>(rt::qt::widgetOf(d, w, KINDS));
      if (v) key = v->model()->data(v->model()->index(row - 1, 0), Qt::DecorationRole).value<QIcon>().cacheKey();
    });
    return key;
  };
  qint64 str = 0, menu = 0, message = 0;
  rt::qt::onScreen(d, [&] {
    str = rt::qt::iconFor("~STR.ICO").cacheKey();
    menu = rt::qt::iconFor("~MENU.ICO").cacheKey();
    message = rt::qt::iconFor("~MESSAGE.ICO").cacheKey();
  });
  ASSERT_NE(str, menu);
  const struct Step {
    int press;  // 0: as the window opened
    qint64 first, second;
  } steps[] = {{0, str, menu}, {SWAP, menu, str}, {OTHER, menu, message}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.press);
    if (s.press) w.press(s.press);
    EXPECT_EQ(w.row(KINDS, 1)[0], "Alpha");
    EXPECT_EQ(shown(1), s.first);
    EXPECT_EQ(shown(2), s.second);
  }
  w.close();
  EXPECT_TRUE(d.finished());
}

// A window whose every control has its place: its prompts still name their
// inputs (the hot key is drawn and works), and a prompt that names nothing
// shows no '&'. The driver compares what each label shows after every step.
TEST(Screen, PromptsOfAPlacedWindowShowTheirHotKeysOnlyWhereTheyNameAnInput) {
  TestDriver d;
  d.start([] {
    Window w(rt::win::Window, "Placed");
    std::string name;
    auto at = [&](int feq, int x, int y) {
      w.setProp(feq, prop::Xpos, std::to_string(x));
      w.setProp(feq, prop::Ypos, std::to_string(y));
    };
    w.add(10, ctl::Prompt, "&Name:");
    at(10, 4, 4);
    w.add(1, ctl::Entry, "@s20");
    at(1, 50, 4);
    w.add(11, ctl::Prompt, "&Totals && more");
    at(11, 4, 20);
    w.add(2, ctl::Button, "&OK");
    at(2, 50, 36);
    w.open();
    w.bind(1, name);
    while (w.accept())
      if (rt::event() == ev::Accepted && rt::field() == 2) w.post(ev::CloseWindow);
  });
  auto w = d.window("Placed");
  w.type(1, "abc");
  EXPECT_EQ(w.text(1), "abc");
  w.press(2);
  EXPECT_TRUE(d.finished());
}

}  // namespace
