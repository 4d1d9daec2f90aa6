/*
 * Each OS thread keeps its own THREAD() number, starting at 1.
 */
#include "platform/core/thread.h"

namespace rt {

namespace {
thread_local int t_number = 1;
}

int threadNumber() { return t_number; }

void setThreadNumber(int number) { t_number = number; }

}  // namespace rt
