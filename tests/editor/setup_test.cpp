// The preferences sheet, the language code and the About box played through
// the test driver: what OK saves (and Cancel does not), when the frame is
// asked to restart, and the code kept in lower case.
#include "editor/setup.h"

#include <gtest/gtest.h>

#include "editor/zlta.h"
#include "platform/core/ini.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta008_about.h"
#include "resources/zlta012_langcode.h"
#include "resources/zlta020_setup.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

namespace S = zlta020::FEQ;
namespace L = zlta012::FEQ;

// The language file derived on save lands under the scratch directory because WORKDIR is set to
// it. TearDown closes the settings file after each test.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program().ini.Init(kIniFile);
    G().WORKDIR = scratch.path().string();
  }
  void TearDown() override { program().ini.Kill(); }
  std::string ini(const char* section, const char* key) { return rt::getIni(section, key, "<none>", kIniFile); }
  zltatest::Scratch scratch;
};

TEST_F(SetupTest, OkSavesTheSheetAndAsksForARestart) {
  rt::TestDriver d;
  d.start([] { UT_Setup(); });
  auto w = d.window("Translation Editor Setup");
  // The sheet stays hidden until a list row is picked, and the language-file field stays disabled
  // unless "Other" is chosen.
  EXPECT_FALSE(w.visible(S::SHEET));
  EXPECT_FALSE(w.enabled(S::G_VQTALF));  // only for "Other"
  // Row 2 brings up the language tab. Rows 3, 4 and 5 are used below for the extension and
  // open-at-start option, the language code and dictionary, and the font.
  w.selectRow(S::LIST, 2);
  EXPECT_TRUE(w.visible(S::LANGUAGETAB));
  w.chooseRadio(S::RADIO_FRA);
  // The restart is kept only because the language changes from "enu" to "fra"; the next test ticks
  // the box without a change and gets 0.
  w.check(S::G_RESTART, true);
  w.selectRow(S::LIST, 4);
  w.type(S::L_SLANGUAGE, "DEU");
  w.type(S::L_DICTFILE, "words.ldf");
  w.selectRow(S::LIST, 3);
  w.chooseRadio(S::RADIO_ALWAYS);
  w.type(S::G_LFEXT, "typ");
  w.selectRow(S::LIST, 5);
  w.press(S::FONTBTN);
  rt::FontSpec font;
  font.typeface = "Courier New";
  font.size = 10;
  // The dialog shows this style as "Bold Italic" and charset 238 as "EASTEUROPE", as checked
  // below.
  font.style = 700 | 0x1000;
  font.charset = 238;
  d.chooseFont(font);
  EXPECT_EQ(w.text(S::LSTYLE), "Bold Italic");
  EXPECT_EQ(w.text(S::LCHARSET), "EASTEUROPE");
  w.press(S::OKBUTTON);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(G().USERLANGUAGE, "fra");
  EXPECT_EQ(G().RESTART, 1);
  EXPECT_EQ(G().SLANGUAGE, "deu");  // kept in lower case, as the dictionary expects
  EXPECT_EQ(ini("Setup", "sLanguage"), "deu");
  EXPECT_EQ(ini("Setup", "Dict File"), "words.ldf");
  EXPECT_EQ(ini("Setup", "LFExt"), "typ");
  // Locale and language file are derived from "fra" on save, as in the settings tests.
  EXPECT_EQ(ini("Setup", "Locale"), "1036");
  EXPECT_EQ(ini("Setup", "VQZLTALF"), scratch.path().string() + "/fr_ZLTA.LTF");
  EXPECT_EQ(ini("Setup", "Load Last Translation"), "ALWAYS");
  EXPECT_EQ(ini("Font", "RepFont.typeface"), "Courier New");
  EXPECT_EQ(ini("Font", "RepFont.charset"), "238");
}

// The first driver is scoped so its dialog has finished before the second one starts. Its OK also
// saves the defaults, which is why "tps" is found in the file later.
TEST_F(SetupTest, SameLanguageNoRestartAndCancelChangesNothing) {
  {
    rt::TestDriver d;
    d.start([] { UT_Setup(); });
    auto w = d.window("Translation Editor Setup");
    w.selectRow(S::LIST, 2);
    w.check(S::G_RESTART, true);
    w.press(S::OKBUTTON);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(G().RESTART, 0);
  }
  // A Font section is written first so the test can show that cancelling leaves it in place.
  rt::putIni("Font", "RepFont.typeface", "Arial", kIniFile);
  rt::TestDriver d;
  d.start([] { UT_Setup(); });
  auto w = d.window("Translation Editor Setup");
  w.selectRow(S::LIST, 2);
  w.chooseRadio(S::RADIO_DEU);
  w.selectRow(S::LIST, 3);
  w.type(S::G_LFEXT, "str");
  w.selectRow(S::LIST, 5);
  w.press(S::FONTBTN);
  // This dismisses the font dialog without choosing a font.
  d.cancel();
  w.press(S::CANCELBUTTON);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(G().USERLANGUAGE, "enu");
  EXPECT_EQ(G().LFEXT, "tps");
  EXPECT_EQ(G().RESTART, 0);
  // "tps" was written by the first dialog's OK; the cancelled "str" never reaches the file.
  EXPECT_EQ(ini("Setup", "LFExt"), "tps");
  EXPECT_EQ(ini("Font", "RepFont.typeface"), "Arial");  // a cancelled font dialog leaves the section
}

TEST_F(SetupTest, RefusedWhileAnotherWindowOfTheFrameIsOpen) {
  // idle opens a window and keeps accepting events until the window is closed.
  auto idle = [](const char* title) {
    rt::Window w(rt::win::Window, title);
    w.open();
    while (w.accept()) {
    }
  };
  rt::TestDriver d;
  // The setup starts while "Other" is already open in the same frame, so it is refused with a
  // message.
  d.start([idle] {
    rt::start([idle] { idle("Other"); });
    rt::start([] { UT_Setup(); });
    idle("Frame");
  });
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Please close all other active windows before calling this procedure");
  EXPECT_EQ(d.box().caption, rt::Opt("Other Windows Open"));
  d.answer(rt::button::OK);
  // After the message is answered, the setup window never opens.
  EXPECT_FALSE(d.hasWindow("Translation Editor Setup"));
  d.window("Other").close();
  d.window("Frame").close();
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(ini("Setup", "UserLanguage"), "<none>");  // nothing saved
}

TEST_F(SetupTest, LanguageCodeLowerCaseRequiredAndRestored) {
  // The stored code differs from the global one: the dialog shows the global "enu", and Restore
  // brings back the stored value in lower case.
  rt::putIni("Setup", "sLanguage", "ESP", kIniFile);
  rt::TestDriver d;
  d.start([] { SetLanguageCode(); });
  auto w = d.window("Set Language Code");
  EXPECT_EQ(w.text(L::G_SLANGUAGE), "enu");
  // An empty code is refused with a message, and the dialog stays open for another try.
  w.type(L::G_SLANGUAGE, "");
  w.press(L::OKBUTTON);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "An entry is required");
  EXPECT_EQ(d.box().caption, rt::Opt("No Entry Error"));
  d.answer(rt::button::OK);
  w.press(L::RESTOREBUTTON);
  EXPECT_EQ(w.text(L::G_SLANGUAGE), "esp");
  // The upper-case entry is saved as "fra", both in the global and in the file.
  w.type(L::G_SLANGUAGE, "FRA");
  w.press(L::OKBUTTON);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(G().SLANGUAGE, "fra");
  EXPECT_EQ(ini("Setup", "sLanguage"), "fra");
}

TEST_F(SetupTest, AboutShowsTheVersionAndClosesOnAClick) {
  rt::TestDriver d;
  d.start([] { About(); });
  auto w = d.window("About");
  EXPECT_EQ(w.get(zlta008::FEQ::VERSIONSTRING, rt::prop::Text), std::string("Version ") + kVersion);
  EXPECT_EQ(w.get(zlta008::FEQ::TITLE, rt::prop::Text), "Translation Editor");
  w.press(zlta008::FEQ::CONTINUEBUTTON);
  EXPECT_TRUE(d.finished());
  // A second run checks that Esc closes the box as the Continue button does.
  rt::TestDriver d2;
  d2.start([] { About(); });
  d2.window("About").pressKey(0, rt::key::Esc);
  EXPECT_TRUE(d2.finished());
}

}  // namespace
}  // namespace zlta
