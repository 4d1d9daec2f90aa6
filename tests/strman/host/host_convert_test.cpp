// `zlsm convert` run as a user runs it: the nine conversions from files of
// every kind, merges with and without duplicate removal, the dictionary
// translation of a group file, bad input (nothing created, non-zero exit),
// and an interrupted job leaving its target as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "library/dictionary_file.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "strman/data/files.h"
#include "strman/host/staging.h"
#include "tests/strman/records.h"
#include "tests/support/child.h"
#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace {

using Result = zltest::CommandResult;

Result zlsm(const std::string& args) { return zltest::runCommand(zltest::shellQuote(ZLSM_BIN) + " " + args + " 2>&1"); }

using Typ = zlsmtest::LangRow;
using Str = std::map<std::string, std::string>;

class ZlsmConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTyp(
        "app.tlf",
        {{"File", "F", "Datei", "D", "Menu"}, {"Close", " ", "", " ", "Text"}, {"@n10.2", " ", "", " ", "Picture"}});
    makeStr("app.str", {{"Open", "Ouvrir"}, {"Save", ""}});
    write(
        "app.trn",
        "G GROUP\nItems USHORT(2)\n  PSTRING('Open')\n  PSTRING('Ouvrir')\n  PSTRING('Quit')\n  PSTRING('')\n  END\n");
  }
  Result run(const std::string& args) { return zlsm("--data " + scratch.file("data") + " convert " + args); }
  std::string path(const std::string& f) const { return scratch.file(f); }
  void write(const std::string& f, const std::string& text) { std::ofstream(path(f), std::ios::binary) << text; }
  std::string read(const std::string& f) const { return zltest::ScratchFolder::read(path(f)); }

  void makeTyp(const std::string& f, const std::vector<Typ>& rows) {
    ASSERT_TRUE(zlsmtest::writeLangFile(path(f), rows));
  }
  void makeStr(const std::string& f, const Str& rows) {
    zlsmtest::Rows r;
    for (const auto& [text, translation] : rows) r.push_back({text, translation});
    ASSERT_TRUE(zlsmtest::writeRecords(zl::stringsDecl(), path(f), {"SOURCE", "REPLACEMENT"}, r));
  }
  // "text=translation/type" per entry.
  std::set<std::string> typ(const std::string& f) {
    std::set<std::string> out;
    rt::File file(zl::langFileDecl());
    file.setName(rt::FileName(path(f)));
    if (!file.open(rt::ReadOnly | rt::DenyNone)) return {"(unreadable)"};
    file.set();
    while (file.next())
      out.insert(rt::clip(file.text("LOOKUP")) + "=" + rt::clip(file.text("REPLACEMENT")) + "/" +
                 rt::clip(file.text("ENTRYTYPE")));
    file.close();
    return out;
  }
  Str str(const std::string& f) {
    Str out;
    rt::File file(zl::stringsDecl());
    file.setName(rt::FileName(path(f)));
    if (!file.open(rt::ReadOnly | rt::DenyNone)) return {{"(unreadable)", ""}};
    file.set();
    while (file.next()) out[rt::clip(file.text("SOURCE"))] = rt::clip(file.text("REPLACEMENT"));
    file.close();
    return out;
  }
  bool exists(const std::string& f) const { return std::filesystem::exists(path(f)); }
  // Nothing but the files a test made and the data folder: no scratch file left.
  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(scratch.path())) out.insert(e.path().filename().string());
    return out;
  }

  zltest::WorkFolder scratch;
};

TEST_F(ZlsmConvert, EveryConversionWritesItsTarget) {
  // typ-to-str: both the plain and the hot-key spelling of File.
  Result r = run("typ-to-str app.tlf out.str");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("typ-to-str: 3 entries read from app.tlf; 4 added to out.str, which now holds 4"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(str("out.str"), (Str{{"File", "Datei"}, {"&File", "&Datei"}, {"Close", ""}, {"@n10.2", ""}}));

  // typ-to-trn: a group, pairs in descending source order.
  r = run("typ-to-trn app.tlf out.trn --group AppTexts");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read("out.trn").substr(0, 26), "AppTexts            GROUP\n");
  EXPECT_NE(read("out.trn").find("USHORT(4)"), std::string::npos);
  EXPECT_LT(read("out.trn").find("PSTRING('File')"), read("out.trn").find("PSTRING('Close')"));

  // str-to-typ: types from the text.
  ASSERT_EQ(run("str-to-typ app.str out.tlf").status, 0);
  EXPECT_EQ(typ("out.tlf"), (std::set<std::string>{"Open=Ouvrir/String", "Save=/String"}));

  // str-to-trn: ascending order; the group name may be left out.
  ASSERT_EQ(run("str-to-trn app.str out2.trn").status, 0);
  EXPECT_EQ(read("out2.trn").substr(0, 26), std::string(19, ' ') + " GROUP\n");
  EXPECT_LT(read("out2.trn").find("PSTRING('Open')"), read("out2.trn").find("PSTRING('Save')"));

  // trn-to-typ and trn-to-str: single texts, or pairs with --pairs.
  ASSERT_EQ(run("trn-to-typ app.trn single.tlf").status, 0);
  EXPECT_EQ(typ("single.tlf"), (std::set<std::string>{"Open=/String", "Ouvrir=/String", "Quit=/String"}));
  ASSERT_EQ(run("trn-to-str app.trn pairs.str --pairs").status, 0);
  EXPECT_EQ(str("pairs.str"), (Str{{"Open", "Ouvrir"}, {"Quit", ""}}));

  // merge-str: the target keeps its own translations.
  makeStr("target.str", {{"Open", "Offen"}});
  r = run("merge-str app.str target.str");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(str("target.str"), (Str{{"Open", "Offen"}, {"Save", ""}}));
  EXPECT_NE(r.out.find("1 added to target.str, which now holds 2"), std::string::npos) << r.out;
  EXPECT_EQ(str("app.str").size(), 2u);  // the source is only read
}

TEST_F(ZlsmConvert, MergeTypRemovesDuplicatesOnlyWhenAsked) {
  makeTyp("target.tlf", {{"File", "F", "Fichier", "F", "Menu"}});
  ASSERT_EQ(run("merge-typ app.tlf target.tlf").status, 0);
  EXPECT_EQ(typ("app.tlf").size(), 3u);
  EXPECT_EQ(typ("target.tlf"), (std::set<std::string>{"File=Fichier/Menu", "Close=/Text", "@n10.2=/Picture"}));

  makeTyp("target.tlf", {{"File", "F", "Fichier", "F", "Menu"}});
  const Result r = run("merge-typ app.tlf target.tlf --remove-duplicates");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("1 removed from app.tlf"), std::string::npos) << r.out;
  // What the target already had goes from the source; the new entries stay.
  EXPECT_EQ(typ("app.tlf"), (std::set<std::string>{"Close=/Text", "@n10.2=/Picture"}));
}

TEST_F(ZlsmConvert, TranslatesAGroupFileThroughADictionary) {
  {
    rt::File d(zl::dictFileDecl());
    d.setName(rt::FileName(path("de.ldf")));
    d.setOwner([] { return rt::dictionaryPassword(); });
    ASSERT_TRUE(d.create());
    ASSERT_TRUE(d.open(rt::ReadWrite | rt::DenyNone));
    d.clear();
    d.setText("LANGUAGE", "deu");
    d.setText("LOOKUP", "Open");
    d.setText("REPLACEMENT", "Öffnen");
    ASSERT_TRUE(d.add());
    d.close();
  }
  const Result r = run("trn-to-trn app.trn de.trn --language DEU --dictionary de.ldf --pairs");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string out = read("de.trn");
  EXPECT_NE(out.find("  PSTRING('Open')\n  PSTRING('Öffnen')\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  PSTRING('') ! *** Replacement not found"), std::string::npos) << out;
  EXPECT_NE(r.out.find("without a translation"), std::string::npos) << r.out;
}

TEST_F(ZlsmConvert, BadInputIsReportedAndCreatesNothing) {
  write("text.txt", "not a data file\n");
  write("empty.trn", "");
  makeTyp("empty.tlf", {});
  makeStr("empty.str", {});
  const std::set<std::string> before = files();
  const struct {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"typ-to-str missing.tlf new.str", 2, "missing.tlf: no such file"},
      {"typ-to-str text.txt new.str", 3, "not a language translation file"},
      {"str-to-typ app.str text.txt", 3, "text.txt: not a language translation file"},
      {"typ-to-strs app.tlf new.str", 1, "unknown conversion typ-to-strs"},
      {"typ-to-str app.tlf", 1, "convert needs CONVERSION SOURCE TARGET"},
      {"typ-to-str app.tlf app.tlf", 1, "the same file"},
      {"typ-to-str app.tlf new.str --group G", 1, "--group is for"},
      {"typ-to-str app.tlf new.str --pairs", 1, "--pairs is for"},
      {"merge-str app.str new.str --remove-duplicates", 1, "--remove-duplicates is for merge-typ"},
      {"trn-to-trn app.trn new.trn --language deu", 1, "needs --language CODE and --dictionary FILE"},
      {"trn-to-trn app.trn new.trn --language deu --dictionary none.ldf", 2, "none.ldf: no such file"},
      {"trn-to-trn app.trn new.trn --language deu --dictionary app.tlf", 3, "not a dictionary"},
      {"typ-to-str app.tlf new.str --bogus", 1, "unknown option --bogus"},
      // Words written into a group file's text may not end it.
      {"typ-to-trn app.tlf new.trn --group 'G\n  PSTRING(1)'", 1, "--group: a NAME without line breaks"},
      {"typ-to-trn app.tlf new.trn --group \"G')\"", 1, "--group: a NAME without"},
      {"typ-to-trn app.tlf new.trn --group 'G!x'", 1, "--group: a NAME without"},
      {"trn-to-trn app.trn new.trn --language \"d)\" --dictionary app.tlf", 1, "--language: a language CODE"},
      {"trn-to-trn app.trn new.trn --language \"$(printf 'd\\nx')\" --dictionary app.tlf", 1,
       "--language: a language CODE"},
      // An empty source is nothing to convert: no target is created.
      {"trn-to-str empty.trn new.str", 4, "nothing to convert, new.str was not created or changed"},
      {"typ-to-str empty.tlf new.str", 4, "empty.tlf: it has no entries"},
      {"merge-str empty.str app.str", 4, "nothing to convert"},
      // A text that is no group file holds no texts; a data file is no group file.
      {"trn-to-str text.txt new.str", 4, "text.txt: it holds no texts"},
      {"trn-to-typ text.txt new.tlf --pairs", 4, "nothing to convert, new.tlf was not created or changed"},
      {"trn-to-typ app.tlf new.tlf", 3, "app.tlf: not a group file (TRN)"},
      {"trn-to-str app.str new.str --pairs", 3, "app.str: not a group file (TRN)"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    std::set<std::string> now = files();
    now.erase("data");
    std::set<std::string> expected = before;
    expected.erase("data");
    EXPECT_EQ(now, expected) << c.args;
  }
}

// The texts the import takes from the example (a message that begins with
// a line break and a repeated one, '<13,10>{2}Printed ', hot keys split
// off) go into a group file and come back whole, into a typed file and into
// a string file, with the hot-key spelling of each text beside it.
TEST_F(ZlsmConvert, ImportedTextsComeBackThroughAGroupFile) {
  std::string sources;
  for (const char* f : {"ORDERS.clw", "CUSTOMER.clw", "INVOICE.clw", "ORDERS.EQU"})
    sources += " " + zltest::shellQuote(std::string(ZL_EXAMPLES) + "/orders/" + f);
  Result r = zlsm("--data " + path("data") + " import --hot-keys --into " + path("orders.tlf") + sources);
  ASSERT_EQ(r.status, 0) << r.out;
  std::set<std::string> imported;
  bool printed = false;
  for (const auto& row : zlsmtest::records(zl::langFileDecl(), path("orders.tlf"), {"LOOKUP", "LUHOTKEY"})) {
    imported.insert(row[0]);
    printed = printed || row[0] == "\r\n\nPrinted";
  }
  ASSERT_TRUE(printed);
  r = run("typ-to-trn orders.tlf orders.trn --group Orders");
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string target : {"back.tlf", "back.str"}) {
    const bool typed = target == "back.tlf";
    r = run(std::string("trn-to-") + (typed ? "typ" : "str") + " orders.trn " + target + " --pairs");
    ASSERT_EQ(r.status, 0) << r.out;
    std::set<std::string> back;
    if (typed)
      for (const auto& row : zlsmtest::records(zl::langFileDecl(), path(target), {"LOOKUP"})) back.insert(row[0]);
    else
      for (const auto& [text, translation] : str(target)) back.insert(text);
    for (const std::string& text : imported) EXPECT_EQ(back.count(text), 1u) << target << ": " << text;
    // Besides, only the texts with their hot key's '&' put back.
    for (const std::string& text : back)
      EXPECT_TRUE(imported.count(text) || text.find('&') != std::string::npos) << target << ": " << text;
  }
}

TEST(Staging, AnInterruptLeavesTheTargetAsItWas) {
  zltest::WorkFolder scratch;
  const std::filesystem::path target = scratch.path() / "target.str";
  std::ofstream(target) << "old contents";
  // The staging's interrupt handler ends the process with 128 + SIGINT.
  EXPECT_EQ(zltest::runInChild([&] {
              zlsm::Staging staging;
              std::string error;
              const auto s = staging.stage(target, true, error);
              std::ofstream(s, std::ios::app) << " and half of the new";
              std::ofstream(s.string() + "-journal") << "journal";
              ::raise(SIGINT);
              return true;  // not reached
            }),
            128 + SIGINT);
  EXPECT_EQ(zltest::ScratchFolder::read(target), "old contents");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(scratch.path()))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"target.str"});
}

TEST(Staging, ACommitPutsTheNewFileInPlace) {
  zltest::WorkFolder scratch;
  const std::filesystem::path target = scratch.path() / "target.str";
  std::ofstream(target) << "old";
  {
    zlsm::Staging staging;
    std::string error;
    const auto s = staging.stage(target, true, error);
    std::ofstream(s, std::ios::app) << "+new";
    // The job says what its result holds: its one line, as it wrote it.
    staging.expect(s, 1, [](const std::filesystem::path& p, std::string&) {
      return zltest::ScratchFolder::read(p.string()) == "old+new" ? 1L : 0L;
    });
    EXPECT_EQ(zltest::ScratchFolder::read(target), "old");
    ASSERT_TRUE(staging.commit(error)) << error;
  }
  EXPECT_EQ(zltest::ScratchFolder::read(target), "old+new");
  {
    // Not committed: the scratch file goes, the target stays.
    zlsm::Staging staging;
    std::string error;
    std::ofstream(staging.stage(target, false, error)) << "discarded";
  }
  EXPECT_EQ(zltest::ScratchFolder::read(target), "old+new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), std::filesystem::directory_iterator()),
            1);
}

}  // namespace
