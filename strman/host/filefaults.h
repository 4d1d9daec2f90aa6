// Why a data file could not be read, in words for the command line, and the
// exit status zlsm ends with for it (rt::exitCodeOf).
#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/exitstatus.h"

namespace zlsm {

struct FileProblem {
  std::string why;
  int status = rt::exitcode::FileFailed;
};

// The failure of a file operation just now (the runtime error and
// rt::lastFileFault()); `kind` names what the file should have been.
FileProblem fileProblem(const std::string& kind = "a zl data file");

// Says on standard error which of the data folder's log files (the current
// folder's `names`) are symbolic links: the jobs never follow them (the
// folder may be shared) and leave them alone, so those logs were not kept.
void sayLinkedLogs(std::initializer_list<const char*> names);

}  // namespace zlsm
