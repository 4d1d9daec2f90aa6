// The group file format without files: exact columns of the written lines,
// texts as literals and back, the two kinds of group file read back, and the
// translation of a group file through the dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "library/statement.h"
#include "strman/process/converters.h"
#include "tests/strman/process/hard_texts.h"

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

// A text's literal: control characters, and quotes, '<' and '{' that stand
// alone, as character codes; pairs as the import keeps them.
TEST(GroupFile, TextsAsLiterals) {
  const std::pair<std::string, std::string> cases[] = {
      {"none", "none"},
      {"l'eau", "l<39>eau"},
      {"It''s", "It''s"},  // source form, as the import keeps it
      {"'", "<39>"},
      {"'''", "<39,39,39>"},
      {"a<b", "a<60>b"},
      {"a<<b", "a<<b"},
      {"<<\r", "<60,60,13>"},  // no code after a '<': the import takes it for text
      {"\r\n\nPrinted", "<13,10,10>Printed"},
      {"a\tb", "a<9>b"},
      {"a{3}", "a<123>3}"},
      {"{{3}", "{{3}"},
      {"<13,10>", "<60>13,10>"},
      {"\xDC"
       "bersetzt",
       "\xDC"
       "bersetzt"},
      {std::string(12, '\x1F'), "<31,31,31,31,31,31,31,31,31,31,31,31>"},  // 39 characters
      {std::string(13, '\x1F'), "<31,31,31,31,31,31,31,31,31,31,31,31><31>"},
  };
  for (const auto& [text, body] : cases) {
    EXPECT_EQ(zl::LiteralOf(text), body) << text;
    EXPECT_EQ(zl::TextOfLiteral(body), text) << body;
  }
  // Literals written by hand read as the source language reads them.
  const std::pair<std::string, std::string> read[] = {
      {"Line<13,10>Next", "Line\r\nNext"},
      {"<0A0h>", "\xA0"},
      {"<65x>", "<65x>"},
      {"a<<65>", "a<<65>"},
      {"<>", "<>"},
      {"<65,,66>", "AB"},
      {"a<b", "a<b"},
      {"It''s", "It''s"},
      {"<" + std::string(40, '1') + ">", "<" + std::string(40, '1') + ">"},  // longer than a group
  };
  for (const auto& [body, text] : read) EXPECT_EQ(zl::TextOfLiteral(body), text) << body;
}

// Every line of a group file holds at most 275 characters (the text
// driver's line) and no control character, and a text read back is the text
// written, both as pairs and as single texts and through the dictionary.
TEST(GroupFile, EveryTextComesBackWhole) {
  const auto pairs = zlsmtest::HardPairs();
  const std::vector<std::string> lines = zl::GroupFileLines("G", pairs);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 275u) << line;
    EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }), 0)
        << line;
  }
  // The lines read as a group file is read: statement by statement.
  auto read = [](int target, int kind, const std::vector<std::string>& in, const zl::GroupReader::Translate& tr) {
    std::vector<std::pair<std::string, std::string>> got;
    zl::GroupReader r(
        target, kind, [&](const std::string& s, const std::string& t, const std::string&) { got.emplace_back(s, t); },
        tr);
    for (std::size_t i = 0; i < in.size(); ++i) {
      std::string statement = in[i];
      zl::AssembleStatement(statement, 2000, [&](std::string& next) {
        if (i + 1 >= in.size()) return false;
        next = in[++i];
        return true;
      });
      r.Take(statement);
    }
    return std::make_pair(got, r.lines);
  };
  EXPECT_EQ(read(2, 2, lines, nullptr).first, pairs);
  std::vector<std::pair<std::string, std::string>> singles;
  for (const auto& [source, translation] : pairs) {
    singles.emplace_back(source, "");
    if (!translation.empty()) singles.emplace_back(translation, "");
  }
  EXPECT_EQ(read(2, 1, lines, nullptr).first, singles);

  // Translated through a dictionary that has each text's translation: the
  // translated lines, folded as they are written, give the pairs again.
  std::map<std::string, std::string> dictionary;
  std::vector<std::pair<std::string, std::string>> untranslated;
  for (const auto& [source, translation] : pairs) {
    untranslated.emplace_back(source, "");
    if (!translation.empty()) dictionary[source] = translation;
  }
  const auto translated = read(3, 2, zl::GroupFileLines("G", untranslated), [&](const std::string& text) {
    auto it = dictionary.find(text);
    return it == dictionary.end() ? std::string() : it->second;
  });
  std::vector<std::string> written;
  for (const std::string& statement : translated.second)
    for (const std::string& line : zl::FoldStatement(statement)) {
      EXPECT_LE(line.size(), 275u) << line;
      written.push_back(line);
    }
  EXPECT_EQ(read(2, 2, written, nullptr).first, pairs);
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
