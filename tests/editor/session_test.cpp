// A translator's session with the whole program under the test driver, from a
// language file that `zlsm import` made out of a small source: a dictionary
// created and filled, the language code set, the file opened, filtered and
// translated in place, in the change form, in Auto Edit and from the
// dictionary, synchronised with conflicts resolved both ways, saved,
// reopened, printed, and the dictionary edited again. The stored files are
// dumped after each step. Then what bad input must not do.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/dictionary.h"
#include "editor/langbrowse.h"
#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "library/dictionary_file.h"
#include "library/translation_files.h"
#include "platform/core/date.h"
#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/driver.h"
#include "resources/zlta004_dictform.h"
#include "resources/zlta005_dictbrowse.h"
#include "resources/zlta008_about.h"
#include "resources/zlta012_langcode.h"
#include "resources/zlta013_syncdiff.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"

namespace zlta {
namespace {

namespace F = FrameFEQ;
namespace B = zlta014::FEQ;
namespace DB = zlta005::FEQ;
namespace DF = zlta004::FEQ;
constexpr const char* kFrame = "P1$APPFRAME";
constexpr const char* kLangBrowse = "Browse Language File";
constexpr const char* kDictBrowse = "Browse the Dictionary File Language Code: fra";
constexpr const char* kEnuDictBrowse = "Browse the Dictionary File Language Code: enu";

using zltatest::dumpLangFile;
using zltatest::kSource;

// The dictionary's records, "language/lookup=replacement@added", in key
// order, read under the dictionary password in force.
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
                   rt::clip(f.text("REPLACEMENT")) + "@" + std::to_string(static_cast<long>(f.number("ADDED"))));
  f.close();
  return rows;
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> listed(rt::WindowHandle& w, int list, int column) {
  std::vector<std::string> r;
  for (int i = 1; i <= w.rows(list); ++i) r.push_back(rt::clip(w.row(list, i)[static_cast<std::size_t>(column)]));
  return r;
}

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    s.write("ZLTA.EXE", "");
    RegisterEditorProcedures(Procedures());
  }
  void TearDown() override { UnbindLangFile(); }
  // zlsm import makes the language file of the source.
  void importSource() {
    s.write("app.clw", kSource);
    const std::string cmd = std::string("'") + ZLSM_PROGRAM + "' import --hot-keys --into '" + s.file("app.tps") +
                            "' '" + s.file("app.clw") + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // Starts zlta and closes its splash.
  rt::WindowHandle start(rt::TestDriver& d) {
    d.start([] { RunZlta(); });
    d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
    return d.window(kFrame);
  }
  // Adds a record through the dictionary browse's form.
  static void addWord(rt::TestDriver& d, rt::WindowHandle& browse, const std::string& lookup,
                      const std::string& replacement) {
    browse.press(DB::INSERT_2);
    auto form = d.window("Record will be ADDED");
    form.type(DF::DCT_LOOKUP, lookup);
    form.type(DF::DCT_REPLACEMENT, replacement);
    form.press(DF::OK);
  }
  // Edits the replacement of `row` in place.
  static void editInPlace(rt::WindowHandle& w, int row, const std::string& text) {
    w.clickCell(B::LIST, row, zlta014::kReplacementColumn);
    w.pressKey(B::LIST, rt::key::Enter);
    w.type(B::EDITINPLACESTRING, text);
  }
  zltatest::Scratch s;
};

TEST_F(Session, ATranslatorsDay) {
  importSource();
  const std::string langFile = s.file("app.tps"), dictFile = s.file("words.ldf");
  ASSERT_EQ(dumpLangFile(langFile),
            (std::vector<std::string>{"Cancel=/:Text", "Customer=/:WinTitle", "Name:=/:Text", "OK=/:Text",
                                      "Save the customer=/:ToolTip", "Saved=/:String"}));
  rt::TestDriver d;
  auto frame = start(d);
  const std::string today = std::to_string(rt::today());

  // A new dictionary.
  frame.press(F::NEWDICT);
  ASSERT_EQ(d.box().title, "Dictionary Files");
  d.chooseFile(dictFile);
  EXPECT_EQ(G().DICTASSIGNED, 1);
  EXPECT_EQ(dumpDictionary(dictFile), std::vector<std::string>{});
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 3), "WORDS.LDF");

  // The language code.
  frame.press(F::SETLANGUAGECODE);
  auto code = d.window("Set Language Code");
  code.type(zlta012::FEQ::G_SLANGUAGE, "FRA");
  code.press(zlta012::FEQ::OKBUTTON);
  EXPECT_EQ(frame.title(), "Translation Editor -- Language Code: fra");

  // Words the translator knows already.
  frame.press(F::EDITDICT);
  {
    auto words = d.window(kDictBrowse);
    frame.post(rt::ev::Timer);  // the frame's next event follows the browse
    EXPECT_FALSE(frame.enabled(F::EDITDICT));
    addWord(d, words, "Cancel", "Annuler");
    addWord(d, words, "Customer", "Client");
    addWord(d, words, "Name:", "Nom :");
    addWord(d, words, "Saved", "Enregistre");
    EXPECT_EQ(words.rows(DB::BROWSE_1), 4);
    words.press(DB::CLOSE);
  }
  EXPECT_EQ(dumpDictionary(dictFile),
            (std::vector<std::string>{"fra/Cancel=Annuler@" + today, "fra/Customer=Client@" + today,
                                      "fra/Name:=Nom :@" + today, "fra/Saved=Enregistre@" + today}));

  // The language file, in the browse.
  frame.press(F::OPENLANGFILE);
  ASSERT_EQ(d.box().title, "Select Language File");
  d.chooseFile(langFile);
  auto w = d.window(kLangBrowse);
  EXPECT_EQ(listed(w, B::LIST, 0),
            (std::vector<std::string>{"Cancel", "Customer", "Name:", "OK", "Save the customer", "Saved"}));
  EXPECT_EQ(listed(w, B::LIST, 1), (std::vector<std::string>{"C", "", "N", "O", "", ""}));
  // Prompts only, then a text.
  w.chooseRadio(B::ITEMTOSHOW_FIRST + 5);
  EXPECT_EQ(listed(w, B::LIST, 0), (std::vector<std::string>{"Cancel", "Name:", "OK"}));
  w.press(B::FILTERBTN);
  d.window("Filter").type(2, "save");
  d.window("Filter").press("OK");
  EXPECT_EQ(listed(w, B::LIST, 0), (std::vector<std::string>{"Save the customer", "Saved"}));
  w.press(B::FILTERBTN);
  w.chooseRadio(B::ITEMTOSHOW_FIRST);
  ASSERT_EQ(w.rows(B::LIST), 6);

  // In place, in the change form, in Auto Edit and from the dictionary.
  editInPlace(w, 4, "D'accord");
  editInPlace(w, 3, "Nom");
  w.selectRow(B::LIST, 6);
  w.press(B::CHANGEBUTTON);
  auto form = d.window("Update Translation Item");
  form.type(EntryFormFEQ::REPLACEMENT, "Sauve");
  form.press(EntryFormFEQ::OKBUTTON);
  w.press(B::AUTOEDITBUTTON);
  auto walk = d.window("Update Translation Item - Auto Edit Mode");
  EXPECT_EQ(walk.text(AutoEditFEQ::LOOKUP), "Cancel");
  walk.press(AutoEditFEQ::NEXTBUTTON);
  EXPECT_EQ(walk.text(AutoEditFEQ::LOOKUP), "Customer");
  walk.press(AutoEditFEQ::NEXTBUTTON);
  EXPECT_EQ(walk.text(AutoEditFEQ::LOOKUP), "Save the customer");
  walk.type(AutoEditFEQ::REPLACEMENT, "Enregistrer le client");
  walk.press(AutoEditFEQ::NEXTBUTTON);
  walk.press(AutoEditFEQ::CANCELBUTTON);
  w.selectRow(B::LIST, 2);
  w.press(B::DICTIONARYBUTTON);
  EXPECT_EQ(listed(w, B::LIST, 2),
            (std::vector<std::string>{"", "Client", "Nom", "D'accord", "Enregistrer le client", "Sauve"}));
  EXPECT_EQ(dumpLangFile(langFile)[0], "Cancel=/:Text");  // nothing written yet
  EXPECT_TRUE(w.enabled(B::APPLYBUTTON));

  // Synchronised with the dictionary: Cancel filled, the new words added,
  // Name: and Saved in conflict; Saved goes to the language file.
  w.press(B::AUTODICTBUTTON);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("fra Dictionary Sync"));
  d.answer(rt::button::OK);
  auto diff = d.window("Syncronize Differences Between Dictionary and Translation Files");
  EXPECT_EQ(listed(diff, zlta013::FEQ::LIST1, 0), (std::vector<std::string>{"Name:", "Saved"}));
  diff.selectRow(zlta013::FEQ::LIST1, 2);
  diff.press(zlta013::FEQ::ADDRIGHT);
  diff.press(zlta013::FEQ::OKBUTTON);
  d.answer(rt::button::OK);
  EXPECT_EQ(
      dumpDictionary(dictFile),
      (std::vector<std::string>{"fra/Cancel=Annuler@" + today, "fra/Customer=Client@" + today, "fra/Name:=Nom@" + today,
                                "fra/OK=D'accord@" + today, "fra/Save the customer=Enregistrer le client@" + today,
                                "fra/Saved=Enregistre@" + today}));

  // Saved, then read again.
  w.press(B::APPLYBUTTON);
  const std::vector<std::string> saved{"Cancel=Annuler/:Text",
                                       "Customer=Client/:WinTitle",
                                       "Name:=Nom/:Text",
                                       "OK=D'accord/:Text",
                                       "Save the customer=Enregistrer le client/:ToolTip",
                                       "Saved=Enregistre/:String"};
  EXPECT_EQ(dumpLangFile(langFile), saved);
  EXPECT_EQ(G().CHANGED, 0);
  w.press(B::CANCELBUTTON);
  frame.press(F::ABANDONLANGFILE);
  EXPECT_EQ(G().LOADED, 0);
  frame.press(F::OPENLANGFILE);
  d.chooseFile(langFile);
  auto again = d.window(kLangBrowse);
  EXPECT_EQ(listed(again, B::LIST, 2),
            (std::vector<std::string>{"Annuler", "Client", "Nom", "D'accord", "Enregistrer le client", "Enregistre"}));
  again.press(B::CANCELBUTTON);

  // Both prints.
  frame.press(F::PRINTLANGFILE);
  const std::string langPrint = readText(s.file("Language File Print.txt"));
  EXPECT_NE(langPrint.find("Entries:"), std::string::npos) << langPrint;
  EXPECT_NE(langPrint.find("Save the customer  Enregistrer le client  ToolTip"), std::string::npos) << langPrint;
  frame.press(F::PRINTDICTFILE);
  const std::string dictPrint = readText(s.file("Dictionary Print.txt"));
  EXPECT_NE(dictPrint.find("Language Dictionary Print"), std::string::npos) << dictPrint;
  EXPECT_NE(dictPrint.find("OK  D'accord"), std::string::npos) << dictPrint;

  // The dictionary edited once more.
  frame.press(F::EDITDICT);
  auto words = d.window(kDictBrowse);
  EXPECT_EQ(words.rows(DB::BROWSE_1), 6);
  words.selectRow(DB::BROWSE_1, 3);
  words.press(DB::CHANGE_2);
  auto change = d.window("Record will be CHANGED");
  change.type(DF::DCT_REPLACEMENT, "Nom du client");
  change.press(DF::OK);
  words.press(DB::CLOSE);
  EXPECT_EQ(dumpDictionary(dictFile)[2], "fra/Name:=Nom du client@" + today);

  // Nothing unsaved: the program ends without a question.
  frame.close();
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(dumpLangFile(langFile), saved);
}

TEST_F(Session, BadInputLosesNothing) {
  importSource();
  const std::string langFile = s.file("app.tps"), dictFile = s.file("words.ldf");
  rt::TestDriver d;
  auto frame = start(d);

  // A language file that is not there.
  frame.press(F::OPENLANGFILE);
  d.chooseFile(s.file("missing.tps"));
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("Language File Open Error"));
  d.answer(rt::button::OK);
  EXPECT_EQ(G().LOADED, 0);

  // A dictionary made under the password in force opens; one read under
  // another password is refused with a message saying so, and left as it was.
  frame.press(F::NEWDICT);
  d.chooseFile(dictFile);
  ASSERT_EQ(G().DICTASSIGNED, 1);
  frame.press(F::EDITDICT);
  {
    auto browse = d.window(kEnuDictBrowse);
    addWord(d, browse, "OK", "D'accord");
    browse.press(DB::CLOSE);
  }
  const std::vector<std::string> words = dumpDictionary(dictFile);
  ASSERT_EQ(words.size(), 1u);
  const std::string bytes = readText(dictFile);
  rt::putIni(rt::kDictionarySection, rt::kDictionaryPasswordKey, "another one", rt::kSettingsFile);
  frame.press(F::ASSIGNDICT);
  d.chooseFile(dictFile);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("Dictionary Open Error"));
  EXPECT_NE(d.box().text.find("dictionary password"), std::string::npos) << d.box().text;
  d.answer(rt::button::OK);
  EXPECT_EQ(G().DICTASSIGNED, 0);
  EXPECT_EQ(readText(dictFile), bytes);
  rt::putIni(rt::kDictionarySection, rt::kDictionaryPasswordKey, "", rt::kSettingsFile);
  EXPECT_EQ(dumpDictionary(dictFile), words);

  // A dictionary held by another opener that denies writing: the browse
  // says so and does not open.
  frame.press(F::ASSIGNDICT);
  d.chooseFile(dictFile);
  ASSERT_EQ(G().DICTASSIGNED, 1);
  {
    rt::File other(zl::dictFileDecl());
    other.setName(rt::FileName(dictFile));
    std::string owner = rt::dictionaryPassword();
    other.setOwner(&owner);
    ASSERT_TRUE(other.open(rt::ReadWrite | rt::DenyWrite));
    frame.press(F::EDITDICT);
    ASSERT_TRUE(d.boxOpen());
    d.answer(rt::button::OK);
    EXPECT_FALSE(d.hasWindow(kEnuDictBrowse));
    EXPECT_EQ(G().EDITDICTOPEN, 0);
    other.close();
  }
  EXPECT_EQ(dumpDictionary(dictFile), words);

  // A save that cannot be made: the file stays whole and the changes marked;
  // closing then asks, and No leaves the file as it was.
  frame.press(F::OPENLANGFILE);
  d.chooseFile(langFile);
  auto w = d.window(kLangBrowse);
  editInPlace(w, 1, "Annuler");
  {
    // The disk is full: nothing more than a kilobyte can be written.
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit full = was;
    full.rlim_cur = 1024;
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    w.press(B::APPLYBUTTON);
    const bool told = d.boxOpen();
    if (told) d.answer(rt::button::OK);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_TRUE(told);
  }
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_TRUE(w.enabled(B::APPLYBUTTON));
  EXPECT_EQ(dumpLangFile(langFile)[0], "Cancel=/:Text");
  w.press(B::CANCELBUTTON);
  frame.close();
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Save Changes to Language File?");
  d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(dumpLangFile(langFile).size(), 6u);
  EXPECT_EQ(dumpLangFile(langFile)[0], "Cancel=/:Text");
}

// The frame's dictionary commands when the user cancels or the file system
// refuses: Cancel in Open Dictionary only closes the file (the dictionary
// stays assigned and can be edited, printed and looked up in); a dictionary
// that cannot be created is said; creating over an existing dictionary asks,
// and Yes empties it.
TEST_F(Session, DictionaryCommandsCancelledOrRefused) {
  const std::string dictFile = s.file("words.ldf");
  rt::TestDriver d;
  auto frame = start(d);
  frame.press(F::NEWDICT);
  d.chooseFile(dictFile);
  ASSERT_EQ(G().DICTASSIGNED, 1);
  frame.press(F::SETLANGUAGECODE);
  auto code = d.window("Set Language Code");
  code.type(zlta012::FEQ::G_SLANGUAGE, "fra");
  code.press(zlta012::FEQ::OKBUTTON);
  frame.press(F::EDITDICT);
  {
    auto words = d.window(kDictBrowse);
    addWord(d, words, "Cancel", "Annuler");
    words.press(DB::CLOSE);
  }
  const std::vector<std::string> words = dumpDictionary(dictFile);
  ASSERT_EQ(words.size(), 1u);

  // Open Dictionary, cancelled.
  frame.press(F::ASSIGNDICT);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().title, "Select Dictionary File");
  d.cancel();
  EXPECT_EQ(G().DICTASSIGNED, 1);
  EXPECT_EQ(frame.get(0, rt::prop::StatusText, 3), "WORDS.LDF");
  for (int feq : {F::EDITDICT, F::PRINTDICTFILE, F::EDITDICTFILEBTN, F::PRINTDICTFILEBTN})
    EXPECT_TRUE(frame.enabled(feq)) << feq;
  frame.press(F::EDITDICT);
  {
    auto browse = d.window(kDictBrowse);
    EXPECT_EQ(browse.rows(DB::BROWSE_1), 1);
    browse.press(DB::CLOSE);
  }

  // A dictionary that cannot be created: said with the error code; the
  // dictionary kept in the settings stays the one named there.
  frame.press(F::NEWDICT);
  d.chooseFile(s.file("no such folder/new.ldf"));
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text.rfind("Error creating Dictionary file: ", 0), 0u) << d.box().text;
  d.answer(rt::button::OK);
  EXPECT_FALSE(std::filesystem::exists(s.file("no such folder")));
  EXPECT_EQ(rt::getIni("Setup", "Dict File", "", kIniFile), dictFile);
  EXPECT_EQ(dumpDictionary(dictFile), words);

  // Creating over the existing dictionary: Yes empties it. The file dialog
  // asks nothing about the file (the question is asked once, by zlta).
  frame.press(F::NEWDICT);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_NE(d.box().flags & rt::filedlg::NoError, 0);
  d.chooseFile(dictFile);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().lines().at(1), "Replace it with an empty dictionary?");
  d.answer(rt::button::Yes);
  EXPECT_EQ(G().DICTASSIGNED, 1);
  EXPECT_EQ(dumpDictionary(dictFile), std::vector<std::string>{});
  frame.close();
  EXPECT_TRUE(d.finished());
}

// The last language file at start: "ALWAYS" loads it into the browse without
// a question; "ASK" answered No leaves it closed.
TEST_F(Session, TheLastFileAtStartAlwaysOrAskedAndDeclined) {
  importSource();
  const std::string langFile = s.file("app.tps");
  rt::putIni("Setup", "LastFile", langFile, kIniFile);
  rt::putIni("Setup", "LastType", "2", kIniFile);
  {
    rt::putIni("Setup", "Load Last Translation", "always", kIniFile);
    rt::TestDriver d;
    auto frame = start(d);
    EXPECT_FALSE(d.boxOpen());
    auto w = d.window(kLangBrowse);
    EXPECT_EQ(w.rows(B::LIST), 6);
    EXPECT_EQ(G().LOADED, 1);
    EXPECT_EQ(frame.get(0, rt::prop::StatusText, 2), "APP.TPS");
    w.press(B::CANCELBUTTON);
    frame.close();
    EXPECT_TRUE(d.finished());
  }
  // A new run of the program: nothing loaded.
  G().LOADED = 0;
  FreeLangFileQueue();
  UnbindLangFile();
  {
    rt::putIni("Setup", "Load Last Translation", "ASK", kIniFile);
    rt::TestDriver d;
    d.start([] { RunZlta(); });
    d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Would you like to load the last file you were editing?||Last File: " + langFile);
    d.answer(rt::button::No);
    auto frame = d.window(kFrame);
    EXPECT_FALSE(d.hasWindow(kLangBrowse));
    EXPECT_EQ(G().LOADED, 0);
    EXPECT_TRUE(frame.enabled(F::OPENLANGFILE));
    EXPECT_FALSE(frame.enabled(F::EDITLANGFILE));
    frame.close();
    EXPECT_TRUE(d.finished());
  }
}

// Dictionary Lookup of an entry the dictionary does not know, and the
// synchronisation's other roads: Cancel on its question, the browse filtered
// (only the entries shown take part), no conflicts (no window), and Cancel
// on the "records will be updated" box (nothing written).
TEST_F(Session, LookupAndSynchronisationRoads) {
  importSource();
  const std::string langFile = s.file("app.tps"), dictFile = s.file("words.ldf");
  rt::TestDriver d;
  auto frame = start(d);
  frame.press(F::NEWDICT);
  d.chooseFile(dictFile);
  frame.press(F::SETLANGUAGECODE);
  auto code = d.window("Set Language Code");
  code.type(zlta012::FEQ::G_SLANGUAGE, "fra");
  code.press(zlta012::FEQ::OKBUTTON);
  frame.press(F::EDITDICT);
  {
    auto words = d.window(kDictBrowse);
    addWord(d, words, "Cancel", "Annuler");
    addWord(d, words, "Saved", "Enregistre");
    words.press(DB::CLOSE);
  }
  const std::string today = std::to_string(rt::today());
  const std::vector<std::string> twoWords{"fra/Cancel=Annuler@" + today, "fra/Saved=Enregistre@" + today};
  ASSERT_EQ(dumpDictionary(dictFile), twoWords);
  frame.press(F::OPENLANGFILE);
  d.chooseFile(langFile);
  auto w = d.window(kLangBrowse);

  // Lookup: "Customer" is not in the dictionary.
  w.selectRow(B::LIST, 2);
  w.press(B::DICTIONARYBUTTON);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Entry not found in dictionary");
  EXPECT_EQ(d.box().caption, rt::Opt("Not Found!"));
  d.answer(rt::button::OK);
  EXPECT_EQ(listed(w, B::LIST, 2), (std::vector<std::string>{"", "", "", "", "", ""}));
  EXPECT_EQ(G().CHANGED, 0);

  // Cancel on the first question: nothing read or written.
  w.press(B::AUTODICTBUTTON);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("fra Dictionary Sync"));
  d.answer(rt::button::Cancel);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(listed(w, B::LIST, 2), (std::vector<std::string>{"", "", "", "", "", ""}));
  EXPECT_EQ(dumpDictionary(dictFile), twoWords);
  EXPECT_EQ(G().CHANGED, 0);

  // Filtered to "save": only those two entries take part. Saved is filled
  // from the dictionary, Save the customer goes into it; no conflict, so no
  // window. Cancel, outside the filter, stays blank.
  editInPlace(w, 5, "Enregistrer le client");
  w.press(B::FILTERBTN);
  d.window("Filter").type(2, "save");
  d.window("Filter").press("OK");
  ASSERT_EQ(listed(w, B::LIST, 0), (std::vector<std::string>{"Save the customer", "Saved"}));
  w.press(B::AUTODICTBUTTON);
  d.answer(rt::button::OK);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_FALSE(d.hasWindow("Syncronize Differences Between Dictionary and Translation Files"));
  EXPECT_EQ(listed(w, B::LIST, 2), (std::vector<std::string>{"Enregistrer le client", "Enregistre"}));
  EXPECT_EQ(dumpDictionary(dictFile), (std::vector<std::string>{"fra/Cancel=Annuler@" + today,
                                                                "fra/Save the customer=Enregistrer le client@" + today,
                                                                "fra/Saved=Enregistre@" + today}));
  w.press(B::FILTERBTN);  // off
  EXPECT_EQ(listed(w, B::LIST, 2), (std::vector<std::string>{"", "", "", "", "Enregistrer le client", "Enregistre"}));

  // A conflict, and Cancel on the box that counts the updates: nothing moves.
  editInPlace(w, 6, "Sauve");
  const std::vector<std::string> threeWords = dumpDictionary(dictFile);
  w.press(B::AUTODICTBUTTON);
  d.answer(rt::button::OK);
  auto diff = d.window("Syncronize Differences Between Dictionary and Translation Files");
  EXPECT_EQ(listed(diff, zlta013::FEQ::LIST1, 0), (std::vector<std::string>{"Saved"}));
  diff.press(zlta013::FEQ::OKBUTTON);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().lines().at(0), "1 Dictionary File Records will be updated with new translations.");
  d.answer(rt::button::Cancel);
  EXPECT_FALSE(d.hasWindow("Syncronize Differences Between Dictionary and Translation Files"));
  EXPECT_EQ(dumpDictionary(dictFile), threeWords);
  EXPECT_EQ(listed(w, B::LIST, 2)[5], "Sauve");
  // The same sync fills Cancel now that no filter hides it.
  EXPECT_EQ(listed(w, B::LIST, 2)[0], "Annuler");

  w.press(B::APPLYBUTTON);
  EXPECT_EQ(dumpLangFile(langFile),
            (std::vector<std::string>{"Cancel=Annuler/:Text", "Customer=/:WinTitle", "Name:=/:Text", "OK=/:Text",
                                      "Save the customer=Enregistrer le client/:ToolTip", "Saved=Sauve/:String"}));
  w.press(B::CANCELBUTTON);
  frame.close();
  EXPECT_TRUE(d.finished());
}

// A date reads the same in the dictionary browse and in the dictionary's
// print, and the browse's text filter finds it as it is shown.
TEST_F(Session, TheDateAddedReadsTheSameOnScreenAndInPrint) {
  {
    rt::File dict(zl::dictFileDecl());
    std::string owner = rt::dictionaryPassword();
    dict.setName(rt::FileName(s.file("words.ldf")));
    dict.setOwner(&owner);
    ASSERT_TRUE(dict.create());
    ASSERT_TRUE(dict.open(0x42));
    const std::pair<const char*, long> rows[] = {{"Open", rt::date(5, 1, 2026)}, {"Save", rt::date(12, 14, 2026)}};
    for (const auto& [lookup, added] : rows) {
      dict.clear();
      dict.setText("LANGUAGE", "enu");
      dict.setText("LOOKUP", lookup);
      dict.setText("REPLACEMENT", std::string(lookup) + "!");
      dict.setNumber("ADDED", static_cast<double>(added));
      ASSERT_TRUE(dict.add());
    }
    dict.close();
  }
  rt::putIni("Setup", "Dict File", s.file("words.ldf"), kIniFile);
  rt::TestDriver d;
  auto frame = start(d);
  frame.press(F::EDITDICT);
  auto browse = d.window(kEnuDictBrowse);
  const std::vector<std::string> shown = listed(browse, DB::BROWSE_1, 4);
  ASSERT_EQ(shown.size(), 2u);
  // The locale's date picture, the same for the list and the print.
  EXPECT_EQ(shown, (std::vector<std::string>{"5/01/2026", "12/14/2026"}));
  browse.press(DB::FILTERBTN);
  d.window("Filter").type(2, shown[1]);
  d.window("Filter").press("OK");
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(listed(browse, DB::BROWSE_1, 0), std::vector<std::string>{"Save"});
  browse.press(DB::CLOSE);
  frame.press(F::PRINTDICTFILE);
  const std::string print = readText(s.file("Dictionary Print.txt"));
  EXPECT_NE(print.find("Open  Open!  " + shown[0]), std::string::npos) << print;
  EXPECT_NE(print.find("Save  Save!  " + shown[1]), std::string::npos) << print;
  frame.close();
  EXPECT_TRUE(d.finished());
}

}  // namespace
}  // namespace zlta
