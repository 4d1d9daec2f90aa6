// Replacing a file whole and atomically, see replace.h.
#include "platform/core/replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/faults.h"
#include "platform/core/plainfile.h"

namespace rt {

namespace {

constexpr const char* kBeside = ".zlnew.";
constexpr std::size_t kBlock = 1 << 16;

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

// The file operations below count for the test switch ZL_FAULT (faults.h):
// each fails with the errno it gives, as the real one would, and tells the
// switch what it changes (for its simulated power failure).
bool injected(const char* what) {
  if (const int e = faults::before(what)) {
    errno = e;
    return true;
  }
  return false;
}

int countedFtruncate(int fd, off_t size) {
  if (injected("truncation")) return -1;
  faults::writing(fd);
  return ::ftruncate(fd, size);
}
int countedRename(const char* from, const char* to) {
  if (injected("rename")) return -1;
  faults::changing(from);
  faults::changing(to);
  return ::rename(from, to);
}
int trackedUnlink(const std::string& path) {
  faults::changing(path);
  return ::unlink(path.c_str());
}

// Before each write: 0 to write, 1 to drop it (the test switch's disk that
// loses a write: reported as made), -1 to fail with errno set.
int beforeWrite(int fd) {
  const int e = faults::beforeWrite();
  if (e > 0) {
    errno = e;
    return -1;
  }
  faults::writing(fd);
  return e < 0 ? 1 : 0;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const int w = beforeWrite(fd);
    if (w < 0) return false;
    if (w > 0) {
      data = {};
      break;
    }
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
  if (err && err != EEXIST && err != ENOENT) faults::noteError(err);
  r.message = what + " " + path + ": " + std::strerror(r.error);
  return r;
}

// Writes all of `data` at `offset`; false with errno set (a short write
// that makes no progress counts as EIO, never as a stale errno). `wrote`,
// when given, is set once any byte was written.
bool pwriteAll(int fd, const char* data, std::size_t size, off_t offset, bool* wrote = nullptr) {
  while (size > 0) {
    const int w = beforeWrite(fd);
    if (w < 0) return false;
    if (w > 0) return true;
    errno = 0;
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 || errno == 0) errno = EIO;
      return false;
    }
    if (wrote) *wrote = true;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Copies the first `length` bytes of the file open as `in` over the data
// of `to` (the same inode stays, so every hard link sees the new data),
// then syncs it. `touched` tells whether any byte of `to` may have changed
// before a failure: the space is reserved first, so a full disk fails
// before the first write.
bool copyInPlace(int in, const std::string& to, off_t length, int& err, bool& touched) {
  touched = false;
  Fd out(::open(to.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat dst {};
  if (out.get() < 0 || ::fstat(out.get(), &dst) != 0) {
    err = errno;
    return false;
  }
  faults::writing(out.get());
  if (length > dst.st_size && ::fallocate(out.get(), 0, 0, length) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
    err = errno;
    return false;
  }
  std::vector<char> buf(kBlock);
  off_t total = 0;
  while (total < length) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(buf.size()), length - total));
    ssize_t n = ::pread(in, buf.data(), want, total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n == 0 ? EIO : errno;
      return false;
    }
    // A write that fails before its first byte leaves the file as it was,
    // once the space reserved for it is given back.
    if (!pwriteAll(out.get(), buf.data(), static_cast<std::size_t>(n), total, &touched)) {
      err = errno;
      if (!touched && length > dst.st_size) touched = ::ftruncate(out.get(), dst.st_size) != 0;
      return false;
    }
    total += n;
  }
  touched = true;
  errno = 0;
  if (countedFtruncate(out.get(), total) != 0 || !syncFile(out.get()) || !out.close()) {
    err = errno ? errno : EIO;
    return false;
  }
  return true;
}

std::string wholeOf(const std::string& real) { return real + ".zlwhole"; }

// ---- the record of an in-place write ------------------------------------------
//
// The whole copy an in-place write leaves ("<name>.zlwhole") ends with a
// record of what it is for: the file's identity (device, inode) and, sector
// by sector, the content the file had and the content it gets. The copy is
// put into the file only while the file is still that one and holds what
// the stopped write left: each sector the old one or the new one.
//
//   new content | old sector hashes | new sector hashes | dev ino oldSize newSize nOld nNew | magic
//
// (all numbers 64 bits, little-endian as the machine writes them).

constexpr char kMagic[8] = {'Z', 'L', 'W', 'H', 'O', 'L', 'E', '2'};
// The content is hashed by sectors: a write the power stopped may leave any
// sector of it old or new.
constexpr std::size_t kSector = 512;
constexpr std::size_t kTail = 6 * 8 + sizeof kMagic;

std::uint64_t fnv(std::uint64_t h, const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 0x100000001b3ull;
  }
  return h;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

std::uint64_t blocksOf(std::uint64_t size) { return (size + kSector - 1) / kSector; }

// The hashes of the first `size` bytes of `fd`, block by block.
bool hashBlocks(int fd, std::uint64_t size, std::vector<std::uint64_t>& out) {
  out.clear();
  std::vector<char> buf(kSector);
  for (std::uint64_t at = 0; at < size;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kSector, size - at));
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = ::pread(fd, buf.data() + got, want - got, static_cast<off_t>(at + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        return false;
      }
      got += static_cast<std::size_t>(n);
    }
    out.push_back(fnv(kFnvStart, buf.data(), want));
    at += want;
  }
  return true;
}

struct Record {
  std::uint64_t dev = 0, ino = 0, oldSize = 0, newSize = 0;
  std::vector<std::uint64_t> oldHashes, newHashes;
};

// Appends the record of `r` to the copy `fd` (which holds the new content).
bool appendRecord(int fd, const Record& r) {
  std::string tail;
  auto put = [&](std::uint64_t v) { tail.append(reinterpret_cast<const char*>(&v), sizeof v); };
  for (std::uint64_t h : r.oldHashes) put(h);
  for (std::uint64_t h : r.newHashes) put(h);
  put(r.dev);
  put(r.ino);
  put(r.oldSize);
  put(r.newSize);
  put(r.oldHashes.size());
  put(r.newHashes.size());
  tail.append(kMagic, sizeof kMagic);
  return pwriteAll(fd, tail.data(), tail.size(), static_cast<off_t>(r.newSize));
}

// Reads the record at the end of the copy `fd` (of `size` bytes); false
// when it has none that holds together.
bool readRecord(int fd, std::uint64_t size, Record& r) {
  if (size < kTail) return false;
  char tail[kTail];
  if (::pread(fd, tail, kTail, static_cast<off_t>(size - kTail)) != static_cast<ssize_t>(kTail)) return false;
  if (std::memcmp(tail + kTail - sizeof kMagic, kMagic, sizeof kMagic) != 0) return false;
  std::uint64_t v[6];
  std::memcpy(v, tail, sizeof v);
  r.dev = v[0];
  r.ino = v[1];
  r.oldSize = v[2];
  r.newSize = v[3];
  if (v[4] != blocksOf(r.oldSize) || v[5] != blocksOf(r.newSize)) return false;
  const std::uint64_t hashes = v[4] + v[5];
  if (r.newSize > size || hashes > (size - r.newSize) / 8 || r.newSize + hashes * 8 + kTail != size) return false;
  std::vector<std::uint64_t> all(static_cast<std::size_t>(hashes));
  const std::size_t bytes = all.size() * sizeof(std::uint64_t);
  if (bytes && ::pread(fd, all.data(), bytes, static_cast<off_t>(r.newSize)) != static_cast<ssize_t>(bytes))
    return false;
  r.oldHashes.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(v[4]));
  r.newHashes.assign(all.begin() + static_cast<std::ptrdiff_t>(v[4]), all.end());
  // The copy's own content must be the one recorded.
  std::vector<std::uint64_t> own;
  return hashBlocks(fd, r.newSize, own) && own == r.newHashes;
}

// Whether the file `fd` (of `size` bytes) holds what an in-place write of
// `r` stopped anywhere leaves: each block the new content's or the old
// one's (the old one followed by the zeros the reserved space reads as).
bool leftByTheWrite(int fd, std::uint64_t size, const Record& r) {
  const std::uint64_t longest = std::max(r.oldSize, r.newSize);
  if (size < std::min(r.oldSize, r.newSize) || size > longest) return false;
  std::vector<char> buf(kSector);
  for (std::uint64_t i = 0, at = 0; at < size; ++i, at += kSector) {
    const std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(kSector, size - at));
    if (::pread(fd, buf.data(), len, static_cast<off_t>(at)) != static_cast<ssize_t>(len)) return false;
    const bool asNew = i < r.newHashes.size() && len == std::min<std::uint64_t>(kSector, r.newSize - at) &&
                       fnv(kFnvStart, buf.data(), len) == r.newHashes[i];
    if (asNew) continue;
    // The old content's part of the block, then zeros.
    const std::size_t oldLen =
        at < r.oldSize ? static_cast<std::size_t>(std::min<std::uint64_t>(len, r.oldSize - at)) : 0;
    if (oldLen > 0 && (i >= r.oldHashes.size() || oldLen != std::min<std::uint64_t>(kSector, r.oldSize - at) ||
                       fnv(kFnvStart, buf.data(), oldLen) != r.oldHashes[i]))
      return false;
    for (std::size_t k = oldLen; k < len; ++k)
      if (buf[k] != 0) return false;
  }
  return true;
}

// Moves a copy that is not applied out of the way: "<copy>.stale-<n>".
// Empty when it cannot be moved (another user's file in a sticky folder).
std::string moveAside(const std::string& whole) {
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = whole + ".stale-" + std::to_string(n);
    faults::changing(whole);
    if (::renameat2(AT_FDCWD, whole.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno != EEXIST) return {};
  }
  return {};
}

// Whether another user may add, remove or rename names in the folder `st`
// describes: it is not ours, or its group or everybody may write it.
bool othersMayWrite(const struct stat& folder) {
  return folder.st_uid != ::geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The mode a new file gets: 0666 less the process's umask (read without
// changing it, which another thread could see).
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
  return 0644;
}

// linux_dirent64, as getdents64 gives it (no allocation: usable in a signal handler).
struct Dirent64 {
  ino64_t ino;
  off64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

// Removes `name` (in the folder open as `dirFd`) with whatever it holds,
// never following a symbolic link. Only system calls: safe in a signal
// handler.
void removeTreeAt(int dirFd, const char* name, int depth) {
  if (::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT || depth <= 0) return;
  const int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (sub < 0) return;
  alignas(8) char buf[2048];
  for (int pass = 0; pass < 3; ++pass) {
    ::lseek(sub, 0, SEEK_SET);
    bool any = false;
    for (;;) {
      const long n = ::syscall(SYS_getdents64, sub, buf, sizeof buf);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* d = reinterpret_cast<const Dirent64*>(buf + at);
        at += d->reclen;
        if (d->name[0] == '.' && (d->name[1] == 0 || (d->name[1] == '.' && d->name[2] == 0))) continue;
        any = true;
        removeTreeAt(sub, d->name, depth - 1);
      }
    }
    if (!any) break;
  }
  ::close(sub);
  ::unlinkat(dirFd, name, AT_REMOVEDIR);
}

// The whole copies of in-place writes of the file `target` describes that
// lie in `folder` under any name (made through another of its names): a
// write about to be committed to the file makes them worthless, and one of
// them put in later would undo that write. They are removed (another
// user's is moved aside, as the repair would).
void retireCopiesOf(const std::string& folder, const struct stat& target) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> found;
  constexpr std::string_view suffix = ".zlwhole";
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) found.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : found) {
    const std::string path = folder + "/" + name;
    Fd copy(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    Record record;
    if (copy.get() < 0 || ::fstat(copy.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !readRecord(copy.get(), static_cast<std::uint64_t>(st.st_size), record) ||
        record.dev != static_cast<std::uint64_t>(target.st_dev) ||
        record.ino != static_cast<std::uint64_t>(target.st_ino))
      continue;
    copy.reset();
    if (st.st_uid != ::geteuid() || trackedUnlink(path) != 0) moveAside(path);
  }
}

}  // namespace

void keepModeAndOwner(int fd, const struct stat& old, const std::string& path, std::string& note) {
  struct stat now {};
  ::fstat(fd, &now);
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only the group may be ours to give; keep what can be kept.
    const bool group = old.st_gid != now.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    if (old.st_uid != now.st_uid) note = "the owner of " + path + " could not be kept";
    if (old.st_gid != now.st_gid && !group)
      note += std::string(note.empty() ? "the" : ", nor the") + " group of " + path + " could not be kept";
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0)
    note += std::string(note.empty() ? "" : "; ") + "the permissions of " + path + " could not be kept";
}

bool syncFile(int fd) {
  int err = faults::before("sync");
  if (!err && ::fsync(fd) != 0) err = errno ? errno : EIO;
  if (err) {
    faults::noteFailure(fd, err);
    errno = err;
    return false;
  }
  faults::synced(fd);
  return true;
}

bool syncFolderOf(const std::string& path) {
  Fd dir(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return false;
  // Counted for a kill or a power failure only: a folder sync that fails
  // comes after the name is given, and leaves the file in place.
  if (faults::before("folder sync") != 0) return false;
  if (::fsync(dir.get()) != 0) return false;
  faults::synced(dir.get());
  return true;
}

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

std::string notOursInASharedFolder(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {
    }, folder{};
    if (::lstat(p.c_str(), &st) != 0) return {};
    if (::stat(folderOf(p).c_str(), &folder) == 0 && othersMayWrite(folder) && st.st_uid != ::geteuid())
      return S_ISLNK(st.st_mode) ? "the symbolic link " + p + " is another user's, in a folder other users may write"
                                 : "it is another user's file, in a folder other users may write";
    if (!S_ISLNK(st.st_mode)) return {};
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n < 0) return {};
    target.resize(static_cast<std::size_t>(n));
    p = (!target.empty() && target[0] == '/') ? target : folderOf(p) + "/" + target;
  }
  return {};
}

namespace {
// The private folders this process made and has not removed yet, for a
// signal handler that ends the program (removeOwnPrivateFolders()): plain
// arrays, claimed slot by slot, since a handler may not allocate or lock.
constexpr int kOwnFolders = 16;
constexpr std::size_t kOwnPathMax = 4096;
char ownFolders[kOwnFolders][kOwnPathMax];
std::atomic<int> ownFolderState[kOwnFolders];  // 0 free, 1 being named, 2 named

int claimOwnFolder(const std::string& name) {
  if (name.size() >= kOwnPathMax) return -1;
  for (int i = 0; i < kOwnFolders; ++i) {
    int expected = 0;
    if (!ownFolderState[i].compare_exchange_strong(expected, 1)) continue;
    std::memcpy(ownFolders[i], name.c_str(), name.size() + 1);
    ownFolderState[i].store(2);
    return i;
  }
  return -1;  // (too many at once: left for the next writer to clear)
}

void forgetOwnFolder(const char* path) noexcept {
  for (int i = 0; i < kOwnFolders; ++i)
    if (ownFolderState[i].load() == 2 && std::strcmp(ownFolders[i], path) == 0) {
      ownFolderState[i].store(0);
      return;
    }
}
}  // namespace

std::string makePrivateFolderBeside(const std::string& real, int& err) {
  std::string tmpl = real + kBeside + std::to_string(::getpid()) + "-XXXXXX";
  faults::changing(tmpl);
  // Named to a handler before it is made (the handler removes what it
  // names, made or not): the name is made in the slot itself.
  const int slot = claimOwnFolder(tmpl);
  if (!::mkdtemp(slot >= 0 ? ownFolders[slot] : tmpl.data())) {
    err = errno;
    if (slot >= 0) ownFolderState[slot].store(0);
    return {};
  }
  return slot >= 0 ? std::string(ownFolders[slot]) : tmpl;
}

void removeOwnPrivateFolders() noexcept {
  for (int i = 0; i < kOwnFolders; ++i)
    if (ownFolderState[i].load() == 2) removeTreeAt(AT_FDCWD, ownFolders[i], 6);
}

std::string scratchLeafFor(const std::string& path) {
  return "new" + std::filesystem::path(baseOf(path)).extension().string();
}

void removePrivateFolder(const char* path) noexcept {
  removeTreeAt(AT_FDCWD, path, 6);
  forgetOwnFolder(path);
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
  for (const std::string& name : stale) {
    // Only what is ours: another user's name is no file of ours left behind.
    const std::string at = folder + "/" + name;
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
    faults::changing(at);
    removePrivateFolder(at.c_str());
  }
}

Replaced repairInterrupted(const std::string& path) {
  Replaced r;
  r.ok = true;
  const std::string real = resolveLinks(path);
  if (real.empty()) return r;
  const std::string whole = wholeOf(real);
  struct stat named {};
  if (::lstat(whole.c_str(), &named) != 0) return r;
  // Without the file itself there is nothing to repair: the copy stays for
  // whoever looks.
  struct stat target {};
  if (::stat(real.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return r;
  // Why the copy is not put into the file; empty when it is.
  std::string refused;
  Fd copy(S_ISREG(named.st_mode) ? ::open(whole.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK) : -1);
  struct stat st {};
  Record record;
  if (copy.get() < 0 || ::fstat(copy.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    refused = "it is not a regular file";
  } else if (st.st_nlink != 1) {
    refused = "it has more than one name";
  } else if (st.st_uid != target.st_uid && st.st_uid != ::geteuid()) {
    refused = "it belongs to another user";
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    refused = "others may write it";
  } else if (!readRecord(copy.get(), static_cast<std::uint64_t>(st.st_size), record)) {
    refused = "it holds no record of an interrupted write";
  } else if (record.dev != static_cast<std::uint64_t>(target.st_dev) ||
             record.ino != static_cast<std::uint64_t>(target.st_ino)) {
    refused = "it was made for another file of that name";
  } else {
    Fd file(::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat now {};
    if (file.get() < 0 || ::fstat(file.get(), &now) != 0 || now.st_ino != target.st_ino ||
        !leftByTheWrite(file.get(), static_cast<std::uint64_t>(now.st_size), record))
      refused = "the file was changed since that write was stopped";
  }
  if (!refused.empty()) {
    copy.reset();
    const std::string aside = moveAside(whole);
    r.note = whole + " was not put into " + path + " (" + refused + "); " +
             (aside.empty() ? "it was left where it is" : "it was moved to " + aside);
    return r;
  }
  int err = 0;
  bool touched = false;
  if (!copyInPlace(copy.get(), real, static_cast<off_t>(record.newSize), err, touched)) {
    r = failed(err, "cannot repair", path);
    r.message += " (a write to it was stopped in the middle; its complete content is in " + whole + ")";
    return r;
  }
  copy.reset();
  trackedUnlink(whole);
  syncFolderOf(real);
  r.note = "a write to " + path + " had been stopped in the middle; it was completed from " + whole;
  return r;
}

Replaced replaceFileWith(const std::string& path, const BesideWriter& write, ReplaceMode how) {
  if (path.empty()) return failed(ENOENT, "cannot save", "(no name)");
  const std::string real = resolveLinks(path);
  if (real.empty()) return failed(ELOOP, "cannot save", path);
  // A file another user could swap under us (or one of theirs we would be
  // led to write) is not written: see "Shared folders".
  if (const std::string why = notOursInASharedFolder(path); !why.empty()) {
    Replaced r = failed(EPERM, "cannot save", path);
    r.message = "cannot save " + path + ": " + why + "; refused";
    return r;
  }
  // A write in place that was stopped in the middle is completed first.
  const Replaced repaired = repairInterrupted(real);
  if (!repaired) return repaired;

  struct stat old {};
  const bool exists = ::stat(real.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return failed(errno, "cannot save", path);
  if (exists && how == ReplaceMode::CreateOnly) return failed(EEXIST, "cannot create", path);
  if (exists && !S_ISREG(old.st_mode)) {
    // Said as what it is: a folder, a FIFO, a device is no file to replace.
    Replaced r = failed(S_ISDIR(old.st_mode) ? EISDIR : EINVAL, "cannot replace", path);
    r.message = "cannot replace " + path + ": it is " + kindOfNode(old.st_mode);
    return r;
  }
  // A file its owner made read-only is not silently replaced by a writable one.
  if (exists && ::access(real.c_str(), W_OK) != 0) return failed(errno, "cannot replace", path);

  removeStaleBeside(real);
  // The new content is made in a folder of our own beside the file, which
  // nobody else can list or add a name to: no name in it can be guessed,
  // planted or opened by another user (the writer's own files there, such
  // as a data file's journal, included).
  int err = 0;
  const std::string folder = makePrivateFolderBeside(real, err);
  if (folder.empty()) return failed(err, "cannot create a file beside", path);
  const std::string beside = folder + "/" + scratchLeafFor(real);
  auto abandon = [&](int e, const char* what) {
    faults::changing(folder);
    removePrivateFolder(folder.c_str());
    return failed(e, what, path);
  };
  {
    faults::changing(beside);
    Fd fd(::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) return abandon(errno, "cannot create a file beside");
  }
  std::string why;
  if (!write(beside, err, why)) {
    Replaced r = abandon(err, "cannot write");
    if (!why.empty()) r.message = why;
    return r;
  }

  Replaced done;
  done.note = repaired.note;
  // A file with more than one name is written in place (see "Links").
  const bool inPlace = exists && old.st_nlink > 1;
  Fd fd(::open(beside.c_str(), inPlace ? O_RDWR | O_CLOEXEC | O_NOFOLLOW : O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) return abandon(errno, "cannot write");
  Record record;
  if (inPlace) {
    // The copy gets its record, and stays the owner's alone: a copy
    // others may write is never put into the file.
    struct stat now {};
    Fd oldData(::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (oldData.get() < 0 || ::fstat(fd.get(), &now) != 0) return abandon(errno, "cannot write");
    record.dev = static_cast<std::uint64_t>(old.st_dev);
    record.ino = static_cast<std::uint64_t>(old.st_ino);
    record.oldSize = static_cast<std::uint64_t>(old.st_size);
    record.newSize = static_cast<std::uint64_t>(now.st_size);
    if (!hashBlocks(oldData.get(), record.oldSize, record.oldHashes) ||
        !hashBlocks(fd.get(), record.newSize, record.newHashes) || !appendRecord(fd.get(), record))
      return abandon(errno, "cannot write");
    if (::fchmod(fd.get(), 0600) != 0) return abandon(errno, "cannot write");
    if (now.st_uid != old.st_uid && ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
      // Ours then: the repair takes a copy of the file's owner or of its own user.
    }
  } else if (exists) {
    keepModeAndOwner(fd.get(), old, path, done.note);
  } else if (::fchmod(fd.get(), newFileMode()) != 0) {
    return abandon(errno, "cannot write");
  }
  errno = 0;
  if (!syncFile(fd.get())) return abandon(errno ? errno : EIO, "cannot write");

  if (inPlace) {
    // Keep every hard link's data: the whole copy stays, under a name no
    // clean-up takes, until the in-place write is safely on disk. Copies
    // left beside the file for it by earlier writes go first: this write
    // makes them worthless.
    const std::string whole = wholeOf(real);
    retireCopiesOf(folderOf(real), old);
    if (countedRename(beside.c_str(), whole.c_str()) != 0) return abandon(errno, "cannot write");
    faults::changing(folder);
    removePrivateFolder(folder.c_str());
    syncFolderOf(real);
    bool touched = false;
    if (!copyInPlace(fd.get(), real, static_cast<off_t>(record.newSize), err, touched)) {
      Replaced r = failed(err, "cannot write", path);
      if (touched) {
        r.message += " (its complete new content is kept in " + whole + "; the next save puts it in)";
      } else {
        trackedUnlink(whole);  // the file is as it was
      }
      return r;
    }
    fd.reset();
    trackedUnlink(whole);
    syncFolderOf(real);
    done.note = repaired.note;  // the file kept its own mode and owner
    done.ok = true;
    return done;
  }
  if (!fd.close()) return abandon(errno ? errno : EIO, "cannot write");

  if (how == ReplaceMode::CreateOnly) {
    // Fails when another creator got there first: its file stays.
    if (injected("rename")) return abandon(errno, "cannot create");
    faults::changing(beside);
    faults::changing(real);
    if (::renameat2(AT_FDCWD, beside.c_str(), AT_FDCWD, real.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) return abandon(errno, "cannot create");
      if (::link(beside.c_str(), real.c_str()) != 0) return abandon(errno, "cannot create");
    }
  } else if (countedRename(beside.c_str(), real.c_str()) != 0) {
    return abandon(errno, "cannot replace");
  }
  faults::changing(folder);
  removePrivateFolder(folder.c_str());
  // The file is in place; only its name may not yet be on disk when the
  // folder cannot be synced.
  if (!syncFolderOf(real) && errno != EINVAL)
    done.note += std::string(done.note.empty() ? "" : "; ") + "the folder of " + path + " could not be synced";
  done.ok = true;
  return done;
}

bool writeWholeBeside(const std::string& beside, std::string_view content, int& err) {
  Fd fd(::open(beside.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0 || !writeAll(fd.get(), content) || !fd.close()) {
    err = errno ? errno : EIO;
    return false;
  }
  return true;
}

Replaced replaceFile(const std::string& path, std::string_view content, ReplaceMode how) {
  return replaceFileWith(
      path,
      [content](const std::string& beside, int& err, std::string&) { return writeWholeBeside(beside, content, err); },
      how);
}

}  // namespace rt
