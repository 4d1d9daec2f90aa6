// Typing into the programs' fields and answering their message boxes from
// the keyboard, as a person found them wanting: text typed after a click at
// the end of a field that holds its trailing blanks was lost, and a box that
// opened did not take the keyboard (Enter, Esc, Alt and a button's letter did
// nothing until it was clicked).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

#include <string>
#include <vector>

#include "platform/files/file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/window.h"
#include "resources/zlsmb_browses.h"
#include "strman/data/files.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

namespace PB = zlsmbres::PROB;
namespace BL = zlsmbres::BROWSELABELS;
namespace UL = zlsmbres::UPDATELABELS;

// The labels the string manager's labels file holds, in key order.
std::vector<std::string> labelsIn(const std::string& file) {
  std::vector<std::string> out;
  rt::File f(zl::labelsDecl());
  f.setName(rt::OsPath(file));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return out;
  f.set();
  while (f.next()) {
    std::string label = f.text("LABEL");
    label.erase(label.find_last_not_of(' ') + 1);
    out.push_back(label);
  }
  f.close();
  return out;
}

// Whether the labels' form is open, whatever its title.
bool formOpen(rt::TestDriver& d) {
  d.settle();
  for (rt::Window* w : rt::openWindows())
    if (w->name == zlsmbres::kUpdateLabels) return true;
  return false;
}

// The box on the screen now (nullptr when none).
QMessageBox* shownBox() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible()) return b;
  return nullptr;
}

// Dictionary > Labels: a label added by a click at the end of the empty
// Label field and typing, then changed by a click after its text and one
// more letter; each Save keeps exactly what was typed.
TEST(ProgramWindows, TextTypedAfterAClickAtAFieldsEndIsSaved) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto browse = zlsm.startAtTheLabels(d, p);
  p.click(browse, BL::INSERT_2);
  {
    auto form = d.window(zlsmbres::kUpdateLabels);
    p.clickEnd(form, UL::LAB_LABEL);
    p.type("LBL TWO");
    EXPECT_EQ(p.entryText(form, UL::LAB_LABEL), "LBL TWO");
    p.click(form, UL::OK);
  }
  ASSERT_FALSE(formOpen(d)) << "the form stayed open";
  const std::string file = zlsm.scratch.file("data/LABELS.tps");
  EXPECT_EQ(labelsIn(file), std::vector<std::string>{"LBL TWO"});
  p.clickCell(browse, BL::BROWSE_1, 1, 1);
  p.click(browse, BL::CHANGE_2);
  {
    auto form = d.window(zlsmbres::kUpdateLabels);
    EXPECT_EQ(p.entryText(form, UL::LAB_LABEL), "LBL TWO") << "the field shows its trailing blanks";
    p.clickEnd(form, UL::LAB_LABEL);
    p.type("X");
    p.click(form, UL::OK);
  }
  ASSERT_FALSE(formOpen(d)) << "the form stayed open";
  EXPECT_EQ(labelsIn(file), std::vector<std::string>{"LBL TWOX"});
  browse.close();
}

// Browse Projects, Delete: the "Confirm Delete" box has the keyboard as it
// opens, with the browse left where it was under it; Esc, Alt+N, Enter (its
// default, No) and Alt+Y each answer a fresh box with their button.
TEST(ProgramWindows, AMessageBoxTakesTheKeyboardWhenItOpens) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(d);
  d.window(ZlsmOnScreen::kFrame);
  p.key(Qt::Key_P, Qt::AltModifier);  // Projects
  p.key(Qt::Key_B);                   // Browse Projects...
  auto w = d.window("Browse Projects");
  p.clickCell(w, PB::LIST, 1, 1);
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int rowsAfter;
  } cases[] = {
      {"Esc", Qt::Key_Escape, Qt::NoModifier, 1},
      {"Alt+N", Qt::Key_N, Qt::AltModifier, 1},
      {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
      {"Alt+Y", Qt::Key_Y, Qt::AltModifier, 0},
  };
  const auto before = d.windowTitles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p.key(Qt::Key_Delete);
    ASSERT_TRUE(d.boxOpen()) << "no box";
    ASSERT_EQ(d.box().caption.value_or(""), "Confirm Delete");
    bool hasKeyboard = false, browseInFront = false;
    p.gui([&] {
      QMessageBox* box = shownBox();
      // A window server gives the keyboard a moment after the box is mapped.
      static_cast<void>(QTest::qWaitFor([&] { return box && QApplication::activeWindow() == box; }, 2000));
      QWidget* f = QApplication::focusWidget();
      hasKeyboard = box && QApplication::activeWindow() == box && f && box->isAncestorOf(f);
      QWidget* top = rt::qt::widgetOf(d, w, 0);
      if (auto* sub = qobject_cast<QMdiSubWindow*>(top))
        browseInFront = sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
      else
        browseInFront = top && top->isVisible();
    });
    std::string active;
    p.gui([&] {
      if (QWidget* a = QApplication::activeWindow())
        active = a->metaObject()->className() + std::string(" ") + a->windowTitle().toStdString();
    });
    EXPECT_TRUE(hasKeyboard) << "the box does not have the keyboard; active: " << active;
    EXPECT_TRUE(browseInFront) << "the browse under the box was moved";
    p.key(c.key, c.mods);
    EXPECT_FALSE(d.boxOpen()) << c.what << " did not answer the box";
    while (d.boxOpen()) d.cancel();
    EXPECT_EQ(w.rows(PB::LIST), c.rowsAfter);
    EXPECT_EQ(d.windowTitles(), before) << "the key reached a window under the box";
  }
  w.close();
}

}  // namespace
}  // namespace zlwin
