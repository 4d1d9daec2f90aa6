// Internals shared by the File, View and tool code of this folder: the open
// state of a file (per thread for THREAD files), the SQLite connection and
// the key columns. Not for callers outside platform/files.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "platform/files/file.h"
#include "platform/files/sharelock.h"

namespace rt::files_detail {

// One value of a key column.
struct Val {
  enum Kind { Null, Int, Real, Text } kind = Null;
  std::int64_t i = 0;
  double d = 0;
  std::string s;
};

// The case table a connection's NOCASE keys compare through: the one the
// file's keys were built with (stored in the file), so that an index and its
// comparison always agree, even after the active table has changed.
struct CaseTable {
  std::array<unsigned char, 256> upper{};
  std::array<bool, 256> lead{};
  static CaseTable active();
  std::string serialize() const;
  bool parse(std::string_view bytes);
  bool operator==(const CaseTable&) const = default;
};

struct CountPass;

struct Conn {
  sqlite3* db = nullptr;
  CaseTable nocase = CaseTable::active();
  std::unordered_map<std::string, sqlite3_stmt*> cache;
  // The statement prepared last, found again without hashing its text: a
  // run of ADDs asks for the same one every time. The key lives in `cache`.
  const std::string* lastSql = nullptr;
  sqlite3_stmt* lastStatement = nullptr;
  sqlite3_file* mainFile = nullptr;  // the main database's file, once asked for
  // A view's count with a filter (view.cpp): its SQL function, once made on
  // the connection, and the count it serves while it runs.
  bool passFunction = false;
  CountPass* counting = nullptr;
  // The run of pages a walk read straight from the file last (pagewalk.cpp).
  std::vector<unsigned char> pageRun;
  ~Conn();
  // The statement of `sql`, reset, its parameters cleared unless the caller
  // binds every one of them anyway (`allBound`).
  sqlite3_stmt* prepare(const std::string& sql, bool allBound = false);
};

// Bumped around every statement that may change a file's data or order
// other than the rows a connection counts itself (BEGIN, COMMIT, ROLLBACK,
// REINDEX, DELETE of all records, a failed write) through any connection of
// this process: rows read ahead before it moved may be out of date.
std::atomic<std::uint64_t>& dataEpoch();
inline void noteWrite() { dataEpoch().fetch_add(1, std::memory_order_acq_rel); }

struct Conn;

// Rows a cursor has read ahead: the next rows in its order, exactly as one
// NEXT (or PREVIOUS) after another would read them, as long as nothing may
// have changed the file since they were read: `changes` (the connection's
// count of rows it has written) and `epoch` catch the writes of this process,
// committed or not, and its transactions' ends; `counter`, the SQLite file
// change counter, moves with every commit by any connection or process.
struct ReadAhead {
  bool valid = false;
  bool forward = true;
  bool atEnd = false;  // the rows run to the end of the order
  const Conn* conn = nullptr;
  std::uint64_t epoch = 0;
  int changes = 0;
  std::uint32_t counter = 0;
  std::size_t pos = 0, count = 0;
  std::size_t want = 0;  // rows the next read asks for (grows while walks go on undisturbed)
  std::vector<std::int64_t> ids;
  std::string stored;             // the rows' records as the file keeps them, one after another
  std::vector<std::size_t> ends;  // where each row's record ends in `stored`
  std::vector<Val> vals;          // count rows of the key's components
};

// Where the next NEXT/PREVIOUS starts: key -1 is physical order.
struct Cursor {
  enum Kind { Start, FromValue, FromRecord, AfterRecord } kind = Start;
  int key = -1;
  std::vector<Val> vals;
  std::int64_t id = 0;
  ReadAhead ahead;
};

// How a file keeps its records: each record's whole image (files of the
// first format), or its image with the runs of blanks and zeros left out,
// which is what the programs' wide text fields mostly hold.
enum class RecordForm { Whole, Runs };

struct State {
  std::vector<std::uint8_t> buf;
  RecordForm form = RecordForm::Runs;
  std::string packed;  // the record being written, in its stored form
  bool open = false;
  int mode = 0;
  std::string openName;
  std::string osPath;
  std::unique_ptr<Conn> conn;
  ShareLock share;
  Cursor cur;
  std::int64_t current = 0;  // id of the current record, 0 for none
  bool streaming = false;
  bool inLogout = false;
  // While a LOGOUT runs, the file is reached through the LOGOUT's one
  // connection, where it is attached as `schema` ("main", "l1", ...), so that
  // COMMIT is one atomic commit over every file of the LOGOUT.
  Conn* logoutConn = nullptr;
  std::string schema;
  Conn& db() { return logoutConn ? *logoutConn : *conn; }
  // The SQL with the record table qualified by the schema while in a LOGOUT.
  std::string sql(const std::string& text) const;
  sqlite3_stmt* prepare(const std::string& text, bool allBound = false) {
    return schema.empty() ? db().prepare(text, allBound) : db().prepare(sql(text), allBound);
  }
  // text-line driver: the open text file, read through a buffer of a fixed
  // size (text_lines.cpp), so that memory does not grow with the file
  struct Text {
    int fd = -1;
    std::vector<char> buf;  // its size never changes while the file is open
    std::uint64_t at = 0;   // the file offset of buf[0]
    std::size_t len = 0;    // bytes of buf that hold the file
    std::uint64_t end = 0;  // the end of the text: a Ctrl-Z run at the end is not text
  } text;
  std::size_t textPos = 0;
  bool continued = false;
  ~State();
};

}  // namespace rt::files_detail

namespace rt {

struct File::Impl {
  FileDecl decl;
  std::vector<std::vector<std::size_t>> keyFields;  // per key: indexes into decl.fields
  std::string layout;                               // what must match between file and declaration
  std::function<std::string()> nameSource;
  std::function<std::string()> ownerSource;
  // Set by setName(OsPath): the file's path on disk, used as it is; empty
  // when the name comes from nameSource and is converted at each use.
  std::string osName;
  // The OS path for `name`, the runtime name nameSource gave.
  std::string pathOf(const std::string& name) const {
    return osName.empty() ? rt::toOsPath(rt::FileName(name)).str() : osName;
  }
  std::mutex mu;
  std::map<std::thread::id, std::unique_ptr<files_detail::State>> perThread;
  std::unique_ptr<files_detail::State> shared;
  std::weak_ptr<Impl> self;
  // SQL pieces: "k0_0, k0_1" per key, the INSERT and UPDATE of a record.
  std::vector<std::string> keyCols;
  std::string insertSql, updateSql;
  std::vector<std::uint8_t> cleared;  // the record as CLEAR leaves it
  bool nocaseText = false;            // a NOCASE key has a text component
  bool scratch = false;               // File::setScratch
  bool unmapped = false;              // SEND "MAPPED=off"

  // Tells this Impl from every other one that ever lived.
  const std::uint64_t number = nextNumber();
  static std::uint64_t nextNumber();

  files_detail::State& state();
  void dropThreadState(std::thread::id id);
  // Key column values of a record image for key k (all Null when OPT leaves it out).
  std::vector<files_detail::Val> keyValues(std::size_t k, std::span<const std::uint8_t> rec) const;
};

}  // namespace rt

namespace rt::files_detail {

// NEXT/PREVIOUS with a given cursor (the file's own, or a view's).
bool readSequential(File::Impl& impl, State& s, Cursor& c, bool forward);
// The indexed driver's part of it: makes sure rows lie ahead of the cursor,
// those read before while nothing may have changed the file since, else
// rows read now (`batch` of them, or as many as the walk has come to ask
// for when 0). False at the end (33) or on an error.
bool fillAhead(File::Impl& impl, State& s, Cursor& c, bool forward, std::size_t batch);
// The next row read ahead into the buffer as the current record.
bool takeAhead(File::Impl& impl, State& s, Cursor& c);
// fillAhead's read of a physical forward walk's next `want` rows
// (pagewalk.cpp) straight from the record table's pages, under a read
// transaction of the connection, into the cursor's rows read ahead (their
// ids and stored records; `n` of them). False, with nothing read, when it
// cannot be done so: then SQLite reads them, and says what it says of the file.
bool readPagesAhead(File::Impl& impl, State& s, Cursor& c, std::size_t want, std::size_t& n);
// Whether readPagesAhead is tried (a test turns it off to read the same walk
// through SQLite), and the rows it has read.
struct PageReading {
  std::atomic<bool> on{true};
  std::atomic<std::uint64_t> rows{0};
};
PageReading& pageReading();
// POSITION: the record id and image; any key's place follows from the image.
std::string encodePosition(std::int64_t id, std::span<const std::uint8_t> img);
bool decodePosition(std::string_view p, std::int64_t& id, std::string_view& img);

// ---- Shared by the driver's pieces (file_detail.cpp) --------------------------

std::string upperAscii(std::string_view s);
void registerCollations(sqlite3* db, const CaseTable* nocase);
int mapSqlite(int rc);  // an SQLite result as the runtime's error
bool exec(sqlite3* db, const char* sql);
void bindVal(sqlite3_stmt* st, int at, const Val& v);
// Steps a write to its end; the result, after a reset.
int stepDone(sqlite3_stmt* st);
int errnoToRuntime(int e);
inline bool writable(const State& s) { return (s.mode & 0x0F) == 1 || (s.mode & 0x0F) == 2; }
inline bool readable(const State& s) { return (s.mode & 0x0F) == 0 || (s.mode & 0x0F) == 2; }
// Sets the runtime error for the file and returns false. The fault is the
// one the error number stands for unless given (FileFault::Damaged for 36).
bool fail(const State& s, const File::Impl& impl, int code);
bool fail(const State& s, const File::Impl& impl, int code, FileFault fault);
// The same with the cause said beside the error (errorCause()).
bool fail(const State& s, const File::Impl& impl, int code, FileFault fault, const std::string& cause);
bool ok();  // clears the runtime error and the fault, returns true
void setFault(FileFault fault);
FileFault faultOf(int code);
// A failed SQLite result (extended) of reading a file as the runtime's error
// and the fault behind it; `enciphered`: a file the owner enciphers, where
// "not a database" may mean a wrong key.
int mapSqliteRead(int extended, bool enciphered, FileFault& fault);
// 0 when the file may be written now, else the error.
int writeCheck(const File::Impl& impl, State& s);
// Whether the main file of `db` (read once, so that a journal a stopped
// writer left has been rolled back) ends inside a page: a file cut short.
// SQLite reads the missing bytes of a short last page as zeros without a
// word, so such a file would pass every check and give altered records.
bool endsInsidePage(sqlite3* db);

// ---- Stored records (file_detail.cpp) -----------------------------------------

// A record image in the Runs form: literal bytes and runs of one fill byte
// (blank or zero) taking turns, each length a varint.
void encodeRecord(std::span<const std::uint8_t> img, std::string& out);
// The exact image back; false when the bytes do not make an image of its size.
bool decodeRecord(const void* data, std::size_t size, std::span<std::uint8_t> img);
// A stored record of the given form into `img`; false when it is damaged.
bool storedToImage(RecordForm form, const void* data, std::size_t size, std::span<std::uint8_t> img);

// ---- The stored declaration (file_decl.cpp) -----------------------------------

inline constexpr int kApplicationId = 0x5A4C4631;  // "ZLF1"
// Written with the current format's version: records in the Runs form.
std::string serializeDecl(const FileDecl& d, const std::vector<std::vector<std::size_t>>& keyFields);
// What must match between a file and a declaration.
std::string layoutOf(const FileDecl& d, const std::vector<std::vector<std::size_t>>& keyFields);
// Reads either format; `form` tells how the file keeps its records.
bool parseDecl(const std::string& text, FileDecl& d, std::vector<std::vector<std::size_t>>& keyFields,
               RecordForm* form = nullptr);
std::string ownerHash(const std::string& owner, const std::string& salt);

// ---- The text-line driver (text_lines.cpp) -------------------------------------

// The size of the buffer a text file is read through (at least a record
// and its line end more).
inline constexpr std::size_t kTextBuffer = std::size_t{1} << 20;
// Opens the text file for reading records of `width`: 0, or the errno that
// kept it from being opened (ENOMEM: no memory for the buffer).
int asciiOpen(State::Text& t, const std::string& path, std::size_t width);
void asciiClose(State::Text& t);
enum class TextRead { Record, End, Failed };
// Reads the record at `pos` into `rec` (blank padded) and moves `pos` on.
// Failed: the file could not be read (`err` the errno).
TextRead asciiNextRecord(State::Text& t, std::size_t& pos, bool& continued, std::span<std::uint8_t> rec, int& err);
bool asciiAdd(File::Impl& impl, State& s);

}  // namespace rt::files_detail
