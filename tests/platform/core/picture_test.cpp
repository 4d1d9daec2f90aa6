// FORMAT and DEFORMAT: every date and time style, the number picture grammar
// (signs, grouping, fill, currency texts, blank when zero, overflow), string,
// scientific, pattern and key-in pictures, the Windows formats and the names
// taken from the runtime environment.
#include "platform/core/picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/clock.h"
#include "platform/core/date.h"
#include "platform/core/environment.h"

namespace {

const long kJan5 = 82188;    // Monday 5 January 2026
const long kOct31 = 58015;   // Saturday 31 October 1959
// Times count hundredths of a second since midnight plus one. For example, 9:05:07 is 32707
// seconds, which gives 3270700 + 1, and 17:30 is 63000 seconds, which gives 6300001. The value 0
// means no time.
const long k0905 = 3270701;  // 09:05:07.00
const long k1730 = 6300001;  // 17:30:00.00

class PictureTest : public ::testing::Test {
 protected:
  // The fake clock fixes today's date in 2026, which sets the window for two-digit years. TearDown
  // brings back the default names, the default Windows formats and the real clock, so that no test
  // sees another test's settings.
  void SetUp() override { rt::setClock(std::make_shared<rt::FakeClock>(rt::LocalDateTime{2026, 3, 1, 12, 0, 0, 0})); }
  void TearDown() override {
    rt::resetLocale();
    rt::resetWindowsFormats();
    rt::setClock(nullptr);
  }
};

// value is the stored value as text, and text is how it is shown. Some tests format value and
// compare with text, others deformat text and compare with value.
struct Case {
  const char* picture;
  const char* value;
  const char* text;
};

// ---------------------------------------------------------------------------
// Dates

TEST_F(PictureTest, EveryDateStyleFormatsAndReadsBack) {
  struct DateCase {
    const char* picture;
    const char* jan5;   // 5 January 2026
    const char* oct31;  // 31 October 1959
  } cases[] = {
      {"@D1", " 1/05/26", "10/31/59"},      {"@D2", " 1/05/2026", "10/31/1959"},
      {"@D3", "Jan 5,2026", "Oct 31,1959"}, {"@D4", "January 5, 2026", "October 31, 1959"},
      {"@D5", " 5/01/26", "31/10/59"},      {"@D6", " 5/01/2026", "31/10/1959"},
      {"@D7", " 5 Jan 26", "31 Oct 59"},    {"@D8", " 5 Jan 2026", "31 Oct 1959"},
      {"@D9", "26/01/05", "59/10/31"},      {"@D10", "2026/01/05", "1959/10/31"},
      {"@D11", "260105", "591031"},         {"@D12", "20260105", "19591031"},
      {"@D13", " 1/26", "10/59"},           {"@D14", " 1/2026", "10/1959"},
      {"@D15", "26/01", "59/10"},           {"@D16", "2026/01", "1959/10"},
      {"@D17", "1/5/2026", "10/31/1959"},   {"@D18", "Monday, January 5, 2026", "Saturday, October 31, 1959"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(rt::format(kJan5, c.picture), c.jan5);
    EXPECT_EQ(rt::format(kOct31, c.picture), c.oct31);
    // Month-and-year styles read back as the first of the month.
    const auto info = rt::parsePicture(c.picture);
    ASSERT_TRUE(info);
    // Styles 13 to 16 show only the month and year, so reading them back gives day 1. That is
    // kJan5 - 4 for 1 January and kOct31 - 30 for 1 October.
    const bool monthOnly = info->number >= 13 && info->number <= 16;
    EXPECT_EQ(rt::deformat(c.jan5, c.picture), std::to_string(monthOnly ? kJan5 - 4 : kJan5));
    EXPECT_EQ(rt::deformat(c.oct31, c.picture), std::to_string(monthOnly ? kOct31 - 30 : kOct31));
  }
}

TEST_F(PictureTest, NumericDateStylesKeepTheirWidth) {
  // The styles that spell out names (3, 4) and the Windows styles (17, 18) are left out. Every
  // style listed pads a one-digit month or day, as in " 1/05/26", so its width stays fixed.
  for (int style : {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
    const std::string picture = "@D" + std::to_string(style);
    const auto info = rt::parsePicture(picture);
    ASSERT_TRUE(info);
    for (long d : {kJan5, kOct31, rt::fromYmd(2026, 9, 9), rt::fromYmd(2026, 12, 25), rt::kFirstDate}) {
      SCOPED_TRACE(testing::Message() << picture << " " << d);
      EXPECT_EQ(rt::format(d, picture).size(), static_cast<std::size_t>(info->width));
    }
  }
}

TEST_F(PictureTest, DateModifiers) {
  // A 0 after the style number gives leading zeros instead of blanks. The characters . - _ and `
  // choose the separator as a dot, a dash, a space or a comma.
  const Case cases[] = {
      {"@D01", "82188", "01/05/26"},
      {"@D06", "82188", "05/01/2026"},
      {"@D03", "82188", "Jan 05,2026"},
      {"@D6.", "82188", " 5.01.2026"},
      {"@D6-", "82188", " 5-01-2026"},
      {"@D6_", "82188", " 5 01 2026"},
      {"@D6`", "82188", " 5,01,2026"},
      {"@D8-", "82188", " 5-Jan-2026"},
      {"@D010.", "82188", "2026.01.05"},
      {"@D6B", "0", ""},
      {"@D6", "0", ""},
      {"@D2", "3", ""},
      {"@D2", "2994626", "12/31/9999"},
      {"@D2", "2994627", ""},
      {"@D2", "4", " 1/01/1801"},
      {"d6", "82188", " 5/01/2026"},
      {"@d6 ", "82188", " 5/01/2026"},
      {"@D6<B", "82188", " 5/01/2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(rt::format(c.value, c.picture), c.text);
  }
}

TEST_F(PictureTest, DateInputIsReadLeniently) {
  // Any separator or none is accepted, as are month names in any case and numeric input for a
  // style that uses names. A date that does not exist, such as 30 February or month 13, gives 0,
  // as do empty text and words. The value 72746 is 29 February 2000, which is valid in that leap
  // year.
  const Case cases[] = {
      {"@D6", "82188", "05/01/2026"},
      {"@D6", "82188", "5.1.2026"},
      {"@D6", "82188", "05012026"},
      {"@D2", "82188", "010526"},
      {"@D4", "82188", "JANUARY 5, 2026"},
      {"@D8", "82188", "5 jan 2026"},
      {"@D8", "82188", "5/1/2026"},
      {"@D1", "72746", "2/29/00"},
      {"@D2", "0", "2/30/2026"},
      {"@D2", "0", "13/01/2026"},
      {"@D2", "0", ""},
      {"@D2", "0", "hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture << " " << c.text);
    EXPECT_EQ(rt::deformat(c.text, c.picture), c.value);
  }
}

TEST_F(PictureTest, TwoDigitYearsFollowThePictureWindow) {
  // The clock stands in 2026: by default 1947..2046.
  EXPECT_EQ(rt::year(std::stol(rt::deformat("1/01/46", "@D1"))), 2046);
  EXPECT_EQ(rt::year(std::stol(rt::deformat("1/01/47", "@D1"))), 1947);
  // "<80" makes the window reach 80 years back from 2026, that is 1946 to 2045, so "46" means
  // 1946.
  EXPECT_EQ(rt::year(std::stol(rt::deformat("1/01/46", "@D1<80"))), 1946);  // 80 years back
  // ">10" lets the window reach at most 10 years ahead, up to 2036, so "37" falls back to 1937
  // while "36" stays in 2036.
  EXPECT_EQ(rt::year(std::stol(rt::deformat("1/01/37", "@D1>10"))), 1937);  // at most 10 years on
  EXPECT_EQ(rt::year(std::stol(rt::deformat("1/01/36", "@D1>10"))), 2036);
  // A four-digit year is taken as it stands.
  EXPECT_EQ(rt::year(std::stol(rt::deformat("1/01/1946", "@D1"))), 1946);
}

// ---------------------------------------------------------------------------
// Times

TEST_F(PictureTest, EveryTimeStyleFormatsAndReadsBack) {
  struct TimeCase {
    const char* picture;
    const char* morning;    // 09:05:07
    const char* afternoon;  // 17:30:00
    bool seconds;
  } cases[] = {
      {"@T1", "9:05", "17:30", false},      {"@T2", "0905", "1730", false},
      {"@T3", "9:05AM", "5:30PM", false},   {"@T4", "9:05:07", "17:30:00", true},
      {"@T5", "090507", "173000", true},    {"@T6", "9:05:07AM", "5:30:00PM", true},
      {"@T7", "9:05 AM", "5:30 PM", false}, {"@T8", "9:05:07 AM", "5:30:00 PM", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(rt::format(k0905, c.picture), c.morning);
    EXPECT_EQ(rt::format(k1730, c.picture), c.afternoon);
    // Styles without seconds drop the 7 seconds when reading back, which is 700 hundredths less.
    EXPECT_EQ(rt::deformat(c.morning, c.picture), std::to_string(c.seconds ? k0905 : k0905 - 700));
    EXPECT_EQ(rt::deformat(c.afternoon, c.picture), std::to_string(k1730));
  }
}

TEST_F(PictureTest, TimeModifiersAndEdges) {
  const Case cases[] = {
      {"@T04", "3270701", "09:05:07"},
      {"@T01", "3270701", "09:05"},
      {"@T03", "3270701", "09:05AM"},
      {"@T1.", "3270701", "9.05"},
      {"@T4_", "3270701", "9 05 07"},
      {"@T4-", "3270701", "9-05-07"},
      {"@T1`", "3270701", "9,05"},
      {"@T3", "1", "12:00AM"},
      {"@T3", "4320001", "12:00PM"},
      {"@T1", "1", "0:00"},
      {"@T4", "8640000", "23:59:59"},
      {"@T1", "0", ""},
      {"@T1B", "0", ""},
      {"@t6", "6300001", "5:30:00PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(rt::format(c.value, c.picture), c.text);
  }
}

TEST_F(PictureTest, TimeInputIsReadLeniently) {
  // The am/pm marker may be in any case or cut to one letter. Digits with no separator split into
  // hours and minutes: "930" is 34200 seconds, which gives 3420001. "12:15AM" is 900 seconds after
  // midnight, which gives 90001. Hours or minutes out of range give 0.
  const Case cases[] = {
      {"@T3", "6300001", "5:30pm"},
      {"@T3", "6300001", "5:30 P"},
      {"@T3", "90001", "12:15AM"},
      {"@T6", "4320001", "12:00:00PM"},
      {"@T1", "3420001", "930"},
      {"@T2", "3420001", "0930"},
      {"@T5", "6300001", "173000"},
      {"@T1", "6300001", "17.30"},
      {"@T4", "0", "25:00:00"},
      {"@T4", "0", "10:61:00"},
      {"@T1", "0", ""},
      {"@T1", "0", "noon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture << " " << c.text);
    EXPECT_EQ(rt::deformat(c.text, c.picture), c.value);
  }
}

// ---------------------------------------------------------------------------
// Numbers

TEST_F(PictureTest, NumberPictures) {
  // The picture's order is currency, sign, fill, width, grouping, places, trailing sign, text
  // after, blank when zero. A '-' right after the width is a trailing sign unless a second '-'
  // follows. That is why "@N9-" keeps commas, while "@N9--" groups with '-' and shows the sign at
  // the end.
  const Case cases[] = {
      // grouping and fill
      {"@N9", "4550000", "4,550,000"},
      {"@N_9B", "4550000", "  4550000"},
      {"@N09", "4550000", "004550000"},
      {"@N*9", "4550", "*****4550"},
      {"@N9_", "4550000", "4 550 000"},
      {"@N9.", "4550000", "4.550.000"},
      {"@N9-", "4550000", "4,550,000"},
      {"@N9--", "-4550", "   4-550-"},
      {"@n8", "123456", " 123,456"},
      // two digits before the first group (5 and 8 digits)
      {"@n-13.2", "20450", "    20,450.00"},
      {"@N-13_`2", "-20450.5", "   -20 450,50"},
      {"@N11", "12345678", " 12,345,678"},
      {"@n_3", "5", "  5"},
      {"@n06", "42", "000042"},
      // places and decimal characters
      {"@N9.2", "4550.75", " 4,550.75"},
      {"@N_9.2B", "4550.75", "  4550.75"},
      {"@N_9`2", "4550.75", "  4550,75"},
      {"@N9.`2", "4550.75", " 4.550,75"},
      {"@N9_`2", "4550.75", " 4 550,75"},
      {"@N10`2", "4550.75", "  4.550,75"},
      {"@N6v2", "12.34", "  1234"},
      {"@n4.2", "1", "1.00"},
      {"@N.2", "3.14159", "3.14"},
      // rounding, half away from zero, on the decimal text
      {"@N6.2", "2.345", "  2.35"},
      {"@N6.2", "-2.345", " -2.35"},
      {"@N6.1", "9.96", "  10.0"},
      {"@N5", "999.5", "1,000"},
      {"@N6.2", "-0.004", "  0.00"},
      // signs
      {"@N-9.2B", "-2347.12", "-2,347.12"},
      {"@N9.2-", "-2347.12", "2,347.12-"},
      {"@N9.2-", "2347.12", "2,347.12 "},
      {"@N(10.2)", "-2347.12", "(2,347.12)"},
      {"@N(10.2)", "2347.12", " 2,347.12 "},
      {"@N6", "-5", "    -5"},
      {"@N-06", "-42", "-00042"},
      {"@N-10.2-", "-1.5", "     -1.50"},
      // currency and surrounding text
      {"@N$10.2-", "-2347.12", "$2,347.12-"},
      {"@N$(11.2)", "-2347.12", "$(2,347.12)"},
      {"@N$9.2", "5", "    $5.00"},
      {"@N$09.2", "5", "$00005.00"},
      {"@N12_`2~ F~", "1234.56", "  1 234,56 F"},
      {"@N~L. ~12`", "1234.56", "    L. 1.235"},
      {"@n_7~ DU~", "120", " 120 DU"},
      {"@N~kr ~-10.`2", "-12.5", " kr -12,50"},
      // blank when zero
      {"@n2b", "0", "  "},
      {"@n2b", "7", " 7"},
      {"@N6.2B", "0.004", "      "},
      {"@N6.2b", "0.005", "  0.01"},
      // overflow
      {"@N3", "1000", "###"},
      {"@N-4", "-1000", "####"},
      {"@n8", "1234567", "########"},
      {"@N_7~ DU~", "12345", "#######"},
      // values that are no numbers read as zero
      {"@N4", "", "   0"},
      {"@N4", "abc", "   0"},
      {"@N_6.1", "1e3", "1000.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture << " " << c.value);
    EXPECT_EQ(rt::format(c.value, c.picture), c.text);
  }
}

TEST_F(PictureTest, NumberTextReadsBack) {
  // Reading back ignores padding, grouping, currency texts (with or without their space) and the
  // fill. Empty text and "-0.00" both give "0". The result drops trailing zeros after the point,
  // so "12.50" becomes "12.5". With an implied decimal, "5" means 0.05.
  const Case cases[] = {
      {"@N9.2", "4550.75", " 4,550.75"},
      {"@N9.`2", "4550.75", "4.550,75"},
      {"@N12_`2~ F~", "1234.56", "1 234,56 F"},
      {"@N12_`2~ F~", "1234.56", "1 234,56F"},
      {"@N$(11.2)", "-2347.12", "$(2,347.12)"},
      {"@N9.2-", "-2347.12", "2,347.12-"},
      {"@n_7~ DU~", "120", " 120 DU"},
      {"@N9.", "4550000", "4.550.000"},
      {"@N6v2", "12.34", "1234"},
      {"@N6v2", "0.05", "5"},
      {"@N~L. ~12`", "1235", "L. 1.235"},
      {"@N*9", "4550", "*****4550"},
      {"@N9.2", "0", ""},
      {"@N9.2", "0", "-0.00"},
      {"@N9.2", "12.5", "12.50"},
      {"@N9-.2", "4550.75", "4-550.75"},
      {"@N-10-.2", "-4550.75", "-4-550.75"},
      {"@N9--", "-4550", "4-550-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture << " '" << c.text << "'");
    EXPECT_EQ(rt::deformat(c.text, c.picture), c.value);
  }
}

TEST_F(PictureTest, NumbersRoundTripThroughEveryForm) {
  // Every picture is wide enough for every value, so no '#' may appear, and the text must read
  // back to exactly the value given.
  const char* pictures[] = {"@N-15.2",  "@N(15.2)",      "@N15.2-",       "@N-15.`2", "@N-15_`2",
                            "@N$-15.2", "@N-18.2~ EUR~", "@N~SFr ~-18.2", "@N-015.2", "@N-*15.2",
                            "@N-15v2",  "@N-15-.2",      "@N(_15.2)B"};
  const char* values[] = {"0", "1", "-1", "0.5", "-0.25", "1234.56", "-1234567.89", "999999.99"};
  for (const char* picture : pictures) {
    for (const char* value : values) {
      SCOPED_TRACE(testing::Message() << picture << " " << value);
      const std::string shown = rt::format(value, picture);
      EXPECT_EQ(shown.find('#'), std::string::npos) << shown;
      EXPECT_EQ(rt::deformat(shown, picture), value) << shown;
    }
  }
}

// Every combination of the number picture's parts: the result always has the
// picture's width, and what fits reads back as the rounded value.
TEST_F(PictureTest, EveryNumberPictureFormKeepsItsWidthAndReadsBack) {
  const char* currencies[] = {"", "$", "~kr ~"};
  const char* leads[] = {"", "-", "("};
  const char* fills[] = {"", "0", "_", "*"};
  const char* sizes[] = {"1", "7", "14"};
  const char* groupings[] = {"", ".", "_", "-"};
  const char* placesList[] = {"", ".2", "`2", "v2"};
  const char* trails[] = {"", "-", ")"};
  const char* afters[] = {"", "~ EUR~"};
  const char* blanks[] = {"", "B"};
  // whole is the value rounded half away from zero with no places. So 1234.5 becomes 1235 and
  // -98765.25 becomes -98765. It is the expected reading for pictures without places.
  struct Value {
    const char* value;
    const char* whole;  // rounded to no places
  } values[] = {{"0", "0"}, {"7", "7"}, {"-7", "-7"}, {"1234.5", "1235"}, {"-98765.25", "-98765"}};
  int checked = 0;
  // The nine lists give 20736 combinations. After the skip below, 19440 pictures remain, each
  // formatted with five values.
  for (auto cur : currencies)
    for (auto lead : leads)
      for (auto fill : fills)
        for (auto size : sizes)
          for (auto grouping : groupings)
            for (auto places : placesList)
              for (auto trail : trails)
                for (auto after : afters)
                  for (auto blank : blanks) {
                    // A '.' used as the grouping character cannot also be the decimal point, so
                    // those pictures are not built.
                    if (grouping[0] == '.' && places[0] == '.') continue;  // one character for both
                    const std::string picture =
                        std::string("@N") + cur + lead + fill + size + grouping + places + trail + after + blank;
                    const auto info = rt::parsePicture(picture);
                    ASSERT_TRUE(info) << picture;
                    for (const auto& v : values) {
                      const std::string shown = rt::format(v.value, picture);
                      ASSERT_EQ(shown.size(), static_cast<std::size_t>(info->width)) << picture << " " << v.value;
                      // An overflowed field has the right width but holds no value to read back.
                      if (shown.find('#') != std::string::npos) continue;
                      const std::string expected = places[0] ? v.value : v.whole;
                      ASSERT_EQ(rt::deformat(shown, picture), expected) << picture << " '" << shown << "'";
                      ++checked;
                    }
                  }
  // This guards against the overflow skip leaving too few real round trips.
  EXPECT_GT(checked, 10000);
}

TEST_F(PictureTest, NumericOverloads) {
  EXPECT_EQ(rt::format(4550.75, "@N9.2"), " 4,550.75");
  // As a double, 2.345 is slightly below 2.345, yet it still rounds to 2.35, because rounding is
  // done on its shortest decimal text.
  EXPECT_EQ(rt::format(2.345, "@n6.2"), "  2.35");  // decimal rounding, not binary
  EXPECT_EQ(rt::format(-0.0, "@n4"), "   0");
  EXPECT_EQ(rt::format(42, "@n06"), "000042");
  EXPECT_EQ(rt::format(42L, "@n_3"), " 42");
  EXPECT_EQ(rt::format(-9000000000LL, "@n-14"), "-9,000,000,000");
  // The value 1e20 has 21 digits, and with 6 commas it fills the 27 places.
  EXPECT_EQ(rt::format(1e20, "@n27"), "100,000,000,000,000,000,000");
  EXPECT_EQ(rt::format(kJan5, "@d12"), "20260105");
  // A number under a string picture is shown as its shortest text, left-aligned and padded with
  // blanks.
  EXPECT_EQ(rt::format(12.5, "@s6"), "12.5  ");
}

// ---------------------------------------------------------------------------
// Other kinds

TEST_F(PictureTest, StringPictures) {
  // A string is padded with blanks or cut to the width. Without a width it stays as it is, and
  // deformat keeps its inner and outer blanks.
  EXPECT_EQ(rt::format("abc", "@s5"), "abc  ");
  EXPECT_EQ(rt::format("abcdef", "@S3"), "abc");
  EXPECT_EQ(rt::format("abc", "@s"), "abc");
  EXPECT_EQ(rt::format("", "@s2"), "  ");
  EXPECT_EQ(rt::deformat(" a b ", "@s20"), " a b ");
}

TEST_F(PictureTest, ScientificPictures) {
  // The exponent is written with its sign and three digits. A ` picks a comma as the decimal
  // point, and B blanks zero. Reading back gives the value rounded to the places shown, so 1967865
  // returns as 1970000.
  EXPECT_EQ(rt::format("1967865", "@E12.2"), "   1.97e+006");
  EXPECT_EQ(rt::format("-0.00012", "@E12.1"), "   -1.2e-004");
  EXPECT_EQ(rt::format("1967865", "@E12`2"), "   1,97e+006");
  EXPECT_EQ(rt::format("0", "@E9.2B"), "         ");
  EXPECT_EQ(rt::format("1967865", "@E5.2"), "#####");
  EXPECT_EQ(rt::deformat("1.97e+006", "@E12.2"), "1970000");
  EXPECT_EQ(rt::deformat("1,97e+006", "@E12`2"), "1970000");
}

TEST_F(PictureTest, PatternPictures) {
  // A # takes one digit and fills with zeros on the left, and a < becomes a blank where its digit
  // is a leading zero. Other characters are copied as they stand. If a value has more digits than
  // the pattern has positions, the text given here comes back.
  const Case cases[] = {
      {"@P###-##-####P", "123456789", "123-45-6789"},
      {"@P###-##-####P", "12", "000-00-0012"},
      {"@P<#:##P", "905", " 9:05"},
      {"@P<#:##P", "1730", "17:30"},
      {"@p(###) ###-####p", "5551234567", "(555) 123-4567"},
      {"@P##P", "123", "##"},
      {"@P<<#PB", "0", "   "},
      {"@P<<#P", "0", "  0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture << " " << c.value);
    EXPECT_EQ(rt::format(c.value, c.picture), c.text);
  }
  // Reading back keeps only the digits, so a text laid out differently from the pattern still
  // gives the digits in order.
  EXPECT_EQ(rt::deformat("123-45-6789", "@P###-##-####P"), "123456789");
  EXPECT_EQ(rt::deformat(" 9:05", "@P<#:##P"), "905");
  EXPECT_EQ(rt::deformat("555 1234", "@P(###) ###-####P"), "5551234");
}

TEST_F(PictureTest, KeyInPictures) {
  // A ^ turns the typed letter into upper case, and a _ turns it into lower case. A backslash
  // makes the next character a literal. Missing input leaves blanks, and reading back removes the
  // literal characters.
  EXPECT_EQ(rt::format("12ab", "@K##-^^K"), "12-AB");
  EXPECT_EQ(rt::format("12", "@K##-^^K"), "12-  ");
  EXPECT_EQ(rt::format("AB", "@K__\\#K"), "ab#");
  EXPECT_EQ(rt::deformat("12-AB", "@K##-^^K"), "12AB");
  EXPECT_EQ(rt::deformat("ab#", "@K__\\#K"), "ab");
  EXPECT_EQ(rt::deformat("12AB", "@K##-^^K"), "12AB");  // not laid out: as typed
}

TEST_F(PictureTest, ParsePicture) {
  // Each field shows how part of the picture is read. The @ and the letter case are optional, a
  // comma is the grouping when none is given, and signGiven records whether the picture names a
  // sign.
  auto n = rt::parsePicture("@N$(11.2)B");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->kind, 'n');
  EXPECT_EQ(n->width, 11);
  EXPECT_EQ(n->places, 2);
  EXPECT_EQ(n->sign, '(');
  EXPECT_TRUE(n->signGiven);
  EXPECT_TRUE(n->blankWhenZero);
  EXPECT_EQ(n->currencyBefore, "$");
  EXPECT_EQ(n->grouping, ',');

  auto g = rt::parsePicture("n12_`2~ F~");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->grouping, ' ');
  EXPECT_EQ(g->decimalChar, ',');
  EXPECT_EQ(g->currencyAfter, " F");
  EXPECT_FALSE(g->signGiven);

  // Reading "@d06.>20b" in order: the style number 6 with a leading 0, a '.' separator, '>' with a
  // range of 20, then b.
  auto d = rt::parsePicture("@d06.>20b");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, 'd');
  EXPECT_EQ(d->number, 6);
  EXPECT_TRUE(d->leadingZero);
  EXPECT_EQ(d->separator, '.');
  EXPECT_EQ(d->direction, '>');
  EXPECT_EQ(d->range, 20);
  EXPECT_TRUE(d->blankWhenZero);
  EXPECT_EQ(d->width, 10);

  auto t = rt::parsePicture("T6");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, 't');
  EXPECT_EQ(t->number, 6);

  auto s = rt::parsePicture("@S255");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->kind, 's');
  EXPECT_EQ(s->width, 255);

  // These are rejected: an empty or unknown picture, a style number out of range, stray characters
  // after a valid picture, an unclosed currency text, and a pattern with no closing P.
  for (const char* bad :
       {"", "@", "@D0", "@D19", "@T0", "@T9", "@T18", "@X5", "@S2x", "@N9.2q", "@N~abc", "@P###", "@D6xx", "hello"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(rt::parsePicture(bad));
  }
  // What is no picture passes through unchanged.
  EXPECT_EQ(rt::format("82188", "@D19"), "82188");
  EXPECT_EQ(rt::deformat("5/01/2026", "@Q6"), "5/01/2026");
}

// ---------------------------------------------------------------------------
// Windows formats and environment names

TEST_F(PictureTest, WindowsFormatsCanBeReplaced) {
  // @D17 and @D18 follow the short and long date formats, and @T7 and @T8 follow the short and
  // long time formats. The formats use Windows picture letters, with quoted literal text. In a
  // date format the H field shows nothing, so only the quoted words remain.
  rt::setWindowsDateFormats("dd.MM.yyyy", "dddd d. MMMM yyyy 'um' H 'Uhr'");
  rt::setWindowsTimeFormats("HH:mm", "HH:mm:ss");
  EXPECT_EQ(rt::format(kJan5, "@D17"), "05.01.2026");
  EXPECT_EQ(rt::deformat("05.01.2026", "@D17"), std::to_string(kJan5));
  EXPECT_EQ(rt::format(kOct31, "@D18"), "Saturday 31. October 1959 um  Uhr");
  EXPECT_EQ(rt::deformat("Saturday 31. October 1959", "@D18"), std::to_string(kOct31));
  EXPECT_EQ(rt::format(k0905, "@T7"), "09:05");
  EXPECT_EQ(rt::format(k1730, "@T8"), "17:30:00");
  EXPECT_EQ(rt::deformat("17:30:00", "@T8"), std::to_string(k1730));
  // A lone t gives the first letter of the am/pm marker. Two quotes inside or outside quoted text
  // give one quote.
  EXPECT_EQ(rt::formatWindows("ddd dd/MM/yy h:mm:ss t 'o''clock' ''", kJan5, k1730),
            "Mon 05/01/26 5:30:00 P o'clock '");

  rt::setWindowsDateFormats("yyyy-MM-dd", "MMMM d, yyyy");
  EXPECT_EQ(rt::format(kJan5, "@D17"), "2026-01-05");
  EXPECT_EQ(rt::deformat("2026-01-05", "@D17"), std::to_string(kJan5));

  rt::resetWindowsFormats();
  EXPECT_EQ(rt::format(kJan5, "@D17"), "1/5/2026");
  EXPECT_EQ(rt::format(k1730, "@T7"), "5:30 PM");
}

TEST_F(PictureTest, NamesFollowTheEnvironmentAndReturnToEnglish) {
  // CLAMONTH sets the full month names as a quoted list, and CLAMON sets the short names as a
  // plain list. CLAAMPM sets the am and pm markers. Day names are not replaced and stay in
  // English.
  ASSERT_TRUE(rt::locale("CLAMONTH",
                         "\"Janvier\",\"F\xE9vrier\",\"Mars\",\"Avril\",\"Mai\",\"Juin\",\"Juillet\",\"Ao\xFBt\","
                         "\"Septembre\",\"Octobre\",\"Novembre\",\"D\xE9"
                         "cembre\""));
  ASSERT_TRUE(rt::locale("CLAMON",
                         "Janv,F\xE9v,Mars,Avr,Mai,Juin,Juil,Ao\xFBt,Sept,Oct,Nov,D\xE9"
                         "c"));
  ASSERT_TRUE(rt::locale("CLAAMPM", "vm,nm"));

  EXPECT_EQ(rt::format(kJan5, "@D4"), "Janvier 5, 2026");
  EXPECT_EQ(rt::format(kJan5 + 31, "@D3"), "F\xE9v 5,2026");
  EXPECT_EQ(rt::format(kJan5 + 31, "@D8"), " 5 F\xE9v 2026");
  EXPECT_EQ(rt::format(kJan5 + 31, "@D18"), "Thursday, F\xE9vrier 5, 2026");
  EXPECT_EQ(rt::format(k0905, "@T3"), "9:05vm");
  EXPECT_EQ(rt::format(k1730, "@T6"), "5:30:00nm");
  EXPECT_EQ(rt::format(k1730, "@T7"), "5:30 nm");
  // Read back in any case, full names and abbreviations alike.
  EXPECT_EQ(rt::deformat("5 F\xC9VRIER 2026", "@D8"), std::to_string(kJan5 + 31));
  EXPECT_EQ(rt::deformat("d\xE9"
                         "c 5,2026",
                         "@D3"),
            std::to_string(rt::fromYmd(2026, 12, 5)));
  EXPECT_EQ(rt::deformat("5:30:00NM", "@T6"), std::to_string(k1730));
  EXPECT_EQ(rt::deformat("12:00:00VM", "@T6"), "1");

  // A short list keeps English for the months it lacks; WINDOWS means built in.
  ASSERT_TRUE(rt::locale("CLAMONTH", "Enero,Febrero"));
  EXPECT_EQ(rt::monthName(2), "Febrero");
  EXPECT_EQ(rt::monthName(3), "March");
  ASSERT_TRUE(rt::locale("CLAMON", "windows"));
  EXPECT_EQ(rt::monthName(2, true), "Feb");

  // After the reset, English names are back, and a month number outside 1 to 12 gives an empty
  // name.
  rt::resetLocale();
  EXPECT_EQ(rt::format(kJan5, "@D4"), "January 5, 2026");
  EXPECT_EQ(rt::format(kJan5 + 31, "@D3"), "Feb 5,2026");
  EXPECT_EQ(rt::format(k1730, "@T3"), "5:30PM");
  EXPECT_EQ(rt::monthName(0), "");
  EXPECT_EQ(rt::monthName(13), "");
}

}  // namespace
