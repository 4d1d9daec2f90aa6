/*
 * Supplies the process-wide clock: a RealClock reads system time for the calendar and the steady
 * clock for elapsed milliseconds, unless setClock has installed another source, which clock() then
 * returns. A mutex guards the installed pointer. FakeClock holds a calendar value and a
 * millisecond count that change only through set and advanceMs.
 */
#include "platform/core/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace rt {

namespace {

class RealClock : public ClockSource {
 public:
  LocalDateTime localNow() const override {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // Milliseconds within the current second (0..999), reduced to hundredths below by dividing by
    // 10, so 567 ms gives hundredth 56.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms / 10)};
  }
  std::int64_t monotonicMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

std::mutex g_mutex;
std::shared_ptr<ClockSource> g_clock;

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysIn(int y, int m) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : d[m - 1];
}

}  // namespace

const ClockSource& clock() {
  static RealClock real;
  std::lock_guard lock(g_mutex);
  if (g_clock) return *g_clock;
  return real;
}

void setClock(std::shared_ptr<ClockSource> source) {
  std::lock_guard lock(g_mutex);
  g_clock = std::move(source);
}

FakeClock::FakeClock(LocalDateTime start) : now_(start) {}

LocalDateTime FakeClock::localNow() const { return now_; }

std::int64_t FakeClock::monotonicMs() const { return mono_; }

void FakeClock::set(LocalDateTime t) { now_ = t; }

void FakeClock::advanceMs(std::int64_t ms) {
  mono_ += ms;
  // Time of day in milliseconds since midnight plus the step; e.g. 23:59:59.50 advanced by 1000 ms
  // gives 86,400,500, which is one day and 500 ms, so the clock reads 00:00:00.50 on the next
  // date.
  std::int64_t total =
      ((static_cast<std::int64_t>(now_.hour) * 60 + now_.minute) * 60 + now_.second) * 1000 + now_.hundredth * 10 + ms;
  std::int64_t dayMs = 24LL * 3600 * 1000;
  std::int64_t days = total / dayMs;
  total %= dayMs;
  now_.hundredth = static_cast<int>((total % 1000) / 10);
  total /= 1000;
  now_.second = static_cast<int>(total % 60);
  total /= 60;
  now_.minute = static_cast<int>(total % 60);
  now_.hour = static_cast<int>(total / 60);
  while (days-- > 0) {
    if (++now_.day > daysIn(now_.year, now_.month)) {
      now_.day = 1;
      if (++now_.month > 12) {
        now_.month = 1;
        ++now_.year;
      }
    }
  }
}

}  // namespace rt
