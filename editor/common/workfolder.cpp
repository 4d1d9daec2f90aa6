// The working folder of zlta and zlev (see workfolder.h).
#include "editor/common/workfolder.h"

#include <cstdlib>

#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace zledit {

namespace fs = std::filesystem;

fs::path DefaultWorkFolder(const std::string& program) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "zl" / program;
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "zl" / program;
  return fs::path(".local") / "share" / "zl" / program;
}

std::string FindWorkFolder(const rt::FileName& currentDir, const WorkFolderRules& rules,
                           const std::function<void()>& warn) {
  const std::string dir = rt::clip(currentDir.ansi());
  const fs::path here = rt::toOsPath(rt::FileName(dir)).fs();
  std::error_code ec;
  const bool ownFolder = rt::exists(dir + "/" + rules.exeName) || fs::is_regular_file(here / rules.program, ec) ||
                         (!rules.programDir.empty() && fs::equivalent(here, rules.programDir, ec));
  if (ownFolder) {
    rt::putIni("VQ Lintara V5", rules.winIniKey, dir, "WIN.INI");
    return dir;
  }
  auto wrong = [&] {
    if (warn) warn();
    return dir;
  };
  const std::string kept = rt::clip(rt::getIni("VQ Lintara V5", rules.winIniKey, "", "WIN.INI"));
  if (!kept.empty()) return fs::is_directory(rt::toOsPath(rt::FileName(kept)).fs(), ec) ? kept : wrong();
  // Nothing kept: the program's own per-user folder. Its name must survive
  // the code page, or the program would look for its files elsewhere.
  const fs::path own = fs::absolute(DefaultWorkFolder(rules.program), ec);
  if (ec) return wrong();
  rt::FileName name;
  if (!rt::fileNameOf(rt::OsPath(own), name)) return wrong();
  fs::create_directories(own, ec);
  return !ec && fs::is_directory(own, ec) ? name.ansi() : wrong();
}

}  // namespace zledit
