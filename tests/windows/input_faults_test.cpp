// The programs' own windows worked with real keys and clicks where a person
// found them wanting: the projects browse's toolbar keys in zlsm, a right
// double click on zlta's language-file browse, captions read whole, and the
// program's icon on its windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "resources/zlsm_frame.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlta012_langcode.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

namespace PB = zlsmbres::PROB;
namespace LB = zlta014::FEQ;

// What a window (or box) shows in its caption, as a desktop draws it: the
// title in bold at the caption's size, an icon and three buttons beside it.
int captionNeeds(const QWidget* w) {
  QFont f = QApplication::font("QMdiSubWindowTitleBar");
  f.setBold(true);
  const int bar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
  return QFontMetrics(f).horizontalAdvance(w->windowTitle()) + 4 * std::max(bar, 20);
}

// The box on the screen now (nullptr when none).
QMessageBox* shownBox() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible()) return b;
  return nullptr;
}

// zlsm's Projects > Browse Projects, by the keyboard from its frame.
rt::WindowHandle openProjectsBrowse(rt::TestDriver& d, zltest::Person& p) {
  d.window(ZlsmOnScreen::kFrame);
  p.key(Qt::Key_P, Qt::AltModifier);  // Projects
  p.key(Qt::Key_B);                   // Browse Projects...
  return d.window("Browse Projects");
}

// zlta's Language File > Open Language File, by the keyboard from its
// frame, on the session's language file.
rt::WindowHandle openLanguageBrowse(rt::TestDriver& d, zltest::Person& p, ZltaOnScreen& zlta) {
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_O);  // Open Language File
  EXPECT_TRUE(d.boxOpen());
  d.chooseFile(zlta.langFile());
  return d.window("Browse Language File");
}

// Projects > Browse Projects, a project chosen, and each toolbar button's
// key (Shift+F2 .. Shift+F5) opens what a click on the button opens.
TEST(ProgramWindows, TheProjectsBrowsesToolbarKeysOpenWhatTheirButtonsOpen) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(d);
  auto w = openProjectsBrowse(d, p);
  p.clickCell(w, PB::LIST, 1, 1);
  const struct {
    Qt::Key key;
    const char* opens;  // a window's title, or a box's caption
  } cases[] = {
      {Qt::Key_F2, "File List"},
      {Qt::Key_F3, "Changing a Projects Record"},
      {Qt::Key_F4, "Browse the Language Translation File"},
      {Qt::Key_F5, "Create New File"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opens);
    const auto before = d.windowTitles();
    p.key(c.key, Qt::ShiftModifier);
    if (d.boxOpen()) {
      EXPECT_EQ(d.box().caption.value_or(""), c.opens);
      d.cancel();
    } else {
      ASSERT_TRUE(d.hasWindow(c.opens)) << "nothing opened";
      d.window(c.opens).close();
      while (d.boxOpen()) d.cancel();
    }
    EXPECT_EQ(d.windowTitles(), before);
  }
  w.close();
}

// The projects browse has its own menu ("Actions"), whose hot key its Add
// button has too: F10 opens that menu from the keyboard, and its item's
// letter then starts the language file's build.
TEST(ProgramWindows, F10OpensTheWindowsOwnMenuFromTheKeyboard) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(d);
  auto w = openProjectsBrowse(d, p);
  p.key(Qt::Key_Down);
  p.key(Qt::Key_F10);
  std::string opened;
  p.gui([&] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) opened = m->title().toStdString();
  });
  ASSERT_EQ(opened, "&Actions") << "no menu opened";
  const auto before = d.windowTitles();
  p.key(Qt::Key_C);  // Create Language File
  EXPECT_TRUE(d.boxOpen() || d.windowTitles() != before) << "Create Language File did not start";
  while (d.boxOpen()) d.cancel();
  for (const std::string& t : d.windowTitles())
    if (std::find(before.begin(), before.end(), t) == before.end()) d.window(t).close();
  while (d.boxOpen()) d.cancel();
  w.close();
}

// zlta's language-file browse: a right double click on a row shows the
// browse's popup (Change, Delete, Dictionary Lookup, Apply Changes), never
// the change form; a left double click on the lookup still opens the form.
TEST(ProgramWindows, ARightDoubleClickOnTheLanguageBrowseShowsItsPopup) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = openLanguageBrowse(d, p, zlta);
  ASSERT_GE(w.rows(LB::LIST), 2);
  const auto before = d.windowTitles();
  for (int column : {1, 3}) {  // the lookup, the replacement (edited in place on a left double click)
    SCOPED_TRACE(column);
    p.clickCell(w, LB::LIST, 2, column, true, Qt::RightButton);
    ASSERT_TRUE(d.boxOpen()) << "no popup";
    EXPECT_EQ(d.box().kind, rt::DialogRequest::Popup);
    QStringList items;
    rt::qt::onScreen(d, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) items << a->text();
    });
    EXPECT_EQ(items.join("|").toStdString(), "Change|Delete|Dictionary Lookup|Apply Changes");
    EXPECT_EQ(w.get(LB::LIST, rt::prop::Selected), "2");
    d.cancel();
    EXPECT_EQ(d.windowTitles(), before);
    EXPECT_FALSE(w.visible(LB::EDITINPLACESTRING));
  }
  p.clickCell(w, LB::LIST, 1, 1, true);
  EXPECT_GT(d.windowTitles().size(), before.size()) << "a left double click on the lookup opens the change form";
}

// Windows and boxes open wide enough to read their captions whole: the
// language-code form, Delete's confirmation in the language-file browse, and
// Auto Edit's form.
TEST(ProgramWindows, WindowsAndBoxesAreWideEnoughForTheirCaptions) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  auto wideEnough = [&](const rt::WindowHandle& w) {
    rt::qt::onScreen(d, [&] {
      QWidget* top = rt::qt::widgetOf(d, w, 0);
      ASSERT_TRUE(top);
      EXPECT_GE(top->frameGeometry().width(), captionNeeds(top)) << top->windowTitle().toStdString();
    });
  };
  d.window(ZltaOnScreen::kFrame);
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_Return);  // its first item, "&Set Language Code" ("&Save" shares the letter)
  auto code = d.window("Set Language Code");
  wideEnough(code);
  p.key(Qt::Key_Escape);
  auto w = openLanguageBrowse(d, p, zlta);
  p.clickCell(w, LB::LIST, 1, 1);
  p.click(w, LB::DELETEBUTTON);  // (Alt+D: "&Display" shows the letter too)
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "Confirmation Required");
  rt::qt::onScreen(d, [&] {
    QMessageBox* box = shownBox();
    ASSERT_TRUE(box);
    EXPECT_GE(box->frameGeometry().width(), captionNeeds(box)) << box->windowTitle().toStdString();
  });
  d.answer(rt::button::No);
  p.key(Qt::Key_T, Qt::AltModifier);  // Auto Edit
  ASSERT_TRUE(d.hasWindow("Update Translation Item - Auto Edit Mode"));
  wideEnough(d.window("Update Translation Item - Auto Edit Mode"));
}

// Every window shows the program's icon, never the toolkit's: the frame's
// own, which its MDI children (zlsm's projects browse) and boxes show too.
TEST(ProgramWindows, WindowsShowTheProgramsIcon) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(d);
  auto frame = d.window(ZlsmOnScreen::kFrame);
  auto w = openProjectsBrowse(d, p);
  rt::qt::onScreen(d, [&] {
    QWidget* top = rt::qt::widgetOf(d, frame, 0);
    auto* child = qobject_cast<QMdiSubWindow*>(rt::qt::widgetOf(d, w, 0));
    ASSERT_TRUE(top && child);
    EXPECT_FALSE(top->windowIcon().isNull());
    EXPECT_FALSE(child->windowIcon().isNull());
    EXPECT_EQ(child->windowIcon().cacheKey(), top->windowIcon().cacheKey());
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), top->windowIcon().cacheKey());
  });
  w.close();
}

}  // namespace
}  // namespace zlwin
