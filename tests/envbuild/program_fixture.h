// zlev as a user starts it, for the tests that play the program: a scratch
// folder with the configuration folder "config" and the program's folder
// "prog" (holding the program file "zlev"), which is the current folder while
// the test runs; the program's globals fresh before and after. Also writes
// translation dictionaries for the tests that need one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "envbuild/settings.h"
#include "library/dictionary_file.h"
#include "platform/core/settings.h"
#include "platform/files/file.h"
#include "tests/support/scratch.h"
#include "tests/support/typed_file.h"

namespace zlevtest {

// A dictionary record: language, text, its hot key, translation, its hot key.
struct DictRow {
  std::string language, lookup, lookupHotKey, replacement, replacementHotKey;
};

class ProgramFixture : public ::testing::Test {
 protected:
  explicit ProgramFixture(const std::string& prefix = "zlev") : scratch_(prefix) {}

  void SetUp() override {
    dir_ = scratch_.path();
    ASSERT_FALSE(dir_.empty());
    scratch_.useAsConfig("config");
    std::filesystem::create_directory(dir_ / "prog");
    ASSERT_TRUE(scratch_.write("prog/zlev", ""));
    scratch_.enter("prog");
    prog_ = (dir_ / "prog").string();
    zlev::G() = zlev::Globals{};
  }
  void TearDown() override { zlev::G() = zlev::Globals{}; }

  // A dictionary at `path`, under the dictionary password as zlev opens it.
  // True when it was made and every row added.
  static bool writeDictionary(const std::string& path, const std::vector<DictRow>& rows) {
    zltest::TextRows texts;
    for (const DictRow& r : rows)
      texts.push_back({r.language, r.lookup, r.lookupHotKey, r.replacement, r.replacementHotKey});
    zltest::WriteOptions options;
    options.owner = [] { return rt::dictionaryPassword(); };
    const std::string failed = zltest::writeRecords(
        zl::dictFileDecl(), path, {"LANGUAGE", "LOOKUP", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY"}, texts, options);
    EXPECT_EQ(failed, "");
    return failed.empty();
  }

  zltest::ScratchFolder scratch_;
  std::filesystem::path dir_;
  std::string prog_;
};

}  // namespace zlevtest
