// zlta, the translation editor: runs the program on the runtime's first
// thread, on the screen.
#include "editor/zlta.h"
#include "platform/qt/pdfoutput.h"
#include "platform/qt/screen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/thread.h"

namespace {
const char* const kUsage =
    "usage: zlta [--display=screen|headless]\n"
    "\n"
    "The translation editor: edits the language files and dictionaries of an application's\n"
    "translation. It is a desktop program and needs a screen (DISPLAY or WAYLAND_DISPLAY).\n"
    "\n"
    "--display  screen (the default when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set)\n"
    "           or headless; also the setting ZL_DISPLAY.\n"
    "--help     this text.\n";
}  // namespace

int main(int argc, char** argv) {
  if (int status = rt::qt::startDesktopProgram(argc, argv, "zlta", kUsage); status >= 0) return status;
  int rc = 0;
  zlta::ResetGlobals();
  rt::qt::usePaperReports();  // prints come out as PDF
  // A HALT (the halt box, a fatal error) still runs the shut-down steps; the
  // program then ends through runProgram's return.
  rt::setTerminator([](long) { zlta::ShutDown(); });
  int halted = rt::runProgram([&rc] { rc = zlta::RunZlta(); });
  return halted != 0 ? halted : rc;
}
