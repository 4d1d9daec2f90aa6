// The national-language stand-ins: values for a fixed set of locales, the
// Windows error numbers, the LCID lists, date formatting and the process
// default locale.
#include "platform/os/locale.h"

#include "platform/core/codepage.h"
#include "platform/core/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rt;

// One row of the fixed table: the locale, the field asked for, and the exact bytes GetLocaleInfoA
// must return for it.
struct Value {
  LCID lcid;
  LCTYPE type;
  const char* expected;  // bytes in the LCID's ANSI code page
};

// 1033 en-US, 2057 en-GB, 1036 fr-FR, 1031 de-DE, 1043 nl-NL (decimal comma,
// 24-hour time), 1049 ru-RU (code page 1251), 1032 el-GR (code page 1253).
const Value kValues[] = {
    {1033, LOCALE_SABBREVLANGNAME, "ENU"},
    {1033, LOCALE_SSHORTDATE, "M/d/yyyy"},
    {1033, LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"},
    {1033, LOCALE_IDATE, "0"},
    {1033, LOCALE_SDATE, "/"},
    {1033, LOCALE_ITIME, "0"},
    {1033, LOCALE_STIME, ":"},
    {1033, LOCALE_ITLZERO, "0"},
    {1033, LOCALE_S1159, "AM"},
    {1033, LOCALE_S2359, "PM"},
    {1033, LOCALE_SDECIMAL, "."},
    {1033, LOCALE_STHOUSAND, ","},
    {1033, LOCALE_SCURRENCY, "$"},
    {1033, LOCALE_ICURRENCY, "0"},
    {1033, LOCALE_ICURRDIGITS, "2"},
    {1033, LOCALE_IDIGITS, "2"},
    {1033, LOCALE_ILZERO, "1"},
    {1033, LOCALE_INEGNUMBER, "1"},
    {1033, LOCALE_SLIST, ","},
    {1033, LOCALE_IMEASURE, "1"},
    {1033, LOCALE_ICOUNTRY, "1"},
    {1033, LOCALE_SLANGUAGE, "English (United States)"},
    {1033, LOCALE_SENGLANGUAGE, "English"},
    {1033, LOCALE_SNATIVELANGNAME, "English"},
    {1033, LOCALE_SCOUNTRY, "United States"},
    {1033, LOCALE_SENGCOUNTRY, "United States"},
    {1033, LOCALE_SNATIVECTRYNAME, "United States"},
    {1033, LOCALE_ILANGUAGE, "0409"},
    {1033, LOCALE_IDEFAULTANSICODEPAGE, "1252"},
    {1033, LOCALE_IDEFAULTCODEPAGE, "437"},
    {1033, LOCALE_SMONTHNAME1, "January"},
    {1033, LOCALE_SMONTHNAME12, "December"},
    {1033, LOCALE_SABBREVMONTHNAME1 + 8, "Sep"},
    {1033, LOCALE_SDAYNAME1, "Monday"},
    {1033, LOCALE_SDAYNAME7, "Sunday"},
    {1033, LOCALE_SABBREVDAYNAME7, "Sun"},
    {1033, LOCALE_SISO639LANGNAME, "en"},
    {1033, LOCALE_SISO3166CTRYNAME, "US"},
    {1033, LOCALE_SNAME, "en-US"},
    {1033, LOCALE_IFIRSTDAYOFWEEK, "6"},

    {2057, LOCALE_SABBREVLANGNAME, "ENG"},
    {2057, LOCALE_SSHORTDATE, "dd/MM/yyyy"},
    {2057, LOCALE_IDATE, "1"},
    {2057, LOCALE_ITIME, "1"},
    {2057, LOCALE_SCURRENCY, "\xA3"},
    {2057, LOCALE_ICOUNTRY, "44"},
    {2057, LOCALE_IMEASURE, "0"},
    {2057, LOCALE_IDEFAULTCODEPAGE, "850"},
    {2057, LOCALE_SCOUNTRY, "United Kingdom"},

    {1036, LOCALE_SABBREVLANGNAME, "FRA"},
    {1036, LOCALE_SDECIMAL, ","},
    {1036, LOCALE_STHOUSAND, "\xA0"},
    {1036, LOCALE_SCURRENCY, "\x80"},
    {1036, LOCALE_ICURRENCY, "3"},
    {1036, LOCALE_SLIST, ";"},
    {1036, LOCALE_SNATIVELANGNAME,
     "fran\xE7"
     "ais"},
    {1036, LOCALE_SMONTHNAME1 + 1, "f\xE9vrier"},
    {1036, LOCALE_SDAYNAME7, "dimanche"},
    {1036, LOCALE_SLONGDATE, "dddd d MMMM yyyy"},
    {1036, LOCALE_ICOUNTRY, "33"},

    {1031, LOCALE_SABBREVLANGNAME, "DEU"},
    {1031, LOCALE_SSHORTDATE, "dd.MM.yyyy"},
    {1031, LOCALE_SLONGDATE, "dddd, d. MMMM yyyy"},
    {1031, LOCALE_SDATE, "."},
    {1031, LOCALE_IDATE, "1"},
    {1031, LOCALE_SDECIMAL, ","},
    {1031, LOCALE_STHOUSAND, "."},
    {1031, LOCALE_ITIME, "1"},
    {1031, LOCALE_ITLZERO, "1"},
    {1031, LOCALE_SMONTHNAME1 + 2, "M\xE4rz"},
    {1031, LOCALE_SDAYNAME7, "Sonntag"},
    {1031, LOCALE_SNATIVECTRYNAME, "Deutschland"},
    {1031, LOCALE_ICOUNTRY, "49"},

    {1043, LOCALE_SABBREVLANGNAME, "NLD"},
    {1043, LOCALE_SDECIMAL, ","},
    {1043, LOCALE_STHOUSAND, "."},
    {1043, LOCALE_ITIME, "1"},
    {1043, LOCALE_SSHORTDATE, "dd-MM-yyyy"},
    {1043, LOCALE_SDATE, "-"},
    {1043, LOCALE_ICURRENCY, "2"},

    {1049, LOCALE_SABBREVLANGNAME, "RUS"},
    {1049, LOCALE_IDEFAULTANSICODEPAGE, "1251"},
    {1049, LOCALE_IDEFAULTCODEPAGE, "866"},
    {1049, LOCALE_SMONTHNAME1, "\xFF\xED\xE2\xE0\xF0\xFC"},  // январь
    {1049, LOCALE_SSHORTDATE, "dd.MM.yyyy"},
    {1049, LOCALE_SDECIMAL, ","},
    {1049, LOCALE_STHOUSAND, "\xA0"},
    {1049, LOCALE_SCURRENCY, "RUB"},  // the rouble sign is not in 1251
    {1049, LOCALE_ICOUNTRY, "7"},

    {1032, LOCALE_SABBREVLANGNAME, "ELL"},
    {1032, LOCALE_IDEFAULTANSICODEPAGE, "1253"},
    {1032, LOCALE_SMONTHNAME1, "\xC9\xE1\xED\xEF\xF5\xDC\xF1\xE9\xEF\xF2"},  // Ιανουάριος
    {1032, LOCALE_SCURRENCY, "\x80"},
    {1032, LOCALE_ICOUNTRY, "30"},
};

// err starts at 99 so the second check proves a successful lookup writes 0 rather than leaving err
// alone. Rows such as LOCALE_SABBREVMONTHNAME1 + 8 rely on the month constants being consecutive,
// so + 8 picks the ninth abbreviated month, which that row expects as "Sep".
TEST(LocaleInfo, FixedLocalesGiveTheirValues) {
  for (const Value& v : kValues) {
    unsigned err = 99;
    EXPECT_EQ(GetLocaleInfoA(v.lcid, v.type, &err), v.expected) << v.lcid << " type " << std::hex << v.type;
    EXPECT_EQ(err, 0u) << v.lcid << " type " << std::hex << v.type;
  }
}

// LOCALE_NOUSEROVERRIDE is OR'd into the field, yet German still answers with its decimal comma,
// so the lookup masks the flag out before choosing the field.
TEST(LocaleInfo, NoUserOverrideFlagIsIgnored) {
  EXPECT_EQ(GetLocaleInfoA(1031, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE), ",");
}

// LC_ALL is saved before being changed and put back at the end. EXPECT failures do not return
// early, so the restore always runs. Both default aliases must follow LC_ALL to German and give
// "DEU".
TEST(LocaleInfo, SystemDefaultAliasesAreAccepted) {
  const char* old = std::getenv("LC_ALL");
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SABBREVLANGNAME), "DEU");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME), "DEU");
  // The neutral locale is the user's default too (a setting left at 0).
  unsigned err = 99;
  // LOCALE_NEUTRAL resolves like the two aliases above, so the date separator is the German one.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_NEUTRAL, LOCALE_SDATE, &err), ".");
  EXPECT_EQ(err, 0u);
  // Restoring or unsetting LC_ALL keeps this test's German setting from reaching later tests that
  // read the default locale.
  if (saved)
    setenv("LC_ALL", saved->c_str(), 1);
  else
    unsetenv("LC_ALL");
}

// A failed lookup returns an empty string and puts a Windows error number in err. An unknown
// locale and an unknown field give different numbers.
TEST(LocaleInfo, ErrorsAreWindowsNumbers) {
  struct Case {
    LCID lcid;
    LCTYPE type;
    unsigned error;
  } cases[] = {
      {0x3039, LOCALE_SDECIMAL, NLS_ERROR_INVALID_PARAMETER},  // no such LCID
      {0x0400 | 0x3F0000, LOCALE_SDECIMAL, NLS_ERROR_INVALID_PARAMETER},
      {1033, 0x7777, NLS_ERROR_INVALID_FLAGS},  // no such LCTYPE
  };
  // err starts at 0 here so each case proves the failure really sets it.
  for (const Case& c : cases) {
    unsigned err = 0;
    EXPECT_EQ(GetLocaleInfoA(c.lcid, c.type, &err), "");
    EXPECT_EQ(err, c.error) << std::hex << c.lcid << " " << c.type;
  }
}

// The buffer form follows the Windows convention. A null buffer with size 0 asks for the size,
// counted with the terminator, so "M/d/yyyy" is 8 characters + 1 = 9.
TEST(LocaleInfo, WindowsFormSizesAndCopies) {
  unsigned err = 0;
  int needed = GetLocaleInfoA(1033, LOCALE_SSHORTDATE, nullptr, 0, &err);
  EXPECT_EQ(needed, 9);  // "M/d/yyyy" and the terminator
  char buf[45];
  EXPECT_EQ(GetLocaleInfoA(1033, LOCALE_SSHORTDATE, buf, sizeof buf, &err), 9);
  EXPECT_STREQ(buf, "M/d/yyyy");
  // 8 bytes is one short of the 9 needed, so nothing is returned as copied (0) and err says the
  // buffer is too small.
  EXPECT_EQ(GetLocaleInfoA(1033, LOCALE_SSHORTDATE, buf, 8, &err), 0);
  EXPECT_EQ(err, NLS_ERROR_INSUFFICIENT_BUFFER);
  // A null buffer with a nonzero size is not a size query; it is a parameter error.
  EXPECT_EQ(GetLocaleInfoA(1033, LOCALE_SSHORTDATE, nullptr, 5, &err), 0);
  EXPECT_EQ(err, NLS_ERROR_INVALID_PARAMETER);
  // An unknown locale fails even when the buffer has room.
  EXPECT_EQ(GetLocaleInfoA(0x3039, LOCALE_SSHORTDATE, buf, sizeof buf, &err), 0);
  EXPECT_EQ(err, NLS_ERROR_INVALID_PARAMETER);
}

// While an injected error is set, a lookup that would succeed returns empty with that error.
// Setting 0 clears it, and the second lookup shows normal answers come back at once.
TEST(LocaleInfo, InjectedFailureIsReportedUntilCleared) {
  setLocaleFailureForTesting(NLS_ERROR_BADDB);
  unsigned err = 0;
  EXPECT_EQ(GetLocaleInfoA(1033, LOCALE_SDECIMAL, &err), "");
  EXPECT_EQ(err, NLS_ERROR_BADDB);
  setLocaleFailureForTesting(0);
  EXPECT_EQ(GetLocaleInfoA(1033, LOCALE_SDECIMAL, &err), ".");
  EXPECT_EQ(err, 0u);
}

// Supported and installed are asked separately. Each case gives the expected answer for each flag,
// and locales marked supported but not installed must answer false to LCID_INSTALLED.
TEST(LocaleValidity, InstalledAndSupported) {
  struct Case {
    LCID lcid;
    bool supported, installed;
  } cases[] = {
      {1033, true, true},     {2057, true, true}, {1049, true, true},
      {1032, true, true},     {1041, true, true},  // Japanese: code page 932
      {1081, true, false},                         // Hindi: Unicode only
      {1067, true, false},                         // Armenian: Unicode only
      {0x0009, true, true},                        // neutral English
      {0x10407, true, true},                       // German with phone-book sort
      {0x3039, false, false}, {0, false, false},  {0x0400, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidLocale(c.lcid, LCID_SUPPORTED), c.supported) << std::hex << c.lcid;
    EXPECT_EQ(IsValidLocale(c.lcid, LCID_INSTALLED), c.installed) << std::hex << c.lcid;
  }
  // The two flags together, or no flag at all, are rejected even for 1033, which passes each flag
  // alone.
  EXPECT_FALSE(IsValidLocale(1033, LCID_INSTALLED | LCID_SUPPORTED));
  EXPECT_FALSE(IsValidLocale(1033, 0));
}

// For a locale that is supported but not installed, the two code-page fields read "0" and "1", and
// text fields come back as multibyte UTF-8 sequences.
TEST(LocaleValidity, UnicodeOnlyLocaleAnswersInUtf8) {
  EXPECT_EQ(GetLocaleInfoA(1081, LOCALE_IDEFAULTANSICODEPAGE), "0");
  EXPECT_EQ(GetLocaleInfoA(1081, LOCALE_IDEFAULTCODEPAGE), "1");
  EXPECT_EQ(GetLocaleInfoA(1081, LOCALE_SABBREVLANGNAME), "HIN");
  EXPECT_EQ(GetLocaleInfoA(1081, LOCALE_SNATIVELANGNAME),
            "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80");
}

// Every LCID ICU maps answers every field the locale engine reads, with a
// value of the right form, and the abbreviations are unique.
TEST(LocaleEnumeration, EverySupportedLcidIsSound) {
  // The ASSERT on the size stops the test if the list is short, so an almost empty list cannot
  // pass the per-locale checks vacuously.
  std::vector<LCID> all = systemLocales(LCID_SUPPORTED);
  ASSERT_GT(all.size(), 400u);
  std::set<std::string> abbrevs;
  for (LCID id : all) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    unsigned err = 0;
    std::string abbrev = GetLocaleInfoA(id, LOCALE_SABBREVLANGNAME, &err);
    ASSERT_EQ(err, 0u);
    ASSERT_EQ(abbrev.size(), 3u);
    // Uniqueness is only demanded of ids with a bit set in 0xFC00 and below 0x7C00. For example,
    // 1033 (0x0409) has 0x0400 set and is checked. 0x0009 masks to 0 and 0x10407 is above 0x7C00,
    // so both are skipped and may share an abbreviation.
    if ((id & 0xFC00) != 0 && id < 0x7C00) {
      // set::insert gives false in .second when an earlier locale already used the same
      // abbreviation.
      EXPECT_TRUE(abbrevs.insert(abbrev).second) << abbrev;
    }
    std::string shortDate = GetLocaleInfoA(id, LOCALE_SSHORTDATE);
    EXPECT_NE(shortDate.find("yyyy"), std::string::npos) << shortDate;
    std::string idate = GetLocaleInfoA(id, LOCALE_IDATE);
    EXPECT_TRUE(idate == "0" || idate == "1" || idate == "2");
    std::string itime = GetLocaleInfoA(id, LOCALE_ITIME);
    EXPECT_TRUE(itime == "0" || itime == "1");
    // std::stoi throws on empty or non-numeric text, so a malformed field ends this test with an
    // exception rather than a failed range check.
    int icurrency = std::stoi(GetLocaleInfoA(id, LOCALE_ICURRENCY));
    EXPECT_TRUE(icurrency >= 0 && icurrency <= 3);
    int inegcurr = std::stoi(GetLocaleInfoA(id, LOCALE_INEGCURR));
    EXPECT_TRUE(inegcurr >= 0 && inegcurr <= 15);
    EXPECT_EQ(GetLocaleInfoA(id, LOCALE_SDECIMAL).empty(), false);
    EXPECT_EQ(GetLocaleInfoA(id, LOCALE_SDATE).empty(), false);
    EXPECT_EQ(GetLocaleInfoA(id, LOCALE_STIME).empty(), false);
    EXPECT_EQ(GetLocaleInfoA(id, LOCALE_SMONTHNAME1).empty(), false);
    EXPECT_EQ(GetLocaleInfoA(id, LOCALE_SABBREVDAYNAME7).empty(), false);
    EXPECT_EQ(GetLocaleInfoA(id, LOCALE_SCURRENCY).empty(), false);
    EXPECT_EQ(GetLocaleInfoA(id, LOCALE_SLIST).empty(), false);
    // The '?' scan only covers installed locales, whose texts are given in their own code page; a
    // '?' there would show a character that page could not hold.
    if (IsValidLocale(id, LCID_INSTALLED)) {
      // Texts of installed locales fit their code page: no substitutes.
      for (LCTYPE t : {LOCALE_SMONTHNAME1, LOCALE_SDAYNAME1, LOCALE_SCURRENCY, LOCALE_SDECIMAL, LOCALE_STHOUSAND,
                       LOCALE_SLONGDATE, LOCALE_S1159}) {
        EXPECT_EQ(GetLocaleInfoA(id, t).find('?'), std::string::npos) << t;
      }
    }
  }
}

// binary_search needs a sorted range. The supported list is checked sorted first, while the
// searches in the installed list assume it is sorted too.
TEST(LocaleEnumeration, ListsAreAscendingAndNested) {
  std::vector<LCID> supported = systemLocales(LCID_SUPPORTED);
  std::vector<LCID> installed = systemLocales(LCID_INSTALLED);
  EXPECT_TRUE(std::is_sorted(supported.begin(), supported.end()));
  EXPECT_LT(installed.size(), supported.size());
  for (LCID id : installed) EXPECT_TRUE(std::binary_search(supported.begin(), supported.end(), id));
  for (LCID id : {1033u, 2057u, 1036u, 1031u, 1043u, 1049u, 1032u})
    EXPECT_TRUE(std::binary_search(installed.begin(), installed.end(), id)) << id;
  // The alternate-sort list must include 0x10407, the same id IsValidLocale accepted above.
  std::vector<LCID> sorts = systemLocales(LCID_ALTERNATE_SORTS);
  EXPECT_NE(std::find(sorts.begin(), sorts.end(), 0x10407u), sorts.end());
}

// The callback's return value steers enumeration: false stops it, and EnumSystemLocalesA still
// reports success. Each id arrives as 8 hex digits, and the first one equals systemLocales' first
// entry, so both share one order.
TEST(LocaleEnumeration, EnumGivesHexTextAndStops) {
  std::vector<std::string> seen;
  EXPECT_TRUE(EnumSystemLocalesA(
      [&](const char* text) {
        seen.emplace_back(text);
        // Returns true after the first and second entries and false after the third, so exactly
        // three are seen.
        return seen.size() < 3;
      },
      LCID_INSTALLED));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].size(), 8u);
  EXPECT_EQ(std::stoul(seen[0], nullptr, 16), systemLocales(LCID_INSTALLED)[0]);

  bool found = false;
  EnumSystemLocalesA(
      [&](const char* text) {
        found = found || std::string(text) == "00000409";
        return true;
      },
      LCID_SUPPORTED);
  EXPECT_TRUE(found);
  // Flags of 0 make enumeration fail, as they make IsValidLocale fail.
  EXPECT_FALSE(EnumSystemLocalesA([](const char*) { return true; }, 0));
}

// Sets only year, month and day. Weekday names expected below, such as Sunday for 1996-04-07, must
// therefore come from the date itself.
SYSTEMTIME day(int y, int m, int d) {
  SYSTEMTIME t;
  t.wYear = static_cast<std::uint16_t>(y);
  t.wMonth = static_cast<std::uint16_t>(m);
  t.wDay = static_cast<std::uint16_t>(d);
  return t;
}

// Flags 0 with no picture use the short date, and an empty picture counts as none. Text in single
// quotes is copied as is, and two quotes give one apostrophe. Single letters drop leading zeros,
// so y of 2005 gives "5".
TEST(DateFormat, PicturesAndLocaleDefaults) {
  struct Case {
    LCID lcid;
    unsigned flags;
    const char* format;
    SYSTEMTIME date;
    const char* expected;
  } cases[] = {
      {1033, DATE_LONGDATE, nullptr, day(1996, 4, 7), "Sunday, April 7, 1996"},
      {1033, 0, nullptr, day(1996, 4, 7), "4/7/1996"},
      {1033, DATE_SHORTDATE, "", day(2001, 12, 31), "12/31/2001"},
      {1031, DATE_LONGDATE, nullptr, day(1996, 4, 7), "Sonntag, 7. April 1996"},
      {1036, DATE_LONGDATE, nullptr, day(2000, 2, 29), "mardi 29 f\xE9vrier 2000"},
      {1033, 0, "dd/MM/yy", day(2005, 3, 9), "09/03/05"},
      {1033, 0, "d-M-y", day(2005, 3, 9), "9-3-5"},
      {1033, 0, "ddd MMM yyyy", day(2005, 3, 9), "Wed Mar 2005"},
      {1033, 0, "'day' d 'of' MMMM", day(1801, 1, 1), "day 1 of January"},
      {1033, 0, "d''MM", day(1999, 11, 5), "5'11"},
      {1033, 0, "'it''s' yyyy", day(1999, 11, 5), "it's 1999"},
      // Full month names inside a date take the genitive where the language has one.
      {1049, 0, "d MMMM yyyy", day(1996, 4, 7), "7 \xE0\xEF\xF0\xE5\xEB\xFF 1996"},  // апреля
      {1049, 0, "MMMM yyyy", day(1996, 4, 7), "\xE0\xEF\xF0\xE5\xEB\xFC 1996"},      // апрель
  };
  // err starts at 99 so each case proves success writes 0.
  for (const Case& c : cases) {
    unsigned err = 99;
    EXPECT_EQ(GetDateFormatA(c.lcid, c.flags, c.date, c.format, &err), c.expected)
        << c.lcid << " " << (c.format ? c.format : "(none)");
    EXPECT_EQ(err, 0u);
  }
}

// Rejected dates: 30 February, 29 February 1900 (divisible by 100 but not 400, so not a leap
// year), month 13, and year 1500. An unknown locale and both date flags together are also
// rejected. 2000 is divisible by 400, so 29 February 2000 is accepted after the loop.
TEST(DateFormat, BadInputIsInvalidParameter) {
  struct Case {
    LCID lcid;
    unsigned flags;
    SYSTEMTIME date;
  } cases[] = {
      {1033, 0, day(1996, 2, 30)},  {1033, 0, day(1900, 2, 29)},
      {1033, 0, day(1996, 13, 1)},  {1033, 0, day(1500, 1, 1)},
      {0x3039, 0, day(1996, 1, 1)}, {1033, DATE_SHORTDATE | DATE_LONGDATE, day(1996, 1, 1)},
  };
  for (const Case& c : cases) {
    unsigned err = 0;
    EXPECT_EQ(GetDateFormatA(c.lcid, c.flags, c.date, nullptr, &err), "");
    EXPECT_EQ(err, NLS_ERROR_INVALID_PARAMETER);
  }
  unsigned err = 0;
  EXPECT_EQ(GetDateFormatA(1033, 0, day(2000, 2, 29), nullptr, &err), "2/29/2000");
}

// 22 is the 21 characters of "Sunday, April 7, 1996" plus the terminator. The buffer is sized
// exactly n, so this also shows the size query leaves no slack.
TEST(DateFormat, WindowsFormSizesTheText) {
  SYSTEMTIME t = day(1996, 4, 7);
  unsigned err = 0;
  int n = GetDateFormatA(1033, DATE_LONGDATE, &t, nullptr, nullptr, 0, &err);
  EXPECT_EQ(n, 22);
  std::string buf(static_cast<size_t>(n), '\0');
  EXPECT_EQ(GetDateFormatA(1033, DATE_LONGDATE, &t, nullptr, buf.data(), n, &err), n);
  EXPECT_STREQ(buf.c_str(), "Sunday, April 7, 1996");
}

// Saves LC_ALL and LANG, then unsets both, so every test starts from an empty locale environment.
// TearDown puts each back, and an empty optional means the variable was unset and is unset again.
class DefaultLcid : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"LC_ALL", "LANG"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// With nothing set the default is 1033. LC_ALL wins over LANG, while an empty LC_ALL falls through
// to LANG. "C", "POSIX" and "C.UTF-8" map to 1033. Codeset and @ suffixes are ignored, and an
// unknown language falls back to 1033.
TEST_F(DefaultLcid, FollowsLcAllThenLang) {
  EXPECT_EQ(GetSystemDefaultLCID(), 1033u);  // nothing set
  struct Case {
    const char* lcAll;
    const char* lang;
    LCID expected;
  } cases[] = {
      {nullptr, "de_DE.UTF-8", 1031}, {"fr_FR.UTF-8", "de_DE.UTF-8", 1036},
      {"C", "de_DE.UTF-8", 1033},     {nullptr, "POSIX", 1033},
      {nullptr, "C.UTF-8", 1033},     {nullptr, "en_GB.UTF-8@euro", 2057},
      {nullptr, "de_CH", 2055},       {nullptr, "ru_RU.KOI8-R", 1049},
      {nullptr, "fr_XX.UTF-8", 1036},  // unknown country: the language's main locale
      {nullptr, "xx_YY", 1033},       {"", "el_GR", 1032},
  };
  for (const Case& c : cases) {
    // Each case sets or clears LC_ALL so the previous case's value cannot carry over; LANG is
    // always set.
    if (c.lcAll)
      setenv("LC_ALL", c.lcAll, 1);
    else
      unsetenv("LC_ALL");
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(GetSystemDefaultLCID(), c.expected) << (c.lcAll ? c.lcAll : "-") << " " << c.lang;
    EXPECT_EQ(GetUserDefaultLCID(), c.expected);
  }
}

// localeNameOfLcid gives the underscore form, while lcidOfLocaleName accepts the hyphen form.
// Unknown input gives "" and 0. In the table, the locale supported but not installed has ANSI page
// 0.
TEST(LocaleMapping, NamesAndCodePages) {
  EXPECT_EQ(localeNameOfLcid(1033), "en_US");
  EXPECT_EQ(localeNameOfLcid(0x3039), "");
  EXPECT_EQ(lcidOfLocaleName("de-AT"), 3079u);
  EXPECT_EQ(lcidOfLocaleName(""), 0u);
  struct Case {
    LCID lcid;
    unsigned ansi;
  } cases[] = {{1033, 1252}, {1045, 1250}, {1049, 1251}, {1032, 1253}, {1055, 1254},
               {1037, 1255}, {1025, 1256}, {1061, 1257}, {1066, 1258}, {1054, 874},
               {1041, 932},  {2052, 936},  {1042, 949},  {1028, 950},  {1081, 0}};
  for (const Case& c : cases) EXPECT_EQ(ansiCodePageOfLcid(c.lcid), c.ansi) << c.lcid;
}

// A locale's text taken into another code page: the same characters in that
// page, the compatibility form where the page has only that (the full-width
// yen of Japanese is Windows-1252's yen sign), '?' where it has neither, and
// `whole` says which.
TEST(LocaleTextIn, TextsCrossIntoTheTargetCodePage) {
  // One crossing. The source locale and field give the text, toCp is the target page, and whole is
  // the expected loss flag.
  struct Case {
    const char* what;
    LCID from;
    LCTYPE type;
    unsigned toCp;
    std::string utf8;  // the expected text, in UTF-8 (decoded from toCp)
    bool whole;
  };
  const Case cases[] = {
      {"Japanese yen into 1252", 0x0411, LOCALE_SCURRENCY, 1252, "\u00A5", true},
      {"Japanese AM into 1252", 0x0411, LOCALE_S1159, 1252, "??", false},
      {"Japanese AM into UTF-8", 0x0411, LOCALE_S1159, 65001, "\u5348\u524D", true},
      {"German month into 1250", 0x0407, LOCALE_SMONTHNAME1 + 2, 1250, "M\u00E4rz", true},
      {"Russian month into 1252", 0x0419, LOCALE_SMONTHNAME1, 1252, "??????", false},
      {"Russian month into 1251", 0x0419, LOCALE_SMONTHNAME1, 1251, "\u044F\u043D\u0432\u0430\u0440\u044C", true},
      {"Polish month into 1252", 0x0415, LOCALE_SMONTHNAME1 + 9, 1252, "pa?dziernik", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string own = GetLocaleInfoA(c.from, c.type);
    ASSERT_FALSE(own.empty());
    // whole starts as the opposite of the expected value, so the check proves localeTextIn writes
    // it.
    bool whole = !c.whole;
    const std::string out = localeTextIn(own, c.from, c.toCp, &whole);
    // UTF-8 output is compared directly, and other pages are decoded first. Each '?' stands for
    // one character the page lacks, so the six-letter Russian month becomes six.
    EXPECT_EQ(c.toCp == 65001 ? out : toUtf8(out, static_cast<int>(c.toCp)), c.utf8);
    EXPECT_EQ(whole, c.whole);
  }
  // 0 is the process's ANSI page; the same page leaves the text as it is.
  ASSERT_EQ(ansiCodePage(), 1252);
  // Target 0 gives the same single byte as the explicit 1252 yen case above.
  EXPECT_EQ(localeTextIn(GetLocaleInfoA(0x0411, LOCALE_SCURRENCY), 0x0411, 0), "\xA5");
  EXPECT_EQ(localeTextIn("a?b", 0x0407, 1252), "a?b");
  bool whole = false;
  // A '?' already in the source text is not counted as a loss, so whole becomes true.
  EXPECT_EQ(localeTextIn("Wh?", 0x0419, 1252, &whole), "Wh?");  // its own '?' is no loss
  EXPECT_TRUE(whole);
}

// useLocaleFormats replaces the process-wide pictures read back by the window*Format functions.
// The time pictures follow the locale: 24-hour "HH:mm" for German and "h:mm tt" for 1033.
TEST(LocaleFormats, WindowsPicturesFollowTheLocale) {
  ASSERT_TRUE(useLocaleFormats(1031));
  EXPECT_EQ(windowsShortDateFormat(), "dd.MM.yyyy");
  EXPECT_EQ(windowsLongDateFormat(), "dddd, d. MMMM yyyy");
  EXPECT_EQ(windowsShortTimeFormat(), "HH:mm");
  EXPECT_EQ(windowsLongTimeFormat(), "HH:mm:ss");
  // An unknown locale returns false and leaves the German pictures in place.
  EXPECT_FALSE(useLocaleFormats(0x3039));
  EXPECT_EQ(windowsShortDateFormat(), "dd.MM.yyyy");
  ASSERT_TRUE(useLocaleFormats(1033));
  EXPECT_EQ(windowsShortDateFormat(), "M/d/yyyy");
  EXPECT_EQ(windowsShortTimeFormat(), "h:mm tt");
  // Puts the default pictures back so later tests do not see 1033's. An ASSERT failure above
  // returns before this line.
  resetWindowsFormats();
}

// Each thread writes only its own slot, sized before any thread starts, and all threads are joined
// before reading. Even indexes use 1053 and odd ones 1044, so every result must equal slot 0 or
// slot 1. The two must differ, so a mixed-up answer would show.
TEST(LocaleInfo, ThreadsGetTheSameAnswers) {
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&, i] {
      LCID id = i % 2 ? 1044 : 1053;  // two locales no other test has loaded yet
      results[i] = GetLocaleInfoA(id, LOCALE_SLONGDATE) + GetLocaleInfoA(id, LOCALE_SMONTHNAME1);
    });
  for (auto& t : threads) t.join();
  for (size_t i = 2; i < results.size(); ++i) EXPECT_EQ(results[i], results[i % 2]);
  EXPECT_NE(results[0], results[1]);
}

}  // namespace
