// NLS files: the locale data of one locale, with the currency of a second
// one, written as the INI-form file that the locale and picture engine
// reads; and the locale lists of this window and the record form.
#pragma once

#include <cstdint>
#include <vector>

#include "envbuild/envform.h"

namespace zlev {

// FillLocaleQueue flags.
namespace localeflag {
inline constexpr std::uint8_t Installed = 1;  // the callers' value: installed locales, English names
inline constexpr std::uint8_t Supported = 2;  // every locale the system supports
inline constexpr std::uint8_t Native = 8;     // the country's own name instead of its English one
}  // namespace localeflag

// Empties `target` and fills it with one row per locale (country name, the
// locale's three-letter language abbreviation, its LCID as eight hexadecimal
// digits), sorted by name; locales with the same name keep the system's order.
void FillLocaleQueue(std::vector<LocaleRow>& target, std::uint8_t flags);

// The "Create NLS File" window, on the calling thread.
void CreateNLSFile();

// Writes the NLS file of `localeLcid` with the currency of `currencyLcid` to
// `path` (a name as the program holds it: the file dialog's), leaving the program's own picture engine as it was.
// False, with the reason in `error`, when the file could not be written.
bool WriteNlsFile(std::uint32_t localeLcid, std::uint32_t currencyLcid, const rt::FileName& path,
                  std::string* error = nullptr);

}  // namespace zlev
