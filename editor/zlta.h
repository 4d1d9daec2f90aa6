// The translation editor zlta: its program-wide objects and globals, the
// settings file zlta.INI, the program's start and end and the restart loop
// that builds the frame again after the interface language changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/common/programs.h"
#include "library/adapters.h"
#include "library/environment_setter.h"
#include "library/language_chooser.h"
#include "library/locale_picture_engine.h"
#include "library/picture_aware_engines.h"
#include "platform/classlib/fuzzy.h"
#include "platform/classlib/iniclass.h"
#include "platform/files/file.h"

namespace zlta {

constexpr const char* kIniFile = "zlta.INI";
constexpr const char* kWinIniSection = "VQ Lintara V5";
constexpr const char* kWinIniKey = "ZLTA5";
// The longest working folder: the interface language file's name in it
// ("/en_ZLTA.ltf") must fit its 255-byte setting whole.
constexpr std::size_t kLongestWorkFolder = 255 - 12;

// The font for replacement texts, chosen on the setup window.
struct RepFontGroup {
  std::uint8_t Flag = 0;
  std::string typeface;  // STRING(120)
  std::uint8_t size = 0;
  std::int32_t color = 0;
  std::uint32_t style = 0;
  std::int32_t charset = 0;
};

// ---- globals, shared by every thread of the program ----
struct Globals {
  std::string WORKDIR;
  bool NOWORKDIR = false;  // no folder could be taken under its own name: the program ends
  std::string USERLANGUAGE = "enu";
  std::string SLANGUAGE = "enu";
  std::string LFEXT = "tps";
  std::string VQTALF;
  std::uint32_t LOCALE = 0;
  std::string DICTFILE;
  std::string TYPFILE;
  std::string STRFILE;
  std::string LASTFILE;
  std::uint8_t LASTTYPE = 0;
  std::string SOURCEFILE;
  std::uint8_t RESTART = 1;
  RepFontGroup RepFont;
  long LOADED = 0;
  long CHANGED = 0;
  long EDITLANGOPEN = 0;
  long EDITDICTOPEN = 0;
  long DICTASSIGNED = 0;
  // The frame's command number of ?EDITLANGFILE, posted by the language-file open.
  int EDITLANGFILEFEQ = 0;
};
// The one set of globals (its fields keep their addresses for the whole run).
Globals& G();

// Puts every global back to its value at program start.
void ResetGlobals();

// ---- program-wide objects ----
struct Program {
  zl::VQTYPPICERRORCLASS errors;
  cl::INIClass ini;
  cl::FuzzyClass fuzzy;
  zl::ZLTYPPICCT engine;
  zl::ZLPICCT pictures;
  zl::VQTYPPICTRANSLATORCLASS translator;
  zl::ZLENVPICCT environment;
  zl::ZLINITPICCT chooser;
  rt::File dictionary;  // DCT, NAME G:DICTFILE, OWNER the dictionary password
  Program();
};
Program& program();

// ---- the desktop's drag-full-windows setting ----
// Linux desktops have no such switch to borrow: the default does nothing and
// reports the setting off, so the program neither changes nor restores it.
struct DesktopSettings {
  virtual ~DesktopSettings() = default;
  virtual long dragFullWindows() { return 0; }
  virtual void setDragFullWindows(long /*on*/) {}
};
void setDesktopSettings(std::shared_ptr<DesktopSettings> d);  // nullptr: the no-op default

// ---- settings ----
void LoadSettings();
void SaveSettings();

// ---- start and end ----
// Runs the frame as long as something set G().RESTART during its run.
void RestartLoop();
// The whole program: start-up, the restart loop, shut-down.
int RunZlta();
// The shut-down steps (dictionary closed, desktop setting restored, managers
// and the engine released); runs once, also when a HALT ends the program.
void ShutDown();

// Runs `step`, which opens the program's own translation through the typed
// engine (its start, its release), keeping zlta's error log (the engine's
// file open log, in the current folder, which is then the working folder) to
// real errors: an open that succeeded (the file opened, or made afresh)
// leaves the log as it was, and makes none where there was none.
void KeepingOpenLogToErrors(const std::function<void()>& step);

// The frame procedure (startup.cpp).
void StartUp();

}  // namespace zlta
