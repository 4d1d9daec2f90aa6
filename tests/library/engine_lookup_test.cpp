// Single-string lookups, misses, list formats, masks and message templates of
// the string and typed engines, and the load batch control.
#include <gtest/gtest.h>

#include "library/load_batch.h"
#include "library/string_engine.h"
#include "library/typed_engine.h"

namespace zl {
namespace {

// Every test starts with an initialised engine that records misses and holds two translations, one
// whose source begins with a blank.
class StringEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    e.INIT();
    e.SETFLAGS(ZLSTRCT::FlagExport);
    e.ADDTRANSLATION("Save", "Speichern");
    e.ADDTRANSLATION(" Open", "Oeffnen");
  }
  std::vector<std::string> misses() {
    std::vector<std::string> out;
    for (const Miss& m : e.missRows()) out.push_back(m.source);
    return out;
  }
  ZLSTRCT e;
};

TEST_F(StringEngine, LookupRules) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"    ", ""},
      {"Save", "Speichern"},
      {"Save   ", "Speichern"},  // trailing blanks take no part
      {" Save", " Save"},        // leading blanks do
      {"save", "save"},          // case-sensitive
      {" Open", "Oeffnen"},
      {"Close  ", "Close"},  // a miss comes back clipped
  };
  // The input is clipped before lookup and a miss returns that clipped text, so blank input gives
  // an empty string, while a leading blank keeps " Save" apart from "Save".
  for (const Case& c : cases) EXPECT_EQ(e.TRANSLATESTRING(c.in), c.out) << '"' << c.in << '"';
}

TEST_F(StringEngine, OnlyTheFirst255CharactersTakePart) {
  std::string longSource(255, 'x');
  e.ADDTRANSLATION(longSource + "tail one", "long");
  // The key holds only the first 255 characters, so both the text with another tail and the bare
  // 255 x's find the entry.
  EXPECT_EQ(e.TRANSLATESTRING(longSource + "other tail"), "long");
  EXPECT_EQ(e.TRANSLATESTRING(longSource), "long");
}

TEST_F(StringEngine, MissesAreRecordedOnceInKeyOrder) {
  for (int i = 0; i < 3; ++i) {
    e.TRANSLATESTRING("Zebra");
    e.TRANSLATESTRING("Apple  ");
  }
  e.TRANSLATESTRING("Save");
  e.TRANSLATESTRING("   ");
  // Each miss is recorded once and clipped, "Apple" comes before "Zebra", and neither a hit nor a
  // blank text is recorded.
  EXPECT_EQ(misses(), (std::vector<std::string>{"Apple", "Zebra"}));
}

TEST_F(StringEngine, NoMissesWithoutExportFlagAndNothingWhenOff) {
  e.SETFLAGS(0);
  e.TRANSLATESTRING("Zebra");
  EXPECT_TRUE(misses().empty());
  e.SETFLAGS(ZLSTRCT::FlagExport | ZLSTRCT::FlagOff);
  // FlagOff returns the text clipped and records nothing; list formats pass through unchanged.
  EXPECT_EQ(e.TRANSLATESTRING("Save  "), "Save");
  EXPECT_TRUE(misses().empty());
  EXPECT_EQ(e.TRANSLATEFORMAT("~Save~"), "~Save~");
}

TEST_F(StringEngine, AddTranslationReplacesAndRefusesBlank) {
  // ADDTRANSLATION returns 0 when it stores, clipping the translation, and replacing Save keeps
  // the count at 2; a blank translation returns 1 and the old one stays.
  EXPECT_EQ(e.ADDTRANSLATION("Save", "Sichern  "), 0);
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Sichern");
  EXPECT_EQ(e.ADDTRANSLATION("Save", "   "), 1);
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Sichern");
  EXPECT_EQ(e.translationCount(), 2u);
  ZLSTRCT bare;
  EXPECT_EQ(bare.ADDTRANSLATION("a", "b"), 1);
  EXPECT_EQ(bare.TRANSLATESTRING("a"), "a");
}

TEST_F(StringEngine, FreeEmptiesTableAndMissesKillReleases) {
  e.TRANSLATESTRING("Zebra");
  // FREE empties both the table and the misses; after KILL the tables are gone and additions fail
  // with 1.
  e.FREE();
  EXPECT_EQ(e.translationCount(), 0u);
  EXPECT_TRUE(misses().empty());
  e.KILL();
  EXPECT_EQ(e.INITIALIZED, 0);
  EXPECT_FALSE(e.hasTables());
  EXPECT_EQ(e.ADDTRANSLATION("a", "b"), 1);
}

TEST_F(StringEngine, ListFormatTranslatesHeadersAndNonStringPictures) {
  e.ADDTRANSLATION("Name", "Nom");
  e.ADDTRANSLATION("Date", "Jour");
  e.ADDTRANSLATION("@D6", "@D17");
  struct Case {
    std::string in, out;
  } cases[] = {
      {"80L(2)|M~Name~@s20@", "80L(2)|M~Nom~@s20@"},
      {"80L(2)|M~Name~@S20@40L~Date~@D6@", "80L(2)|M~Nom~@S20@40L~Jour~@D17@"},
      {"80L~Name~@s20@40L~Date", "80L~Nom~@s20@40L~Date"},  // unmatched '~' from there on
      {"40L~Date~@D6", "40L~Jour~@D6"},                     // unmatched '@'
      {"~Unknown~@d6@", "~Unknown~@d6@"},
      {"   ", ""},
  };
  // Headers between '~' are looked up, and the picture between '@' only when it is not a string
  // picture: @s20 and @S20 stay, @D6 becomes @D17. Text after an unmatched '~' or '@' is copied
  // unchanged, and blank input gives an empty string.
  for (const Case& c : cases) EXPECT_EQ(e.TRANSLATEFORMAT(c.in), c.out) << c.in;
}

TEST_F(StringEngine, ListFormatLongerThanTheOldWorkBufferIsNotCut) {
  e.ADDTRANSLATION("H", "Header");
  std::string fmt;
  for (int i = 0; i < 300; ++i) fmt += "20L(2)|M~H~@s20@";
  // 300 copies of a 16-character column make 4,800 characters, and each copy turns into 21
  // characters in the output.
  ASSERT_GT(fmt.size(), 2000u);
  std::string out = e.TRANSLATEFORMAT(fmt);
  std::string want;
  for (int i = 0; i < 300; ++i) want += "20L(2)|M~Header~@s20@";
  EXPECT_EQ(out, want);
}

TEST_F(StringEngine, MergeFillsPlaceholdersOnce) {
  e.ADDTRANSLATION("File %1 not found in %2", "%2 enthaelt %1 nicht");
  struct Case {
    std::string text, p1, p2, p3, p4, out;
  } cases[] = {
      {"File %1 not found in %2", "a.txt", "/tmp", "", "", "/tmp enthaelt a.txt nicht"},
      {"%1 and %1", "x", "", "", "", "x and %1"},                                    // second occurrence stays
      {"Missing %3 here", "", "", "", "", "Missing  here"},                          // omitted argument removes it
      {"%1 then %3", "has %3 inside", "", "THREE", "", "has %3 inside then THREE"},  // inserted text is not rescanned
      {"%1%2", "%2", "two", "", "", "%2two"},
      {"%4 %3 %2 %1", "1", "2", "3", "4  ", "4 3 2 1"},
  };
  // The template is translated first. Each of %1 to %4 is then replaced at its first place only,
  // by its clipped argument or by nothing, and inserted text is not searched again: in "%1%2" with
  // "%2" and "two", %1 becomes "%2" and the original %2 becomes "two", giving "%2two".
  for (const Case& c : cases) EXPECT_EQ(e.MERGE(c.text, c.p1, c.p2, c.p3, c.p4), c.out) << c.text;
  EXPECT_EQ(e.MERGE("%1", std::string(300, 'a')).size(), 255u);
}

TEST_F(StringEngine, FileDialogMask) {
  e.ADDTRANSLATION("Text files", "Textdateien");
  e.ADDTRANSLATION("All files", "Alle Dateien");
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Text files|*.txt|All files|*.*", "Textdateien|*.txt|Alle Dateien|*.*"},
      {"Text files|*.txt;*.doc|All files|*.*   ", "Textdateien|*.txt;*.doc|Alle Dateien|*.*"},
      {"Text files|*.txt|All files", "Textdateien|*.txt|Alle Dateien"},  // last description without pattern
      {"All files", "Alle Dateien"},                                     // no '|' at all
      {"Other|*.x|", "Other|*.x|"},
      {"   ", "   "},
  };
  // Descriptions, the parts before each pattern, are translated and patterns kept; trailing blanks
  // are clipped, but a text of only blanks comes back as it was.
  for (const Case& c : cases) EXPECT_EQ(e.TRANSLATEMASK(c.in), c.out) << c.in;
}

TEST(Fonts, SetFontsSwitchesGroupsOn) {
  ZLSTRCT e;
  VQFONTGT f;
  f.TYPEFACE = "Arial";
  f.SIZE = 9;
  f.STYLE = 700 | 0x1000;
  // A selector of 3 switches on neither font group; kReportFonts switches on only the report group
  // and copies the style, and kBothFonts switches on the window group too.
  e.SETFONTS(f, 3);
  EXPECT_EQ(e.WINFONTG.FLAG, 0);
  EXPECT_EQ(e.RPTFONTG.FLAG, 0);
  e.SETFONTS(f, kReportFonts);
  EXPECT_EQ(e.RPTFONTG.FLAG, 1);
  EXPECT_EQ(e.RPTFONTG.STYLE, 700u | 0x1000u);
  EXPECT_EQ(e.WINFONTG.FLAG, 0);
  e.SETFONTS(f, kBothFonts);
  EXPECT_EQ(e.WINFONTG.TYPEFACE, "Arial");
  EXPECT_EQ(e.WINFONTG.FLAG, 1);
}

class TypedEngine : public ::testing::Test {
 protected:
  // Hot keys are on, and the entries hold source and replacement hot keys; Exit's replacement hot
  // key q is not in "Beenden", so no marker is set for it.
  void SetUp() override {
    e.INIT();
    e.SETFLAGS(ZLSTRCT::FlagExport | ZLSTRCT::FlagHotKey);
    e.ADDTRANSLATION("Text", "Save", 'S', "Speichern", 'p');
    e.ADDTRANSLATION("ToolTip", "Save", ' ', "Datei speichern", ' ');
    e.ADDTRANSLATION("MenuItem", "Exit", 'x', "Beenden", 'q');  // letter not in the translation
  }
  ZLTYPCT e;
};

TEST_F(TypedEngine, SameSourceDiffersByType) {
  EXPECT_EQ(e.TRANSLATESTRING("&Save", TypeText), "S&peichern");
  EXPECT_EQ(e.TRANSLATESTRING("Save", TypeToolTip), "Datei speichern");
  EXPECT_EQ(e.TRANSLATESTRING("Save", TypeMessage), "Save");  // another type is a miss
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Save");               // type 1
}

TEST_F(TypedEngine, HotKeyComesBackOnceAndLookupsDoNotChangeTheTable) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.TRANSLATESTRING("&Save", TypeText), "S&peichern");
  // The hot key is marked only in the returned text: the stored replacement keeps no '&'.
  EXPECT_EQ(e.table().find("Save", TypeText)->replacement, "Speichern");
  EXPECT_EQ(e.TRANSLATESTRING("E&xit", TypeMenuItem), "Beenden");
  // With hot keys off the marker stays in the lookup text.
  e.SETFLAGS(ZLSTRCT::FlagExport);
  EXPECT_EQ(e.TRANSLATESTRING("&Save", TypeText), "&Save");
  EXPECT_EQ(e.TRANSLATESTRING("Save", TypeText), "Speichern");
}

TEST_F(TypedEngine, EntriesAddedByHandHaveNoRoomForAMarker) {
  e.ADDTRANSLATION("Text", "Open", 'O', "Oeffnen", 'f');
  EXPECT_EQ(e.TRANSLATESTRING("&Open", TypeText), "Oe&ffnen");
  ZLTYPCT plain;
  plain.INIT();
  plain.SETFLAGS(ZLSTRCT::FlagHotKey);
  // Two arguments add a type-1 entry: it is found by a plain lookup but not as Text.
  EXPECT_EQ(plain.ADDTRANSLATION("Go", "Los"), 0);
  EXPECT_EQ(plain.TRANSLATESTRING("Go"), "Los");
  EXPECT_EQ(plain.TRANSLATESTRING("Go", TypeText), "Go");
}

TEST_F(TypedEngine, MissesCarryTypeAndHotKey) {
  e.TRANSLATESTRING("&Open", TypeMenuItem);
  e.TRANSLATESTRING("&Open", TypeMenuItem);
  e.TRANSLATESTRING("Tip & trick", TypeToolTip);  // never split
  e.TRANSLATESTRING("&Open", TypeToolTip);
  // The menu item "&Open" is recorded once, split into "Open" and hot key O, while tool tips keep
  // their text whole, '&' included.
  std::vector<Miss> rows = e.missRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].source, "&Open");
  EXPECT_EQ(rows[0].type, TypeToolTip);
  EXPECT_EQ(rows[1].source, "Open");
  EXPECT_EQ(rows[1].type, TypeMenuItem);
  EXPECT_EQ(rows[1].hotKey, 'O');
  EXPECT_EQ(rows[2].source, "Tip & trick");
}

TEST_F(TypedEngine, FreeKeepsTheMisses) {
  e.TRANSLATESTRING("Nothing", TypeText);
  // Unlike the string engine, FREE here keeps the recorded miss.
  e.FREE();
  EXPECT_EQ(e.translationCount(), 0u);
  EXPECT_EQ(e.missRows().size(), 1u);
}

TEST_F(TypedEngine, FormatsUseHeaderAndPictureTypes) {
  e.ADDTRANSLATION("LBoxFmt", "Name", ' ', "Nom", ' ');
  e.ADDTRANSLATION("Picture", "@D6", ' ', "@D17", ' ');
  e.ADDTRANSLATION("String", "Name", ' ', "wrong", ' ');
  // Headers use the LBoxFmt entry and pictures the Picture entry; the String entry for Name is not
  // used.
  EXPECT_EQ(e.TRANSLATEFORMAT("80L~Name~@D6@"), "80L~Nom~@D17@");
}

TEST_F(TypedEngine, OffPassesTextUnchanged) {
  e.SETFLAGS(ZLSTRCT::FlagOff);
  // With FlagOff the plain lookup keeps trailing blanks, the typed lookup clips them, and no miss
  // is recorded.
  EXPECT_EQ(e.TRANSLATESTRING("Save  "), "Save  ");
  EXPECT_EQ(e.TRANSLATESTRING("&Save ", TypeText), "&Save");
  EXPECT_TRUE(e.missRows().empty());
}

TEST(LoadBatch, GrowsWithinAFastEvent) {
  LoadBatchControl c;
  std::vector<int> sizes{c.batch()};
  // Each batch takes 5 hundredths: the event goes on until 50 have passed.
  std::int64_t elapsed = 0;
  bool more = true;
  while (more) {
    elapsed += 5;
    // The batch doubles after every call; the call at 50 returns false, so the tenth doubling, to
    // 1024, is the last.
    more = c.afterBatch(elapsed);
    sizes.push_back(c.batch());
  }
  EXPECT_EQ(sizes, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}));
  EXPECT_EQ(elapsed, 50);
}

TEST(LoadBatch, TableOfChecks) {
  struct Case {
    int startDoublings;
    std::int64_t elapsed;
    bool more;
    int batchAfter;
  } cases[] = {
      {2, 0, true, 8},    {2, 49, true, 8},   {2, 50, false, 8},  {2, 79, false, 8},   {2, 80, false, 4},
      {2, 150, false, 4}, {2, 151, false, 2}, {0, 151, false, 1}, {2, -9000, true, 8},  // a clock that jumped back
                                                                                        // counts as no time
  };
  for (const Case& k : cases) {
    LoadBatchControl c;
    for (int i = 0; i < k.startDoublings; ++i) c.afterBatch(0);
    ASSERT_EQ(c.batch(), 1 << k.startDoublings);
    // The cases pin these rules, in hundredths: under 50 the batch doubles and the load goes on;
    // from 50 to 79 it stops and still doubles; from 80 to 150 it stops and keeps the size; above
    // 150 it stops and halves, never below 1. A negative time counts as 0.
    EXPECT_EQ(c.afterBatch(k.elapsed), k.more) << k.elapsed;
    EXPECT_EQ(c.batch(), k.batchAfter) << k.elapsed;
  }
}

}  // namespace
}  // namespace zl
