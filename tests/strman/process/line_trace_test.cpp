// The import's line trace (VQSM.LOG): what a reader finds while lines are
// counted, after the trace is closed, and after the import crashed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "strman/process/linetrace.h"
#include "tests/support/scratch.h"

namespace {

class LineTraceTest : public ::testing::Test {
 protected:
  std::string path() const { return scratch.file("VQSM.LOG"); }
  std::string line() const { return rt::IniFile::load(path()).get("VQSM", "Line", "(none)"); }
  zltest::WorkFolder scratch;
};

TEST_F(LineTraceTest, AWatcherSeesARecentCountAndTheCloseTheLastOne) {
  auto clock = std::make_shared<rt::FakeClock>();
  rt::setClock(clock);
  struct RealClockAgain {
    ~RealClockAgain() { rt::setClock(nullptr); }
  } realClockAgain;
  zl::LineTrace trace;
  ASSERT_TRUE(trace.open(path().c_str()));
  for (long n = 1; n <= 1000; ++n) trace.count(n);
  EXPECT_EQ(line(), "1");  // the first count is written at once, the rest wait for their time
  clock->advanceMs(zl::LineTrace::kWriteEvery.count() - 1);
  trace.count(1001);
  EXPECT_EQ(line(), "1");
  clock->advanceMs(1);
  trace.count(1002);  // the file is due: written now
  EXPECT_EQ(line(), "1002");
  clock->advanceMs(zl::LineTrace::kWriteEvery.count());
  trace.count(1003);
  EXPECT_EQ(line(), "1003");
  trace.count(1004);
  trace.close();
  EXPECT_EQ(line(), "1004");
  EXPECT_EQ(scratch.read(path()), "[VQSM]\r\nLine=1004\r\n");
}

TEST_F(LineTraceTest, ASecondTraceOnTheSameFileIsRefused) {
  zl::LineTrace first, second;
  ASSERT_TRUE(first.open(path().c_str()));
  EXPECT_FALSE(second.open(path().c_str()));
  second.count(7);  // traces nothing
  first.count(3);
  first.close();
  EXPECT_EQ(line(), "3");
  EXPECT_TRUE(second.open(path().c_str()));  // free again, and emptied
  EXPECT_EQ(line(), "(none)");
}

TEST_F(LineTraceTest, TheSourceNameReplacesTheOneBefore) {
  const std::string names = scratch.file("ZLSM.LOG");
  zl::LineTrace trace;
  EXPECT_FALSE(trace.nameSource(names.c_str(), "early.clw"));  // not before the trace is open
  EXPECT_FALSE(std::filesystem::exists(names));
  ASSERT_TRUE(trace.open(path().c_str()));
  ASSERT_TRUE(trace.nameSource(names.c_str(), "A_MUCH_LONGER_NAME.clw"));
  ASSERT_TRUE(trace.nameSource(names.c_str(), "  b.clw "));
  EXPECT_EQ(scratch.read(names), "[VQSM]\r\nFile=b.clw\r\n");
  EXPECT_EQ(rt::IniFile::load(names).get("VQSM", "File", ""), "b.clw");
  EXPECT_FALSE(trace.nameSource(names.c_str(), "two\nlines.clw"));
  EXPECT_EQ(scratch.read(names), "[VQSM]\r\nFile=b.clw\r\n");
}

// A write of either file that fails (the test switch: a full disk at the
// Nth write, in a process of its own since the switch is read once) is kept
// with its cause and the file it was, and the trace stops; without a fault
// nothing is kept.
TEST_F(LineTraceTest, AFailedWriteIsKeptWithItsFile) {
  const std::string names = scratch.file("ZLSM.LOG");
  struct Case {
    const char* fault;
    int failure;       // what failure() gives
    std::string file;  // and failedFile()
  };
  const Case cases[] = {{"", 0, ""},
                        {"write:1:ENOSPC", ENOSPC, path()},  // the trace emptied as it is opened
                        {"write:2:ENOSPC", ENOSPC, names},
                        {"write:3:EIO", EIO, names},  // its truncation
                        {"write:4:ENOSPC", ENOSPC, path()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::filesystem::remove(path());
    std::filesystem::remove(names);
    const std::string report = scratch.file("report");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (*c.fault) ::setenv("ZL_FAULT", c.fault, 1);
      zl::LineTrace trace;
      // (A trace that could not be emptied is not opened; its failure is kept.)
      if (trace.open(path().c_str())) {
        trace.nameSource(names.c_str(), "a.clw");
        for (long n = 1; n <= 100; ++n) trace.count(n);
        trace.close();
      } else if (!trace.failure()) {
        ::_exit(2);
      }
      std::FILE* out = std::fopen(report.c_str(), "w");
      if (!out) ::_exit(3);
      std::fprintf(out, "%d %s", trace.failure(), trace.failedFile().c_str());
      std::fclose(out);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(scratch.read(report), std::to_string(c.failure) + " " + c.file);
  }
}

// However the import dies of its own fault, the trace names the line it was
// reading, though the last timed write was many lines before.
TEST_F(LineTraceTest, ACrashLeavesTheLineBeingRead) {
  struct Crash {
    const char* what;
    void (*die)();
  };
  const Crash crashes[] = {
      {"abort", [] { std::abort(); }},
      {"raised SIGSEGV", [] { ::raise(SIGSEGV); }},
      {"raised SIGBUS", [] { ::raise(SIGBUS); }},
      {"a fault",
       [] {
         // A page that may not be touched: a real fault, not a raised signal.
         void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         if (page == MAP_FAILED) ::_exit(3);
         *static_cast<volatile char*>(page) = 1;
       }},
  };
  for (const Crash& c : crashes) {
    SCOPED_TRACE(c.what);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      zl::LineTrace trace;
      if (!trace.open(path().c_str())) ::_exit(2);
      for (long n = 1; n <= 54321; ++n) trace.count(n);
      c.die();
      ::_exit(4);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(line(), "54321");
  }
}

}  // namespace
