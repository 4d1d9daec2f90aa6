// For tests that play a person at the driver's screen with real key and mouse
// events (QTest): the widgets of the program's windows.
#pragma once

#include <functional>

#include "platform/ui/driver.h"

class QWidget;

namespace rt::qt {

// Runs f on the GUI thread of the driver's screen and waits for it; false
// when the driver has no screen.
bool onScreen(TestDriver& d, const std::function<void()>& f);
// Inside onScreen: the widget that shows control `feq` of the window (feq 0:
// the window itself), nullptr when it has none.
QWidget* widgetOf(TestDriver& d, const WindowHandle& w, int feq);
// Inside onScreen: the control of the window that widget `x` belongs to (0
// when none).
int feqOf(TestDriver& d, const WindowHandle& w, const QWidget* x);
// Inside onScreen: the keyboard is where the screen sent it (the window
// given it last is the active one, or a popup menu is open); false while
// the window server has still to make that window active, or while the
// keyboard is on its way back to a window after one went. A person looks
// before typing.
bool keyboardSettled(TestDriver& d);

}  // namespace rt::qt
