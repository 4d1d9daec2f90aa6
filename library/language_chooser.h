// ZLINITPICCT, the start-up language chooser: a translated application lists
// its interface languages (each with its translation file, icon, locale and
// fonts); the chooser shows them in a small window, or takes the language
// saved as default without asking, then loads the chosen file into a string
// engine, applies the language's fonts and switches a locale and picture
// engine to its locale. The choice can be kept as the default in section
// "ZLInit" of an INI file the caller names ("Language", "DefaultOn").
//
// Use: INIT, add the languages to STRQ, RUN once, KILL. The engine keeps its
// own copy of the chosen file's name, so it may outlive the chooser.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "library/font_group.h"
#include "library/locale_picture_engine.h"
#include "library/string_engine.h"
#include "platform/core/queue.h"
#include "platform/ui/window.h"

namespace zl {

// One language of the chooser.
struct ZLINITLANGUAGE {
  std::string LANGUAGE;        // STRING(120): shown in the list, saved as the default
  std::int32_t ICONNO = 0;     // the record's icon in the list (set by RUN)
  std::string FILE;            // STRING(255): full path of the translation file
  std::string ICON;            // STRING(255): icon shown beside the name
  std::string SOURCELANG;      // STRING(3): kept for the caller
  std::string TARGETLANG;      // STRING(3): kept for the caller
  std::uint32_t LOCALEID = 0;  // Windows LCID of the language
  VQFONTGT FONTG;              // used only when its FLAG is set
};

// The language queue with its record buffer: the current language.
class ZLINITQUEUE : public rt::Queue<ZLINITLANGUAGE> {
 public:
  ZLINITLANGUAGE buffer;
};

class ZLINITPICCT {
 public:
  static constexpr std::size_t LanguageWidth = 120, IniFileWidth = 255, FileWidth = 255;

  ZLSTRCT* ZLTRN = nullptr;                                 // receives the translation file
  std::unique_ptr<ZLINITQUEUE> STRQ;                        // created by INIT, filled by the caller
  std::int32_t LISTFEQ = 0, SELECTFEQ = 0, DEFAULTFEQ = 0;  // set by RUN
  std::uint8_t SELECTIONMADE = 0;                           // the user picked a language
  VQFONTGT FONTG;                                           // not used by the operations
  std::uint8_t DEFAULTCK = 0;                               // keep the selection as the default (the check box)
  std::string INIFILE;                                      // blank: no default handling
  ZLPICCT* ZLPIC = nullptr;                                 // switched to the chosen locale

  ZLINITPICCT() = default;
  ZLINITPICCT(const ZLINITPICCT&) = delete;
  ZLINITPICCT& operator=(const ZLINITPICCT&) = delete;
  virtual ~ZLINITPICCT() = default;

  // ---- virtual operations, in the class's slot order ----
  // EVENT:CloseWindow: applies the choice (TAKECOMPLETED) when one was made,
  // else 2 (ends the loop); 0 for every other event.
  virtual std::uint8_t TAKEEVENT();
  // A double-click on the list or the OK button: the highlighted language
  // becomes current and the window is closed. Returns 0.
  virtual std::uint8_t TAKEFIELDEVENT();
  // Applies the current language: file, fonts, default, locale. Returns 0.
  virtual std::uint8_t TAKECOMPLETED();
  virtual void SAVEDEFAULT();
  virtual void LOADDEFAULT();
  virtual void RESETDEFAULT();

  // The INI file of the default: a name as a 4GL program holds it (code
  // page), or one as the OS gives it (UTF-8), turned into the code page's
  // once, here; the second is refused (false, the chooser not set up, the
  // runtime's error "Invalid Filename") when the code page cannot hold it or
  // it is longer than INIFILE.
  void INIT(ZLSTRCT& engine, ZLPICCT& pictures, const std::optional<rt::FileName>& iniFile = std::nullopt);
  bool INIT(ZLSTRCT& engine, ZLPICCT& pictures, const rt::OsPath& iniFile);
  // Adds `row` to STRQ (and its buffer) with its translation file named as
  // the OS gives it (empty: a language without a file, the source's own):
  // the FILE field gets the code page's name. Refused (false, nothing added,
  // the runtime's error "Invalid Filename") when the code page cannot hold
  // the name or it is longer than FILE: the engine would load another file,
  // or none, and the user would see the source's texts without a word.
  bool ADDLANGUAGE(ZLINITLANGUAGE row, const rt::OsPath& file);
  // 0 when the user picked a language in the window; 2 otherwise (no
  // languages, the window closed without a choice, or the saved default
  // applied without showing the window).
  std::uint8_t RUN();
  void KILL();

 protected:
  rt::Window* window_ = nullptr;  // the chooser's window while RUN shows it
};

}  // namespace zl
