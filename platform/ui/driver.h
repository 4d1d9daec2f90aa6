// The test driver: plays the user of a program that runs on runtime threads,
// from the test's own thread, on the headless display and a fake clock.
//
//   rt::TestDriver d;
//   d.start([] { EditEntry(); });          // runtime thread 1
//   auto w = d.window("Edit Entry");       // waits until the program waits for the user
//   w.type(FEQ::NAME, "Smith");            // shows the text, sets the USE variable, EVENT:Accepted
//   w.press("&OK");                        // EVENT:Accepted of the button
//   EXPECT_EQ(d.box().text, "Saved.");     // the message box the program now shows
//   d.answer(rt::button::OK);
//   EXPECT_TRUE(d.finished());
//
// Every call first lets the program run until every runtime thread waits for
// the user (inside ACCEPT or a box) or has ended, then acts while holding the
// baton, then lets the program run again: actions are synchronous, and no
// test ever sleeps. A program that throws, or that does not come to rest
// within ten seconds of real time (forty in a build with AddressSanitizer),
// makes the next driver call throw.
// HALT inside the program ends its threads; halted() then gives the code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/window.h"

namespace rt {

class TestDriver;

// A real screen the driver plays the user on, instead of changing the model
// itself: ZL_TEST_DISPLAY=qt uses the one the Qt display registers. After
// each step the driver has every open window compared with its widgets.
class DriverScreen {
 public:
  enum class Op { Type, Press, Check, Radio, SelectRow, DoubleClick, ClickCell, Header, Key, Tab, Close, Place };
  struct Input {
    Op op = Op::Press;
    int feq = 0;
    std::string text;
    int a = 0, b = 0;  // row and column, key code, tab; a window's place: x, y
    int c = 0, d = 0;  // a window's place: width, height; a click's mouse button
    bool on = false;
  };
  virtual ~DriverScreen() = default;
  // The display the driver installs (it keeps the boxes shown, scripted replies and beeps).
  virtual std::shared_ptr<HeadlessDisplay> display() = 0;
  // Does the input on the window's widgets and returns once it is on its
  // way; throws when the widget is not there to take it.
  virtual void input(Window& w, const Input& in) = 0;
  // The error of the last input the program's model refused ("" when none); cleared.
  virtual std::string inputError() = 0;
  // Answers the oldest box or dialog on the screen (false when none is open).
  virtual bool answer(const DialogReply& reply) = 0;
  // With the baton held: "" when every open window's widgets show its model, else what differs.
  virtual std::string verify() = 0;
  // A PNG of the screen (false when it could not be written).
  virtual bool screenshot(const std::string& path) = 0;
  // Opens a menu of the window's menu bar the way a click on it would (0 closes it).
  virtual void openMenu(Window& w, int menuFeq) = 0;
  // The program has ended: every window and box goes.
  virtual void finish() = 0;
};
using DriverScreenFactory = std::function<std::unique_ptr<DriverScreen>()>;
void setDriverScreenFactory(DriverScreenFactory factory);

// An open window of the program, as the user sees it.
class WindowHandle {
 public:
  std::string title() const;
  bool isOpen() const;
  int thread() const;
  // Any property (feq 0 = the window), read or written as the program would.
  std::string get(int feq, int property, int index = 0) const;
  void set(int feq, int property, const std::string& value, int index = 0);
  // What a control shows (an entry's text, a check box's value, an option's chosen value).
  std::string text(int feq) const;
  // A control by its caption ('&' ignored); throws when there is none.
  int feq(const std::string& caption) const;
  bool enabled(int feq) const;
  bool visible(int feq) const;
  int rows(int listFeq) const;
  std::vector<std::string> row(int listFeq, int rowNumber) const;

  // ---- the user ----
  // Types into an entry, text or spin box: it shows the text, its variable takes it, EVENT:Accepted.
  void type(int feq, const std::string& text);
  // A button or menu item: EVENT:Accepted. A check box toggles, a radio is chosen.
  void press(int feq);
  void press(const std::string& caption);
  void choose(const std::string& menuItem) { press(menuItem); }
  void check(int feq, bool on);
  void chooseRadio(int radioFeq);              // its OPTION takes the radio's value; EVENT:Accepted of the option
  void selectRow(int listFeq, int rowNumber);  // EVENT:NewSelection
  // Selects, then EVENT:AlertKey if the button's double click (key::MouseLeft2,
  // MouseRight2, ...) is alerted, else (the left button only) Accepted.
  void doubleClick(int listFeq, int rowNumber, int button = key::MouseLeft);
  // A click on a cell: PROP:Column tells the column, the row is selected
  // (EVENT:NewSelection), then EVENT:AlertKey when the button is alerted.
  void clickCell(int listFeq, int rowNumber, int column, int button = key::MouseLeft);
  // A click on the header of the column shown at place `column`: PROP:Column
  // tells it, EVENT:HeaderPressed with KEYCODE() the button.
  void clickHeader(int listFeq, int column, int button = key::MouseLeft);
  void pressKey(int feq, int keycode);       // EVENT:AlertKey when alerted on the control or window
  void selectTab(int sheetFeq, int tabFeq);  // EVENT:NewSelection of the sheet
  void post(int event, int feq = 0);
  void close();  // EVENT:CloseWindow
  // The user moves and sizes the window (dialog units): its position and
  // size properties take them, EVENT:Sized.
  void place(int x, int y, int width, int height);

  // Runs f(Window&) while holding the baton, for anything not covered above.
  void with(const std::function<void(Window&)>& f);
  // The program's window (to find it on the screen; not for playing the user).
  const Window* window() const { return w_; }

 private:
  friend class TestDriver;
  WindowHandle(TestDriver* d, Window* w, std::string label) : d_(d), w_(w), label_(std::move(label)) {}
  // Runs f on the window: `active` requires it to be the window its thread accepts input for.
  void run(bool active, bool settleAfter, const std::function<void(Window&)>& f) const;
  // A user's input: on the screen when the driver has one, else on the model through `model`.
  void userInput(const DriverScreen::Input& in, const std::function<void(Window&)>& model);
  TestDriver* d_;
  Window* w_;
  std::string label_;
};

class TestDriver {
 public:
  // Installs a fake clock, a fresh headless display that holds boxes open for
  // the driver, and a terminator that turns HALT into the end of the program's
  // threads. The destructor ends whatever still runs and restores all three.
  TestDriver();
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  // Runs `main` as runtime thread 1.
  void start(std::function<void()> main);
  // Lets the program run until it waits for the user or has ended.
  void settle();
  // Every runtime thread has ended.
  bool finished();
  // The code of a HALT that ended the program.
  std::optional<long> halted();

  // ---- windows ----
  // The open window with this title (or resource name); the most recently
  // opened one when several match. Throws, naming the open windows, when none.
  WindowHandle window(const std::string& titleOrName);
  bool hasWindow(const std::string& titleOrName);
  std::vector<std::string> windowTitles();

  // ---- boxes and dialogs ----
  // The box or dialog the program shows now (the oldest, when several threads show one).
  DialogRequest box();
  bool boxOpen();
  void answer(int button);                  // a message box: the button pressed
  void answer(const std::string& caption);  // ... by its caption ('&' ignored); a popup's item
  void chooseFile(const std::string& path);
  void chooseColor(long color);
  void chooseFont(const FontSpec& font);
  void confirm();  // the printer dialog's OK
  void cancel();   // any box or dialog: Cancel
  // Replies given before the box shows (it then returns at once).
  void replyNextMessage(int button);
  void replyNextFileDialog(std::optional<std::string> path);  // nullopt = cancel
  // Every box and dialog shown so far, oldest first.
  std::vector<DialogRequest> shown();

  // ---- time ----
  // Moves the fake clock on, firing each window timer that falls due on the
  // way and letting the program handle it.
  void advanceClock(std::int64_t ms);
  FakeClock& clock() { return *clock_; }
  HeadlessDisplay& headless() { return *display_; }
  // The screen the driver plays the user on (nullptr on the headless display).
  DriverScreen* screen() { return screen_.get(); }
  // A PNG of the screen as the user sees it now; false on the headless display.
  bool screenshot(const std::string& path);

 private:
  friend class WindowHandle;
  void settleLocked(std::unique_lock<std::mutex>& lk);
  void act(const std::function<void()>& f, bool settleAfter = true);
  void reply(const DialogReply& r);
  void verify();
  std::shared_ptr<FakeClock> clock_;
  std::unique_ptr<DriverScreen> screen_;
  std::shared_ptr<HeadlessDisplay> display_;
};

}  // namespace rt
