// The conversion wizard PRO:Convert and the file selection it uses, driven
// as a user drives them: the way through the tabs for every conversion
// (Next and Back, and the buttons each tab offers), Next refused without a
// file, the two crossed radios, a whole conversion with a new target, Cancel
// changing nothing, and the file selection's checks.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/environment.h"
#include "platform/core/text.h"
#include "platform/qt/driverinput.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlsmp_windows.h"
#include "resources/zlsmu_windows.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "strman/process/wizard.h"
#include "strman/util/selectfile.h"
#include "tests/strman/process/process_fixture.h"
#include "tests/support/driver.h"
#include "tests/support/person.h"
#include "tests/support/typed_file.h"
#include "tests/support/wholetext.h"

namespace {

namespace F = zlsmpres::CONVERT;
namespace S = zlsmures::SELECTFILE;

class WizardTest : public zlsmtest::ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    zl::G_COD = scratch.file("CODES.tps");
    makeTyp("a.tlf", {{"Open", "Ouvrir"}, {"Close", ""}});
    makeTyp("b.tlf", {{"Open", "Offen"}});
  }

  void makeTyp(const std::string& f, const std::vector<std::pair<std::string, std::string>>& rows) {
    zlsmtest::Rows r;
    for (const auto& [text, translation] : rows) r.push_back({text, translation, "String"});
    ASSERT_TRUE(zlsmtest::writeRecords(zl::langFileDecl(), scratch.file(f), {"LOOKUP", "REPLACEMENT", "ENTRYTYPE"}, r));
  }
  std::set<std::string> typ(const std::string& f) {
    std::set<std::string> out;
    rt::File file(zl::langFileDecl());
    file.setName(rt::FileName(scratch.file(f)));
    if (!file.open(rt::ReadOnly | rt::DenyNone)) return {"(unreadable)"};
    file.set();
    while (file.next()) out.insert(rt::clip(file.text("LOOKUP")) + "=" + rt::clip(file.text("REPLACEMENT")));
    file.close();
    return out;
  }
  std::set<std::string> str(const std::string& f) {
    std::set<std::string> out;
    rt::File file(zl::stringsDecl());
    file.setName(rt::FileName(scratch.file(f)));
    if (!file.open(rt::ReadOnly | rt::DenyNone)) return {"(unreadable)"};
    file.set();
    while (file.next()) out.insert(rt::clip(file.text("SOURCE")) + "=" + rt::clip(file.text("REPLACEMENT")));
    file.close();
    return out;
  }

  // The tab the wizard shows.
  static int tab(rt::WindowHandle& w) { return std::stoi(w.get(F::WIZARD, rt::prop::ChoiceFEQ)); }
  // Names a file in the file selection now open.
  void selectFile(rt::TestDriver& d, const std::string& name) {
    auto s = d.window(selectionTitle(d));
    s.type(S::FILENAME, scratch.file(name));
    s.press(S::OK);
  }
  static std::string selectionTitle(rt::TestDriver& d) {
    for (const std::string& t : d.windowTitles())
      if (t.rfind("Select a ", 0) == 0) return t;
    return "Select a ...";
  }
};

TEST_F(WizardTest, TheWayThroughTheTabsFollowsTheConversion) {
  // Per option value: the tabs Next shows after Save, and where Back from
  // Finish goes.
  const struct {
    int radio;  // 0-based radio as labelled
    std::vector<int> afterSave;
    int backFromFinish;
  } cases[] = {
      {0, {F::FINISHTAB}, F::SAVETAB},                       // 1 TYP to STR
      {1, {F::TRNTAB, F::FINISHTAB}, F::TRNTAB},             // 2 TYP to TRN
      {2, {F::FINISHTAB}, F::SAVETAB},                       // 3 STR to TYP
      {6, {F::TRNTAB, F::DCTTAB, F::FINISHTAB}, F::DCTTAB},  // 7 TRN to TRN
      {8, {F::FINISHTAB}, F::SAVETAB},                       // "9 Merge TYPs"
  };
  for (const auto& c : cases) {
    rt::TestDriver d;
    d.start([] { zl::PRO_Convert(); });
    auto w = d.window("Translation File Wizard");
    EXPECT_EQ(tab(w), F::INTROTAB);
    EXPECT_FALSE(w.enabled(F::BACKBTN));
    EXPECT_FALSE(w.enabled(F::FINISHBTN));
    w.chooseRadio(F::CHOICE_FIRST + c.radio);
    w.press(F::NEXTBTN);
    EXPECT_EQ(tab(w), F::OPENTAB);
    // Without the files Next stays where it is.
    w.press(F::NEXTBTN);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Please select a Source File");
    EXPECT_EQ(d.box().caption.value_or(""), "Select File");
    d.answer(rt::button::OK);
    EXPECT_EQ(tab(w), F::OPENTAB);
    w.with([&](rt::Window& win) {
      win.change(F::LDS, scratch.file("a.tlf"));
      win.change(F::LDT, scratch.file("out"));
      win.change(F::L_LANGUAGE, "deu");
      win.change(F::L_DCT, "DICT.LDF");
    });
    w.press(F::NEXTBTN);
    EXPECT_EQ(tab(w), F::SAVETAB);
    for (int expected : c.afterSave) {
      w.press(F::NEXTBTN);
      EXPECT_EQ(tab(w), expected) << "radio " << c.radio;
    }
    EXPECT_FALSE(w.enabled(F::NEXTBTN));
    EXPECT_TRUE(w.enabled(F::FINISHBTN));
    EXPECT_NE(w.get(F::FINISH1PROMPT, rt::prop::Text), "");  // every conversion names itself
    EXPECT_EQ(w.text(F::L_DISPLAYTARGET), "OUT");            // typed, not chosen
    w.press(F::BACKBTN);
    EXPECT_EQ(tab(w), c.backFromFinish) << "radio " << c.radio;
    w.press(F::CANCELBTN);
    EXPECT_TRUE(d.finished());
  }
}

TEST_F(WizardTest, TheRadioLabelledNineMergesTypedFiles) {
  rt::TestDriver d;
  d.start([] { zl::PRO_Convert(); });
  auto w = d.window("Translation File Wizard");
  w.chooseRadio(F::CHOICE_FIRST + 8);  // "9 Merge TYPs" carries the value 8
  EXPECT_EQ(w.text(F::L_CHOICE), "8");
  w.press(F::NEXTBTN);
  w.press(F::SOURCEBTN);
  EXPECT_EQ(selectionTitle(d), "Select a Type File");
  selectFile(d, "a.tlf");
  EXPECT_EQ(w.text(F::L_DISPLAYSOURCE), "A.TLF");
  w.press(F::NEXTBTN);
  w.press(F::TARGETBTN);
  selectFile(d, "b.tlf");
  w.press(F::NEXTBTN);
  EXPECT_EQ(tab(w), F::FINISHTAB);
  EXPECT_EQ(w.get(F::FINISH1PROMPT, rt::prop::Text), "Merge Type (TYP) Files.");
  w.press(F::FINISHBTN);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "Remove Duplicates");
  d.answer(rt::button::No);
  zltest::tickToEnd(d);  // the conversion's processes run to their end
  ASSERT_TRUE(d.finished());
  EXPECT_EQ(typ("b.tlf"), (std::set<std::string>{"Open=Offen", "Close="}));
  EXPECT_EQ(typ("a.tlf").size(), 2u);
}

TEST_F(WizardTest, ANewTargetReplacesAnOldOneOnlyAtFinish) {
  {
    rt::File f(zl::stringsDecl());
    f.setName(rt::FileName(scratch.file("old.str")));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyNone));
    f.clear();
    f.setText("SOURCE", "Stale");
    ASSERT_TRUE(f.add());
    f.close();
  }
  for (const bool finish : {false, true}) {
    rt::TestDriver d;
    d.start([] { zl::PRO_Convert(); });
    auto w = d.window("Translation File Wizard");
    w.chooseRadio(F::CHOICE_FIRST + 0);  // TYP to STR
    w.press(F::NEXTBTN);
    w.press(F::SOURCEBTN);
    selectFile(d, "a.tlf");
    w.press(F::NEXTBTN);
    w.press(F::TARGETBTN);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Append strings to an existing file?");
    d.answer(rt::button::No);  // a new file
    selectFile(d, "old.str");
    ASSERT_TRUE(d.boxOpen());  // the name exists
    EXPECT_NE(d.box().text.find("Replace it?"), std::string::npos);
    d.answer(rt::button::Yes);
    EXPECT_EQ(str("old.str"), (std::set<std::string>{"Stale="}));  // nothing written yet
    w.press(F::NEXTBTN);
    if (!finish) {
      w.press(F::CANCELBTN);
      ASSERT_TRUE(d.finished());
      EXPECT_EQ(str("old.str"), (std::set<std::string>{"Stale="}));
      continue;
    }
    w.press(F::FINISHBTN);
    zltest::tickToEnd(d);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(str("old.str"), (std::set<std::string>{"Open=Ouvrir", "Close="}));
  }
}

TEST_F(WizardTest, TheFileSelectionChecksTheName) {
  std::ofstream(scratch.file("text.trn")) << "G GROUP\n";
  const struct {
    int kind;
    std::string name;
    int create;
    std::string refusal;  // "" = taken
  } cases[] = {
      {1, "a.tlf", 0, ""},
      {1, "missing.tlf", 0, "does not exist"},
      {1, "missing.tlf", 1, ""},
      {1, "text.trn", 0, "is not a language translation (TYP) file"},
      {3, "a.tlf", 0, "is not a group (TRN) file"},
      {2, "a.tlf", 1, "is not a string (STR) file"},
      {3, "text.trn", 0, ""},
      {1, "", 0, "Please enter a file name."},
  };
  for (const auto& c : cases) {
    rt::FixedString<255> name("before");
    std::uint8_t isOpen = 1;
    long result = -1;
    rt::TestDriver d;
    const int kind = c.kind, create = c.create;
    d.start([&] { result = zl::UT_SELECTFILE(kind, name, create, isOpen); });
    auto s = d.window(selectionTitle(d));
    s.type(S::FILENAME, c.name.empty() ? std::string() : scratch.file(c.name));
    s.press(S::OK);
    if (c.refusal.empty()) {
      ASSERT_TRUE(d.finished()) << c.name;
      EXPECT_EQ(result, 1);
      EXPECT_EQ(name.clip(), scratch.file(c.name));
      EXPECT_EQ(isOpen, 0);
      continue;
    }
    ASSERT_TRUE(d.boxOpen()) << c.name;
    EXPECT_NE(d.box().text.find(c.refusal), std::string::npos) << d.box().text;
    d.answer(rt::button::OK);
    s.press(S::CANCEL);
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(name.clip(), "before");
    EXPECT_FALSE(std::filesystem::exists(scratch.file("missing.tlf")));
  }
}

}  // namespace

namespace {

// The Trn tab on the screen, reached by a person's keys and clicks for the
// two conversions whose texts there are longest ("...  Note that the group
// will be created with replacement strings." and "...  Note stings will be
// treated as source strings unless paired."): every text of the window is
// shown whole, the page text over several lines. Every choice has its
// digit as its hot key, 7 to 9 too.
TEST_F(WizardTest, TheTrnTabShowsItsTextsWholeOnTheScreen) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  makeTyp("c.tlf", {{"Save", ""}});
  std::ofstream(scratch.file("in.trn")) << "G GROUP\n";
  const struct {
    char digit;  // the choice's hot key
    int value;   // the conversion it chooses
    const char* source;
    const char* note;  // the end of the Trn tab's text
  } cases[] = {
      {'2', 2, "c.tlf", "Note that the group will be created with replacement strings."},
      {'7', 7, "in.trn", "Note stings will be treated as source strings unless paired."},
      {'8', 9, nullptr, nullptr},
      {'9', 8, nullptr, nullptr},
  };
  d.start([] { zl::PRO_Convert(); });
  auto w = d.window("Translation File Wizard");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.digit));
    while (tab(w) != F::INTROTAB) p.key(Qt::Key_B, Qt::AltModifier);  // Back
    p.key(Qt::Key_0 + (c.digit - '0'), Qt::AltModifier);
    EXPECT_EQ(w.text(F::L_CHOICE), std::to_string(c.value));
    if (!c.note) continue;
    p.key(Qt::Key_N, Qt::AltModifier);  // Next, to Open
    p.click(w, F::SOURCEBTN);
    auto pick = d.window(selectionTitle(d));
    p.click(pick, S::FILENAME);
    p.key(Qt::Key_A, Qt::ControlModifier);  // over the name offered
    p.type(scratch.file(c.source));
    p.key(Qt::Key_Return);
    ASSERT_FALSE(d.boxOpen()) << d.box().text;
    p.key(Qt::Key_N, Qt::AltModifier);  // to Save
    p.click(w, F::TARGETBTN);
    pick = d.window(selectionTitle(d));
    p.click(pick, S::FILENAME);
    p.key(Qt::Key_A, Qt::ControlModifier);
    p.type(scratch.file("out.trn"));
    p.key(Qt::Key_Return);
    ASSERT_FALSE(d.boxOpen()) << d.box().text;
    p.key(Qt::Key_N, Qt::AltModifier);  // to Trn
    ASSERT_EQ(tab(w), F::TRNTAB);
    const std::string said = w.get(F::TRN1PROMPT, rt::prop::Text);
    EXPECT_NE(said.find(c.note), std::string::npos) << said;
    std::vector<std::string> cut;
    rt::qt::onScreen(d, [&] { cut = zltest::cutTexts(rt::qt::widgetOf(d, w, 0)); });
    EXPECT_EQ(cut, std::vector<std::string>{});
  }
  p.key(Qt::Key_C, Qt::AltModifier);  // Cancel
  EXPECT_TRUE(d.finished());
}

}  // namespace

namespace {

// A click on a tab of the wizard's sheet, where a person clicks it: on its
// caption in the row of tabs.
void clickTab(rt::TestDriver& d, zltest::Person& p, const rt::WindowHandle& w, int tab) {
  p.gui([&] {
    auto* sheet = qobject_cast<QTabWidget*>(rt::qt::widgetOf(d, w, F::WIZARD));
    QWidget* page = rt::qt::widgetOf(d, w, tab);
    if (!sheet || !page || sheet->indexOf(page) < 0) throw std::runtime_error("no such tab on the screen");
    QTabBar* bar = sheet->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(sheet->indexOf(page)).center());
  });
}

// Finish with something missing or wrong: a box that says what, the tab
// where it is put right, the wizard still open, and no file made or
// changed. The files are typed into the fields (a person may as well type
// as choose), and the Finish tab reached by Next or by a click on it.
TEST_F(WizardTest, FinishSaysWhatIsMissingAndMakesNothing) {
  makeTyp("empty.tlf", {});
  std::ofstream(scratch.file("plain.txt")) << "Some notes\nwithout a group\n";
  const struct {
    char digit;  // the conversion's hot key
    const char* source;
    const char* target;
    bool clickFinishTab;  // straight to the Finish tab, past Next
    const char* said;
    int tab;            // the tab shown after the box
    const char* group;  // typed as the Group Name on the Trn tab
  } cases[] = {
      {0, nullptr, nullptr, true, "Please select a Source File", F::OPENTAB, nullptr},
      {'1', "a.tlf", nullptr, true, "Please select a Target File", F::SAVETAB, nullptr},
      {'9', "a.tlf", "a.tlf", false, "The Source File and the Target File are the same file.", F::SAVETAB, nullptr},
      {'6', "a.tlf", "new.str", false, "The Source File is not a group (TRN) file.", F::OPENTAB, nullptr},
      {'5', "plain.txt", "new.tlf", false, "The Source File holds no texts: there is nothing to convert.", F::OPENTAB,
       nullptr},
      {'1', "empty.tlf", "new.str", false, "The Source File holds no entries: there is nothing to convert.", F::OPENTAB,
       nullptr},
      // A name that would comment out the rest of the header line, as
      // zlsm convert --group refuses it.
      {'2', "a.tlf", "new.trn", false,
       "The Group Name may not hold line breaks, quotes, parentheses, a vertical bar or the marks ! ; < > { }.",
       F::TRNTAB, "My'Grp!x"},
  };
  const std::string before = zltest::ScratchFolder::read(scratch.file("a.tlf"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    d.start([] { zl::PRO_Convert(); });
    auto w = d.window("Translation File Wizard");
    if (c.digit) p.key(Qt::Key_0 + (c.digit - '0'), Qt::AltModifier);
    auto typeInto = [&](int feq, const char* name) {
      p.click(w, feq);
      p.key(Qt::Key_A, Qt::ControlModifier);
      p.type(scratch.file(name));
    };
    if (c.source) {
      p.key(Qt::Key_N, Qt::AltModifier);  // to Open
      typeInto(F::LDS, c.source);
    }
    if (c.target) {
      p.key(Qt::Key_N, Qt::AltModifier);  // to Save
      typeInto(F::LDT, c.target);
    }
    if (c.group) {
      p.key(Qt::Key_N, Qt::AltModifier);  // to Trn
      ASSERT_EQ(tab(w), F::TRNTAB);
      p.click(w, F::L_GROUPNAME);
      p.type(c.group);
    }
    if (c.clickFinishTab) {
      clickTab(d, p, w, F::FINISHTAB);
    } else {
      for (int i = 0; i < 3 && tab(w) != F::FINISHTAB && !d.boxOpen(); ++i) p.key(Qt::Key_N, Qt::AltModifier);
    }
    ASSERT_EQ(tab(w), F::FINISHTAB);
    ASSERT_FALSE(d.boxOpen()) << d.box().text;
    p.key(Qt::Key_F, Qt::AltModifier);  // Finish
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, c.said);
    // Shown as one line: a '|' in a box's text would break it there.
    EXPECT_EQ(d.box().lines().size(), 1u) << d.box().text;
    p.key(Qt::Key_Return);
    EXPECT_FALSE(d.boxOpen());
    EXPECT_FALSE(d.finished());
    EXPECT_EQ(tab(w), c.tab);
    p.key(Qt::Key_C, Qt::AltModifier);  // Cancel
    ASSERT_TRUE(d.finished());
    EXPECT_FALSE(std::filesystem::exists(scratch.file("new.str")));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("new.tlf")));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("new.trn")));
    EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("a.tlf")), before);
  }
}

// The last look shows the names as they are, accents included, in capitals,
// whatever case pairs the language's environment gave the runtime (here
// two, so that every other letter beyond ASCII has no capital there).
TEST_F(WizardTest, TheFinishTabShowsNamesWithTheirAccents) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  ASSERT_TRUE(rt::locale("CLACASE", rt::fromUtf8("ÀÉ,àé")));
  struct Reset {
    ~Reset() { rt::locale("CLACASE", "WINDOWS"); }
  } reset;
  std::ofstream(scratch.file("w7 übersetzt.trn")) << "W GROUP\n  PSTRING('Open')\n  END\n";
  d.start([] { zl::PRO_Convert(); });
  auto w = d.window("Translation File Wizard");
  p.key(Qt::Key_6, Qt::AltModifier);  // TRN to STR
  p.key(Qt::Key_N, Qt::AltModifier);
  p.click(w, F::LDS);
  p.type(scratch.file("w7 übersetzt.trn"));
  p.key(Qt::Key_N, Qt::AltModifier);
  p.click(w, F::LDT);
  p.type(scratch.file("éè.str"));
  clickTab(d, p, w, F::FINISHTAB);
  EXPECT_EQ(rt::toUtf8(w.text(F::L_DISPLAYSOURCE)), "W7 ÜBERSETZT.TRN");
  EXPECT_EQ(rt::toUtf8(w.text(F::L_DISPLAYTARGET)), "ÉÈ.STR");
  p.key(Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(d.finished());
}

}  // namespace

namespace {

// A group file translated through a dictionary written under another
// password: Finish says so in a box naming the password, shows the Dct tab
// and keeps the wizard open, with no target made; under the dictionary's
// own password the same Finish translates.
TEST_F(WizardTest, ADictionaryOfAnotherPasswordIsSaidBeforeTheTranslation) {
  const std::string dictionary = scratch.file("dict.ldf");
  zltest::WriteOptions o;
  o.owner = [] { return std::string("WRITER01"); };
  ASSERT_EQ(zltest::writeRecords(zl::stringManagerDictDecl(), dictionary, {"LANGUAGE", "LOOKUP", "REPLACEMENT"},
                                 {{"fra", "Open", "Ouvrir"}}, o),
            "");
  {
    std::ofstream trn(scratch.file("in.trn"));
    trn << "G                    GROUP\n  PSTRING('Open')\n END\n";
  }
  const std::string before = zltest::ScratchFolder::read(dictionary);
  scratch.setEnv("ZL_DICT_PASSWORD", "READER02");
  rt::TestDriver d;
  d.start([] { zl::PRO_Convert(); });
  auto w = d.window("Translation File Wizard");
  w.chooseRadio(F::CHOICE_FIRST + 6);  // 7 TRN to TRN
  w.with([&](rt::Window& win) {
    win.change(F::LDS, scratch.file("in.trn"));
    win.change(F::LDT, scratch.file("out.trn"));
    win.change(F::L_LANGUAGE, "fra");
    win.change(F::L_DCT, dictionary);
  });
  for (int i = 0; i < 6 && tab(w) != F::FINISHTAB; ++i) w.press(F::NEXTBTN);
  ASSERT_EQ(tab(w), F::FINISHTAB);
  w.press(F::FINISHBTN);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "Dictionary Password");
  EXPECT_NE(d.box().text.find("does not open with the dictionary password in force"), std::string::npos)
      << d.box().text;
  EXPECT_NE(d.box().text.find(dictionary), std::string::npos) << d.box().text;
  d.answer(rt::button::OK);
  EXPECT_FALSE(d.boxOpen()) << d.box().text;
  EXPECT_FALSE(d.finished());
  EXPECT_EQ(tab(w), F::DCTTAB);
  EXPECT_FALSE(std::filesystem::exists(scratch.file("out.trn")));
  EXPECT_EQ(zltest::ScratchFolder::read(dictionary), before);
  scratch.setEnv("ZL_DICT_PASSWORD", "WRITER01");
  w.press(F::NEXTBTN);
  ASSERT_EQ(tab(w), F::FINISHTAB);
  w.press(F::FINISHBTN);
  ASSERT_TRUE(zltest::tickToEnd(d, 200));
  EXPECT_NE(zltest::ScratchFolder::read(scratch.file("out.trn")).find("PSTRING('Ouvrir')"), std::string::npos);
}

}  // namespace
