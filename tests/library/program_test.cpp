// An application with a typed engine, played through the test driver: the
// engine translates the window as it opens, translates the program's message
// boxes through its hooks, and exports what it missed when the program
// releases it.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/translation_files.h"
#include "library/typed_engine.h"
#include "platform/ui/display.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "tests/library/translation_file_rows.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

ZLTYPCT* g_trn = nullptr;

long TranslatedMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                       long defaultButton, long style) {
  return g_trn->TMESSAGE(text, caption, icon, buttons, defaultButton, style);
}

TEST(Program, TranslatedWindowAndMessagesThroughTheDriver) {
  zltest::WorkFolder s;
  std::string path = s.file("de.typ");
  zltest::writeCustomersTypedFile(path, 0);
  rt::TestDriver d;
  d.start([&] {
    ZLTYPCT trn;
    g_trn = &trn;
    trn.INIT(rt::OsPath(path), std::nullopt, 7);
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
  f.setName(rt::FileName(path));
  ASSERT_TRUE(f.open(0x40));
  f.clear();
  f.setText("SOURCE", "Cancel");
  f.setText("TYPE", "Text");
  ASSERT_TRUE(f.get(f.key("KSOURCE")));
  EXPECT_EQ(f.text("LUHOTKEY"), "C");
  EXPECT_EQ(f.text("REPLACEMENT"), std::string(255, ' '));
  f.close();
}

}  // namespace
}  // namespace zl
