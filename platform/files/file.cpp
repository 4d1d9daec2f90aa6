// FILE and KEY: declarations, the indexed driver on SQLite and the text-line
// driver. See file.h for the behaviour callers rely on.
#include "platform/files/file.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file_impl.h"

namespace rt {

using namespace files_detail;

namespace {

constexpr const char* kFormat = "ZLDATA 1";
constexpr int kApplicationId = 0x5A4C4631;  // "ZLF1"
constexpr int kOwnerIterations = 20000;

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// A name without its prefix, upper-cased; empty when it has another prefix.
std::string bareName(std::string_view name, std::string_view prefix) {
  std::string n = upperAscii(std::string(clipView(name)));
  auto colon = n.find(':');
  if (colon == std::string::npos) return n;
  if (n.substr(0, colon) != upperAscii(prefix)) return {};
  return n.substr(colon + 1);
}

std::string clipped(std::string s) {
  s.resize(clipView(s).size());
  return s;
}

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

void registerCollations(sqlite3* db, const CaseTable* nocase) {
  sqlite3_create_collation(db, "ZLEXACT", SQLITE_UTF8, nullptr, collateExact);
  sqlite3_create_collation(db, "ZLNOCASE", SQLITE_UTF8, const_cast<CaseTable*>(nocase), collateNoCase);
}

int mapSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK: case SQLITE_DONE: case SQLITE_ROW: return 0;
    case SQLITE_CONSTRAINT: return DupKeyErr;
    case SQLITE_BUSY: case SQLITE_LOCKED: return IsLockedErr;
    case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_AUTH: return AccessDeniedErr;
    case SQLITE_NOTADB: case SQLITE_CORRUPT: return BadFileErr;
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

// ---- The stored declaration --------------------------------------------------

std::string serialize(const FileDecl& d, const std::vector<std::vector<std::size_t>>& keyFields) {
  std::ostringstream o;
  o << kFormat << "\n";
  o << "label\t" << d.label << "\nprefix\t" << d.prefix << "\nrecord\t" << d.recordSize << "\n";
  o << "owner\t" << d.owner << "\nencrypt\t" << d.encrypt << "\n";
  for (const auto& f : d.fields)
    o << "field\t" << f.name << "\t" << typeName(f.type) << "\t" << f.offset << "\t" << f.size << "\t" << f.places << "\n";
  for (std::size_t k = 0; k < d.keys.size(); ++k) {
    const auto& key = d.keys[k];
    o << "key\t" << key.label << "\t" << key.dup << key.opt << key.nocase << key.primary << "\t";
    for (std::size_t c = 0; c < keyFields[k].size(); ++c) o << (c ? "," : "") << keyFields[k][c];
    o << "\n";
  }
  return o.str();
}

std::string layoutOf(const FileDecl& d, const std::vector<std::vector<std::size_t>>& keyFields) {
  std::ostringstream o;
  o << d.recordSize << ";" << d.owner << d.encrypt << ";";
  for (const auto& f : d.fields) o << int(f.type) << "/" << f.offset << "/" << f.size << "/" << f.places << ";";
  for (std::size_t k = 0; k < d.keys.size(); ++k) {
    const auto& key = d.keys[k];
    o << "K" << key.dup << key.opt << key.nocase << key.primary;
    for (auto c : keyFields[k]) o << "," << c;
    o << ";";
  }
  return o.str();
}

bool parseDecl(const std::string& text, FileDecl& d, std::vector<std::vector<std::size_t>>& keyFields) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kFormat) return false;
  d = FileDecl{};
  keyFields.clear();
  while (std::getline(in, line)) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      auto tab = line.find('\t', start);
      parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    const std::string& tag = parts[0];
    try {
      if (tag == "label" && parts.size() == 2) d.label = parts[1];
      else if (tag == "prefix" && parts.size() == 2) d.prefix = parts[1];
      else if (tag == "record" && parts.size() == 2) d.recordSize = std::stoul(parts[1]);
      else if (tag == "owner" && parts.size() == 2) d.owner = parts[1] == "1";
      else if (tag == "encrypt" && parts.size() == 2) d.encrypt = parts[1] == "1";
      else if (tag == "field" && parts.size() == 6) {
        FieldDesc f{parts[1], FieldType::String, std::stoul(parts[3]), std::stoul(parts[4])};
        if (!typeFromName(parts[2], f.type)) return false;
        f.places = std::stoi(parts[5]);
        d.fields.push_back(f);
      } else if (tag == "key" && parts.size() == 4 && parts[2].size() == 4) {
        KeyDecl k;
        k.label = parts[1];
        k.dup = parts[2][0] == '1';
        k.opt = parts[2][1] == '1';
        k.nocase = parts[2][2] == '1';
        k.primary = parts[2][3] == '1';
        std::vector<std::size_t> comps;
        std::istringstream cs(parts[3]);
        std::string c;
        while (std::getline(cs, c, ',')) {
          std::size_t idx = std::stoul(c);
          if (idx >= d.fields.size()) return false;
          comps.push_back(idx);
          k.fields.push_back(d.fields[idx].name);
        }
        if (comps.empty()) return false;
        d.keys.push_back(k);
        keyFields.push_back(comps);
      } else {
        return false;
      }
    } catch (...) {
      return false;
    }
  }
  return d.recordSize > 0;
}

// ---- Owner hash ----------------------------------------------------------------

std::string ownerHash(const std::string& owner, const std::string& salt) {
  unsigned char out[32];
  PKCS5_PBKDF2_HMAC(owner.data(), static_cast<int>(owner.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), kOwnerIterations, EVP_sha256(), sizeof out, out);
  return std::string(reinterpret_cast<char*>(out), sizeof out);
}

// ---- Per-thread state of THREAD files ----------------------------------------

struct ThreadReaper {
  std::vector<std::weak_ptr<File::Impl>> impls;
  ~ThreadReaper() {
    for (auto& w : impls)
      if (auto impl = w.lock()) impl->dropThreadState(std::this_thread::get_id());
  }
};
thread_local ThreadReaper reaper;

// LOGOUT of this thread.
struct LogoutState {
  bool active = false;
  std::vector<std::weak_ptr<File::Impl>> files;
  std::unique_ptr<Conn> conn;
  LogoutState() = default;
  LogoutState& operator=(LogoutState&&) = default;
  // A thread that ends inside a LOGOUT rolls it back (the connection closes
  // with its transaction open); a process-wide file state forgets it.
  ~LogoutState() {
    for (auto& w : files)
      if (auto impl = w.lock())
        if (!impl->decl.thread && impl->shared && impl->shared->logoutConn == conn.get()) {
          impl->shared->logoutConn = nullptr;
          impl->shared->schema.clear();
          impl->shared->inLogout = false;
        }
  }
};
thread_local LogoutState logoutState;

bool writable(const State& s) { return (s.mode & 0x0F) == 1 || (s.mode & 0x0F) == 2; }
bool readable(const State& s) { return (s.mode & 0x0F) == 0 || (s.mode & 0x0F) == 2; }

}  // namespace

// ---- files_detail pieces ------------------------------------------------------

namespace files_detail {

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

sqlite3_stmt* Conn::prepare(const std::string& sql) {
  auto it = cache.find(sql);
  if (it != cache.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return nullptr;
  cache.emplace(sql, st);
  return st;
}

State::~State() {
  if (conn && streaming) exec(conn->db, "COMMIT");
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

}  // namespace files_detail

State& File::Impl::state() {
  std::lock_guard<std::mutex> g(mu);
  if (!decl.thread) return *shared;
  auto id = std::this_thread::get_id();
  auto it = perThread.find(id);
  if (it != perThread.end()) return *it->second;
  auto s = std::make_unique<State>();
  s->buf.assign(decl.recordSize, 0);
  for (const auto& f : decl.fields) rt::clearField(s->buf, f);
  State& ref = *s;
  perThread.emplace(id, std::move(s));
  reaper.impls.push_back(self);
  return ref;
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
      if (!rt::isBlankOrZero(rec, decl.fields[c])) { allBlank = false; break; }
    if (allBlank) return vals;
  }
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const FieldDesc& f = decl.fields[comps[i]];
    Val& v = vals[i];
    switch (kindOf(f.type)) {
      case ValueKind::Integer: v.kind = Val::Int; v.i = rt::getInt(rec, f); break;
      case ValueKind::Real: v.kind = Val::Real; v.d = rt::getReal(rec, f); break;
      case ValueKind::Text: v.kind = Val::Text; v.s = clipped(rt::getText(rec, f)); break;
    }
  }
  return vals;
}

// ---- Key -------------------------------------------------------------------------

const KeyDecl& Key::decl() const { return file_->decl().keys[index_]; }

// ---- File: declaration and buffer -----------------------------------------------

File::File(FileDecl decl) : impl_(std::make_shared<Impl>()) {
  impl_->decl = std::move(decl);
  auto& d = impl_->decl;
  for (auto& k : d.keys) {
    std::vector<std::size_t> comps;
    for (auto& name : k.fields) {
      std::string bare = bareName(name, d.prefix);
      std::size_t found = d.fields.size();
      for (std::size_t i = 0; i < d.fields.size(); ++i)
        if (upperAscii(d.fields[i].name) == bare) { found = i; break; }
      if (found == d.fields.size()) throw std::invalid_argument("key " + k.label + " names an unknown field " + name);
      comps.push_back(found);
    }
    if (comps.empty()) throw std::invalid_argument("key " + k.label + " has no component");
    impl_->keyFields.push_back(std::move(comps));
  }
  for (const auto& f : d.fields)
    if (f.offset + f.size > d.recordSize) throw std::invalid_argument("field " + f.name + " lies outside the record");
  impl_->layout = layoutOf(d, impl_->keyFields);
  impl_->self = impl_;
  std::string cols, marks;
  for (std::size_t k = 0; k < d.keys.size(); ++k) {
    std::string kc;
    for (std::size_t c = 0; c < impl_->keyFields[k].size(); ++c) {
      std::string col = "k" + std::to_string(k) + "_" + std::to_string(c);
      kc += (c ? ", " : "") + col;
      cols += ", " + col;
      marks += ", ?";
    }
    impl_->keyCols.push_back(kc);
    if (d.keys[k].nocase)
      for (auto c : impl_->keyFields[k])
        if (kindOf(d.fields[c].type) == ValueKind::Text) impl_->nocaseText = true;
  }
  impl_->insertSql = "INSERT INTO zl_rec(img" + cols + ") VALUES(?" + marks + ")";
  impl_->updateSql = "UPDATE zl_rec SET (img" + cols + ") = (?" + marks + ") WHERE id = ?";
  impl_->shared = std::make_unique<State>();
  impl_->shared->buf.assign(d.recordSize, 0);
  for (const auto& f : d.fields) rt::clearField(impl_->shared->buf, f);
  for (std::size_t k = 0; k < d.keys.size(); ++k) keys_.push_back(std::unique_ptr<Key>(new Key(this, k)));
  impl_->nameSource = [label = d.label] { return label; };
}

File::~File() {
  if (impl_) {
    std::lock_guard<std::mutex> g(impl_->mu);
    impl_->perThread.clear();
    impl_->shared.reset();
  }
}

const FileDecl& File::decl() const { return impl_->decl; }

void File::setName(std::string constant) { impl_->nameSource = [c = std::move(constant)] { return c; }; }
void File::setName(const std::string* variable) { impl_->nameSource = [variable] { return *variable; }; }
void File::setName(std::function<std::string()> source) { impl_->nameSource = std::move(source); }
void File::setOwner(const std::string* variable) { impl_->ownerSource = [variable] { return *variable; }; }
void File::setOwner(std::function<std::string()> source) { impl_->ownerSource = std::move(source); }

std::string File::name() const {
  State& s = impl_->state();
  if (s.open) return s.openName;
  return clipped(impl_->nameSource ? impl_->nameSource() : std::string());
}

std::span<std::uint8_t> File::buffer() { return impl_->state().buf; }

void File::clear() {
  State& s = impl_->state();
  std::fill(s.buf.begin(), s.buf.end(), 0);
  for (const auto& f : impl_->decl.fields) rt::clearField(s.buf, f);
}

const FieldDesc* File::field(std::string_view name) const {
  std::string bare = bareName(name, impl_->decl.prefix);
  if (bare.empty()) return nullptr;
  for (const auto& f : impl_->decl.fields)
    if (upperAscii(f.name) == bare) return &f;
  return nullptr;
}

namespace {
const FieldDesc& needField(const File& file, std::string_view name) {
  const FieldDesc* f = file.field(name);
  if (!f) throw std::invalid_argument("no field " + std::string(name) + " in " + file.decl().label);
  return *f;
}
}  // namespace

std::string File::text(std::string_view f) { return rt::getText(buffer(), needField(*this, f)); }
void File::setText(std::string_view f, std::string_view v) { rt::setText(buffer(), needField(*this, f), v); }
double File::number(std::string_view f) { return rt::getReal(buffer(), needField(*this, f)); }
void File::setNumber(std::string_view f, double v) { rt::setReal(buffer(), needField(*this, f), v); }

Key& File::key(std::size_t index) { return *keys_.at(index); }

Key& File::key(std::string_view label) {
  std::string bare = bareName(label, impl_->decl.prefix);
  for (auto& k : keys_)
    if (!bare.empty() && bareName(impl_->decl.keys[k->index()].label, impl_->decl.prefix) == bare) return *k;
  throw std::invalid_argument("no key " + std::string(label) + " in " + impl_->decl.label);
}

std::size_t File::keyCount() const { return keys_.size(); }

bool File::isOpen() { return impl_->state().open; }

bool File::continued() const { return impl_->state().continued; }

}  // namespace rt

// ---- Operations --------------------------------------------------------------------

namespace rt {

namespace {

bool fail(const State& s, const File::Impl& impl, int code) {
  std::string name = s.open ? s.openName : clipped(impl.nameSource ? impl.nameSource() : std::string());
  setError(code, name);
  return false;
}

bool ok() {
  clearError();
  return true;
}

}  // namespace

std::string files_detail::encodePosition(std::int64_t id, std::span<const std::uint8_t> img) {
  std::string p(8, '\0');
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(static_cast<std::uint64_t>(id) >> (56 - 8 * i));
  p.append(reinterpret_cast<const char*>(img.data()), img.size());
  return p;
}

bool files_detail::decodePosition(std::string_view p, std::int64_t& id, std::string_view& img) {
  if (p.size() < 8) return false;
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  id = static_cast<std::int64_t>(v);
  img = p.substr(8);
  return true;
}

namespace {

void loadImage(State& s, sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_blob(st, col);
  std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(st, col));
  std::fill(s.buf.begin(), s.buf.end(), 0);
  if (p) std::memcpy(s.buf.data(), p, std::min(n, s.buf.size()));
}

// Binds the image and every key's column values, starting at parameter 1.
int bindRecord(const File::Impl& impl, sqlite3_stmt* st, std::span<const std::uint8_t> rec) {
  int at = 1;
  sqlite3_bind_blob(st, at++, rec.data(), static_cast<int>(rec.size()), SQLITE_TRANSIENT);
  for (std::size_t k = 0; k < impl.decl.keys.size(); ++k)
    for (const Val& v : impl.keyValues(k, rec)) bindVal(st, at++, v);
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

// A write's rows are counted by its connection (sqlite3_total_changes, which
// walks compare); a failed one may have ended the connection's transaction.
int stepDone(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) noteWrite();
  int ext = rc;
  sqlite3_reset(st);
  return ext;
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

// ---- The text-line driver ------------------------------------------------------

bool asciiReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  while (!out.empty() && out.back() == '\x1A') out.pop_back();
  return true;
}

// Reads the next record at s.textPos into `rec` (blank padded). False at the end.
bool asciiNextRecord(const std::string& text, std::size_t& pos, bool& continued, std::span<std::uint8_t> rec) {
  if (pos >= text.size()) return false;
  continued = pos > 0 && text[pos - 1] != '\n';
  std::size_t eol = text.find('\n', pos);
  std::size_t end = eol == std::string::npos ? text.size() : eol;
  std::size_t contentEnd = end;
  if (contentEnd > pos && text[contentEnd - 1] == '\r') --contentEnd;
  std::size_t width = rec.size();
  std::size_t n = contentEnd - pos;
  std::fill(rec.begin(), rec.end(), ' ');
  if (n > width) {
    std::memcpy(rec.data(), text.data() + pos, width);
    pos += width;
  } else {
    std::memcpy(rec.data(), text.data() + pos, n);
    pos = eol == std::string::npos ? text.size() : eol + 1;
  }
  return true;
}

bool writeWholeFile(const std::string& path, const std::string& content, int& err) {
  std::string tmp = path + ".zlnew." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) { err = errno; return false; }
  bool good = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && ::fsync(fd) == 0;
  err = errno;
  ::close(fd);
  if (!good || ::rename(tmp.c_str(), path.c_str()) != 0) {
    if (good) err = errno;
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

int errnoToRuntime(int e) {
  switch (e) {
    case ENOENT: return PathNotFoundErr;
    case EACCES: case EPERM: case EROFS: return AccessDeniedErr;
    case EMFILE: case ENFILE: return TooManyFilesErr;
    default: return FileSystemErr;
  }
}

void syncFolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

// ---- CREATE, OPEN, CLOSE ---------------------------------------------------------------

bool File::create() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (s.open) return fail(s, impl, IsOpenErr);
  if (!impl.decl.create) return fail(s, impl, NoCreateErr);
  std::string name = clipped(impl.nameSource ? impl.nameSource() : std::string());
  if (name.empty()) return fail(s, impl, BadNameErr);
  std::string path = rt::osPath(name);

  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && ShareLock::anyOpen(path)) return fail(s, impl, AccessDeniedErr);

  if (impl.decl.driver == Driver::Ascii) {
    int err = 0;
    const auto replaced = ShareLock::identity(path);
    if (!writeWholeFile(path, std::string(), err)) return fail(s, impl, errnoToRuntime(err));
    syncFolderOf(path);
    ShareLock::discard(replaced);
    return ok();
  }

  // The new file is written next to the old one and takes its place only when complete.
  std::string tmp = path + ".zlnew." + std::to_string(::getpid());
  ::unlink(tmp.c_str());
  ::unlink((tmp + "-journal").c_str());
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto abandon = [&](int code) {
    if (db) sqlite3_close_v2(db);
    ::unlink(tmp.c_str());
    ::unlink((tmp + "-journal").c_str());
    return fail(s, impl, code);
  };
  if (rc != SQLITE_OK) {
    int e = errno;
    return abandon(e == ENOENT ? PathNotFoundErr : errnoToRuntime(e));
  }
  std::string owner = clipped(impl.ownerSource ? impl.ownerSource() : std::string());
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
  if (!exec(db, schema.c_str())) return abandon(NoCreateErr);

  auto putMeta = [&](const char* k, const std::string& v) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO zl_meta(k, v) VALUES(?, ?)", -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(st, 1, k, -1, SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    bool good = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return good;
  };
  bool good = putMeta("decl", serialize(impl.decl, impl.keyFields)) && putMeta("casetable", nocase.serialize());
  if (good && impl.decl.owner && !impl.decl.encrypt) {
    std::string salt(16, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size()));
    good = putMeta("ownerhash", salt + ownerHash(owner, salt));
  }
  if (!good || !exec(db, "COMMIT")) return abandon(NoCreateErr);
  sqlite3_close_v2(db);
  db = nullptr;
  const auto replaced = ShareLock::identity(path);
  // A journal left by a process killed in a batch belongs to the old file;
  // played back onto the new one it would bring old pages back. Reading the
  // old file first lets SQLite roll it back properly; what is left then
  // (a journal SQLite could not apply) goes.
  if (::access((path + "-journal").c_str(), F_OK) == 0) {
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(path.c_str(), &old, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      if (impl.decl.encrypt) sqlite3_key(old, owner.data(), static_cast<int>(owner.size()));
      exec(old, "SELECT count(*) FROM sqlite_master");
    }
    sqlite3_close_v2(old);
  }
  for (const char* side : {"-journal", "-wal", "-shm"}) ::unlink((path + side).c_str());
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return fail(s, impl, errnoToRuntime(e));
  }
  syncFolderOf(path);
  ShareLock::discard(replaced);
  return ok();
}

bool File::open(int mode) {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (s.open) return fail(s, impl, IsOpenErr);
  std::string name = clipped(impl.nameSource ? impl.nameSource() : std::string());
  if (name.empty()) return fail(s, impl, BadNameErr);
  std::string path = rt::osPath(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
    int code = (errno == ENOENT || S_ISDIR(st.st_mode)) ? FileNotFoundErr : errnoToRuntime(errno);
    return fail(s, impl, code);
  }

  if (impl.decl.driver == Driver::Ascii) {
    if (int e = s.share.acquire(path, mode)) return fail(s, impl, e);
    if (!asciiReadFile(path, s.text)) {
      s.share.release();
      return fail(s, impl, AccessDeniedErr);
    }
    s.textPos = 0;
    s.continued = false;
  } else {
    if (int e = s.share.acquire(path, mode)) return fail(s, impl, e);
    auto conn = std::make_unique<Conn>();
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK && (mode & 0x0F) == 0) {
      sqlite3_close_v2(conn->db);
      conn->db = nullptr;
      rc = sqlite3_open_v2(path.c_str(), &conn->db, SQLITE_OPEN_READONLY, nullptr);
    }
    auto refuse = [&](int code) {
      conn.reset();
      s.share.release();
      setError(code, name);
      return false;
    };
    if (rc != SQLITE_OK) return refuse(AccessDeniedErr);
    if (impl.decl.encrypt) {
      std::string owner = clipped(impl.ownerSource ? impl.ownerSource() : std::string());
      sqlite3_key(conn->db, owner.data(), static_cast<int>(owner.size()));
    }
    registerCollations(conn->db, &conn->nocase);
    sqlite3_busy_timeout(conn->db, 3000);
    // Pages are read straight from a mapping of the file rather than copied
    // by a read call each, and so is the change counter a walk checks per
    // record (see readSequential). SQLite only touches pages the file holds
    // under its lock; enciphered files keep reading through the codec.
    exec(conn->db, "PRAGMA mmap_size = 268435456");

    // Only reads until the file is known to be ours and to match.
    std::string stored, hash, table;
    sqlite3_stmt* q = conn->prepare("SELECT k, v FROM zl_meta WHERE k IN ('decl', 'ownerhash', 'casetable')");
    if (!q) return refuse(BadFileErr);
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      std::string k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      std::string v(static_cast<const char*>(sqlite3_column_blob(q, 1)) ? static_cast<const char*>(sqlite3_column_blob(q, 1)) : "",
                    static_cast<std::size_t>(sqlite3_column_bytes(q, 1)));
      (k == "decl" ? stored : k == "casetable" ? table : hash) = v;
    }
    sqlite3_reset(q);
    if (rc != SQLITE_DONE) return refuse(rc == SQLITE_BUSY ? IsLockedErr : BadFileErr);
    conn->nocase.parse(table);  // the keys' own table
    FileDecl storedDecl;
    std::vector<std::vector<std::size_t>> storedKeys;
    if (!parseDecl(stored, storedDecl, storedKeys)) return refuse(BadFileErr);
    if (layoutOf(storedDecl, storedKeys) != impl.layout) return refuse(BadRecErr);
    if (impl.decl.owner && !impl.decl.encrypt) {
      std::string owner = clipped(impl.ownerSource ? impl.ownerSource() : std::string());
      if (hash.size() != 48) return refuse(BadFileErr);
      std::string computed = ownerHash(owner, hash.substr(0, 16));
      if (CRYPTO_memcmp(computed.data(), hash.data() + 16, 32) != 0) return refuse(BadFileErr);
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
  s.text.clear();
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
  if (!s.open) { fail(s, *impl_, NotOpenErr); return; }
  clearError();
}

void File::set(Key& key) {
  State& s = impl_->state();
  if (&key.file() != this) { fail(s, *impl_, BadKeyErr); return; }
  s.cur = Cursor{};
  s.cur.key = static_cast<int>(key.index());
  if (!s.open) { fail(s, *impl_, NotOpenErr); return; }
  clearError();
}

void File::set(Key& key, Key&) {
  State& s = impl_->state();
  if (&key.file() != this) { fail(s, *impl_, BadKeyErr); return; }
  s.cur = Cursor{};
  s.cur.key = static_cast<int>(key.index());
  s.cur.kind = Cursor::FromValue;
  s.cur.vals = impl_->keyValues(key.index(), s.buf);
  if (allNull(s.cur.vals)) s.cur.kind = Cursor::Start;
  if (!s.open) { fail(s, *impl_, NotOpenErr); return; }
  clearError();
}

void File::set(Key& key, std::string_view position) {
  State& s = impl_->state();
  if (&key.file() != this) { fail(s, *impl_, BadKeyErr); return; }
  std::int64_t id;
  std::string_view img;
  s.cur = Cursor{};
  s.cur.key = static_cast<int>(key.index());
  if (!s.open) { fail(s, *impl_, NotOpenErr); return; }
  if (!decodePosition(position, id, img)) { fail(s, *impl_, BadKeyErr); return; }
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
  if (!s.open) { fail(s, *impl_, NotOpenErr); return; }
  if (!decodePosition(position, id, img)) { fail(s, *impl_, BadKeyErr); return; }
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
  sqlite3* db = s.db().db;
  const char* schema = s.schema.empty() ? "main" : s.schema.c_str();
  unsigned char h[12];
  // Under the connection's mutex: another thread on the same connection may
  // be moving the file's mapping.
  sqlite3_mutex* mu = sqlite3_db_mutex(db);
  sqlite3_mutex_enter(mu);
  sqlite3_file* fp = nullptr;
  bool read = sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &fp) == SQLITE_OK && fp && fp->pMethods &&
              fp->pMethods->xRead(fp, h, sizeof h, 16) == SQLITE_OK;
  sqlite3_mutex_leave(mu);
  if (!read) return false;
  if (h[2] != 1 || h[3] != 1) return false;  // write and read versions: 1 is the rollback journal
  out = (std::uint32_t{h[8]} << 24) | (std::uint32_t{h[9]} << 16) | (std::uint32_t{h[10]} << 8) | std::uint32_t{h[11]};
  return true;
}

void assignColumnVal(Val& v, sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: v.kind = Val::Int; v.i = sqlite3_column_int64(st, col); break;
    case SQLITE_FLOAT: v.kind = Val::Real; v.d = sqlite3_column_double(st, col); break;
    case SQLITE_NULL: v.kind = Val::Null; break;
    default: {
      v.kind = Val::Text;
      auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
      v.s.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
    }
  }
}

// The next row read ahead becomes the current record, as a read of it alone would.
bool takeAhead(File::Impl& impl, State& s, Cursor& c) {
  ReadAhead& a = c.ahead;
  const std::size_t row = a.pos++;
  const std::size_t size = impl.decl.recordSize;
  std::memcpy(s.buf.data(), a.imgs.data() + row * size, std::min(size, s.buf.size()));
  c.id = a.ids[row];
  if (c.key >= 0) {
    const std::size_t n = impl.keyFields[static_cast<std::size_t>(c.key)].size();
    c.vals.assign(a.vals.begin() + static_cast<std::ptrdiff_t>(row * n), a.vals.begin() + static_cast<std::ptrdiff_t>((row + 1) * n));
  }
  c.kind = Cursor::AfterRecord;
  s.current = c.id;
  return ok();
}

}  // namespace

bool files_detail::readSequential(File::Impl& impl, State& s, Cursor& c, bool forward) {
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (!readable(s)) return fail(s, impl, AccessDeniedErr);
  if (impl.decl.driver == Driver::Ascii) {
    if (!forward) return fail(s, impl, NoDriverSupport);
    std::size_t start = s.textPos;
    if (!asciiNextRecord(s.text, s.textPos, s.continued, s.buf)) return fail(s, impl, RecordNotAvailErr);
    s.current = static_cast<std::int64_t>(start) + 1;
    return ok();
  }
  // Rows read ahead serve while nothing may have changed the file since: no
  // write through this connection, no transaction ended in this process, no
  // commit anywhere.
  ReadAhead& a = c.ahead;
  std::uint32_t counter = 0;
  const bool haveCounter = changeCounter(impl, s, counter);
  const std::uint64_t epoch = dataEpoch().load(std::memory_order_acquire);
  const int changes = sqlite3_total_changes(s.db().db);
  const bool sameWalk = a.valid && a.forward == forward;
  const bool unchanged = haveCounter && a.counter == counter && a.epoch == epoch && a.conn == &s.db() && a.changes == changes;
  if (sameWalk && unchanged) {
    if (a.pos < a.count) return takeAhead(impl, s, c);
    if (a.atEnd) return fail(s, impl, RecordNotAvailErr);
  }
  std::size_t want;
  if (!haveCounter || (sameWalk && !unchanged))
    want = 1;  // records are changing (or changes cannot be seen): read one at a time
  else if (sameWalk)
    want = std::min(kAheadMost, std::max(kAheadFirst, a.want * 2));
  else
    want = kAheadFirst;
  a.valid = false;

  const int k = c.key;
  const std::string cols = k < 0 ? std::string() : impl.keyCols[static_cast<std::size_t>(k)];
  const std::string colsId = k < 0 ? std::string("id") : cols + ", id";
  std::string sql = "SELECT id, img" + (k < 0 ? std::string() : ", " + cols) + " FROM zl_rec";
  std::vector<std::string> where;
  if (k >= 0 && impl.decl.keys[static_cast<std::size_t>(k)].opt) where.push_back("k" + std::to_string(k) + "_0 IS NOT NULL");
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
  const std::size_t size = impl.decl.recordSize;
  std::size_t n = 0;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (a.ids.size() <= n) {
      a.ids.resize(n + 1);
      a.imgs.resize((n + 1) * size);
      a.vals.resize((n + 1) * comps);
    }
    a.ids[n] = sqlite3_column_int64(st, 0);
    std::uint8_t* img = a.imgs.data() + n * size;
    const void* p = sqlite3_column_blob(st, 1);
    const std::size_t bytes = std::min(size, static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
    if (p) std::memcpy(img, p, bytes);
    std::memset(img + (p ? bytes : 0), 0, size - (p ? bytes : 0));
    for (std::size_t i = 0; i < comps; ++i) assignColumnVal(a.vals[n * comps + i], st, 2 + static_cast<int>(i));
    ++n;
  }
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return fail(s, impl, mapSqlite(rc));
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
  return takeAhead(impl, s, c);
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
  sqlite3_stmt* st = s.prepare("SELECT id, img FROM zl_rec WHERE " + keyEquals(impl, key.index()) + " ORDER BY id LIMIT 1");
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int at = 1;
  for (const Val& v : vals) bindVal(st, at++, v);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(st);
    return fail(s, impl, rc == SQLITE_DONE ? RecordNotFoundErr : mapSqlite(rc));
  }
  s.current = sqlite3_column_int64(st, 0);
  loadImage(s, st, 1);
  sqlite3_reset(st);
  return ok();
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
    if (!asciiNextRecord(s.text, s.textPos, s.continued, s.buf)) return fail(s, impl, RecordNotFoundErr);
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
  loadImage(s, st, 0);
  sqlite3_reset(st);
  s.current = id;
  return ok();
}

std::string File::position() {
  State& s = impl_->state();
  if (!s.open) { fail(s, *impl_, NotOpenErr); return {}; }
  if (s.current == 0) { fail(s, *impl_, RecordNotAvailErr); return {}; }
  clearError();
  if (impl_->decl.driver == Driver::Ascii) return encodePosition(s.current - 1, {});
  return encodePosition(s.current, s.buf);
}

std::string File::position(Key&) { return position(); }

// ---- Writing ---------------------------------------------------------------------------------

namespace {

int writeCheck(const File::Impl& impl, State& s) {
  if (!s.open) return NotOpenErr;
  if (!writable(s)) return AccessDeniedErr;
  if (impl.decl.driver == Driver::TopSpeed && s.share.lockedByOther()) return IsLockedErr;
  return 0;
}

bool asciiAdd(File::Impl& impl, State& s) {
  std::string line(reinterpret_cast<const char*>(s.buf.data()), s.buf.size());
  line.resize(clipView(line).size());
  int fd = ::open(s.osPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return fail(s, impl, errnoToRuntime(errno));
  struct stat st {};
  ::fstat(fd, &st);
  off_t size = st.st_size;
  char last = 0;
  // A trailing Ctrl-Z ends the text; new lines go before it (it is dropped).
  while (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last == '\x1A') --size;
  if (size != st.st_size && ::ftruncate(fd, size) != 0) {
    ::close(fd);
    return fail(s, impl, FileSystemErr);
  }
  std::string out;
  if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') out += '\n';
  out += line + '\n';
  bool good = ::pwrite(fd, out.data(), out.size(), size) == static_cast<ssize_t>(out.size());
  ::close(fd);
  if (!good) return fail(s, impl, FileSystemErr);
  if (!s.text.empty() && s.text.back() != '\n') s.text += '\n';
  s.text += line + '\n';
  return ok();
}

}  // namespace

bool File::add() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) return asciiAdd(impl, s);
  sqlite3_stmt* st = s.prepare(impl.insertSql);
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  bindRecord(impl, st, s.buf);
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
  sqlite3_stmt* st = s.prepare(impl.updateSql);
  if (!st) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int at = bindRecord(impl, st, s.buf);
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

}  // namespace

bool File::duplicate() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (impl.decl.driver == Driver::Ascii) { clearError(); return false; }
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
  if (!s.open) { fail(s, impl, NotOpenErr); return 0; }
  std::string sql = "SELECT count(*) FROM zl_rec";
  if (impl.decl.keys[index_].opt) sql += " WHERE k" + std::to_string(index_) + "_0 IS NOT NULL";
  sqlite3_stmt* st = s.prepare(sql);
  if (!st) { fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db))); return 0; }
  long n = sqlite3_step(st) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(st, 0)) : 0;
  sqlite3_reset(st);
  clearError();
  return n;
}

long File::records() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) { fail(s, impl, NotOpenErr); return 0; }
  clearError();
  if (impl.decl.driver == Driver::Ascii) {
    long n = 0;
    std::size_t pos = 0;
    bool cont = false;
    std::vector<std::uint8_t> rec(impl.decl.recordSize);
    while (asciiNextRecord(s.text, pos, cont, rec)) ++n;
    return n;
  }
  sqlite3_stmt* st = s.prepare("SELECT count(*) FROM zl_rec");
  if (!st) { fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db))); return 0; }
  long n = sqlite3_step(st) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(st, 0)) : 0;
  sqlite3_reset(st);
  return n;
}

bool File::emptyFile() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) {
    int err = 0;
    if (!writeWholeFile(s.osPath, std::string(), err)) return fail(s, impl, errnoToRuntime(err));
    s.text.clear();
    s.textPos = 0;
    return ok();
  }
  if (s.share.othersOpen()) return fail(s, impl, AccessDeniedErr);
  if (!exec(s.db().db, s.sql("DELETE FROM zl_rec").c_str())) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  s.current = 0;
  s.cur = Cursor{};
  return ok();
}

// ---- STREAM, LOCK, BUILD, SEND ------------------------------------------------------------------

bool File::stream() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
  if (impl.decl.driver == Driver::Ascii || s.streaming || s.inLogout) return ok();
  if (!exec(s.db().db, "BEGIN IMMEDIATE")) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  s.streaming = true;
  return ok();
}

bool File::flush() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (!s.open) return fail(s, impl, NotOpenErr);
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
  if (int e = s.share.lock(seconds)) return fail(s, impl, e);
  return ok();
}

void File::unlock() {
  State& s = impl_->state();
  s.share.unlock();
  clearError();
}

bool File::build() {
  Impl& impl = *impl_;
  State& s = impl.state();
  if (int e = writeCheck(impl, s)) return fail(s, impl, e);
  if (impl.decl.driver == Driver::Ascii) return ok();
  const bool own = !s.streaming && !s.inLogout;
  if (own && !exec(s.db().db, "BEGIN IMMEDIATE")) return fail(s, impl, mapSqlite(sqlite3_errcode(s.db().db)));
  int e = rebuildKeys(impl, s);
  if (own) exec(s.db().db, e ? "ROLLBACK" : "COMMIT");
  return e ? fail(s, impl, e == DupKeyErr ? KeyRebuildErr : e) : ok();
}

std::string File::send(std::string_view option) {
  Impl& impl = *impl_;
  State& s = impl.state();
  std::string o = upperAscii(clipView(option));
  o.erase(std::remove(o.begin(), o.end(), ' '), o.end());
  static const char* known[] = {"FULLBUILD=ON", "FULLBUILD=OFF", "QUICKSCAN=ON", "QUICKSCAN=OFF"};
  for (const char* k : known)
    if (o == k) {
      clearError();
      return {};
    }
  fail(s, impl, NoDriverSupport);
  return {};
}

// ---- LOGOUT, COMMIT, ROLLBACK ----------------------------------------------------------------------

bool logout(int seconds, std::initializer_list<File*> files) {
  if (logoutState.active) {
    setError(LogoutActiveErr);
    return false;
  }
  // Each file must be open for writing; a running STREAM is flushed first.
  std::vector<File*> list;
  for (File* f : files) {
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
    const CaseTable& t = impl.state().conn->nocase;
    if (haveTable && !(t == conn->nocase)) return refuse(LogoutErr, f);
    conn->nocase = t;
    haveTable = true;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    File::Impl& impl = *list[i]->impl_;
    State& s = impl.state();
    std::string owner = impl.decl.encrypt ? clipped(impl.ownerSource ? impl.ownerSource() : std::string()) : std::string();
    if (i == 0) {
      if (sqlite3_open_v2(s.osPath.c_str(), &conn->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return refuse(LogoutErr, list[i]);
      if (impl.decl.encrypt) sqlite3_key(conn->db, owner.data(), static_cast<int>(owner.size()));
      registerCollations(conn->db, &conn->nocase);
      sqlite3_busy_timeout(conn->db, std::max(0, seconds) * 1000);
    } else {
      sqlite3_stmt* st = conn->prepare("ATTACH DATABASE ? AS l" + std::to_string(i) + " KEY ?");
      if (!st) return refuse(LogoutErr, list[i]);
      sqlite3_bind_text(st, 1, s.osPath.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, owner.data(), static_cast<int>(owner.size()), SQLITE_TRANSIENT);
      int rc = stepDone(st);
      if (rc != SQLITE_DONE) return refuse(LogoutErr, list[i]);
    }
  }
  if (!exec(conn->db, "BEGIN IMMEDIATE")) return refuse(mapSqlite(sqlite3_errcode(conn->db)) == IsLockedErr ? IsLockedErr : LogoutErr, list[0]);
  sqlite3_busy_timeout(conn->db, 3000);
  for (std::size_t i = 0; i < list.size(); ++i) {
    State& s = list[i]->impl_->state();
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

// ---- The stored declaration, for tools ------------------------------------------------------------

bool readStoredDeclaration(const std::string& runtimeName, const std::string& owner, FileDecl& out) {
  std::string path = rt::osPath(runtimeName);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
    setError(FileNotFoundErr, runtimeName);
    return false;
  }
  Conn conn;
  if (sqlite3_open_v2(path.c_str(), &conn.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    setError(AccessDeniedErr, runtimeName);
    return false;
  }
  std::string ownerText = clipped(owner);
  auto readMeta = [&](std::string& decl, std::string& hash) {
    sqlite3_stmt* q = conn.prepare("SELECT k, v FROM zl_meta WHERE k IN ('decl', 'ownerhash')");
    if (!q) return false;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      std::string k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      const char* p = static_cast<const char*>(sqlite3_column_blob(q, 1));
      (k == "decl" ? decl : hash).assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(q, 1)));
    }
    sqlite3_reset(q);
    return rc == SQLITE_DONE;
  };
  std::string decl, hash;
  if (!readMeta(decl, hash)) {
    // Perhaps enciphered: try the owner as the key.
    for (auto& [sql, st] : conn.cache) sqlite3_finalize(st);
    conn.cache.clear();
    sqlite3_key(conn.db, ownerText.data(), static_cast<int>(ownerText.size()));
    if (!readMeta(decl, hash)) {
      setError(BadFileErr, runtimeName);
      return false;
    }
  }
  std::vector<std::vector<std::size_t>> keyFields;
  if (!parseDecl(decl, out, keyFields)) {
    setError(BadFileErr, runtimeName);
    return false;
  }
  if (out.owner && !out.encrypt) {
    if (hash.size() != 48 || CRYPTO_memcmp(ownerHash(ownerText, hash.substr(0, 16)).data(), hash.data() + 16, 32) != 0) {
      setError(BadFileErr, runtimeName);
      return false;
    }
  }
  clearError();
  return true;
}

}  // namespace rt
