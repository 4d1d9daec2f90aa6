// Checked saves of whole files, see saveguard.h.
#include "platform/files/saveguard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/replace.h"
#include "platform/files/file.h"
#include "platform/files/sharelock.h"

namespace rt {

namespace {

// The SQLite header: "SQLite format 3\0", and the file change counter at
// offset 24, which every commit in rollback-journal mode moves.
bool readChangeCounter(int fd, std::uint32_t& out) {
  unsigned char h[28];
  ssize_t n;
  do {
    n = ::pread(fd, h, sizeof h, 0);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0) return false;
  out =
      (std::uint32_t{h[24]} << 24) | (std::uint32_t{h[25]} << 16) | (std::uint32_t{h[26]} << 8) | std::uint32_t{h[27]};
  return true;
}

}  // namespace

FileStamp stampOf(const OsPath& path) {
  FileStamp s;
  if (path.empty()) return s;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0) {
    // A file that cannot be read still has an identity to compare.
    if (::stat(path.c_str(), &st) != 0) return s;
  } else if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return s;
  }
  s.exists = true;
  s.dev = static_cast<unsigned long>(st.st_dev);
  s.ino = static_cast<unsigned long>(st.st_ino);
  s.size = static_cast<std::int64_t>(st.st_size);
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (fd >= 0) {
    if (S_ISREG(st.st_mode)) s.counted = readChangeCounter(fd, s.counter);
    // Only a descriptor of our own: the share locks are OFD locks, and no
    // SQLite connection of this process holds this file while it is saved.
    ::close(fd);
  }
  return s;
}

struct WriteHold::Lock {
  files_detail::ShareLock share;
};

WriteHold::WriteHold() : lock_(new Lock) {}
WriteHold::~WriteHold() {
  release();
  delete lock_;
}

int WriteHold::acquire(const OsPath& path) {
  release();
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;  // nothing there to hold
  if (const int e = lock_->share.acquire(path.str(), ReadWrite | DenyWrite); e != 0) return e == 2 ? 0 : e;
  id_ = {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
  return 0;
}

void WriteHold::release() {
  lock_->share.release();
  id_ = {0, 0};
}

bool WriteHold::held() const { return lock_->share.held(); }

SaveResult saveChecked(const OsPath& given, const FileStamp* loaded, const SaveWriter& write, const SaveCheck& check) {
  SaveResult out;
  // The file itself, through any symbolic link: its lock and its stamp are
  // those of the file every name of it reaches.
  const std::string real = given.empty() ? std::string() : resolveLinks(given.str());
  if (real.empty()) {
    out.message = given.empty() ? "no file name" : given.str() + ": " + std::strerror(ELOOP);
    return out;
  }
  const OsPath target(real);
  // The shared-folder rule asks the name given, link by link: another
  // user's link in a folder others may write leads wherever they chose
  // (a file of ours they want overwritten), and is refused; so is their
  // file at the end of it.
  if (const std::string why = notOursInASharedFolder(given.str()); !why.empty()) {
    out.message = "cannot save " + given.str() + ": " + why + "; refused";
    return out;
  }

  WriteHold hold;
  if (const int e = hold.acquire(target); e != 0) {
    out.outcome = SaveOutcome::Busy;
    out.message = std::to_string(e) + " " + errorTextOf(e);
    return out;
  }
  // Compared under the hold: nobody who honours it can change the file
  // between this look and the save.
  if (loaded) {
    const FileStamp now = stampOf(target);
    if (!(now == *loaded)) {
      out.outcome = SaveOutcome::Changed;
      out.message = !now.exists       ? "another program removed it since it was loaded"
                    : !loaded->exists ? "another program created it since it was loaded"
                    : (now.dev != loaded->dev || now.ino != loaded->ino)
                        ? "another program replaced it since it was loaded"
                        : "another program changed it since it was loaded";
      return out;
    }
  }

  FileStamp written;
  bool saidByWriter = false;
  // (By the name given, which replaceFileWith asks the same rule again.)
  const Replaced r = replaceFileWith(given.str(), [&](const std::string& beside, int&, std::string& why) {
    const OsPath path(beside);
    // A copy that is not put in place takes the descriptors kept for it along.
    auto forget = [&] {
      const FileStamp gone = stampOf(path);
      if (gone.exists) files_detail::ShareLock::discard({gone.dev, gone.ino});
    };
    if (!write(path, why)) {
      saidByWriter = why.empty();
      forget();
      return false;
    }
    if (!check(path, why)) {
      forget();
      if (why.empty()) why = "the new file does not hold what was written";
      why = given.str() + ": " + why + "; it was left as it was";
      return false;
    }
    written = stampOf(path);
    return true;
  });
  if (!r) {
    out.message = saidByWriter ? std::string() : r.message;
    return out;
  }
  out.outcome = SaveOutcome::Saved;
  out.note = r.note;
  // The file as saved: renamed into place it is the file written beside
  // (nobody could change it since: it had no name of its own); written in
  // place (a file with several names) it is the held file, which nobody
  // else could write meanwhile.
  const FileStamp now = stampOf(target);
  const auto heldId = hold.identity();
  if (now.exists && now.dev == written.dev && now.ino == written.ino)
    out.stamp = written;
  else if (now.exists && now.dev == heldId.first && now.ino == heldId.second)
    out.stamp = now;
  else
    out.stamp = written;  // replaced again already: the next save is refused
  hold.release();
  // Descriptors kept for the share locks of a file that has gone go with
  // it: the old file once replaced, the copy once written in place.
  if (heldId.second != 0 && !(now.dev == heldId.first && now.ino == heldId.second))
    files_detail::ShareLock::discard(heldId);
  if (written.ino != 0 && !(now.dev == written.dev && now.ino == written.ino))
    files_detail::ShareLock::discard({written.dev, written.ino});
  return out;
}

}  // namespace rt
