// The locale and picture engine: a locale's data (from the national-language
// functions or from an NLS file), the NLS file itself, and the translation of
// date, time and number pictures into the locale's form.
//
// An NLS file is an INI file with one section "Intl" and one key per field of
// the locale group; the environment builder writes them with CREATENLS and the
// engines read them back with SETLOCALE or INIT.
//
// Results are returned by value; nothing is shared between engines or calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace zl {

// Picture flags (one ULONG of independent bits).
namespace picflag {
inline constexpr std::uint32_t TwoDigitYear = 0x1;  // wins over FourDigitYear
inline constexpr std::uint32_t FourDigitYear = 0x2;
inline constexpr std::uint32_t FullDayNames = 0x8;
inline constexpr std::uint32_t AbbrevDayNames = 0x10;
inline constexpr std::uint32_t FullMonthNames = 0x20;
inline constexpr std::uint32_t AbbrevMonthNames = 0x40;
inline constexpr std::uint32_t MonthYear = 0x80;
inline constexpr std::uint32_t UpperNames = 0x100;
inline constexpr std::uint32_t Currency = 0x200;
inline constexpr std::uint32_t CurrencyNoSymbol = 0x400;
inline constexpr std::uint32_t NoSign = 0x800;
inline constexpr std::uint32_t LocaleCurrDigits = 0x1000;
inline constexpr std::uint32_t NoGrouping = 0x2000;
inline constexpr std::uint32_t BlankWhenZero = 0x4000;
inline constexpr std::uint32_t HourLeadingZero = 0x8000;
inline constexpr std::uint32_t Seconds = 0x80000;
inline constexpr std::uint32_t Hundredths = 0x100000;
inline constexpr std::uint32_t Parentheses = 0x400000;
inline constexpr std::uint32_t LeadingMinus = 0x800000;
inline constexpr std::uint32_t TrailingMinus = 0x1000000;
}  // namespace picflag

// Error codes of LASTERRORCODE.
namespace nlserr {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t NoAbbrevLangName = 16;
inline constexpr std::int32_t NotInstalled = 17;  // NlsErrorCheck only
inline constexpr std::int32_t NotSupported = 18;  // NlsErrorCheck only
inline constexpr std::int32_t InvalidParameter = 19;
inline constexpr std::int32_t RegistryCorrupt = 20;
inline constexpr std::int32_t DateOutOfRange = 21;
inline constexpr std::int32_t NotInitialized = 22;
}  // namespace nlserr

// A locale's data. Strings are blank-padded fixed-width text in the locale's
// ANSI code page. The four name lists hold 13-character entries run together
// (MONARRAY and MONTHARRAY: 12, January first; DAYARRAY and ABBREVDAYARRAY:
// 7, Sunday first); the *ARRAY accessors are 1-based like the lists' overlays.
struct NLSGT {
  rt::FixedString<25> SCOUNTRY;
  std::int16_t ICOUNTRY = 0;
  rt::FixedString<1> SLIST;
  std::uint8_t IMEASURE = 0;
  rt::FixedString<1> SDECIMAL;
  rt::FixedString<1> STHOUSAND;
  std::uint8_t IDIGITS = 0;
  std::uint8_t ILZERO = 0;
  std::uint8_t INEGNUMBER = 0;
  rt::FixedString<6> SCURRENCY;
  std::uint8_t ICURRDIGITS = 0;
  std::uint8_t ICURRENCY = 0;
  std::uint8_t INEGCURRENCY = 0;
  rt::FixedString<1> SDATE;
  rt::FixedString<1> STIME;
  rt::FixedString<10> SSHORTDATE;
  rt::FixedString<40> SLONGDATE;
  std::uint8_t IDATE = 0;
  std::uint8_t ITIME = 0;
  std::uint8_t ITLZERO = 0;
  rt::FixedString<2> S1159;
  rt::FixedString<2> S2359;
  rt::FixedString<25> SLANGUAGE;
  rt::FixedString<25> SNATIVELANGNAME;
  rt::FixedString<3> SABBREVLANGNAME;
  rt::FixedString<5> ILANGUAGE;  // the LCID as upper-case hexadecimal digits, "0409"
  rt::FixedString<25> SENGLANGUAGE;
  rt::FixedString<25> SENGCOUNTRY;
  rt::FixedString<25> SNATIVECTRYNAME;
  rt::FixedString<156> MONSTR;
  rt::FixedString<156> MONTHSTR;
  rt::FixedString<91> DAYSTR;
  rt::FixedString<91> ABBREVDAYSTR;
  rt::FixedString<6> SOURCECURRENCY;
  std::uint32_t CURRLCID = 0;
  std::uint32_t ENTRYFLAGS = 0;
  std::uint32_t DISPLAYFLAGS = 0;

  static constexpr std::size_t kNameWidth = 13;

  // Entry n of a list (13 characters; "" for n out of range) and its setter
  // (the name cut or padded to 13; nothing for n out of range).
  std::string_view MONARRAY(int n) const { return entry(MONSTR.view(), 12, n); }
  std::string_view MONTHARRAY(int n) const { return entry(MONTHSTR.view(), 12, n); }
  std::string_view DAYARRAY(int n) const { return entry(DAYSTR.view(), 7, n); }
  std::string_view ABBREVDAYARRAY(int n) const { return entry(ABBREVDAYSTR.view(), 7, n); }
  void setMONARRAY(int n, std::string_view name) { setEntry(MONSTR.data(), 12, n, name); }
  void setMONTHARRAY(int n, std::string_view name) { setEntry(MONTHSTR.data(), 12, n, name); }
  void setDAYARRAY(int n, std::string_view name) { setEntry(DAYSTR.data(), 7, n, name); }
  void setABBREVDAYARRAY(int n, std::string_view name) { setEntry(ABBREVDAYSTR.data(), 7, n, name); }

  bool operator==(const NLSGT&) const = default;

 private:
  static std::string_view entry(std::string_view list, int count, int n) {
    if (n < 1 || n > count) return {};
    return list.substr(static_cast<std::size_t>(n - 1) * kNameWidth, kNameWidth);
  }
  static void setEntry(char* list, int count, int n, std::string_view name) {
    if (n < 1 || n > count) return;
    rt::assignFixed(list + static_cast<std::size_t>(n - 1) * kNameWidth, kNameWidth, name);
  }
};

class ZLPICCT {
 public:
  NLSGT IG;                              // the engine's locale data
  std::uint8_t INITIALIZED = 0;          // 1 once IG holds data
  rt::FixedString<1082> CURRENTNLSFILE;  // file IG was last read from; blank after reading Windows
  std::uint32_t CURRENTLCID = 0;         // LCID IG was last read from; 0 after reading a file
  std::int32_t LASTERRORCODE = 0;        // outcome of the last operation that reports one

  virtual ~ZLPICCT() = default;

  // ---- picture half (virtual, in slot order) ----
  // The picture in the locale's form. Flags omitted: ENTRYFLAGS.
  virtual std::string TRANSLATEPICTURE(std::string_view picture, std::optional<std::uint32_t> flags = {});
  // A standard date in the locale's long form (or the given Windows date
  // format), at most 30 characters.
  virtual std::string GETLONGDATE(long date, std::optional<std::string_view> format = {});
  virtual std::string GETSHORTDATEPIC(std::optional<std::uint32_t> flags = {});
  virtual std::string GETLONGDATEPIC(std::optional<std::uint32_t> flags = {});  // omitted: DISPLAYFLAGS
  virtual std::string GETNUMBERPIC(std::optional<std::uint8_t> places = {}, std::optional<std::uint8_t> decimals = {},
                                   std::optional<std::string_view> fill = {}, std::optional<std::uint32_t> flags = {});
  virtual std::string GETDAYNAME(long date, std::uint32_t flags);
  virtual std::string GETMONTHNAME(long date, std::uint32_t flags);
  virtual std::string GETTIMEPIC(std::uint32_t flags);  // 0: ENTRYFLAGS
  virtual std::string GETTIME(long time, std::uint32_t flags);
  virtual void DROPFLAGS(std::uint32_t& flags, std::uint32_t mask);
  virtual void ADDFLAGS(std::uint32_t& flags, std::uint32_t mask);

  // ---- locale half ----
  long INIT(std::uint32_t lcid, std::uint32_t flags, std::uint32_t currencyLcid,
            std::optional<std::string_view> sourceCurrency = {});
  // An NLS file's name is typed: a FileName as a 4GL program holds it (code
  // page bytes, a bare name lies in the Windows directory as GETINI takes
  // it), or an OsPath as the OS gives it (UTF-8), converted once inside. A
  // blank name, one the code page cannot hold and one longer than
  // CURRENTNLSFILE keeps are refused (runtime error 45, "Invalid Filename"):
  // each would lead to another file (WIN.INI for a blank one), or none.
  long INIT(const rt::FileName& nlsFile);
  long INIT(const rt::OsPath& nlsFile);
  void KILL();
  void SETLOCALE(const rt::FileName& nlsFile);
  void SETLOCALE(const rt::OsPath& nlsFile);
  void SETLOCALE(std::uint32_t lcid, std::uint32_t currencyLcid);
  void SETCURRLCID(std::uint32_t currencyLcid);
  void SETSOURCECURR(std::string_view symbol);
  void SETENTRYFLAGS(std::uint32_t flags);
  void SETDISPLAYFLAGS(std::uint32_t flags);
  long CURRENTLOCALE(std::string& nlsFile, std::uint32_t& lcid);
  long GETNLSGROUP(NLSGT& group, std::uint32_t lcid);
  // From an NLS file: only a plain file is read, and at most kMaxNlsFileBytes
  // of it (a longer one is no NLS file); a refused name, a missing file or
  // one that is no NLS file gives 16 and leaves the group as it was.
  long GETNLSGROUP(NLSGT& group, const rt::FileName& nlsFile);
  long GETNLSGROUP(NLSGT& group, const rt::OsPath& nlsFile);
  long SETNLSGROUP(const NLSGT& group);
  long GETCURRENTNLSGROUP(NLSGT& group);
  // Writes IG to the NLS file; true when written (LASTERRORCODE 22 and false
  // on an engine that is not initialised; false and error 45 for a refused
  // name, which writes nothing).
  bool CREATENLS(const rt::FileName& nlsFile);
  bool CREATENLS(const rt::OsPath& nlsFile);

  // The longest NLS file read: the 36 keys take under 2 KB.
  static constexpr std::size_t kMaxNlsFileBytes = 1 << 20;

 private:
  std::string dateRoutine(std::string_view pic, std::uint32_t& flags);
  std::string timeRoutine(std::string_view pic, std::uint32_t& flags);
  std::string numberRoutine(std::string_view pic, std::uint32_t& flags, bool flagsGiven);
};

// The engine's module procedures, public so that the environment builder
// and tests can use them.
// "0409" -> 1033. Lower-case digits are read too; other characters count 0.
std::uint32_t HexToLong(std::string_view hex);
// 1033 -> "0409": at least `width` digits (4 for an LCID), more when the value
// needs them (an LCID with a sort identifier, 0x10407, gives "10407").
std::string LongToHex(std::uint32_t value, short width, bool isLcid);
// 0, or the engine's code for a Windows error / an LCID that is not valid:
// 87 gives 19, 1009 gives 20; unless skipLocaleCheck, a non-zero LCID that is
// not supported gives 18, one not installed 17 (and a valid one 0).
short NlsErrorCheck(std::uint32_t lcid, bool skipLocaleCheck, unsigned lastError);

}  // namespace zl
