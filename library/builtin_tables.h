// The engines' built-in byte tables (which control properties are translated,
// which properties CREATETEXT copies, which entry type a control's text or a
// property has, and the entry types themselves), with the loaders that read
// them, and the entry-type and hot-key rules of the typed engine.
//
// The tables are kept as the little-endian byte strings the engines' LOAD...
// operations take, so a caller may also hand an engine a table of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/props.h"

namespace zl {

// The runtime's control types, window types and property numbers
// (platform/ui/props.h), under the upper-case control names the engines'
// tables are written with. The numbers are the runtime's own, never copies.
namespace ctl {
inline constexpr int STRINGUSE = rt::ctl::SString, STRING = rt::ctl::String, REGION = rt::ctl::Region,
                     ENTRY = rt::ctl::Entry, BUTTON = rt::ctl::Button, PROMPT = rt::ctl::Prompt,
                     OPTION = rt::ctl::Option, CHECK = rt::ctl::Check, GROUP = rt::ctl::Group, LIST = rt::ctl::List,
                     COMBO = rt::ctl::Combo, SPIN = rt::ctl::Spin, TEXT = rt::ctl::Text, MENU = rt::ctl::Menu,
                     ITEM = rt::ctl::Item, RADIO = rt::ctl::Radio, APPLICATION = rt::win::Application,
                     WINDOW = rt::win::Window, REPORT = rt::win::Report, DROPCOMBO = rt::ctl::DropCombo,
                     TAB = rt::ctl::Tab;
}
namespace prop = rt::prop;

// ---- built-in tables ------------------------------------------------------

// 45 entries of (control type USHORT, property USHORT).
extern const std::array<unsigned char, 180> kControlTable;
// 30 property numbers (LONG) copied by CREATETEXT.
extern const std::array<unsigned char, 120> kTextPropTable;
// 15 entries of (control type USHORT, entry type BYTE): the entry type of a
// control's PROP:Text.
extern const std::array<unsigned char, 45> kTextTypeTable;
// 4 entries of (property USHORT, entry type BYTE).
extern const std::array<unsigned char, 12> kPropTypeTable;
// 10 entries of (name STRING(8), number BYTE, hot-key flag BYTE).
extern const std::array<unsigned char, 100> kTypeTable;

inline std::string_view bytes(const auto& table) { return {reinterpret_cast<const char*>(table.data()), table.size()}; }

// ---- loaders: whole entries only; a trailing partial entry is ignored -----

struct ControlProp {
  std::uint16_t type, property;
};
struct TypeMapEntry {
  std::uint16_t key;  // control type or property
  std::uint8_t type;  // entry type
};
struct EntryTypeRow {
  std::string name;  // 8 characters, blank-padded
  std::uint8_t number = 0;
  std::uint8_t hotKey = 0;
};

std::vector<ControlProp> parseControlTable(std::string_view table);
std::vector<std::int32_t> parseLongTable(std::string_view table);
std::vector<TypeMapEntry> parseTypeMapTable(std::string_view table);
std::vector<EntryTypeRow> parseTypeTable(std::string_view table);

// ---- entry types ------------------------------------------------------------

enum EntryType : std::uint8_t {
  TypeString = 1,
  TypeText,
  TypeMessage,
  TypeToolTip,
  TypeMenu,
  TypeMenuItem,
  TypeWinTitle,
  TypeHelpItem,
  TypeLBoxFmt,
  TypePicture
};

// ---- hot keys -------------------------------------------------------------

// GETHOTKEY: takes the first '&' out of text when it marks a hot key (not the
// last character, not the start of the first "& "); hotKey gets the letter
// after it (a blank when there is none). 1 when a hot key was split off.
std::uint8_t splitHotKey(std::string& text, char& hotKey);

// ADDHOTKEY: puts '&' before the first occurrence (either case) of hotKey.
// text is a fixed-width field: its size is its declared length, and the
// marker only goes in when the clipped text leaves room for one more
// character (the size stays the same). 0 when the marker went in, else 1.
std::uint8_t restoreHotKey(std::string& text, char hotKey);

}  // namespace zl
