// Replacing a file whole and atomically: the one way every program saves a
// file it rewrites (language files, environment files, INI profiles, version
// files, new data files).
//
// The new content is written into a file beside the one it replaces, synced,
// given the old file's mode and owner, renamed over the old name, and the
// folder is synced: a crash or a full disk at any moment leaves either the
// old file or the new one, never a half-written one.
//
// Shared folders: the file beside (and whatever the writer makes next to
// it, such as a data file's journal) lies in a folder of the writer's own,
// "<name>.zlnew.<pid>-XXXXXX" (mode 0700, an unguessable name), made where
// no name was: no other user can plant a link or a file at a name the
// writer uses, nor open what it writes. The new file is readable by its
// owner only until it takes the old file's mode (a new one gets 0666 less
// the umask). A file that is another user's, in a folder other users may
// write, or reached through another user's link there, is refused
// (notOursInASharedFolder()).
//
// Links:
//  - A symbolic link stays a link: the file written is the one it points at
//    (through any chain of links), beside that file. A link whose target does
//    not exist yet gets its target created; the link itself is never
//    replaced by a plain file.
//  - A file with more than one hard link would be split by the rename (the
//    other names would keep the old data). Such a file is instead written in
//    place once the new content is complete and synced beside it, as
//    "<name>.zlwhole". The space the new content needs is reserved first, so
//    that a full disk stops the write before any byte of the file changes.
//    The in-place write itself is not atomic: the whole copy is kept until it
//    has been synced, and a writer stopped in the middle (killed, a crash)
//    leaves it. The next replaceFileWith() of the file, and
//    repairInterrupted(), put it into the file first; nothing else removes it.
//    The copy ends with a record of the file it is for (device and inode)
//    and of the content the file had and gets (block by block), and is
//    readable and writable by its owner only. It is put into the file only
//    when it is a regular file with one name, owned by the file's owner (or
//    by the user repairing), writable by nobody else, its record holds
//    together, and the file is still that file holding what the stopped
//    write left (each block the old content's or the new one's). Any other
//    copy of that name is never put in: it is moved aside as
//    "<name>.zlwhole.stale-<n>" (left where it is when it cannot be moved,
//    such as another user's file in a sticky folder), and the note says so.
//
// Mode and owner: the new file gets the old one's permission bits, owner and
// group. When the owner or group cannot be kept (only the super-user may give
// a file away), the file is still saved and Replaced::note says what changed.
// A new file gets 0666 less the umask, as any created file does.
//
// Files and folders left beside by a process that died in the middle are
// named "<name>.zlnew.<pid>-..."; removeStaleBeside() removes those of this
// user's processes that no longer run.
//
// A save in place first removes the whole copies left for the same file
// (found by the record's device and inode, under any name in the folder of
// the name it saves through): once another write is committed, such a copy
// would undo it.
//
// Example:
//
//   rt::Replaced r = rt::replaceFile("VQCL55.ini", text);
//   if (!r) show("cannot save: " + r.message);        // the old file is as it was
//   else if (!r.note.empty()) show(r.note);            // saved; the owner could not be kept
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

namespace rt {

struct Replaced {
  bool ok = false;
  int error = 0;        // errno of the first failure
  std::string message;  // "cannot write <file>: No space left on device"
  std::string note;     // after a success: what could not be kept (owner, group, mode)
  explicit operator bool() const { return ok; }
};

enum class ReplaceMode {
  Replace,     // replace the file, or create it
  CreateOnly,  // create the file only if no file of that name exists: fails with EEXIST
};

// Replaces (or creates) `path` with `content`.
Replaced replaceFile(const std::string& path, std::string_view content, ReplaceMode how = ReplaceMode::Replace);

// The same with content a writer puts into the file beside, whose name it is
// given (an empty file of that name exists already); it may also replace
// that file by one of its own. The writer returns false and sets `err` (an
// errno) or `why` (a message) on failure; nothing is replaced then.
using BesideWriter = std::function<bool(const std::string& beside, int& err, std::string& why)>;
Replaced replaceFileWith(const std::string& path, const BesideWriter& write, ReplaceMode how = ReplaceMode::Replace);

// Writes `content` into the existing file `beside` (a BesideWriter's file),
// all of it, each write counted for the test switch ZL_FAULT as
// replaceFile()'s own are; false with `err` set when a write or the close
// failed.
bool writeWholeBeside(const std::string& beside, std::string_view content, int& err);

// Gives the file open as `fd`, which is to take the place of the file `old`
// describes (at `path`), that file's permission bits, owner and group, as far
// as they can be kept (only the super-user may give a file away); what could
// not be kept is added to `note` ("the owner of <path> could not be kept").
void keepModeAndOwner(int fd, const struct stat& old, const std::string& path, std::string& note);

// Syncs the file open as `fd`: what it holds is on disk. One call that
// also counts for the test switch ZL_FAULT and tells its simulated power
// failure that the file is durable (platform/core/faults.h), so that no
// writer syncs a file without the switch knowing, nor tells the switch of a
// sync it never made. False (errno set) when it could not be synced; the
// failure is remembered by the file's identity.
bool syncFile(int fd);

// Syncs the folder that holds `path`, so that a name just given in it is on
// disk (counted for the test switch as syncFile() is); false (errno set)
// when it could not be synced.
bool syncFolderOf(const std::string& path);

// Why `path` may not be written by this user: it, or a symbolic link on the
// way to it, is another user's and lies in a folder other users may write
// (not ours, or writable by its group or by everybody), so that it could be
// swapped under the writer or be a trap laid for it ("it is another user's
// file, in a folder other users may write"). Empty when it may (or does not
// exist).
std::string notOursInASharedFolder(const std::string& path);

// Makes a folder of our own (mode 0700, an unguessable name
// "<real>.zlnew.<pid>-XXXXXX") beside the file `real`, in which files are
// made that nobody else can list, plant or open; empty (err set) on failure.
// removeStaleBeside() removes one left by a process that no longer runs.
std::string makePrivateFolderBeside(const std::string& real, int& err);
// Removes such a folder with what it holds, never following a symbolic link.
// Only system calls: safe in a signal handler.
void removePrivateFolder(const char* path) noexcept;
// Removes every such folder this process made and has not removed yet (a
// save stopped in the middle): for a signal handler that ends the program,
// so that a save it stops leaves nothing beside its file. Safe there.
void removeOwnPrivateFolders() noexcept;

// The name a path's file really has: symbolic links followed (a dangling
// link gives the name of its missing target). The path itself when it is no
// link; empty when the links loop.
std::string resolveLinks(const std::string& path);

// The name a file's scratch copy has inside its private folder beside it:
// short, with the file's extension (the runtime tells some kinds of file by
// it). The folder already carries the file's name, and a scratch file handed
// to the runtime must fit its names' 255 characters.
std::string scratchLeafFor(const std::string& path);

// Removes the files and folders beside `path` left by this user's processes
// that no longer run. The whole copy of an interrupted in-place write is not
// one of them.
void removeStaleBeside(const std::string& path);

// Puts the whole copy an interrupted in-place write left beside `path` (see
// "Links" above) into the file, and removes the copy once that is synced.
// ok with an empty note when there was none, with a note saying so when the
// file was repaired or when the copy was not one to put in (moved aside);
// not ok (the copy kept) when the repair failed.
Replaced repairInterrupted(const std::string& path);

}  // namespace rt
