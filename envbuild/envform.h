// The rules of the environment record form, apart from its window: filling a
// record from a Windows locale, the environment file's name, the collating
// options, the case tables, month-name case and the default button captions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "envbuild/envrecord.h"
#include "library/character_helpers.h"
#include "library/locale_picture_engine.h"

namespace zlev {

// One row of the form's locale list.
struct LocaleRow {
  std::string name;     // locale name
  std::string code;     // language code
  std::string lcidHex;  // eight hexadecimal digits
};

// Months, abbreviations and AM/PM from the locale in record.LCID (decimal),
// in the program's code page: a list that page cannot hold whole (months,
// abbreviations, AM and PM) is taken from English (United States) instead.
void LocaleData(EnvRecord& record, zl::ZLPICCT& pictures);
// The locale's native language name in the program's code page (cut to the
// record's width), its English name where that page cannot hold it.
std::string LanguageName(std::uint32_t lcid, zl::ZLPICCT& pictures);

// data path + "\" + language code + ".env". Empty when the name would not
// fit the record's 64 characters (it would be cut and then written elsewhere);
// the name that did not fit then goes to `tooLong`.
std::string EnvironmentFileName(std::string_view dataPath, std::string_view languageCode,
                                std::string* tooLong = nullptr);

// A locale picked in the list: language code (lower case, as the dictionaries
// keep it), LCID, locale data, file name and language name. Button and error
// texts stay as they are. False (nothing changed) for an empty pick. A file
// name too long for the record is left blank and given in `tooLong`.
bool LocalePick(EnvRecord& record, const LocaleRow& row, zl::ZLPICCT& pictures, std::string_view dataPath,
                std::string* tooLong = nullptr);

// A new collating option. None blanks the sequence, Windows sets "WINDOWS",
// Other keeps it (the entry is then enabled), Auto takes `currentSequence`
// unless `confirmMismatch` (asked only when `systemLanguage` differs from the
// language code) declines: then the option becomes Other, and the sequence is
// filled still. Returns true when the sequence entry is to be enabled. The
// question's text and caption are put together from its fixed texts, each
// through `translate` (as they are: none given), and the two languages.
bool Collation(EnvRecord& record, std::string_view option, std::string_view systemLanguage,
               const std::function<std::string()>& currentSequence,
               const std::function<bool(const std::string& text, const std::string& caption)>& confirmMismatch,
               const std::function<std::string(const std::string&)>& translate = {});

// The case tables from the character codes 32..255 that `isLowerLetter`
// accepts, each paired with `upper` of it. At most 65 pairs: on overflow the
// first 65 are kept and the message text of the overflow is returned (else "").
// The overflow message's fixed text goes through `translate` (none: as it is).
std::string FillCase(EnvRecord& record, const std::function<bool(unsigned char)>& isLowerLetter, zl::ZLCHRCT& chars,
                     const std::function<std::string(const std::string&)>& translate = {});

// The month names (or abbreviations) through UPPER or PROPER.
void MonthCase(EnvRecord& record, bool abbreviations, bool proper, zl::ZLCHRCT& chars);

// Every blank caption from its English default through `translate`; filled
// captions are kept, and a default without a translation leaves a blank.
void DefaultButtonTexts(EnvRecord& record, const std::function<std::string(std::string_view)>& translate);

}  // namespace zlev
