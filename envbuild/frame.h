// The environment builder's start-up and MDI frame: finds the program folder
// and the data path, runs the frame (again after a language change), and
// starts the environment record browse on a thread of its own.
#pragma once

#include <functional>
#include <string>

#include "envbuild/envform.h"
#include "resources/zlev003_frame.h"

namespace zlev {

// The frame's menu commands, as its resource module numbers them.
namespace FrameFEQ = zlev003::FEQ;

constexpr const char* kProgramTitle = "Environment Builder";

// The system's language as the collating option Auto compares it: WIN.INI's
// [Intl] sLanguage, else the abbreviated language name of the system's
// locale ("enu"), never an empty or made-up name.
std::string SystemLanguage();

// The frame procedure.
void Main();
// The restart loop around Main.
void RunMain();
// The whole program: folder, data path record, settings, frame; the current
// folder is back as it was at the end. Returns the exit code.
int RunZlev();

}  // namespace zlev
