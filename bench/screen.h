// What the project benchmarks share: the small sources they build from, and
// for those that time a window on a real window server, the server itself
// (an Xvfb of their own with an openbox on it, unless ZL_BENCH_DISPLAY names
// a display to use) and the xdotool steps that find a window and press keys
// in it as a person does.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace zlbench {

// Sources per run: ZL_BENCH_FILES, else `fallback`.
inline long files(long fallback) {
  const char* v = std::getenv("ZL_BENCH_FILES");
  const long n = v ? std::atol(v) : 0;
  return n > 0 ? n : fallback;
}

// One small module with three texts of its own (a window of a few controls,
// as an application's generated modules are).
inline std::string module(long n) {
  const std::string id = std::to_string(n);
  return "   MEMBER('BENCH')\r\nWindow" + id + " WINDOW('Window " + id + "'),AT(,,160,60),GRAY\r\n       BUTTON('&OK " +
         id + "'),AT(100,40,45,14),USE(?OK)\r\n       PROMPT('Name " + id +
         ":'),AT(8,8),USE(?Name:Prompt)\r\n       ENTRY(@s40),AT(50,8,100,10),USE(Name)\r\n     END\r\n";
}

// The output of `command` (its first line), empty when it failed or printed nothing.
inline std::string firstLine(const std::string& command) {
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return "";
  char buf[256] = {0};
  const bool got = std::fgets(buf, sizeof buf, p) != nullptr;
  ::pclose(p);
  std::string s = got ? buf : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// The id of the shown window whose whole title is `title`, waiting for it
// (polled every 10 ms) for at most `seconds`; empty when it did not come.
inline std::string waitWindow(const std::string& display, const std::string& title, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const std::string cmd =
      "DISPLAY=" + display + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1";
  while (std::chrono::steady_clock::now() < until) {
    const std::string id = firstLine(cmd);
    if (!id.empty()) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

inline bool key(const std::string& display, const std::string& window, const std::string& keys) {
  return std::system(("DISPLAY=" + display + " xdotool windowfocus --sync " + window + " key " + keys).c_str()) == 0;
}

// The display the benchmark works on, for as long as it lives: the one
// ZL_BENCH_DISPLAY names, else an Xvfb of its own with an openbox on it
// (without openbox, xdotool focuses the windows all the same), ended with it.
class Screen {
 public:
  Screen() {
    if (const char* given = std::getenv("ZL_BENCH_DISPLAY")) {
      display_ = given;
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) return;
    server_ = ::fork();
    if (server_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char buf[32] = {0};
    const ssize_t got = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    if (got <= 0) return;
    display_ = ":" + std::to_string(std::atoi(buf));
    // openbox runs its start-up command once it manages the screen: until
    // then a window maps without the keyboard, and the first keys are lost.
    const std::string ready = "/tmp/zl-bench-wm-ready." + std::to_string(::getpid());
    wm_ = ::fork();
    if (wm_ == 0) {
      ::setenv("DISPLAY", display_.c_str(), 1);
      std::freopen("/dev/null", "w", stderr);
      const std::string touch = "touch " + ready;
      ::execlp("openbox", "openbox", "--sm-disable", "--startup", touch.c_str(), static_cast<char*>(nullptr));
      ::_exit(0);
    }
    for (int i = 0; i < 200 && ::access(ready.c_str(), F_OK) != 0; ++i) {
      if (::waitpid(wm_, nullptr, WNOHANG) == wm_) {
        wm_ = -1;  // no openbox
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::unlink(ready.c_str());
  }
  ~Screen() {
    if (wm_ > 0) ::kill(wm_, SIGTERM), ::waitpid(wm_, nullptr, 0);
    if (server_ > 0) ::kill(server_, SIGTERM), ::waitpid(server_, nullptr, 0);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Empty when no server could be started.
  const std::string& display() const { return display_; }

 private:
  std::string display_;
  pid_t server_ = -1, wm_ = -1;
};

}  // namespace zlbench
