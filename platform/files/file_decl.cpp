// FILE and KEY declarations: the layout a File is built from, the
// declaration a data file stores of itself, the owner hash, and the record
// buffer's accessors.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/record.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/faultvfs.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file.h"
#include "platform/files/file_impl.h"
#include "platform/files/journal.h"

namespace rt {

using namespace files_detail;

namespace {

// A name without its prefix, upper-cased; empty when it has another prefix.
std::string bareName(std::string_view name, std::string_view prefix) {
  // Names are trimmed by rt::clipped and compared in capitals, so the prefix matches in any case.
  // For example, "ltf:lookup" with prefix "LTF" gives "LOOKUP", and "lookup" gives "LOOKUP" as
  // well. "XYZ:LOOKUP" gives the empty string, which no lookup in this file treats as a match.
  std::string n = upperAscii(std::string(rt::clipped(name)));
  auto colon = n.find(':');
  if (colon == std::string::npos) return n;
  if (n.substr(0, colon) != upperAscii(prefix)) return {};
  return n.substr(colon + 1);
}

// The first line of a stored declaration, the file's format: version 1
// keeps whole record images, version 2 the Runs form. A program that knows
// only version 1 refuses a version 2 file as not one of its own, rather
// than misreading its records.
constexpr const char* kFormatWhole = "ZLDATA 1";
// serializeDecl always writes this line, so every declaration stored from here on is version 2.
// parseDecl still accepts both lines and reports which record form was found.
constexpr const char* kFormat = "ZLDATA 2";
// The PBKDF2 round count behind every stored owner hash. Changing it makes each existing OWNER
// file without ENCRYPT fail its hash comparison, so those files refuse their owner.
constexpr int kOwnerIterations = 20000;

}  // namespace

namespace files_detail {

// ---- The stored declaration --------------------------------------------------

std::string serializeDecl(const FileDecl& d, const std::vector<std::vector<std::size_t>>& keyFields) {
  // One tab-separated line per item, in exactly the tags and part counts that parseDecl accepts.
  // Fields are written before keys because parseDecl resolves a key's component indexes only
  // against fields it has already read.
  std::ostringstream o;
  o << kFormat << "\n";
  o << "label\t" << d.label << "\nprefix\t" << d.prefix << "\nrecord\t" << d.recordSize << "\n";
  o << "owner\t" << d.owner << "\nencrypt\t" << d.encrypt << "\n";
  for (const auto& f : d.fields)
    o << "field\t" << f.name << "\t" << typeName(f.type) << "\t" << f.offset << "\t" << f.size << "\t" << f.places
      << "\n";
  for (std::size_t k = 0; k < d.keys.size(); ++k) {
    const auto& key = d.keys[k];
    // The four flags go out as adjacent digits in the order dup, opt, nocase, primary (a DUP-only
    // key gives "1000"). The components go out as field indexes, such as "0,4" for LOOKUP and
    // ENTRYTYPE in the example declaration.
    o << "key\t" << key.label << "\t" << key.dup << key.opt << key.nocase << key.primary << "\t";
    for (std::size_t c = 0; c < keyFields[k].size(); ++c) o << (c ? "," : "") << keyFields[k][c];
    o << "\n";
  }
  return o.str();
}

// This is the declaration with every name and label left out. Two declarations that differ only in
// names therefore give the same string, while any change to the record size, OWNER, ENCRYPT, a
// field's type, offset, size or places, or a key's flags or components changes it. The example
// declaration's string begins "520;00;".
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

// Any line with an unknown tag or a wrong number of parts rejects the whole text. So does a number
// that std::stoul or std::stoi cannot read, since the exception is caught below. `d` and
// `keyFields` are reset first, but a rejected text can leave them partly filled.
bool parseDecl(const std::string& text, FileDecl& d, std::vector<std::vector<std::size_t>>& keyFields,
               RecordForm* form) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || (line != kFormat && line != kFormatWhole)) return false;
  if (form) *form = line == kFormat ? RecordForm::Runs : RecordForm::Whole;
  d = FileDecl{};
  keyFields.clear();
  while (std::getline(in, line)) {
    // Splitting on tabs keeps empty parts. An empty line gives the single tag "", which rejects
    // the text, and a trailing tab adds an empty last part, which breaks the part count.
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
      if (tag == "label" && parts.size() == 2)
        d.label = parts[1];
      else if (tag == "prefix" && parts.size() == 2)
        d.prefix = parts[1];
      else if (tag == "record" && parts.size() == 2)
        d.recordSize = std::stoul(parts[1]);
      else if (tag == "owner" && parts.size() == 2)
        d.owner = parts[1] == "1";
      else if (tag == "encrypt" && parts.size() == 2)
        d.encrypt = parts[1] == "1";
      else if (tag == "field" && parts.size() == 6) {
        // The type starts as String only so that the struct can be built. An unknown type name
        // then rejects the text.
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
          // A component must name a field read above it, which holds only when the field lines
          // come first, as serializeDecl writes them.
          if (idx >= d.fields.size()) return false;
          comps.push_back(idx);
          k.fields.push_back(d.fields[idx].name);
        }
        // A key without components is refused here, as the constructor refuses one.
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
  // A text without a "record" line, or with a size of 0, is not a declaration.
  return d.recordSize > 0;
}

// ---- Owner hash ----------------------------------------------------------------

std::string ownerHash(const std::string& owner, const std::string& salt) {
  // The result is the raw 32-byte PBKDF2-HMAC-SHA256 output, not text. readStoredDeclaration
  // compares it against a stored value laid out as a 16-byte salt followed by these 32 bytes.
  unsigned char out[32];
  PKCS5_PBKDF2_HMAC(owner.data(), static_cast<int>(owner.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), kOwnerIterations, EVP_sha256(), sizeof out, out);
  return std::string(reinterpret_cast<char*>(out), sizeof out);
}
}  // namespace files_detail

// ---- Key -------------------------------------------------------------------------

const KeyDecl& Key::decl() const { return file_->decl().keys[index_]; }

// ---- File: declaration and buffer -----------------------------------------------

File::File(FileDecl decl) : impl_(std::make_shared<Impl>()) {
  // Each entry point in this file calls this first, before any SQLite connection is opened.
  installFaultVfs();
  impl_->decl = std::move(decl);
  auto& d = impl_->decl;
  // Each key component is resolved to the index of a field, with or without the prefix and in any
  // case. An unknown field or an empty key throws from the constructor, so no File comes to exist
  // with such a key.
  for (auto& k : d.keys) {
    std::vector<std::size_t> comps;
    for (auto& name : k.fields) {
      std::string bare = bareName(name, d.prefix);
      std::size_t found = d.fields.size();
      for (std::size_t i = 0; i < d.fields.size(); ++i)
        if (upperAscii(d.fields[i].name) == bare) {
          found = i;
          break;
        }
      if (found == d.fields.size()) throw std::invalid_argument("key " + k.label + " names an unknown field " + name);
      comps.push_back(found);
    }
    if (comps.empty()) throw std::invalid_argument("key " + k.label + " has no component");
    impl_->keyFields.push_back(std::move(comps));
  }
  // Every field must lie inside the record, which lets the accessors work on the buffer without
  // checking bounds.
  for (const auto& f : d.fields)
    if (f.offset + f.size > d.recordSize) throw std::invalid_argument("field " + f.name + " lies outside the record");
  // This is computed once, from the resolved component indexes, so it reflects the declaration as
  // built and not the names used in it.
  impl_->layout = layoutOf(d, impl_->keyFields);
  impl_->self = impl_;
  std::string cols, marks;
  // Each key component gets its own column, named k<key>_<component>. For the example's single
  // two-field key, keyCols[0] is "k0_0, k0_1", cols is ", k0_0, k0_1" and marks is ", ?, ?".
  for (std::size_t k = 0; k < d.keys.size(); ++k) {
    std::string kc;
    for (std::size_t c = 0; c < impl_->keyFields[k].size(); ++c) {
      std::string col = "k" + std::to_string(k) + "_" + std::to_string(c);
      kc += (c ? ", " : "") + col;
      cols += ", " + col;
      marks += ", ?";
    }
    impl_->keyCols.push_back(kc);
    // nocaseText is set only when some NOCASE key has a text component. A NOCASE key made only of
    // numbers does not involve the case table.
    if (d.keys[k].nocase)
      for (auto c : impl_->keyFields[k])
        if (kindOf(d.fields[c].type) == ValueKind::Text) impl_->nocaseText = true;
  }
  // In the example this becomes "INSERT INTO zl_rec(img, k0_0, k0_1) VALUES(?, ?, ?)". The UPDATE
  // takes the same bindings plus the row id last.
  impl_->insertSql = "INSERT INTO zl_rec(img" + cols + ") VALUES(?" + marks + ")";
  impl_->updateSql = "UPDATE zl_rec SET (img" + cols + ") = (?" + marks + ") WHERE id = ?";
  // This is the template that clear() copies: each field is cleared by its type, and bytes covered
  // by no field stay zero.
  impl_->cleared.assign(d.recordSize, 0);
  for (const auto& f : d.fields) rt::clearField(impl_->cleared, f);
  impl_->shared = std::make_unique<State>();
  impl_->shared->buf = impl_->cleared;
  // Each Key keeps a raw pointer to this File. File cannot be copied or moved, so the pointer
  // stays valid for as long as the File lives.
  for (std::size_t k = 0; k < d.keys.size(); ++k) keys_.push_back(std::unique_ptr<Key>(new Key(this, k)));
  // Until setName is called, the file's name is its label.
  impl_->nameSource = [label = d.label] { return label; };
}

File::~File() {
  // The buffers and open state are dropped under the Impl's mutex, so a thread holding that mutex
  // never sees them half cleared.
  if (impl_) {
    std::lock_guard<std::mutex> g(impl_->mu);
    impl_->perThread.clear();
    impl_->shared.reset();
  }
}

const FileDecl& File::decl() const { return impl_->decl; }

void File::setName(FileName constant) {
  // Clearing osName makes OPEN and CREATE convert the runtime name again each time. Only
  // setName(OsPath) keeps a ready path.
  impl_->osName.clear();
  impl_->nameSource = [c = constant.ansi()] { return c; };
}
void File::setName(const std::string* variable) {
  impl_->osName.clear();
  // Only the pointer is kept and read at each OPEN and CREATE, so the string must outlive the
  // File's opens.
  impl_->nameSource = [variable] { return *variable; };
}
void File::setName(std::function<std::string()> source) {
  impl_->osName.clear();
  impl_->nameSource = std::move(source);
}
void File::setName(OsPath path) {
  // The path is used as it is, and NAME(file) shows its ANSI form through nameSource.
  impl_->osName = path.str();
  impl_->nameSource = [shown = rt::osNameToAnsi(path.str())] { return shown; };
}
void File::setOwner(const std::string* variable) {
  // As with setName, the pointer is dereferenced later, so the variable must stay alive.
  impl_->ownerSource = [variable] { return *variable; };
}
void File::setOwner(std::function<std::string()> source) { impl_->ownerSource = std::move(source); }

std::string File::name() const {
  // While the file is open, the name is the one it was opened under, whatever the source says now.
  // A missing source gives a blank name.
  State& s = impl_->state();
  if (s.open) return s.openName;
  return rt::clip(impl_->nameSource ? impl_->nameSource() : std::string());
}

std::span<std::uint8_t> File::buffer() { return impl_->state().buf; }

void File::clear() {
  State& s = impl_->state();
  // The copy spans the record size, from the template built in the constructor.
  std::copy(impl_->cleared.begin(), impl_->cleared.end(), s.buf.begin());
}

namespace {
bool sameNameNoCase(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded. Every other byte, including characters above 127, must match
  // exactly, and names of different lengths never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

// As bareName() and a comparison in capitals, without making strings: the
// field accessors ask for every record they touch.
const FieldDesc* File::field(std::string_view name) const {
  // A name with the wrong prefix, or with nothing after the colon (such as "LTF:"), finds no
  // field. The fields are scanned in declaration order and the first match wins.
  std::string_view bare = rt::clipped(name);
  if (const auto colon = bare.find(':'); colon != std::string_view::npos) {
    if (!sameNameNoCase(bare.substr(0, colon), impl_->decl.prefix)) return nullptr;
    bare = bare.substr(colon + 1);
  }
  if (bare.empty()) return nullptr;
  for (const auto& f : impl_->decl.fields)
    if (sameNameNoCase(f.name, bare)) return &f;
  return nullptr;
}

namespace {
const FieldDesc& needField(const File& file, std::string_view name) {
  const FieldDesc* f = file.field(name);
  // The caller's name goes into the message as given, before it is trimmed.
  if (!f) throw std::invalid_argument("no field " + std::string(name) + " in " + file.decl().label);
  return *f;
}
}  // namespace

// All four accessors read or write the buffer that buffer() returns, which is this thread's buffer
// for a THREAD file.
std::string File::text(std::string_view f) { return rt::getText(buffer(), needField(*this, f)); }
void File::setText(std::string_view f, std::string_view v) { rt::setText(buffer(), needField(*this, f), v); }
double File::number(std::string_view f) { return rt::getReal(buffer(), needField(*this, f)); }
void File::setNumber(std::string_view f, double v) { rt::setReal(buffer(), needField(*this, f), v); }

Key& File::key(std::size_t index) { return *keys_.at(index); }

Key& File::key(std::string_view label) {
  // A label with another prefix gives an empty bare name. The check on `bare` keeps that from
  // matching anything, so such a label reaches the throw.
  std::string bare = bareName(label, impl_->decl.prefix);
  for (auto& k : keys_)
    if (!bare.empty() && bareName(impl_->decl.keys[k->index()].label, impl_->decl.prefix) == bare) return *k;
  throw std::invalid_argument("no key " + std::string(label) + " in " + impl_->decl.label);
}

std::size_t File::keyCount() const { return keys_.size(); }

bool File::isOpen() { return impl_->state().open; }

bool File::continued() const { return impl_->state().continued; }

// ---- The stored declaration, for tools ------------------------------------------------------------

bool readStoredDeclaration(const std::string& runtimeName, const std::string& owner, FileDecl& out) {
  installFaultVfs();
  auto refuse = [&](int code, FileFault fault) {
    setError(code, runtimeName);
    setFault(fault);
    return false;
  };
  // The runtime name is converted to an OS path the same way OPEN converts it.
  std::string path = rt::toOsPath(rt::FileName(runtimeName)).str();
  // A folder, a FIFO or a device is said as what it is, never opened.
  int plainErr = 0;
  // The path is refused before SQLite touches it, with the reason notAPlainFile gave kept in the
  // error.
  if (std::string why = notAPlainFile(path, PlainUse::Read, &plainErr); !why.empty()) {
    setError(AccessDeniedErr, runtimeName, why);
    setFault(FileFault::Denied);
    return false;
  }
  struct stat st {};
  // Any stat failure is reported as not found, whatever errno says.
  if (::stat(path.c_str(), &st) != 0) return refuse(FileNotFoundErr, FileFault::NotFound);
  // Read/write when the file allows it, as OPEN does: the first read puts
  // back the last committed state of a file whose writer was stopped in the
  // middle of a write; a read-only connection can only say so.
  Conn conn;
  // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed before the
  // read-only attempt reuses the variable.
  if (sqlite3_open_v2(path.c_str(), &conn.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(conn.db);
    conn.db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &conn.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      return refuse(AccessDeniedErr, FileFault::Denied);
  }
  // A writer holds the file only for the moment of a commit: wait for it.
  sqlite3_busy_timeout(conn.db, 3000);
  // The owner is trimmed once and this one text serves as both the cipher key and the hash input,
  // so trailing blanks never count.
  std::string ownerText = rt::clip(owner);
  int failed = SQLITE_OK;  // the extended result of a failed read
  // Both rows come from one query. A row keyed "decl" fills `decl` and the other fills `hash`, and
  // a step that ends in anything but DONE records its extended code in `failed`.
  auto readMeta = [&](std::string& decl, std::string& hash) {
    sqlite3_stmt* q = conn.prepare("SELECT k, v FROM zl_meta WHERE k IN ('decl', 'ownerhash')");
    if (!q) {
      failed = sqlite3_extended_errcode(conn.db);
      return false;
    }
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      std::string k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      const char* p = static_cast<const char*>(sqlite3_column_blob(q, 1));
      (k == "decl" ? decl : hash).assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(q, 1)));
    }
    if (rc != SQLITE_DONE) failed = sqlite3_extended_errcode(conn.db);
    sqlite3_reset(q);
    return rc == SQLITE_DONE;
  };
  std::string decl, hash;
  if (!readMeta(decl, hash)) {
    // Not a database as it stands: perhaps enciphered, so try the owner as
    // the key. Any other failure (busy, broken, unfinished) is the answer.
    if ((failed & 0xFF) != SQLITE_NOTADB) {
      FileFault fault = FileFault::Other;
      const int code = mapSqliteRead(failed, false, fault);
      return refuse(code, fault);
    }
    // Every cached statement is finalized and the cache pointers are cleared. The next readMeta
    // then prepares a fresh statement after the key is set, rather than reusing one prepared
    // without it.
    for (auto& [sql, st] : conn.cache) sqlite3_finalize(st);
    conn.cache.clear();
    conn.lastSql = nullptr;
    conn.lastStatement = nullptr;
    sqlite3_key(conn.db, ownerText.data(), static_cast<int>(ownerText.size()));
    if (!readMeta(decl, hash)) {
      FileFault fault = FileFault::Other;
      const int code = mapSqliteRead(failed, true, fault);
      return refuse(code, fault);
    }
  }
  std::vector<std::vector<std::size_t>> keyFields;
  if (!parseDecl(decl, out, keyFields)) return refuse(BadFileErr, FileFault::Foreign);
  // The file is checked for a size that ends inside a page. Such a file can still parse and is
  // refused as damaged.
  if (endsInsidePage(conn.db)) return refuse(BadFileErr, FileFault::Damaged);
  // With ENCRYPT, the successful keyed read above already proves the owner. Without it, only the
  // stored salted hash can, and any stored value that is not 48 bytes (16 of salt, 32 of hash)
  // means the file is not one of ours.
  if (out.owner && !out.encrypt) {
    if (hash.size() != 48) return refuse(BadFileErr, FileFault::Foreign);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    if (CRYPTO_memcmp(ownerHash(ownerText, hash.substr(0, 16)).data(), hash.data() + 16, 32) != 0)
      return refuse(BadFileErr, FileFault::Owner);
  }
  clearError();
  setFault(FileFault::None);
  return true;
}

bool copyCommitted(const std::string& fromPath, const std::string& toPath) {
  installFaultVfs();
  std::error_code ec;
  // Every failure removes the partial copy and any journal SQLite left beside it.
  auto refuse = [&](int code, FileFault fault) {
    std::filesystem::remove(toPath, ec);
    std::filesystem::remove(toPath + "-journal", ec);
    setError(code, fromPath);
    setFault(fault);
    return false;
  };
  // This is a byte copy, used only when the source cannot be read as a database as it stands.
  auto asItIs = [&] {
    if (!std::filesystem::copy_file(fromPath, toPath, std::filesystem::copy_options::overwrite_existing, ec))
      return refuse(errnoToRuntime(ec.value()), ec.value() == ENOENT ? FileFault::NotFound : FileFault::Other);
    clearError();
    setFault(FileFault::None);
    return true;
  };
  Conn from;
  if (sqlite3_open_v2(fromPath.c_str(), &from.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(from.db);
    from.db = nullptr;
    if (sqlite3_open_v2(fromPath.c_str(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // Too many open files is no permission problem.
      const int err = from.db ? sqlite3_system_errno(from.db) : 0;
      // A process out of file handles gets its own error instead of being told it lacks
      // permission.
      if (err == EMFILE || err == ENFILE) return refuse(TooManyFilesErr, FileFault::Other);
      return refuse(AccessDeniedErr, FileFault::Denied);
    }
  }
  // The source is given up to 10 seconds for a writer's commit to finish.
  sqlite3_busy_timeout(from.db, 10000);
  // One read transaction over the check and the copy: no commit comes between.
  if (sqlite3_exec(from.db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int failed = sqlite3_extended_errcode(from.db);
    if ((failed & 0xFF) == SQLITE_NOTADB) {
      sqlite3_close_v2(from.db);
      from.db = nullptr;
      return asItIs();
    }
    FileFault fault = FileFault::Other;
    const int code = mapSqliteRead(failed, false, fault);
    return refuse(code, fault);
  }
  if (endsInsidePage(from.db)) return refuse(BadFileErr, FileFault::Damaged);
  // quick_check must answer with a single "ok" row. A step that failed for a reason other than
  // corruption is reported as a read error, and any other answer is reported as damage.
  sqlite3_stmt* check = from.prepare("PRAGMA quick_check");
  const int rc = check ? sqlite3_step(check) : SQLITE_ERROR;
  const bool whole = rc == SQLITE_ROW && sqlite3_column_text(check, 0) &&
                     std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
  if (check) sqlite3_reset(check);
  if (!whole) {
    if (rc != SQLITE_ROW && (rc & 0xFF) != SQLITE_CORRUPT) {
      FileFault fault = FileFault::Other;
      const int code = mapSqliteRead(sqlite3_extended_errcode(from.db), false, fault);
      return refuse(code, fault);
    }
    return refuse(BadFileErr, FileFault::Damaged);
  }
  // The old target is removed so the backup fills a new database and not pages left in an old
  // file.
  std::filesystem::remove(toPath, ec);
  sqlite3* to = nullptr;
  int done = sqlite3_open_v2(toPath.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (done == SQLITE_OK) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from.db, "main");
    if (!b) {
      done = sqlite3_errcode(to);
    } else {
      // A step of -1 copies every page in one call. The outcome is taken from
      // sqlite3_backup_finish.
      sqlite3_backup_step(b, -1);
      done = sqlite3_backup_finish(b);
    }
  }
  // errno is saved before the closes below can overwrite it. It is read only when the target could
  // not be opened.
  const int err = errno;
  sqlite3_close_v2(to);
  sqlite3_exec(from.db, "COMMIT", nullptr, nullptr, nullptr);
  if (done != SQLITE_OK) {
    // A full disk and any code that maps to 0 both end as FileSystemErr.
    const int code = (done & 0xFF) == SQLITE_FULL ? FileSystemErr
                     : done == SQLITE_CANTOPEN    ? errnoToRuntime(err)
                                                  : mapSqlite(done);
    return refuse(code ? code : FileSystemErr, faultOf(code));
  }
  // The copy has the file's mode, as a copy of its bytes would.
  struct stat mode {};
  // Only the permission bits are copied. If the source cannot be stat'ed, the copy keeps its
  // default mode.
  if (::stat(fromPath.c_str(), &mode) == 0 && ::chmod(toPath.c_str(), mode.st_mode & 07777) != 0)
    return refuse(errnoToRuntime(errno), FileFault::Other);
  clearError();
  setFault(FileFault::None);
  return true;
}

std::string refusedSideFile() { return files_detail::refusedSideFile(); }

bool settleJournal(const std::string& path, std::string& why) {
  installFaultVfs();
  // A path that does not resolve leaves nothing to settle.
  const std::string real = resolveLinks(path);
  if (real.empty()) return true;
  struct stat st {};
  const std::string journal = real + "-journal", wal = real + "-wal";
  // lstat is used here, so a side file that is a link counts as present without being followed.
  const bool hasJournal = ::lstat(journal.c_str(), &st) == 0, hasWal = ::lstat(wal.c_str(), &st) == 0;
  if (!hasJournal && !hasWal) return true;
  // A file there that is not the file's own is never read nor removed.
  for (const std::string& side : {journal, wal, real + "-shm"})
    if (std::string refused = files_detail::refuseSideFile(side, real); !refused.empty()) {
      why = std::move(refused);
      return false;
    }
  const bool exists = ::stat(real.c_str(), &st) == 0;
  // A journal with no regular file beside it is removed. Playing it back could write old pages
  // into whatever file is made under this name next.
  if (!exists || !S_ISREG(st.st_mode)) {
    // Nothing it could belong to: an older file's, which nobody may play
    // back over the file about to be made.
    for (const std::string& side : {journal, wal, real + "-shm"})
      if (::unlink(side.c_str()) != 0 && errno != ENOENT) {
        why = "its journal " + side + " cannot be removed (" + std::strerror(errno) + "); nothing was changed";
        return false;
      }
    return true;
  }
  // The file's first write lock plays a hot journal back (no key needed:
  // the journal holds the pages as they lie in the file); holding it, no
  // other writer has a live journal, so one still there is stale.
  sqlite3* db = nullptr;
  // sqlite3_open_v2 can return a handle even on failure, so every exit after the open attempt
  // closes through `done`.
  auto done = [&](bool good) {
    sqlite3_close_v2(db);
    return good;
  };
  if (sqlite3_open_v2(real.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = "it cannot be opened to roll back the journal a stopped write left (" +
          std::string(db ? sqlite3_errmsg(db) : "out of memory") + "); nothing was changed";
    return done(false);
  }
  sqlite3_busy_timeout(db, 3000);
  // Taking the write lock makes SQLite play back a hot journal first. BEGIN IMMEDIATE takes that
  // lock at once, and a busy writer is waited for up to 3 seconds.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int rc = sqlite3_extended_errcode(db);
    // An enciphered file reads as no database without its key, but only
    // once its journal has been played back: gone, it was settled.
    if ((rc & 0xFF) == SQLITE_NOTADB && files_detail::refusedSideFile().empty() && ::lstat(journal.c_str(), &st) != 0 &&
        ::lstat(wal.c_str(), &st) != 0)
      return done(true);
    // A refused side file takes precedence over the SQLite result as the reason given.
    if (!files_detail::refusedSideFile().empty())
      why = files_detail::refusedSideFile();
    else if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
      why = "busy: another program is writing it; nothing was changed, try again later";
    else if ((rc & 0xFF) == SQLITE_READONLY)
      why =
          "a write to it was not finished (its writer was stopped), and this user may not roll it back; nothing "
          "was changed";
    else
      why = "the journal a stopped write left beside it cannot be rolled back (" + std::string(sqlite3_errmsg(db)) +
            "); nothing was changed";
    return done(false);
  }
  // With the write lock held, no other writer can have a live journal, so whatever journal remains
  // is stale and is removed. The lock is released only after the removal.
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
    why = "its journal " + journal + " cannot be removed (" + std::strerror(errno) + "); nothing was changed";
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return done(false);
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  // The connection is closed before the log is checked, because the last close merges the
  // write-ahead log. A log still holding bytes afterwards was not merged.
  done(true);
  // A write-ahead log is merged into the file and removed by the last
  // connection's close.
  if (::lstat(wal.c_str(), &st) == 0 && st.st_size > 0) {
    why = "its write-ahead log " + wal + " could not be merged into it; nothing was changed";
    return false;
  }
  return true;
}

}  // namespace rt
