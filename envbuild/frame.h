// The environment builder's start-up and MDI frame: finds the program folder
// and the data path, runs the frame (again after a language change), and
// starts the environment record browse on a thread of its own.
#pragma once

#include <functional>

#include "envbuild/envform.h"

namespace zlev {

namespace FrameFEQ {
constexpr int PREFERENCES = -1, PRINTSETUP = -2, EXIT = -3, CUT = -4, COPY = -5, PASTE = -6, ENVIRONMENTFILES = -7,
              ENVIRONMENTFILESNLSFILES = -8, DICTIONARYFILE = -9, DICTIONARYEDITDICTIONARY = -10, TILE = -11,
              CASCADE = -12, ARRANGE = -13, HELPINDEX = -14, HELPSEARCH = -15, HELPONHELP = -16, HELPABOUT = -17;
}

constexpr const char* kProgramTitle = "Environment Builder";

// The frame procedure.
void Main();
// The restart loop around Main.
void RunMain();
// The whole program: folder, data path record, settings, frame; the current
// folder is back as it was at the end. Returns the exit code.
int RunZlev();

}  // namespace zlev
