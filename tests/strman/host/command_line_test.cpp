// zlsm's command line as a user types it: every command of the usage is
// reached, the reference's command table (docs/zlsm.md) lists the same commands as
// `zlsm --help`, and bad usage (an unknown option, an option of another
// command, a missing value) is refused with status 1 before any file is
// touched. The table itself is checked against its usage lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "strman/host/commands.h"
#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace {

using Result = zltest::CommandResult;

class ZlsmCommandLine : public ::testing::Test {
 protected:
  // zlsm run in the scratch folder with its own data folder and no screen.
  Result zlsm(const std::string& args) const {
    return zltest::runCommand("cd " + zltest::shellQuote(scratch.path().string()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ZL_DISPLAY " +
                              zltest::shellQuote(ZLSM_BIN) + " --data data " + args + " 2>&1");
  }
  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(scratch.path()))
      out.insert(std::filesystem::relative(e.path(), scratch.path()).string());
    return out;
  }
  zltest::ScratchFolder scratch{"zlsm-cmd"};
};

// The command names of `zlsm --help`: the first word of each usage line
// that is not one of zlsm's own options.
std::set<std::string> helpCommands(const std::string& help) {
  std::set<std::string> names;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  zlsm ", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    for (std::string w; words >> w;) {
      if (w[0] == '[' || w[0] == '-' || w == "DIR]") continue;
      names.insert(w);
      break;
    }
  }
  return names;
}

// The command names of the table under "## Commands" of zlsm's page of the
// reference: rows "| `zlsm NAME ...".
std::set<std::string> documentedCommands() {
  std::ifstream in(ZL_ZLSM_DOC);
  std::set<std::string> names;
  bool inSection = false;
  const std::regex row(R"(^\| `zlsm ([a-z][a-z-]*)[ `])");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Commands";
    std::smatch m;
    if (inSection && std::regex_search(line, m, row)) names.insert(m[1]);
  }
  return names;
}

TEST_F(ZlsmCommandLine, TheReferenceAndTheHelpListTheSameCommands) {
  const Result help = zlsm("--help");
  ASSERT_EQ(help.status, 0) << help.out;
  const std::set<std::string> fromHelp = helpCommands(help.out);
  std::set<std::string> fromTable;
  for (const zlsm::Command& c : zlsm::Commands()) fromTable.insert(c.name);
  EXPECT_EQ(fromHelp, fromTable) << help.out;
  EXPECT_EQ(documentedCommands(), fromHelp) << "docs/zlsm.md's table under \"## Commands\" and zlsm --help differ";
}

// Each usage line names exactly the options its command reads (or zlsm's
// own): an option added to the table but not to the usage, or the other
// way round, shows here.
TEST(ZlsmCommandTable, UsageLinesNameExactlyTheCommandsOptions) {
  const std::regex option(R"(--[a-z][a-z-]*)");
  std::set<std::string> global;
  for (const zlsm::Option& o : zlsm::GlobalOptions())
    global.insert(std::string(o.name).substr(0, std::string(o.name).find('=')));
  for (const zlsm::Command& c : zlsm::Commands()) {
    SCOPED_TRACE(c.name);
    std::set<std::string> declared, shown;
    for (const zlsm::Option& o : c.options) declared.insert(o.name);
    for (const std::string line : c.usage)
      for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
        if (!global.count(it->str())) shown.insert(it->str());
    EXPECT_EQ(shown, declared);
    EXPECT_NE(c.run, nullptr);
  }
}

// One run of every command that gets as far as its own job: the message or
// output is the job's, not the parser's. A command of the usage without a
// case here fails the test.
TEST_F(ZlsmCommandLine, EveryCommandIsReachable) {
  const struct {
    std::string command, args;
    int status;
    std::string says;
  } cases[] = {
      {"import", "import --into t.tlf missing.clw", 2, "cannot read missing.clw: no such file"},
      {"labels", "labels list", 0, ""},
      {"convert", "convert typ-to-str missing.tlf new.str", 2, "missing.tlf: no such file"},
      {"build", "build nosuch", 2, "no project nosuch in the data folder"},
      {"projects", "projects", 0, ""},
      {"import-tlf", "import-tlf --into t.tlf missing.tlf", 2, "missing.tlf: no such file"},
      {"copy", "copy missing.tlf new.tlf", 2, "missing.tlf: no such file"},
      {"pictures", "pictures --locale deu missing.tlf", 2, "missing.tlf: no such file"},
      {"run", "run ProB", 1, "run shows windows and needs a screen"},
      {"procedures", "procedures", 0, "\tPRO:Convert\t"},
      {"browse", "browse", 1, "browse needs a screen"},
  };
  std::set<std::string> covered;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = zlsm(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("(zlsm --help shows the usage)"), std::string::npos) << r.out;
    covered.insert(c.command);
  }
  EXPECT_EQ(covered, helpCommands(zlsm("--help").out));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "t.tlf"));
}

TEST_F(ZlsmCommandLine, BadUsageIsRefusedBeforeAnythingIsTouched) {
  std::filesystem::create_directories(scratch.path() / "data");
  std::ofstream(scratch.path() / "a.clw") << "  MESSAGE('Hello')\n";
  const std::set<std::string> before = files();
  const struct {
    std::string args, says;
  } cases[] = {
      {"import --bogus --into t.tlf a.clw", "zlsm: import: unknown option --bogus"},
      {"import --into t.tlf -x a.clw", "import: unknown option -x"},
      {"labels add -x String", "labels: unknown option -x"},
      {"run --bogus ProB", "run: unknown option --bogus"},
      // An option of another command is named as such.
      {"convert typ-to-str a.tlf b.str --into x",
       "convert: unknown option --into (an option of import, build, import-tlf)"},
      {"copy --locale deu a.tlf b.tlf", "copy: unknown option --locale (an option of pictures)"},
      {"import --group G --into t.tlf a.clw", "(an option of convert)"},
      // A value that is missing.
      {"import a.clw --into", "--into needs a TARGET"},
      {"convert typ-to-str a.tlf b.str --group", "--group needs a NAME"},
      {"pictures a.tlf --locale", "--locale needs a LOCALE"},
      {"run --project", "--project needs a NAME"},
      {"--data", "--data needs a DIR"},
      // No such command, or words where a command takes none.
      {"frobnicate", "unknown command frobnicate"},
      {"--bogus import --into t.tlf a.clw", "zlsm: unknown option --bogus"},
      {"projects extra", "projects takes no arguments"},
      {"procedures extra", "procedures takes no arguments"},
      {"browse extra", "browse takes no arguments"},
      {"import a.clw", "import needs --into TARGET and at least one SOURCE"},
      {"--display=paper labels list", "unknown display \"paper\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = zlsm(c.args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(files(), before);
  }
  // With bad words or not, --help before "--" shows the usage.
  const Result help = zlsm("import --bogus --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage:"), std::string::npos) << help.out;
}

// A TARGET in a folder that does not exist: the message names the folder
// (the file missing is no fault: a job creates it), and nothing is made.
TEST_F(ZlsmCommandLine, ATargetsMissingFolderIsNamed) {
  std::ofstream(scratch.path() / "a.clw") << "  MESSAGE('Hello')\n";
  const std::string folder = (scratch.path() / "no such folder").string();
  const Result r = zlsm("import --into " + zltest::shellQuote(folder + "/orders.typ") + " a.clw");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("zlsm: " + folder + "/orders.typ: its folder " + folder + " does not exist"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("No such file or directory"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// What is not an option: the words after "--", the words after run's
// PROCEDURE, and zlsm's own options wherever they stand before "--".
TEST_F(ZlsmCommandLine, PlainWordsAndZlsmsOwnOptions) {
  const Result dashed = zlsm("copy -- -old.tlf -new.tlf");
  EXPECT_EQ(dashed.status, 2) << dashed.out;
  EXPECT_NE(dashed.out.find("zlsm: -old.tlf: no such file"), std::string::npos) << dashed.out;

  // The procedure's own words are passed on: only the missing screen stops it.
  const Result procedureWords = zlsm("run PRO:GrpTo --into x");
  EXPECT_EQ(procedureWords.status, 1) << procedureWords.out;
  EXPECT_NE(procedureWords.out.find("needs a screen"), std::string::npos) << procedureWords.out;

  // --data after the command's name is still zlsm's.
  const Result late = zlsm("labels add MYWINDOW WinTitle --data other");
  EXPECT_EQ(late.status, 0) << late.out;
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "other" / "LABELS.tps"));
  const Result list = zlsm("--data other labels list");
  EXPECT_NE(list.out.find("MYWINDOW\tadd\tWinTitle"), std::string::npos) << list.out;
  EXPECT_EQ(zlsm("labels list").out.find("MYWINDOW"), std::string::npos);
}

}  // namespace
