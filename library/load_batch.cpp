// Batch control of translation file loads.
#include "library/load_batch.h"

#include <limits>

#include "platform/core/clock.h"

namespace zl {

bool LoadBatchControl::afterBatch(std::int64_t elapsed) {
  if (elapsed < 0) elapsed = 0;  // a monotonic clock never goes back; be safe anyway
  if (elapsed * 5 < kInterval * 4 && batch_ <= std::numeric_limits<int>::max() / 2) batch_ *= 2;
  if (elapsed * 2 < kInterval) return true;
  if (elapsed * 2 > kInterval * 3 && batch_ > 1) batch_ /= 2;
  return false;
}

std::int64_t monotonicHundredths() { return rt::clock().monotonicMs() / 10; }

}  // namespace zl
