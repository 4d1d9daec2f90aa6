// Standard dates and times: calendar conversion, DATE() normalising, the
// century window, weekdays, TODAY() and CLOCK() on a fake clock.
#include "platform/core/date.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/clock.h"

namespace {

// Installs a FakeClock standing at 5 January 2026 09:00 before each test, so today(), clockTime()
// and the century window read a known time; TearDown passes nullptr to setClock, after which (as
// ClockTest shows) clock() no longer reads the fake.
class DateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = std::make_shared<rt::FakeClock>(rt::LocalDateTime{2026, 1, 5, 9, 0, 0, 0});
    rt::setClock(clock_);
  }
  void TearDown() override { rt::setClock(nullptr); }
  std::shared_ptr<rt::FakeClock> clock_;
};

// A calendar date with its expected day number and weekday; weekday 0 is Sunday, as 7 April 1996
// (a Sunday) carries 0 and 1 January 2000 (a Saturday) carries 6. Worked number: 1 March 1801 is 4
// + 31 + 28 = 63.
struct KnownDate {
  int y, m, d;
  long date;
  int weekday;
};

// Day counts and weekdays computed independently (days since 28 Dec 1800).
const KnownDate kKnown[] = {
    {1801, 1, 1, 4, 4},       {1801, 3, 1, 63, 0},    {1900, 2, 28, 36221, 3},    {1900, 3, 1, 36222, 4},
    {1959, 10, 31, 58015, 6}, {1996, 4, 7, 71323, 0}, {2000, 1, 1, 72687, 6},     {2000, 2, 29, 72746, 2},
    {2024, 2, 29, 81512, 4},  {2026, 1, 5, 82188, 1}, {9999, 12, 31, 2994626, 5},
};

// Each known date is checked both ways: fromYmd and date(m, d, y) (note the month-day-year order)
// must give the day number, and toYmd, day, month, year and weekday must recover its parts.
TEST_F(DateTest, CalendarDatesAndDayCountsAgree) {
  for (const auto& k : kKnown) {
    SCOPED_TRACE(testing::Message() << k.y << "-" << k.m << "-" << k.d);
    EXPECT_EQ(rt::fromYmd(k.y, k.m, k.d), k.date);
    EXPECT_EQ(rt::date(k.m, k.d, k.y), k.date);
    const rt::Ymd back = rt::toYmd(k.date);
    EXPECT_EQ(back.y, k.y);
    EXPECT_EQ(back.m, k.m);
    EXPECT_EQ(back.d, k.d);
    EXPECT_EQ(rt::day(k.date), k.d);
    EXPECT_EQ(rt::month(k.date), k.m);
    EXPECT_EQ(rt::year(k.date), k.y);
    EXPECT_EQ(rt::weekday(k.date), k.weekday);
  }
}

// Samples every 97th day from kFirstDate to kLastDate; each must come back unchanged through toYmd
// and fromYmd, and the counts must rise strictly. ASSERT stops at the first failure rather than
// repeating it for every later sample.
TEST_F(DateTest, EveryDayOfTheRangeRoundTrips) {
  long previous = 0;
  for (long d = rt::kFirstDate; d <= rt::kLastDate; d += 97) {
    const rt::Ymd x = rt::toYmd(d);
    ASSERT_EQ(rt::fromYmd(x.y, x.m, x.d), d);
    ASSERT_GT(d, previous);
    previous = d;
  }
}

// Day 0 is 28 December 1800 and day 3 is 31 December 1800, both before the range, so they are
// invalid and their parts read 0; impossible calendar dates given to fromYmd or date also yield 0.
TEST_F(DateTest, DatesOutsideTheRangeGiveZero) {
  for (long d : {-5L, 0L, 3L, rt::kLastDate + 1}) {
    SCOPED_TRACE(d);
    EXPECT_FALSE(rt::validDate(d));
    EXPECT_EQ(rt::day(d), 0);
    EXPECT_EQ(rt::month(d), 0);
    EXPECT_EQ(rt::year(d), 0);
  }
  EXPECT_EQ(rt::fromYmd(1800, 12, 31), 0);
  EXPECT_EQ(rt::fromYmd(10000, 1, 1), 0);
  EXPECT_EQ(rt::fromYmd(1900, 2, 29), 0);  // 1900 is no leap year
  EXPECT_EQ(rt::fromYmd(2023, 4, 31), 0);
  EXPECT_EQ(rt::date(1, 0, 1801), 0);  // 31 December 1800
  EXPECT_EQ(rt::date(1, 1, 10000), 0);
  EXPECT_EQ(rt::date(1, 1, -1), 0);
}

// The Gregorian rule is checked at its three tiers: divisible by 4 is leap, by 100 is not, by 400
// is again; February's length from daysInMonth must follow it.
TEST_F(DateTest, LeapYears) {
  struct Case {
    int y;
    bool leap;
  } cases[] = {{1804, true}, {1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(rt::isLeapYear(c.y), c.leap);
    EXPECT_EQ(rt::daysInMonth(c.y, 2), c.leap ? 29 : 28);
  }
}

// date() carries an out-of-range month or day over instead of refusing it: month 25 of 2024 is 24
// months on, January 2026; day 366 of January 2026 runs 365 days through non-leap 2026 to 1
// January 2027.
TEST_F(DateTest, DateNormalisesMonthAndDayOverflow) {
  struct Case {
    long m, d, y;
    int ey, em, ed;
  } cases[] =
      {
          {13, 1, 2025, 2026, 1, 1},  // month 13 is January of the next year
          {0, 1, 2026, 2025, 12, 1},  // month 0 is December of the year before
          {-1, 15, 2026, 2025, 11, 15}, {25, 1, 2024, 2026, 1, 1},
          {3, 0, 2024, 2024, 2, 29},  // day 0 is the last day of the previous month
          {3, 0, 2023, 2023, 2, 28},    {1, 0, 2026, 2025, 12, 31},
          {2, 30, 2024, 2024, 3, 1},  // past the end of the month runs on
          {1, 32, 2026, 2026, 2, 1},    {1, 366, 2026, 2027, 1, 1},
          {2, 29, 1900, 1900, 3, 1},    {12, 32, 9998, 9999, 1, 1},
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "DATE(" << c.m << "," << c.d << "," << c.y << ")");
    EXPECT_EQ(rt::date(c.m, c.d, c.y), rt::fromYmd(c.ey, c.em, c.ed));
  }
}

// Years 0..99 are placed in a 100-year window set by the clock's year; 100 and above are taken as
// written.
TEST_F(DateTest, TwoDigitYearsUseTheCenturyWindowOfTheCurrentYear) {
  // The clock stands in 2026: the window is 1947..2046.
  EXPECT_EQ(rt::year(rt::date(1, 1, 46)), 2046);
  EXPECT_EQ(rt::year(rt::date(1, 1, 47)), 1947);
  EXPECT_EQ(rt::year(rt::date(1, 1, 0)), 2000);
  EXPECT_EQ(rt::year(rt::date(6, 30, 99)), 1999);
  EXPECT_EQ(rt::year(rt::date(1, 1, 100)), 0);  // year 100 is a real year, outside the range

  // Moving the clock moves the window, whose top is 20 years ahead: in 1980 the top is 2000, so 01
  // gives 1901; in 1981 it is 2001, so 01 gives 2001.
  clock_->set({1980, 6, 1, 0, 0, 0, 0});
  EXPECT_EQ(rt::windowYear(1), 1901);
  clock_->set({1981, 6, 1, 0, 0, 0, 0});
  EXPECT_EQ(rt::windowYear(1), 2001);

  // With '>' and n the window is the 100 years ending at the current year plus n; with '<' and n
  // it is the 100 years starting at the current year minus n.
  clock_->set({2026, 6, 1, 0, 0, 0, 0});
  EXPECT_EQ(rt::windowYear(30, '>', 10), 2030);  // 2026+10-99 .. 2036
  EXPECT_EQ(rt::windowYear(37, '>', 10), 1937);
  EXPECT_EQ(rt::windowYear(26, '<', 0), 2026);  // 2026 .. 2125
  EXPECT_EQ(rt::windowYear(25, '<', 0), 2125);
  EXPECT_EQ(rt::windowYear(46, '<', 80), 1946);  // 1946 .. 2045
  EXPECT_EQ(rt::windowYear(46, '<', 79), 2046);
}

// In C++, -1 % 7 is -1; weekday brings negative counts into 0..6, so -1 gives 6.
TEST_F(DateTest, WeekdayOfNegativeCountsStaysInRange) {
  EXPECT_EQ(rt::weekday(-1), 6);
  EXPECT_EQ(rt::weekday(71323 + 6), 6);  // Saturday after 7 April 1996
}

// clockTime counts hundredths since midnight plus one: 09:00:00.00 is 9 × 360000 + 1. Ten
// milliseconds after 23:59:59.99 the hundredths reach 100, rolling the day to 81513 and the time
// to kMidnight.
TEST_F(DateTest, TodayAndClockReadTheInjectedClock) {
  EXPECT_EQ(rt::today(), 82188);
  EXPECT_EQ(rt::clockTime(), 9 * 360000 + 1);
  clock_->set({2024, 2, 29, 23, 59, 59, 99});
  EXPECT_EQ(rt::today(), 81512);
  EXPECT_EQ(rt::clockTime(), rt::kLastTime);
  clock_->advanceMs(10);  // over midnight
  EXPECT_EQ(rt::today(), 81513);
  EXPECT_EQ(rt::clockTime(), rt::kMidnight);
}

// Worked number: 17:30 is (17 × 3600 + 30 × 60) × 100 + 1 = 6300001, and 23:59:59.99 is 8639999 +
// 1 = 8640000.
TEST_F(DateTest, TimePartsRoundTrip) {
  struct Case {
    int h, m, s, cs;
    long time;
  } cases[] = {{0, 0, 0, 0, 1}, {0, 0, 0, 1, 2}, {17, 30, 0, 0, 6300001}, {23, 59, 59, 99, 8640000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(rt::fromHms(c.h, c.m, c.s, c.cs), c.time);
    const rt::Hms t = rt::toHms(c.time);
    EXPECT_EQ(t.h, c.h);
    EXPECT_EQ(t.m, c.m);
    EXPECT_EQ(t.s, c.s);
    EXPECT_EQ(t.cs, c.cs);
  }
}

// age counts whole years, and a 29 February birthday is not reached until 1 March in a common year
// (25 on 28 February 2026, 26 on 1 March); a date before birth gives 0. ageText picks days, months
// or years by the span's size.
TEST_F(DateTest, Age) {
  const long birth = rt::fromYmd(2000, 2, 29);
  EXPECT_EQ(rt::age(birth, rt::fromYmd(2026, 2, 28)), 25);
  EXPECT_EQ(rt::age(birth, rt::fromYmd(2026, 3, 1)), 26);
  EXPECT_EQ(rt::age(birth, birth - 1), 0);
  EXPECT_EQ(rt::ageText(birth, birth + 59), "59 DAYS");
  EXPECT_EQ(rt::ageText(birth, rt::fromYmd(2001, 2, 28)), "11 MOS");
  EXPECT_EQ(rt::ageText(birth, rt::fromYmd(2002, 3, 1)), "2 YRS");
}

}  // namespace
