// What the editor's long operations share: the progress window "Progress
// Display" (resource zlta) that the language file's read, write and print,
// the dictionary print and the synchronisation show, and a print job that
// sends a report to the output a caller set, else to a text file in the
// working directory.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/report.h"
#include "platform/ui/window.h"

namespace zlta {

class ProgressWindow {
 public:
  // Opens the window translated, with the translation of `title` and the bar's upper bound `total`.
  ProgressWindow(const std::string& title, long total);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  // One more done: the bar moves, and every 10th step the other threads get a turn.
  void step();

 private:
  std::unique_ptr<rt::Window> w_;
  long count_ = 0;
};

class PrintJob {
 public:
  // `out` is where the report goes; without one it is written as text to
  // "<name>.txt" in the working directory when the job finishes.
  PrintJob(rt::ReportOutput* out, std::string name) : out_(out), name_(std::move(name)) {}
  rt::ReportOutput& output() { return out_ ? *out_ : static_cast<rt::ReportOutput&>(text_); }
  // Writes the text file (when there was no output); false when it could not be written.
  bool finish();

 private:
  rt::ReportOutput* out_;
  std::string name_;
  rt::TextReport text_;
};

}  // namespace zlta
