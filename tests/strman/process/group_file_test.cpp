// The group file format without files: exact columns of the written lines,
// quotes, the two kinds of group file read back, and the translation of a
// group file through the dictionary.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "strman/process/converters.h"

namespace {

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

}  // namespace
