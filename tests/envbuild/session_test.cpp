// A translator's session with the environment builder, played through the
// test driver: a German environment record primed from its locale, its
// button captions and runtime error texts translated through a dictionary,
// an extra error text, an NLS file for French with British currency, the
// environment file written (a cancelled run leaves the old file whole); then
// the runtime reads both files back and follows them. Also: zlev's own
// windows in another language, and the inputs that must be refused clearly.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "envbuild/dictionary.h"
#include "envbuild/frame.h"
#include "envbuild/nlsfile.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "library/dictionary_file.h"
#include "library/environment_setter.h"
#include "library/locale_picture_engine.h"
#include "library/translation_files.h"
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/environment.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/picture.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/os/locale.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlev007_envform.h"
#include "resources/zlev011_envbrowse.h"
#include "resources/zlev012_nlsfile.h"
#include "resources/zlev025_errorform.h"
#include "tests/envbuild/program_fixture.h"

namespace {

namespace F = zlevres::ENVF;
namespace B = zlevres::ENVB;
namespace N = zlevres::CREATENLSFILE;
namespace E = zlevres::UPDATEERRORS;
namespace fs = std::filesystem;

class Session : public zlevtest::ProgramFixture {
 protected:
  Session() : ProgramFixture("zlev-session") {}
  void SetUp() override {
    ProgramFixture::SetUp();
    rt::resetLocale();
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    rt::resetLocale();
    ::unsetenv(rt::kDictionaryPasswordEnv);
  }

  // A dictionary in the program folder under its default name.
  void writeDictionary() {
    ASSERT_TRUE(zlevtest::ProgramFixture::writeDictionary(
        prog_ + "/DictFile.ldf",
        {{"deu", "OK", "", "OK", ""},
         {"deu", "Yes", "Y", "Ja", "J"},
         {"deu", "No", "N", "Nein", "N"},
         {"deu", "Cancel", "", "Abbrechen", ""},
         {"de_", "File not found.", "", "Datei nicht gefunden.", ""},  // the two-letter fallback
         {"deu", "Access denied.", "", "Zugriff verweigert.", ""}}));
  }

  // The row of the list whose third column (the LCID) is `hex`.
  static int rowOf(rt::WindowHandle& w, int list, const std::string& hex) {
    for (int i = 1; i <= w.rows(list); ++i)
      if (w.row(list, i).size() > 2 && w.row(list, i)[2] == hex) return i;
    return 0;
  }
};

TEST_F(Session, ATranslatorPreparesTheGermanEnvironment) {
  writeDictionary();
  const fs::path envPath = dir_ / "prog" / "deu.env";
  std::ofstream(envPath, std::ios::binary) << "CLAMSG2=old\r\n";  // an earlier file
  const fs::path nlsPath = dir_ / "prog" / "fr.nls";

  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);  // the splash goes

  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Browse Records");
  browse.press(B::INSERT);
  auto form = d.window("Environment Record");

  // Primed from a locale: German (Germany).
  const int germany = rowOf(form, F::COUNTRY, "00000407");
  ASSERT_GT(germany, 0);
  form.selectRow(F::COUNTRY, germany);
  EXPECT_EQ(rt::clip(form.text(F::LANGUAGECODE)), "deu");
  EXPECT_EQ(rt::clip(form.text(F::FULLMONTHNAME + 2)), "M\xE4rz");
  EXPECT_EQ(rt::clip(form.text(F::ENVIRONMENTFILE)), prog_ + "/deu.env");

  // Captions and error texts through the dictionary.
  form.press(F::BUTTON11);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(rt::clip(form.text(F::BUTTONGROUP + 1)), "&Ja");
  EXPECT_EQ(rt::clip(form.text(F::BUTTONGROUP + 6)), "Abbrechen");
  EXPECT_EQ(rt::clip(form.text(F::BUTTONGROUP + 3)), "");  // no entry for Abort
  form.press(F::TRANSLATEERRORSBUTTON);
  EXPECT_EQ(rt::clip(form.text(F::ERRORGROUP + int{zlev::NOFILEERR})), "Datei nicht gefunden.");
  EXPECT_EQ(rt::clip(form.text(F::ERRORGROUP + int{zlev::NOACCESSERR})), "Zugriff verweigert.");
  EXPECT_EQ(rt::clip(form.text(F::ERRORGROUP + int{zlev::INVKEYERROR})), "");
  form.press(F::ERRORDEFAULTSBUTTON);  // the rest in English
  EXPECT_EQ(rt::clip(form.text(F::ERRORGROUP + int{zlev::NOFILEERR})), "Datei nicht gefunden.");
  EXPECT_EQ(rt::clip(form.text(F::ERRORGROUP + int{zlev::INVKEYERROR})), "Invalid Key File");

  // Its own collating sequence, with a quote in it.
  form.selectRow(F::COLLATINGDROP, 4);  // Other
  ASSERT_TRUE(form.enabled(F::COLLATINGSEQUENCE));
  form.type(F::COLLATINGSEQUENCE, "AaB\"bC\xC4\xE4");

  // Case tables from the code page.
  form.press(F::FILLCASE);
  ASSERT_TRUE(d.boxOpen());
  d.answer(rt::button::Yes);

  // An extra runtime message, entered before the record is saved.
  form.press(F::BUTTON13);
  auto errors = d.window("Browse the Errors File");
  errors.press("&Insert");
  auto extra = d.window("Adding a Errors Record");
  extra.type(E::ERR_ERRORNUMBER, "150");
  extra.type(E::ERR_SOURCE, "Disk full");
  extra.type(E::ERR_TRANSLATION, "Platte voll");
  extra.press(E::OK);
  ASSERT_EQ(errors.rows(1), 1);
  errors.press("Close");
  form.press(F::OK);
  EXPECT_FALSE(d.hasWindow("Environment Record"));
  ASSERT_EQ(browse.rows(B::LIST), 1);

  // Writing: cancelled first, then done.
  browse.selectRow(B::LIST, 1);
  browse.press(B::BUTTON6);
  auto progress = d.window("Processing Records");
  progress.press("Cancel");
  EXPECT_EQ(zltest::ScratchFolder::read(envPath), "CLAMSG2=old\r\n");
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 1).find("written"), std::string::npos) << "a cancelled write";
  browse.press(B::BUTTON6);
  d.advanceClock(10);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_NE(zltest::ScratchFolder::read(envPath).find("CLABUTTON=OK,&Ja,&Nein,,,,Abbrechen,"), std::string::npos);
  // The status bar says where the file went, by its full name.
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 1), "Environment file written: " + envPath.string());
  browse.press("Close");

  // An NLS file: French with British currency.
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window("Create NLS File");
  const int france = rowOf(nls, N::LOCALELIST, "0000040C");
  ASSERT_GT(france, 0);
  nls.selectRow(N::LOCALELIST, france);
  EXPECT_EQ(nls.get(N::CURRLIST, rt::prop::Selected), std::to_string(rowOf(nls, N::CURRLIST, "0000040C")));
  nls.selectRow(N::CURRLIST, rowOf(nls, N::CURRLIST, "00000809"));
  d.replyNextFileDialog(nlsPath.string());
  nls.press("Create File");
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 1), "NLS file written: " + nlsPath.string());
  nls.press("Close");
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());

  // The runtime follows the environment file ...
  rt::resetLocale();
  ASSERT_TRUE(zl::loadEnvironmentFile(rt::OsPath(envPath)));
  EXPECT_EQ(rt::buttonCaption(2), "&Ja");
  EXPECT_EQ(rt::buttonCaption(7), "Abbrechen");
  EXPECT_EQ(rt::errorTextOf(2), "Datei nicht gefunden.");
  EXPECT_EQ(rt::errorTextOf(38), "Invalid Key File");
  EXPECT_EQ(rt::errorTextOf(150), "Platte voll");
  EXPECT_EQ(rt::monthName(3), "M\xE4rz");
  EXPECT_NE(rt::format(static_cast<long long>(rt::date(3, 15, 2024)), "@d4").find("M\xE4rz"), std::string::npos);
  EXPECT_EQ(rt::upper("\xE4\xF6"), "\xC4\xD6");
  EXPECT_EQ(rt::localeSetting("CLACOLSEQ").value_or(""), "AaB\"bC\xC4\xE4");
  rt::resetLocale();

  // ... and the picture engine the NLS file.
  zl::ZLPICCT pictures;
  pictures.INIT(rt::OsPath(nlsPath));
  ASSERT_TRUE(pictures.INITIALIZED);
  zl::NLSGT group{};
  pictures.GETCURRENTNLSGROUP(group);
  EXPECT_EQ(group.CURRLCID, 0x809u);
  EXPECT_EQ(rt::clip(std::string(group.SCURRENCY.view())), rt::GetLocaleInfoA(0x809, rt::LOCALE_SCURRENCY));
  EXPECT_EQ(rt::clip(std::string(group.MONTHARRAY(3))), rt::GetLocaleInfoA(0x40C, rt::LOCALE_SMONTHNAME1 + 2));
}

}  // namespace

namespace {

void writeTyped(const std::string& path) {
  rt::File f(zl::typedFileDecl());
  f.setName(rt::FileName(path));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  auto row = [&](const char* src, const char* rep, const char* type) {
    f.clear();
    f.setText("SOURCE", src);
    f.setText("REPLACEMENT", rep);
    f.setText("TYPE", type);
    ASSERT_TRUE(f.add());
  };
  row("Browse Records", "Parcourir les enregistrements", "WinTitle");
  row("Create NLS File",
      "Cr\xE9"
      "er un fichier NLS",
      "WinTitle");
  row("Close", "Fermer", "Text");
  f.close();
}

TEST_F(Session, ItsOwnWindowsFollowTheInterfaceLanguageFile) {
  const std::string file = prog_ + "/fr_ZLSM.LTF";
  writeTyped(prog_ + "/fr_ZLSM.LTF");
  rt::putIni("Setup", "UserLanguage", "fra", zlev::kIniFile);
  rt::putIni("Setup", "ZlsmLF", file, zlev::kIniFile);
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Parcourir les enregistrements");
  browse.press("Fermer");
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window(
      "Cr\xE9"
      "er un fichier NLS");
  nls.press("Fermer");
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

TEST_F(Session, BadInputIsRefusedWithAClearMessage) {
  writeDictionary();
  rt::TestDriver d;
  std::string translated = "?";
  d.start([&] {
    zlev::G().DICTFILE = prog_ + "/DictFile.ldf";
    ::setenv(rt::kDictionaryPasswordEnv, "not the password", 1);
    translated = zlev::TranslateViaDictionary("&Yes", "deu");
  });
  ASSERT_TRUE(d.boxOpen());  // one message, naming the file
  EXPECT_NE(d.box().text.find("DictFile.ldf"), std::string::npos);
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(translated, "");

  // A locale this machine does not have, and a folder that does not exist:
  // nothing is written and the reason is given.
  std::string error;
  EXPECT_FALSE(zlev::WriteNlsFile(0x0439, 0x0439, rt::FileName(rt::fromUtf8((dir_ / "hi.nls").string())), &error));
  EXPECT_NE(error.find("not installed"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "hi.nls"));
  error.clear();
  EXPECT_FALSE(
      zlev::WriteNlsFile(0x040C, 0x040C, rt::FileName(rt::fromUtf8((dir_ / "missing" / "fr.nls").string())), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(zlev::WriteNlsFile(0x040C, 0x040C, rt::FileName(rt::fromUtf8((dir_ / "fr.nls").string())), &error));
}

// The Auto collating option as the program wires it: the sequence that the
// program's environment object builds for the running system (a blank, then
// the characters 21h..FFh in collating order), also into the written file.
TEST_F(Session, AutoCollationFillsTheSystemsSequence) {
  ASSERT_TRUE(rt::putIni("Intl", "sLanguage", "deu", "WIN.INI"));
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  auto browse = d.window("Browse Records");
  browse.press(B::INSERT);
  auto form = d.window("Environment Record");
  EXPECT_EQ(rt::clip(form.text(F::LANGUAGECODE)), "enu");
  form.selectRow(F::COLLATINGDROP, 3);  // Auto; WIN.INI names another system language
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "Language Mismatch: enu");
  EXPECT_NE(d.box().text.find("system language: deu "), std::string::npos) << d.box().text;
  d.answer(rt::button::OK);
  const std::string seq = rt::clip(form.text(F::COLLATINGSEQUENCE));
  ASSERT_EQ(seq.size(), 224u);
  EXPECT_EQ(seq[0], ' ');
  auto at = [&](char c) { return seq.find(c); };
  for (char c = '!'; c != 0; c = static_cast<char>(c + 1)) EXPECT_NE(at(c), std::string::npos) << int(c);
  EXPECT_LT(at('a'), at('B'));     // letters in collating order, not code order
  EXPECT_LT(at('\xE4'), at('b'));  // a with diaeresis among the a's
  EXPECT_LT(at('9'), at('a'));
  EXPECT_EQ(rt::clip(form.text(F::COLLATINGDROP)), "Auto");
  form.press(F::OK);
  browse.selectRow(B::LIST, 1);
  browse.press(B::BUTTON6);
  d.advanceClock(10);
  browse.press(B::CLOSE);
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
  const std::string file = zltest::ScratchFolder::read(dir_ / "prog" / "enu.env");
  const std::string line = file.substr(0, file.find("\r\n"));
  EXPECT_EQ(line.rfind("CLACOLSEQ=\" ", 0), 0u) << line;
  EXPECT_NE(line.find("\"\""), std::string::npos) << line;  // the quote in it, written twice
  EXPECT_EQ(line.size(), 10u + 1 + 224 + 1 + 1);            // key, quotes, sequence, the doubled quote
}

// The locale lists hold the installed locales, which are all specific ones:
// no neutral language (Albanian 001C, German 0007) appears.
TEST_F(Session, TheLocaleListsHoldNoNeutralLanguage) {
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window("Create NLS File");
  for (int list : {N::LOCALELIST, N::CURRLIST}) {
    ASSERT_GT(nls.rows(list), 50);
    for (int i = 1; i <= nls.rows(list); ++i) {
      const std::uint32_t lcid = static_cast<std::uint32_t>(std::stoul(nls.row(list, i).at(2), nullptr, 16));
      EXPECT_NE(lcid & 0xFC00, 0u) << nls.row(list, i).at(0) << " " << nls.row(list, i).at(2);
    }
    EXPECT_GT(rowOf(nls, list, "00000407"), 0);
    EXPECT_EQ(rowOf(nls, list, "00000007"), 0);
    EXPECT_EQ(rowOf(nls, list, "0000001C"), 0);
  }
  nls.press("Close");
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
  d.window("Browse Records").press(B::INSERT);
  auto form = d.window("Environment Record");
  EXPECT_GT(rowOf(form, F::COUNTRY, "00000407"), 0);
  EXPECT_EQ(rowOf(form, F::COUNTRY, "00000007"), 0);
  form.press(F::CANCEL);
  d.window("Browse Records").press(B::CLOSE);
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

// Cancel in the NLS file's save dialog writes nothing; a file written leaves
// nothing else in its folder (no lock file beside it).
TEST_F(Session, NlsSaveCancelledWritesNothingAndAWriteLeavesNoLockFile) {
  const fs::path out = dir_ / "nls";
  fs::create_directory(out);
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window("Create NLS File");
  nls.selectRow(N::LOCALELIST, rowOf(nls, N::LOCALELIST, "00000809"));
  nls.press("Create File");
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().title, "NLS File");
  d.cancel();
  EXPECT_FALSE(d.boxOpen());
  EXPECT_TRUE(fs::is_empty(out));
  d.replyNextFileDialog((out / "gb.nls").string());
  nls.press("Create File");
  EXPECT_FALSE(d.boxOpen());
  nls.press("Close");
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"gb.nls"});
  for (const auto& e : fs::directory_iterator(dir_ / "prog"))
    EXPECT_EQ(e.path().filename().string().find(".lock"), std::string::npos) << e.path();
}

}  // namespace
