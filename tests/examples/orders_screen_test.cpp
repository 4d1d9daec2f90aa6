// The order-entry example on the screen, worked by a person's keys and
// clicks: its language file imported from examples/orders by the string
// manager's own program and translated by the translation editor's own save,
// the language chosen at start by the keyboard and by the mouse, its windows
// and message boxes in French, the texts without a translation exported at
// exit, and a prompt changed with the control property editor kept for the
// next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/langfile.h"
#include "editor/zlta.h"
#include "library/control_property_editor.h"
#include "orders.h"
#include "orderwindows.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlctl_propeditor.h"
#include "resources/zlinit_langchooser.h"
#include "tests/examples/orders_files.h"
#include "tests/support/driver.h"
#include "tests/support/names.h"
#include "tests/support/person.h"
#include "tests/support/scratch.h"

namespace {

namespace B = orders::BROWSE;
namespace EDIT = zlctlres::EDIT;

// What the translator types in zlta: (source, entry type) -> (translation,
// its hot key). The rest of the file stays untranslated.
struct French {
  const char* lookup;
  const char* type;
  const char* replacement;
  const char* hotKey;
};
const French kFrench[] = {
    {"Order Entry", "WinTitle", "Saisie des commandes", ""},
    {"File", "Menu", "Fichier", "F"},
    {"Exit", "MenuItem", "Quitter", "Q"},
    {"Browse", "Menu", "Parcourir", "P"},
    {"Customers", "MenuItem", "Clients", "C"},
    {"Browse the Customers", "WinTitle", "Parcourir les clients", ""},
    {"Locate:", "Text", "Rechercher\xA0:", "R"},
    {"Customer Name", "LBoxFmt", "Nom du client", ""},
    {"Balance", "LBoxFmt", "Solde", ""},
    {"Close", "Text", "Fermer", ""},
    {"Delete", "Text", "Supprimer", "S"},
    {"Are you sure you want to delete the highlighted record?", "String",
     "Voulez-vous vraiment supprimer le client s\xE9lectionn\xE9 ?", ""},
    {"Delete Customer", "String", "Supprimer le client", ""},
};

// Typed where the keyboard is, key by key; a letter beyond ASCII (the ANSI
// code page's, as Latin-1) comes as the key event a keyboard layout sends.
void typeText(zltest::Person& p, const std::string& text) {
  for (char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 0x80) {
      p.type(std::string(1, ch));
      continue;
    }
    p.gui([code] {
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(QChar(code)),
                          Qt::NoModifier);
    });
  }
}

// Every folder the program is given lies under a name with accents and a
// blank, as a person names them (the tests' name table): the languages',
// the data's (its control file, the lock set's files), the settings'.
const zltest::PersonName& accented() {
  for (const zltest::PersonName& n : zltest::personNames())
    if (n.heldByCodePage && std::string(n.label) == "Accent") return n;
  return zltest::personNames().front();
}

class OrdersApp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.ok());
    s.useAsConfig(accented().folder + " réglages");  // the chooser's default (orders.INI) is the test's own
    langFolder = s.file("Langues " + accented().folder);
    dataFolder = s.file(accented().folder + " commandes");
    std::filesystem::create_directories(langFolder);
    languageFile = langFolder + "/fra.typ";
    ASSERT_TRUE(orderstest::importOrders(languageFile));
    translateInZlta();
    options.besideProgram = false;
    options.languageFolders = {rt::OsPath(langFolder)};
    options.dataFolder = rt::OsPath(dataFolder);
  }
  std::string data(const std::string& name) const { return dataFolder + "/" + name; }
  void TearDown() override {
    zlta::FreeLangFileQueue();
    zlta::UnbindLangFile();
  }

  // The translator's work, saved by zlta's own save of the language file.
  void translateInZlta() {
    zlta::program().ini.Init(zlta::kIniFile);
    zlta::FreeLangFileQueue();
    zlta::UnbindLangFile();
    rt::FileName ansi;  // zlta keeps the code page's name
    ASSERT_TRUE(rt::fileNameOf(rt::OsPath(languageFile), ansi));
    zlta::G().TYPFILE = ansi.ansi();
    ASSERT_TRUE(zlta::LoadLastLangFile());
    int done = 0;
    for (zlta::LangFileEntry& e : zlta::LangFileQueue)
      for (const French& f : kFrench)
        if (rt::clip(e.LOOKUP) == f.lookup && rt::clip(e.ENTRYTYPE) == f.type) {
          e.REPLACEMENT = f.replacement;
          e.REPHOTKEY = f.hotKey;
          ++done;
        }
    ASSERT_EQ(done, static_cast<int>(std::size(kFrench)));
    zlta::G().LOADED = zlta::G().CHANGED = 1;
    rt::TestDriver d;
    d.start([] { zlta::WriteLangFile(); });
    std::vector<std::string> said;
    ASSERT_TRUE(zltest::runToEndAnswering(d, said));
    ASSERT_TRUE(said.empty()) << said.front();
    zlta::FreeLangFileQueue();
    zlta::UnbindLangFile();
  }

  void start(rt::TestDriver& d) {
    d.start([this] { status = orders::RunOrders(options); });
  }

  // The menu open on the screen ("" when none).
  std::string openMenu(zltest::Person& p) {
    std::string title;
    p.gui([&] {
      if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) title = m->title().toStdString();
    });
    return title;
  }

  // Browse Customers opened from the frame's menu by the keyboard, in French.
  rt::WindowHandle openBrowse(rt::TestDriver& d, zltest::Person& p) {
    p.key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(openMenu(p), "&Parcourir");
    p.key(Qt::Key_C);  // &Clients
    return d.window("Parcourir les clients");
  }

  // File > Quitter from the keyboard; the program ends.
  void quit(rt::TestDriver& d, zltest::Person& p) {
    p.key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(openMenu(p), "&Fichier");
    p.key(Qt::Key_Q);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(status, 0);
  }

  zltest::ScratchFolder s{"orders-app"};
  std::string langFolder, dataFolder, languageFile;
  orders::Options options;
  int status = -1;
};

TEST_F(OrdersApp, FrenchChosenByTheKeyboardShowsTheWindowsInFrenchAndExportsTheMisses) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  start(d);
  auto chooser = d.window(zlinit::kWindow);
  ASSERT_EQ(chooser.rows(zlinit::FEQ::LIST), 2);
  EXPECT_EQ(chooser.row(zlinit::FEQ::LIST, 1)[0], "English");
  EXPECT_EQ(chooser.row(zlinit::FEQ::LIST, 2)[0], "French");
  EXPECT_EQ(p.focus(chooser), zlinit::FEQ::LIST);
  p.key(Qt::Key_Down);
  p.key(Qt::Key_Return);  // OK

  auto frame = d.window(orders::kFrame);
  EXPECT_EQ(frame.title(), "Saisie des commandes");
  EXPECT_EQ(orders::ChosenLanguage(), "fra");
  using namespace orders::FRAME;
  EXPECT_EQ(frame.get(FILEMENU, rt::prop::Text), "&Fichier");
  EXPECT_EQ(frame.get(BROWSECUSTOMERS, rt::prop::Text), "&Clients");
  EXPECT_EQ(frame.get(ABOUT, rt::prop::Text), "&About Order Entry...");  // not translated yet

  auto browse = openBrowse(d, p);
  EXPECT_EQ(browse.get(B::LOCATEPROMPT, rt::prop::Text), "&Rechercher\xA0:");
  EXPECT_EQ(browse.get(B::CLOSE, rt::prop::Text), "Fermer");
  EXPECT_EQ(browse.get(B::BROWSE1, rt::proplist::Header, 2), "Nom du client");
  EXPECT_EQ(browse.get(B::BROWSE1, rt::proplist::Header, 3), "City");
  // The balance in the French number picture: a decimal comma.
  ASSERT_EQ(browse.rows(B::BROWSE1), 4);
  const std::string balance = browse.row(B::BROWSE1, 1)[3];
  EXPECT_EQ(balance, "1 234,50");
  EXPECT_EQ(browse.row(B::BROWSE1, 3)[3], "20 450,00");
  EXPECT_EQ(browse.row(B::BROWSE1, 2)[1], "\xC9mile Garnier");

  // The message box through the program's message hook: in French.
  p.click(browse, B::DELETE);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Voulez-vous vraiment supprimer le client s\xE9lectionn\xE9 ?");
  EXPECT_EQ(d.box().caption, "Supprimer le client");
  d.answer(rt::button::No);
  EXPECT_EQ(browse.rows(B::BROWSE1), 4);
  p.click(browse, B::CLOSE);
  EXPECT_FALSE(browse.isOpen());

  // Print Invoices from the menu: its timer runs it to the end, and the
  // count it prints makes a text no language file can hold.
  p.key(Qt::Key_P, Qt::AltModifier);
  p.key(Qt::Key_I);  // &Invoices, not translated
  auto printing = d.window("Printing the Invoices");
  for (int i = 0; i < 50 && !d.boxOpen(); ++i) d.advanceClock(10);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "\r\n\nPrinted 10 invoices.");
  d.answer(rt::button::OK);
  EXPECT_FALSE(printing.isOpen());
  quit(d, p);

  // What the windows showed without a translation is in the misses file,
  // with its entry type; what was translated is not.
  const std::string misses = orders::MissesFileOf(rt::OsPath(languageFile)).str();
  EXPECT_EQ(misses, langFolder + "/fra.missing.typ");
  std::vector<std::pair<std::string, std::string>> missed;
  for (const orderstest::Entry& e : orderstest::entriesOf(misses)) missed.push_back({e.lookup, e.type});
  auto has = [&](const std::string& text, const std::string& type) {
    return std::find(missed.begin(), missed.end(), std::make_pair(text, type)) != missed.end();
  };
  EXPECT_TRUE(has("Browsing Records", "Message"));
  EXPECT_TRUE(has("About Order Entry...", "MenuItem"));
  EXPECT_TRUE(has("City", "LBoxFmt"));
  EXPECT_TRUE(has("\r\n\nPrinted 10 invoices.", "String"));
  EXPECT_FALSE(has("Locate:", "Text"));
  EXPECT_FALSE(has("Browse the Customers", "WinTitle"));
  EXPECT_FALSE(has("Delete Customer", "String"));
  // The language file itself is left as the translator saved it.
  for (const orderstest::Entry& e : orderstest::entriesOf(languageFile)) {
    if (e.lookup == "Browsing Records") {
      EXPECT_EQ(e.replacement, "");
    }
  }
}

TEST_F(OrdersApp, FrenchChosenByTheMouseAndSavedAsTheDefaultSkipsTheChooserNextTime) {
  {
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    start(d);
    auto chooser = d.window(zlinit::kWindow);
    p.clickCell(chooser, zlinit::FEQ::LIST, 2, 1);
    p.click(chooser, zlinit::FEQ::DEFAULTCK);
    EXPECT_EQ(chooser.text(zlinit::FEQ::DEFAULTCK), "1");
    p.click(chooser, zlinit::FEQ::SELECT);
    EXPECT_EQ(d.window(orders::kFrame).title(), "Saisie des commandes");
    quit(d, p);
  }
  status = -1;
  rt::TestDriver d;
  zltest::Person p(d);
  start(d);
  auto frame = d.window(orders::kFrame);
  EXPECT_EQ(frame.title(), "Saisie des commandes");
  EXPECT_FALSE(d.hasWindow(zlinit::kWindow));
  quit(d, p);
}

TEST_F(OrdersApp, EnglishChosenShowsTheSourcesTextsAndExportsNothing) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  start(d);
  auto chooser = d.window(zlinit::kWindow);
  p.clickCell(chooser, zlinit::FEQ::LIST, 1, 1, true);  // a double click picks it
  auto frame = d.window(orders::kFrame);
  EXPECT_EQ(frame.title(), "Order Entry");
  EXPECT_EQ(orders::ChosenLanguage(), "enu");
  p.key(Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(openMenu(p), "&File");
  p.key(Qt::Key_X);  // E&xit
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(std::filesystem::exists(orders::MissesFileOf(rt::OsPath(languageFile)).fs()));
}

// Closing the chooser without a choice (Esc, as its close box) keeps the
// program's own texts; the message boxes are the runtime's, untranslated.
TEST_F(OrdersApp, TheChooserClosedWithoutAChoiceKeepsEnglish) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  start(d);
  auto chooser = d.window(zlinit::kWindow);
  p.key(Qt::Key_Down);
  p.key(Qt::Key_Escape);
  auto frame = d.window(orders::kFrame);
  EXPECT_EQ(frame.title(), "Order Entry");
  EXPECT_EQ(orders::ChosenLanguage(), "enu");
  p.key(Qt::Key_H, Qt::AltModifier);
  p.key(Qt::Key_A);  // &About Order Entry...
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Order Entry, version 2.1|Written for the sales office.");
  EXPECT_EQ(d.box().caption, "About Order Entry");
  d.answer(rt::button::OK);
  p.key(Qt::Key_F, Qt::AltModifier);
  p.key(Qt::Key_X);
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(std::filesystem::exists(orders::MissesFileOf(rt::OsPath(languageFile)).fs()));
}

// The translator edits the prompt of Browse Customers with the control
// property editor; the controller keeps it in its control file, the window
// shows it at once and on the next start.
TEST_F(OrdersApp, ThePropertyEditorChangesAPromptThatTheNextStartShows) {
  options.editControls = true;
  const std::string changed = "Che&rcher \xE0 partir de :";
  {
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    start(d);
    auto chooser = d.window(zlinit::kWindow);
    p.key(Qt::Key_Down);
    p.key(Qt::Key_Return);
    d.window(orders::kFrame);
    auto browse = openBrowse(d, p);
    // F10 opens the frame's menu bar; the browse's own menu is its last.
    p.key(Qt::Key_F10);
    p.key(Qt::Key_Left);
    EXPECT_EQ(openMenu(p), orders::kControlsMenu);
    p.key(Qt::Key_E);  // &Edit Control Properties...
    auto editor = d.window("Edit Control Properties");
    EXPECT_EQ(editor.get(0, rt::prop::StatusText, 1), "fra");
    int row = 0;
    for (int r = 1; r <= editor.rows(EDIT::LIST) && !row; ++r) {
      const std::vector<std::string> cells = editor.row(EDIT::LIST, r);
      if (cells[0] == "?LOCATEPROMPT" && cells[1] == "Text") row = r;
    }
    std::string listed;
    for (int r = 1; r <= editor.rows(EDIT::LIST); ++r) {
      for (const std::string& c : editor.row(EDIT::LIST, r)) listed += c + "|";
      listed += "\n";
    }
    ASSERT_NE(row, 0) << "the prompt is not listed:\n" << listed;
    EXPECT_EQ(editor.row(EDIT::LIST, row)[3], zl::kNoReplacement);
    p.clickCell(editor, EDIT::LIST, row, 4, true);  // a double click on the value edits it in place
    ASSERT_TRUE(editor.visible(EDIT::L_EIPSTR));
    p.key(Qt::Key_A, Qt::ControlModifier);
    typeText(p, changed);
    p.key(Qt::Key_Return);
    EXPECT_EQ(editor.row(EDIT::LIST, row)[3], changed);
    // Enter ended the edit: the list keeps the keyboard, and Down moves its
    // highlight (not the display option above it, which would empty it).
    EXPECT_EQ(p.focus(editor), EDIT::LIST);
    const int rowsShown = editor.rows(EDIT::LIST);
    p.key(Qt::Key_Down);
    EXPECT_EQ(editor.rows(EDIT::LIST), rowsShown);
    ASSERT_TRUE(editor.enabled(EDIT::SAVEBTN));
    p.click(editor, EDIT::SAVEBTN);
    EXPECT_FALSE(editor.isOpen());
    // Translated again: the new prompt, and the rest still in French.
    EXPECT_EQ(browse.get(B::LOCATEPROMPT, rt::prop::Text), changed);
    EXPECT_EQ(browse.title(), "Parcourir les clients");
    EXPECT_EQ(browse.get(B::BROWSE1, rt::proplist::Header, 2), "Nom du client");
    p.click(browse, B::CLOSE);
    quit(d, p);
  }
  EXPECT_TRUE(std::filesystem::exists(data("ZL_Ctl.tps")));
  status = -1;
  rt::TestDriver d;
  zltest::Person p(d);
  start(d);
  d.window(zlinit::kWindow);
  p.key(Qt::Key_Down);
  p.key(Qt::Key_Return);
  d.window(orders::kFrame);
  auto browse = openBrowse(d, p);
  EXPECT_EQ(browse.get(B::LOCATEPROMPT, rt::prop::Text), changed);
  EXPECT_EQ(browse.get(B::CLOSE, rt::prop::Text), "Fermer");
  p.click(browse, B::CLOSE);
  quit(d, p);
}

// A control file damaged on disk (random bytes), or a folder in its place:
// the prompt changed in the property editor and Save Changes. The save
// fails: a box names the file and the runtime's error (for the folder, what
// stands there), the editor stays open with the row still changed, the file
// and the window keep what they had; Save Defaults then says the same of
// its own save; Exit asks about the unsaved change.
TEST_F(OrdersApp, APropertyEditorSaveThatFailsSaysWhyAndKeepsTheEdit) {
  options.editControls = true;
  std::string junk;
  for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 7919 + 13) % 251);
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder" : "a damaged file");
    std::error_code ec;
    std::filesystem::remove_all(data("ZL_Ctl.tps"), ec);
    std::filesystem::create_directories(dataFolder);
    if (folder) {
      std::filesystem::create_directory(data("ZL_Ctl.tps"));
    } else {
      std::ofstream out(data("ZL_Ctl.tps"), std::ios::binary);
      out << junk;
      ASSERT_TRUE(out.flush().good());
    }
    rt::TestDriver d;
    zltest::Person p(d);
    if (!p.ready()) GTEST_SKIP() << p.why();
    start(d);
    d.window(zlinit::kWindow);
    p.key(Qt::Key_Down);
    p.key(Qt::Key_Return);
    d.window(orders::kFrame);
    while (d.boxOpen()) d.answer(rt::button::OK);  // what the start says of the control file
    auto browse = openBrowse(d, p);
    const std::string before = browse.get(B::LOCATEPROMPT, rt::prop::Text);
    p.key(Qt::Key_F10);
    p.key(Qt::Key_Left);  // the browse's own menu, the last of the frame's bar
    EXPECT_EQ(openMenu(p), orders::kControlsMenu);
    p.key(Qt::Key_E);  // &Edit Control Properties...
    auto editor = d.window("Edit Control Properties");
    int row = 0;
    for (int r = 1; r <= editor.rows(EDIT::LIST) && !row; ++r) {
      const std::vector<std::string> cells = editor.row(EDIT::LIST, r);
      if (cells[0] == "?LOCATEPROMPT" && cells[1] == "Text") row = r;
    }
    ASSERT_NE(row, 0);
    p.clickCell(editor, EDIT::LIST, row, 4, true);
    ASSERT_TRUE(editor.visible(EDIT::L_EIPSTR));
    p.key(Qt::Key_A, Qt::ControlModifier);
    typeText(p, "Chercher");
    p.key(Qt::Key_Return);
    p.click(editor, EDIT::SAVEBTN);
    ASSERT_TRUE(d.boxOpen()) << "the failed save said nothing";
    EXPECT_NE(d.box().text.find("ZL_Ctl.tps"), std::string::npos) << d.box().text;
    EXPECT_NE(d.box().text.find(folder ? rt::errorTextOf(rt::AccessDeniedErr) + ": it is a folder"
                                       : rt::errorTextOf(rt::BadFileErr)),
              std::string::npos)
        << "BOX " << d.box().text;
    d.answer(rt::button::OK);
    ASSERT_TRUE(editor.isOpen()) << "the editor closed";
    EXPECT_EQ(editor.row(EDIT::LIST, row)[3], "Chercher");
    EXPECT_TRUE(editor.enabled(EDIT::SAVEBTN)) << "the change is no longer marked";
    EXPECT_EQ(browse.get(B::LOCATEPROMPT, rt::prop::Text), before);
    // Save Defaults, which writes to the same file, says the same.
    p.click(editor, EDIT::SAVEDEFAULTSBTN);
    ASSERT_TRUE(d.boxOpen()) << "Save Defaults failed without a word";
    EXPECT_NE(d.box().text.find("The defaults could not be saved."), std::string::npos) << d.box().text;
    EXPECT_NE(d.box().text.find("ZL_Ctl.tps"), std::string::npos) << d.box().text;
    EXPECT_NE(d.box().text.find(folder ? rt::errorTextOf(rt::AccessDeniedErr) + ": it is a folder"
                                       : rt::errorTextOf(rt::BadFileErr)),
              std::string::npos)
        << "BOX " << d.box().text;
    d.answer(rt::button::OK);
    ASSERT_TRUE(editor.isOpen()) << "the editor closed";
    p.click(editor, EDIT::EXITBTN);
    ASSERT_TRUE(d.boxOpen()) << "Exit did not ask about the unsaved change";
    EXPECT_EQ(d.box().text, "Would you like to save changes made?");
    d.answer(rt::button::No);
    EXPECT_FALSE(editor.isOpen());
    if (folder)
      EXPECT_TRUE(std::filesystem::is_empty(data("ZL_Ctl.tps"))) << "the folder was changed";
    else
      EXPECT_EQ(zltest::ScratchFolder::read(data("ZL_Ctl.tps")), junk) << "the damaged file was changed";
    p.click(browse, B::CLOSE);
    quit(d, p);
  }
}

}  // namespace

namespace {

// A customer added through Update Customer (its required name asked for
// first), then deleted with its open invoices. While another program holds
// the lock of the invoices file, the deletion is refused as a whole with the
// error manager's message: the customer and its invoice stay. Once the lock
// is gone both go.
TEST_F(OrdersApp, ACustomerGoesWithItsInvoicesUnderTheFileLockSet) {
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  start(d);
  d.window(zlinit::kWindow);
  p.key(Qt::Key_Return);  // English, highlighted from the start
  d.window(orders::kFrame);
  p.key(Qt::Key_B, Qt::AltModifier);
  p.key(Qt::Key_C);
  auto browse = d.window("Browse the Customers");
  ASSERT_EQ(browse.rows(B::BROWSE1), 4);

  namespace U = orders::UPDATE;
  p.click(browse, B::INSERT);
  auto form = d.window("Update the Customer");
  p.click(form, U::OK);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Please enter the customer's name.");
  EXPECT_EQ(d.box().caption, "Update the Customer");
  d.answer(rt::button::OK);
  EXPECT_EQ(p.focus(form), U::NAME);
  typeText(p, "Zo\xEB \xD8rsted & Cie");
  p.click(form, U::CITY);
  typeText(p, "\xC5rhus");
  p.click(form, U::OK);
  EXPECT_FALSE(form.isOpen());
  ASSERT_EQ(browse.rows(B::BROWSE1), 5);
  EXPECT_EQ(browse.row(B::BROWSE1, 5)[0], "1005");
  EXPECT_EQ(browse.row(B::BROWSE1, 5)[1], "Zo\xEB \xD8rsted & Cie");
  EXPECT_EQ(browse.row(B::BROWSE1, 5)[2], "\xC5rhus");

  auto invoicesOf = [this](long customer) {
    rt::File f(orders::InvoiceFileDecl());
    f.setName(rt::OsPath(data("INVOICE.tps")));
    int n = 0;
    if (!f.open(rt::ReadOnly | rt::DenyNone)) return -1;
    f.set();
    while (f.next())
      if (static_cast<long>(f.number("CUSTOMER")) == customer) ++n;
    return n;
  };
  ASSERT_EQ(invoicesOf(1002), 1);

  // Another program locks the invoices file: Émile Garnier (1002) stays,
  // with his invoice.
  rt::File other(orders::InvoiceFileDecl());
  other.setName(rt::OsPath(data("INVOICE.tps")));
  ASSERT_TRUE(other.open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(other.lock());
  p.clickCell(browse, B::BROWSE1, 2, 2);
  p.click(browse, B::DELETE);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Are you sure you want to delete the highlighted record?");
  d.answer(rt::button::Yes);
  ASSERT_TRUE(d.boxOpen()) << "the refused deletion is not said";
  // The box names the lock's error and the file as the code page writes it
  // (the box shows the code page's text).
  rt::FileName customers;
  ASSERT_TRUE(rt::fileNameOf(rt::OsPath(data("CUSTOMER.tps")), customers));
  EXPECT_NE(d.box().text.find("Error: (" + rt::errorTextOf(rt::IsLockedErr) + ") attempting to delete"),
            std::string::npos)
      << d.box().text;
  EXPECT_NE(d.box().text.find(customers.ansi()), std::string::npos) << d.box().text;
  d.answer(rt::button::OK);
  EXPECT_EQ(browse.rows(B::BROWSE1), 5);
  EXPECT_EQ(browse.row(B::BROWSE1, 2)[0], "1002");
  other.unlock();
  other.close();
  EXPECT_EQ(invoicesOf(1002), 1);

  p.clickCell(browse, B::BROWSE1, 2, 2);
  p.click(browse, B::DELETE);
  d.answer(rt::button::Yes);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(browse.rows(B::BROWSE1), 4);
  EXPECT_EQ(browse.row(B::BROWSE1, 2)[0], "1003");
  EXPECT_EQ(invoicesOf(1002), 0);
  EXPECT_EQ(invoicesOf(1003), 1);
  p.key(Qt::Key_Escape);
  EXPECT_FALSE(browse.isOpen());
  p.key(Qt::Key_F, Qt::AltModifier);
  p.key(Qt::Key_X);
  EXPECT_TRUE(d.finished());
}

}  // namespace
