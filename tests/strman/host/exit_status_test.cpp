// The five programs end with one set of exit statuses: bad usage is 1 in
// each of them (the desktop programs said 2 before), a file that cannot be
// read or used is 2, a file of another kind 3.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace {

TEST(ExitStatus, TheFiveProgramsShareOneConvention) {
  zltest::ScratchFolder scratch("exit-status");
  ASSERT_TRUE(scratch.ok());
  std::ofstream(scratch / "notes.txt") << "not a data file\n";
  // No screen, and a configuration (vqcl's IDE settings) of the test's own.
  const std::string env = "cd " + zltest::shellQuote(scratch.path().string()) +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ZL_DISPLAY ZL_CONFIG_DIR=" +
                          zltest::shellQuote(scratch.file("config")) + " ";
  // The programs by their quoted paths: the checkout may lie in a folder with blanks.
  const std::string zlsm = zltest::shellQuote(ZLSM_BIN) + " --data data";
  const std::string zlta = zltest::shellQuote(ZLTA_BIN), zlev = zltest::shellQuote(ZLEV_BIN);
  const std::string vqcl = zltest::shellQuote(VQCL_BIN), zlfile = zltest::shellQuote(ZLFILE_BIN);
  const struct {
    std::string command;
    int status;
  } cases[] = {
      // bad usage
      {zlsm + " --bogus", 1},
      {zlsm + " copy --into x a b", 1},
      {zlta + " --bogus", 1},
      {zlev + " --bogus", 1},
      {zlta + " --display=paper", 1},
      {zlev + " --display=paper", 1},
      {vqcl + " REGISTER", 1},
      {vqcl + " INCLUDE 'a\"b' c", 1},
      {zlfile + " list notes.txt", 1},
      // no screen for a program that needs one
      {zlta, 1},
      {zlev, 1},
      // a file that is not there, or a command that could not be carried out
      {zlsm + " copy missing.tlf new.tlf", 2},
      {zlfile + " info missing.tps", 2},
      {vqcl + " USERMENU App Menu app", 2},  // no IDE configured
      // a file of another kind
      {zlsm + " copy notes.txt new.tlf", 3},
      {zlfile + " info notes.txt", 3},
      // help
      {zlsm + " --help", 0},
      {zlta + " --help", 0},
      {zlev + " --help", 0},
      {vqcl + " CMD", 0},
  };
  for (const auto& c : cases) {
    const zltest::CommandResult r = zltest::runCommand(env + c.command + " 2>&1");
    EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out;
  }
}

// A word a program does not take is said to be one, with status 1, even
// before the program finds that it has no screen.
TEST(ExitStatus, AnUnknownArgumentIsSaidSo) {
  zltest::ScratchFolder scratch("exit-status-words");
  ASSERT_TRUE(scratch.ok());
  const std::string env = "cd " + zltest::shellQuote(scratch.path().string()) +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ZL_DISPLAY ZL_CONFIG_DIR=" +
                          zltest::shellQuote(scratch.file("config")) + " ";
  for (const char* program : {ZLEV_BIN, ZLTA_BIN}) {
    const zltest::CommandResult r = zltest::runCommand(env + zltest::shellQuote(program) + " extra 2>&1");
    EXPECT_EQ(r.status, 1) << program << "\n" << r.out;
    EXPECT_NE(r.out.find("unknown argument extra"), std::string::npos) << program << "\n" << r.out;
  }
}

}  // namespace
