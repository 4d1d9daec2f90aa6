// What a user does to a window, as changes to the model and the events they
// make. The test driver and a real screen both go through these, so a click
// on the screen and a driver's press make the same events.
//
// Each operation runs while its caller holds the baton, on a window that is
// its thread's active window, and throws std::runtime_error (naming the
// control) when the user could not do it: a control that does not exist, is
// hidden or disabled, or is of the wrong kind.
//
// A real screen feeds its input from its own thread: inputQueued() when the
// input is taken (the program is not at rest while input is on its way), then,
// when the input is applied, takeBaton(), the operation, giveBaton().
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace rt::user {

// Whether the user may act on `w` now: it is its thread's active window, or
// it is open and interruptible under windows of its own thread.
bool mayAct(const Window& w);

// Types into an entry, text, spin or combo: it shows the text, its variable
// takes the value read through its picture, EVENT:Accepted.
void type(Window& w, int feq, const std::string& text);
// A button or menu item: EVENT:Accepted (a check box toggles, a radio is chosen).
void press(Window& w, int feq);
void check(Window& w, int feq, bool on);
void chooseRadio(Window& w, int radioFeq);
void selectRow(Window& w, int listFeq, int rowNumber);  // EVENT:NewSelection
// A click on a list's cell with mouse button `button` (key::MouseLeft,
// MouseRight or MouseCenter): PROP:Column tells the column, the row is
// selected (EVENT:NewSelection; row 0: below the rows, nothing selected),
// then EVENT:AlertKey with the button's code when it is alerted.
void clickCell(Window& w, int listFeq, int rowNumber, int column, int button = key::MouseLeft);
// The second click of a double click: the row is selected, then
// EVENT:AlertKey with the button's double-click code (key::MouseLeft2,
// MouseRight2, MouseCenter2) when it is alerted; else a left double click
// accepts the list (EVENT:Accepted) and the other buttons' make nothing more.
void doubleClick(Window& w, int listFeq, int rowNumber, int button = key::MouseLeft);
// The list's cursor moved by the keyboard (arrows, Page Up/Down, Home/End,
// type-ahead) to `rowNumber` and column `column` (0: unchanged): PROP:Column
// tells the column; a new row is selected as a click selects it
// (EVENT:NewSelection).
void moveTo(Window& w, int listFeq, int rowNumber, int column);
// A key typed into an entry with immediate events (PROP:Imm): the entry
// shows `text` with the caret before character `caret` (1 = the first),
// nothing selected, and EVENT:NewSelection comes with the key's code. The
// variable is not set: the program reads the screen when it wants it.
void keystroke(Window& w, int feq, const std::string& text, int caret, int keycode);
// A click on a region: EVENT:AlertKey when the left button is alerted on it
// or on the window; otherwise EVENT:MouseDown, EVENT:MouseUp and EVENT:Accepted.
void clickRegion(Window& w, int feq);
// The user moved the focus to a control (Tab, a click): no event.
void focus(Window& w, int feq);
// A click on the header of the column shown at place `column` with mouse
// button `button` (key::MouseLeft or key::MouseRight): EVENT:HeaderPressed.
void clickHeader(Window& w, int listFeq, int column, int button);
void pressKey(Window& w, int feq, int keycode);
void selectTab(Window& w, int sheetFeq, int tabFeq);
void close(Window& w);  // EVENT:CloseWindow
// The user moved or resized the window: its position and size properties
// take the new values (dialog units) and EVENT:Sized is posted.
void placed(Window& w, int x, int y, int width, int height);

// The control a user can act on: it exists, is shown and enabled (throws otherwise).
Control& input(Window& w, int feq);

// ---- input from a screen's own thread ----
void inputQueued();
// Waits until nobody holds the baton and takes it. False (without the baton)
// when the program has ended meanwhile.
bool takeBaton();
// Gives the baton back after applying one queued input.
void giveBaton();

}  // namespace rt::user
