// A scratch folder for one test: the current folder while the test runs and
// the configuration folder (zlta.INI, WIN.INI); both restored afterwards. It
// also puts the editor's globals and frame procedures back to their start.
#pragma once

#include <string>

#include "editor/startup.h"
#include "editor/zlta.h"
#include "tests/support/scratch.h"

namespace zltatest {

class Scratch : public zltest::ScratchFolder {
 public:
  Scratch() : ScratchFolder("zlta") {
    useAsConfig("config");
    enter();
    zlta::ResetGlobals();
    zlta::Procedures() = zlta::FrameProcedures{};
    zlta::setDesktopSettings(nullptr);
  }
  ~Scratch() {
    zlta::Procedures() = zlta::FrameProcedures{};
    zlta::setDesktopSettings(nullptr);
    zlta::ResetGlobals();
  }

  std::string configFile(const std::string& name) const { return (path() / "config" / name).string(); }
};

}  // namespace zltatest
