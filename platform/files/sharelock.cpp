// Share modes and LOCK with OFD locks, see sharelock.h.
#include "platform/files/sharelock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace rt::files_detail {

namespace {

constexpr off_t kBase = off_t(1) << 40;
constexpr off_t kGate = kBase;
constexpr off_t kAccRead = kBase + 1;
constexpr off_t kAccWrite = kBase + 2;
constexpr off_t kDenyRead = kBase + 3;
constexpr off_t kDenyWrite = kBase + 4;
constexpr off_t kLock = kBase + 5;
constexpr off_t kPresent = kBase + 6;

using Identity = std::pair<dev_t, ino_t>;

std::mutex& poolMutex() {
  static std::mutex m;
  return m;
}
std::map<Identity, std::vector<int>>& pool() {
  static auto* p = new std::map<Identity, std::vector<int>>;
  return *p;
}
std::map<int, Identity>& identities() {
  static auto* p = new std::map<int, Identity>;
  return *p;
}
// The descriptors of each file taken and not given back yet.
std::map<Identity, int>& inUse() {
  static auto* p = new std::map<Identity, int>;
  return *p;
}

int takeDescriptor(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  Identity id{st.st_dev, st.st_ino};
  std::lock_guard<std::mutex> g(poolMutex());
  auto& free = pool()[id];
  if (!free.empty()) {
    int fd = free.back();
    free.pop_back();
    ++inUse()[id];
    return fd;
  }
  // (Never blocking: a lock's descriptor is only locked, and a FIFO at the
  // name would hold the open forever.)
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    identities()[fd] = id;
    ++inUse()[id];
  } else if (free.empty()) {
    pool().erase(id);
  }
  return fd;
}

// Once no open of this process uses a file any more, no connection to it is
// left either (a file closes its connection before its share locks), so no
// lock of the database can go with a descriptor: they are all closed, and
// the file is no longer held (its folder can be unmounted, its disk space
// comes back once it is removed).
void giveBack(int fd) {
  std::lock_guard<std::mutex> g(poolMutex());
  auto it = identities().find(fd);
  if (it == identities().end()) return;
  const Identity id = it->second;
  pool()[id].push_back(fd);
  auto used = inUse().find(id);
  if (used != inUse().end() && --used->second > 0) return;
  if (used != inUse().end()) inUse().erase(used);
  for (int spare : pool()[id]) {
    identities().erase(spare);
    ::close(spare);
  }
  pool().erase(id);
}

bool setLock(int fd, short type, off_t at, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  int rc;
  do {
    rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// True when an open file description other than fd's holds a lock on `at`.
bool heldByOther(int fd, off_t at) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

void unlockAll(int fd) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kBase;
  fl.l_len = 16;
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

}  // namespace

ShareLock::~ShareLock() { release(); }

int ShareLock::acquire(const std::string& osPath, int mode) {
  release();
  int fd = takeDescriptor(osPath);
  denied_ = fd < 0 && (errno == EACCES || errno == EPERM);
  if (fd < 0) return errno == EMFILE || errno == ENFILE ? 4 : 2;  // too many open files is no missing file
  const int access = mode & 0x0F;
  int share = mode & 0xF0;
  if (share == 0) share = 0x20;  // compatibility mode: others may read only
  const bool wantRead = access == 0 || access == 2;
  const bool wantWrite = access == 1 || access == 2;
  const bool denyRead = share == 0x10 || share == 0x30;
  const bool denyWrite = share == 0x10 || share == 0x20;

  // The gate makes check-then-take atomic between processes; a descriptor
  // opened read-only cannot take it and relies on the check alone.
  const bool gated = setLock(fd, F_WRLCK, kGate, true);
  bool ok = !(wantRead && heldByOther(fd, kDenyRead)) && !(wantWrite && heldByOther(fd, kDenyWrite)) &&
            !(denyRead && heldByOther(fd, kAccRead)) && !(denyWrite && heldByOther(fd, kAccWrite));
  if (ok) {
    ok = setLock(fd, F_RDLCK, kPresent, false) && (!wantRead || setLock(fd, F_RDLCK, kAccRead, false)) &&
         (!wantWrite || setLock(fd, F_RDLCK, kAccWrite, false)) &&
         (!denyRead || setLock(fd, F_RDLCK, kDenyRead, false)) &&
         (!denyWrite || setLock(fd, F_RDLCK, kDenyWrite, false));
  }
  if (gated) setLock(fd, F_UNLCK, kGate, false);
  if (!ok) {
    unlockAll(fd);
    giveBack(fd);
    return 5;
  }
  fd_ = fd;
  path_ = osPath;
  return 0;
}

void ShareLock::release() {
  if (fd_ < 0) return;
  unlockAll(fd_);
  giveBack(fd_);
  fd_ = -1;
  locked_ = false;
}

int ShareLock::lock(int seconds) {
  if (fd_ < 0) return 37;
  if (locked_) return 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? 0 : seconds);
  for (;;) {
    if (setLock(fd_, F_WRLCK, kLock, false)) {
      locked_ = true;
      return 0;
    }
    if (std::chrono::steady_clock::now() >= deadline) return 32;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ShareLock::unlock() {
  if (fd_ >= 0 && locked_) setLock(fd_, F_UNLCK, kLock, false);
  locked_ = false;
}

bool ShareLock::lockedByOther() const { return fd_ >= 0 && heldByOther(fd_, kLock); }

bool ShareLock::othersOpen() const { return fd_ >= 0 && heldByOther(fd_, kPresent); }

bool ShareLock::anyOpen(const std::string& osPath) {
  int fd = takeDescriptor(osPath);
  if (fd < 0) return false;
  bool open = heldByOther(fd, kPresent);
  giveBack(fd);
  return open;
}

std::pair<unsigned long, unsigned long> ShareLock::identity(const std::string& osPath) {
  struct stat st {};
  if (::stat(osPath.c_str(), &st) != 0) return {0, 0};
  return {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
}

void ShareLock::discard(std::pair<unsigned long, unsigned long> id) {
  if (id.first == 0 && id.second == 0) return;
  std::lock_guard<std::mutex> g(poolMutex());
  auto it = pool().find(Identity{static_cast<dev_t>(id.first), static_cast<ino_t>(id.second)});
  if (it == pool().end()) return;
  for (int fd : it->second) {
    identities().erase(fd);
    ::close(fd);
  }
  pool().erase(it);
}

}  // namespace rt::files_detail
