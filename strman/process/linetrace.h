// The source import's line trace, ".\VQSM.LOG": the number of source lines
// read so far, in the INI form the runtime writes ("[VQSM]", "Line=N"), so
// that a crashed import tells which line it was reading.
//
// Writing the file at every line would cost about as much as the import
// itself (a system call per line). The count is kept in memory instead and
// the file brought up to date
//  - at most every kWriteEvery while lines are read (someone watching the
//    file sees a count at most that old),
//  - exactly, when the trace is closed (the end of each source),
//  - exactly, when the import itself crashes (a fault, an abort): a handler
//    of those signals writes the count of the line being read, then lets the
//    signal take its course as before.
// Only a kill from outside (SIGKILL) can leave a count up to kWriteEvery
// old, and such a kill says nothing about the line anyway.
//
// The small text is written in place at the start of the file by one call
// (the number only gains digits, so a new text always covers the old one).
// The file is never mapped into memory: another program shortening it must
// not be able to kill the import.
//
// Imports sharing a data folder share the trace: the first one holds it
// under a lock for its whole run; another one running meanwhile leaves it to
// the first, so that it always describes one import.
#pragma once

#include <chrono>

namespace zl {

class LineTrace {
 public:
  static constexpr std::chrono::milliseconds kWriteEvery{100};

  LineTrace() = default;
  ~LineTrace() { close(); }
  LineTrace(const LineTrace&) = delete;
  LineTrace& operator=(const LineTrace&) = delete;

  // Opens (and empties) the trace file `path`; false when another import
  // holds it (or it cannot be written), and then nothing is traced.
  bool open(const char* path);
  bool isOpen() const { return fd_ >= 0; }
  // The count of lines read so far.
  void count(long line);
  // Writes the last count and lets the file go (the lock with it).
  void close();

 private:
  void write(long line);
  int fd_ = -1;
  long line_ = 0, written_ = -1;
  std::chrono::steady_clock::time_point due_{};
  bool crashSlot_ = false;  // this trace's count is the one the crash handler writes
};

}  // namespace zl
