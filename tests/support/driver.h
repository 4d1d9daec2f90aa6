// Playing a program to its end through the test driver: the loops a test
// writes after its last deliberate step, when what is left is to let the
// fake clock run (progress windows, timers) and to get past the message
// boxes the program shows on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"

namespace zltest {

// Steps the driver until the program's threads have finished: a box that is
// open goes to `onBox` (which must answer it; without one the box is answered
// OK), otherwise the fake clock moves on by `tickMs`. At most `steps` steps;
// true when the program finished.
inline bool runToEnd(rt::TestDriver& d, const std::function<void(rt::TestDriver&)>& onBox = {}, int steps = 1000,
                     std::int64_t tickMs = 10) {
  for (int i = 0; i < steps && !d.finished(); ++i) {
    if (d.boxOpen()) {
      if (onBox)
        onBox(d);
      else
        d.answer(rt::button::OK);
    } else {
      d.advanceClock(tickMs);
    }
  }
  return d.finished();
}

// runToEnd that answers every box with `button` and keeps what each box said
// (its text, or with `withCaption` "caption: text") in `said`.
inline bool runToEndAnswering(rt::TestDriver& d, std::vector<std::string>& said, int button = rt::button::OK,
                              bool withCaption = false, int steps = 1000) {
  return runToEnd(
      d,
      [&](rt::TestDriver& dd) {
        const rt::DialogRequest box = dd.box();
        said.push_back(withCaption ? box.caption.value_or("") + ": " + box.text : box.text);
        dd.answer(button);
      },
      steps);
}

// Only lets the fake clock run (no box is expected: one that opens stays
// open and the program does not finish). True when it finished.
inline bool tickToEnd(rt::TestDriver& d, int steps = 1000, std::int64_t tickMs = 10) {
  for (int i = 0; i < steps && !d.finished(); ++i) d.advanceClock(tickMs);
  return d.finished();
}

}  // namespace zltest
