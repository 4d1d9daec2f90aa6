// zlev, the environment builder: runs the program on the runtime's first thread.
#include "envbuild/frame.h"
#include "platform/ui/thread.h"

int main() {
  int rc = 0;
  rt::runProgram([&rc] { rc = zlev::RunZlev(); });
  return rc;
}
