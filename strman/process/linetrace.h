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
// The name of the source being imported goes to ".\ZLSM.LOG" ("[VQSM]",
// "File=name") the same way, in place and unsynced, once per source: a
// profile write (a locked, synced and renamed copy) per source cost more
// syncs of the disk than the import's own commits. It is a log: after a
// crash of the machine it may name an earlier source.
//
// Imports sharing a data folder share the trace: the first one holds it
// under a lock (on VQSM.LOG, standing for both files) for its whole run;
// another one running meanwhile leaves both files to the first, so that
// they always describe one import.
//
// A write of either file that fails (a full disk) is kept (failure()): the
// import must not say it went well when its trace is not there. The writes
// and truncations (the emptying at open() too) count for the test switch
// ZL_FAULT and are told to its simulated power failure
// (platform/core/faults.h), all but the crash handler's, which may take
// no lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zl {

class LineTrace {
 public:
  static constexpr std::chrono::milliseconds kWriteEvery{100};

  LineTrace() = default;
  ~LineTrace() { close(); }
  LineTrace(const LineTrace&) = delete;
  LineTrace& operator=(const LineTrace&) = delete;

  // Opens (and empties) the trace file `path`; false when another import
  // holds it, it cannot be opened for writing, or it is a symbolic link or
  // no plain file (never followed: it is left alone), and then nothing is
  // traced. All but another import's lock and a link are kept as a failed
  // write (failure()), as is an emptying that fails.
  bool open(const char* path);
  bool isOpen() const { return fd_ >= 0; }
  // Writes `name` (blanks around it dropped) as the file being imported
  // into the file `path`, replacing what it held; only while the trace is
  // open. False when not written (a name with a line break or NUL is
  // refused, as the profile functions refuse it; a symbolic link is never
  // followed).
  bool nameSource(const char* path, std::string_view name);
  // The count of lines read so far.
  void count(long line);
  // Writes the last count and lets the file go (the lock with it).
  void close();
  // The errno of the first write of either file that failed since the
  // trace was opened (0 when none did), and that file's path.
  int failure() const { return failure_; }
  const std::string& failedFile() const { return failedFile_; }
  // What kept it from being written, said for the user ("No space left on
  // device", "it is not a regular file (a FIFO)").
  const std::string& failureText() const { return failureText_; }

 private:
  void write(long line);
  void failed(int err, const char* path);
  void cannotOpen(int err, const char* path);
  void notRegular(unsigned mode, const char* path);
  int fd_ = -1;
  int failure_ = 0;
  std::string path_, failedFile_, failureText_;
  long line_ = 0, written_ = -1;
  std::int64_t dueMs_ = 0;  // on the runtime's clock: when the count is next written
  bool crashSlot_ = false;  // this trace's count is the one the crash handler writes
};

}  // namespace zl
