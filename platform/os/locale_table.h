// The locale facts ICU does not hold, as Windows gives them: the three-letter
// language abbreviation, the ANSI and OEM code pages and the phone country
// code. Private to the locale module.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/locale.h"

namespace rt::nlstable {

// The Windows abbreviation for an LCID we list ("ENU" for 1033), or "".
std::string_view abbrevLangName(LCID lcid);

// The phone country code of an ISO 3166 region ("US" 1, "DE" 49), 0 when
// unknown. Canada keeps the Windows value 2.
int phoneCode(std::string_view region);

// The ANSI code page for a language, its script and region (ICU subtags);
// 0 for a language Windows treats as Unicode-only.
unsigned ansiCodePage(std::string_view language, std::string_view script, std::string_view region);

// The OEM code page that goes with an ANSI code page for this language and
// region (437 for US English, 850 for most Western locales, ...); 1 for a
// Unicode-only locale, as Windows reports it.
unsigned oemCodePage(unsigned ansi, std::string_view language, std::string_view region);

}  // namespace rt::nlstable
