// zlta worked the way a person works it: real key presses and clicks on the
// real widgets (the "qt:" run), never the model. A translator's day by the
// keyboard alone, and what the keyboard does in the language browse and the
// dictionary browse, checked in the files written.
#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/langbrowse.h"
#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "library/dictionary_file.h"
#include "library/translation_files.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/qt/icons.h"
#include "platform/ui/driver.h"
#include "resources/zlta004_dictform.h"
#include "resources/zlta005_dictbrowse.h"
#include "resources/zlta008_about.h"
#include "resources/zlta012_langcode.h"
#include "resources/zlta013_syncdiff.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"
#include "tests/support/person.h"

namespace zlta {
namespace {

namespace B = zlta014::FEQ;
namespace DB = zlta005::FEQ;
namespace DF = zlta004::FEQ;
constexpr const char* kFrame = "P1$APPFRAME";
constexpr const char* kLangBrowse = "Browse Language File";

using zltatest::dumpLangFile;
using zltatest::kSource;

std::vector<std::string> dumpDictionary(const std::string& path) {
  rt::File f(zl::dictFileDecl());
  f.setName(rt::FileName(path));
  std::string owner = rt::dictionaryPassword();
  f.setOwner(&owner);
  if (!f.open(0x40)) return {"<cannot open: " + std::to_string(rt::errorCode()) + ">"};
  std::vector<std::string> rows;
  f.set(f.key("LOOKUPKEY"));
  while (f.next())
    rows.push_back(rt::clip(f.text("LANGUAGE")) + "/" + rt::clip(f.text("LOOKUP")) + "=" +
                   rt::clip(f.text("REPLACEMENT")));
  f.close();
  return rows;
}

std::vector<std::string> replacements(rt::WindowHandle& w) {
  std::vector<std::string> r;
  for (int i = 1; i <= w.rows(B::LIST); ++i) r.push_back(rt::clip(w.row(B::LIST, i)[2]));
  return r;
}

class ByKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    s.write("ZLTA.EXE", "");
    RegisterEditorProcedures(Procedures());
    s.write("app.clw", kSource);
    const std::string cmd = std::string("'") + ZLSM_PROGRAM + "' import --hot-keys --into '" + s.file("app.tps") +
                            "' '" + s.file("app.clw") + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override {
    UnbindLangFile();
    program().dictionary.close();  // a session that did not end leaves its dictionary open
  }
  // zlta started; its splash closed by a click on its region.
  rt::WindowHandle start(rt::TestDriver& d, zltest::Person& p) {
    d.start([] { RunZlta(); });
    auto about = d.window("About");
    p.click(about, zlta008::FEQ::CONTINUEBUTTON);
    EXPECT_FALSE(d.hasWindow("About"));
    return d.window(kFrame);
  }
  // A file dialog (the driver's screen answers it for the person).
  static void choose(rt::TestDriver& d, const std::string& path) {
    ASSERT_TRUE(d.boxOpen());
    d.chooseFile(path);
  }
  // The language code typed in its form, then the dictionary opened from the menu.
  static void useDictionary(rt::TestDriver& d, zltest::Person& p, const std::string& code, const std::string& path) {
    p.key(Qt::Key_L, Qt::AltModifier);
    p.key(Qt::Key_Return);  // Set Language Code
    p.type(code);
    p.key(Qt::Key_Return);
    p.key(Qt::Key_D, Qt::AltModifier);
    p.key(Qt::Key_O);
    choose(d, path);
    ASSERT_FALSE(d.boxOpen()) << d.box().text;
    ASSERT_EQ(G().DICTASSIGNED, 1);
  }
  zltatest::Scratch s;
};

TEST_F(ByKeyboard, ATranslatorsDayWithTheKeyboardAlone) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  const std::string langFile = s.file("app.tps"), dictFile = s.file("words.ldf");
  auto frame = start(d, p);

  // The language code, in its form: typed, and Enter confirms.
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_Return);  // its first item ("&Set" and "&Save" share their letter)
  auto code = d.window("Set Language Code");
  EXPECT_EQ(p.focus(code), zlta012::FEQ::G_SLANGUAGE);
  p.type("fra");
  p.key(Qt::Key_Return);
  EXPECT_FALSE(d.hasWindow("Set Language Code"));
  EXPECT_EQ(frame.title(), "Translation Editor -- Language Code: fra");

  // A new dictionary with one word, through the dictionary browse's form.
  p.key(Qt::Key_D, Qt::AltModifier);
  p.key(Qt::Key_N);
  choose(d, dictFile);
  ASSERT_FALSE(d.boxOpen()) << d.box().text;
  ASSERT_EQ(G().DICTASSIGNED, 1);
  p.key(Qt::Key_D, Qt::AltModifier);
  p.key(Qt::Key_E);
  auto words = d.window("Browse the Dictionary File Language Code: fra");
  p.key(Qt::Key_I, Qt::AltModifier);
  auto form = d.window("Record will be ADDED");
  // Esc leaves the form; the browse stays, and works on.
  p.key(Qt::Key_Escape);
  EXPECT_FALSE(d.hasWindow("Record will be ADDED"));
  ASSERT_TRUE(d.hasWindow("Browse the Dictionary File Language Code: fra"));
  EXPECT_EQ(p.focus(words), DB::BROWSE_1);
  p.key(Qt::Key_I, Qt::AltModifier);
  form = d.window("Record will be ADDED");
  p.key(Qt::Key_R, Qt::AltModifier);  // the prompt "&Replacement:" names its entry
  EXPECT_EQ(p.focus(form), DF::DCT_REPLACEMENT);
  p.type("Client");
  p.key(Qt::Key_Tab, Qt::ShiftModifier, 2);
  EXPECT_EQ(p.focus(form), DF::DCT_LOOKUP);
  p.type("Customer");
  p.key(Qt::Key_Return);
  EXPECT_FALSE(d.hasWindow("Record will be ADDED"));
  EXPECT_EQ(dumpDictionary(dictFile), std::vector<std::string>{"fra/Customer=Client"});
  p.keyOn(words, DB::BROWSE_1, Qt::Key_Escape);
  EXPECT_FALSE(d.hasWindow("Browse the Dictionary File Language Code: fra"));

  // The language file: opened from the menu, the browse has the keyboard.
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_O);
  choose(d, langFile);
  auto w = d.window(kLangBrowse);
  ASSERT_EQ(w.rows(B::LIST), 6);  // Cancel, Customer, Name:, OK, Save the customer, Saved
  const int at = p.focus(w);
  EXPECT_NE(at, 0) << "the browse has no keyboard";
  // To the list, to the replacement column, and three entries translated in place.
  for (int i = 0; i < 20 && p.focus(w) != B::LIST; ++i) p.key(Qt::Key_Tab);
  ASSERT_EQ(p.focus(w), B::LIST);
  p.key(Qt::Key_Home);
  p.key(Qt::Key_Right, Qt::NoModifier, 2);
  auto translate = [&](const std::string& text) {
    p.key(Qt::Key_Return);
    ASSERT_EQ(p.focus(w), B::EDITINPLACESTRING);
    p.type(text);
    p.key(Qt::Key_Return);
    EXPECT_EQ(p.focus(w), B::LIST);
  };
  translate("Annuler");  // Cancel
  p.key(Qt::Key_Down, Qt::NoModifier, 2);
  translate("Nom");  // Name:
  p.key(Qt::Key_Down);
  translate("D'accord");  // OK
  // A fourth begun, then the selection moves: the typing is thrown away.
  p.key(Qt::Key_Return);
  p.type("Perdu");
  p.clickCell(w, B::LIST, 2, 1);
  EXPECT_EQ(replacements(w), (std::vector<std::string>{"Annuler", "", "Nom", "D'accord", "", ""}));
  // Customer, from the dictionary: its hot key is the browse's, not the frame's menu's.
  p.key(Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(replacements(w), (std::vector<std::string>{"Annuler", "Client", "Nom", "D'accord", "", ""}));
  p.key(Qt::Key_A, Qt::AltModifier);  // Apply
  const std::vector<std::string> saved{"Cancel=Annuler/:Text", "Customer=Client/:WinTitle",   "Name:=Nom/:Text",
                                       "OK=D'accord/:Text",    "Save the customer=/:ToolTip", "Saved=/:String"};
  EXPECT_EQ(dumpLangFile(langFile), saved);

  // Closed and opened again: what was written comes back.
  p.key(Qt::Key_Escape);
  EXPECT_FALSE(d.hasWindow(kLangBrowse));
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_C);
  EXPECT_EQ(G().LOADED, 0);
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_O);
  choose(d, langFile);
  auto again = d.window(kLangBrowse);
  EXPECT_EQ(replacements(again), (std::vector<std::string>{"Annuler", "Client", "Nom", "D'accord", "", ""}));
  EXPECT_EQ(dumpLangFile(langFile), saved);
}

struct Word {
  const char *language, *lookup, *replacement;
  long added;
};

// A dictionary as the programs write it, under the password in force.
void writeDictionary(const std::string& path, const std::vector<Word>& words) {
  rt::File f(zl::dictFileDecl());
  f.setName(rt::FileName(path));
  std::string owner = rt::dictionaryPassword();
  f.setOwner(&owner);
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  for (const Word& r : words) {
    f.clear();
    f.setText("LANGUAGE", r.language);
    f.setText("LOOKUP", r.lookup);
    f.setText("REPLACEMENT", r.replacement);
    f.setNumber("ADDED", static_cast<double>(r.added));
    ASSERT_TRUE(f.add());
  }
  f.close();
}

// A left click on the header of a list's column (1-based, as shown).
void clickHeader(zltest::Person& p, rt::TestDriver& d, const rt::WindowHandle& w, int listFeq, int column) {
  p.gui([&] {
    auto* v = qobject_cast<QTableView*>(rt::qt::widgetOf(d, w, listFeq));
    ASSERT_NE(v, nullptr);
    QHeaderView* h = v->horizontalHeader();
    ASSERT_TRUE(h->isVisible());
    const int logical = h->logicalIndex(column - 1);
    const QPoint at(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  });
}

TEST_F(ByKeyboard, DictionaryHeadersSortByTheirColumns) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  // A dictionary as the programs write it: three French words added on
  // three days, and one of another language.
  const std::string dictFile = s.file("words.ldf");
  writeDictionary(dictFile, {{"fra", "Apple", "Pomme", 80000},
                             {"fra", "Bread", "Baguette", 80002},
                             {"fra", "Cheese", "Fromage", 80001},
                             {"deu", "Apple", "Apfel", 79000}});
  start(d, p);
  useDictionary(d, p, "fra", dictFile);
  p.key(Qt::Key_D, Qt::AltModifier);
  p.key(Qt::Key_E);
  auto words = d.window("Browse the Dictionary File Language Code: fra");
  auto lookups = [&] {
    std::vector<std::string> r;
    for (int i = 1; i <= words.rows(DB::BROWSE_1); ++i) r.push_back(rt::clip(words.row(DB::BROWSE_1, i)[0]));
    return r;
  };
  using Rows = std::vector<std::string>;
  EXPECT_EQ(lookups(), (Rows{"Apple", "Bread", "Cheese"}));
  // Lookup, its hot key, Replacement, its hot key, Added.
  const struct {
    int column;
    Rows order;
  } clicks[] = {{3, {"Bread", "Cheese", "Apple"}},
                {5, {"Apple", "Cheese", "Bread"}},
                {5, {"Bread", "Cheese", "Apple"}},  // the same header again: the other way round
                {1, {"Apple", "Bread", "Cheese"}}};
  for (const auto& c : clicks) {
    clickHeader(p, d, words, DB::BROWSE_1, c.column);
    EXPECT_EQ(lookups(), c.order) << "after a click on the header of column " << c.column;
  }
  // Sorted by a column, the browse still changes the record highlighted.
  clickHeader(p, d, words, DB::BROWSE_1, 3);
  p.clickCell(words, DB::BROWSE_1, 2, 1, true);  // Cheese
  auto form = d.window("Record will be CHANGED");
  EXPECT_EQ(form.text(DF::DCT_LOOKUP), "Cheese");
  p.key(Qt::Key_Escape);
  p.keyOn(words, DB::BROWSE_1, Qt::Key_Escape);
  EXPECT_FALSE(d.hasWindow("Browse the Dictionary File Language Code: fra"));
}

// A language file of an accounts window, as zlsm imports it: by lookup
// Balance, Browse, Cancel, Done, Last command.
class ListKeys : public ByKeyboard {
 protected:
  void SetUp() override {
    ByKeyboard::SetUp();
    s.write("acct.clw",
            "Main PROCEDURE\n"
            "Window WINDOW('Balance'),AT(,,200,100)\n"
            "         BUTTON('Browse'),AT(5,50),USE(?Browse)\n"
            "         BUTTON('Last command'),AT(50,50),USE(?Last)\n"
            "         BUTTON('Cancel'),AT(90,50),USE(?Cancel)\n"
            "       END\n"
            "  CODE\n"
            "  MESSAGE('Done')\n");
    const std::string cmd = std::string("'") + ZLSM_PROGRAM + "' import --hot-keys --into '" + s.file("acct.tps") +
                            "' '" + s.file("acct.clw") + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // The browse over acct.tps, opened from the menu, the keyboard on its list.
  rt::WindowHandle openBrowse(rt::TestDriver& d, zltest::Person& p) {
    start(d, p);
    return openFile(d, p);
  }
  rt::WindowHandle openFile(rt::TestDriver& d, zltest::Person& p) {
    p.key(Qt::Key_L, Qt::AltModifier);
    p.key(Qt::Key_O);
    choose(d, s.file("acct.tps"));
    auto w = d.window(kLangBrowse);
    for (int i = 0; i < 20 && p.focus(w) != B::LIST; ++i) p.key(Qt::Key_Tab);
    EXPECT_EQ(p.focus(w), B::LIST);
    return w;
  }
  static std::vector<std::string> lookups(rt::WindowHandle& w) {
    std::vector<std::string> r;
    for (int i = 1; i <= w.rows(B::LIST); ++i) r.push_back(rt::clip(w.row(B::LIST, i)[0]));
    return r;
  }
};

TEST_F(ListKeys, EnterRightAfterOpeningChangesTheFirstEntry) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto w = openBrowse(d, p);
  ASSERT_EQ(p.shownRow(w, B::LIST), 1);
  // No arrow key first: the cursor stands in the lookup column.
  p.key(Qt::Key_Return);
  ASSERT_TRUE(d.hasWindow("Update Translation Item"));
  auto form = d.window("Update Translation Item");
  EXPECT_EQ(form.text(EntryFormFEQ::LOOKUP), "Balance");
  p.type("Solde");
  p.key(Qt::Key_Return);  // OK, the form's default button
  EXPECT_FALSE(d.hasWindow("Update Translation Item"));
  EXPECT_EQ(rt::clip(w.row(B::LIST, 1)[2]), "Solde");
}

TEST_F(ListKeys, TypeAheadLocatesByTheSortOrderInUseAndAMissMovesNothing) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto w = openBrowse(d, p);
  ASSERT_EQ(lookups(w), (std::vector<std::string>{"Balance", "Browse", "Cancel", "Done", "Last command"}));
  auto translate = [&](const std::string& text) {
    p.key(Qt::Key_Return);
    ASSERT_EQ(p.focus(w), B::EDITINPLACESTRING);
    p.type(text);
    p.key(Qt::Key_Return);
    ASSERT_EQ(p.focus(w), B::LIST);
  };
  p.type("Bal");
  EXPECT_EQ(p.shownRow(w, B::LIST), 1);
  p.key(Qt::Key_Right, Qt::NoModifier, 2);  // to the replacement column
  translate("Solde");
  p.key(Qt::Key_Down);
  translate("Parcourir");
  // Typed with the cursor in the replacement column: found by the lookup.
  p.type("Las");
  EXPECT_EQ(p.shownRow(w, B::LIST), 5);
  translate("Derniere commande");
  EXPECT_EQ(replacements(w), (std::vector<std::string>{"Solde", "Parcourir", "", "", "Derniere commande"}));

  // A letter that no lookup goes on with: a beep, and the highlight stays.
  const std::size_t beeps = d.headless().beeps().size();
  p.type("cx");
  EXPECT_EQ(d.headless().beeps().size(), beeps + 1);
  EXPECT_EQ(p.shownRow(w, B::LIST), 3);  // Cancel
  translate("Annuler");
  EXPECT_EQ(replacements(w), (std::vector<std::string>{"Solde", "Parcourir", "Annuler", "", "Derniere commande"}));

  // Listed by replacement: typing finds the replacement.
  w.selectTab(B::SORTORDER, B::TAB_REPLACEMENT);
  ASSERT_EQ(lookups(w), (std::vector<std::string>{"Done", "Cancel", "Last command", "Browse", "Balance"}));
  for (int i = 0; i < 20 && p.focus(w) != B::LIST; ++i) p.key(Qt::Key_Tab);
  p.type("pa");
  EXPECT_EQ(p.shownRow(w, B::LIST), 4);
  EXPECT_EQ(rt::clip(w.row(B::LIST, 4)[0]), "Browse");

  p.key(Qt::Key_A, Qt::AltModifier);  // Apply
  EXPECT_EQ(dumpLangFile(s.file("acct.tps")),
            (std::vector<std::string>{"Balance=Solde/:WinTitle", "Browse=Parcourir/:Text", "Cancel=Annuler/:Text",
                                      "Done=/:String", "Last command=Derniere commande/:Text"}));
}

// The picture an image control shows on the screen is the icon named `icon`.
void expectImage(zltest::Person& p, rt::TestDriver& d, const rt::WindowHandle& w, int feq, const std::string& icon) {
  p.gui([&] {
    auto* l = qobject_cast<QLabel*>(rt::qt::widgetOf(d, w, feq));
    ASSERT_NE(l, nullptr) << "the image has no place on the screen";
    EXPECT_TRUE(l->isVisible());
    const QImage shown = l->pixmap().toImage();
    ASSERT_FALSE(shown.isNull()) << "the image shows nothing";
    EXPECT_EQ(shown, rt::qt::iconFor(icon).pixmap(l->pixmap().size()).toImage()) << "not " << icon;
  });
}

TEST_F(ListKeys, TheFormsShowTheEntrysTypeIcon) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto w = openBrowse(d, p);
  p.key(Qt::Key_Return);  // Balance, a window title, in the change form
  auto form = d.window("Update Translation Item");
  expectImage(p, d, form, EntryFormFEQ::ICON, "~WINTITLE.ICO");
  p.key(Qt::Key_Escape);
  EXPECT_FALSE(d.hasWindow("Update Translation Item"));
  p.key(Qt::Key_T, Qt::AltModifier);  // Auto Edit: Balance, then Browse, a prompt
  auto walk = d.window("Update Translation Item - Auto Edit Mode");
  EXPECT_EQ(walk.text(AutoEditFEQ::LOOKUP), "Balance");
  expectImage(p, d, walk, AutoEditFEQ::ICON, "~WINTITLE.ICO");
  p.key(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(walk.text(AutoEditFEQ::LOOKUP), "Browse");
  expectImage(p, d, walk, AutoEditFEQ::ICON, "~TEXT.ICO");
  p.key(Qt::Key_S, Qt::AltModifier);  // Stop
  EXPECT_FALSE(d.hasWindow("Update Translation Item - Auto Edit Mode"));
}

TEST_F(ListKeys, TheSynchronisationsListsCarryTheirCaptions) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  writeDictionary(s.file("words.ldf"), {{"fra", "Balance", "Bilan", 80000}});
  start(d, p);
  useDictionary(d, p, "fra", s.file("words.ldf"));
  auto w = openFile(d, p);
  p.key(Qt::Key_Return);  // Balance in the change form
  p.type("Solde");
  p.key(Qt::Key_Return);
  ASSERT_EQ(rt::clip(w.row(B::LIST, 1)[2]), "Solde");
  p.key(Qt::Key_U, Qt::AltModifier);  // Auto Dictionary
  ASSERT_TRUE(d.boxOpen());
  d.answer(rt::button::OK);
  auto diff = d.window("Syncronize Differences Between Dictionary and Translation Files");
  // Each list's caption, above the captions of its columns and as wide as they are together.
  const struct {
    int list;
    const char* caption;
  } lists[] = {{zlta013::FEQ::LIST1, "SYNCRONIZED WITH DICTIONARY FILE"},
               {zlta013::FEQ::LIST2, "SYNCRONIZED WITH TRANSLATION FILE"}};
  for (const auto& l : lists) {
    p.gui([&] {
      auto* v = qobject_cast<QTableView*>(rt::qt::widgetOf(d, diff, l.list));
      ASSERT_NE(v, nullptr);
      QHeaderView* h = v->horizontalHeader();
      ASSERT_TRUE(h->isVisible());
      std::vector<QLabel*> shown;
      for (QLabel* x : h->findChildren<QLabel*>())
        if (x->isVisible()) shown.push_back(x);
      ASSERT_EQ(shown.size(), 1u) << l.caption;
      EXPECT_EQ(shown[0]->text().toStdString(), l.caption);
      const QRect at = shown[0]->geometry();
      EXPECT_EQ(at.left(), h->sectionViewportPosition(0));
      EXPECT_EQ(at.width(), h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2));
      EXPECT_GE(h->height(), 2 * at.height() - 2) << "no room for the columns' own captions";
    });
  }
  EXPECT_EQ(rt::clip(diff.row(zlta013::FEQ::LIST1, 1)[0]), "Balance");
  p.keyOn(diff, zlta013::FEQ::LIST1, Qt::Key_Escape);
  EXPECT_FALSE(d.hasWindow("Syncronize Differences Between Dictionary and Translation Files"));
}

}  // namespace
}  // namespace zlta
