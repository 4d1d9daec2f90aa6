// The picture half of the picture engine: date, time and number pictures
// translated to a locale, day and month names, long dates and times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "library/locale_picture_engine.h"
#include "platform/core/date.h"
#include "platform/ui/display.h"

namespace {

using zl::NLSGT;
using zl::ZLPICCT;

// An engine on a locale, optionally with some of its data changed.
std::unique_ptr<ZLPICCT> engine(std::uint32_t lcid, const std::function<void(NLSGT&)>& change = {}) {
  // The engine is built with INIT before any change is applied, so the table's locale data is in
  // place before a test edits it.
  auto pc = std::make_unique<ZLPICCT>();
  pc->INIT(lcid, 0, 0);
  if (change) {
    // The change works on a copy of IG, which goes back through SETNLSGROUP; the engine then takes
    // the edited group by its own setter rather than by a direct write to IG.
    NLSGT g = pc->IG;
    change(g);
    pc->SETNLSGROUP(g);
  }
  return pc;
}

// Every row carries explicit flags, even 0. Given flags replace the entry flags, as
// OmittedFlagsUseTheEntryFlags shows, so rows never depend on them.
struct PicCase {
  const char* picture;
  std::uint32_t flags;
  const char* expected;
};

void expectTranslations(ZLPICCT& pc, std::initializer_list<PicCase> cases) {
  for (const PicCase& c : cases) {
    // On failure the message names the picture and its flags in hex, so a failing row in a long
    // table can be found.
    EXPECT_EQ(pc.TRANSLATEPICTURE(c.picture, c.flags), c.expected) << c.picture << " flags " << std::hex << c.flags;
    // Every translation must also leave LASTERRORCODE at 0. A row that only echoes its input after
    // an error still fails.
    EXPECT_EQ(pc.LASTERRORCODE, 0);
  }
}

// Traced rows: "@D6" and "@D5" fall back to "@D2" and "@D1" under the month-first locale. Flag 2
// turns "@D1" into "@D2" and flag 1 does the reverse. "@D257" stays whole, and a trailing minus is
// moved to the front.
TEST(ZlPicTranslate, UsEnglish) {
  auto pc = engine(1033);
  expectTranslations(*pc, {
                              {"@N10.2", 0, "@N10.2"},    {"@n10.2", 0, "@N10.2"},     {"@N10.2B", 0, "@N10.2B"},
                              {"@N_10.2", 0, "@N_10.2"},  {"@N(10.2)", 0, "@N(10.2)"}, {"@N-10.2", 0, "@N-10.2"},
                              {"@N-10.2-", 0, "@N-10.2"},  // one leading minus
                              {"@N10.2-", 0, "@N-10.2"},   // a trailing minus comes out leading
                              {"@N$10.2", 0, "@N$10.2"},  {"@N12", 0, "@N12"},         {"@D2", 0, "@D2"},
                              {"@D1", 0, "@D1"},          {"@D6", 0, "@D2"},           {"@D5", 0, "@D1"},
                              {"@D1", 2, "@D2"},          {"@D2", 1, "@D1"},           {"@D3", 0, "@D3"},
                              {"@D4", 0, "@D4"},          {"@D8", 0, "@D3"},           {"@D14", 0, "@d14"},
                              {"@D13", 0, "@D13"},        {"@D6<B", 0, "@D2<B"},       {"@D2B", 0, "@D2B"},
                              {"@D2>90", 0, "@D2>90"},    {"@D17", 0, "@D17"},         {"@D0", 0, "@D0"},
                              {"@D11", 0, "@D11"},        {"@D257", 0, "@D257"},  // not taken for @D1
                              {"@D4", 8, "@D18"},  // day names: the Windows long date picture
                              {"@D3B", 0x10, "@D18B"},    {"@T1", 0, "@T3"},           {"@T4", 0, "@T6"},
                              {"@T3", 0, "@T3"},          {"@T1B", 0, "@T3B"},         {"@t2b", 0, "@T2B"},
                              {"@T7", 0, "@T7"},          {"@T258", 0, "@T258"},       {"@S20", 0, "@S20"},
                              {"S20", 0, "@S20"},         {"@P###P", 0, "@P###P"},
                          });
}

// The German locale adds separators and swaps the order. "@D2" becomes "@D6." and "@D4" becomes
// "@D8". "@N10.2" gains the decimal-comma marking "`". "@T6" comes back as "@T4".
TEST(ZlPicTranslate, GermanDecimalCommaAndDayFirst) {
  auto pc = engine(1031);
  expectTranslations(*pc, {
                              {"@N10.2", 0, "@N10.`2"},
                              {"@N10", 0, "@N10."},
                              {"@N$10.2", 0, "@N10.`2~ \x80~"},
                              {"@N$10.2", 0x400, "@N10.`2~ ~"},  // the symbol's place kept, empty
                              {"@D2", 0, "@D6."},
                              {"@D1", 0, "@D5."},
                              {"@D6<B", 0, "@D6.<B"},
                              {"@D14", 0, "@d14."},
                              {"@D13", 0, "@D13."},
                              {"@D4", 0, "@D8"},
                              {"@D7", 0, "@D7"},
                              {"@T1", 0, "@T1"},
                              {"@T4", 0, "@T4"},
                              {"@T6", 0, "@T4"},
                          });
}

// A program whose locale setting was never chosen keeps 0 there: its
// pictures follow the user's own locale, not a blank group (which showed
// dates with blanks for separators).
TEST(ZlPicTranslate, LocaleZeroIsTheUsersLocale) {
  // The old value is kept so the environment can be restored. Only EXPECT checks come between
  // setting and restoring it, so the restore always runs.
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  // The last argument 1 overwrites any LC_ALL already set, so engine(0) always reads the German
  // setting.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  auto pc = engine(0);
  EXPECT_EQ(pc->LASTERRORCODE, 0);
  // Both a date and a number are checked, so the test covers separators and the decimal mark, not
  // just one group field.
  expectTranslations(*pc, {{"@D2", 0, "@D6."}, {"@N10.2", 0, "@N10.`2"}});
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

// Each row edits one or two group fields on a US engine. A blank or no-break-space thousands
// separator gives "_" after the places, or before them with flag 0x2000. "'" leaves the picture
// unchanged. "x" as date separator yields the bare "@D2".
TEST(ZlPicTranslate, SeparatorsAndOrders) {
  struct Case {
    std::function<void(NLSGT&)> change;
    const char* picture;
    std::uint32_t flags;
    const char* expected;
  } cases[] = {
      {[](NLSGT& g) { g.STHOUSAND = " "; }, "@N10.2", 0, "@N10_.2"},
      {[](NLSGT& g) { g.STHOUSAND = "\xA0"; }, "@N10.2", 0, "@N10_.2"},  // no-break space
      {[](NLSGT& g) { g.STHOUSAND = " "; }, "@N10.2", 0x2000, "@N_10.2"},
      {[](NLSGT& g) { g.STHOUSAND = "'"; }, "@N10.2", 0, "@N10.2"},
      {[](NLSGT& g) { g.STHOUSAND = "-"; }, "@N10.2", 0, "@N10-.2"},
      {[](NLSGT& g) {
         // The '.' separator and IDATE 1 are set together. "@D6" then keeps its number and only
         // gains the separator.
         g.SDATE = ".";
         g.IDATE = 1;
       },
       "@D6", 0, "@D6."},
      {[](NLSGT& g) {
         g.SDATE = ".";
         g.IDATE = 1;
       },
       "@D5", 0, "@D5."},
      {[](NLSGT& g) {
         // With IDATE 2 and '-', "@D2" moves to "@D10-", "@D1" to "@D9-" and "@D16" to "@D16-".
         g.SDATE = "-";
         g.IDATE = 2;
       },
       "@D2", 0, "@D10-"},
      {[](NLSGT& g) {
         g.SDATE = "-";
         g.IDATE = 2;
       },
       "@D1", 0, "@D9-"},
      {[](NLSGT& g) {
         g.SDATE = "-";
         g.IDATE = 2;
       },
       "@D16", 0, "@D16-"},
      {[](NLSGT& g) { g.SDATE = ","; }, "@D2", 0, "@D2`"},
      {[](NLSGT& g) { g.SDATE = " "; }, "@D2", 0, "@D2_"},
      {[](NLSGT& g) { g.SDATE = "x"; }, "@D2", 0, "@D2"},
      {[](NLSGT& g) { g.SDATE = "."; }, "@D13", 0, "@D13."},
      {[](NLSGT& g) { g.IDATE = 7; }, "@D1", 0, "@D2"},
      {[](NLSGT& g) { g.IDATE = 7; }, "@D13", 0, "@d14"},
      {[](NLSGT& g) { g.IDATE = 7; }, "@D3", 0, "@D4"},
      {[](NLSGT& g) { g.SSHORTDATE = "M/d/yy"; }, "@D5", 0, "@D1"},
      {[](NLSGT& g) { g.SSHORTDATE = "M/d/yy"; }, "@D6", 0, "@D2"},
      {[](NLSGT& g) {
         // A long-date picture with IDATE 1 still leaves "@D8" as it is.
         g.SLONGDATE = "MMM d, yy";
         g.IDATE = 1;
       },
       "@D8", 0, "@D8"},
      {[](NLSGT& g) {
         // ITIME 1 with '.' appends the separator, so "@T1" becomes "@T1.".
         g.ITIME = 1;
         g.STIME = ".";
       },
       "@T1", 0, "@T1."},
      {[](NLSGT& g) {
         g.ITIME = 1;
         g.STIME = " ";
       },
       "@T4", 0, "@T4_"},
      {[](NLSGT& g) {
         // An 'x' time separator is not appended. "@T1" drops to "@T2" and "@T4" to "@T5".
         g.ITIME = 1;
         g.STIME = "x";
       },
       "@T1", 0, "@T2"},
      {[](NLSGT& g) {
         g.ITIME = 1;
         g.STIME = "x";
       },
       "@T4", 0, "@T5"},
      {[](NLSGT& g) { g.STIME = ","; }, "@T4", 0, "@T6`"},
  };
  // A fresh engine is built for every row, so no group change carries over into the next row.
  for (const Case& c : cases) {
    auto pc = engine(1033, c.change);
    EXPECT_EQ(pc->TRANSLATEPICTURE(c.picture, c.flags), c.expected) << c.picture;
  }
}

// ICURRENCY picks where the symbol goes: 0 before, 1 after, 2 before with a blank, 3 after with a
// blank. "$" in place 0 stays bare, other symbols are wrapped in "~" literals, and 9 behaves like
// 3.
TEST(ZlPicTranslate, CurrencyPlacement) {
  struct Case {
    const char* symbol;
    std::uint8_t icurrency;
    const char* expected;
  } cases[] = {
      {"$", 0, "@N$10.2"},      {"kr", 0, "@N~kr~10.2"}, {"kr", 1, "@N10.2~kr~"},  {"kr", 2, "@N~kr ~10.2"},
      {"kr", 3, "@N10.2~ kr~"}, {"$", 3, "@N10.2~ $~"},  {"kr", 9, "@N10.2~ kr~"},
  };
  for (const Case& c : cases) {
    // The lambda captures c by reference. engine() calls it at once, so the reference is still
    // valid when it runs.
    auto pc = engine(1033, [&](NLSGT& g) {
      g.SCURRENCY = c.symbol;
      g.ICURRENCY = c.icurrency;
    });
    EXPECT_EQ(pc->TRANSLATEPICTURE("@N$10.2", 0u), c.expected) << c.symbol << " " << int(c.icurrency);
  }
  // Without its symbol (400h) a currency picture keeps the symbol's place and
  // spacing as an empty literal text.
  const char* withoutSymbol[] = {"@N~~10.2", "@N10.2~~", "@N~ ~10.2", "@N10.2~ ~"};
  // icurrency indexes withoutSymbol, so the array's order must follow ICURRENCY 0 to 3.
  for (std::uint8_t icurrency = 0; icurrency < 4; ++icurrency) {
    auto pc = engine(1033, [&](NLSGT& g) { g.ICURRENCY = icurrency; });
    EXPECT_EQ(pc->TRANSLATEPICTURE("@N$10.2", 0x400u), withoutSymbol[icurrency]) << int(icurrency);
  }
}

// Only a "~DM~" literal matching SOURCECURRENCY is swapped for the locale's symbol after the
// number, whichever side it stood on. Other literals such as "~kg~" pass through with the number
// still translated.
TEST(ZlPicTranslate, SourceCurrencyAndLiteralTexts) {
  auto pc = engine(1031, [](NLSGT& g) { g.SOURCECURRENCY = "DM"; });
  expectTranslations(*pc, {
                              {"@N10.2~kg~", 0, "@N10.`2~kg~"},  // not the source currency: kept
                              {"@N~kg~10.2", 0, "@N~kg~10.`2"},
                              {"@N~DM~10.2", 0, "@N10.`2~ \x80~"},  // the source currency: translated
                              {"@N10.2~DM~", 0, "@N10.`2~ \x80~"},
                              {"@N10.2~kg~B", 0, "@N10.`2~kg~B"},
                          });
  // Currency decimals from the locale.
  auto yen = engine(1041);
  // The locale's currency digits are 0, so "@N$10.2" loses its decimals and becomes "@N~...~10",
  // with or without flag 0x1000.
  EXPECT_EQ(yen->TRANSLATEPICTURE("@N$10.2", 0x1000u), "@N~\x81\x8F~10");
  EXPECT_EQ(yen->TRANSLATEPICTURE("@N$10.2", 0u), "@N~\x81\x8F~10");  // fewer currency digits win
}

// TRANSLATEPICTURE without flags falls back to the entry flags. GETLONGDATEPIC without flags falls
// back to the display flags.
TEST(ZlPicTranslate, OmittedFlagsUseTheEntryFlags) {
  auto pc = engine(1033);
  // 0x800000 and 0x2 are the flags seen elsewhere to force a leading minus and to turn "@D1" into
  // "@D2".
  pc->SETENTRYFLAGS(0x800000 | 0x2);
  EXPECT_EQ(pc->TRANSLATEPICTURE("@N10.2"), "@N-10.2");  // sign bits of the entry flags kept
  EXPECT_EQ(pc->TRANSLATEPICTURE("@D1"), "@D2");
  // An explicit 0 replaces the entry flags instead of adding to them, so the minus is gone.
  EXPECT_EQ(pc->TRANSLATEPICTURE("@N10.2", 0u), "@N10.2");  // given flags drop them
  // Display flag 0x40 gives "@D3" as the long date picture. An explicit 0 gives "@D4".
  pc->SETDISPLAYFLAGS(0x40);
  EXPECT_EQ(pc->GETLONGDATEPIC(), "@D3");
  EXPECT_EQ(pc->GETLONGDATEPIC(0u), "@D4");
}

// An engine never INIT'ed still adds the missing '@' and returns the picture, but sets
// LASTERRORCODE to 22, also when the flags are omitted.
TEST(ZlPicTranslate, UninitialisedEngineReturnsThePicture) {
  ZLPICCT pc;
  EXPECT_EQ(pc.TRANSLATEPICTURE("N10.2", 0u), "@N10.2");
  EXPECT_EQ(pc.LASTERRORCODE, 22);
  EXPECT_EQ(pc.TRANSLATEPICTURE("@T1"), "@T1");
  EXPECT_EQ(pc.LASTERRORCODE, 22);
}

// The number picture is limited to 32 places. "@N33.2" raises one exclamation box and comes back
// unchanged, while "@N32.2" passes silently.
TEST(ZlPicTranslate, TooManyPlacesShowsTheBoxAndKeepsThePicture) {
  auto display = std::make_shared<rt::HeadlessDisplay>();
  rt::setDisplay(display);
  auto pc = engine(1033);
  EXPECT_EQ(pc->TRANSLATEPICTURE("@N33.2", 0u), "@N33.2");
  EXPECT_EQ(pc->TRANSLATEPICTURE("@N32.2", 0u), "@N32.2");
  auto shown = display->shown();
  // Exactly one box must come from the two translations, which proves that 32 places raise none.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Too many places (33) specified.");
  EXPECT_EQ(shown[0].caption.value_or(""), "Error Message");
  EXPECT_EQ(shown[0].icon.value_or(""), rt::icon::Exclamation);
  // GETNUMBERPIC with 40 places returns "" and raises a second box.
  EXPECT_EQ(pc->GETNUMBERPIC(40, 2, std::nullopt, 0u), "");
  EXPECT_EQ(display->shown().size(), 2u);
  rt::setDisplay(nullptr);
}

// INEGCURRENCY 0 and IDIGITS 3 make the defaults visible. With no sign bit the picture gets
// parentheses, missing decimals take 3, and missing places take 15.
TEST(ZlPicNumberPic, SignsFillsAndDefaults) {
  auto pc = engine(1033, [](NLSGT& g) {
    g.INEGCURRENCY = 0;
    g.IDIGITS = 3;
  });
  struct Case {
    // Each nullopt asks GETNUMBERPIC for its default. "0" and "*" become a leading fill, "x" is
    // ignored, and " " with 0x2000 gives "_".
    std::optional<std::uint8_t> places, decimals;
    std::optional<std::string_view> fill;
    std::uint32_t flags;
    const char* expected;
  } cases[] = {
      {10, 2, std::nullopt, 0x800, "@N10.2"},
      {10, 2, std::nullopt, 0, "@N(10.2)"},  // no sign bit: INEGCURRENCY (0: parentheses)
      {10, 2, std::nullopt, 0x800000, "@N-10.2"},
      {10, 2, std::nullopt, 0x1000000, "@N-10.2"},
      {10, 0, std::nullopt, 0x800, "@N10"},
      {10, std::nullopt, std::nullopt, 0x800, "@N10.3"},  // IDIGITS
      {std::nullopt, 2, std::nullopt, 0x800, "@N15.2"},
      {10, 2, std::string_view("0"), 0x800, "@N010.2"},
      {10, 2, std::string_view("*"), 0x800, "@N*10.2"},
      {10, 2, std::string_view("x"), 0x800, "@N10.2"},
      {10, 2, std::string_view(" "), 0x2800, "@N_10.2"},
      {10, 2, std::nullopt, 0x4800, "@N10.2B"},
      {10, 4, std::nullopt, 0xA00, "@N$10.2"},  // currency digits when fewer
      {10, 1, std::nullopt, 0xA00, "@N$10.1"},
      {10, 0, std::nullopt, 0xA00, "@N$10"},
  };
  // The expected text doubles as the failure message, since the rows have no other name.
  for (const Case& c : cases)
    EXPECT_EQ(pc->GETNUMBERPIC(c.places, c.decimals, c.fill, c.flags), c.expected) << c.expected;
  // Negative sign codes: 0 and 4 give parentheses, 3, 6, 7 and 10 a trailing minus, 11 and 15 no
  // sign, and the rest a leading minus.
  struct SignCase {
    std::uint8_t code;
    const char* expected;
  } signs[] = {{0, "@N(10.2)"}, {1, "@N-10.2"}, {2, "@N-10.2"}, {3, "@N10.2-"}, {4, "@N(10.2)"},
               {5, "@N-10.2"},  {6, "@N10.2-"}, {7, "@N10.2-"}, {8, "@N-10.2"}, {9, "@N-10.2"},
               {10, "@N10.2-"}, {11, "@N10.2"}, {15, "@N10.2"}};
  // Flags 0 leave no sign bit, so only INEGCURRENCY chooses the sign form.
  for (const SignCase& s : signs) {
    auto p = engine(1033, [&](NLSGT& g) { g.INEGCURRENCY = s.code; });
    EXPECT_EQ(p->GETNUMBERPIC(10, 2, std::nullopt, 0u), s.expected) << int(s.code);
  }
}

TEST(ZlPicNames, DayAndMonthNames) {
  auto pc = engine(1033);
  // rt::date takes month, day and year here, as the "April" and "Sunday" results and the long date
  // "April 7, 1996" confirm.
  const long sunday = rt::date(4, 7, 1996);
  struct Case {
    long date;
    std::uint32_t flags;
    bool month;
    const char* expected;
  } cases[] = {
      {sunday, 0x8, false, "Sunday"},
      {sunday, 0x0, false, "Sun"},
      {sunday, 0x18, false, "Sun"},
      {sunday, 0x108, false, "SUNDAY"},
      {sunday + 3, 0x8, false, "Wednesday"},
      {sunday + 6, 0x10, false, "Sat"},
      {sunday, 0x0, true, "April"},
      {sunday, 0x40, true, "Apr"},
      {sunday, 0x60, true, "April"},
      {sunday, 0x140, true, "APR"},
      {rt::date(12, 25, 2000), 0x20, true, "December"},
      {0, 0, true, ""},
  };
  for (const Case& c : cases) {
    // Day flags: 0x8 gives the full name, 0 the short one, and 0x18 the short one again. Month
    // flags: 0 gives full, 0x40 short, 0x60 full. 0x100 upper-cases either. Date 0 gives "".
    EXPECT_EQ(c.month ? pc->GETMONTHNAME(c.date, c.flags) : pc->GETDAYNAME(c.date, c.flags), c.expected)
        << c.date << " " << std::hex << c.flags;
  }
  auto fr = engine(1036);
  EXPECT_EQ(fr->GETMONTHNAME(rt::date(2, 1, 2000), 0x100), "F\xC9VRIER");
}

// GETLONGDATE uses the locale's long date unless a picture is given. Dates outside the valid range
// give "" with code 21.
TEST(ZlPicLongDate, LocaleFormsAndErrors) {
  auto pc = engine(1033);
  const long sunday = rt::date(4, 7, 1996);
  EXPECT_EQ(pc->GETLONGDATE(sunday), "Sunday, April 7, 1996");
  EXPECT_EQ(pc->LASTERRORCODE, 0);
  EXPECT_EQ(pc->GETLONGDATE(sunday, std::string_view("d MMMM yyyy")), "7 April 1996");
  // Five "dddd" would give 34 characters. The result is cut to 30, ending in "Su".
  EXPECT_EQ(pc->GETLONGDATE(sunday, std::string_view("dddd dddd dddd dddd dddd")), "Sunday Sunday Sunday Sunday Su");
  EXPECT_EQ(pc->GETLONGDATE(3), "");
  EXPECT_EQ(pc->LASTERRORCODE, 21);
  EXPECT_EQ(pc->GETLONGDATE(rt::kLastDate + 1), "");
  EXPECT_EQ(pc->LASTERRORCODE, 21);
  // rt::kLastDate itself is still accepted, so the range check is inclusive at the top.
  EXPECT_EQ(pc->GETLONGDATE(rt::kLastDate), "Friday, December 31, 9999");

  auto de = engine(1031);
  EXPECT_EQ(de->GETLONGDATE(sunday), "Sonntag, 7. April 1996");

  // Without INIT there is no locale picture, so the call gives code 22. An explicit picture still
  // formats the date and resets the code to 0.
  ZLPICCT none;
  EXPECT_EQ(none.GETLONGDATE(sunday), "");
  EXPECT_EQ(none.LASTERRORCODE, 22);
  EXPECT_EQ(none.GETLONGDATE(sunday, std::string_view("dd/MM/yyyy")), "07/04/1996");
  EXPECT_EQ(none.LASTERRORCODE, 0);

  // A supported but uninstalled locale yields an empty long date.
  auto hindi = engine(1081);  // supported, not installed: no long date
  EXPECT_EQ(hindi->GETLONGDATE(sunday), "");
}

TEST(ZlPicTime, LocaleTimes) {
  // The fourth argument is hundredths, shown as ".42" with flag 0x100000. Flag 0x80000 adds only
  // the seconds, and 0x8000 or ITLZERO 1 pads the hour to two digits.
  const long morning = rt::fromHms(9, 5, 7, 42);
  const long evening = rt::fromHms(17, 30, 15, 8);
  struct Case {
    std::uint32_t lcid;
    std::function<void(NLSGT&)> change;
    long time;
    std::uint32_t flags;
    const char* expected;
  } cases[] = {
      {1033, {}, morning, 0, "9:05AM"},
      {1033, {}, evening, 0, "5:30PM"},
      {1033, {}, morning, 0x80000, "9:05:07AM"},
      {1033, {}, morning, 0x100000, "9:05:07.42AM"},
      {1033, {}, morning, 0x8000, "09:05AM"},
      {1033, [](NLSGT& g) { g.ITLZERO = 1; }, morning, 0, "09:05AM"},
      {1033,
       [](NLSGT& g) {
         g.S1159 = "vm";
         g.S2359 = "nm";
       },
       evening, 0, "5:30nm"},
      {1031, {}, evening, 0, "17:30"},
      {1031, {}, morning, 0, "09:05"},  // ITLZERO 1
      {1031, {}, evening, 0x100000, "17:30:15,08"},
      {1031,
       [](NLSGT& g) {
         g.STIME = ".";
         g.ITLZERO = 0;
       },
       morning, 0x80000, "9.05.07"},
  };
  // Each row gets its own engine and locale, so a group change like S2359 stays within its row.
  for (const Case& c : cases) {
    auto pc = engine(c.lcid, c.change);
    EXPECT_EQ(pc->GETTIME(c.time, c.flags), c.expected) << c.lcid << " " << std::hex << c.flags;
  }
}

TEST(ZlPicFlags, AddAndDrop) {
  ZLPICCT pc;
  std::uint32_t flags = 0x1;
  // ADDFLAGS ORs the bits into the caller's variable, taking 0x1 to 0x4021. It works on an engine
  // never INIT'ed.
  pc.ADDFLAGS(flags, 0x4000 | 0x20);
  EXPECT_EQ(flags, 0x4021u);
  // DROPFLAGS clears only bits that are set. 0x8 was absent and changes nothing, so 0x4021 becomes
  // 0x4020.
  pc.DROPFLAGS(flags, 0x1 | 0x8);
  EXPECT_EQ(flags, 0x4020u);
}

}  // namespace
