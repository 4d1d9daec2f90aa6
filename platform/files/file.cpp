// FILE and KEY: the indexed driver on SQLite: CREATE, OPEN, CLOSE, the
// sequence, reading and writing. The declaration lives in file_decl.cpp, the
// text-line driver in text_lines.cpp, the transactions in transactions.cpp.
// See file.h for the behaviour callers rely on.
#include "platform/files/file.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/record.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file_impl.h"
#include "platform/files/journal.h"

namespace rt {

using namespace files_detail;

namespace {

// The stored record of column `col` into the buffer; false when it is damaged.
bool loadImage(State& s, sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_blob(st, col);
  const auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, col));
  return storedToImage(s.form, p, n, s.buf);
}

// Binds key k's column values of a record image (as keyValues() makes
// them) from parameter `at` on; returns the next parameter. Texts of string
// fields are bound where they lie, without their padding: the image stays
// as it is until the statement has run.
int bindKeyValues(const File::Impl& impl, std::size_t k, std::span<const std::uint8_t> rec, sqlite3_stmt* st, int at) {
  const auto& comps = impl.keyFields[k];
  const bool inPlace = std::all_of(comps.begin(), comps.end(), [&](std::size_t c) {
    const FieldDesc& f = impl.decl.fields[c];
    return kindOf(f.type) != ValueKind::Text ||
           ((f.type == FieldType::String || f.type == FieldType::Group) && f.size && f.offset + f.size <= rec.size());
  });
  if (!inPlace) {
    for (const Val& v : impl.keyValues(k, rec)) bindVal(st, at++, v);
    return at;
  }
  // OPT leaves the record out of the key when all its fields are blank or zero.
  if (impl.decl.keys[k].opt && std::all_of(comps.begin(), comps.end(), [&](std::size_t c) {
        return rt::isBlankOrZero(rec, impl.decl.fields[c]);
      })) {
    for (std::size_t i = 0; i < comps.size(); ++i) sqlite3_bind_null(st, at++);
    return at;
  }
  for (std::size_t c : comps) {
    const FieldDesc& f = impl.decl.fields[c];
    switch (kindOf(f.type)) {
      case ValueKind::Integer: sqlite3_bind_int64(st, at++, rt::getInt(rec, f)); break;
      case ValueKind::Real: sqlite3_bind_double(st, at++, rt::getReal(rec, f)); break;
      case ValueKind::Text: {
        const std::string_view text = rt::clipped({reinterpret_cast<const char*>(rec.data()) + f.offset, f.size});
        sqlite3_bind_text(st, at++, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        break;
      }
    }
  }
  return at;
}

// Binds the buffer's record in the file's form and every key's column
// values, starting at parameter 1.
int bindRecord(const File::Impl& impl, State& s, sqlite3_stmt* st) {
  const std::span<const std::uint8_t> rec = s.buf;
  int at = 1;
  if (s.form == RecordForm::Runs) {
    encodeRecord(rec, s.packed);
    sqlite3_bind_blob(st, at++, s.packed.data(), static_cast<int>(s.packed.size()), SQLITE_STATIC);
  } else {
    sqlite3_bind_blob(st, at++, rec.data(), static_cast<int>(rec.size()), SQLITE_TRANSIENT);
  }
  for (std::size_t k = 0; k < impl.decl.keys.size(); ++k) at = bindKeyValues(impl, k, rec, st, at);
  return at;
}

bool allNull(const std::vector<Val>& vals) {
  return std::all_of(vals.begin(), vals.end(), [](const Val& v) { return v.kind == Val::Null; });
}

std::string keyEquals(const File::Impl& impl, std::size_t k) {
  std::string w;
  for (std::size_t c = 0; c < impl.keyFields[k].size(); ++c)
    w += (c ? " AND " : "") + std::string("k") + std::to_string(k) + "_" + std::to_string(c) + " = ?";
  return w;
}

// BUILD: the keys' columns hold the field values themselves, so rebuilding
// means ordering every index anew, by the active case table, which the file
// then records as the one its keys follow.
int rebuildKeys(File::Impl&, State& s) {
  Conn& c = s.db();
  const CaseTable before = c.nocase;
  c.nocase = CaseTable::active();
  int e = 0;
  if (!exec(c.db, "REINDEX")) {
    e = mapSqlite(sqlite3_errcode(c.db));
  } else {
    sqlite3_stmt* st = s.prepare("INSERT OR REPLACE INTO zl_meta(k, v) VALUES('casetable', ?)");
    if (!st) {
      e = mapSqlite(sqlite3_errcode(c.db));
    } else {
      std::string t = c.nocase.serialize();
      sqlite3_bind_blob(st, 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      int rc = stepDone(st);
      if (rc != SQLITE_DONE) e = mapSqlite(rc);
    }
  }
  if (e) c.nocase = before;
  return e;
}

}  // namespace

// ---- CREATE, OPEN, CLOSE ---------------------------------------------------------------

namespace {

// CREATE: the new file is written beside the old one and takes its place
// only when complete (rt::replaceFileWith). While it is made, the old file
// is held against every other open, so that nobody opens a file that is
// about to be replaced. With CreateOnly an existing file (also one another
// creator has just put there) is left as it is and `existed` is set.
bool createFile(File::Impl& impl, State& s, ReplaceMode how, bool& existed) {
  existed = false;
  if (s.open) return fail(s, impl, IsOpenErr);
  if (!impl.decl.create) return fail(s, impl, NoCreateErr);
  std::string name = rt::clip(impl.nameSource ? impl.nameSource() : std::string());
  if (name.empty()) return fail(s, impl, BadNameErr);
  const std::string path = impl.pathOf(name);

  // What stands at the name and is no plain file of this user is said as
  // what it is (an existing one is left alone by CreateOnly).
  int plainErr = 0;
  if (std::string why = notAPlainFile(path, PlainUse::Write, &plainErr); !why.empty()) {
    if (how == ReplaceMode::Replace || plainErr == EPERM)
      return fail(
          s, impl,
          plainErr == EISDIR || plainErr == EINVAL || plainErr == EPERM ? AccessDeniedErr : errnoToRuntime(plainErr),
          FileFault::Denied, why);
  }
  struct stat st {};
  ShareLock hold;
  if (::stat(path.c_str(), &st) == 0) {
    if (how == ReplaceMode::CreateOnly) {
      existed = true;
      return ok();
    }
    if (S_ISDIR(st.st_mode)) return fail(s, impl, AccessDeniedErr);
    if (hold.acquire(path, ReadWrite | DenyAll) != 0) return fail(s, impl, AccessDeniedErr);
  }
  // A journal a writer stopped in the middle left beside the old file is
  // rolled back into it first, under the hold: left there, the new file's
  // first reader would play the old pages over the new file.
  if (std::string why; impl.decl.driver != Driver::Ascii && !settleJournal(path, why))
    return fail(s, impl, AccessDeniedErr, why.rfind("busy", 0) == 0 ? FileFault::Busy : FileFault::Denied);
  const auto replaced = ShareLock::identity(path);

  int code = 0;  // the runtime error of a failed write, when it has one
  const std::string owner = rt::clip(impl.ownerSource ? impl.ownerSource() : std::string());
  auto writeDatabase = [&](const std::string& beside, int& err, std::string&) {
    sqlite3* db = nullptr;
    auto abandon = [&](int c) {
      if (db) sqlite3_close_v2(db);
      code = c;
      return false;
    };
    if (sqlite3_open_v2(beside.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      err = db && sqlite3_system_errno(db) ? sqlite3_system_errno(db) : errno;
      return abandon(errnoToRuntime(err));
    }
    if (impl.decl.encrypt) sqlite3_key(db, owner.data(), static_cast<int>(owner.size()));
    const CaseTable nocase = CaseTable::active();
    registerCollations(db, &nocase);

    std::string schema = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                         "; BEGIN; CREATE TABLE zl_meta(k TEXT PRIMARY KEY, v BLOB);"
                         " CREATE TABLE zl_rec(id INTEGER PRIMARY KEY, img BLOB NOT NULL";
    std::string indexes;
    for (std::size_t k = 0; k < impl.decl.keys.size(); ++k) {
      const KeyDecl& kd = impl.decl.keys[k];
      for (std::size_t c = 0; c < impl.keyFields[k].size(); ++c) {
        const FieldDesc& f = impl.decl.fields[impl.keyFields[k][c]];
        schema += ", k" + std::to_string(k) + "_" + std::to_string(c);
        switch (kindOf(f.type)) {
          case ValueKind::Integer: schema += " INTEGER"; break;
          case ValueKind::Real: schema += " REAL"; break;
          case ValueKind::Text: schema += kd.nocase ? " TEXT COLLATE ZLNOCASE" : " TEXT COLLATE ZLEXACT"; break;
        }
      }
      indexes += std::string(" CREATE ") + (kd.dup ? "" : "UNIQUE ") + "INDEX zl_key" + std::to_string(k) +
                 " ON zl_rec(" + impl.keyCols[k] + ");";
    }
    schema += ");" + indexes;
    if (!exec(db, schema.c_str())) return abandon(sqlite3_errcode(db) == SQLITE_FULL ? FileSystemErr : NoCreateErr);

    auto putMeta = [&](const char* k, const std::string& v) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "INSERT INTO zl_meta(k, v) VALUES(?, ?)", -1, &st, nullptr) != SQLITE_OK) return false;
      sqlite3_bind_text(st, 1, k, -1, SQLITE_STATIC);
      sqlite3_bind_blob(st, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      bool good = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_finalize(st);
      return good;
    };
    bool good = putMeta("decl", serializeDecl(impl.decl, impl.keyFields)) && putMeta("casetable", nocase.serialize());
    if (good && impl.decl.owner && !impl.decl.encrypt) {
      std::string salt(16, '\0');
      RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size()));
      good = putMeta("ownerhash", salt + ownerHash(owner, salt));
    }
    if (!good || !exec(db, "COMMIT")) return abandon(NoCreateErr);
    if (sqlite3_close_v2(db) != SQLITE_OK) return abandon(NoCreateErr);
    db = nullptr;
    return true;
  };
  auto writeText = [](const std::string&, int&, std::string&) { return true; };  // an empty text file

  Replaced r = impl.decl.driver == Driver::Ascii ? replaceFileWith(path, writeText, how)
                                                 : replaceFileWith(path, writeDatabase, how);
  hold.release();
  if (!r) {
    if (how == ReplaceMode::CreateOnly && r.error == EEXIST) {
      existed = true;  // another creator was first: its file stays
      return ok();
    }
    return fail(s, impl, code ? code : r.error == ENOENT ? PathNotFoundErr : errnoToRuntime(r.error));
  }
  ShareLock::discard(replaced);
  return ok();
}

}  // namespace

bool File::create() {
  bool existed = false;
  return createFile(*impl_, impl_->state(), ReplaceMode::Replace, existed);
}

bool File::createIfAbsent(bool* existed) {
  bool was = false;
  const bool done = createFile(*impl_, impl_->state(), ReplaceMode::CreateOnly, was);
  if (existed) *existed = was;
  return done;
}

bool File::open(int mode) {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (s.open) return fail(s, impl, IsOpenErr);
  std::string name = rt::clip(impl.nameSource ? impl.nameSource() : std::string());
  if (name.empty()) return fail(s, impl, BadNameErr);
  std::string path = impl.pathOf(name);
  const bool writing = (mode & 0x0F) == ReadWrite || (mode & 0x0F) == WriteOnly;
  // Only a plain file of this user (plainfile.h): a folder, a FIFO or a
  // device is said as what it is, never opened (a FIFO would block); for
  // writing, another user's file or link in a folder others may write is
  // refused.
  int plainErr = 0;
  if (std::string why = notAPlainFile(path, writing ? PlainUse::Write : PlainUse::Read, &plainErr); !why.empty()) {
    const bool node = plainErr == EISDIR || plainErr == EINVAL;
    return fail(s, impl, node || plainErr == EPERM ? AccessDeniedErr : errnoToRuntime(plainErr), FileFault::Denied,
                why);
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    int code = errno == ENOENT ? FileNotFoundErr : errnoToRuntime(errno);
    return fail(s, impl, code);
  }
  // What a writer killed while it made this file left beside it goes now.
  if (writing) removeStaleBeside(resolveLinks(path));

  if (impl.decl.driver == Driver::Ascii) {
    if (int e = s.share.acquire(path, mode)) {
      // A file this user may not open at all is no missing file.
      if (s.share.deniedToUser()) return fail(s, impl, AccessDeniedErr, FileFault::Denied);
      return fail(s, impl, e, e == AccessDeniedErr ? FileFault::Busy : faultOf(e));
    }
    if (const int err = asciiOpen(s.text, path, impl.decl.recordSize)) {
      s.share.release();
      // Said as what it is: too many open files is no permission problem,
      // and a file that went since it was looked at is not there.
      return fail(s, impl,
                  err == ENOMEM                    ? InsufficientMemoryErr
                  : err == EMFILE || err == ENFILE ? TooManyFilesErr
                  : err == ENOENT                  ? FileNotFoundErr
                                                   : AccessDeniedErr);
    }
    s.textPos = 0;
    s.continued = false;
  } else {
    // A conflict of share modes: another program has the file open and
    // denies this open.
    if (int e = s.share.acquire(path, mode)) {
      // A file this user may not open at all is no missing file.
      if (s.share.deniedToUser()) return fail(s, impl, AccessDeniedErr, FileFault::Denied);
      return fail(s, impl, e, e == AccessDeniedErr ? FileFault::Busy : faultOf(e));
    }
    auto conn = std::make_unique<Conn>();
    // Read/write even for reading when the file allows it: the first read
    // then puts back the last committed state of a file whose writer was
    // stopped in the middle of a write, which a read-only connection cannot.
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK && (mode & 0x0F) == 0) {
      sqlite3_close_v2(conn->db);
      conn->db = nullptr;
      rc = sqlite3_open_v2(path.c_str(), &conn->db, SQLITE_OPEN_READONLY, nullptr);
    }
    auto refuse = [&](int code, FileFault fault) {
      conn.reset();
      s.share.release();
      // (fail() names a journal or log beside the file that was refused.)
      return fail(s, impl, code, fault);
    };
    if (rc != SQLITE_OK) {
      const int err = conn->db ? sqlite3_system_errno(conn->db) : 0;
      if (err == EMFILE || err == ENFILE) return refuse(TooManyFilesErr, FileFault::Other);
      if (err == ENOMEM || rc == SQLITE_NOMEM) return refuse(InsufficientMemoryErr, FileFault::Other);
      return refuse(AccessDeniedErr, FileFault::Denied);
    }
    // SQLite opens a file it may not write read-only without a word; every
    // write would then fail. An open for writing fails at once instead.
    if ((mode & 0x0F) != ReadOnly && sqlite3_db_readonly(conn->db, "main") == 1)
      return refuse(AccessDeniedErr, FileFault::Denied);
    if (impl.decl.encrypt) {
      std::string owner = rt::clip(impl.ownerSource ? impl.ownerSource() : std::string());
      sqlite3_key(conn->db, owner.data(), static_cast<int>(owner.size()));
    }
    registerCollations(conn->db, &conn->nocase);
    sqlite3_busy_timeout(conn->db, 3000);
    // Pages are read straight from a mapping of the file rather than copied
    // by a read call each, and so is the change counter a walk checks per
    // record (see readSequential). SQLite only touches pages the file holds
    // under its lock; enciphered files keep reading through the codec.
    // A file read once front to back (SEND "MAPPED=off") goes through a
    // small page cache instead: what it read stays in memory no longer than
    // the walk needs it.
    exec(conn->db, impl.unmapped ? "PRAGMA mmap_size = 0; PRAGMA cache_size = -256" : "PRAGMA mmap_size = 268435456");

    // Only reads until the file is known to be ours and to match.
    auto refuseRead = [&](int extended) {
      FileFault fault = FileFault::Other;
      const int code = mapSqliteRead(extended, impl.decl.encrypt, fault);
      return refuse(code, fault);
    };
    std::string stored, hash, table;
    sqlite3_stmt* q = conn->prepare("SELECT k, v FROM zl_meta WHERE k IN ('decl', 'ownerhash', 'casetable')");
    if (!q) return refuseRead(sqlite3_extended_errcode(conn->db));
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      std::string k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      std::string v(static_cast<const char*>(sqlite3_column_blob(q, 1))
                        ? static_cast<const char*>(sqlite3_column_blob(q, 1))
                        : "",
                    static_cast<std::size_t>(sqlite3_column_bytes(q, 1)));
      (k == "decl" ? stored : k == "casetable" ? table : hash) = v;
    }
    if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(conn->db);
    sqlite3_reset(q);
    if (rc != SQLITE_DONE) return refuseRead(rc);
    if (endsInsidePage(conn->db)) return refuse(BadFileErr, FileFault::Damaged);
    conn->nocase.parse(table);  // the keys' own table
    FileDecl storedDecl;
    std::vector<std::vector<std::size_t>> storedKeys;
    if (!parseDecl(stored, storedDecl, storedKeys, &s.form)) return refuse(BadFileErr, FileFault::Foreign);
    // A blank owner is no owner: unless the file is enciphered, an owner is
    // a password and not part of the record layout. So the string manager's
    // files (no owner) open under the engines' declaration (an owner, left
    // blank), and the other way round; a file whose owner is not blank still
    // opens only with that owner.
    const bool plain = !impl.decl.encrypt && !storedDecl.encrypt;
    if (plain) storedDecl.owner = impl.decl.owner;
    if (layoutOf(storedDecl, storedKeys) != impl.layout) return refuse(BadRecErr, FileFault::Layout);
    if (plain) {
      const std::string owner =
          impl.decl.owner ? rt::clip(impl.ownerSource ? impl.ownerSource() : std::string()) : std::string();
      if (hash.empty()) {
        if (!owner.empty()) return refuse(BadFileErr, FileFault::Owner);
      } else {
        if (hash.size() != 48) return refuse(BadFileErr, FileFault::Foreign);
        std::string computed = ownerHash(owner, hash.substr(0, 16));
        if (CRYPTO_memcmp(computed.data(), hash.data() + 16, 32) != 0) return refuse(BadFileErr, FileFault::Owner);
      }
    }
    s.conn = std::move(conn);
  }
  s.open = true;
  s.mode = mode;
  s.openName = name;
  s.osPath = path;
  s.cur = Cursor{};
  s.current = 0;
  s.streaming = false;
  s.inLogout = false;
  // NOCASE keys built under another case table follow the active one as soon
  // as a writer has the file to itself. If the active table would make two
  // values of a unique key equal, the keys keep the table they were built with.
  if (s.conn && impl.nocaseText && writable(s) && !(s.conn->nocase == CaseTable::active()) && !s.share.othersOpen() &&
      exec(s.conn->db, "BEGIN IMMEDIATE")) {
    exec(s.conn->db, rebuildKeys(impl, s) == 0 ? "COMMIT" : "ROLLBACK");
  }
  return ok();
}

void File::close() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return;
  // A file closed inside a LOGOUT leaves its changes to the COMMIT or ROLLBACK.
  if (s.conn && s.streaming) exec(s.conn->db, "COMMIT");
  s.streaming = s.inLogout = false;
  s.logoutConn = nullptr;
  s.schema.clear();
  s.conn.reset();
  s.share.release();
  s.open = false;
  asciiClose(s.text);
  s.cur = Cursor{};
  s.current = 0;
  clearError();
}

// ---- Sequence ------------------------------------------------------------------------------

void File::set() {
  State& s = impl_->state();
  s.cur = Cursor{};
  s.textPos = 0;
  s.continued = false;
  if (!s.open) {
    fail(s, *impl_, NotOpenErr);
    return;
  }
  clearError();
}

void File::set(Key& key) {
  State& s = impl_->state();
  if (&key.file() != this) {
    fail(s, *impl_, BadKeyErr);
    return;
  }
  s.cur = Cursor{};
  s.cur.key = static_cast<int>(key.index());
  if (!s.open) {
    fail(s, *impl_, NotOpenErr);
    return;
  }
  clearError();
}

void File::set(Key& key, Key&) {
  State& s = impl_->state();
  if (&key.file() != this) {
    fail(s, *impl_, BadKeyErr);
    return;
  }
  s.cur = Cursor{};
  s.cur.key = static_cast<int>(key.index());
  s.cur.kind = Cursor::FromValue;
  s.cur.vals = impl_->keyValues(key.index(), s.buf);
  if (allNull(s.cur.vals)) s.cur.kind = Cursor::Start;
  if (!s.open) {
    fail(s, *impl_, NotOpenErr);
    return;
  }
  clearError();
}

void File::set(Key& key, std::string_view position) {
  State& s = impl_->state();
  if (&key.file() != this) {
    fail(s, *impl_, BadKeyErr);
    return;
  }
  std::int64_t id;
  std::string_view img;
  s.cur = Cursor{};
  s.cur.key = static_cast<int>(key.index());
  if (!s.open) {
    fail(s, *impl_, NotOpenErr);
    return;
  }
  if (!decodePosition(position, id, img)) {
    fail(s, *impl_, BadKeyErr);
    return;
  }
  std::vector<std::uint8_t> rec(impl_->decl.recordSize, 0);
  std::memcpy(rec.data(), img.data(), std::min(img.size(), rec.size()));
  s.cur.kind = Cursor::FromRecord;
  s.cur.vals = impl_->keyValues(key.index(), rec);
  s.cur.id = id;
  clearError();
}

void File::reset(std::string_view position) {
  State& s = impl_->state();
  std::int64_t id;
  std::string_view img;
  s.cur = Cursor{};
  if (!s.open) {
    fail(s, *impl_, NotOpenErr);
    return;
  }
  if (!decodePosition(position, id, img)) {
    fail(s, *impl_, BadKeyErr);
    return;
  }
  if (impl_->decl.driver == Driver::Ascii) {
    s.textPos = static_cast<std::size_t>(id);
  } else {
    s.cur.kind = Cursor::FromRecord;
    s.cur.id = id;
  }
  clearError();
}

namespace {

// Read-ahead sizes: a walk starts with a few rows and asks for more each
// time it has used a batch up undisturbed.
constexpr std::size_t kAheadFirst = 4;
constexpr std::size_t kAheadMost = 512;

// The SQLite file change counter (bytes 24-27 of the header), which every
// commit of any connection or process moves, read without taking a lock: an
// older value means the commit has not finished, so a read done before it
// is still what the file held. False when it cannot be told: an enciphered
// header, or a file in WAL mode (its commits leave the counter alone).
bool changeCounter(const File::Impl& impl, State& s, std::uint32_t& out) {
  if (impl.decl.encrypt) return false;
  Conn& conn = s.db();
  sqlite3* db = conn.db;
  const char* schema = s.schema.empty() ? "main" : s.schema.c_str();
  unsigned char h[12];
  // Under the connection's mutex: another thread on the same connection may
  // be moving the file's mapping.
  sqlite3_mutex* mu = sqlite3_db_mutex(db);
  sqlite3_mutex_enter(mu);
  // The file of a schema stays the same until it is detached (the end of a
  // LOGOUT); the main one for the connection's life.
  sqlite3_file* fp = s.schema.empty() ? conn.mainFile : nullptr;
  if (!fp && sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &fp) == SQLITE_OK && s.schema.empty())
    conn.mainFile = fp;
  bool read = fp && fp->pMethods && fp->pMethods->xRead(fp, h, sizeof h, 16) == SQLITE_OK;
  sqlite3_mutex_leave(mu);
  if (!read) return false;
  if (h[2] != 1 || h[3] != 1) return false;  // write and read versions: 1 is the rollback journal
  out = (std::uint32_t{h[8]} << 24) | (std::uint32_t{h[9]} << 16) | (std::uint32_t{h[10]} << 8) | std::uint32_t{h[11]};
  return true;
}

void assignColumnVal(Val& v, sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
      v.kind = Val::Int;
      v.i = sqlite3_column_int64(st, col);
      break;
    case SQLITE_FLOAT:
      v.kind = Val::Real;
      v.d = sqlite3_column_double(st, col);
      break;
    case SQLITE_NULL: v.kind = Val::Null; break;
    default: {
      v.kind = Val::Text;
      auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
      v.s.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
    }
  }
}

}  // namespace

// The next row read ahead becomes the current record, as a read of it alone would.
bool files_detail::takeAhead(File::Impl& impl, State& s, Cursor& c) {
  ReadAhead& a = c.ahead;
  const std::size_t row = a.pos;
  const std::size_t from = row ? a.ends[row - 1] : 0;
  if (!storedToImage(s.form, a.stored.data() + from, a.ends[row] - from, s.buf)) {
    a.valid = false;  // read again from the cursor, which stays where it was
    return fail(s, impl, BadFileErr);
  }
  ++a.pos;
  c.id = a.ids[row];
  if (c.key >= 0) {
    const std::size_t n = impl.keyFields[static_cast<std::size_t>(c.key)].size();
    c.vals.assign(a.vals.begin() + static_cast<std::ptrdiff_t>(row * n),
                  a.vals.begin() + static_cast<std::ptrdiff_t>((row + 1) * n));
  }
  c.kind = Cursor::AfterRecord;
  s.current = c.id;
  return ok();
}

bool files_detail::readSequential(File::Impl& impl, State& s, Cursor& c, bool forward) {
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (!readable(s)) return fail(s, impl, AccessDeniedErr);
  if (impl.decl.driver == Driver::Ascii) {
    if (!forward) return fail(s, impl, NoDriverSupport);
    std::size_t start = s.textPos;
    int err = 0;
    switch (asciiNextRecord(s.text, s.textPos, s.continued, s.buf, err)) {
      case TextRead::End: return fail(s, impl, RecordNotAvailErr);
      case TextRead::Failed: return fail(s, impl, errnoToRuntime(err));
      case TextRead::Record: break;
    }
    s.current = static_cast<std::int64_t>(start) + 1;
    return ok();
  }
  if (!fillAhead(impl, s, c, forward, 0)) return false;
  return takeAhead(impl, s, c);
}

bool files_detail::fillAhead(File::Impl& impl, State& s, Cursor& c, bool forward, std::size_t batch) {
  // Rows read ahead serve while nothing may have changed the file since: no
  // write through this connection, no transaction ended in this process, no
  // commit anywhere.
  ReadAhead& a = c.ahead;
  std::uint32_t counter = 0;
  const bool haveCounter = changeCounter(impl, s, counter);
  const std::uint64_t epoch = dataEpoch().load(std::memory_order_acquire);
  const int changes = sqlite3_total_changes(s.db().db);
  const bool sameWalk = a.valid && a.forward == forward;
  const bool unchanged =
      haveCounter && a.counter == counter && a.epoch == epoch && a.conn == &s.db() && a.changes == changes;
  if (sameWalk && unchanged) {
    if (a.pos < a.count) return true;
    if (a.atEnd) return fail(s, impl, RecordNotAvailErr);
  }
  std::size_t want;
  if (batch)
    want = batch;
  else if (!haveCounter || (sameWalk && !unchanged))
    want = 1;  // records are changing (or changes cannot be seen): read one at a time
  else if (sameWalk)
    want = std::min(kAheadMost, std::max(kAheadFirst, a.want * 2));
  else
    want = kAheadFirst;
  a.valid = false;

  // The rows read (n of them) as the cursor's rows ahead.
  auto readAhead = [&](std::size_t n) {
    a.valid = haveCounter;
    a.forward = forward;
    a.atEnd = n < want;
    a.conn = &s.db();
    a.epoch = epoch;
    a.changes = changes;
    a.counter = counter;
    a.pos = 0;
    a.count = n;
    a.want = want;
    if (n == 0) return fail(s, impl, RecordNotAvailErr);
    return true;
  };
  // A walk in bulk in physical order reads the pages themselves: the same
  // rows, from one moment of the file, without SQLite's work per row.
  if (std::size_t n = 0; batch && forward && readPagesAhead(impl, s, c, want, n)) return readAhead(n);

  const int k = c.key;
  const std::string cols = k < 0 ? std::string() : impl.keyCols[static_cast<std::size_t>(k)];
  const std::string colsId = k < 0 ? std::string("id") : cols + ", id";
  std::string sql = "SELECT id, img" + (k < 0 ? std::string() : ", " + cols) + " FROM zl_rec";
  std::vector<std::string> where;
  if (k >= 0 && impl.decl.keys[static_cast<std::size_t>(k)].opt)
    where.push_back("k" + std::to_string(k) + "_0 IS NOT NULL");
  bool bindId = false, bindVals = false;
  switch (c.kind) {
    case Cursor::Start: break;
    case Cursor::FromValue:
      where.emplace_back();  // written below
      bindVals = true;
      break;
    case Cursor::FromRecord:
      where.push_back("(" + colsId + ") " + (forward ? ">=" : "<=") + " (");
      bindVals = k >= 0;
      bindId = true;
      break;
    case Cursor::AfterRecord:
      where.push_back("(" + colsId + ") " + (forward ? ">" : "<") + " (");
      bindVals = k >= 0;
      bindId = true;
      break;
  }
  // Placeholders for the comparisons above.
  if (c.kind == Cursor::FromValue) {
    std::string marks, lead;
    for (std::size_t i = 0; i < c.vals.size(); ++i) {
      marks += i ? ", ?" : "?";
      lead += (i ? ", k" : "k") + std::to_string(k) + "_" + std::to_string(i);
    }
    where.back() = "(" + lead + ") " + (forward ? ">=" : "<=") + " (" + marks + ")";
  } else if (bindId) {
    std::string marks;
    std::size_t n = (bindVals ? c.vals.size() : 0) + 1;
    for (std::size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
    where.back() += marks + ")";
  }
  for (std::size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
  std::string order;
  const std::size_t comps = k >= 0 ? impl.keyFields[static_cast<std::size_t>(k)].size() : 0;
  for (std::size_t i = 0; i < comps; ++i)
    order += "k" + std::to_string(k) + "_" + std::to_string(i) + (forward ? ", " : " DESC, ");
  order += forward ? "id" : "id DESC";
  sql += " ORDER BY " + order + " LIMIT ?";

  sqlite3_stmt* st = s.prepare(sql);
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int at = 1;
  if (bindVals)
    for (const Val& v : c.vals) bindVal(st, at++, v);
  if (bindId) sqlite3_bind_int64(st, at++, c.id);
  sqlite3_bind_int64(st, at, static_cast<sqlite3_int64>(want));
  // One statement reads the whole batch: the rows come from one moment of the file.
  // The records stay in their stored form until they are taken.
  std::size_t n = 0;
  int rc;
  a.stored.clear();
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (a.ids.size() <= n) {
      a.ids.resize(n + 1);
      a.ends.resize(n + 1);
      a.vals.resize((n + 1) * comps);
    }
    a.ids[n] = sqlite3_column_int64(st, 0);
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 1));
    if (p) a.stored.append(p, static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
    a.ends[n] = a.stored.size();
    for (std::size_t i = 0; i < comps; ++i) assignColumnVal(a.vals[n * comps + i], st, 2 + static_cast<int>(i));
    ++n;
  }
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return fail(s, impl, mapSqlite(rc));
  return readAhead(n);
}

bool File::next() {
  State& s = impl_->state();
  return readSequential(*impl_, s, s.cur, true);
}
bool File::previous() {
  State& s = impl_->state();
  return readSequential(*impl_, s, s.cur, false);
}

bool File::get(Key& key) {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (&key.file() != this) return fail(s, impl, BadKeyErr);
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (impl.decl.driver == Driver::Ascii) return fail(s, impl, NoDriverSupport);
  if (!readable(s)) return fail(s, impl, AccessDeniedErr);
  auto vals = impl.keyValues(key.index(), s.buf);
  if (allNull(vals)) return fail(s, impl, RecordNotFoundErr);
  sqlite3_stmt* st =
      s.prepare("SELECT id, img FROM zl_rec WHERE " + keyEquals(impl, key.index()) + " ORDER BY id LIMIT 1");
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int at = 1;
  for (const Val& v : vals) bindVal(st, at++, v);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(st);
    return fail(s, impl, rc == SQLITE_DONE ? RecordNotFoundErr : mapSqlite(rc));
  }
  s.current = sqlite3_column_int64(st, 0);
  const bool whole = loadImage(s, st, 1);
  sqlite3_reset(st);
  return whole ? ok() : fail(s, impl, BadFileErr);
}

bool File::get(std::string_view position) {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  std::int64_t id;
  std::string_view img;
  if (!decodePosition(position, id, img)) return fail(s, impl, RecordNotFoundErr);
  if (impl.decl.driver == Driver::Ascii) {
    s.textPos = static_cast<std::size_t>(id);  // may lie inside a long line: a continued record
    int err = 0;
    switch (asciiNextRecord(s.text, s.textPos, s.continued, s.buf, err)) {
      case TextRead::End: return fail(s, impl, RecordNotFoundErr);
      case TextRead::Failed: return fail(s, impl, errnoToRuntime(err));
      case TextRead::Record: break;
    }
    s.current = id + 1;
    return ok();
  }
  sqlite3_stmt* st = s.prepare("SELECT img FROM zl_rec WHERE id = ?");
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  sqlite3_bind_int64(st, 1, id);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(st);
    return fail(s, impl, rc == SQLITE_DONE ? RecordNotFoundErr : mapSqlite(rc));
  }
  const bool whole = loadImage(s, st, 0);
  sqlite3_reset(st);
  if (!whole) return fail(s, impl, BadFileErr);
  s.current = id;
  return ok();
}

std::string File::position() {
  State& s = impl_->state();
  if (!s.open) {
    fail(s, *impl_, NotOpenErr);
    return {};
  }
  if (s.current == 0) {
    fail(s, *impl_, RecordNotAvailErr);
    return {};
  }
  clearError();
  if (impl_->decl.driver == Driver::Ascii) return encodePosition(s.current - 1, {});
  return encodePosition(s.current, s.buf);
}

std::string File::position(Key&) { return position(); }

// ---- Writing ---------------------------------------------------------------------------------

bool File::add() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) return asciiAdd(impl, s);
  sqlite3_stmt* st = s.prepare(impl.insertSql, true);
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  bindRecord(impl, s, st);
  int rc = stepDone(st);
  if (rc != SQLITE_DONE) return fail(s, impl, mapSqlite(rc));
  s.current = sqlite3_last_insert_rowid(s.db().db);
  return ok();
}

bool File::put() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) return fail(s, impl, NoDriverSupport);
  if (s.current == 0) return fail(s, impl, RecordNotAvailErr);
  sqlite3_stmt* st = s.prepare(impl.updateSql, true);
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int at = bindRecord(impl, s, st);
  sqlite3_bind_int64(st, at, s.current);
  int rc = stepDone(st);
  if (rc != SQLITE_DONE) return fail(s, impl, mapSqlite(rc));
  if (sqlite3_changes(s.db().db) == 0) return fail(s, impl, RecordNotAvailErr);
  return ok();
}

bool File::deleteRecord() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) return fail(s, impl, NoDriverSupport);
  if (s.current == 0) return fail(s, impl, RecordNotAvailErr);
  sqlite3_stmt* st = s.prepare("DELETE FROM zl_rec WHERE id = ?");
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  sqlite3_bind_int64(st, 1, s.current);
  int rc = stepDone(st);
  if (rc != SQLITE_DONE) return fail(s, impl, mapSqlite(rc));
  bool gone = sqlite3_changes(s.db().db) > 0;
  s.current = 0;
  return gone ? ok() : fail(s, impl, RecordNotAvailErr);
}

namespace {

bool keyDuplicate(File::Impl& impl, State& s, std::size_t k) {
  auto vals = impl.keyValues(k, s.buf);
  if (allNull(vals)) return false;
  sqlite3_stmt* st = s.prepare("SELECT 1 FROM zl_rec WHERE " + keyEquals(impl, k) + " AND id <> ? LIMIT 1");
  if (!st) return false;
  int at = 1;
  for (const Val& v : vals) bindVal(st, at++, v);
  sqlite3_bind_int64(st, at, s.current);
  bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_reset(st);
  return found;
}

// A count that could not be made (a broken page, a file held by a writer
// past the wait) is an error, never 0 records.
long countRecords(File::Impl& impl, State& s, const std::string& sql) {
  sqlite3_stmt* st = s.prepare(sql);
  if (!st) {
    fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
    return 0;
  }
  const int rc = sqlite3_step(st);
  const long n = rc == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(st, 0)) : 0;
  sqlite3_reset(st);
  if (rc != SQLITE_ROW) {
    fail(s, impl, mapSqlite(rc));
    return 0;
  }
  ok();
  return n;
}

}  // namespace

bool File::duplicate() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (impl.decl.driver == Driver::Ascii) {
    clearError();
    return false;
  }
  clearError();
  for (std::size_t k = 0; k < impl.decl.keys.size(); ++k)
    if (!impl.decl.keys[k].dup && keyDuplicate(impl, s, k)) return true;
  return false;
}

bool Key::duplicate() {
  File::Impl& impl = *file_->impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  clearError();
  return keyDuplicate(impl, s, index_);
}

long Key::records() {
  File::Impl& impl = *file_->impl_;
  State& s = impl.state();
  if (!s.open) {
    fail(s, impl, NotOpenErr);
    return 0;
  }
  std::string sql = "SELECT count(*) FROM zl_rec";
  if (impl.decl.keys[index_].opt) sql += " WHERE k" + std::to_string(index_) + "_0 IS NOT NULL";
  return countRecords(impl, s, sql);
}

long File::records() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) {
    fail(s, impl, NotOpenErr);
    return 0;
  }
  clearError();
  if (impl.decl.driver == Driver::Ascii) {
    long n = 0;
    std::size_t pos = 0;
    bool cont = false;
    std::vector<std::uint8_t> rec(impl.decl.recordSize);
    int err = 0;
    TextRead r;
    while ((r = asciiNextRecord(s.text, pos, cont, rec, err)) == TextRead::Record) ++n;
    if (r == TextRead::Failed) {
      fail(s, impl, errnoToRuntime(err));
      return 0;
    }
    return n;
  }
  return countRecords(impl, s, "SELECT count(*) FROM zl_rec");
}

long File::recordsChecked() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open || impl.decl.driver == Driver::Ascii) return records();
  clearError();
  // Each count made to walk its own tree: SQLite counts a table's rows in
  // its smallest index when it may (NOT INDEXED does not stop it), so the
  // records are counted by a column no key holds, and a key by a scan of
  // its index alone that no count can take from elsewhere.
  const long n = countRecords(impl, s, "SELECT count(img) FROM zl_rec");
  if (errorCode()) return 0;
  // (Every key holds every record: an OPT key's index holds its blank ones too.)
  for (std::size_t k = 0; k < impl.decl.keys.size(); ++k) {
    const std::string key = std::to_string(k);
    const long inKey = countRecords(
        impl, s,
        "SELECT count(*) FROM zl_rec INDEXED BY zl_key" + key + " WHERE coalesce(k" + key + "_0, 0) IS NOT NULL");
    if (errorCode()) return 0;
    if (inKey != n) {
      fail(s, impl, BadFileErr, FileFault::Damaged);
      return 0;
    }
  }
  return n;
}

bool File::emptyFile() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) {
    if (Replaced r = replaceFile(s.osPath, ""); !r) return fail(s, impl, errnoToRuntime(r.error));
    // The empty file took the old one's place: it is the one read from now.
    s.textPos = 0;
    if (const int err = asciiOpen(s.text, s.osPath, impl.decl.recordSize))
      return fail(s, impl, err == ENOMEM ? InsufficientMemoryErr : errnoToRuntime(err));
    return ok();
  }
  if (s.share.othersOpen()) return fail(s, impl, AccessDeniedErr);
  if (!exec(s.db().db, s.sql("DELETE FROM zl_rec").c_str()))
    return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  s.current = 0;
  s.cur = Cursor{};
  return ok();
}

bool File::build() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) return ok();
  const bool own = !s.streaming && !s.inLogout;
  if (own && !exec(s.db().db, "BEGIN IMMEDIATE")) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int e = rebuildKeys(impl, s);
  if (own && e) exec(s.db().db, "ROLLBACK");
  if (e) return fail(s, impl, e == DupKeyErr ? KeyRebuildErr : e);
  // A commit that fails (a full disk, an I/O error) built nothing: said, as
  // any other write that fails.
  if (own && !exec(s.db().db, "COMMIT")) {
    e = mapSqlite(sqlite3_errcode(s.db().db));
    exec(s.db().db, "ROLLBACK");
    return fail(s, impl, e ? e : FileSystemErr);
  }
  return ok();
}

bool File::verify() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (impl.decl.driver == Driver::Ascii) return ok();
  sqlite3_stmt* st = s.prepare("PRAGMA quick_check");
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int rc = sqlite3_step(st);
  bool whole = rc == SQLITE_ROW && sqlite3_column_text(st, 0) &&
               std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
  sqlite3_reset(st);
  if (rc != SQLITE_ROW && (rc & 0xFF) != SQLITE_CORRUPT && (rc & 0xFF) != SQLITE_NOTADB)
    return fail(s, impl, mapSqlite(rc));
  return whole ? ok() : fail(s, impl, BadFileErr, FileFault::Damaged);
}

std::string File::send(std::string_view option) {
  Impl& impl = *impl_;
  State& s = impl.state();
  std::string o = upperAscii(rt::clipped(option));
  o.erase(std::remove(o.begin(), o.end(), ' '), o.end());
  if (o == "MAPPED=ON" || o == "MAPPED=OFF") {
    impl.unmapped = o == "MAPPED=OFF";
    clearError();
    return {};
  }
  static const char* known[] = {"FULLBUILD=ON", "FULLBUILD=OFF", "QUICKSCAN=ON", "QUICKSCAN=OFF"};
  for (const char* k : known)
    if (o == k) {
      clearError();
      return {};
    }
  fail(s, impl, NoDriverSupport);
  return {};
}

}  // namespace rt
