// The file layer's SQLite VFS: the default one (unix) with each write, sync
// and truncation counted for the test switch ZL_FAULT and each failure
// remembered by the database's identity (platform/core/faults.h); under a
// simulated power failure each file made, written, synced or removed is
// told to the switch.
//
// The files SQLite keeps beside a database (its rollback journal, its
// write-ahead log and that log's shared-memory index) lie in the database's
// folder, which other users may be allowed to write. Whatever lies at such a
// name is played back into the database, or written with its pages: so one
// is opened only when it is a regular file with one name, owned by the
// database file's owner or by this user, never through a symbolic link
// (O_NOFOLLOW) and never waiting on a FIFO. Any other is refused: SQLite
// then fails the read or the write (SQLITE_CANTOPEN) and changes nothing,
// and refusedSideFile() says which file it was and why.
#include "platform/files/faultvfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include <sqlcipher/sqlite3.h>

#include "platform/core/faults.h"

namespace rt::files_detail {

namespace {

sqlite3_vfs* realVfs = nullptr;

// The real VFS's own open(): the unix VFS opens every file through it.
using OpenCall = int (*)(const char*, int, int);
OpenCall realOpen = nullptr;
// Set on this thread while the real VFS opens a file beside a database: the
// database's name (empty: a file of SQLite's own whose owner must be this
// user, a super-journal).
thread_local bool tSide = false;
thread_local std::string tSideDb;
// What the last refusal of this thread said.
thread_local std::string tRefused;
// How many refusals this thread made: an open that was refused is no write
// that failed.
thread_local unsigned long tRefusals = 0;

struct SideOpen {
  SideOpen(std::string db) {
    tSide = true;
    tSideDb = std::move(db);
  }
  ~SideOpen() { tSide = false; }
  SideOpen(const SideOpen&) = delete;
  SideOpen& operator=(const SideOpen&) = delete;
};

std::string kindOfSide(const std::string& name) {
  auto ends = [&](const char* tail) {
    const std::size_t n = std::strlen(tail);
    return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
  };
  if (ends("-journal")) return "journal";
  if (ends("-wal")) return "write-ahead log";
  if (ends("-shm")) return "shared-memory index";
  return "master journal";
}

int refuse(const char* path, const std::string& why) {
  ++tRefusals;
  tRefused = "its " + kindOfSide(path) + " " + path + " " + why +
             "; it was not read, and nothing was changed (remove it once no program of the file's owner is writing "
             "the file)";
  errno = EACCES;
  return -1;
}

// The open() the real VFS uses (see the top of this file).
int guardedOpen(const char* path, int flags, int mode) {
  if (!tSide || !path || std::strcmp(path, "/dev/null") == 0) return realOpen(path, flags, mode);
  const int fd = realOpen(path, flags | O_NOFOLLOW | O_NONBLOCK, mode);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) return refuse(path, "is a symbolic link");
    errno = err;
    return fd;
  }
  struct stat st {
  }, db{};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = "cannot be looked at";
  } else if (!S_ISREG(st.st_mode)) {
    why = S_ISFIFO(st.st_mode) ? "is a FIFO" : S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
  } else if (st.st_nlink != 1) {
    why = "has more than one name (hard links)";
  } else if (st.st_uid != ::geteuid() &&
             (tSideDb.empty() || ::stat(tSideDb.c_str(), &db) != 0 || st.st_uid != db.st_uid)) {
    why = "is another user's file (neither the file's owner's nor this user's)";
  }
  if (!why.empty()) {
    ::close(fd);
    return refuse(path, why);
  }
  if (!(flags & O_NONBLOCK)) {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  return fd;
}
sqlite3_vfs shimVfs;
sqlite3_io_methods shimMethods;

// The shim's file, followed in the same block by the real VFS's file.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool known;              // the database it belongs to has an identity
  unsigned long dev, ino;  // that identity (a journal's is its database's)
  int own;                 // under a simulated power failure: the file, read-only; else -1
  const char* db;          // a database's own name (SQLite keeps it while the file is open)
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int failed(sqlite3_file* f, int err, int code) {
  auto* s = reinterpret_cast<ShimFile*>(f);
  if (s->known) rt::faults::noteFailure(s->dev, s->ino, err ? err : EIO);
  return code;
}

int shimClose(sqlite3_file* f) {
  auto* s = reinterpret_cast<ShimFile*>(f);
  if (s->own >= 0) ::close(s->own);
  s->own = -1;
  sqlite3_file* r = realOf(f);
  return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int shimRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return realOf(f)->pMethods->xRead(realOf(f), buf, n, off);
}
int shimWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  const int e = rt::faults::beforeWrite();
  if (e > 0) return failed(f, e, e == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE);
  if (e < 0) return SQLITE_OK;  // the test switch's disk lost it
  if (const int own = reinterpret_cast<ShimFile*>(f)->own; own >= 0) rt::faults::writing(own);
  errno = 0;
  const int rc = realOf(f)->pMethods->xWrite(realOf(f), buf, n, off);
  if (rc != SQLITE_OK) return failed(f, rc == SQLITE_FULL && !errno ? ENOSPC : errno, rc);
  return rc;
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const int e = rt::faults::before("truncation")) return failed(f, e, SQLITE_IOERR_TRUNCATE);
  if (const int own = reinterpret_cast<ShimFile*>(f)->own; own >= 0) rt::faults::writing(own);
  errno = 0;
  const int rc = realOf(f)->pMethods->xTruncate(realOf(f), size);
  if (rc != SQLITE_OK) return failed(f, errno, rc);
  return rc;
}
int shimSync(sqlite3_file* f, int flags) {
  if (const int e = rt::faults::before("sync")) return failed(f, e, SQLITE_IOERR_FSYNC);
  errno = 0;
  const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
  if (rc != SQLITE_OK) return failed(f, errno, rc);
  if (const int own = reinterpret_cast<ShimFile*>(f)->own; own >= 0) rt::faults::synced(own);
  return rc;
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int shimLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int shimShmMap(sqlite3_file* f, int pg, int size, int extend, void volatile** out) {
  const char* db = reinterpret_cast<ShimFile*>(f)->db;
  SideOpen side(db ? db : "");
  return realOf(f)->pMethods->xShmMap(realOf(f), pg, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int shimFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return realOf(f)->pMethods->xFetch(realOf(f), off, n, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return realOf(f)->pMethods->xUnfetch(realOf(f), off, p);
}

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* s = reinterpret_cast<ShimFile*>(f);
  s->real = reinterpret_cast<sqlite3_file*>(s + 1);
  s->known = false;
  s->own = -1;
  s->db = (flags & SQLITE_OPEN_MAIN_DB) ? name : nullptr;
  s->base.pMethods = nullptr;
  const bool watched = name && rt::faults::simulatingPowerLoss();
  if (watched && (flags & SQLITE_OPEN_CREATE)) rt::faults::changing(name);
  if (flags & SQLITE_OPEN_MAIN_DB) tRefused.clear();
  std::string sideOf;  // the database a file beside it belongs to
  const bool side = name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_MASTER_JOURNAL));
  if (side && !(flags & SQLITE_OPEN_MASTER_JOURNAL)) {
    sideOf = name;
    for (const char* tail : {"-journal", "-wal"}) {
      const std::size_t n = std::strlen(tail);
      if (sideOf.size() > n && sideOf.compare(sideOf.size() - n, n, tail) == 0) {
        sideOf.resize(sideOf.size() - n);
        break;
      }
    }
  }
  errno = 0;
  const unsigned long refusalsBefore = tRefusals;
  int rc;
  if (side) {
    SideOpen guard(sideOf);
    rc = realVfs->xOpen(realVfs, name, s->real, flags, outFlags);
  } else {
    rc = realVfs->xOpen(realVfs, name, s->real, flags, outFlags);
  }
  // A journal that cannot be made is a write that failed (too many open
  // files, a folder that may not be written): its cause is kept. (A journal
  // refused as not the file's own is said as that, see refusedSideFile().)
  if (rc != SQLITE_OK && (flags & SQLITE_OPEN_MAIN_JOURNAL) && tRefusals == refusalsBefore)
    rt::faults::noteError(errno ? errno : EIO);
  if (rc != SQLITE_OK || !s->real->pMethods) return rc;
  if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL))) {
    std::string db = name;
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && db.size() > 8 && db.compare(db.size() - 8, 8, "-journal") == 0)
      db.resize(db.size() - 8);
    struct stat st {};
    if (::stat(db.c_str(), &st) == 0) {
      s->known = true;
      s->dev = static_cast<unsigned long>(st.st_dev);
      s->ino = static_cast<unsigned long>(st.st_ino);
    }
  }
  if (watched) s->own = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  s->base.pMethods = &shimMethods;
  return rc;
}

// Everything else is the real VFS's own.
int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (name) rt::faults::changing(name);
  return realVfs->xDelete(realVfs, name, syncDir);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return realVfs->xFullPathname(realVfs, name, n, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void shimDlError(sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); }
void (*shimDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return realVfs->xDlSym(realVfs, h, sym); }
void shimDlClose(sqlite3_vfs*, void* h) { realVfs->xDlClose(realVfs, h); }
int shimRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int shimSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int shimGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); }
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }
int shimSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
  return realVfs->xSetSystemCall(realVfs, name, p);
}
sqlite3_syscall_ptr shimGetSystemCall(sqlite3_vfs*, const char* name) { return realVfs->xGetSystemCall(realVfs, name); }
const char* shimNextSystemCall(sqlite3_vfs*, const char* name) { return realVfs->xNextSystemCall(realVfs, name); }

}  // namespace

std::string refusedSideFile() { return tRefused; }

std::string refuseSideFile(const std::string& path, const std::string& db) {
  struct stat st {
  }, file{};
  if (::lstat(path.c_str(), &st) != 0) return {};
  std::string why;
  if (S_ISLNK(st.st_mode))
    why = "is a symbolic link";
  else if (!S_ISREG(st.st_mode))
    why = S_ISFIFO(st.st_mode) ? "is a FIFO" : S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
  else if (st.st_nlink != 1)
    why = "has more than one name (hard links)";
  else if (st.st_uid != ::geteuid() && (db.empty() || ::stat(db.c_str(), &file) != 0 || st.st_uid != file.st_uid))
    why = "is another user's file (neither the file's owner's nor this user's)";
  if (why.empty()) return {};
  refuse(path.c_str(), why);
  return tRefused;
}

void installFaultVfs() {
  static std::once_flag once;
  std::call_once(once, [] {
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs || realVfs->iVersion < 3) return;  // (SQLite 3.7.6 and later: always 3)
    realOpen = reinterpret_cast<OpenCall>(realVfs->xGetSystemCall(realVfs, "open"));
    if (realOpen) realVfs->xSetSystemCall(realVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(guardedOpen));
    shimMethods = sqlite3_io_methods{3,
                                     shimClose,
                                     shimRead,
                                     shimWrite,
                                     shimTruncate,
                                     shimSync,
                                     shimFileSize,
                                     shimLock,
                                     shimUnlock,
                                     shimCheckReservedLock,
                                     shimFileControl,
                                     shimSectorSize,
                                     shimDeviceCharacteristics,
                                     shimShmMap,
                                     shimShmLock,
                                     shimShmBarrier,
                                     shimShmUnmap,
                                     shimFetch,
                                     shimUnfetch};
    shimVfs = *realVfs;
    shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.zName = "zl";
    shimVfs.pNext = nullptr;
    shimVfs.pAppData = nullptr;
    shimVfs.xOpen = shimOpen;
    shimVfs.xDelete = shimDelete;
    shimVfs.xAccess = shimAccess;
    shimVfs.xFullPathname = shimFullPathname;
    shimVfs.xDlOpen = shimDlOpen;
    shimVfs.xDlError = shimDlError;
    shimVfs.xDlSym = shimDlSym;
    shimVfs.xDlClose = shimDlClose;
    shimVfs.xRandomness = shimRandomness;
    shimVfs.xSleep = shimSleep;
    shimVfs.xCurrentTime = shimCurrentTime;
    shimVfs.xGetLastError = shimGetLastError;
    shimVfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
    shimVfs.xSetSystemCall = shimSetSystemCall;
    shimVfs.xGetSystemCall = shimGetSystemCall;
    shimVfs.xNextSystemCall = shimNextSystemCall;
    shimVfs.iVersion = 3;
    sqlite3_vfs_register(&shimVfs, 1);
  });
}

}  // namespace rt::files_detail
