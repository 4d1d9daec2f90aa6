// An application with a typed engine, played through the test driver: the
// engine loads its file behind the progress window, translates the window
// as it opens, translates the program's message boxes through its hooks, and
// exports what it missed when the program releases it.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/translation_files.h"
#include "library/typed_engine.h"
#include "platform/ui/display.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

ZLTYPCT* g_trn = nullptr;

long TranslatedMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                       long defaultButton, long style) {
  return g_trn->TMESSAGE(text, caption, icon, buttons, defaultButton, style);
}

// Records the windows the display sees opening.
class WatchingDisplay : public rt::HeadlessDisplay {
 public:
  void opened(rt::Window& w) override { titles.push_back(w.title()); }
  std::vector<std::string> titles;
};

void writeTyped(const std::string& path, int extra) {
  rt::File f(typedFileDecl());
  f.setName(path);
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  auto row = [&](const char* src, const char* lu, const char* rep, const char* rh, const char* type) {
    f.clear();
    f.setText("SOURCE", src);
    f.setText("LUHOTKEY", lu);
    f.setText("REPLACEMENT", rep);
    f.setText("REPHOTKEY", rh);
    f.setText("TYPE", type);
    ASSERT_TRUE(f.add());
  };
  row("Customers", "", "Kunden", "", "WinTitle");
  row("Save", "S", "Speichern", "p", "Text");
  row("Saved.", "", "Gespeichert.", "", "String");
  for (int i = 0; i < extra; ++i) row(("Filler " + std::to_string(i)).c_str(), "", "F", "", "String");
  f.close();
}

TEST(Program, TranslatedWindowAndMessagesThroughTheDriver) {
  zltest::WorkFolder s;
  std::string path = s.file("de.typ");
  writeTyped(path, 0);
  rt::TestDriver d;
  d.start([&] {
    ZLTYPCT trn;
    g_trn = &trn;
    trn.INIT(path, std::nullopt, 7);
    trn.INITHOOKS(TranslatedMessage, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    trn.SETHOOKS(0);
    {
      rt::Window w(rt::win::Window, "Customers");
      w.add(1, rt::ctl::Button, "&Save");
      w.add(2, rt::ctl::Button, "&Cancel");
      trn.TRANSLATE(w);
      w.open();
      while (w.accept()) {
        if (rt::event() == rt::ev::Accepted && rt::field() == 1) rt::message("Saved.");
        if (rt::event() == rt::ev::Accepted && rt::field() == 2) w.post(rt::ev::CloseWindow);
      }
    }
    trn.KILL();
    g_trn = nullptr;
  });
  auto w = d.window("Kunden");
  EXPECT_EQ(w.get(1, rt::prop::Text), "S&peichern");
  EXPECT_EQ(w.get(2, rt::prop::Text), "&Cancel");
  w.press("S&peichern");
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Gespeichert.");
  d.answer(rt::button::OK);
  w.press("&Cancel");
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});

  // "&Cancel" (a Text with hot key C) went back to the file as a miss.
  rt::File f(typedFileDecl());
  f.setName(path);
  ASSERT_TRUE(f.open(0x40));
  f.clear();
  f.setText("SOURCE", "Cancel");
  f.setText("TYPE", "Text");
  ASSERT_TRUE(f.get(f.key("KSOURCE")));
  EXPECT_EQ(f.text("LUHOTKEY"), "C");
  EXPECT_EQ(f.text("REPLACEMENT"), std::string(255, ' '));
  f.close();
}

TEST(Program, LoadShowsItsProgressWindowAndReadsEveryRecordAsTheClockRuns) {
  zltest::WorkFolder s;
  std::string path = s.file("big.typ"), empty = s.file("empty.typ");
  writeTyped(path, 200);
  auto display = std::make_shared<WatchingDisplay>();
  rt::setDisplay(display);
  // Each record takes 0.3 s on the fake clock: the batches change between
  // timer events, and the load still reads everything.
  auto clock = std::make_shared<rt::FakeClock>();
  rt::setClock(clock);
  struct Slow : ZLTYPCT {
    std::shared_ptr<rt::FakeClock> c;
    void TAKEVIEWRECORD() override {
      c->advanceMs(300);
      ZLTYPCT::TAKEVIEWRECORD();
    }
  } slow;
  slow.c = clock;
  slow.INIT(path, std::nullopt, ZLSTRCT::FlagLoad);
  EXPECT_EQ(slow.translationCount(), 203u);
  EXPECT_EQ(display->titles, (std::vector<std::string>{"Loading File"}));
  slow.KILL();
  ZLTYPCT e;
  e.INIT(empty, std::nullopt, ZLSTRCT::FlagLoad);  // created empty: no window
  EXPECT_EQ(display->titles.size(), 1u);
  e.KILL();
  rt::setClock(nullptr);
  rt::setDisplay(nullptr);
}

}  // namespace
}  // namespace zl
