// The pieces the drivers share: the SQLite connection and its collations,
// the per-thread open state, errors, and the small file-system helpers.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/exitstatus.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/faultvfs.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file_impl.h"

namespace rt {

namespace files_detail {

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

namespace {

int collateExact(void*, int na, const void* a, int nb, const void* b) {
  return rt::compareFixed({static_cast<const char*>(a), static_cast<std::size_t>(na)},
                          {static_cast<const char*>(b), static_cast<std::size_t>(nb)});
}

// NOCASE: through the connection's case table, as if the shorter text were
// padded with blanks; the byte after a double-byte lead byte is not mapped.
int collateNoCase(void* table, int na, const void* a, int nb, const void* b) {
  const auto& t = *static_cast<const CaseTable*>(table);
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  bool trailA = false, trailB = false;
  const int n = std::max(na, nb);
  for (int i = 0; i < n; ++i) {
    unsigned char ca = ' ', cb = ' ';
    if (i < na) {
      ca = trailA ? x[i] : t.upper[x[i]];
      trailA = !trailA && t.lead[x[i]];
    }
    if (i < nb) {
      cb = trailB ? y[i] : t.upper[y[i]];
      trailB = !trailB && t.lead[y[i]];
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace

void registerCollations(sqlite3* db, const CaseTable* nocase) {
  sqlite3_create_collation(db, "ZLEXACT", SQLITE_UTF8, nullptr, collateExact);
  sqlite3_create_collation(db, "ZLNOCASE", SQLITE_UTF8, const_cast<CaseTable*>(nocase), collateNoCase);
}

int mapSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return 0;
    case SQLITE_CONSTRAINT: return DupKeyErr;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return IsLockedErr;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return AccessDeniedErr;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return BadFileErr;
    default: return FileSystemErr;
  }
}

bool exec(sqlite3* db, const char* sql) {
  files_detail::noteWrite();
  bool done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  files_detail::noteWrite();
  return done;
}

void bindVal(sqlite3_stmt* st, int at, const Val& v) {
  switch (v.kind) {
    case Val::Null: sqlite3_bind_null(st, at); break;
    case Val::Int: sqlite3_bind_int64(st, at, v.i); break;
    case Val::Real: sqlite3_bind_double(st, at, v.d); break;
    case Val::Text: sqlite3_bind_text(st, at, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
  }
}

// A write's rows are counted by its connection (sqlite3_total_changes, which
// walks compare); a failed one may have ended the connection's transaction.
int stepDone(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) noteWrite();
  int ext = rc;
  sqlite3_reset(st);
  return ext;
}

int errnoToRuntime(int e) {
  switch (e) {
    case ENOENT: return PathNotFoundErr;
    case EACCES:
    case EPERM:
    case EROFS: return AccessDeniedErr;
    case EMFILE:
    case ENFILE: return TooManyFilesErr;
    default: return FileSystemErr;
  }
}

namespace {
thread_local FileFault tFault = FileFault::None;
}  // namespace

void setFault(FileFault fault) { tFault = fault; }

FileFault faultOf(int code) {
  switch (code) {
    case NoError: return FileFault::None;
    case FileNotFoundErr:
    case PathNotFoundErr: return FileFault::NotFound;
    case IsLockedErr: return FileFault::Busy;
    case BadFileErr: return FileFault::Damaged;
    case BadRecErr: return FileFault::Layout;
    case AccessDeniedErr: return FileFault::Denied;
    default: return FileFault::Other;
  }
}

int mapSqliteRead(int extended, bool enciphered, FileFault& fault) {
  if (extended == SQLITE_READONLY_ROLLBACK) {
    fault = FileFault::Unfinished;
    return AccessDeniedErr;
  }
  switch (extended & 0xFF) {
    case SQLITE_NOTADB: fault = enciphered ? FileFault::Owner : FileFault::Foreign; return BadFileErr;
    case SQLITE_ERROR:  // no tables of ours
      fault = FileFault::Foreign;
      return BadFileErr;
    case SQLITE_CORRUPT: fault = FileFault::Damaged; return BadFileErr;
    default: {
      const int code = mapSqlite(extended);
      fault = faultOf(code);
      return code;
    }
  }
}

bool endsInsidePage(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) != SQLITE_OK) return false;
  const sqlite3_int64 pageSize = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_file* fp = nullptr;
  sqlite3_int64 size = 0;
  if (pageSize <= 0 || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &fp) != SQLITE_OK || !fp ||
      !fp->pMethods || fp->pMethods->xFileSize(fp, &size) != SQLITE_OK)
    return false;
  return size % pageSize != 0;
}

bool fail(const State& s, const File::Impl& impl, int code) { return fail(s, impl, code, faultOf(code)); }

bool fail(const State& s, const File::Impl& impl, int code, FileFault fault) {
  return fail(s, impl, code, fault, std::string());
}

bool fail(const State& s, const File::Impl& impl, int code, FileFault fault, const std::string& cause) {
  std::string name = s.open ? s.openName : rt::clip(impl.nameSource ? impl.nameSource() : std::string());
  // A journal or log beside this file that was refused is the cause, named
  // (a message that said only "a write failed" would leave the person to
  // guess which file).
  std::string said = cause;
  if (said.empty() && code != 0) {
    const std::string refused = refusedSideFile();
    const std::string path = s.open ? s.osPath : (name.empty() ? std::string() : impl.pathOf(name));
    if (!refused.empty() && !path.empty() && refused.find(path + "-") != std::string::npos) said = refused;
  }
  setError(code, name, said);
  tFault = fault;
  return false;
}

bool ok() {
  clearError();
  tFault = FileFault::None;
  return true;
}

int writeCheck(const File::Impl& impl, State& s) {
  if (!s.open) return NotOpenErr;
  if (!writable(s)) return AccessDeniedErr;
  // Inside a LOGOUT the file is the transaction's: LOGOUT checked for
  // another open's LOCK as it began and holds the file's write lock until
  // COMMIT or ROLLBACK, so a LOCK taken meanwhile changes nothing of what
  // the transaction may write (nor when others see it). Asking the system
  // at every write cost about a sixth of a bulk import's time.
  if (impl.decl.driver == Driver::TopSpeed && !s.inLogout && s.share.lockedByOther()) return IsLockedErr;
  return 0;
}

std::string encodePosition(std::int64_t id, std::span<const std::uint8_t> img) {
  std::string p(8, '\0');
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(static_cast<std::uint64_t>(id) >> (56 - 8 * i));
  p.append(reinterpret_cast<const char*>(img.data()), img.size());
  return p;
}

bool decodePosition(std::string_view p, std::int64_t& id, std::string_view& img) {
  if (p.size() < 8) return false;
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  id = static_cast<std::int64_t>(v);
  img = p.substr(8);
  return true;
}

// ---- Stored records ------------------------------------------------------------

namespace {

// Runs shorter than this stay in the literal bytes: a run costs a length.
constexpr std::size_t kShortestRun = 3;

// Writes v at `at` (at most 10 bytes) and returns the end.
char* putVarint(char* at, std::size_t v) {
  while (v >= 0x80) {
    *at++ = static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  *at++ = static_cast<char>(v);
  return at;
}

bool getVarint(const std::uint8_t*& p, const std::uint8_t* end, std::size_t& v) {
  v = 0;
  for (int shift = 0; p < end && shift < 35; shift += 7) {
    const std::uint8_t b = *p++;
    v |= static_cast<std::size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

}  // namespace

void encodeRecord(std::span<const std::uint8_t> img, std::string& out) {
  const std::size_t n = img.size();
  // Room for the worst case, written through a pointer: every run but the
  // last is at least kShortestRun bytes long, a literal piece stands before
  // each run and at the end, and every length is a varint of at most
  // `longest` bytes (no length exceeds 2n + 1).
  std::size_t longest = 1;
  for (std::size_t v = 2 * n + 1; v >= 0x80; v >>= 7) ++longest;
  out.resize(n + 2 * longest * (n / kShortestRun + 2));
  char* o = out.data();
  const auto* b = img.data();
  std::size_t lit = 0;  // where the pending literal bytes start
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t c = b[i];
    if (c != ' ' && c != 0) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    const std::uint64_t fill = c == 0 ? 0 : 0x2020202020202020ull;
    for (std::uint64_t w; j + 8 <= n; j += 8) {  // eight at a time over long runs
      std::memcpy(&w, b + j, 8);
      if (w != fill) break;
    }
    while (j < n && b[j] == c) ++j;
    if (j - i >= kShortestRun || j == n) {
      o = putVarint(o, i - lit);
      std::memcpy(o, b + lit, i - lit);
      o += i - lit;
      o = putVarint(o, ((j - i) << 1) | (c == 0 ? 1u : 0u));
      lit = j;
    }
    i = j;
  }
  if (lit < n) {
    o = putVarint(o, n - lit);
    std::memcpy(o, b + lit, n - lit);
    o += n - lit;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

bool decodeRecord(const void* data, std::size_t size, std::span<std::uint8_t> img) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  const std::uint8_t* end = p + size;
  std::uint8_t* out = img.data();
  std::size_t at = 0;
  const std::size_t total = img.size();
  while (p < end) {
    std::size_t len;
    if (!getVarint(p, end, len) || len > total - at || len > static_cast<std::size_t>(end - p)) return false;
    std::memcpy(out + at, p, len);
    at += len;
    p += len;
    if (p == end) break;
    std::size_t run;
    if (!getVarint(p, end, run) || (run >> 1) > total - at) return false;
    std::memset(out + at, (run & 1) ? 0 : ' ', run >> 1);
    at += run >> 1;
  }
  return at == total;
}

bool storedToImage(RecordForm form, const void* data, std::size_t size, std::span<std::uint8_t> img) {
  if (form == RecordForm::Runs) return data && decodeRecord(data, size, img);
  // Whole images: as stored, an image shorter than the record zero-padded.
  const std::size_t n = data ? std::min(size, img.size()) : 0;
  if (n) std::memcpy(img.data(), data, n);
  std::memset(img.data() + n, 0, img.size() - n);
  return true;
}

std::atomic<std::uint64_t>& dataEpoch() {
  static std::atomic<std::uint64_t> epoch{0};
  return epoch;
}

CaseTable CaseTable::active() {
  CaseTable t;
  const auto& c = rt::caseTables();
  t.upper = c.upper;
  t.lead = c.isLeadByte;
  return t;
}

std::string CaseTable::serialize() const {
  std::string out(reinterpret_cast<const char*>(upper.data()), upper.size());
  for (bool l : lead) out += l ? '\1' : '\0';
  return out;
}

bool CaseTable::parse(std::string_view bytes) {
  if (bytes.size() != 512) return false;
  for (int i = 0; i < 256; ++i) {
    upper[i] = static_cast<unsigned char>(bytes[i]);
    lead[i] = bytes[256 + i] != 0;
  }
  return true;
}

Conn::~Conn() {
  for (auto& [sql, st] : cache) sqlite3_finalize(st);
  if (db) sqlite3_close_v2(db);
}

sqlite3_stmt* Conn::prepare(const std::string& sql, bool allBound) {
  if (lastSql && *lastSql == sql) {
    sqlite3_reset(lastStatement);
    if (!allBound) sqlite3_clear_bindings(lastStatement);
    return lastStatement;
  }
  auto it = cache.find(sql);
  if (it == cache.end()) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return nullptr;
    it = cache.emplace(sql, st).first;
  } else {
    sqlite3_reset(it->second);
    if (!allBound) sqlite3_clear_bindings(it->second);
  }
  lastSql = &it->first;  // keys of an unordered_map stay where they are
  lastStatement = it->second;
  return it->second;
}

State::~State() {
  if (conn && streaming) exec(conn->db, "COMMIT");
  asciiClose(text);
}

std::string State::sql(const std::string& text) const {
  if (schema.empty()) return text;
  std::string out;
  std::size_t from = 0;
  for (;;) {
    std::size_t rec = text.find("zl_rec", from), meta = text.find("zl_meta", from);
    std::size_t at = std::min(rec, meta);
    if (at == std::string::npos) break;
    out.append(text, from, at - from);
    out += schema + ".";
    from = at;
    std::size_t len = at == rec ? 6 : 7;
    out.append(text, from, len);
    from += len;
  }
  out.append(text, from, std::string::npos);
  return out;
}

namespace {

// ---- Per-thread state of THREAD files ----------------------------------------

struct ThreadReaper {
  std::vector<std::weak_ptr<File::Impl>> impls;
  ~ThreadReaper() {
    for (auto& w : impls)
      if (auto impl = w.lock()) impl->dropThreadState(std::this_thread::get_id());
  }
};
thread_local ThreadReaper reaper;

}  // namespace

}  // namespace files_detail

using namespace files_detail;

FileFault lastFileFault() { return files_detail::tFault; }

int exitCodeOf(FileFault fault) {
  switch (fault) {
    case FileFault::Foreign:
    case FileFault::Layout:
    case FileFault::Owner: return exitcode::WrongKind;
    case FileFault::Busy: return exitcode::Busy;
    case FileFault::Damaged: return exitcode::Damaged;
    case FileFault::Unfinished: return exitcode::Unfinished;
    default: return exitcode::FileFailed;  // not found, denied, or another failure
  }
}

namespace {

// The state this thread used last, by the number of its file's Impl (never
// reused, unlike an address): a walk asks for the same file's state for every
// record. A thread's state lives until the thread ends or the file goes.
struct LastState {
  std::uint64_t impl = 0;
  State* state = nullptr;
};
thread_local LastState lastState;
std::atomic<std::uint64_t> implNumbers{0};

}  // namespace

std::uint64_t File::Impl::nextNumber() { return ++implNumbers; }

State& File::Impl::state() {
  if (lastState.impl == number) return *lastState.state;
  std::lock_guard<std::mutex> g(mu);
  if (!decl.thread) return *shared;
  auto id = std::this_thread::get_id();
  auto it = perThread.find(id);
  State* found = nullptr;
  if (it != perThread.end()) {
    found = it->second.get();
  } else {
    auto s = std::make_unique<State>();
    s->buf = cleared;
    found = s.get();
    perThread.emplace(id, std::move(s));
    reaper.impls.push_back(self);
  }
  lastState = LastState{number, found};
  return *found;
}

void File::Impl::dropThreadState(std::thread::id id) {
  std::unique_ptr<State> gone;
  {
    std::lock_guard<std::mutex> g(mu);
    auto it = perThread.find(id);
    if (it == perThread.end()) return;
    gone = std::move(it->second);
    perThread.erase(it);
  }
}

std::vector<Val> File::Impl::keyValues(std::size_t k, std::span<const std::uint8_t> rec) const {
  const auto& comps = keyFields[k];
  std::vector<Val> vals(comps.size());
  if (decl.keys[k].opt) {
    bool allBlank = true;
    for (auto c : comps)
      if (!rt::isBlankOrZero(rec, decl.fields[c])) {
        allBlank = false;
        break;
      }
    if (allBlank) return vals;
  }
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const FieldDesc& f = decl.fields[comps[i]];
    Val& v = vals[i];
    switch (kindOf(f.type)) {
      case ValueKind::Integer:
        v.kind = Val::Int;
        v.i = rt::getInt(rec, f);
        break;
      case ValueKind::Real:
        v.kind = Val::Real;
        v.d = rt::getReal(rec, f);
        break;
      case ValueKind::Text:
        v.kind = Val::Text;
        if ((f.type == FieldType::String || f.type == FieldType::Group) && f.size && f.offset + f.size <= rec.size()) {
          // The bytes as they stand, without copying the padding first.
          v.s.assign(rt::clipped({reinterpret_cast<const char*>(rec.data()) + f.offset, f.size}));
        } else {
          v.s = rt::clip(rt::getText(rec, f));
        }
        break;
    }
  }
  return vals;
}

}  // namespace rt
