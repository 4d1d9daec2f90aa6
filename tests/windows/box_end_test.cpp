// A box that ends a program asks about the unsaved work first, as the
// program's own exit does. In zlta a translation changed in the language-file
// browse and not applied, then Dictionary > New Dictionary File in a folder
// that does not exist: the stop box "Error creating Dictionary file: 3".
// Abort offers the changes ("Save Changes to Language File?"): Yes saves them
// and the program ends, No ends it without them, a save that fails (a full
// disk) keeps the program running with the changes; Ignore goes on without a
// question and the change kept for the exit. Each answer is given by its
// key, on the screen; the question's close box and Esc answer nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/faults.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/qt/driverinput.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "resources/zlta014_langbrowse.h"
#include "resources/zlta016_entryform.h"
#include "strman/data/files.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

namespace LB = zlta014::FEQ;
namespace EF = zlta016::FEQ;

// The translations the language file holds, as "lookup=translation" lines.
std::vector<std::string> translations(const std::string& path) {
  std::vector<std::string> out;
  rt::File f(zl::langFileDecl());
  f.setName(rt::FileName(path));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return {"<cannot open " + path + ": " + rt::errorText() + ">"};
  f.set();
  while (f.next()) out.push_back(rt::clip(f.text("LOOKUP")) + "=" + rt::clip(f.text("REPLACEMENT")));
  f.close();
  return out;
}

TEST(BoxEnd, AbortInZltasStopBoxOffersTheUnsavedChangesFirst) {
  enum Then { Saved, Dropped, StaysOnAFailedSave, GoesOnAfterIgnore, CloseBoxIsNoAnswer };
  struct Case {
    const char* name;
    Then then;
  };
  const Case cases[] = {
      {"Abort, Yes: saved, then the end", Saved},
      {"Abort, No: the end without them", Dropped},
      {"Abort, Yes on a full disk: zlta goes on", StaysOnAFailedSave},
      {"Ignore: no question, zlta goes on", GoesOnAfterIgnore},
      {"Abort, the question's close box: still asked; then Yes saves", CloseBoxIsNoAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZltaOnScreen zlta;
    ASSERT_TRUE(zlta.ok);
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    // As zlta's main: a halt still runs the shut-down steps.
    rt::setTerminator([](long) { zlta::ShutDown(); });
    zlta.start(d);
    d.window(ZltaOnScreen::kFrame);
    auto w = zlta.openLanguageBrowse(d, p);
    const std::vector<std::string> before = translations(zlta.langFile());
    const std::string lookup = rt::clip(w.row(LB::LIST, 1)[0]);
    p.clickCell(w, LB::LIST, 1, 1, true);
    {
      auto form = d.window("Update Translation Item");
      p.clickEnd(form, EF::REPLACEMENT);
      p.type("Ungesichert");
      p.click(form, EF::OKBUTTON);
    }
    ASSERT_TRUE(w.enabled(LB::APPLYBUTTON)) << "the change is not marked unsaved";
    // Exit in the browse keeps the change, unsaved; then, from the frame,
    // Dictionary File > New Dictionary File, in a folder that is not there.
    p.click(w, LB::CANCELBUTTON);
    ASSERT_FALSE(d.hasWindow("Browse Language File"));
    p.key(Qt::Key_D, Qt::AltModifier);
    p.key(Qt::Key_N);
    ASSERT_TRUE(d.boxOpen());
    d.chooseFile(zlta.s.file("no such folder/words.ldf"));
    ASSERT_TRUE(d.boxOpen());
    ASSERT_EQ(d.box().kind, rt::DialogRequest::Stop);
    EXPECT_EQ(d.box().text.rfind("Error creating Dictionary file: ", 0), 0u) << d.box().text;
    if (c.then == GoesOnAfterIgnore) {
      p.key(Qt::Key_I, Qt::AltModifier);
      EXPECT_FALSE(d.boxOpen()) << d.box().text;
    } else {
      p.key(Qt::Key_A, Qt::AltModifier);
      ASSERT_TRUE(d.boxOpen()) << "Abort ended zlta without offering the changes";
      EXPECT_EQ(d.box().text, "Save Changes to Language File?");
      EXPECT_EQ(d.box().caption, rt::Opt("File Changed"));
      if (c.then == StaysOnAFailedSave) {
        // The save's first write fails.
        ASSERT_EQ(::setenv("ZL_FAULT", "write:1:ENOSPC", 1), 0);
        rt::faults::readSwitchAgain();
      }
      if (c.then == CloseBoxIsNoAnswer) {
        // Closing the question answers nothing: it would else count as No
        // and end zlta without the changes.
        p.gui([] {
          if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        p.key(Qt::Key_Escape);
        ASSERT_TRUE(d.boxOpen()) << "the close box ended the question";
        EXPECT_EQ(d.box().text, "Save Changes to Language File?");
        EXPECT_FALSE(d.halted().has_value());
      }
      p.key(c.then == Dropped ? Qt::Key_N : Qt::Key_Y, Qt::AltModifier);
      if (c.then == StaysOnAFailedSave) {
        ASSERT_EQ(::unsetenv("ZL_FAULT"), 0);
        rt::faults::readSwitchAgain();
        ASSERT_TRUE(d.boxOpen()) << "the failed save said nothing";
        EXPECT_NE(d.box().text.find(std::strerror(ENOSPC)), std::string::npos) << d.box().text;
        while (d.boxOpen()) p.key(Qt::Key_Return);
      }
    }
    const bool ended = c.then == Saved || c.then == Dropped || c.then == CloseBoxIsNoAnswer;
    EXPECT_EQ(d.halted().has_value(), ended);
    if (c.then == Saved || c.then == CloseBoxIsNoAnswer) {
      const std::vector<std::string> held = translations(zlta.langFile());
      EXPECT_EQ(held.size(), before.size());
      EXPECT_EQ(held.empty() ? "" : held.front(), lookup + "=Ungesichert");
    } else {
      EXPECT_EQ(translations(zlta.langFile()), before);
    }
    if (!ended) {
      // zlta goes on with the change kept: its exit offers it, and Yes saves it.
      ASSERT_TRUE(d.hasWindow(ZltaOnScreen::kFrame));
      d.window(ZltaOnScreen::kFrame).close();
      ASSERT_TRUE(d.boxOpen()) << "the change was lost";
      EXPECT_EQ(d.box().text, "Save Changes to Language File?");
      p.key(Qt::Key_Y, Qt::AltModifier);
      const std::vector<std::string> held = translations(zlta.langFile());
      EXPECT_EQ(held.empty() ? "" : held.front(), lookup + "=Ungesichert");
    }
    EXPECT_TRUE(d.finished());
  }
}

}  // namespace
}  // namespace zlwin
