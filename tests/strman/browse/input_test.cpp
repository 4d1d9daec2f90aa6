// The language-code entries of the dictionary setup typed into with real
// keys (the "qt:" run): each keystroke reaches the program, which completes
// a code from the codes file or keeps it in lower case.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "library/locale_picture_engine.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/qt/driverinput.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlsmb_dictsetup.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/dictcodes.h"
#include "strman/browse/filelist.h"
#include "strman/browse/prob.h"
#include "tests/strman/browse/browse_fixture.h"
#include "tests/support/person.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace BD = zlsmbres::BROWSEDICTFILE;
namespace BC = zlsmbres::BROWSECODES;
namespace UC = zlsmbres::UPDATECODES;
namespace UD = zlsmbres::UPDATEDICTFILE;

class CodesTyped : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    zl::G_DCT = scratch.file("dict.ldf");
    zl::G_COD = scratch.file("CODES.tps");
  }
  void seedCodes(const std::vector<std::pair<std::string, std::string>>& codes) {
    ASSERT_EQ(zl::RELATE_CODES->Open(), 0);
    for (const auto& [code, text] : codes) {
      zl::ACCESS_CODES->PrimeRecord();
      zl::COD.COD = code;
      zl::COD.DESCRIPTIONS = text;
      ASSERT_EQ(zl::ACCESS_CODES->Insert(), 0);
    }
    zl::RELATE_CODES->Close();
  }
  std::vector<std::string> dictionary() {
    std::vector<std::string> out;
    if (zl::RELATE_DICTFILE->Open() != 0) return out;
    zl::DICTFILE.set(zl::DCT.LOOKUPKEY);
    while (zl::DICTFILE.next())
      out.push_back(zl::DCT.LANGUAGE.clip() + "/" + zl::DCT.LOOKUP.clip() + "=" + zl::DCT.REPLACEMENT.clip());
    zl::RELATE_DICTFILE->Close();
    return out;
  }
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    if (zl::RELATE_CODES->Open() != 0) return out;
    zl::CODES.set(zl::COD.KCODE);
    while (zl::CODES.next()) out.push_back(zl::COD.COD.clip());
    zl::RELATE_CODES->Close();
    return out;
  }
};

TEST_F(CodesTyped, ACodeTypedInCapitalsIsStoredInLowerCase) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseCODES();
  });
  auto w = driver->window("Language Codes");
  p.click(w, BC::INSERT_3);
  auto f = driver->window(kUpdateCodes);
  p.click(f, UC::COD_COD);
  p.type("EN");
  EXPECT_EQ(p.entryText(f, UC::COD_COD), "en");
  p.type("U");
  EXPECT_EQ(p.entryText(f, UC::COD_COD), "enu");
  p.key(Qt::Key_Tab);
  p.type("English (US)");
  p.key(Qt::Key_Return);  // OK
  EXPECT_FALSE(driver->hasWindow(kUpdateCodes));
  p.key(Qt::Key_Escape);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(codes(), std::vector<std::string>{"enu"});
}

TEST_F(CodesTyped, TheLanguageCodeFilterCompletesWhatIsTyped) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  seedCodes({{"abc", "First"}, {"abd", "Second"}});
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseDictFile();
  });
  auto w = driver->window("Browse the DictFile File");
  p.click(w, BD::L_LANGUAGE);
  p.type("a");
  p.type("b");
  EXPECT_EQ(p.entryText(w, BD::L_LANGUAGE), "abc");
  EXPECT_EQ(p.entrySelection(w, BD::L_LANGUAGE), "c");
  p.type("d");  // over the selected "c"
  EXPECT_EQ(p.entryText(w, BD::L_LANGUAGE), "abd");
  w.press(BD::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// The dictionary browse's column headers read whole on the screen: each
// column that has a header is at least as wide as the header needs, and the
// window opens wide enough to show them all without scrolling.
TEST_F(CodesTyped, TheDictionaryBrowsesHeadersAreNotCutOff) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseDictFile();
  });
  auto w = driver->window("Browse the DictFile File");
  int headed = 0;
  rt::qt::onScreen(*driver, [&] {
    auto* list = qobject_cast<QTableView*>(rt::qt::widgetOf(*driver, w, BD::BROWSE_1));
    ASSERT_TRUE(list);
    QHeaderView* header = list->horizontalHeader();
    ASSERT_TRUE(header->isVisible());
    for (int col = 0; col < list->model()->columnCount(); ++col) {
      const QString text = list->model()->headerData(col, Qt::Horizontal).toString();
      if (text.isEmpty()) continue;
      ++headed;
      EXPECT_GE(header->sectionSize(col), header->sectionSizeHint(col)) << text.toStdString();
      EXPECT_LE(header->sectionViewportPosition(col) + header->sectionSizeHint(col), list->viewport()->width())
          << text.toStdString();
    }
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
  });
  EXPECT_EQ(headed, 4);  // Language, Lookup, Replacement, Added
  p.key(Qt::Key_Escape);
  EXPECT_TRUE(driver->finished());
}

// The dictionary form's language code is required: a letter no code begins
// with is not taken, one that a code begins with is completed. OK by Enter
// stores the record, and the browse has the keyboard again.
TEST_F(CodesTyped, TheDictionaryFormsCodeRefusesWhatNoCodeBeginsWith) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  seedCodes({{"abc", "First"}, {"deu", "German"}});
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseDictFile();
  });
  auto w = driver->window("Browse the DictFile File");
  p.click(w, BD::BROWSE_1);  // the list has the keyboard
  ASSERT_EQ(p.focus(w), BD::BROWSE_1);
  p.key(Qt::Key_A, Qt::AltModifier);  // Add
  auto f = driver->window(kUpdateDictFile);
  ASSERT_EQ(p.focus(f), UD::DCT_LANGUAGE);
  p.type("xq");
  EXPECT_EQ(p.entryText(f, UD::DCT_LANGUAGE), "");
  EXPECT_EQ(rt::clip(f.text(UD::DCT_LANGUAGE)), "");
  p.type("d");
  EXPECT_EQ(p.entryText(f, UD::DCT_LANGUAGE), "deu");
  EXPECT_EQ(p.entrySelection(f, UD::DCT_LANGUAGE), "eu");
  p.type("x");  // over the selected "eu": no code begins with "dx"
  EXPECT_EQ(p.entryText(f, UD::DCT_LANGUAGE), "d");
  p.type("eu");
  p.key(Qt::Key_Tab);  // the code's lookup button is not on the way
  EXPECT_EQ(p.focus(f), UD::DCT_LOOKUP);
  p.type("Save");
  p.key(Qt::Key_Tab, Qt::NoModifier, 2);
  EXPECT_EQ(p.focus(f), UD::DCT_REPLACEMENT);
  p.type("Speichern");
  p.key(Qt::Key_Return);  // OK
  EXPECT_FALSE(driver->hasWindow(kUpdateDictFile));
  EXPECT_EQ(p.focus(w), BD::BROWSE_1);
  p.key(Qt::Key_Escape);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(dictionary(), std::vector<std::string>{"deu/Save=Speichern"});
}

// The lookup buttons beside the language codes are for the mouse (and
// Alt+Down): Tab goes from the code straight on to the next entry, so a
// record typed by the keyboard alone lands in the fields it was typed for.
TEST_F(CodesTyped, TabFromTheLanguageCodeGoesOnToTheLookupText) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  seedCodes({{"eng", "English"}});
  driver->start([] {
    cl::globalRequest() = 0;
    zl::BrowseDictFile();
  });
  auto w = driver->window("Browse the DictFile File");
  p.click(w, BD::L_LANGUAGE);
  p.key(Qt::Key_Tab);
  EXPECT_NE(p.focus(w), BD::LOOKUP);
  p.click(w, BD::INSERT_2);
  auto f = driver->window(kUpdateDictFile);
  ASSERT_EQ(p.focus(f), UD::DCT_LANGUAGE);
  p.type("E");
  p.key(Qt::Key_Tab);
  EXPECT_EQ(p.focus(f), UD::DCT_LOOKUP);
  p.type("Hello");
  p.key(Qt::Key_Tab, Qt::NoModifier, 2);
  EXPECT_EQ(p.focus(f), UD::DCT_REPLACEMENT);
  p.type("Hallo");
  p.key(Qt::Key_Tab, Qt::ShiftModifier, 2);  // and back the same way
  EXPECT_EQ(p.focus(f), UD::DCT_LOOKUP);
  p.key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(p.focus(f), UD::DCT_LANGUAGE);
  p.key(Qt::Key_Return);  // OK
  ASSERT_FALSE(driver->hasWindow(kUpdateDictFile));
  p.key(Qt::Key_Escape);
  ASSERT_TRUE(driver->finished());
  ASSERT_EQ(zl::RELATE_DICTFILE->Open(), 0);
  zl::DICTFILE.set(zl::DCT.LOOKUPKEY);
  std::vector<std::string> stored;
  while (zl::DICTFILE.next())
    stored.push_back(zl::DCT.LANGUAGE.clip() + "|" + zl::DCT.LOOKUP.clip() + "|" + zl::DCT.LUHOTKEY.clip() + "|" +
                     zl::DCT.REPLACEMENT.clip() + "|" + zl::DCT.REPHOTKEY.clip());
  zl::RELATE_DICTFILE->Close();
  EXPECT_EQ(stored, std::vector<std::string>{"eng|Hello||Hallo|"});
}

namespace FB = zlsmbres::FILELISTB;
namespace FF = zlsmbres::FILELISTF;
namespace GD = zlsmbres::GETFROMDIRECTORY;

// A project's file list worked by hand: the kind of a file (source file or
// typed text file) follows the text after the first dot of its name.
class FileKindsTyped : public BrowseFixture {
 protected:
  void startFileList(const std::string& languageFile) {
    driver->start([languageFile] {
      zl::PRO.PROID = 1;
      zl::PRO.RESOURCEFILENAME = languageFile;
      cl::globalRequest() = 0;
      zl::FileListB();
    });
  }
  // name (without its folder) and FIL:SOURCEFILE of every row.
  std::vector<std::pair<std::string, std::string>> kinds() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& r : zlsmtest::records(zl::fileListDecl(), zl::G_FILELIST.str(), {"FILENAME", "SOURCEFILE"}))
      out.push_back({std::filesystem::path(r[0]).filename().string(), r[1]});
    std::sort(out.begin(), out.end());
    return out;
  }
};

// In the form, the text after the first dot of the name (not of its
// folder) is looked for among CLW TXA TPW TPL INC TRN, a shorter one at the
// start of one of them: found, a source file; not found, a typed text file;
// no dot, the choice stays.
TEST_F(FileKindsTyped, TheFormTakesTheKindFromTheTextAfterTheFirstDot) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  startFileList(scratch.file("lang.tlf"));
  auto w = driver->window("File List");
  p.click(w, FB::INSERT);
  auto f = driver->window(zlsmbres::kFileListF);
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {
      {"/w/a.clw", "1"}, {"/w/main.bak.clw", "0"}, {"/w/v1.2/a.c", "1"}, {"/w/b.equ", "0"},      {"/w/c.INX", "0"},
      {"/w/d.TrN", "1"}, {"/w/x.w", "0"},          {"/w/t.t", "1"},      {"/w/v1.2/noext", "1"},  // no dot in the name:
                                                                                                  // the choice stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.click(f, FF::FIL_FILENAME);
    p.key(Qt::Key_A, Qt::ControlModifier);
    p.type(c.name);
    p.key(Qt::Key_Tab);
    EXPECT_EQ(f.text(FF::FIL_SOURCEFILE), c.kind);
  }
  p.click(f, FF::OK);
  ASSERT_FALSE(driver->hasWindow(zlsmbres::kFileListF));
  p.click(w, FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(kinds(), (std::vector<std::pair<std::string, std::string>>{{"noext", "1"}}));
}

// The folder window lists each file's type from the (up to) three characters
// after the first dot of its name and adds every file as a source file but
// those of the type TLF.
TEST_F(FileKindsTyped, TheFolderWindowTakesTheTypeFromTheFirstDot) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  const std::filesystem::path src = scratch.path() / "src";
  std::filesystem::create_directory(src);
  for (const char* n : {"a.clw", "f.trn", "m.bak.clw", "notes.equ", "x.tlf.bak"})
    ASSERT_TRUE(static_cast<bool>(std::ofstream(src / n) << "x"));
  startFileList((src / "lang.tlf").string());
  auto w = driver->window("File List");
  p.click(w, FB::DIRECTORYBUTTON);
  auto g = driver->window("Select Files to Parse");
  p.click(g, GD::MASK);
  p.key(Qt::Key_A, Qt::ControlModifier);
  p.type("*.*");
  p.key(Qt::Key_Tab);
  EXPECT_EQ(column(g, GD::LIST1, 1),
            (std::vector<std::string>{"a.clw", "f.trn", "m.bak.clw", "notes.equ", "x.tlf.bak"}));
  EXPECT_EQ(column(g, GD::LIST1, 2), (std::vector<std::string>{"Source", "[Source]", "[Source]", "Source", "TLF"}));
  p.click(g, GD::MARKALL);
  p.click(g, GD::OKBUTTON);
  driver->advanceClock(1000);
  p.click(g, GD::CANCELBUTTON);  // Exit
  ASSERT_FALSE(driver->hasWindow("Select Files to Parse"));
  p.click(w, FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(kinds(), (std::vector<std::pair<std::string, std::string>>{
                         {"a.clw", "1"}, {"f.trn", "1"}, {"m.bak.clw", "1"}, {"notes.equ", "1"}, {"x.tlf.bak", "0"}}));
}

}  // namespace
}  // namespace zlbtest

namespace zlbtest {
namespace {

namespace PB = zlsmbres::PROB;
namespace BT = zlsmbres::BROWSELTF;
namespace PS = zlsmures::OPENPICFILE;

// The projects browse's "SH+F6 Default" picture settings are kept: OK writes
// them into the user's settings file (not beside the program), the dialog
// shows them as kept next time, and the language-file browse's Pictures uses
// them without asking. What an older version kept beside the program comes
// along into the user's file, and that old file stays as it was.
TEST_F(CodesTyped, TheDefaultPictureSettingsAreKeptAndUsed) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  const std::filesystem::path config = scratch.useAsConfig();
  std::filesystem::create_directories(scratch.file("prog"));
  zl::G_PROGRAMPATH = scratch.file("prog/");
  const std::string old = "[Paths]\r\nLibSrc=/old/lib\r\n";
  ASSERT_TRUE(scratch.write("prog/ZLSM.ini", old));
  const std::string langFile = scratch.file("orders 2 \xC3\xA9t\xC3\xA9.tlf");  // "orders 2 été" in UTF-8
  ASSERT_TRUE(zlsmtest::writeLangFile(rt::osNameToAnsi(langFile), {{"@D1", "", "old", "", "PICTURE"}}));
  {
    rt::File f(zl::projectsDecl());
    ASSERT_TRUE(openFile(f, zl::G_PROJECTS.str()));
    f.clear();
    f.setNumber("PROID", 1);
    f.setText("PROJECT", "Orders");
    f.setText("RESOURCEFILENAME", rt::osNameToAnsi(langFile));
    ASSERT_TRUE(f.add());
    f.close();
  }
  driver->start([] {
    cl::globalRequest() = 0;
    zl::ProB();
  });
  auto projects = driver->window("Browse Projects");
  auto retype = [&](rt::WindowHandle& w, int feq, const std::string& text) {
    p.click(w, feq);
    p.key(Qt::Key_End);
    p.key(Qt::Key_Backspace, Qt::NoModifier, 12);
    p.type(text);
  };
  projects.press(PB::PICDEFAULTBTN);  // its toolbar button
  auto settings = driver->window("Picture Settings");
  retype(settings, PS::LOCALE, "1031");
  retype(settings, PS::CURRENCYLOCALE, "1031");
  retype(settings, PS::CURRENCYSYMBOL, "DM");
  p.click(settings, PS::OK);
  ASSERT_FALSE(driver->boxOpen()) << driver->box().text;
  ASSERT_FALSE(driver->hasWindow("Picture Settings"));
  const std::string kept = (config / "ZLSM.ini").string();
  EXPECT_EQ(rt::getIni("ZLSM", "Setup", "", kept), "TRUE");
  EXPECT_EQ(rt::getIni("ZLSM", "Primary  (Hex)", "", kept), "407");
  EXPECT_EQ(rt::getIni("ZLSM", "Currency (Hex)", "", kept), "407");
  EXPECT_EQ(rt::getIni("ZLSM", "SourceCurrencySymbol", "", kept), "DM");
  EXPECT_EQ(rt::getIni("ZLSM", "Flags", "", kept), "0");
  EXPECT_EQ(rt::getIni("Paths", "LibSrc", "", kept), "/old/lib");
  EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("prog/ZLSM.ini")), old);

  // Shown as kept; Cancel changes nothing.
  projects.press(PB::PICDEFAULTBTN);
  settings = driver->window("Picture Settings");
  EXPECT_EQ(rt::clip(p.entryText(settings, PS::LOCALE)), "1,031");  // as its picture shows it
  EXPECT_EQ(rt::clip(p.entryText(settings, PS::CURRENCYSYMBOL)), "DM");
  p.click(settings, PS::CANCEL);
  EXPECT_EQ(rt::getIni("ZLSM", "Primary  (Hex)", "", kept), "407");

  // Pictures in the language file's browse asks nothing and uses them.
  zl::ZLPICCT ref;
  ref.INIT(0x407, 0, 0x407, std::string_view("DM"));
  const std::string expected = ref.TRANSLATEPICTURE("@D1");
  ref.KILL();
  ASSERT_NE(expected, "old");
  projects.press(PB::BROWSELANGFILEBUTTON);  // SH+F4 View
  auto browse = driver->window("Browse the Language Translation File");
  p.clickCell(browse, BT::BROWSE_1, 1, 1);
  p.click(browse, BT::PICBUTTON);
  EXPECT_FALSE(driver->hasWindow("Picture Settings"));
  EXPECT_EQ(rt::clip(browse.row(BT::BROWSE_1, 1).at(2)), expected);
  p.click(browse, BT::CLOSE);
  p.click(projects, PB::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// The picture settings an older version kept beside the program are used
// while the user has none of their own, also when the program's folder has
// accents in its name: its name on disk is read as it is (it was once taken
// for a runtime name a second time, so "é" became "Ã©", no file was found,
// and the settings dialog asked instead).
TEST_F(CodesTyped, TheOldPictureSettingsBesideAProgramInAnAccentedFolderAreUsed) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  const std::filesystem::path config = scratch.useAsConfig();
  const std::string folder = "Programme f\u00FCr Stra\u00DFe \u00E9t\u00E9";  // UTF-8, as on disk
  const std::string program = scratch.file(folder);
  std::filesystem::create_directories(program);
  // The host names its folder in the ANSI code page, with a trailing '/'.
  zl::G_PROGRAMPATH = rt::osNameToAnsi(program) + "/";
  struct Forget {
    ~Forget() { zl::G_PROGRAMPATH = ""; }
  } forget;
  const std::string old =
      "[ZLSM]\r\nSetup=TRUE\r\nPrimary  (Hex)=407\r\nCurrency (Hex)=407\r\nSourceCurrencySymbol=DM\r\nFlags=0\r\n";
  ASSERT_TRUE(scratch.write(folder + "/ZLSM.ini", old));
  const std::string langFile = scratch.file("Stra\u00DFe \u00E9t\u00E9.tlf");
  ASSERT_TRUE(zlsmtest::writeLangFile(rt::osNameToAnsi(langFile), {{"@D1", "", "old", "", "PICTURE"}}));
  {
    rt::File f(zl::projectsDecl());
    ASSERT_TRUE(openFile(f, zl::G_PROJECTS.str()));
    f.clear();
    f.setNumber("PROID", 1);
    f.setText("PROJECT", "Orders");
    f.setText("RESOURCEFILENAME", rt::osNameToAnsi(langFile));
    ASSERT_TRUE(f.add());
    f.close();
  }
  driver->start([] {
    cl::globalRequest() = 0;
    zl::ProB();
  });
  auto projects = driver->window("Browse Projects");

  // The dialog shows them as kept; Cancel changes nothing.
  projects.press(PB::PICDEFAULTBTN);  // its toolbar button
  auto settings = driver->window("Picture Settings");
  EXPECT_EQ(rt::clip(p.entryText(settings, PS::LOCALE)), "1,031");
  EXPECT_EQ(rt::clip(p.entryText(settings, PS::CURRENCYSYMBOL)), "DM");
  p.click(settings, PS::CANCEL);
  ASSERT_FALSE(driver->hasWindow("Picture Settings"));

  // Pictures in the language file's browse asks nothing and uses them.
  zl::ZLPICCT ref;
  ref.INIT(0x407, 0, 0x407, std::string_view("DM"));
  const std::string expected = ref.TRANSLATEPICTURE("@D1");
  ref.KILL();
  ASSERT_NE(expected, "old");
  projects.press(PB::BROWSELANGFILEBUTTON);  // SH+F4 View
  auto browse = driver->window("Browse the Language Translation File");
  p.clickCell(browse, BT::BROWSE_1, 1, 1);
  p.click(browse, BT::PICBUTTON);
  if (driver->hasWindow("Picture Settings")) {
    ADD_FAILURE() << "the settings dialog asked although the old settings are there";
    p.click(driver->window("Picture Settings"), PS::CANCEL);
  }
  EXPECT_EQ(rt::clip(browse.row(BT::BROWSE_1, 1).at(2)), expected);
  p.click(browse, BT::CLOSE);
  p.click(projects, PB::CLOSE);
  EXPECT_TRUE(driver->finished());
  // Only read: the old file stays as it was, and the user has none yet.
  EXPECT_EQ(zltest::ScratchFolder::read(scratch / (folder + "/ZLSM.ini")), old);
  EXPECT_FALSE(std::filesystem::exists(config / "ZLSM.ini"));
}

}  // namespace
}  // namespace zlbtest

namespace zlbtest {
namespace {

namespace PF = zlsmures::PROF;

// A build from the projects browse (SH+F3 Merge) that a box stops ("...
// Press OK to end this procedure") ends there, tells nothing as built and
// leaves the language file as it was: "Clear language file first" while
// Actions > Browse Language File has the file open, then a file of the list
// that is not there.
TEST_F(CodesTyped, ABuildThatABoxEndsLeavesTheLanguageFileAsItWas) {
  zltest::Person p(*driver);
  if (!p.ready()) GTEST_SKIP() << p.why();
  static zl::ZLTYPPICCT engine;
  static zl::ZLPICCT pictures;
  zl::zlsmpModule().Startup(engine, pictures);
  const std::string langFile = scratch.file("orders2.typ");
  ASSERT_TRUE(zlsmtest::writeLangFile(langFile, {{"Old", "", "", "", "String"}}));
  std::ofstream(scratch.file("more texts.tlf")) << "String=Second file\n";
  {
    rt::File f(zl::projectsDecl());
    ASSERT_TRUE(openFile(f, zl::G_PROJECTS.str()));
    f.clear();
    f.setNumber("PROID", 1);
    f.setText("PROJECT", "Orders");
    f.setText("RESOURCEFILENAME", langFile);
    ASSERT_TRUE(f.add());
    f.close();
  }
  auto addFile = [&](const std::string& name, int source) {
    rt::File f(zl::fileListDecl());
    f.setName(rt::FileName(zl::G_FILELIST.str()));
    ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyNone) || (f.create() && f.open(rt::ReadWrite | rt::DenyNone)));
    f.clear();
    f.setNumber("PROID", 1);
    f.setText("FILENAME", name);
    f.setNumber("SOURCEFILE", source);
    ASSERT_TRUE(f.add());
    f.close();
  };
  addFile(scratch.file("more texts.tlf"), 0);
  driver->start([] {
    cl::globalRequest() = 0;
    zl::ProB();
  });
  auto projects = driver->window("Browse Projects");
  const std::vector<zlsmtest::Entry> before = {{"Old", "", "String"}};
  auto merge = [&](bool tickClear) {
    // A click on the project brings its window to the front, as a desktop does.
    p.gui([&] {
      QWidget* top = rt::qt::widgetOf(*driver, projects, 0);
      if (auto* sub = qobject_cast<QMdiSubWindow*>(top); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
      else if (top)
        top->activateWindow();
    });
    p.clickCell(projects, PB::LIST, 1, 1);
    p.key(Qt::Key_F3, Qt::ShiftModifier);
    auto form = driver->window("Changing a Projects Record");
    if (tickClear) p.click(form, PF::CLEARFILE);
    p.click(form, PF::OK);
    EXPECT_TRUE(driver->boxOpen());
    const std::string said = driver->boxOpen() ? driver->box().text : std::string();
    if (driver->boxOpen()) p.key(Qt::Key_Return);  // OK
    // A build that went on would run behind its progress windows.
    for (int i = 0; i < 500 && !driver->boxOpen() && driver->hasWindow("Processing Records"); ++i)
      driver->advanceClock(10);
    EXPECT_FALSE(driver->boxOpen()) << driver->box().text;  // nothing told as built
    if (driver->boxOpen()) driver->answer(rt::button::OK);
    EXPECT_EQ(zlsmtest::langEntries(langFile), std::set<zlsmtest::Entry>(before.begin(), before.end()));
    return said;
  };

  // Actions > Browse Language File: the file is open in a window of its own.
  p.key(Qt::Key_F10);
  p.key(Qt::Key_B);
  auto browse = driver->window("Browse the Language Translation File");
  std::string said = merge(true);
  EXPECT_NE(said.find("(Access Denied) attempting to create"), std::string::npos) << said;
  EXPECT_NE(said.find("Press OK to end this procedure"), std::string::npos) << said;
  p.click(browse, BT::CLOSE);

  addFile(scratch.file("nothere.clw"), 1);
  said = merge(false);  // still ticked: the file is not emptied either
  EXPECT_NE(said.find("File Not Found"), std::string::npos) << said;
  EXPECT_NE(said.find("nothere.clw"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(scratch.file("nothere.clw")));
  p.click(projects, PB::CLOSE);
  EXPECT_TRUE(driver->finished());
}

}  // namespace
}  // namespace zlbtest
