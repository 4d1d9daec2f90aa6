// ZLSM.ini with the user's settings (settings.h).
#include "strman/util/settings.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "strman/data/globals.h"

namespace zl {

namespace {

constexpr std::string_view kName = "ZLSM.ini";

// The file an older version kept beside the program; empty when there is none.
// It is a path on disk: read as it is, never taken for a runtime name again.
rt::OsPath besideTheProgram() {
  std::string dir = rt::clip(std::string(G_PROGRAMPATH));
  if (dir.empty()) return rt::OsPath();
  if (dir.back() != '\\' && dir.back() != '/') dir += '/';
  const rt::OsPath path = rt::toOsPath(rt::FileName(dir + std::string(kName)));
  std::error_code ec;
  return std::filesystem::is_regular_file(path.fs(), ec) ? path : rt::OsPath();
}

bool present(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

}  // namespace

std::string SettingsIniFile() { return std::string(kName); }

std::string GetSetting(std::string_view section, std::string_view key, std::string_view deflt) {
  if (!present(rt::profilePath(kName))) {
    if (const rt::OsPath old = besideTheProgram(); !old.empty())
      return rt::IniFile::load(old.fs()).get(section, key, deflt);
  }
  return rt::getIni(section, key, deflt, kName);
}

bool PutSettings(const std::vector<Setting>& values) {
  const std::filesystem::path mine = rt::profilePath(kName);
  if (!present(mine)) {
    // The user's file starts as the old one beside the program, whole.
    if (const rt::OsPath old = besideTheProgram(); !old.empty()) {
      std::ifstream in(old.fs(), std::ios::binary);
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) return false;
      std::error_code ec;
      std::filesystem::create_directories(mine.parent_path(), ec);
      // Another instance may have made it meanwhile: then that one is kept.
      const rt::Replaced r = rt::replaceFile(mine.string(), content, rt::ReplaceMode::CreateOnly);
      if (!r && r.error != EEXIST) return false;
    }
  }
  return rt::editIni(kName, [&](rt::IniFile& ini) {
    for (const auto& [section, key, value] : values)
      if (!ini.set(section, key, value)) return false;
    return true;
  });
}

}  // namespace zl
