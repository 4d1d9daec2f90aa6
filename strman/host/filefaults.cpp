// Causes of unreadable data files in words (filefaults.h).
#include "strman/host/filefaults.h"

#include <sys/stat.h>

#include <iostream>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/journal.h"

namespace zlsm {

namespace {

// Why the file could not be read, in words.
std::string whyNot(rt::FileFault fault, const std::string& kind) {
  switch (fault) {
    case rt::FileFault::NotFound: return "no such file";
    case rt::FileFault::Denied: return "permission denied";
    case rt::FileFault::Foreign:
    case rt::FileFault::Layout: return "not " + kind;
    case rt::FileFault::Owner: return "not " + kind + ", or not its owner";
    case rt::FileFault::Busy:
      return "busy: another program is writing it or keeps it to itself; nothing was changed, try again later";
    case rt::FileFault::Damaged: return "the file is damaged (some of its pages cannot be read); nothing was changed";
    case rt::FileFault::Unfinished:
      return "a write to it was not finished (its writer was stopped); the next program allowed to write it puts "
             "back its last committed state";
    default: {
      const int code = rt::errorCode();
      if (code == rt::TooManyFilesErr)
        return "cannot be opened: too many files are open (the limit on open files is too low)";
      return code ? "cannot be read (error " + std::to_string(code) + ": " + rt::clip(rt::errorText()) + ")"
                  : std::string("cannot be read");
    }
  }
}

}  // namespace

FileProblem fileProblem(const std::string& kind) {
  const rt::FileFault fault = rt::lastFileFault();
  // A journal (or log) beside it that is not its own, named: the read was
  // refused before a byte of it was played back.
  if (fault != rt::FileFault::None && fault != rt::FileFault::NotFound) {
    if (std::string refused = rt::refusedSideFile(); !refused.empty()) return {refused, rt::exitCodeOf(fault)};
  }
  return {whyNot(fault, kind), rt::exitCodeOf(fault)};
}

void sayLinkedLogs(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    struct stat st {};
    if (::lstat(name, &st) == 0 && S_ISLNK(st.st_mode))
      std::cerr << "zlsm: " << name << " in the data folder is a symbolic link; it was not followed, and that log "
                << "was not kept\n";
  }
}

}  // namespace zlsm
