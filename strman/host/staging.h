// Files a batch job writes, kept safe until the job has finished: the job
// works on a scratch file beside each target (a copy of it, or a new file),
// and only a finished job puts the scratch files in place, each renamed over
// its target after it is on disk. This is the one way every job's result
// reaches its target: commit() puts a scratch file in place only when no
// write to it failed (whatever the code that wrote it did with the failure)
// and it holds the number of entries the job counted (expect()); else
// every target stays as it was. A scratch file the job did not change at
// all is not put in place: the target keeps its file. Ctrl-C or SIGTERM
// while the job runs removes the scratch files and ends the program with
// 130: the targets are left exactly as they were, never half written. Once
// commit() has put a result in place they are ignored: the job has done its
// work and ends with its summary and 0.
//
// A target is written by one job at a time: stage() waits (up to two
// minutes, saying so) while another job holds it, so that two jobs started
// together both land; a job staging several targets stages them in one
// order (lockOrder()), so that two jobs never wait for each other. A linked
// target is written through its link, and the new file keeps the old one's
// mode and owner (rt::replaceFileWith). A target with more than one name
// (hard links) is refused, once its lock is held and again just before the
// rename: the rename would leave the other names with the old data, and a
// write in place is no atomic commit. So the lock of a target's (resolved)
// name is the lock of its file. A target that is no regular file (a folder,
// a FIFO, a device) is refused without being opened.
//
// Other programs: for the whole job the target is held open read-only,
// denying write (the runtime's share modes): a program that has it open for
// writing makes stage() refuse it (busy, status 5), and one that opens it
// for writing while the job runs is refused ("Access Denied"). A target
// another program replaced or created meanwhile (by renaming a file over
// its name) is not overwritten: commit() refuses and leaves that file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/exitstatus.h"

namespace zlsm {

class Staging {
 public:
  Staging();   // installs the interrupt handler
  ~Staging();  // removes what was not committed; restores the handlers
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  // The scratch file that stands for `target` (a copy of it when `copy` and
  // it exists; else no file yet). A data file is copied as of its last
  // commit (rt::copyCommitted): never halfway through another program's
  // write, never with the pages of a write that was not finished. Empty,
  // with `error` set, on failure; failedStatus() is then zlsm's exit status
  // for it (filefaults.h).
  std::filesystem::path stage(const std::filesystem::path& target, bool copy, std::string& error);
  // Whether the target of the last stage() existed once its lock was held.
  bool existed() const { return !entries_.empty() && entries_.back().existed; }
  int failedStatus() const { return failedStatus_; }
  // The name the lock of `target` goes by: targets are staged in its order.
  static std::string lockOrder(const std::filesystem::path& target);
  // From now on an exception nothing catches (memory running out) ends the
  // program with a message and status 2, the scratch files removed, and a
  // write past the limit on the file size fails (EFBIG) instead of killing
  // the program (SIGXFSZ).
  static void catchUncaught();
  // From the start of a job on, Ctrl-C and SIGTERM end it with status 130
  // and the message (nothing is changed before its first Staging); once a
  // Staging has put its result in place (commit()) they are ignored to the
  // end, so that the job ends with its summary and 0; after a Staging that
  // did not, they take their default course again.
  static void catchEarlyInterrupts();
  // For a job that writes one file by one transaction of its own, in place
  // (the labels): Ctrl-C and SIGTERM are ignored while it lives, so that the
  // transaction commits or rolls back whole and leaves no journal beside the
  // file; done() once the write is in place keeps them ignored to the end,
  // as commit() does. Otherwise they take their course again.
  class Uninterrupted {
   public:
    Uninterrupted();
    ~Uninterrupted();
    Uninterrupted(const Uninterrupted&) = delete;
    Uninterrupted& operator=(const Uninterrupted&) = delete;
    void done();
  };
  // A folder of the job's own under the temporary folder (TMPDIR), mode
  // 0700, named "zlsm.zlnew.<pid>-XXXXXX": for what the job copies or hands
  // over there. Ctrl-C or SIGTERM removes it as they remove the scratch
  // files; one a job killed for good left is removed by the next job of this
  // user (every Staging clears those of processes that no longer run).
  // Empty, with errno set, when it cannot be made.
  static std::string makeTempFolder();
  // Removes such a folder with what it holds, at the job's end.
  static void removeTempFolder(const std::string& folder);
  // Why `target` cannot be a job's target as a file of its kind ("it is a
  // folder", "it is not a regular file (a FIFO)", "it has 2 names (hard
  // links) ..."); empty when it can (or does not exist). Never opens it.
  static std::string refusedKind(const std::filesystem::path& target);
  // The part of it that holds for any file a job reads as well: "it is a
  // folder", "it is not a regular file (a FIFO)"; empty for a regular file
  // or none.
  static std::string notRegular(const std::filesystem::path& file);
  // Counts the entries of a scratch file: -1, with `error` set, when it
  // cannot be read.
  using Counter = std::function<long(const std::filesystem::path& scratch, std::string& error)>;
  // The scratch file `scratch` (from stage()) must hold `entries` entries,
  // as `count` counts them, when the job is done: commit() counts again in
  // the file as it is on disk before it takes the target's place.
  void expect(const std::filesystem::path& scratch, long entries, Counter count);
  // Puts every scratch file in place (those that exist), with interrupts
  // held back meanwhile: first each is checked (no failed write, the
  // entries expected, the target still the file staged, with one name),
  // then each is renamed. False, with `error` set, when one could not be:
  // then no target was changed.
  bool commit(std::string& error);

 private:
  struct Entry {
    std::filesystem::path target, scratch;
    std::string folder;  // the job's own folder beside the target, holding the scratch file
    bool existed = false;
    unsigned long dev = 0, ino = 0;  // the target's identity when staged
    std::shared_ptr<void> hold;      // its share mode against other writers
    bool expected = false;           // expect() was given
    long entries = 0;
    Counter count;
    std::string staged;  // what the scratch copy held as staged (snapshot())
  };
  std::vector<Entry> entries_;
  int failedStatus_ = rt::exitcode::FileFailed;
  // The lock on each target, held until the job has ended.
  struct Lock {
    int fd = -1;
    std::string path;  // removed on release when set
    Lock() = default;
    Lock(int f, std::string p) : fd(f), path(std::move(p)) {}
    Lock(Lock&& o) noexcept : fd(o.fd), path(std::move(o.path)) {
      o.fd = -1;
      o.path.clear();
    }
    Lock& operator=(Lock&& o) noexcept;
    ~Lock() { release(); }
    void release();
  };
  std::vector<Lock> locks_;
  // Opens (making it when there is none) the lock file of `target`; fd -1,
  // with `error` set, when it cannot be used.
  static Lock openLock(const std::filesystem::path& lockPath, const std::filesystem::path& target, std::string& error);
};

}  // namespace zlsm
