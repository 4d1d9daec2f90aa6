// A scratch folder for one test: the current folder while the test runs and
// the configuration folder (zlta.INI, WIN.INI); both restored afterwards. It
// also puts the editor's globals and frame procedures back to their start.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/startup.h"
#include "editor/zlta.h"

namespace zltatest {

class Scratch {
 public:
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zlta-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
    std::filesystem::create_directory(path_ / "config");
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    if (const char* c = std::getenv("ZL_CONFIG_DIR")) oldConfig_ = c;
    ::setenv("ZL_CONFIG_DIR", (path_ / "config").c_str(), 1);
    zlta::ResetGlobals();
    zlta::Procedures() = zlta::FrameProcedures{};
    zlta::setDesktopSettings(nullptr);
  }
  ~Scratch() {
    zlta::Procedures() = zlta::FrameProcedures{};
    zlta::setDesktopSettings(nullptr);
    zlta::ResetGlobals();
    std::error_code ec;
    std::filesystem::current_path(cwd_, ec);
    ::setenv("ZL_CONFIG_DIR", oldConfig_.c_str(), 1);
    std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }
  std::string configFile(const std::string& name) const { return (path_ / "config" / name).string(); }

 private:
  std::filesystem::path path_, cwd_;
  std::string oldConfig_;
};

}  // namespace zltatest
