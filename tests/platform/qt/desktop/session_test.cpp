// A desktop session: the program starts the screen as the desktop programs
// do, shows its boxes on it, and the user at the screen answers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>

#include "platform/qt/screen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/thread.h"

namespace {

// The user: clicks the default button of every box as soon as it is shown.
class BoxAnswerer : public QObject {
 public:
  int answered = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* box = qobject_cast<QMessageBox*>(o)) {
        QPointer<QMessageBox> shown(box);
        QMetaObject::invokeMethod(
            box,
            [this, shown] {
              if (!shown || !shown->isVisible()) return;
              QAbstractButton* b = shown->defaultButton() ? shown->defaultButton() : shown->buttons().value(0);
              if (!b) return;
              QTest::mouseClick(b, Qt::LeftButton);
              ++answered;
            },
            Qt::QueuedConnection);
      }
    return false;
  }
};

TEST(DesktopSession, KeepsNoRecordOfTheBoxesAndBeepsItShows) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "session_test";
  static char* argv[] = {name, nullptr};
  std::string why;
  ASSERT_TRUE(rt::qt::startScreen(argc, argv, "session_test", &why)) << why;
  BoxAnswerer user;
  qApp->installEventFilter(&user);

  constexpr int kBoxes = 50, kBeeps = 2000;
  long lastAnswer = 0;
  int status = rt::runProgram([&] {
    for (int i = 0; i < kBoxes; ++i) lastAnswer = rt::message("Box " + std::to_string(i + 1), std::string("Session"));
    for (int i = 0; i < kBeeps; ++i) rt::beep(i % 3);
    rt::help("session.chm", "Anything");
  });
  qApp->removeEventFilter(&user);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(user.answered, kBoxes);  // every box reached the screen and the user
  EXPECT_EQ(lastAnswer, rt::button::OK);
  auto* screen = dynamic_cast<rt::HeadlessDisplay*>(&rt::display());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->shown().size(), 0u);
  EXPECT_EQ(screen->beeps().size(), 0u);
  EXPECT_EQ(screen->lastHelp().first, "");
}

}  // namespace
