// orders-app: the order-entry example as an application of zl's translation
// library (orders.h). It needs a screen, as every program with windows does.
#include <iostream>
#include <string>
#include <vector>

#include "orders.h"
#include "platform/qt/screen.h"
#include "platform/ui/thread.h"

namespace {
const char* const kUsage =
    "usage: orders-app [--display=screen|headless] [--languages DIR]... [--edit-controls] [--data DIR]\n"
    "\n"
    "The order-entry example, translated: at start it offers English and the language\n"
    "files (fra.typ, deu.typ, ...) beside the program and in each DIR given, and shows its\n"
    "windows in the language chosen. The texts with no translation are written at exit\n"
    "into the misses file beside the language file (fra.missing.typ).\n"
    "\n"
    "--languages DIR   look for language files in DIR too.\n"
    "--edit-controls   offer the control property editor on every window.\n"
    "--data DIR        keep the data, the control file and the settings' log in DIR\n"
    "                  (default ~/.local/share/zl/orders).\n"
    "--help            this text.\n";
}  // namespace

int main(int argc, char** argv) {
  // The program's own options are taken out first; the rest (--display,
  // --help) is the desktop start's, which refuses what it does not know.
  orders::Options options;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--languages" || a == "--data") {
      if (i + 1 >= argc) {
        std::cerr << "orders-app: " << a << " needs a folder (see orders-app --help)\n";
        return 1;
      }
      // A name from the command line is UTF-8, as the OS gives it.
      (a == "--data" ? options.dataFolder : options.languageFolders.emplace_back()) =
          rt::OsPath(std::string(argv[++i]));
    } else if (a == "--edit-controls") {
      options.editControls = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  std::vector<std::string> words;
  if (int status = rt::qt::startDesktopProgram(restCount, rest.data(), "orders-app", kUsage, &words); status >= 0)
    return status;
  if (!words.empty()) {
    std::cerr << "orders-app: unknown argument " << words.front() << " (see orders-app --help)\n";
    return 1;
  }
  int rc = 0;
  int halted = rt::runProgram([&] { rc = orders::RunOrders(options); });
  return halted != 0 ? halted : rc;
}
