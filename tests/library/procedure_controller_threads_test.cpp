// The procedure controller on two threads of a program played through the
// test driver.
#include <gtest/gtest.h>

#include <string>

#include "library/procedure_controller.h"
#include "platform/classlib/errorclass.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"
#include "tests/library/procedure_controller_fixture.h"

namespace {

using namespace ctltest;

class ControllerThreads : public ControllerTest {};

// Two threads run the same procedure in two languages: each keeps its own
// property set and language, and the procedure lives until both have ended.
TEST_F(ControllerThreads, ThreadsKeepTheirOwnPropertySets) {
  writeRows({{"fra", "UpdateName", 0, "?OK", rt::prop::Text, 0, "D'accord"},
             {"deu", "UpdateName", 0, "?OK", rt::prop::Text, 0, "Gut"}});
  rt::TestDriver d;
  std::string first, second;
  long usesWhileBoth = 0;
  bool keptForFirst = false;
  d.start([&] {
    cl::ErrorClass& e = errors;
    e.SetProcedureName("UpdateName");
    ctl.INIT("", "enu", &e, nullptr, nullptr, nullptr, 0);
    ctl.AUTOSAVEDEFAULTS = 0;
    ctl.INITPROCEDURE(std::nullopt, std::string("fra"));
    ctl.ADDEQUATE("", FEQ::OK, "?OK");
    rt::start([&] {
      e.SetProcedureName("UpdateName");
      ctl.INITPROCEDURE(std::nullopt, std::string("deu"));
      usesWhileBoth = ctl.findProc("UpdateName")->USED;
      ProcWindow pw;
      ctl.TRANSLATE(pw.w);
      second = pw.w.prop(FEQ::OK, rt::prop::Text);
      ctl.KILLPROCEDURE();
      keptForFirst = ctl.findProc("UpdateName") != nullptr;
      e.SetProcedureName();
    });
    rt::yield();  // the second thread runs to its end
    ProcWindow pw;
    ctl.TRANSLATE(pw.w);
    first = pw.w.prop(FEQ::OK, rt::prop::Text);
    ctl.KILLPROCEDURE();
    e.SetProcedureName();
  });
  d.settle();
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(second, "Gut");
  EXPECT_EQ(first, "D'accord");
  EXPECT_EQ(usesWhileBoth, 2);
  EXPECT_TRUE(keptForFirst);
  EXPECT_EQ(ctl.procedureCount(), 0u);
}

}  // namespace
