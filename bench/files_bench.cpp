// The indexed driver against plain SQLite: ADD 100,000 records of 520 bytes
// (the language file's layout) in one STREAM, then GET each by its key. The
// baseline does the same work directly on SQLite (same build, one table with
// the image and a unique index on the two key columns) in the same run.
// Both run several times; prints the medians and ranges.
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

constexpr int kRecords = 100000;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string lookupOf(int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Translatable text number %07d", i);
  return buf;
}

rt::FileDecl langDecl() {
  rt::FileDecl d;
  d.label = "LANGFILE";
  d.prefix = "LTF";
  d.recordSize = 520;
  d.fields = {{"LOOKUP", rt::FieldType::String, 0, 255}, {"LUHOTKEY", rt::FieldType::String, 255, 1},
              {"REPLACEMENT", rt::FieldType::String, 256, 255}, {"REPHOTKEY", rt::FieldType::String, 511, 1},
              {"ENTRYTYPE", rt::FieldType::String, 512, 8}};
  d.keys = {{"LOOKUPKEY", {"LOOKUP", "ENTRYTYPE"}}};
  d.create = true;
  return d;
}

struct Times {
  double add = 0, get = 0;
};

Times ours(const std::string& path, const std::vector<int>& order) {
  rt::File f(langDecl());
  f.setName(path);
  if (!f.create() || !f.open(rt::ReadWrite | rt::DenyWrite)) {
    std::fprintf(stderr, "cannot create %s: error %d\n", path.c_str(), rt::errorCode());
    std::exit(1);
  }
  Times t;
  auto start = Clock::now();
  f.stream();
  for (int i : order) {
    f.clear();
    f.setText("LOOKUP", lookupOf(i));
    f.setText("REPLACEMENT", "Texte traduisible " + std::to_string(i));
    f.setText("ENTRYTYPE", "String");
    if (!f.add()) std::exit(2);
  }
  f.flush();
  t.add = secondsSince(start);
  start = Clock::now();
  rt::Key& key = f.key(0);
  for (int i = 0; i < kRecords; ++i) {
    f.clear();
    f.setText("LOOKUP", lookupOf(i));
    f.setText("ENTRYTYPE", "String");
    if (!f.get(key)) std::exit(3);
  }
  t.get = secondsSince(start);
  f.close();
  return t;
}

Times direct(const std::string& path, const std::vector<int>& order) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE rec(id INTEGER PRIMARY KEY, img BLOB NOT NULL, lookup TEXT, type TEXT);"
               "CREATE UNIQUE INDEX rec_key ON rec(lookup, type);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_stmt* sel = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO rec(img, lookup, type) VALUES(?, ?, ?)", -1, &ins, nullptr);
  sqlite3_prepare_v2(db, "SELECT id, img FROM rec WHERE lookup = ? AND type = ? ORDER BY id LIMIT 1", -1, &sel, nullptr);
  std::vector<unsigned char> img(520, ' ');
  Times t;
  auto start = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (int i : order) {
    std::string lookup = lookupOf(i), repl = "Texte traduisible " + std::to_string(i);
    std::fill(img.begin(), img.end(), ' ');
    std::copy(lookup.begin(), lookup.end(), img.begin());
    std::copy(repl.begin(), repl.end(), img.begin() + 256);
    std::copy_n("String", 6, img.begin() + 512);
    sqlite3_bind_blob(ins, 1, img.data(), static_cast<int>(img.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, lookup.data(), static_cast<int>(lookup.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 3, "String", 6, SQLITE_STATIC);
    if (sqlite3_step(ins) != SQLITE_DONE) std::exit(4);
    sqlite3_reset(ins);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  t.add = secondsSince(start);
  start = Clock::now();
  for (int i = 0; i < kRecords; ++i) {
    std::string lookup = lookupOf(i);
    sqlite3_bind_text(sel, 1, lookup.data(), static_cast<int>(lookup.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(sel, 2, "String", 6, SQLITE_STATIC);
    if (sqlite3_step(sel) != SQLITE_ROW) std::exit(5);
    std::copy_n(static_cast<const unsigned char*>(sqlite3_column_blob(sel, 1)), 520, img.begin());
    sqlite3_reset(sel);
  }
  t.get = secondsSince(start);
  sqlite3_finalize(ins);
  sqlite3_finalize(sel);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main() {
  const zltest::ScratchFolder scratch("zl-files-bench");
  const std::filesystem::path dir = scratch.path();
  if (dir.empty()) return 1;
  std::vector<int> order(kRecords);
  for (int i = 0; i < kRecords; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(42));

  const int runs = zlbench::runs();
  zlbench::Series ourAdd, baseAdd, addRatio, ourGet, baseGet, getRatio;
  for (int run = 0; run < runs; ++run) {
    const std::string n = std::to_string(run);
    // Every run on new files, the two sides taking turns at going first.
    Times base, mine;
    if (run % 2 == 0) {
      base = direct((dir / ("direct" + n + ".db")).string(), order);
      mine = ours((dir / ("ours" + n + ".tps")).string(), order);
    } else {
      mine = ours((dir / ("ours" + n + ".tps")).string(), order);
      base = direct((dir / ("direct" + n + ".db")).string(), order);
    }
    std::filesystem::remove(dir / ("direct" + n + ".db"));
    std::filesystem::remove(dir / ("ours" + n + ".tps"));
    ourAdd.add(mine.add);
    baseAdd.add(base.add);
    addRatio.add(mine.add / base.add);
    ourGet.add(mine.get);
    baseGet.add(base.get);
    getRatio.add(mine.get / base.get);
  }

  std::printf("%d records of 520 bytes, keys added in random order; %d runs: median (least-most)\n", kRecords, runs);
  std::printf("%-24s %-22s %-22s %s\n", "", "zl files (s)", "SQLite (s)", "ratio");
  std::printf("%-24s %-22s %-22s %s\n", "ADD all in one STREAM", ourAdd.text("%.3f").c_str(), baseAdd.text("%.3f").c_str(),
              addRatio.text("%.2f").c_str());
  std::printf("%-24s %-22s %-22s %s\n", "GET each by key", ourGet.text("%.3f").c_str(), baseGet.text("%.3f").c_str(),
              getRatio.text("%.2f").c_str());
  return 0;
}
