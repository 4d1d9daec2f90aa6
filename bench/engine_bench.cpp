// Typed translation engine against GNU gettext on the same pairs: load
// 100,000 typed entries, then 1,000,000 lookups (half hits, half misses),
// and the same lookups through gettext() on a catalogue that msgfmt compiled
// from those pairs (entry type as message context). Prints both times and
// their ratios.
#include <libintl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

}  // namespace

int main() {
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
  std::string cmd = "msgfmt -o '" + (dir / "xx/LC_MESSAGES/zlbench.mo").string() + "' '" + (dir / "bench.po").string() + "'";
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "msgfmt failed\n");
    return 1;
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

  // The same pairs as a typed translation file.
  std::string typPath = (dir / "bench.typ").string();
  {
    rt::File f(zl::typedFileDecl());
    f.setName(typPath);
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

  // Reading the file's records alone, for scale.
  auto f0 = Clock::now();
  long rawRecords = 0;
  {
    rt::File f(zl::typedFileDecl());
    f.setName(typPath);
    f.open(0x40);
    f.set();
    while (f.next()) ++rawRecords;
    f.close();
  }
  auto f1 = Clock::now();

  // ---- engine: LOAD from the file (behind its progress window), then lookups ----
  auto t0 = Clock::now();
  zl::ZLTYPCT engine;
  engine.INIT(typPath, std::nullopt, zl::ZLSTRCT::FlagLoad | zl::ZLSTRCT::FlagHotKey);
  auto t1 = Clock::now();
  if (engine.translationCount() != static_cast<std::size_t>(kEntries)) {
    std::fprintf(stderr, "loaded %zu entries\n", engine.translationCount());
    return 1;
  }
  std::size_t hits = 0;
  for (const auto& [s, t] : queries)
    if (engine.TRANSLATESTRING(s, t).size() != s.size()) ++hits;
  auto t2 = Clock::now();

  // ---- gettext ----
  setenv("LANGUAGE", "xx", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  auto g0 = Clock::now();
  bindtextdomain("zlbench", dir.c_str());
  textdomain("zlbench");
  const char* first = gettext(gtQueries[0].c_str());  // opens and maps the catalogue
  auto g1 = Clock::now();
  std::size_t gtHits = 0;
  for (const std::string& q : gtQueries)
    if (gettext(q.c_str()) != q.c_str()) ++gtHits;
  auto g2 = Clock::now();

  // Reading the compiled catalogue whole, for scale.
  auto r0 = Clock::now();
  {
    std::ifstream mo(dir / "xx/LC_MESSAGES/zlbench.mo", std::ios::binary);
    std::string all(fs::file_size(dir / "xx/LC_MESSAGES/zlbench.mo"), '\0');
    mo.read(all.data(), static_cast<std::streamsize>(all.size()));
    if (all.empty()) std::fprintf(stderr, "empty catalogue\n");
  }
  auto r1 = Clock::now();

  // The engine's table alone, filled from memory.
  auto a0 = Clock::now();
  {
    zl::ZLTYPCT mem;
    mem.INIT();
    for (int i = 0; i < kEntries; ++i) mem.ADDTRANSLATION(typeName[typeOf(i)], source(i), ' ', translation(i), ' ');
  }
  auto a1 = Clock::now();

  std::printf("entries %d, lookups %d (engine hits %zu, gettext hits %zu, first '%s')\n", kEntries, kLookups, hits,
              gtHits, first);
  std::printf("load:    engine LOAD of the typed file %.1f ms (table from memory %.1f ms)   gettext open+first lookup %.1f ms"
              "   read .mo whole %.1f ms\n",
              ms(t1 - t0), ms(a1 - a0), ms(g1 - g0), ms(r1 - r0));
  std::printf("         reading the %ld records of the typed file alone %.1f ms\n", rawRecords, ms(f1 - f0));
  std::printf("lookups: engine %.1f ms   gettext %.1f ms   ratio engine/gettext %.2f\n", ms(t2 - t1), ms(g2 - g1),
              ms(t2 - t1) / ms(g2 - g1));
  std::printf("load ratio engine/gettext-open %.2f   engine/read-.mo %.2f\n", ms(t1 - t0) / ms(g1 - g0),
              ms(t1 - t0) / ms(r1 - r0));
  engine.KILL();
  return hits == gtHits ? 0 : 1;
}
