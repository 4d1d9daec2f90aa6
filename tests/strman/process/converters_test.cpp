// The converters PRO:TypTo, PRO:StrTo and PRO:GrpTo and the group file
// format: exact columns of the written file, the order of entries, hot-key
// variants, merges with and without duplicate removal, the two kinds of
// group file read back, and the translation of a group file through the
// dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/converters.h"
#include "strman/process/procdll.h"
#include "tests/strman/process/process_fixture.h"
#include "tests/support/driver.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(GroupFile, ExactLayout) {
  const std::vector<std::string> lines = zl::GroupFileLines("MyGroup", {{"Open", "Ouvrir"}, {"Close", ""}});
  const std::vector<std::string> expected = {
      "MyGroup             GROUP",
      "Items                 USHORT(2)",
      "                      PSTRING('Open')",
      "                      PSTRING('Ouvrir')",
      "                      PSTRING('Close')",
      "                      PSTRING('')                            ! *** No replacement",
      "                    END",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(lines[1].find("USHORT"), 22u);  // column 23
  EXPECT_EQ(lines[5].find(" ! ***"), 60u);  // column 61

  EXPECT_EQ(zl::GroupFileLines(std::string(19, 'n'), {{"a", "b"}})[0], std::string(19, 'n') + " GROUP");
  EXPECT_EQ(zl::GroupFileLines(std::string(20, 'n'), {{"a", "b"}})[0], std::string(20, 'n') + " GROUP");
  EXPECT_TRUE(zl::GroupFileLines("Empty", {}).empty());
}

TEST(GroupFile, LoneQuotesAreDoubled) {
  const std::pair<const char*, const char*> cases[] = {{"l'eau", "l''eau"}, {"It''s", "It''s"},       {"'", "''"},
                                                       {"''", "''"},        {"a'b''c'", "a''b''c''"}, {"none", "none"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(zl::QuoteLoneQuotes(in), out) << in;
  // Written and read back, a translation with a quote is the same text.
  std::vector<std::tuple<std::string, std::string, std::string>> got;
  zl::GroupReader r(
      2, 2, [&](const std::string& s, const std::string& t, const std::string& ty) { got.emplace_back(s, t, ty); },
      nullptr);
  for (const std::string& line : zl::GroupFileLines("G", {{"Water", "l'eau"}})) r.Take(line);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<1>(got[0]), "l''eau");  // source form, as the import keeps texts
}

struct Stored {
  std::string source, translation, type;
  bool operator==(const Stored&) const = default;
};

std::vector<Stored> readGroup(int target, int kind, const std::vector<std::string>& statements) {
  std::vector<Stored> out;
  zl::GroupReader r(
      target, kind,
      [&](const std::string& s, const std::string& t, const std::string& ty) {
        out.push_back({s, t, ty});
      },
      nullptr);
  for (const std::string& s : statements) r.Take(s);
  return out;
}

TEST(GroupReader, KindsKeywordsAndTypes) {
  const std::vector<std::string> pairs = {"    PSTRING('Open')", "    PSTRING('Ouvrir')"};
  EXPECT_EQ(readGroup(2, 2, pairs), (std::vector<Stored>{{"Open", "Ouvrir", "String"}}));
  EXPECT_EQ(readGroup(2, 1, pairs), (std::vector<Stored>{{"Open", "", "String"}, {"Ouvrir", "", "String"}}));
  // EQUATE is read as a single entry whatever the kind.
  EXPECT_EQ(readGroup(2, 2, {"MyText EQUATE('Hello')"}), (std::vector<Stored>{{"Hello", "", "String"}}));
  EXPECT_TRUE(readGroup(2, 1, {"Name PSTRING(20)", "G GROUP", "  END"}).empty());
  // Two literals in one statement; case kept; a ')' inside quotes kept.
  EXPECT_EQ(readGroup(1, 1, {"  pstring('a (b)'),PSTRING('Mixed Case')"}),
            (std::vector<Stored>{{"a (b)", "", "String"}, {"Mixed Case", "", "String"}}));
  // The keywords inside a literal are text.
  EXPECT_EQ(readGroup(2, 1, {"Msg EQUATE('Use PSTRING(x) here')"}),
            (std::vector<Stored>{{"Use PSTRING(x) here", "", "String"}}));
  EXPECT_EQ(readGroup(2, 1, {"  PSTRING('a'),PSTRING('EQUATE PSTRING(''b'')')"}),
            (std::vector<Stored>{{"a", "", "String"}, {"EQUATE PSTRING(''b'')", "", "String"}}));
  // A blank text makes no entry; a blank pair keeps the later pairs in step.
  EXPECT_EQ(readGroup(2, 1, {"  PSTRING('Open')", "  PSTRING('')"}), (std::vector<Stored>{{"Open", "", "String"}}));
  EXPECT_EQ(readGroup(2, 2, {"PSTRING('')", "PSTRING('x')", "PSTRING('a')", "PSTRING('b')"}),
            (std::vector<Stored>{{"a", "b", "String"}}));
  // The type of a pair follows its source text, not the translation.
  EXPECT_EQ(readGroup(1, 2, {"PSTRING('@n10.2')", "PSTRING('@n-10.2')", "PSTRING('Save')", "PSTRING('@ave')"}),
            (std::vector<Stored>{{"@n10.2", "@n-10.2", "Picture"}, {"Save", "@ave", "String"}}));
}

TEST(GroupReader, TranslationThroughTheDictionary) {
  const std::map<std::string, std::string> dict = {{"Hello", "Bonjour"}, {"Open", "Ouvrir"}, {"Blank", ""}};
  auto translate = [&](const std::string& t) {
    auto it = dict.find(t);
    return it == dict.end() ? std::string() : it->second;
  };
  auto run = [&](int kind, const std::vector<std::string>& statements) {
    zl::GroupReader r(3, kind, nullptr, translate);
    for (const std::string& s : statements) r.Take(s);
    return r.lines;
  };
  EXPECT_EQ(run(1, {"MyText EQUATE('Hello')"}), (std::vector<std::string>{"MyText EQUATE('Bonjour')"}));
  EXPECT_EQ(run(1, {"  PSTRING('Missing')", "  PSTRING('Blank')"}),
            (std::vector<std::string>{"  PSTRING('Missing') ! *** Replacement not found",
                                      "  PSTRING('Blank') ! *** Replacement not found"}));
  EXPECT_EQ(run(2, {"G GROUP", "Items USHORT(1)", "  PSTRING('Open')", "  PSTRING('x')", "  PSTRING('Nope')",
                    "  PSTRING('y')", "  END"}),
            (std::vector<std::string>{"G GROUP", "Items USHORT(1)", "  PSTRING('Open')", "  PSTRING('Ouvrir')",
                                      "  PSTRING('x')", "  PSTRING('') ! *** Replacement not found",
                                      "  PSTRING('Nope')", "  PSTRING('') ! *** Replacement not found",
                                      "  PSTRING('y')", "  PSTRING('') ! *** Replacement not found", "  END"}));
}

// ---- the procedures over files ----------------------------------------------

class ConvertersTest : public zlsmtest::ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    zl::G_LANGFILE = scratch.file("src.tlf");
    zl::G_STRINGS = scratch.file("src.str");
    zl::G_SOU = scratch.file("out.trn");
    zl::G_DCT = scratch.file("dict.ldf");
  }

  void makeTyp(const std::string& path, const std::vector<zlsmtest::LangRow>& rows) {
    ASSERT_TRUE(zlsmtest::writeLangFile(path, rows));
  }
  std::set<std::pair<std::string, std::string>> readTyp(const std::string& path) {
    std::set<std::pair<std::string, std::string>> out;
    for (const auto& r : zlsmtest::records(zl::langFileDecl(), path, {"LOOKUP", "ENTRYTYPE"})) out.emplace(r[0], r[1]);
    return out;
  }
  void makeStr(const std::string& path, const Pairs& rows) {
    rt::File f(zl::stringsDecl());
    f.setName(path);
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyNone));
    for (const auto& [s, t] : rows) {
      f.clear();
      f.setText("SOURCE", s);
      f.setText("REPLACEMENT", t);
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  std::map<std::string, std::string> readStr(const std::string& path) {
    std::map<std::string, std::string> out;
    rt::File f(zl::stringsDecl());
    f.setName(path);
    if (!f.open(rt::ReadOnly | rt::DenyNone)) return out;
    f.set();
    while (f.next()) out[rt::clip(f.text("SOURCE"))] = rt::clip(f.text("REPLACEMENT"));
    f.close();
    return out;
  }
  std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(zltest::ScratchFolder::read(path));
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  // Runs a procedure, answering every box with `answer` (the texts kept).
  void run(const std::function<void()>& procedure, int answer = rt::button::OK) {
    rt::TestDriver d;
    d.start(procedure);
    ASSERT_TRUE(zltest::runToEndAnswering(d, boxes, answer, /*withCaption=*/true));
  }

  std::vector<std::string> boxes;
};

TEST_F(ConvertersTest, TypToGroupFileHasHotKeyVariantsInDescendingOrder) {
  makeTyp(
      scratch.file("src.tlf"),
      {{"File", "F", "Datei", "D", "Text"}, {"Apple", " ", "", " ", "String"}, {"File", " ", "Datei2", " ", "Menu"}});
  run([] { zl::PRO_TypTo(3, "MyGroup"); });
  const std::vector<std::string> expected = {
      "MyGroup             GROUP",
      "Items                 USHORT(3)",
      "                      PSTRING('File')",
      "                      PSTRING('Datei')",
      "                      PSTRING('Apple')",
      "                      PSTRING('')                            ! *** No replacement",
      "                      PSTRING('&File')",
      "                      PSTRING('&Datei')",
      "                    END",
  };
  EXPECT_EQ(lines(scratch.file("out.trn")), expected);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ConvertersTest, StrToGroupFileIsAscendingAndEmptySourceWritesNothing) {
  makeStr(scratch.file("src.str"), {{"b", "B"}, {"a", "A"}});
  run([] { zl::PRO_StrTo(3, "G"); });
  const std::vector<std::string> got = lines(scratch.file("out.trn"));
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[2], "                      PSTRING('a')");
  EXPECT_EQ(got[4], "                      PSTRING('b')");

  makeStr(scratch.file("empty.str"), {});
  zl::G_STRINGS = scratch.file("empty.str");
  zl::G_SOU = scratch.file("none.trn");
  run([] { zl::PRO_StrTo(3, "G"); });
  EXPECT_EQ(boxes.size(), 1u);  // no records
  EXPECT_TRUE(lines(scratch.file("none.trn")).empty());
}

TEST_F(ConvertersTest, StrAndTypTargetsKeepExistingEntries) {
  makeStr(scratch.file("src.str"), {{"Open", "Ouvrir"}, {"@n10.2", "@n-10.2"}});
  makeTyp(scratch.file("src.tlf"), {{"Open", " ", "Old", " ", "String"}});
  run([] { zl::PRO_StrTo(1, ""); });
  EXPECT_EQ(readTyp(scratch.file("src.tlf")),
            (std::set<std::pair<std::string, std::string>>{{"Open", "String"}, {"@n10.2", "Picture"}}));

  makeStr(scratch.file("other.str"), {{"Open", "Kept"}});
  run([this] { zl::PRO_StrTo(2, scratch.file("other.str")); });
  EXPECT_EQ(readStr(scratch.file("other.str")),
            (std::map<std::string, std::string>{{"Open", "Kept"}, {"@n10.2", "@n-10.2"}}));
  EXPECT_EQ(rt::clip(zl::G_STRINGS.view()), scratch.file("other.str"));

  zl::G_STRINGS = scratch.file("typ.str");
  makeStr(scratch.file("typ.str"), {});
  run([] { zl::PRO_TypTo(2, ""); });
  EXPECT_EQ(readStr(scratch.file("typ.str")),
            (std::map<std::string, std::string>{{"Open", "Old"}, {"@n10.2", "@n-10.2"}}));
}

TEST_F(ConvertersTest, TypMergeWithDuplicateRemoval) {
  makeTyp(scratch.file("src.tlf"),
          {{"Open", " ", "", " ", "Text"}, {"Save", " ", "", " ", "Text"}, {"New", " ", "", " ", "Text"}});
  makeTyp(scratch.file("dst.tlf"), {{"Open", " ", "", " ", "Text"}, {"Save", " ", "", " ", "String"}});
  run([this] { zl::PRO_TypTo(1, scratch.file("dst.tlf")); }, rt::button::Yes);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Remove Duplicates: Would you like to remove duplicates from the source file");
  using S = std::set<std::pair<std::string, std::string>>;
  EXPECT_EQ(readTyp(scratch.file("dst.tlf")),
            (S{{"Open", "Text"}, {"Save", "String"}, {"Save", "Text"}, {"New", "Text"}}));
  EXPECT_EQ(readTyp(scratch.file("src.tlf")),
            (S{{"Save", "Text"}, {"New", "Text"}}));  // what the target already had went
  EXPECT_EQ(rt::clip(zl::G_LANGFILE.view()), scratch.file("src.tlf"));

  // Into itself: nothing asked, nothing lost.
  boxes.clear();
  run([this] { zl::PRO_TypTo(1, scratch.file("src.tlf")); }, rt::button::Yes);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(readTyp(scratch.file("src.tlf")), (S{{"Save", "Text"}, {"New", "Text"}}));
}

TEST_F(ConvertersTest, GroupFileIntoStringsAndThroughTheDictionary) {
  std::ofstream(scratch.file("in.trn")) << "MyGroup GROUP\n"
                                           "Items USHORT(2)\n"
                                           "  ! a comment\n"
                                           "\n"
                                           "  PSTRING('Open')\n"
                                           "  PSTRING('Ouvrir')\n"
                                           "  PSTRING('Hello' & |\n"
                                           "          ' world')\n"
                                           "  PSTRING('')\n"
                                           "  END\n";
  zl::G_SOU = scratch.file("in.trn");
  makeStr(scratch.file("src.str"), {});
  run([] { zl::PRO_GrpTo(2, 2); });
  EXPECT_EQ(readStr(scratch.file("src.str")),
            (std::map<std::string, std::string>{{"Open", "Ouvrir"}, {"Hello world", ""}}));
  EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("in.trn")).substr(0, 13), "MyGroup GROUP");  // only read

  ASSERT_EQ(zl::RELATE_DICTFILE->Open(), 0);
  zl::DICTFILE.clear();
  zl::DCT.LANGUAGE = "fra";
  zl::DCT.LOOKUP = "Open";
  zl::DCT.REPLACEMENT = "Ouvre";
  ASSERT_EQ(zl::ACCESS_DICTFILE->Insert(), 0);
  zl::RELATE_DICTFILE->Close();
  const std::string out = scratch.file("fr.trn");
  run([&] { zl::PRO_GrpTo(3, 2, "FRA", out); });  // the code is looked up in lower case
  EXPECT_TRUE(boxes.empty());
  const std::vector<std::string> expected = {
      "MyGroup GROUP",
      "Items USHORT(2)",
      "  PSTRING('Open')",
      "  PSTRING('Ouvre')",
      "  PSTRING('Ouvrir')",
      "  PSTRING('') ! *** Replacement not found",
      "  PSTRING('Hello world')",
      "  PSTRING('') ! *** Replacement not found",
      "  PSTRING('')",
      "  PSTRING('') ! *** Replacement not found",
      "  END",
  };
  EXPECT_EQ(lines(out), expected);
  EXPECT_EQ(rt::clip(zl::G_SOU.view()), out);

  // A blank target path: the box, and nothing read or written.
  run([] { zl::PRO_GrpTo(3, 1, "fra", ""); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "File Error: Target file path omitted");
}

}  // namespace
