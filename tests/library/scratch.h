// A scratch folder for one test that is also the current folder while the
// test runs (the engines write ".\" files there); removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zltest {

class Scratch {
 public:
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zl-lib-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::current_path(cwd_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path path_, cwd_;
};

}  // namespace zltest
