// The procedure controller's tests share these: the procedure "UpdateName",
// rows written into the control file of the current folder, a window of the
// procedure, and a controller set up as a generated procedure sets it up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/procedure_controller.h"
#include "platform/classlib/errorclass.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"
#include "tests/support/typed_file.h"

namespace ctltest {

namespace FEQ {
constexpr int NAME = 1, PROMPT = 2, LIST = 3, AMOUNT = 4, CHOICE = 5, OK = 6;
}

struct Row {
  std::string language, proc;
  int user;
  std::string equate;
  int property, index;
  std::string value;
};

// Writes rows into the default control file of the current folder.
inline void writeRows(const std::vector<Row>& rows) {
  zltest::TextRows texts;
  for (const Row& r : rows)
    texts.push_back({r.language, r.proc, std::to_string(r.user), r.equate, std::to_string(r.property),
                     std::to_string(r.index), r.value});
  zltest::WriteOptions options;
  options.owner = [] { return std::string(" "); };
  options.keep = true;
  ASSERT_EQ(zltest::writeRecords(zl::ctlFileDecl(), "ZL_Ctl.tps",
                                 {"_IR:LANGUAGE", "_IR:PROCNAME", "_IR:USERCODE", "_IR:EQUATENAME", "_IR:PROPERTY",
                                  "_IR:INDEX", "_IR:REPLACEMENT"},
                                 texts, options),
            "");
}

// A window of the procedure "UpdateName": an entry, its prompt, a list of
// three columns, a number entry, a combo of fixed choices and a button.
struct ProcWindow {
  rt::Window w{rt::win::Window, "Update Name"};
  ProcWindow() {
    w.add(FEQ::NAME, rt::ctl::Entry, "s20");
    w.setProp(FEQ::NAME, rt::prop::Msg, "Enter the name");
    w.setProp(FEQ::NAME, rt::prop::Xpos, 40);
    w.add(FEQ::PROMPT, rt::ctl::Prompt, "&Name:");
    w.add(FEQ::LIST, rt::ctl::List);
    w.setProp(FEQ::LIST, rt::prop::Format, "40L(2)|M~Code~@s3@80L(2)|M~Name~@s20@40R(2)~Amount~@n9.2@");
    w.add(FEQ::AMOUNT, rt::ctl::Entry, "@n9.2");
    w.add(FEQ::CHOICE, rt::ctl::Combo, "@s10");
    w.setProp(FEQ::CHOICE, rt::prop::From, "Red|Green");
    w.add(FEQ::OK, rt::ctl::Button, "OK");
  }
};

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errors.Init();
    errors.SetProcedureName("UpdateName");
  }
  void TearDown() override {
    ctl.KILL();
    errors.SetProcedureName();
  }
  // Set-up as a generated procedure does it.
  void start(const std::string& language = "enu") {
    ctl.INIT("", "ENU", &errors, nullptr, nullptr, nullptr, 0);
    ctl.AUTOSAVEDEFAULTS = 0;
    ctl.INITPROCEDURE(std::nullopt, language);
    ctl.ADDEQUATE("", 0, "");
    ctl.ADDEQUATE("", FEQ::NAME, "?Name");
    ctl.ADDEQUATE("", FEQ::PROMPT, "?Prompt");
    ctl.ADDEQUATE("", FEQ::LIST, "?List");
    ctl.ADDEQUATE("", FEQ::AMOUNT, "?Amount");
    ctl.ADDEQUATE("", FEQ::CHOICE, "?Choice");
    ctl.ADDEQUATE("", FEQ::OK, "?OK");
  }
  zltest::WorkFolder scratch;
  cl::ErrorClass errors;
  zl::ZLCTLCT ctl;
};

}  // namespace ctltest
