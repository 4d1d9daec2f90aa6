// The clock behind TODAY(), CLOCK(), window timers and time-outs.
//
// Production code reads the real clock; tests install a FakeClock and move it
// by hand, so timer-driven loops and batch timing are deterministic.
#pragma once

#include <cstdint>
#include <memory>

namespace rt {

struct LocalDateTime {
  int year = 1801, month = 1, day = 1;                  // calendar date
  int hour = 0, minute = 0, second = 0, hundredth = 0;  // time of day
};

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // The local calendar date and time of day.
  virtual LocalDateTime localNow() const = 0;
  // Milliseconds on a clock that never goes backwards and ignores midnight.
  virtual std::int64_t monotonicMs() const = 0;
};

// The clock in force (the real one unless a test installed another).
const ClockSource& clock();

// Installs a clock for the whole process; nullptr restores the real clock.
void setClock(std::shared_ptr<ClockSource> source);

// A clock that stands still until moved. Advancing moves both the time of day
// (rolling over midnight into the next date) and the monotonic count.
class FakeClock : public ClockSource {
 public:
  explicit FakeClock(LocalDateTime start = {2026, 1, 5, 9, 0, 0, 0});
  LocalDateTime localNow() const override;
  std::int64_t monotonicMs() const override;
  void advanceMs(std::int64_t ms);
  void set(LocalDateTime t);  // the monotonic count is left as it is

 private:
  LocalDateTime now_;
  std::int64_t mono_ = 0;
};

}  // namespace rt
