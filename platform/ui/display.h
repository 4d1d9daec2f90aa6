// The display interface between the window model and whatever renders it, and
// the headless display that renders nothing.
//
// The model tells the display when a window opens, closes or changes; the
// display shows the boxes and dialogs and gives back the user's reply. The
// headless display answers boxes from scripted replies, or, when a test
// driver is attached and the box comes from a runtime thread, keeps the box
// open until the driver answers it; otherwise it takes the default answer.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialogs.h"

namespace rt {

class Window;

class Display {
 public:
  virtual ~Display() = default;
  virtual void opened(Window&) {}
  virtual void closed(Window&) {}
  virtual void changed(Window&, int /*feq*/, int /*property*/, int /*index*/) {}
  // Shows a box or dialog and returns when the user has answered it.
  virtual DialogReply show(const DialogRequest& request) = 0;
  // True when the display itself feeds user events into the runtime (a real
  // screen); an ACCEPT that waits with nothing able to wake it is then no error.
  virtual bool feedsEvents() const { return false; }
  virtual void beep(int /*sound*/) {}
  virtual void help(const std::string& /*file*/, const std::string& /*keyword*/) {}
  virtual void cursorChanged(const std::string& /*cursor*/) {}
  // Width of a text in report units (thousandths of an inch): the installed
  // TextMeasure when there is one, else the headless measure: every character half as wide as the font is high (size 10
  // when not given), bold (style 700 and up) a tenth wider.
  virtual long textWidth(const std::string& text, const std::string& fontName, int fontSize, int fontStyle) const;

  // The baton is about to change hands (or a long run has gone on for a
  // while): the only moment a display may read the model, list contents
  // included, to bring what it shows up to date. Called by the baton holder.
  virtual void handOver() {}
  // A display with an event loop of its own (a real screen) runs it on the
  // thread that calls runProgram, while the program runs on runtime threads
  // of their own: exec() returns once quit() has been called (from any
  // thread) or the loop ended by itself.
  virtual bool runsLoop() const { return false; }
  virtual void exec() {}
  virtual void quit() {}
};

// Measures a text in report units in the font it prints with. A library with
// real fonts (the Qt one) installs it; Display::textWidth then uses it in
// place of the headless formula. nullptr restores the formula.
using TextMeasure = long (*)(const std::string& text, const std::string& fontName, int fontSize, int fontStyle);
void setTextMeasure(TextMeasure measure);

// The display in force (a HeadlessDisplay unless another was installed).
Display& display();
// nullptr restores a fresh headless display.
void setDisplay(std::shared_ptr<Display> d);

// A look at each reply a box waiting for the user gets, before its program
// has it: true holds the reply back and the box is shown again, as fresh as
// when it opened, still waiting. Called with the runtime's scheduler locked:
// it must not call back into the runtime. One tap at a time; an empty one
// removes it. For tools that try every key of one box a program shows (the
// screen sweep of the tests).
using BoxTap = std::function<bool(const DialogRequest& box, const DialogReply& reply)>;
void setBoxTap(BoxTap tap);

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay() = default;
  DialogReply show(const DialogRequest& request) override;

  // The reply the next box or dialog of this kind gets without waiting.
  void script(DialogRequest::Kind kind, DialogReply reply);
  // Every box and dialog shown so far, oldest first (none when the display
  // keeps no records).
  std::vector<DialogRequest> shown() const;
  // Boxes held open for a driver to answer, oldest first.
  std::vector<DialogRequest> waiting() const;
  // Answers the oldest box held open (false when none).
  bool answer(const DialogReply& reply);
  // While interactive, boxes from runtime threads wait for answer().
  void setInteractive(bool on);

  void beep(int sound) override;
  void help(const std::string& file, const std::string& keyword) override;
  std::vector<int> beeps() const;
  // The last HELP request: file and keyword.
  std::pair<std::string, std::string> lastHelp() const;

 protected:
  // `keepsRecords`: whether shown(), beeps() and lastHelp() remember what
  // they report. Only tests read them; a desktop session keeps none, or a
  // long one would pile them up without end.
  explicit HeadlessDisplay(bool keepsRecords) : keepsRecords_(keepsRecords) {}
  // A box has come to wait for its answer (`id` names it) and has stopped
  // waiting (answered, or its thread ended). Both with the scheduler's lock held.
  virtual void presented(int /*id*/, const DialogRequest&) {}
  virtual void withdrawn(int /*id*/) {}
  // Answers the box `id` (false when it no longer waits).
  bool answerBox(int id, const DialogReply& reply);
  // A halt box waits for its answer too (a real screen), not only other boxes.
  bool haltWaits_ = false;

 private:
  struct Pending {
    int id = 0;
    DialogRequest request;
    bool answered = false;
    DialogReply reply;
  };
  const bool keepsRecords_ = true;
  std::map<int, std::deque<DialogReply>> scripts_;
  std::vector<DialogRequest> shown_;
  std::deque<Pending> pending_;
  int nextId_ = 1;
  bool interactive_ = false;
  std::vector<int> beeps_;
  std::pair<std::string, std::string> help_;
};

// Which display a program runs on: --display=screen|headless on the command
// line, else the setting ZL_DISPLAY, else the screen when DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM is set, else headless.
enum class DisplayKind { Screen, Headless };
struct DisplayChoice {
  DisplayKind kind = DisplayKind::Headless;
  std::string error;  // a --display or ZL_DISPLAY value that is neither
};
// Takes the --display option out of `args` (every occurrence; the last wins).
DisplayChoice chooseDisplay(std::vector<std::string>& args);

// Default answer when nobody answers: Enter on a box (Ignore for STOP), Cancel on a dialog.
DialogReply defaultReply(const DialogRequest& request);

}  // namespace rt
