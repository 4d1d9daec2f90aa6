// A scratch folder for one library test that is also the current folder
// while the test runs (the engines write ".\" files there); removed
// afterwards.
#pragma once

#include "tests/support/scratch.h"

namespace zltest {

class Scratch : public ScratchFolder {
 public:
  Scratch() : ScratchFolder("zl-lib") { enter(); }
};

}  // namespace zltest
