// Causes of unreadable data files in words (filefaults.h).
#include "strman/host/filefaults.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/file.h"

namespace zlsm {

FileProblem fileProblem(const std::string& kind) {
  switch (rt::lastFileFault()) {
    case rt::FileFault::NotFound: return {"no such file", 2};
    case rt::FileFault::Denied: return {"permission denied", 2};
    case rt::FileFault::Foreign:
    case rt::FileFault::Layout: return {"not " + kind, 3};
    case rt::FileFault::Owner: return {"not " + kind + ", or not its owner", 3};
    case rt::FileFault::Busy:
      return {"busy: another program is writing it or keeps it to itself; nothing was changed, try again later", 5};
    case rt::FileFault::Damaged: return {"the file is damaged (some of its pages cannot be read); nothing was changed", 6};
    case rt::FileFault::Unfinished:
      return {"a write to it was not finished (its writer was stopped); the next program allowed to write it puts back "
              "its last committed state",
              7};
    default: {
      const int code = rt::errorCode();
      return {code ? "cannot be read (error " + std::to_string(code) + ": " + rt::clip(rt::errorText()) + ")"
                   : std::string("cannot be read"),
              2};
    }
  }
}

}  // namespace zlsm
