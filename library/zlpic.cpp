// The locale and picture engine: the locale half (filling the group from the
// national-language functions or an NLS file, writing NLS files) and the
// picture half (translating @D, @T and @N pictures with that data).
#include "library/zlpic.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/date.h"
#include "platform/core/ini.h"
#include "platform/core/picture.h"
#include "platform/os/locale.h"
#include "platform/ui/dialogs.h"

namespace zl {
namespace {

// Keeps one locale group (IG) that INIT fills either from the operating system's locale
// information for an LCID or from the "Intl" section (kSection) of an NLS ini file, and that
// CREATENLS can write back to such a file. The picture half reads that group. TRANSLATEPICTURE
// strips the '@' and sends @N, @D and @T pictures to numberRoutine, dateRoutine and timeRoutine.
// Those build the locale's pictures through GETNUMBERPIC, GETSHORTDATEPIC, GETLONGDATEPIC and
// GETTIMEPIC. Errors are reported through LASTERRORCODE, and the two loaders leave CURRENTLCID or
// CURRENTNLSFILE behind so CURRENTLOCALE can tell which source was used.
constexpr std::string_view kSection = "Intl";
constexpr std::string_view kHex = "0123456789ABCDEF";

// ---- module procedures ---------------------------------------------------

// GetLocaleText: the value at the field's width (cut to 44 characters first,
// as the original's 45-byte work buffer did). The Windows error of the read
// is left in lastError.
template <std::size_t N>
void GetLocaleText(std::uint32_t lcid, rt::LCTYPE type, rt::FixedString<N>& dest, unsigned& lastError) {
  // dest is cleared first so that an empty read leaves it blank. lastError receives whatever this
  // read reports, replacing any earlier value.
  dest.clear();
  std::string text = rt::GetLocaleInfoA(lcid, type, &lastError);
  if (text.size() > 44) text.resize(44);
  dest = text;
}

// A numeric value read as text (6 characters) and converted.
long GetLocaleNumber(std::uint32_t lcid, rt::LCTYPE type, unsigned& lastError) {
  rt::FixedString<6> text;
  GetLocaleText(lcid, type, text, lastError);
  // strtol gives 0 for blank or non-numeric text, so an unreadable locale number reads as 0.
  return std::strtol(text.clip().c_str(), nullptr, 10);
}

std::string GetLocaleName(std::uint32_t lcid, rt::LCTYPE type, unsigned& lastError) {
  rt::FixedString<NLSGT::kNameWidth> name;
  GetLocaleText(lcid, type, name, lastError);
  return name.str();
}

// GetNlsValue: the key of section "Intl", or the default when missing. The
// value is returned whole (the original cut it to 35 characters, which lost
// the end of long date formats of up to 40).
std::string GetNlsValue(const rt::IniFile& file, std::string_view key, std::string_view deflt) {
  return file.get(kSection, key, deflt);
}

void PutNlsValue(rt::IniFile& file, std::string_view key, std::string_view value) {
  file.set(kSection, key, value);
}

// Both converters give 0 for empty or non-numeric text. toUnsigned parses as unsigned long long
// and keeps the low 32 bits.
long toSigned(const std::string& s) { return std::strtol(s.c_str(), nullptr, 10); }
std::uint32_t toUnsigned(const std::string& s) {
  return static_cast<std::uint32_t>(std::strtoull(s.c_str(), nullptr, 10));
}

bool fileExists(std::string_view nlsFile) {
  std::error_code ec;
  // The name is resolved through rt::profilePath, and a filesystem error counts as "no file"
  // through the error code instead of an exception.
  return std::filesystem::is_regular_file(rt::profilePath(nlsFile), ec);
}

// FormatLocaleDate: a standard date written by GetDateFormatA. LCID 0 (no
// language) is the user's default locale, as it is for Windows.
std::string FormatLocaleDate(std::uint32_t lcid, long date, std::string_view format) {
  rt::Ymd ymd = rt::toYmd(date);
  rt::SYSTEMTIME st;
  st.wYear = static_cast<std::uint16_t>(ymd.y);
  st.wMonth = static_cast<std::uint16_t>(ymd.m);
  st.wDay = static_cast<std::uint16_t>(ymd.d);
  std::string fmt(rt::clip(format));
  // A blank format is passed as null, so GetDateFormatA uses the locale's own date format.
  return rt::GetDateFormatA(lcid ? lcid : rt::LOCALE_USER_DEFAULT, 0, st, fmt.empty() ? nullptr : fmt.c_str());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The suffix a date or time picture gets for the locale's separator: ','
// becomes the grave accent and a blank '_'; '.' and '-' stay; the default
// separator ('/' for dates, ':' for times) and anything else give none.
std::string separatorSuffix(char sep) {
  switch (sep) {
    case ',': return "`";
    case ' ': return "_";
    case '.': return ".";
    case '-': return "-";
    default: return std::string();
  }
}

// A no-break space (A0h in the ANSI code pages that have one) separates
// thousands as a blank does.
bool isBlankSeparator(char c) { return c == ' ' || static_cast<unsigned char>(c) == 0xA0; }

// Trailing blanks are clipped first, so "N10.2B  " still ends in B. The test ignores case.
bool endsWithB(std::string_view s) {
  std::string c = rt::clip(s);
  return !c.empty() && upperAscii(c.back()) == 'B';
}

// These are the three sign styles a number picture can ask for. numberRoutine and GETNUMBERPIC
// clear or test them as a group.
constexpr std::uint32_t kSignBits = picflag::Parentheses | picflag::LeadingMinus | picflag::TrailingMinus;

}  // namespace

// ---- module procedures (public) -------------------------------------------

std::uint32_t HexToLong(std::string_view hex) {
  // A character that is not a hex digit adds nothing but still takes a place. "A-1" gives 0xA01,
  // which is 2561. Only the last eight places count, because the 32-bit power wraps to 0 after
  // them.
  std::string text = rt::clip(hex);
  std::uint32_t value = 0, power = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    std::size_t digit = kHex.find(upperAscii(*it));
    if (digit != std::string_view::npos) value += static_cast<std::uint32_t>(digit) * power;
    power *= 16;
  }
  return value;
}

std::string LongToHex(std::uint32_t value, short width, bool isLcid) {
  // An LCID gets at least four digits; otherwise the width is held to 1..8. Digits are then added
  // while the value has bits above them. LongToHex(0x409, 4, true) gives "0409", and
  // LongToHex(0x12345, 2, false) grows to five digits, "12345".
  int digits = isLcid ? 4 : std::max<int>(1, std::min<int>(width, 8));
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  std::string out;
  for (int place = digits - 1; place >= 0; --place) out += kHex[(value >> (4 * place)) & 0xF];
  return rt::clip(out);
}

short NlsErrorCheck(std::uint32_t lcid, bool skipLocaleCheck, unsigned lastError) {
  short code = 0;
  // Only these two errors map to codes; any other lastError leaves code at 0.
  if (lastError == rt::NLS_ERROR_INVALID_PARAMETER) code = nlserr::InvalidParameter;
  else if (lastError == rt::NLS_ERROR_BADDB) code = nlserr::RegistryCorrupt;
  // With the check on, a nonzero LCID's validity replaces any code from lastError: NotSupported
  // first, then NotInstalled, otherwise 0.
  if (!skipLocaleCheck && lcid != 0) {
    if (!rt::IsValidLocale(lcid, rt::LCID_SUPPORTED)) code = nlserr::NotSupported;
    else if (!rt::IsValidLocale(lcid, rt::LCID_INSTALLED)) code = nlserr::NotInstalled;
    else code = 0;
  }
  return code;
}

// ---- locale half ------------------------------------------------------------

long ZLPICCT::INIT(std::uint32_t lcid, std::uint32_t flags, std::uint32_t currencyLcid,
                   std::optional<std::string_view> sourceCurrency) {
  // A second INIT first resets the whole group through KILL, so values from an earlier file or
  // LCID do not linger.
  if (INITIALIZED) KILL();
  IG.ENTRYFLAGS = flags;
  IG.DISPLAYFLAGS = flags;
  // A zero currency LCID means the currency fields come from the main locale.
  IG.CURRLCID = currencyLcid ? currencyLcid : lcid;
  if (sourceCurrency) IG.SOURCECURRENCY = *sourceCurrency;
  SETLOCALE(lcid, IG.CURRLCID);
  // Success is reported even when GETNLSGROUP stopped with an error code, which is left in
  // LASTERRORCODE.
  INITIALIZED = 1;
  return 1;
}

long ZLPICCT::INIT(std::string_view nlsFile) {
  // INITIALIZED is cleared without resetting IG, so a missing file leaves the old values with the
  // engine marked uninitialized.
  INITIALIZED = 0;
  if (fileExists(nlsFile)) {
    SETLOCALE(nlsFile);
    INITIALIZED = 1;
  } else {
    LASTERRORCODE = nlserr::NotInitialized;
  }
  return INITIALIZED;
}

void ZLPICCT::KILL() {
  IG = NLSGT();
  INITIALIZED = 0;
}

void ZLPICCT::SETLOCALE(std::string_view nlsFile) {
  // A missing file leaves IG unchanged and sets no error code.
  if (fileExists(nlsFile)) GETNLSGROUP(IG, nlsFile);
}

void ZLPICCT::SETLOCALE(std::uint32_t lcid, std::uint32_t currencyLcid) {
  // CURRLCID is set before the read because GETNLSGROUP takes the currency values from it.
  IG.CURRLCID = currencyLcid;
  GETNLSGROUP(IG, lcid);
  CURRENTLCID = lcid;
}

void ZLPICCT::SETCURRLCID(std::uint32_t currencyLcid) {
  IG.CURRLCID = currencyLcid;
  // The whole group is reread from CURRENTLCID, which is 0 after a load from an NLS file.
  GETNLSGROUP(IG, CURRENTLCID);
}

void ZLPICCT::SETSOURCECURR(std::string_view symbol) { IG.SOURCECURRENCY = symbol; }
void ZLPICCT::SETENTRYFLAGS(std::uint32_t flags) { IG.ENTRYFLAGS = flags; }
void ZLPICCT::SETDISPLAYFLAGS(std::uint32_t flags) { IG.DISPLAYFLAGS = flags; }

long ZLPICCT::CURRENTLOCALE(std::string& nlsFile, std::uint32_t& lcid) {
  LASTERRORCODE = 0;
  if (INITIALIZED) {
    // Each output describes the last load: a file load leaves lcid at 0, and an LCID load leaves
    // the file name empty.
    nlsFile = CURRENTNLSFILE.clip();
    lcid = CURRENTLCID;
    return 0;
  }
  nlsFile.clear();
  lcid = 0;
  LASTERRORCODE = nlserr::NotInitialized;
  return LASTERRORCODE;
}

long ZLPICCT::GETNLSGROUP(NLSGT& g, std::uint32_t lcid) {
  LASTERRORCODE = 0;
  CURRENTNLSFILE.clear();
  unsigned err = 0;
  // ILANGUAGE keeps the LCID as at least four hex digits, which the file loader and GETLONGDATE
  // read back with HexToLong.
  g.ILANGUAGE = LongToHex(lcid, 4, true);
  GetLocaleText(lcid, rt::LOCALE_SABBREVLANGNAME, g.SABBREVLANGNAME, err);
  // Only the first read is checked, and without the locale test. Later reads overwrite err, and
  // their failures never become an error code.
  if (short code = NlsErrorCheck(lcid, true, err)) {
    LASTERRORCODE = code;
    return LASTERRORCODE;
  }
  GetLocaleText(lcid, rt::LOCALE_SNATIVELANGNAME, g.SNATIVELANGNAME, err);
  GetLocaleText(lcid, rt::LOCALE_SLANGUAGE, g.SLANGUAGE, err);
  GetLocaleText(lcid, rt::LOCALE_SENGLANGUAGE, g.SENGLANGUAGE, err);
  GetLocaleText(lcid, rt::LOCALE_SCOUNTRY, g.SCOUNTRY, err);
  GetLocaleText(lcid, rt::LOCALE_SNATIVECTRYNAME, g.SNATIVECTRYNAME, err);
  GetLocaleText(lcid, rt::LOCALE_SENGCOUNTRY, g.SENGCOUNTRY, err);
  g.ICOUNTRY = static_cast<std::int16_t>(GetLocaleNumber(lcid, rt::LOCALE_ICOUNTRY, err));
  GetLocaleText(lcid, rt::LOCALE_SLIST, g.SLIST, err);
  g.IMEASURE = static_cast<std::uint8_t>(GetLocaleNumber(lcid, rt::LOCALE_IMEASURE, err));
  GetLocaleText(lcid, rt::LOCALE_SDECIMAL, g.SDECIMAL, err);
  GetLocaleText(lcid, rt::LOCALE_STHOUSAND, g.STHOUSAND, err);
  g.IDIGITS = static_cast<std::uint8_t>(GetLocaleNumber(lcid, rt::LOCALE_IDIGITS, err));
  g.ILZERO = static_cast<std::uint8_t>(GetLocaleNumber(lcid, rt::LOCALE_ILZERO, err));
  g.INEGNUMBER = static_cast<std::uint8_t>(GetLocaleNumber(lcid, rt::LOCALE_INEGNUMBER, err));
  GetLocaleText(lcid, rt::LOCALE_SDATE, g.SDATE, err);
  GetLocaleText(lcid, rt::LOCALE_STIME, g.STIME, err);
  GetLocaleText(lcid, rt::LOCALE_SSHORTDATE, g.SSHORTDATE, err);
  GetLocaleText(lcid, rt::LOCALE_SLONGDATE, g.SLONGDATE, err);
  g.IDATE = static_cast<std::uint8_t>(GetLocaleNumber(lcid, rt::LOCALE_IDATE, err));
  g.ITIME = static_cast<std::uint8_t>(GetLocaleNumber(lcid, rt::LOCALE_ITIME, err));
  g.ITLZERO = static_cast<std::uint8_t>(GetLocaleNumber(lcid, rt::LOCALE_ITLZERO, err));
  GetLocaleText(lcid, rt::LOCALE_S1159, g.S1159, err);
  GetLocaleText(lcid, rt::LOCALE_S2359, g.S2359, err);
  for (int n = 1; n <= 12; ++n) {
    auto k = static_cast<rt::LCTYPE>(n - 1);
    // The name constants are used as consecutive LCTYPE values, so month n is the first constant
    // plus n-1.
    g.setMONTHARRAY(n, GetLocaleName(lcid, rt::LOCALE_SMONTHNAME1 + k, err));
    g.setMONARRAY(n, GetLocaleName(lcid, rt::LOCALE_SABBREVMONTHNAME1 + k, err));
  }
  for (int n = 1; n <= 7; ++n) {  // day n of Windows is Monday..Sunday; the lists start on Sunday
    auto k = static_cast<rt::LCTYPE>(n - 1);
    // Windows day 1 (Monday) goes to entry 2, and day 7 (Sunday) goes to entry 1.
    int entry = n == 7 ? 1 : n + 1;
    g.setDAYARRAY(entry, GetLocaleName(lcid, rt::LOCALE_SDAYNAME1 + k, err));
    g.setABBREVDAYARRAY(entry, GetLocaleName(lcid, rt::LOCALE_SABBREVDAYNAME1 + k, err));
  }
  std::uint32_t currencyFrom = lcid;
  // Because the locale test runs, only whether CURRLCID is supported and installed decides, not
  // err. A failing currency LCID falls back to the main one.
  if (g.CURRLCID != 0 && NlsErrorCheck(g.CURRLCID, false, err) == 0) currencyFrom = g.CURRLCID;
  GetLocaleText(currencyFrom, rt::LOCALE_SCURRENCY, g.SCURRENCY, err);
  g.ICURRDIGITS = static_cast<std::uint8_t>(GetLocaleNumber(currencyFrom, rt::LOCALE_ICURRDIGITS, err));
  g.ICURRENCY = static_cast<std::uint8_t>(GetLocaleNumber(currencyFrom, rt::LOCALE_ICURRENCY, err));
  g.INEGCURRENCY = static_cast<std::uint8_t>(GetLocaleNumber(currencyFrom, rt::LOCALE_INEGCURR, err));
  return LASTERRORCODE;
}

long ZLPICCT::GETNLSGROUP(NLSGT& g, std::string_view nlsFile) {
  LASTERRORCODE = 0;
  // A file load clears CURRENTLCID and remembers the file name for CURRENTLOCALE.
  CURRENTLCID = 0;
  CURRENTNLSFILE = nlsFile;
  const rt::IniFile file = rt::readIni(nlsFile);
  g.SABBREVLANGNAME = GetNlsValue(file, "sAbbrevLangName", "");
  // sAbbrevLangName is required. Without it the load stops with NoAbbrevLangName, and every other
  // field keeps its value from before this call.
  if (g.SABBREVLANGNAME.blank()) {
    LASTERRORCODE = nlserr::NoAbbrevLangName;
    return LASTERRORCODE;
  }
  auto text = [&](std::string_view key) { return GetNlsValue(file, key, ""); };
  // The value keeps only its low 8 bits: a missing key reads 0, and 300 would read 44.
  auto byte = [&](std::string_view key) { return static_cast<std::uint8_t>(toSigned(text(key))); };
  g.SNATIVECTRYNAME = text("sNativeCtryName");
  g.SENGCOUNTRY = text("sEngCountry");
  g.SLANGUAGE = text("sLanguage");
  g.SNATIVELANGNAME = text("sNativeLangName");
  g.SCOUNTRY = text("sCountry");
  g.ICOUNTRY = static_cast<std::int16_t>(toSigned(text("iCountry")));
  g.SLIST = text("sList");
  g.IMEASURE = byte("iMeasure");
  g.SDECIMAL = text("sDecimal");
  g.STHOUSAND = text("sThousand");
  g.IDIGITS = byte("iDigits");
  g.ILZERO = byte("ilZero");
  g.INEGNUMBER = byte("iNegNumber");
  g.SCURRENCY = text("sCurrency");
  g.ICURRDIGITS = byte("iCurrDigits");
  g.ICURRENCY = byte("iCurrency");
  g.INEGCURRENCY = byte("iNegCurrency");
  g.SDATE = text("sDate");
  g.STIME = text("sTime");
  g.SSHORTDATE = text("sShortDate");
  g.SLONGDATE = text("sLongDate");
  g.IDATE = byte("iDate");
  g.ITIME = byte("iTime");
  g.ITLZERO = byte("iTLZero");
  g.S1159 = text("s1159");
  g.S2359 = text("s2359");
  // Flags are kept as unsigned decimal numbers, the form CREATENLS writes.
  g.ENTRYFLAGS = toUnsigned(text("EntryFlags"));
  g.DISPLAYFLAGS = toUnsigned(text("DisplayFlags"));

  // The name lists: a list the file lacks (or that holds the original's
  // "None" placeholder) is rebuilt below.
  auto list = [&](std::string_view key, auto& field) {
    std::optional<std::string> v = file.value(kSection, key);
    // A missing key and the text "None" both count as absent. An empty value that is present
    // counts as present.
    if (!v || *v == "None") return false;
    field = *v;
    return true;
  };
  bool haveMon = list("MonStr", g.MONSTR);
  bool haveMonth = list("MonthStr", g.MONTHSTR);
  bool haveDay = list("DayStr", g.DAYSTR);
  bool haveAbbrevDay = list("AbbrevDayStr", g.ABBREVDAYSTR);
  g.CURRLCID = toUnsigned(text("CurrLCID"));
  g.ILANGUAGE = text("iLanguage");

  // Missing lists come from the file's own locale ("iLanguage") when that is
  // a locale we know; abbreviations missing beside full names present in the
  // file are cut from those names; anything else stays blank.
  const std::uint32_t lcid = HexToLong(g.ILANGUAGE.view());
  // A zero or unsupported iLanguage leaves missing full-name lists blank.
  const bool known = lcid != 0 && rt::IsValidLocale(lcid, rt::LCID_SUPPORTED);
  unsigned err = 0;
  if (!haveMonth) {
    g.MONTHSTR.clear();
    if (known)
      for (int n = 1; n <= 12; ++n)
        g.setMONTHARRAY(n, GetLocaleName(lcid, rt::LOCALE_SMONTHNAME1 + static_cast<rt::LCTYPE>(n - 1), err));
  }
  if (!haveMon) {
    g.MONSTR.clear();
    for (int n = 1; n <= 12; ++n) {
      // Abbreviations come from the locale only when the full names were missing too. Otherwise
      // they are the first three characters of each month name, so "September" gives "Sep".
      if (known && !haveMonth)
        g.setMONARRAY(n, GetLocaleName(lcid, rt::LOCALE_SABBREVMONTHNAME1 + static_cast<rt::LCTYPE>(n - 1), err));
      else
        g.setMONARRAY(n, g.MONTHARRAY(n).substr(0, 3));
    }
  }
  if (!haveDay) {
    g.DAYSTR.clear();
    if (known)
      for (int n = 1; n <= 7; ++n)
        g.setDAYARRAY(n == 7 ? 1 : n + 1,
                      GetLocaleName(lcid, rt::LOCALE_SDAYNAME1 + static_cast<rt::LCTYPE>(n - 1), err));
  }
  if (!haveAbbrevDay) {
    g.ABBREVDAYSTR.clear();
    for (int n = 1; n <= 7; ++n) {
      if (known && !haveDay)
        g.setABBREVDAYARRAY(n == 7 ? 1 : n + 1,
                            GetLocaleName(lcid, rt::LOCALE_SABBREVDAYNAME1 + static_cast<rt::LCTYPE>(n - 1), err));
      else
        g.setABBREVDAYARRAY(n, g.DAYARRAY(n).substr(0, 2));
    }
  }
  return LASTERRORCODE;
}

long ZLPICCT::SETNLSGROUP(const NLSGT& group) {
  // The group is taken without any check. CURRENTLCID and CURRENTNLSFILE still describe the
  // previous load.
  IG = group;
  INITIALIZED = 1;
  return 1;
}

long ZLPICCT::GETCURRENTNLSGROUP(NLSGT& group) {
  if (!INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return LASTERRORCODE;
  }
  LASTERRORCODE = 0;
  group = IG;
  return LASTERRORCODE;
}

bool ZLPICCT::CREATENLS(std::string_view nlsFile) {
  if (!INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return false;
  }
  const NLSGT& g = IG;
  auto num = [](long v) { return std::to_string(v); };
  auto unum = [](std::uint32_t v) { return std::to_string(v); };
  // All keys in one rewrite of the file, so that a failure leaves the old
  // file whole rather than half of the new keys.
  return rt::editIni(nlsFile, [&](rt::IniFile& f) {
    PutNlsValue(f, "iLanguage", g.ILANGUAGE.view());
    PutNlsValue(f, "sAbbrevLangName", g.SABBREVLANGNAME.view());
    PutNlsValue(f, "sEngLanguage", g.SENGLANGUAGE.view());
    PutNlsValue(f, "sLanguage", g.SLANGUAGE.view());
    PutNlsValue(f, "sNativeLangName", g.SNATIVELANGNAME.view());
    PutNlsValue(f, "iCountry", num(g.ICOUNTRY));
    PutNlsValue(f, "sEngCountry", g.SENGCOUNTRY.view());
    PutNlsValue(f, "sCountry", g.SCOUNTRY.view());
    PutNlsValue(f, "sNativeCtryName", g.SNATIVECTRYNAME.view());
    PutNlsValue(f, "sList", g.SLIST.view());
    PutNlsValue(f, "iMeasure", num(g.IMEASURE));
    PutNlsValue(f, "sDecimal", g.SDECIMAL.view());
    PutNlsValue(f, "sThousand", g.STHOUSAND.view());
    PutNlsValue(f, "iDigits", num(g.IDIGITS));
    PutNlsValue(f, "ilZero", num(g.ILZERO));
    PutNlsValue(f, "iNegNumber", num(g.INEGNUMBER));
    PutNlsValue(f, "sCurrency", g.SCURRENCY.view());
    PutNlsValue(f, "iCurrDigits", num(g.ICURRDIGITS));
    PutNlsValue(f, "iCurrency", num(g.ICURRENCY));
    PutNlsValue(f, "iNegCurrency", num(g.INEGCURRENCY));
    PutNlsValue(f, "sDate", g.SDATE.view());
    PutNlsValue(f, "sTime", g.STIME.view());
    PutNlsValue(f, "sShortDate", g.SSHORTDATE.view());
    PutNlsValue(f, "sLongDate", g.SLONGDATE.view());
    PutNlsValue(f, "iDate", num(g.IDATE));
    PutNlsValue(f, "iTime", num(g.ITIME));
    PutNlsValue(f, "iTLZero", num(g.ITLZERO));
    PutNlsValue(f, "s1159", g.S1159.view());
    PutNlsValue(f, "s2359", g.S2359.view());
    PutNlsValue(f, "MonthStr", g.MONTHSTR.view());
    PutNlsValue(f, "MonStr", g.MONSTR.view());
    PutNlsValue(f, "DayStr", g.DAYSTR.view());
    PutNlsValue(f, "AbbrevDayStr", g.ABBREVDAYSTR.view());
    PutNlsValue(f, "EntryFlags", unum(g.ENTRYFLAGS));
    PutNlsValue(f, "DisplayFlags", unum(g.DISPLAYFLAGS));
    PutNlsValue(f, "CurrLCID", unum(g.CURRLCID));
    return true;
  });
}

// ---- picture half -----------------------------------------------------------

std::string ZLPICCT::TRANSLATEPICTURE(std::string_view picture, std::optional<std::uint32_t> flagsGiven) {
  // Trailing blanks are clipped first. Uninitialized, the picture only gets '@' ensured, so
  // "N10.2" gives "@N10.2".
  std::string pic = rt::clip(picture);
  if (!INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return (!pic.empty() && pic[0] == '@') ? pic : "@" + pic;
  }
  LASTERRORCODE = 0;
  // Explicit flags replace ENTRYFLAGS. numberRoutine is also told they were given, because then it
  // clears sign styles the picture does not ask for.
  std::uint32_t flags = flagsGiven ? *flagsGiven : IG.ENTRYFLAGS;
  if (!pic.empty() && pic[0] == '@') pic.erase(0, 1);
  // A trailing B sets BlankWhenZero, which the end of this method uses to restore the B after the
  // routines rebuild the picture.
  if (endsWithB(pic)) flags |= picflag::BlankWhenZero;
  std::string result;
  // Only N, D and T pictures, in either case, are rebuilt; anything else passes through with '@'
  // restored.
  switch (pic.empty() ? '\0' : upperAscii(pic[0])) {
    case 'N': result = numberRoutine(pic, flags, flagsGiven.has_value()); break;
    case 'D': result = dateRoutine(pic, flags); break;
    case 'T': result = timeRoutine(pic, flags); break;
    default: result = pic; break;
  }
  if (result.empty() || result[0] != '@') result.insert(0, "@");
  // The B is added only when absent, so "@D1B" never becomes "@D1BB".
  if ((flags & picflag::BlankWhenZero) && !endsWithB(result)) result = rt::clip(result) + "B";
  return result;
}

std::string ZLPICCT::dateRoutine(std::string_view pic, std::uint32_t& flags) {
  // The picture number is read whole: the original kept it in a byte, so
  // that @D257 came out as @D1. Numbers it does not know pass unchanged.
  long number = 0;
  std::string tail;
  for (std::size_t i = 1; i < pic.size(); ++i) {
    char c = pic[i];
    if (isDigit(c)) {
      // Digit reading stops growing at six digits. "D257" reads 257 and, being unknown, passes
      // through unchanged.
      if (number < 100000) number = number * 10 + (c - '0');
    } else if (upperAscii(c) == 'B') {
      flags |= picflag::BlankWhenZero;
    } else if (c == '<' || c == '>') {
      // The '<' or '>' tail keeps up to seven characters and ends the scan, so later digits are
      // not read.
      tail = std::string(pic.substr(i, 7));
      if ((flags & picflag::BlankWhenZero) && !endsWithB(tail)) tail += 'B';
      flags &= ~picflag::BlankWhenZero;  // the tail carries the blank mark
      break;
    }
  }
  std::string result;
  switch (number) {
    // These numbers take a two-digit year unless FourDigitYear is already set, and 13 and 15 add
    // MonthYear. GETSHORTDATEPIC then chooses by the locale's IDATE, so "D1" comes back as "@D5"
    // when IDATE is 1.
    case 1: case 5: case 9: case 13: case 15:
      if (!(flags & picflag::FourDigitYear)) flags |= picflag::TwoDigitYear;
      if (number >= 13) flags |= picflag::MonthYear;
      result = GETSHORTDATEPIC(flags);
      break;
    case 2: case 6: case 10: case 14: case 16:
      if (!(flags & picflag::TwoDigitYear)) flags |= picflag::FourDigitYear;
      if (number >= 14) flags |= picflag::MonthYear;
      result = GETSHORTDATEPIC(flags);
      break;
    case 3: case 4: case 7: case 8:
      flags |= number == 4 ? picflag::FullMonthNames : picflag::AbbrevMonthNames;
      flags |= number == 7 ? picflag::TwoDigitYear : picflag::FourDigitYear;
      if (flags & (picflag::FullDayNames | picflag::AbbrevDayNames)) {
        // A long date with day names: the runtime's Windows long date picture
        // (the original gave the time picture @t18 here).
        result = (flags & picflag::BlankWhenZero) ? "@D18B" : "@D18";
      } else {
        result = GETLONGDATEPIC(flags);
      }
      break;
    default:
      return std::string(pic);  // 0, 11, 12, 17 and above
  }
  result = rt::clip(result);
  // The tail is added only when the chosen picture has no '<' or '>' of its own.
  if (result.find_first_of("<>") == std::string::npos) result += tail;
  return result;
}

std::string ZLPICCT::timeRoutine(std::string_view pic, std::uint32_t& flags) {
  long number = 0;
  for (std::size_t i = 1; i < pic.size(); ++i) {
    if (isDigit(pic[i])) {
      if (number < 100000) number = number * 10 + (pic[i] - '0');
    } else if (upperAscii(pic[i]) == 'B') {
      flags |= picflag::BlankWhenZero;
    }
  }
  if (number > 255) return std::string(pic);  // not a picture number the runtime has
  // These numbers keep the caller's picture, upper-cased with '@' in front: "t7" gives "@T7".
  if (number == 2 || number == 5 || number == 7 || number == 8) {
    std::string out = "@";
    for (char c : pic) out += upperAscii(c);
    return out;
  }
  // Numbers 4 and 6 ask for seconds. Every other number up to 255 becomes the locale's time
  // picture, and if flags are then 0, GETTIMEPIC falls back to ENTRYFLAGS.
  if (number == 4 || number == 6) flags |= picflag::Seconds;
  return GETTIMEPIC(flags);
}

std::string ZLPICCT::numberRoutine(std::string_view pic, std::uint32_t& flags, bool flagsGiven) {
  std::size_t pos = 1;  // after the 'N'
  char fill = ' ';
  std::string leading, trailing;
  const std::string source = IG.SOURCECURRENCY.clip();
  auto at = [&](std::size_t i) { return i < pic.size() ? pic[i] : '\0'; };
  // The picture counts as currency when it holds '$', or the SOURCECURRENCY symbol when one is
  // set, anywhere in the picture. A currency literal is dropped because GETNUMBERPIC writes the
  // locale's symbol. A non-currency '~literal~' is kept whole and put back into the result.
  auto currencyMark = [&](std::string& kept) {
    char c = at(pos);
    if (c != '$' && c != '~') return;
    bool isCurrency = source.empty() ? pic.find('$') != std::string_view::npos
                                     : pic.find(source) != std::string_view::npos;
    if (isCurrency) flags |= picflag::Currency;
    if (c == '~') {
      std::size_t close = pic.find('~', pos + 1);
      // An unclosed '~' takes the rest of the picture.
      if (close == std::string_view::npos) close = pic.size() - 1;
      if (!(flags & picflag::Currency)) kept = std::string(pic.substr(pos, close - pos + 1));
      pos = close + 1;
    } else {
      ++pos;
    }
  };

  currencyMark(leading);
  bool leadingSign = false;
  if (at(pos) == '-') {
    flags |= picflag::LeadingMinus;
    leadingSign = true;
    ++pos;
  } else if (at(pos) == '(') {
    flags |= picflag::Parentheses;
    leadingSign = true;
    ++pos;
  } else if (flagsGiven) {
    flags &= ~kSignBits;
  }
  // One fill character may follow the sign: '0', '_' or '*'.
  if (at(pos) == '0' || at(pos) == '_' || at(pos) == '*') fill = pic[pos++];
  long places = 0;
  // Up to two digits give the places, so "N12.2" reads 12.
  if (isDigit(at(pos))) {
    places = at(pos++) - '0';
    if (isDigit(at(pos))) places = places * 10 + (at(pos++) - '0');
  }
  // The scan skips grouping and decimal marks to reach the decimals. It stops at a digit, at a
  // '~', or at a final '-' (or one just before B) when no leading sign was seen. For "N12-" it
  // stops at the '-' with no decimals.
  for (; pos < pic.size(); ++pos) {
    char c = pic[pos];
    if (c == '-') {
      bool last = pos + 1 == pic.size() || upperAscii(at(pos + 1)) == 'B';
      if (last && !leadingSign) break;
      continue;
    }
    if (c == '~' || isDigit(c)) break;
  }
  long decimals = 0;
  while (isDigit(at(pos))) decimals = std::min<long>(decimals * 10 + (pic[pos++] - '0'), 255);
  // After the decimals, '-' adds TrailingMinus and ')' closes parentheses. Anything else removes a
  // TrailingMinus that came in with the flags.
  if (pos < pic.size()) {
    if (pic[pos] == '-') {
      flags |= picflag::TrailingMinus;
      ++pos;
    } else if (pic[pos] == ')') {
      ++pos;
    } else {
      flags &= ~picflag::TrailingMinus;
    }
  }
  currencyMark(trailing);
  if (upperAscii(at(pos)) == 'B') flags |= picflag::BlankWhenZero;
  // Without any sign style the picture is marked NoSign, so GETNUMBERPIC writes no negative marks
  // instead of the locale's INEGCURRENCY ones.
  if (!(flags & kSignBits)) flags |= picflag::NoSign;
  // With LocaleCurrDigits, a currency picture takes the locale's currency decimals over the
  // written ones.
  if ((flags & picflag::LocaleCurrDigits) && (flags & picflag::Currency)) decimals = IG.ICURRDIGITS;

  std::string result = GETNUMBERPIC(static_cast<std::uint8_t>(std::min<long>(places, 255)),
                                    static_cast<std::uint8_t>(decimals), std::string(1, fill), flags);
  // A blank result (more than 32 places) keeps the picture as written.
  if (rt::isBlank(result)) return std::string(pic);
  // Position 2 puts a kept leading literal right after "@N".
  if (!rt::isBlank(leading)) result.insert(2, leading);
  if (!rt::isBlank(trailing)) {
    // A kept trailing literal goes before a final B so that the B stays last.
    if (!result.empty() && upperAscii(result.back()) == 'B') result.insert(result.size() - 1, trailing);
    else result += trailing;
  }
  return result;
}

std::string ZLPICCT::GETSHORTDATEPIC(std::optional<std::uint32_t> flagsOpt) {
  const std::uint32_t flags = flagsOpt ? *flagsOpt : IG.ENTRYFLAGS;
  // Four digits come from "YYYY" in the short format, in any case, or from FourDigitYear.
  // TwoDigitYear always wins.
  const bool four = (rt::upper(IG.SSHORTDATE.view()).find("YYYY") != std::string::npos ||
                     (flags & picflag::FourDigitYear)) &&
                    !(flags & picflag::TwoDigitYear);
  const char sep = IG.SDATE[0];
  std::string pic;
  const bool monthYear = flags & picflag::MonthYear;
  // IDATE is the locale's date order. Each order has a two-digit and four-digit picture plus a
  // month-year pair, and any other value uses the IDATE 0 pictures.
  switch (IG.IDATE) {
    case 0: pic = monthYear ? (four ? "@d14" : "@D13") : (four ? "@D2" : "@D1"); break;
    case 1: pic = monthYear ? (four ? "@d14" : "@D13") : (four ? "@D6" : "@D5"); break;
    case 2: pic = monthYear ? (four ? "@D16" : "@D15") : (four ? "@D10" : "@D9"); break;
    default: pic = monthYear ? "@d14" : "@D2"; break;
  }
  // A '/' or any unlisted separator adds nothing. A '.' locale with IDATE 1 and four digits gives
  // "@D6.".
  pic += separatorSuffix(sep == '/' ? '\0' : sep);
  if (flags & picflag::BlankWhenZero) pic += 'B';
  return pic;
}

std::string ZLPICCT::GETLONGDATEPIC(std::optional<std::uint32_t> flagsOpt) {
  // Long dates default to DISPLAYFLAGS, where short dates and numbers use ENTRYFLAGS.
  const std::uint32_t flags = flagsOpt ? *flagsOpt : IG.DISPLAYFLAGS;
  const std::string_view fmt = IG.SLONGDATE.view();
  // The year test looks only for lower-case "yyy". Full month names come from "MMMM" or
  // FullMonthNames unless AbbrevMonthNames is set.
  const bool four = (fmt.find("yyy") != std::string_view::npos || (flags & picflag::FourDigitYear)) &&
                    !(flags & picflag::TwoDigitYear);
  const bool full = (fmt.find("MMMM") != std::string_view::npos || (flags & picflag::FullMonthNames)) &&
                    !(flags & picflag::AbbrevMonthNames);
  std::string pic;
  // IDATE 0 chooses by month names and IDATE 1 by year digits. Every other order gives "@D4".
  switch (IG.IDATE) {
    case 0: pic = full ? "@D4" : "@D3"; break;
    case 1: pic = four ? "@D8" : "@D7"; break;
    default: pic = "@D4"; break;
  }
  if (flags & picflag::BlankWhenZero) pic += 'B';
  return pic;
}

std::string ZLPICCT::GETNUMBERPIC(std::optional<std::uint8_t> placesOpt, std::optional<std::uint8_t> decimalsOpt,
                                  std::optional<std::string_view> fillOpt, std::optional<std::uint32_t> flagsOpt) {
  const std::uint32_t flags = flagsOpt ? *flagsOpt : IG.ENTRYFLAGS;
  std::string fill;
  // An explicit fill must be '0', '_' or '*'; any other character gives none. With no fill given,
  // NoGrouping uses '_'.
  if (fillOpt && !rt::isBlank(*fillOpt)) {
    char f = (*fillOpt)[0];
    if (f == '0' || f == '_' || f == '*') fill = std::string(1, f);
  } else if (flags & picflag::NoGrouping) {
    fill = "_";
  }
  // Places default to 15. More than 32 shows a message box and returns an empty string, which
  // numberRoutine takes as "keep the picture".
  const int places = placesOpt ? *placesOpt : 15;
  if (places > 32) {
    rt::message("Too many places (" + std::to_string(places) + ") specified.", std::string("Error Message"),
                std::string(rt::icon::Exclamation), rt::button::OK);
    return std::string();
  }
  std::string lead, trail;
  if (!(flags & picflag::NoSign)) {
    // Explicit sign styles rank parentheses, then leading minus, then trailing minus. With none
    // set, the locale's INEGCURRENCY code picks the marks.
    int code = (flags & picflag::Parentheses)     ? 0
               : (flags & picflag::LeadingMinus)  ? 1
               : (flags & picflag::TrailingMinus) ? 2
                                                  : IG.INEGCURRENCY;
    switch (code) {
      case 0: case 4: lead = "("; trail = ")"; break;
      case 1: case 2: case 5: case 8: case 9: lead = "-"; break;
      case 3: case 6: case 7: case 10: trail = "-"; break;
      default: break;
    }
  }
  std::string grouping;
  // Grouping is written only without a fill. A blank, no-break space or '"' separator becomes '_',
  // a '.' or '-' is written as itself, and ',' or anything else adds nothing.
  if (!(flags & picflag::NoGrouping) && fill.empty()) {
    char t = IG.STHOUSAND[0];
    if (isBlankSeparator(t) || t == '"') grouping = "_";
    else if (t == '.' || t == '-') grouping = std::string(1, t);
  }
  // A ',' decimal point is written as the grave accent; any other is written as '.'.
  const std::string decimalChar = IG.SDECIMAL[0] == ',' ? "`" : ".";
  int decimals = decimalsOpt ? *decimalsOpt : IG.IDIGITS;
  std::string pic = "@N";
  if (!(flags & picflag::Currency)) {
    pic += lead + fill + std::to_string(places) + grouping;
    if (decimals > 0) pic += decimalChar + std::to_string(decimals);
    pic += trail;
  } else {
    const std::string symbol = (flags & picflag::CurrencyNoSymbol) ? std::string() : IG.SCURRENCY.clip();
    // Currency decimals default to ICURRDIGITS and never exceed it.
    if (!decimalsOpt || IG.ICURRDIGITS < decimals) decimals = IG.ICURRDIGITS;
    std::string number = lead + fill + std::to_string(places) + grouping;
    if (decimals > 0) number += decimalChar + std::to_string(decimals);
    number += trail;
    // ICURRENCY 0 and 2 put the symbol first, 1 and 3 put it last, and 2 and 3 add a space. Take
    // symbol "kr", ICURRENCY 3, 10 places, 2 decimals, '.' grouping and a ',' decimal: the result
    // is "@N10.`2~ kr~".
    const bool before = IG.ICURRENCY == 0 || IG.ICURRENCY == 2;
    const bool space = IG.ICURRENCY != 0 && IG.ICURRENCY != 1;
    // Without a symbol (400h) the literal stays, empty, so the number keeps
    // the place and spacing the locale gives its currency.
    if (before) {
      if (space) pic += "~" + symbol + " ~";
      else if (symbol == "$") pic += "$";
      else pic += "~" + symbol + "~";
      pic += number;
    } else {
      pic += number + (space ? "~ " + symbol + "~" : "~" + symbol + "~");
    }
  }
  if (flags & picflag::BlankWhenZero) pic += 'B';
  return pic;
}

std::string ZLPICCT::GETDAYNAME(long date, std::uint32_t flags) {
  // The double modulo keeps negative dates in 1..7: -1 gives entry 7, and 0 gives entry 1.
  const int entry = static_cast<int>(((date % 7) + 7) % 7) + 1;
  const bool full = (flags & picflag::FullDayNames) && !(flags & picflag::AbbrevDayNames);
  std::string name = rt::clip(full ? IG.DAYARRAY(entry) : IG.ABBREVDAYARRAY(entry));
  return (flags & picflag::UpperNames) ? rt::upper(name) : name;
}

std::string ZLPICCT::GETMONTHNAME(long date, std::uint32_t flags) {
  const int month = static_cast<int>(rt::month(date));
  // Month names default to full and day names to abbreviated. Each needs its own flag, without the
  // opposite one, to switch.
  const bool abbrev = (flags & picflag::AbbrevMonthNames) && !(flags & picflag::FullMonthNames);
  std::string name = rt::clip(abbrev ? IG.MONARRAY(month) : IG.MONTHARRAY(month));
  return (flags & picflag::UpperNames) ? rt::upper(name) : name;
}

std::string ZLPICCT::GETTIMEPIC(std::uint32_t flags) {
  // Zero flags fall back to ENTRYFLAGS, so "no flags" cannot be asked for here.
  if (flags == 0) flags = IG.ENTRYFLAGS;
  const char sep = IG.STIME[0];
  const bool colon = sep == ':';
  const std::string suffix = colon ? std::string() : separatorSuffix(sep);
  const bool seconds = flags & (picflag::Seconds | picflag::Hundredths);
  // A nonzero ITIME takes @T1 or @T4. A separator with no suffix (none of ':', ',', ' ', '.', '-')
  // switches to @T2 or @T5. An ITIME of 0 always gives @T3 or @T6 plus any suffix.
  if (IG.ITIME != 0) {
    if (seconds) return colon ? "@T4" : suffix.empty() ? "@T5" : "@T4" + suffix;
    return colon ? "@T1" : suffix.empty() ? "@T2" : "@T1" + suffix;
  }
  return (seconds ? "@T6" : "@T3") + suffix;
}

std::string ZLPICCT::GETTIME(long time, std::uint32_t flags) {
  const std::string pic = GETTIMEPIC(flags);
  // Only the first three characters format the time, so "@T4." formats as "@T4". The locale
  // separator is put in by hand afterward.
  const std::string plain = pic.substr(0, 3);
  std::string text = rt::format(static_cast<long long>(time), plain);
  const char sep = IG.STIME[0];
  // At most two ':' are replaced, enough for hours, minutes and seconds.
  for (int i = 0; i < 2; ++i) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos) break;
    text[colon] = sep;
  }
  // A one-digit hour puts the separator at position 1. A zero is added when ITLZERO is 1 or
  // HourLeadingZero is set, but not for a blank separator. "9:05" with '.' becomes "9.05" and then
  // "09.05".
  if (text.size() > 1 && text[1] == sep && sep != ' ' &&
      (IG.ITLZERO == 1 || (flags & picflag::HourLeadingZero)))
    text.insert(0, "0");
  // Hundredths of a second: a standard time counts them from 1 at midnight.
  const bool withHundredths = (flags & picflag::Hundredths) && plain != "@T1" && plain != "@T2" && plain != "@T3";
  auto hundredths = [&] {
    if (!withHundredths || time < 1) return std::string();
    // Time 4501 gives 4500 % 100 = 0, written as ",00" for a ',' decimal.
    long cs = (time - 1) % 100;
    return std::string(1, IG.SDECIMAL[0]) + (cs < 10 ? "0" : "") + std::to_string(cs);
  };
  std::size_t marker = text.find("AM");
  std::string_view ampm = IG.S1159.view();
  if (marker == std::string::npos) {
    marker = text.find("PM");
    ampm = IG.S2359.view();
  }
  if (marker != std::string::npos) {
    // The formatted AM or PM mark is replaced by the locale's S1159 or S2359 text, with any
    // hundredths placed before it.
    text = text.substr(0, marker) + hundredths() + rt::clip(ampm);
  } else {
    text += hundredths();
  }
  return text;
}

void ZLPICCT::DROPFLAGS(std::uint32_t& flags, std::uint32_t mask) { flags &= ~mask; }
void ZLPICCT::ADDFLAGS(std::uint32_t& flags, std::uint32_t mask) { flags |= mask; }

// GETLONGDATE: a standard date in the locale's long form.
std::string ZLPICCT::GETLONGDATE(long date, std::optional<std::string_view> format) {
  // Dates outside the runtime's range give an empty string and DateOutOfRange.
  if (date < rt::kFirstDate || date > rt::kLastDate) {
    LASTERRORCODE = nlserr::DateOutOfRange;
    return std::string();
  }
  // An explicit format works even before INIT; without one, the group's long date format is
  // needed.
  const bool given = format && !rt::isBlank(*format);
  if (!given && !INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return std::string();
  }
  LASTERRORCODE = 0;
  const std::string fmt = given ? rt::clip(*format) : IG.SLONGDATE.clip();
  // A zero or blank ILANGUAGE formats with the user's default locale.
  const std::uint32_t lcid = HexToLong(IG.ILANGUAGE.view());
  // A nonzero ILANGUAGE that fails the locale test gives an empty string with LASTERRORCODE left
  // at 0.
  if (lcid != 0 && NlsErrorCheck(lcid, false, 0) != 0) return std::string();
  std::string text = FormatLocaleDate(lcid, date, fmt);
  // The text is cut to 30 characters and then clipped of trailing blanks.
  if (text.size() > 30) text.resize(30);
  return rt::clip(text);
}

}  // namespace zl
