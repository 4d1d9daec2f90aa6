// Failures of file writes, see faults.h.
#include "platform/core/faults.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace rt::faults {

namespace {

enum class Kind { None, Fail, Lose, Kill, Crash, Open, Term };

struct Switch {
  long at = 0;  // the operation that fails (1-based); 0: none
  Kind kind = Kind::None;
  int error = 0;      // Fail, Open: its errno
  bool torn = false;  // Crash: unsynced writes torn rather than dropped
  Switch() {
    const char* v = std::getenv("ZL_FAULT");
    if (!v || !*v) return;
    const std::string s = v;
    char* end = nullptr;
    if (s.rfind("open:", 0) == 0) {
      at = std::strtol(s.c_str() + 5, &end, 10);
      const std::string name = end && *end == ':' ? end + 1 : "";
      error = name == "ENOENT" ? ENOENT : name == "EACCES" ? EACCES : 0;
      if (at > 0 && error)
        kind = Kind::Open;
      else
        at = 0;
      return;
    }
    auto number = [&](std::size_t from) {
      at = std::strtol(s.c_str() + from, &end, 10);
      if (!end || at <= 0) at = 0;
    };
    if (s.rfind("kill:", 0) == 0) {
      number(5);
      if (at && !*end) kind = Kind::Kill;
    } else if (s.rfind("term:", 0) == 0) {
      number(5);
      if (at && !*end) kind = Kind::Term;
    } else if (s.rfind("crash:", 0) == 0) {
      number(6);
      if (at && (!*end || std::strcmp(end, ":torn") == 0)) {
        kind = Kind::Crash;
        torn = *end != 0;
      }
    } else if (s.rfind("write:", 0) == 0) {
      number(6);
      if (!at || *end != ':') return;
      const std::string name = end + 1;
      error = name == "ENOSPC" ? ENOSPC : name == "EIO" ? EIO : name == "EFBIG" ? EFBIG : 0;
      kind = name == "lost" ? Kind::Lose : error ? Kind::Fail : Kind::None;
    }
    if (kind == Kind::None) at = 0;
  }
};

// ---- the simulated power failure ---------------------------------------------
//
// What the disk holds for sure: for each folder touched, its names (each
// with the file's identity) as of its last sync, or as found before the
// first change; for each file touched, its bytes as of its last sync, or as
// found before its first change. The power failure puts that back.

using Id = std::pair<unsigned long, unsigned long>;  // device, inode

struct Named {
  Id id;
  mode_t mode = 0;
};

struct Model {
  std::mutex mutex;
  std::map<std::string, std::map<std::string, Named>> folders;  // real path -> durable names
  std::map<Id, std::string> durable;                            // file -> durable bytes
  std::set<Id> found;                                           // the files a watched folder held when first watched
  bool done = false;
};

Model& model() {
  static Model* m = new Model;  // never destroyed: used from atexit
  return *m;
}

Id idOf(const struct stat& st) {
  return {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
}

bool readAll(int fd, std::string& out) {
  out.clear();
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
}

// The bytes of the file open as `fd`, also when it is open for writing only.
bool bytesOf(int fd, std::string& out) {
  if (readAll(fd, out)) return true;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int r = ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (r < 0) return false;
  const bool ok = readAll(r, out);
  ::close(r);
  return ok;
}

bool bytesAt(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool ok = readAll(fd, out);
  ::close(fd);
  return ok;
}

std::string folderPathOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char real[PATH_MAX];
  return ::realpath(folder.c_str(), real) ? std::string(real) : std::string();
}

std::map<std::string, Named> listing(const std::string& folder) {
  std::map<std::string, Named> out;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return out;
  while (const dirent* e = ::readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) out[e->d_name] = {idOf(st), st.st_mode};
  }
  ::closedir(d);
  return out;
}

// (model mutex held) The folder is watched from now on; `path` names a file
// in it that is about to change: its bytes are kept first.
void watch(Model& m, const std::string& folder) {
  if (folder.empty() || m.folders.count(folder)) return;
  m.folders[folder] = listing(folder);
  for (const auto& [name, entry] : m.folders[folder]) m.found.insert(entry.id);
}

// (model mutex held) Keeps the bytes of a file that was on the disk before
// it changes. A file made since holds nothing durable until it is synced.
void keepBytes(Model& m, const struct stat& st, int fd, const std::string& path) {
  if (!S_ISREG(st.st_mode) || m.durable.count(idOf(st)) || !m.found.count(idOf(st))) return;
  std::string bytes;
  if (fd >= 0 ? bytesOf(fd, bytes) : bytesAt(path, bytes)) m.durable[idOf(st)] = std::move(bytes);
}

void removeTree(int dirFd, const char* name) {
  if (::unlinkat(dirFd, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) return;
  const int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (sub >= 0) {
    if (DIR* d = ::fdopendir(sub)) {
      std::vector<std::string> names;
      while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
      for (const std::string& n : names) removeTree(::dirfd(d), n.c_str());
      ::closedir(d);
    } else {
      ::close(sub);
    }
  }
  ::unlinkat(dirFd, name, AT_REMOVEDIR);
}

bool writeBytes(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

// What a torn write leaves: each sector the durable bytes' or the current
// ones', as a hash of the sector and the moment chooses. The hash mixes all
// its bits (splitmix64's finalizer), so that neighbouring sectors of even a
// small file come out differently.
std::uint64_t mixed(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

std::string tear(const std::string& durable, const std::string& now, unsigned long seed) {
  const std::size_t size = (seed & 1) ? now.size() : durable.size();
  std::string out(size, '\0');
  for (std::size_t at = 0; at < size; at += 512) {
    const std::uint64_t h = mixed((at / 512 + 1) * 0x9e3779b97f4a7c15ull + seed * 0xbf58476d1ce4e5b9ull);
    const std::string& from = (h >> 63) ? now : durable;
    for (std::size_t k = at; k < std::min(size, at + 512); ++k) out[k] = k < from.size() ? from[k] : '\0';
  }
  return out;
}

// Puts back what the disk holds for sure.
void losePower(bool torn, unsigned long seed) {
  Model& m = model();
  std::lock_guard<std::mutex> hold(m.mutex);
  if (m.done) return;
  m.done = true;
  // Parents before what they hold.
  std::vector<std::string> folders;
  for (const auto& [folder, names] : m.folders) folders.push_back(folder);
  std::sort(folders.begin(), folders.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  // The bytes each durable name is to hold, read before anything changes.
  std::map<Id, std::string> bytes;
  std::map<Id, std::string> current;
  for (const std::string& folder : folders)
    for (const auto& [name, entry] : listing(folder))
      if (S_ISREG(entry.mode) && !current.count(entry.id)) {
        std::string b;
        if (bytesAt(folder + "/" + name, b)) current[entry.id] = std::move(b);
      }
  for (const std::string& folder : folders)
    for (const auto& [name, entry] : m.folders[folder]) {
      if (!S_ISREG(entry.mode) || bytes.count(entry.id)) continue;
      const auto kept = m.durable.find(entry.id);
      const auto now = current.find(entry.id);
      if (kept == m.durable.end() && m.found.count(entry.id)) {
        if (now != current.end()) bytes[entry.id] = now->second;  // never changed
      } else if (kept == m.durable.end()) {
        // Made meanwhile and never synced: nothing of it is on the disk.
        bytes[entry.id] = torn && now != current.end() ? tear({}, now->second, seed) : std::string();
      } else {
        bytes[entry.id] = torn && now != current.end() ? tear(kept->second, now->second, seed) : kept->second;
      }
    }
  for (const std::string& folder : folders) {
    const auto& want = m.folders[folder];
    // (a folder whose making was undone in its parent is gone: nothing to do)
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) continue;
    for (const auto& [name, entry] : listing(folder)) {
      const auto it = want.find(name);
      if (it == want.end() || it->second.id != entry.id) removeTree(dirFd, name.c_str());
    }
    for (const auto& [name, entry] : want) {
      if (S_ISDIR(entry.mode)) {
        ::mkdirat(dirFd, name.c_str(), entry.mode & 07777);
        continue;
      }
      const auto b = bytes.find(entry.id);
      if (!S_ISREG(entry.mode) || b == bytes.end()) continue;
      struct stat st {};
      const bool same = ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && idOf(st) == entry.id;
      const int fd = same ? ::openat(dirFd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC)
                          : ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                     entry.mode & 07777);
      if (fd < 0) continue;
      writeBytes(fd, b->second);
      ::close(fd);
    }
    ::close(dirFd);
  }
  ::sync();
}

void say(const char* text) { [[maybe_unused]] const ssize_t n = ::write(2, text, std::strlen(text)); }

// Read once per process (and again when a test asks): a child forked from a process that had read it
// reads it again (and counts from its own start).
std::mutex switchMutex;
Switch readSwitch;
std::atomic<pid_t> readIn{0};
std::atomic<long> counted{0};

void powerFailsAtExit() {
  if (readIn.load() == ::getpid() && readSwitch.kind == Kind::Crash) {
    say("zl: fault: the power fails as the process ends\n");
    losePower(readSwitch.torn, static_cast<unsigned long>(readSwitch.at));
  }
}

// SIGTERM sent once: before the Nth operation, else as the process ends.
std::atomic<bool> termSent{false};

void termAtExit() {
  if (readIn.load() == ::getpid() && readSwitch.kind == Kind::Term && !termSent.exchange(true)) {
    say("zl: fault: SIGTERM as the process ends\n");
    ::raise(SIGTERM);
  }
}

Switch theSwitch() {
  const pid_t self = ::getpid();
  if (readIn.load() != self) {
    std::lock_guard<std::mutex> hold(switchMutex);
    if (readIn.load() != self) {
      readSwitch = Switch();
      counted = 0;
      readIn = self;
      if (readSwitch.kind == Kind::Crash) std::atexit(powerFailsAtExit);
      if (readSwitch.kind == Kind::Term) std::atexit(termAtExit);
    }
  }
  return readSwitch;
}

}  // namespace

void readSwitchAgain() {
  std::lock_guard<std::mutex> hold(switchMutex);
  const bool crashBefore = readIn.load() == ::getpid() && readSwitch.kind == Kind::Crash;
  readSwitch = Switch();
  counted = 0;
  readIn = ::getpid();
  if (readSwitch.kind == Kind::Crash && !crashBefore) std::atexit(powerFailsAtExit);
  if (readSwitch.kind == Kind::Term) {
    termSent = false;
    static bool registered = false;
    if (!registered) std::atexit(termAtExit);
    registered = true;
  }
}

namespace {

int fire(const char* what, bool write) {
  const Switch s = theSwitch();
  if (s.at <= 0 || s.kind == Kind::Open || (s.kind == Kind::Lose && !write)) return 0;
  // A folder's sync comes after the name it makes durable is given: it is
  // a moment to be killed or to lose the power at, never a failure to report.
  if ((s.kind == Kind::Fail || s.kind == Kind::Lose) && std::strcmp(what, "folder sync") == 0) return 0;
  const long n = ++counted;
  if (n != s.at) return 0;
  switch (s.kind) {
    case Kind::Kill:
    case Kind::Crash:
      say(s.kind == Kind::Kill ? "zl: fault: killed before a " : "zl: fault: the power fails before a ");
      say(what);
      say("\n");
      if (s.kind == Kind::Crash) losePower(s.torn, static_cast<unsigned long>(n));
      ::kill(::getpid(), SIGKILL);
      ::pause();
      return 0;
    case Kind::Term:
      // On this thread, now: the job's handler runs before the operation
      // (and ends the program), or the signal is ignored and it goes on.
      if (termSent.exchange(true)) return 0;
      say("zl: fault: SIGTERM before a ");
      say(what);
      say("\n");
      ::raise(SIGTERM);
      return 0;
    case Kind::Lose: say("zl: fault: a write is lost\n"); return -1;
    case Kind::Fail:
      say("zl: fault: a ");
      say(what);
      say(" fails with ");
      say(std::strerror(s.error));
      say("\n");
      return s.error;
    case Kind::None:
    case Kind::Open: break;
  }
  return 0;
}

std::mutex failuresMutex;
std::map<std::pair<unsigned long, unsigned long>, int>& failures() {
  static std::map<std::pair<unsigned long, unsigned long>, int> m;
  return m;
}

}  // namespace

int before(const char* what) {
  const int e = fire(what, false);
  return e < 0 ? 0 : e;
}

int beforeWrite() { return fire("write", true); }

bool simulatingPowerLoss() { return theSwitch().kind == Kind::Crash; }

void changing(const std::string& path) {
  if (!simulatingPowerLoss()) return;
  Model& m = model();
  std::lock_guard<std::mutex> hold(m.mutex);
  if (m.done) return;
  watch(m, folderPathOf(path));
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) keepBytes(m, st, -1, path);
}

void writing(int fd) {
  if (!simulatingPowerLoss()) return;
  Model& m = model();
  std::lock_guard<std::mutex> hold(m.mutex);
  if (m.done) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  char path[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), path, sizeof path - 1);
  if (n > 0 && st.st_nlink > 0) watch(m, folderPathOf(std::string(path, static_cast<std::size_t>(n))));
  keepBytes(m, st, fd, {});
}

void synced(int fd) {
  if (!simulatingPowerLoss()) return;
  Model& m = model();
  std::lock_guard<std::mutex> hold(m.mutex);
  if (m.done) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    char path[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(self.c_str(), path, sizeof path - 1);
    if (n > 0)
      m.folders[std::string(path, static_cast<std::size_t>(n))] =
          listing(std::string(path, static_cast<std::size_t>(n)));
    return;
  }
  std::string bytes;
  if (S_ISREG(st.st_mode) && bytesOf(fd, bytes)) m.durable[idOf(st)] = std::move(bytes);
}

int beforeOpen() {
  const Switch s = theSwitch();
  if (s.at <= 0 || s.kind != Kind::Open || ++counted != s.at) return 0;
  say("zl: fault: an open fails with ");
  say(std::strerror(s.error));
  say("\n");
  return s.error;
}

std::atomic<int> first{0};
std::atomic<int> latest{0};
std::atomic<long> noted{0};

void noteError(int err) {
  int none = 0;
  first.compare_exchange_strong(none, err ? err : EIO);
  latest = err ? err : EIO;
  ++noted;
}
int firstFailure() { return first; }
long failuresNoted() { return noted; }
int latestFailure() { return latest; }

void noteFailure(unsigned long dev, unsigned long ino, int err) {
  noteError(err);
  std::lock_guard<std::mutex> hold(failuresMutex);
  failures().emplace(std::make_pair(dev, ino), err ? err : EIO);
}

void noteFailure(int fd, int err) {
  struct stat st {};
  if (::fstat(fd, &st) == 0)
    noteFailure(static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino), err);
}

int failureOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  std::lock_guard<std::mutex> hold(failuresMutex);
  const auto it = failures().find({static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)});
  return it == failures().end() ? 0 : it->second;
}

}  // namespace rt::faults
