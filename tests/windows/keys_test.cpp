// The keys the programs' windows show, pressed on the windows the programs
// open, where a person found them doing something else: the arrows in the
// conversion wizard's option, Esc in zlta's cell edited in place, the
// letters of zlta's language-file browse, its frame's menu and zlsm's
// dictionary browse, and a click on zlev's splash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include <map>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "resources/zlev013_splash.h"
#include "resources/zlsm_frame.h"
#include "resources/zlsmb_dictsetup.h"
#include "resources/zlsmp_windows.h"
#include "resources/zlsmu_windows.h"
#include "resources/zlta014_langbrowse.h"
#include "strman/data/files.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"

namespace zlwin {
namespace {

namespace LB = zlta014::FEQ;
namespace CV = zlsmpres::CONVERT;

// A language file's entries as the file holds them: lookup, translation
// and its hot key, one line each.
std::vector<std::string> entriesIn(const std::string& path) {
  std::vector<std::string> out;
  rt::File f(zl::langFileDecl());
  f.setName(rt::FileName(path));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return {"<cannot open " + path + ">"};
  f.set();
  while (f.next())
    out.push_back(rt::clip(f.text("LOOKUP")) + "|" + rt::clip(f.text("REPLACEMENT")) + "|" +
                  rt::clip(f.text("REPHOTKEY")));
  f.close();
  return out;
}

// The conversion wizard's option: an arrow chooses the conversion the
// keyboard moves to (the dot goes with the focus frame), round the end; and
// the wizard goes on with the conversion chosen so.
TEST(Keys, TheArrowsChooseTheWizardsConversion) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(d);
  d.window(ZlsmOnScreen::kFrame).press(zlsmres::FRAME::WIZARD);
  auto w = d.window("Translation File Wizard");
  auto choice = [&] {
    std::string v;
    w.with([&](rt::Window& x) { v = x.control(CV::L_CHOICE)->use().get(); });
    return std::stoi(v);
  };
  // The radios in order are labelled 1 to 9; "8 Merge STRs" carries 9 and
  // "9 Merge TYPs" 8.
  const struct Case {
    int from;  // the radio clicked first (0 for "1 TYP to STR")
    Qt::Key key;
    int to;  // the radio the keyboard is on after it
    int choice;
  } cases[] = {
      {0, Qt::Key_Down, 1, 2}, {1, Qt::Key_Up, 0, 1},    {0, Qt::Key_Up, 8, 8},
      {8, Qt::Key_Down, 0, 1}, {6, Qt::Key_Right, 7, 9}, {4, Qt::Key_Left, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    p.click(w, CV::CHOICE_FIRST + c.from);
    p.key(c.key);
    EXPECT_EQ(p.focus(w), CV::CHOICE_FIRST + c.to);
    EXPECT_EQ(choice(), c.choice);
  }
  // "1 TYP to STR", Down, Next: the source page names conversion 2.
  p.click(w, CV::CHOICE_FIRST);
  p.key(Qt::Key_Down);
  p.click(w, CV::NEXTBTN);
  EXPECT_EQ(w.get(CV::OPENGRP, rt::prop::Text), "Export a Type (TYP) to a Group (TRN) File");
  p.click(w, CV::CANCELBTN);
  EXPECT_FALSE(d.hasWindow("Translation File Wizard"));
}

// zlta's language-file browse: a translation (or its hot key) edited in
// place and Esc: the edit is abandoned, the browse stays with nothing to
// apply; a second Esc closes it and the file keeps what it held.
TEST(Keys, EscAbandonsAnEditInPlaceAndASecondEscClosesTheBrowse) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  const auto before = entriesIn(zlta.langFile());
  ASSERT_FALSE(before.empty());
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = zlta.openLanguageBrowse(d, p);
  const struct Case {
    int column;
    const char* typed;
  } cases[] = {{zlta014::kReplacementColumn, "Abbrechen"}, {zlta014::kRepHotKeyColumn, "A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    p.clickCell(w, LB::LIST, 1, c.column, true);
    ASSERT_EQ(p.focus(w), LB::EDITINPLACESTRING);
    p.type(c.typed);
    p.key(Qt::Key_Escape);
    ASSERT_TRUE(d.hasWindow("Browse Language File")) << "Esc in the edit closed the browse";
    EXPECT_FALSE(w.visible(LB::EDITINPLACESTRING));
    EXPECT_EQ(p.focus(w), LB::LIST);
    EXPECT_FALSE(w.enabled(LB::APPLYBUTTON)) << "the abandoned edit was taken as a change";
  }
  p.key(Qt::Key_Escape);
  EXPECT_FALSE(d.hasWindow("Browse Language File"));
  while (d.boxOpen()) d.answer(rt::button::No);
  d.window(ZltaOnScreen::kFrame).close();
  while (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_EQ(entriesIn(zlta.langFile()), before);
}

// zlta's language-file browse: "&Display" and "&Delete" share D, so Alt+D
// takes the keyboard to the display option's chosen button, then to Delete,
// and presses neither; Space then presses Delete.
TEST(Keys, TheLanguageBrowsesDisplayAndDeleteShareTheirLetter) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = zlta.openLanguageBrowse(d, p);
  p.key(Qt::Key_D, Qt::AltModifier);
  EXPECT_FALSE(d.boxOpen()) << "Alt+D pressed Delete: " << d.box().text;
  EXPECT_EQ(p.focus(w), LB::ITEMTOSHOW_FIRST);  // "All items", the chosen one
  p.key(Qt::Key_D, Qt::AltModifier);
  EXPECT_FALSE(d.boxOpen()) << "Alt+D pressed Delete: " << d.box().text;
  EXPECT_EQ(p.focus(w), LB::DELETEBUTTON);
  p.key(Qt::Key_Space);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption.value_or(""), "Confirmation Required");
  d.answer(rt::button::No);
  w.close();
  while (d.boxOpen()) d.answer(rt::button::No);
}

// The README's way from the Display option to the list: the arrows choose
// Window titles, and Tab leaves the option for Filter Off, then the list's
// tabs, then the list, where Right moves along the row (not to the other
// sort order's tab).
TEST(Keys, TabFromTheLanguageBrowsesDisplayReachesTheListThirdTime) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = zlta.openLanguageBrowse(d, p);
  p.key(Qt::Key_D, Qt::AltModifier);
  p.key(Qt::Key_Down, Qt::NoModifier, 7);  // Strings ... Window titles
  EXPECT_EQ(p.focus(w), LB::ITEMTOSHOW_FIRST + 7);
  std::vector<int> stops;
  for (int i = 0; i < 3; ++i) {
    p.key(Qt::Key_Tab);
    stops.push_back(p.focus(w));
  }
  EXPECT_EQ(stops, (std::vector<int>{LB::FILTERBTN, LB::SORTORDER, LB::LIST}));
  p.key(Qt::Key_Right, Qt::NoModifier, 2);
  EXPECT_EQ(p.focus(w), LB::LIST) << "Right went to the other sort order's tab";
  w.close();
  while (d.boxOpen()) d.answer(rt::button::No);
}

// zlta's frame: Language File, then S chooses "Set Language Code" (the greyed
// "Save Language File" takes no letter).
TEST(Keys, AGreyedMenuItemTakesNoLetter) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_S);
  ASSERT_TRUE(d.hasWindow("Set Language Code"));
  d.window("Set Language Code").close();
}

// zlsm's dictionary browse: Alt+L takes the keyboard to the language-code
// filter its tool bar's prompt names, not to the frame's Language File menu.
TEST(Keys, TheDictionaryBrowsesFilterPromptWinsOverTheFramesMenu) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlsm.start(d);
  d.window(ZlsmOnScreen::kFrame).press(zlsmres::FRAME::DICTIONARY);
  auto pick = d.window("Select a Dictionary File");
  pick.type(zlsmures::SELECTFILE::FILENAME, zlsm.scratch.file("lang/words.ldf"));
  pick.press(zlsmures::SELECTFILE::OK);
  auto w = d.window("Browse the DictFile File");
  p.key(Qt::Key_L, Qt::AltModifier);
  bool menu = true;
  rt::qt::onScreen(d, [&] { menu = QApplication::activePopupWidget() != nullptr; });
  EXPECT_FALSE(menu) << "the frame's menu opened";
  EXPECT_EQ(p.focus(w), zlsmbres::BROWSEDICTFILE::L_LANGUAGE);
  if (menu) p.key(Qt::Key_Escape);
  w.close();
}

// zlev's splash goes at a click on it, wherever it lands (on each of its
// lines), as it goes at Enter, Space and Esc.
TEST(Keys, AClickClosesZlevsSplash) {
  using namespace zlevres::SPLASH;
  for (int where : {TITLE, VERSION, COPYRIGHT}) {
    SCOPED_TRACE(where);
    ZlevOnScreen zlev;
    ASSERT_TRUE(zlev.ok);
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    zlev.start(d, true);
    auto splash = d.window(zlevres::kSplashWindow);
    p.click(splash, where);
    EXPECT_FALSE(d.hasWindow(zlevres::kSplashWindow)) << "the splash stayed";
    d.window(ZlevOnScreen::kFrame).close();
  }
}

}  // namespace
}  // namespace zlwin
