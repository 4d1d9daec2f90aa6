// The string manager's frame over a scratch folder: both libraries started
// once, the file managers over the folder's files for each test, and a test
// driver to start the frame on.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/classlib/errorclass.h"
#include "platform/ui/driver.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "strman/process/zlsmp.h"
#include "tests/support/scratch.h"

namespace zlsmtest {

class FrameFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static zl::ZLTYPPICCT engine;
    static zl::ZLPICCT pictures;
    zl::zlsmbModule().Startup(engine, pictures);
    zl::zlsmpModule().Startup(engine, pictures);
  }
  void SetUp() override {
    errors.Init();
    zl::InitFileManagers(&errors);
    zl::G_LABELS = scratch.file("LABELS.tps");
    zl::G_PROJECTS = scratch.file("PROJECTS.tps");
    zl::G_FILELIST = scratch.file("FILELIST.tps");
    zl::G_COD = scratch.file("CODES.tps");
    zl::G_LANGFILE = "";
    zl::G_STRINGS = "";
  }
  void TearDown() override {
    driver.reset();
    zl::KillFileManagers();
  }

  zltest::WorkFolder scratch;
  zl::VQTYPPICERRORCLASS errors;
  cl::ProgramManagers host;
  std::unique_ptr<rt::TestDriver> driver = std::make_unique<rt::TestDriver>();
};

}  // namespace zlsmtest
