// WindowResizeClass: moves and sizes a window's controls when the window is
// resized (EVENT:Sized), each by its strategy, and keeps the window from
// getting smaller than a minimum size.
//
// A position strategy has one byte per axis (x in the low byte, y in the
// high byte):
//   0  scale with the window       1  stay centred
//   2  keep the distance to the right (bottom) edge
//   3  keep the distance to the left (top) edge
// so 0x303 pins a control to the top left and 0x202 to the bottom right.
// A size strategy is a sum of flags: 1 width fixed, 2 height fixed, 4 width
// grows by what the window grows, 8 height grows likewise; a dimension with
// no flag scales with the window. The window-wide strategy (Init) applies to
// every control without its own.
#pragma once

#include <map>

#include "platform/classlib/windowcomponent.h"

namespace rt {
class Window;
}

namespace cl {

namespace Resize {
constexpr int Scale = 0, Centre = 1, FixFar = 2, FixNear = 3;
constexpr int PinTopLeft = 0x303, PinBottomRight = 0x202;
constexpr int LockWidth = 1, LockHeight = 2, GrowWidth = 4, GrowHeight = 8;
constexpr int LockSize = 3, GrowBoth = 12;
}  // namespace Resize

class WindowResizeClass : public WindowComponent {
 public:
  // Remembers the window's and every control's current place as the design
  // place. With `minimumSize`, the design size becomes the window's minimum.
  virtual void Init(rt::Window& w, int positionStrategy = Resize::Scale, int sizeStrategy = Resize::Scale,
                    bool minimumSize = true);
  void Kill() override;
  virtual void SetStrategy(int feq, int positionStrategy, int sizeStrategy);
  // The window's minimum size (0 = none).
  void SetMinimumSize(int width, int height);
  // Places every control for the window's current size.
  virtual void Resize();
  int TakeEvent() override;

 private:
  struct Place {
    long long x = 0, y = 0, w = 0, h = 0;
  };
  rt::Window* win_ = nullptr;
  Place design_;
  std::map<int, Place> controls_;
  std::map<int, std::pair<int, int>> strategies_;
  int position_ = 0, size_ = 0;
  int minW_ = 0, minH_ = 0;
};

}  // namespace cl
