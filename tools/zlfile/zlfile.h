// zlfile: lists the declaration and the records of a zl data file.
//   zlfile info FILE [--owner-file F]
//   zlfile dump FILE [--key NAME] [--owner-file F]
//   zlfile dump FILE --text WIDTH     (a text file read by the text-line driver)
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zlfile {

// Runs the tool on its arguments (without the program name); returns the exit
// status (the same as zlsm's): 0 done, 1 bad usage, 2 the file (or the owner
// file) not found or not readable, 3 not readable as a zl data file (foreign,
// or a wrong or missing owner), 5 busy (after a short wait), 6 damaged (a dump
// then ends with a line "# incomplete: ..."), 7 a write left unfinished by a
// stopped writer that this user may not undo.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zlfile
