// Share modes and LOCK between the opens of one process and between
// processes. Each open holds open-file-description (OFD) locks on bytes far
// beyond any data of the file: one byte per access right it holds and per
// right it denies to others. A new open first checks that nobody denies what
// it asks for and that nobody holds what it denies. The locks vanish with
// the process, so a killed program never leaves a file blocked.
//
// Descriptors on a database file are never closed: closing any descriptor of
// a file drops the classic POSIX locks SQLite holds on it in this process.
// They are kept in a pool per file identity and reused by the next open.
#pragma once

#include <string>
#include <utility>

namespace rt::files_detail {

class ShareLock {
 public:
  ShareLock() = default;
  ~ShareLock();
  ShareLock(const ShareLock&) = delete;
  ShareLock& operator=(const ShareLock&) = delete;

  // Takes the share locks for OPEN `mode` (access in the low nibble, sharing
  // in the high one). Returns 0, or the runtime error: 5 when the mode
  // conflicts with an open elsewhere, 2 when the file does not exist, 4 when
  // the process has too many files open; with 2, deniedToUser() tells a file
  // that is there but may not be opened by this user at all.
  int acquire(const std::string& osPath, int mode);
  bool deniedToUser() const { return denied_; }
  void release();
  bool held() const { return fd_ >= 0; }

  // LOCK: an exclusive lock against every other open; waits up to `seconds`.
  // Returns 0 or 32.
  int lock(int seconds);
  void unlock();
  bool locked() const { return locked_; }
  // True when an open other than this one holds LOCK.
  bool lockedByOther() const;
  // True when any open other than this one has the file open.
  bool othersOpen() const;

  // True when any open at all (in any process) has the file at `osPath` open.
  static bool anyOpen(const std::string& osPath);

  // The identity of the file at `osPath` now (0, 0 when there is none).
  static std::pair<unsigned long, unsigned long> identity(const std::string& osPath);
  // Closes the pooled descriptors of a file that CREATE has just replaced:
  // nothing in this process uses that file any more, so no lock is lost.
  static void discard(std::pair<unsigned long, unsigned long> identity);

 private:
  int fd_ = -1;
  bool denied_ = false;
  bool locked_ = false;
  std::string path_;
};

}  // namespace rt::files_detail
