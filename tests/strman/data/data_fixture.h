// A scratch folder with its own configuration folder, an error manager that
// records what it would show, and the string manager's file managers set up
// over it, with every NAME global pointing into the scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/classlib/errorclass.h"
#include "platform/core/settings.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "tests/support/errors.h"
#include "tests/support/scratch.h"

namespace datatest {

// Sets (or unsets) an environment variable for a test's lifetime.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

using zltest::RecordingErrors;

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    scratch.useAsConfig("config");
    scratch.setEnv("ZL_DICT_PASSWORD", nullptr);
    scratch.enter();  // CTL lies in the current folder
    zl::G_STRINGS = path("strings.tps");
    zl::G_PROJECTS = path("projects.tps");
    zl::G_FILELIST = path("filelist.tps");
    zl::G_LANGFILE = path("fr.tlf");
    zl::G_DCT = path("dict.ldf");
    zl::G_SOU = path("main.clw");
    zl::G_COD = path("codes.tps");
    zl::G_LABELS = path("labels.tps");
    errors.Init();
    zl::InitFileManagers(&errors);
  }
  void TearDown() override {
    for (cl::RelationManager* rm :
         {zl::RELATE_CTL, zl::RELATE_STRINGS, zl::RELATE_PROJECTS, zl::RELATE_FILELIST, zl::RELATE_LANGFILE,
          zl::RELATE_DICTFILE, zl::RELATE_SOURCEFILE, zl::RELATE_CODES, zl::RELATE_LABELS})
      if (rm)
        while (rm->Me->Opened()) rm->Me->Close();
    zl::KillFileManagers();
    zl::ClearGlobals();
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  zltest::ScratchFolder scratch{"zldata"};
  std::filesystem::path dir;
  RecordingErrors errors;
};

}  // namespace datatest
