// Runtime thread identity. Runtime threads are real OS threads that run one
// at a time (the baton lives in platform/ui); per-thread runtime state is kept
// in thread_local storage, so this header only hands out the THREAD() number.
#pragma once

namespace rt {

// THREAD(): 1 for the program's first thread; START gives each new runtime
// thread the next number. A thread that was never numbered answers 1.
int threadNumber();

// Used by START (platform/ui) when a new runtime thread begins.
void setThreadNumber(int number);

}  // namespace rt
