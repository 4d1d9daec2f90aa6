// A window on the screen: what it is made of and what it hands out. Its
// roles are in files of their own: building its widgets (guibuild.cpp),
// laying them out (guilayout.cpp), keeping them up to date
// (guiupdate.cpp), placing the window (guiplace.cpp) and the user's input
// (guiinput.cpp); each kind of control is in controlkinds.cpp.
#include "platform/qt/guiwindow.h"

#include <QAction>
#include <QMdiArea>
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
  if (!top_ || top_->isEnabled() == on) return;
  if (!on) {
    // The control with the keyboard lets it go first: a widget disabled
    // with the keyboard passes it to the next one in its window's chain,
    // which for an MDI child is a control of another child (that child
    // would come to the front, drawn active under the form), and for any
    // window would be remembered as the control the person left.
    QWidget* f = top_->window()->focusWidget();
    if (f && (f == top_ || top_->isAncestorOf(f))) {
      lastFocus_ = f;
      // An MDI child's frame keeps its keyboard on its MDI area (on no
      // child): made active again by a click, the frame would otherwise
      // give it to its first control that takes it, a control of another
      // child, which would come to the front under the pointer and take
      // the click meant for the child the person sees there.
      if (QMdiArea* area = mdiChild_ ? gui_->mdiArea() : nullptr)
        area->setFocus(Qt::OtherFocusReason);
      else
        f->clearFocus();
    }
  }
  top_->setEnabled(on);
}

}  // namespace rt::qt
