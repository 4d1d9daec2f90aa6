// ZLENVCT and ZLENVPICCT, the environment setter: sets the runtime's
// environment texts and settings (button captions, message texts, month
// names, AM/PM, case and collating tables, character set, digraphs) for the
// current language through the runtime's LOCALE, taking each value from a
// translation engine whose file holds entries named after the settings
// ("CLAMONTH" -> "Januar,Februar,..."). ZLENVPICCT takes month names and
// AM/PM from a locale and picture engine instead.
//
// The environment follows the translation file loaded in the engine at the
// time of the call, so callers run SETENV after loading a language's file.
// Nothing is undone: a setting stays in force until it is set again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/locale_picture_engine.h"
#include "library/string_engine.h"
#include "platform/os/locale.h"

namespace zl {

// FLAGS bits.
namespace envflag {
inline constexpr std::uint32_t CharSet = 0x1;           // SETENV calls SETCHARSET
inline constexpr std::uint32_t ColSeq = 0x2;            // ... SETCOLSEQ
inline constexpr std::uint32_t Digraph = 0x4;           // ... SETDIGRAPH
inline constexpr std::uint32_t AmPm = 0x8;              // ... SETAMPM
inline constexpr std::uint32_t Month = 0x10;            // ... SETMONTH
inline constexpr std::uint32_t Mon = 0x20;              // ... SETMON
inline constexpr std::uint32_t Case = 0x40;             // ... SETCASE
inline constexpr std::uint32_t Buttons = 0x80;          // ... SETBUTTONS()
inline constexpr std::uint32_t Errors = 0x100;          // ... SETERRORS(100)
inline constexpr std::uint32_t OemCharSet = 0x200;      // SETCHARSET sets "OEM"
inline constexpr std::uint32_t WindowsCharSet = 0x400;  // SETCHARSET "WINDOWS", SETCOLSEQ the GETCOLSEQ sequence
inline constexpr std::uint32_t WindowsColSeq = 0x800;   // SETCOLSEQ sets "WINDOWS"
inline constexpr std::uint32_t WindowsCase = 0x1000;    // SETCASE sets "WINDOWS"
inline constexpr std::uint32_t BuiltCase = 0x2000;      // SETCASE sets the GETCASE table
}  // namespace envflag

class ZLENVCT {
 public:
  // The built-in button list, OK Yes No Abort Retry Ignore Cancel Help.
  static constexpr std::string_view kDefaultButtons = "OK,&Yes,&No,&Abort,&Retry,&Ignore,Cancel,&Help";
  static constexpr std::size_t kButtonsWidth = 255;

  ZLSTRCT* SC = nullptr;  // the engine whose translations give the values
  std::uint32_t FLAGS = 0;
  std::string BUTTONS;  // the eight captions, comma-separated (at most 255 characters)

  virtual ~ZLENVCT() = default;

  // Binds the engine and reads the button list; nothing is set in the runtime.
  void INIT(ZLSTRCT& engine, std::uint32_t flags);
  void SETFLAGS(std::uint32_t flags) { FLAGS = flags; }

  // The setters whose FLAGS bits are set, in the order of the bits.
  virtual void SETENV();
  virtual void SETCHARSET();
  virtual void SETCOLSEQ();
  // The collating sequence of the ANSI code page under the collation of the
  // language (see collationLcid): a blank, then the characters 21h..FFh in
  // that order, characters that sort alike in code order; 224 characters,
  // returned without trailing blanks.
  virtual std::string GETCOLSEQ();
  virtual void SETDIGRAPH();
  virtual void SETAMPM();
  virtual void SETMONTH();
  virtual void SETMON();
  virtual void SETCASE();
  // "UPPER,lower": the lower-case letters 20h..FFh of the code page (at most
  // 65) and, at the same places, their capitals.
  virtual std::string GETCASE();
  // Button 1 OK, 2 Yes, 4 No, 8 Abort, 16 Retry, 32 Ignore, 64 Cancel,
  // 128 Help gets the caption; another code, or a caption holding ',',
  // changes nothing.
  virtual void SETBUTTON(short button, std::string_view text);
  // Refreshes BUTTONS from the engine and sets it.
  virtual void SETBUTTONS();
  // Sets the list given; BUTTONS stays as it is.
  virtual void SETBUTTONS(std::string_view list);
  // The message texts CLAMSG1 .. CLAMSG<count> that the engine translates.
  virtual void SETERRORS(short count);
  // With a value: sets that one setting. Without: reads the environment
  // file named (lines "SETTING=value") and sets each setting it holds.
  virtual void LOCALE(std::string_view setting, std::optional<std::string_view> value = std::nullopt);

 protected:
  // The language whose collation orders the sequence: the process locale.
  virtual rt::LCID collationLcid();
  // The translated setting: set only when the engine has an entry for it.
  void setTranslated(std::string_view name);
  std::string translate(std::string_view text);
  void readButtons();
};

class ZLENVPICCT : public ZLENVCT {
 public:
  ZLPICCT* PC = nullptr;  // month names and AM/PM come from here (not owned)

  using ZLENVCT::INIT;
  void INIT(ZLSTRCT& engine, std::uint32_t flags, ZLPICCT& pictures);

  void SETAMPM() override;
  void SETMONTH() override;
  void SETMON() override;

 protected:
  // The picture engine's locale.
  rt::LCID collationLcid() override;
};

// The collating sequence of the active ANSI code page under the collation of
// an LCID's language (an unknown LCID: the root collation), as GETCOLSEQ
// builds it, before clipping.
std::string collatingSequence(rt::LCID lcid);

// Reads an environment file and sets each setting it names; false when the
// file cannot be read. The name as a 4GL program holds it (code page), or
// as the OS gives it (UTF-8).
bool loadEnvironmentFile(const rt::FileName& name);
bool loadEnvironmentFile(const rt::OsPath& name);

}  // namespace zl
