// The font group VQFONTGT: a typeface, size, colour, style and character set
// that replace the designed fonts of translated windows or reports.
#pragma once

#include <cstdint>
#include <string>

namespace zl {

struct VQFONTGT {
  std::uint8_t FLAG = 0;     // 1 = the group is in use
  std::string TYPEFACE;      // STRING(120); blank = keep the control's typeface
  std::uint8_t SIZE = 0;     // points; 0 = keep
  std::int32_t COLOR = 0;    // 0 = keep
  std::uint32_t STYLE = 0;   // weight plus italic/underline/strike-out bits; 0 = keep
  std::int32_t CHARSET = 0;  // 0 = keep

  bool operator==(const VQFONTGT&) const = default;
};

// The "which" argument of the font operations.
inline constexpr std::uint8_t kWindowFonts = 0, kReportFonts = 1, kBothFonts = 2;

}  // namespace zl
