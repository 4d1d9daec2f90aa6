// The record form played through the test driver: priming a new record from
// the default locale, picking a locale, collating options, the caption check,
// saving, Create Environment File with its confirmation, and delete.
#include "envbuild/envformwindow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlev007_envform.h"
#include "tests/support/scratch.h"

namespace {

namespace F = zlevres::ENVF;
using zlev::EnvRecord;

using rt::clip;

int cap(int b) { return F::BUTTONGROUP + b; }

// Chooses an item of the collating options drop list, as the screen does.
void pick(rt::WindowHandle& w, const std::string& option) {
  for (int r = 1; r <= w.rows(F::COLLATINGDROP); ++r)
    if (w.row(F::COLLATINGDROP, r).at(0) == option) return w.selectRow(F::COLLATINGDROP, r);
  FAIL() << "no option " << option;
}

class EnvFormWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    ASSERT_FALSE(dir_.empty());
    store_ = std::make_unique<zlev::EnvStore>(dir_.string(), dir_.string());
    ctx_.dataPath = dir_.string();
    ctx_.pictures = &pictures_;
    ctx_.chars = &chars_;
    ctx_.locales = {{"English (United States)", "ENU", "00000409"}, {"German (Germany)", "DEU", "00000407"}};
    ctx_.defaultLcid = 1033;
    ctx_.translate = [](std::string_view en) { return en == "&Yes" ? std::string("&Ja") : std::string(); };
    ctx_.systemLanguage = [] { return std::string("deu"); };
    ctx_.currentSequence = [] { return std::string("AaBb"); };
  }
  void TearDown() override { store_.reset(); }
  // Runs the form on the program's thread; `user` plays the user.
  bool run(zlev::FormRequest req, EnvRecord& rec, const std::function<void(rt::TestDriver&)>& user) {
    rt::TestDriver d;
    bool saved = false;
    d.start([&] {
      store_->open();
      saved = zlev::EnvF(req, *store_, rec, ctx_);
      store_->close();
    });
    user(d);
    EXPECT_TRUE(d.finished());
    return saved;
  }
  EnvRecord stored(const std::string& code) {
    EXPECT_TRUE(store_->open());
    auto r = store_->byLanguageCode(code);
    store_->close();
    return r ? *r : EnvRecord{};
  }
  zltest::ScratchFolder scratch_{"zlev"};
  std::filesystem::path dir_;
  std::unique_ptr<zlev::EnvStore> store_;
  zl::ZLPICCT pictures_;
  zl::ZLCHRCT chars_;
  zlev::EnvFormContext ctx_;
};

TEST_F(EnvFormWindow, InsertPrimesFromTheDefaultLocaleAndAPickOverwritesIt) {
  EnvRecord rec = zlev::newEnvRecord();
  const bool saved = run(zlev::FormRequest::Insert, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    EXPECT_EQ(clip(w.text(F::LANGUAGECODE)), "enu");
    EXPECT_EQ(clip(w.text(F::ENVIRONMENTFILE)), dir_.string() + "/enu.env");
    EXPECT_EQ(clip(w.text(F::FULLMONTHNAME)), "January");
    EXPECT_TRUE(w.enabled(F::BUTTONGROUP));  // captions on for a new record
    EXPECT_FALSE(w.enabled(F::COLLATINGSEQUENCE));
    EXPECT_EQ(w.get(F::COLLATINGDROP, rt::prop::Selected), "1");  // None

    w.type(cap(zlev::OKBUTTON), "Gut");
    w.selectRow(F::COUNTRY, 2);
    EXPECT_EQ(clip(w.text(F::LANGUAGECODE)), "deu");
    EXPECT_EQ(clip(w.text(F::FULLMONTHNAME)), "Januar");
    EXPECT_EQ(clip(w.text(cap(zlev::OKBUTTON))), "Gut");  // texts are not touched

    w.press(F::BUTTON11);  // only the blank captions, and only where the dictionary knows them
    EXPECT_EQ(clip(w.text(cap(zlev::YESBUTTON))), "&Ja");
    EXPECT_EQ(clip(w.text(cap(zlev::NOBUTTON))), "");
    w.press(F::OK);
  });
  EXPECT_TRUE(saved);
  EnvRecord s = stored("deu");
  EXPECT_EQ(s.ENVID, 1);
  EXPECT_EQ(s.LCID, "1031");
  EXPECT_EQ(clip(s.BUTTONGROUP[zlev::OKBUTTON]), "Gut");
  EXPECT_EQ(clip(s.ENVIRONMENTFILE), dir_.string() + "/deu.env");
}

TEST_F(EnvFormWindow, CollatingOptionsAndCreateFileWithConfirmation) {
  ASSERT_TRUE(store_->open());
  EnvRecord rec = zlev::newEnvRecord();
  rec.LANGUAGECODE = "enu";
  rec.LCID = "1033";
  rec.ENVIRONMENTFILE = (dir_ / "enu.env").string();
  ASSERT_TRUE(store_->insert(rec));
  store_->close();

  run(zlev::FormRequest::Change, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    EXPECT_FALSE(w.enabled(F::BUTTONGROUP));  // no Help caption: captions off
    w.press(F::BUTTONCK);
    EXPECT_TRUE(w.enabled(F::BUTTONGROUP));

    pick(w, "Other");
    EXPECT_TRUE(w.enabled(F::COLLATINGSEQUENCE));
    pick(w, "Auto");  // enu is not the system's deu: asked once
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text,
              "The selected langauge does not match the system language: deu The resulting sequency may not be "
              "appropriate.");
    d.answer(rt::button::Cancel);
    EXPECT_EQ(clip(w.text(F::COLLATINGSEQUENCE)), "AaBb");
    EXPECT_EQ(clip(w.text(F::COLLATINGDROP)), "Other");
    EXPECT_EQ(w.get(F::COLLATINGDROP, rt::prop::Selected), "4");

    // The writer writes the stored record: the sequence is not saved yet.
    w.press(F::ENVFORMBUTTON);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Create Environment File: " + (dir_ / "enu.env").string());
    d.answer(rt::button::Cancel);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "enu.env"));
    w.press(F::CREATEENVFILE);  // the menu item does not ask
    d.advanceClock(10);
    EXPECT_FALSE(d.boxOpen());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "enu.env"));
    EXPECT_EQ(clip(w.text(F::COLLATINGSEQUENCE)), "AaBb");  // the form keeps what it shows
    w.press(F::OK);
  });
  std::ifstream in(dir_ / "enu.env", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "CLACOLSEQ=\"\"\r\n");
  EXPECT_EQ(clip(stored("enu").COLLATINGSEQUENCE), "AaBb");
}

// A new record not saved yet has nothing the writer could write: after the
// question the user is told so (before, nothing happened and nothing said so).
TEST_F(EnvFormWindow, CreateFileOnANewUnsavedRecordSaysWhyNothingIsWritten) {
  EnvRecord rec = zlev::newEnvRecord();
  run(zlev::FormRequest::Insert, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    const std::string file = clip(w.text(F::ENVIRONMENTFILE));
    ASSERT_FALSE(file.empty());
    w.press(F::ENVFORMBUTTON);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Create Environment File: " + file);
    d.answer(rt::button::OK);
    d.advanceClock(10);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().caption, rt::Opt("Create File"));
    EXPECT_EQ(d.box().text.rfind("The record is not saved yet, so no environment file was written.", 0), 0u);
    d.answer(rt::button::OK);
    EXPECT_FALSE(std::filesystem::exists(rt::toOsPath(rt::FileName(file)).fs()));
    w.press(F::CREATEENVFILE);  // the menu item: no question, the same word
    d.advanceClock(10);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text.rfind("The record is not saved yet", 0), 0u);
    d.answer(rt::button::OK);
    w.press(F::CANCEL);
  });
}

TEST_F(EnvFormWindow, DuplicateCodeIsRefusedAndDeleteAsks) {
  ASSERT_TRUE(store_->open());
  EnvRecord a = zlev::newEnvRecord();
  a.LANGUAGECODE = "enu";
  ASSERT_TRUE(store_->insert(a));
  store_->close();

  EnvRecord rec = zlev::newEnvRecord();
  EXPECT_FALSE(run(zlev::FormRequest::Insert, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    w.type(cap(zlev::CANCELBUTTON), "Ab,brechen");
    w.press(F::OK);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Button captions, AM and PM cannot contain a comma.");
    d.answer(rt::button::OK);
    w.type(cap(zlev::CANCELBUTTON), "Abbrechen");
    w.press(F::OK);  // primed as enu, which is taken
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Another record already has the language code enu.");
    d.answer(rt::button::OK);
    w.press(F::CANCEL);
  }));

  EXPECT_TRUE(run(zlev::FormRequest::Delete, a, [&](rt::TestDriver& d) {
    ASSERT_TRUE(d.boxOpen());
    d.answer(rt::button::Yes);
  }));
  ASSERT_TRUE(store_->open());
  EXPECT_FALSE(store_->byLanguageCode("enu"));
}

TEST_F(EnvFormWindow, TheChosenTabStandsOutAndGivesBackItsColoursWhenLeft) {
  EnvRecord rec = zlev::newEnvRecord();
  run(zlev::FormRequest::Insert, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    std::set<std::string> captions;
    for (int tab : {F::TAB1, F::MONTHNAMES, F::BUTTONTEXT, F::ERRORTEXT, F::TAB5, F::TAB6})
      EXPECT_TRUE(captions.insert(w.get(tab, rt::prop::Text)).second) << "two tabs read " << w.get(tab, rt::prop::Text);
    auto colour = [&](int tab) { return std::stoll(w.get(tab, rt::prop::Color)); };
    auto weight = [&](int tab) { return w.get(tab, rt::prop::FontStyle); };
    EXPECT_EQ(colour(F::TAB1), -1);  // chosen: no colour, black bold
    EXPECT_EQ(weight(F::TAB1), "700");
    EXPECT_EQ(colour(F::MONTHNAMES), 0xFFFF00);
    EXPECT_EQ(colour(F::BUTTONTEXT), 0x808000);
    EXPECT_EQ(colour(F::TAB6), 0xFFFF00);
    w.selectTab(F::SHEET1, F::BUTTONTEXT);
    EXPECT_EQ(colour(F::TAB1), 0x808000);
    EXPECT_EQ(weight(F::TAB1), "100");
    EXPECT_EQ(colour(F::BUTTONTEXT), -1);
    EXPECT_EQ(weight(F::BUTTONTEXT), "700");
    w.selectTab(F::SHEET1, F::TAB1);
    EXPECT_EQ(colour(F::BUTTONTEXT), 0x808000);
    EXPECT_EQ(colour(F::TAB1), -1);
    w.press(F::CANCEL);
  });
}

TEST_F(EnvFormWindow, ARecordDeletedElsewhereWhileItsFormIsOpenIsNotLost) {
  ASSERT_TRUE(store_->open());
  EnvRecord rec = zlev::newEnvRecord();
  rec.LANGUAGECODE = "enu";
  rec.LCID = "1033";
  ASSERT_TRUE(store_->insert(rec));
  store_->close();

  EXPECT_TRUE(run(zlev::FormRequest::Change, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    w.type(F::DIGRAPHS, "AE\xC6");
    // Another window (here: another thread with its own files) deletes it.
    zlev::EnvStore other(dir_.string(), dir_.string());
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.remove(rec.ENVID));
    other.close();

    w.press(F::OK);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "This record was deleted in another window.  Save it again as a new record?");
    d.answer(rt::button::No);  // the form stays, with what it showed
    EXPECT_EQ(clip(w.text(F::DIGRAPHS)), "AE\xC6");
    w.press(F::OK);
    d.answer(rt::button::Yes);
    EXPECT_FALSE(d.hasWindow("Environment Record"));
  }));
  const EnvRecord s = stored("enu");
  EXPECT_EQ(clip(s.DIGRAPHS), "AE\xC6");
  EXPECT_EQ(s.ENVID, rec.ENVID);  // its number was free again
}

}  // namespace

namespace {

// The case tables from the code page's own lower-case letters: under
// Windows-1252 also those without a capital of their own (sharp s, micro
// sign, the two ordinal indicators, the florin), which keep their byte.
TEST_F(EnvFormWindow, FillCaseTakesEveryLowerCaseLetterOfTheCodePage) {
  EnvRecord rec = zlev::newEnvRecord();
  run(zlev::FormRequest::Insert, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    w.press(F::FILLCASE);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Press YES to use API upper and lower case functions.");
    d.answer(rt::button::Yes);
    EXPECT_FALSE(d.boxOpen());  // 65 pairs: just no overflow
    const std::string lower = clip(w.text(F::LOWERCASE)), upper = clip(w.text(F::UPPERCASE));
    ASSERT_EQ(lower.size(), 65u);
    ASSERT_EQ(upper.size(), 65u);
    EXPECT_EQ(lower.substr(0, 26), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(upper.substr(0, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    struct Pair {
      char lower, upper;
    };
    for (const Pair p : {Pair{'\x83', '\x83'}, Pair{'\x9A', '\x8A'}, Pair{'\xAA', '\xAA'}, Pair{'\xB5', '\xB5'},
                         Pair{'\xBA', '\xBA'}, Pair{'\xDF', '\xDF'}, Pair{'\xE9', '\xC9'}, Pair{'\xFF', '\x9F'}}) {
      const std::size_t at = lower.find(p.lower);
      ASSERT_NE(at, std::string::npos) << static_cast<int>(static_cast<unsigned char>(p.lower));
      EXPECT_EQ(upper[at], p.upper) << static_cast<int>(static_cast<unsigned char>(p.lower));
    }
    w.press(F::CANCEL);
  });
}

// A data path so long that "<path>\<code>.env" does not fit the record's 64
// characters: the name is left blank, and the user is told so at once (when
// the new record is primed, and again at a locale pick).
TEST_F(EnvFormWindow, AFileNameTooLongForTheRecordIsReported) {
  ctx_.dataPath = "C:\\Translations\\Environment files for every language we ship\\current";
  const std::string enu = ctx_.dataPath + "\\enu.env", deu = ctx_.dataPath + "\\deu.env";
  EnvRecord rec = zlev::newEnvRecord();
  run(zlev::FormRequest::Insert, rec, [&](rt::TestDriver& d) {
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().lines(), (std::vector<std::string>{"The environment file name", enu,
                                                         "is longer than 64 characters.  Choose a shorter one "
                                                         "with the button beside Environment File."}));
    d.answer(rt::button::OK);
    auto w = d.window("Environment Record");
    EXPECT_EQ(clip(w.text(F::ENVIRONMENTFILE)), "");
    w.selectRow(F::COUNTRY, 2);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().lines().at(1), deu);
    d.answer(rt::button::OK);
    EXPECT_EQ(clip(w.text(F::LANGUAGECODE)), "deu");
    EXPECT_EQ(clip(w.text(F::ENVIRONMENTFILE)), "");

    // The file button takes a name that fits, and refuses one that does not.
    d.replyNextFileDialog(std::string("C:\\env\\deu.env"));
    w.press(F::LOOKUPFILE);
    EXPECT_EQ(clip(w.text(F::ENVIRONMENTFILE)), "C:\\env\\deu.env");
    d.replyNextFileDialog(deu);
    w.press(F::LOOKUPFILE);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "The file name is longer than 64 characters.");
    d.answer(rt::button::OK);
    EXPECT_EQ(clip(w.text(F::ENVIRONMENTFILE)), "C:\\env\\deu.env");
    d.replyNextFileDialog(std::nullopt);  // Cancel keeps it too
    w.press(F::LOOKUPFILE);
    EXPECT_EQ(clip(w.text(F::ENVIRONMENTFILE)), "C:\\env\\deu.env");
    w.press(F::OK);
  });
  EXPECT_EQ(clip(stored("deu").ENVIRONMENTFILE), "C:\\env\\deu.env");
}

TEST_F(EnvFormWindow, MonthCaseButtonsChangeNamesOrAbbreviations) {
  EnvRecord rec = zlev::newEnvRecord();
  run(zlev::FormRequest::Insert, rec, [&](rt::TestDriver& d) {
    auto w = d.window("Environment Record");
    w.selectTab(F::SHEET1, F::MONTHNAMES);
    w.type(F::FULLMONTHNAME + 2, "m\xE4rz");
    w.type(F::SHORTMONTHNAME + 2, "m\xE4r");
    struct Step {
      int button;
      const char *full, *abbreviation;
    };
    for (const Step s : {Step{F::MONTHUPPER, "M\xC4RZ", "m\xE4r"}, Step{F::MONTHPROPER, "M\xE4rz", "m\xE4r"},
                         Step{F::MONUPPER, "M\xE4rz", "M\xC4R"}, Step{F::MONPROPER, "M\xE4rz", "M\xE4r"}}) {
      w.press(s.button);
      EXPECT_EQ(clip(w.text(F::FULLMONTHNAME + 2)), s.full) << s.button;
      EXPECT_EQ(clip(w.text(F::SHORTMONTHNAME + 2)), s.abbreviation) << s.button;
    }
    EXPECT_EQ(clip(w.text(F::FULLMONTHNAME)), "January");  // the others too, unchanged by PROPER
    EXPECT_EQ(clip(w.text(F::SHORTMONTHNAME + 11)), "Dec");
    w.press(F::MONTHUPPER);
    EXPECT_EQ(clip(w.text(F::FULLMONTHNAME + 11)), "DECEMBER");
    w.press(F::CANCEL);
  });
}

}  // namespace
