// Tests of the environment builder's settings: zlev.INI defaults and the
// derived language file and locale, the program folder in WIN.INI, and the
// data path record.
#include "envbuild/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "envbuild/envfiles.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "tests/support/scratch.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    ASSERT_FALSE(dir_.empty());
    scratch_.useAsConfig("config");
    zlev::G() = zlev::Globals{};
    zlev::G().WORKDIR = dir_.string();
  }
  void TearDown() override { zlev::G() = zlev::Globals{}; }
  zltest::ScratchFolder scratch_{"zlev"};
  std::filesystem::path dir_;
};

TEST_F(Settings, DefaultsAndDerivedValues) {
  zlev::G().PATHTOFILES = "C:\\data";
  zlev::LoadSetup();
  const zlev::Globals& g = zlev::G();
  EXPECT_EQ(g.USERLANGUAGE, "enu");
  EXPECT_EQ(g.LOCALE, 0u);
  EXPECT_EQ(g.HOTKEYS, 1);
  EXPECT_EQ(g.LTFEXT, "Typ");
  EXPECT_EQ(g.DICTFILE, dir_.string() + "/DictFile.ldf");
  EXPECT_EQ(g.ZLSMLF, dir_.string() + "/en_ZLSM.ltf");
  EXPECT_EQ(g.ENVNAME, "C:\\data\\Env.tps");
  EXPECT_EQ(g.ERRORSNAME, dir_.string() + "/Errors.tps");
  EXPECT_TRUE(g.SETUPLOADED);

  struct Case {
    const char* lang;
    const char* locale;
    std::string lf;
  } cases[] = {{"fra", "1036", dir_.string() + "/fr_ZLSM.LTF"},
               {"eng", "2057", dir_.string() + "/en_ZLSM.LTF"},
               {"deu", "1031", dir_.string() + "/de_ZLSM.LTF"},
               {"OTH", "1031", dir_.string() + "/de_ZLSM.LTF"}};  // OTH keeps what was there
  for (const Case& c : cases) {
    zlev::G().USERLANGUAGE = c.lang;
    zlev::SaveSetup();
    EXPECT_EQ(rt::getIni("Setup", "Locale", "", zlev::kIniFile), c.locale) << c.lang;
    EXPECT_EQ(rt::getIni("Setup", "ZlsmLF", "", zlev::kIniFile), c.lf) << c.lang;
    zlev::LoadSetup();
    EXPECT_EQ(zlev::G().USERLANGUAGE, c.lang);
  }
}

TEST_F(Settings, ProgramFolder) {
  std::vector<std::string> warned;
  auto warn = [&](const std::string& text, const std::string& caption) { warned.push_back(caption + ": " + text); };
  const std::string other = (dir_ / "other").string();
  std::filesystem::create_directory(other);
  // Nothing kept yet: the program's own per-user folder, made on the spot.
  scratch_.setEnv("XDG_DATA_HOME", (dir_ / "data").c_str());
  const std::filesystem::path own = dir_ / "data" / "zl" / "zlev";
  EXPECT_EQ(zlev::FindWorkDir(rt::OsPath(other), warn).folder, own.string());
  EXPECT_TRUE(std::filesystem::is_directory(own));
  EXPECT_TRUE(warned.empty());

  std::ofstream(dir_ / "zlev") << "";
  EXPECT_EQ(zlev::FindWorkDir(rt::OsPath(dir_.string()), warn).folder, dir_.string());
  EXPECT_EQ(rt::getIni("VQ Lintara V5", "ZLEV5", "", "WIN.INI"), dir_.string());
  EXPECT_EQ(zlev::FindWorkDir(rt::OsPath(other), warn).folder, dir_.string());  // from WIN.INI
  EXPECT_TRUE(warned.empty());

  // The kept folder is gone: the box, and the program stays where it started.
  rt::putIni("VQ Lintara V5", "ZLEV5", (dir_ / "gone").string(), "WIN.INI");
  EXPECT_EQ(zlev::FindWorkDir(rt::OsPath(other), warn).folder, other);
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_EQ(warned[0].rfind("Invalid Working Directory: ZLEV working directory could not be found.", 0), 0u);
}

TEST_F(Settings, ControlRecordKeepsOnePathWithoutTrailingBackslash) {
  rt::File ctl(zlev::ctlDecl());
  const std::string ctlName = (dir_ / "CTL").string();
  ctl.setName(rt::FileName(ctlName));
  ASSERT_TRUE(zlev::LoadControlRecord(ctl));  // first start: one record with the program folder
  EXPECT_EQ(zlev::G().PATHTOFILES, dir_.string());
  EXPECT_EQ(zlev::G().ENVNAME, dir_.string() + "/Env.tps");

  ASSERT_TRUE(ctl.open());
  ctl.set();
  ASSERT_TRUE(ctl.next());
  ctl.setText("PATHTOFILES", "C:\\data\\");
  ASSERT_TRUE(ctl.put());
  ctl.close();
  ASSERT_TRUE(zlev::LoadControlRecord(ctl));
  EXPECT_EQ(zlev::G().PATHTOFILES, "C:\\data");
  ASSERT_TRUE(ctl.open());
  EXPECT_EQ(ctl.records(), 1);
  ctl.set();
  ASSERT_TRUE(ctl.next());
  EXPECT_EQ(ctl.text("PATHTOFILES").substr(0, 8), "C:\\data ");
  ctl.close();
}

// A folder longer than the data path record keeps is never cut to fit it (a
// cut name is another folder): kept in WIN.INI, it is passed over for the
// per-user folder, with the reason, and WIN.INI keeps it; as the program
// folder of a run, it is used and the record is left unwritten.
TEST_F(Settings, AFolderLongerThanTheDataPathRecordIsNeverCut) {
  namespace fs = std::filesystem;
  auto codePageLength = [](const fs::path& p) {
    rt::FileName f;
    return rt::fileNameOf(rt::OsPath(p), f) ? f.ansi().size() : 0;
  };
  std::string leaf = "kept";
  while (codePageLength(dir_ / leaf) <= zlev::kDataPathWidth) leaf += 'k';
  const fs::path longFolder = dir_ / leaf;
  fs::create_directories(longFolder);
  rt::FileName longName;
  ASSERT_TRUE(rt::fileNameOf(rt::OsPath(longFolder), longName));
  ASSERT_TRUE(rt::putIni("VQ Lintara V5", "ZLEV5", longName.ansi(), "WIN.INI"));
  scratch_.setEnv("XDG_DATA_HOME", (dir_ / "d").c_str());
  const fs::path own = dir_ / "d" / "zl" / "zlev";
  fs::create_directories(dir_ / "other");
  std::vector<std::string> warned;
  auto warn = [&](const std::string& text, const std::string&) { warned.push_back(text); };
  const zledit::WorkFolder chosen = zlev::FindWorkDir(rt::OsPath(dir_ / "other"), warn);
  EXPECT_EQ(chosen.refusedFolder, longFolder.string());
  EXPECT_NE(chosen.reason.find(" bytes long"), std::string::npos) << chosen.reason;
  const std::size_t ownLength = codePageLength(own);
  EXPECT_EQ(chosen.folder, ownLength != 0 && ownLength <= zlev::kDataPathWidth ? own.string() : std::string());
  EXPECT_EQ(rt::getIni("VQ Lintara V5", "ZLEV5", "", "WIN.INI"), longName.ansi());
  EXPECT_TRUE(warned.empty());

  zlev::G().WORKDIR = longName.ansi();
  rt::File ctl(zlev::ctlDecl());
  ctl.setName(rt::OsPath(dir_ / "CTL"));
  EXPECT_FALSE(zlev::LoadControlRecord(ctl));
  EXPECT_EQ(zlev::G().PATHTOFILES, longName.ansi());
  ASSERT_TRUE(ctl.open());
  EXPECT_EQ(ctl.records(), 0);
  ctl.close();
}

}  // namespace
