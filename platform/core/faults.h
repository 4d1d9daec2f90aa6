// Failures of file writes: the test switch that makes them happen, and the
// record of those that happened.
//
// ZL_FAULT (read once per process, at its first counted operation) makes
// one operation of the process's file layer fail, so that tests can walk a
// program through every write it makes:
//   ZL_FAULT=write:N:ENOSPC   the Nth counted operation fails with ENOSPC
//                             (also EIO, EFBIG); the others go through
//   ZL_FAULT=write:N:lost     the Nth counted write says it was made but
//                             changes nothing (a disk that drops a write)
//   ZL_FAULT=kill:N           the process is killed (SIGKILL) just before
//                             its Nth counted operation
//   ZL_FAULT=term:N           SIGTERM is raised on the thread just before
//                             its Nth counted operation (which goes on
//                             when the signal is ignored); with N past the
//                             last operation, as the process exits
//   ZL_FAULT=open:N:ENOENT    the Nth open of a text file for reading (a
//                             source the string manager reads) fails with
//                             ENOENT (also EACCES), as when the file went or
//                             turned unreadable since it was looked at
//   ZL_FAULT=crash:N          the power fails just before the Nth counted
//                             operation: every change not yet made durable
//                             by a sync is undone, then the process is
//                             killed; with N past the last operation the
//                             power fails as the process exits
//   ZL_FAULT=crash:N:torn     the same, and the file writes not yet synced
//                             are torn instead: each 512-byte sector holds
//                             the old bytes or the new ones
// Counted are the writes, syncs and truncations of the data files (every
// SQLite file, through the file layer's VFS), the text-line driver's
// writes, rt::replaceFile's own writes, syncs of files and folders and
// renames, and those of whoever else asks before() (zlsm's staging, as it
// puts a result in place). When the fault fires a line "zl: fault: ..."
// goes to standard error. Unset, nothing is counted.
//
// The power failure follows what the file system promises: a file's data
// is durable once the file was synced (fsync) after it was written, and a
// name made, changed or removed in a folder once that folder was synced.
// Whoever changes files tells the switch before each change (changing(),
// writing()) and after each sync (synced()), so that it knows what to undo.
// Outside the file layer's VFS a file is synced by rt::syncFile() and a
// folder by rt::syncFolderOf() (platform/core/replace.h), which count the
// sync and tell the switch in the same call.
//
// Every failed write, sync or truncation of a file (injected or real) is
// remembered by the file's identity, so that a writer that puts a file in
// place can ask whether any write to it failed, whatever the code that
// wrote it did with the failure.
#pragma once

#include <string>

namespace rt::faults {

// Reads ZL_FAULT again and counts from this moment: for a test that runs a
// program in its own process and fails one of the program's later writes
// (a save the person starts) whatever the program wrote before.
void readSwitchAgain();

// Called before a counted operation (`what`: "write", "sync", ...): 0 to go
// on, else the errno the operation fails with.
int before(const char* what);
// Called instead of before() for a write: -1 when the write is to be
// dropped (reported as made, nothing written), else as before().
int beforeWrite();

// Under a simulated power failure only (else they do nothing):
// A name in the folder of `path` (that name, or the file it names) is about
// to be made, changed, written or removed.
void changing(const std::string& path);
// The file open as `fd` is about to be written or truncated.
void writing(int fd);
// The file or folder open as `fd` was synced: what it holds is durable.
void synced(int fd);
// Whether a power failure is simulated in this process.
bool simulatingPowerLoss();
// Called before a text file is opened for reading: 0 to go on, else the
// errno the open fails with (ZL_FAULT=open:...).
int beforeOpen();

// A failed write, sync or truncation of the file open as `fd` (or of the
// file `dev`/`ino`), with its errno.
void noteFailure(int fd, int err);
void noteFailure(unsigned long dev, unsigned long ino, int err);
// The errno of the first failed write to the file at `path` (the file it
// names now) in this process; 0 when none failed.
int failureOf(const std::string& path);
// A failed write, sync, truncation or rename of any file (its errno), and
// the errno of the first one in this process (0 when none failed): the
// cause a program names when a write it made stops it.
void noteError(int err);
int firstFailure();
// How many such failures were noted so far, and the errno of the latest: a
// program that goes on after a failed save (an editor) takes the count
// before the save, and names the cause of its own failure only.
long failuresNoted();
int latestFailure();

}  // namespace rt::faults
