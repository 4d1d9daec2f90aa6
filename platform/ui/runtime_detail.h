// Internal to platform/ui: the scheduler behind the baton, the per-thread
// contexts and the test driver's view of them. Not for code above platform/ui.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace rt::detail {

constexpr int kDriver = -1;  // baton holder number of the test driver
constexpr int kUser = -2;    // baton holder number of a screen applying the user's input

struct ThreadCtx {
  int number = 1;
  bool registered = false;  // takes part in the baton (started by START, runProgram or a driver)
  enum State { Ready, Running, Waiting, WaitingUser, Finished };
  State state = Ready;
  std::vector<Window*> windows;  // open windows, the active one last
  Window* target = nullptr;
  Event current;
  Window* waitingOn = nullptr;     // while Waiting in ACCEPT
  std::function<bool()> userDone;  // while WaitingUser
  bool abort = false;
  // Work other threads ask this thread to do on its own stack (callOnThread),
  // run inside ACCEPT between two events.
  std::deque<std::function<void()>> calls;
  std::thread os;
};

// Access to Window's event-loop state.
struct Access {
  static std::deque<Event>& queue(Window& w) { return w.queue_; }
  static std::int64_t& timerDue(Window& w) { return w.timerDue_; }
  static const std::int64_t& timerDue(const Window& w) { return w.timerDue_; }
  static bool hasInput(const Window& w);
  static void cycle(Window& w) { w.lastCycled_ = true; }
};

struct Scheduler {
  std::mutex m;
  std::condition_variable cv;
  std::map<int, std::shared_ptr<ThreadCtx>> threads;  // registered threads, finished ones until reset
  int holder = 0;                                     // who holds the baton (0 = nobody)
  std::deque<int> ready;                              // threads waiting for the baton, in turn
  int nextNumber = 2;
  int drivers = 0;
  int pendingInput = 0;                 // user input taken by a screen and not yet applied
  std::optional<ProgramHalted> halted;  // a HALT ended the program
  std::string failure;                  // an exception escaped a runtime thread

  // All below: with m held.
  void enqueue(ThreadCtx& ctx);
  // Waits for the baton after enqueue; throws ThreadAborted (holding the baton) when aborted.
  void waitTurn(std::unique_lock<std::mutex>& lk, ThreadCtx& ctx);
  void acquire(std::unique_lock<std::mutex>& lk, ThreadCtx& ctx) {
    enqueue(ctx);
    waitTurn(lk, ctx);
  }
  void release(ThreadCtx& ctx);
  void abortAll();
  // Every runtime thread waits for the user (or has ended) and nobody holds or wants the baton.
  bool allIdle() const;
  bool anyAlive() const;
};

Scheduler& scheduler();
// This OS thread's context: its runtime thread, or a private one for threads
// that are not runtime threads (numbered by THREAD(), outside the baton).
ThreadCtx& current();
// Inside a box: gives up the baton until done() (evaluated with m held) holds.
void waitForUser(std::unique_lock<std::mutex>& lk, ThreadCtx& ctx, std::function<bool()> done);
// Runs `fn` on runtime thread `number` inside its ACCEPT, between two of its
// events, and waits (without the baton) until it has run. False when that
// thread ended first. Called on a runtime thread; on the thread `number`
// itself `fn` simply runs.
bool callOnThread(int number, std::function<void()> fn);
// Starts `fn` as runtime thread `number` on a new OS thread.
void launch(int number, std::function<void()> fn);
// Joins every ended thread and forgets all threads (test driver teardown).
void resetThreads();

}  // namespace rt::detail
