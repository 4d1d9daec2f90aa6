// zlev's lists worked with the keyboard, the way a person works them: real
// key presses on the real widgets (the "qt:" run). What the highlight shows is
// what the program acts on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QAbstractScrollArea>
#include <QScreen>

#include "envbuild/frame.h"
#include "envbuild/program.h"
#include "library/translation_files.h"
#include "platform/core/codepage.h"
#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/os/locale.h"
#include "platform/ui/driver.h"
#include "resources/zlev002_dictbrowse.h"
#include "resources/zlev007_envform.h"
#include "resources/zlev011_envbrowse.h"
#include "resources/zlev012_nlsfile.h"
#include "resources/zlev013_splash.h"
#include "resources/zlev018_setup.h"
#include "tests/envbuild/program_fixture.h"
#include "tests/support/person.h"

namespace {

namespace F = zlevres::ENVF;
namespace B = zlevres::ENVB;
namespace N = zlevres::CREATENLSFILE;

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return rt::clip(s);
}

int rowOf(rt::WindowHandle& w, int list, const std::string& hex) {
  for (int i = 1; i <= w.rows(list); ++i)
    if (w.row(list, i).size() > 2 && w.row(list, i)[2] == hex) return i;
  return 0;
}

class ListsByKeyboard : public zlevtest::ProgramFixture {
 protected:
  ListsByKeyboard() : ProgramFixture("zlev-input") {}

  // zlev started, its splash gone, and Insert clicked in the record browse:
  // the new record's form.
  static rt::WindowHandle newRecordForm(rt::TestDriver& d, zltest::Person& p) {
    d.start([] { zlev::RunZlev(); });
    auto frame = d.window(zlev::kProgramTitle);
    d.advanceClock(8000);
    frame.press(zlev::FrameFEQ::ENVIRONMENTFILES);
    p.click(d.window("Browse Records"), B::INSERT);
    return d.window("Environment Record");
  }
};

TEST_F(ListsByKeyboard, TheNlsFileIsMadeForTheLocaleTheArrowKeysReached) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);  // the splash goes
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window("Create NLS File");
  const int finland = rowOf(nls, N::LOCALELIST, "0000040B");
  ASSERT_GT(finland, 0);
  ASSERT_LT(finland, nls.rows(N::LOCALELIST));
  p.clickCell(nls, N::LOCALELIST, finland, 1);
  p.key(Qt::Key_Down);
  const std::vector<std::string> next = nls.row(N::LOCALELIST, finland + 1);
  ASSERT_EQ(nls.get(N::LOCALELIST, rt::prop::Selected), std::to_string(finland + 1));
  const std::string path = (dir_ / "prog" / "next.nls").string();
  d.replyNextFileDialog(path);
  p.click(nls, N::CREATEFILE);
  EXPECT_FALSE(d.boxOpen());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The file is the highlighted locale's, not Finland's.
  EXPECT_NE(text.str().find("sAbbrevLangName=" + upper(next[1])), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("sAbbrevLangName=FIN"), std::string::npos) << text.str();
}

TEST_F(ListsByKeyboard, TypeAheadInTheFormsLocaleListFillsTheFormFromTheRowFound) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto form = newRecordForm(d, p);
  const int germany = rowOf(form, F::COUNTRY, "00000407");
  ASSERT_GT(germany, 0);
  p.clickCell(form, F::COUNTRY, germany, 1);
  EXPECT_EQ(rt::clip(form.text(F::LANGUAGECODE)), "deu");
  // Letters typed on the list find the first row that begins with them.
  const std::string first = form.row(F::COUNTRY, germany)[0];
  p.type("i");
  const int found = std::atoi(form.get(F::COUNTRY, rt::prop::Selected).c_str());
  ASSERT_NE(found, germany);
  const std::vector<std::string> row = form.row(F::COUNTRY, found);
  EXPECT_EQ(std::toupper(static_cast<unsigned char>(row[0][0])), 'I') << row[0];
  EXPECT_EQ(upper(form.text(F::LANGUAGECODE)), upper(row[1]));
  EXPECT_NE(first, row[0]);
}

// The record form is taller than a 1024x768 screen: the window still lies inside the screen, and OK, reached
// with the Tab key, comes into view where a click finds it and stores the record.
TEST_F(ListsByKeyboard, TheFormOnASmallScreenStillReachesItsOkButton) {
  const bool small = zltest::smallScreen(1024, 768);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto form = newRecordForm(d, p);
  const int germany = rowOf(form, F::COUNTRY, "00000407");
  ASSERT_GT(germany, 0);
  p.clickCell(form, F::COUNTRY, germany, 1);
  bool tooTall = false;
  rt::qt::onScreen(d, [&] {
    QWidget* win = rt::qt::widgetOf(d, form, 0)->window();
    const QRect screen = win->screen()->availableGeometry();
    // The form's controls, where each has its place, need more than the screen's height.
    QWidget* controls = rt::qt::widgetOf(d, form, F::OK)->parentWidget();
    while (controls->parentWidget() && controls->parentWidget() != win &&
           !qobject_cast<QAbstractScrollArea*>(controls->parentWidget()->parentWidget()))
      controls = controls->parentWidget();
    tooTall = controls->minimumSizeHint().height() > screen.height();
    EXPECT_TRUE(screen.contains(win->frameGeometry()))
        << win->x() << "," << win->y() << " " << win->width() << "x" << win->height() << " on " << screen.width() << "x"
        << screen.height();
  });
  if (!small && !tooTall) GTEST_SKIP() << "the screen started before this test, larger than the form (run it alone)";
  ASSERT_TRUE(tooTall) << "the 1024x768 screen is large enough for the whole form: nothing to show";
  for (int i = 0; i < 200 && p.focus(form) != F::OK; ++i) p.key(Qt::Key_Tab);
  ASSERT_EQ(p.focus(form), F::OK);
  rt::qt::onScreen(d, [&] {
    QWidget* ok = rt::qt::widgetOf(d, form, F::OK);
    const QRect screen = ok->screen()->availableGeometry();
    const QRect at(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y() << " on " << screen.width() << "x" << screen.height();
    // Wholly in view: nothing of the window covers or cuts it.
    EXPECT_EQ(ok->visibleRegion(), QRegion(ok->rect()));
  });
  p.click(form, F::OK);
  EXPECT_FALSE(d.hasWindow("Environment Record"));
  EXPECT_EQ(d.window("Browse Records").rows(B::LIST), 1);
}

// A locale's texts taken into a file or window of another code page: they
// cross into that page, readable, or are given as the stated substitute.
class CodePagesByHand : public ListsByKeyboard {};

// Germany with the currency of Japan: the NLS file is Germany's, in
// Windows-1252, and its currency symbol is that page's yen sign (A5h), not
// the two Shift-JIS bytes of the full-width yen.
TEST_F(CodePagesByHand, AnotherLocalesCurrencyIsWrittenInTheFilesCodePage) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);  // the splash goes
  frame.press(zlev::FrameFEQ::ENVIRONMENTFILESNLSFILES);
  auto nls = d.window("Create NLS File");
  const int germany = rowOf(nls, N::LOCALELIST, "00000407");
  const int japan = rowOf(nls, N::CURRLIST, "00000411");
  ASSERT_GT(germany, 0);
  ASSERT_GT(japan, 0);
  p.clickCell(nls, N::LOCALELIST, germany, 1);
  p.clickCell(nls, N::CURRLIST, japan, 1);
  const std::string path = (dir_ / "prog" / "Deutsch mit Yen.nls").string();
  d.replyNextFileDialog(path);
  p.click(nls, N::CREATEFILE);
  EXPECT_FALSE(d.boxOpen());
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("sCurrency=\xA5"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("\x81\x8F"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("CurrLCID=1041"), std::string::npos) << text.str();
  // Germany's own texts are as they were, in the same page.
  EXPECT_NE(text.str().find("M\xE4rz"), std::string::npos) << text.str();
}

// The record form shows a locale's texts in the program's code page
// (Windows-1252 here): Germany's as they are; Japan's months and AM/PM, which
// that page cannot hold, as the English ones, never as Shift-JIS bytes read
// as Windows-1252 ("\x8C\xDF" shown as "Œß").
TEST_F(CodePagesByHand, TheRecordFormShowsTheLocalesTextsReadable) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto form = newRecordForm(d, p);
  struct Case {
    std::uint32_t lcid;
    const char* hex;
    std::string march, am, pm;  // as the screen shows them (UTF-8); AM/PM "": the locale's own
  };
  for (const Case& c : {Case{0x0407, "00000407", "März", "", ""}, Case{0x040C, "0000040C", "mars", "", ""},
                        Case{0x0411, "00000411", "March", "AM", "PM"}}) {
    SCOPED_TRACE(c.hex);
    const int row = rowOf(form, F::COUNTRY, c.hex);
    ASSERT_GT(row, 0);
    p.clickCell(form, F::COUNTRY, row, 1);
    EXPECT_EQ(p.entryText(form, F::FULLMONTHNAME + 2), c.march);
    EXPECT_EQ(p.entryText(form, F::AM), c.am.empty() ? rt::toUtf8(rt::GetLocaleInfoA(c.lcid, rt::LOCALE_S1159)) : c.am);
    EXPECT_EQ(p.entryText(form, F::PM), c.pm.empty() ? rt::toUtf8(rt::GetLocaleInfoA(c.lcid, rt::LOCALE_S2359)) : c.pm);
  }
  // What is shown is what is stored, and so what the environment file gets.
  EXPECT_EQ(rt::clip(form.text(F::AM)), "AM");
  EXPECT_EQ(rt::clip(form.text(F::FULLMONTHNAME)), "January");
}

// The status bar names the dictionary, but the interface language file
// collects only its fixed words as a text to translate, not one entry per
// dictionary name.
TEST_F(ListsByKeyboard, TheDictionaryNameInTheStatusBarIsNotCollected) {
  ASSERT_TRUE(writeDictionary(prog_ + "/Wörter Ä.ldf", {{"deu", "Old", "", "Alt", ""}}));
  ASSERT_TRUE(rt::putIni("Setup", "DictFile", prog_ + "/Wörter Ä.ldf", zlev::kIniFile));
  {
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    d.start([] { zlev::RunZlev(); });
    auto frame = d.window(zlev::kProgramTitle);
    d.advanceClock(8000);  // the splash goes; the timer shows the status bar
    EXPECT_EQ(frame.get(0, rt::prop::StatusText, 2), "Dictionary: Wörter Ä.ldf");
    p.key(Qt::Key_F, Qt::AltModifier);  // File > Exit
    p.key(Qt::Key_X);
    ASSERT_TRUE(d.finished());
  }
  rt::File f(zl::typedFileDecl());
  f.setName(rt::OsPath(prog_ + "/en_ZLSM.ltf"));
  ASSERT_TRUE(f.open(0x40));
  std::vector<std::string> sources;
  for (f.set(); f.next();) sources.push_back(rt::clip(f.text("SOURCE")));
  f.close();
  EXPECT_NE(std::find(sources.begin(), sources.end(), "Dictionary:"), sources.end())
      << ::testing::PrintToString(sources);
  for (const std::string& s : sources) EXPECT_EQ(s.find("Wörter"), std::string::npos) << s;
}

// The Auto collating option compares the record's language with the
// system's: on a fresh set-up (no WIN.INI entry) the system's is its locale's
// language, named in the box where they differ, never "None".
TEST_F(ListsByKeyboard, AutoCollationNamesTheSystemsLanguageFromItsLocale) {
  struct Env {
    const char* name;
    std::string kept;
    bool had;
  } env{"LC_ALL", "", false};
  if (const char* v = std::getenv(env.name)) env = {env.name, v, true};
  ASSERT_EQ(::setenv("LC_ALL", "de_DE.UTF-8", 1), 0);
  struct Restore {
    Env& e;
    ~Restore() { e.had ? ::setenv(e.name, e.kept.c_str(), 1) : ::unsetenv(e.name); }
  } restore{env};
  EXPECT_EQ(zlev::SystemLanguage(), "deu");
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto form = newRecordForm(d, p);
  EXPECT_EQ(rt::clip(form.text(F::LANGUAGECODE)), "deu");  // the system's locale
  // Auto for the system's own language asks nothing.
  p.keyOn(form, F::COLLATINGDROP, Qt::Key_Down);  // Windows
  p.keyOn(form, F::COLLATINGDROP, Qt::Key_Down);  // Auto
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(rt::clip(form.text(F::COLLATINGDROP)), "Auto");
  // Another locale, then Auto again: the box names the system's language.
  p.keyOn(form, F::COLLATINGDROP, Qt::Key_Up);  // Windows
  const int france = rowOf(form, F::COUNTRY, "0000040C");
  ASSERT_GT(france, 0);
  p.clickCell(form, F::COUNTRY, france, 1);
  p.keyOn(form, F::COLLATINGDROP, Qt::Key_Down);  // Auto
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "Language Mismatch: fra");
  EXPECT_NE(d.box().text.find("system language: deu "), std::string::npos) << d.box().text;
  EXPECT_EQ(d.box().text.find("None"), std::string::npos) << d.box().text;
  d.answer(rt::button::OK);
}

// Boxes the program puts together from its fixed texts and values (the
// language codes, the dictionary's name, the error): the interface language
// file collects the fixed texts as texts to translate, never the composed
// text or caption with a value in it.
TEST_F(ListsByKeyboard, ComposedMessagesCollectOnlyTheirFixedTexts) {
  {
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    auto form = newRecordForm(d, p);
    p.click(form, F::LANGUAGECODE);
    p.key(Qt::Key_A, Qt::ControlModifier);
    p.type("xyz");
    p.keyOn(form, F::COLLATINGDROP, Qt::Key_Down);  // Windows
    p.keyOn(form, F::COLLATINGDROP, Qt::Key_Down);  // Auto: xyz is not the system's language
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().caption.value_or(""), "Language Mismatch: xyz");
    d.answer(rt::button::OK);
    form.selectTab(F::SHEET1, F::BUTTONTEXT);
    p.click(form, F::BUTTON11);  // Translate Buttons, with no DictFile.ldf
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text.rfind("The dictionary file could not be opened:|", 0), 0u) << d.box().text;
    d.answer(rt::button::OK);
    EXPECT_FALSE(d.boxOpen()) << d.box().text;  // once for the whole batch of lookups
    p.click(form, F::CANCEL);
    p.click(d.window("Browse Records"), B::CLOSE);
    d.window(zlev::kProgramTitle);
    p.key(Qt::Key_F, Qt::AltModifier);  // File > Exit
    p.key(Qt::Key_X);
    ASSERT_TRUE(d.finished());
  }
  rt::File f(zl::typedFileDecl());
  f.setName(rt::OsPath(prog_ + "/en_ZLSM.ltf"));
  ASSERT_TRUE(f.open(0x40));
  std::vector<std::string> sources;
  for (f.set(); f.next();) sources.push_back(rt::clip(f.text("SOURCE")));
  f.close();
  for (const char* fixed :
       {"Language Mismatch:", "The selected langauge does not match the system language:",
        "The resulting sequency may not be appropriate.", "The dictionary file could not be opened:"})
    EXPECT_NE(std::find(sources.begin(), sources.end(), fixed), sources.end())
        << fixed << " in " << ::testing::PrintToString(sources);
  for (const std::string& s : sources) {
    EXPECT_EQ(s.find("xyz"), std::string::npos) << s;
    EXPECT_EQ(s.find("DictFile.ldf"), std::string::npos) << s;
    EXPECT_EQ(s.find("system language: "), std::string::npos) << s;
  }
}

// The splash goes at once with the keys a person presses to get past it
// (and with a click), not only when its timer runs out.
TEST_F(ListsByKeyboard, TheSplashClosesWithEnterSpaceEscOrAClick) {
  struct Case {
    const char* what;
    int key;  // 0: a click
  };
  for (const Case& c : {Case{"Enter", Qt::Key_Return}, Case{"keypad Enter", Qt::Key_Enter},
                        Case{"Space", Qt::Key_Space}, Case{"Esc", Qt::Key_Escape}, Case{"click", 0}}) {
    SCOPED_TRACE(c.what);
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    d.start([] { zlev::RunZlev(); });
    auto frame = d.window(zlev::kProgramTitle);
    ASSERT_TRUE(d.hasWindow("P1$WINDOW"));
    auto splash = d.window("P1$WINDOW");
    if (c.key) {
      p.key(c.key);
    } else {
      // A click on the window, where no text is: on what holds its texts.
      p.gui([&] {
        QWidget* body = rt::qt::widgetOf(d, splash, zlevres::SPLASH::TITLE)->parentWidget();
        QTest::mouseClick(body, Qt::LeftButton, Qt::NoModifier, QPoint(body->width() - 2, body->height() - 2));
      });
    }
    EXPECT_FALSE(d.hasWindow("P1$WINDOW"));
    // The key went to the splash only: the frame is as it was.
    EXPECT_FALSE(d.boxOpen());
    frame.press(zlev::FrameFEQ::EXIT);
    EXPECT_TRUE(d.finished());
  }
}

class SetupByHand : public zlevtest::ProgramFixture {
 protected:
  SetupByHand() : ProgramFixture("zlev-setup-input") {}
};

// Cancel in Preferences takes back what was changed in that window only: a
// dictionary opened meanwhile from the frame's Dictionary menu stays the one
// in use (status bar, dictionary browse) and the one zlev.INI names.
TEST_F(SetupByHand, CancelKeepsADictionaryOpenedFromTheFrameMeanwhile) {
  ASSERT_TRUE(writeDictionary(prog_ + "/Old.ldf", {{"deu", "Old", "", "Alt", ""}}));
  ASSERT_TRUE(writeDictionary(prog_ + "/New.ldf", {{"deu", "New", "", "Neu", ""}}));
  ASSERT_TRUE(rt::putIni("Setup", "DictFile", prog_ + "/Old.ldf", zlev::kIniFile));
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  d.start([] { zlev::RunZlev(); });
  auto frame = d.window(zlev::kProgramTitle);
  d.advanceClock(8000);  // the splash goes
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 2), "Dictionary: Old.ldf");
  p.key(Qt::Key_F, Qt::AltModifier);  // File > Preferences
  p.key(Qt::Key_P);
  const std::string setupTitle = std::string(zlev::kProgramTitle) + " Setup";
  auto setup = d.window(setupTitle);
  p.key(Qt::Key_D, Qt::AltModifier);  // Dictionary > Open Dictionary File, from the frame
  d.replyNextFileDialog(prog_ + "/New.ldf");
  p.key(Qt::Key_O);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(rt::getIni("Setup", "DictFile", "", zlev::kIniFile), prog_ + "/New.ldf");
  p.click(setup, zlevres::SETUP::CANCELBUTTON);
  ASSERT_FALSE(d.hasWindow(setupTitle));
  d.advanceClock(1000);  // the frame's timer brings the status bar up to date
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 2), "Dictionary: New.ldf");
  EXPECT_EQ(rt::getIni("Setup", "DictFile", "", zlev::kIniFile), prog_ + "/New.ldf");
  p.key(Qt::Key_D, Qt::AltModifier);  // Dictionary > Edit Dictionary File
  p.key(Qt::Key_E);
  auto browse = d.window("Browse the DictFile File");
  ASSERT_EQ(browse.rows(zlevres::BROWSEDICTIONARY::BROWSE_1), 1);
  const std::vector<std::string> row = browse.row(zlevres::BROWSEDICTIONARY::BROWSE_1, 1);
  EXPECT_NE(std::find(row.begin(), row.end(), "New"), row.end()) << ::testing::PrintToString(row);
  p.key(Qt::Key_Escape);
  frame.press(zlev::FrameFEQ::EXIT);
  EXPECT_TRUE(d.finished());
}

}  // namespace
