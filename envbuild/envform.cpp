// The rules of the environment record form (see envform.h).
#include "envbuild/envform.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "editor/common/pathparts.h"
#include "platform/core/text.h"
#include "platform/os/locale.h"

namespace zlev {

namespace {

using rt::clip;

// Only a..z change and bytes above 127 stay as they are, so comparisons built on this ignore ASCII
// case only.
std::string asciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Leading spaces are skipped, then digits are read as far as they go: " 1033x" gives 1033. Text
// not starting with a digit, or a number too large for 32 bits, gives 0, since from_chars leaves v
// untouched on failure.
std::uint32_t decimal(std::string_view s) {
  std::uint32_t v = 0;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

}  // namespace

// The locale's texts come in its own code page; the record (its window, its
// file) holds the program's. A list of texts the program's code page cannot
// hold whole (Japanese month names under Windows-1252) is taken in English
// instead, as a whole: half-readable names ("1?") serve nobody.
constexpr std::uint32_t kEnglishLcid = 1033;

// One converter is used per list. whole turns false on the first text the program's code page
// cannot hold and stays false, so a single failed month marks all twelve.
struct InProgramPage {
  std::uint32_t lcid;
  bool whole = true;
  std::string operator()(std::string_view text) {
    bool ok = true;
    std::string out = rt::localeTextIn(clip(text), lcid, 0, &ok);
    whole = whole && ok;
    return out;
  }
};

// Each list falls back on its own. If only the full month names fail, they come from English while
// the abbreviations and AM/PM keep the locale's. AM and PM share one converter, so they always
// change together.
void LocaleData(EnvRecord& record, zl::ZLPICCT& pictures) {
  const std::uint32_t lcid = decimal(record.LCID);
  zl::NLSGT group{}, english{};
  pictures.GETNLSGROUP(group, lcid);
  std::array<std::string, 12> full, abbreviated;
  InProgramPage fullIn{lcid}, abbreviatedIn{lcid}, ampmIn{lcid};
  for (int i = 0; i < 12; ++i) {
    full[static_cast<std::size_t>(i)] = fullIn(group.MONTHARRAY(i + 1));
    abbreviated[static_cast<std::size_t>(i)] = abbreviatedIn(group.MONARRAY(i + 1));
  }
  std::string am = ampmIn(group.S1159.view()), pm = ampmIn(group.S2359.view());
  // English data is fetched only when at least one list needs it.
  if (!fullIn.whole || !abbreviatedIn.whole || !ampmIn.whole) pictures.GETNLSGROUP(english, kEnglishLcid);
  for (int i = 0; i < 12; ++i) {
    record.FULLMONTHNAME[i] = fullIn.whole ? full[static_cast<std::size_t>(i)] : clip(english.MONTHARRAY(i + 1));
    record.SHORTMONTHNAME[i] =
        abbreviatedIn.whole ? abbreviated[static_cast<std::size_t>(i)] : clip(english.MONARRAY(i + 1));
  }
  record.AM = ampmIn.whole ? am : english.S1159.clip();
  record.PM = ampmIn.whole ? pm : english.S2359.clip();
}

// The native name is tried first. If it does not convert whole, the English language name is used
// instead. The result is cut to width::Language and then trimmed.
std::string LanguageName(std::uint32_t lcid, zl::ZLPICCT& pictures) {
  zl::NLSGT group{};
  pictures.GETNLSGROUP(group, lcid);
  InProgramPage in{lcid};
  std::string name = in(group.SNATIVELANGNAME.view());
  if (!in.whole) name = in(group.SENGLANGUAGE.view());
  return clip(std::string_view(name).substr(0, std::min(name.size(), width::Language)));
}

// Example: a blank path with code "de" gives "/de.env". A name longer than width::EnvironmentFile
// comes back empty with the full name in *tooLong; otherwise *tooLong is emptied, so callers can
// test it for emptiness.
std::string EnvironmentFileName(std::string_view dataPath, std::string_view languageCode, std::string* tooLong) {
  std::string name = clip(dataPath);
  // A blank path still gives a name in the root, as a separator before the code does.
  name = name.empty() ? "/" + clip(languageCode) + ".env" : zledit::JoinPath(name, clip(languageCode) + ".env");
  if (name.size() > width::EnvironmentFile) {
    if (tooLong) *tooLong = name;
    return {};
  }
  if (tooLong) tooLong->clear();
  return name;
}

// The order of steps matters. The language code is set before the file name is built from it, and
// LCID before LocaleData and LanguageName read it. LCID is stored in decimal: lcidHex "00000409"
// becomes "1033".
bool LocalePick(EnvRecord& record, const LocaleRow& row, zl::ZLPICCT& pictures, std::string_view dataPath,
                std::string* tooLong) {
  if (clip(row.name).empty()) return false;
  record.COUNTRY = row.name;
  record.LANGUAGECODE = asciiLower(clip(row.code));
  record.LCID = std::to_string(zl::HexToLong(row.lcidHex));
  LocaleData(record, pictures);
  record.ENVIRONMENTFILE = EnvironmentFileName(dataPath, record.LANGUAGECODE, tooLong);
  record.LANGUAGE = LanguageName(decimal(record.LCID), pictures);
  return true;
}

// The option is stored exactly as given, but matched trimmed and in any case, so " auto" selects
// Auto. An unknown option changes nothing else. Only Other returns true.
bool Collation(EnvRecord& record, std::string_view option, std::string_view systemLanguage,
               const std::function<std::string()>& currentSequence,
               const std::function<bool(const std::string&, const std::string&)>& confirmMismatch,
               const std::function<std::string(const std::string&)>& translate) {
  record.COLLATINGDROP = std::string(option);
  const std::string opt = asciiUpper(clip(option));
  if (opt == "NONE") {
    record.COLLATINGSEQUENCE.clear();
  } else if (opt == "WINDOWS") {
    record.COLLATINGSEQUENCE = "WINDOWS";
  } else if (opt == "OTHER") {
    return true;
  } else if (opt == "AUTO") {
    const std::string code = clip(record.LANGUAGECODE);
    if (asciiUpper(clip(systemLanguage)) != asciiUpper(code)) {
      auto fixed = [&](const std::string& t) { return translate ? translate(t) : t; };
      const std::string text = fixed("The selected langauge does not match the system language:") + " " +
                               clip(systemLanguage) + " " + fixed("The resulting sequency may not be appropriate.");
      // Declining does not stop the sequence being filled below. It only marks the option Other,
      // which leaves the sequence editable.
      if (!confirmMismatch(text, fixed("Language Mismatch:") + " " + code)) record.COLLATINGDROP = "Other";
    }
    record.COLLATINGSEQUENCE = currentSequence();
  }
  return false;
}

// Codes are scanned upward from 32, and each accepted one fills the next slot j of both tables.
// Slots left over stay blank.
std::string FillCase(EnvRecord& record, const std::function<bool(unsigned char)>& isLowerLetter, zl::ZLCHRCT& chars,
                     const std::function<std::string(const std::string&)>& translate) {
  record.LOWERCASE.assign(width::CaseSet, ' ');
  record.UPPERCASE.assign(width::CaseSet, ' ');
  std::size_t j = 0;
  for (int c = 32; c <= 255; ++c) {
    const unsigned char ch = static_cast<unsigned char>(c);
    if (!isLowerLetter(ch)) continue;
    const std::string one(1, static_cast<char>(ch));
    // With a CaseSet of 65, a 66th letter stops the scan and reports J=66 with that letter. The 65
    // pairs already placed stay in the record.
    if (j >= width::CaseSet) {
      const std::string fixed = "Subscript exceeds size of variable.";
      return (translate ? translate(fixed) : fixed) + " J=" + std::to_string(j + 1) + " Cstr1=" + one;
    }
    record.LOWERCASE[j] = static_cast<char>(ch);
    const std::string up = chars.UPPER(one);
    // When UPPER gives nothing, the letter pairs with itself.
    record.UPPERCASE[j] = up.empty() ? static_cast<char>(ch) : up[0];
    ++j;
  }
  return {};
}

void MonthCase(EnvRecord& record, bool abbreviations, bool proper, zl::ZLCHRCT& chars) {
  auto& names = abbreviations ? record.SHORTMONTHNAME : record.FULLMONTHNAME;
  for (std::string& n : names) n = proper ? chars.PROPER(n) : chars.UPPER(n);
}

// A translation that comes back empty is stored as it is, leaving that caption blank.
void DefaultButtonTexts(EnvRecord& record, const std::function<std::string(std::string_view)>& translate) {
  static const char* const defaults[] = {"OK", "&Yes", "&No", "&Abort", "&Retry", "&Ignore", "Cancel", "&Help"};
  for (int b = 0; b < ButtonCount; ++b)
    if (clip(record.BUTTONGROUP[b]).empty()) record.BUTTONGROUP[b] = translate(defaults[b]);
}

}  // namespace zlev
