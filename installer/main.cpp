// vqcl: the template installer and version log program.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "installer/cmdline.h"
#include "installer/console.h"
#include "platform/core/exitstatus.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/qt/screen.h"
#include "platform/ui/display.h"
#include "platform/ui/thread.h"

int main(int argc, char** argv) {
  // The words go on as the runtime's text, in the ANSI code page. A word
  // with a character that code page cannot hold is refused: a '?' in its
  // place could name another file.
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    words.push_back(rt::osNameToAnsi(argv[i]));
    if (rt::ansiToOsName(words.back()) != argv[i]) {
      std::fprintf(stderr, "vqcl: %s: the parameter has characters the ANSI code page cannot hold\n", argv[i]);
      return rt::exitcode::BadUsage;
    }
  }
  // The version log window (no command, or a blank one: vqcl "") goes on
  // the screen when there is one; the commands stay console commands.
  const bool noCommand = words.empty() || rt::isBlank(words.front());
  bool screen = false;
  if (noCommand) {
    rt::DisplayChoice choice = rt::chooseDisplay(words);
    std::string why;
    screen = choice.kind == rt::DisplayKind::Screen && rt::qt::startScreen(argc, argv, "vqcl", &why);
  }
  if (!screen) rt::setDisplay(std::make_shared<vq::ConsoleDisplay>());
  int status = 0;
  try {
    status = rt::runProgram([&] { status = vq::InstallMain(words); }) ? 1 : status;
  } catch (const std::exception& e) {
    if (noCommand)
      std::fprintf(stderr, "vqcl: the version log window needs a screen, and there is none here.\n");
    else
      std::fprintf(stderr, "vqcl: %s\n", e.what());
    return rt::exitcode::BadUsage;
  }
  return status;
}
