// zlta, the translation editor: runs the program on the runtime's first thread.
#include "editor/zlta.h"
#include "platform/ui/thread.h"

int main() {
  int rc = 0;
  zlta::ResetGlobals();
  rt::runProgram([&rc] { rc = zlta::RunZlta(); });
  return rc;
}
