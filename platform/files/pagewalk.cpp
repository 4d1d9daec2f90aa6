// A walk in physical order read from the file's pages themselves rather than
// row by row through SQLite's statements, see readPagesAhead in file_impl.h.
//
// SQLite still keeps the walk sound: a read transaction on the connection
// holds the file's shared lock while the pages are read (no writer can change
// the file meanwhile, and a journal a stopped writer left is rolled back
// before), and its pages are read through the connection's own file. What is
// read is the record table's b-tree as the database file format lays it out:
// interior pages give the children in rowid order, leaf cells the rowid and
// the record, whose first column is the rowid's alias (NULL) and second the
// stored record. Whatever is not as expected (an enciphered file, WAL mode,
// a page of another kind, a cell that does not fit its page) leaves the read
// to SQLite, which then says what it says of such a file.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/files/file_impl.h"

namespace rt::files_detail {

namespace {

std::uint32_t be16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A varint of the file format at p (at most 9 bytes, not past end): its length, 0 when it does not fit.
inline int varint(const unsigned char* p, const unsigned char* end, std::uint64_t& v) {
  if (p < end && p[0] < 0x80) {  // most are: small lengths and types
    v = p[0];
    return 1;
  }
  v = 0;
  for (int i = 0; i < 8; ++i) {
    if (p + i >= end) return 0;
    v = (v << 7) | (p[i] & 0x7Fu);
    if (!(p[i] & 0x80u)) return i + 1;
  }
  if (p + 8 >= end) return 0;
  v = (v << 8) | p[8];
  return 9;
}

constexpr unsigned char kInteriorTable = 0x05, kLeafTable = 0x0D;
constexpr int kDeepest = 20;  // far more than any table has; a deeper path is a loop

// Pages read through the connection's file: the leaves a run of
// consecutive pages at a time into the connection's buffer, the other pages
// one by one into buffers of their own.
class Pages {
 public:
  Pages(sqlite3_file* fp, std::vector<unsigned char>& window, std::uint32_t size, std::uint32_t count,
        std::uint32_t run)
      : fp_(fp), window_(window), size_(size), count_(count), run_(run) {}
  std::uint32_t count() const { return count_; }
  // Page `no` (1-based), valid until the next call; nullptr when it is not
  // in the file or cannot be read.
  const unsigned char* at(std::uint32_t no) {
    if (no == 0 || no > count_) return nullptr;
    if (no < first_ || no >= first_ + held_) {
      const std::uint32_t n = std::min(run_, count_ - no + 1);
      // The buffer only grows: what it held is read over, never cleared.
      if (window_.size() < std::size_t{n} * size_) window_.resize(std::size_t{n} * size_);
      held_ = 0;
      if (fp_->pMethods->xRead(fp_, window_.data(), static_cast<int>(n * size_),
                               static_cast<sqlite3_int64>(no - 1) * size_) != SQLITE_OK)
        return nullptr;
      first_ = no;
      held_ = n;
    }
    return window_.data() + std::size_t{no - first_} * size_;
  }
  // Page `no` into `out`, leaving the run of pages as it is.
  bool copy(std::uint32_t no, std::vector<unsigned char>& out) {
    if (no == 0 || no > count_) return false;
    if (no >= first_ && no < first_ + held_) {
      const unsigned char* p = window_.data() + std::size_t{no - first_} * size_;
      out.assign(p, p + size_);
      return true;
    }
    if (out.size() != size_) out.resize(size_);
    return fp_->pMethods->xRead(fp_, out.data(), static_cast<int>(size_), static_cast<sqlite3_int64>(no - 1) * size_) ==
           SQLITE_OK;
  }

 private:
  sqlite3_file* fp_;
  std::vector<unsigned char>& window_;
  std::uint32_t size_, count_, run_;
  std::uint32_t first_ = 0, held_ = 0;
};

struct Level {
  std::vector<unsigned char> page;       // an interior page's copy
  const unsigned char* bytes = nullptr;  // the page: its copy, or a leaf where it was read
  std::uint32_t header = 0;              // where the page's header starts (100 on page 1)
  std::uint32_t cells = 0;
  std::uint32_t next = 0;  // the child to go into next; `cells` is the right-most one
};

// The walk itself: rows whose rowid is at least `from`, until `want` of them
// are in `a`. False when the pages are not as expected.
class Walk {
 public:
  Walk(Pages& pages, std::uint32_t usable, ReadAhead& a, std::size_t want)
      : pages_(pages), usable_(usable), a_(a), want_(want) {}

  bool run(std::uint32_t root, std::int64_t from, std::size_t& n) {
    n_ = 0;
    first_ = true;
    if (!descend(root, 0, from)) return false;
    for (;;) {
      if (!leaf(levels_[depth_], from)) return false;
      if (n_ >= want_) break;
      // Up to the nearest level with a child left, then down its left edge.
      int d = depth_ - 1;
      while (d >= 0 && levels_[d].next >= levels_[d].cells) --d;
      if (d < 0) break;
      Level& up = levels_[d];
      ++up.next;
      if (!descend(childOf(up), d + 1, from)) return false;
    }
    n = n_;
    return true;
  }

 private:
  std::uint32_t childOf(const Level& l) const {
    const unsigned char* h = l.bytes + l.header;
    if (l.next >= l.cells) return be32(h + 8);
    return be32(l.bytes + be16(h + 12 + 2 * l.next));
  }

  // Reads page `no` into level d and the levels below it down to a leaf,
  // each time into the first child that may hold a rowid of at least `from`.
  bool descend(std::uint32_t no, int d, std::int64_t from) {
    for (;; ++d) {
      // A sound tree is no deeper than a few levels and has each page once.
      if (d >= kDeepest || ++visited_ > pages_.count()) return false;
      if (static_cast<int>(levels_.size()) <= d) levels_.resize(static_cast<std::size_t>(d) + 1);
      Level& l = levels_[static_cast<std::size_t>(d)];
      // A leaf is read where it lies among the run of pages; an interior
      // page is kept apart, as the leaves below it are read.
      l.bytes = pages_.at(no);
      if (!l.bytes) return false;
      l.header = no == 1 ? 100 : 0;
      const bool interior = l.bytes[l.header] == kInteriorTable;
      if (interior) {
        if (!pages_.copy(no, l.page)) return false;
        l.bytes = l.page.data();
      }
      const unsigned char* h = l.bytes + l.header;
      if (!interior && h[0] != kLeafTable) return false;
      l.cells = be16(h + 3);
      const std::uint32_t pointers = l.header + (interior ? 12 : 8);
      if (pointers + 2 * l.cells > usable_ || l.cells > (usable_ - 8) / 6) return false;
      // Only a root that is a leaf may be empty.
      if (l.cells == 0 && (interior || d > 0)) return false;
      if (!freeSpaceAdds(l.bytes, h, pointers + 2 * l.cells)) return false;
      if (!interior) {
        depth_ = d;
        l.next = 0;
        return true;
      }
      // Every cell within the page, as the walk comes back to each.
      for (std::uint32_t i = 0; i < l.cells; ++i) {
        const std::uint32_t at = be16(l.bytes + pointers + 2 * i);
        if (at < pointers + 2 * l.cells || at + 4 >= usable_) return false;
      }
      // The left child of a cell holds the rowids up to the cell's key.
      l.next = 0;
      while (l.next < l.cells) {
        const std::uint32_t at = be16(l.bytes + pointers + 2 * l.next);
        std::uint64_t key;
        if (!varint(l.bytes + at + 4, l.bytes + usable_, key)) return false;
        if (static_cast<std::int64_t>(key) >= from) break;
        ++l.next;
      }
      no = childOf(l);
    }
  }

  // The page's free space as SQLite works it out when it first reads the
  // page, which finds the page broken when it does not add up: the chain of
  // free blocks in order within the cell content area, each within the page.
  bool freeSpaceAdds(const unsigned char* page, const unsigned char* h, std::uint32_t cellsStart) const {
    const std::uint32_t top = be16(h + 5) == 0 ? 65536 : be16(h + 5);
    std::uint32_t free = h[7] + top;
    for (std::uint32_t at = be16(h + 1); at > 0;) {
      if (at < cellsStart || at > usable_ - 4) return false;
      const std::uint32_t next = be16(page + at), size = be16(page + at + 2);
      if ((next > 0 && next <= at + size + 3) || at + size > usable_) return false;
      free += size;
      at = next;
    }
    return free <= usable_ && top >= cellsStart && top <= usable_;
  }

  // The leaf's rows from `from` on, in order.
  bool leaf(Level& l, std::int64_t from) {
    const unsigned char* page = l.bytes;
    const unsigned char* end = page + usable_;
    const std::uint32_t pointers = l.header + 8;
    for (std::uint32_t i = 0; i < l.cells && n_ < want_; ++i) {
      const std::uint32_t at = be16(page + pointers + 2 * i);
      if (at < pointers + 2 * l.cells || at >= usable_) return false;
      const unsigned char* p = page + at;
      std::uint64_t size, key;
      int len = varint(p, end, size);
      if (!len) return false;
      p += len;
      len = varint(p, end, key);
      if (!len) return false;
      p += len;
      const auto rowid = static_cast<std::int64_t>(key);
      if (first_) {
        if (rowid < from) continue;
      } else if (rowid <= last_) {
        return false;  // rowids only grow along the walk
      }
      if (size > std::numeric_limits<std::uint32_t>::max()) return false;
      const auto payload = static_cast<std::uint32_t>(size);
      // The part of the payload on the page itself, the rest on overflow pages.
      const std::uint32_t most = usable_ - 35;
      std::uint32_t local = payload;
      if (payload > most) {
        const std::uint32_t least = (usable_ - 12) * 32 / 255 - 23;
        const std::uint32_t k = least + (payload - least) % (usable_ - 4);
        local = k <= most ? k : least;
      }
      if (p + local + (local < payload ? 4 : 0) > end) return false;
      const unsigned char* record = p;
      if (local < payload) {
        if (!gather(p, local, payload, be32(p + local))) return false;
        record = whole_.data();
      }
      if (!take(record, payload, rowid)) return false;
      last_ = rowid;
      first_ = false;
    }
    return true;
  }

  // The payload whose first `local` bytes lie at p and the rest on the
  // overflow pages from `next` on, into whole_.
  bool gather(const unsigned char* p, std::uint32_t local, std::uint32_t payload, std::uint32_t next) {
    whole_.assign(p, p + local);
    std::uint32_t pages = 0;
    while (whole_.size() < payload) {
      if (next == 0 || ++pages > pages_.count() || !pages_.copy(next, overflow_)) return false;
      const std::uint32_t n = std::min<std::uint32_t>(usable_ - 4, payload - static_cast<std::uint32_t>(whole_.size()));
      whole_.insert(whole_.end(), overflow_.data() + 4, overflow_.data() + 4 + n);
      next = be32(overflow_.data());
    }
    return true;
  }

  // The record's columns: the rowid's alias (NULL), then the stored record (a blob).
  bool take(const unsigned char* record, std::uint32_t payload, std::int64_t rowid) {
    const unsigned char* end = record + payload;
    std::uint64_t headerSize, first, second;
    int len = varint(record, end, headerSize);
    if (!len || headerSize > payload || headerSize > 98307) return false;
    const unsigned char* types = record + len;
    const unsigned char* typesEnd = record + headerSize;
    len = varint(types, typesEnd, first);
    if (!len || first != 0) return false;
    types += len;
    if (!varint(types, typesEnd, second) || second < 12 || second % 2 != 0) return false;
    const std::uint64_t bytes = (second - 12) / 2;
    if (headerSize + bytes > payload) return false;
    if (a_.ids.size() <= n_) {
      a_.ids.resize(n_ + 1);
      a_.ends.resize(n_ + 1);
    }
    a_.ids[n_] = rowid;
    a_.stored.append(reinterpret_cast<const char*>(typesEnd), static_cast<std::size_t>(bytes));
    a_.ends[n_] = a_.stored.size();
    ++n_;
    return true;
  }

  Pages& pages_;
  std::uint32_t usable_;
  ReadAhead& a_;
  std::size_t want_;
  std::size_t n_ = 0;
  std::int64_t last_ = 0;
  bool first_ = true;
  std::vector<Level> levels_;
  int depth_ = 0;
  std::uint32_t visited_ = 0;  // pages of the tree read
  std::vector<unsigned char> whole_, overflow_;
};

// Runs a statement of no rows, without counting it as a change of the file:
// a read transaction's BEGIN and its end change nothing.
bool run(State& s, const char* sql) {
  sqlite3_stmt* st = s.prepare(sql);
  if (!st) return false;
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE;
}

}  // namespace

PageReading& pageReading() {
  static PageReading reading;
  return reading;
}

bool readPagesAhead(File::Impl& impl, State& s, Cursor& c, std::size_t want, std::size_t& n) {
  n = 0;
  if (!pageReading().on.load(std::memory_order_relaxed)) return false;
  if (impl.decl.encrypt || !s.schema.empty() || s.logoutConn || !s.conn) return false;
  if (c.key >= 0 || want == 0) return false;
  std::int64_t from = std::numeric_limits<std::int64_t>::min();
  switch (c.kind) {
    case Cursor::Start: break;
    case Cursor::FromRecord: from = c.id; break;
    case Cursor::AfterRecord:
      if (c.id == std::numeric_limits<std::int64_t>::max()) return false;
      from = c.id + 1;
      break;
    case Cursor::FromValue: return false;
  }
  Conn& conn = *s.conn;
  sqlite3* db = conn.db;
  // Only a connection outside any transaction of its own: within one, the
  // file may not hold what the connection sees.
  if (!sqlite3_get_autocommit(db)) return false;
  if (!run(s, "BEGIN")) return false;
  bool read = false;
  ReadAhead& a = c.ahead;
  a.stored.clear();
  do {
    // Reading the schema takes the shared lock, which the transaction keeps until its end.
    sqlite3_stmt* st = s.prepare("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'zl_rec'");
    if (!st) break;
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    const sqlite3_int64 root = found ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_reset(st);
    if (root < 2 || root > std::numeric_limits<std::uint32_t>::max()) break;
    sqlite3_mutex* mu = sqlite3_db_mutex(db);
    sqlite3_mutex_enter(mu);
    sqlite3_file* fp = conn.mainFile;
    if (!fp && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &fp) == SQLITE_OK) conn.mainFile = fp;
    unsigned char h[100];
    sqlite3_int64 fileSize = 0;
    const bool headerRead = fp && fp->pMethods && fp->pMethods->xRead(fp, h, sizeof h, 0) == SQLITE_OK &&
                            fp->pMethods->xFileSize(fp, &fileSize) == SQLITE_OK;
    sqlite3_mutex_leave(mu);
    if (!headerRead || std::memcmp(h, "SQLite format 3", 16) != 0) break;
    // The rollback journal's format only: in WAL mode the file alone is not the database.
    if (h[18] != 1 || h[19] != 1) break;
    const std::uint32_t pageSize = be16(h + 16) == 1 ? 65536 : be16(h + 16);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) break;
    const std::uint32_t usable = pageSize - h[20];
    if (usable < 480) break;
    // The size the header gives counts only when it was written by the same commit as the counter.
    std::uint32_t count = be32(h + 28);
    if (count == 0 || be32(h + 24) != be32(h + 92)) count = static_cast<std::uint32_t>(fileSize / pageSize);
    if (static_cast<sqlite3_int64>(count) * pageSize > fileSize) break;
    // Runs of about the pages the rows asked for fill, up to 64 KB: few read calls, little memory.
    const auto pagesAtOnce =
        static_cast<std::uint32_t>(std::clamp<std::size_t>(want / 16 + 1, 1, (64u << 10) / pageSize));
    Pages pages(fp, conn.pageRun, pageSize, count, pagesAtOnce);
    Walk walk(pages, usable, a, want);
    sqlite3_mutex_enter(mu);
    read = walk.run(static_cast<std::uint32_t>(root), from, n);
    sqlite3_mutex_leave(mu);
  } while (false);
  // Ending a read transaction cannot fail but for a fault of the connection,
  // which must not stay in a transaction whatever happens.
  if (!run(s, "COMMIT")) run(s, "ROLLBACK");
  if (!read) {
    a.stored.clear();
    n = 0;
    return false;
  }
  pageReading().rows.fetch_add(n, std::memory_order_relaxed);
  return true;
}

}  // namespace rt::files_detail
