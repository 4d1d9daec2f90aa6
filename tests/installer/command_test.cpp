// vqcl's commands, run through the built program with its own configuration
// folder (WIN.INI, VQCL55.ini), runtime folder and working folder.
#include <gtest/gtest.h>

#include <poll.h>

#include <cstdio>
#include <memory>

#include "installer/cmdline.h"
#include "installer/console.h"
#include "installer/ddeclient.h"
#include "platform/core/clock.h"
#include "platform/ui/display.h"
#include "platform/ui/thread.h"
#include "tests/installer/fake_ide.h"
#include "tests/support/wrongkinds.h"

namespace {

using vqtest::slurp;
using vqtest::spit;
namespace fs = std::filesystem;

class Vqcl : public ::testing::Test {
 protected:
  vqtest::TempDir tmp;
  fs::path cfg = tmp / "cfg", run = tmp / "run", work = tmp / "work", ide = tmp / "ide";
  fs::path ideIni = ide / "Bin" / "C55ee.ini";

  void SetUp() override {
    fs::create_directories(cfg);
    fs::create_directories(work);
    fs::create_directories(ide / "Bin");
  }
  // The IDE as the installer settings file describes it.
  void configure(const std::string& exe = "/bin/true") {
    spit(cfg / "VQCL55.ini", "[Clarion]\r\nroot=" + ide.string() + "/\r\nExeName=" + exe + "\r\n");
  }
  vqtest::RunResult vqcl(const std::vector<std::string>& args) { return vqtest::runVqcl(work, cfg, run, args); }
  std::string ini() { return slurp(ideIni); }
  // A REG of vq.tpl (AutoPick=ask before it) against a stand-in IDE program
  // that only reports that it was started and never answers; returns once
  // vqcl waits for the IDE's answer.
  vqtest::Running regWaitingForTheIde() {
    fs::path pipe = tmp / "started";
    EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    spit(tmp / "ide.sh", "#!/bin/sh\necho up > '" + pipe.string() + "'\n");
    fs::permissions(tmp / "ide.sh", fs::perms::owner_all);
    configure((tmp / "ide.sh").string());
    spit(ideIni, "[Environment]\nAutoPick=ask\n");
    spit(work / "vq.tpl", "#TEMPLATE\n");
    auto running = vqtest::startVqcl(work, cfg, run, {"REG", "vq.tpl"});
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 10000), 1);
    ::close(fd);
    return running;
  }
};

TEST_F(Vqcl, WithoutTheIdeOnlyHelpAndAboutWork) {
  auto r = vqcl({"USERMENU", "App", "Menu", "app"});
  EXPECT_EQ(r.status, 2);  // not done: no IDE to work with
  EXPECT_EQ(r.err,
            "Entry Not Found\nThe VQ Command Line program looks for Clarion information in the WIN.INI file.  "
            "Required information was not found.\n");
  EXPECT_FALSE(fs::exists(ideIni));

  // INCLUDE only edits the file it names, but it too needs the IDE found
  // first, with its parameters or without.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"INCLUDE", "my.tpl", "x.tpw"}, std::vector<std::string>{"INCLUDE"}}) {
    r = vqcl(words);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("Entry Not Found\n", 0), 0u) << r.err;
  }

  // CMD, and --help as every program of the set has it, show the help text.
  for (const char* word : {"cmd", "--help"}) {
    SCOPED_TRACE(word);
    r = vqcl({word});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "ZORozeded\nCommand Line Parameters are:\n\n     REG TemplateToRegister\n     USERMENU AppRef "
              "Menu+Display-Menu+Display CommandLine [Parm1+Parm2+Parm3] \n        + becomes a space and- becomes a "
              "\"/\" \n     INCLUDE File FileToInclude\n     LIBSRC Path [Run] (Any third parameter will run CW)\n");
  }

  r = vqcl({"REGISTER"});  // not a command word: the about text
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("     Register a template using DDE\n"), std::string::npos);
  EXPECT_EQ(r.out.rfind("ZORozeded\n", 0), 0u);
}

TEST_F(Vqcl, WithoutParametersTheVersionWindowNeedsAScreen) {
  auto r = vqcl({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vqcl: the version log window needs a screen, and there is none here.\n");
  EXPECT_FALSE(fs::exists(work / "Version.vqi"));
  EXPECT_FALSE(fs::exists(work / "VQCL55.ini"));  // nothing written before it knew
}

// A blank command is no command: with a screen the version log window
// opens (here on an offscreen screen that takes its picture and ends the
// program), instead of a claim that there is no screen.
TEST_F(Vqcl, ABlankCommandOpensTheVersionWindowOnAScreen) {
  const fs::path shot = tmp / "shot.png";
  auto r = vqtest::waitVqcl(vqtest::startVqcl(
      work, cfg, run, {""}, -1,
      {"ZL_DISPLAY=screen", "QT_QPA_PLATFORM=offscreen", "ZL_SCREENSHOT=" + shot.string(), "ZL_SCREENSHOT_AFTER=200"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("needs a screen"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(shot));
}

// The IDE's program path as its settings hold it, blanks and all, with or
// without arguments after it: the program is found and started, never cut
// at the first blank.
TEST_F(Vqcl, TheIdesProgramIsStartedWhateverBlanksItsPathHolds) {
  fs::path pipe = tmp / "started";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  const fs::path program = tmp / "IDE Tools" / "Bin" / "start.sh";
  fs::create_directories(program.parent_path());
  spit(program, "#!/bin/sh\necho \"started $*\" > '" + pipe.string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  const struct {
    std::string exeName;
    std::string said;  // what the program wrote
  } cases[] = {
      {program.string(), "started \n"},
      {program.string() + " -n two", "started -n two\n"},
      {"\"" + program.string() + "\" -n", "started -n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exeName);
    configure(c.exeName);
    auto r = vqcl({"LIBSRC", "C:\\Lib", "run"});
    EXPECT_EQ(r.status, 0) << r.err;
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), c.said);
  }
  ::close(fd);
}

TEST_F(Vqcl, FindsTheIdeThroughItsSettingsThenBothWinIniSections) {
  struct Case {
    std::string vqcl55, winIni, expectIni;
  };
  const std::string root = ide.string();
  const std::vector<Case> cases = {
      // the installer's own settings come first
      {"[Clarion]\nroot=" + root + "/\nExeName=x\n", "[Clarion 5.5  Enterprise Edition]\nroot=/nowhere/\nexename=y\n",
       ideIni.string()},
      // then the Enterprise section of WIN.INI, then the plain one
      {"", "[Clarion 5.5  Enterprise Edition]\nroot=" + root + "/\nexename=y\n[Clarion 5.5]\nroot=/nowhere/\n",
       ideIni.string()},
      {"", "[Clarion 5.5]\nroot=" + root + "/\nexename=y\n", ideIni.string()},
      // a root without its closing separator still names Bin/C55ee.ini inside it
      {"[Clarion]\nroot=" + root + "\nExeName=x\n", "", ideIni.string()},
      // an INI file named in the settings
      {"[Clarion]\nroot=" + root + "\nExeName=x\nIniFile=" + (ide / "other.ini").string() + "\n", "",
       (ide / "other.ini").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vqcl55 + c.winIni);
    fs::remove(cfg / "VQCL55.ini");
    fs::remove(cfg / "WIN.INI");
    fs::remove(ideIni);
    fs::remove(ide / "other.ini");
    if (!c.vqcl55.empty()) spit(cfg / "VQCL55.ini", c.vqcl55);
    if (!c.winIni.empty()) spit(cfg / "WIN.INI", c.winIni);
    auto r = vqcl({"LIBSRC", "/lib"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(c.expectIni).find("Libsrc=/lib\r\n"), std::string::npos);
  }
  // a root without a program is not enough
  fs::remove(cfg / "VQCL55.ini");
  spit(cfg / "WIN.INI", "[Clarion 5.5]\nroot=" + root + "/\n");
  auto r = vqcl({"LIBSRC", "/lib"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Entry Not Found"), std::string::npos);
}

TEST_F(Vqcl, UserMenuAddsTheEntryAndItsApplication) {
  configure();
  auto r = vqcl({"usermenu", "MyApp", "&Tools+Menu-Item", "/opt/my app/run", "-x+-y"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ini(),
            "[User Menus]\r\n1=&Tools Menu/Item|MyApp\r\n\r\n[User Applications]\r\nMyApp=/opt/my app/run -x -y\r\n");

  // the same entry in other letter case: nothing at all is written
  std::string six = "[User Menus]\n";
  for (int n = 1; n <= 6; ++n) six += std::to_string(n) + "=Other" + std::to_string(n) + "|X\n";
  spit(ideIni, six + "7=&TOOLS MENU/ITEM|myapp\n");
  r = vqcl({"USERMENU", "MyApp", "&Tools+Menu-Item", "/new/run"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ini(), six + "7=&TOOLS MENU/ITEM|myapp\n");

  // a new entry takes the first free key
  r = vqcl({"USERMENU", "Second", "Two", "/bin/two"});
  EXPECT_EQ(ini(), six + "7=&TOOLS MENU/ITEM|myapp\n8=Two|Second\n\n[User Applications]\nSecond=/bin/two\n");
}

TEST_F(Vqcl, UserMenuWithAllKeysTakenWritesOnlyTheApplication) {
  configure();
  std::string full = "[User Menus]\n";
  for (int n = 1; n <= 100; ++n) full += std::to_string(n) + "=M" + std::to_string(n) + "|A\n";
  spit(ideIni, full);
  auto r = vqcl({"USERMENU", "App", "Menu", "/bin/app"});
  // Said, and a failure: the menu entry asked for is not there.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("keys 1 to 100 are taken"), std::string::npos) << r.err;
  EXPECT_EQ(ini(), full + "\n[User Applications]\nApp=/bin/app\n");
}

TEST_F(Vqcl, UserMenuRefusesMissingOrUnsafeParameters) {
  configure();
  auto r = vqcl({"USERMENU", "App", "A+b-c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Incorrect Command Line\nCommand line paramters are: AppRef MenuDisplay CommandLine [Parm].  Found "
            "were: \n   AppRef: App\n   MenuDisplay: A+b-c\n   CommandLine: \n   Parm: \n");
  // a line break would start another entry; an '=' in the key would change it
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"USERMENU", "App", "Menu", "/bin/x\n[Paths]\nLibsrc=evil"},
        std::vector<std::string>{"USERMENU", "A=B", "Menu", "/bin/x"},
        std::vector<std::string>{"USERMENU", "[App", "Menu", "/bin/x"}}) {
    r = vqcl(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Incorrect Command Line"), std::string::npos);
  }
  // a command line too long to keep whole is refused rather than cut
  r = vqcl({"USERMENU", "App", "Menu", "/opt/" + std::string(250, 'x')});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "VQ Install Error\nThe command line is longer than 254 characters.\n");
  EXPECT_FALSE(fs::exists(ideIni));
}

TEST_F(Vqcl, IncludeAppendsTheLineOnce) {
  configure();
  struct Case {
    std::string before, after;
  };
  const std::vector<Case> cases = {
      {"", "#INCLUDE('vq.tpw')\r\n"},
      {"#TEMPLATE(x)\n", "#TEMPLATE(x)\n\n#INCLUDE('vq.tpw')\n"},
      {"#TEMPLATE(x)\r\n  \r\n", "#TEMPLATE(x)\r\n  \r\n#INCLUDE('vq.tpw')\r\n"},
      {"#TEMPLATE(x)", "#TEMPLATE(x)\r\n\r\n#INCLUDE('vq.tpw')\r\n"},
      // already there (anywhere in a line): unchanged
      {"a\n  #INCLUDE('vq.tpw') ! kept\nb\n", "a\n  #INCLUDE('vq.tpw') ! kept\nb\n"},
      // the search is case-sensitive
      {"#include('vq.tpw')\n", "#include('vq.tpw')\n\n#INCLUDE('vq.tpw')\n"},
      // found in a line far longer than a record
      {std::string(400, ' ') + "#INCLUDE('vq.tpw')\n", std::string(400, ' ') + "#INCLUDE('vq.tpw')\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    spit(work / "t.tpl", c.before);
    auto r = vqcl({"INCLUDE", "t.tpl", "vq.tpw"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(slurp(work / "t.tpl"), c.after);
  }
  // a missing file is not created, a folder or a FIFO is no file (and the
  // FIFO never holds the command), and each says so; a quote in the name is
  // refused
  fs::create_directories(work / "dir.tpl");
  ASSERT_EQ(::mkfifo((work / "fifo.tpl").c_str(), 0666), 0);
  const struct {
    std::vector<std::string> args;
    int status;  // 2: the file could not be used; 1: bad usage
    std::string err;
  } failures[] = {
      {{"INCLUDE", "none.tpl", "vq.tpw"},
       2,
       "VQ Install Error\nThe include line could not be added to none.tpl: no such file\n"},
      {{"INCLUDE", "dir.tpl", "vq.tpw"},
       2,
       "VQ Install Error\nThe include line could not be added to dir.tpl: it is a folder\n"},
      {{"INCLUDE", "fifo.tpl", "vq.tpw"},
       2,
       "VQ Install Error\nThe include line could not be added to fifo.tpl: it is a FIFO (a named pipe)\n"},
      {{"INCLUDE", "t.tpl"},
       1,
       "VQ Install Error\nCommand line must include the file and the file to include as the second and third "
       "parameters.\n"},
  };
  for (const auto& f : failures) {
    auto r = vqcl(f.args);
    EXPECT_EQ(r.status, f.status);
    EXPECT_EQ(r.err, f.err);
  }
  auto r = vqcl({"INCLUDE", "none.tpl", "vq.tpw"});
  EXPECT_FALSE(fs::exists(work / "none.tpl"));
  spit(work / "t.tpl", "x\n");
  r = vqcl({"INCLUDE", "t.tpl", "a')\n#EXTRA('b"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(slurp(work / "t.tpl"), "x\n");
  // Another user's link in a shared folder, to a file of ours: never
  // appended through.
  if (::geteuid() == 0) {
    const zltest::WrongKindPlace place(work / "place");
    ASSERT_TRUE(zltest::planted(zltest::WrongKind::TheirLink, place.shared / "l.tpl", place.precious, place.missing));
    r = vqcl({"INCLUDE", (place.shared / "l.tpl").string(), "vq.tpw"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is another user's, in a folder other users may write"), std::string::npos) << r.err;
    EXPECT_TRUE(place.untouched());
  }
}

TEST_F(Vqcl, QuotedParametersAndEmptyQuotes) {
  configure();
  fs::create_directories(work / "my templates");
  spit(work / "my templates" / "t.tpl", "x\n");
  // a parameter with a blank is one token; an empty one is dropped, so the
  // next parameter moves up
  auto r = vqcl({"INCLUDE", "", "my templates/t.tpl", "vq.tpw"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(slurp(work / "my templates" / "t.tpl"), "x\n\n#INCLUDE('vq.tpw')\n");
}

// A double quote in a parameter would split it into other words on the way
// through the command tail (another file written, the IDE started): refused.
TEST_F(Vqcl, AParameterWithADoubleQuoteIsRefused) {
  configure();
  spit(work / "t.tpl", "x\n");
  spit(work / "b c", "y\n");
  const std::vector<std::vector<std::string>> cases = {
      {"INCLUDE", "t.tpl\" \"b c", "vq.tpw"},
      {"INCLUDE", "b c\"", "vq.tpw"},
      {"LIBSRC", "x\" run \"y"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    auto r = vqcl(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("may not contain a double quote"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(work / "t.tpl"), "x\n");
    EXPECT_EQ(slurp(work / "b c"), "y\n");
    EXPECT_FALSE(fs::exists(ideIni));
  }
}

// The folder is stored as given: upper-cased (as on Windows) it would name a
// folder that does not exist here.
TEST_F(Vqcl, LibSrcStoresTheFolderAsGivenAndStartsTheIdeOnlyWhenAsked) {
  // The stand-in IDE reports its arguments through a pipe that the test holds
  // open, so the test waits for it without sleeping.
  fs::path pipe = tmp / "started";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  spit(tmp / "ide.sh", "#!/bin/sh\necho \"$@\" > '" + pipe.string() + "'\n");
  fs::permissions(tmp / "ide.sh", fs::perms::owner_all);
  configure((tmp / "ide.sh").string() + " -open \"two words\"");
  auto r = vqcl({"LIBSRC", "C:\\Lib\\Abc"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "PUTINI PATH: C:\\Lib\\Abc File: " + ide.string() + "/Bin/C55ee.ini\n");
  EXPECT_EQ(ini(), "[Paths]\r\nLibsrc=C:\\Lib\\Abc\r\n");

  const fs::path folder = tmp / "Lib Src" / "ABC-abc";
  fs::create_directories(folder);
  r = vqcl({"LIBSRC", folder.string(), "run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ini(), "[Paths]\r\nLibsrc=" + folder.string() + "\r\n");
  EXPECT_TRUE(fs::is_directory(folder));  // the folder written is one that exists
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  char buf[256];
  ssize_t n = ::read(fd, buf, sizeof buf);
  // started once (not by the first command), with its arguments and no shell
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "-open two words\n");
  ::close(fd);

  r = vqcl({"LIBSRC"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Set ABC Library Directory\nFile parameter missing from command line\n");
}

// The stop box before LIBSRC writes, answered on the terminal vqcl runs
// at: Abort ends the run as a failure that says nothing was written, and
// the IDE's settings stay as they were; Ignore goes on and writes. Only i,
// I or Enter alone ignore; the end of the input (Ctrl-D) aborts, and any
// other answer is asked again.
TEST_F(Vqcl, LibSrcAbortedAtTheStopBoxFailsAndSaysNothingWasWritten) {
  configure();
  struct Case {
    std::string answer;
    int status;
    bool written;
    int asked;
  };
  for (const Case& c : {Case{"a\n", 2, false, 1}, Case{"A\n", 2, false, 1}, Case{"i\n", 0, true, 1},
                        Case{"I\n", 0, true, 1}, Case{"\n", 0, true, 1}, Case{"\x04", 2, false, 1},
                        Case{"x\n\x04", 2, false, 2}, Case{"x\ni\n", 0, true, 2}, Case{"ignore\na\n", 2, false, 2}}) {
    SCOPED_TRACE(c.answer);
    fs::remove(ideIni);
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int line = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(line, 0);
    // Typed ahead: the terminal keeps it until vqcl reads its answer.
    ASSERT_EQ(::write(terminal, c.answer.data(), c.answer.size()), static_cast<ssize_t>(c.answer.size()));
    auto r = vqtest::waitVqcl(vqtest::startVqcl(work, cfg, run, {"LIBSRC", "/lib"}, line));
    ::close(line);
    ::close(terminal);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind("PUTINI PATH: /lib File: " + ideIni.string() + "\nAbort or Ignore? [a/I] ", 0), 0u) << r.err;
    std::size_t asked = 0;
    for (std::size_t at = 0; (at = r.err.find("Abort or Ignore? [a/I] ", at)) != std::string::npos; ++at) ++asked;
    EXPECT_EQ(asked, static_cast<std::size_t>(c.asked)) << r.err;
    if (c.written) {
      EXPECT_EQ(ini(), "[Paths]\r\nLibsrc=/lib\r\n");
    } else {
      EXPECT_NE(r.err.find("Aborted: nothing was written"), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(ideIni));
    }
  }
}

TEST_F(Vqcl, RegRegistersTheTemplateInTheRunningIde) {
  configure("/nonexistent/clarion");
  spit(ideIni, "[Environment]\r\nAutoPick=ask\r\n");
  spit(work / "vq.tpl", "#TEMPLATE\n");
  vqtest::FakeIde peer(run, "dde-clarionwin");
  ASSERT_TRUE(peer.listening());
  std::string autoPickDuringRegistration;
  peer.onExecute = [&](const std::string&) { autoPickDuringRegistration = slurp(ideIni); };
  auto r = vqcl({"REG", "vq.tpl   "});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(peer.commands(), std::vector<std::string>{"[RegisterTemplateChain(vq.tpl,0)]"});
  EXPECT_EQ(peer.topics(), std::vector<std::string>{""});
  // off meanwhile, with the value to put back beside it (for a run killed now)
  const std::string head = "[Environment]\r\nAutoPick=off\r\nAutoPickBeforeVqcl=";  // then its process id
  EXPECT_EQ(autoPickDuringRegistration.substr(0, head.size()), head);
  EXPECT_EQ(autoPickDuringRegistration.substr(autoPickDuringRegistration.size() - 6), " ask\r\n");
  EXPECT_EQ(ini(), "[Environment]\r\nAutoPick=ask\r\n");
  // the IDE answered at once: no start of its program
  std::string log = slurp(work / "VQDE.LOG");
  EXPECT_EQ(log, "[Connect]\r\nApp=ClarionWin\r\nBefore Open Channel=ClarionWin\r\nRun Error=1\r\n");
}

TEST_F(Vqcl, RegStartsTheIdeWhenNobodyAnswers) {
  fs::path marker = tmp / "started";
  spit(tmp / "ide.sh", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
  fs::permissions(tmp / "ide.sh", fs::perms::owner_all);
  configure((tmp / "ide.sh").string());
  spit(work / "vq.tpl", "#TEMPLATE\n");
  vqtest::FakeIde peer(run, "dde-clarionwin");
  peer.answering = [&] { return fs::exists(marker); };  // the IDE answers once its program runs
  auto r = vqcl({"REG", "vq.tpl"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(peer.commands(), std::vector<std::string>{"[RegisterTemplateChain(vq.tpl,0)]"});
  // At the end of a successful connect "Run Error" holds the channel number,
  // which depends on how many attempts the start of the IDE's program took.
  std::string log = slurp(work / "VQDE.LOG");
  std::string head =
      "[Connect]\r\nApp=ClarionWin\r\nBefore Open Channel=ClarionWin\r\nBefore Run=ClarionWin\r\n"
      "Run Error=";
  ASSERT_EQ(log.substr(0, head.size()), head);
  std::string channel = log.substr(head.size());
  ASSERT_GE(channel.size(), 3u);
  EXPECT_EQ(channel.substr(channel.size() - 2), "\r\n");
  EXPECT_GT(std::stol(channel), 0) << channel;
  // AutoPick had no value: the default is put back
  EXPECT_EQ(ini(), "[Environment]\r\nAutoPick=on\r\n");
}

TEST_F(Vqcl, RegInterruptedWhileWaitingForTheIdePutsAutoPickBack) {
  auto running = regWaitingForTheIde();
  ASSERT_FALSE(HasFailure());
  ::kill(running.pid, SIGTERM);
  auto r = vqtest::waitVqcl(running);
  EXPECT_EQ(r.status, 128 + SIGTERM);
  EXPECT_EQ(ini(), "[Environment]\nAutoPick=ask\n");
}

// REG with nobody serving the IDE's DDE service: after its 30 seconds the
// command fails and says why on standard error (it used to end with 2 and
// not a word), and AutoPick is back. The command runs in this process, as
// the program runs it, so that the 30 seconds pass on a fake clock.
TEST_F(Vqcl, RegWithNoIdeAnsweringSaysWhy) {
  struct Case {
    std::string exe, why;
  };
  const Case cases[] = {
      {"/bin/true", ""},  // started, but it serves nothing
      {"/nonexistent/clarion", "|Its program could not be started: /nonexistent/clarion: File Not Found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    configure(c.exe);
    spit(ideIni, "[Environment]\r\nAutoPick=ask\r\n");
    spit(work / "vq.tpl", "#TEMPLATE\n");
    tmp.setEnv("ZL_CONFIG_DIR", cfg.c_str());
    tmp.setEnv("ZL_RUNTIME_DIR", run.c_str());
    tmp.enter("work");
    auto clock = std::make_shared<rt::FakeClock>();
    rt::setClock(clock);
    vq::setConnectPause([&](long ms) { clock->advanceMs(ms); });
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    rt::setDisplay(std::make_shared<vq::ConsoleDisplay>(out, err, nullptr));
    int status = -1;
    rt::runProgram([&] { status = vq::InstallMain({"REG", "vq.tpl"}); });
    rt::setDisplay(nullptr);
    vq::setConnectPause(nullptr);
    rt::setClock(nullptr);
    std::string said(4096, '\0');
    std::rewind(err);
    said.resize(std::fread(said.data(), 1, said.size(), err));
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(said,
              "Register Error\nThe template vq.tpl was not registered: the IDE did not answer on its DDE service "
              "ClarionWin within 30 seconds.\n" +
                  (c.why.empty() ? std::string() : c.why.substr(1) + "\n") +
                  "VQDE.LOG shows how far the connection got.\n");
    EXPECT_EQ(ini(), "[Environment]\r\nAutoPick=ask\r\n");
  }
}

TEST_F(Vqcl, RegRefusesMissingAndUnsendableTemplates) {
  configure();
  struct Case {
    std::vector<std::string> args;
    int status;  // 2: the template could not be used; 1: bad usage
    std::string err;
  };
  spit(work / "a,b).tpl", "x");
  fs::create_directories(work / "dir.tpl");
  const std::vector<Case> cases = {
      {{"REG"}, 1, "VQ Install Error\nCommand line must include a template name as the second parameter.\n"},
      {{"REG", "missing.tpl"}, 2, "Register Error\nTemplate file does not exist.\n"},
      {{"REG", "dir.tpl"}, 2, "Register Error\nThe template is a folder, not a file: dir.tpl\n"},
      {{"REG", "a,b).tpl"},
       1,
       "Register Error\nThe template name must not hold brackets, parentheses, commas, quotes or control "
       "characters.\n"},
  };
  for (const Case& c : cases) {
    auto r = vqcl(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_FALSE(fs::exists(ideIni));
  EXPECT_FALSE(fs::exists(work / "VQDE.LOG"));
}

// A REG killed for good (kill -9) while AutoPick is off: the next run that
// finds the IDE puts the value back, and a REG after it keeps that value,
// not the "off" the killed run left.
TEST_F(Vqcl, RegKilledForGoodHasAutoPickPutBackByTheNextRun) {
  auto running = regWaitingForTheIde();
  ASSERT_FALSE(HasFailure());
  ::kill(running.pid, SIGKILL);
  auto killed = vqtest::waitVqcl(running);
  EXPECT_EQ(killed.status, 128 + SIGKILL);
  ASSERT_NE(ini().find("AutoPick=off"), std::string::npos) << ini();

  // Any command that finds the IDE puts it back.
  auto r = vqcl({"USERMENU", "App", "Menu", "app"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("AutoPick setting, left off by a REG that was stopped, is ask again"), std::string::npos)
      << r.err;
  EXPECT_NE(ini().find("AutoPick=ask"), std::string::npos) << ini();
  EXPECT_EQ(ini().find("vqcl"), std::string::npos) << ini();

  // Killed again; this time the next command is a REG, which sees "ask" kept.
  ASSERT_EQ(::unlink((tmp / "started").c_str()), 0);
  running = regWaitingForTheIde();
  ASSERT_FALSE(HasFailure());
  ::kill(running.pid, SIGKILL);
  vqtest::waitVqcl(running);
  configure("/nonexistent/clarion");
  vqtest::FakeIde peer(run, "dde-clarionwin");
  ASSERT_TRUE(peer.listening());
  std::string duringRegistration;
  peer.onExecute = [&](const std::string&) { duringRegistration = ini(); };
  r = vqcl({"REG", "vq.tpl"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(duringRegistration.find("AutoPick=off"), std::string::npos) << duringRegistration;
  EXPECT_EQ(ini(), "[Environment]\nAutoPick=ask\n");
}

// Parameters are words of the ANSI code page; one with a character it cannot
// hold (an Omega) would have become "T?.tpl": another file. Refused.
TEST_F(Vqcl, AParameterTheCodePageCannotHoldIsRefused) {
  configure();
  spit(work / "T?.tpl", "x\n");
  auto r = vqcl({"INCLUDE", "T\xCE\xA9.tpl", "vq.tpw"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ANSI code page cannot hold"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(work / "T?.tpl"), "x\n");
  EXPECT_FALSE(fs::exists(work / "T\xCE\xA9.tpl"));
  // one it holds (an e with dots) is the file of that name
  spit(work / "T\xC3\xABst.tpl", "x\n");
  r = vqcl({"INCLUDE", "T\xC3\xABst.tpl", "vq.tpw"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(work / "T\xC3\xABst.tpl"), "x\n\n#INCLUDE('vq.tpw')\n");
}

}  // namespace
