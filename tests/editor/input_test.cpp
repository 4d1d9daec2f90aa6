// zlta worked the way a person works it: real key presses and clicks on the
// real widgets (the "qt:" run), never the model. A translator's day by the
// keyboard alone, and what the keyboard does in the language browse and the
// dictionary browse, checked in the files written.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPixmap>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/langbrowse.h"
#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "library/dictionary_file.h"
#include "library/translation_files.h"
#include "platform/core/codepage.h"
#include "platform/core/ini.h"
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
#include "resources/zlta020_setup.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"
#include "tests/support/person.h"
#include "tests/support/typed_file.h"

namespace zlta {
namespace {

namespace B = zlta014::FEQ;
namespace DB = zlta005::FEQ;
namespace DF = zlta004::FEQ;
namespace S = zlta020::FEQ;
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

// The language-file extension set in the setup window is what the open
// dialog lists first: "Ltf" chooses the "LTF Files" filter, which lists
// built.ltf (and not the .typ file beside it), and the file chosen there opens.
TEST_F(ByKeyboard, TheSetupsExtensionIsWhatTheOpenDialogLists) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  for (const char* name : {"built.ltf", "other.typ"})
    ASSERT_EQ(zltest::writeRecords(zl::typedFileDecl(), s.file(name),
                                   {"SOURCE", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY", "TYPE"},
                                   {{name, "", "", "", "String"}}),
              "");
  start(d, p);
  p.key(Qt::Key_F, Qt::AltModifier);
  p.key(Qt::Key_P);  // Preferences
  auto setup = d.window("Translation Editor Setup");
  p.clickCell(setup, S::LIST, 3, 1);  // Translation Files
  p.click(setup, S::G_LFEXT);
  p.key(Qt::Key_A, Qt::ControlModifier);
  p.type("Ltf");
  p.click(setup, S::OKBUTTON);
  ASSERT_FALSE(d.hasWindow("Translation Editor Setup"));
  EXPECT_EQ(rt::getIni("Setup", "LFExt", "<none>", kIniFile), "Ltf");

  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_O);
  ASSERT_TRUE(d.boxOpen());
  QString filter;
  QStringList listed;
  p.gui([&] {
    QFileDialog* fd = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<QFileDialog*>(t); f && f->isVisible()) fd = f;
    ASSERT_NE(fd, nullptr) << "no file dialog on the screen";
    filter = fd->selectedNameFilter();
    auto* list = fd->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // The folder is read in the background: its files show once it is read.
    QElapsedTimer waited;
    waited.start();
    do {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      listed.clear();
      const QModelIndex root = list->rootIndex();
      for (int row = 0; row < list->model()->rowCount(root); ++row)
        listed << list->model()->index(row, 0, root).data().toString();
    } while (!listed.contains("built.ltf") && waited.elapsed() < 10000);
  });
  EXPECT_EQ(filter.toStdString(), "LTF Files (*.Ltf)");
  EXPECT_TRUE(listed.contains("built.ltf")) << listed.join(", ").toStdString();
  EXPECT_FALSE(listed.contains("other.typ")) << listed.join(", ").toStdString();
  choose(d, s.file("built.ltf"));
  auto w = d.window(kLangBrowse);
  ASSERT_EQ(w.rows(B::LIST), 1);
  EXPECT_EQ(rt::clip(w.row(B::LIST, 1)[0]), "built.ltf");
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
  p.key(Qt::Key_U, Qt::AltModifier);  // Auto Dictionary, from the list the form went back to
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

// Type-ahead in both of zlta's lists, the language-file browse and the
// dictionary browse, over the same lookups: any character typed takes part
// (in the code page: "\xDC" is 'Ü'), the text starts over after a pause or a
// cursor key, and a character that no lookup goes on with, or that the code
// page cannot hold, beeps and moves nothing.
class TypeAheadKeys : public ByKeyboard {
 protected:
  static constexpr const char* kPause = "<pause 4 s>";
  static constexpr const char* kBrief = "<pause 0.5 s>";
  static constexpr const char* kLeft = "<Left>";
  static constexpr const char* kBackspace = "<Backspace>";
  static constexpr const char* kOmega = "<Omega>";                   // a letter Windows-1252 has not
  static inline const std::string kBigU = "\xDC", kSmallU = "\xFC";  // 'Ü' and 'ü' in Windows-1252
  static inline const std::vector<std::string> kLookups = {"&Browse",
                                                           "Balance",
                                                           "Browse the Customer Customers",
                                                           "Cancel",
                                                           "Delete Not Allowed",
                                                           "Delete: Are you sure?",
                                                           "Insert",
                                                           "~Tip",
                                                           kBigU + "bersicht"};
  struct Case {
    std::vector<std::string> keys;
    std::string lands;  // the lookup highlighted after the keys ("": the first row's)
    std::size_t beeps;
  };
  static inline const std::vector<Case> kCases = {
      {{"&Br"}, "&Browse", 0},
      {{"Br"}, "Browse the Customer Customers", 0},
      {{kBigU + "b"}, kBigU + "bersicht", 0},
      {{kSmallU + "B"}, kBigU + "bersicht", 0},  // 'ü' finds 'Ü': letters in either case
      {{"Delete: A"}, "Delete: Are you sure?", 0},
      {{"Delete "}, "Delete Not Allowed", 0},
      {{"~"}, "~Tip", 0},
      {{"Insert", kPause, "Cancel"}, "Cancel", 0},
      {{"Insert", kLeft, "Cancel"}, "Cancel", 0},
      {{"Ins", kBrief, "ert"}, "Insert", 0},  // a short pause goes on with the text
      {{"Canx"}, "Cancel", 1},
      {{"Dex", kBackspace, kBackspace, "Ba"}, "Balance", 1},
      {{"Ins", kOmega}, "Insert", 1},
      {{"Q"}, "", 1},  // the first row, where Home left it: no lookup begins with Q
  };

  void SetUp() override {
    ByKeyboard::SetUp();
    zltest::TextRows rows;
    for (const std::string& lookup : kLookups) rows.push_back({lookup, "", "", "", "String"});
    ASSERT_EQ(zltest::writeRecords(zl::typedFileDecl(), s.file("words.tps"),
                                   {"SOURCE", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY", "TYPE"}, rows),
              "");
  }

  // Characters typed where the keyboard is, one key at a time: the bytes
  // are Windows-1252 (Latin-1 for the letters used here); a letter beyond
  // ASCII comes with its own key, as a keyboard that has it sends it.
  static void typeText(zltest::Person& p, const std::string& bytes) {
    for (char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      if (b < 0x80) {
        p.type(std::string(1, ch));
        continue;
      }
      const QChar c(b);
      p.gui([&] {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), static_cast<Qt::Key>(c.toUpper().unicode()),
                            QString(c), Qt::NoModifier);
      });
    }
  }

  // Each case from the list's first row (Home) and after a pause, so that
  // it starts afresh; `highlighted` gives the lookup highlighted.
  static void runCases(zltest::Person& p, rt::TestDriver& d, const std::function<std::string()>& highlighted) {
    for (const Case& c : kCases) {
      std::string keys;
      for (const std::string& k : c.keys) keys += k + " ";
      SCOPED_TRACE("typed: " + rt::toUtf8(keys));
      p.key(Qt::Key_Home);
      d.advanceClock(2000);
      const std::string first = highlighted();
      const std::size_t beeps = d.headless().beeps().size();
      for (const std::string& k : c.keys) {
        if (k == kPause)
          d.advanceClock(4000);
        else if (k == kBrief)
          d.advanceClock(500);
        else if (k == kLeft)
          p.key(Qt::Key_Left);
        else if (k == kBackspace)
          p.key(Qt::Key_Backspace);
        else if (k == kOmega)
          p.gui([] {
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(QChar(0x3A9)),
                                Qt::NoModifier);
          });
        else
          typeText(p, k);
      }
      EXPECT_EQ(rt::toUtf8(highlighted()), rt::toUtf8(c.lands.empty() ? first : c.lands));
      EXPECT_EQ(d.headless().beeps().size() - beeps, c.beeps);
    }
  }
};

TEST_F(TypeAheadKeys, InTheLanguageFileBrowse) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  start(d, p);
  p.key(Qt::Key_L, Qt::AltModifier);
  p.key(Qt::Key_O);
  choose(d, s.file("words.tps"));
  auto w = d.window(kLangBrowse);
  for (int i = 0; i < 20 && p.focus(w) != B::LIST; ++i) p.key(Qt::Key_Tab);
  ASSERT_EQ(p.focus(w), B::LIST);
  ASSERT_EQ(w.rows(B::LIST), static_cast<int>(kLookups.size()));
  runCases(p, d, [&] {
    const int row = p.shownRow(w, B::LIST);
    return row ? rt::clip(w.row(B::LIST, row)[0]) : std::string("<none>");
  });

  // Found by typing, the entry is the one the keys then work on: two
  // columns right, and Enter edits its translation in place.
  p.key(Qt::Key_Home);
  d.advanceClock(2000);
  p.type("Delete: A");
  p.key(Qt::Key_Right, Qt::NoModifier, 2);
  p.key(Qt::Key_Return);
  ASSERT_EQ(p.focus(w), B::EDITINPLACESTRING);
  typeText(p, "S\xFBr ?");
  p.key(Qt::Key_Return);
  const int row = p.shownRow(w, B::LIST);
  ASSERT_NE(row, 0);
  EXPECT_EQ(rt::clip(w.row(B::LIST, row)[0]), "Delete: Are you sure?");
  EXPECT_EQ(rt::clip(w.row(B::LIST, row)[2]), "S\xFBr ?");
  // Listed by translation, typing finds the translation.
  w.selectTab(B::SORTORDER, B::TAB_REPLACEMENT);
  for (int i = 0; i < 20 && p.focus(w) != B::LIST; ++i) p.key(Qt::Key_Tab);
  d.advanceClock(2000);
  typeText(p, "s\xDB");
  const int found = p.shownRow(w, B::LIST);
  ASSERT_NE(found, 0);
  EXPECT_EQ(rt::clip(w.row(B::LIST, found)[0]), "Delete: Are you sure?");
}

TEST_F(TypeAheadKeys, InTheDictionaryBrowse) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  std::vector<Word> words;
  for (const std::string& lookup : kLookups) words.push_back({"fra", lookup.c_str(), "", 80000});
  writeDictionary(s.file("words.ldf"), words);
  start(d, p);
  useDictionary(d, p, "fra", s.file("words.ldf"));
  p.key(Qt::Key_D, Qt::AltModifier);
  p.key(Qt::Key_E);
  auto w = d.window("Browse the Dictionary File Language Code: fra");
  for (int i = 0; i < 20 && p.focus(w) != DB::BROWSE_1; ++i) p.key(Qt::Key_Tab);
  ASSERT_EQ(p.focus(w), DB::BROWSE_1);
  ASSERT_EQ(w.rows(DB::BROWSE_1), static_cast<int>(kLookups.size()));
  runCases(p, d, [&] {
    const int row = p.shownRow(w, DB::BROWSE_1);
    return row ? rt::clip(w.row(DB::BROWSE_1, row)[0]) : std::string("<none>");
  });
  // Found by typing, the record is the one Enter changes.
  p.key(Qt::Key_Home);
  d.advanceClock(2000);
  p.type("Delete: A");
  p.key(Qt::Key_Return);
  auto form = d.window("Record will be CHANGED");
  EXPECT_EQ(form.text(DF::DCT_LOOKUP), "Delete: Are you sure?");
  p.key(Qt::Key_Escape);
}

}  // namespace
}  // namespace zlta
