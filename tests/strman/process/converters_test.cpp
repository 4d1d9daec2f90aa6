// The converters PRO:TypTo, PRO:StrTo and PRO:GrpTo played through the test
// driver: the order of entries, hot-key variants, merges with and without
// duplicate removal, and a group file read into strings and through the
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

#include "library/statement.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/convert.h"
#include "strman/process/converters.h"
#include "strman/process/procdll.h"
#include "tests/strman/process/hard_texts.h"
#include "tests/strman/process/process_fixture.h"
#include "tests/support/driver.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class ConvertersTest : public zlsmtest::ProcessFixture {
 protected:
  // The converters find their files through these globals, so each test starts from the same four
  // scratch names; a procedure may rename one (the merges below check G_STRINGS, G_LANGFILE and
  // G_SOU afterwards).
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
  // A set of (LOOKUP, ENTRYTYPE) pairs: record order is lost, and one lookup with two types gives
  // two pairs, as the merge test's {"Save","String"} and {"Save","Text"} show.
  std::set<std::pair<std::string, std::string>> readTyp(const std::string& path) {
    std::set<std::pair<std::string, std::string>> out;
    for (const auto& r : zlsmtest::records(zl::langFileDecl(), path, {"LOOKUP", "ENTRYTYPE"})) out.emplace(r[0], r[1]);
    return out;
  }
  // The file is created anew, so an empty `rows` still leaves an existing, empty strings file,
  // which the tests use as a target; clear() before each add keeps one row's fields out of the
  // next.
  void makeStr(const std::string& path, const Pairs& rows) {
    rt::File f(zl::stringsDecl());
    f.setName(rt::FileName(path));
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
  // A file that cannot be opened reads as an empty map; a SOURCE met twice keeps the REPLACEMENT
  // read last.
  std::map<std::string, std::string> readStr(const std::string& path) {
    std::map<std::string, std::string> out;
    rt::File f(zl::stringsDecl());
    f.setName(rt::FileName(path));
    if (!f.open(rt::ReadOnly | rt::DenyNone)) return out;
    f.set();
    while (f.next()) out[rt::clip(f.text("SOURCE"))] = rt::clip(f.text("REPLACEMENT"));
    f.close();
    return out;
  }
  // Drops one trailing '\r' per line, so CRLF and LF files compare alike; a final newline adds no
  // empty entry, and a missing or empty file gives no lines.
  std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(zltest::ScratchFolder::read(path));
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  // The pairs of the group file at `path` as it is read, statement by
  // statement; its lines are checked to fit the text driver's line.
  std::map<std::string, std::string> groupPairs(const std::string& path) {
    // Each statement is assembled from its first line, and the callback pulls further lines by
    // advancing `i`, so a continued PSTRING (the "& |" form) uses up its following lines and the
    // loop resumes after them; the callback returns false at the end of the file.
    std::map<std::string, std::string> out;
    const std::vector<std::string> in = lines(path);
    for (const std::string& line : in) EXPECT_LE(line.size(), 275u) << path;
    zl::GroupReader r(
        2, 2, [&](const std::string& s, const std::string& t, const std::string&) { out[s] = t; }, nullptr);
    for (std::size_t i = 0; i < in.size(); ++i) {
      std::string statement = in[i];
      zl::AssembleStatement(statement, 2000, [&](std::string& next) {
        if (i + 1 >= in.size()) return false;
        next = in[++i];
        return true;
      });
      r.Take(statement);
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

// Three rows give three pairs, matching USHORT(3): "File"/"Datei", "Apple" with an empty
// replacement marked as missing, and the hot-key variant "&File"/"&Datei" from the row with hot
// keys F and D; the Menu row's "Datei2" does not appear.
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

// Seven lines are the header, the Items line, two lines for each of the two pairs and END, so "a"
// on the third line and "b" on the fifth shows ascending order although "b" was written first.
TEST_F(ConvertersTest, StrToGroupFileIsAscendingAndEmptySourceWritesNothing) {
  makeStr(scratch.file("src.str"), {{"b", "B"}, {"a", "A"}});
  run([] { zl::PRO_StrTo(3, "G"); });
  const std::vector<std::string> got = lines(scratch.file("out.trn"));
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[2], "                      PSTRING('a')");
  EXPECT_EQ(got[4], "                      PSTRING('b')");

  // An empty source gives exactly one box and no lines in the target.
  makeStr(scratch.file("empty.str"), {});
  zl::G_STRINGS = scratch.file("empty.str");
  zl::G_SOU = scratch.file("none.trn");
  run([] { zl::PRO_StrTo(3, "G"); });
  EXPECT_EQ(boxes.size(), 1u);  // no records
  EXPECT_TRUE(lines(scratch.file("none.trn")).empty());
}

// The first run adds "@n10.2" to the typed file with type Picture and keeps "Open" with its type
// String; the last run copies that typed file back into a strings file, so "@n10.2" comes with the
// replacement "@n-10.2" taken from the strings file in the first step.
TEST_F(ConvertersTest, StrAndTypTargetsKeepExistingEntries) {
  makeStr(scratch.file("src.str"), {{"Open", "Ouvrir"}, {"@n10.2", "@n-10.2"}});
  makeTyp(scratch.file("src.tlf"), {{"Open", " ", "Old", " ", "String"}});
  run([] { zl::PRO_StrTo(1, ""); });
  EXPECT_EQ(readTyp(scratch.file("src.tlf")),
            (std::set<std::pair<std::string, std::string>>{{"Open", "String"}, {"@n10.2", "Picture"}}));

  // Merging into an existing strings file keeps its "Open"/"Kept" rather than taking "Ouvrir", and
  // the target becomes the current strings file.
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

// Answering Yes removes from the source only "Open"/"Text", which the target has with the same
// type; "Save" stays in both because its types differ, and the target then holds "Save" twice.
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

// The comment line and the blank line give no pair, "Hello" and " world" join into one text, and
// each PSTRING pair becomes a source and its replacement.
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
  // Each input PSTRING, translations included, is looked up and followed by its dictionary entry
  // or an empty one marked not found: "Open" gets "Ouvre", while "Ouvrir", "Hello world" and the
  // empty text are not found.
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

// Every conversion there and back, through the converters and their files:
// what went in comes out byte for byte, every text of the fixture (control
// characters, quotes, '<' and '{', 255 bytes, the code page's letters),
// translations included. (A group file has no types and a typed file's
// types follow the text when it is made from another kind: only texts are
// compared.)
TEST_F(ConvertersTest, EveryConversionThereAndBackKeepsEveryText) {
  using zl::Conversion;
  using zl::FileKind;
  const auto pairs = zlsmtest::HardPairs();
  // Built from a range, the map keeps the first pair of any source met twice.
  const std::map<std::string, std::string> expected(pairs.begin(), pairs.end());
  // Each conversion is paired with its inverse; a merge is made back into the same kind of file.
  const struct {
    Conversion there, back;
  } trips[] = {
      {Conversion::TypToTrn, Conversion::TrnToTyp}, {Conversion::StrToTrn, Conversion::TrnToStr},
      {Conversion::TrnToTyp, Conversion::TypToTrn}, {Conversion::TrnToStr, Conversion::StrToTrn},
      {Conversion::TypToStr, Conversion::StrToTyp}, {Conversion::StrToTyp, Conversion::TypToStr},
      {Conversion::MergeTyp, Conversion::MergeTyp}, {Conversion::MergeStr, Conversion::MergeStr},
  };
  auto name = [&](FileKind k, const std::string& stem) {
    return scratch.file(stem + (k == FileKind::Typ ? ".tlf" : k == FileKind::Str ? ".str" : ".trn"));
  };
  // A file of kind k holding the pairs; an empty one for a target.
  auto make = [&](FileKind k, const std::string& path, bool filled) {
    std::vector<zlsmtest::LangRow> typ;
    Pairs str;
    if (filled)
      for (const auto& [s, t] : pairs) {
        typ.push_back({s, " ", t, " ", "String"});
        str.emplace_back(s, t);
      }
    if (k == FileKind::Typ) makeTyp(path, typ);
    if (k == FileKind::Str) makeStr(path, str);
    if (k == FileKind::Trn) {
      std::ofstream out(path, std::ios::binary);
      if (filled)
        for (const std::string& line : zl::GroupFileLines("G", pairs)) out << line << "\r\n";
    }
  };
  auto contents = [&](FileKind k, const std::string& path) {
    std::map<std::string, std::string> out;
    if (k == FileKind::Typ)
      for (const auto& r : zlsmtest::records(zl::langFileDecl(), path, {"LOOKUP", "REPLACEMENT"})) out[r[0]] = r[1];
    if (k == FileKind::Str) out = readStr(path);
    if (k == FileKind::Trn) out = groupPairs(path);
    return out;
  };
  // The counter tags the file names, so no trip reuses another trip's files.
  int n = 0;
  for (const auto& trip : trips) {
    const zl::ConversionInfo &there = zl::FindConversion(trip.there), &back = zl::FindConversion(trip.back);
    SCOPED_TRACE(std::string(there.name) + " and " + back.name);
    const std::string tag = std::to_string(++n);
    const std::string start = name(there.source, "start" + tag), middle = name(there.target, "middle" + tag),
                      end = name(back.target, "end" + tag);
    make(there.source, start, true);
    // Group-file targets are not made in advance; the conversion writes them itself.
    if (there.target != FileKind::Trn) make(there.target, middle, false);
    if (back.target != FileKind::Trn) make(back.target, end, false);
    boxes.clear();
    // Answering No keeps every source whole; the only boxes allowed are the duplicate-removal
    // questions.
    run([&] { zl::RunConversion(trip.there, start, middle, "G", 2, ""); }, rt::button::No);
    run([&] { zl::RunConversion(trip.back, middle, end, "G", 2, ""); }, rt::button::No);
    for (const std::string& box : boxes) EXPECT_EQ(box.rfind("Remove Duplicates:", 0), 0u) << box;
    // The middle file is checked too, so a loss on the way there is not hidden by the trip back.
    EXPECT_EQ(contents(there.target, middle), expected);
    EXPECT_EQ(contents(back.target, end), expected);
  }
}

// A group file of every hard text translated through a dictionary that has
// each text's translation: the translated file, read back, pairs each text
// with its translation, the 255-byte ones and the ones made of codes too.
TEST_F(ConvertersTest, AGroupFileTranslatedThroughTheDictionaryKeepsEveryText) {
  // Every text goes in untranslated; the dictionary receives only the non-empty translations, so a
  // text whose translation is empty is expected back with an empty replacement from the not-found
  // line.
  const auto pairs = zlsmtest::HardPairs();
  std::map<std::string, std::string> expected;
  {
    std::ofstream out(scratch.file("in.trn"), std::ios::binary);
    Pairs untranslated;
    for (const auto& [s, t] : pairs) untranslated.emplace_back(s, "");
    for (const std::string& line : zl::GroupFileLines("G", untranslated)) out << line << "\r\n";
  }
  ASSERT_EQ(zl::RELATE_DICTFILE->Open(), 0);
  for (const auto& [s, t] : pairs) {
    expected[s] = t;
    if (t.empty()) continue;
    zl::DICTFILE.clear();
    zl::DCT.LANGUAGE = "fra";
    zl::DCT.LOOKUP = s;
    zl::DCT.REPLACEMENT = t;
    ASSERT_EQ(zl::ACCESS_DICTFILE->Insert(), 0) << s;
  }
  zl::RELATE_DICTFILE->Close();
  zl::G_SOU = scratch.file("in.trn");
  run([this] { zl::PRO_GrpTo(3, 2, "fra", scratch.file("fr.trn")); });
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(groupPairs(scratch.file("fr.trn")), expected);
}

}  // namespace
