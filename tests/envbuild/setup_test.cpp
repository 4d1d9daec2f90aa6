// The setup window played through the test driver: OK writes the settings,
// Cancel leaves them (and the globals) as they were, a changed interface
// language with "Apply Language Change" rebuilds the frame, and the window
// refuses to open while another window of the program is open.
#include "envbuild/setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "envbuild/frame.h"
#include "envbuild/settings.h"
#include "library/translation_files.h"
#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlev011_envbrowse.h"
#include "resources/zlev018_setup.h"
#include "tests/envbuild/program_fixture.h"

namespace {

namespace S = zlevres::SETUP;
namespace fs = std::filesystem;

class Setup : public zlevtest::ProgramFixture {
 protected:
  Setup() : ProgramFixture("zlev-setup") {}
  static std::string ini(const char* key) { return rt::getIni("Setup", key, "", zlev::kIniFile); }
  static std::string setupTitle() { return std::string(zlev::kProgramTitle) + " Setup"; }
};

TEST_F(Setup, OkSavesTheSettings) {
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::PREFERENCES);
  auto setup = d.window(setupTitle());
  setup.chooseRadio(S::RADIO_DEU);
  setup.type(S::G_LTFEXT, "ltf");
  setup.type(S::G_DICTFILE, prog_ + "\\Other.ldf");
  setup.press(S::OKBUTTON);
  EXPECT_FALSE(d.hasWindow(setupTitle()));
  EXPECT_EQ(ini("UserLanguage"), "deu");
  EXPECT_EQ(ini("Locale"), "1031");
  EXPECT_EQ(ini("ZlsmLF"), prog_ + "/de_ZLSM.LTF");
  EXPECT_EQ(ini("LtfExt"), "ltf");
  EXPECT_EQ(ini("DictFile"), prog_ + "\\Other.ldf");
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

TEST_F(Setup, CancelWritesNothingAndPutsTheSettingsBack) {
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  const zlev::Globals before = zlev::G();
  frame.press(zlev::FrameFEQ::PREFERENCES);
  auto setup = d.window(setupTitle());
  setup.chooseRadio(S::RADIO_OTH);
  EXPECT_TRUE(setup.enabled(S::FILEGRP));  // the file is typed only for "Other"
  setup.type(S::G_ZLSMLF, prog_ + "/xx_ZLSM.LTF");
  setup.check(S::G_RESTART, true);
  setup.type(S::G_LTFEXT, "ltf");
  setup.type(S::G_DICTFILE, prog_ + "\\Other.ldf");
  setup.press(S::CANCELBUTTON);
  EXPECT_FALSE(d.hasWindow(setupTitle()));
  EXPECT_EQ(ini("UserLanguage"), "");
  EXPECT_EQ(ini("DictFile"), "");
  EXPECT_EQ(zlev::G().USERLANGUAGE, before.USERLANGUAGE);
  EXPECT_EQ(zlev::G().ZLSMLF, before.ZLSMLF);
  EXPECT_EQ(zlev::G().LTFEXT, before.LTFEXT);
  EXPECT_EQ(zlev::G().DICTFILE, before.DICTFILE);
  EXPECT_FALSE(zlev::G().RESTART);
  EXPECT_TRUE(d.window(zlev::kProgramTitle).isOpen());  // no restart
  EXPECT_FALSE(d.hasWindow("P1$WINDOW"));
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

// A small typed translation file for the French interface.
void writeFrench(const std::string& path) {
  rt::File f(zl::typedFileDecl());
  f.setName(rt::FileName(path));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  f.clear();
  f.setText("SOURCE", "Browse Records");
  f.setText("REPLACEMENT", "Parcourir les enregistrements");
  f.setText("TYPE", "WinTitle");
  ASSERT_TRUE(f.add());
  f.close();
}

TEST_F(Setup, AChangedLanguageWithApplyRebuildsTheFrameInThatLanguage) {
  writeFrench(prog_ + "/fr_ZLSM.LTF");
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  EXPECT_FALSE(d.hasWindow("P1$WINDOW"));

  // French without "Apply Language Change": saved, the frame stays.
  d.window(zlev::kProgramTitle).press(zlev::FrameFEQ::PREFERENCES);
  auto setup = d.window(setupTitle());
  setup.chooseRadio(S::RADIO_FRA);
  setup.press(S::OKBUTTON);
  EXPECT_EQ(ini("UserLanguage"), "fra");
  EXPECT_EQ(ini("Locale"), "1036");
  EXPECT_FALSE(d.hasWindow("P1$WINDOW"));  // no new splash: the same frame
  d.window(zlev::kProgramTitle).press(zlev::FrameFEQ::ENVIRONMENTFILES);
  d.window("Browse Records").press("Close");

  // German and back to French, with the check: the frame is built again
  // (its splash shows anew) and speaks French.
  d.window(zlev::kProgramTitle).press(zlev::FrameFEQ::PREFERENCES);
  setup = d.window(setupTitle());
  EXPECT_EQ(setup.text(S::G_USERLANGUAGE), "fra");
  setup.chooseRadio(S::RADIO_DEU);
  setup.chooseRadio(S::RADIO_FRA);
  setup.check(S::G_RESTART, true);
  setup.press(S::OKBUTTON);  // the language at opening: nothing to apply
  EXPECT_FALSE(d.hasWindow("P1$WINDOW"));

  d.window(zlev::kProgramTitle).press(zlev::FrameFEQ::PREFERENCES);
  setup = d.window(setupTitle());
  setup.chooseRadio(S::RADIO_ENU);
  setup.press(S::OKBUTTON);
  EXPECT_EQ(ini("UserLanguage"), "enu");
  d.window(zlev::kProgramTitle).press(zlev::FrameFEQ::PREFERENCES);
  setup = d.window(setupTitle());
  setup.chooseRadio(S::RADIO_FRA);
  setup.check(S::G_RESTART, true);
  setup.press(S::OKBUTTON);
  EXPECT_EQ(ini("UserLanguage"), "fra");
  EXPECT_EQ(ini("ZlsmLF"), prog_ + "/fr_ZLSM.LTF");
  EXPECT_TRUE(d.hasWindow("P1$WINDOW"));  // the rebuilt frame's splash
  d.advanceClock(8000);
  d.window(zlev::kProgramTitle).press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Parcourir les enregistrements");
  browse.press(zlevres::ENVB::CLOSE);
  d.window(zlev::kProgramTitle).press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

TEST_F(Setup, OpensOnlyWhileNoOtherWindowIsOpen) {
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Browse Records");
  frame.press(zlev::FrameFEQ::PREFERENCES);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Please close all other active windows before calling this procedure");
  EXPECT_EQ(d.box().caption.value_or(""), "Other Windows Open");
  d.answer(rt::button::OK);
  EXPECT_FALSE(d.hasWindow(setupTitle()));
  browse.press(zlevres::ENVB::CLOSE);
  frame.press(zlev::FrameFEQ::PREFERENCES);  // now it opens
  d.window(setupTitle()).press(S::CANCELBUTTON);
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

// The Dictionary File page's button: Yes creates a new dictionary, No opens
// an existing one; a file that is no dictionary is said and Cancel keeps the
// one set before. OK saves the chosen one.
TEST_F(Setup, TheDictionaryButtonCreatesOrOpensADictionary) {
  ASSERT_TRUE(writeDictionary(prog_ + "/Kept.ldf", {{"deu", "Yes", "", "Ja", ""}}));
  std::ofstream(dir_ / "prog" / "notes.txt") << "not a dictionary\n";
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::PREFERENCES);
  auto setup = d.window(setupTitle());

  // Yes: a new file.
  setup.press(S::SELECTDCTBTN);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Create a new dictioary file?");
  EXPECT_EQ(d.box().caption.value_or(""), "Create File");
  d.answer(rt::button::Yes);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().title, "Create File");
  // The dialog asks nothing about a file that exists: zlev asks once itself.
  EXPECT_NE(d.box().flags & rt::filedlg::NoError, 0);
  d.chooseFile(prog_ + "/New.ldf");
  EXPECT_FALSE(d.boxOpen());
  EXPECT_TRUE(fs::exists(dir_ / "prog" / "New.ldf"));
  EXPECT_EQ(rt::clip(setup.text(S::G_DICTFILE)), prog_ + "/New.ldf");

  // No: an existing one; a file that is not a dictionary first.
  setup.press(S::SELECTDCTBTN);
  d.answer(rt::button::No);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().title, "Open File");
  d.chooseFile(prog_ + "/notes.txt");
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "File Error");
  EXPECT_NE(d.box().text.find("notes.txt"), std::string::npos) << d.box().text;
  d.answer(rt::button::Cancel);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(rt::clip(setup.text(S::G_DICTFILE)), prog_ + "/New.ldf");
  setup.press(S::SELECTDCTBTN);
  d.answer(rt::button::No);
  d.chooseFile(prog_ + "/Kept.ldf");
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(rt::clip(setup.text(S::G_DICTFILE)), prog_ + "/Kept.ldf");
  setup.press(S::OKBUTTON);
  EXPECT_EQ(ini("DictFile"), prog_ + "/Kept.ldf");
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

}  // namespace
