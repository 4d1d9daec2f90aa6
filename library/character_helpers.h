// ZLCHRCT, the character helpers: case conversions and case and letter tests
// that follow the process ANSI code page (é is a lower-case letter whose
// capital is É under Windows-1252), and conversion between the ANSI and the
// OEM code page. They use the code page's own tables, as the Windows
// character functions do, not the runtime's CLACASE replacement.
//
// The helpers keep no state between calls, so one object may serve any
// number of threads at once. A text longer than 60000 characters is cut to
// 60000 by every conversion, the size of the helpers' work area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/codepage.h"

namespace zl {

// The case and letter tables of the active ANSI code page itself (without
// CLACASE), as IsCharAlphaA, IsCharLowerA, CharUpperA and the like see them.
const rt::CaseTables& codePageCaseTables();

class ZLCHRCT {
 public:
  static constexpr std::size_t kWorkArea = 60000;

  virtual ~ZLCHRCT() = default;

  // CharToOemA / OemToCharA, returned without trailing blanks.
  virtual std::string ANSITOASCII(std::string_view text);
  virtual std::string ASCIITOANSI(std::string_view text);
  // CharUpperA / CharLowerA, returned at the input's length.
  virtual std::string UPPER(std::string_view text);
  virtual std::string LOWER(std::string_view text);
  // 1 when every character of the text without trailing blanks is a letter
  // (a letter or digit); an empty text gives 1, a blank inside gives 0.
  virtual std::uint8_t ISALLALPHA(std::string_view text);
  virtual std::uint8_t ISALPHANUMERIC(std::string_view text);
  // The first character upper case; after a blank, the next character upper
  // case; every other character up to the last non-blank lower case.
  virtual std::string PROPER(std::string_view text);
  // 1 unless a letter of the text is upper case (lower case); non-letters
  // do not matter, an empty text gives 1.
  virtual std::uint8_t ISALLLOWER(std::string_view text);
  virtual std::uint8_t ISALLUPPER(std::string_view text);
};

}  // namespace zl
