// The program played through the test driver: the first start from its
// folder keeps the folder and writes the data path record, the frame opens
// the environment record browse on a thread of its own, and the current
// folder is back at the end.
#include "envbuild/frame.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "envbuild/settings.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlev012_nlsfile.h"
#include "tests/envbuild/program_fixture.h"
#include "tests/support/names.h"

namespace {

class Frame : public zlevtest::ProgramFixture {};

TEST_F(Frame, FirstStartAndTheEnvironmentFilesBrowse) {
  const std::string prog = std::filesystem::current_path().string();
  rt::TestDriver d;
  int rc = -1;
  d.start([&] { rc = zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 2), "Dictionary: DictFile.ldf");
  EXPECT_EQ(rt::getIni("VQ Lintara V5", "ZLEV5", "", "WIN.INI"), prog);
  EXPECT_EQ(zlev::G().PATHTOFILES, prog);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(prog) / "CTL"));

  // The splash shows first and goes with its timer.
  EXPECT_TRUE(d.hasWindow("P1$WINDOW"));
  d.advanceClock(8000);
  EXPECT_FALSE(d.hasWindow("P1$WINDOW"));

  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window("Create NLS File");
  EXPECT_GT(nls.rows(zlevres::CREATENLSFILE::LOCALELIST), 0);
  nls.press("Close");
  EXPECT_FALSE(d.hasWindow("Create NLS File"));

  frame.press(zlev::FrameFEQ::HELPABOUT);  // help files are not shown
  EXPECT_FALSE(d.boxOpen());

  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Browse Records");
  EXPECT_NE(browse.thread(), frame.thread());
  EXPECT_EQ(browse.rows(4), 0);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(prog) / "Env.tps"));
  browse.set(0, rt::prop::Xpos, "17");
  browse.press("Close");
  frame.set(0, rt::prop::Xpos, "23");
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_EQ(rt::getIni("EnvB", "XPos", "", zlev::kIniFile), "17");  // the browse keeps its place
  EXPECT_EQ(rt::getIni("Main", "XPos", "", zlev::kIniFile), "");    // the frame keeps none
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(rc, 0);
}

// Started from a folder of the name table that holds ZLEV.EXE, with HOME
// under such a name too and no XDG_DATA_HOME: the program keeps that folder
// in WIN.INI, writes its data path record there and works there, never in
// its per-user folder, and the current folder is back at the end.
class StartFolder : public zlevtest::ProgramFixture, public ::testing::WithParamInterface<zltest::PersonName> {};

TEST_P(StartFolder, ZlevWorksInTheFolderItStartsFrom) {
  const zltest::PersonName& n = GetParam();
  const std::filesystem::path start = dir_ / ("Zlev " + n.under("Wörk é"));
  std::filesystem::create_directories(start);
  ASSERT_TRUE(scratch_.write(std::filesystem::relative(start / "ZLEV.EXE", dir_).string(), ""));
  const std::filesystem::path home = dir_ / n.under("homé");
  scratch_.setEnv("HOME", home.c_str());
  scratch_.setEnv("XDG_DATA_HOME", nullptr);
  std::filesystem::current_path(start);
  rt::FileName kept;
  ASSERT_TRUE(rt::fileNameOf(rt::OsPath(start), kept));

  rt::TestDriver d;
  int rc = -1;
  d.start([&] { rc = zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  EXPECT_FALSE(d.boxOpen()) << d.box().text;
  EXPECT_EQ(rt::getIni("VQ Lintara V5", "ZLEV5", "", "WIN.INI"), kept.ansi());
  EXPECT_EQ(zlev::G().PATHTOFILES, kept.ansi());
  EXPECT_TRUE(std::filesystem::exists(start / "CTL"));
  EXPECT_FALSE(std::filesystem::exists(home / ".local")) << "it worked in its per-user folder";
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(std::filesystem::current_path(), start);
}

INSTANTIATE_TEST_SUITE_P(Names, StartFolder, ::testing::ValuesIn(zltest::namesTheCodePageHolds()),
                         zltest::PersonNameLabel());

}  // namespace

namespace {

// Started from its own folder under a name it cannot keep whole: one the code
// page cannot hold (with a folder "?? dir" beside it, which is what the code
// page makes of that name), and one longer than the data path record keeps
// (built from the test's own folder, however long that is). zlev never works
// there under another name: it works in its per-user folder and says so on
// stderr and in that folder's log; WIN.INI keeps what it had, and nothing is
// written into the start folder or the "?? dir" one. Where the per-user
// folder does not fit the record either (a long TMPDIR), zlev says that no
// folder is left and ends with status 2.
struct UnkeptFolder {
  const char* label;
  bool otherScript;  // else: too long
};
void PrintTo(const UnkeptFolder& u, std::ostream* os) { *os << u.label; }

class UnkeptStartFolder : public zlevtest::ProgramFixture, public ::testing::WithParamInterface<UnkeptFolder> {};

std::size_t codePageLength(const std::filesystem::path& p) {
  rt::FileName f;
  return rt::fileNameOf(rt::OsPath(p), f) ? f.ansi().size() : 0;
}

TEST_P(UnkeptStartFolder, ZlevWorksInItsPerUserFolderAndSaysSo) {
  namespace fs = std::filesystem;
  fs::path start;
  if (GetParam().otherScript) {
    start = dir_ / "\xE6\x97\xA5\xE6\x9C\xAC dir";  // 日本 dir
    fs::create_directories(dir_ / "?? dir");
  } else {
    // "Übersetzung für", filled up until its name is one byte longer than the record keeps.
    std::string leaf =
        "\xC3\x9C"
        "bersetzung f\xC3\xBCr";
    while (codePageLength(dir_ / leaf) <= zlev::kDataPathWidth) leaf += 'x';
    start = dir_ / leaf;
    ASSERT_EQ(codePageLength(start) > zlev::kDataPathWidth, true);
  }
  fs::create_directories(start);
  { std::ofstream(start / "ZLEV.EXE") << ""; }
  scratch_.setEnv("XDG_DATA_HOME", (dir_ / "d").c_str());
  const fs::path own = dir_ / "d" / "zl" / "zlev";
  const std::size_t ownLength = codePageLength(own);
  const bool ownFits = ownLength != 0 && ownLength <= zlev::kDataPathWidth;
  const std::string winIni = "[VQ Lintara V5]\r\nZLTA5=/x\r\n";
  ASSERT_TRUE(scratch_.write("config/WIN.INI", winIni));
  fs::current_path(start);

  testing::internal::CaptureStderr();
  rt::TestDriver d;
  int rc = -1;
  d.start([&] { rc = zlev::RunZlev(); });
  if (ownFits) {
    auto frame = d.window(zlev::kProgramTitle);
    EXPECT_FALSE(d.boxOpen()) << d.box().text;
    rt::FileName ownName;
    ASSERT_TRUE(rt::fileNameOf(rt::OsPath(own), ownName));
    EXPECT_EQ(zlev::G().WORKDIR, ownName.ansi());
    EXPECT_EQ(zlev::G().PATHTOFILES, ownName.ansi());
    EXPECT_TRUE(fs::exists(own / "CTL"));
    frame.press(zlev::FrameFEQ::EXIT);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(rc, 0);
  } else {
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().caption, rt::Opt("Invalid Working Directory"));
    d.answer(rt::button::OK);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(rc, 2);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("zlev: the folder " + start.string() + " is not used: its name "), std::string::npos) << said;
  if (ownFits) {
    EXPECT_NE(said.find("; it works in " + own.string()), std::string::npos) << said;
    const std::string log = zltest::ScratchFolder::read(own / "VQZLErr.LOG");
    EXPECT_NE(log.find("[Working Folder]"), std::string::npos) << log;
    EXPECT_NE(log.find("is not used: its name "), std::string::npos) << log;
  } else {
    EXPECT_NE(said.find("no working folder is left"), std::string::npos) << said;
  }
  EXPECT_EQ(zltest::ScratchFolder::read(dir_ / "config" / "WIN.INI"), winIni);
  EXPECT_EQ(std::distance(fs::directory_iterator(start), fs::directory_iterator()), 1) << "it wrote into " << start;
  if (GetParam().otherScript) {
    EXPECT_TRUE(fs::is_empty(dir_ / "?? dir"));
  }
  EXPECT_EQ(fs::current_path(), start);
}

INSTANTIATE_TEST_SUITE_P(Names, UnkeptStartFolder,
                         ::testing::Values(UnkeptFolder{"OtherScript", true}, UnkeptFolder{"TooLong", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// International Files with Env.tps of the wrong kind (a folder in its place,
// a damaged file): the box names the file and the cause, and nothing takes
// its place.
TEST_F(Frame, AnEnvironmentFileOfTheWrongKindIsNamedWithItsCause) {
  const std::filesystem::path prog = std::filesystem::current_path();
  struct Case {
    const char* what;
    const char* cause;
  };
  for (const Case& c : {Case{"a folder", "Access Denied: it is a folder"},
                        Case{"a damaged file", "Env.tps|Invalid Data File: it is no data file of this program"}}) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    std::filesystem::remove_all(prog / "Env.tps", ec);
    if (std::string(c.what) == "a folder")
      std::filesystem::create_directory(prog / "Env.tps");
    else
      std::ofstream(prog / "Env.tps", std::ios::binary) << std::string(8192, 'x');
    rt::TestDriver d;
    d.start([&] { zlev::RunZlev(); });
    auto frame = d.window(zlev::kProgramTitle);
    d.advanceClock(8000);
    frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
    const std::string text = d.box().text;
    EXPECT_EQ(text.rfind("The environment data files could not be opened.|", 0), 0u) << text;
    EXPECT_NE(text.find("Env.tps"), std::string::npos) << text;
    EXPECT_NE(text.find(c.cause), std::string::npos) << text;
    d.answer(rt::button::OK);
    frame.press(zlev::FrameFEQ::EXIT);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(std::filesystem::is_directory(prog / "Env.tps"), std::string(c.what) == "a folder");
  }
  std::error_code ec;
  std::filesystem::remove_all(prog / "Env.tps", ec);
}

}  // namespace
