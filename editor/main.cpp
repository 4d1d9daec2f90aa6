// zlta, the translation editor: runs the program on the runtime's first thread.
#include <cstdlib>

#include "editor/zlta.h"
#include "platform/qt/pdfoutput.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/thread.h"

int main() {
  int rc = 0;
  zlta::ResetGlobals();
  rt::qt::usePaperReports();  // prints come out as PDF
  // A HALT (the halt box, a fatal error) still runs the shut-down steps.
  rt::setTerminator([](long code) {
    zlta::ShutDown();
    std::exit(static_cast<int>(code));
  });
  rt::runProgram([&rc] { rc = zlta::RunZlta(); });
  return rc;
}
