// The TRANSLATESTRING import's tests share this: a scratch folder and an
// empty language file queue before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "editor/langfile.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace tsimporttest {

class Import : public ::testing::Test {
 protected:
  void SetUp() override { FreeLangFileQueue(); }
  void TearDown() override { FreeLangFileQueue(); }
  zltatest::Scratch s;
};

}  // namespace tsimporttest
}  // namespace zlta
