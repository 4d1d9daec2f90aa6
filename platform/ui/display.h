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
  // TextMeasure when there is one, else the headless measure: every character half as wide as the font is high (size 10 when
  // not given), bold (style 700 and up) a tenth wider.
  virtual long textWidth(const std::string& text, const std::string& fontName, int fontSize, int fontStyle) const;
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

class HeadlessDisplay : public Display {
 public:
  DialogReply show(const DialogRequest& request) override;

  // The reply the next box or dialog of this kind gets without waiting.
  void script(DialogRequest::Kind kind, DialogReply reply);
  // Every box and dialog shown so far, oldest first.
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

 private:
  struct Pending {
    int id = 0;
    DialogRequest request;
    bool answered = false;
    DialogReply reply;
  };
  std::map<int, std::deque<DialogReply>> scripts_;
  std::vector<DialogRequest> shown_;
  std::deque<Pending> pending_;
  int nextId_ = 1;
  bool interactive_ = false;
  std::vector<int> beeps_;
  std::pair<std::string, std::string> help_;
};

// Default answer when nobody answers: Enter on a box (Ignore for STOP), Cancel on a dialog.
DialogReply defaultReply(const DialogRequest& request);

}  // namespace rt
