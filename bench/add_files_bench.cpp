// Adding a folder's files to a project's file list on the screen (the file
// list's "Add Files", Mark All, Update File List) against the batch build of
// the same files (`zlsm build PROJECT`), taking turns. The adding only
// writes one row per file, so it should take a small part of the build's
// time; it once took a minute for 1,500 files (25 rows a one-second tick),
// where the build took seconds. Prints the medians and ranges of both times
// and of their ratio; ZL_BENCH_FILES sets the number of files (1,500 when
// not set).
//
// Driven with xdotool on a real window server: it starts an Xvfb of its own
// (an openbox on it when there is one) unless ZL_BENCH_DISPLAY names one to
// use. The adding is timed from the key that starts it until the file list
// holds every file (read as another program reads it, as of its last commit).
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

// The data folder's project "Bench": `n` sources in src/, its language file
// src/bench.ltf (so that Add Files opens on src/), cleared by each build.
// An error text, empty when written.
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
  projects.setText("RESOURCEFILENAME", "src/bench.ltf");
  projects.setNumber("CLEARFILE", 1);
  if (!projects.add()) return "cannot add the project";
  projects.close();
  return "";
}

// An empty file list: every run adds the files anew.
bool emptyFileList(const fs::path& data) {
  rt::File list(zl::fileListDecl());
  list.setName(rt::FileName((data / "FILELIST.tps").string()));
  return list.create();
}

// The rows of the file list as of its last commit, or -1.
long listed(const fs::path& data) {
  rt::File f(zl::fileListDecl());
  f.setName(rt::FileName((data / "FILELIST.tps").string()));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return -1;
  const long n = f.records();
  f.close();
  return n;
}

// Add Files on the screen: seconds from the key that starts the adding
// until the file list holds `n` rows, or -1.
double screenAdd(const fs::path& data, const std::string& display, long n) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(data.c_str()) != 0) ::_exit(120);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);  // it is ended with SIGTERM, and says so
    ::execl(ZLSM_BIN, ZLSM_BIN, "--data", ".", "run", "--display=screen", "--project", "Bench", "FileListB",
            static_cast<char*>(nullptr));
    ::_exit(121);
  }
  double seconds = -1;
  const std::string list = waitWindow(display, "File List", 30);
  // The list has the keyboard; "Add Files" is the next control.
  if (!list.empty() && key(display, list, "Tab space")) {
    const std::string add = waitWindow(display, "Select Files to Parse", 30);
    // The listing is made before the window opens.
    // "&Unmark All" and "&Update File List" share Alt+U: the first Alt+U
    // goes to the one, the second to the other, and space presses it. Each
    // key is given its moment, as a person's are.
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    if (!add.empty() && key(display, add, "alt+a") && (pause(), key(display, add, "alt+u")) &&
        (pause(), key(display, add, "alt+u"))) {
      pause();
      const auto t0 = Clock::now();
      if (key(display, add, "space")) {
        const auto until = t0 + std::chrono::seconds(600);
        while (Clock::now() < until && listed(data) < n) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (listed(data) == n) seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      }
    }
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  return seconds;
}

double batchBuild(const fs::path& data) {
  const std::string line = "cd '" + data.string() + "' && '" + ZLSM_BIN + "' --data . build Bench > batch.out 2>&1";
  const auto t0 = Clock::now();
  const int rc = std::system(line.c_str());
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("zl_add_files_bench_" + std::to_string(getpid()));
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
  zlbench::Series addSeconds, buildSeconds, ratio;
  bool failed = false;
  for (int run = 0; run < runs && !failed; ++run) {
    // The build needs the file list the adding makes: each run adds anew,
    // and the build of the first run comes after its adding.
    if (!emptyFileList(data)) {
      std::fprintf(stderr, "cannot empty the file list\n");
      failed = true;
      break;
    }
    const double a = screenAdd(data, display, n);
    const double b = a < 0 ? -1 : batchBuild(data);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "run %d failed: adding %s (%ld of %ld rows), build %s\n", run, a < 0 ? "failed" : "ended",
                   listed(data), n, b < 0 ? "failed" : "ended");
      failed = true;
      break;
    }
    addSeconds.add(a);
    buildSeconds.add(b);
    ratio.add(a / b);
  }
  if (std::getenv("ZL_BENCH_KEEP"))
    std::printf("kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  if (failed) return 1;

  std::printf("adding files from a folder on the screen: %ld small sources; %d runs: median (least-most)\n", n, runs);
  std::printf("  Add Files, Update File List (GetFromDirectory)  %s s\n", addSeconds.text("%.2f").c_str());
  std::printf("  batch build of the same files (zlsm build)      %s s\n", buildSeconds.text("%.2f").c_str());
  std::printf("  ratio adding/build: %s\n", ratio.text("%.2f").c_str());
  return 0;
}
