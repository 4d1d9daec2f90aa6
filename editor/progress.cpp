// The progress window and print jobs (progress.h).
#include "editor/progress.h"

#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta_progress.h"

namespace zlta {

namespace {
constexpr int kProgressBar = zltaprogress::FEQ::PROGRESSVALUE;
}

// The window comes from the module's resource; when it cannot be made, w_ stays null and later
// calls only keep the count, so a long operation runs the same without a window.
ProgressWindow::ProgressWindow(const std::string& title, long total)
    : w_(rt::createWindow(zltaprogress::kModule, zltaprogress::kWindow)) {
  if (!w_) return;
  w_->open();
  program().engine.TRANSLATE(*w_);
  w_->setTitle(program().engine.TRANSLATESTRING(title));
  // The bar runs from 0 to total: with total 250, the 250th step() fills it.
  w_->setProp(kProgressBar, rt::prop::RangeHigh, total);
  w_->setProp(kProgressBar, rt::prop::Progress, 0L);
}

ProgressWindow::~ProgressWindow() {
  if (w_) w_->close();
}

void ProgressWindow::step() {
  moveTo(count_ + 1);
  // At counts 10, 20, 30 and so on, other threads get a turn, so reading 25 entries yields twice.
  if (count_ % 10 == 0) rt::yield();
}

void ProgressWindow::moveTo(long value) {
  count_ = value;
  if (w_) {
    w_->setProp(kProgressBar, rt::prop::Progress, count_);
    w_->display(kProgressBar);
  }
}

PrintJob::PrintJob(rt::ReportOutput* out, const std::string& name, const std::string& title) : out_(out) {
  // A caller's output means no file is made: file() is then blank and finish() is true.
  if (out_) return;
  // A blank work folder falls back to the current directory.
  const std::string dir = rt::clip(G().WORKDIR).empty() ? rt::currentPath() : rt::clip(G().WORKDIR);
  file_ = std::make_unique<rt::ReportFile>(rt::toOsPathIn(rt::toOsPath(rt::FileName(dir)), rt::FileName(name)).str(),
                                           std::string(kProgramTitle) + ": " + title);
}

void PrintJob::showWhere() const {
  const std::string written = file();
  // Nothing is shown for a caller's output or for a file that could not be written.
  if (written.empty() || !finish()) return;
  if (rt::Window* frame = rt::frame())
    frame->setProp(0, rt::prop::StatusText,
                   program().engine.TRANSLATESTRING("Printed to:") + " " + rt::fromUtf8(written), 1);
}

}  // namespace zlta
