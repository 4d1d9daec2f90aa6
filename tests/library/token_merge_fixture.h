// The token merge's tests share this: a merge with four registered tokens,
// one of them over a bound variable.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "library/token_merge.h"
#include "platform/files/expr.h"

namespace mergetest {

struct Merge : ::testing::Test {
  zl::VQMERGECT m;
  std::string surname = "Smith";
  void SetUp() override {
    rt::bind("CUS:Surname", &surname);
    m.INIT();
    m.ADDEXPRESSION("NAME", "'Smith'");
    m.ADDEXPRESSION("surname", "CLIP(CUS:Surname)");
    m.ADDEXPRESSION("TOTAL", "2+3");
    m.ADDEXPRESSION("BLANK", "   ");
  }
  void TearDown() override {
    m.KILL();
    rt::unbind("CUS:Surname");
  }
  std::string merged(std::string text) {
    m.MERGE(text);
    return text;
  }
};

}  // namespace mergetest
