// Shared set-up of the zlsmb browse tests: zlsmb's module started once, the
// file managers set up per test over files in a scratch folder, and a few
// helpers to seed the string manager's files from the test thread (reading
// them back: tests/strman/records.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/levels.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "tests/strman/records.h"
#include "tests/support/scratch.h"

namespace zlbtest {

class BrowseFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static zl::ZLTYPPICCT engine;
    static zl::ZLPICCT pictures;
    zl::zlsmbModule().Startup(engine, pictures);
  }
  void SetUp() override {
    errors.Init();
    zl::InitFileManagers(&errors);
    zl::G_LABELS = scratch.file("LABELS.tps");
    zl::G_PROJECTS = scratch.file("PROJECTS.tps");
    zl::G_FILELIST = scratch.file("FILELIST.tps");
    zl::G_LANGFILE = scratch.file("lang.tlf");
    zl::G_INSERTMESSAGE = "Adding a Record";
    zl::G_CHANGEMESSAGE = "Changing a Record";
  }
  void TearDown() override {
    driver.reset();
    zl::KillFileManagers();
  }

  // A file of the given declaration at `name`, created when missing.
  static bool openFile(rt::File& f, const std::string& name) {
    f.setName(rt::FileName(name));
    if (!f.open() && !(f.create() && f.open())) return false;
    return true;
  }

  // The first column of every row of a list.
  static std::vector<std::string> column(rt::WindowHandle& w, int list, int col = 0) {
    std::vector<std::string> out;
    for (int i = 1; i <= w.rows(list); ++i) out.push_back(rt::clip(w.row(list, i).at(static_cast<std::size_t>(col))));
    return out;
  }

  zltest::WorkFolder scratch;
  zl::VQTYPPICERRORCLASS errors;
  std::unique_ptr<rt::TestDriver> driver = std::make_unique<rt::TestDriver>();
};

}  // namespace zlbtest
