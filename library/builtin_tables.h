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

namespace zl {

// Runtime control types, window types and property numbers the engines use.
namespace ctl {
inline constexpr int STRINGUSE = 1, STRING = 2, REGION = 4, ENTRY = 8, BUTTON = 9, PROMPT = 10, OPTION = 11,
                     CHECK = 12, GROUP = 13, LIST = 14, COMBO = 15, SPIN = 16, TEXT = 17, MENU = 19, ITEM = 20,
                     RADIO = 21, APPLICATION = 24, WINDOW = 25, REPORT = 26, DROPCOMBO = 34, TAB = 38;
}
namespace prop {
inline constexpr int Text = 0x7C00, Type = 0x7C01, Xpos = 0x7C02, Ypos = 0x7C03, Width = 0x7C04, Height = 0x7C05,
                     Center = 0x7C06, Left = 0x7C08, Right = 0x7C0C, FontName = 0x7C10, FontSize = 0x7C11,
                     FontColor = 0x7C12, FontStyle = 0x7C13, Ins = 0x7C57, Ovr = 0x7C58, Cap = 0x7C5A,
                     Cursor = 0x7C5D, From = 0x7C62, Hide = 0x7C65, Hlp = 0x7C66, Key = 0x7C6B, Msg = 0x7C73,
                     ReadOnly = 0x7C7B, Req = 0x7C7C, Skip = 0x7C81, Format = 0x7C85, Trn = 0x7C88, Upr = 0x7C89,
                     Follows = 0x7C99, Tip = 0x7CA0, Filter = 0x7CB8, Create = 0x7CC6, Color = 0x7CFA,
                     SelectedColor = 0x7CFB, SelectedFillColor = 0x7CFC, DropID = 0x7D03, Alrt = 0x7D06,
                     NextField = 0x7D0B, Single = 0x7A06, Parent = 0x7A07, Use = 0x7A10, CharSet = 0x7A39,
                     FontCharSet = 0x7A3A;
}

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

inline std::string_view bytes(const auto& table) {
  return {reinterpret_cast<const char*>(table.data()), table.size()};
}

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
  TypeString = 1, TypeText, TypeMessage, TypeToolTip, TypeMenu, TypeMenuItem, TypeWinTitle, TypeHelpItem,
  TypeLBoxFmt, TypePicture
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
