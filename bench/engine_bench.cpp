// Typed translation engine against GNU gettext on the same pairs: load
// 100,000 typed entries, then 1,000,000 lookups (half hits, half misses),
// and the same lookups through gettext() on a catalogue that msgfmt compiled
// from those pairs (entry type as message context). Each comparison runs
// several times; prints the medians and ranges of the times and their
// ratios, and the memory the load takes against the catalogue's size.
#include <libintl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "library/translation_files.h"
#include "library/typed_engine.h"
#include "platform/ui/display.h"
#include "tests/support/scratch.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kEntries = 100000;
constexpr int kLookups = 1000000;

std::string source(int i) { return "Source text number " + std::to_string(i) + " of the application"; }
std::string translation(int i) { return "Traduction numero " + std::to_string(i); }
std::uint8_t typeOf(int i) { return static_cast<std::uint8_t>(1 + i % 10); }

// What one side of the load comparison took in its own process.
struct Once {
  double ms = 0;
  long long peak = 0;   // the peak resident memory it added
  long long anon = 0;   // of the resident memory after it: the process's own ...
  long long file = 0;   // ... and the mapped files'
  long long table = 0;  // the engine's table (LOAD only)
};

// One side: "catalogue" reads the compiled catalogue whole, "records" walks
// the typed file's records, "load" is the engine's LOAD of it (behind its
// progress window). Prints the figures of Once on one line.
int runOnce(const std::string& what, const std::string& path) {
  namespace fs = std::filesystem;
  const long long before = zlbench::residentBytes(), anon0 = zlbench::statusBytes("RssAnon"),
                  file0 = zlbench::statusBytes("RssFile");
  Once o;
  auto t0 = Clock::now();
  std::optional<zl::ZLTYPCT> engine;
  if (what == "catalogue") {
    std::ifstream mo(path, std::ios::binary);
    std::string all(fs::file_size(path), '\0');
    mo.read(all.data(), static_cast<std::streamsize>(all.size()));
    if (!mo) return 1;
    o.ms = ms(Clock::now() - t0);
  } else if (what == "records") {
    long n = 0;
    rt::File f(zl::typedFileDecl());
    f.setName(rt::FileName(path));
    f.open(0x40);
    f.set();
    while (f.next()) ++n;
    f.close();
    o.ms = ms(Clock::now() - t0);
    if (n != kEntries) return 1;
  } else if (what == "load") {
    engine.emplace();
    engine->INIT(rt::OsPath(path), std::nullopt, zl::ZLSTRCT::FlagLoad | zl::ZLSTRCT::FlagHotKey);
    o.ms = ms(Clock::now() - t0);
    if (engine->translationCount() != static_cast<std::size_t>(kEntries)) return 1;
    o.table = static_cast<long long>(engine->table().bytes());
  } else {
    return 1;
  }
  o.peak = zlbench::peakResidentBytes() - before;
  o.anon = zlbench::statusBytes("RssAnon") - anon0;
  o.file = zlbench::statusBytes("RssFile") - file0;
  std::printf("%.3f %lld %lld %lld %lld\n", o.ms, o.peak, o.anon, o.file, o.table);
  if (engine) engine->KILL();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--once") return runOnce(argv[2], argv[3]);
  namespace fs = std::filesystem;
  zltest::ScratchFolder scratch("zl_engine_bench");  // removed on every way out
  const fs::path dir = scratch.path();
  if (dir.empty()) return 1;
  fs::create_directories(dir / "xx" / "LC_MESSAGES");
  // The engine keeps its file-open log in the current folder: keep it with the rest.
  scratch.enter();

  zl::ZLTYPCT names;
  names.INIT();
  std::vector<std::string> typeName(11);
  for (int t = 1; t <= 10; ++t) typeName[t] = names.GETTYPE(static_cast<std::uint8_t>(t));

  // The same pairs as a gettext catalogue.
  {
    std::ofstream po(dir / "bench.po");
    po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (int i = 0; i < kEntries; ++i)
      po << "msgctxt \"" << typeName[typeOf(i)] << "\"\nmsgid \"" << source(i) << "\"\nmsgstr \"" << translation(i)
         << "\"\n\n";
  }
  std::string cmd =
      "msgfmt -o '" + (dir / "xx/LC_MESSAGES/zlbench.mo").string() + "' '" + (dir / "bench.po").string() + "'";
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "msgfmt failed\n");
    return 1;
  }

  // The same pairs as a typed translation file.
  std::string typPath = (dir / "bench.typ").string();
  {
    rt::File f(zl::typedFileDecl());
    f.setName(rt::FileName(typPath));
    if (!f.create() || !f.open(0x42)) {
      std::fprintf(stderr, "cannot create %s\n", typPath.c_str());
      return 1;
    }
    f.stream();
    for (int i = 0; i < kEntries; ++i) {
      f.clear();
      f.setText("SOURCE", source(i));
      f.setText("REPLACEMENT", translation(i));
      f.setText("TYPE", typeName[typeOf(i)]);
      f.add();
    }
    f.flush();
    f.close();
  }

  const std::string moPath = (dir / "xx/LC_MESSAGES/zlbench.mo").string();
  const auto moBytes = static_cast<double>(fs::file_size(moPath));
  const int runs = zlbench::runs();
  // ZL_BENCH_KEEP=FOLDER keeps a copy of both files there, for profiling one side alone
  // (engine_bench --once load|records|catalogue FILE).
  if (const char* keep = std::getenv("ZL_BENCH_KEEP")) {
    fs::copy_file(typPath, fs::path(keep) / "bench.typ", fs::copy_options::overwrite_existing);
    fs::copy_file(moPath, fs::path(keep) / "zlbench.mo", fs::copy_options::overwrite_existing);
  }

  // ---- LOAD against reading the catalogue, each in a new process ----
  // A program loads its translations once, as it starts, into memory it has
  // never touched; so does each side here, in a process of its own.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  auto once = [&](const char* what, const std::string& path, Once& out) {
    const std::string command = "'" + self + "' --once " + what + " '" + path + "'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    const int got = std::fscanf(p, "%lf %lld %lld %lld %lld", &out.ms, &out.peak, &out.anon, &out.file, &out.table);
    return pclose(p) == 0 && got == 5;
  };
  zlbench::Series loadMs, moMs, rawMs, loadRatio, loadPeak, loadAnon, loadFile;
  long long tableBytes = 0;
  for (int run = 0; run < runs; ++run) {
    Once mo, load, raw;
    if (!once("catalogue", moPath, mo) || !once("records", typPath, raw) || !once("load", typPath, load)) {
      std::fprintf(stderr, "a run failed\n");
      return 1;
    }
    moMs.add(mo.ms);
    rawMs.add(raw.ms);
    loadMs.add(load.ms);
    loadRatio.add(load.ms / mo.ms);
    loadPeak.add(static_cast<double>(load.peak) / 1048576.0);
    loadAnon.add(static_cast<double>(load.anon) / 1048576.0);
    loadFile.add(static_cast<double>(load.file) / 1048576.0);
    tableBytes = load.table;
  }

  // Queries: even ones hit, odd ones miss (a source that is not there).
  std::vector<std::pair<std::string, std::uint8_t>> queries;
  std::vector<std::string> gtQueries;
  queries.reserve(kLookups);
  gtQueries.reserve(kLookups);
  for (int q = 0; q < kLookups; ++q) {
    int i = static_cast<int>((static_cast<long long>(q) * 7919) % kEntries);
    std::string s = q % 2 == 0 ? source(i) : source(i) + " (missing)";
    queries.emplace_back(s, typeOf(i));
    gtQueries.push_back(typeName[typeOf(i)] + '\004' + s);
  }

  setenv("LANGUAGE", "xx", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  bindtextdomain("zlbench", dir.c_str());
  textdomain("zlbench");
  const char* first = gettext(gtQueries[0].c_str());  // opens and maps the catalogue

  zlbench::Series memMs, lookMs, gtMs, lookRatio;
  std::size_t hits = 0, gtHits = 0;
  for (int run = 0; run < runs; ++run) {
    // The engine's lookups (after a LOAD) against gettext's.
    zl::ZLTYPCT engine;
    engine.INIT(rt::OsPath(typPath), std::nullopt, zl::ZLSTRCT::FlagLoad | zl::ZLSTRCT::FlagHotKey);
    auto t1 = Clock::now();
    if (engine.translationCount() != static_cast<std::size_t>(kEntries)) {
      std::fprintf(stderr, "loaded %zu entries\n", engine.translationCount());
      return 1;
    }
    hits = 0;
    for (const auto& [s, t] : queries)
      if (engine.TRANSLATESTRING(s, t).size() != s.size()) ++hits;
    auto t2 = Clock::now();
    engine.KILL();

    // gettext on the same queries.
    auto g0 = Clock::now();
    gtHits = 0;
    for (const std::string& q : gtQueries)
      if (gettext(q.c_str()) != q.c_str()) ++gtHits;
    auto g1 = Clock::now();

    // The engine's table alone, filled from memory.
    auto a0 = Clock::now();
    {
      zl::ZLTYPCT mem;
      mem.INIT();
      for (int i = 0; i < kEntries; ++i) mem.ADDTRANSLATION(typeName[typeOf(i)], source(i), ' ', translation(i), ' ');
      mem.KILL();
    }
    auto a1 = Clock::now();

    memMs.add(ms(a1 - a0));
    lookMs.add(ms(t2 - t1));
    gtMs.add(ms(g1 - g0));
    lookRatio.add(ms(t2 - t1) / ms(g1 - g0));
  }

  const double mb = 1024.0 * 1024.0;
  std::printf("entries %d, lookups %d (engine hits %zu, gettext hits %zu, first '%s'); %d runs: median (least-most)\n",
              kEntries, kLookups, hits, gtHits, first, runs);
  std::printf(
      "load:    engine LOAD of the typed file %s ms   read the compiled catalogue whole %s ms"
      " (each in a new process)\n",
      loadMs.text().c_str(), moMs.text().c_str());
  std::printf("         reading the typed file's records alone %s ms   the table filled from memory %s ms\n",
              rawMs.text().c_str(), memMs.text().c_str());
  std::printf("load ratio engine LOAD / catalogue read %s\n", loadRatio.text("%.2f").c_str());
  std::printf("lookups: engine %s ms   gettext %s ms\n", lookMs.text().c_str(), gtMs.text().c_str());
  std::printf("lookup ratio engine/gettext %s\n", lookRatio.text("%.2f").c_str());
  std::printf("memory:  the catalogue %.1f MB   the engine's table %.1f MB, %.2f of the catalogue\n", moBytes / mb,
              static_cast<double>(tableBytes) / mb, static_cast<double>(tableBytes) / moBytes);
  std::printf(
      "         peak resident memory LOAD adds %s MB, %.2f of the catalogue (after LOAD: %s MB of the"
      " process's own memory, %s MB of mapped files)\n",
      loadPeak.text().c_str(), loadPeak.median() * mb / moBytes, loadAnon.text().c_str(), loadFile.text().c_str());
  return hits == gtHits ? 0 : 1;
}
