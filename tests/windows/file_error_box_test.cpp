// zlsm's "File Error" box as `zlsm run --dictionary D PRO:GrpTo 3 1 fra ""`
// shows it: the first thing on the screen (no window opened before it), with
// the exclamation icon the runtime's icon lookup gives (the icon theme's
// dialog-warning), never the toolkit's generic one or none. With
// ZL_SCREENSHOTS set, a picture of the box is written there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/icons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "strman/data/globals.h"
#include "strman/host/procedures.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

QMessageBox* shownBox() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible()) return b;
  return nullptr;
}

TEST(FileErrorBox, GrpToWithoutATargetPathShowsTheExclamationIcon) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  const zlsm::ExportedProcedure* grpTo = zlsm::FindProcedure("PRO:GrpTo");
  ASSERT_TRUE(grpTo);
  const std::string dictionary = zlsm.scratch.file("lang/words.ldf");
  bool called = false;
  std::string error;
  // What `zlsm run --dictionary words.ldf PRO:GrpTo 3 1 fra ""` runs.
  d.start([&] {
    zl::G_DCT = dictionary;
    called = zlsm::CallProcedure(*grpTo, {"3", "1", "fra", ""}, error);
  });
  ASSERT_TRUE(d.boxOpen()) << "no box; " << error;
  ASSERT_EQ(d.box().caption.value_or(""), "File Error");
  EXPECT_EQ(d.box().text, "Target file path omitted");
  EXPECT_TRUE(d.windowTitles().empty()) << "the box is the first thing shown";
  p.gui([&] {
    QMessageBox* box = shownBox();
    ASSERT_TRUE(box) << "the box is not on the screen";
    const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    const QImage shown = box->iconPixmap().toImage();
    ASSERT_FALSE(shown.isNull()) << "the box shows no icon";
    const QIcon looked = rt::qt::iconFor("ICON:Exclamation");
    ASSERT_FALSE(looked.isNull()) << "the icon lookup has no exclamation";
    EXPECT_EQ(shown, looked.pixmap(QSize(size, size), box->devicePixelRatio()).toImage())
        << "the box does not show the icon lookup's exclamation";
    const QIcon theme = QIcon::fromTheme("dialog-warning");
    ASSERT_FALSE(theme.isNull()) << "no theme has dialog-warning";
    EXPECT_EQ(shown, theme.pixmap(QSize(size, size), box->devicePixelRatio()).toImage())
        << "the box does not show the theme's exclamation";
    if (const char* dir = std::getenv("ZL_SCREENSHOTS"); dir && *dir) {
      std::filesystem::create_directories(dir);
      const std::string file = (std::filesystem::path(dir) / "zlsm-file-error-box.png").string();
      EXPECT_TRUE(box->grab().save(QString::fromStdString(file))) << file;
    }
  });
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(called) << error;
}

}  // namespace
}  // namespace zlwin
