// Test helpers for vqcl: a peer that plays the IDE's DDE service on the
// local socket transport (written from the wire protocol, independently of
// the client), a temporary folder, and a runner for the built program.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch.h"

extern "C" char** environ;

namespace vqtest {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

struct TempDir : zltest::ScratchFolder {
  TempDir() : ScratchFolder("vqcl-test") {}
};

// Plays a DDE service: accepts conversations while `answering` says so and
// records each execute command; acknowledges them unless told to refuse.
class FakeIde {
 public:
  // Listens on the socket the client computes for `service` in `runtimeDir`.
  FakeIde(const fs::path& runtimeDir, const std::string& socketName) {
    ::mkdir(runtimeDir.c_str(), 0700);
    path_ = runtimeDir / socketName;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
    ::unlink(path_.c_str());
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeIde() {
    stopping_ = true;
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  bool listening() const { return fd_ >= 0; }

  std::function<bool()> answering = [] { return true; };
  std::function<void(const std::string&)> onExecute;
  std::atomic<bool> refuse{false};

  std::vector<std::string> commands() {
    std::lock_guard lk(m_);
    return commands_;
  }
  std::vector<std::string> topics() {
    std::lock_guard lk(m_);
    return topics_;
  }
  int attempts() const { return attempts_; }

 private:
  static bool readLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (::recv(fd, &c, 1, 0) == 1) {
      if (c == '\n') return true;
      line.push_back(c);
    }
    return false;
  }
  static bool readBytes(int fd, std::size_t n, std::string& out) {
    out.assign(n, '\0');
    std::size_t got = 0;
    while (got < n) {
      ssize_t r = ::recv(fd, out.data() + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }
  void serve() {
    while (!stopping_) {
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return;
      ++attempts_;
      converse(c);
      ::close(c);
    }
  }
  void converse(int c) {
    std::string line, topic;
    if (!readLine(c, line) || line.rfind("DDE 1 ", 0) != 0) return;
    if (!readBytes(c, std::stoul(line.substr(6)), topic)) return;
    if (!answering()) return;  // closing refuses the conversation
    {
      std::lock_guard lk(m_);
      topics_.push_back(topic);
    }
    ::send(c, "OK\n", 3, MSG_NOSIGNAL);
    while (readLine(c, line)) {
      if (line.rfind("EXECUTE ", 0) != 0) return;
      std::string cmd;
      if (!readBytes(c, std::stoul(line.substr(8)), cmd)) return;
      if (onExecute) onExecute(cmd);
      {
        std::lock_guard lk(m_);
        commands_.push_back(cmd);
      }
      const char* reply = refuse ? "NAK\n" : "ACK\n";
      ::send(c, reply, 4, MSG_NOSIGNAL);
    }
  }

  fs::path path_;
  int fd_ = -1;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> attempts_{0};
  std::mutex m_;
  std::vector<std::string> commands_, topics_;
};

struct RunResult {
  int status = -1;
  std::string out, err;
};

struct Running {
  pid_t pid = -1;
  fs::path out, err;
};

// Starts the built vqcl in `cwd` with the configuration and runtime folders
// given, standard input from `input` (a terminal, say) or else /dev/null;
// waitVqcl() collects its result.
inline Running startVqcl(const fs::path& cwd, const fs::path& configDir, const fs::path& runtimeDir,
                         const std::vector<std::string>& args, int input = -1,
                         const std::vector<std::string>& extraEnv = {}) {
  fs::path outFile = cwd / ".vqcl-out", errFile = cwd / ".vqcl-err";
  // Everything the child needs is prepared before fork: the test's own
  // threads may hold allocator locks at that moment.
  std::string prog = VQCL_PROGRAM;
  std::vector<std::string> argStore = args;
  std::vector<char*> argv{prog.data()};
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  // The program runs without a screen, whatever the caller's desktop (or the
  // tests' offscreen Qt) offers: its version window must not wait for a user.
  const char* const dropped[] = {"ZL_CONFIG_DIR=",   "ZL_RUNTIME_DIR=", "DISPLAY=",        "WAYLAND_DISPLAY=",
                                 "QT_QPA_PLATFORM=", "ZL_DISPLAY=",     "ZL_TEST_DISPLAY="};
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    bool drop = false;
    for (const char* d : dropped) drop = drop || v.rfind(d, 0) == 0;
    if (!drop) envStore.push_back(v);
  }
  envStore.push_back("ZL_CONFIG_DIR=" + configDir.string());
  envStore.push_back("ZL_RUNTIME_DIR=" + runtimeDir.string());
  for (const std::string& e : extraEnv) envStore.push_back(e);  // a screen, where a test gives one
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string dir = cwd.string(), outName = outFile.string(), errName = errFile.string();

  pid_t pid = ::fork();
  if (pid == 0) {
    int in = input >= 0 ? input : ::open("/dev/null", O_RDONLY);
    int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::chdir(dir.c_str()) != 0 || in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(prog.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  return {pid, outFile, errFile};
}

// The exit status, or 128 + the signal that ended it.
inline RunResult waitVqcl(const Running& running) {
  RunResult r;
  int st = 0;
  ::waitpid(running.pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
  r.out = slurp(running.out);
  r.err = slurp(running.err);
  fs::remove(running.out);
  fs::remove(running.err);
  return r;
}

inline RunResult runVqcl(const fs::path& cwd, const fs::path& configDir, const fs::path& runtimeDir,
                         const std::vector<std::string>& args) {
  return waitVqcl(startVqcl(cwd, configDir, runtimeDir, args));
}

}  // namespace vqtest
