// The indexed driver against plain SQLite: ADD 100,000 records of 520 bytes
// (the language file's layout) in one STREAM, then GET each by its key. The
// baseline does the same work directly on SQLite (same build, one table with
// the image and a unique index on the two key columns) in the same run.
// The two take turns a thousand records at a time; the whole comparison
// runs several times and prints the medians and ranges.
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "platform/core/errors.h"
#include "platform/files/file.h"
#include "tests/support/scratch.h"

namespace {

// Both sides add the keys 0 to kRecords-1 in shuffled order and then read the same range back in
// key order, so every GET must find a record that the ADD wrote.
constexpr int kRecords = 100000;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// %07d pads to seven digits, so every key is 32 characters long (for example, 42 gives
// "Translatable text number 0000042"), well inside LOOKUP's 255 bytes.
std::string lookupOf(int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Translatable text number %07d", i);
  return buf;
}

// The fields lie end to end: LOOKUP 0–254, LUHOTKEY 255, REPLACEMENT 256–510, REPHOTKEY 511 and
// ENTRYTYPE 512–519, which fills recordSize's 520 bytes. Direct builds its blob at the same
// offsets, and the key LOOKUPKEY is the pair that Direct's unique index holds.
rt::FileDecl langDecl() {
  rt::FileDecl d;
  d.label = "LANGFILE";
  d.prefix = "LTF";
  d.recordSize = 520;
  d.fields = {{"LOOKUP", rt::FieldType::String, 0, 255},
              {"LUHOTKEY", rt::FieldType::String, 255, 1},
              {"REPLACEMENT", rt::FieldType::String, 256, 255},
              {"REPHOTKEY", rt::FieldType::String, 511, 1},
              {"ENTRYTYPE", rt::FieldType::String, 512, 8}};
  d.keys = {{"LOOKUPKEY", {"LOOKUP", "ENTRYTYPE"}}};
  d.create = true;
  return d;
}

// Seconds summed over every timed step of one run, one total for adding and one for getting.
struct Times {
  double add = 0, get = 0;
};

// The two sides take turns a thousand records at a time, so that both meet
// the same share of whatever else the machine is doing.
constexpr int kChunk = 1000;

// The call order is begin, add for each chunk, commit, then get. Any failure ends the process with
// its own exit code, so a timing never counts a half-done run.
class Ours {
 public:
  explicit Ours(const std::string& path) : f_(langDecl()) {
    f_.setName(rt::FileName(path));
    if (!f_.create() || !f_.open(rt::ReadWrite | rt::DenyWrite)) {
      std::fprintf(stderr, "cannot create %s: error %d\n", path.c_str(), rt::errorCode());
      std::exit(1);
    }
  }
  // stream() and flush() frame the whole ADD, as BEGIN IMMEDIATE and COMMIT frame Direct's
  // inserts.
  void begin() { f_.stream(); }
  // Only LOOKUP, REPLACEMENT and ENTRYTYPE are set; clear() leaves the hot keys as they are.
  void add(const std::vector<int>& order, std::size_t from, std::size_t to) {
    for (std::size_t n = from; n < to; ++n) {
      const int i = order[n];
      f_.clear();
      f_.setText("LOOKUP", lookupOf(i));
      f_.setText("REPLACEMENT", "Texte traduisible " + std::to_string(i));
      f_.setText("ENTRYTYPE", "String");
      if (!f_.add()) std::exit(2);
    }
  }
  void commit() {
    if (!f_.flush()) std::exit(2);
  }
  // key(0) is LOOKUPKEY, the declaration's only key; each GET sets both of its fields first.
  void get(int from, int to) {
    rt::Key& key = f_.key(0);
    for (int i = from; i < to; ++i) {
      f_.clear();
      f_.setText("LOOKUP", lookupOf(i));
      f_.setText("ENTRYTYPE", "String");
      if (!f_.get(key)) std::exit(3);
    }
  }
  ~Ours() { f_.close(); }

 private:
  rt::File f_;
};

// The SQLite baseline: each row holds the 520-byte image as a blob, and a unique index sits on the
// same two key columns.
class Direct {
 public:
  explicit Direct(const std::string& path) : img_(520, ' ') {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_,
                 "CREATE TABLE rec(id INTEGER PRIMARY KEY, img BLOB NOT NULL, lookup TEXT, type TEXT);"
                 "CREATE UNIQUE INDEX rec_key ON rec(lookup, type);",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT INTO rec(img, lookup, type) VALUES(?, ?, ?)", -1, &ins_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT id, img FROM rec WHERE lookup = ? AND type = ? ORDER BY id LIMIT 1", -1, &sel_,
                       nullptr);
  }
  // IMMEDIATE takes the write lock at once; every insert then falls inside this one transaction
  // until commit().
  void begin() { sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }
  void add(const std::vector<int>& order, std::size_t from, std::size_t to) {
    for (std::size_t n = from; n < to; ++n) {
      const int i = order[n];
      std::string lookup = lookupOf(i), repl = "Texte traduisible " + std::to_string(i);
      // The image is made as the driver's record is: all spaces, then the lookup at 0, the
      // replacement at 256 and the type at 512. For example, "Texte traduisible 99999" fills bytes
      // 256–278.
      std::fill(img_.begin(), img_.end(), ' ');
      std::copy(lookup.begin(), lookup.end(), img_.begin());
      std::copy(repl.begin(), repl.end(), img_.begin() + 256);
      std::copy_n("String", 6, img_.begin() + 512);
      // TRANSIENT makes SQLite copy the bytes, since img_ and lookup change or go before the step
      // is reused; the literal "String" outlives the statement, so STATIC suffices.
      sqlite3_bind_blob(ins_, 1, img_.data(), static_cast<int>(img_.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(ins_, 2, lookup.data(), static_cast<int>(lookup.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(ins_, 3, "String", 6, SQLITE_STATIC);
      if (sqlite3_step(ins_) != SQLITE_DONE) std::exit(4);
      sqlite3_reset(ins_);
    }
  }
  void commit() {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::exit(4);
  }
  void get(int from, int to) {
    for (int i = from; i < to; ++i) {
      std::string lookup = lookupOf(i);
      sqlite3_bind_text(sel_, 1, lookup.data(), static_cast<int>(lookup.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(sel_, 2, "String", 6, SQLITE_STATIC);
      if (sqlite3_step(sel_) != SQLITE_ROW) std::exit(5);
      // Copies the row's image out, matching the record fill that the driver's get performs.
      std::copy_n(static_cast<const unsigned char*>(sqlite3_column_blob(sel_, 1)), 520, img_.begin());
      sqlite3_reset(sel_);
    }
  }
  ~Direct() {
    sqlite3_finalize(ins_);
    sqlite3_finalize(sel_);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* ins_ = nullptr;
  sqlite3_stmt* sel_ = nullptr;
  std::vector<unsigned char> img_;
};

// One run: both sides on new files, in turns.
void compare(const std::string& oursPath, const std::string& directPath, const std::vector<int>& order, Times& mine,
             Times& base) {
  Ours o(oursPath);
  Direct d(directPath);
  // Adds the work's elapsed seconds to a side's total, so begin, every chunk and commit all count
  // toward that side's time.
  auto timed = [](double& total, auto&& work) {
    const auto t = Clock::now();
    work();
    total += secondsSince(t);
  };
  timed(mine.add, [&] { o.begin(); });
  timed(base.add, [&] { d.begin(); });
  // With 100,000 records this makes 100 chunks; min trims a last chunk that would run past the
  // end.
  for (std::size_t n = 0; n < order.size(); n += kChunk) {
    const std::size_t to = std::min(order.size(), n + kChunk);
    timed(mine.add, [&] { o.add(order, n, to); });
    timed(base.add, [&] { d.add(order, n, to); });
  }
  timed(mine.add, [&] { o.commit(); });
  timed(base.add, [&] { d.commit(); });
  for (int n = 0; n < kRecords; n += kChunk) {
    const int to = std::min(kRecords, n + kChunk);
    timed(mine.get, [&] { o.get(n, to); });
    timed(base.get, [&] { d.get(n, to); });
  }
}

}  // namespace

// The scratch folder holds both sides' files; an empty path means it could not be made.
int main() {
  const zltest::ScratchFolder scratch("zl-files-bench");
  const std::filesystem::path dir = scratch.path();
  if (dir.empty()) return 1;
  std::vector<int> order(kRecords);
  for (int i = 0; i < kRecords; ++i) order[i] = i;
  // The fixed seed gives every run the same insertion order, so runs differ only in timing.
  std::shuffle(order.begin(), order.end(), std::mt19937(42));

  const int runs = zlbench::runs();
  zlbench::Series ourAdd, baseAdd, addRatio, ourGet, baseGet, getRatio;
  for (int run = 0; run < runs; ++run) {
    const std::string n = std::to_string(run);
    // Every run on new files, the two sides taking turns at going first.
    Times base, mine;
    compare((dir / ("ours" + n + ".tps")).string(), (dir / ("direct" + n + ".db")).string(), order, mine, base);
    // Each run's files are deleted at once, so the next run starts on new files and the disk never
    // holds more than one pair.
    std::filesystem::remove(dir / ("direct" + n + ".db"));
    std::filesystem::remove(dir / ("ours" + n + ".tps"));
    ourAdd.add(mine.add);
    baseAdd.add(base.add);
    // Above 1 the driver took longer, for example 1.2 s against 0.8 s gives 1.50.
    addRatio.add(mine.add / base.add);
    ourGet.add(mine.get);
    baseGet.add(base.get);
    getRatio.add(mine.get / base.get);
  }

  std::printf("%d records of 520 bytes, keys added in random order; %d runs: median (least-most)\n", kRecords, runs);
  std::printf("%-24s %-22s %-22s %s\n", "", "zl files (s)", "SQLite (s)", "ratio");
  std::printf("%-24s %-22s %-22s %s\n", "ADD all in one STREAM", ourAdd.text("%.3f").c_str(),
              baseAdd.text("%.3f").c_str(), addRatio.text("%.2f").c_str());
  std::printf("%-24s %-22s %-22s %s\n", "GET each by key", ourGet.text("%.3f").c_str(), baseGet.text("%.3f").c_str(),
              getRatio.text("%.2f").c_str());
  return 0;
}
