// The project build on the screen against the same build as a batch job:
// a project of many small sources kept in a data folder, built by `zlsm run
// PRO:FileListP` on a real window server (the project form answered with
// Enter, as a person confirms it; timed from that key to the box saying the
// language file is built) and by `zlsm build PROJECT` (timed whole, process
// start included), taking turns. The screen build does the batch job's work
// behind its progress windows, so its time should stay within about twice
// the batch job's. Prints the medians and ranges of both times and of their
// ratio; ZL_BENCH_FILES sets the number of files (1,500 when not set).
//
// Needs Xvfb and xdotool: it starts a server of its own (an openbox on it
// when there is one) unless ZL_BENCH_DISPLAY names one to use.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/screen.h"
#include "bench/stats.h"
#include "platform/core/paths.h"
#include "platform/files/file.h"
#include "strman/data/files.h"

namespace fs = std::filesystem;

namespace {

using zlbench::key;
using zlbench::module;
using zlbench::waitWindow;
using Clock = std::chrono::steady_clock;

// The data folder's project "Bench": `n` sources of src/, its language file
// bench.ltf emptied by each build. An error text, empty when written.
std::string makeProject(const fs::path& data, long n) {
  fs::create_directories(data / "src");
  for (long i = 0; i < n; ++i) {
    std::ofstream out(data / "src" / ("m" + std::to_string(i) + ".clw"), std::ios::binary);
    out << module(i);
    if (!out) return "cannot write the sources";
  }
  rt::File projects(zl::projectsDecl());
  projects.setName(rt::FileName((data / "PROJECTS.tps").string()));
  if (!projects.create() || !projects.open()) return "cannot make PROJECTS.tps";
  projects.clear();
  projects.setNumber("PROID", 1);
  projects.setText("PROJECT", "Bench");
  projects.setText("RESOURCEFILENAME", "bench.ltf");
  projects.setNumber("CLEARFILE", 1);
  if (!projects.add()) return "cannot add the project";
  projects.close();
  rt::File list(zl::fileListDecl());
  list.setName(rt::FileName((data / "FILELIST.tps").string()));
  if (!list.create() || !list.open() || !list.stream()) return "cannot make FILELIST.tps";
  for (long i = 0; i < n; ++i) {
    list.clear();
    list.setNumber("PROID", 1);
    list.setText("FILENAME", "src\\m" + std::to_string(i) + ".clw");
    list.setNumber("SOURCEFILE", 1);
    if (!list.add()) return "cannot add a file to the list";
  }
  if (!list.flush()) return "cannot commit the file list";
  list.close();
  return "";
}

// The screen build: seconds from Enter on the project form to the box
// that says the build is done, or -1.
double screenBuild(const fs::path& data, const std::string& display) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(data.c_str()) != 0) ::_exit(120);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    std::freopen("/dev/null", "w", stdout);
    ::execl(ZLSM_BIN, ZLSM_BIN, "--data", ".", "run", "--display=screen", "--project", "Bench", "PRO:FileListP",
            static_cast<char*>(nullptr));
    ::_exit(121);
  }
  double seconds = -1;
  const std::string form = waitWindow(display, "Changing a Projects Record", 30);
  if (!form.empty()) {
    if (key(display, form, "Return")) {
      const auto t0 = Clock::now();
      const std::string box = waitWindow(display, "Bench", 600);
      if (!box.empty()) {
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        key(display, box, "Return");
      }
    }
  }
  int status = 0;
  if (seconds < 0) ::kill(pid, SIGTERM);
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double batchBuild(const fs::path& data) {
  const std::string line = "cd '" + data.string() + "' && '" + ZLSM_BIN + "' --data . build Bench > batch.out 2>&1";
  const auto t0 = Clock::now();
  const int rc = std::system(line.c_str());
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

// The entries bench.ltf holds, or -1.
long entries(const fs::path& data) {
  rt::File f(zl::langFileDecl());
  f.setName(rt::FileName((data / "bench.ltf").string()));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return -1;
  const long n = f.records();
  f.close();
  return n;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("zl_screen_build_bench_" + std::to_string(getpid()));
  const fs::path data = dir / "data";
  const long n = zlbench::files(1500);
  if (const std::string why = makeProject(data, n); !why.empty()) {
    std::fprintf(stderr, "%s in %s\n", why.c_str(), data.c_str());
    return 1;
  }

  const zlbench::Screen screen;
  if (screen.display().empty()) {
    std::fprintf(stderr, "cannot start Xvfb\n");
    return 1;
  }
  const std::string& display = screen.display();

  const int runs = zlbench::runs();
  zlbench::Series screenSeconds, batchSeconds, ratio;
  bool failed = false;
  for (int run = 0; run < runs && !failed; ++run) {
    double s = 0, b = 0;
    long fromScreen = 0, fromBatch = 0;
    if (run % 2 == 0) {
      s = screenBuild(data, display);
      fromScreen = entries(data);
      b = batchBuild(data);
      fromBatch = entries(data);
    } else {
      b = batchBuild(data);
      fromBatch = entries(data);
      s = screenBuild(data, display);
      fromScreen = entries(data);
    }
    if (s < 0 || b < 0 || fromScreen != 3 * n || fromBatch != 3 * n) {
      std::fprintf(stderr, "run %d failed: screen %s (%ld entries), batch %s (%ld entries), %ld expected\n", run,
                   s < 0 ? "failed" : "ended", fromScreen, b < 0 ? "failed" : "ended", fromBatch, 3 * n);
      failed = true;
      break;
    }
    screenSeconds.add(s);
    batchSeconds.add(b);
    ratio.add(s / b);
  }
  if (std::getenv("ZL_BENCH_KEEP"))
    std::printf("kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  if (failed) return 1;

  std::printf("project build on the screen: %ld small sources, %ld entries; %d runs: median (least-most)\n", n, 3 * n,
              runs);
  std::printf("  on the screen (PRO:FileListP)  %s s\n", screenSeconds.text("%.2f").c_str());
  std::printf("  batch job (zlsm build)         %s s\n", batchSeconds.text("%.2f").c_str());
  std::printf("  ratio screen/batch: %s\n", ratio.text("%.2f").c_str());
  return 0;
}
