// What the editor's long operations share: the progress window "Progress
// Display" (resource zlta) that the language file's read, write and print,
// the dictionary print and the synchronisation show, and a print job that
// sends a report to the output a caller set, else to a file in the working
// directory (a PDF, or text where the program cannot print on paper or the
// print settings ask for text).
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
  // The bar shows `value` (the caller decides when others get a turn).
  void moveTo(long value);

 private:
  std::unique_ptr<rt::Window> w_;
  long count_ = 0;
};

class PrintJob {
 public:
  // `out` is where the report goes; without one it goes to the file `name`
  // (".pdf" or ".txt" added) in the working directory, titled `title`.
  PrintJob(rt::ReportOutput* out, const std::string& name, const std::string& title);
  rt::ReportOutput& output() { return out_ ? *out_ : static_cast<rt::ReportOutput&>(*file_); }
  // After the report closed: false when its file could not be written.
  bool finish() const { return out_ || file_->ok(); }
  // The file written (blank when printed to the caller's output or a printer).
  std::string file() const { return file_ ? file_->file() : std::string(); }
  // After a failed finish(): why, as " (it is a FIFO (a named pipe))", for
  // the box that names the file; empty when nothing more is known.
  std::string cause() const { return file_ && !file_->why().empty() ? " (" + file_->why() + ")" : std::string(); }
  // After finish() succeeded: the frame's status bar names the file written
  // in full, so that the person learns where the print went.
  void showWhere() const;

 private:
  rt::ReportOutput* out_;
  std::unique_ptr<rt::ReportFile> file_;
};

}  // namespace zlta
