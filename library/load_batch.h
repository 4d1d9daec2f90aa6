// The batch control of a translation file load. Each timer event of the
// progress window reads whole batches of records; the controller says after
// each batch whether to read another one within the same event and how large
// the batches are. It grows the batch while the file is fast and shrinks it
// after a slow event, so the window stays responsive on large files.
//
// Elapsed times are measured on the monotonic clock in hundredths of a
// second, so the control keeps working when the time of day passes midnight.
#pragma once

#include <cstdint>

namespace zl {

class LoadBatchControl {
 public:
  // The time budget of one timer event, in hundredths of a second.
  static constexpr std::int64_t kInterval = 100;

  // Records to read in the next batch.
  int batch() const { return batch_; }

  // Called after each full batch with the hundredths elapsed since the timer
  // event began. Doubles the batch while less than 0.8 of the budget has
  // passed; returns true to read another batch within this event (less than
  // half the budget passed), false to end the event, halving the batch for
  // the next one when the event ran over 1.5 budgets.
  bool afterBatch(std::int64_t elapsed);

 private:
  int batch_ = 1;
};

// Hundredths of a second on the monotonic clock of platform/core/clock.h.
std::int64_t monotonicHundredths();

}  // namespace zl
