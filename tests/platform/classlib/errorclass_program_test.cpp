// The error manager in a program played through the test driver: the
// runtime's box by default, and procedure names stacked per thread.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/errorclass.h"
#include "platform/core/errors.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"

TEST(ErrorClassProgram, ShownThroughTheRuntimeBoxByDefault) {
  rt::TestDriver d;
  int result = -1;
  d.start([&] {
    cl::ErrorClass e;
    e.Init();
    rt::clearError();
    result = e.ThrowFile(cl::Msg::RestrictDelete, "FILELIST");
  });
  auto box = d.box();
  EXPECT_EQ(box.caption.value_or(""), "Referential Integrity Delete Error");
  EXPECT_NE(box.text.find("FILELIST"), std::string::npos);
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(result, cl::Level::Notify);
}

TEST(ErrorClassProgram, ProcedureNamesAreStackedPerThread) {
  rt::TestDriver d;
  cl::ErrorClass e;
  e.Init();
  std::string inner, afterPop, otherThread, mainAfter;
  d.start([&] {
    e.SetProcedureName("ProB");
    e.SetProcedureName("UpdateProject");
    inner = e.GetProcedureName();
    rt::start([&] {
      otherThread = e.GetProcedureName();  // a new thread starts with none
      e.SetProcedureName("BrowseLTF");
    });
    rt::yield();
    e.SetProcedureName();
    afterPop = e.GetProcedureName();
    e.SetProcedureName();
    e.SetProcedureName();  // one pop too many does nothing
    mainAfter = e.GetProcedureName();
  });
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(inner, "UpdateProject");
  EXPECT_EQ(otherThread, "");
  EXPECT_EQ(afterPop, "ProB");
  EXPECT_EQ(mainAfter, "");
}
