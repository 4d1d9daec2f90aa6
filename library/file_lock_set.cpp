// VQLOCKCT: locking a set of files all or none, and closing and reopening it.
#include "library/file_lock_set.h"

#include <string>

#include "platform/core/errors.h"

namespace zl {

void VQLOCKCT::INIT(long tries) {
  LOCKEDQ = std::make_unique<rt::Queue<VQLOCKFILE>>();
  TRIES = tries;
}

void VQLOCKCT::ADDFILE(rt::File& file) {
  if (!LOCKEDQ) return;
  LOCKEDQ->add({&file, 0, 0});
}

std::uint8_t VQLOCKCT::LOCKFILES() {
  if (!LOCKEDQ) return 0;
  // A count below one makes no attempt and reports success: a caller that
  // works alone sets the count to 0 to go on without taking any lock.
  int lastError = 0;
  std::string lastFile;
  for (long attempt = 0; attempt < TRIES; ++attempt) {
    bool all = true;
    for (std::size_t i = 1; i <= LOCKEDQ->records(); ++i) {
      VQLOCKFILE& row = LOCKEDQ->at(i);
      if (!row.FILE->lock(0)) {
        lastError = rt::errorCode();
        lastFile = rt::errorFile();
        all = false;
        break;
      }
      row.LOCKED = 1;
    }
    if (all) return 0;
    RESET();
  }
  if (TRIES < 1) return 0;
  // Releasing the locks taken succeeded and so cleared the runtime's error:
  // the caller's message (ERROR(), ERRORFILE()) must name the lock that
  // failed, not the release after it.
  rt::setError(lastError, lastFile);
  return static_cast<std::uint8_t>(lastError);
}

void VQLOCKCT::RESET() {
  if (!LOCKEDQ) return;
  // The locks are taken in order and an attempt stops at its first failure,
  // so the marked files are always the first ones.
  for (std::size_t i = 1; i <= LOCKEDQ->records(); ++i) {
    VQLOCKFILE& row = LOCKEDQ->at(i);
    if (!row.LOCKED) break;
    row.FILE->unlock();
    row.LOCKED = 0;
  }
}

std::uint8_t VQLOCKCT::CLOSEFILES() {
  if (!LOCKEDQ) return 0;
  for (std::size_t i = 1; i <= LOCKEDQ->records(); ++i) {
    VQLOCKFILE& row = LOCKEDQ->at(i);
    if (row.FILE->open(rt::ReadWrite | rt::DenyWrite))
      row.OPENED = 0;
    else
      row.OPENED = rt::errorCode() == rt::IsOpenErr ? 1 : 0;
    row.FILE->close();
  }
  return 0;
}

void VQLOCKCT::KILL() {
  if (!LOCKEDQ) return;
  for (std::size_t i = 1; i <= LOCKEDQ->records(); ++i) {
    VQLOCKFILE& row = LOCKEDQ->at(i);
    if (row.OPENED) {
      row.FILE->open(rt::ReadWrite | rt::DenyNone);
      row.OPENED = 0;
    }
  }
  RESET();
  LOCKEDQ.reset();
}

}  // namespace zl
