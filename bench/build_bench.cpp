// The project build against the source import of the same files: many small
// sources (a window of a few controls each, as an application's generated
// modules are), built into a new language file with `zlsm build --into` and
// imported into another with `zlsm import`, the two taking turns in the same
// run, several times. The build does what the import does for each file and
// notes the file in the data folder's log, so its time should stay close to
// the import's however many files there are. Prints the medians and ranges
// of both times and of their ratio; ZL_BENCH_FILES sets the number of files
// (10,000 when not set).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/screen.h"
#include "bench/stats.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Runs `command` in `dir`; its standard output goes to `out`. The seconds it
// took, or -1 when it failed.
double timed(const fs::path& dir, const std::string& command, const fs::path& out) {
  const std::string line = "cd '" + dir.string() + "' && " + command + " > '" + out.string() + "'";
  const auto t0 = Clock::now();
  const int rc = std::system(line.c_str());
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

// The number before " entries added" in the job's summary (its last line).
long added(const fs::path& out) {
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  const std::size_t at = last.rfind(" entries added");
  if (at == std::string::npos) return -1;
  const std::size_t from = last.find_last_of(' ', at - 1);
  return std::atol(last.substr(from == std::string::npos ? 0 : from + 1, at).c_str());
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("zl_build_bench_" + std::to_string(getpid()));
  fs::create_directories(dir / "src");
  const long n = zlbench::files(10000);
  for (long i = 0; i < n; ++i) {
    std::ofstream out(dir / "src" / ("M" + std::to_string(i) + ".clw"), std::ios::binary);
    out << zlbench::module(i);
    if (!out) {
      std::fprintf(stderr, "cannot write the sources in %s\n", dir.c_str());
      return 1;
    }
  }

  const int runs = zlbench::runs();
  zlbench::Series buildSeconds, importSeconds, ratio;
  bool failed = false;
  for (int run = 0; run < runs && !failed; ++run) {
    const std::string r = std::to_string(run);
    const std::string build =
        std::string(ZLSM_BIN) + " --data data-build" + r + " build --into build" + r + ".tlf src/*.clw";
    const std::string import =
        std::string(ZLSM_BIN) + " --data data-import" + r + " import --into import" + r + ".tlf src/*.clw";
    // Taking turns: which goes first changes from run to run.
    double b = 0, i = 0;
    if (run % 2 == 0) {
      b = timed(dir, build, dir / "build.out");
      i = timed(dir, import, dir / "import.out");
    } else {
      i = timed(dir, import, dir / "import.out");
      b = timed(dir, build, dir / "build.out");
    }
    const long fromBuild = added(dir / "build.out"), fromImport = added(dir / "import.out");
    if (b < 0 || i < 0 || fromBuild != fromImport || fromBuild != 3 * n) {
      std::fprintf(stderr, "run %d failed: build %s (%ld entries), import %s (%ld entries), %ld expected\n", run,
                   b < 0 ? "failed" : "ended", fromBuild, i < 0 ? "failed" : "ended", fromImport, 3 * n);
      failed = true;
      break;
    }
    buildSeconds.add(b);
    importSeconds.add(i);
    ratio.add(b / i);
  }
  if (std::getenv("ZL_BENCH_KEEP"))
    std::printf("kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  if (failed) return 1;

  std::printf("project build: %ld small sources, %ld entries; %d runs: median (least-most)\n", n, 3 * n, runs);
  std::printf("  zlsm build --into   %s s\n", buildSeconds.text("%.2f").c_str());
  std::printf("  zlsm import         %s s\n", importSeconds.text("%.2f").c_str());
  std::printf("  ratio build/import: %s\n", ratio.text("%.2f").c_str());
  return 0;
}
