// RUN(command) without waiting: starts a program directly, never through a
// shell, and does not wait for it.
//
// The command is split into words the way a Windows command line is: blanks
// and tabs separate them, and a double quote starts or ends a part in which
// blanks belong to the word (the quotes themselves are dropped; "" gives an
// empty word). The first word names the program: with a folder in it (a '/'
// or '\'), it goes through toOsPath() (drive letters, backslashes, case); a
// bare name is looked up in the folders of $PATH. Only an existing regular
// file that may be executed is started, with the other words as its
// arguments, in a session of its own so that it outlives the caller.
//
// A program path with blanks written without quotes (as settings hold them:
// /opt/IDE Tools/Bin/start.sh) is found as Windows finds it: when the first
// word names no program, the longer runs of words up to a blank are tried in
// turn, and the first that names one is the program.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The runtime's run code of a program that could not be started.
inline constexpr int RunNotStarted = -4;

// Starts the command. Returns 0 when it started (its process id in *pid when
// given), else RunNotStarted with ERRORCODE() 2 (no such program), 5 (not
// executable) or 90 (the system refused to start it). A blank command starts
// nothing and returns RunNotStarted with error 2.
int run(std::string_view command, pid_t* pid = nullptr);

// The words of a command line (see above).
std::vector<std::string> splitCommandLine(std::string_view command);

// The OS path of the program a command's first word names, or "" when there
// is no such file (error 2) or it may not be executed (error 5).
std::string findProgram(std::string_view word);

}  // namespace rt
