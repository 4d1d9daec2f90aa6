// A window on the screen: what it is made of and what it hands out. Its
// roles are in files of their own: building its widgets (guibuild.cpp),
// laying them out (guilayout.cpp), keeping them up to date
// (guiupdate.cpp), placing the window (guiplace.cpp) and the user's input
// (guiinput.cpp); each kind of control is in controlkinds.cpp.
#include "platform/qt/guiwindow.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "platform/qt/guishared.h"

namespace rt::qt {

GuiWindow::GuiWindow(Gui* gui, const WindowShot& shot) : gui_(gui), shot_(shot) {
  placeTimer_ = new QTimer;
  placeTimer_->setSingleShot(true);
  placeTimer_->setInterval(150);
  QObject::connect(placeTimer_, &QTimer::timeout, [this] {
    if (placedOnce_) reportPlace();
  });
}

void GuiWindow::open() {
  build();
  applyWindow(nullptr);
  for (const auto& c : shot_.controls) applyControl(c, nullptr);
  firstPlace();
  placeEditors();
  followFocus(nullptr);
}

GuiWindow::~GuiWindow() {
  delete placeTimer_;
  if (top_) {
    top_->removeEventFilter(filter_);
    delete top_;
  }
  delete filter_;
}

QWidget* GuiWindow::widget(int feq) const {
  auto it = widgets_.find(feq);
  return it == widgets_.end() ? nullptr : it->second.data();
}

QAction* GuiWindow::action(int feq) const {
  auto it = actions_.find(feq);
  return it == actions_.end() ? nullptr : it->second.data();
}

QMenu* GuiWindow::menu(int feq) const {
  auto it = menus_.find(feq);
  return it == menus_.end() ? nullptr : it->second.data();
}

void GuiWindow::setUsable(bool on) {
  if (top_ && top_->isEnabled() != on) top_->setEnabled(on);
}

}  // namespace rt::qt
