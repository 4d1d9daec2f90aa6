// Built-in byte tables of the translation engines and their loaders.
#include "library/builtin_tables.h"

#include "library/zlutil.h"

namespace zl {

namespace {

// Splits a value into its low and high bytes, little-endian; for example 3001 (0x0BB9) gives lo
// 0xB9 and hi 0x0B.
constexpr unsigned char lo(int v) { return static_cast<unsigned char>(v & 0xFF); }
constexpr unsigned char hi(int v) { return static_cast<unsigned char>((v >> 8) & 0xFF); }

// Each row becomes four bytes: the control type's low and high bytes, then the property's, so 45
// rows make 180 bytes; only the low 16 bits of each value survive.
template <std::size_t N>
constexpr std::array<unsigned char, N * 4> packPairs(const int (&e)[N][2]) {
  std::array<unsigned char, N * 4> out{};
  for (std::size_t i = 0; i < N; ++i) {
    out[i * 4] = lo(e[i][0]);
    out[i * 4 + 1] = hi(e[i][0]);
    out[i * 4 + 2] = lo(e[i][1]);
    out[i * 4 + 3] = hi(e[i][1]);
  }
  return out;
}

// Each row becomes three bytes: the key as a little-endian USHORT, then the second column cut to
// one byte (15 rows make 45 bytes, 4 rows make 12).
template <std::size_t N>
constexpr std::array<unsigned char, N * 3> packTypeMap(const int (&e)[N][2]) {
  std::array<unsigned char, N * 3> out{};
  for (std::size_t i = 0; i < N; ++i) {
    out[i * 3] = lo(e[i][0]);
    out[i * 3 + 1] = hi(e[i][0]);
    out[i * 3 + 2] = static_cast<unsigned char>(e[i][1]);
  }
  return out;
}

// Each value becomes four bytes, least significant first; going through unsigned keeps a negative
// value's two's-complement bytes, which parseLongTable reads back.
template <std::size_t N>
constexpr std::array<unsigned char, N * 4> packLongs(const int (&e)[N]) {
  std::array<unsigned char, N * 4> out{};
  for (std::size_t i = 0; i < N; ++i) {
    unsigned v = static_cast<unsigned>(e[i]);
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<unsigned char>((v >> (8 * b)) & 0xFF);
  }
  return out;
}

using namespace ctl;
namespace p = prop;

// The control properties the engines translate; the packed table keeps this row order.
constexpr int kControls[45][2] = {
    {BUTTON, p::Text},  {BUTTON, p::Msg},  {BUTTON, p::Tip},       {CHECK, p::Text},     {CHECK, p::Msg},
    {CHECK, p::Tip},    {GROUP, p::Text},  {GROUP, p::Msg},        {GROUP, p::Tip},      {OPTION, p::Text},
    {OPTION, p::Msg},   {OPTION, p::Tip},  {RADIO, p::Text},       {RADIO, p::Msg},      {RADIO, p::Tip},
    {SPIN, p::Text},    {SPIN, p::Msg},    {SPIN, p::Tip},         {TAB, p::Text},       {TAB, p::Msg},
    {TAB, p::Tip},      {MENU, p::Text},   {MENU, p::Msg},         {MENU, p::Tip},       {ITEM, p::Text},
    {ITEM, p::Msg},     {ITEM, p::Tip},    {DROPCOMBO, p::Format}, {DROPCOMBO, p::Text}, {COMBO, p::Text},
    {COMBO, p::Format}, {COMBO, p::Msg},   {COMBO, p::Tip},        {ENTRY, p::Msg},      {ENTRY, p::Text},
    {ENTRY, p::Tip},    {LIST, p::Msg},    {LIST, p::Tip},         {LIST, p::Format},    {TEXT, p::Msg},
    {TEXT, p::Tip},     {PROMPT, p::Text}, {STRING, p::Text},      {STRINGUSE, p::Text}, {REGION, p::Tip},
};

constexpr int kTextProps[30] = {
    p::Xpos,     p::Ypos,   p::Width,   p::Height, p::Req,           p::Skip,
    p::Tip,      p::Create, p::Color,   p::Color,  p::SelectedColor, p::SelectedFillColor,
    p::Cursor,   p::Key,    p::Msg,     p::Hlp,    p::Skip,          p::Alrt,
    p::ReadOnly, p::DropID, p::Follows, p::Trn,    p::Tip,           p::Upr,
    p::Cap,      p::Ins,    p::Ovr,     p::Left,   p::Right,         p::Center,
};

// The entry type given to a control's PROP:Text, by control type.
constexpr int kTextTypes[15][2] = {
    {BUTTON, TypeText},          {RADIO, TypeText},      {GROUP, TypeText},      {TAB, TypeText},
    {OPTION, TypeText},          {PROMPT, TypeText},     {MENU, TypeMenu},       {ITEM, TypeMenuItem},
    {APPLICATION, TypeWinTitle}, {WINDOW, TypeWinTitle}, {REPORT, TypeWinTitle}, {COMBO, TypePicture},
    {STRINGUSE, TypePicture},    {SPIN, TypePicture},    {ENTRY, TypePicture},
};

constexpr int kPropTypes[4][2] = {
    {p::Text, TypeString}, {p::Msg, TypeMessage}, {p::Tip, TypeToolTip}, {p::Hlp, TypeHelpItem}};

// Each row is ten bytes: the name padded with blanks to eight characters, then its number i + 1,
// then the hot-key flag. The numbers follow the EntryType order, so row 0 is TypeString = 1 and
// row 9 is TypePicture = 10; only Text, Menu and MenuItem have the flag set.
constexpr std::array<unsigned char, 100> packTypes() {
  const char* names[10] = {"String",   "Text",     "Message",  "ToolTip", "Menu",
                           "MenuItem", "WinTitle", "HelpItem", "LBoxFmt", "Picture"};
  const bool hot[10] = {false, true, false, false, true, true, false, false, false, false};
  std::array<unsigned char, 100> out{};
  for (int i = 0; i < 10; ++i) {
    int j = 0;
    for (; names[i][j] != '\0'; ++j) out[i * 10 + j] = static_cast<unsigned char>(names[i][j]);
    for (; j < 8; ++j) out[i * 10 + j] = ' ';
    out[i * 10 + 8] = static_cast<unsigned char>(i + 1);
    out[i * 10 + 9] = hot[i] ? 1 : 0;
  }
  return out;
}

// Reads a little-endian USHORT; the caller must ensure that at + 1 is inside t.
std::uint16_t u16(std::string_view t, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(t[at]) | (static_cast<unsigned char>(t[at + 1]) << 8));
}

}  // namespace

// Each array's size must equal rows times row width (45 * 4 = 180, 30 * 4 = 120, 15 * 3 = 45, 4 *
// 3 = 12, 10 * 10 = 100), or the initialisation does not compile.
const std::array<unsigned char, 180> kControlTable = packPairs(kControls);
const std::array<unsigned char, 120> kTextPropTable = packLongs(kTextProps);
const std::array<unsigned char, 45> kTextTypeTable = packTypeMap(kTextTypes);
const std::array<unsigned char, 12> kPropTypeTable = packTypeMap(kPropTypes);
const std::array<unsigned char, 100> kTypeTable = packTypes();

// The loop takes only whole four-byte entries, so a 7-byte table yields one entry and an empty
// table none.
std::vector<ControlProp> parseControlTable(std::string_view table) {
  std::vector<ControlProp> out;
  for (std::size_t at = 0; at + 4 <= table.size(); at += 4) out.push_back({u16(table, at), u16(table, at + 2)});
  return out;
}

std::vector<std::int32_t> parseLongTable(std::string_view table) {
  std::vector<std::int32_t> out;
  for (std::size_t at = 0; at + 4 <= table.size(); at += 4) {
    std::uint32_t v = 0;
    // Bytes are folded from the highest offset down, so the first byte is the least significant:
    // 01 00 00 00 reads as 1.
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(table[at + b]);
    out.push_back(static_cast<std::int32_t>(v));
  }
  return out;
}

std::vector<TypeMapEntry> parseTypeMapTable(std::string_view table) {
  std::vector<TypeMapEntry> out;
  for (std::size_t at = 0; at + 3 <= table.size(); at += 3)
    out.push_back({u16(table, at), static_cast<std::uint8_t>(table[at + 2])});
  return out;
}

std::vector<EntryTypeRow> parseTypeTable(std::string_view table) {
  std::vector<EntryTypeRow> out;
  // The name keeps its blank padding; trailing blanks are not clipped.
  for (std::size_t at = 0; at + 10 <= table.size(); at += 10)
    out.push_back({std::string(table.substr(at, 8)), static_cast<std::uint8_t>(table[at + 8]),
                   static_cast<std::uint8_t>(table[at + 9])});
  return out;
}

std::uint8_t splitHotKey(std::string& text, char& hotKey) {
  std::size_t p = text.find('&');
  std::size_t len = util::clip(text).size();
  // The '&' must sit before the last non-blank character, and the first "& " must not start at it;
  // "A & B" finds '&' and "& " both at 2, so it has no hot key.
  if (p != std::string::npos && p + 1 < len && text.find("& ") != p) {
    hotKey = text[p + 1];
    text.erase(p, 1);
    // For example "&File   " gives hot key 'F' and "File    ", the same length as before.
    text.push_back(' ');  // the field keeps its width
    return 1;
  }
  hotKey = ' ';
  return 0;
}

std::uint8_t restoreHotKey(std::string& text, char hotKey) {
  // A blank or NUL means there is no hot key, and the text is left unchanged.
  if (hotKey == ' ' || hotKey == '\0') return 1;
  char want = util::upperAnsi(hotKey);
  std::size_t p = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (util::upperAnsi(text[i]) == want) {
      p = i;
      break;
    }
  if (p == std::string::npos) return 1;
  std::size_t len = util::clip(text).size();
  // Without at least one trailing blank, inserting the marker would push a real character out. For
  // example "File    " with 'f' matches at 0 (clipped length 4, size 8), becomes "&File    ", and
  // is trimmed back to "&File   ".
  if (text.size() < len + 1) return 1;
  text.insert(p, 1, '&');
  text.resize(text.size() - 1);
  return 0;
}

}  // namespace zl
