// The text rules of the source import, without files: which texts a source
// gives, with which type and hot key, in both modes; statement assembly with
// continuation lines, comments and tabs; FORMAT splitting; character codes
// and repeat groups; keyword adjustments.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "strman/process/import.h"

namespace {

struct Row {
  std::string text;
  char hotKey;
  std::string type;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{'" << r.text << "', '" << r.hotKey << "', " << r.type << "}";
}

struct ImportRun {
  zl::SourceImporter::Options options;
  std::vector<std::pair<std::string, std::uint32_t>> labels;  // keyword + flags (type String)
};

// Feeds `source` (lines separated by '\n') to a fresh importer.
std::vector<Row> import(const std::string& source, const ImportRun& run = {}) {
  zl::SourceImporter imp;
  for (const auto& [label, flags] : run.labels) imp.ApplyLabel(label, flags, "String");
  std::vector<Row> rows;
  imp.Start(run.options, [&](const zl::ImportEntry& e) { rows.push_back({e.text, e.hotKey, e.type}); });
  std::deque<std::string> lines;
  std::stringstream ss(source);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  const zl::LineReader next = [&](std::string& line) {
    if (lines.empty()) return false;
    line = lines.front();
    lines.pop_front();
    return true;
  };
  std::string line;
  while (next(line)) imp.TakeLine(line, next);
  return rows;
}

zl::SourceImporter::Options opts(std::uint8_t mode, bool pictures = false, bool hotKeys = false,
                                 std::string name = "MAIN.CLW") {
  zl::SourceImporter::Options o;
  o.mode = mode;
  o.pictures = pictures;
  o.hotKeys = hotKeys;
  o.fileName = std::move(name);
  return o;
}

TEST(StrmanImportCore, KeywordTableIsTheLabelMapOf29Pairs) {
  const std::string& map = zl::SourceKeywordMap();
  EXPECT_EQ(map.size(), 402u);
  EXPECT_EQ(static_cast<unsigned char>(map[0]) | (static_cast<unsigned char>(map[1]) << 8), 29);
}

TEST(StrmanImportCore, TypedEntriesFromStatements) {
  struct Case {
    const char* source;
    bool pictures, hotKeys;
    std::vector<Row> rows;
  };
  const std::vector<Case> cases = {
      {"  MESSAGE('Hello' & |\n ' world')", false, false, {{"Hello world", ' ', "String"}}},
      {"  PROMPT('&Name:'),AT(1,1)", false, true, {{"Name:", 'N', "Text"}}},
      {"  PROMPT('&Name:'),AT(1,1)", false, false, {{"&Name:", ' ', "Text"}}},
      {"  BUTTON('&OK'),MSG('Press OK'),TIP('Close')",
       false,
       false,
       {{"&OK", ' ', "Text"}, {"Press OK", ' ', "Message"}, {"Close", ' ', "ToolTip"}}},
      {"  BUTTON('&OK'),MSG('Press OK'),TIP('Close')",
       false,
       true,
       {{"OK", 'O', "Text"}, {"Press OK", ' ', "Message"}, {"Close", ' ', "ToolTip"}}},
      {"  MESSAGE('Hi! there') ! a comment ('not this')", false, false, {{"Hi! there", ' ', "String"}}},
      {"! MESSAGE('commented out')", false, false, {}},
      {"  MESSAGE('It''s')", false, false, {{"It''s", ' ', "String"}}},
      {"  ENTRY(@n10.2),AT(1,1)", true, false, {}},
      {"  COMBO('@s20'),AT(1,1)", false, false, {}},
      {"  COMBO('@s20'),AT(1,1)", true, false, {{"@s20", ' ', "Picture"}}},
      {"  STRING('-{5}')", false, false, {{"-----", ' ', "String"}}},
      {"  STRING('{3}')", false, false, {{"{3}", ' ', "String"}}},
      {"  STRING('a{{3}')", false, false, {{"a{{3}", ' ', "String"}}},
      {"  STRING('Line<13,10>Next')", false, false, {{"Line\r\nNext", ' ', "String"}}},
      {"  STRING('a<<65>')", false, false, {{"a<<65>", ' ', "String"}}},
      {"  STRING('<65x>')", false, false, {{"<65x>", ' ', "String"}}},
      {"  STRING('<65,322>!')", false, false, {{"AB!", ' ', "String"}}},
      // Hexadecimal codes in the language's own notation.
      {"  STRING('<91h>quoted<92h>')", false, false, {{"\x91quoted\x92", ' ', "String"}}},
      {"  STRING('a<0A0h>b<0a0H,41h>')",
       false,
       false,
       {{"a\xA0"
         "b\xA0"
         "A",
         ' ', "String"}}},
      {"  STRING('<A0h>')", false, false, {{"<A0h>", ' ', "String"}}},
      {"  STRING('<0Gh>')", false, false, {{"<0Gh>", ' ', "String"}}},
      {"  STRING('<41h,65x>')", false, false, {{"<41h,65x>", ' ', "String"}}},
      {"  STRING('a<<41h>')", false, false, {{"a<<41h>", ' ', "String"}}},
      {"  STRING('<65')", false, false, {{"<65", ' ', "String"}}},
      {"  STRING('')", false, false, {}},
      {"  LIST,FORMAT('80L(2)|M~Name~@s20@60R(2)|M~Amount~@n10.2@')",
       false,
       false,
       {{"Name", ' ', "LBoxFmt"}, {"Amount", ' ', "LBoxFmt"}}},
      {"  LIST,FORMAT('80L(2)|M~Name~@s20@60R(2)|M~Amount~@n10.2@')",
       true,
       false,
       {{"Name", ' ', "LBoxFmt"}, {"Amount", ' ', "LBoxFmt"}, {"@n10.2", ' ', "Picture"}}},
      // The doubled quote is a delimiter of the format parser: neither half of the header
      // lies between two equal delimiters.
      {"  LIST,FORMAT('20L~Cust''s~@S5@30L~City~')", false, false, {{"City", ' ', "LBoxFmt"}}},
      // A tab-indented statement and tab-separated attributes.
      {"\tBUTTON('OK'),\tMSG('Save')", false, false, {{"OK", ' ', "Text"}, {"Save", ' ', "Message"}}},
      {"\tSTRING('a\tb')", false, false, {{"a\tb", ' ', "String"}}},
      // The last line ends in '|': the statement is taken as it stands.
      {"  MESSAGE('End' & |", false, false, {{"End", ' ', "String"}}},
      // A keyword inside a literal is text, and words that only look like keywords are not keywords.
      {"  MESSAGE('BUTTON(''x'')'),BUTTONS('y')", false, false, {{"BUTTON(''x'')", ' ', "String"}}},
      {"  ITEM('&Print'),USE(?Print),MSG('Prints')",
       false,
       true,
       {{"Print", 'P', "MenuItem"}, {"Prints", ' ', "Message"}}},
  };
  for (const Case& c : cases) {
    ImportRun run;
    run.options = opts(1, c.pictures, c.hotKeys);
    EXPECT_EQ(import(c.source, run), c.rows) << c.source;
  }
}

TEST(StrmanImportCore, KeywordsAreReportedInAscendingOrder) {
  ImportRun run;
  run.options = opts(1);
  // TIP sorts after MSG, which sorts after BUTTON, whatever the statement's order.
  EXPECT_EQ(import("  BUTTON('b'),TIP('t'),MSG('m')", run),
            (std::vector<Row>{{"b", ' ', "Text"}, {"m", ' ', "Message"}, {"t", ' ', "ToolTip"}}));
}

TEST(StrmanImportCore, StringModeKeepsCodesTypesAndHotKeys) {
  ImportRun run;
  run.options = opts(2, false, true);
  EXPECT_EQ(import("  BUTTON('&Go<13>'),MSG('-{3}')", run), (std::vector<Row>{{"&Go<13>", ' ', ""}, {"---", ' ', ""}}));
  run.options = opts(3);
  EXPECT_TRUE(import("  BUTTON('x')", run).empty());
}

TEST(StrmanImportCore, ToolbarTranslationFileGivesToolTips) {
  ImportRun run;
  run.options = opts(1, false, false, "abtoolba.trn");
  EXPECT_EQ(import("  BUTTON('Insert'),MSG('Insert a record')", run),
            (std::vector<Row>{{"Insert", ' ', "ToolTip"}, {"Insert a record", ' ', "ToolTip"}}));
}

TEST(StrmanImportCore, LabelsAdjustTheKeywords) {
  ImportRun run;
  run.options = opts(1);
  run.labels = {{"ICON", 1}, {"BUTTON", 0}, {"CAPTION", 0}};
  // ICON removed; BUTTON keeps its built-in type; CAPTION added.
  EXPECT_EQ(import("  BUTTON('Go'),ICON('go.ico'),CAPTION('Title')", run),
            (std::vector<Row>{{"Go", ' ', "Text"}, {"Title", ' ', "String"}}));
}

TEST(StrmanImportCore, PictureFlagClearRemovesPictureKeywordsFromLabelsToo) {
  zl::SourceImporter imp;
  imp.ApplyLabel("PICTURE", 0, "Picture");
  std::vector<Row> rows;
  imp.Start(opts(1, false), [&](const zl::ImportEntry& e) { rows.push_back({e.text, e.hotKey, e.type}); });
  imp.TakeLine("  PICTURE('@d6'),SPIN('@n3'),STRING('x')", [](std::string&) { return false; });
  EXPECT_EQ(rows, (std::vector<Row>{{"x", ' ', "String"}}));
}

TEST(StrmanImportCore, LongStatementsAndTextsAreCut) {
  // A statement built from many continuation lines is cut at 3000 characters;
  // a literal longer than 255 is cut when stored.
  std::string source = "  MESSAGE('" + std::string(300, 'a') + "')\n  MESSAGE('x' & |\n";
  for (int i = 0; i < 400; ++i) source += "  'yyyyyyyyyy' & |\n";
  source += "  'z')\n";
  ImportRun run;
  run.options = opts(1);
  const auto rows = import(source, run);
  ASSERT_EQ(rows.size(), 1u);  // the second statement never closes its literal within 3000
  EXPECT_EQ(rows[0].text, std::string(255, 'a'));

  // A text is cut after its codes are expanded: 420 characters of codes
  // stand for 120 characters, and 100 groups for 300, of which 255 stay.
  std::string codes, expanded, more;
  for (int i = 0; i < 60; ++i) codes += "<13,10>", expanded += "\r\n";
  for (int i = 0; i < 100; ++i) more += "<65,66,67>";
  const auto coded = import("  MESSAGE('" + codes + "'),TIP('" + more + "')\n", run);
  ASSERT_EQ(coded.size(), 2u);
  EXPECT_EQ(coded[0].text, expanded);
  EXPECT_EQ(coded[1].text.size(), 255u);
  EXPECT_EQ(coded[1].text.substr(0, 6), "ABCABC");
  EXPECT_EQ(coded[1].text.find('<'), std::string::npos);
}

TEST(StrmanImportCore, ExpandRepeats) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"-{5}", "-----"}, {"{3}", "{3}"}, {"a{{3}", "a{{3}"}, {"x{2}y{3}", "xxyyy"},
      {"a{b}", "a{b}"},  {"a{}", "a{}"}, {"", ""},           {"=}{2}", "=}}"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    zl::ExpandRepeats(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  std::string huge = "-{99999999999}";
  zl::ExpandRepeats(huge);
  EXPECT_EQ(huge, std::string(255, '-'));
}

}  // namespace
