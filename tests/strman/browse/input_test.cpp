// The language-code entries of the dictionary setup typed into with real
// keys (the "qt:" run): each keystroke reaches the program, which completes
// a code from the codes file or keeps it in lower case.
#include <gtest/gtest.h>

#include <QScrollBar>

#include <filesystem>
#include <fstream>

#include "resources/zlsmb_browses.h"
#include "resources/zlsmb_dictsetup.h"
#include "strman/browse/dictcodes.h"
#include "strman/browse/filelist.h"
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
