// zlsmf's start-up and shut-down, the host's ZLSMF_INIT and ZLSMF_KILL, and
// the files used through the exported managers on two runtime threads.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "data_fixture.h"
#include "platform/core/errors.h"
#include "platform/ui/thread.h"
#include "strman/data/zlsmf.h"
#include "tests/support/scratch.h"

using namespace zl;

namespace {

// A host's error manager that records what it would show.
class HostErrors : public VQTYPPICERRORCLASS {
 public:
  long MessageBox(int level, const std::string& text, const rt::Opt&, const rt::Opt&, long, long, long) override {
    shown.push_back({level, text});
    return rt::button::OK;
  }
  struct Shown {
    int level;
    std::string text;
  };
  std::vector<Shown> shown;
};

std::vector<cl::FileManager*> accessRefs() {
  return {ACCESS_CTL,      ACCESS_STRINGS,    ACCESS_PROJECTS, ACCESS_FILELIST, ACCESS_LANGFILE,
          ACCESS_DICTFILE, ACCESS_SOURCEFILE, ACCESS_CODES,    ACCESS_LABELS};
}
std::vector<cl::RelationManager*> relateRefs() {
  return {RELATE_CTL,      RELATE_STRINGS,    RELATE_PROJECTS, RELATE_FILELIST, RELATE_LANGFILE,
          RELATE_DICTFILE, RELATE_SOURCEFILE, RELATE_CODES,    RELATE_LABELS};
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    scratch.useAsConfig("");
    ZLSMF_Shutdown();  // whatever an earlier test left
  }
  void TearDown() override {
    for (cl::FileManager* fm : accessRefs())
      if (fm)
        while (fm->Opened()) fm->Close();
    ZLSMF_Shutdown();
  }
  zltest::ScratchFolder scratch{"zlsmf"};
  std::filesystem::path dir;
};

}  // namespace

TEST_F(StartupTest, StartupSetsUpInOrderAndShutdownReleases) {
  EXPECT_EQ(ErrorManagerInForce(), nullptr);
  for (auto* fm : accessRefs()) EXPECT_EQ(fm, nullptr);
  // Leftovers that start-up must clear.
  G_LANGFILE = "left over";
  G_PROGRAMPATH = "/somewhere";
  G_ISBATCH = 1;
  G_RESTART = 0;
  LU_InitField = 9;
  G_LABELSQ.add({"LABEL", "TYPE"});
  GLOBALREQUEST = 3;
  VCRREQUEST = 7;
  LTF.LOOKUP = "junk";
  PRO.PROID = 12;

  ZLSMF_Startup();
  EXPECT_TRUE(Started());
  EXPECT_EQ(G_LANGFILE.view(), std::string(255, ' '));
  EXPECT_EQ(G_PROGRAMPATH.view(), "");
  EXPECT_EQ(G_ISBATCH, 0);
  EXPECT_EQ(G_RESTART, 1);
  EXPECT_EQ(LU_InitField, 0);
  EXPECT_EQ(G_LABELSQ.records(), 0u);
  EXPECT_EQ(GLOBALREQUEST, 0);
  EXPECT_EQ(cl::globalRequest(), 0);  // one and the same
  EXPECT_EQ(VCRREQUEST, 0);
  EXPECT_EQ(LTF.LOOKUP.str(), std::string(255, ' '));
  EXPECT_EQ(PRO.PROID, 0);

  DataModule m = dataModule();
  EXPECT_EQ(ErrorManagerInForce(), &m.errors);
  EXPECT_TRUE(m.errors.Initialised());
  EXPECT_EQ(m.errors.ENGINE, nullptr);  // plain: its texts pass untranslated
  EXPECT_EQ(IniManagerInForce(), &m.ini);
  EXPECT_EQ(m.ini.FileName(), "zlsmf.INI");
  for (auto* fm : accessRefs()) {
    ASSERT_NE(fm, nullptr);
    EXPECT_EQ(fm->Errors, &m.errors);
  }
  for (auto* rm : relateRefs()) EXPECT_NE(rm, nullptr);
  EXPECT_EQ(m.fuzzy.GetOption(cl::FuzzyClass::NoCase), 1);
  EXPECT_EQ(m.fuzzy.GetOption(cl::FuzzyClass::WordOnly), 0);
  EXPECT_EQ(m.translator.ENGINE, &ZLTrn);
  EXPECT_EQ(ZLTrn.PC, &ZLPic);
  EXPECT_EQ(ZLTrn.TRANSLATESTRING("&Open file   "), "&Open file");
  EXPECT_EQ(m.translator.TranslateString("Cancel "), "Cancel");
  EXPECT_EQ(ZLChr.UPPER("abc"), "ABC");

  G_LANGFILE = "kept";
  ZLSMF_Startup();  // a second start-up does nothing
  EXPECT_EQ(G_LANGFILE.clip(), "kept");

  G_LABELSQ.add({"LABEL", "TYPE"});
  ZLSMF_Shutdown();
  EXPECT_FALSE(Started());
  for (auto* fm : accessRefs()) EXPECT_EQ(fm, nullptr);
  for (auto* rm : relateRefs()) EXPECT_EQ(rm, nullptr);
  EXPECT_EQ(ErrorManagerInForce(), nullptr);
  EXPECT_EQ(IniManagerInForce(), nullptr);
  EXPECT_EQ(G_LABELSQ.records(), 0u);
  EXPECT_FALSE(m.errors.Initialised());
  ZLSMF_Shutdown();  // a second shut-down does nothing

  ZLSMF_Startup();  // and the library starts again
  EXPECT_NE(ACCESS_LANGFILE, nullptr);
  EXPECT_EQ(ZLTrn.TRANSLATESTRING("Again"), "Again");
}

TEST_F(StartupTest, HostManagersComeIntoForceAndKillPutsOurOwnBack) {
  ZLSMF_Startup();
  DataModule m = dataModule();
  HostErrors host;
  host.Init();
  cl::INIClass hostIni;
  hostIni.Init("host.INI");

  ZLSMF_INIT(nullptr, nullptr);  // changes nothing
  EXPECT_EQ(ErrorManagerInForce(), &m.errors);
  EXPECT_EQ(IniManagerInForce(), &m.ini);

  ZLSMF_INIT(nullptr, &hostIni);  // the INI manager alone
  EXPECT_EQ(IniManagerInForce(), &hostIni);
  EXPECT_EQ(ErrorManagerInForce(), &m.errors);
  EXPECT_EQ(ACCESS_LABELS->Errors, &m.errors);

  // An error manager: every file manager now reports through it, and a file
  // this thread has open stays open and counted.
  G_LABELS = (dir / "labels.tps").string();
  ASSERT_EQ(ACCESS_LABELS->Open(), cl::Level::Benign);
  cl::FileManager* before = ACCESS_LABELS;
  ZLSMF_INIT(&host, nullptr);
  EXPECT_EQ(ErrorManagerInForce(), &host);
  EXPECT_EQ(IniManagerInForce(), &hostIni);
  EXPECT_EQ(ACCESS_LABELS, before);
  for (auto* fm : accessRefs()) EXPECT_EQ(fm->Errors, &host);
  EXPECT_TRUE(ACCESS_LABELS->Opened());
  EXPECT_EQ(ACCESS_LABELS->Open(), cl::Level::Benign);  // counted, not opened twice
  ACCESS_LABELS->Close();
  ACCESS_LABELS->Close();
  EXPECT_FALSE(LABELS.isOpen());
  G_COD = "";
  EXPECT_NE(ACCESS_CODES->Open(), cl::Level::Benign);  // a blank name is an error, reported to the host
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.LastId, cl::Msg::OpenFailed);

  // KILL: our own objects again, so the host may free its own.
  ZLSMF_KILL();
  EXPECT_EQ(ErrorManagerInForce(), &m.errors);
  EXPECT_EQ(IniManagerInForce(), &m.ini);
  for (auto* fm : accessRefs()) EXPECT_EQ(fm->Errors, &m.errors);
  EXPECT_TRUE(m.errors.Initialised());
  ZLSMF_KILL();  // without the host's objects: nothing
  EXPECT_EQ(ErrorManagerInForce(), &m.errors);
  EXPECT_NE(ACCESS_CODES, nullptr);
}

TEST_F(StartupTest, EntryPointsAreFoundByTheirPlainNames) {
  using Fn = void (*)();
  Fn startup = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "ZLSMF_Startup"));
  Fn shutdown = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "ZLSMF_Shutdown"));
  void* init = dlsym(RTLD_DEFAULT, "ZLSMF_INIT");
  void* kill = dlsym(RTLD_DEFAULT, "ZLSMF_KILL");
  ASSERT_NE(startup, nullptr);
  ASSERT_NE(shutdown, nullptr);
  EXPECT_EQ(init, reinterpret_cast<void*>(&ZLSMF_INIT));
  EXPECT_EQ(kill, reinterpret_cast<void*>(&ZLSMF_KILL));
  startup();
  EXPECT_TRUE(Started());
  shutdown();
  EXPECT_FALSE(Started());
}

// Record buffers of THREAD files and the global request are per thread; the
// NAME globals, the managers and the files' contents are shared.
TEST_F(StartupTest, TwoRuntimeThreadsShareNamesAndManagersButNotBuffers) {
  ZLSMF_Startup();
  G_COD = (dir / "codes.tps").string();
  HostErrors host;
  host.Init();
  bool secondRan = false;
  rt::runProgram([&] {
    ASSERT_EQ(ACCESS_CODES->Open(), cl::Level::Benign);
    COD.clear();
    COD.COD = "one";
    GLOBALREQUEST = cl::InsertRecord;
    rt::start([&] {
      secondRan = true;
      EXPECT_EQ(COD.COD.clip(), "");  // a fresh buffer of its own
      EXPECT_EQ(GLOBALREQUEST, 0);
      EXPECT_FALSE(ACCESS_CODES->Opened());  // the open state is the first thread's
      EXPECT_FALSE(CODES.isOpen());
      EXPECT_EQ(G_COD.clip(), (dir / "codes.tps").string());  // the same name
      ASSERT_EQ(ACCESS_CODES->Open(), cl::Level::Benign);
      ACCESS_CODES->PrimeRecord();
      COD.COD = "two";
      ASSERT_EQ(ACCESS_CODES->Insert(), cl::Level::Benign);
      EXPECT_EQ(COD.CODID, 1u);
      G_LTFEXT = "tlf";
      // The host's error manager comes into force while the first thread
      // still has the file open through the same manager.
      ZLSMF_INIT(&host, nullptr);
      ACCESS_CODES->Close();
    });
    rt::yield();  // the second thread runs now, to its end
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(COD.COD.clip(), "one");  // untouched by the other thread
    EXPECT_EQ(GLOBALREQUEST, cl::InsertRecord);
    EXPECT_EQ(G_LTFEXT.clip(), "tlf");    // shared
    EXPECT_TRUE(ACCESS_CODES->Opened());  // still open here, under the new error manager
    EXPECT_EQ(ACCESS_CODES->Errors, &host);
    EXPECT_EQ(CODES.records(), 1);
    ACCESS_CODES->PrimeRecord();
    EXPECT_EQ(COD.CODID, 2u);
    COD.COD = "one";
    ASSERT_EQ(ACCESS_CODES->Insert(), cl::Level::Benign);
    ACCESS_CODES->Close();
    EXPECT_FALSE(CODES.isOpen());
    GLOBALREQUEST = 0;
  });
  EXPECT_TRUE(secondRan);
  EXPECT_TRUE(host.shown.empty());
  ZLSMF_KILL();
}
