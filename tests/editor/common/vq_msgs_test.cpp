// The translated dialog hook procedures: installed on a typed engine, each
// box and dialog of the runtime arrives translated, with the optional
// arguments settled as the runtime's callers expect.
#include <gtest/gtest.h>

#include <memory>

#include "editor/common/vq_msgs.h"
#include "platform/ui/display.h"

namespace zledit {
namespace {

// Builds a scripted reply that only sets the button pressed; every other field stays
// default-constructed.
rt::DialogReply pressed(long button) {
  rt::DialogReply r;
  r.button = button;
  return r;
}

// Each test starts from the runtime's default hooks and a headless display that records every
// request. It uses an engine holding translations for the texts the tests use, with the translated
// hooks installed on that engine.
class HookProcedures : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears any hooks an earlier test left, so the installation below starts from the runtime's
    // defaults.
    rt::setHooks(rt::HookSet{});
    display = std::make_shared<rt::HeadlessDisplay>();
    rt::setDisplay(display);
    e.INIT();
    // The same source text is registered under several types (Message, WinTitle, String), so each
    // box or dialog field finds its translation under the type it is looked up by.
    e.ADDTRANSLATION("Message", "Hello", ' ', "Hallo", ' ');
    e.ADDTRANSLATION("WinTitle", "Title", ' ', "Titel", ' ');
    e.ADDTRANSLATION("WinTitle", "Select A Font", ' ', "Schrift waehlen", ' ');
    e.ADDTRANSLATION("String", "Select A Font", ' ', "Schrift waehlen", ' ');
    e.ADDTRANSLATION("String", "Hello", ' ', "Hallo", ' ');
    e.ADDTRANSLATION("String", "Title", ' ', "Titel", ' ');
    InstallTranslatedHooks(e);
  }
  void TearDown() override {
    // The engine is released first, and that release restores the runtime's boxes; only then are
    // the hook engine, the hooks and the display cleared for the next test.
    e.KILL();
    SetHookEngine(nullptr);
    rt::setHooks(rt::HookSet{});
    rt::setDisplay(nullptr);
  }
  // Fails the test when nothing was shown, yet still returns a default request so callers can
  // compare its fields.
  rt::DialogRequest last() {
    auto s = display->shown();
    EXPECT_FALSE(s.empty());
    return s.empty() ? rt::DialogRequest{} : s.back();
  }
  std::shared_ptr<rt::HeadlessDisplay> display;
  zl::ZLTYPPICCT e;
};

TEST_F(HookProcedures, InstalledInTheRuntimeOrder) {
  rt::HookSet h = rt::hooks();
  EXPECT_EQ(h.message, &TranslatedMessage);
  EXPECT_EQ(h.stop, &TranslatedStop);
  EXPECT_EQ(h.halt, &TranslatedHalt);
  EXPECT_EQ(h.color, &TranslatedColorDialog);
  EXPECT_EQ(h.file, &TranslatedFileDialog);
  EXPECT_EQ(h.font, &TranslatedFontDialog);
  EXPECT_EQ(h.printer, &TranslatedPrinterDialog);
  e.KILL();  // the engine's release puts the runtime's own boxes back
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});
}

TEST_F(HookProcedures, MessageTranslatedEveryTime) {
  // Two calls show the hook keeps translating after its first use rather than being removed once
  // it has run.
  for (int i = 0; i < 2; ++i) rt::message("Hello", std::string("Title"));
  auto s = display->shown();
  ASSERT_EQ(s.size(), 2u);
  for (const auto& r : s) {
    EXPECT_EQ(r.text, "Hallo");
    EXPECT_EQ(r.caption, rt::Opt("Titel"));
  }
  EXPECT_EQ(rt::hooks().message, &TranslatedMessage);
}

TEST_F(HookProcedures, MessageCaptionAndIconSettled) {
  rt::message("Hello");
  EXPECT_EQ(last().caption, rt::Opt(""));  // left out: an empty caption
  EXPECT_EQ(last().icon, rt::Opt(""));
  // A 300-character caption comes back clipped to 255 characters, and the icon name loses its
  // trailing blanks.
  std::string longCaption(300, 'c');
  rt::message("Hello", longCaption, std::string("ICON.ICO   "));
  EXPECT_EQ(last().caption, rt::Opt(std::string(255, 'c')));
  EXPECT_EQ(last().icon, rt::Opt("ICON.ICO"));
}

TEST_F(HookProcedures, MessageReturnsTheButtonPressed) {
  // The display answers the next Message request with No; the box offering Yes and No must return
  // that button.
  display->script(rt::DialogRequest::Message, pressed(rt::button::No));
  EXPECT_EQ(rt::message("Hello", std::nullopt, std::nullopt, rt::button::Yes + rt::button::No), rt::button::No);
}

TEST_F(HookProcedures, FontDialogTitleAndOptionalReferences) {
  rt::DialogReply reply;
  reply.completed = true;
  reply.font.typeface = "Arial";
  reply.font.color = 0x123456;
  reply.font.hasColor = true;
  display->script(rt::DialogRequest::Font, reply);
  std::string typeface = "Courier";
  long colour = 0;
  // With no title given, the default "Select A Font" is translated. Only the colour reference is
  // passed, so only hasColor is set. The reply's typeface and colour are written back into the
  // caller's variables.
  EXPECT_EQ(rt::fontDialog(std::nullopt, typeface, {}, colour), 1);
  rt::DialogRequest r = last();
  EXPECT_EQ(r.title, "Schrift waehlen");
  EXPECT_TRUE(r.font.hasColor);
  EXPECT_FALSE(r.font.hasSize);
  EXPECT_FALSE(r.font.hasStyle);
  EXPECT_FALSE(r.font.hasCharset);
  EXPECT_EQ(typeface, "Arial");
  EXPECT_EQ(colour, 0x123456);
}

TEST_F(HookProcedures, DialogsPassTheirArgumentsThrough) {
  rt::DialogReply file;
  file.completed = true;
  file.file = "/tmp/x.ldf";
  display->script(rt::DialogRequest::File, file);
  std::string name = "start.ldf";
  // The translated title and the starting name reach the request, and the chosen file name is
  // written back into name.
  EXPECT_TRUE(rt::fileDialog(std::string("Title"), name, std::string("All|*.*")));
  EXPECT_EQ(name, "/tmp/x.ldf");
  EXPECT_EQ(last().title, "Titel");
  EXPECT_EQ(last().file, "start.ldf");

  rt::DialogReply colour;
  colour.completed = true;
  colour.color = 255;
  display->script(rt::DialogRequest::Color, colour);
  long c = 0;
  EXPECT_EQ(rt::colorDialog(std::string("Title"), c), 1);
  EXPECT_EQ(c, 255);
  EXPECT_EQ(last().title, "Titel");

  // A default reply makes the printer dialog return false; its default title has no translation
  // and is shown unchanged.
  display->script(rt::DialogRequest::Printer, rt::DialogReply{});
  EXPECT_FALSE(rt::printerDialog());
  EXPECT_EQ(last().kind, rt::DialogRequest::Printer);
  EXPECT_EQ(last().title, "Select A Printer");
}

TEST_F(HookProcedures, StopShowsTheTranslatedText) {
  display->script(rt::DialogRequest::Stop, pressed(rt::button::Ignore));
  rt::stop(std::string("Hello"));
  EXPECT_EQ(last().kind, rt::DialogRequest::Stop);
  EXPECT_EQ(last().text, "Hallo");
  EXPECT_EQ(rt::hooks().stop, &TranslatedStop);
}

TEST_F(HookProcedures, HaltEndsInsideTheEngine) {
  // A no-op terminator keeps halt from ending the test process; a ProgramHalted it throws is
  // caught and its code checked.
  rt::setTerminator([](long) {});
  try {
    rt::halt(3, std::string("Hello"));
  } catch (const rt::ProgramHalted& h) {
    EXPECT_EQ(h.code, 3);
  }
  // Restores the default terminator so later tests are unaffected.
  rt::setTerminator({});
  EXPECT_EQ(last().kind, rt::DialogRequest::Halt);
  EXPECT_EQ(last().text, "Hallo");
}

}  // namespace
}  // namespace zledit
