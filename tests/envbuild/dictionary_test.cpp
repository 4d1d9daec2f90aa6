// The dictionary procedures through the test driver: Open Dictionary File
// (cancelled, a file that is no dictionary, then one that is), the
// dictionary browse's text filter, and the extra error text form's number
// that cannot be negative.
#include "envbuild/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "envbuild/envfiles.h"
#include "envbuild/errortexts.h"
#include "envbuild/frame.h"
#include "envbuild/settings.h"
#include "library/dictionary_file.h"
#include "library/translation_files.h"
#include "platform/classlib/levels.h"
#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlev002_dictbrowse.h"
#include "resources/zlev025_errorform.h"
#include "tests/envbuild/program_fixture.h"

namespace {

namespace D = zlevres::BROWSEDICTIONARY;
namespace E = zlevres::UPDATEERRORS;
namespace fs = std::filesystem;

// Each test runs a program fixture named "zlev-dict"; TearDown closes the shared dictionary file
// before the base TearDown, so the next test starts with it closed.
class Dictionary : public zlevtest::ProgramFixture {
 protected:
  Dictionary() : ProgramFixture("zlev-dict") {}
  void TearDown() override {
    zlev::DictFile().close();
    ProgramFixture::TearDown();
  }

  static void writeDictionary(const std::string& path) {
    // Two languages with two words each; the filter test depends on this, since "annul" matches
    // one row and "deu" matches two. The ASSERT inside this static helper only returns from the
    // helper, not from the test.
    ASSERT_TRUE(zlevtest::ProgramFixture::writeDictionary(path, {{"deu", "Cancel", "", "Abbrechen", ""},
                                                                 {"deu", "Yes", "", "Ja", ""},
                                                                 {"fra", "Cancel", "", "Annuler", ""},
                                                                 {"fra", "Yes", "", "Oui", ""}}));
  }
};

TEST_F(Dictionary, OpenDictionaryFileFromTheFrame) {
  writeDictionary(prog_ + "/Words.ldf");
  // A plain text file in the program folder, used below as a file the open must refuse.
  std::ofstream(dir_ / "prog" / "notes.txt") << "not a dictionary\n";
  rt::TestDriver d;
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  // Moves the driver's clock on so the frame's timed startup work has run before its menu state is
  // read.
  d.advanceClock(8000);
  // Edit Dictionary starts enabled; cancelling the open below both clears SETUPLOADED and disables
  // it.
  EXPECT_TRUE(frame.enabled(zlev::FrameFEQ::DICTIONARYEDITDICTIONARY));

  // Cancelled at once: no dictionary, and nothing to edit.
  frame.press(zlev::FrameFEQ::DICTIONARYFILE);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().title, "Open Dictionary File");
  d.cancel();
  EXPECT_FALSE(zlev::G().SETUPLOADED);
  EXPECT_FALSE(frame.enabled(zlev::FrameFEQ::DICTIONARYEDITDICTIONARY));
  // Status bar field 2 names the open dictionary, or None when there is none.
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 2), "Dictionary: None");

  // A file that is no dictionary: said, and Retry asks again.
  frame.press(zlev::FrameFEQ::DICTIONARYFILE);
  d.chooseFile(prog_ + "/notes.txt");
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "File Open Error");
  EXPECT_EQ(d.box().text.rfind("An error occured opening this file", 0), 0u);
  // Retry brings the file dialog straight back, so the next chooseFile needs no second menu press.
  d.answer(rt::button::Retry);
  d.chooseFile(prog_ + "/Words.ldf");
  EXPECT_FALSE(d.boxOpen());
  EXPECT_TRUE(zlev::G().SETUPLOADED);
  EXPECT_TRUE(frame.enabled(zlev::FrameFEQ::DICTIONARYEDITDICTIONARY));
  // After a good open the status bar shows only the file name, while both ini entries below hold
  // the full path.
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 2), "Dictionary: Words.ldf");
  EXPECT_EQ(rt::getIni("DictFile", "Path", "", zlev::kIniFile), prog_ + "/Words.ldf");
  EXPECT_EQ(rt::getIni("Setup", "DictFile", "", zlev::kIniFile), prog_ + "/Words.ldf");
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

TEST_F(Dictionary, TheBrowseFilterShowsMatchingEntriesAndSaysWhenNoneMatch) {
  writeDictionary(prog_ + "/Words.ldf");
  // Setting DICTFILE directly lets the browse run on its own, without the frame.
  zlev::G().DICTFILE = prog_ + "/Words.ldf";
  rt::TestDriver d;
  d.start([] { zlev::BrowseDictionary(); });
  auto w = d.window("Browse the DictFile File");
  ASSERT_EQ(w.rows(D::BROWSE_1), 4);
  EXPECT_EQ(w.get(D::FILTERBTN, rt::prop::Text), "&Filter Off");
  // The chosen tab stands out; the other keeps its colour until chosen.
  EXPECT_EQ(w.get(D::TAB_ALL, rt::prop::Color), "-1");
  EXPECT_EQ(std::stoll(w.get(D::TAB_CURRENT, rt::prop::Color)), 0xFFFF00);
  w.selectTab(D::CURRENTTAB, D::TAB_CURRENT);
  EXPECT_EQ(std::stoll(w.get(D::TAB_ALL, rt::prop::Color)), 0x808000);
  EXPECT_EQ(w.get(D::TAB_CURRENT, rt::prop::FontStyle), "700");
  w.selectTab(D::CURRENTTAB, D::TAB_ALL);

  // Opens the Filter window from the button, types into its control 2 and presses OK; it has to be
  // called with the filter off, because pressing FILTERBTN while the filter is on turns it off
  // instead.
  auto filter = [&](const std::string& text) {
    w.press(D::FILTERBTN);
    auto f = d.window("Filter");
    f.type(2, text);
    f.press("OK");
  };
  // Lower-case "annul" still finds "Annuler", which sits in the row's fourth column.
  filter("annul");  // in any case, in any field
  ASSERT_EQ(w.rows(D::BROWSE_1), 1);
  EXPECT_EQ(rt::clip(w.row(D::BROWSE_1, 1)[3]), "Annuler");
  EXPECT_EQ(w.get(D::FILTERBTN, rt::prop::Text), "&Filter On");
  EXPECT_EQ(w.get(D::FILTERBTN, rt::prop::Icon), "~Filter.ico");
  w.press(D::FILTERBTN);  // off again
  EXPECT_EQ(w.rows(D::BROWSE_1), 4);
  EXPECT_EQ(w.get(D::FILTERBTN, rt::prop::Text), "&Filter Off");

  // "deu" matches the language field, so both German rows pass.
  filter("deu");
  EXPECT_EQ(w.rows(D::BROWSE_1), 2);
  // Turns the filter off before the next search, as the helper needs.
  w.press(D::FILTERBTN);

  filter("xyz");
  // With no match the browse shows a box, and after OK the filter stays off with all four rows
  // back.
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "No Records match: xyz");
  EXPECT_EQ(d.box().caption.value_or(""), "No Records");
  d.answer(rt::button::OK);
  EXPECT_EQ(w.rows(D::BROWSE_1), 4);
  EXPECT_EQ(w.get(D::FILTERBTN, rt::prop::Text), "&Filter Off");
  w.press(D::CLOSE);
  EXPECT_TRUE(d.finished());
}

// The box saying no record matches names what the user typed; the
// interface language file collects its fixed text as one to translate, never
// the text with what was typed in it.
TEST_F(Dictionary, ATypedFilterIsNotCollectedWithTheFixedText) {
  writeDictionary(prog_ + "/Words.ldf");
  // Putting the path under Setup/DictFile makes RunZlev load the dictionary itself, so Edit
  // Dictionary is usable from the frame.
  ASSERT_TRUE(rt::putIni("Setup", "DictFile", prog_ + "/Words.ldf", zlev::kIniFile));
  {
    rt::TestDriver d;
    d.start([] { zlev::RunZlev(); });
    auto frame = d.window(zlev::kProgramTitle);
    d.advanceClock(8000);
    frame.press(zlev::FrameFEQ::DICTIONARYEDITDICTIONARY);
    auto w = d.window("Browse the DictFile File");
    w.press(D::FILTERBTN);
    auto f = d.window("Filter");
    f.type(2, "zzq");
    f.press("OK");
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "No Records match: zzq");
    d.answer(rt::button::OK);
    w.press(D::CLOSE);
    frame.press(zlev::FrameFEQ::EXIT);
    ASSERT_TRUE(d.finished());
  }
  // After the program exits, its interface language file en_ZLSM.ltf in the program folder is read
  // back record by record.
  rt::File f(zl::typedFileDecl());
  f.setName(rt::OsPath(prog_ + "/en_ZLSM.ltf"));
  ASSERT_TRUE(f.open(0x40));
  std::vector<std::string> sources;
  for (f.set(); f.next();) sources.push_back(rt::clip(f.text("SOURCE")));
  f.close();
  // The fixed text is collected without the typed part, and no collected SOURCE may contain the
  // typed "zzq".
  EXPECT_NE(std::find(sources.begin(), sources.end(), "No Records match:"), sources.end())
      << ::testing::PrintToString(sources);
  for (const std::string& s : sources) EXPECT_EQ(s.find("zzq"), std::string::npos) << s;
}

TEST_F(Dictionary, ANegativeErrorNumberBecomesZeroAndKeepsTheFocus) {
  zlev::G().ERRORSNAME = prog_ + "/Errors.tps";
  rt::TestDriver d;
  d.start([] {
    // The request is set to InsertRecord before UpdateErrors runs, so the form opens in adding
    // mode, as its title shows.
    cl::globalRequest() = cl::InsertRecord;
    zlev::UpdateErrors(7, "deu");
  });
  auto w = d.window("Adding a Errors Record");
  // Typing -5 leaves the focus on the number field, and the field then shows 0 as blank.
  w.type(E::ERR_ERRORNUMBER, "-5");
  int focus = 0;
  w.with([&](rt::Window& win) { focus = win.focus(); });
  EXPECT_EQ(focus, E::ERR_ERRORNUMBER);
  EXPECT_EQ(rt::clip(w.text(E::ERR_ERRORNUMBER)), "");  // 0, which the picture shows blank
  w.type(E::ERR_SOURCE, "Disk full");
  w.press(E::OK);
  EXPECT_TRUE(d.finished());

  // Stored under number 0, not -5.
  rt::File f(zlev::errorsDecl());
  f.setName(rt::FileName(prog_ + "/Errors.tps"));
  ASSERT_TRUE(f.open(0x42));
  // Reading in KENVID order must give exactly one record: ENVID 7 from the call, number 0 instead
  // of -5, and the typed source text.
  f.set(f.key("KENVID"));
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.number("ENVID"), 7);
  EXPECT_EQ(f.number("ERRORNUMBER"), 0);
  EXPECT_EQ(rt::clip(f.text("SOURCE")), "Disk full");
  EXPECT_FALSE(f.next());
  f.close();
}

}  // namespace
