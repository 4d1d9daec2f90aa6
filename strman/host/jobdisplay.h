// The display of zlsm's batch jobs. Nobody sits at a window: the questions a
// job's procedures ask are answered from what the command line said (by the
// box's caption), a file dialog gets the file the command named, and every
// other box is a problem the job met: its text goes to standard error
// ("zlsm: caption: text"), it counts as a failure, and it is answered with
// Cancel where it offers one (so a Retry loop ends), else its default.
//
// While stderr is a terminal, a progress window's percentage is shown as one
// line on stderr ("label: 42% Completed"), rewritten in place and cleared
// when the window closes; otherwise nothing is shown.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ui/display.h"

namespace zlsm {

class JobDisplay : public rt::HeadlessDisplay {
 public:
  explicit JobDisplay(std::string label);
  ~JobDisplay() override;

  // The button that answers boxes captioned `caption`.
  void answer(const std::string& caption, long button) { answers_[caption] = button; }
  // The file the next file dialog completes with (a runtime name).
  void answerFileDialog(const std::string& file);
  // Boxes captioned `caption` are warnings about one item of the job, which
  // goes on: shown on standard error (with what `about` names, the item)
  // and counted apart, never as a problem.
  void warnOn(const std::string& caption, std::function<std::string()> about) { warnings_[caption] = std::move(about); }
  int warnings() const { return warned_; }
  // Boxes name the file a job works on by `shown` (the target the user
  // gave) instead of `runtimeName` (the scratch file standing for it).
  void nameAs(const std::string& runtimeName, const std::string& shown) { names_[runtimeName] = shown; }
  // Boxes shown that were not answered from the command line.
  int problems() const { return problems_; }

  rt::DialogReply show(const rt::DialogRequest& request) override;
  void changed(rt::Window& w, int feq, int property, int index) override;
  void closed(rt::Window& w) override;

 private:
  void clearLine();
  std::string label_;
  std::map<std::string, long> answers_;
  std::map<std::string, std::function<std::string()>> warnings_;
  std::map<std::string, std::string> names_;
  int problems_ = 0;
  int warned_ = 0;
  bool terminal_ = false;
  std::string shown_;  // the progress line on the terminal now
};

}  // namespace zlsm
