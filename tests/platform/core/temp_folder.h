// A scratch folder for one test, removed afterwards; also restores the
// current folder and the environment variables a test changes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

namespace testutil {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zl-core-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
    cwd_ = std::filesystem::current_path();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::current_path(cwd_, ec);
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

  // Sets (or with nullptr unsets) an environment variable until destruction.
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

 private:
  std::filesystem::path path_;
  std::filesystem::path cwd_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace testutil
