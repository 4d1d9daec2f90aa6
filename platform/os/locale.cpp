// The national-language functions on ICU: each LCID's data is worked out once
// from ICU (and the shipped table) into a record of Unicode values, then given
// out converted to the LCID's ANSI code page.
#include "platform/os/locale.h"

#include <unicode/calendar.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ucnv.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/ures.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/core/picture.h"
#include "platform/os/locale_table.h"

namespace rt {
namespace {

using icu::UnicodeString;

// A nonzero value, set by setLocaleFailureForTesting, makes every GetLocaleInfoA on this thread
// fail with that code before any data is looked up.
thread_local unsigned tFailure = 0;

// One LCID's data, built once by build() and then shared read-only through shared_ptr. Texts stay
// in Unicode here and are converted to the ANSI code page on every lookup.
struct LocaleData {
  LCID lcid = 0;
  std::string icuName;  // as ICU maps the LCID, keywords included
  unsigned ansi = 0, oem = 1;
  bool hasData = false;
  // Decides whether IsValidLocale reports the LCID as installed. When the ANSI code page is 0 this
  // is always false.
  bool namesFit = false;  // month, day and language names fit the ANSI code page
  // Keyed by LCTYPE without the LOCALE_NOUSEROVERRIDE bit. A type absent from the map is answered
  // with NLS_ERROR_INVALID_FLAGS.
  std::map<LCTYPE, UnicodeString> values;
  std::array<UnicodeString, 12> monthsFormat, monthsStandalone, monthsAbbrev;
  std::array<UnicodeString, 7> days, daysAbbrev;  // Sunday first
  // The second of ICU's era names, or empty; GetDateFormatA writes it for the 'g' field.
  UnicodeString era;
};

std::string toUtf8(const UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// US_INV reads the bytes as invariant characters, which is enough for the ASCII codes, numbers and
// tags stored through it.
UnicodeString fromAscii(const std::string& s) { return UnicodeString(s.c_str(), -1, US_INV); }

// Only the low 16 bits are kept, as four upper-case hex digits. For example, 0x10407 gives "0407".
std::string hex4(LCID v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v & 0xFFFF));
  return buf;
}

// Spaces and signs that single-byte code pages lack, replaced by the nearest
// character they have; direction marks dropped.
UnicodeString tidyText(const UnicodeString& in) {
  UnicodeString out;
  for (int32_t i = 0; i < in.length(); ++i) {
    char16_t c = in.charAt(i);
    if (c == 0x202F || c == 0x2009 || c == 0x2007)
      c = 0x00A0;
    else if (c == 0x2212)
      c = u'-';
    else if (c == 0x200E || c == 0x200F || c == 0x061C)
      continue;
    out.append(c);
  }
  return out;
}

// Declared ahead because decomposeFor1258 tests each character with it.
bool representable(const UnicodeString& text, unsigned cp);

// Code page 1258 writes most Vietnamese letters as a letter (with its
// circumflex, breve or horn) followed by a combining tone mark: a letter the
// page lacks is decomposed, the tone marks set apart and the rest recomposed.
UnicodeString decomposeFor1258(const UnicodeString& in) {
  UErrorCode st = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(st);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(st);
  if (U_FAILURE(st)) return in;
  UnicodeString out;
  // Walks by code point, so a character outside the basic plane is tested whole instead of as two
  // halves.
  for (int32_t i = 0; i < in.length(); i = in.moveIndex32(i, 1)) {
    UnicodeString c(in.char32At(i));
    if (representable(c, 1258)) {
      out.append(c);
      continue;
    }
    // A character the page already has was kept above. Here only characters the page lacks are
    // split by NFD, with the five listed combining marks collected in tones.
    UnicodeString parts = nfd->normalize(c, st), letter, tones;
    for (int32_t k = 0; k < parts.length(); ++k) {
      char16_t p = parts.charAt(k);
      bool tone = p == 0x0300 || p == 0x0301 || p == 0x0303 || p == 0x0309 || p == 0x0323;
      (tone ? tones : letter).append(p);
    }
    // The remaining letter is recomposed by NFC and followed by its tone marks. The page then
    // holds a base letter plus a combining mark for each.
    out.append(nfc->normalize(letter, st)).append(tones);
  }
  return out;
}

// Bytes in the code page (0: UTF-8). Characters it lacks become '?'.
std::string encode(const UnicodeString& text, unsigned cp) {
  // tidyText runs here and in representable alike, so the test and the actual conversion see the
  // same characters.
  UnicodeString s = tidyText(text);
  if (cp == 1258) s = decomposeFor1258(s);
  if (cp == 0) return toUtf8(s);
  char name[24];
  std::snprintf(name, sizeof name, "windows-%u", cp);
  UErrorCode st = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(name, &st);
  // When ICU has no converter of that name, the text is given out as UTF-8 rather than failing.
  if (U_FAILURE(st)) return toUtf8(s);
  ucnv_setSubstChars(conv, "?", 1, &st);
  st = U_ZERO_ERROR;
  // Four bytes per UTF-16 unit plus a margin covers any single-byte page. If the conversion fails,
  // the result is an empty string.
  std::string out(static_cast<size_t>(s.length()) * 4 + 4, '\0');
  int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), s.getBuffer(), s.length(), &st);
  ucnv_close(conv);
  out.resize(U_SUCCESS(st) ? static_cast<size_t>(n) : 0);
  return out;
}

// The STOP callback makes the first character the page lacks fail the conversion instead of being
// replaced with '?', so a successful status means every character fits.
bool representable(const UnicodeString& text, unsigned cp) {
  if (cp == 0) return true;
  char name[24];
  std::snprintf(name, sizeof name, "windows-%u", cp);
  UErrorCode st = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(name, &st);
  if (U_FAILURE(st)) return false;
  ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &st);
  char buf[64];
  UnicodeString s = tidyText(text);
  ucnv_fromUChars(conv, buf, sizeof buf, s.getBuffer(), s.length(), &st);
  ucnv_close(conv);
  return U_SUCCESS(st);
}

// Code page 0 means UTF-8 here, matching encode.
UnicodeString decode(std::string_view bytes, unsigned cp) {
  char name[24];
  std::snprintf(name, sizeof name, cp == 0 ? "UTF-8" : "windows-%u", cp);
  return UnicodeString(bytes.data(), static_cast<int32_t>(bytes.size()), name);
}

// --- ICU picture patterns to Windows picture letters ---------------------

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A literal is quoted only when it holds an ASCII letter or a quote, with inner quotes doubled.
// For example, ", " stays bare and "de" becomes 'de', so its letters are not read as picture
// fields.
void appendLiteral(UnicodeString& out, const UnicodeString& lit) {
  bool letters = false;
  for (int32_t i = 0; i < lit.length(); ++i)
    if (isAsciiLetter(lit.charAt(i)) || lit.charAt(i) == u'\'') letters = true;
  if (!letters) {
    out.append(lit);
    return;
  }
  out.append(u'\'');
  for (int32_t i = 0; i < lit.length(); ++i) {
    if (lit.charAt(i) == u'\'') out.append(u'\'');
    out.append(lit.charAt(i));
  }
  out.append(u'\'');
}

// Converts an ICU date or time pattern. fourDigitYear turns every year field
// into yyyy (short dates); otherwise "yy" stays two-digit.
UnicodeString toWindowsPicture(const UnicodeString& icuPattern, bool fourDigitYear) {
  // Narrow and no-break spaces become plain blanks and direction marks are dropped before parsing.
  // Separators then compare as ordinary characters.
  UnicodeString pat;
  for (int32_t i = 0; i < icuPattern.length(); ++i) {
    char16_t c = icuPattern.charAt(i);
    if (c == 0x202F || c == 0x00A0 || c == 0x2009) c = u' ';
    if (c == 0x200E || c == 0x200F || c == 0x061C) continue;
    pat.append(c);
  }
  UnicodeString out, lit;
  auto flush = [&] {
    if (!lit.isEmpty()) appendLiteral(out, lit);
    lit.remove();
  };
  for (int32_t i = 0; i < pat.length();) {
    char16_t c = pat.charAt(i);
    // A quoted span is copied into lit without quotes and a doubled quote stands for one quote.
    // appendLiteral re-quotes it later when needed.
    if (c == u'\'') {
      if (i + 1 < pat.length() && pat.charAt(i + 1) == u'\'') {
        lit.append(u'\'');
        i += 2;
        continue;
      }
      ++i;
      while (i < pat.length()) {
        if (pat.charAt(i) == u'\'') {
          if (i + 1 < pat.length() && pat.charAt(i + 1) == u'\'') {
            lit.append(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        lit.append(pat.charAt(i++));
      }
      continue;
    }
    if (!isAsciiLetter(c)) {
      lit.append(c);
      ++i;
      continue;
    }
    // n is the length of the run of one pattern letter; its length chooses the Windows field.
    int32_t n = 1;
    while (i + n < pat.length() && pat.charAt(i + n) == c) ++n;
    i += n;
    const char16_t* field = nullptr;
    switch (c) {
      case u'G': field = u"gg"; break;
      case u'y':
      case u'Y':
      case u'u':
      // Any year letter gives yyyy, except a run of exactly two when fourDigitYear is false. For
      // example, "M/d/yy" converts to "M/d/yyyy" for a short date.
      case u'r': field = (n == 2 && !fourDigitYear) ? u"yy" : u"yyyy"; break;
      case u'M':
      // Runs of 3 or of 5 and more give the abbreviated month MMM; only a run of 4 gives the full
      // name.
      case u'L': field = n == 1 ? u"M" : n == 2 ? u"MM" : n == 4 ? u"MMMM" : u"MMM"; break;
      case u'd': field = n == 1 ? u"d" : u"dd"; break;
      case u'E':
      case u'c':
      case u'e': field = n == 4 ? u"dddd" : u"ddd"; break;
      case u'h':
      case u'K': field = n == 1 ? u"h" : u"hh"; break;
      case u'H':
      case u'k': field = n == 1 ? u"H" : u"HH"; break;
      case u'm': field = n == 1 ? u"m" : u"mm"; break;
      case u's': field = n == 1 ? u"s" : u"ss"; break;
      case u'a':
      case u'b':
      case u'B': field = u"tt"; break;
      default: break;  // time zones, fractions of seconds: left out
    }
    // A field with no Windows letter is dropped together with the blanks before it. For example,
    // ICU "h:mm a z" converts to "h:mm tt".
    if (!field) {
      // Drop the blank that separated the dropped field.
      while (!lit.isEmpty() && lit.charAt(lit.length() - 1) == u' ') lit.truncate(lit.length() - 1);
      if (lit.isEmpty())
        while (!out.isEmpty() && out.charAt(out.length() - 1) == u' ') out.truncate(out.length() - 1);
      continue;
    }
    flush();
    out.append(field);
  }
  flush();
  // A dropped field at the start or end leaves blanks behind.
  out.trim();
  return out;
}

// The first character of a Windows picture after its first field that is
// neither a picture letter nor a quote: the separator.
UnicodeString separatorOf(const UnicodeString& pic, const char16_t* letters) {
  // Blanks are skipped, so "d MMM yyyy" has no separator. For example, "dd.MM.yyyy" gives ".".
  bool seenField = false;
  bool quoted = false;
  for (int32_t i = 0; i < pic.length(); ++i) {
    char16_t c = pic.charAt(i);
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    bool isField = !quoted && std::char_traits<char16_t>::find(letters, std::char_traits<char16_t>::length(letters), c);
    if (isField) {
      seenField = true;
      continue;
    }
    if (seenField && c != u' ') return UnicodeString(c);
  }
  return UnicodeString();
}

// Returns the position of the first unquoted occurrence of letter, or -1.
int32_t firstField(const UnicodeString& pic, char16_t letter) {
  bool quoted = false;
  for (int32_t i = 0; i < pic.length(); ++i) {
    if (pic.charAt(i) == u'\'')
      quoted = !quoted;
    else if (!quoted && pic.charAt(i) == letter)
      return i;
  }
  return -1;
}

// A plain substring search that does not consider quotes. For example, "yyyy" is found in a
// picture that holds it as a field.
bool holdsField(const UnicodeString& pic, const char16_t* field) { return pic.indexOf(field) >= 0; }

// Order of the date fields: 0 month-day-year, 1 day-month-year, 2 year-month-day.
int dateOrder(const UnicodeString& pic) {
  // The year counts as first only when it comes before every field that is present. For example,
  // "dd.MM.yyyy" has d=0, m=3, y=6 and gives 1, and "yyyy-MM-dd" gives 2.
  int32_t m = firstField(pic, u'M'), d = firstField(pic, u'd'), y = firstField(pic, u'y');
  if (y >= 0 && (m < 0 || y < m) && (d < 0 || y < d)) return 2;
  if (d >= 0 && m >= 0 && d < m) return 1;
  return 0;
}

// --- number patterns ------------------------------------------------------

// The shape of a number pattern: N for the number, $ for the currency sign,
// '-', '(', ')' and one blank for any spacing. Positive and negative part.
std::pair<std::string, std::string> shapes(const UnicodeString& pattern) {
  // Quoted text and other characters are ignored. For example, "¤#,##0.00" gives "$N" with
  // negative "-$N", and "#,##0.00 ¤" gives "N $".
  std::string parts[2];
  int part = 0;
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length(); ++i) {
    char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    std::string& s = parts[part];
    char t = 0;
    if (c == u';') {
      part = 1;
      continue;
    }
    if (c == u'#' || c == u'0' || c == u',' || c == u'.' || c == u'@' || (c >= u'1' && c <= u'9'))
      t = 'N';
    else if (c == 0x00A4)
      t = '$';
    else if (c == u'-')
      t = '-';
    else if (c == u'(' || c == u')')
      t = static_cast<char>(c);
    else if (c == u' ' || c == 0x00A0 || c == 0x202F)
      t = ' ';
    if (!t) continue;
    // Runs of N, $ or blank collapse to one, so "#,##0.00" is a single N.
    if ((t == 'N' || t == '$' || t == ' ') && !s.empty() && s.back() == t) continue;
    s += t;
  }
  // With no explicit negative part, the negative is the positive part with a leading minus.
  if (parts[1].empty()) parts[1] = "-" + parts[0];
  return {parts[0], parts[1]};
}

// Returns the position of shape among forms, or fallback when none matches.
int indexIn(const std::string& shape, std::initializer_list<const char*> forms, int fallback) {
  int i = 0;
  for (const char* f : forms) {
    if (shape == f) return i;
    ++i;
  }
  return fallback;
}

// Only the integer part of the positive pattern counts. For example, "#,##0.###" gives "3;0", and
// "#,##,##0" gives primary 3, secondary 2, so "3;2;0". A pattern without a comma gives "0".
std::string groupingOf(const UnicodeString& pattern) {
  UnicodeString intPart = pattern;
  int32_t semi = intPart.indexOf(u';');
  if (semi >= 0) intPart.truncate(semi);
  int32_t dot = intPart.indexOf(u'.');
  if (dot >= 0) intPart.truncate(dot);
  int32_t last = intPart.lastIndexOf(u',');
  if (last < 0) return "0";
  auto digitsBetween = [&](int32_t from, int32_t to) {
    int n = 0;
    for (int32_t i = from; i < to; ++i)
      if (intPart.charAt(i) == u'#' || intPart.charAt(i) == u'0') ++n;
    return n;
  };
  int primary = digitsBetween(last + 1, intPart.length());
  int32_t prev = intPart.lastIndexOf(u',', 0, last);
  std::string g = std::to_string(primary);
  if (prev >= 0) {
    int secondary = digitsBetween(prev + 1, last);
    if (secondary != primary) g += ";" + std::to_string(secondary);
  }
  return g + ";0";
}

// --- building one LCID's record --------------------------------------------

// The ICU locale name an LCID stands for, or "" when ICU does not map it
// (ICU answers unknown LCIDs with a fallback; only names that map back to
// the same LCID count).
std::string mappedName(LCID lcid) {
  // Only LCIDs up to 20 bits are asked about: a 16-bit locale part and a sort identifier above it.
  if (lcid == 0 || lcid > 0xFFFFF) return {};
  char buf[ULOC_FULLNAME_CAPACITY];
  UErrorCode st = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(lcid, buf, sizeof buf, &st);
  if (U_FAILURE(st) || n <= 0) return {};
  std::string name(buf, static_cast<size_t>(n));
  // ICU may answer with a fallback locale. A name is accepted only when it maps back to the very
  // same LCID.
  if (name == "root" || uloc_getLCID(name.c_str()) != lcid) return {};
  // An LCID with sort bits must come back as a name carrying keywords; otherwise ICU ignored the
  // sort.
  if (lcid > 0xFFFF && name.find('@') == std::string::npos) return {};
  return name;
}

// Calls one of ICU's uloc getters; it gives an empty string on failure or an empty answer.
std::string subtag(int32_t (*get)(const char*, char*, int32_t, UErrorCode*), const char* name) {
  char buf[ULOC_FULLNAME_CAPACITY];
  UErrorCode st = U_ZERO_ERROR;
  int32_t n = get(name, buf, sizeof buf, &st);
  return U_SUCCESS(st) && n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// U_USING_DEFAULT_WARNING means ICU fell back to its root data, so the locale has no data of its
// own.
bool icuHoldsData(const std::string& base) {
  UErrorCode st = U_ZERO_ERROR;
  UResourceBundle* rb = ures_open(nullptr, base.c_str(), &st);
  bool ok = U_SUCCESS(st) && st != U_USING_DEFAULT_WARNING;
  if (rb) ures_close(rb);
  return ok;
}

// Declared ahead because derivedAbbrevs walks it.
const std::vector<LCID>& supportedList();

// Abbreviations for the LCIDs the shipped table does not list: the first two
// letters of the language and a letter of the country (or of the ISO 639-2
// code), chosen so that no two LCIDs share one. Neutral languages and sort
// variants take the abbreviation of their main locale.
const std::map<LCID, std::string>& derivedAbbrevs() {
  // Built once. The table's own abbreviations are reserved in taken first, so a derived one never
  // repeats them.
  static const std::map<LCID, std::string> table = [] {
    std::map<LCID, std::string> out;
    std::vector<std::string> taken;
    for (LCID id : supportedList())
      if (auto a = nlstable::abbrevLangName(id); !a.empty()) taken.emplace_back(a);
    for (LCID id : supportedList()) {
      // LCIDs that have a table entry or are neutral are skipped; abbrevOf handles neutral ones
      // itself.
      if (!nlstable::abbrevLangName(id).empty() || (id & 0xFC00) == 0 || id >= 0x7C00) continue;
      std::string name = subtag(uloc_getBaseName, mappedName(id).c_str());
      std::string lang = subtag(uloc_getLanguage, name.c_str());
      std::string region = subtag(uloc_getCountry, name.c_str());
      const char* iso3 = uloc_getISO3Language(name.c_str());
      std::string letters = region;
      if (iso3 && std::strlen(iso3) >= 3) letters += iso3[2];
      // Candidates are tried in this order: the country letters, the third letter of the ISO 639-2
      // code, then A to Z. For example, a language "ab" with country "CD" tries ABC, ABD, then
      // that letter, then ABA, ABB and so on.
      letters += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      std::string head = lang.substr(0, 2);
      for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The first candidate not yet taken wins. If all are taken, the LCID stays out of the map
      // and abbrevOf answers empty.
      for (char l : letters) {
        if (!std::isalpha(static_cast<unsigned char>(l))) continue;
        std::string cand = head + static_cast<char>(std::toupper(static_cast<unsigned char>(l)));
        if (std::find(taken.begin(), taken.end(), cand) != taken.end()) continue;
        taken.push_back(cand);
        out[id] = cand;
        break;
      }
    }
    return out;
  }();
  return table;
}

std::string abbrevOf(LCID lcid) {
  // The sort bits are dropped, so a sort variant takes its main locale's abbreviation.
  LCID id = lcid & 0xFFFF;
  if (auto a = nlstable::abbrevLangName(id); !a.empty()) return std::string(a);
  if ((id & 0xFC00) == 0 || id >= 0x7C00) {
    // A neutral language: its main locale's abbreviation (Windows numbers
    // the main locale of language n as 0x0400 | n).
    if (id < 0x0400 && !mappedName(id | 0x0400).empty()) return abbrevOf(id | 0x0400);
    const std::string name = mappedName(id);
    // The main locale is the language with its most likely country, used only when it is itself a
    // specific mapped LCID distinct from id.
    std::string full = subtag(uloc_addLikelySubtags, name.c_str());
    std::string main = subtag(uloc_getLanguage, name.c_str()) + "_" + subtag(uloc_getCountry, full.c_str());
    LCID mainId = uloc_getLCID(main.c_str());
    if (mainId && mainId != id && (mainId & 0xFC00) != 0 && mainId < 0x7C00 && !mappedName(mainId).empty())
      return abbrevOf(mainId);
    // Last resort: the ISO 639-2 code in upper case, or the language padded with X to three
    // letters.
    std::string a = uloc_getISO3Language(name.c_str());
    if (a.size() < 3) a = (subtag(uloc_getLanguage, name.c_str()) + "XX").substr(0, 3);
    for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return a;
  }
  auto& derived = derivedAbbrevs();
  auto it = derived.find(id);
  return it != derived.end() ? it->second : std::string();
}

// Returns nullptr when ICU does not map the LCID or cannot supply number or date symbols. dataOf
// caches that null as well.
std::shared_ptr<const LocaleData> build(LCID lcid) {
  std::string name = mappedName(lcid);
  if (name.empty()) return nullptr;
  auto d = std::make_shared<LocaleData>();
  d->lcid = lcid;
  d->icuName = name;
  const std::string base = subtag(uloc_getBaseName, name.c_str());
  const std::string full = subtag(uloc_addLikelySubtags, base.c_str());
  const std::string lang = subtag(uloc_getLanguage, full.c_str());
  const std::string script = subtag(uloc_getScript, full.c_str());
  const std::string region = subtag(uloc_getCountry, full.c_str());
  const std::string ownRegion = subtag(uloc_getCountry, base.c_str());
  d->hasData = icuHoldsData(base);
  d->ansi = nlstable::ansiCodePage(lang, script, region);
  d->oem = nlstable::oemCodePage(d->ansi, lang, region);

  // The data locale: a neutral language takes its most likely country's data.
  std::string dataName = ownRegion.empty() ? full : base;
  icu::Locale self(base.c_str());
  // Forcing the Gregorian calendar and Latin digits keeps patterns and names in the form the
  // picture converters and GetDateFormatA expect.
  icu::Locale data((dataName + "@calendar=gregorian;numbers=latn").c_str());
  icu::Locale english("en");
  auto& v = d->values;
  UnicodeString s;

  // Names.
  v[LOCALE_ILANGUAGE] = fromAscii(hex4(lcid));
  v[LOCALE_IDEFAULTLANGUAGE] = fromAscii(hex4(lcid));
  UnicodeString dispName;
  self.getDisplayName(english, dispName);
  v[LOCALE_SLANGUAGE] = dispName;
  self.getDisplayLanguage(english, s);
  v[LOCALE_SENGLANGUAGE] = s;
  self.getDisplayLanguage(self, s);
  v[LOCALE_SNATIVELANGNAME] = s;
  icu::Locale regional(full.c_str());
  regional.getDisplayCountry(english, s);
  v[LOCALE_SCOUNTRY] = s;
  v[LOCALE_SENGCOUNTRY] = s;
  regional.getDisplayCountry(self, s);
  v[LOCALE_SNATIVECTRYNAME] = s;
  v[LOCALE_SABBREVCTRYNAME] = fromAscii(regional.getISO3Country());
  v[LOCALE_SISO639LANGNAME] = fromAscii(lang);
  v[LOCALE_SISO3166CTRYNAME] = fromAscii(region);
  {
    char tag[ULOC_FULLNAME_CAPACITY];
    UErrorCode st = U_ZERO_ERROR;
    int32_t n = uloc_toLanguageTag(base.c_str(), tag, sizeof tag, false, &st);
    v[LOCALE_SNAME] = fromAscii(U_SUCCESS(st) ? std::string(tag, static_cast<size_t>(n)) : base);
  }
  std::string abbrev = abbrevOf(lcid);
  v[LOCALE_SABBREVLANGNAME] = fromAscii(abbrev);
  int phone = nlstable::phoneCode(region);
  v[LOCALE_ICOUNTRY] = fromAscii(std::to_string(phone));
  v[LOCALE_IDEFAULTCOUNTRY] = fromAscii(std::to_string(phone));
  v[LOCALE_IDEFAULTANSICODEPAGE] = fromAscii(std::to_string(d->ansi));
  v[LOCALE_IDEFAULTCODEPAGE] = fromAscii(std::to_string(d->oem));

  // Numbers.
  UErrorCode st = U_ZERO_ERROR;
  icu::DecimalFormatSymbols sym(data, st);
  if (U_FAILURE(st)) return nullptr;
  UnicodeString decimal = sym.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  v[LOCALE_SDECIMAL] = decimal;
  v[LOCALE_STHOUSAND] = sym.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  v[LOCALE_SMONDECIMALSEP] = sym.getSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol);
  v[LOCALE_SMONTHOUSANDSEP] = sym.getSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol);
  v[LOCALE_SNEGATIVESIGN] = sym.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol);
  v[LOCALE_SPOSITIVESIGN] = UnicodeString();
  v[LOCALE_SNATIVEDIGITS] = UnicodeString(u"0123456789");
  // A comma decimal separator would clash with a comma list separator, so such locales get ';'.
  v[LOCALE_SLIST] = UnicodeString(decimal == UnicodeString(u",") ? u";" : u",");
  v[LOCALE_IDIGITS] = UnicodeString(u"2");

  // These defaults stay in force when ICU's formatter is not a DecimalFormat or fails.
  UnicodeString numPattern(u"#,##0.###"), curPattern(u"\u00A4#,##0.00");
  {
    st = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(data, UNUM_DECIMAL, st));
    if (auto* df = dynamic_cast<icu::DecimalFormat*>(nf.get()); U_SUCCESS(st) && df) df->toPattern(numPattern);
    st = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> cf(icu::NumberFormat::createInstance(data, UNUM_CURRENCY, st));
    if (auto* df = dynamic_cast<icu::DecimalFormat*>(cf.get()); U_SUCCESS(st) && df) df->toPattern(curPattern);
  }
  v[LOCALE_SGROUPING] = fromAscii(groupingOf(numPattern));
  v[LOCALE_SMONGROUPING] = fromAscii(groupingOf(curPattern));
  {
    UnicodeString intPart = numPattern;
    int32_t dot = intPart.indexOf(u'.');
    if (dot >= 0) intPart.truncate(dot);
    // ILZERO is 1 when the integer part of the pattern has a required '0' digit, as in "#,##0".
    v[LOCALE_ILZERO] = UnicodeString(intPart.indexOf(u'0') >= 0 ? u"1" : u"0");
  }
  auto [numPos, numNeg] = shapes(numPattern);
  (void)numPos;
  // The index of the negative shape is the Windows number. For example, "-N" gives 1, and an
  // unknown shape also gives 1.
  v[LOCALE_INEGNUMBER] = fromAscii(std::to_string(indexIn(numNeg, {"(N)", "-N", "- N", "N-", "N -"}, 1)));
  auto [curPos, curNeg] = shapes(curPattern);
  int icurrency = indexIn(curPos, {"$N", "N$", "$ N", "N $"}, 0);
  // When the negative currency shape is not in the list, it follows the positive one. For example,
  // "$N" (0) gives 1 ("-$N") and "N $" (3) gives 8 ("-N $").
  static constexpr int kNegFromPos[] = {1, 5, 9, 8};
  int inegcurr = indexIn(curNeg,
                         {"($N)", "-$N", "$-N", "$N-", "(N$)", "-N$", "N-$", "N$-", "-N $", "-$ N", "N $-", "$ N-",
                          "$ -N", "N- $", "($ N)", "(N $)"},
                         kNegFromPos[icurrency]);
  v[LOCALE_ICURRENCY] = fromAscii(std::to_string(icurrency));
  v[LOCALE_INEGCURR] = fromAscii(std::to_string(inegcurr));
  {
    char16_t code[4] = {0};
    st = U_ZERO_ERROR;
    std::string curLocale = full.empty() ? base : full;
    // The currency is looked up for the full, country-bearing name, so a neutral language still
    // gets its likely country's currency.
    ucurr_forLocale(curLocale.c_str(), code, 4, &st);
    UnicodeString iso(code, 3);
    UnicodeString symbol = iso;
    int digits = 2;
    if (U_SUCCESS(st) && code[0]) {
      UBool isChoice = false;
      int32_t len = 0;
      st = U_ZERO_ERROR;
      const UChar* name = ucurr_getName(code, dataName.c_str(), UCURR_SYMBOL_NAME, &isChoice, &len, &st);
      if (U_SUCCESS(st) && name) symbol = UnicodeString(name, len);
      st = U_ZERO_ERROR;
      digits = ucurr_getDefaultFractionDigits(code, &st);
      if (U_FAILURE(st)) digits = 2;
    }
    // A symbol the ANSI code page cannot hold is replaced by its three-letter ISO code.
    if (!representable(symbol, d->ansi)) symbol = iso;
    v[LOCALE_SCURRENCY] = symbol;
    v[LOCALE_SINTLSYMBOL] = iso;
    v[LOCALE_ICURRDIGITS] = fromAscii(std::to_string(digits));
    v[LOCALE_IINTLCURRDIGITS] = fromAscii(std::to_string(digits));
  }
  {
    st = U_ZERO_ERROR;
    UMeasurementSystem ms = ulocdata_getMeasurementSystem(full.c_str(), &st);
    // Only the US system gives 1; any other system or a lookup failure gives 0.
    v[LOCALE_IMEASURE] = UnicodeString(U_SUCCESS(st) && ms == UMS_US ? u"1" : u"0");
  }

  // Dates and times.
  auto patternOf = [&](icu::DateFormat* f) {
    UnicodeString p;
    if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(f)) sdf->toPattern(p);
    delete f;
    return p;
  };
  // Short dates always get a four-digit year; the long date and the times keep ICU's year width.
  UnicodeString shortDate =
      toWindowsPicture(patternOf(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, data)), true);
  UnicodeString longDate =
      toWindowsPicture(patternOf(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, data)), false);
  UnicodeString shortTime =
      toWindowsPicture(patternOf(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, data)), false);
  UnicodeString longTime =
      toWindowsPicture(patternOf(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, data)), false);
  v[LOCALE_SSHORTDATE] = shortDate;
  v[LOCALE_SLONGDATE] = longDate;
  v[LOCALE_STIMEFORMAT] = longTime;
  v[LOCALE_SSHORTTIME] = shortTime;
  // The separators are read from the converted pictures, with "/" and ":" used when none is found.
  UnicodeString dateSep = separatorOf(shortDate, u"dMyg");
  v[LOCALE_SDATE] = dateSep.isEmpty() ? UnicodeString(u"/") : dateSep;
  UnicodeString timeSep = separatorOf(shortTime, u"hHms");
  v[LOCALE_STIME] = timeSep.isEmpty() ? UnicodeString(u":") : timeSep;
  v[LOCALE_IDATE] = fromAscii(std::to_string(dateOrder(shortDate)));
  v[LOCALE_ILDATE] = fromAscii(std::to_string(dateOrder(longDate)));
  // The short time decides the clock: any unquoted H means 24-hour.
  bool h24 = firstField(shortTime, u'H') >= 0;
  v[LOCALE_ITIME] = UnicodeString(h24 ? u"1" : u"0");
  v[LOCALE_ITLZERO] = UnicodeString(holdsField(shortTime, h24 ? u"HH" : u"hh") ? u"1" : u"0");
  v[LOCALE_ICENTURY] = UnicodeString(holdsField(shortDate, u"yyyy") ? u"1" : u"0");
  v[LOCALE_IDAYLZERO] = UnicodeString(holdsField(shortDate, u"dd") ? u"1" : u"0");
  v[LOCALE_IMONLZERO] = UnicodeString(holdsField(shortDate, u"MM") ? u"1" : u"0");

  st = U_ZERO_ERROR;
  icu::DateFormatSymbols dfs(data, st);
  if (U_FAILURE(st)) return nullptr;
  int32_t count = 0;
  const UnicodeString* ampm = dfs.getAmPmStrings(count);
  // Windows-style AM/PM defaults stand in when ICU gives fewer strings.
  v[LOCALE_S1159] = count > 0 ? ampm[0] : UnicodeString(u"AM");
  v[LOCALE_S2359] = count > 1 ? ampm[1] : UnicodeString(u"PM");
  using DFS = icu::DateFormatSymbols;
  const UnicodeString* m = dfs.getMonths(count, DFS::FORMAT, DFS::WIDE);
  // Copies are bounded by ICU's count, so entries ICU lacks stay empty.
  for (int i = 0; i < 12 && i < count; ++i) d->monthsFormat[static_cast<size_t>(i)] = m[i];
  m = dfs.getMonths(count, DFS::STANDALONE, DFS::WIDE);
  for (int i = 0; i < 12 && i < count; ++i) d->monthsStandalone[static_cast<size_t>(i)] = m[i];
  m = dfs.getMonths(count, DFS::STANDALONE, DFS::ABBREVIATED);
  for (int i = 0; i < 12 && i < count; ++i) d->monthsAbbrev[static_cast<size_t>(i)] = m[i];
  const UnicodeString* w = dfs.getWeekdays(count, DFS::STANDALONE, DFS::WIDE);
  // ICU's weekday arrays are indexed 1 (Sunday) to 7 with slot 0 unused, hence the shift into the
  // Sunday-first arrays.
  for (int i = 1; i <= 7 && i < count; ++i) d->days[static_cast<size_t>(i - 1)] = w[i];
  w = dfs.getWeekdays(count, DFS::STANDALONE, DFS::ABBREVIATED);
  for (int i = 1; i <= 7 && i < count; ++i) d->daysAbbrev[static_cast<size_t>(i - 1)] = w[i];
  const UnicodeString* eras = dfs.getEras(count);
  // Stays empty when ICU gives fewer than two eras.
  if (count > 1) d->era = eras[1];
  for (int i = 0; i < 12; ++i) {
    v[LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(i)] = d->monthsStandalone[static_cast<size_t>(i)];
    v[LOCALE_SABBREVMONTHNAME1 + static_cast<LCTYPE>(i)] = d->monthsAbbrev[static_cast<size_t>(i)];
  }
  for (int i = 0; i < 7; ++i) {  // SDAYNAME1 is Monday
    // Windows starts at Monday. For example, i=0 reads days[1] (Monday) and i=6 wraps to days[0]
    // (Sunday).
    size_t day = static_cast<size_t>((i + 1) % 7);
    v[LOCALE_SDAYNAME1 + static_cast<LCTYPE>(i)] = d->days[day];
    v[LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(i)] = d->daysAbbrev[day];
  }
  d->namesFit = d->ansi != 0;
  // encode writes '?' for a character the page lacks, so more question marks after encoding than
  // in the text means something did not fit.
  auto fits = [&](const UnicodeString& text) {
    std::ptrdiff_t own = 0;  // question marks of the text itself
    for (int32_t i = 0; i < text.length(); ++i) own += text.charAt(i) == u'?';
    std::string bytes = encode(text, d->ansi);
    return std::count(bytes.begin(), bytes.end(), '?') == own;
  };
  for (auto* list : {&d->monthsStandalone, &d->monthsAbbrev, &d->monthsFormat})
    for (const auto& name : *list) d->namesFit = d->namesFit && fits(name);
  for (auto* list : {&d->days, &d->daysAbbrev})
    for (const auto& name : *list) d->namesFit = d->namesFit && fits(name);
  d->namesFit = d->namesFit && fits(v[LOCALE_SNATIVELANGNAME]);
  {
    st = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(data, st));
    int first = U_SUCCESS(st) ? static_cast<int>(cal->getFirstDayOfWeek(st)) : 1;  // 1 Sunday
    // ICU counts 1 as Sunday and Windows counts 0 as Monday. For example, Monday (2) gives (2+5)%7
    // = 0 and Sunday (1) gives 6.
    v[LOCALE_IFIRSTDAYOFWEEK] = fromAscii(std::to_string((first + 5) % 7));
  }
  return d;
}

LCID resolve(LCID lcid) {
  // The three special LCIDs all stand for the one default taken from the environment.
  if (lcid == LOCALE_NEUTRAL || lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT)
    return GetSystemDefaultLCID();
  return lcid;
}

// Both successful builds and nulls are cached, so an unmapped LCID is not rebuilt on each call.
std::shared_ptr<const LocaleData> dataOf(LCID lcid) {
  static std::mutex mu;
  static std::map<LCID, std::shared_ptr<const LocaleData>> cache;
  {
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find(lcid);
    if (it != cache.end()) return it->second;
  }
  auto d = build(lcid);  // outside the lock: ICU is thread-safe and this is slow
  std::lock_guard<std::mutex> lock(mu);
  // If another thread cached the same LCID meanwhile, emplace keeps that entry and every caller
  // gets the same pointer.
  return cache.emplace(lcid, d).first->second;
}

const std::vector<LCID>& supportedList() {
  // Tests every 16-bit LCID once, on first use; supported LCIDs come out in ascending order.
  static const std::vector<LCID> list = [] {
    std::vector<LCID> l;
    for (LCID id = 1; id <= 0xFFFF; ++id)
      if (!mappedName(id).empty()) l.push_back(id);
    return l;
  }();
  return list;
}

const std::vector<LCID>& alternateSortList() {
  static const std::vector<LCID> list = [] {
    std::vector<LCID> l;
    // Tries each of the 15 sort identifiers over every supported LCID, then sorts the whole list.
    for (LCID sort = 1; sort <= 0xF; ++sort)
      for (LCID id : supportedList())
        if (!mappedName((sort << 16) | id).empty()) l.push_back((sort << 16) | id);
    std::sort(l.begin(), l.end());
    return l;
  }();
  return list;
}

// A size of 0 asks for the length needed, terminator included. A negative size, or a positive size
// with no buffer, is an invalid parameter, and a buffer too short copies nothing.
int copyOut(const std::string& text, char* out, int size, unsigned* error) {
  int needed = static_cast<int>(text.size()) + 1;
  if (size < 0 || (size > 0 && !out)) {
    if (error) *error = NLS_ERROR_INVALID_PARAMETER;
    return 0;
  }
  if (size == 0) return needed;
  if (size < needed) {
    if (error) *error = NLS_ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  std::memcpy(out, text.c_str(), static_cast<size_t>(needed));
  return needed;
}

// Day of the week of a Gregorian date, 0 = Sunday.
int weekday(int y, int m, int d) {
  // For January and February the year is counted from the year before. For example, 2000-01-01
  // gives 1999+499-19+4+0+1 = 2484, and 2484 % 7 = 6, which is Saturday.
  static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// Accepts years 1601 to 9999, with 29 February only in Gregorian leap years.
bool validDate(const SYSTEMTIME& t) {
  static constexpr int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.wYear < 1601 || t.wYear > 9999 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1) return false;
  int y = t.wYear;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  int max = len[t.wMonth - 1] + (t.wMonth == 2 && leap ? 1 : 0);
  return t.wDay <= max;
}

}  // namespace

// The error is cleared first, then set to the test failure, an unknown LCID (invalid parameter) or
// an unknown type (invalid flags). The text is converted to the LCID's ANSI code page each time.
std::string GetLocaleInfoA(LCID lcid, LCTYPE type, unsigned* error) {
  if (error) *error = 0;
  if (tFailure) {
    if (error) *error = tFailure;
    return {};
  }
  auto d = dataOf(resolve(lcid));
  if (!d) {
    if (error) *error = NLS_ERROR_INVALID_PARAMETER;
    return {};
  }
  // LOCALE_NOUSEROVERRIDE is removed before the lookup; with no user overrides it changes nothing.
  auto it = d->values.find(type & ~LOCALE_NOUSEROVERRIDE);
  if (it == d->values.end()) {
    if (error) *error = NLS_ERROR_INVALID_FLAGS;
    return {};
  }
  return encode(it->second, d->ansi);
}

// Converts text from the LCID's ANSI code page to toCp character by character. When the LCID is
// unknown or the pages match, the text comes back unchanged.
std::string localeTextIn(std::string_view text, LCID from, unsigned toCp, bool* whole) {
  if (whole) *whole = true;
  auto d = dataOf(resolve(from));
  if (!d) return std::string(text);
  if (toCp == 0) toCp = static_cast<unsigned>(rt::ansiCodePage());
  if (toCp == 65001) toCp = 0;  // encode() and decode() take 0 for UTF-8
  // This comparison runs after the 65001 mapping, so UTF-8 matches an LCID whose page is 0.
  if (toCp == d->ansi) return std::string(text);
  const UnicodeString in = tidyText(decode(text, d->ansi));
  UErrorCode st = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(st);
  UnicodeString out;
  for (int32_t i = 0; i < in.length(); i = in.moveIndex32(i, 1)) {
    const UnicodeString c(in.char32At(i));
    if (representable(c, toCp)) {
      out.append(c);
      continue;
    }
    st = U_ZERO_ERROR;
    const UnicodeString compat = nfkc ? nfkc->normalize(c, st) : UnicodeString();
    // A character the target lacks may still be written through its NFKC compatibility form. Only
    // when that fails too does it become '?', and whole is set false.
    if (U_SUCCESS(st) && !compat.isEmpty() && compat != c && representable(compat, toCp)) {
      out.append(compat);
      continue;
    }
    out.append(u'?');
    if (whole) *whole = false;
  }
  return encode(out, toCp);
}

// Wraps the string form. On error it returns 0 with that error, otherwise copyOut's result.
int GetLocaleInfoA(LCID lcid, LCTYPE type, char* data, int size, unsigned* error) {
  unsigned err = 0;
  std::string text = GetLocaleInfoA(lcid, type, &err);
  if (error) *error = err;
  if (err) return 0;
  return copyOut(text, data, size, error);
}

// Exactly one or neither of DATE_SHORTDATE and DATE_LONGDATE may be set, and no other flag. The
// LCID must be known and the date valid.
std::string GetDateFormatA(LCID lcid, unsigned flags, const SYSTEMTIME& date, const char* format, unsigned* error) {
  if (error) *error = 0;
  auto d = dataOf(resolve(lcid));
  if (!d || !validDate(date) || (flags & ~(DATE_SHORTDATE | DATE_LONGDATE)) ||
      flags == (DATE_SHORTDATE | DATE_LONGDATE)) {
    if (error) *error = NLS_ERROR_INVALID_PARAMETER;
    return {};
  }
  // The picture, as Unicode, so that names and literals meet in one text.
  UnicodeString pic;
  // A caller's format is in the LCID's ANSI code page and is decoded. Otherwise the stored Unicode
  // picture is used, the long one only with DATE_LONGDATE.
  if (format && *format)
    pic = decode(format, d->ansi);
  else
    pic = d->values.at((flags & DATE_LONGDATE) ? LOCALE_SLONGDATE : LOCALE_SSHORTDATE);
  // Full month names take the form used inside a date when the day number is
  // shown (the genitive of Slavic languages).
  bool withDay = false;
  {
    bool quoted = false;
    // Looks for an unquoted d or dd. Inside quotes the scan moves one character at a time so a
    // closing quote is not skipped. For example, "d MMMM yyyy" sets withDay.
    for (int32_t i = 0; i < pic.length();) {
      char16_t c = pic.charAt(i);
      if (c == u'\'') {
        quoted = !quoted;
        ++i;
        continue;
      }
      int32_t n = 1;
      while (i + n < pic.length() && pic.charAt(i + n) == c) ++n;
      if (!quoted && c == u'd' && n <= 2) withDay = true;
      i += quoted ? 1 : n;
    }
  }
  UnicodeString out;
  const int y = date.wYear, mo = date.wMonth, day = date.wDay;
  const int wd = weekday(y, mo, day);
  auto num = [&](int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out.append(fromAscii(buf));
  };
  // Quoted text is copied without its quotes, with a doubled quote giving one. Characters other
  // than d, M, y and g pass through unchanged.
  for (int32_t i = 0; i < pic.length();) {
    char16_t c = pic.charAt(i);
    if (c == u'\'') {
      ++i;
      if (i < pic.length() && pic.charAt(i) == u'\'') {
        out.append(u'\'');
        ++i;
        continue;
      }
      while (i < pic.length()) {
        if (pic.charAt(i) == u'\'') {
          if (i + 1 < pic.length() && pic.charAt(i + 1) == u'\'') {
            out.append(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out.append(pic.charAt(i++));
      }
      continue;
    }
    if (c != u'd' && c != u'M' && c != u'y' && c != u'g') {
      out.append(c);
      ++i;
      continue;
    }
    int n = 1;
    while (i + n < pic.length() && pic.charAt(i + n) == c) ++n;
    i += n;
    switch (c) {
      case u'd':
        if (n == 1)
          num(day, 1);
        else if (n == 2)
          num(day, 2);
        else if (n == 3)
          out.append(d->daysAbbrev[static_cast<size_t>(wd)]);
        else
          out.append(d->days[static_cast<size_t>(wd)]);
        break;
      case u'M':
        if (n == 1)
          num(mo, 1);
        else if (n == 2)
          num(mo, 2);
        else if (n == 3)
          out.append(d->monthsAbbrev[static_cast<size_t>(mo - 1)]);
        else
          out.append((withDay ? d->monthsFormat : d->monthsStandalone)[static_cast<size_t>(mo - 1)]);
        break;
      case u'y':
        // One y gives the year modulo 100 without padding, two pad it to two digits, and three or
        // more give the whole year. For example, 2005 gives 5, 05 and 2005.
        if (n == 1)
          num(y % 100, 1);
        else if (n == 2)
          num(y % 100, 2);
        else
          num(y, 1);
        break;
      // A run of g of any length writes the era name once.
      default: out.append(d->era); break;
    }
  }
  // The result goes back to the LCID's ANSI code page.
  return encode(out, d->ansi);
}

int GetDateFormatA(LCID lcid, unsigned flags, const SYSTEMTIME* date, const char* format, char* out, int size,
                   unsigned* error) {
  SYSTEMTIME t;
  // A null date means today in local time; only year, month and day are used.
  if (date) {
    t = *date;
  } else {
    LocalDateTime now = clock().localNow();
    t.wYear = static_cast<std::uint16_t>(now.year);
    t.wMonth = static_cast<std::uint16_t>(now.month);
    t.wDay = static_cast<std::uint16_t>(now.day);
  }
  unsigned err = 0;
  std::string text = GetDateFormatA(lcid, flags, t, format, &err);
  if (error) *error = err;
  if (err) return 0;
  return copyOut(text, out, size, error);
}

// The flags must be exactly LCID_INSTALLED or LCID_SUPPORTED. Supported needs only a mapping,
// while installed also needs ICU data of its own and names that fit the ANSI code page.
bool IsValidLocale(LCID lcid, unsigned flags) {
  if (flags != LCID_INSTALLED && flags != LCID_SUPPORTED) return false;
  auto d = dataOf(lcid);
  if (!d) return false;
  if (flags == LCID_SUPPORTED) return true;
  return d->hasData && d->namesFit;
}

// Alternate sorts form their own list, filtered by the installed test only when LCID_INSTALLED is
// set too. When LCID_SUPPORTED is set, every supported LCID is listed.
std::vector<LCID> systemLocales(unsigned flags) {
  std::vector<LCID> out;
  if (flags & LCID_ALTERNATE_SORTS) {
    for (LCID id : alternateSortList())
      if (!(flags & LCID_INSTALLED) || IsValidLocale(id, LCID_INSTALLED)) out.push_back(id);
    return out;
  }
  if (!(flags & (LCID_INSTALLED | LCID_SUPPORTED))) return out;
  for (LCID id : supportedList()) {
    if (flags & LCID_SUPPORTED) {
      out.push_back(id);
      continue;
    }
    // Installed locales are specific ones: a neutral language (no country)
    // is never installed as a locale of its own.
    const bool neutral = (id & 0xFC00) == 0 || id >= 0x7C00;
    if (!neutral && IsValidLocale(id, LCID_INSTALLED)) out.push_back(id);
  }
  return out;
}

bool EnumSystemLocalesA(const std::function<bool(const char*)>& proc, unsigned flags) {
  // Each LCID is passed as eight upper-case hex digits. A false answer stops the walk, yet the
  // call still returns true.
  if (!(flags & (LCID_INSTALLED | LCID_SUPPORTED | LCID_ALTERNATE_SORTS)) || !proc) return false;
  for (LCID id : systemLocales(flags)) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    if (!proc(text)) break;
  }
  return true;
}

LCID lcidOfLocaleName(std::string_view name) {
  // Anything from the first '.' or '@' on is dropped. For example, "de_DE.UTF-8" is looked up as
  // "de_DE".
  std::string n(name.substr(0, name.find_first_of(".@")));
  if (n.empty()) return 0;
  if (n == "C" || n == "POSIX") return 0x0409;
  for (char& c : n)
    if (c == '-') c = '_';
  // A specific locale ICU maps as it stands; otherwise (an unknown country, a
  // bare language) the language's main locale, else the neutral language.
  LCID id = uloc_getLCID(n.c_str());
  bool neutral = (id & 0xFC00) == 0 || id >= 0x7C00;
  // A mapped specific locale is returned as it stands. Otherwise the language's main locale is
  // tried, then the neutral language, and 0 when none maps.
  if (id && !neutral && !mappedName(id).empty()) return id;
  std::string lang = subtag(uloc_getLanguage, n.c_str());
  if (lang.empty()) return 0;
  std::string full = subtag(uloc_addLikelySubtags, lang.c_str());
  std::string main = lang + "_" + subtag(uloc_getCountry, full.c_str());
  LCID mainId = uloc_getLCID(main.c_str());
  if (mainId && !mappedName(mainId).empty()) return mainId;
  id = uloc_getLCID(lang.c_str());
  return id && !mappedName(id).empty() ? id : 0;
}

LCID GetSystemDefaultLCID() {
  // LC_ALL is read before LANG. The first one set and not empty decides, even when it maps to
  // nothing and the default LCID is returned.
  for (const char* var : {"LC_ALL", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    LCID id = lcidOfLocaleName(v);
    return id ? id : 0x0409;
  }
  return 0x0409;
}

LCID GetUserDefaultLCID() { return GetSystemDefaultLCID(); }

std::string localeNameOfLcid(LCID lcid) { return mappedName(lcid); }

unsigned ansiCodePageOfLcid(LCID lcid) {
  auto d = dataOf(lcid);
  return d ? d->ansi : 0;
}

// Only a failed short-date lookup returns false. The pictures are read through GetLocaleInfoA, so
// they are in the LCID's ANSI code page.
bool useLocaleFormats(LCID lcid) {
  if (lcid == 0) lcid = GetSystemDefaultLCID();
  unsigned err = 0;
  std::string shortDate = GetLocaleInfoA(lcid, LOCALE_SSHORTDATE, &err);
  if (err) return false;
  setWindowsDateFormats(shortDate, GetLocaleInfoA(lcid, LOCALE_SLONGDATE));
  setWindowsTimeFormats(GetLocaleInfoA(lcid, LOCALE_SSHORTTIME), GetLocaleInfoA(lcid, LOCALE_STIMEFORMAT));
  return true;
}

// Affects only the calling thread; 0 restores normal lookups.
void setLocaleFailureForTesting(unsigned error) { tFailure = error; }

}  // namespace rt
