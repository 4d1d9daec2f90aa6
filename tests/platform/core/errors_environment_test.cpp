/*
 * Checks the runtime's per-thread state and its locale-driven settings. Error code, text and file
 * are kept per thread and cleared by setError(0). Built-in error texts can be overridden through
 * CLAMSG settings. locale() accepts only known names, tells listeners and raises a generation
 * counter, and button captions fall back item by item. The file also covers the injectable clock
 * with FakeClock's rollover, and per-thread thread numbers. TearDown resets the locale and clears
 * the error, so no test passes an override or error on to the next.
 */
#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "platform/core/errors.h"
#include "platform/core/thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class EnvironmentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    rt::resetLocale();
    rt::clearError();
  }
};

// A fresh thread reads code 0 while this thread holds 2, so the error state is per thread;
// setError(0) clears text and file along with the code.
TEST_F(EnvironmentTest, ErrorStateIsPerThreadAndClearedOnSuccess) {
  rt::setError(rt::FileNotFoundErr, "a.tps");
  EXPECT_EQ(rt::errorCode(), 2);
  EXPECT_EQ(rt::errorText(), "File Not Found");
  EXPECT_EQ(rt::errorFile(), "a.tps");
  int other = -1;
  std::thread([&] { other = rt::errorCode(); }).join();
  EXPECT_EQ(other, 0);
  rt::setError(0);
  EXPECT_EQ(rt::errorCode(), 0);
  EXPECT_EQ(rt::errorText(), "");
  EXPECT_EQ(rt::errorFile(), "");
}

TEST_F(EnvironmentTest, BuiltInTextsOfTheNumbersTheSystemTests) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{2, "File Not Found"},         {5, "Access Denied"},
               {33, "Record Not Available"},  {35, "Record Not Found"},
               {36, "Invalid Data File"},     {37, "File Not Open"},
               {40, "Creates Duplicate Key"}, {47, "Invalid Record Declaration"},
               {52, "File Already Open"},     {9999, "Unknown Error"}};
  for (const Case& c : cases) EXPECT_EQ(rt::errorTextOf(c.code), c.text) << c.code;
}

// The number after CLAMSG picks the error whose text is replaced, and the name is accepted in
// lower case; other codes keep their built-in texts.
TEST_F(EnvironmentTest, ClamsgReplacesAnErrorTextUntilReset) {
  ASSERT_TRUE(rt::locale("clamsg35", "Satz nicht gefunden"));
  EXPECT_EQ(rt::errorTextOf(35), "Satz nicht gefunden");
  EXPECT_EQ(rt::errorTextOf(2), "File Not Found");
  rt::resetLocale();
  EXPECT_EQ(rt::errorTextOf(35), "Record Not Found");
}

// A bare CLAMSG with no number is refused. "windows  " is stored raw with its blanks, but
// localeSetting reports no value, since WINDOWS means the built-in tables.
TEST_F(EnvironmentTest, UnknownSettingsAreRefusedAndWindowsMeansBuiltIn) {
  EXPECT_FALSE(rt::locale("CLAFOO", "x"));
  EXPECT_FALSE(rt::locale("CLAMSG", "x"));
  EXPECT_FALSE(rt::localeRawSetting("CLAFOO"));
  ASSERT_TRUE(rt::locale("CLACASE", "windows  "));
  EXPECT_FALSE(rt::localeSetting("CLACASE"));
  EXPECT_EQ(*rt::localeRawSetting("clacase"), "windows  ");
}

// Listeners get the setting's name upper-cased, and each change raises localeGeneration; once the
// id is removed, its callback is not called, so heard keeps the earlier name.
TEST_F(EnvironmentTest, ListenersHearChangesAndGenerationMoves) {
  std::string heard = "none";
  int id = rt::addLocaleListener([&](const std::string& s) { heard = s; });
  auto g = rt::localeGeneration();
  rt::locale("ClaMonth", "Januar");
  EXPECT_EQ(heard, "CLAMONTH");
  EXPECT_GT(rt::localeGeneration(), g);
  rt::removeLocaleListener(id);
  rt::locale("CLAMON", "Jan");
  EXPECT_EQ(heard, "CLAMONTH");
}

// CLABUTTON is a comma list indexed from 1, so "OK,&Ja,&Nein" fills buttons 1 to 3; button 8 has
// no item and falls back to the English "&Help", and 0 gives an empty caption.
TEST_F(EnvironmentTest, ButtonCaptionsFallBackToEnglishPerItem) {
  EXPECT_EQ(rt::buttonCaption(1), "OK");
  EXPECT_EQ(rt::buttonCaption(7), "Cancel");
  rt::locale("CLABUTTON", "OK,&Ja,&Nein");
  EXPECT_EQ(rt::buttonCaption(2), "&Ja");
  EXPECT_EQ(rt::buttonCaption(3), "&Nein");
  EXPECT_EQ(rt::buttonCaption(8), "&Help");
  EXPECT_EQ(rt::buttonCaption(0), "");
}

// 23:59:59.50 plus 700 ms is 00:00:00.20 on 1 January 2027, crossing the year; monotonicMs counts
// only advances, so set() leaves it at 700.
TEST(ClockTest, FakeClockRollsOverMidnightAndStaysMonotonic) {
  rt::FakeClock c({2026, 12, 31, 23, 59, 59, 50});
  c.advanceMs(700);
  auto t = c.localNow();
  EXPECT_EQ(t.year, 2027);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredth, 20);
  EXPECT_EQ(c.monotonicMs(), 700);
  c.set({2026, 2, 28, 12, 0, 0, 0});
  EXPECT_EQ(c.monotonicMs(), 700);
}

// After setClock(nullptr), clock() reports a year past 2000, so it no longer reads the fake clock
// still standing in 2000.
TEST(ClockTest, InstalledClockIsTheOneInForce) {
  auto fake = std::make_shared<rt::FakeClock>(rt::LocalDateTime{2000, 2, 29, 1, 2, 3, 4});
  rt::setClock(fake);
  EXPECT_EQ(rt::clock().localNow().day, 29);
  fake->advanceMs(24 * 3600 * 1000);
  EXPECT_EQ(rt::clock().localNow().month, 3);
  rt::setClock(nullptr);
  EXPECT_GT(rt::clock().localNow().year, 2000);
}

// The main thread reads 1; a thread that sets 5 sees 5, while the main thread's number stays 1.
TEST(ThreadTest, NumbersArePerThreadAndStartAtOne) {
  EXPECT_EQ(rt::threadNumber(), 1);
  int seen = 0;
  std::thread([&] {
    rt::setThreadNumber(5);
    seen = rt::threadNumber();
  }).join();
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(rt::threadNumber(), 1);
}

}  // namespace
