// Replacing a file whole and atomically, see replace.h.
#include "platform/core/replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace rt {

namespace {

constexpr const char* kBeside = ".zlnew.";

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now; the close's own failure (a delayed write error) counts.
  bool close() {
    if (fd_ < 0) return true;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

Replaced failed(int err, const std::string& what, const std::string& path) {
  Replaced r;
  r.error = err ? err : EIO;
  r.message = what + " " + path + ": " + std::strerror(r.error);
  return r;
}

// Writes all of `data` at `offset`; false with errno set (a short write
// that makes no progress counts as EIO, never as a stale errno).
bool pwriteAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    errno = 0;
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 || errno == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Copies the complete file `from` over the data of `to` (the same inode
// stays, so every hard link sees the new data), then syncs it. `touched`
// tells whether any byte of `to` may have changed before a failure: the
// space is reserved first, so a full disk fails before the first write.
bool copyInPlace(const std::string& from, const std::string& to, int& err, bool& touched) {
  touched = false;
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  Fd out(::open(to.c_str(), O_WRONLY | O_CLOEXEC));
  struct stat src {
  }, dst{};
  if (in.get() < 0 || out.get() < 0 || ::fstat(in.get(), &src) != 0 || ::fstat(out.get(), &dst) != 0) {
    err = errno;
    return false;
  }
  if (src.st_size > dst.st_size && ::fallocate(out.get(), 0, 0, src.st_size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    err = errno;
    return false;
  }
  std::vector<char> buf(1 << 16);
  off_t total = 0;
  for (;;) {
    ssize_t n = ::read(in.get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      return false;
    }
    if (n == 0) break;
    touched = true;
    if (!pwriteAll(out.get(), buf.data(), static_cast<std::size_t>(n), total)) {
      err = errno;
      return false;
    }
    total += n;
  }
  touched = true;
  if (::ftruncate(out.get(), total) != 0 || ::fsync(out.get()) != 0 || !out.close()) {
    err = errno ? errno : EIO;
    return false;
  }
  return true;
}

std::string wholeOf(const std::string& real) { return real + ".zlwhole"; }

void syncFolderOf(const std::string& path) {
  Fd dir(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::string resolveLinks(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n < 0) return p;
    target.resize(static_cast<std::size_t>(n));
    p = (!target.empty() && target[0] == '/') ? target : folderOf(p) + "/" + target;
  }
  return {};
}

void removeStaleBeside(const std::string& path) {
  const std::string folder = folderOf(path);
  const std::string prefix = baseOf(path) + kBeside;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = name.substr(prefix.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits > 9) continue;
    if (digits < rest.size() && rest[digits] != '-') continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, digits))));
    if (pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
    stale.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

Replaced repairInterrupted(const std::string& path) {
  Replaced r;
  r.ok = true;
  const std::string real = resolveLinks(path);
  if (real.empty()) return r;
  const std::string whole = wholeOf(real);
  struct stat st {
  }, target{};
  if (::lstat(whole.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return r;
  // Without the file itself there is nothing to repair: the copy stays for
  // whoever looks.
  if (::stat(real.c_str(), &target) != 0) return r;
  int err = 0;
  bool touched = false;
  if (!copyInPlace(whole, real, err, touched)) {
    r = failed(err, "cannot repair", path);
    r.message += " (a write to it was stopped in the middle; its complete content is in " + whole + ")";
    return r;
  }
  ::unlink(whole.c_str());
  syncFolderOf(real);
  r.note = "a write to " + path + " had been stopped in the middle; it was completed from " + whole;
  return r;
}

Replaced replaceFileWith(const std::string& path, const BesideWriter& write, ReplaceMode how) {
  if (path.empty()) return failed(ENOENT, "cannot save", "(no name)");
  const std::string real = resolveLinks(path);
  if (real.empty()) return failed(ELOOP, "cannot save", path);
  // A write in place that was stopped in the middle is completed first.
  const Replaced repaired = repairInterrupted(real);
  if (!repaired) return repaired;

  struct stat old {};
  const bool exists = ::stat(real.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return failed(errno, "cannot save", path);
  if (exists && how == ReplaceMode::CreateOnly) return failed(EEXIST, "cannot create", path);
  if (exists && !S_ISREG(old.st_mode)) return failed(S_ISDIR(old.st_mode) ? EISDIR : EINVAL, "cannot replace", path);
  // A file its owner made read-only is not silently replaced by a writable one.
  if (exists && ::access(real.c_str(), W_OK) != 0) return failed(errno, "cannot replace", path);

  removeStaleBeside(real);
  static std::atomic<unsigned> counter{0};
  const std::string beside = real + kBeside + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  auto abandon = [&](int err, const char* what) {
    ::unlink(beside.c_str());
    ::unlink((beside + "-journal").c_str());
    return failed(err, what, path);
  };
  {
    // Readable by nobody else until it has the old file's mode; a new file
    // gets the usual mode (0666 less the umask).
    Fd fd(::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666));
    if (fd.get() < 0) return failed(errno, "cannot create a file beside", path);
  }
  int err = 0;
  std::string why;
  if (!write(beside, err, why)) {
    Replaced r = abandon(err, "cannot write");
    if (!why.empty()) r.message = why;
    return r;
  }

  Replaced done;
  done.note = repaired.note;
  {
    Fd fd(::open(beside.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) return abandon(errno, "cannot write");
    if (exists) {
      struct stat now {};
      ::fstat(fd.get(), &now);
      if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
        // Only the group may be ours to give; keep what can be kept.
        const bool group = old.st_gid != now.st_gid && ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid) == 0;
        if (old.st_uid != now.st_uid) done.note = "the owner of " + path + " could not be kept";
        if (old.st_gid != now.st_gid && !group)
          done.note +=
              std::string(done.note.empty() ? "the" : ", nor the") + " group of " + path + " could not be kept";
      }
      if (::fchmod(fd.get(), old.st_mode & 07777) != 0)
        done.note += std::string(done.note.empty() ? "" : "; ") + "the permissions of " + path + " could not be kept";
    }
    if (::fsync(fd.get()) != 0 || !fd.close()) return abandon(errno, "cannot write");
  }

  if (exists && old.st_nlink > 1) {
    // Keep every hard link's data: the whole copy stays, under a name no
    // clean-up takes, until the in-place write is safely on disk.
    const std::string whole = wholeOf(real);
    if (::rename(beside.c_str(), whole.c_str()) != 0) return abandon(errno, "cannot write");
    syncFolderOf(real);
    bool touched = false;
    if (!copyInPlace(whole, real, err, touched)) {
      Replaced r = failed(err, "cannot write", path);
      if (touched) {
        r.message += " (its complete new content is kept in " + whole + "; the next save puts it in)";
      } else {
        ::unlink(whole.c_str());  // the file is as it was
      }
      return r;
    }
    ::unlink(whole.c_str());
    syncFolderOf(real);
    done.note = repaired.note;  // the file kept its own mode and owner
    done.ok = true;
    return done;
  }

  if (how == ReplaceMode::CreateOnly) {
    // Fails when another creator got there first: its file stays.
    if (::renameat2(AT_FDCWD, beside.c_str(), AT_FDCWD, real.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) return abandon(errno, "cannot create");
      if (::link(beside.c_str(), real.c_str()) != 0) return abandon(errno, "cannot create");
      ::unlink(beside.c_str());
    }
  } else if (::rename(beside.c_str(), real.c_str()) != 0) {
    return abandon(errno, "cannot replace");
  }
  Fd dir(::open(folderOf(real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
    // The file is in place; only its name may not yet be on disk.
    if (errno != EINVAL)
      done.note += std::string(done.note.empty() ? "" : "; ") + "the folder of " + path + " could not be synced";
  }
  done.ok = true;
  return done;
}

Replaced replaceFile(const std::string& path, std::string_view content, ReplaceMode how) {
  return replaceFileWith(
      path,
      [content](const std::string& beside, int& err, std::string&) {
        Fd fd(::open(beside.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0 || !writeAll(fd.get(), content) || !fd.close()) {
          err = errno;
          return false;
        }
        return true;
      },
      how);
}

}  // namespace rt
