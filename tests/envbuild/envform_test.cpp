// Tests of the environment record form's rules: locale pick, file name,
// collating options, case tables, month case and default captions.
#include "envbuild/envform.h"

#include "envbuild/envfiles.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace {

using zlev::EnvRecord;

using rt::clip;

TEST(EnvForm, LocalePickFillsLocaleFieldsButNotTexts) {
  zl::ZLPICCT pictures;
  EnvRecord r = zlev::newEnvRecord();
  r.BUTTONGROUP[zlev::OKBUTTON] = "Fine";
  r.ERRORGROUP[zlev::NOFILEERR] = "kept";
  // An empty locale is refused and leaves the record unchanged.
  EXPECT_FALSE(zlev::LocalePick(r, {"", "", ""}, pictures, "C:\\data"));
  EXPECT_TRUE(r.LANGUAGECODE.empty());

  // The locale gives name, abbreviation and hexadecimal LCID: 00000409 becomes "1033", and ENU
  // becomes code "enu" and the file name data\enu.env. Button and error texts stay as typed.
  ASSERT_TRUE(zlev::LocalePick(r, {"English (United States)", "ENU", "00000409"}, pictures, "C:\\data"));
  EXPECT_EQ(r.LANGUAGECODE, "enu");
  EXPECT_EQ(r.LCID, "1033");
  EXPECT_EQ(r.COUNTRY, "English (United States)");
  EXPECT_EQ(clip(r.FULLMONTHNAME[0]), "January");
  EXPECT_EQ(clip(r.SHORTMONTHNAME[11]), "Dec");
  EXPECT_EQ(clip(r.AM), "AM");
  EXPECT_EQ(clip(r.PM), "PM");
  EXPECT_EQ(r.ENVIRONMENTFILE, "C:\\data\\enu.env");
  EXPECT_FALSE(clip(r.LANGUAGE).empty());
  EXPECT_EQ(r.BUTTONGROUP[zlev::OKBUTTON], "Fine");
  EXPECT_EQ(r.ERRORGROUP[zlev::NOFILEERR], "kept");
}

TEST(EnvForm, EnvironmentFileName) {
  // Trailing blanks are clipped and exactly one separator is used. The result may be at most 64
  // characters: 56 x's plus "\deu.env" make 64, while 58 give "".
  EXPECT_EQ(zlev::EnvironmentFileName("C:\\zl   ", "deu"), "C:\\zl\\deu.env");
  EXPECT_EQ(zlev::EnvironmentFileName("C:\\zl\\", "deu"), "C:\\zl\\deu.env");
  EXPECT_EQ(zlev::EnvironmentFileName("/home/ann/zl", "deu"),
            "/home/ann/zl/deu.env");  // shown as this system writes it
  // A name longer than the record holds would be cut and written elsewhere.
  EXPECT_EQ(zlev::EnvironmentFileName(std::string(58, 'x'), "deu"), "");
  EXPECT_EQ(zlev::EnvironmentFileName(std::string(56, 'x'), "deu").size(), 64u);
}

TEST(EnvForm, CollatingOptions) {
  int asked = 0;
  auto seq = [] { return std::string("AaBbCc"); };
  bool answer = true;
  // Counts every question and checks its text and caption; answer picks the reply.
  auto confirm = [&](const std::string& text, const std::string& caption) {
    ++asked;
    EXPECT_NE(text.find("does not match the system language: deu"), std::string::npos);
    EXPECT_EQ(caption, "Language Mismatch: enu");
    return answer;
  };
  EnvRecord r;
  r.LANGUAGECODE = "enu";
  r.COLLATINGSEQUENCE = "old";
  // "Other" returns true and keeps the sequence; Windows, None and Auto return false and set
  // "WINDOWS", "", or the sequence from seq.
  EXPECT_TRUE(zlev::Collation(r, "Other", "deu", seq, confirm));
  EXPECT_EQ(r.COLLATINGSEQUENCE, "old");
  EXPECT_FALSE(zlev::Collation(r, "Windows", "deu", seq, confirm));
  EXPECT_EQ(r.COLLATINGSEQUENCE, "WINDOWS");
  EXPECT_FALSE(zlev::Collation(r, "None", "deu", seq, confirm));
  EXPECT_EQ(r.COLLATINGSEQUENCE, "");
  EXPECT_EQ(asked, 0);

  // Auto asks only when the record's language differs from the system language, compared
  // regardless of case.
  EXPECT_FALSE(zlev::Collation(r, "Auto", "ENU", seq, confirm));  // same language: no question
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(r.COLLATINGSEQUENCE, "AaBbCc");

  answer = false;
  r.COLLATINGSEQUENCE.clear();
  // Answering No sets COLLATINGDROP to "Other" but still keeps the sequence that was filled in.
  zlev::Collation(r, "Auto", "deu", seq, confirm);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(r.COLLATINGDROP, "Other");
  EXPECT_EQ(r.COLLATINGSEQUENCE, "AaBbCc");  // filled still
}

TEST(EnvForm, FillCaseAndMonthCase) {
  zl::ZLCHRCT chars;
  EnvRecord r;
  // Accepted codes go into LOWERCASE and their upper forms into UPPERCASE, both padded to 65
  // characters; an empty string means no overflow.
  EXPECT_EQ(zlev::FillCase(
                r, [](unsigned char c) { return c >= 'a' && c <= 'z'; }, chars),
            "");
  EXPECT_EQ(clip(r.LOWERCASE), "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(clip(r.UPPERCASE), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(r.LOWERCASE.size(), 65u);

  // More than 65 accepted codes: the first 65 are kept, the 66th is named.
  const std::string msg = zlev::FillCase(
      r, [](unsigned char c) { return c >= 'A'; }, chars);
  EXPECT_EQ(msg, "Subscript exceeds size of variable. J=66 Cstr1=\x82");
  EXPECT_EQ(r.LOWERCASE[0], 'A');
  EXPECT_EQ(r.LOWERCASE[64], '\x81');

  r.FULLMONTHNAME[0] = "jANUAR";
  r.SHORTMONTHNAME[0] = "jan";
  // With these flags the full name becomes "Januar" (first letter upper, the rest lower) and the
  // short name stays as it is; the next call upper-cases the short name.
  zlev::MonthCase(r, false, true, chars);
  EXPECT_EQ(r.FULLMONTHNAME[0], "Januar");
  EXPECT_EQ(r.SHORTMONTHNAME[0], "jan");
  zlev::MonthCase(r, true, false, chars);
  EXPECT_EQ(r.SHORTMONTHNAME[0], "JAN");
}

TEST(EnvForm, DefaultButtonTextsFillOnlyBlankCaptions) {
  EnvRecord r;
  r.BUTTONGROUP[zlev::OKBUTTON] = "Gut  ";
  r.BUTTONGROUP[zlev::NOBUTTON] = "   ";
  // Returns "" when there is no dictionary entry, which leaves that caption blank.
  zlev::DefaultButtonTexts(r, [](std::string_view en) {
    if (en == "&No") return std::string("&Nein");
    if (en == "&Yes") return std::string("&Ja");
    return std::string();  // no dictionary entry
  });
  // Only blank captions are filled, and all-blank ones count as blank; "Gut" keeps its trailing
  // blanks.
  EXPECT_EQ(r.BUTTONGROUP[zlev::OKBUTTON], "Gut  ");
  EXPECT_EQ(r.BUTTONGROUP[zlev::YESBUTTON], "&Ja");
  EXPECT_EQ(r.BUTTONGROUP[zlev::NOBUTTON], "&Nein");
  EXPECT_EQ(r.BUTTONGROUP[zlev::HELPBUTTON], "");
}

}  // namespace
