// The setup form (priming, the blank folder refused, the library-source
// folder carried through, the folder dialog, delete refused) and the About
// window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "resources/zlsmb_dictsetup.h"
#include "strman/browse/setup.h"
#include "strman/util/settings.h"
#include "strman/util/util.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace CF = zlsmbres::CTLF;
namespace AQ = zlsmbres::ABOUTQRN;

constexpr std::size_t kFolderField = 52;  // CTL:PATHTOFILES

class SetupTest : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    oldPath_ = rt::currentPath();
    ASSERT_TRUE(rt::setPath(rt::OsPath(scratch.file(""))));
    zl::G_PROGRAMPATH = scratch.file("prog/");
    std::filesystem::create_directories(scratch.file("prog"));
    config_ = scratch.useAsConfig();
  }
  void TearDown() override {
    BrowseFixture::TearDown();
    rt::setPath(rt::FileName(oldPath_));
  }
  // Runs CtlF with `request` as the host does: the CTL record (if any) read
  // from the open file first.
  void start(int request) {
    driver->start([this, request] {
      zl::RELATE_CTL->Open();
      zl::CTL.set();
      zl::CTL.next();
      cl::globalRequest() = request;
      zl::CtlF();
      response = cl::globalResponse();
      zl::RELATE_CTL->Close();
    });
  }
  std::vector<std::string> stored() {
    std::vector<std::string> out;
    if (zl::RELATE_CTL->Open() != 0) return out;
    zl::CTL.set();
    while (zl::CTL.next()) out.push_back(zl::CTL.PATHTOFILES.clip());
    zl::RELATE_CTL->Close();
    return out;
  }
  std::string libSrc() { return rt::getIni("Paths", "LibSrc", "(none)", zl::SettingsIniFile()); }
  int response = -1;
  std::string oldPath_;
  std::filesystem::path config_;  // the user's configuration folder
};

TEST_F(SetupTest, InsertProposesTheDataFolderAndKeepsLibSrc) {
  rt::putIni("Paths", "LibSrc", "/src/lib", zl::SettingsIniFile());
  const std::string proposal = rt::shortPath() + "/data/";
  if (proposal.size() > kFolderField) GTEST_SKIP() << "the scratch folder's name is too long to be proposed";
  start(cl::InsertRecord);
  auto w = driver->window(kCtlF);
  EXPECT_EQ(rt::clip(w.text(CF::CTL_PATHTOFILES)), proposal);
  EXPECT_EQ(rt::clip(w.text(CF::ACTIONMESSAGE)), "Adding a Record");
  w.press(CF::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(stored(), std::vector<std::string>{proposal});
  EXPECT_EQ(libSrc(), "/src/lib");
}

// A folder name is never cut to the field's 52 characters: the current
// folder whose name does not fit is not proposed, and a folder picked in
// the dialog whose name does not fit is refused with the length that fits;
// the entry keeps what it held, and a name of exactly 52 is taken whole.
TEST_F(SetupTest, AFolderNameIsNeverCut) {
  // Deeper than the field from whatever folder the test starts in.
  const std::string deep = scratch.file(std::string(kFolderField, 'd'));
  std::filesystem::create_directories(deep);
  ASSERT_TRUE(rt::setPath(rt::OsPath(deep)));
  start(cl::InsertRecord);
  auto w = driver->window(kCtlF);
  EXPECT_EQ(rt::clip(w.text(CF::CTL_PATHTOFILES)), "");
  w.type(CF::CTL_PATHTOFILES, "/old/data");

  const std::string tooLong = "/srv/" + std::string(67, 'a');  // 72 characters
  ASSERT_EQ(tooLong.size(), 72u);
  driver->replyNextFileDialog(tooLong);
  w.press(CF::SELECTDIRBTN);
  ASSERT_TRUE(driver->boxOpen());
  const rt::DialogRequest box = driver->box();
  EXPECT_EQ(box.caption.value_or(""), "Select Data Path");
  EXPECT_NE(box.text.find("it has 72 characters, and at most 52 fit."), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(tooLong), std::string::npos) << box.text;
  driver->answer(rt::button::OK);
  EXPECT_EQ(rt::clip(w.text(CF::CTL_PATHTOFILES)), "/old/data");

  const std::string fits = "/srv/" + std::string(kFolderField - 5, 'b');
  driver->replyNextFileDialog(fits);
  w.press(CF::SELECTDIRBTN);
  EXPECT_FALSE(driver->boxOpen());
  EXPECT_EQ(rt::clip(w.text(CF::CTL_PATHTOFILES)), fits);
  w.press(CF::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(stored(), std::vector<std::string>{fits});
}

TEST_F(SetupTest, ChangeSavesTheFolderAndLeavesLibSrcAsItWas) {
  rt::putIni("Paths", "LibSrc", "/src/lib", zl::SettingsIniFile());
  ASSERT_EQ(zl::RELATE_CTL->Open(), 0);
  zl::ACCESS_CTL->PrimeRecord();
  zl::CTL.PATHTOFILES = "/old/data";
  ASSERT_EQ(zl::ACCESS_CTL->Insert(), 0);
  zl::RELATE_CTL->Close();
  start(cl::ChangeRecord);
  auto w = driver->window(kCtlF);
  EXPECT_EQ(rt::clip(w.text(CF::ACTIONMESSAGE)), "Changing a Record");
  // A cancelled folder dialog changes nothing; a chosen folder is shown.
  driver->replyNextFileDialog(std::nullopt);
  w.press(CF::SELECTDIRBTN);
  EXPECT_EQ(rt::clip(w.text(CF::CTL_PATHTOFILES)), "/old/data");
  driver->replyNextFileDialog(std::string("/srv/zl/data"));
  w.press(CF::SELECTDIRBTN);
  EXPECT_EQ(rt::clip(w.text(CF::CTL_PATHTOFILES)), "/srv/zl/data");
  w.press(CF::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(stored(), std::vector<std::string>{"/srv/zl/data"});
  EXPECT_EQ(libSrc(), "/src/lib");
}

TEST_F(SetupTest, BlankFolderIsNotSaved) {
  start(cl::InsertRecord);
  auto w = driver->window(kCtlF);
  w.type(CF::CTL_PATHTOFILES, "");
  w.press(CF::OK);
  EXPECT_TRUE(driver->hasWindow(kCtlF));
  w.press(CF::CANCEL);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCancelled);
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(libSrc(), "(none)");
}

TEST_F(SetupTest, DeleteIsRefusedAtOnce) {
  start(cl::DeleteRecord);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  EXPECT_TRUE(driver->finished());
  EXPECT_FALSE(driver->hasWindow(kCtlF));
}

TEST_F(SetupTest, TabHighlightFollowsTheSelectedTab) {
  start(cl::InsertRecord);
  auto w = driver->window(kCtlF);
  EXPECT_EQ(w.get(CF::TAB1, rt::prop::Color), std::to_string(0x808000));
  EXPECT_EQ(w.get(CF::TAB1, rt::prop::FontStyle), "700");
  w.selectTab(CF::SHEET1, CF::TAB1);
  EXPECT_EQ(w.get(CF::TAB1, rt::prop::FontStyle), "700");
  w.press(CF::CANCEL);
  EXPECT_TRUE(driver->finished());
}

// The settings file is the user's, with their other settings, never one
// beside the program (an installed program's folder is shared and not the
// user's to write): a save that has nothing new to keep writes no file at
// all; one an older version left beside the program is read, and left as it
// is.
TEST_F(SetupTest, TheSettingsAreTheUsersNotBesideTheProgram) {
  EXPECT_EQ(rt::profilePath(zl::SettingsIniFile()), config_ / "ZLSM.ini");
  start(cl::InsertRecord);
  driver->window(kCtlF).type(CF::CTL_PATHTOFILES, "/srv/zl/data");  // whatever the scratch folder's length
  driver->window(kCtlF).press(CF::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_FALSE(std::filesystem::exists(config_ / "ZLSM.ini"));
  EXPECT_FALSE(std::filesystem::exists(scratch.file("prog/ZLSM.ini")));

  const std::string old = "[Paths]\r\nLibSrc=/old/lib\r\n";
  ASSERT_TRUE(scratch.write("prog/ZLSM.ini", old));
  EXPECT_EQ(zl::GetSetting("Paths", "LibSrc"), "/old/lib");
  driver = std::make_unique<rt::TestDriver>();
  start(cl::ChangeRecord);
  driver->window(kCtlF).press(CF::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("prog/ZLSM.ini")), old);
  EXPECT_EQ(zl::GetSetting("Paths", "LibSrc"), "/old/lib");
}

TEST_F(SetupTest, AboutShowsTheHelperVersions) {
  driver->start([] { zl::AboutQRN(); });
  auto w = driver->window(kAboutQRN);
  EXPECT_EQ(w.title(), kProductTitle);
  EXPECT_EQ(w.get(AQ::RESOURCEMANAGERVERSION, rt::prop::Text), kProductVersion);
  EXPECT_EQ(w.get(AQ::VERSION, rt::prop::Text), "***");
  EXPECT_NE(w.get(AQ::VQDC, rt::prop::Text).find(zl::VQDC_VERSION()), std::string::npos);
  EXPECT_NE(w.get(AQ::VQFD, rt::prop::Text).find(zl::VQFD_VERSION()), std::string::npos);
  w.press(AQ::BUTTON1);
  EXPECT_TRUE(driver->finished());
}

}  // namespace
}  // namespace zlbtest
