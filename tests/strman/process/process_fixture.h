// Shared set-up of the zlsmp procedure tests: zlsmp's module started once,
// the file managers set up per test with a scratch folder as the current
// folder. The files are seeded and read with tests/strman/records.h.
#pragma once

#include <gtest/gtest.h>

#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "tests/strman/records.h"
#include "tests/support/scratch.h"

namespace zlsmtest {

class ProcessFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static zl::ZLTYPPICCT engine;
    static zl::ZLPICCT pictures;
    zl::zlsmpModule().Startup(engine, pictures);
  }
  void SetUp() override { zl::InitFileManagers(&errors); }
  void TearDown() override { zl::KillFileManagers(); }

  zltest::WorkFolder scratch;
  zl::VQTYPPICERRORCLASS errors;
};

}  // namespace zlsmtest
