// Standard dates and times of the runtime: TODAY(), CLOCK(), DATE(), DAY(),
// MONTH(), YEAR(), AGE() and the conversions behind the date and time
// pictures.
//
// A standard date is a count of days: day 0 is 28 December 1800, so day 4 is
// 1 January 1801 and day 2994626 is 31 December 9999 (the valid range).
// date % 7 gives the weekday, 0 = Sunday. The Gregorian calendar is used for
// the whole range.
//
// A standard time is hundredths of a second after midnight plus one: 1 is
// midnight, 8640000 is 23:59:59.99; 0 means "no time".
//
// Two-digit years (0..99) given to DATE() or typed into a date picture are
// placed in a century window around the current year Y (from the injectable
// clock): Y-79 .. Y+20, the previous 80 years and the next 20. In 2026, "46"
// is 2046 and "47" is 1947.
#pragma once

#include <string>

namespace rt {

inline constexpr long kFirstDate = 4;       // 1 January 1801
inline constexpr long kLastDate = 2994626;  // 31 December 9999
inline constexpr long kMidnight = 1;        // standard time of 00:00:00.00
inline constexpr long kLastTime = 8640000;  // standard time of 23:59:59.99
inline constexpr long kHundredthsPerDay = 8640000;

struct Ymd {
  int y = 0, m = 0, d = 0;
};

// True for 4..2994626.
bool validDate(long date);

// Calendar date of a standard date; {0,0,0} outside the valid range.
Ymd toYmd(long date);

// Standard date of a real calendar date (no normalising); 0 when the date
// does not exist or lies outside 1801..9999.
long fromYmd(int y, int m, int d);

// TODAY() and CLOCK(), read from rt::clock().
long today();
long clockTime();

// DATE(month, day, year). Month and day are normalised the way the runtime
// does: month 13 is January of the next year, month 0 is December of the
// year before; day 0 is the last day of the previous month and day 32 of
// January is 1 February. A year of 0..99 goes through the century window.
// Returns 0 when the result lies outside the valid range.
long date(long month, long day, long year);

// DAY(), MONTH(), YEAR(): 0 for a date outside the valid range.
long day(long date);
long month(long date);
long year(long date);

// Weekday, 0 = Sunday .. 6 = Saturday (date modulo 7).
int weekday(long date);

// Whole years from birth to base (0 when base is before birth or a date is
// invalid). ageText() gives the runtime's AGE() text: "n DAYS" below 60
// days, "n MOS" below 2 years, otherwise "n YRS".
long age(long birth, long base);
std::string ageText(long birth, long base);

// Two-digit year through the century window around the current year Y.
// A date picture's direction and range move the window: '>' r gives
// Y+r-99 .. Y+r (r years into the future), '<' r gives Y-r .. Y-r+99 (r years
// into the past). direction 0 gives the default window Y-79 .. Y+20.
int windowYear(int twoDigitYear, char direction = 0, int range = 0);

bool isLeapYear(int y);
int daysInMonth(int y, int m);

// Time parts of a standard time (t - 1 hundredths after midnight).
struct Hms {
  int h = 0, m = 0, s = 0, cs = 0;
};
Hms toHms(long time);
long fromHms(int h, int m, int s, int cs = 0);

}  // namespace rt
