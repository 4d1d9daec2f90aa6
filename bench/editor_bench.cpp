// The translation editor on a language file of 100,000 entries: opening it
// (read into the queue and sorted), the browse's filters and sort, and the
// save, each against a plain read or write of the same records through the
// same data files (no queue, no sorting, no progress window), several
// times. Prints the medians and ranges of the times, then one ratio per line.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "editor/langbrowse.h"
#include "editor/langfile.h"
#include "editor/zlta.h"
#include "library/translation_files.h"
#include "platform/files/file.h"
#include "platform/ui/thread.h"
#include "tests/support/typed_file.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kEntries = 100000;
const char* const kTypes[] = {"String", "Text", "Message", "ToolTip", "Menu", "MenuItem", "WinTitle", "HelpItem"};

struct Plain {
  std::string source, luHotKey, replacement, repHotKey, type;
};

// Writes `rows` into a new typed file at `path` the plain way.
bool writePlain(const std::string& path, const std::vector<Plain>& rows) {
  zltest::TextRows texts;
  texts.reserve(rows.size());
  for (const Plain& r : rows) texts.push_back({r.source, r.luHotKey, r.replacement, r.repHotKey, r.type});
  zltest::WriteOptions options;
  options.stream = true;
  return zltest::writeRecords(zl::typedFileDecl(), path, {"SOURCE", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY", "TYPE"},
                              texts, options)
      .empty();
}

// Reads every record of the typed file at `path` the plain way.
std::vector<Plain> readPlain(const std::string& path) {
  rt::File f(zl::typedFileDecl());
  f.setName(rt::FileName(path));
  std::vector<Plain> rows;
  if (!f.open(0x42)) return rows;
  rows.reserve(static_cast<std::size_t>(f.records()));
  f.set();
  while (f.next())
    rows.push_back({f.text("SOURCE"), f.text("LUHOTKEY"), f.text("REPLACEMENT"), f.text("REPHOTKEY"), f.text("TYPE")});
  f.close();
  return rows;
}

int run() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zl_editor_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "big.tps").string(), plainCopy = (dir / "plain.tps").string();

  std::vector<Plain> rows;
  rows.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i)
    rows.push_back({"Source text number " + std::to_string((i * 7919) % kEntries) + " of the application", "",
                    i % 3 ? "Traduction numero " + std::to_string(i) : std::string(), "", kTypes[i % 8]});
  if (!writePlain(path, rows)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }

  const int runs = zlbench::runs();
  zlbench::Series readMs, writeMs, openMs, filterMs, sortMs, saveMs, openRatio, filterRatio, sortRatio, saveRatio;
  std::size_t readBack = 0, loaded = 0, queued = 0, byType = 0, byText = 0;
  bool found = true, saved = true;
  for (int run = 0; run < runs; ++run) {
    // Plain read and write of the same records.
    const auto r0 = Clock::now();
    std::vector<Plain> read = readPlain(path);
    const auto r1 = Clock::now();
    if (!writePlain(plainCopy, read)) return 1;
    const auto r2 = Clock::now();
    readBack = read.size();

    // The editor: open (read into the queue, sorted), filters, sort, save.
    using namespace zlta;
    ResetGlobals();
    G().TYPFILE = path;
    const auto e0 = Clock::now();
    if (!LoadLastLangFile()) {
      std::fprintf(stderr, "the editor cannot open %s\n", path.c_str());
      return 1;
    }
    G().LOADED = 1;
    const auto e1 = Clock::now();
    loaded = LangFileQueue.size();
    if (loaded != read.size()) {
      std::fprintf(stderr, "run %d: the editor's queue holds %zu entries, the file %zu\n", run, loaded, read.size());
      return 1;
    }
    LangFileBrowse browse;
    browse.open();
    const auto f0 = Clock::now();
    browse.itemToShow = 6;  // tool tips
    browse.applyFilters();
    byType = LangFileQueue.size();
    found = found && browse.filterOn("number 4242 ");
    byText = LangFileQueue.size();
    browse.filterOff();
    browse.itemToShow = 0;
    browse.applyFilters();
    const auto f1 = Clock::now();
    browse.sort(2);
    browse.sort(1);
    const auto s1 = Clock::now();
    G().CHANGED = 1;
    browse.restoreAll();
    saved = WriteLangFile() && saved;
    const auto w1 = Clock::now();
    queued = LangFileQueue.size();
    browse.close();
    // The editor frees the queue before it opens a file (a file chosen, or
    // the last one at start): the next run starts from an empty queue, as
    // zlta's first open does, instead of loading on top of this one.
    FreeLangFileQueue();

    readMs.add(ms(r1 - r0));
    writeMs.add(ms(r2 - r1));
    openMs.add(ms(e1 - e0));
    filterMs.add(ms(f1 - f0));
    sortMs.add(ms(s1 - f1));
    saveMs.add(ms(w1 - s1));
    openRatio.add(ms(e1 - e0) / ms(r1 - r0));
    filterRatio.add(ms(f1 - f0) / ms(r1 - r0));
    sortRatio.add(ms(s1 - f1) / ms(r1 - r0));
    saveRatio.add(ms(w1 - s1) / ms(r2 - r1));
  }

  std::printf(
      "entries %d (read back %zu, opened %zu, queue %zu; by type %zu, by text %zu%s; saved %s); %d runs: median "
      "(least-most)\n",
      kEntries, readBack, loaded, queued, byType, byText, found ? "" : " NOT FOUND", saved ? "yes" : "NO", runs);
  std::printf("plain read %s ms   plain write %s ms\n", readMs.text().c_str(), writeMs.text().c_str());
  std::printf("editor open %s ms   filters (type, text, off, all) %s ms   two sorts %s ms   save %s ms\n",
              openMs.text().c_str(), filterMs.text().c_str(), sortMs.text().c_str(), saveMs.text().c_str());
  std::printf("open/plain-read %s\n", openRatio.text("%.2f").c_str());
  std::printf("filter/plain-read %s\n", filterRatio.text("%.2f").c_str());
  std::printf("sort/plain-read %s\n", sortRatio.text("%.2f").c_str());
  std::printf("save/plain-write %s\n", saveRatio.text("%.2f").c_str());
  fs::remove_all(dir);
  return 0;
}

}  // namespace

int main() {
  int rc = 1;
  rt::runProgram([&rc] { rc = run(); });
  return rc;
}
