// The window resizer: control places recomputed from their design places.
#include "platform/classlib/resizer.h"

#include <algorithm>

#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace cl {

void WindowResizeClass::Init(rt::Window& w, int positionStrategy, int sizeStrategy, bool minimumSize) {
  win_ = &w;
  position_ = positionStrategy;
  size_ = sizeStrategy;
  strategies_.clear();
  controls_.clear();
  // Field 0 stands for the window itself; its place is the reference every control is scaled from.
  design_ = {w.propNumber(0, rt::prop::Xpos), w.propNumber(0, rt::prop::Ypos), w.propNumber(0, rt::prop::Width),
             w.propNumber(0, rt::prop::Height)};
  // A control without a place of its own is placed by the screen's layout,
  // which stretches it itself: the resizer leaves it alone.
  for (int feq : w.fieldOrder()) {
    if (w.prop(feq, rt::prop::Xpos).empty() || w.prop(feq, rt::prop::Ypos).empty()) continue;
    controls_[feq] = {w.propNumber(feq, rt::prop::Xpos), w.propNumber(feq, rt::prop::Ypos),
                      w.propNumber(feq, rt::prop::Width), w.propNumber(feq, rt::prop::Height)};
  }
  // The minimum is reset before the optional SetMinimumSize, so a minimum from an earlier Init
  // does not stay in force.
  minW_ = minH_ = 0;
  if (minimumSize) SetMinimumSize(static_cast<int>(design_.w), static_cast<int>(design_.h));
}

void WindowResizeClass::Kill() {
  win_ = nullptr;
  controls_.clear();
  strategies_.clear();
}

void WindowResizeClass::SetStrategy(int feq, int positionStrategy, int sizeStrategy) {
  strategies_[feq] = {positionStrategy, sizeStrategy};
}

// The minimum is always stored. It is passed to the window only once a window is set, and a later
// Init resets it.
void WindowResizeClass::SetMinimumSize(int width, int height) {
  minW_ = width;
  minH_ = height;
  if (win_) {
    win_->setProp(0, rt::prop::MinWidth, static_cast<long long>(width));
    win_->setProp(0, rt::prop::MinHeight, static_cast<long long>(height));
  }
}

namespace {
// One axis: the new start and length of a control.
void axis(long long designWin, long long nowWin, long long& start, long long& len, int pos, bool lock, bool grow) {
  // If both Grow and Lock are set, Grow wins. With neither set the length scales, and the integer
  // division truncates. Example: design width 400, now 500, control x=300 w=80 with Grow: the
  // length is 180. FixFar gives 300+100+(80-180)=300, so the right edge is 480 and stays 20 from
  // the window's edge as in the design (400-380). Scale would give x=300*500/400=375.
  long long delta = nowWin - designWin;
  long long newLen = len;
  if (grow)
    newLen = len + delta;
  else if (!lock && designWin > 0)
    newLen = len * nowWin / designWin;
  newLen = std::max(0LL, newLen);
  long long newStart = start;
  switch (pos) {
    case Resize::FixNear: break;
    case Resize::FixFar: newStart = start + delta + (len - newLen); break;
    case Resize::Centre: newStart = designWin > 0 ? (start + len / 2) * nowWin / designWin - newLen / 2 : start; break;
    default: newStart = designWin > 0 ? start * nowWin / designWin : start; break;
  }
  start = newStart;
  len = newLen;
}
}  // namespace

void WindowResizeClass::Resize() {
  if (!win_) return;
  long long w = win_->propNumber(0, rt::prop::Width), h = win_->propNumber(0, rt::prop::Height);
  // The window never gets smaller than its minimum.
  if (minW_ > 0 && w < minW_) win_->setProp(0, rt::prop::Width, w = minW_);
  if (minH_ > 0 && h < minH_) win_->setProp(0, rt::prop::Height, h = minH_);
  for (const auto& [feq, p] : controls_) {
    // Controls that no longer exist on the window are skipped; their design place is kept.
    if (!win_->has(feq)) continue;
    auto s = strategies_.find(feq);
    int pos = s == strategies_.end() ? position_ : s->second.first;
    int size = s == strategies_.end() ? size_ : s->second.second;
    Place n = p;
    // The position strategy carries x in its low byte and y in the next byte, while the size flags
    // are tested per axis.
    axis(design_.w, w, n.x, n.w, pos & 0xFF, size & Resize::LockWidth, size & Resize::GrowWidth);
    axis(design_.h, h, n.y, n.h, (pos >> 8) & 0xFF, size & Resize::LockHeight, size & Resize::GrowHeight);
    win_->setProp(feq, rt::prop::Xpos, n.x);
    win_->setProp(feq, rt::prop::Ypos, n.y);
    win_->setProp(feq, rt::prop::Width, n.w);
    win_->setProp(feq, rt::prop::Height, n.h);
  }
}

int WindowResizeClass::TakeEvent() {
  // Only events for the window itself (field 0) trigger a relayout; the result is always 0.
  if (rt::field() == 0 && (rt::event() == rt::ev::Sized || rt::event() == rt::ev::Maximized)) Resize();
  return 0;
}

}  // namespace cl
