// A form or a box belongs to the window it was opened from: under a window
// manager, that window (and no other) is in front and drawn active while it
// is open, and gets the keyboard back, on the control it had, when it closes
// by any way (Esc, OK, its close box), whatever the person clicked on
// meanwhile. A box's close box cancels it. Two browses of a frame, each on a
// thread of its own, as the programs' browses are.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/qt/driverinput.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace owned {

namespace ev = rt::ev;
namespace ctl = rt::ctl;
namespace prop = rt::prop;

enum { LIST = 1, FORM = 2, ASK = 3, KIND = 4, KIND_A = 5, KIND_B = 6, NAME = 7, PICK = 8 };  // a browse's controls
enum { FORM_NAME = 1, FORM_OK = 2, FORM_CANCEL = 3, FORM_MORE = 4 };

struct OwnerHeard {
  std::mutex m;
  std::vector<std::string> deleted;  // the browse each Delete reached
  std::vector<long> answers;         // what each box answered
};

void ownedBrowse(OwnerHeard& heard, const std::string& title) {
  rt::Window c(rt::win::Window, title);
  c.add(LIST, ctl::List);
  c.setProp(LIST, prop::Format, "80L(2)~Name~@s20@");
  c.add(FORM, ctl::Button, "&Form");
  c.add(ASK, ctl::Button, "As&k");
  c.add(KIND, ctl::Option, "Kind");
  c.add(KIND_A, ctl::Radio, "&Alpha", KIND);
  c.add(KIND_B, ctl::Radio, "&Beta", KIND);
  c.add(NAME, ctl::Entry, "@s20");
  c.add(PICK, ctl::Button, "&Pick");
  c.setProp(KIND_A, prop::Value, "1");
  c.setProp(KIND_B, prop::Value, "2");
  c.alert(rt::key::Delete, LIST);
  c.open();
  std::string kind = "1";
  c.bind(KIND, kind);
  c.setSource(LIST, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}}));
  c.select(LIST);
  while (c.accept()) {
    if (rt::event() == ev::AlertKey && rt::keycode() == rt::key::Delete) {
      std::lock_guard lk(heard.m);
      heard.deleted.push_back(title);
    }
    if (rt::event() == ev::Accepted && rt::field() == FORM) {
      rt::Window form(rt::win::Window, "Form of " + title);
      form.add(FORM_NAME, ctl::Entry, "@s20");
      form.add(FORM_OK, ctl::Button, "OK");
      form.add(FORM_CANCEL, ctl::Button, "Cancel");
      form.add(FORM_MORE, ctl::Button, "&More");
      form.open();
      while (form.accept()) {
        if (rt::event() == ev::Accepted && (rt::field() == FORM_OK || rt::field() == FORM_CANCEL))
          form.post(ev::CloseWindow);
        if (rt::event() == ev::Accepted && rt::field() == FORM_MORE) {
          rt::Window more(rt::win::Window, "More of " + title);
          more.add(FORM_NAME, ctl::Entry, "@s20");
          more.open();
          while (more.accept()) {
          }
        }
      }
    }
    if (rt::event() == ev::Accepted && rt::field() == PICK) {
      std::string file;
      rt::fileDialog(std::string("Select a File of ") + title, file, std::string("Dictionary|*.ldf"));
    }
    if (rt::event() == ev::Accepted && rt::field() == ASK) {
      const long a = rt::message("Go on?", "Box of " + title, rt::icon::Question, rt::button::OK | rt::button::Cancel,
                                 rt::button::OK);
      std::lock_guard lk(heard.m);
      heard.answers.push_back(a);
    }
  }
}

class Owner : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!p.ready()) GTEST_SKIP() << p.why();
    d.start([this] {
      rt::Window f(rt::win::Application, "Frame");
      f.open();
      rt::start([this] { ownedBrowse(heard, "First"); });
      rt::start([this] { ownedBrowse(heard, "Second"); });
      while (f.accept()) {
      }
    });
    d.window("First");
    d.window("Second");
  }
  void TearDown() override {
    if (!p.ready()) return;
    for (const char* t : {"Second", "First", "Frame"})
      if (d.hasWindow(t)) d.window(t).close();
    EXPECT_TRUE(d.finished());
  }
  // The window shows as the active one: an MDI child its frame's active
  // child, and the frame the active window (`over`: or a box or form over it).
  bool showsActive(const std::string& title, QWidget* over = nullptr) {
    bool yes = false;
    p.gui([&] {
      QWidget* top = rt::qt::widgetOf(d, d.window(title), 0);
      auto* sub = qobject_cast<QMdiSubWindow*>(top);
      if (!top || !sub || !sub->mdiArea()) return;
      QWidget* active = QApplication::activeWindow();
      yes = (active == top->window() || (over && active == over)) && sub->mdiArea()->activeSubWindow() == sub;
    });
    return yes;
  }
  // The window a box or form on the screen is kept over by the window manager.
  QWindow* ownerOf(QWidget* shown) {
    QWindow* owner = nullptr;
    p.gui([&] { owner = shown && shown->windowHandle() ? shown->windowHandle()->transientParent() : nullptr; });
    return owner;
  }
  // What the window manager does a moment later (the active window): a
  // person looks again, a while only.
  bool soon(const std::function<bool()>& check) {
    for (int i = 0; i < 100; ++i) {
      if (check()) return true;
      p.gui([] { QTest::qWait(20); });
    }
    return check();
  }
  // The title of the frame's child in front of the others.
  std::string inFront() {
    std::string title;
    p.gui([&] {
      auto* sub = qobject_cast<QMdiSubWindow*>(rt::qt::widgetOf(d, d.window("First"), 0));
      QMdiArea* area = sub ? sub->mdiArea() : nullptr;
      const auto order = area ? area->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>{};
      if (!order.isEmpty()) title = order.back()->windowTitle().toStdString();
    });
    return title;
  }
  QWidget* frameWindow() {
    QWidget* f = nullptr;
    p.gui([&] { f = rt::qt::widgetOf(d, d.window("Frame"), 0); });
    return f;
  }
  std::vector<std::string> deletes() {
    std::lock_guard lk(heard.m);
    return heard.deleted;
  }

  rt::TestDriver d;
  zltest::Person p{d};
  OwnerHeard heard;
};

// A form closed each way, with and without a click into the other browse
// while it was open: the browse it came from is drawn active under it, and
// has the keyboard back on its list after it.
TEST_F(Owner, AFormsBrowseStaysInFrontAndGetsTheKeyboardBackOnItsList) {
  enum Close { Esc, Ok, CloseBox };
  const struct {
    const char* steps;
    bool detour;
    Close close;
  } cases[] = {
      {"Alt+F, Esc", false, Esc},
      {"Alt+F, a click into Second's list, a click back on the form, OK", true, Ok},
      {"Alt+F, a click into Second's list, a click back on the form, its close box", true, CloseBox},
      {"Alt+F, its close box", false, CloseBox},
  };
  auto first = d.window("First");
  auto second = d.window("Second");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    p.clickCell(first, LIST, 2, 1);
    p.key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(d.hasWindow("Form of First"));
    auto form = d.window("Form of First");
    QWidget* shown = nullptr;
    p.gui([&] { shown = rt::qt::widgetOf(d, form, 0); });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(ownerOf(shown), frameWindow()->windowHandle());
    EXPECT_TRUE(showsActive("First", shown)) << "another browse is drawn active under the form";
    if (c.detour) {
      p.clickCell(second, LIST, 1, 1);
      p.click(form, FORM_NAME);
      EXPECT_TRUE(soon([&] { return showsActive("First", shown) && inFront() == "First"; }))
          << "back on the form, the browse clicked meanwhile is drawn active, in front of the form's own";
    }
    switch (c.close) {
      case Esc: p.key(Qt::Key_Escape); break;
      case Ok: p.click(form, FORM_OK); break;
      case CloseBox: p.gui([&] { shown->close(); }); break;
    }
    ASSERT_FALSE(d.hasWindow("Form of First")) << "the form stayed open";
    EXPECT_EQ(p.focus(first), LIST);
    EXPECT_TRUE(showsActive("First"));
    const auto before = deletes().size();
    p.key(Qt::Key_Delete);
    const auto after = deletes();
    ASSERT_EQ(after.size(), before + 1) << "Delete reached no browse";
    EXPECT_EQ(after.back(), "First");
  }
}

// A form opened from a form is kept over that form (not only over the
// frame), and that form, still usable, has the keyboard back after it.
TEST_F(Owner, AFormOverAFormIsOwnedByItAndGivesItTheKeyboardBack) {
  auto first = d.window("First");
  p.clickCell(first, LIST, 1, 1);
  p.key(Qt::Key_F, Qt::AltModifier);
  auto form = d.window("Form of First");
  p.click(form, FORM_NAME);
  p.key(Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(d.hasWindow("More of First"));
  QWidget* formTop = nullptr;
  QWidget* moreTop = nullptr;
  p.gui([&] {
    formTop = rt::qt::widgetOf(d, form, 0);
    moreTop = rt::qt::widgetOf(d, d.window("More of First"), 0);
  });
  ASSERT_TRUE(formTop && moreTop);
  EXPECT_EQ(ownerOf(moreTop), formTop->windowHandle());
  bool usable = false;
  p.gui([&] { usable = moreTop->isEnabled(); });
  EXPECT_TRUE(usable) << "the form over the form is greyed with the one under it";
  p.key(Qt::Key_Escape);
  ASSERT_FALSE(d.hasWindow("More of First"));
  EXPECT_EQ(p.focus(form), FORM_NAME);
  p.key(Qt::Key_Escape);
  ASSERT_FALSE(d.hasWindow("Form of First"));
  EXPECT_EQ(p.focus(first), LIST);
}

// A box: its browse is drawn active under it; its close box cancels (never
// the default button), and the keyboard goes back to that browse's list.
TEST_F(Owner, ABoxsCloseBoxCancelsAndItsBrowseKeepsTheKeyboard) {
  auto second = d.window("Second");
  p.clickCell(d.window("First"), LIST, 1, 1);
  p.clickCell(second, LIST, 3, 1);
  p.key(Qt::Key_K, Qt::AltModifier);
  ASSERT_TRUE(d.boxOpen());
  QWidget* box = nullptr;
  p.gui([&] { box = QApplication::activeModalWidget(); });
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(showsActive("Second", box)) << "another browse is drawn active under the box";
  EXPECT_EQ(ownerOf(box), frameWindow()->windowHandle());
  p.gui([&] { box->close(); });
  ASSERT_FALSE(d.boxOpen());
  {
    std::lock_guard lk(heard.m);
    EXPECT_EQ(heard.answers, std::vector<long>{rt::button::Cancel});
  }
  EXPECT_EQ(p.focus(second), LIST);
  EXPECT_TRUE(showsActive("Second"));
  p.key(Qt::Key_Delete);
  EXPECT_EQ(deletes(), std::vector<std::string>{"Second"});
}

// A file dialog: Alt and a letter that none of its controls shows types
// nothing into the file name (Alt+L, Alt+Q, Alt+T); Esc cancels it and the
// browse it came from has the keyboard back on its list.
TEST_F(Owner, AFileDialogTypesNoLetterItDoesNotShow) {
  auto first = d.window("First");
  p.clickCell(first, LIST, 1, 1);
  p.key(Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(d.boxOpen());
  QString typed = "<no file name field>";
  for (Qt::Key k : {Qt::Key_L, Qt::Key_Q, Qt::Key_T}) p.key(k, Qt::AltModifier);
  p.gui([&] {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) typed = e->text();
  });
  EXPECT_EQ(typed.toStdString(), "");
  p.key(Qt::Key_Escape);
  ASSERT_FALSE(d.boxOpen());
  EXPECT_EQ(p.focus(first), LIST);
  p.key(Qt::Key_Delete);
  EXPECT_EQ(deletes(), std::vector<std::string>{"First"});
}

// Tab leaves an option for the next control (and Shift+Tab for the one
// before it), and comes into it on its chosen button; the arrows move inside.
TEST_F(Owner, TabLeavesAnOptionAndTheArrowsMoveInIt) {
  auto first = d.window("First");
  p.clickCell(first, LIST, 1, 1);
  p.key(Qt::Key_Tab);  // the Form button
  p.key(Qt::Key_Tab);  // Ask
  p.key(Qt::Key_Tab);
  EXPECT_EQ(p.focus(first), KIND_A);
  p.key(Qt::Key_Down);
  EXPECT_EQ(p.focus(first), KIND_B);
  p.key(Qt::Key_Tab);
  EXPECT_EQ(p.focus(first), NAME);
  p.key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(p.focus(first), KIND_B) << "Shift+Tab comes back on the chosen button";
  p.key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(p.focus(first), ASK);
}

// zlta's About box over its frame: the person switches to another program
// and back by a click on zlta's title bar; the About box takes the keyboard
// again, and Enter closes it.
TEST(OwnerAbout, TheAboutBoxTakesTheKeyboardWhenItsProgramIsActiveAgain) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { zlta::RunZlta(); });
  d.window("About");
  QWidget* other = nullptr;
  p.gui([&] {
    other = new QWidget;
    other->setWindowTitle("Another program");
    other->resize(300, 200);
    other->show();
    other->activateWindow();
    static_cast<void>(QTest::qWaitFor([&] { return QApplication::activeWindow() == other; }, 3000));
  });
  p.gui([&] {
    QWidget* frame = rt::qt::widgetOf(d, d.window(ZltaOnScreen::kFrame), 0);
    ASSERT_TRUE(frame);
    frame->activateWindow();  // a click on its title bar
    static_cast<void>(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() && QApplication::activeWindow()->windowTitle() == "About"; }, 3000));
  });
  p.key(Qt::Key_Return);
  EXPECT_FALSE(d.hasWindow("About")) << "Enter did not reach the About box";
  p.gui([&] { delete other; });
  while (d.boxOpen()) d.cancel();
  if (d.hasWindow(ZltaOnScreen::kFrame)) d.window(ZltaOnScreen::kFrame).close();
  while (d.boxOpen()) d.answer(rt::button::No);
}

// zlta's frame opens "Select Dictionary File" from its menu while the
// language-file browse is the window the person works in. Esc on it gives
// the keyboard back to the browse, on the control the person left there:
// the list he last clicked, not a button that had the keyboard before an
// earlier dialog of the frame.
TEST(OwnerFrame, ADialogOfTheFrameGivesTheKeyboardBackToTheChildsControl) {
  namespace LB = zlta014::FEQ;
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = zlta.openLanguageBrowse(d, p);
  auto openDictionary = [&] {
    p.key(Qt::Key_F10);
    p.key(Qt::Key_Right, Qt::NoModifier, 2);  // Language File, Dictionary File
    p.key(Qt::Key_O);                         // Open Dictionary File
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().title, "Select Dictionary File");
    p.key(Qt::Key_Escape);
    EXPECT_FALSE(d.boxOpen()) << "Esc did not close the dialog";
  };
  // The keyboard on Delete (its letter, pressed twice: the Display option
  // shares it), then the frame's dialog: back on Delete.
  p.key(Qt::Key_D, Qt::AltModifier, 2);
  ASSERT_EQ(p.focus(w), LB::DELETEBUTTON);
  openDictionary();
  EXPECT_EQ(p.focus(w), LB::DELETEBUTTON);
  // A click on the third row: the list has it; the dialog again, and Down
  // moves the list, as it did before the dialog.
  p.clickCell(w, LB::LIST, 3, 1);
  ASSERT_EQ(p.focus(w), LB::LIST);
  openDictionary();
  EXPECT_EQ(p.focus(w), LB::LIST) << "the keyboard went back to another control of the browse";
  p.key(Qt::Key_Down);
  EXPECT_EQ(p.shownRow(w, LB::LIST), 4);
  EXPECT_FALSE(d.boxOpen()) << d.box().text;
  w.close();
  while (d.boxOpen()) d.answer(rt::button::No);
  if (d.hasWindow(ZltaOnScreen::kFrame)) d.window(ZltaOnScreen::kFrame).close();
  while (d.boxOpen()) d.answer(rt::button::No);
}

}  // namespace owned
}  // namespace zlwin
