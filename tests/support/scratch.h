// A scratch folder for one test: made fresh in /tmp, removed with everything
// in it afterwards. On request it is also the
// current folder or the configuration folder (ZL_CONFIG_DIR) while the test
// runs, and it puts back every environment variable the test changed through
// it. Tests of every layer use this one class.
//
// The folder is made in /tmp itself, not under TMPDIR: its name is then
// "/tmp/<prefix>-XXXXXX" wherever the test runs, and the names a test builds
// under it have the length the test meant (the 64-character name fields of
// the records, the runtime's 255, a data path's 52) even where TMPDIR lies
// deep, as a CI runner's work folder or a home on a network share does, and
// hold no character the code page must convert. TMPDIR itself is left to the
// programs the tests start, which must work under any.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace zltest {

class ScratchFolder {
 public:
  // `prefix` names the folder, so a leftover shows which tests made it.
  explicit ScratchFolder(const std::string& prefix = "zl") {
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
    cwd_ = std::filesystem::current_path();
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::current_path(cwd_, ec);
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    if (path_.empty()) return;
    // A test may have taken the rights away to provoke a failure.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when the folder could not be made.
  const std::filesystem::path& path() const { return path_; }
  bool ok() const { return !path_.empty(); }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  // Makes `sub` (or the folder itself) the current folder until the end.
  void enter(const std::string& sub = {}) {
    const std::filesystem::path p = sub.empty() ? path_ : path_ / sub;
    std::filesystem::create_directories(p);
    std::filesystem::current_path(p);
  }
  // Points ZL_CONFIG_DIR at `sub` (or the folder itself) until the end.
  std::filesystem::path useAsConfig(const std::string& sub = "config") {
    const std::filesystem::path p = sub.empty() ? path_ : path_ / sub;
    std::filesystem::create_directories(p);
    setEnv("ZL_CONFIG_DIR", p.c_str());
    return p;
  }
  // Sets (or with nullptr unsets) an environment variable until the end.
  void setEnv(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

  // Writes `text` to `name` in the folder; true when all of it was written.
  bool write(const std::string& name, const std::string& text) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
  }
  // The whole file as bytes ("" when it cannot be read).
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_, cwd_;
  std::map<std::string, std::optional<std::string>> saved_;
};

// A scratch folder that is also the current folder while the test runs: for
// code that writes its ".\" files there (engines, procedures, the host).
class WorkFolder : public ScratchFolder {
 public:
  explicit WorkFolder(const std::string& prefix = "zl") : ScratchFolder(prefix) { enter(); }
};

}  // namespace zltest
