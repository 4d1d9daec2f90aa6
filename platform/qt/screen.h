// The real screen: a display on Qt 6 Widgets.
//
// The GUI thread owns QApplication and every widget; the program runs on its
// runtime threads and never waits for the GUI. At each baton hand-over (and
// every 50 ms of a long run) the baton holder copies the open windows and
// posts the copies that changed; the GUI brings its widgets up to date with
// signals blocked, so that no update made by the program comes back as an
// event. The user's input is queued and applied by a thread of the screen
// that takes the baton when it is free, through the same operations the test
// driver uses (platform/ui/user.h). Boxes and dialogs are real Qt dialogs
// shown by the GUI thread while the runtime thread waits with the baton free.
//
// A program's main():
//   rt::DisplayChoice d = rt::chooseDisplay(args);
//   if (d.kind == rt::DisplayKind::Screen && !rt::qt::startScreen(argc, argv, "zlta", &why)) ...
//   rt::runProgram(...);   // runs the GUI loop until the program ends
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt::qt {

// Starts Qt on the calling (main) thread and installs the screen as the
// display. False, with the reason, when no screen can be opened. A screen
// that goes away later ends the process with a one-line message.
bool startScreen(int& argc, char** argv, const std::string& program, std::string* why);

// The start of a desktop program that needs the screen: --help prints
// `usage` and --display chooses the display (see rt::chooseDisplay). Returns
// -1 when the program goes on (on the screen, with `args` the remaining
// arguments; without `args`, any word that is not an option is refused as
// an unknown argument); otherwise the exit status to end with at once: 0 after --help,
// 1 (with a one-line message on stderr) for a bad option or when there is no
// screen, as in the other programs.
int startDesktopProgram(int& argc, char** argv, const std::string& program, const std::string& usage,
                        std::vector<std::string>* args = nullptr);

}  // namespace rt::qt
