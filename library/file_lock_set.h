// VQLOCKCT, the file lock set: locks a set of files together for exclusive
// use, all of them or none, retrying a bounded number of times at once. It
// can also close the set's files and reopen, when it is killed, those that
// had been open.
//
// Each attempt locks the files in the order they were added; the first file
// that cannot be locked ends the attempt and the locks taken so far are
// released before the next attempt starts, so a failed LOCKFILES never
// leaves a lock behind. A count of attempts below one makes none: LOCKFILES
// then locks nothing and returns 0, so a caller that works alone can turn
// the locking off by the count alone.
//
// CLOSEFILES tells an open file from a closed one by trying to open it: only
// "already open" (52) counts as open; a file that is missing, or that
// another program holds in a mode that refuses the probe, was not open here
// and is left alone by KILL.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/queue.h"
#include "platform/files/file.h"

namespace zl {

// One file of the set.
struct VQLOCKFILE {
  rt::File* FILE = nullptr;
  std::uint8_t LOCKED = 0;  // this object holds its lock
  std::uint8_t OPENED = 0;  // the file was open when CLOSEFILES ran
};

class VQLOCKCT {
 public:
  long TRIES = 0;  // locking attempts LOCKFILES makes at most
  std::unique_ptr<rt::Queue<VQLOCKFILE>> LOCKEDQ;

  VQLOCKCT() = default;
  VQLOCKCT(const VQLOCKCT&) = delete;
  VQLOCKCT& operator=(const VQLOCKCT&) = delete;
  virtual ~VQLOCKCT() = default;

  // Releases the locks this object holds, in the order of the set.
  virtual void RESET();

  void INIT(long tries);
  // Adds a file to the set (the caller keeps it alive while the set exists).
  void ADDFILE(rt::File& file);
  // 0 when every file is locked; otherwise the error of the last LOCK that
  // failed, with no lock held.
  std::uint8_t LOCKFILES();
  // Closes every file of the set, noting which ones were open. Returns 0.
  std::uint8_t CLOSEFILES();
  // Reopens (read/write, deny none) the files CLOSEFILES found open, releases
  // the locks and drops the set.
  void KILL();
};

}  // namespace zl
