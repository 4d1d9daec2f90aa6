// The statuses every program of the system ends with (README.md, "Exit
// statuses"): one convention for zlsm, zlta, zlev, vqcl and zlfile.
#pragma once

namespace rt::exitcode {

inline constexpr int Done = 0;
// An unknown command or option, a value missing or refused; also a program
// that needs a screen started without one.
inline constexpr int BadUsage = 1;
// A file could not be read or written (vqcl: the command could not be
// carried out).
inline constexpr int FileFailed = 2;
inline constexpr int WrongKind = 3;  // not the kind of file asked for, or not of its owner
inline constexpr int NothingToConvert = 4;
inline constexpr int Busy = 5;
inline constexpr int Damaged = 6;
inline constexpr int Unfinished = 7;  // a write left unfinished that this user may not undo
inline constexpr int Interrupted = 130;

}  // namespace rt::exitcode
