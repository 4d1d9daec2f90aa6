// The engines' hooks and the runtime's boxes and dialogs shown translated:
// the hook state, a program's translated message box through its hook and
// back, an engine set up again while the program's hooks are installed, file
// dialog masks and default titles, STOP and HALT, CREATETEXT, SELECTFONT.
#include <gtest/gtest.h>

#include <memory>

#include "library/string_engine.h"
#include "library/typed_engine.h"
#include "platform/core/ini.h"
#include "platform/ui/display.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

// The program's hook procedures: each forwards to its engine's T method.
ZLSTRCT* g_engine = nullptr;
// Counts calls through the message hook. Above five, the hook throws, so a hook that keeps
// reaching itself fails the test instead of recursing without end.
int g_messageCalls = 0;

// Forwards to g_engine's TMESSAGE. SetUp points g_engine at the fixture's engine before any
// message can arrive, and one test repoints it at a fresh engine.
long TranslatedMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                       long defaultButton, long style) {
  ++g_messageCalls;
  if (g_messageCalls > 5) throw std::runtime_error("the message hook calls itself");
  return g_engine->TMESSAGE(text, caption, icon, buttons, defaultButton, style);
}
void TranslatedStop(const rt::Opt& text) { g_engine->TSTOP(text); }
void TranslatedHalt(long code, const rt::Opt& text) { g_engine->THALT(code, text); }
long TranslatedColorDialog(const rt::Opt& title, rt::AnyRef colour, long flag) {
  return g_engine->TCOLORDIALOG(title, colour, flag);
}
bool TranslatedFileDialog(const rt::Opt& title, rt::AnyRef file, const rt::Opt& ext, long flag) {
  return g_engine->TFILEDIALOG(title, file, ext, flag);
}
long TranslatedFontDialog(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size, rt::AnyRef colour,
                          rt::AnyRef style, rt::AnyRef charset, long flag) {
  return g_engine->TFONTDIALOG(title, typeface, size, colour, style, charset, flag);
}
bool TranslatedPrinterDialog(const rt::Opt& title, long flag) { return g_engine->TPRINTERDIALOG(title, flag); }

long OtherMessageHook(const std::string&, const rt::Opt&, const rt::Opt&, const std::string&, long, long) { return 99; }

class Hooks : public ::testing::Test {
 protected:
  // Hooks are cleared before INIT, so the engine's saved defaults start empty. The test that
  // installs OtherMessageHook before INIT shows that INIT saves whatever hook is in force. The
  // headless display records each box and dialog in the order shown.
  void SetUp() override {
    rt::setHooks(rt::HookSet{});
    display = std::make_shared<rt::HeadlessDisplay>();
    rt::setDisplay(display);
    g_messageCalls = 0;
    g_engine = &e;
    e.INIT(std::nullopt, std::nullopt, 0);
    e.ADDTRANSLATION("Hello", "Hallo");
    e.ADDTRANSLATION("Title", "Titel");
    e.ADDTRANSLATION("Select A File", "Datei waehlen");
    e.ADDTRANSLATION("Text files", "Textdateien");
    e.ADDTRANSLATION("Bye", "Tschuess");
  }
  // Hooks, display and terminator are all put back to empty, so the next test starts from nothing.
  // The terminator is reset because the HALT test replaces it.
  void TearDown() override {
    rt::setHooks(rt::HookSet{});
    rt::setDisplay(nullptr);
    rt::setTerminator({});
    g_engine = nullptr;
  }
  // INITHOOKS only stores the replacements; SETHOOKS installs them. With 0 it installs the stored
  // message replacement, which SETHOOKS(2) leaves out in the SaveInstall test.
  void installProgramHooks(ZLSTRCT& engine) {
    engine.INITHOOKS(TranslatedMessage, TranslatedStop, TranslatedHalt, TranslatedColorDialog, TranslatedFileDialog,
                     TranslatedFontDialog, TranslatedPrinterDialog);
    engine.SETHOOKS(0);
  }
  std::shared_ptr<rt::HeadlessDisplay> display;
  ZLTYPCT e;
};

// Trace: OtherMessageHook is installed first, so INIT saves it as the default. SETHOOKS(2)
// installs only stop, and SETHOOKS(0) adds message. Halt stays empty because no replacement was
// given. With FlagOff, UNSETHOOKS does nothing. Without it, UNSETHOOKS restores OtherMessageHook
// and clears stop.
TEST_F(Hooks, SaveInstallAndPutBack) {
  rt::setHook(rt::hook::Message, rt::AnyHook(&OtherMessageHook));
  ZLTYPCT x;
  x.INIT(std::nullopt, std::nullopt, 0);
  EXPECT_EQ(x.defaultHooks().message, &OtherMessageHook);
  x.INITHOOKS(TranslatedMessage, TranslatedStop, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(rt::hooks().stop == nullptr);  // nothing installed yet
  x.SETHOOKS(2);
  EXPECT_EQ(rt::hooks().stop, &TranslatedStop);
  EXPECT_EQ(rt::hooks().message, &OtherMessageHook);
  x.SETHOOKS(0);
  EXPECT_EQ(rt::hooks().message, &TranslatedMessage);
  EXPECT_TRUE(rt::hooks().halt == nullptr);  // no replacement: left as it is
  x.SETFLAGS(ZLSTRCT::FlagOff);
  x.UNSETHOOKS(0);
  EXPECT_EQ(rt::hooks().message, &TranslatedMessage);  // off: nothing
  x.SETFLAGS(0);
  x.UNSETHOOKS(0);
  EXPECT_EQ(rt::hooks().message, &OtherMessageHook);
  EXPECT_TRUE(rt::hooks().stop == nullptr);
  // A plain MESSAGE goes to the saved default hook, as the runtime would.
  EXPECT_EQ(x.MESSAGE("x"), 99);
}

// The hook is still installed after each call. Each shown box carries the translated text and
// caption, and the icon is passed through unchanged. Two calls for two messages show the hook
// never reached itself.
TEST_F(Hooks, MessageThroughTheHookIsTranslatedEachTime) {
  installProgramHooks(e);
  for (int i = 0; i < 2; ++i) {
    rt::message("Hello", std::string("Title"), rt::Opt(rt::icon::Exclamation));
    EXPECT_EQ(rt::hooks().message, &TranslatedMessage);
  }
  auto shown = display->shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, "Hallo");
  EXPECT_EQ(shown[1].caption, rt::Opt("Titel"));
  EXPECT_EQ(shown[1].icon, rt::Opt(rt::icon::Exclamation));
  EXPECT_EQ(g_messageCalls, 2);
}

// Re-running INIT while the program's hooks are installed must not save those replacements as
// defaults. If it did, UNSETHOOKS would reinstall them and a plain MESSAGE would loop back into
// the hook.
TEST_F(Hooks, EngineSetUpAgainWithTheProgramsHooksInstalled) {
  installProgramHooks(e);
  // The program's restart loop: the same engine set up again, then its hooks.
  e.INIT(std::nullopt, std::nullopt, 0);
  e.ADDTRANSLATION("Hello", "Hallo");
  EXPECT_TRUE(e.defaultHooks().message == nullptr);
  installProgramHooks(e);
  EXPECT_TRUE(e.defaultHooks().message == nullptr);
  rt::message("Hello");
  EXPECT_EQ(g_messageCalls, 1);
  ASSERT_EQ(display->shown().size(), 1u);
  EXPECT_EQ(display->shown()[0].text, "Hallo");
  // A new engine set up while the hooks are installed saves none either.
  ZLTYPCT fresh;
  fresh.INIT(std::nullopt, std::nullopt, 0);
  EXPECT_TRUE(fresh.defaultHooks().message == nullptr);
  EXPECT_TRUE(fresh.defaultHooks().file == nullptr);
  g_engine = &fresh;
  rt::message("Hello");
  EXPECT_EQ(g_messageCalls, 2);
  fresh.KILL();
  e.KILL();
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});
}

// The program's hooks are installed; another engine (the environment
// builder's, say) is set up, installs its own replacements or none, and is
// released: the program's hooks are in force again, and no engine ever calls
// a replacement as its default.
TEST_F(Hooks, AnotherEnginesReleaseLeavesTheProgramsHooks) {
  installProgramHooks(e);
  // This snapshot of the program's installed hooks is what every inner engine's KILL must restore,
  // whatever that engine installed.
  const rt::HookSet program = rt::hooks();
  {
    SCOPED_TRACE("an engine that installs nothing");
    ZLTYPCT second;
    second.INIT(std::nullopt, std::nullopt, 0);
    second.KILL();
    EXPECT_TRUE(rt::hooks() == program);
  }
  {
    SCOPED_TRACE("an engine with a replacement of its own");
    ZLTYPCT second;
    second.INIT(std::nullopt, std::nullopt, 0);
    second.INITHOOKS(OtherMessageHook, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(second.defaultHooks().message == nullptr);  // the program's replacement is no default
    second.SETHOOKS(0);
    EXPECT_EQ(rt::hooks().message, &OtherMessageHook);
    second.KILL();
    EXPECT_TRUE(rt::hooks() == program);
  }
  {
    SCOPED_TRACE("an engine given the program's own replacements");
    ZLTYPCT second;
    second.INIT(std::nullopt, std::nullopt, 0);
    installProgramHooks(second);
    second.KILL();
    EXPECT_TRUE(rt::hooks() == program);
  }
  rt::message("Hello");
  ASSERT_EQ(display->shown().size(), 1u);
  EXPECT_EQ(display->shown()[0].text, "Hallo");
  e.KILL();
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});
}

// With no title, the dialog gets the default title "Select A File", translated. In the mask, only
// descriptions that have a translation change, so "All files" stays as it is. The scripted reply
// answers the first File request.
TEST_F(Hooks, FileDialogMaskAndDefaultTitle) {
  installProgramHooks(e);
  std::string file;
  rt::DialogReply chosen;
  chosen.completed = true;
  chosen.file = "/tmp/a.txt";
  display->script(rt::DialogRequest::File, chosen);
  EXPECT_TRUE(rt::fileDialog(std::nullopt, file, std::string("Text files|*.txt|All files|*.*")));
  EXPECT_EQ(file, "/tmp/a.txt");
  rt::fileDialog(std::string("Hello"), file);
  auto shown = display->shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Datei waehlen");
  EXPECT_EQ(shown[0].extensions, rt::Opt("Textdateien|*.txt|All files|*.*"));
  EXPECT_EQ(shown[1].title, "Hallo");
  EXPECT_EQ(shown[1].extensions, std::nullopt);
  // The plain method shows the arguments as they are.
  e.FILEDIALOG(std::nullopt, file, std::string("Text files|*.txt"));
  EXPECT_EQ(display->shown()[2].title, "Select A File");
  EXPECT_EQ(display->shown()[2].extensions, rt::Opt("Text files|*.txt"));
}

// A STOP without text shows an empty text. HALT first shows its translated text. With the
// terminator made a no-op, HALT still does not return: it throws ProgramHalted carrying the code
// 3.
TEST_F(Hooks, StopWithoutTextAndHalt) {
  installProgramHooks(e);
  rt::stop();
  e.STOP();
  auto shown = display->shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, rt::DialogRequest::Stop);
  EXPECT_EQ(shown[0].text, "");
  rt::setTerminator([](long) {});
  try {
    rt::halt(3, std::string("Bye"));
    FAIL() << "HALT returned";
  } catch (const rt::ProgramHalted& h) {
    EXPECT_EQ(h.code, 3);
  }
  ASSERT_EQ(display->shown().size(), 3u);
  EXPECT_EQ(display->shown()[2].text, "Tschuess");
}

// With FlagOff, INITHOOKS and SETHOOKS install nothing, and TMESSAGE shows the text untouched even
// though a translation for it exists.
TEST_F(Hooks, OffShowsTextsUnchangedAndLeavesHooksAlone) {
  ZLTYPCT off;
  off.INIT(std::nullopt, std::nullopt, ZLSTRCT::FlagOff);
  off.ADDTRANSLATION("Hello", "Hallo");
  installProgramHooks(off);
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});
  off.TMESSAGE("Hello");
  EXPECT_EQ(display->shown()[0].text, "Hello");
}

// CREATETEXT turns entry 5, which has the string picture @s20, into a Text control. It keeps
// parent 1 and the Xpos, Width, Color and Tip properties, and sets Single to 1. The variable stays
// bound, so a change plus update writes "typed" back into var.
TEST_F(Hooks, CreateTextReplacesAStringEntry) {
  rt::Window w(rt::win::Window, "w");
  w.add(1, rt::ctl::Group, "g");
  w.add(5, rt::ctl::Entry, "@s20", 1);
  w.setProp(5, rt::prop::Xpos, 10LL);
  w.setProp(5, rt::prop::Width, 80LL);
  w.setProp(5, rt::prop::Color, 0x8080FFLL);
  w.setProp(5, rt::prop::Tip, "tip");
  w.add(6, rt::ctl::Entry, "@n5");
  rt::setTarget(&w);
  std::string var = "value";
  e.CREATETEXT(5, var);
  EXPECT_EQ(w.propNumber(5, rt::prop::Type), rt::ctl::Text);
  EXPECT_EQ(w.propNumber(5, rt::prop::Parent), 1);
  EXPECT_EQ(w.prop(5, rt::prop::Xpos), "10");
  EXPECT_EQ(w.prop(5, rt::prop::Width), "80");
  EXPECT_EQ(w.prop(5, rt::prop::Color), std::to_string(0x8080FF));
  EXPECT_EQ(w.prop(5, rt::prop::Tip), "tip");
  EXPECT_EQ(w.prop(5, rt::prop::Single), "1");
  EXPECT_TRUE(w.visible(5));
  w.change(5, "typed");
  w.update();
  EXPECT_EQ(var, "typed");
  std::string other;
  e.CREATETEXT(6, other);  // not a string picture: only UPDATE
  EXPECT_EQ(w.propNumber(6, rt::prop::Type), rt::ctl::Entry);
  rt::setTarget(nullptr);
}

// SELECTFONT with group 3 returns 0 without showing a dialog. A cancelled dialog leaves both
// groups at their defaults and creates no INI file.
TEST_F(Hooks, SelectFontChangesNothingWhenCancelled) {
  zltest::WorkFolder s;
  const rt::FileName ini(s.file("app.ini"));
  e.ADDTRANSLATION("Select Report Font", "Berichtschrift");
  EXPECT_EQ(e.SELECTFONT(ini, 3), 0);
  EXPECT_TRUE(display->shown().empty());
  EXPECT_EQ(e.SELECTFONT(ini, kReportFonts), 0);  // the headless default answer cancels
  EXPECT_EQ(e.RPTFONTG, VQFONTGT{});
  EXPECT_EQ(e.WINFONTG, VQFONTGT{});
  EXPECT_FALSE(std::filesystem::exists(ini.ansi()));
  rt::DialogReply r;
  r.completed = true;
  r.font.typeface = "Verdana";
  r.font.size = 11;
  r.font.style = 700 | 0x1000;
  display->script(rt::DialogRequest::Font, r);
  // Once the scripted reply completes, the result is 1 and the title is translated. The report
  // group gets flag 1, Verdana, size 11, colour 0, style 700 | 0x1000 = 4796, and charset 0. The
  // window group keeps flag 0.
  EXPECT_EQ(e.SELECTFONT(ini, kReportFonts), 1);
  EXPECT_EQ(display->shown().back().title, "Berichtschrift");
  EXPECT_EQ(e.RPTFONTG, (VQFONTGT{1, "Verdana", 11, 0, 4796, 0}));
  EXPECT_EQ(e.WINFONTG.FLAG, 0);
  EXPECT_EQ(rt::getIni("ZL Rpt Fonts", "FontStyle", "", ini.ansi()), "4796");
}

}  // namespace
}  // namespace zl
