// What a person types reaches the record. Letters beyond ASCII typed on the
// keyboard (é, ß, ü, €: each a key with the letter as its text) into the
// programs' fields, after a click into them, are saved in the ANSI code page
// (Windows-1252) byte for byte. A character that page cannot hold (a CJK
// character typed, or a word an input method commits) is not taken: the field
// keeps what it held, the program beeps and says so at the field (in zlta),
// and no '?' reaches the record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "library/dictionary_file.h"
#include "platform/core/codepage.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/qt/driverinput.h"
#include "platform/ui/driver.h"
#include "resources/zlev001_dictform.h"
#include "resources/zlev002_dictbrowse.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlta014_langbrowse.h"
#include "resources/zlta016_entryform.h"
#include "strman/data/files.h"
#include "tests/support/person.h"
#include "tests/windows/programs.h"
#include "tools/zlfile/zlfile.h"

namespace zlwin {
namespace {

namespace LB = zlta014::FEQ;
namespace EF = zlta016::FEQ;
namespace PB = zlsmbres::PROB;
namespace UP = zlsmbres::UPDATEPROJECT;
namespace BL = zlsmbres::BROWSELABELS;
namespace UL = zlsmbres::UPDATELABELS;
namespace DB = zlevres::BROWSEDICTIONARY;
namespace DF = zlevres::UPDATEDICTFILE;

// One step of a person's typing: keys pressed, or a word an input method commits.
struct Keys {
  enum { Type, Compose } how;
  const char* text;  // UTF-8
};

// The steps typed where the keyboard is; the beeps they cost.
std::size_t typeAll(rt::TestDriver& d, zltest::Person& p, const std::vector<Keys>& steps) {
  const std::size_t before = d.headless().beeps().size();
  for (const Keys& k : steps) {
    if (k.how == Keys::Type)
      p.type(k.text);
    else
      p.compose(k.text);
  }
  return d.headless().beeps().size() - before;
}

// What the screen says of typing it refused: the tip shown at the field and
// the status bars' messages ("" when it says nothing).
// What the status bars say now.
std::string statusSaid(rt::TestDriver& d) {
  std::string said;
  rt::qt::onScreen(d, [&] {
    for (QWidget* t : QApplication::topLevelWidgets())
      for (QStatusBar* bar : t->findChildren<QStatusBar*>())
        if (!bar->currentMessage().isEmpty()) said += " | " + bar->currentMessage().toStdString();
  });
  return said;
}

std::string refusalSaid(rt::TestDriver& d) {
  std::string said;
  rt::qt::onScreen(d, [&] {
    if (QToolTip::isVisible()) said += QToolTip::text().toStdString();
    for (QWidget* t : QApplication::topLevelWidgets())
      for (QStatusBar* bar : t->findChildren<QStatusBar*>())
        if (!bar->currentMessage().isEmpty()) said += " | " + bar->currentMessage().toStdString();
  });
  return said;
}

// A file's texts by their key field, read with the runtime's own file code:
// the bytes the record holds.
std::map<std::string, std::string> textsIn(const rt::FileDecl& decl, const std::string& path, const std::string& key,
                                           const std::string& value, const std::string& owner = "") {
  std::map<std::string, std::string> out;
  rt::File f(decl);
  f.setName(rt::FileName(path));
  if (!owner.empty()) f.setOwner([owner] { return owner; });
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return {{"<cannot open " + path + ">", rt::errorText()}};
  f.set();
  while (f.next()) out[rt::clip(f.text(key))] = rt::clip(f.text(value));
  f.close();
  return out;
}

// The same read by zlfile's dump (in UTF-8): its rows' `value` column by their `key` column.
std::map<std::string, std::string> dumpedBy(const std::string& path, const std::string& key, const std::string& value) {
  std::ostringstream out, err;
  const int status = zlfile::run({"dump", path}, out, err);
  if (status != 0) return {{"<zlfile " + std::to_string(status) + ">", err.str()}};
  std::istringstream in(out.str());
  std::string line;
  std::vector<std::string> header;
  std::map<std::string, std::string> rows;
  auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (true) {
      const std::size_t tab = l.find('\t', at);
      cells.push_back(l.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) return cells;
      at = tab + 1;
    }
  };
  std::getline(in, line);
  header = split(line);
  std::size_t k = header.size(), v = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == key) k = i;
    if (header[i] == value) v = i;
  }
  if (k == header.size() || v == header.size()) return {{"<no columns " + key + ", " + value + ">", line}};
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = split(line);
    if (cells.size() == header.size()) rows[cells[k]] = cells[v];
  }
  return rows;
}

// The UTF-8 texts of a map in the code page, as the record holds them.
std::map<std::string, std::string> inCodePage(const std::map<std::string, std::string>& utf8) {
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : utf8) out[rt::fromUtf8(k)] = rt::fromUtf8(v);
  return out;
}

// zlta's language-file browse: translations typed in the change form after a
// click at the end of its Replacement entry, and in place in the list after
// a double click on the translation; Apply, and the file holds each one in
// the code page, entry for entry.
TEST(Typing, ZltaTranslationsTypedWithAccentsAreSavedInTheCodePage) {
  ZltaOnScreen zlta;
  ASSERT_TRUE(zlta.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlta.start(d);
  d.window(ZltaOnScreen::kFrame);
  auto w = zlta.openLanguageBrowse(d, p);
  // Cancel, Customer, Name:, OK, Save the customer, Saved.
  ASSERT_EQ(w.rows(LB::LIST), 6);
  const struct Case {
    int row;
    bool inPlace;  // else in the change form
    std::vector<Keys> keys;
    const char* shows;  // UTF-8
    std::size_t beeps;
    const char* refused;  // the text refused last, as the frame's status bar names it
  } cases[] = {
      {1, true, {{Keys::Type, "Abbrechen ß"}}, "Abbrechen ß", 0, ""},
      {2, false, {{Keys::Type, "Kundenübersicht für Größe é"}}, "Kundenübersicht für Größe é", 0, ""},
      {4, true, {{Keys::Type, "Bestätigt"}, {Keys::Compose, "確認"}}, "Bestätigt", 1, "確認"},
      {6,
       false,
       {{Keys::Type, "Gespeichert"}, {Keys::Type, "中"}, {Keys::Compose, "日本"}, {Keys::Type, " 5 €"}},
       "Gespeichert 5 €",
       2,
       "日本"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    if (c.inPlace) {
      p.clickCell(w, LB::LIST, c.row, zlta014::kReplacementColumn, true);
      ASSERT_EQ(p.focus(w), LB::EDITINPLACESTRING);
      EXPECT_EQ(typeAll(d, p, c.keys), c.beeps);
      if (c.beeps) {
        const std::string said = refusalSaid(d);
        EXPECT_NE(said.find("cannot be typed here"), std::string::npos) << said;
        const std::string bar = statusSaid(d);
        EXPECT_NE(bar.find(std::string("\"") + c.refused + "\" cannot be typed here"), std::string::npos) << bar;
      }
      EXPECT_EQ(p.entryText(w, LB::EDITINPLACESTRING), c.shows);
      p.key(Qt::Key_Return);
      EXPECT_EQ(p.focus(w), LB::LIST) << "the edit in place ended by Enter: the list keeps the keyboard";
    } else {
      p.clickCell(w, LB::LIST, c.row, 1);
      p.click(w, LB::CHANGEBUTTON);
      auto form = d.window("Update Translation Item");
      p.clickEnd(form, EF::REPLACEMENT);
      EXPECT_EQ(typeAll(d, p, c.keys), c.beeps);
      if (c.beeps) {
        const std::string said = refusalSaid(d);
        EXPECT_NE(said.find("cannot be typed here"), std::string::npos) << said;
        // The form has no status bar: the frame's names this refusal, not
        // the one made earlier in the browse.
        const std::string bar = statusSaid(d);
        EXPECT_NE(bar.find(std::string("\"") + c.refused + "\" cannot be typed here"), std::string::npos) << bar;
      }
      EXPECT_EQ(p.entryText(form, EF::REPLACEMENT), c.shows);
      p.click(form, EF::OKBUTTON);
      ASSERT_FALSE(d.hasWindow("Update Translation Item")) << "the form stayed open";
    }
  }
  p.click(w, LB::APPLYBUTTON);
  EXPECT_FALSE(d.boxOpen()) << d.box().text;
  const std::map<std::string, std::string> saved = {{"Cancel", "Abbrechen ß"},
                                                    {"Customer", "Kundenübersicht für Größe é"},
                                                    {"Name:", ""},
                                                    {"OK", "Bestätigt"},
                                                    {"Save the customer", ""},
                                                    {"Saved", "Gespeichert 5 €"}};
  EXPECT_EQ(textsIn(zl::langFileDecl(), zlta.langFile(), "LOOKUP", "REPLACEMENT"), inCodePage(saved));
  EXPECT_EQ(textsIn(zl::langFileDecl(), zlta.langFile(), "LOOKUP", "REPLACEMENT")["Saved"], "Gespeichert 5 \x80");
  EXPECT_EQ(dumpedBy(zlta.langFile(), "LOOKUP", "REPLACEMENT"), saved);
  w.close();
  while (d.boxOpen()) d.answer(rt::button::No);
}

// zlsm's Dictionary > Labels: a label typed with accents after a click into
// the empty Label field; a CJK character typed and a word committed there
// are not taken. Projects > Browse Projects, Change: the project's name and
// its language file's name typed with accents, and a text copied elsewhere
// pasted into the name (not taken where it holds a CJK character), and a
// word an input method commits there (cut to the room the name has). Each
// saved in the code page.
TEST(Typing, ZlsmLabelsAndProjectsTypedWithAccentsAreSavedInTheCodePage) {
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto labels = zlsm.startAtTheLabels(d, p);
  p.click(labels, BL::INSERT_2);
  {
    auto form = d.window(zlsmbres::kUpdateLabels);
    p.clickEnd(form, UL::LAB_LABEL);
    EXPECT_EQ(
        typeAll(d, p, {{Keys::Type, "Étiquette "}, {Keys::Type, "标"}, {Keys::Compose, "标签"}, {Keys::Type, "ß"}}),
        2u);
    EXPECT_EQ(p.entryText(form, UL::LAB_LABEL), "Étiquette ß");
    // The label's field holds 80 bytes: of a longer word committed, the
    // text field takes what has room.
    EXPECT_EQ(typeAll(d, p, {{Keys::Compose, std::string(100, 'x').c_str()}}), 0u);
    EXPECT_EQ(p.entryText(form, UL::LAB_LABEL), "Étiquette ß" + std::string(69, 'x'));
    p.click(form, UL::OK);
  }
  EXPECT_EQ(textsIn(zl::labelsDecl(), zlsm.scratch.file("data/LABELS.tps"), "LABEL", "LABEL").size(), 1u);
  EXPECT_EQ(textsIn(zl::labelsDecl(), zlsm.scratch.file("data/LABELS.tps"), "LABEL", "LABEL").begin()->first,
            "\xC9tiquette \xDF" + std::string(69, 'x'));
  labels.close();

  p.key(Qt::Key_P, Qt::AltModifier);  // Projects
  p.key(Qt::Key_B);                   // Browse Projects...
  auto projects = d.window("Browse Projects");
  p.clickCell(projects, PB::LIST, 1, 1);
  p.click(projects, PB::CHANGE);
  {
    auto form = d.window("Changing a Projects Record");
    p.clickEnd(form, UP::PROJECT);
    EXPECT_EQ(typeAll(d, p, {{Keys::Type, " Größe"}, {Keys::Type, "中"}}), 1u);
    EXPECT_EQ(p.entryText(form, UP::PROJECT), "Demo Größe");
    // Text copied elsewhere and pasted: taken where the code page holds it all.
    for (const char* copied : {" 中文", " ü"}) {
      p.gui([&] { QGuiApplication::clipboard()->setText(QString::fromUtf8(copied)); });
      const std::size_t beeps = d.headless().beeps().size();
      p.key(Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(d.headless().beeps().size() - beeps, std::string(copied) == " ü" ? 0u : 1u) << copied;
    }
    EXPECT_EQ(p.entryText(form, UP::PROJECT), "Demo Größe ü");
    // A word an input method commits: as much of it as the name's 20
    // places (its record's) have room for; in a full field, nothing.
    EXPECT_EQ(typeAll(d, p, {{Keys::Compose, " Projekt für alle"}}), 0u);
    EXPECT_EQ(p.entryText(form, UP::PROJECT), "Demo Größe ü Projekt");
    EXPECT_EQ(typeAll(d, p, {{Keys::Compose, "x"}}), 1u);
    EXPECT_EQ(p.entryText(form, UP::PROJECT), "Demo Größe ü Projekt");
    // The language file's name: "demo.ltf" taken back, "démo ü.ltf" in its place.
    p.clickEnd(form, UP::RESOURCEFILENAME);
    p.key(Qt::Key_Backspace, Qt::NoModifier, 8);
    EXPECT_EQ(typeAll(d, p, {{Keys::Type, "démo ü.ltf"}}), 0u);
    EXPECT_EQ(p.entryText(form, UP::RESOURCEFILENAME), rt::toUtf8(zlsm.scratch.file("lang/")) + "démo ü.ltf");
    p.click(form, UP::OK);
    ASSERT_FALSE(d.hasWindow("Changing a Projects Record")) << "the form stayed open";
  }
  projects.close();
  EXPECT_EQ(textsIn(zl::projectsDecl(), zlsm.scratch.file("data/PROJECTS.tps"), "PROJECT", "RESOURCEFILENAME"),
            inCodePage({{"Demo Größe ü Projekt", rt::toUtf8(zlsm.scratch.file("lang/")) + "démo ü.ltf"}}));
}

// Under another code page (Windows-1251, Cyrillic) the same form takes the
// letters that page holds and refuses the ones it lacks, é among them.
TEST(Typing, UnderCyrillicTheLabelTakesCyrillicAndRefusesWhatThePageLacks) {
  const int was = rt::ansiCodePage();
  rt::setAnsiCodePage(1251);
  const struct Restore {
    int cp;
    ~Restore() { rt::setAnsiCodePage(cp); }
  } restore{was};
  ZlsmOnScreen zlsm;
  ASSERT_TRUE(zlsm.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  auto labels = zlsm.startAtTheLabels(d, p);
  p.click(labels, BL::INSERT_2);
  {
    auto form = d.window(zlsmbres::kUpdateLabels);
    p.clickEnd(form, UL::LAB_LABEL);
    EXPECT_EQ(typeAll(d, p, {{Keys::Type, "Метка "}, {Keys::Type, "é"}, {Keys::Type, "Ж"}}), 1u);
    EXPECT_EQ(p.entryText(form, UL::LAB_LABEL), "Метка Ж");
    p.click(form, UL::OK);
  }
  const auto saved = textsIn(zl::labelsDecl(), zlsm.scratch.file("data/LABELS.tps"), "LABEL", "LABEL");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.begin()->first, "\xCC\xE5\xF2\xEA\xE0 \xC6");  // in Windows-1251
  labels.close();
}

// zlev's Dictionary > Edit Dictionary File, Insert: a translation typed with
// accents into the form after a click into each field, saved in the
// dictionary in the code page; a CJK character typed there is not taken.
TEST(Typing, ZlevADictionaryRecordTypedWithAccentsIsSavedInTheCodePage) {
  ZlevOnScreen zlev;
  ASSERT_TRUE(zlev.ok);
  rt::TestDriver d;
  zltest::Person p(d);
  if (!p.ready()) GTEST_SKIP() << p.why();
  zlev.start(d);
  d.window(ZlevOnScreen::kFrame);
  p.key(Qt::Key_D, Qt::AltModifier);  // Dictionary > Open Dictionary File
  d.replyNextFileDialog(zlev.dictionary());
  p.key(Qt::Key_O);
  ASSERT_FALSE(d.boxOpen()) << d.box().text;
  p.key(Qt::Key_D, Qt::AltModifier);  // Dictionary > Edit Dictionary File
  p.key(Qt::Key_E);
  auto browse = d.window("Browse the DictFile File");
  const auto before = d.windowTitles();
  p.click(browse, DB::INSERT_3);
  std::string title;
  for (const std::string& t : d.windowTitles())
    if (std::find(before.begin(), before.end(), t) == before.end()) title = t;
  ASSERT_FALSE(title.empty()) << "Insert opened no form";
  auto form = d.window(title);
  const struct {
    int feq;
    std::vector<Keys> keys;
    const char* shows;
    std::size_t beeps;
  } fields[] = {
      {DF::DCT_LANGUAGE, {{Keys::Type, "fra"}}, "fra", 0},
      {DF::DCT_LOOKUP, {{Keys::Type, "&Größe"}}, "&Größe", 0},
      {DF::DCT_REPLACEMENT, {{Keys::Type, "&Taille "}, {Keys::Type, "中"}, {Keys::Type, "née"}}, "&Taille née", 1},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.shows);
    p.clickEnd(form, f.feq);
    EXPECT_EQ(typeAll(d, p, f.keys), f.beeps);
    EXPECT_EQ(p.entryText(form, f.feq), f.shows);
  }
  p.click(form, DF::OK);
  ASSERT_FALSE(d.hasWindow(title)) << "the form stayed open";
  browse.close();
  auto saved = textsIn(zl::dictFileDecl(), zlev.dictionary(), "LOOKUP", "REPLACEMENT", rt::dictionaryPassword());
  EXPECT_EQ(saved, inCodePage({{"&Open", "&Öffnen"}, {"&Größe", "&Taille née"}}));
  EXPECT_EQ(saved[rt::fromUtf8("&Größe")], std::string("&Taille n") + '\xE9' + "e");  // é is E9h
}

}  // namespace
}  // namespace zlwin
