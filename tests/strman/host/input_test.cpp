// The string manager's frame played by a person with real clicks and keys
// (the "qt:" run): the dictionary button asks for the dictionary first when
// none is named, and a cancelled choice opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/errorclass.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "resources/zlsm_frame.h"
#include "resources/zlsmb_dictsetup.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/host/frame.h"
#include "strman/process/procdll.h"
#include "strman/process/zlsmp.h"
#include "tests/strman/host/frame_fixture.h"
#include "tests/support/person.h"
#include "tests/support/scratch.h"

namespace {

namespace F = zlsmres::FRAME;
namespace SF = zlsmures::SELECTFILE;

class FrameByHand : public zlsmtest::FrameFixture {
 protected:
  // No dictionary named, before and after: the frame asks for one.
  void SetUp() override {
    FrameFixture::SetUp();
    zl::G_DCT = "";
  }
  void TearDown() override {
    driver.reset();
    zl::G_DCT = "";
    FrameFixture::TearDown();
  }
  // A dictionary of one record, written through the string manager's own
  // file manager, then no longer named: the frame has to ask for it.
  std::string makeDictionary() {
    const std::string name = scratch.file("words.ldf");
    zl::G_DCT = name;
    EXPECT_EQ(zl::RELATE_DICTFILE->Open(), 0);
    zl::ACCESS_DICTFILE->PrimeRecord();
    zl::DCT.LANGUAGE = "deu";
    zl::DCT.LOOKUP = "Save";
    zl::DCT.REPLACEMENT = "Speichern";
    EXPECT_EQ(zl::ACCESS_DICTFILE->Insert(), 0);
    zl::RELATE_DICTFILE->Close();
    zl::G_DCT = "";
    return name;
  }

  // Dictionary > Dictionary... by the keyboard.
  static void openDictionary(zltest::Person& p) {
    p.key(Qt::Key_D, Qt::AltModifier);
    p.key(Qt::Key_D);
  }
};

// Cancel in "Select a Dictionary File" starts nothing: no error, no empty
// browse; each try asks again, and a dictionary chosen then is browsed.
TEST_F(FrameByHand, CancellingTheDictionaryChoiceOpensNothing) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  const std::string dict = makeDictionary();
  driver->start([this] { zlsm::StringManagerFrame(host, "/data/zlsm"); });
  auto f = driver->window("String Manager");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    openDictionary(p);
    auto pick = driver->window("Select a Dictionary File");
    if (attempt == 1)
      p.click(pick, SF::CANCEL);
    else
      p.key(Qt::Key_Escape);
    EXPECT_FALSE(driver->boxOpen()) << driver->box().text;
    if (driver->boxOpen()) driver->answer(rt::button::OK);
    EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});
  }
  openDictionary(p);
  auto pick = driver->window("Select a Dictionary File");
  p.click(pick, SF::FILENAME);
  p.type(dict);
  p.key(Qt::Key_Return);
  ASSERT_FALSE(driver->boxOpen()) << driver->box().text;
  auto browse = driver->window("Browse the DictFile File");
  ASSERT_EQ(browse.rows(zlsmbres::BROWSEDICTFILE::BROWSE_1), 1);
  EXPECT_EQ(rt::clip(browse.row(zlsmbres::BROWSEDICTFILE::BROWSE_1, 1).at(1)), "Save");
  p.key(Qt::Key_Escape);
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

// The setup form on a data folder without settings proposes the folder
// "data" under the current one, written as this system writes paths; OK by
// Enter stores it.
TEST_F(FrameByHand, SetupProposesTheDataFolderUnderTheCurrentOne) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  driver->start([this] { zlsm::StringManagerFrame(host, "/data/zlsm"); });
  auto f = driver->window("String Manager");
  p.key(Qt::Key_F, Qt::AltModifier);  // File > Setup
  p.key(Qt::Key_S);
  auto setup = driver->window("Setup");
  const std::string proposed = rt::shortPath() + "/data/";
  EXPECT_EQ(rt::clip(p.entryText(setup, zlsmbres::CTLF::CTL_PATHTOFILES)), proposed);
  p.key(Qt::Key_Return);  // OK
  ASSERT_FALSE(driver->boxOpen()) << driver->box().text;
  EXPECT_FALSE(driver->hasWindow("Setup"));
  f.press(F::EXIT);
  ASSERT_TRUE(driver->finished());
  ASSERT_EQ(zl::RELATE_CTL->Open(), 0);
  zl::CTL.set();
  std::vector<std::string> stored;
  while (zl::CTL.next()) stored.push_back(zl::CTL.PATHTOFILES.clip());
  zl::RELATE_CTL->Close();
  EXPECT_EQ(stored, std::vector<std::string>{proposed});
}

}  // namespace
