// Locale data keyed by Windows locale identifiers (LCIDs): the national-language
// functions the system calls (GetLocaleInfoA, GetDateFormatA, IsValidLocale,
// EnumSystemLocalesA, GetSystemDefaultLCID), answered from ICU plus a small
// table we ship for what ICU does not know (the Windows three-letter language
// abbreviation, the ANSI and OEM code page, the phone country code, the list
// separator).
//
// Which LCIDs exist here:
//   supported  an LCID that ICU maps to a locale and back to the same LCID
//              (uloc_getLocaleForLCID / uloc_getLCID), neutral languages
//              (0x0009 "en") and the invariant locale 0x007F included, and
//              LCIDs with a sort identifier that ICU knows (0x10407). LCID 0
//              and the LOCALE_*_DEFAULT aliases are not supported locales, but
//              GetLocaleInfoA and GetDateFormatA accept 0x0400 and 0x0800 as
//              the system default, as Windows does.
//   installed  a supported LCID whose language ICU holds real data for (not
//              merely the root fallback) and that has a Windows ANSI code page
//              able to hold its month, day and language names, so its texts
//              can be given through the single-byte ANSI functions without
//              loss. Unicode-only locales (Hindi, Armenian, ...) and locales
//              whose letters their Windows code page lacks (Kazakh in 1251,
//              Azerbaijani in 1254, ...) are supported but not installed; they
//              still answer, with '?' for what the code page cannot hold.
//
// Texts come back as bytes in the LCID's own ANSI code page (1252, 1250, 1251,
// 1253, ..., 932, 936, 949, 950); for a Unicode-only LCID (ANSI code page 0)
// in UTF-8. Characters the code page lacks become '?', except that narrow and
// thin no-break spaces become the no-break space and U+2212 becomes '-'; a
// currency symbol the code page cannot hold is given as its ISO 4217 code.
//
// Values follow ICU's CLDR data, converted to the Windows conventions: date
// and time patterns in the Windows picture letters (d dd ddd dddd, M .. MMMM,
// yy yyyy, h hh H HH m mm s ss tt, quoted literals) with four-digit years in
// the short date, Gregorian calendar and Latin digits throughout. Where CLDR
// has nothing to say the Windows default is used: IDIGITS 2, the list
// separator ';' where the decimal separator is ',' and ',' elsewhere.
//
// Errors are returned, never kept in a process-wide "last error": every
// function takes an optional error out-parameter that receives 0 or the
// Windows error number (87 invalid parameter, 122 buffer too small, 1004
// unknown LCTYPE or flags). All results are returned by value; the functions
// may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

using LCID = std::uint32_t;
using LCTYPE = std::uint32_t;

// Windows error numbers the locale functions report.
inline constexpr unsigned NLS_ERROR_INVALID_PARAMETER = 87;
inline constexpr unsigned NLS_ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr unsigned NLS_ERROR_INVALID_FLAGS = 1004;
inline constexpr unsigned NLS_ERROR_BADDB = 1009;

// LCTYPE values (the Windows numbers).
inline constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000;  // accepted, ignored
inline constexpr LCTYPE LOCALE_ILANGUAGE = 0x01;
inline constexpr LCTYPE LOCALE_SLANGUAGE = 0x02;
inline constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x03;
inline constexpr LCTYPE LOCALE_SNATIVELANGNAME = 0x04;
inline constexpr LCTYPE LOCALE_ICOUNTRY = 0x05;
inline constexpr LCTYPE LOCALE_SCOUNTRY = 0x06;
inline constexpr LCTYPE LOCALE_SABBREVCTRYNAME = 0x07;
inline constexpr LCTYPE LOCALE_SNATIVECTRYNAME = 0x08;
inline constexpr LCTYPE LOCALE_IDEFAULTLANGUAGE = 0x09;
inline constexpr LCTYPE LOCALE_IDEFAULTCOUNTRY = 0x0A;
inline constexpr LCTYPE LOCALE_IDEFAULTCODEPAGE = 0x0B;  // the OEM code page
inline constexpr LCTYPE LOCALE_SLIST = 0x0C;
inline constexpr LCTYPE LOCALE_IMEASURE = 0x0D;
inline constexpr LCTYPE LOCALE_SDECIMAL = 0x0E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x0F;
inline constexpr LCTYPE LOCALE_SGROUPING = 0x10;
inline constexpr LCTYPE LOCALE_IDIGITS = 0x11;
inline constexpr LCTYPE LOCALE_ILZERO = 0x12;
inline constexpr LCTYPE LOCALE_SNATIVEDIGITS = 0x13;
inline constexpr LCTYPE LOCALE_SCURRENCY = 0x14;
inline constexpr LCTYPE LOCALE_SINTLSYMBOL = 0x15;
inline constexpr LCTYPE LOCALE_SMONDECIMALSEP = 0x16;
inline constexpr LCTYPE LOCALE_SMONTHOUSANDSEP = 0x17;
inline constexpr LCTYPE LOCALE_SMONGROUPING = 0x18;
inline constexpr LCTYPE LOCALE_ICURRDIGITS = 0x19;
inline constexpr LCTYPE LOCALE_IINTLCURRDIGITS = 0x1A;
inline constexpr LCTYPE LOCALE_ICURRENCY = 0x1B;
inline constexpr LCTYPE LOCALE_INEGCURR = 0x1C;
inline constexpr LCTYPE LOCALE_SDATE = 0x1D;
inline constexpr LCTYPE LOCALE_STIME = 0x1E;
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x1F;
inline constexpr LCTYPE LOCALE_SLONGDATE = 0x20;
inline constexpr LCTYPE LOCALE_IDATE = 0x21;
inline constexpr LCTYPE LOCALE_ILDATE = 0x22;
inline constexpr LCTYPE LOCALE_ITIME = 0x23;
inline constexpr LCTYPE LOCALE_ICENTURY = 0x24;
inline constexpr LCTYPE LOCALE_ITLZERO = 0x25;
inline constexpr LCTYPE LOCALE_IDAYLZERO = 0x26;
inline constexpr LCTYPE LOCALE_IMONLZERO = 0x27;
inline constexpr LCTYPE LOCALE_S1159 = 0x28;
inline constexpr LCTYPE LOCALE_S2359 = 0x29;
inline constexpr LCTYPE LOCALE_SDAYNAME1 = 0x2A;  // Monday .. SDAYNAME7 0x30 Sunday
inline constexpr LCTYPE LOCALE_SDAYNAME7 = 0x30;
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x31;  // .. 0x37
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME7 = 0x37;
inline constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x38;  // .. SMONTHNAME12 0x43
inline constexpr LCTYPE LOCALE_SMONTHNAME12 = 0x43;
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x44;  // .. 0x4F
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME12 = 0x4F;
inline constexpr LCTYPE LOCALE_SPOSITIVESIGN = 0x50;
inline constexpr LCTYPE LOCALE_SNEGATIVESIGN = 0x51;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x59;
inline constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x5A;
inline constexpr LCTYPE LOCALE_SNAME = 0x5C;
inline constexpr LCTYPE LOCALE_SSHORTTIME = 0x79;
inline constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;
inline constexpr LCTYPE LOCALE_SENGCOUNTRY = 0x1002;
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;
inline constexpr LCTYPE LOCALE_IDEFAULTANSICODEPAGE = 0x1004;
inline constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C;
inline constexpr LCTYPE LOCALE_INEGNUMBER = 0x1010;

// Special LCIDs. The neutral locale (0) reads as the user's default, as
// programs that keep "no locale chosen" as 0 expect of the locale functions.
inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_INVARIANT = 0x007F;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// IsValidLocale / EnumSystemLocalesA flags.
inline constexpr unsigned LCID_INSTALLED = 0x1;
inline constexpr unsigned LCID_SUPPORTED = 0x2;
inline constexpr unsigned LCID_ALTERNATE_SORTS = 0x4;

// GetDateFormatA flags (0 means the short date, as on Windows).
inline constexpr unsigned DATE_SHORTDATE = 0x1;
inline constexpr unsigned DATE_LONGDATE = 0x2;

// A calendar date as Windows passes it; wDayOfWeek is ignored (worked out
// from the date), the time fields are not used by the date functions.
struct SYSTEMTIME {
  std::uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
  std::uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

// The locale value of one LCTYPE, in the LCID's ANSI code page. Numbers come
// back as decimal text. An unknown LCID gives "" and 87, an unknown LCTYPE ""
// and 1004.
std::string GetLocaleInfoA(LCID lcid, LCTYPE type, unsigned* error = nullptr);

// The Windows form: with size 0 the size needed (terminator included);
// otherwise the text and its terminator are copied into data and the count
// copied is returned. 0 on failure (122 when size is too small).
int GetLocaleInfoA(LCID lcid, LCTYPE type, char* data, int size, unsigned* error = nullptr);

// A date written in the locale's form: the picture format (in the LCID's
// ANSI code page, Windows date-picture letters, '...' literals), or when
// format is null or empty the locale's short date (long date with
// DATE_LONGDATE). An invalid date or LCID gives "" and 87.
std::string GetDateFormatA(LCID lcid, unsigned flags, const SYSTEMTIME& date, const char* format,
                           unsigned* error = nullptr);

// The Windows form, sized like GetLocaleInfoA. A null date means today (the
// runtime clock).
int GetDateFormatA(LCID lcid, unsigned flags, const SYSTEMTIME* date, const char* format, char* out, int size,
                   unsigned* error = nullptr);

// LCID_SUPPORTED or LCID_INSTALLED, as described at the top.
bool IsValidLocale(LCID lcid, unsigned flags);

// Calls proc with each LCID (8 upper-case hexadecimal digits, "00000409") that
// is installed (LCID_INSTALLED: specific locales only, no neutral language) or
// supported (LCID_SUPPORTED), in ascending
// order; with LCID_ALTERNATE_SORTS the LCIDs with a sort identifier instead.
// proc returns false to stop. Returns false for flags that ask for nothing.
bool EnumSystemLocalesA(const std::function<bool(const char* lcidText)>& proc, unsigned flags);

// The same list as numbers.
std::vector<LCID> systemLocales(unsigned flags);

// The LCID of the process locale: the environment's LC_ALL, else LANG
// ("de_DE.UTF-8@euro" reads as de_DE). "C", "POSIX", unset or an unknown name
// give 1033 (en-US); a name whose country ICU does not map falls back to its
// language's LCID.
LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();  // the same: one user, one process locale

// Helpers for callers that need the mapping itself.
std::string localeNameOfLcid(LCID lcid);       // ICU name, "en_US"; "" when unsupported
LCID lcidOfLocaleName(std::string_view name);  // "de_DE.UTF-8" -> 1031; 0 when unknown
unsigned ansiCodePageOfLcid(LCID lcid);        // 1252, ...; 0 for Unicode-only or unknown

// The crossing a locale's text takes into a file or window of another code
// page: `text`, in the ANSI code page of `from` (as GetLocaleInfoA gives it),
// in the code page `toCp` instead (0: the process ANSI page; 65001: UTF-8). A
// character that page lacks is given in its compatibility form where the page
// holds that (the full-width yen sign of Japanese, U+FFE5, becomes the yen
// sign U+00A5), else as '?'. `whole`, when given, is set to whether every
// character came through (a '?' of the text itself does not count). An LCID
// that is not supported gives the text unchanged.
std::string localeTextIn(std::string_view text, LCID from, unsigned toCp, bool* whole = nullptr);

// Gives the runtime's Windows date and time pictures (@D17, @D18, @T7, @T8)
// the formats of an LCID (0: the system default LCID), as a Windows machine
// takes them from its regional settings. Returns false, changing nothing, for
// an LCID that is not supported.
bool useLocaleFormats(LCID lcid = 0);

// Test aid: while non-zero, every GetLocaleInfoA on the calling thread fails
// with this Windows error (1009 stands for the corrupt registry a Windows
// machine can report; nothing here can produce it otherwise).
void setLocaleFailureForTesting(unsigned error);

}  // namespace rt
