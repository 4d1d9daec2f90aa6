// The README's main job end to end: `zlsm import` of the sample sources in
// examples/orders, then the whole `zlfile dump` of the language file,
// compared with the dump checked in beside the other fixtures. A change in
// what the import collects, in which order, with which hot keys and types,
// or in how the dump shows it, shows up here as a difference.
//
// After a deliberate change, regenerate the expected dump with the commands
// of scripts/run.sh (the sources in this order) and review the difference.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(MainJob, ImportOfTheSampleSourcesGivesTheExpectedDump) {
  zltest::WorkFolder scratch;
  const std::string examples = std::string(ZL_EXAMPLES) + "/orders/";
  std::string sources;
  for (const char* f : {"CUSTOMER.clw", "INVOICE.clw", "ORDERS.EQU", "ORDERS.clw"}) sources += " " + examples + f;
  const zltest::CommandResult imported = zltest::runCommand(
      std::string(ZLSM_BIN) + " --data " + scratch.file("data") + " import --hot-keys --into " + scratch.file("orders.tlf") +
      sources + " 2>&1");
  ASSERT_EQ(imported.status, 0) << imported.out;
  const zltest::CommandResult dumped =
      zltest::runCommand(std::string(ZLFILE_BIN) + " dump " + scratch.file("orders.tlf") + " 2>&1");
  ASSERT_EQ(dumped.status, 0) << dumped.out;
  const std::string& dump = dumped.out;
  const std::string expected = zltest::ScratchFolder::read(std::string(ZL_FIXTURES) + "/strman/orders.dump");
  ASSERT_FALSE(expected.empty());
  // Line by line first, so that a difference names its line.
  const std::vector<std::string> got = lines(dump), want = lines(expected);
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(dump, expected);
}

}  // namespace
