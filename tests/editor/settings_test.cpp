// The editor's settings in zlta.INI: defaults of an empty file, values kept
// when their keys are missing, what saving derives from the interface
// language, the Font section written only for a chosen font, and the
// open-at-start option read from its stored value.
#include <gtest/gtest.h>

#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/ini.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

// The fixture points the program's settings at kIniFile before each test, so LoadSettings and
// SaveSettings read and write the file that the helpers and rt::putIni use.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { program().ini.Init(kIniFile); }
  std::string ini(const char* section, const char* key) { return rt::getIni(section, key, "<none>", kIniFile); }
  zltatest::Scratch scratch;
};

TEST_F(Settings, EmptyFileGivesTheDefaults) {
  // These globals are set before loading so the test can show that keys absent from the file leave
  // them unchanged.
  G().WORKDIR = "/work/zlta";
  G().LASTFILE = "/data/last.tps";
  G().LASTTYPE = 2;
  LoadSettings();
  EXPECT_EQ(G().USERLANGUAGE, "enu");
  EXPECT_EQ(G().SLANGUAGE, "enu");
  EXPECT_EQ(G().LFEXT, "tps");
  EXPECT_EQ(G().LOCALE, 0u);
  // The language file is derived from WORKDIR: "/work/zlta" plus "/en_ZLTA.ltf".
  EXPECT_EQ(G().VQTALF, "/work/zlta/en_ZLTA.ltf");
  EXPECT_EQ(G().DICTFILE, "");
  // Missing keys keep the values in force.
  EXPECT_EQ(G().LASTFILE, "/data/last.tps");
  EXPECT_EQ(G().LASTTYPE, 2);
  // A Flag of 0 means no font has been chosen, so the Font keys stay unread.
  EXPECT_EQ(G().RepFont.Flag, 0);
}

TEST_F(Settings, StoredValuesAreRead) {
  rt::putIni("Setup", "UserLanguage", "fra", kIniFile);
  rt::putIni("Setup", "Locale", "1036", kIniFile);
  rt::putIni("Setup", "sLanguage", "deu", kIniFile);
  rt::putIni("Setup", "LastFile", "/x/fr.tps", kIniFile);
  rt::putIni("Setup", "LastType", "1", kIniFile);
  // The stored empty value reads back as the default "tps" (checked below), not as an empty
  // extension.
  rt::putIni("Setup", "LFExt", "", kIniFile);  // empty: the default
  // The Font keys are read here because RepFont.Flag is stored as 1.
  rt::putIni("Font", "RepFont.Flag", "1", kIniFile);
  rt::putIni("Font", "RepFont.typeface", "Arial", kIniFile);
  rt::putIni("Font", "RepFont.size", "10", kIniFile);
  LoadSettings();
  EXPECT_EQ(G().USERLANGUAGE, "fra");
  EXPECT_EQ(G().LOCALE, 1036u);
  EXPECT_EQ(G().SLANGUAGE, "deu");
  EXPECT_EQ(G().LASTFILE, "/x/fr.tps");
  EXPECT_EQ(G().LASTTYPE, 1);
  EXPECT_EQ(G().LFEXT, "tps");
  EXPECT_EQ(G().RepFont.Flag, 1);
  EXPECT_EQ(G().RepFont.typeface, "Arial");
  EXPECT_EQ(G().RepFont.size, 10);
}

TEST_F(Settings, SavingDerivesLanguageFileAndLocale) {
  struct Case {
    const char* language;
    const char* vqtalf;
    const char* locale;
  };
  // Four codes each map to a file under WORKDIR and a locale, e.g. "fra" gives "/w/fr_ZLTA.LTF"
  // and 1036. "OTH" and the upper-case "ENU" match none, so the typed file and locale 777 are
  // saved as they stand.
  const Case cases[] = {
      {"enu", "/w/en_ZLTA.LTF", "1033"}, {"fra", "/w/fr_ZLTA.LTF", "1036"}, {"eng", "/w/en_ZLTA.LTF", "2057"},
      {"deu", "/w/de_ZLTA.LTF", "1031"}, {"OTH", "/typed/own.ltf", "777"},  {"ENU", "/typed/own.ltf", "777"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    G().WORKDIR = "/w";
    G().USERLANGUAGE = c.language;
    // These are reset on every pass so a derived value cannot be left over from the previous case.
    G().VQTALF = "/typed/own.ltf";
    G().LOCALE = 777;
    G().DICTFILE = "/d/dict.ldf";
    SaveSettings();
    EXPECT_EQ(ini("Setup", "UserLanguage"), c.language);
    EXPECT_EQ(ini("Setup", "VQZLTALF"), c.vqtalf);
    EXPECT_EQ(ini("Setup", "Locale"), c.locale);
    EXPECT_EQ(ini("Setup", "Dict File"), "/d/dict.ldf");
    // Saving also writes the derived file back into the global, not only into the INI.
    EXPECT_EQ(G().VQTALF, c.vqtalf);
  }
}

// With Flag 0, saving leaves an existing Font section as it was: "Courier" survives and no Flag
// key appears. With Flag 1, every font field is written.
TEST_F(Settings, FontSectionOnlyForAChosenFont) {
  rt::putIni("Font", "RepFont.typeface", "Courier", kIniFile);
  G().RepFont.Flag = 0;
  G().RepFont.typeface = "Arial";
  SaveSettings();
  EXPECT_EQ(ini("Font", "RepFont.typeface"), "Courier");
  EXPECT_EQ(ini("Font", "RepFont.Flag"), "<none>");
  G().RepFont.Flag = 1;
  G().RepFont.size = 12;
  G().RepFont.color = 255;
  SaveSettings();
  EXPECT_EQ(ini("Font", "RepFont.typeface"), "Arial");
  EXPECT_EQ(ini("Font", "RepFont.size"), "12");
  EXPECT_EQ(ini("Font", "RepFont.color"), "255");
  EXPECT_EQ(ini("Font", "RepFont.Flag"), "1");
}

TEST_F(Settings, OpenAtStartOption) {
  // Matching ignores case and trailing spaces. Any other value, including "N", "SKA" and the empty
  // string, falls back to "ASK".
  const std::pair<const char*, const char*> cases[] = {{"ASK", "ASK"},       {"always", "ALWAYS"}, {"NEVER", "NEVER"},
                                                       {"never  ", "NEVER"}, {"SKA", "ASK"},       {"N", "ASK"},
                                                       {"", "ASK"}};
  for (const auto& [stored, option] : cases) EXPECT_EQ(OpenAtStartOption(stored), option) << stored;
}

}  // namespace
}  // namespace zlta
