// Standard dates and times (see date.h).
#include "platform/core/date.h"

#include "platform/core/clock.h"

namespace rt {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's
// well-known algorithm); month already in 1..12.
long long daysFromCivil(long long y, int m, int d) {
  // Jan and Feb count as months 11 and 12 of the previous year, so each year starts in March and a
  // leap day falls last.
  y -= m <= 2;
  // Floor division into 400-year eras, so negative years round down too.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Day of the March-based year: 1 March is 0, and 1 January is (153*10+2)/5 = 306.
  const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil: it splits a day count into era, year of era and March-based day,
// then maps back to Jan..Dec.
Ymd civilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the March shift: a result in Jan or Feb belongs to the next year.
  return {static_cast<int>(y + (m <= 2)), m, d};
}

// Standard date = days from 1970-01-01 minus this.
const long long kOffset = daysFromCivil(1801, 1, 1) - kFirstDate;

// Read from the local clock each time, so windowYear follows the injected clock.
int currentYear() { return clock().localNow().year; }

}  // namespace

bool validDate(long date) { return date >= kFirstDate && date <= kLastDate; }

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An invalid month gives 0 days, which makes fromYmd refuse any day.
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

Ymd toYmd(long date) {
  if (!validDate(date)) return {};
  // kOffset is -61730, so date 4 becomes -61726 days from 1970, which is 1801-01-01.
  return civilFromDays(date + kOffset);
}

long fromYmd(int y, int m, int d) {
  // Refuses rather than normalises. The 0 it returns lies below kFirstDate.
  if (y < 1801 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return 0;
  return static_cast<long>(daysFromCivil(y, m, d) - kOffset);
}

long today() {
  const LocalDateTime now = clock().localNow();
  return fromYmd(now.year, now.month, now.day);
}

long clockTime() {
  const LocalDateTime now = clock().localNow();
  return fromHms(now.hour, now.minute, now.second, now.hundredth);
}

int windowYear(int yy, char direction, int range) {
  const int y = currentYear();
  int low;
  if (direction == '>')
    low = y + range - 99;
  else if (direction == '<')
    low = y - range;
  else
    low = y - 79;
  // The one year low..low+99 whose last two digits are yy.
  int candidate = low - ((low % 100) + 100) % 100 + yy;
  // With Y = 2026 the default low is 1947, so the candidate is 1900 + yy. For yy = 46 this gives
  // 1946, which lies below low, so the result is 2046.
  if (candidate < low) candidate += 100;
  return candidate;
}

long date(long month, long day, long year) {
  // Extreme arguments give 0 before any arithmetic.
  if (year < 0 || year > 99999 || month < -1200000 || month > 1200000 || day < -4000000 || day > 4000000) return 0;
  long long y = year;
  if (y < 100) y = windowYear(static_cast<int>(y));
  long long m0 = month - 1;  // months from January of year y
  // Floor division: month 0 gives m0 = -1 and carry = -1, so m = 12 of the year before; month 13
  // gives carry 1 and m = 1.
  long long carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
  y += carry;
  const int m = static_cast<int>(m0 - carry * 12) + 1;
  // A loose bound, since the day offset can still move the result; validDate below has the final
  // word.
  if (y < 1700 || y > 10100) return 0;
  // Days count from the first of the month, so day 0 is the last day of the previous month.
  const long long result = daysFromCivil(y, m, 1) - kOffset + (day - 1);
  return validDate(static_cast<long>(result)) ? static_cast<long>(result) : 0;
}

long day(long date) { return toYmd(date).d; }
long month(long date) { return toYmd(date).m; }
long year(long date) { return toYmd(date).y; }

// The double modulo keeps negative dates in 0..6, so -1 gives 6.
int weekday(long date) { return static_cast<int>(((date % 7) + 7) % 7); }

long age(long birth, long base) {
  if (!validDate(birth) || !validDate(base) || base < birth) return 0;
  const Ymd b = toYmd(birth), n = toYmd(base);
  long years = n.y - b.y;
  // One is taken off when the birthday is not reached yet. A 29 Feb birth on 28 Feb of a common
  // year still counts as not reached.
  if (n.m < b.m || (n.m == b.m && n.d < b.d)) --years;
  return years;
}

std::string ageText(long birth, long base) {
  if (!validDate(birth) || !validDate(base) || base < birth) return "";
  const long days = base - birth;
  if (days < 60) return std::to_string(days) + " DAYS";
  const Ymd b = toYmd(birth), n = toYmd(base);
  // Whole months, less one when the day of the month is not reached: 15 Jan to 14 Mar is 1 month.
  long months = (n.y - b.y) * 12L + (n.m - b.m);
  if (n.d < b.d) --months;
  if (months < 24) return std::to_string(months) + " MOS";
  return std::to_string(age(birth, base)) + " YRS";
}

Hms toHms(long time) {
  if (time < 1) return {};
  // The time is taken modulo a day, so 360001 gives 01:00:00.00.
  const long cs = (time - 1) % kHundredthsPerDay;
  return {static_cast<int>(cs / 360000), static_cast<int>(cs / 6000 % 60), static_cast<int>(cs / 100 % 60),
          static_cast<int>(cs % 100)};
}

// The +1 keeps midnight at 1: 23:59:59.99 gives 8639999 + 1 = 8640000.
long fromHms(int h, int m, int s, int cs) { return static_cast<long>(h) * 360000 + m * 6000L + s * 100L + cs + 1; }

}  // namespace rt
