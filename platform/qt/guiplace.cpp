// Placing a window: its first size and place, keeping it inside its frame
// or the screen, tiling and cascading the frame's windows, and telling the
// program where the user put it.
#include "platform/qt/guiwindow.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qt/gui.h"
#include "platform/qt/guishared.h"
#include "platform/ui/user.h"

namespace rt::qt {

namespace {

// A window in `room` (a frame's inside, or the screen): as large as it may
// be there, and moved in as far as it must. Sizes and places are the
// window's outside (its frame and caption included).
QRect fitted(QRect g, QSize least, const QRect& room) {
  g.setSize(g.size().boundedTo(room.size()).expandedTo(least));
  if (g.right() > room.right()) g.moveRight(room.right());
  if (g.bottom() > room.bottom()) g.moveBottom(room.bottom());
  if (g.left() < room.left()) g.moveLeft(room.left());
  if (g.top() < room.top()) g.moveTop(room.top());
  return g;
}

// A window of its own whose controls need more room than the screen has (a
// form made for a larger screen): its controls scroll inside a window that
// fits, so every one of them can still be reached. The focus brings the
// control that takes it into view, whether a key or the program moved it.
// Returns the room its scroll bars add (invalid when nothing scrolls).
QSize scrollWhenTooLarge(QWidget* top, QWidget* content, const QRect& avail) {
  QLayout* box = content && content->parentWidget() ? content->parentWidget()->layout() : nullptr;
  if (!box) return {};
  for (QWidget* c : top->findChildren<QWidget*>()) c->updateGeometry();
  // A desktop's caption and frame lie outside the window's own size.
  const int caption = top->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, top);
  const int edge = 2 * top->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, top);
  const QSize room = avail.size() - QSize(edge, caption + edge);
  const QSize least = top->minimumSizeHint().expandedTo(top->minimumSize());
  if (least.width() <= room.width() && least.height() <= room.height()) return {};
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  delete box->replaceWidget(content, scroll);
  scroll->setWidget(content);
  QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, content](QWidget*, QWidget* now) {
    if (now && content->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
  });
  // Room for the scroll bars beside and below, so only the direction that
  // does not fit scrolls.
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
  return QSize(least.height() > room.height() ? bar : 0, least.width() > room.width() ? bar : 0);
}

}  // namespace

int titleWidth(const QWidget* w, const QString& title) {
  QFont f = QApplication::font("QMdiSubWindowTitleBar");
  f.setBold(true);
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.15);
  const int bar = std::max(24, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w));
  return QFontMetrics(f).horizontalAdvance(plain(title)) + 4 * bar + 24;
}

void GuiWindow::fitTitle() {
  if (!top_ || isFrame() || (top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
  const QRect area = room();
  const int titled = std::min(titleWidth(top_, top_->windowTitle()), area.width() * 95 / 100);
  const int outside = top_->frameGeometry().width(), edges = outside - top_->width();
  if (mdiChild_ && top_->minimumWidth() < titled) top_->setMinimumWidth(titled);
  if (outside >= titled) return;
  top_->resize(titled - std::max(0, edges), top_->height());
  keepInside();
}

QSize GuiWindow::edges() const {
  if (!mdiChild_ || !top_) return QSize(0, 0);
  auto* sub = static_cast<QMdiSubWindow*>(top_.data());
  if (sub->isVisible() && sub->widget() && sub->widget()->isVisible()) {
    const QSize d = sub->size() - sub->widget()->size();
    if (d.width() >= 0 && d.height() >= 0) return d;
  }
  const int edge = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
  const int caption = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
  return QSize(2 * edge, caption + edge);
}

QRect GuiWindow::room() const {
  if (mdiChild_ && gui_->mdiArea()) return QRect(QPoint(0, 0), gui_->mdiArea()->viewport()->size());
  QScreen* screen = top_ && top_->screen() ? top_->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void GuiWindow::keepInside() {
  if (!top_ || isFrame() || (top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
  // A window that does not fit keeps at least its smallest size; the frame
  // scrolls to what then lies beyond.
  const QRect outside = top_->frameGeometry();
  const QSize edges = outside.size() - top_->size();
  const QRect g = fitted(outside, top_->minimumSizeHint().expandedTo(top_->minimumSize()) + edges, room());
  if (g.size() != outside.size()) top_->resize(g.size() - edges);
  if (g.topLeft() != outside.topLeft()) top_->move(g.topLeft());
}

void GuiWindow::arrange(bool tile) {
  if (!mdi_) return;
  std::vector<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::StackingOrder))
    if (sub->isVisible() && !sub->isMinimized()) subs.push_back(sub);
  if (subs.empty()) return;
  const QRect room(QPoint(0, 0), mdi_->viewport()->size());
  for (QMdiSubWindow* sub : subs)
    if (sub->isMaximized()) sub->showNormal();
  const int n = static_cast<int>(subs.size());
  if (tile) {
    // The grid nearest to square in which every window fits at its smallest
    // size; with none, the windows are cascaded instead (never cut off).
    int best = 0, bestSkew = 0;
    for (int columns = 1; columns <= n; ++columns) {
      const int rows = (n + columns - 1) / columns;
      const QSize cell(room.width() / columns, room.height() / rows);
      bool fits = true;
      for (QMdiSubWindow* sub : subs) {
        QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
        fits = fits && least.width() <= cell.width() && least.height() <= cell.height();
      }
      const int skew = std::abs(columns - rows);
      if (fits && (!best || skew < bestSkew)) best = columns, bestSkew = skew;
    }
    if (best) {
      const int columns = best, rows = (n + columns - 1) / columns;
      for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        const int x0 = room.width() * col / columns, x1 = room.width() * (col + 1) / columns;
        const int y0 = room.height() * row / rows, y1 = room.height() * (row + 1) / rows;
        subs[static_cast<std::size_t>(i)]->setGeometry(x0, y0, x1 - x0, y1 - y0);
      }
      return;
    }
  }
  // Cascade: each window one caption lower and to the right, as large as
  // it was but no larger than the room left below and beside it.
  const int step = std::max(20, subs.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.front()));
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = subs[static_cast<std::size_t>(i)];
    const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    QRect g(QPoint(step * i, step * i), sub->size());
    if (g.right() > room.right()) g.setRight(room.right());
    if (g.bottom() > room.bottom()) g.setBottom(room.bottom());
    sub->setGeometry(fitted(g, least, room));
  }
}

void GuiWindow::applyPlace(const ControlShot& c, const ControlShot& old, QWidget* w) {
  // The program moved or sized a control that has its own place (its
  // window's resizer, as the window grows): the widget follows.
  const int props[] = {prop::Xpos, prop::Ypos, prop::Width, prop::Height};
  if (std::all_of(std::begin(props), std::end(props), [&](int p) { return c.prop(p) == old.prop(p); })) return;
  const QSize hint = w->sizeHint();
  auto px = [](const std::string& v, double unit) { return static_cast<int>(std::lround(number(v) * unit)); };
  const int x = px(c.prop(prop::Xpos), unitX_), y = px(c.prop(prop::Ypos), unitY_);
  const int wd = c.prop(prop::Width).empty() ? hint.width() : px(c.prop(prop::Width), unitX_);
  const int ht = c.prop(prop::Height).empty() ? hint.height() : px(c.prop(prop::Height), unitY_);
  w->setGeometry(x, y, std::max(wd, 0), std::max(ht, 0));
}

void GuiWindow::firstPlace() {
  applying_ = true;
  QWidget* w = top_;
  QRect avail =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // The size the window asks for, taken before its controls may go into a
  // scroll area (whose own hint is small). A frame's windows have the
  // frame's scroll bars; the frame is sized to the screen.
  const QSize whole = w->sizeHint();
  const QSize bars = isFrame() || mdiChild_ ? QSize() : scrollWhenTooLarge(w, content_, avail);
  QSize size;
  int wd = number(shot_.prop(prop::Width)), ht = number(shot_.prop(prop::Height));
  if (wd > 0 && ht > 0) {
    size = QSize(static_cast<int>(std::lround(wd * unitX_)), static_cast<int>(std::lround(ht * unitY_))) + edges();
  } else if (isFrame()) {
    // Three quarters of a large screen; on a small one enough for its
    // windows side by side (a browse and its form), as much as there is.
    size = QSize(avail.width() * 3 / 4, avail.height() * 3 / 4)
               .expandedTo(QSize(1000, 700).boundedTo(avail.size() * 0.95));
  } else {
    size = whole;
  }
  if (bars.isValid()) size += bars;
  // The layouts keep the hints their widgets had when added, from before the
  // captions were set: nothing is shown yet to refresh them.
  for (QWidget* c : w->findChildren<QWidget*>()) c->updateGeometry();
  QSize least = w->minimumSizeHint();
  if (mdiChild_) {
    // A child's own hints leave out its contents until it is first shown:
    // the contents' hints and the child's frame and caption.
    QWidget* inner = static_cast<QMdiSubWindow*>(w)->widget();
    const QSize frame = edges();
    least = inner->minimumSizeHint().expandedTo(inner->minimumSize()) + frame;
    if (!(wd > 0 && ht > 0)) size = inner->sizeHint() + frame;
    w->setMinimumSize(least);
  }
  if (!isFrame()) {
    // The title is read whole, not cut in its middle: room for it and the
    // caption's buttons (the frame's own, or the desktop's for a window of
    // its own, which are about as wide).
    const int titled = titleWidth(w, w->windowTitle());
    if (mdiChild_) {
      least.setWidth(std::max(least.width(), titled));
      w->setMinimumSize(least);
    }
    size.setWidth(std::max(size.width(), titled));
  }
  QSize area = mdiChild_ && gui_->mdiArea() ? gui_->mdiArea()->viewport()->size() : avail.size();
  size = size.expandedTo(least).boundedTo(area * 0.95).expandedTo(QSize(160, 80));
  w->resize(size);
  if (!shot_.prop(prop::Xpos).empty() && !shot_.prop(prop::Ypos).empty() && !neverPlaced(shot_)) {
    w->move(static_cast<int>(std::lround(number(shot_.prop(prop::Xpos)) * unitX_)),
            static_cast<int>(std::lround(number(shot_.prop(prop::Ypos)) * unitY_)));
  } else if (!mdiChild_) {
    QWidget* over = gui_->frame() && !isFrame() ? static_cast<QWidget*>(gui_->frame()) : nullptr;
    QRect around = over ? over->geometry() : avail;
    w->move(around.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  known_ = QRect(number(shot_.prop(prop::Xpos)), number(shot_.prop(prop::Ypos)), wd, ht);
  w->show();
  if (mdiChild_) static_cast<QMdiSubWindow*>(w)->widget()->show();
  keepInside();
  applying_ = false;
  // Moves and resizes made while the window comes up are not the user's.
  QTimer::singleShot(300, placeTimer_, [this] {
    placedOnce_ = true;
    if (top_) {
      QRect g(top_->pos(), top_->size() - edges());
      int x = static_cast<int>(std::lround(g.x() / unitX_)), y = static_cast<int>(std::lround(g.y() / unitY_));
      int wdu = static_cast<int>(std::lround(g.width() / unitX_)),
          hdu = static_cast<int>(std::lround(g.height() / unitY_));
      // What the model has stays what we know, so the program's own places are not echoed.
      if (known_.width() <= 0) known_ = QRect(x, y, wdu, hdu);
    }
  });
}

void GuiWindow::reportPlace() {
  if (!top_) return;
  const QRect g(top_->pos(), top_->size() - edges());
  auto du = [](int px, double unit) { return static_cast<int>(std::lround(px / unit)); };
  const QRect d(du(g.x(), unitX_), du(g.y(), unitY_), du(g.width(), unitX_), du(g.height(), unitY_));
  if (d == known_) return;
  known_ = d;
  act([d](Window& w) { user::placed(w, d.x(), d.y(), d.width(), d.height()); }, false);
}

void GuiWindow::placeByUser(const QRect& dlu) {
  if (!top_) return;
  auto px = [](int du, double unit) { return static_cast<int>(std::lround(du * unit)); };
  placeTimer_->stop();
  top_->move(px(dlu.x(), unitX_), px(dlu.y(), unitY_));
  top_->resize(QSize(px(dlu.width(), unitX_), px(dlu.height(), unitY_)) + edges());
  placedOnce_ = true;
  placeTimer_->stop();  // the move and resize events of this very place
  reportPlace();
}

void GuiWindow::userPlaced() {
  if (applying_ || !placedOnce_) return;
  placeTimer_->start();
}

}  // namespace rt::qt
