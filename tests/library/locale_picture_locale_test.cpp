// The locale half of the picture engine: filling the group from the locale
// functions, the NLS file written and read back, the error codes and the
// hexadecimal helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "library/locale_picture_engine.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/os/locale.h"
#include "tests/support/scratch.h"

namespace {

using zl::NLSGT;
using zl::ZLPICCT;
using zltest::WorkFolder;

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ZlPicLocale, InitFromUsEnglish) {
  ZLPICCT pc;
  EXPECT_EQ(pc.INIT(1033, 0x4002, 0), 1);
  EXPECT_EQ(pc.INITIALIZED, 1);
  EXPECT_EQ(pc.LASTERRORCODE, 0);
  const NLSGT& g = pc.IG;
  EXPECT_EQ(g.ILANGUAGE.clip(), "0409");
  EXPECT_EQ(g.CURRLCID, 1033u);
  EXPECT_EQ(g.ENTRYFLAGS, 0x4002u);
  EXPECT_EQ(g.DISPLAYFLAGS, 0x4002u);
  EXPECT_EQ(g.SABBREVLANGNAME.clip(), "ENU");
  EXPECT_EQ(g.SSHORTDATE.clip(), "M/d/yyyy");
  EXPECT_EQ(g.SLONGDATE.clip(), "dddd, MMMM d, yyyy");
  EXPECT_EQ(g.IDATE, 0);
  EXPECT_EQ(g.ITIME, 0);
  EXPECT_EQ(g.S1159.clip(), "AM");
  EXPECT_EQ(g.SDECIMAL.str(), ".");
  EXPECT_EQ(g.STHOUSAND.str(), ",");
  EXPECT_EQ(g.SCURRENCY.clip(), "$");
  EXPECT_EQ(g.ICURRENCY, 0);
  EXPECT_EQ(g.ICURRDIGITS, 2);
  EXPECT_EQ(g.ICOUNTRY, 1);
  EXPECT_EQ(g.SENGLANGUAGE.clip(), "English");
  EXPECT_EQ(g.SCOUNTRY.clip(), "United States");
  // The lists: 13 characters a name; days start on Sunday.
  EXPECT_EQ(g.MONTHARRAY(1), "January      ");
  EXPECT_EQ(g.MONTHARRAY(12), "December     ");
  EXPECT_EQ(g.MONARRAY(9), "Sep          ");
  EXPECT_EQ(g.DAYARRAY(1), "Sunday       ");
  EXPECT_EQ(g.DAYARRAY(2), "Monday       ");
  EXPECT_EQ(g.DAYARRAY(7), "Saturday     ");
  EXPECT_EQ(g.ABBREVDAYARRAY(1), "Sun          ");
  EXPECT_EQ(g.MONTHSTR.view().substr(13, 13), "February     ");

  std::string file = "x";
  std::uint32_t lcid = 0;
  EXPECT_EQ(pc.CURRENTLOCALE(file, lcid), 0);
  EXPECT_EQ(file, "");
  EXPECT_EQ(lcid, 1033u);
}

TEST(ZlPicLocale, CurrencyComesFromTheCurrencyLocaleWhenItIsInstalled) {
  struct Case {
    std::uint32_t lcid, currencyLcid;
    const char* symbol;
    std::uint8_t icurrency;
  } cases[] = {
      {1031, 1033, "$", 0},       // German with US currency
      {1031, 0, "\x80", 3},       // none given: the locale's own
      {1033, 2057, "\xA3", 0},    // US with pounds
      {1031, 1081, "\x80", 3},    // Hindi is not installed: the main locale's
      {1031, 0x3039, "\x80", 3},  // not a locale at all: the main locale's
      // Another code page's symbol crosses into the locale's: Japan's
      // full-width yen is Windows-1252's yen sign; a sign 1252 lacks (the
      // rouble) is given as the currency's ISO code.
      {1031, 1041, "\xA5", 0},
      {1031, 1049, "RUB", 3},
      {1049, 1031, "\x88", 3},  // the euro in Windows-1251
  };
  for (const Case& c : cases) {
    ZLPICCT pc;
    pc.INIT(c.lcid, 0, c.currencyLcid);
    EXPECT_EQ(pc.IG.SCURRENCY.clip(), c.symbol) << c.lcid << "/" << c.currencyLcid;
    EXPECT_EQ(pc.IG.ICURRENCY, c.icurrency) << c.lcid << "/" << c.currencyLcid;
    EXPECT_EQ(pc.IG.SDECIMAL.str(), c.lcid == 1033 ? "." : ",");
    EXPECT_EQ(pc.LASTERRORCODE, 0);
  }
}

TEST(ZlPicLocale, SetLocaleWithoutCurrencyLocaleUsesTheLocale) {
  ZLPICCT pc;
  pc.INIT(1033, 0, 0);
  pc.SETLOCALE(1036, 0);
  EXPECT_EQ(pc.IG.CURRLCID, 0u);
  EXPECT_EQ(pc.IG.SCURRENCY.clip(), "\x80");
  EXPECT_EQ(pc.IG.SABBREVLANGNAME.clip(), "FRA");
  EXPECT_EQ(pc.CURRENTLCID, 1036u);
  // SETCURRLCID reloads everything from the current LCID.
  pc.SETCURRLCID(2057);
  EXPECT_EQ(pc.IG.SCURRENCY.clip(), "\xA3");
  EXPECT_EQ(pc.IG.SABBREVLANGNAME.clip(), "FRA");
}

TEST(ZlPicLocale, ReinitStartsOver) {
  ZLPICCT pc;
  pc.INIT(1033, 0x20, 2057, std::string_view("DM"));
  EXPECT_EQ(pc.IG.SOURCECURRENCY.clip(), "DM");
  pc.INIT(1031, 0x40, 0);
  EXPECT_EQ(pc.IG.SOURCECURRENCY.clip(), "");
  EXPECT_EQ(pc.IG.ENTRYFLAGS, 0x40u);
  EXPECT_EQ(pc.IG.CURRLCID, 1031u);
}

TEST(ZlPicLocale, LocaleErrorsBecomeEngineCodes) {
  {
    ZLPICCT pc;
    EXPECT_EQ(pc.INIT(0x3039, 0, 0), 1);  // the result does not report load errors
    EXPECT_EQ(pc.LASTERRORCODE, 19);
    EXPECT_EQ(pc.IG.ILANGUAGE.clip(), "3039");
    EXPECT_TRUE(pc.IG.SDECIMAL.blank());  // the rest was not read
  }
  {
    ZLPICCT pc;
    pc.INIT(1033, 0, 0);
    NLSGT g = pc.IG;
    rt::setLocaleFailureForTesting(rt::NLS_ERROR_BADDB);
    EXPECT_EQ(pc.GETNLSGROUP(g, 1031u), 20);
    rt::setLocaleFailureForTesting(0);
    EXPECT_EQ(pc.LASTERRORCODE, 20);
    EXPECT_EQ(g.SDECIMAL.str(), ".");  // earlier content kept
  }
}

TEST(ZlPicLocale, ErrorCheckTable) {
  struct Case {
    std::uint32_t lcid;
    bool skip;
    unsigned lastError;
    short code;
  } cases[] =
      {
          {1033, true, 0, 0},     {1033, true, 87, 19},  {1033, true, 1009, 20},
          {1033, true, 122, 0},   {1033, true, 1004, 0}, {1033, true, 120, 0},
          {0x3039, false, 0, 18}, {1081, false, 0, 17},  {1033, false, 87, 0},  // a valid LCID replaces it
          {0, false, 87, 19},     {0x3039, true, 0, 0},
      };
  for (const Case& c : cases)
    EXPECT_EQ(zl::NlsErrorCheck(c.lcid, c.skip, c.lastError), c.code)
        << std::hex << c.lcid << " " << c.skip << " " << std::dec << c.lastError;
}

TEST(ZlPicLocale, HexConversions) {
  struct Case {
    std::uint32_t value;
    short width;
    bool isLcid;
    const char* hex;
  } cases[] = {
      {1033, 0, true, "0409"},      {2057, 0, true, "0809"},     {0x7F, 0, true, "007F"},
      {0, 0, true, "0000"},         {0x10407, 0, true, "10407"},  // sort identifier: not cut
      {255, 2, false, "FF"},        {255, 6, false, "0000FF"},   {0xFFFFFFFF, 8, false, "FFFFFFFF"},
      {0x12345, 2, false, "12345"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zl::LongToHex(c.value, c.width, c.isLcid), c.hex) << c.value;
    EXPECT_EQ(zl::HexToLong(c.hex), c.value) << c.hex;
  }
  EXPECT_EQ(zl::HexToLong("0409 "), 1033u);
  EXPECT_EQ(zl::HexToLong("040c"), 1036u);
  EXPECT_EQ(zl::HexToLong(""), 0u);
}

// Fields the NLS file does not carry back, or carries differently.
void expectSameExceptUnwritten(const NLSGT& read, const NLSGT& written) {
  NLSGT expected = written;
  expected.SENGLANGUAGE = read.SENGLANGUAGE;      // written but not read
  expected.SOURCECURRENCY = read.SOURCECURRENCY;  // not written
  EXPECT_TRUE(read == expected);
  EXPECT_EQ(read.SLONGDATE, written.SLONGDATE);
  EXPECT_EQ(read.MONTHSTR, written.MONTHSTR);
  EXPECT_EQ(read.DAYSTR, written.DAYSTR);
  EXPECT_EQ(read.STHOUSAND, written.STHOUSAND);
  EXPECT_EQ(read.SCURRENCY, written.SCURRENCY);
}

TEST(ZlPicNlsFile, RoundTripForEachLocale) {
  WorkFolder dir;
  for (std::uint32_t lcid : {1033u, 2057u, 1036u, 1031u, 1043u, 1049u, 1032u}) {
    SCOPED_TRACE(lcid);
    ZLPICCT writer;
    writer.INIT(lcid, 0x80004002, lcid == 1031 ? 1033 : 0, std::string_view("USD"));
    const std::string file = dir.file(std::to_string(lcid) + ".nls");
    ASSERT_TRUE(writer.CREATENLS(rt::OsPath(file)));

    ZLPICCT reader;
    reader.INIT(1033, 0, 0, std::string_view("EUR"));
    reader.IG.SENGLANGUAGE = "kept";
    EXPECT_EQ(reader.INIT(rt::OsPath(file)), 1);
    EXPECT_EQ(reader.LASTERRORCODE, 0);
    expectSameExceptUnwritten(reader.IG, writer.IG);
    EXPECT_EQ(reader.IG.SENGLANGUAGE.clip(), "kept");
    EXPECT_EQ(reader.IG.SOURCECURRENCY.clip(), "EUR");
    std::string name;
    std::uint32_t id = 99;
    EXPECT_EQ(reader.CURRENTLOCALE(name, id), 0);
    rt::FileName held;
    ASSERT_TRUE(rt::fileNameOf(rt::OsPath(file), held));
    EXPECT_EQ(name, held.ansi());
    EXPECT_EQ(id, 0u);
  }
}

TEST(ZlPicNlsFile, LongDateFormatKeepsAllFortyCharacters) {
  WorkFolder dir;
  ZLPICCT writer;
  writer.INIT(1033, 0, 0);
  NLSGT g = writer.IG;
  g.SLONGDATE = "dddd, 'the' d'th day of' MMMM, yyyy 'AD'";  // 40 characters
  ASSERT_EQ(g.SLONGDATE.clip().size(), 40u);
  writer.SETNLSGROUP(g);
  ASSERT_TRUE(writer.CREATENLS(rt::OsPath(dir.file("long.nls"))));
  ZLPICCT reader;
  reader.INIT(rt::OsPath(dir.file("long.nls")));
  EXPECT_EQ(reader.IG.SLONGDATE, g.SLONGDATE);
}

TEST(ZlPicNlsFile, WritesTheKeysInOrder) {
  WorkFolder dir;
  ZLPICCT pc;
  pc.INIT(1031, 0x1234, 1033);
  ASSERT_TRUE(pc.CREATENLS(".\\de.nls"));
  std::string text = WorkFolder::read(dir.path() / "de.nls");
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto eq = line.find('='); eq != std::string::npos)
      keys.push_back(line.substr(0, eq));
    else
      EXPECT_EQ(line, "[Intl]");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const std::vector<std::string> expected = {
      "iLanguage",   "sAbbrevLangName", "sEngLanguage",    "sLanguage",  "sNativeLangName", "iCountry",
      "sEngCountry", "sCountry",        "sNativeCtryName", "sList",      "iMeasure",        "sDecimal",
      "sThousand",   "iDigits",         "ilZero",          "iNegNumber", "sCurrency",       "iCurrDigits",
      "iCurrency",   "iNegCurrency",    "sDate",           "sTime",      "sShortDate",      "sLongDate",
      "iDate",       "iTime",           "iTLZero",         "s1159",      "s2359",           "MonthStr",
      "MonStr",      "DayStr",          "AbbrevDayStr",    "EntryFlags", "DisplayFlags",    "CurrLCID"};
  EXPECT_EQ(keys, expected);
  EXPECT_NE(text.find("iLanguage=0407"), std::string::npos);
  EXPECT_NE(text.find("EntryFlags=4660"), std::string::npos);
  EXPECT_NE(text.find("CurrLCID=1033"), std::string::npos);
  EXPECT_NE(text.find("MonthStr=Januar       Februar      M\xE4rz"), std::string::npos);
}

TEST(ZlPicNlsFile, FileWithoutAbbreviationGivesSixteen) {
  WorkFolder dir;
  writeFile(dir.file("bad.nls"), "[Intl]\r\nsDecimal=,\r\niLanguage=0407\r\n");
  ZLPICCT pc;
  EXPECT_EQ(pc.INIT(rt::OsPath(dir.file("bad.nls"))), 1);
  EXPECT_EQ(pc.LASTERRORCODE, 16);
  EXPECT_TRUE(pc.IG.SDECIMAL.blank());  // nothing else was read

  NLSGT g;
  g.SDECIMAL = ".";
  EXPECT_EQ(pc.GETNLSGROUP(g, rt::OsPath(dir.file("bad.nls"))), 16);
  EXPECT_EQ(g.SDECIMAL.str(), ".");
}

TEST(ZlPicNlsFile, MissingNameListsComeFromTheFilesLocale) {
  WorkFolder dir;
  struct Case {
    const char* text;
    const char* month1;
    const char* mon1;
    const char* day1;
    const char* abbrevDay1;
  } cases[] = {
      // No lists, a known locale: its own names.
      {"[Intl]\nsAbbrevLangName=DEU\niLanguage=0407\n", "Januar", "Jan", "Sonntag", "So"},
      // Full names given, abbreviations missing: cut from the full names.
      {"[Intl]\nsAbbrevLangName=XXX\niLanguage=0407\nMonthStr=Uno          Due\nDayStr=Domenica     Lunedi\n", "Uno",
       "Uno", "Domenica", "Do"},
      // The original's placeholder counts as missing.
      {"[Intl]\nsAbbrevLangName=ENU\niLanguage=0409\nMonthStr=None\nMonStr=None\n", "January", "Jan", "Sunday", "Sun"},
      // No lists and no locale to take them from: blank, never "None".
      {"[Intl]\nsAbbrevLangName=ZZZ\niLanguage=\n", "", "", "", ""},
      {"[Intl]\nsAbbrevLangName=ZZZ\niLanguage=3039\n", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeFile(dir.file("lists.nls"), c.text);
    ZLPICCT pc;
    pc.INIT(1036, 0, 0);
    EXPECT_EQ(pc.INIT(rt::OsPath(dir.file("lists.nls"))), 1);
    EXPECT_EQ(pc.LASTERRORCODE, 0);
    EXPECT_EQ(rt::clip(pc.IG.MONTHARRAY(1)), c.month1);
    EXPECT_EQ(rt::clip(pc.IG.MONARRAY(1)), c.mon1);
    EXPECT_EQ(rt::clip(pc.IG.DAYARRAY(1)), c.day1);
    EXPECT_EQ(rt::clip(pc.IG.ABBREVDAYARRAY(1)), c.abbrevDay1);
    if (!*c.month1) {
      EXPECT_TRUE(pc.IG.MONTHSTR.blank());
      EXPECT_TRUE(pc.IG.DAYSTR.blank());
    }
  }
}

TEST(ZlPicNlsFile, FileWithoutFlagsGivesZeroFlags) {
  WorkFolder dir;
  writeFile(dir.file("f.nls"), "[Intl]\nsAbbrevLangName=ENU\niDate=1\nCurrLCID=2057\n");
  ZLPICCT pc;
  pc.INIT(1033, 0xFF, 0);
  pc.SETLOCALE(rt::OsPath(dir.file("f.nls")));
  EXPECT_EQ(pc.IG.ENTRYFLAGS, 0u);
  EXPECT_EQ(pc.IG.DISPLAYFLAGS, 0u);
  EXPECT_EQ(pc.IG.IDATE, 1);
  EXPECT_EQ(pc.IG.CURRLCID, 2057u);
  EXPECT_EQ(pc.IG.SCURRENCY.clip(), "");  // the currency is the file's, not CurrLCID's
}

TEST(ZlPicNlsFile, MissingFileLeavesTheEngineAlone) {
  WorkFolder dir;
  ZLPICCT pc;
  EXPECT_EQ(pc.INIT(rt::OsPath(dir.file("none.nls"))), 0);
  EXPECT_EQ(pc.LASTERRORCODE, 22);
  std::string name = "x";
  std::uint32_t id = 5;
  EXPECT_EQ(pc.CURRENTLOCALE(name, id), 22);
  EXPECT_EQ(name, "");
  EXPECT_EQ(id, 0u);

  pc.INIT(1033, 0, 0);
  NLSGT before = pc.IG;
  pc.SETLOCALE(rt::OsPath(dir.file("none.nls")));
  EXPECT_TRUE(pc.IG == before);
  EXPECT_EQ(pc.CURRENTLCID, 1033u);
}

// The NLS file's name in each form a caller may hold it: the OS's (UTF-8)
// and the code page's. A name in a folder with accents is the file itself
// in both; a name the code page cannot hold, a blank one and one longer than
// CURRENTNLSFILE are refused by every call (error 45), never taken as
// another file: not the "?" folder beside it, not WIN.INI. A folder and a
// device are no NLS file, and a device that never ends (/dev/full) is not
// read at all.
TEST(ZlPicNlsFile, NamesOfEveryKind) {
  namespace fs = std::filesystem;
  WorkFolder dir;
  const fs::path config = dir.useAsConfig();
  // WIN.INI's [Intl] is the system's: a blank name must not reach it.
  const std::string winIni = "[Intl]\r\nsAbbrevLangName=WIN\r\nsLanguage=win\r\n";
  ASSERT_TRUE(dir.write("config/WIN.INI", winIni));
  fs::create_directories(dir.path() /
                         "Langues fran\xC3\xA7"
                         "aises");
  fs::create_directories(dir.path() / "\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
  fs::create_directories(dir.path() / "??");                        // what 日本 becomes in the code page
  fs::create_directories(dir.path() / "folder.nls");
  ZLPICCT french;
  french.INIT(1036, 0, 0);
  ASSERT_TRUE(french.CREATENLS(rt::OsPath(dir.file("master.nls"))));
  const std::string master = WorkFolder::read(dir.path() / "master.nls");
  ASSERT_FALSE(master.empty());
  // A good NLS file under the other script's folder too: only its name is wrong.
  ASSERT_TRUE(dir.write("\xE6\x97\xA5\xE6\x9C\xAC/fra.nls", master));

  enum Outcome { Read, Refused, NoNlsFile };
  struct Case {
    const char* label;
    std::function<bool(const std::function<void(const rt::FileName&)>&)> asFileName;  // false: no such form
    rt::OsPath os;
    Outcome outcome;
    bool writable;         // CREATENLS writes it
    bool tryWrite = true;  // the device is never written to (what a save does there is another matter)
  };
  const std::string accented = dir.file(
      "Langues fran\xC3\xA7"
      "aises/fra.nls");
  auto ansiOf = [](const std::string& utf8) {
    rt::FileName f;
    EXPECT_TRUE(rt::fileNameOf(rt::OsPath(utf8), f));
    return f;
  };
  auto none = [](const std::function<void(const rt::FileName&)>&) { return false; };
  auto named = [](rt::FileName f) {
    return [f](const std::function<void(const rt::FileName&)>& call) {
      call(f);
      return true;
    };
  };
  const std::vector<Case> cases = {
      {"accented folder", named(ansiOf(accented)), rt::OsPath(accented), Read, true},
      {"other script", none, rt::OsPath(dir.file("\xE6\x97\xA5\xE6\x9C\xAC/fra.nls")), Refused, false},
      {"blank", named(rt::FileName("")), rt::OsPath(std::string()), Refused, false},
      {"blanks", named(rt::FileName("   ")), rt::OsPath(std::string()), Refused, false},
      {"longer than CURRENTNLSFILE", named(rt::FileName(std::string(1083, 'n'))), rt::OsPath(std::string(1083, 'n')),
       Refused, false},
      {"folder", named(ansiOf(dir.file("folder.nls"))), rt::OsPath(dir.file("folder.nls")), NoNlsFile, false},
      {"endless device", named(rt::FileName("/dev/full")), rt::OsPath(std::string("/dev/full")), NoNlsFile, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto check = [&](const char* form, const std::function<long(ZLPICCT&)>& init,
                     const std::function<void(ZLPICCT&)>& setLocale, const std::function<long(ZLPICCT&, NLSGT&)>& get,
                     const std::function<bool(ZLPICCT&)>& create) {
      SCOPED_TRACE(form);
      if (c.writable) {
        fs::remove(c.os.fs());
        ASSERT_TRUE(create(french)) << rt::errorText();
        EXPECT_EQ(WorkFolder::read(c.os.fs()), master);
      } else if (c.tryWrite) {
        rt::clearError();
        EXPECT_FALSE(create(french));
        if (c.outcome == Refused) {
          EXPECT_EQ(rt::errorCode(), rt::BadNameErr);
        }
      }
      ZLPICCT pc;
      rt::clearError();
      EXPECT_EQ(init(pc), c.outcome == Read ? 1 : 0);
      if (c.outcome == Refused) {
        EXPECT_EQ(rt::errorCode(), rt::BadNameErr);
      }
      if (c.outcome == Read) {
        EXPECT_EQ(pc.IG.SABBREVLANGNAME.clip(), "FRA");
      } else {
        EXPECT_EQ(pc.LASTERRORCODE, 22);
      }
      ZLPICCT english;
      english.INIT(1033, 0, 0);
      const NLSGT before = english.IG;
      setLocale(english);
      EXPECT_EQ(english.IG.SABBREVLANGNAME.clip(), c.outcome == Read ? "FRA" : "ENU");
      if (c.outcome != Read) {
        EXPECT_TRUE(english.IG == before);
      }
      NLSGT g = before;
      EXPECT_EQ(get(english, g), c.outcome == Read ? 0 : 16);
      if (c.outcome == Refused) {
        EXPECT_TRUE(g == before);
      }
    };
    check(
        "OS name", [&](ZLPICCT& pc) { return pc.INIT(c.os); }, [&](ZLPICCT& pc) { pc.SETLOCALE(c.os); },
        [&](ZLPICCT& pc, NLSGT& g) { return pc.GETNLSGROUP(g, c.os); },
        [&](ZLPICCT& pc) { return pc.CREATENLS(c.os); });
    c.asFileName([&](const rt::FileName& f) {
      check(
          "code page name", [&](ZLPICCT& pc) { return pc.INIT(f); }, [&](ZLPICCT& pc) { pc.SETLOCALE(f); },
          [&](ZLPICCT& pc, NLSGT& g) { return pc.GETNLSGROUP(g, f); }, [&](ZLPICCT& pc) { return pc.CREATENLS(f); });
    });
  }
  // Nothing went to another file: the "?" folder is empty, WIN.INI as it was.
  EXPECT_TRUE(fs::is_empty(dir.path() / "??"));
  EXPECT_EQ(WorkFolder::read(config / "WIN.INI"), winIni);
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder.nls"));
}

TEST(ZlPicNlsFile, KilledEngineWritesNothing) {
  WorkFolder dir;
  ZLPICCT pc;
  pc.INIT(1033, 0, 0);
  pc.KILL();
  EXPECT_EQ(pc.INITIALIZED, 0);
  EXPECT_TRUE(pc.IG == NLSGT());
  EXPECT_FALSE(pc.CREATENLS(rt::OsPath(dir.file("k.nls"))));
  EXPECT_EQ(pc.LASTERRORCODE, 22);
  EXPECT_FALSE(std::filesystem::exists(dir.file("k.nls")));
  NLSGT g;
  g.SDECIMAL = "x";
  EXPECT_EQ(pc.GETCURRENTNLSGROUP(g), 22);
  EXPECT_EQ(g.SDECIMAL.str(), "x");
}

TEST(ZlPicNlsFile, SetAndGetCurrentGroup) {
  ZLPICCT pc;
  NLSGT g;
  g.SABBREVLANGNAME = "TST";
  g.setMONTHARRAY(2, "Feb");
  EXPECT_EQ(pc.SETNLSGROUP(g), 1);
  EXPECT_EQ(pc.INITIALIZED, 1);
  NLSGT out;
  EXPECT_EQ(pc.GETCURRENTNLSGROUP(out), 0);
  EXPECT_TRUE(out == g);
  EXPECT_EQ(out.MONTHARRAY(2), "Feb          ");
  EXPECT_EQ(out.MONTHARRAY(13), "");
}

}  // namespace
