// The seven hooks: installed, bypassed through the raw entries, removed; and
// what a program's replacement procedures receive.
#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/window.h"

namespace {

namespace prop = rt::prop;
using rt::Opt;

// Every replacement procedure below appends one line to this log, so each test can check which
// hooks ran, in what order and with which arguments.
struct Calls {
  std::vector<std::string> log;
} g_calls;

// The program's replacements, shaped like translated dialog hooks: they show
// the runtime's own box through the raw entry with changed texts.
long translatedMessage(const std::string& text, const Opt& caption, const Opt& icon, const std::string& buttons,
                       long def, long style) {
  g_calls.log.push_back("message:" + text);
  // The caption is bracketed only when one was given; an omitted caption passes on as nullopt. The
  // button the raw box returns becomes the hook's own result.
  return rt::rawMessage("[" + text + "]", caption ? Opt("[" + *caption + "]") : std::nullopt, icon, buttons, def,
                        style);
}
void translatedStop(const Opt& text) { g_calls.log.push_back("stop:" + text.value_or("<omitted>")); }
// Returns instead of ending the program, which lets HaltAlwaysEndsTheProgramEvenWhenItsHookReturns
// show the runtime ends it anyway.
void returningHalt(long code, const Opt&) { g_calls.log.push_back("halt:" + std::to_string(code)); }
long translatedFont(const Opt& title, rt::AnyRef face, rt::AnyRef size, rt::AnyRef colour, rt::AnyRef style,
                    rt::AnyRef charset, long) {
  std::string present;
  // Builds one digit per optional reference, in the order size, colour, style, charset, with '1'
  // for present. The call fontDialog("Font", face, size, {}, {}, charset) logs "1001", which shows
  // that an empty {} counts as omitted.
  for (const rt::AnyRef* r : {&size, &colour, &style, &charset}) present += r->present() ? '1' : '0';
  g_calls.log.push_back("font:" + title.value_or("<omitted>") + ":" + face.get() + ":" + present);
  // Writes through to the caller's variable, so the int size becomes 14; the first call omits
  // size, so nothing is written for it.
  if (size.present()) size.set("14");
  return 1;
}
bool translatedFile(const Opt& title, rt::AnyRef file, const Opt& ext, long flag) {
  g_calls.log.push_back("file:" + title.value_or("<omitted>") + ":" + ext.value_or("<omitted>") + ":" +
                        std::to_string(flag));
  // Writes the chosen name back through the reference, so the caller's string changes even though
  // the procedure returns only a bool.
  file.set("chosen.str");
  return true;
}

// Each test starts with an empty log, no hooks, a headless display that records every box it
// shows, and a terminator. TearDown puts back the empty hooks, no display and no terminator, so
// nothing leaks into later tests.
struct Hooks : ::testing::Test {
  std::shared_ptr<rt::HeadlessDisplay> display = std::make_shared<rt::HeadlessDisplay>();
  void SetUp() override {
    g_calls.log.clear();
    rt::setHooks({});
    rt::setDisplay(display);
    // The terminator throws ProgramHalted carrying the code, so a halt arrives as an exception the
    // test can catch.
    rt::setTerminator([](long code) { throw rt::ProgramHalted{code, std::nullopt}; });
  }
  void TearDown() override {
    rt::setHooks({});
    rt::setDisplay(nullptr);
    rt::setTerminator({});
  }
};

TEST_F(Hooks, InstalledBypassedThroughTheRawEntryAndRemoved) {
  ASSERT_TRUE(rt::setHook(rt::hook::Message, &translatedMessage));
  EXPECT_NE(rt::systemProp(prop::MessageHook), "0");

  rt::DialogReply no;
  no.button = rt::button::No;
  // The scripted No answers the next message box, and the hook returns that answer as the result
  // of message().
  display->script(rt::DialogRequest::Message, no);
  EXPECT_EQ(rt::message("Save?", "Editor", rt::icon::Question, rt::button::Yes | rt::button::No), rt::button::No);
  EXPECT_EQ(g_calls.log, std::vector<std::string>{"message:Save?"});
  ASSERT_EQ(display->shown().size(), 1u);
  EXPECT_EQ(display->shown()[0].text, "[Save?]");
  EXPECT_EQ(display->shown()[0].caption, "[Editor]");

  // The raw entry shows the box directly, so the log keeps its single entry.
  rt::rawMessage("Plain");  // never reaches the hook
  EXPECT_EQ(g_calls.log.size(), 1u);
  EXPECT_EQ(display->shown().back().text, "Plain");

  // Writing "0" to the hook property removes the hook, and later message() calls show their texts
  // unbracketed.
  rt::setSystemProp(prop::MessageHook, "0");  // removing through the property
  EXPECT_EQ(rt::systemProp(prop::MessageHook), "0");
  rt::message("After");
  EXPECT_EQ(g_calls.log.size(), 1u);
  EXPECT_EQ(display->shown().back().text, "After");
}

TEST_F(Hooks, ANumberWrittenToAHookPropertyInstallsNothing) {
  // Only installing a procedure counts: a number written as text reads back as "0", and the
  // runtime default stays in place.
  rt::setSystemProp(prop::StopHook, "4198400");
  EXPECT_EQ(rt::systemProp(prop::StopHook), "0");
  EXPECT_TRUE(rt::isRuntimeDefault(rt::getHook(rt::hook::Stop)));
}

TEST_F(Hooks, EachKindHasItsOwnSlotAndProperty) {
  // Index 0 is a placeholder so that props[n] lines up with hook number n for n from 1 to 7.
  const int props[] = {0, 0x7A35, 0x7A36, 0x7A34, 0x7A30, 0x7A31, 0x7A32, 0x7A33};
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(rt::hookProperty(n), props[n]);
    EXPECT_EQ(rt::hookNumberOf(props[n]), n);
  }
  // setHook refuses a procedure shaped for another kind, and it refuses a hook number outside 1 to
  // 7.
  EXPECT_FALSE(rt::setHook(rt::hook::Stop, &translatedMessage));  // wrong kind
  EXPECT_FALSE(rt::setHook(8, &translatedStop));
  EXPECT_TRUE(rt::setHook(rt::hook::Stop, &translatedStop));
  rt::stop();
  rt::stop("Disk full");
  EXPECT_EQ(g_calls.log, (std::vector<std::string>{"stop:<omitted>", "stop:Disk full"}));
  // The stop hook replaced the box entirely, so nothing was shown.
  EXPECT_TRUE(display->shown().empty());
  rt::rawStop("raw");  // Ignore by default: returns
  EXPECT_EQ(display->shown().back().kind, rt::DialogRequest::Stop);
}

TEST_F(Hooks, SavedDefaultsNeverHoldTheProgramsOwnReplacements) {
  rt::HookSet own;
  own.message = &translatedMessage;
  own.stop = &translatedStop;
  rt::setHooks(own);  // installed by an earlier run of the program (a restart)
  // savedExcluding drops every slot that holds one of the given procedures and leaves the runtime
  // default in its place, so restoring the saved set cannot reinstall the program's own hooks.
  rt::HookSet saved = rt::hooks().savedExcluding(own);
  EXPECT_EQ(saved, rt::HookSet{});
  EXPECT_TRUE(rt::isRuntimeDefault(saved.get(rt::hook::Message)));

  rt::HookSet foreign;
  foreign.file = &translatedFile;  // somebody else's hook is kept
  rt::setHooks(foreign);
  EXPECT_EQ(rt::hooks().savedExcluding(own).file, &translatedFile);
}

TEST_F(Hooks, FontHookSeesWhichOptionalArgumentsWereGiven) {
  rt::setHook(rt::hook::FontDialog, &translatedFont);
  std::string face = "Arial";
  int size = 8;
  long colour = 0, charset = 0;
  rt::fontDialog(std::nullopt, face);
  rt::fontDialog("Font", face, size, {}, {}, charset);
  rt::fontDialog("Font", face, {}, colour);
  EXPECT_EQ(g_calls.log,
            (std::vector<std::string>{"font:<omitted>:Arial:0000", "font:Font:Arial:1001", "font:Font:Arial:0100"}));
  EXPECT_EQ(size, 14);
}

TEST_F(Hooks, FileHookAndTheRawDialogsDefaults) {
  rt::setHook(rt::hook::FileDialog, &translatedFile);
  std::string file;
  EXPECT_TRUE(rt::fileDialog(std::nullopt, file, "Dictionary Files|*.Ldf|All Files|*.*", 0x12));
  EXPECT_EQ(file, "chosen.str");
  EXPECT_EQ(g_calls.log.back(), "file:<omitted>:Dictionary Files|*.Ldf|All Files|*.*:18");

  // The raw dialogs fill in their default titles; unanswered they are cancelled.
  file = "keep";
  // No reply is scripted, so each raw dialog is cancelled: the file and colour keep their values,
  // and the results are false or 0. The display still records each title in call order.
  EXPECT_FALSE(rt::rawFileDialog(std::nullopt, file));
  EXPECT_EQ(file, "keep");
  long colour = 5;
  EXPECT_EQ(rt::rawColorDialog(std::nullopt, colour), 0);
  EXPECT_FALSE(rt::printerDialog());
  std::string face = "Arial";
  EXPECT_EQ(rt::rawFontDialog(std::nullopt, face), 0);
  std::vector<std::string> titles;
  for (const auto& r : display->shown()) titles.push_back(r.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Select A File", "Select A Color", "Select A Printer", "Select A Font"}));
}

TEST_F(Hooks, HaltAlwaysEndsTheProgramEvenWhenItsHookReturns) {
  // The hook logs and returns, but halt still throws with the code 4 it was given, and no box is
  // shown.
  rt::setHook(rt::hook::Halt, &returningHalt);
  try {
    rt::halt(4, "bye");
    FAIL();
  } catch (const rt::ProgramHalted& h) {
    EXPECT_EQ(h.code, 4);
  }
  EXPECT_EQ(g_calls.log, std::vector<std::string>{"halt:4"});
  EXPECT_TRUE(display->shown().empty());  // the hook showed nothing, the runtime adds no box
  EXPECT_THROW(rt::rawHalt(1), rt::ProgramHalted);
}

TEST_F(Hooks, MessageButtonsFromFlagsFollowTheEnvironmentsCaptions) {
  rt::DialogRequest r;
  // The buttons are given as the decimal text of the OR'ed flags. buttonList turns them into
  // caption pairs in the order Abort, Retry, Ignore, and the default here is Abort.
  r.buttons = std::to_string(rt::button::Abort | rt::button::Retry | rt::button::Ignore);
  EXPECT_EQ(r.buttonList(),
            (std::vector<std::pair<int, std::string>>{
                {rt::button::Abort, "&Abort"}, {rt::button::Retry, "&Retry"}, {rt::button::Ignore, "&Ignore"}}));
  EXPECT_EQ(r.defaultResult(), rt::button::Abort);
  // A '|' separated caption list numbers its buttons from 1, so defaultButton 2 yields result 2.
  r.buttons = "&Keep|&Replace|Skip";
  r.defaultButton = 2;
  EXPECT_EQ(r.buttonList().size(), 3u);
  EXPECT_EQ(r.defaultResult(), 2);
  // Unanswered, a box returns its default button.
  EXPECT_EQ(rt::rawMessage("Replace?", "Q", rt::icon::Question, "&Keep|&Replace|Skip", 3), 3);
}

}  // namespace
