// The start-up language chooser: the window and its two ways of picking,
// closing without a choice, the default kept in section "ZLInit" of the
// caller's INI file, no INI file at all, and an empty language list.
#include "library/language_chooser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/translation_files.h"
#include "platform/core/ini.h"
#include "platform/ui/driver.h"
#include "resources/zlinit_langchooser.h"
#include "tests/library/translation_file_rows.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

// Two languages; German brings its own fonts, French does not.
struct Chooser : ::testing::Test {
  zltest::WorkFolder s;
  std::string ini = s.file("app.ini");
  ZLSTRCT engine;
  ZLPICCT pictures;
  ZLINITPICCT chooser;
  VQFONTGT germanFonts{1, "Arial", 9, 0, 700, 0};
  VQFONTGT engineFonts{1, "Courier", 12, 0, 400, 0};

  void SetUp() override {
    zltest::writeStringFile(s.file("de.str"), {{"Save", "Speichern"}});
    zltest::writeStringFile(s.file("fr.str"), {{"Save", "Enregistrer"}});
    engine.INIT(std::nullopt, std::nullopt, ZLSTRCT::FlagLoad);
    engine.SETFONTS(engineFonts, kBothFonts);
    pictures.INIT(1033, 0, 0);
  }
  void TearDown() override {
    chooser.KILL();
    engine.KILL();
  }
  // The INI file's name as the test's folder gives it (UTF-8).
  void start(const std::optional<std::string>& iniFile) {
    if (iniFile) {
      ASSERT_TRUE(chooser.INIT(engine, pictures, rt::OsPath(*iniFile)));
    } else {
      chooser.INIT(engine, pictures);
    }
    ZLINITLANGUAGE de;
    de.LANGUAGE = "Deutsch";
    de.FILE = s.file("de.str");
    de.ICON = "de.ico";
    de.LOCALEID = 1031;
    de.FONTG = germanFonts;
    chooser.STRQ->add(de);
    ZLINITLANGUAGE fr;
    fr.LANGUAGE = "Francais";
    fr.FILE = s.file("fr.str");
    fr.ICON = "fr.ico";
    fr.LOCALEID = 1036;
    chooser.STRQ->add(fr);
  }
  // RUN on a runtime thread; the test plays the user through `user` (which
  // gets nothing to do when no window is expected).
  template <class User>
  int run(User user) {
    rt::TestDriver d;
    int result = -1;
    d.start([&] { result = chooser.RUN(); });
    user(d);
    EXPECT_TRUE(d.finished());
    return result;
  }
  int runWithoutWindow() {
    return run([](rt::TestDriver& d) {
      d.settle();
      EXPECT_FALSE(d.hasWindow(zlinit::kWindow));
    });
  }
  std::string iniValue(const std::string& key) { return rt::getIni("ZLInit", key, "<none>", ini); }
};

TEST_F(Chooser, OkPicksTheHighlightedLanguageAndAppliesIt) {
  start(ini);
  int result = run([](rt::TestDriver& d) {
    auto w = d.window(zlinit::kWindow);
    EXPECT_EQ(w.title(), "");
    ASSERT_EQ(w.rows(zlinit::FEQ::LIST), 2);
    EXPECT_EQ(w.row(zlinit::FEQ::LIST, 1)[0], "Deutsch");
    EXPECT_EQ(w.get(zlinit::FEQ::LIST, rt::prop::IconList, 2), "fr.ico");
    EXPECT_TRUE(w.visible(zlinit::FEQ::DEFAULTCK));
    EXPECT_EQ(w.text(zlinit::FEQ::DEFAULTCK), "0");
    w.press("OK");  // the first row is highlighted from the start
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(chooser.STRQ->at(2).ICONNO, 2);
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Speichern");
  EXPECT_EQ(engine.WINFONTG, germanFonts);
  EXPECT_EQ(engine.RPTFONTG, germanFonts);
  EXPECT_EQ(pictures.CURRENTLCID, 1031u);
  EXPECT_EQ(iniValue("Language"), "<none>");  // the check box was not ticked
  EXPECT_FALSE(std::filesystem::exists(ini));

  // The engine keeps the file's name of its own: it loads it again after the
  // chooser and its language list are gone.
  chooser.KILL();
  engine.FREE();
  engine.LOAD();
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Speichern");
}

TEST_F(Chooser, DoubleClickWithTheBoxTickedKeepsTheDefaultForTheNextStart) {
  start(ini);
  int result = run([](rt::TestDriver& d) {
    auto w = d.window(zlinit::kWindow);
    w.check(zlinit::FEQ::DEFAULTCK, true);
    w.doubleClick(zlinit::FEQ::LIST, 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Enregistrer");
  EXPECT_EQ(engine.WINFONTG, engineFonts);  // French has no fonts of its own
  EXPECT_EQ(pictures.CURRENTLCID, 1036u);
  EXPECT_EQ(iniValue("Language"), "Francais");
  EXPECT_EQ(iniValue("DefaultOn"), "1");

  // The next start applies it without asking.
  chooser.KILL();
  engine.FREE();
  pictures.SETLOCALE(1033, 0);
  start(ini);
  EXPECT_EQ(runWithoutWindow(), 2);
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Enregistrer");
  EXPECT_EQ(pictures.CURRENTLCID, 1036u);
  EXPECT_EQ(chooser.STRQ->buffer.LANGUAGE, "Francais");
}

// A folder at the INI file's name: the language chosen is applied, and the
// default that cannot be kept is said, naming the file and the cause.
TEST_F(Chooser, ADefaultThatCannotBeKeptIsSaid) {
  start(ini);
  std::filesystem::create_directory(ini);
  int result = run([&](rt::TestDriver& d) {
    auto w = d.window(zlinit::kWindow);
    w.check(zlinit::FEQ::DEFAULTCK, true);
    w.doubleClick(zlinit::FEQ::LIST, 2);
    ASSERT_TRUE(d.boxOpen()) << "the default was not kept, without a word";
    EXPECT_EQ(d.box().caption, rt::Opt("Save Selection As Default"));
    EXPECT_NE(d.box().text.find("The default language could not be saved."), std::string::npos) << d.box().text;
    EXPECT_NE(d.box().text.find("app.ini"), std::string::npos) << d.box().text;
    EXPECT_NE(d.box().text.find("it is a folder"), std::string::npos) << d.box().text;
    d.answer(rt::button::OK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Enregistrer");
  EXPECT_TRUE(std::filesystem::is_empty(ini));
}

TEST_F(Chooser, ClosingTheWindowAppliesNothing) {
  start(ini);
  int result = run([](rt::TestDriver& d) {
    auto w = d.window(zlinit::kWindow);
    w.check(zlinit::FEQ::DEFAULTCK, true);
    w.selectRow(zlinit::FEQ::LIST, 2);
    w.close();
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Save");
  EXPECT_EQ(engine.WINFONTG, engineFonts);
  EXPECT_EQ(pictures.CURRENTLCID, 1033u);
  EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(Chooser, ASavedDefaultThatIsNoLongerListedShowsTheWindow) {
  ASSERT_TRUE(rt::putIni("ZLInit", "Language", "Espanol", ini));
  ASSERT_TRUE(rt::putIni("ZLInit", "DefaultOn", "1", ini));
  start(ini);
  int result = run([](rt::TestDriver& d) {
    auto w = d.window(zlinit::kWindow);
    EXPECT_EQ(w.text(zlinit::FEQ::DEFAULTCK), "1");  // what the INI file says
    w.press("OK");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Speichern");
  EXPECT_EQ(iniValue("Language"), "Deutsch");  // the box stayed ticked
}

TEST_F(Chooser, AnUntickedBoxLeavesAnEarlierDefaultUntilItIsReset) {
  ASSERT_TRUE(rt::putIni("ZLInit", "Language", "Deutsch", ini));
  ASSERT_TRUE(rt::putIni("ZLInit", "DefaultOn", "0", ini));  // kept but not in force
  start(ini);
  int result = run([](rt::TestDriver& d) {
    auto w = d.window(zlinit::kWindow);
    w.doubleClick(zlinit::FEQ::LIST, 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(iniValue("Language"), "Deutsch");
  EXPECT_EQ(iniValue("DefaultOn"), "0");

  chooser.STRQ->buffer.LANGUAGE = "Francais";
  chooser.RESETDEFAULT();
  EXPECT_EQ(iniValue("Language"), "");
  EXPECT_EQ(iniValue("DefaultOn"), "0");
  EXPECT_EQ(chooser.STRQ->buffer.LANGUAGE, "");
}

TEST_F(Chooser, WithoutAnIniFileTheBoxIsHiddenAndNoProfileIsUsed) {
  // A default in WIN.INI (where a nameless profile would lead) must not count.
  s.useAsConfig("");
  ASSERT_TRUE(rt::putIni("ZLInit", "Language", "Francais", "WIN.INI"));
  ASSERT_TRUE(rt::putIni("ZLInit", "DefaultOn", "1", "WIN.INI"));
  const std::string winIni = zltest::ScratchFolder::read(s.path() / "WIN.INI");

  start(std::nullopt);
  int result = run([](rt::TestDriver& d) {
    auto w = d.window(zlinit::kWindow);
    EXPECT_FALSE(w.visible(zlinit::FEQ::DEFAULTCK));
    w.press("OK");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Speichern");
  EXPECT_EQ(zltest::ScratchFolder::read(s.path() / "WIN.INI"), winIni);

  chooser.DEFAULTCK = 1;  // even with the flag set nothing is written
  chooser.SAVEDEFAULT();
  chooser.RESETDEFAULT();
  EXPECT_EQ(zltest::ScratchFolder::read(s.path() / "WIN.INI"), winIni);
}

TEST_F(Chooser, AnEmptyListReturnsAtOnceAndChangesNothing) {
  ASSERT_TRUE(rt::putIni("ZLInit", "DefaultOn", "1", ini));
  const std::string before = zltest::ScratchFolder::read(ini);
  ASSERT_TRUE(chooser.INIT(engine, pictures, rt::OsPath(ini)));
  EXPECT_EQ(runWithoutWindow(), 2);
  EXPECT_EQ(chooser.DEFAULTCK, 0);  // not even the default was read
  EXPECT_EQ(engine.TRANSLATESTRING("Save"), "Save");
  EXPECT_EQ(pictures.CURRENTLCID, 1033u);
  EXPECT_EQ(zltest::ScratchFolder::read(ini), before);
}

}  // namespace
}  // namespace zl
