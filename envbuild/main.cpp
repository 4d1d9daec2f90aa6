// zlev, the environment builder: runs the program on the runtime's first
// thread, on the screen.
#include "envbuild/frame.h"
#include "platform/qt/screen.h"
#include "platform/ui/thread.h"

namespace {
// The usage text goes to the desktop start-up with the program's name, which takes the command
// line before the runtime runs anything.
const char* const kUsage =
    "usage: zlev [--display=screen|headless]\n"
    "\n"
    "The environment builder: keeps the runtime environment records of each language\n"
    "(month names, button texts, error texts) and writes the environment files. It is a\n"
    "desktop program and needs a screen (DISPLAY or WAYLAND_DISPLAY).\n"
    "\n"
    "--display  screen (the default when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set)\n"
    "           or headless; also the setting ZL_DISPLAY.\n"
    "--help     this text.\n";
}  // namespace

int main(int argc, char** argv) {
  // A status of zero or more from the start-up ends the program at once with that status; only a
  // negative one lets the builder run.
  if (int status = rt::qt::startDesktopProgram(argc, argv, "zlev", kUsage); status >= 0) return status;
  int rc = 0;
  // A non-zero halt status from the runtime wins over the builder's own exit code.
  int halted = rt::runProgram([&rc] { rc = zlev::RunZlev(); });
  return halted != 0 ? halted : rc;
}
