// The environment setter: which settings SETENV makes under which flags, the
// translated settings, the button list, the case table and the collating
// sequence, and the runtime following two languages in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "library/environment_setter.h"
#include "library/picture_aware_engines.h"
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/environment.h"
#include "platform/core/picture.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

using Calls = std::vector<std::pair<std::string, std::string>>;

// Records every setting made, then makes it.
template <class Base>
class Recording : public Base {
 public:
  void LOCALE(std::string_view setting, std::optional<std::string_view> value = std::nullopt) override {
    calls.emplace_back(std::string(setting), value ? std::string(*value) : std::string("<file>"));
    Base::LOCALE(setting, value);
  }
  // Returns just the setting names in call order, so a test can check which settings SETENV made
  // and in what order without comparing their values.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.first);
    return out;
  }
  Calls calls;
};

// Each test starts from a reset runtime locale under code page 1252, an empty translation table
// `e` and the picture engine `german`; TearDown resets the locale again, so one test's settings
// cannot leak into the next.
class Environment : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::resetLocale();
    rt::setAnsiCodePage(1252);
    e.INIT();
    german.INIT(1031, 0, 0);
  }
  void TearDown() override { rt::resetLocale(); }
  ZLTYPPICCT e;
  ZLPICCT german;
};

// The default button list is mapped to its translation; under these flags SETENV makes exactly
// five settings in this order, with the month names taken from the picture engine and the button
// list from the translation.
TEST_F(Environment, EmptyTranslationFileWithTheProgramsFlags) {
  e.ADDTRANSLATION(ZLENVCT::kDefaultButtons, "OK,&Ja,&Nein,&Abbrechen,&Wiederholen,&Ignorieren,Abbrechen,&Hilfe");
  Recording<ZLENVPICCT> env;
  env.INIT(e, 4607, german);
  EXPECT_TRUE(env.calls.empty());  // INIT sets nothing
  env.SETENV();
  EXPECT_EQ(env.names(), (std::vector<std::string>{"CLAAMPM", "CLAMONTH", "CLAMON", "CLACASE", "CLABUTTON"}));
  // Finds a recorded value by name, returning "?" when the setting was never made, so a missing
  // call fails the comparison.
  const auto value = [&](const char* name) {
    for (auto& c : env.calls)
      if (c.first == name) return c.second;
    return std::string("?");
  };
  EXPECT_EQ(value("CLAMONTH").substr(0, 16), "Januar,Februar,M");
  const std::string months = value("CLAMONTH");
  // Eleven commas means twelve month names.
  EXPECT_EQ(std::count(months.begin(), months.end(), ','), 11);
  EXPECT_EQ(value("CLAMON").substr(0, 8), "Jan,Feb,");
  EXPECT_EQ(value("CLAAMPM").size(), 5u);  // both designators at their full width of 2
  EXPECT_EQ(value("CLACASE"), "WINDOWS");
  EXPECT_EQ(value("CLABUTTON"), "OK,&Ja,&Nein,&Abbrechen,&Wiederholen,&Ignorieren,Abbrechen,&Hilfe");
}

// A setting is made only when its flag is set and the translation has an entry for it; CLAMSG101
// is in the table but is not recorded, so the messages read stop at CLAMSG100.
TEST_F(Environment, TranslatedSettingsOnlyWhereTheFileHasThem) {
  e.ADDTRANSLATION("CLAAMPM", "vorm.,nachm.");
  e.ADDTRANSLATION("CLADIGRAPH",
                   "\xC4"
                   "Ae,\xD6Oe");
  e.ADDTRANSLATION("CLAMSG2", "Datei nicht gefunden");
  e.ADDTRANSLATION("CLAMSG100", "Hundert");
  e.ADDTRANSLATION("CLAMSG101", "too far");
  Recording<ZLENVCT> env;
  env.INIT(e, envflag::Digraph | envflag::AmPm | envflag::CharSet | envflag::Errors);
  env.SETENV();
  EXPECT_EQ(env.calls, (Calls{{"CLADIGRAPH",
                               "\xC4"
                               "Ae,\xD6Oe"},
                              {"CLAAMPM", "vorm.,nachm."},
                              {"CLAMSG2", "Datei nicht gefunden"},
                              {"CLAMSG100", "Hundert"}}));
  // The recorder passes each setting on, so the runtime now holds the translated message.
  EXPECT_EQ(rt::localeRawSetting("CLAMSG2"), "Datei nicht gefunden");

  // With no translation entries, these three setters make no call even under flags 0x1FF.
  ZLTYPPICCT bare;
  bare.INIT();
  Recording<ZLENVCT> none;
  none.INIT(bare, 0x1FF);
  none.SETAMPM();
  none.SETMONTH();
  none.SETCASE();
  EXPECT_TRUE(none.calls.empty());
}

// Every month and short month name in the picture engine is blanked, so the long names can come
// only from the translation.
TEST_F(Environment, MonthNamesFromTheTranslationWhenThePictureEngineHasNone) {
  NLSGT blank = german.IG;
  for (int n = 1; n <= 12; ++n) {
    blank.setMONTHARRAY(n, "");
    blank.setMONARRAY(n, "");
  }
  // SETNLSGROUP puts the blanked group into the engine that env reads.
  german.SETNLSGROUP(blank);
  e.ADDTRANSLATION("CLAMONTH", "Jan-Lang,Feb-Lang");
  Recording<ZLENVPICCT> env;
  env.INIT(e, envflag::Month | envflag::Mon, german);
  env.SETENV();
  EXPECT_EQ(env.calls, (Calls{{"CLAMONTH", "Jan-Lang,Feb-Lang"}}));  // no CLAMON entry: nothing
}

// The code picks one item of the eight-item list: 1, 4, 64 and 128 replace the first, third,
// seventh and eighth item, with trailing spaces clipped; the codes 3, 0 and 256, and text that
// holds a comma, change nothing and make no call.
TEST_F(Environment, Buttons) {
  Recording<ZLENVCT> env;
  env.INIT(e, 0);
  EXPECT_EQ(env.BUTTONS, ZLENVCT::kDefaultButtons);
  struct Case {
    short code;
    const char* text;
    const char* buttons;  // nullptr: nothing happens
  } cases[] = {
      {64, "Abbrechen", "OK,&Yes,&No,&Abort,&Retry,&Ignore,Abbrechen,&Help"},
      {1, "Gut  ", "Gut,&Yes,&No,&Abort,&Retry,&Ignore,Cancel,&Help"},
      {128, "&Hilfe", "OK,&Yes,&No,&Abort,&Retry,&Ignore,Cancel,&Hilfe"},
      {4, "&Nein", "OK,&Yes,&Nein,&Abort,&Retry,&Ignore,Cancel,&Help"},
      {3, "x", nullptr},
      {0, "x", nullptr},
      {256, "x", nullptr},
      {2, "J,a", nullptr},
  };
  for (const Case& c : cases) {
    // The default list is restored before each case, so every case edits the same starting list.
    env.BUTTONS = std::string(ZLENVCT::kDefaultButtons);
    env.calls.clear();
    env.SETBUTTON(c.code, c.text);
    if (c.buttons) {
      EXPECT_EQ(env.BUTTONS, c.buttons) << c.code;
      EXPECT_EQ(env.calls, (Calls{{"CLABUTTON", c.buttons}})) << c.code;
    } else {
      EXPECT_EQ(env.BUTTONS, ZLENVCT::kDefaultButtons) << c.code;
      EXPECT_TRUE(env.calls.empty()) << c.code;
    }
  }
  // A list too short for the item stays as it is, and is set.
  env.BUTTONS = "OK,Ja";
  env.calls.clear();
  env.SETBUTTON(4, "Nein");
  EXPECT_EQ(env.calls, (Calls{{"CLABUTTON", "OK,Ja"}}));
  // SETBUTTONS(list) sets the list without keeping it.
  env.SETBUTTONS("A,B");
  EXPECT_EQ(env.BUTTONS, "OK,Ja");
  // buttonCaption counts from 1, so caption 2 of the list "A,B" is "B".
  EXPECT_EQ(rt::buttonCaption(2), "B");
  // The file's own CLABUTTON entry wins over the translated built-in list.
  e.ADDTRANSLATION("CLABUTTON", "Bien,&Oui,&Non,&Abandonner,&Reessayer,&Ignorer,Annuler,&Aide");
  // Called with no argument, SETBUTTONS rebuilds the list and keeps it in BUTTONS.
  env.SETBUTTONS();
  EXPECT_EQ(env.BUTTONS, "Bien,&Oui,&Non,&Abandonner,&Reessayer,&Ignorer,Annuler,&Aide");
  EXPECT_EQ(rt::buttonCaption(7), "Annuler");
}

// Per the cases, 0x400 sets the character set to WINDOWS and a computed collating sequence, 0x200
// sets only OEM, 0x800 sets the sequence to the name WINDOWS, and 0xC00 sets both to WINDOWS.
TEST_F(Environment, CharacterSetAndCollatingSequenceFlags) {
  struct Case {
    std::uint32_t flags;
    const char* charset;  // nullptr: not set
    const char* colseq;   // "<seq>": the computed sequence
  } cases[] = {
      {0x400, "WINDOWS", "<seq>"},   {0x200, "OEM", nullptr},   {0x800, nullptr, "WINDOWS"},
      {0xC00, "WINDOWS", "WINDOWS"}, {0x000, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Recording<ZLENVPICCT> env;
    env.INIT(e, c.flags, german);
    env.SETENV();
    EXPECT_TRUE(env.calls.empty()) << c.flags;  // no setter bits
    env.SETCHARSET();
    env.SETCOLSEQ();
    Calls want;
    if (c.charset) want.emplace_back("CLACHARSET", c.charset);
    // "<seq>" marks a case whose expected value is whatever GETCOLSEQ computes for this
    // environment.
    if (c.colseq) want.emplace_back("CLACOLSEQ", std::string(c.colseq) == "<seq>" ? env.GETCOLSEQ() : c.colseq);
    EXPECT_EQ(env.calls, want) << c.flags;
  }
}

// GETCASE returns the capitals, a comma, then the matching small letters position by position.
TEST_F(Environment, CaseTableOfTheCodePage) {
  ZLENVCT env;
  env.INIT(e, envflag::Case | envflag::BuiltCase);
  const std::string table = env.GETCASE();
  const auto comma = table.find(',');
  ASSERT_NE(comma, std::string::npos);
  const std::string up = table.substr(0, comma), low = table.substr(comma + 1);
  EXPECT_EQ(up.size(), low.size());
  // Each half holds at most 65 characters.
  EXPECT_LE(low.size(), 65u);
  EXPECT_EQ(up.substr(0, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(low.substr(0, 26), "abcdefghijklmnopqrstuvwxyz");
  // The halves pair by index: the capital at the index of \xE9 is \xC9.
  const auto e9 = low.find('\xE9');
  ASSERT_NE(e9, std::string::npos);
  EXPECT_EQ(up[e9], '\xC9');
  // The small-letter half is in ascending byte order.
  EXPECT_TRUE(std::is_sorted(low.begin(), low.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  }));
  // Set as the runtime's case table, UPPER then follows it.
  rt::locale("CLACASE", "\xC0,\xE0");
  EXPECT_EQ(rt::upper("\xE9"), "\xE9");
  env.SETENV();
  // SETENV stores the very string GETCASE returned.
  EXPECT_EQ(rt::localeRawSetting("CLACASE"), table);
  EXPECT_EQ(rt::upper("\xE9t\xE9"), "\xC9T\xC9");
}

// Index of the character's first appearance in the sequence.
int position(const std::string& seq, char c) { return static_cast<int>(seq.find(c)); }

// Under code page 1252 each sequence is a space followed by the characters 21h to FFh in the
// language's order, 224 in all.
TEST(CollatingSequence, PropertiesUnderTheLanguagesCollation) {
  rt::setAnsiCodePage(1252);
  const std::string de = collatingSequence(1031), sv = collatingSequence(1053), us = collatingSequence(1033);
  for (const std::string* s : {&de, &sv, &us}) {
    ASSERT_EQ(s->size(), 224u);
    EXPECT_EQ((*s)[0], ' ');
    // Sorting everything after the leading space by byte value must give 21h to FFh, proving that
    // the sequence holds each character once.
    std::string sorted = s->substr(1);
    std::sort(sorted.begin(), sorted.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    std::string codes;
    for (int c = 33; c <= 255; ++c) codes += static_cast<char>(c);
    EXPECT_EQ(sorted, codes);  // every character 21h..FFh exactly once
    // Digits before letters, letters in alphabetical order, lower case just
    // before its capital, accented letters after their base letter.
    EXPECT_LT(position(*s, '9'), position(*s, 'a'));
    EXPECT_LT(position(*s, '0'), position(*s, '1'));
    EXPECT_EQ(position(*s, 'a') + 1, position(*s, 'A'));
    EXPECT_LT(position(*s, 'A'), position(*s, 'b'));
    EXPECT_LT(position(*s, 'Y'), position(*s, 'z'));
    EXPECT_LT(position(*s, 'e'), position(*s, '\xE9'));
    EXPECT_LT(position(*s, '\xE9'), position(*s, 'f'));
  }
  // German puts ä with a, Swedish after z.
  EXPECT_LT(position(de, '\xE4'), position(de, 'b'));
  EXPECT_GT(position(sv, '\xE4'), position(sv, 'z'));
  // A second call gives the same string.
  EXPECT_EQ(collatingSequence(1031), de);  // deterministic
}

// The sequence set follows the engine's language, here `swedish`, and not the fixture's `german`
// engine; the stored setting matches the clipped sequence.
TEST_F(Environment, CollatingSequenceFollowsThePictureEnginesLanguage) {
  ZLPICCT swedish;
  swedish.INIT(1053, 0, 0);
  ZLENVPICCT env;
  env.INIT(e, envflag::ColSeq | envflag::WindowsCharSet, swedish);
  env.SETENV();
  EXPECT_EQ(rt::localeRawSetting("CLACOLSEQ"), rt::clip(collatingSequence(1053)));
}

// Values in quotes lose their quotes and a doubled quote becomes one, a list of quoted values
// gives separate month names, the mixed-case name ClaMsg2 still sets CLAMSG2, and the closing line
// with no = sign leaves the earlier settings in place.
TEST_F(Environment, EnvironmentFile) {
  zltest::WorkFolder dir;
  std::ofstream(dir.file("deu.env"), std::ios::binary)
      << "CLACOLSEQ=\" ab\"\"c\"\r\nCLAMONTH=\"Januar\",\"Februar\"\r\nCLABUTTON=OK,&Ja\r\nClaMsg2=Keine Datei\r\n"
         "not a setting line\r\n";
  ZLENVCT env;
  env.INIT(e, 0);
  env.LOCALE(dir.file("deu.env"));
  EXPECT_EQ(rt::localeRawSetting("CLACOLSEQ"), " ab\"c");
  EXPECT_EQ(rt::monthName(2), "Februar");
  EXPECT_EQ(rt::buttonCaption(2), "&Ja");
  EXPECT_EQ(rt::localeRawSetting("CLAMSG2"), "Keine Datei");
  // A missing file makes loadEnvironmentFile return false.
  EXPECT_FALSE(loadEnvironmentFile(rt::OsPath(dir.file("missing.env"))));
}

// Two languages in turn, as a program switches its language: each SETENV
// after loading the language's file changes what the runtime shows.
TEST_F(Environment, RuntimeFollowsTwoLanguagesAndBack) {
  // deu changes the buttons through the default list's translation and brings its own case table,
  // while fra replaces the button list through its CLABUTTON entry.
  ZLTYPPICCT deu, fra;
  deu.INIT();
  fra.INIT();
  deu.ADDTRANSLATION(ZLENVCT::kDefaultButtons, "OK,&Ja,&Nein,&Abbrechen,&Wiederholen,&Ignorieren,Abbrechen,&Hilfe");
  deu.ADDTRANSLATION("CLACASE", "\xC4\xD6\xDC,\xE4\xF6\xFC");  // umlauts only
  fra.ADDTRANSLATION("CLABUTTON", "OK,&Oui,&Non,&Abandonner,&R\xE9\x65ssayer,&Ignorer,Annuler,&Aide");
  ZLPICCT french;
  french.INIT(1036, 0, 0);
  ZLENVPICCT deuEnv, fraEnv;
  // With WindowsCase cleared from the flags, SETENV uses the table's CLACASE entry of three pairs
  // in place of the code page's case table.
  deuEnv.INIT(deu, 4607 & ~envflag::WindowsCase, german);  // the file's own case table
  fraEnv.INIT(fra, 4607, french);
  const long march15 = rt::date(3, 15, 2026);

  // Built-in environment.
  EXPECT_EQ(rt::buttonCaption(3), "&No");
  // Before any SETENV the built-in names are in force.
  EXPECT_EQ(rt::format(march15, "@D4"), "March 15, 2026");
  EXPECT_EQ(rt::upper("\xE9\xE4"), "\xC9\xC4");

  // Two rounds show that each switch restores a language fully, with nothing left over from the
  // other.
  for (int round = 0; round < 2; ++round) {
    deuEnv.SETENV();
    EXPECT_EQ(rt::buttonCaption(3), "&Nein");
    EXPECT_EQ(rt::buttonCaption(7), "Abbrechen");
    EXPECT_EQ(rt::format(march15, "@D4"), "M\xE4rz 15, 2026");
    EXPECT_EQ(rt::upper("\xE9\xE4"), "\xE9\xC4");  // é has no capital in this table
    EXPECT_EQ(rt::lower("\xC9\xC4"), "\xC9\xE4");

    fraEnv.SETENV();
    EXPECT_EQ(rt::buttonCaption(3), "&Non");
    EXPECT_EQ(rt::buttonCaption(7), "Annuler");
    // The month name comes from the `french` engine.
    EXPECT_EQ(rt::format(march15, "@D4"), "mars 15, 2026");
    EXPECT_EQ(rt::upper("\xE9\xE4"), "\xC9\xC4");  // back to the code page's own case
    EXPECT_EQ(rt::lower("\xC9\xC4"), "\xE9\xE4");
  }
}

}  // namespace
}  // namespace zl
