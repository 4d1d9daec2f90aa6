// How vqcl splits its command tail into tokens, how a command to start a
// program is split into words, and which programs it will start.
#include <gtest/gtest.h>

#include "installer/cmdline.h"
#include "platform/core/errors.h"
#include "platform/os/spawn.h"
#include "tests/installer/fake_ide.h"

namespace {

std::vector<std::string> tokens(const std::string& tail) {
  vq::CMDLINECT c;
  c.TokenizeCommand(tail);
  std::vector<std::string> out;
  for (long n = 1; n <= c.TOKENS; ++n) out.push_back(c.GetToken(static_cast<unsigned char>(n)));
  EXPECT_EQ(c.GetToken(static_cast<unsigned char>(c.TOKENS + 1)), "");
  return out;
}

using Words = std::vector<std::string>;

TEST(Tokens, CommandTailTable) {
  struct Case {
    std::string tail;
    Words expected;
  };
  const std::vector<Case> cases = {
      {"REG  vq.tpl   ", {"REG", "vq.tpl"}},
      {"INCLUDE \"C:\\My Templates\\a.tpl\" b", {"INCLUDE", "C:\\My Templates\\a.tpl", "b"}},
      {"USERMENU \"\" App", {"USERMENU", "App"}},         // an empty pair of quotes is no token
      {"a\"b c\" d", {"a\"b c", "d"}},                    // a quote does not end an open token
      {"x \"unbalanced rest", {"x", "unbalanced rest"}},  // the end closes the open token
      {"\"  lead\"", {"lead"}},                           // blanks in quotes open no token
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens(c.tail), c.expected) << c.tail;
}

TEST(Tokens, WordsOfTheProgramBecomeOneTailAgain) {
  const std::vector<Words> cases = {{"REG", "a b.tpl"}, {"USERMENU", "", "App", "Menu"}, {"INCLUDE", "x", "y"}};
  for (const Words& words : cases) {
    Words expected;
    for (const auto& w : words)
      if (!w.empty()) expected.push_back(w);
    EXPECT_EQ(tokens(vq::commandTail(words)), expected);
  }
}

TEST(Spawn, CommandWordsTable) {
  struct Case {
    std::string command;
    Words expected;
  };
  const std::vector<Case> cases = {
      {"  /opt/ide/bin/ide  -a  b ", {"/opt/ide/bin/ide", "-a", "b"}},
      {"\"C:\\Program Files\\C55\\c55ee.exe\" /x", {"C:\\Program Files\\C55\\c55ee.exe", "/x"}},
      {"ide \"\" x", {"ide", "", "x"}},
      {"ide a;rm -rf $HOME", {"ide", "a;rm", "-rf", "$HOME"}},  // no shell: these are plain words
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::splitCommandLine(c.command), c.expected) << c.command;
}

TEST(Spawn, StartsOnlyAnExistingExecutableFile) {
  vqtest::TempDir tmp;
  vqtest::spit(tmp / "plain.txt", "x");
  struct Case {
    std::string command;
    int error;
  };
  const std::vector<Case> cases = {
      {"", rt::FileNotFoundErr},
      {(tmp / "missing").string(), rt::FileNotFoundErr},
      {tmp.path().string(), rt::FileNotFoundErr},  // a folder
      {(tmp / "plain.txt").string(), rt::AccessDeniedErr},
      {"no-such-program-anywhere-on-path", rt::FileNotFoundErr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::run(c.command), rt::RunNotStarted) << c.command;
    EXPECT_EQ(rt::errorCode(), c.error) << c.command;
  }
  pid_t pid = 0;
  ASSERT_EQ(rt::run("true extra words", &pid), 0);  // found on PATH
  EXPECT_EQ(rt::errorCode(), 0);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
