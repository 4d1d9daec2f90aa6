// Saving a whole file that a program loaded earlier, so that nothing another
// program did to it meanwhile is lost, and nothing unchecked takes its place.
//
//  - FileStamp: what a program remembers of a file it loaded (which file it
//    was, by identity, and how it stood: size, change time and, for a data
//    file, SQLite's file change counter, which every commit moves).
//  - WriteHold: holds a file for writing against every other program, by
//    the file's identity (whatever name it is reached by), with the same
//    share modes every open of the runtime and every zlsm job takes: a file a
//    job holds (read-only, denying writers) is refused, and so is a file
//    another save holds, also one started through another hard link.
//  - saveChecked(): the one way the editor and the environment builder save
//    a file whole. It holds the target, refuses it when it no longer stands
//    as it was loaded, writes the new content beside it, reads that back and
//    checks it, and only then puts it in place (rt::replaceFileWith, which
//    also keeps links, mode and owner). Any refusal leaves the file exactly
//    as it was.
//
// Example:
//
//   rt::FileStamp loaded = rt::stampOf(path);       // when the file is read
//   ...
//   rt::SaveResult r = rt::saveChecked(path, &loaded, writeIt, readItBack);
//   if (r.outcome == rt::SaveOutcome::Changed) askForAnotherName();
//   else if (r) loaded = r.stamp;                    // the next save compares with this
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/paths.h"

namespace rt {

struct FileStamp {
  bool exists = false;
  unsigned long dev = 0, ino = 0;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
  bool counted = false;       // the file is a SQLite database whose header was read
  std::uint32_t counter = 0;  // its file change counter
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// How the file at `path` stands now (a missing file: exists false).
FileStamp stampOf(const OsPath& path);

class WriteHold {
 public:
  WriteHold();
  ~WriteHold();
  WriteHold(const WriteHold&) = delete;
  WriteHold& operator=(const WriteHold&) = delete;
  // Holds the file at `path` open for writing, denying other writers.
  // Returns 0 (also when there is no file: nothing to hold), or the
  // runtime's error: 5 when another program has it open for writing or
  // denies writing (a zlsm job), 4 when too many files are open.
  int acquire(const OsPath& path);
  void release();
  bool held() const;
  // The identity of the file held (0, 0 when none).
  std::pair<unsigned long, unsigned long> identity() const { return id_; }

 private:
  struct Lock;
  Lock* lock_;
  std::pair<unsigned long, unsigned long> id_{0, 0};
};

enum class SaveOutcome {
  Saved,
  Busy,     // another program holds the file (runtime error 5, "Access Denied")
  Changed,  // the file is not the one loaded, or not as it was then
  Failed,   // the new content could not be written, read back or put in place
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Failed;
  std::string message;  // why, for a refusal or a failure
  std::string note;     // after a save: what could not be kept (owner, mode)
  FileStamp stamp;      // after a save: the file as saved
  explicit operator bool() const { return outcome == SaveOutcome::Saved; }
};

// Writes the new content into `beside` (an empty file of that name exists);
// false with `why` set when it could not (the writer may have said so to the
// user already, and then leaves `why` empty).
using SaveWriter = std::function<bool(const OsPath& beside, std::string& why)>;
// Reads `written` back and checks that it holds what was meant; false with
// `why` set when it does not.
using SaveCheck = std::function<bool(const OsPath& written, std::string& why)>;

// Saves `target` (see the top of this file). `loaded` is how the file stood
// when it was read, or nullptr for a file the program did not read (a new
// file, a file it writes whole from its own data): then only the hold
// applies. A `loaded` stamp of a file that did not exist refuses a file
// another program created meanwhile.
SaveResult saveChecked(const OsPath& target, const FileStamp* loaded, const SaveWriter& write, const SaveCheck& check);

}  // namespace rt
