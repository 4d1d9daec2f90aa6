// Tests that build Qt widgets themselves need a QApplication: one on the
// offscreen platform for the test's length, unless the process has an
// application already.
#pragma once

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <memory>

namespace zltest {

struct Widgets {
  std::unique_ptr<QApplication> own;
  bool ready = false;
  Widgets() {
    if (QCoreApplication::instance()) {
      ready = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
      return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char arg0[] = "test";
    static char* argv[] = {arg0, nullptr};
    own = std::make_unique<QApplication>(argc, argv);
    ready = true;
  }
};

}  // namespace zltest
