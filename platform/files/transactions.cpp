// STREAM...FLUSH, LOCK, and LOGOUT...COMMIT/ROLLBACK: the indexed driver's
// transactions. A process killed at any moment leaves every file as of its
// last FLUSH or COMMIT.
#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/file_impl.h"

namespace rt {

using namespace files_detail;

namespace {

// LOGOUT of this thread.
struct LogoutState {
  // Set only once BEGIN IMMEDIATE has succeeded; while it is set, a second LOGOUT in the same
  // thread is refused with LogoutActiveErr.
  bool active = false;
  // Held weakly, so a file destroyed during the LOGOUT is skipped at COMMIT, ROLLBACK and thread
  // end rather than touched.
  std::vector<std::weak_ptr<File::Impl>> files;
  std::unique_ptr<Conn> conn;
  LogoutState() = default;
  LogoutState& operator=(LogoutState&&) = default;
  // A thread that ends inside a LOGOUT rolls it back (the connection closes
  // with its transaction open); a process-wide file state forgets it.
  ~LogoutState() {
    // Only states still pointing at this connection are cleared, so a file that a later LOGOUT has
    // taken over keeps that LOGOUT's schema.
    for (auto& w : files)
      if (auto impl = w.lock())
        if (!impl->decl.thread && impl->shared && impl->shared->logoutConn == conn.get()) {
          impl->shared->logoutConn = nullptr;
          impl->shared->schema.clear();
          impl->shared->inLogout = false;
        }
  }
};
// One per thread: each thread may run its own LOGOUT.
thread_local LogoutState logoutState;

}  // namespace

bool File::stream() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  // Succeeds with no transaction for the text driver, for a STREAM already running and inside a
  // LOGOUT.
  if (impl.decl.driver == Driver::Ascii || s.streaming || s.inLogout) return ok();
  // IMMEDIATE takes the write lock now, so a conflict with another writer shows at STREAM and not
  // at some later write.
  if (!exec(s.db().db, "BEGIN IMMEDIATE")) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  s.streaming = true;
  return ok();
}

bool File::flush() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  // FLUSH without a running STREAM succeeds with nothing to commit.
  if (!s.streaming) return ok();
  if (!exec(s.db().db, "COMMIT")) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  s.streaming = false;
  return ok();
}

bool File::lock(int seconds) {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (impl.decl.driver == Driver::Ascii) return ok();
  // The share lock's result (0, or 32 once `seconds` run out) becomes the runtime error as it
  // stands.
  if (int e = s.share.lock(seconds)) return fail(s, impl, e);
  return ok();
}

void File::unlock() {
  State& s = impl_->state();
  s.share.unlock();
  clearError();
}

void File::setScratch(bool scratch) { impl_->scratch = scratch; }

// ---- LOGOUT, COMMIT, ROLLBACK ----------------------------------------------------------------------

bool logout(int seconds, std::initializer_list<File*> files) {
  if (logoutState.active) {
    setError(LogoutActiveErr);
    return false;
  }
  // Each file must be open for writing; a running STREAM is flushed first.
  std::vector<File*> list;
  for (File* f : files) {
    // A file named twice is taken once, so it is never attached to the connection twice.
    if (std::find(list.begin(), list.end(), f) != list.end()) continue;
    File::Impl& impl = *f->impl_;
    State& s = impl.state();
    if (int e = writeCheck(impl, s)) {
      setError(e, f->name());
      return false;
    }
    if (impl.decl.driver == Driver::Ascii) {
      setError(NoDriverSupport, f->name());
      return false;
    }
    list.push_back(f);
  }
  if (list.empty()) {
    setError(NotOpenErr);
    return false;
  }
  // Committed first, so the STREAM's changes are not inside the LOGOUT and its connection holds no
  // write lock that the LOGOUT's BEGIN IMMEDIATE would wait on.
  for (File* f : list) {
    State& s = f->impl_->state();
    if (s.streaming) {
      if (!exec(s.conn->db, "COMMIT")) {
        setError(mapSqlite(sqlite3_errcode(s.conn->db)), f->name());
        return false;
      }
      s.streaming = false;
    }
  }
  // One connection holds every file: the first as its main database, the
  // others attached, so that SQLite commits them together or not at all.
  auto conn = std::make_unique<Conn>();
  auto refuse = [&](int code, File* f) {
    setError(code, f->name());
    return false;
  };
  // One connection compares through one case table: the files' NOCASE keys must agree.
  bool haveTable = false;
  for (File* f : list) {
    File::Impl& impl = *f->impl_;
    if (!impl.nocaseText) continue;
    // Files without NOCASE text are skipped; if the first and third files' tables differ, the
    // third is refused with LogoutErr.
    const CaseTable& t = impl.state().conn->nocase;
    if (haveTable && !(t == conn->nocase)) return refuse(LogoutErr, f);
    conn->nocase = t;
    haveTable = true;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    File::Impl& impl = *list[i]->impl_;
    State& s = impl.state();
    // Only an encrypted file gets a key; it is the clipped owner text, or empty when no owner
    // source is set.
    std::string owner =
        impl.decl.encrypt ? rt::clip(impl.ownerSource ? impl.ownerSource() : std::string()) : std::string();
    if (i == 0) {
      if (sqlite3_open_v2(s.osPath.c_str(), &conn->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const int err = conn->db ? sqlite3_system_errno(conn->db) : 0;
        // Too many open files is reported as such; any other open failure is LogoutErr.
        return refuse(err == EMFILE || err == ENFILE ? TooManyFilesErr : LogoutErr, list[i]);
      }
      if (impl.decl.encrypt) sqlite3_key(conn->db, owner.data(), static_cast<int>(owner.size()));
      registerCollations(conn->db, &conn->nocase);
      // The caller's wait applies only while opening and attaching (-5 seconds gives 0 ms); after
      // BEGIN it is 3000 ms.
      sqlite3_busy_timeout(conn->db, std::max(0, seconds) * 1000);
    } else {
      // The i-th file is attached as `l` followed by i, for example l2 for the third; the same
      // name becomes its schema below.
      sqlite3_stmt* st = conn->prepare("ATTACH DATABASE ? AS l" + std::to_string(i) + " KEY ?");
      if (!st) return refuse(LogoutErr, list[i]);
      sqlite3_bind_text(st, 1, s.osPath.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, owner.data(), static_cast<int>(owner.size()), SQLITE_TRANSIENT);
      int rc = stepDone(st);
      if (rc != SQLITE_DONE) return refuse(LogoutErr, list[i]);
    }
    // A scratch file commits without syncing to disk.
    if (impl.scratch) {
      const std::string off =
          "PRAGMA " + (i == 0 ? std::string("main") : "l" + std::to_string(i)) + ".synchronous = OFF";
      if (!exec(conn->db, off.c_str())) return refuse(LogoutErr, list[i]);
    }
  }
  // A locked database reports IsLockedErr; any other failure is LogoutErr, charged to the first
  // file.
  if (!exec(conn->db, "BEGIN IMMEDIATE"))
    return refuse(mapSqlite(sqlite3_errcode(conn->db)) == IsLockedErr ? IsLockedErr : LogoutErr, list[0]);
  sqlite3_busy_timeout(conn->db, 3000);
  for (std::size_t i = 0; i < list.size(); ++i) {
    State& s = list[i]->impl_->state();
    // endLogout and the thread-end cleanup find the files of this LOGOUT by comparing this
    // pointer.
    s.logoutConn = conn.get();
    s.schema = i == 0 ? "main" : "l" + std::to_string(i);
    s.inLogout = true;
  }
  logoutState.active = true;
  logoutState.files.clear();
  for (File* f : list) logoutState.files.push_back(f->impl_);
  logoutState.conn = std::move(conn);
  clearError();
  return true;
}

namespace {
bool endLogout(const char* sql) {
  if (!logoutState.active) {
    setError(NoLogoutActiveErr);
    return false;
  }
  int err = 0;
  // A failed statement is followed by ROLLBACK so no transaction stays open; the error reported is
  // the first statement's.
  if (!exec(logoutState.conn->db, sql)) {
    err = mapSqlite(sqlite3_errcode(logoutState.conn->db));
    exec(logoutState.conn->db, "ROLLBACK");
  }
  for (auto& w : logoutState.files) {
    auto impl = w.lock();
    if (!impl) continue;
    State& s = impl->state();
    if (s.logoutConn != logoutState.conn.get()) continue;
    s.logoutConn = nullptr;
    s.schema.clear();
    s.inLogout = false;
  }
  // Resetting destroys the connection; its destructor finds no state still pointing at it, since
  // all were cleared above.
  logoutState = LogoutState{};
  if (err) {
    setError(err);
    return false;
  }
  clearError();
  return true;
}
}  // namespace

bool commit() { return endLogout("COMMIT"); }
bool rollback() { return endLogout("ROLLBACK"); }

}  // namespace rt
