// Event loops without the test driver: a loop waiting for an event nothing
// can send, and queued events on a window outside a runtime thread.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace {

using rt::Window;
namespace ev = rt::ev;
namespace ctl = rt::ctl;

TEST(EventLoop, WaitingForAnEventNothingCanSendIsAnError) {
  EXPECT_THROW(rt::runProgram([] {
                 Window w(rt::win::Window, "Stuck");
                 w.open();
                 while (w.accept()) {
                 }
               }),
               std::runtime_error);
}

TEST(EventLoop, QueuedEventsOutsideARuntimeThreadAndCycle) {
  Window w(rt::win::Window, "Plain");
  w.add(1, ctl::Button, "OK");
  w.open();
  EXPECT_EQ(rt::target(), &w);
  w.post(ev::Accepted, 1);
  w.post(ev::CloseWindow);
  w.post(ev::CloseWindow);
  std::vector<int> seen;
  bool cycled = false;
  while (w.accept()) {
    seen.push_back(rt::event());
    if (rt::event() == ev::CloseWindow && !cycled) {
      cycled = true;
      rt::cycle();  // the first close is refused
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{ev::OpenWindow, ev::Accepted, ev::CloseWindow, ev::CloseWindow}));
  w.close();
  EXPECT_EQ(rt::target(), nullptr);
  EXPECT_FALSE(w.accept());
}

}  // namespace
