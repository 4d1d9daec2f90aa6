// Icons when a message box is the first thing a program shows: zlta started
// where the working folder its WIN.INI names is gone says so in a box before
// its frame opens. The box shows the runtime's exclamation icon from the icon
// theme, and the frame's toolbar then still shows every button's icon (a box
// first once left the theme without its fallback for the rest of the run, and
// six buttons showed their text). Runs on the screen (qt:, Qt offscreen; in
// CI also under Xvfb, where a desktop theme is named); skipped headless.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMetaObject>
#include <QStyle>
#include <QToolBar>

#include <string>

#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/ini.h"
#include "platform/ui/driver.h"
#include "resources/zlta008_about.h"
#include "tests/support/scratch.h"

namespace {

template <class Fn>
void onScreen(Fn f) {
  QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

QMessageBox* shownBox() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible()) return b;
  return nullptr;
}

TEST(BoxIcons, ABoxBeforeTheFrameShowsItsIconAndLeavesTheToolbarsIcons) {
  zltest::ScratchFolder work("zlicons");
  ASSERT_TRUE(work.ok());
  work.useAsConfig();
  std::filesystem::create_directories(work.path() / "elsewhere");
  work.enter("elsewhere");  // not zlta's folder: the kept one is asked for
  ASSERT_TRUE(rt::putIni("VQ Lintara V5", zlta::kWinIniKey, work.file("gone"), "WIN.INI"));
  zlta::ResetGlobals();
  zlta::RegisterEditorProcedures(zlta::Procedures());
  rt::TestDriver d;
  if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
  d.start([] { zlta::RunZlta(); });
  ASSERT_TRUE(d.boxOpen());
  ASSERT_EQ(d.box().caption.value_or(""), "Invalid Working Directory");
  onScreen([] {
    QMessageBox* box = shownBox();
    ASSERT_TRUE(box);
    const QIcon theme = QIcon::fromTheme("dialog-warning");
    ASSERT_FALSE(theme.isNull()) << "no theme has dialog-warning";
    const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    const QImage want = theme.pixmap(QSize(size, size), box->devicePixelRatio()).toImage();
    EXPECT_EQ(box->iconPixmap().toImage(), want) << "the box does not show the theme's exclamation";
  });
  d.answer(rt::button::OK);
  d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
  auto frame = d.window("P1$APPFRAME");
  onScreen([] {
    QToolBar* bar = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && !bar) bar = t->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    int tools = 0;
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      ++tools;
      EXPECT_FALSE(a->icon().isNull()) << "no icon: " << a->text().toStdString();
    }
    EXPECT_EQ(tools, 10);
  });
  while (d.boxOpen()) d.cancel();
  for (const std::string& t : d.windowTitles())
    if (t != frame.title()) d.window(t).close();
  frame.close();
  while (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
  zlta::ResetGlobals();
}

}  // namespace
