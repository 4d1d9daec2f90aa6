// The per-procedure translation controller over its control file: which rows
// a procedure loads for a user, the use count, how pictures, list formats,
// titles and other texts are translated, and the defaults it records.
#include "library/procedure_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "library/environment_setter.h"
#include "platform/classlib/errorclass.h"
#include "platform/core/date.h"
#include "platform/core/environment.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "tests/library/procedure_controller_fixture.h"
#include "tests/library/translation_file_rows.h"
#include "tests/support/scratch.h"
#include "tests/support/typed_file.h"

namespace {

using namespace ctltest;

// Every row of the control file: (language, proc, user, equate, property, index) -> value.
using Key = std::tuple<std::string, std::string, int, std::string, int, int>;
// Reads every row of the control file into a map, with each text field clipped so that trailing
// padding plays no part in keys or values. A row whose key repeats keeps the value of the later
// row. If the file cannot be opened, the result is an empty map, so a test that expects rows fails
// on its lookups rather than here.
std::map<Key, std::string> readRows() {
  rt::File f(zl::ctlFileDecl());
  f.setName(rt::FileName("ZL_Ctl.tps"));
  std::string owner = " ";
  f.setOwner(&owner);
  std::map<Key, std::string> out;
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return out;
  // Positions before the first record, so the loop below visits every row in the file.
  f.set();
  while (f.next())
    out[{rt::clip(f.text("_IR:LANGUAGE")), rt::clip(f.text("_IR:PROCNAME")), static_cast<int>(f.number("_IR:USERCODE")),
         rt::clip(f.text("_IR:EQUATENAME")), static_cast<int>(f.number("_IR:PROPERTY")),
         static_cast<int>(f.number("_IR:INDEX"))}] = rt::clip(f.text("_IR:REPLACEMENT"));
  f.close();
  return out;
}

// Rows for user 0 apply to everyone, and a row for the current user replaces that user's copy.
// Rows for other users are never used: user 9 has no rows of its own and sees "Everyone", just as
// user 0 does.
TEST_F(ControllerTest, CurrentUsersRowsWinOverEveryUsersRowsOthersAreIgnored) {
  writeRows({{"enu", "UpdateName", 0, "?PROMPT", rt::prop::Text, 0, "Everyone"},
             {"enu", "UpdateName", 5, "?PROMPT", rt::prop::Text, 0, "User five"},
             {"enu", "UpdateName", 7, "?PROMPT", rt::prop::Text, 0, "User seven"},
             {"enu", "UpdateName", 7, "?OK", rt::prop::Text, 0, "Seven's OK"}});
  const std::pair<const char*, const char*> cases[] = {
      {"0", "Everyone"}, {"5", "User five"}, {"7", "User seven"}, {"9", "Everyone"}};
  for (auto [user, prompt] : cases) {
    SCOPED_TRACE(user);
    // A new controller for each case, so rows loaded for one user cannot carry over into the next
    // case.
    zl::ZLCTLCT c;
    c.INIT("", "enu", &errors, nullptr, nullptr, nullptr, 0);
    // Turned off so that translating writes no default rows into the file that later cases read
    // again.
    c.AUTOSAVEDEFAULTS = 0;
    c.SETUSERID(user);
    c.INITPROCEDURE();
    // The equate is registered as "?Prompt" but the row says "?PROMPT", and the row still applies,
    // so equate names match in any case.
    c.ADDEQUATE("", FEQ::PROMPT, "?Prompt");
    c.ADDEQUATE("", FEQ::OK, "?OK");
    ProcWindow pw;
    c.TRANSLATE(pw.w);
    EXPECT_EQ(pw.w.prop(FEQ::PROMPT, rt::prop::Text), prompt);
    // Only user 7 has an ?OK row, so every other user keeps the window's own "OK".
    EXPECT_EQ(pw.w.prop(FEQ::OK, rt::prop::Text), std::string(user) == "7" ? "Seven's OK" : "OK");
    c.KILL();
  }
}

// Of the three rows, only the one whose language and procedure name both match is loaded.
// "UpdateNames" differs by one trailing letter and is skipped, while "UPDATENAME" matches.
TEST_F(ControllerTest, RowsOfOtherProceduresAndLanguagesAreNotLoaded) {
  writeRows({{"deu", "UpdateName", 0, "?PROMPT", rt::prop::Text, 0, "&Name (de):"},
             {"enu", "UpdateNames", 0, "?PROMPT", rt::prop::Text, 0, "Other procedure"},
             {"enu", "UPDATENAME", 0, "?OK", rt::prop::Text, 0, "Fine"}});
  start("ENU");
  ProcWindow pw;
  ctl.TRANSLATE(pw.w);
  // Neither PROMPT row applies here, so the prompt keeps the window's designed text.
  EXPECT_EQ(pw.w.prop(FEQ::PROMPT, rt::prop::Text), "&Name:");
  EXPECT_EQ(pw.w.prop(FEQ::OK, rt::prop::Text), "Fine");  // procedure names match in any case
  // The same procedure in German on this thread.
  ProcWindow de;
  // Reloads the same procedure's rows for German and translates the new window with them.
  ctl.RESETPROCEDURE(de.w, "UpdateName", std::string("DEU"));
  EXPECT_EQ(de.w.prop(FEQ::PROMPT, rt::prop::Text), "&Name (de):");
}

// INIT, SETLANGUAGE and RESETPROCEDURE each store the language lower-cased, whatever case the
// caller passes.
TEST_F(ControllerTest, LanguagesAreKeptInLowerCaseWhateverTheirSource) {
  zl::ZLCTLCT c;
  c.INIT("FRA", "", nullptr, 0);
  EXPECT_EQ(c.LANGUAGE, "fra");
  c.SETLANGUAGE("DEU");
  EXPECT_EQ(c.LANGUAGE, "deu");
  start();
  ctl.RESETPROCEDURE("UpdateName", std::string("ITA"));
  EXPECT_EQ(ctl.PROCLANG(), "ita");
  ASSERT_NE(ctl.currentLang(), nullptr);
  EXPECT_EQ(ctl.currentLang()->LANGUAGE, "ita");
  ctl.RESETPROCEDURE("UpdateName");  // omitted: the application's language
  EXPECT_EQ(ctl.PROCLANG(), "enu");
}

// start() has already counted one use of the procedure, so this INITPROCEDURE raises USED to 2.
// The first release only counts down, and the procedure keeps all seven of its equates. The second
// release removes it and leaves no current procedure.
TEST_F(ControllerTest, TheUseCountDecidesWhenAProcedureIsReleased) {
  start();
  ctl.INITPROCEDURE();
  ASSERT_NE(ctl.findProc("UpdateName"), nullptr);
  EXPECT_EQ(ctl.findProc("UpdateName")->USED, 2);
  ctl.KILLPROCEDURE();
  ASSERT_NE(ctl.findProc("UpdateName"), nullptr);
  EXPECT_EQ(ctl.findProc("UpdateName")->EQUATEQ.size(), 7u);
  ctl.KILLPROCEDURE();
  EXPECT_EQ(ctl.findProc("UpdateName"), nullptr);
  EXPECT_EQ(ctl.currentProc(), nullptr);
  ctl.KILLPROCEDURE();  // nothing left: no effect
  EXPECT_EQ(ctl.procedureCount(), 0u);
}

// Picture texts go through the string table, never through the control file. The Msg and Xpos rows
// for the same equate are still applied.
TEST_F(ControllerTest, PicturesAndChoicesAndOwnValues) {
  writeRows({{"enu", "UpdateName", 0, "?NAME", rt::prop::Msg, 0, "Type a name"},
             {"enu", "UpdateName", 0, "?NAME", rt::prop::Xpos, 0, "52"},
             {"enu", "UpdateName", 0, "?NAME", rt::prop::Text, 0, "@s99"}});
  start();
  ctl.ADDTRANSLATION("@n9.2", "@n-9.2");
  ctl.ADDTRANSLATION("Red|Green", "Rouge|Vert");
  ctl.ADDTRANSLATION("OK", "D'accord");
  ProcWindow pw;
  ctl.TRANSLATE(pw.w);
  // A picture is never taken from the control file; a string picture is
  // left as it is, with the '@' it lacked.
  EXPECT_EQ(pw.w.prop(FEQ::NAME, rt::prop::Text), "@s20");
  // "@n9.2" is replaced whole by its table entry, "@n-9.2".
  EXPECT_EQ(pw.w.prop(FEQ::AMOUNT, rt::prop::Text), "@n-9.2");
  EXPECT_EQ(pw.w.prop(FEQ::CHOICE, rt::prop::Text), "@s10");
  // Fixed choices are one text, translated only when they are a list.
  ctl.TRANSLATEPROPERTY(pw.w, FEQ::CHOICE, rt::prop::From);
  EXPECT_EQ(pw.w.prop(FEQ::CHOICE, rt::prop::From), "Rouge|Vert");
  ctl.ADDTRANSLATION("Blue", "Bleu");
  // "Blue" has no '|', so the existing entry "Blue" to "Bleu" is not applied and From stays
  // "Blue".
  pw.w.setProp(FEQ::CHOICE, rt::prop::From, "Blue");
  ctl.TRANSLATEPROPERTY(pw.w, FEQ::CHOICE, rt::prop::From);
  EXPECT_EQ(pw.w.prop(FEQ::CHOICE, rt::prop::From), "Blue");
  EXPECT_EQ(pw.w.prop(FEQ::NAME, rt::prop::Msg), "Type a name");
  EXPECT_EQ(pw.w.prop(FEQ::NAME, rt::prop::Xpos), "52");
  EXPECT_EQ(pw.w.prop(FEQ::OK, rt::prop::Text), "D'accord");
}

// A list row's index is the column number. Index 3 sets the third column's header and width, and
// columns 1 and 2 keep their designed values, such as width 40 for column 1.
TEST_F(ControllerTest, ListColumnPartsComeByFieldNumber) {
  writeRows({{"enu", "UpdateName", 0, "?LIST", rt::proplist::Header, 3, "Sum"},
             {"enu", "UpdateName", 0, "?LIST", rt::proplist::Width, 3, "60"}});
  start();
  ProcWindow pw;
  ctl.TRANSLATE(pw.w);
  EXPECT_EQ(pw.w.prop(FEQ::LIST, rt::proplist::Header, 1), "Code");
  EXPECT_EQ(pw.w.prop(FEQ::LIST, rt::proplist::Header, 2), "Name");
  EXPECT_EQ(pw.w.prop(FEQ::LIST, rt::proplist::Header, 3), "Sum");
  EXPECT_EQ(pw.w.prop(FEQ::LIST, rt::proplist::Width, 3), "60");
  EXPECT_EQ(pw.w.prop(FEQ::LIST, rt::proplist::Width, 1), "40");
}

TEST_F(ControllerTest, TitleFromTheControlFileOrTheLanguagesEngine) {
  start("fra");
  // The French translator's engine supplies the title, because the text added for "fra" below goes
  // into that engine.
  ctl.ADDTRANSLATOR("FRA", "fr.tlf", std::nullopt, 0, nullptr, 0);
  ctl.ADDTRANSLATION("Update Name", "Modifier le nom", "fra");
  ProcWindow pw;
  ctl.TRANSLATE(pw.w);
  EXPECT_EQ(pw.w.title(), "Modifier le nom");

  ctl.ADDEQUATE("", 0, "?");  // feq 0 is already known: the first equate stays
  ctl.KILLPROCEDURE();
  ctl.KILL();
  // A row whose equate name is empty belongs to the window itself. Here it gives the title, once
  // equate 0 is added with an empty name.
  writeRows({{"fra", "UpdateName", 0, "", rt::prop::Text, 0, "Nom"}});
  zl::ZLCTLCT c;
  c.INIT("", "enu", &errors, nullptr, nullptr, nullptr, 0);
  c.AUTOSAVEDEFAULTS = 0;
  // The controller was initialised with "enu", but this procedure runs in "fra", and the French
  // title row applies.
  c.INITPROCEDURE(std::nullopt, std::string("fra"));
  c.ADDEQUATE("", 0, "");
  ProcWindow again;
  c.TRANSLATE(again.w);
  EXPECT_EQ(again.w.title(), "Nom");
  c.KILL();
}

// Adding a translator again for the same language replaces its engine, so "OK" is no longer
// translated. The new environment's SC points at the new table.
TEST_F(ControllerTest, ReplacingATranslatorReplacesItsEngine) {
  start("fra");
  ctl.ADDTRANSLATOR("fra", "fr.tlf", std::nullopt, 0, nullptr, 0);
  ctl.ADDTRANSLATION("OK", "D'accord", "FRA");
  EXPECT_EQ(ctl.TRANSLATESTRING("OK", "fra"), "D'accord");
  ctl.ADDTRANSLATOR("fra", "fr.tlf", std::nullopt, 0, nullptr, 0);
  EXPECT_EQ(ctl.TRANSLATESTRING("OK", "fra"), "OK");
  ASSERT_NE(ctl.findTranslator("fra"), nullptr);
  EXPECT_EQ(ctl.findTranslator("fra")->ENVC->SC, ctl.findTranslator("fra")->STRC.get());
  // A language without a translator falls back to the own table.
  ctl.ADDTRANSLATION("OK", "Okay");
  // No translator is registered for "deu", so the lookup uses the controller's own table, where
  // "OK" was added with no language.
  EXPECT_EQ(ctl.TRANSLATESTRING("OK", "deu"), "Okay");
}

// Rows are written under the INIT language "enu" and under user 0, even though the user is 5 and
// the procedure runs in "fra". A row that already exists keeps its value.
TEST_F(ControllerTest, DefaultsAreSavedOnceWithoutPositionsForEveryUser) {
  writeRows({{"enu", "UpdateName", 0, "?PROMPT", rt::prop::Text, 0, "Kept"}});
  ctl.INIT("", "ENU", &errors, nullptr, nullptr, nullptr, 0);
  ctl.SETUSERID("5");
  ctl.INITPROCEDURE(std::nullopt, std::string("fra"));
  ctl.ADDEQUATE("", 0, "");
  ctl.ADDEQUATE("", FEQ::NAME, "?Name");
  ctl.ADDEQUATE("", FEQ::PROMPT, "?Prompt");
  ctl.ADDEQUATE("", FEQ::LIST, "?List");
  ProcWindow pw;
  ctl.TRANSLATE(pw.w);
  auto rows = readRows();
  const std::string p = "UpdateName";
  EXPECT_EQ(rows[Key("enu", p, 0, "", rt::prop::Text, 0)], "Update Name");
  EXPECT_EQ(rows[Key("enu", p, 0, "?NAME", rt::prop::Msg, 0)], "Enter the name");
  // The window's "@s20" picture is recorded as "s20", while the list column's picture below keeps
  // its '@'.
  EXPECT_EQ(rows[Key("enu", p, 0, "?NAME", rt::prop::Text, 0)], "s20");
  EXPECT_EQ(rows[Key("enu", p, 0, "?PROMPT", rt::prop::Text, 0)], "Kept");  // not overwritten
  EXPECT_EQ(rows[Key("enu", p, 0, "?LIST", rt::proplist::Header, 3)], "Amount");
  EXPECT_EQ(rows[Key("enu", p, 0, "?LIST", rt::proplist::Picture, 3)], "@n9.2");
  // No Xpos or Width row is written for any control.
  EXPECT_EQ(rows.count(Key("enu", p, 0, "?NAME", rt::prop::Xpos, 0)), 0u);
  for (const auto& [k, v] : rows) {
    EXPECT_EQ(std::get<0>(k), "enu");
    EXPECT_EQ(std::get<2>(k), 0);
    EXPECT_NE(std::get<4>(k), rt::prop::Xpos);
    EXPECT_NE(std::get<4>(k), rt::prop::Width);
  }
  // A second translation records nothing new.
  const std::size_t n = rows.size();
  ProcWindow again;
  ctl.TRANSLATE(again.w);
  EXPECT_EQ(readRows().size(), n);
}

TEST_F(ControllerTest, AControlFileThatCannotBeOpenedLeavesStringTranslation) {
  ctl.INIT("", "ENU", &errors, nullptr, nullptr, nullptr, 0);
  // The path itself is accepted, but the folder does not exist, so the file cannot be opened
  // later.
  ASSERT_TRUE(ctl.SETFULLPATH(rt::OsPath(scratch.path() / "missing" / "ZL_Ctl.tps")));
  ctl.ADDTRANSLATION("OK", "Okay");
  ctl.INITPROCEDURE();
  ctl.ADDEQUATE("", FEQ::OK, "?OK");
  ProcWindow pw;
  ctl.TRANSLATE(pw.w);
  // The procedure stays uninitialised, yet text added with ADDTRANSLATION still translates the
  // button.
  EXPECT_EQ(ctl.PROCINITIALIZED, 0);
  EXPECT_EQ(pw.w.prop(FEQ::OK, rt::prop::Text), "Okay");
}

TEST_F(ControllerTest, ACallersControlFileWithItsOwnFields) {
  rt::FileDecl d;
  d.label = "MYCTL";
  d.prefix = "MC";
  // The sizes add up to 346 bytes. Each field's offset is the previous offset plus its size: 0, 3,
  // 43, 47, 87, 91. The layout has no index field.
  d.recordSize = 3 + 40 + 4 + 40 + 4 + 255;
  d.fields = {{"LANG", rt::FieldType::String, 0, 3}, {"PROC", rt::FieldType::String, 3, 40},
              {"USER", rt::FieldType::Long, 43, 4},  {"EQU", rt::FieldType::String, 47, 40},
              {"PROP", rt::FieldType::Long, 87, 4},  {"VALUE", rt::FieldType::String, 91, 255}};
  d.keys = {{"KEY", {"LANG", "PROC", "USER", "EQU", "PROP"}, false, true, true}};
  d.create = true;
  rt::File f(d);
  zl::ZLCTLGT g;
  g.NAME = "my.ctl";
  g.LANGUAGE = "DEU";
  g.LANGFLD = "MC:LANG";
  g.PROCFLD = "MC:PROC";
  g.USERFLD = "MC:USER";
  g.EQUATEFLD = "MC:EQU";
  g.REPLACEMENTFLD = "MC:VALUE";
  g.PROPERTYFLD = "MC:PROP";
  g.KEY = &f.key("MC:KEY");
  g.FILE = &f;
  ctl.INIT("", "enu", &errors, nullptr, &g, nullptr, 0);
  // The caller's LANGUAGE "DEU" replaces the "enu" passed to INIT, and is lower-cased like every
  // other language.
  EXPECT_EQ(ctl.LANGUAGE, "deu");
  ctl.INITPROCEDURE();
  ctl.ADDEQUATE("", FEQ::OK, "?OK");
  ProcWindow pw;
  ctl.TRANSLATE(pw.w);
  // Closed before reopening read-only to read back what TRANSLATE wrote.
  f.close();
  // The defaults went into the caller's file.
  ASSERT_TRUE(f.open(rt::ReadOnly | rt::DenyNone));
  // Clears the record, fills the five key fields and fetches by key to find the default saved for
  // ?OK.
  f.clear();
  f.setText("MC:LANG", "enu");
  f.setText("MC:PROC", "UpdateName");
  f.setText("MC:EQU", "?OK");
  f.setNumber("MC:PROP", rt::prop::Text);
  ASSERT_TRUE(f.get(f.key("MC:KEY")));
  EXPECT_EQ(rt::clip(f.text("MC:VALUE")), "OK");
  f.close();
  ctl.KILL();
}

// A language with a translator of its own: its environment setter sets the
// runtime's texts from that language's file and its locale, its engine
// translates list formats and pictures; a language without one falls back
// to the controller's own setter, table and locale.
TEST_F(ControllerTest, ALanguagesTranslatorSetsItsEnvironmentFormatsAndPictures) {
  // The CLABUTTON value is a comma list counted from 1, so caption 2 is "&Ja" and caption 7 is
  // "Abbrechen".
  zltest::writeStringFile("de.tlf", {{"CLABUTTON", "OK,&Ja,&Nein,&Abbrechen,&Wiederholen,&Ignorieren,Abbrechen,&Hilfe"},
                                     {"Code", "Kennung"}});
  zl::ZLPICCT german, american;
  german.INIT(1031, 0, 0);
  american.INIT(1033, 0, 0);
  const std::uint32_t env = zl::envflag::Buttons | zl::envflag::Month;
  ctl.INIT("", "ENU", &errors, nullptr, nullptr, &american, env);
  ctl.AUTOSAVEDEFAULTS = 0;
  ctl.ADDTRANSLATOR("DEU", "de.tlf", std::nullopt, zl::ZLSTRCT::FlagLoad, &german, env);
  // Starts from the runtime's default locale, so each SETENV below is seen on a known state.
  rt::resetLocale();

  ctl.SETENV("deu");
  EXPECT_EQ(rt::buttonCaption(2), "&Ja");
  EXPECT_EQ(rt::buttonCaption(7), "Abbrechen");
  EXPECT_EQ(rt::monthName(3), "M\xE4rz");
  ctl.SETENV("fra");  // no translator: the controller's own setter
  EXPECT_EQ(rt::buttonCaption(2), "&Yes");
  EXPECT_EQ(rt::monthName(3), "March");
  // The language is given in upper case and still finds the German translator.
  ctl.SETENV("DEU");
  EXPECT_EQ(rt::monthName(3), "M\xE4rz");
  rt::resetLocale();

  // Two columns, "Code" and "Since". The last column's picture is "@d6".
  const std::string format = "40L(2)|M~Code~@s3@60R(2)|M~Since~@d6@";
  const std::string de = ctl.TRANSLATEFORMAT(format, "deu"), own = ctl.TRANSLATEFORMAT(format, "fra");
  EXPECT_NE(de.find("~Kennung~"), std::string::npos) << de;
  EXPECT_NE(own.find("~Code~"), std::string::npos) << own;
  const long date = rt::date(3, 15, 2024);
  auto shown = [&](const std::string& picture) {
    std::string t = rt::clip(rt::format(static_cast<long long>(date), picture));
    // Strips leading blanks. If the text is all blanks, find_first_not_of gives npos, and min
    // turns that into size(), giving an empty string.
    return t.substr(std::min(t.size(), t.find_first_not_of(' ')));
  };
  // The last column's picture, between its two '@'.
  auto shownIn = [&](const std::string& f) {
    // Searching from size()-2 skips the closing '@' and finds the opening one. For a format ending
    // "@d6@", at lands four places from the end, and the length is 3, which gives "@d6".
    const std::size_t at = f.rfind('@', f.size() - 2);
    return shown(f.substr(at, f.size() - 1 - at));
  };
  EXPECT_EQ(shownIn(de), "15.03.2024") << de;
  EXPECT_EQ(shownIn(own), "3/15/2024") << own;
  EXPECT_EQ(shown(ctl.TRANSLATEPICTURE("@d6", "deu")), "15.03.2024");
  // "xyz" has no translator, so the controller's own locale formats the date.
  EXPECT_EQ(shown(ctl.TRANSLATEPICTURE("@d6", "xyz")), "3/15/2024");
}

}  // namespace
