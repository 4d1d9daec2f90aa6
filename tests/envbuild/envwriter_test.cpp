// Tests of the environment file writer: the line rules, the file itself, and
// that the runtime's LOCALE(file) reads back what was written.
#include "envbuild/envwriter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "library/environment_setter.h"
#include "platform/core/environment.h"
#include "platform/core/errors.h"
#include "platform/core/picture.h"
#include "tests/support/scratch.h"

namespace {

using zlev::EnvFileLines;
using zlev::EnvRecord;
using zlev::ErrorText;
using Lines = std::vector<std::string>;

Lines linesWith(const std::string& prefix, const Lines& lines) {
  Lines out;
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

std::string only(const std::string& prefix, const EnvRecord& env, const std::vector<ErrorText>& errors = {}) {
  Lines l = linesWith(prefix, EnvFileLines(env, errors));
  return l.empty() ? std::string("<none>") : l.size() == 1 ? l[0] : std::string("<several>");
}

std::string pad(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

// From the cases below, the word windows in any letter case, with trailing blanks cut, is written
// bare as WINDOWS. Any other text, including a blank one, is quoted with its quotes doubled. "
// WINDOWS" keeps its leading blank, so it is not taken as the word.
TEST(EnvWriter, CollatingSequence) {
  struct Case {
    std::string seq, line;
  } cases[] = {
      {"windows", "CLACOLSEQ=WINDOWS"},
      {pad("WinDows", 224), "CLACOLSEQ=WINDOWS"},
      {"", "CLACOLSEQ=\"\""},
      {pad("", 224), "CLACOLSEQ=\"\""},
      {"ab\"cd", "CLACOLSEQ=\"ab\"\"cd\""},
      {pad("AaBb", 224), "CLACOLSEQ=\"AaBb\""},
      // Every quote is doubled, so that the reader gets each one back.
      {"a\"b\"c", "CLACOLSEQ=\"a\"\"b\"\"c\""},
      {" WINDOWS", "CLACOLSEQ=\" WINDOWS\""},
  };
  for (const auto& c : cases) {
    EnvRecord env;
    env.COLLATINGSEQUENCE = c.seq;
    Lines lines = EnvFileLines(env, {});
    ASSERT_FALSE(lines.empty());
    // The collating sequence line is the first line written, even for an otherwise empty record.
    EXPECT_EQ(lines[0], c.line) << c.seq;
  }
}

// AM and PM give one line only when both are non-blank, except that WINDOWS in the AM field stands
// alone whatever PM holds. A lone AM or a lone PM writes no CLAAMPM line at all.
TEST(EnvWriter, AmPmAndCase) {
  struct Case {
    std::string am, pm, line;
  } ampm[] = {
      {"wInDoWs", "PM", "CLAAMPM=WINDOWS"},
      {"Windows", "", "CLAAMPM=WINDOWS"},
      {pad("vorm.", 10), pad("nachm.", 10), "CLAAMPM=vorm.,nachm."},
      {"AM", "", "<none>"},
      {"", "PM", "<none>"},
  };
  for (const auto& c : ampm) {
    EnvRecord env;
    env.AM = c.am;
    env.PM = c.pm;
    EXPECT_EQ(only("CLAAMPM", env), c.line) << c.am << "/" << c.pm;
  }
  // A blank upper-case set suppresses CLACASE. A blank lower-case set still writes the line,
  // ending in a bare comma, as in "CLACASE=\xC4\xD6,".
  struct CaseSets {
    std::string upper, lower, line;
  } cases[] = {
      {"windows", "xyz", "CLACASE=WINDOWS"},
      {pad("\xC4\xD6", 65), pad("\xE4\xF6", 65), "CLACASE=\xC4\xD6,\xE4\xF6"},
      {"\xC4\xD6", "", "CLACASE=\xC4\xD6,"},
      {"", "\xE4", "<none>"},
  };
  for (const auto& c : cases) {
    EnvRecord env;
    env.UPPERCASE = c.upper;
    env.LOWERCASE = c.lower;
    EXPECT_EQ(only("CLACASE", env), c.line) << c.upper;
  }
}

TEST(EnvWriter, MonthNamesAndButtons) {
  EnvRecord env;
  const char* full[] = {"Januar", "Februar", "",          "April",   "Mai",      "Juni",
                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  for (int i = 0; i < 12; ++i) env.FULLMONTHNAME[i] = pad(full[i], 13);
  EXPECT_EQ(only("CLAMONTH=", env),
            "CLAMONTH=\"Januar\",\"Februar\",\"\",\"April\",\"Mai\",\"Juni\",\"Juli\",\"August\",\"September\","
            "\"Oktober\",\"November\",\"Dezember\"");
  // The prefix includes the "=" so that CLAMONTH lines do not match; with every short name blank,
  // no CLAMON line is written.
  EXPECT_EQ(only("CLAMON=", env), "<none>");
  env.FULLMONTHNAME[0] = pad("", 13);
  EXPECT_EQ(only("CLAMONTH=", env), "<none>");  // a blank January suppresses the line

  // Only January and February are set here; the ten blank names still appear as "" because the
  // line exists once January is non-blank.
  env.SHORTMONTHNAME[0] = "Jan";
  env.SHORTMONTHNAME[1] = "\"Fe\"";  // quotes inside a name are doubled
  EXPECT_EQ(only("CLAMON=", env), "CLAMON=\"Jan\",\"\"\"Fe\"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");

  EnvRecord b;
  const char* caps[] = {"OK", "&Ja", "&Nein", "", "&Wiederholen", "&Ignorieren", "Abbrechen", ""};
  for (int i = 0; i < 8; ++i) b.BUTTONGROUP[i] = pad(caps[i], 20);
  EXPECT_EQ(only("CLABUTTON", b), "CLABUTTON=OK,&Ja,&Nein,,&Wiederholen,&Ignorieren,Abbrechen,");
  // A blank OK caption drops the whole button line, even though the other seven captions are
  // filled.
  b.BUTTONGROUP[zlev::OKBUTTON] = pad("", 20);
  EXPECT_EQ(only("CLABUTTON", b), "<none>");

  EnvRecord d;
  d.DIGRAPHS = pad("  AEAe", 80);
  // Leading blanks of the digraphs survive and the 74 trailing pad blanks are cut.
  EXPECT_EQ(only("CLADIGRAPH", d), "CLADIGRAPH=  AEAe");
}

// Every error field gets text m<field>; the blank NOPATHERR field writes no line, which leaves 35
// messages. They come out in field order, not message-number order, so 35 precedes 26.
TEST(EnvWriter, FixedMessagesInTheirOrder) {
  EnvRecord env;
  for (int f = 0; f < zlev::ErrorFieldCount; ++f) env.ERRORGROUP[f] = pad("m" + std::to_string(f), 40);
  env.ERRORGROUP[zlev::NOPATHERR] = pad("", 40);
  env.ERRORGROUP[zlev::NOFILEERR] = pad("  Datei fehlt", 40);
  Lines msgs = linesWith("ClaMsg", EnvFileLines(env, {}));
  ASSERT_EQ(msgs.size(), 35u);
  EXPECT_EQ(msgs[0], "ClaMsg2=  Datei fehlt");  // leading blanks kept
  std::vector<int> numbers;
  // substr(6) skips "ClaMsg" and stoi stops at the "=", so "ClaMsg38=m33" yields 38.
  for (const auto& l : msgs) numbers.push_back(std::stoi(l.substr(6)));
  const std::vector<int> expected = {2,  4,  5,  7,  8,  15, 30, 32, 33, 35, 26, 37, 38, 40, 43, 45, 46, 47,
                                     48, 52, 54, 55, 57, 63, 64, 65, 73, 75, 76, 77, 78, 80, 89, 90, 91};
  EXPECT_EQ(numbers, expected);
  // Field 33 is written as message 38 and field 11 as message 26, so a field's index is not its
  // message number.
  EXPECT_EQ(linesWith("ClaMsg38=", msgs)[0], "ClaMsg38=m33");  // INVKEYERROR, stored after RECORDCHANGED
  EXPECT_EQ(linesWith("ClaMsg26=", msgs)[0], "ClaMsg26=m11");
}

// Only rows whose first value equals ENVID 7 are written, after the fixed messages and sorted by
// number: 0, 38, 200, 999. Number 1000 and the all-blank number 5 are dropped, text is trimmed on
// both sides, and a 38 here is written beside the fixed 38 rather than replacing it.
TEST(EnvWriter, ExtraMessagesOfThisEnvironmentOnly) {
  EnvRecord env;
  env.ENVID = 7;
  env.ERRORGROUP[zlev::INVKEYERROR] = "Fixed key text";
  const std::vector<ErrorText> errors = {
      {8, 1, "", "other environment"},  // sorts directly after this one's
      {7, 200, "", "   two hundred   "},
      {7, 38, "", "extra key text"},
      {7, 5, "", pad("", 255)},
      {6, 3, "", "previous environment"},
      {7, 0, "", "zero"},
      {7, 1000, "", "out of range"},
      {7, 999, "", std::string(255, 'x')},
  };
  Lines lines = EnvFileLines(env, errors);
  Lines msgs = linesWith("ClaMsg", lines);
  const Lines expected = {"ClaMsg38=Fixed key text", "ClaMsg0=zero", "ClaMsg38=extra key text", "ClaMsg200=two hundred",
                          "ClaMsg999=" + std::string(255, 'x')};
  EXPECT_EQ(msgs, expected);
  // The longest line, "ClaMsg999=" plus 255 characters, must still fit kEnvLineWidth.
  for (const auto& l : lines) EXPECT_LE(l.size(), zlev::kEnvLineWidth);
}

class EnvFile : public ::testing::Test {
 protected:
  // Resetting the runtime locale before and after each test keeps settings loaded by one test from
  // showing up in another.
  void SetUp() override {
    dir_ = scratch_.path();
    ASSERT_FALSE(dir_.empty());
    rt::resetLocale();
  }
  void TearDown() override { rt::resetLocale(); }
  zltest::ScratchFolder scratch_{"zlev"};
  std::filesystem::path dir_;
};

// Writing twice to the same path must give identical bytes, and the folder must end with just the
// one file.
TEST_F(EnvFile, WritesCrLfLinesAndTheSameBytesTwice) {
  EnvRecord env;
  env.COLLATINGSEQUENCE = "WINDOWS";
  env.AM = "AM";
  env.PM = "PM";
  const auto path = (dir_ / "German.env").string();
  ASSERT_EQ(zlev::EnvP(&env, {}, path), zlev::EnvWriteResult::Written);
  const std::string first = zltest::ScratchFolder::read(path);
  EXPECT_EQ(first, "CLACOLSEQ=WINDOWS\r\nCLAAMPM=AM,PM\r\n");
  ASSERT_EQ(zlev::EnvP(&env, {}, path), zlev::EnvWriteResult::Written);
  EXPECT_EQ(zltest::ScratchFolder::read(path), first);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no temporary left behind
}

// A null record returns NoRecord and leaves the existing file byte for byte as it was.
TEST_F(EnvFile, NoStoredRecordAndFailuresLeaveTheOldFile) {
  const auto path = dir_ / "old.env";
  std::ofstream(path) << "CLAAMPM=x,y\r\n";
  EXPECT_EQ(zlev::EnvP(nullptr, {}, path.string()), zlev::EnvWriteResult::NoRecord);
  EXPECT_EQ(zltest::ScratchFolder::read(path), "CLAAMPM=x,y\r\n");

  EnvRecord env;
  std::string error;
  // A path under a folder that does not exist fails and fills the error text; an empty path fails
  // as well.
  EXPECT_EQ(zlev::EnvP(&env, {}, (dir_ / "missing" / "x.env").string(), &error), zlev::EnvWriteResult::Failed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(zlev::EnvP(&env, {}, "", &error), zlev::EnvWriteResult::Failed);
}

// Round trip through the runtime reader: doubled quotes come back single, so the collating
// sequence reads back exactly as stored without its pad blanks.
TEST_F(EnvFile, TheRuntimeReadsBackWhatWasWritten) {
  EnvRecord env;
  env.ENVID = 3;
  env.COLLATINGSEQUENCE = pad("a\"b\"\"c", 224);
  env.AM = pad("vorm.", 10);
  env.PM = pad("nachm.", 10);
  const char* full[] = {"Januar", "Februar", "M\xE4rz",   "April",   "Mai",      "Juni",
                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  for (int i = 0; i < 12; ++i) env.FULLMONTHNAME[i] = pad(full[i], 13);
  env.SHORTMONTHNAME[0] = "Jan";
  env.SHORTMONTHNAME[1] = "Feb";
  env.SHORTMONTHNAME[2] = "\"M,r";  // a quote and a comma inside a name
  const char* caps[] = {"OK", "&Ja", "&Nein", "&Abbrechen", "&Wiederholen", "&Ignorieren", "Abbrechen", "&Hilfe"};
  for (int i = 0; i < 8; ++i) env.BUTTONGROUP[i] = pad(caps[i], 20);
  env.UPPERCASE = "\xC4\xD6\xDC";
  env.LOWERCASE = "\xE4\xF6\xFC";
  env.ERRORGROUP[zlev::NOFILEERR] = pad("Datei nicht gefunden", 40);
  const std::vector<ErrorText> errors = {{3, 150, "", "  Extra text  "}};

  const auto path = (dir_ / "de.env").string();
  ASSERT_EQ(zlev::EnvP(&env, errors, path), zlev::EnvWriteResult::Written);
  ASSERT_TRUE(zl::loadEnvironmentFile(rt::OsPath(path)));

  EXPECT_EQ(rt::localeSetting("CLACOLSEQ").value_or("<unset>"), "a\"b\"\"c");
  EXPECT_EQ(rt::localeSetting("CLAAMPM").value_or("<unset>"), "vorm.,nachm.");
  // monthName counts months from 1, and true asks for the abbreviation; the quote and comma in
  // "\"M,r" survive the quoting.
  EXPECT_EQ(rt::monthName(3), "M\xE4rz");
  EXPECT_EQ(rt::monthName(12), "Dezember");
  EXPECT_EQ(rt::monthName(2, true), "Feb");
  EXPECT_EQ(rt::monthName(3, true), "\"M,r");
  // buttonCaption 1 to 8 reads BUTTONGROUP[0] to [7] in order.
  EXPECT_EQ(rt::buttonCaption(1), "OK");
  EXPECT_EQ(rt::buttonCaption(8), "&Hilfe");
  EXPECT_EQ(rt::localeSetting("CLACASE").value_or("<unset>"), "\xC4\xD6\xDC,\xE4\xF6\xFC");
  EXPECT_EQ(rt::errorTextOf(2), "Datei nicht gefunden");
  // The extra message 150 comes back trimmed of the blanks around it.
  EXPECT_EQ(rt::errorTextOf(150), "Extra text");
}

}  // namespace
