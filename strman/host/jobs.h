// zlsm's batch jobs beside `import` and `labels`: the conversions between
// translation files, the project build, the TLF import, the language-file
// copy and the picture translation. Each takes the words after its command
// name, checks them, runs the procedure of the string manager's libraries
// that does the job (with the answers its windows would ask for given by the
// command line), prints one summary line and returns the exit status
// (0 done, 1 bad usage, 2 a file could not be read or written, 130 when
// interrupted). The files a job writes are changed only when it finishes
// (staging.h).
//
// The libraries are started and the data folder is current when a job runs;
// `start` is the folder zlsm was started in, which relative paths of the
// command line are taken from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zlsm {

// The usage lines and their explanations, for `zlsm --help`.
extern const char* const JobsUsage;
extern const char* const JobsHelp;

// True for the command names handled here.
bool IsJob(const std::string& command);
int RunJob(const std::string& command, const std::vector<std::string>& args, const std::filesystem::path& start);

}  // namespace zlsm
