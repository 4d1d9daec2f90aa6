// The process's step classes: the percentile of a key between two limits.
#include <gtest/gtest.h>

#include "platform/classlib/process.h"

namespace {

TEST(StepClass, StringStepGivesPercentilesBetweenItsLimits) {
  cl::StepStringClass s;
  s.Init(cl::StepStringClass::NoCase);
  s.SetLimit("AAA", "ZZZ");
  EXPECT_EQ(s.GetPercentile("AAA"), 0);
  EXPECT_EQ(s.GetPercentile("ZZZ"), 100);
  int m = s.GetPercentile("mmm");  // no case: as "MMM"
  EXPECT_GT(m, 40);
  EXPECT_LT(m, 60);
  EXPECT_EQ(s.GetPercentile("0"), 0);  // below the low limit
  cl::StepLongClass l;
  l.SetLimit("10", "20");
  EXPECT_EQ(l.GetPercentile("15"), 50);
}

}  // namespace
