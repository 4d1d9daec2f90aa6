// The command-line programs started as a person starts them: from a folder
// whose name has accents and a blank, with HOME under such a name and no
// XDG_* or ZL_CONFIG_DIR, so that the per-user folders come from HOME. Each
// takes its start folder, its arguments and HOME as the OS gives them and
// converts them once: what it writes lands under the name typed, and a name
// the ANSI code page cannot hold is refused with a message, nothing written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "tests/support/names.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using zltest::PersonName;

struct Ran {
  int status = -1;
  std::string out;
};

class StartNames : public ::testing::TestWithParam<PersonName> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.ok());
    const PersonName& n = GetParam();
    start = s.path() / n.under("Départ é");
    home = s.path() / n.under("mon homé");
    fs::create_directories(start);
    fs::create_directories(home);
    fs::create_directories(s.path() / "tmp");
  }

  // `program` started in the start folder with `args`, each word as typed.
  Ran run(const std::string& program, const std::vector<std::string>& args) {
    const std::string log = (s.path() / "out.log").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0 || ::chdir(start.c_str()) != 0) ::_exit(120);
      ::setenv("HOME", home.c_str(), 1);
      ::setenv("TMPDIR", (s.path() / "tmp").c_str(), 1);
      for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "ZL_CONFIG_DIR", "ZL_FAULT", "DISPLAY",
                            "WAYLAND_DISPLAY", "ZL_DISPLAY", "QT_QPA_PLATFORM"})
        ::unsetenv(v);
      ::setenv("ZL_CODEPAGE", ("cp" + std::to_string(rt::ansiCodePage())).c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(123);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    Ran r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = zltest::ScratchFolder::read(log);
    fs::remove(log);
    return r;
  }

  // Every file under the test's folder, relative to it.
  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(s.path()))
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), s.path()).string());
    return out;
  }
  std::string rel(const fs::path& p) const { return fs::relative(p, s.path()).string(); }

  // A short prefix: the 200-character name must fit the runtime's 255.
  zltest::ScratchFolder s{"zs"};
  fs::path start, home;
};

// zlsm without --data: its data folder under HOME, the target and the
// source relative to the start folder; then zlfile shows the target named
// relative to the same folder.
TEST_P(StartNames, ZlsmAndZlfileWorkUnderTheStartFolderAndHome) {
  const PersonName& n = GetParam();
  const std::string source = n.file(".tlf", " texts"), target = n.file(".tlf", " t");
  {
    std::ofstream o(start / source, std::ios::binary);
    o << "String=Hello\nText=&Open it\n";
    ASSERT_TRUE(o.flush());
  }
  const fs::path data = home / ".local" / "share" / "zl" / "zlsm";
  // A word beginning with '-' comes after "--", as zlsm's usage says.
  std::vector<std::string> args{"import-tlf", "--into", target};
  if (source[0] == '-') args.push_back("--");
  args.push_back(source);
  const Ran r = run(ZLSM_BIN, args);
  const std::string dumped = (target[0] == '-' ? "./" : "") + target;
  const Ran d = run(ZLFILE_BIN, {"dump", dumped});
  if (!n.heldByCodePage) {
    // The data folder is refused first: nothing made under any name.
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the ANSI code page cannot hold"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(home / ".local"));
    EXPECT_EQ(files(), (std::set<std::string>{rel(start / source)}));
    EXPECT_NE(d.status, 0) << d.out;
    EXPECT_NE(d.out.find("the ANSI code page cannot hold"), std::string::npos) << d.out;
    return;
  }
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::is_regular_file(start / target));
  EXPECT_TRUE(fs::is_directory(data));
  // Nothing outside the start folder and the data folder.
  for (const std::string& f : files())
    EXPECT_TRUE(f.rfind(rel(start) + "/", 0) == 0 || f.rfind(rel(data) + "/", 0) == 0) << "written elsewhere: " << f;
  EXPECT_EQ(d.status, 0) << d.out;
  EXPECT_NE(d.out.find("\nHello\t\t\t\tString\n"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("\nOpen it\tO\t\t\tText\n"), std::string::npos) << d.out;
}

// vqcl finds the IDE through VQCL55.ini in its configuration folder under
// HOME and adds the include line to the file named relative to the start
// folder.
TEST_P(StartNames, VqclIncludesIntoTheFileNamedFromTheStartFolder) {
  const PersonName& n = GetParam();
  const fs::path cfg = home / ".config" / "zl";
  fs::create_directories(cfg);
  {
    std::ofstream o(cfg / "VQCL55.ini", std::ios::binary);
    o << "[Clarion]\r\nroot=/nonexistent/ide/\r\nExeName=/bin/true\r\n";
    ASSERT_TRUE(o.flush());
  }
  const std::string file = n.file(".tpl", " app");
  {
    std::ofstream o(start / file, std::ios::binary);
    o << "#TEMPLATE(App)\r\n";
    ASSERT_TRUE(o.flush());
  }
  const std::string typed = (file[0] == '-' ? "./" : "") + file;
  const Ran r = run(VQCL_BIN, {"INCLUDE", typed, "extra.tpw"});
  const std::string after = zltest::ScratchFolder::read((start / file).string());
  if (!n.heldByCodePage) {
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the ANSI code page cannot hold"), std::string::npos) << r.out;
    EXPECT_EQ(after, "#TEMPLATE(App)\r\n");
    return;
  }
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(after, "#TEMPLATE(App)\r\n\r\n#INCLUDE('extra.tpw')\r\n");
  for (const std::string& f : files())
    EXPECT_TRUE(f == rel(start / file) || f.rfind(rel(cfg) + "/", 0) == 0) << "written elsewhere: " << f;
}

INSTANTIATE_TEST_SUITE_P(Names, StartNames, ::testing::ValuesIn(zltest::personNames()), zltest::PersonNameLabel());

}  // namespace
