// Runtime threads and the event state of the current thread.
//
// Runtime threads are real OS threads that run one at a time: a thread holds
// the one baton while it runs and hands it over only while it waits inside
// ACCEPT (or a box waiting for the user) and in YIELD. Globals shared between
// runtime threads therefore need no locks, and tests are deterministic.
// Every thread has its own EVENT(), FIELD(), KEYCODE(), its stack of open
// windows (the top one is the active, modal one) and its current target.
#pragma once

#include <functional>

namespace rt {

// START(procedure, stack): runs `procedure` on a new runtime thread and returns
// its THREAD() number at once; the new thread runs when the caller next waits.
// The stack size is accepted for the callers' sake and not used.
int start(std::function<void()> procedure, int stackSize = 0);

// Runs `main` as runtime thread 1 on the calling OS thread, then ends the
// threads it started. The program's main() calls this.
int runProgram(std::function<void()> main);

// YIELD: lets the other runtime threads that are ready run first.
void yield();

// POST(event, feq, thread): queues an event for the active window of the
// thread (0 = this thread); a thread without an open window drops it.
void post(int event, int feq = 0, int thread = 0);

int event();                   // EVENT()
int field();                   // FIELD()
int keycode();                 // KEYCODE()
void setKeycode(int keycode);  // SETKEYCODE
// CYCLE for the current event: its default handling is skipped.
void cycle();

// Number of runtime threads alive (started and not yet ended).
int runningThreads();

// Thrown inside a runtime thread when the program ends under it (HALT on
// another thread, or a test driver shutting the program down). Not an
// std::exception, so ordinary error handling does not catch it.
struct ThreadAborted {};

}  // namespace rt
