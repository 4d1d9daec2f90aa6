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
//
// Every name the program keeps of its folder is in the code page and lies in
// fields of a fixed width, so a folder is taken only when the code page holds
// its name and the name fits those fields: one with '?' in place of a letter,
// or cut to the field, would be another folder. A folder it cannot take is
// never used under another name: the program works in its per-user folder
// and says why (`Refused`), and WIN.INI keeps what it had.
#pragma once

#include <cstddef>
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
  std::size_t longest = 0;           // the longest folder name (code-page bytes) its fields keep; 0: no limit
};

struct WorkFolder {
  std::string folder;  // in the code page; empty when no folder could be taken
  // When a folder was passed over for a reason the person must hear (its
  // name), the folder (as the OS names it) and the reason; empty otherwise.
  std::string refusedFolder;
  std::string reason;
  // The sentence for stderr ("zlev: the folder it was started in, D, is not
  // used: REASON; it works in F") and the same for the log in the working
  // folder, which names a folder only where the code page holds its name.
  std::string sentence(const std::string& program) const;
  std::string logSentence() const;
  // The sentence for a box, in the code page as boxes take their texts: the
  // folder is named only where the code page holds its name (a name with
  // '?' in place of its letters would be another folder's).
  std::string boxSentence(const std::string& program) const;
};

// The working folder for a program started in `startDir` (the OS's name of
// the current folder); `warn` is called when the folder is wrong, and the
// start folder is then the answer when it can be taken. Does not change the
// current folder.
WorkFolder FindWorkFolder(const rt::OsPath& startDir, const WorkFolderRules& rules, const std::function<void()>& warn);

// Says what FindWorkFolder refused: on stderr, and under [Working Folder]
// "Not Used" of the error log in the working folder (the current folder
// then). Nothing when nothing was refused.
void SayRefusedWorkFolder(const WorkFolder& chosen, const std::string& program);

// The name of the current folder as the OS gives it (empty when unknown).
rt::OsPath CurrentOsFolder();

}  // namespace zledit
