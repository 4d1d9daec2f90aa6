// The working folder of zlta and zlev: where each keeps its own files (its
// translation of itself, its error log, its data files) and the folder its
// file dialogs start in.
//
// A folder that holds the program ("ZLTA.EXE" or "zlta") is its working
// folder and is kept in WIN.INI. Started anywhere else the program works in
// the folder kept there; with none kept, in its own per-user folder
// (`DefaultWorkFolder`), so it never fills the folder it was started in. A
// kept folder that is gone (or a per-user folder that cannot be made) is a
// wrong folder: the user is told, and the program goes on in the folder it
// was started in.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/paths.h"

namespace zledit {

// $XDG_DATA_HOME/zl/<program>, else $HOME/.local/share/zl/<program>.
std::filesystem::path DefaultWorkFolder(const std::string& program);

struct WorkFolderRules {
  std::string program;               // "zlta": its per-user folder and its executable's name
  std::string exeName;               // "ZLTA.EXE": the sign of its folder
  std::string winIniKey;             // "ZLTA5" in WIN.INI [VQ Lintara V5]
  std::filesystem::path programDir;  // the running executable's folder (its own folder too); may be empty
};

// The working folder (in the ANSI code page) for a program started in
// `currentDir`; `warn` is called when the folder is wrong, and the current
// folder is then the answer. Does not change the current folder.
// `currentDir` is the code page's name (rt::currentPath()), never the OS's.
std::string FindWorkFolder(const rt::FileName& currentDir, const WorkFolderRules& rules,
                           const std::function<void()>& warn);

}  // namespace zledit
