// The host program zlsm run as a user runs it: importing the sample sources
// into a language file and a string file, hot keys and pictures, sources that
// cannot be read, a target that is not a language file, the labels commands
// and their effect on the next import, and bad usage.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "platform/core/text.h"
#include "strman/data/files.h"
#include "tests/strman/records.h"
#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace {

using Result = zltest::CommandResult;  // out: its standard output and errors

Result zlsm(const std::string& args) { return zltest::runCommand(zltest::shellQuote(ZLSM_BIN) + " " + args + " 2>&1"); }

using zlsmtest::Entry;
using zlsmtest::langEntries;

class ZlsmHost : public ::testing::Test {
 protected:
  std::string data() const { return "--data " + zltest::shellQuote(scratch.file("data")); }
  std::string examples(const std::string& f) const {
    return zltest::shellQuote(std::string(ZL_EXAMPLES) + "/orders/" + f);
  }
  zltest::WorkFolder scratch;
};

TEST_F(ZlsmHost, ImportsTheSampleSources) {
  const Result r = zlsm(data() + " import --into orders.tlf " + examples("ORDERS.clw") + " " +
                        examples("CUSTOMER.clw") + " " + examples("INVOICE.clw") + " " + examples("ORDERS.EQU"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("ORDERS.clw: 62 lines read, 37 entries added"), std::string::npos) << r.out;
  const auto got = langEntries(scratch.file("orders.tlf"));  // relative to where zlsm started
  EXPECT_TRUE(got.count({"Order Entry", "", "WinTitle"}));
  EXPECT_TRUE(got.count({"&File", "", "Menu"}));
  EXPECT_TRUE(got.count({"Customer Name", "", "LBoxFmt"}));
  EXPECT_FALSE(got.count({"@n10.2", "", "Picture"}));
  // The data folder holds the string manager's files and the trace files.
  EXPECT_TRUE(std::filesystem::exists(scratch.file("data/LABELS.tps")));
  EXPECT_TRUE(std::filesystem::exists(scratch.file("data/VQSM.LOG")));

  // Again: every entry is there already.
  const Result again = zlsm(data() + " import --into orders.tlf " + examples("ORDERS.clw"));
  EXPECT_NE(again.out.find("62 lines read, 0 entries added"), std::string::npos) << again.out;
}

TEST_F(ZlsmHost, HotKeysPicturesAndStrings) {
  ASSERT_EQ(zlsm(data() + " import --hot-keys --pictures --into hk.tlf " + examples("ORDERS.clw")).status, 0);
  const auto got = langEntries(scratch.file("hk.tlf"));
  EXPECT_TRUE(got.count({"File", "F", "Menu"}));
  const Result s = zlsm(data() + " import --strings --into orders.str " + examples("ORDERS.clw"));
  ASSERT_EQ(s.status, 0) << s.out;
  EXPECT_TRUE(std::filesystem::exists(scratch.file("orders.str")));
  EXPECT_FALSE(std::filesystem::exists(scratch.file("data/orders.str")));
}

// A project kept in the data folder carries its own picture option (set in
// the project forms): the build collects picture entries only when it is on.
TEST_F(ZlsmHost, AStoredProjectsBuildFollowsItsPictureOption) {
  std::ofstream(scratch.file("win.clw")) << "  COMBO('@s20'),USE(x)\n  BUTTON('&OK')\n";
  std::filesystem::create_directories(scratch.file("data"));
  for (const long flags : {0x20L, 0L}) {
    SCOPED_TRACE(flags);
    std::filesystem::remove(scratch.file("data/PROJECTS.tps"));
    std::filesystem::remove(scratch.file("data/FILELIST.tps"));
    std::filesystem::remove(scratch.file("pic.tlf"));
    rt::File p(zl::projectsDecl());
    p.setName(rt::FileName(scratch.file("data/PROJECTS.tps")));
    ASSERT_TRUE(p.create() && p.open(rt::ReadWrite | rt::DenyNone));
    p.clear();
    p.setNumber("PROID", 1);
    p.setText("PROJECT", "Pics");
    p.setText("RESOURCEFILENAME", scratch.file("pic.tlf"));
    p.setNumber("FLAGS", static_cast<double>(flags));
    ASSERT_TRUE(p.add());
    p.close();
    rt::File l(zl::fileListDecl());
    l.setName(rt::FileName(scratch.file("data/FILELIST.tps")));
    ASSERT_TRUE(l.create() && l.open(rt::ReadWrite | rt::DenyNone));
    l.clear();
    l.setNumber("PROID", 1);
    l.setText("FILENAME", scratch.file("win.clw"));
    l.setNumber("SOURCEFILE", 1);
    ASSERT_TRUE(l.add());
    l.close();
    const Result r = zlsm(data() + " build Pics");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(langEntries(scratch.file("pic.tlf")).count({"@s20", "", "Picture"}), flags ? 1u : 0u);
    EXPECT_EQ(langEntries(scratch.file("pic.tlf")).count({"&OK", "", "Text"}), 1u);
  }
}

// A listing of the projects makes nothing: not the data folder, not the
// project files in an empty one; a project without a file list has none.
TEST_F(ZlsmHost, ListingTheProjectsCreatesNothing) {
  namespace fs = std::filesystem;
  const Result absent = zlsm("--data " + scratch.file("nowhere") + " projects");
  EXPECT_EQ(absent.status, 0) << absent.out;
  EXPECT_EQ(absent.out, "");
  EXPECT_FALSE(fs::exists(scratch.file("nowhere")));

  fs::create_directories(scratch.file("data"));
  const Result empty = zlsm(data() + " projects");
  EXPECT_EQ(empty.status, 0) << empty.out;
  EXPECT_EQ(empty.out, "");
  EXPECT_TRUE(fs::is_empty(scratch.file("data")));

  rt::File p(zl::projectsDecl());
  p.setName(rt::FileName(scratch.file("data/PROJECTS.tps")));
  ASSERT_TRUE(p.create() && p.open(rt::ReadWrite | rt::DenyNone));
  p.clear();
  p.setNumber("PROID", 1);
  p.setText("PROJECT", "Alone");
  p.setText("RESOURCEFILENAME", "alone.tlf");
  ASSERT_TRUE(p.add());
  p.close();
  const Result one = zlsm(data() + " projects");
  EXPECT_EQ(one.status, 0) << one.out;
  EXPECT_EQ(one.out, "Alone\talone.tlf\t0 files\n");
  EXPECT_FALSE(fs::exists(scratch.file("data/FILELIST.tps")));
}

TEST_F(ZlsmHost, SourceThatCannotBeReadIsReported) {
  const Result r = zlsm(data() + " import --into t.tlf missing.clw " + examples("ORDERS.EQU"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("cannot read missing.clw: no such file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ORDERS.EQU: 6 lines read"), std::string::npos) << r.out;  // the others still go in
  EXPECT_FALSE(std::filesystem::exists(scratch.file("missing.clw")));
  EXPECT_FALSE(std::filesystem::exists(scratch.file("data/missing.clw")));
}

TEST_F(ZlsmHost, TargetThatIsNotALanguageFileIsLeftAsItWas) {
  ASSERT_EQ(zlsm(data() + " import --strings --into s.str " + examples("ORDERS.EQU")).status, 0);
  const std::string before = zltest::ScratchFolder::read(scratch.file("s.str"));
  const Result r = zlsm(data() + " import --into s.str " + examples("ORDERS.clw"));
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("nothing imported"), std::string::npos) << r.out;
  EXPECT_TRUE(zltest::ScratchFolder::read(scratch.file("s.str")) == before);
}

TEST_F(ZlsmHost, LabelsCommandsKeepTheKeywords) {
  ASSERT_EQ(zlsm(data() + " labels add caption string").status, 0);
  ASSERT_EQ(zlsm(data() + " labels remove TIP").status, 0);
  ASSERT_EQ(zlsm(data() + " labels add TIP ToolTip").status, 0);  // replaces the removal
  ASSERT_EQ(zlsm(data() + " labels remove ICON").status, 0);
  const Result list = zlsm(data() + " labels list");
  EXPECT_EQ(list.out, "CAPTION\tadd\tString\nICON\tremove\nTIP\tadd\tToolTip\n");

  std::ofstream(scratch.file("s.clw")) << "  BUTTON('Go'),ICON('go.ico'),CAPTION('Title')\n";
  ASSERT_EQ(zlsm(data() + " import --into l.tlf s.clw").status, 0);
  EXPECT_EQ(langEntries(scratch.file("l.tlf")), (std::set<Entry>{{"Go", "", "Text"}, {"Title", "", "String"}}));

  EXPECT_EQ(zlsm(data() + " labels add X NoSuchType").status, 1);
  EXPECT_EQ(zlsm(data() + " labels add").status, 1);
}

// Odd sources are read for what they hold; a file of binary data (a data
// file given by mistake) is no source: it is refused as what it is (status
// 3, not the kind asked for) and the others are imported.
TEST_F(ZlsmHost, BadSourcesThroughTheHost) {
  const std::string fx = std::string(ZL_FIXTURES) + "/strman/";
  std::string sources;
  for (const char* f : {"binary.bin", "longline.clw", "unterminated.clw", "empty.clw", "window.clw", "ABTOOLBA.TRN"})
    sources += " " + zltest::shellQuote(fx + f);
  const Result r = zlsm(data() + " import --into f.tlf" + sources);
  ASSERT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("binary.bin: not a source file: it holds binary data, as a data file does; nothing "
                       "imported from it"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("longline.clw: 2 lines read, 3 entries added"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("empty.clw: 0 lines read, 0 entries added"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("window.clw: 15 lines read, 13 entries added"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("import: 5 of 6 sources read"), std::string::npos) << r.out;
  const auto got = langEntries(scratch.file("f.tlf"));
  EXPECT_FALSE(got.count({"Still here", "", "Text"}));
  EXPECT_TRUE(got.count({"Far right tip", "", "ToolTip"}));
  EXPECT_TRUE(got.count({"Next", "", "Text"}));
  EXPECT_TRUE(got.count({"Insert a record", "", "ToolTip"}));
}

// A language file (or a string file) given as the only source: nothing is
// imported and no target is made.
TEST_F(ZlsmHost, ADataFileAsTheSourceIsRefusedAndNoTargetMade) {
  ASSERT_EQ(zlsm(data() + " import --into a.typ " + examples("ORDERS.clw")).status, 0);
  ASSERT_EQ(zlsm(data() + " import --strings --into a.str " + examples("ORDERS.clw")).status, 0);
  for (const char* source : {"a.typ", "a.str"}) {
    SCOPED_TRACE(source);
    const Result r = zlsm(data() + " import --into imp.typ " + source);
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find(std::string(source) + ": not a source file: it holds binary data"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("lines read"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(scratch.file("imp.typ")));
  }
}

// What a job killed for good left in the temporary folder (its copy of a
// source, its short names) is removed by the next job: only this user's
// folders, and only those of processes that no longer run.
TEST_F(ZlsmHost, AJobClearsWhatKilledJobsLeftInTheTemporaryFolder) {
  namespace fs = std::filesystem;
  const fs::path tmp = scratch.file("tmp");
  fs::create_directories(tmp);
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const fs::path dead = tmp / ("zlsm.zlnew." + std::to_string(gone) + "-aB3dE9");
  const fs::path alive = tmp / ("zlsm.zlnew." + std::to_string(::getpid()) + "-aB3dE9");
  const fs::path others = tmp / ("zlsm.zlnew." + std::to_string(gone) + "-xY7zQ2");
  for (const fs::path& f : {dead, alive, others}) {
    fs::create_directories(f / "0");
    std::ofstream(f / "0" / "source.tlf") << "a copy";
  }
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    for (const fs::path& f : {others, others / "0", others / "0" / "source.tlf"}) {
      ASSERT_EQ(::lchown(f.c_str(), 4242, 4242), 0);
    }
  }
  const Result r =
      zltest::runCommand("TMPDIR=" + zltest::shellQuote(tmp.string()) + " " + zltest::shellQuote(ZLSM_BIN) + " " +
                         data() + " import --into t.tlf " + examples("ORDERS.clw") + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive / "0" / "source.tlf"));  // (a job still running: this test)
  if (asRoot) {
    EXPECT_TRUE(fs::exists(others / "0" / "source.tlf"));
  }
}

TEST_F(ZlsmHost, HelpAndBadUsage) {
  const Result help = zlsm("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zlsm [--data DIR] import"), std::string::npos);
  EXPECT_EQ(zlsm("--display=headless").status, 1);  // no command and no screen: the usage
  EXPECT_EQ(zlsm(data() + " frobnicate").status, 1);
  EXPECT_EQ(zlsm(data() + " import a.clw").status, 1);  // no --into
  EXPECT_EQ(zlsm(data() + " import --bogus --into t.tlf a.clw").status, 1);
}

// The frame needs a screen: without one zlsm says so at once instead of
// waiting for a user nobody can see; the batch commands need none.
TEST_F(ZlsmHost, BrowseWithoutAScreenSaysSoAndBatchCommandsStillRun) {
  const Result r = zlsm(data() + " --display=headless browse");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("zlsm: browse needs a screen"), std::string::npos) << r.out;
  EXPECT_EQ(zlsm(data() + " --display=paper browse").status, 1);
  EXPECT_EQ(zlsm(data() + " --display=screen browse extra").status, 1);
  EXPECT_EQ(zlsm(data() + " --display=headless labels list").status, 0);
}

// On a screen (the offscreen one here) `zlsm` alone opens the frame; the
// screenshot mode closes it again after a moment and leaves a picture. It
// ends the program as well while a window has a modal window of its own open
// (the dictionary browse asking for its file).
TEST_F(ZlsmHost, OnAScreenTheScreenshotModeEndsItWhateverIsOpen) {
  const struct {
    const char* name;
    const char* args;
  } runs[] = {{"alone", ""}, {"dictionary", " run BrowseDictFile"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    const std::string png = scratch.file(std::string(run.name) + ".png");
    // fontconfig keeps a cache for the life of the screen's application, which
    // lives as long as the process: not a leak of ours to report here.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ZL_SCREENSHOT=" + zltest::shellQuote(png) +
                            " ZL_SCREENSHOT_AFTER=500 QT_QPA_PLATFORM=offscreen timeout 30 " +
                            zltest::shellQuote(ZLSM_BIN) + " " + data() + " --display=screen" + run.args + " 2>&1";
    const auto [status, out] = zltest::runCommand(cmd);
    EXPECT_EQ(status, 0) << "124: it hung; " << out;
    EXPECT_TRUE(std::filesystem::exists(png)) << out;
    if (std::filesystem::exists(png)) {
      EXPECT_GT(std::filesystem::file_size(png), 1000u) << out;
    }
  }
}

}  // namespace
