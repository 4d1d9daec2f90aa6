// zlta's windows as the screen lays them out and places them: the language
// browse's list grows with its window (its resizer acts on the widgets), a
// form whose kept place was never saved (all zeros) does not open in the
// screen's corner, and Tile and Cascade leave every window whole inside the
// frame. Runs on the screen only (qt:, Qt offscreen); skipped headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "editor/langbrowse.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/ini.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlta003_frame.h"
#include "resources/zlta008_about.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
namespace F = zlta::FrameFEQ;
namespace B = zlta014::FEQ;

// Runs f on the screen's thread (where the widgets live) and waits for it.
template <class Fn>
void onScreen(Fn f) {
  QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

// The window on the screen with this title: an MDI child or a window of its own.
QWidget* shown(const QString& title) {
  for (QWidget* w : QApplication::allWidgets())
    if ((w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) && w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// A control of a shown window, by its number.
template <class W>
W* control(QWidget* window, int feq) {
  for (W* w : window->findChildren<W*>())
    if (w->property("zlFeq").isValid() && w->property("zlFeq").toInt() == feq) return w;
  return nullptr;
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work_.ok());
    work_.useAsConfig();
    work_.enter();
    ASSERT_TRUE(work_.write("ZLTA.EXE", ""));
    const std::string langFile = work_.file("orders.tps");
    std::string cmd = std::string("'") + ZLSM_PROGRAM + "' --data '" + work_.file("zlsm") +
                      "' import --hot-keys --into '" + langFile + "'";
    for (const char* source : {"ORDERS.clw", "CUSTOMER.clw", "INVOICE.clw"})
      cmd += std::string(" '") + ZL_EXAMPLES + "/orders/" + source + "'";
    ASSERT_EQ(std::system((cmd + " >/dev/null").c_str()), 0);
    zlta::ResetGlobals();
    // The language file opens with the frame, in its browse.
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"LastFile", langFile},
                                     {"LastType", "2"},
                                     {"Load Last Translation", "ALWAYS"}})
      ASSERT_TRUE(rt::putIni("Setup", key, value, zlta::kIniFile));
    zlta::RegisterEditorProcedures(zlta::Procedures());
  }
  void TearDown() override { zlta::ResetGlobals(); }
  // Starts zlta past its splash; false when there is no screen.
  bool start(rt::TestDriver& d) {
    if (!d.screen()) return false;
    d.start([] { zlta::RunZlta(); });
    d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
    return true;
  }
  zltest::ScratchFolder work_{"zllayout"};
};

TEST_F(Layout, TheLanguageBrowseListGrowsWithItsWindow) {
  rt::TestDriver d;
  if (!start(d)) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  auto frame = d.window("P1$APPFRAME");
  frame.place(0, 0, 900, 600);  // room for the browse to grow in
  auto w = d.window("Browse Language File");
  QRect list0, window0, apply0;
  onScreen([&] {
    QWidget* win = shown("Browse Language File");
    ASSERT_TRUE(win);
    auto* list = control<QTableView>(win, B::LIST);
    auto* apply = control<QPushButton>(win, B::APPLYBUTTON);
    ASSERT_TRUE(list && apply);
    list0 = list->geometry();
    apply0 = apply->geometry();
    window0 = win->geometry();
  });
  ASSERT_TRUE(list0.isValid());
  const long long wd = std::atoll(w.get(0, rt::prop::Width).c_str()),
                  ht = std::atoll(w.get(0, rt::prop::Height).c_str());
  ASSERT_GT(wd, 0);
  w.place(0, 0, wd * 3 / 2, ht * 3 / 2);  // the user drags the frame's corner
  onScreen([&] {
    QWidget* win = shown("Browse Language File");
    ASSERT_TRUE(win);
    auto* list = control<QTableView>(win, B::LIST);
    auto* apply = control<QPushButton>(win, B::APPLYBUTTON);
    ASSERT_TRUE(list && apply);
    EXPECT_GT(win->width(), window0.width() * 13 / 10);
    // The list takes the room: wider and taller by nearly as much as the window.
    EXPECT_GT(list->width(), list0.width() * 13 / 10);
    EXPECT_GT(list->height(), list0.height() * 13 / 10);
    // The buttons moved down with the bottom edge, and stay inside the window.
    EXPECT_GT(apply->y(), apply0.y() + list0.height() / 4);
    QWidget* host = list->parentWidget();
    EXPECT_LE(apply->geometry().bottom(), host->height());
    EXPECT_LE(list->geometry().right(), host->width());
  });
  // Back to its first size: the list shrinks again with the window.
  w.place(0, 0, wd, ht);
  onScreen([&] {
    QWidget* win = shown("Browse Language File");
    auto* list = control<QTableView>(win, B::LIST);
    ASSERT_TRUE(list);
    EXPECT_LE(std::abs(list->width() - list0.width()), list0.width() / 20);
  });
  w.press(B::CANCELBUTTON);
  frame.close();
  while (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
}

// zlta.INI keeps all zeros for a form that was never placed: it opens over
// the frame, wholly on the screen, not in the screen's top-left corner.
TEST_F(Layout, AFormWhosePlaceWasNeverSavedOpensOverTheFrame) {
  for (const char* key : {"XPos", "YPos", "Width", "Height"})
    ASSERT_TRUE(rt::putIni("ChangeLangEntry", key, "0", zlta::kIniFile));
  rt::TestDriver d;
  if (!start(d)) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  auto frame = d.window("P1$APPFRAME");
  auto w = d.window("Browse Language File");
  w.selectRow(B::LIST, 2);
  w.press(B::CHANGEBUTTON);
  auto form = d.window("Update Translation Item");
  EXPECT_EQ(form.get(0, rt::prop::Xpos), "0");  // what the program keeps
  onScreen([&] {
    QWidget* win = shown("Update Translation Item");
    ASSERT_TRUE(win);
    const QRect g = win->frameGeometry();
    const QRect screen = win->screen()->availableGeometry();
    EXPECT_NE(g.topLeft(), screen.topLeft());
    EXPECT_TRUE(screen.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    QWidget* main = shown(QString::fromStdString(frame.title()));
    ASSERT_TRUE(main);
    EXPECT_LE(std::abs(g.center().x() - main->frameGeometry().center().x()), 4);
  });
  form.press(zlta::EntryFormFEQ::CANCELBUTTON);
  w.press(B::CANCELBUTTON);
  frame.close();
  while (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
}

// Tile and Cascade from the Window menu: each window of the frame lies
// wholly inside the frame's area, whatever its smallest size.
TEST_F(Layout, TileAndCascadeLeaveEveryWindowWholeInsideTheFrame) {
  rt::TestDriver d;
  if (!start(d)) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  auto frame = d.window("P1$APPFRAME");
  // A frame too small for its windows side by side at their smallest:
  // tiled, they would overlap its edges.
  frame.place(0, 0, 520, 360);
  frame.press(F::SETUPBUTTON);  // a second window in the frame
  ASSERT_TRUE(d.hasWindow("Browse Language File"));
  for (int command : {F::TILE, F::CASCADE}) {
    SCOPED_TRACE(command == F::TILE ? "tile" : "cascade");
    frame.press(command);
    int windows = 0;
    onScreen([&] {
      QMdiArea* area = nullptr;
      for (QWidget* w : QApplication::allWidgets())
        if (auto* a = qobject_cast<QMdiArea*>(w); a && a->isVisible()) area = a;
      ASSERT_TRUE(area);
      const QRect room(QPoint(0, 0), area->viewport()->size());
      for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isVisible()) continue;
        ++windows;
        EXPECT_TRUE(room.contains(sub->geometry()))
            << sub->windowTitle().toStdString() << " at " << sub->x() << "," << sub->y() << " " << sub->width() << "x"
            << sub->height() << " in " << room.width() << "x" << room.height();
      }
    });
    EXPECT_GE(windows, 2);
  }
  while (d.windowTitles().size() > 1) {
    auto w = d.window(d.windowTitles().back());
    if (w.title() == "Browse Language File")
      w.press(B::CANCELBUTTON);
    else
      w.close();
    while (d.boxOpen()) d.answer(d.box().defaultResult());
  }
  frame.close();
  while (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
}

// A kept place beyond the frame's edge (a larger screen then): the browse
// opens moved in, wholly inside the frame.
TEST_F(Layout, AWindowKeptBeyondTheFramesEdgeOpensInsideIt) {
  const std::pair<const char*, const char*> kept[] = {
      {"XPos", "2000"}, {"YPos", "1500"}, {"Width", "400"}, {"Height", "248"}};
  for (const auto& [key, value] : kept) ASSERT_TRUE(rt::putIni("EditLangFile", key, value, zlta::kIniFile));
  rt::TestDriver d;
  if (!start(d)) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  auto frame = d.window("P1$APPFRAME");
  auto w = d.window("Browse Language File");
  onScreen([&] {
    QWidget* win = shown("Browse Language File");
    auto* sub = qobject_cast<QMdiSubWindow*>(win);
    ASSERT_TRUE(sub);
    const QRect room(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    const QSize least = sub->minimumSize();
    // Wholly inside, unless its smallest size is larger than the frame: then at its left or top edge.
    EXPECT_TRUE(room.contains(sub->geometry()) ||
                ((least.width() > room.width() ? sub->x() == 0 : sub->geometry().right() <= room.right()) &&
                 (least.height() > room.height() ? sub->y() == 0 : sub->geometry().bottom() <= room.bottom())))
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height() << " in " << room.width() << "x"
        << room.height();
  });
  w.press(B::CANCELBUTTON);
  frame.close();
  while (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
}

// The frame's toolbar shows icons (its buttons have no text of their own)
// and fits a frame 1280 pixels wide: nothing goes into the overflow menu.
TEST_F(Layout, TheToolbarShowsIconsAndFitsAFrame1280PixelsWide) {
  rt::TestDriver d;
  if (!start(d)) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  auto frame = d.window("P1$APPFRAME");
  onScreen([&] {
    QWidget* main = shown(QString::fromStdString(frame.title()));
    ASSERT_TRUE(main);
    auto* bar = main->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    int tools = 0;
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      ++tools;
      EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
    }
    EXPECT_EQ(tools, 10);
    EXPECT_LE(bar->sizeHint().width(), 1280);
    main->resize(1280, main->height());
    QApplication::processEvents();
    auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(!more || !more->isVisible());
  });
  d.window("Browse Language File").press(B::CANCELBUTTON);
  frame.close();
  while (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
}

}  // namespace
