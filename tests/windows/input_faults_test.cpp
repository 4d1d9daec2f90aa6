// The programs' own windows worked with real keys and clicks where a person
// found them wanting: the projects browse's toolbar keys in zlsm, a right
// double click on zlta's language-file browse, captions read whole, and the
// program's icon on its windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/driverinput.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "resources/zlev011_envbrowse.h"
#include "resources/zlsm_frame.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlta012_langcode.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

namespace PB = zlsmbres::PROB;
namespace BL = zlsmbres::BROWSELABELS;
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

// The window whose queue hears the first field event of `act` (the events
// held back from the program); nullptr when none hears one.
const rt::Window* hearer(const std::function<void()>& act) {
  std::mutex m;
  const rt::Window* heard = nullptr;
  rt::setEventTap([&](const rt::Window& w, const rt::Event& e) {
    if (!rt::ev::isFieldEvent(e.event)) return false;
    std::lock_guard lk(m);
    if (!heard) heard = &w;
    return true;
  });
  act();
  rt::setEventTap({});
  std::lock_guard lk(m);
  return heard;
}

// Two browses of zlsm's frame open, Browse Projects and the labels (opened
// after it, by the mouse): the person clicks a row of one, opens and closes
// a form or a browse of it from the keyboard, and presses Delete. The key
// reaches the browse he was in, never the other (the one opened last, or
// the one he was in before).
TEST(ProgramWindows, DeleteReachesTheBrowseThePersonWasIn) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(d);
  auto projects = openProjectsBrowse(d, p);
  d.window(ZlsmOnScreen::kFrame).press("La&bels...");
  auto labels = d.window("Browse the Labels File");
  // A label to pick, added through its form.
  p.clickCell(labels, BL::BROWSE_1, 0, 1);
  p.key(Qt::Key_A, Qt::AltModifier);
  p.type("LBL ONE");
  p.key(Qt::Key_S, Qt::AltModifier);  // Save
  ASSERT_EQ(labels.rows(BL::BROWSE_1), 1);
  struct Case {
    const char* steps;
    bool inProjects;  // else in the labels
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Alt+E, Esc", true, [&] { p.key(Qt::Key_E, Qt::AltModifier), p.key(Qt::Key_Escape); }},
      {"Alt+E, Enter on OK", true, [&] { p.key(Qt::Key_E, Qt::AltModifier), p.key(Qt::Key_Return); }},
      {"Shift+F2, Alt+X on the file list", true,
       [&] { p.key(Qt::Key_F2, Qt::ShiftModifier), p.key(Qt::Key_X, Qt::AltModifier); }},
      {"Shift+F4, Esc on the language file", true,
       [&] { p.key(Qt::Key_F4, Qt::ShiftModifier), p.key(Qt::Key_Escape); }},
      {"Alt+E, Esc", false, [&] { p.key(Qt::Key_E, Qt::AltModifier), p.key(Qt::Key_Escape); }},
      {"Alt+E, Alt+S", false, [&] { p.key(Qt::Key_E, Qt::AltModifier), p.key(Qt::Key_S, Qt::AltModifier); }},
      {"Alt+A, Esc", false, [&] { p.key(Qt::Key_A, Qt::AltModifier), p.key(Qt::Key_Escape); }},
  };
  const std::vector<std::string> both = d.windowTitles();
  for (const Case& c : cases) {
    auto& in = c.inProjects ? projects : labels;
    const int list = c.inProjects ? PB::LIST : BL::BROWSE_1;
    SCOPED_TRACE(std::string(c.steps) + " in " + in.title());
    p.clickCell(in, list, 1, 1);
    c.act();
    while (d.boxOpen()) d.cancel();
    ASSERT_EQ(d.windowTitles(), both) << "the steps left a window open";
    const rt::Window* heard = hearer([&] { p.key(Qt::Key_Delete); });
    EXPECT_EQ(heard ? heard->title() : "nothing", in.title());
    // The browse that has the keyboard is the one that shows as active.
    std::string shown;
    p.gui([&] {
      auto* sub = qobject_cast<QMdiSubWindow*>(rt::qt::widgetOf(d, in, 0));
      QMdiSubWindow* active = sub && sub->mdiArea() ? sub->mdiArea()->activeSubWindow() : nullptr;
      shown = active ? active->windowTitle().toStdString() : "none";
    });
    EXPECT_EQ(shown, in.title());
  }
  labels.close();
  projects.close();
}

// A browse in a frame has its own menu ("Actions"), whose hot key a button
// of the browse has too (zlsm's Add, zlev's Create File): F10 opens the menu
// bar the browse shows, the frame's with the browse's own menus after the
// frame's, and the arrows go across all of them: the browse's menu and the
// frame's are reached from the keyboard. A letter then chooses an item.
TEST(ProgramWindows, F10AndTheArrowsReachTheFramesMenusAndTheBrowsesOwn) {
  struct Case {
    const char* program;
    std::vector<std::string> menus;  // the bar's menus, left to right
    const char* choose;              // the menu whose item the letter chooses
    Qt::Key item;
    const char* opens;  // the window, or the box's caption, that item opens
  };
  const Case cases[] = {
      {"zlsm", {}, "&Actions", Qt::Key_C, nullptr},
      {"zlev",
       {"&File", "&Edit", "&International Files", "&Dictionary", "&Window", "&Help", "&Actions"},
       "&International Files",
       Qt::Key_N,
       "Create NLS File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::unique_ptr<ZlsmOnScreen> zlsm;
    std::unique_ptr<ZlevOnScreen> zlev;
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    rt::WindowHandle w = [&] {
      if (std::string(c.program) == "zlsm") {
        zlsm = std::make_unique<ZlsmOnScreen>();
        EXPECT_TRUE(zlsm->ok);
        zlsm->start(d);
        auto b = openProjectsBrowse(d, p);
        p.key(Qt::Key_Down);
        return b;
      }
      zlev = std::make_unique<ZlevOnScreen>();
      EXPECT_TRUE(zlev->ok);
      zlev->start(d);
      p.key(Qt::Key_I, Qt::AltModifier);  // International Files
      p.key(Qt::Key_E);                   // Environment Files
      auto b = d.window("Browse Records");
      p.clickCell(b, zlevres::ENVB::LIST, 0, 1);  // the list has the keyboard
      return b;
    }();
    auto opened = [&] {
      std::string title;
      p.gui([&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) title = m->title().toStdString();
      });
      return title;
    };
    p.key(Qt::Key_F10);
    std::vector<std::string> seen{opened()};
    ASSERT_NE(seen.front(), "") << "F10 opened no menu";
    // Right across the bar, until it comes round again.
    for (int i = 0; i < 12; ++i) {
      p.key(Qt::Key_Right);
      if (opened() == seen.front()) break;
      seen.push_back(opened());
    }
    if (!c.menus.empty()) {
      EXPECT_EQ(seen, c.menus);
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), "&Actions"), seen.end()) << "the browse's own menu";
    EXPECT_GT(seen.size(), 1u) << "the frame's menus";
    while (opened() != c.choose && opened() != "") p.key(Qt::Key_Right);
    ASSERT_EQ(opened(), c.choose);
    const auto before = d.windowTitles();
    p.key(c.item);
    if (c.opens) {
      EXPECT_TRUE(d.hasWindow(c.opens)) << "the item did not open its window";
    } else {
      EXPECT_TRUE(d.boxOpen() || d.windowTitles() != before) << "the item started nothing";
    }
    while (d.boxOpen()) d.cancel();
    for (const std::string& t : d.windowTitles())
      if (std::find(before.begin(), before.end(), t) == before.end()) d.window(t).close();
    while (d.boxOpen()) d.cancel();
    w.close();
  }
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
  auto w = zlta.openLanguageBrowse(d, p);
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
  // The window manager frames a window a moment after it is shown (on a
  // busy machine its frame is 1 pixel wide until then): the width is read
  // once it has settled, for at most five seconds.
  auto settledWidth = [&](const std::function<QWidget*()>& find, int& width, int& needs, std::string& title) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      bool found = false;
      rt::qt::onScreen(d, [&] {
        if (QWidget* w = find()) {
          found = true;
          width = w->frameGeometry().width();
          needs = captionNeeds(w);
          title = w->windowTitle().toStdString();
        }
      });
      if (!found) return false;
      if (width >= needs) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return true;
  };
  auto wideEnough = [&](const rt::WindowHandle& w) {
    int width = 0, needs = 0;
    std::string title;
    ASSERT_TRUE(settledWidth([&] { return rt::qt::widgetOf(d, w, 0); }, width, needs, title));
    EXPECT_GE(width, needs) << title;
  };
  d.window(ZltaOnScreen::kFrame);
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_Return);  // its first item, "&Set Language Code" ("&Save" shares the letter)
  auto code = d.window("Set Language Code");
  wideEnough(code);
  p.key(Qt::Key_Escape);
  auto w = zlta.openLanguageBrowse(d, p);
  p.clickCell(w, LB::LIST, 1, 1);
  p.click(w, LB::DELETEBUTTON);  // (Alt+D: "&Display" shows the letter too)
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "Confirmation Required");
  {
    int width = 0, needs = 0;
    std::string title;
    ASSERT_TRUE(settledWidth([] { return static_cast<QWidget*>(shownBox()); }, width, needs, title));
    EXPECT_GE(width, needs) << title;
  }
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
