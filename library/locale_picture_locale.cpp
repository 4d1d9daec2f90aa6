// The locale and picture engine, locale half: filling the locale group from
// the national-language functions or an NLS file, and writing NLS files. The
// picture half is in locale_picture_pictures.cpp.
#include "library/locale_picture_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/os/locale.h"

namespace zl {
namespace {

constexpr std::string_view kSection = "Intl";

// ---- module procedures ---------------------------------------------------

// GetLocaleText: the value at the field's width (cut to 44 characters first,
// as the original's 45-byte work buffer did). The Windows error of the read
// is left in lastError.
template <std::size_t N>
void GetLocaleText(std::uint32_t lcid, rt::LCTYPE type, rt::FixedString<N>& dest, unsigned& lastError) {
  dest.clear();
  std::string text = rt::GetLocaleInfoA(lcid, type, &lastError);
  if (text.size() > 44) text.resize(44);
  dest = text;
}

// A numeric value read as text (6 characters) and converted.
long GetLocaleNumber(std::uint32_t lcid, rt::LCTYPE type, unsigned& lastError) {
  rt::FixedString<6> text;
  GetLocaleText(lcid, type, text, lastError);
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

void PutNlsValue(rt::IniFile& file, std::string_view key, std::string_view value) { file.set(kSection, key, value); }

long toSigned(const std::string& s) { return std::strtol(s.c_str(), nullptr, 10); }
std::uint32_t toUnsigned(const std::string& s) {
  return static_cast<std::uint32_t>(std::strtoull(s.c_str(), nullptr, 10));
}

// The width of CURRENTNLSFILE: a longer name could not be given back whole.
constexpr std::size_t kNameWidth = 1082;

// Whether the engine takes the name: not blank (a blank INI name is WIN.INI,
// whose [Intl] section is the system's, not an NLS file) and not longer than
// CURRENTNLSFILE. A refused name sets error 45.
bool accepted(const rt::FileName& name) {
  if (!name.empty() && name.ansi().size() <= kNameWidth) return true;
  rt::setError(rt::BadNameErr, name.ansi());
  return false;
}

// The code page's name of an OS name, refused as above or when the code page
// cannot hold it. A name without a folder stays in the current folder, as
// the OS means it (a bare code-page name lies in the Windows directory).
bool accepted(const rt::OsPath& path, rt::FileName& out) {
  if (path.empty() || !rt::fileNameOf(path, out)) {
    rt::setError(rt::BadNameErr, path.str());
    return false;
  }
  if (out.ansi().find_first_of("\\/") == std::string::npos) out = rt::FileName(".\\" + out.ansi());
  return accepted(out);
}

bool fileExists(const rt::FileName& nlsFile) {
  std::error_code ec;
  return std::filesystem::is_regular_file(rt::profilePath(nlsFile.ansi()), ec);
}

// The NLS file's text: only a plain file (never a device, a FIFO or a
// folder, which are not opened for reading at all: a FIFO would block), and
// at most kMaxNlsFileBytes of it. Nothing for anything else.
std::optional<rt::IniFile> readNlsFile(const rt::FileName& nlsFile) {
  const std::filesystem::path path = rt::profilePath(nlsFile.ansi());
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > ZLPICCT::kMaxNlsFileBytes) ok = false;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return rt::IniFile::parse(text);
}

}  // namespace

// ---- module procedures (public) -------------------------------------------

short NlsErrorCheck(std::uint32_t lcid, bool skipLocaleCheck, unsigned lastError) {
  short code = 0;
  if (lastError == rt::NLS_ERROR_INVALID_PARAMETER)
    code = nlserr::InvalidParameter;
  else if (lastError == rt::NLS_ERROR_BADDB)
    code = nlserr::RegistryCorrupt;
  if (!skipLocaleCheck && lcid != 0) {
    if (!rt::IsValidLocale(lcid, rt::LCID_SUPPORTED))
      code = nlserr::NotSupported;
    else if (!rt::IsValidLocale(lcid, rt::LCID_INSTALLED))
      code = nlserr::NotInstalled;
    else
      code = 0;
  }
  return code;
}

// ---- locale half ------------------------------------------------------------

long ZLPICCT::INIT(std::uint32_t lcid, std::uint32_t flags, std::uint32_t currencyLcid,
                   std::optional<std::string_view> sourceCurrency) {
  if (INITIALIZED) KILL();
  IG.ENTRYFLAGS = flags;
  IG.DISPLAYFLAGS = flags;
  IG.CURRLCID = currencyLcid ? currencyLcid : lcid;
  if (sourceCurrency) IG.SOURCECURRENCY = *sourceCurrency;
  SETLOCALE(lcid, IG.CURRLCID);
  INITIALIZED = 1;
  return 1;
}

long ZLPICCT::INIT(const rt::FileName& nlsFile) {
  INITIALIZED = 0;
  if (accepted(nlsFile) && fileExists(nlsFile)) {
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

long ZLPICCT::INIT(const rt::OsPath& nlsFile) {
  rt::FileName name;
  if (accepted(nlsFile, name)) return INIT(name);
  INITIALIZED = 0;
  LASTERRORCODE = nlserr::NotInitialized;
  return INITIALIZED;
}

void ZLPICCT::SETLOCALE(const rt::FileName& nlsFile) {
  if (accepted(nlsFile) && fileExists(nlsFile)) GETNLSGROUP(IG, nlsFile);
}

void ZLPICCT::SETLOCALE(const rt::OsPath& nlsFile) {
  rt::FileName name;
  if (accepted(nlsFile, name)) SETLOCALE(name);
}

void ZLPICCT::SETLOCALE(std::uint32_t lcid, std::uint32_t currencyLcid) {
  IG.CURRLCID = currencyLcid;
  GETNLSGROUP(IG, lcid);
  CURRENTLCID = lcid;
}

void ZLPICCT::SETCURRLCID(std::uint32_t currencyLcid) {
  IG.CURRLCID = currencyLcid;
  GETNLSGROUP(IG, CURRENTLCID);
}

void ZLPICCT::SETSOURCECURR(std::string_view symbol) { IG.SOURCECURRENCY = symbol; }
void ZLPICCT::SETENTRYFLAGS(std::uint32_t flags) { IG.ENTRYFLAGS = flags; }
void ZLPICCT::SETDISPLAYFLAGS(std::uint32_t flags) { IG.DISPLAYFLAGS = flags; }

long ZLPICCT::CURRENTLOCALE(std::string& nlsFile, std::uint32_t& lcid) {
  LASTERRORCODE = 0;
  if (INITIALIZED) {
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
  g.ILANGUAGE = LongToHex(lcid, 4, true);
  GetLocaleText(lcid, rt::LOCALE_SABBREVLANGNAME, g.SABBREVLANGNAME, err);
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
    g.setMONTHARRAY(n, GetLocaleName(lcid, rt::LOCALE_SMONTHNAME1 + k, err));
    g.setMONARRAY(n, GetLocaleName(lcid, rt::LOCALE_SABBREVMONTHNAME1 + k, err));
  }
  for (int n = 1; n <= 7; ++n) {  // day n of Windows is Monday..Sunday; the lists start on Sunday
    auto k = static_cast<rt::LCTYPE>(n - 1);
    int entry = n == 7 ? 1 : n + 1;
    g.setDAYARRAY(entry, GetLocaleName(lcid, rt::LOCALE_SDAYNAME1 + k, err));
    g.setABBREVDAYARRAY(entry, GetLocaleName(lcid, rt::LOCALE_SABBREVDAYNAME1 + k, err));
  }
  std::uint32_t currencyFrom = lcid;
  if (g.CURRLCID != 0 && NlsErrorCheck(g.CURRLCID, false, err) == 0) currencyFrom = g.CURRLCID;
  GetLocaleText(currencyFrom, rt::LOCALE_SCURRENCY, g.SCURRENCY, err);
  if (currencyFrom != lcid) {
    // The other locale's symbol is in its own code page: the group holds the
    // locale's, so the symbol crosses into that page, and where that page has
    // no such sign the currency's ISO code stands for it.
    const bool alias = lcid == 0 || lcid == rt::LOCALE_USER_DEFAULT || lcid == rt::LOCALE_SYSTEM_DEFAULT;
    const unsigned cp = rt::ansiCodePageOfLcid(alias ? rt::GetSystemDefaultLCID() : lcid);
    bool whole = true;
    std::string symbol = rt::localeTextIn(g.SCURRENCY.clip(), currencyFrom, cp ? cp : 65001, &whole);
    if (!whole) symbol = rt::GetLocaleInfoA(currencyFrom, rt::LOCALE_SINTLSYMBOL);
    g.SCURRENCY = symbol;
  }
  g.ICURRDIGITS = static_cast<std::uint8_t>(GetLocaleNumber(currencyFrom, rt::LOCALE_ICURRDIGITS, err));
  g.ICURRENCY = static_cast<std::uint8_t>(GetLocaleNumber(currencyFrom, rt::LOCALE_ICURRENCY, err));
  g.INEGCURRENCY = static_cast<std::uint8_t>(GetLocaleNumber(currencyFrom, rt::LOCALE_INEGCURR, err));
  return LASTERRORCODE;
}

long ZLPICCT::GETNLSGROUP(NLSGT& g, const rt::OsPath& nlsFile) {
  rt::FileName name;
  if (accepted(nlsFile, name)) return GETNLSGROUP(g, name);
  LASTERRORCODE = nlserr::NoAbbrevLangName;
  return LASTERRORCODE;
}

long ZLPICCT::GETNLSGROUP(NLSGT& g, const rt::FileName& nlsFile) {
  if (!accepted(nlsFile)) {
    LASTERRORCODE = nlserr::NoAbbrevLangName;
    return LASTERRORCODE;
  }
  LASTERRORCODE = 0;
  CURRENTLCID = 0;
  CURRENTNLSFILE = nlsFile.ansi();
  // A file that cannot be read as an NLS file reads as an empty one.
  const rt::IniFile file = readNlsFile(nlsFile).value_or(rt::IniFile());
  g.SABBREVLANGNAME = GetNlsValue(file, "sAbbrevLangName", "");
  if (g.SABBREVLANGNAME.blank()) {
    LASTERRORCODE = nlserr::NoAbbrevLangName;
    return LASTERRORCODE;
  }
  auto text = [&](std::string_view key) { return GetNlsValue(file, key, ""); };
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
  g.ENTRYFLAGS = toUnsigned(text("EntryFlags"));
  g.DISPLAYFLAGS = toUnsigned(text("DisplayFlags"));

  // The name lists: a list the file lacks (or that holds the original's
  // "None" placeholder) is rebuilt below.
  auto list = [&](std::string_view key, auto& field) {
    std::optional<std::string> v = file.value(kSection, key);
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

bool ZLPICCT::CREATENLS(const rt::OsPath& nlsFile) {
  rt::FileName name;
  if (!INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return false;
  }
  return accepted(nlsFile, name) && CREATENLS(name);
}

bool ZLPICCT::CREATENLS(const rt::FileName& nlsFile) {
  if (!INITIALIZED) {
    LASTERRORCODE = nlserr::NotInitialized;
    return false;
  }
  if (!accepted(nlsFile)) return false;
  const NLSGT& g = IG;
  auto num = [](long v) { return std::to_string(v); };
  auto unum = [](std::uint32_t v) { return std::to_string(v); };
  // All keys in one rewrite of the file, so that a failure leaves the old
  // file whole rather than half of the new keys.
  return rt::editIni(nlsFile.ansi(), [&](rt::IniFile& f) {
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

}  // namespace zl
