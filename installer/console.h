// The display of vqcl when it runs from a command line: message boxes are
// written to the terminal (warnings to standard error, the rest to standard
// output) and answered with their default button; a STOP box asks on the
// terminal when there is one (only i, I or Enter go on; a, A or the end of
// the input abort; any other answer is asked again) and otherwise goes on
// (Ignore), so that an unattended installation never waits.
#pragma once

#include <cstdio>

#include "platform/ui/display.h"

namespace vq {

class ConsoleDisplay : public rt::Display {
 public:
  ConsoleDisplay(std::FILE* out = stdout, std::FILE* err = stderr, std::FILE* in = stdin)
      : out_(out), err_(err), in_(in) {}
  rt::DialogReply show(const rt::DialogRequest& request) override;

 private:
  int askAbortOrIgnore();

  std::FILE* out_;
  std::FILE* err_;
  std::FILE* in_;
};

}  // namespace vq
