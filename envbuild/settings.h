// The environment builder's settings: the globals read from zlev.INI
// (section "Setup"), the program folder kept in WIN.INI, and the data path
// record (CTL) that names the folder of the environment data files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/common/workfolder.h"
#include "platform/classlib/iniclass.h"
#include "platform/files/file.h"

namespace zlev {

inline constexpr const char* kIniFile = "zlev.INI";

struct Globals {
  std::string WORKDIR;               // the program's folder
  std::string USERLANGUAGE = "enu";  // enu, eng, fra, deu or OTH
  std::uint32_t LOCALE = 0;          // interface LCID
  int HOTKEYS = 1;
  std::string LTFEXT = "Typ";
  std::string ZLSMLF;           // interface language file
  std::string DICTFILE;         // translation dictionary
  std::string TRANSLATIONFILE;  // set only by the setup window
  bool RESTART = false;
  bool SETUPLOADED = false;
  std::string PATHTOFILES;  // the data path (CTL)
  std::string ENVNAME, CODESNAME, TEXTFILENAME, ERRORSNAME;
};
Globals& G();

// The program's INI manager on zlev.INI: window positions by procedure name.
cl::INIClass& ProgramIni();

// Reads the settings (defaults for missing keys) and sets the file names.
void LoadSetup();
// Writes the settings; the interface language decides the language file and locale.
void SaveSetup();

// The working folder: `currentDir` when the program lies there (it is then
// kept in WIN.INI [VQ Lintara V5] ZLEV5), else the folder kept in WIN.INI,
// else the per-user folder of editor/common/workfolder.h; when the kept
// folder is gone (or that one cannot be made), `warn` is told and the
// current folder is used.
// The folder is taken only when the code page holds its name and it fits
// the data path record (kDataPathWidth): else the per-user folder, and
// the result says which folder was passed over and why.
zledit::WorkFolder FindWorkDir(const rt::OsPath& currentDir,
                               const std::function<void(const std::string& text, const std::string& caption)>& warn);

// The width of the data path record's folder (CTL:PATHTOFILES).
inline constexpr std::size_t kDataPathWidth = 52;

// The data path record: one CTL record whose path is the program folder when
// it has none, kept without a trailing backslash; then LoadSetup. `ctl` is
// opened (and created when missing) and closed again. False when the record
// cannot be read or written, or when the program folder is longer than the
// record keeps (it is never cut to another folder's name).
bool LoadControlRecord(rt::File& ctl);

}  // namespace zlev
