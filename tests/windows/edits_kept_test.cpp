// What a person edited in a form is what the file holds: zlta's change form
// shows the lookup but edits only the translation, so the browse's two lists
// stay in step and a display change never brings back an old text; zlsm's
// label field is one line, Enter saves the form instead of storing a line
// break, and a keyword the import could never match is refused.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QTableView>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/faults.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/qt/driverinput.h"
#include "platform/ui/driver.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlta014_langbrowse.h"
#include "resources/zlta016_entryform.h"
#include "strman/data/files.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

namespace LB = zlta014::FEQ;
namespace EF = zlta016::FEQ;
namespace BL = zlsmbres::BROWSELABELS;
namespace UL = zlsmbres::UPDATELABELS;

// The records of a file as "first field=second field" lines, in key order of its first key.
std::vector<std::string> pairsIn(const rt::FileDecl& decl, const std::string& path, const char* a, const char* b) {
  std::vector<std::string> out;
  rt::File f(decl);
  f.setName(rt::FileName(path));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return {"<cannot open " + path + ": " + rt::errorText() + ">"};
  f.set();
  while (f.next()) out.push_back(rt::clip(f.text(a)) + "=" + rt::clip(f.text(b)));
  f.close();
  return out;
}

// Change form: "XX" typed after a click at the end of the lookup is not
// taken (the lookup is the application's text); the translation typed is.
// After the display option goes to Strings and back, and after Apply, the
// row and the file hold the lookup as it was with its new translation, and
// as many entries as before.
TEST(EditsKept, TheChangeFormEditsTheTranslationNotTheLookup) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = zlta.openLanguageBrowse(d, p);
  const int rows = w.rows(LB::LIST);
  ASSERT_GT(rows, 1);
  const std::string lookup = rt::clip(w.row(LB::LIST, 1)[0]);
  p.clickCell(w, LB::LIST, 1, 1, true);
  {
    auto form = d.window("Update Translation Item");
    for (int feq : {EF::LOOKUP, EF::LUHOTKEY}) {
      p.clickEnd(form, feq);
      p.type("XX");
    }
    EXPECT_EQ(p.entryText(form, EF::LOOKUP), lookup);
    p.clickEnd(form, EF::REPLACEMENT);
    p.type("Mein Text");
    p.click(form, EF::OKBUTTON);
  }
  ASSERT_FALSE(d.hasWindow("Update Translation Item")) << "the form stayed open";
  p.click(w, LB::ITEMTOSHOW_FIRST + 1);  // Strings
  p.click(w, LB::ITEMTOSHOW_FIRST);      // All items
  ASSERT_EQ(w.rows(LB::LIST), rows);
  EXPECT_EQ(rt::clip(w.row(LB::LIST, 1)[0]), lookup);
  EXPECT_EQ(rt::clip(w.row(LB::LIST, 1)[2]), "Mein Text");  // lookup, its hot key, translation
  p.click(w, LB::APPLYBUTTON);
  EXPECT_FALSE(d.boxOpen()) << d.box().text;
  const std::vector<std::string> held = pairsIn(zl::langFileDecl(), zlta.langFile(), "LOOKUP", "REPLACEMENT");
  EXPECT_EQ(static_cast<int>(held.size()), rows);
  EXPECT_EQ(held.empty() ? "" : held.front(), lookup + "=Mein Text");
  EXPECT_FALSE(w.enabled(LB::APPLYBUTTON)) << "the write failed";
  w.close();
}

// The rows of a list whose cell in `column` shows an icon on the screen.
int rowsWithIcon(zltest::Person& p, rt::TestDriver& d, const rt::WindowHandle& w, int listFeq, int column) {
  int n = 0;
  p.gui([&] {
    auto* v = qobject_cast<QTableView*>(rt::qt::widgetOf(d, w, listFeq));
    if (!v) return;
    for (int r = 0; r < v->model()->rowCount(); ++r)
      if (!v->model()->data(v->model()->index(r, column - 1), Qt::DecorationRole).value<QIcon>().isNull()) ++n;
  });
  return n;
}

// Apply on a full disk: the first write of the save fails with ENOSPC. The
// box names the cause; every row still shows its entry type's icon, the edit
// is still in the row, Apply stays enabled, and the file is as it was. Apply
// again, with room on the disk, saves it.
TEST(EditsKept, AFailedApplyKeepsTheRowsTheirIconsAndTheEdit) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = zlta.openLanguageBrowse(d, p);
  const int rows = w.rows(LB::LIST);
  ASSERT_GT(rows, 1);
  ASSERT_EQ(rowsWithIcon(p, d, w, LB::LIST, 1), rows) << "the icons are missing before any save";
  const std::vector<std::string> before = pairsIn(zl::langFileDecl(), zlta.langFile(), "LOOKUP", "REPLACEMENT");
  const std::string lookup = rt::clip(w.row(LB::LIST, 1)[0]);
  p.clickCell(w, LB::LIST, 1, 1, true);
  {
    auto form = d.window("Update Translation Item");
    p.clickEnd(form, EF::REPLACEMENT);
    p.type("Voll");
    p.click(form, EF::OKBUTTON);
  }
  // The save's first write fails (counted from here, whatever zlta wrote before).
  ASSERT_EQ(::setenv("ZL_FAULT", "write:1:ENOSPC", 1), 0);
  rt::faults::readSwitchAgain();
  p.click(w, LB::APPLYBUTTON);
  ASSERT_EQ(::unsetenv("ZL_FAULT"), 0);
  rt::faults::readSwitchAgain();
  ASSERT_TRUE(d.boxOpen()) << "the failed save said nothing";
  EXPECT_NE(d.box().text.find(std::strerror(ENOSPC)), std::string::npos) << d.box().text;
  while (d.boxOpen()) p.key(Qt::Key_Return);
  EXPECT_EQ(w.rows(LB::LIST), rows);
  EXPECT_EQ(rowsWithIcon(p, d, w, LB::LIST, 1), rows) << "rows lost their type icon";
  EXPECT_EQ(rt::clip(w.row(LB::LIST, 1)[2]), "Voll");
  EXPECT_TRUE(w.enabled(LB::APPLYBUTTON)) << "the edit is no longer marked unsaved";
  EXPECT_EQ(pairsIn(zl::langFileDecl(), zlta.langFile(), "LOOKUP", "REPLACEMENT"), before);
  p.click(w, LB::APPLYBUTTON);
  EXPECT_FALSE(d.boxOpen()) << d.box().text;
  const std::vector<std::string> held = pairsIn(zl::langFileDecl(), zlta.langFile(), "LOOKUP", "REPLACEMENT");
  EXPECT_EQ(held.empty() ? "" : held.front(), lookup + "=Voll");
  EXPECT_EQ(rowsWithIcon(p, d, w, LB::LIST, 1), rows);
  w.close();
}

// zlsm's Dictionary > Labels, Add: a label typed and Enter pressed, then
// Alt+S; a text of two lines pasted; a text with a tab pasted. The field is
// one line: Enter moves on, a paste brings its first line; a label with a
// control character is refused with the form left open. The labels file
// holds exactly the labels saved, each without a line break.
TEST(EditsKept, TheLabelFieldIsOneLine) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto browse = zlsm.startAtTheLabels(d, p);
  const struct Case {
    const char* typed;   // typed after a click into the field, then Enter
    const char* pasted;  // then pasted there
    const char* shows;   // what the field shows before Alt+S
    bool refused;        // Alt+S brings the refusal
  } cases[] = {
      {"MeinAufruf", nullptr, "MeinAufruf", false},
      {"", "Zwei\nZeilen", "Zwei", false},
      {"", "Mit\tTab", "Mit\tTab", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    p.click(browse, BL::INSERT_2);
    auto form = d.window(zlsmbres::kUpdateLabels);
    p.clickEnd(form, UL::LAB_LABEL);
    p.type(c.typed);
    if (c.pasted) {
      const QString text = QString::fromUtf8(c.pasted);
      p.gui([&] { QGuiApplication::clipboard()->setText(text); });
      p.key(Qt::Key_V, Qt::ControlModifier);
    } else {
      p.key(Qt::Key_Return);
      EXPECT_NE(p.focus(form), UL::LAB_LABEL) << "Enter did not leave the field";
    }
    EXPECT_EQ(p.entryText(form, UL::LAB_LABEL), c.shows);
    p.key(Qt::Key_S, Qt::AltModifier);
    if (c.refused) {
      ASSERT_TRUE(d.boxOpen()) << "the label was not refused";
      EXPECT_EQ(d.box().caption.value_or(""), "Invalid Label");
      p.key(Qt::Key_Return);
      ASSERT_TRUE(d.hasWindow(zlsmbres::kUpdateLabels)) << "the form closed";
      p.click(form, UL::CANCEL);
    }
    EXPECT_FALSE(d.boxOpen()) << d.box().text;
    ASSERT_FALSE(d.hasWindow(zlsmbres::kUpdateLabels)) << "the form stayed open";
  }
  EXPECT_EQ(pairsIn(zl::labelsDecl(), zlsm.scratch.file("data/LABELS.tps"), "LABEL", "TYPE"),
            (std::vector<std::string>{"MeinAufruf=String", "Zwei=String"}));
  browse.close();
}

}  // namespace
}  // namespace zlwin
