// The engines over their translation files: creating a missing file, loading
// only translated rows, exporting misses once at KILL, the file open log,
// foreign files, typed files with hot keys and entry types, switching files.
#include "library/string_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "library/translation_files.h"
#include "library/typed_engine.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "tests/library/translation_file_rows.h"
#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

using Row5 = zltest::TypedRow;
using zltest::readStringFile;
using zltest::readTypedFile;
using zltest::writeStringFile;
using zltest::writeTypedFile;

TEST(StringFile, MissingFileIsCreatedEmptyAndLogged) {
  zltest::WorkFolder s;
  ZLSTRCT e;
  // With no file name the engine uses VQZL_.STR in the current folder, and with FlagLoad a missing
  // file is created and loaded empty.
  e.INIT(std::nullopt, std::nullopt, ZLSTRCT::FlagLoad);
  EXPECT_TRUE(std::filesystem::exists(s.path() / "VQZL_.STR"));
  EXPECT_EQ(e.translationCount(), 0u);
  EXPECT_EQ(e.INITIALIZED, 1);
  std::string log = lastFileOpenLog();
  // The open log is the path, a colon and the runtime's error text; after a successful open it
  // reads "None: " and then the path.
  EXPECT_EQ(log, rt::shortPath() + "/VQZL_.STR:") << log;  // created: the error text is empty
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Save");
  // A second open finds it.
  e.LOAD();
  EXPECT_EQ(lastFileOpenLog(), "None: " + rt::shortPath() + "/VQZL_.STR");
  e.KILL();
}

TEST(StringFile, LoadsTranslatedRowsAndExportsEachMissOnce) {
  zltest::WorkFolder s;
  std::string path = s.file("de.str");
  // "Open" has a blank translation, so only two of the three rows load.
  writeStringFile(path, {{"Save", "Speichern"}, {"Open", ""}, {"Close", "Schliessen"}});
  ZLSTRCT e;
  e.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad | ZLSTRCT::FlagExport);
  EXPECT_EQ(e.translationCount(), 2u);
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Speichern");
  EXPECT_EQ(e.TRANSLATESTRING("Open"), "Open");  // blank in the file: a miss
  EXPECT_EQ(e.TRANSLATESTRING("Print"), "Print");
  // The second miss of "Print" is not recorded again.
  EXPECT_EQ(e.TRANSLATESTRING("Print"), "Print");
  e.KILL();
  // At KILL the misses are added to the same file with blank translations; "Open" is already there
  // and is not written twice.
  EXPECT_EQ(readStringFile(path), (std::map<std::string, std::string>{
                                      {"Close", "Schliessen"}, {"Open", ""}, {"Print", ""}, {"Save", "Speichern"}}));
  // A second run exports nothing new and loads the same.
  ZLSTRCT again;
  again.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad | ZLSTRCT::FlagExport);
  again.TRANSLATESTRING("Print");
  again.KILL();
  // "Print" is now in the file, though untranslated, so the second run adds nothing and the file
  // keeps four rows.
  EXPECT_EQ(readStringFile(path).size(), 4u);
}

TEST(StringFile, NoExportWithoutTheFlag) {
  zltest::WorkFolder s;
  std::string path = s.file("de.str");
  writeStringFile(path, {{"Save", "Speichern"}});
  ZLSTRCT e;
  e.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad);
  e.TRANSLATESTRING("Print");
  e.KILL();
  // Without FlagExport the miss of "Print" is dropped and the file keeps its single row.
  EXPECT_EQ(readStringFile(path).size(), 1u);
}

TEST(StringFile, SeparateExportFileByName) {
  zltest::WorkFolder s;
  std::string path = s.file("de.str"), misses = s.file("misses.str");
  writeStringFile(path, {{"Save", "Speichern"}});
  ZLSTRCT e;
  e.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad | ZLSTRCT::FlagExport);
  // SETEXPORTFILE sends the misses to another file; the loaded file is not written.
  e.SETEXPORTFILE(rt::OsPath(misses), std::nullopt);
  e.TRANSLATESTRING("Print");
  e.KILL();
  EXPECT_EQ(readStringFile(path).size(), 1u);
  EXPECT_EQ(readStringFile(misses), (std::map<std::string, std::string>{{"Print", ""}}));
}

TEST(StringFile, ForeignFileLeavesTheEngineEmptyAndIsKept) {
  zltest::WorkFolder s;
  std::string path = s.file("foreign.str");
  {
    std::ofstream out(path, std::ios::binary);
    out << "this is not a translation file\n";
  }
  ZLSTRCT e;
  e.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad | ZLSTRCT::FlagExport);
  EXPECT_EQ(e.translationCount(), 0u);
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Save");
  std::string log = lastFileOpenLog();
  // A file that cannot be read as a translation file: the log starts with its path and ": ", and
  // the engine stays empty.
  EXPECT_EQ(log.rfind(path + ": ", 0), 0u) << log;
  EXPECT_GT(log.size(), path.size() + 2) << "the runtime's error text follows";
  e.KILL();  // the export cannot open it either
  EXPECT_EQ(zltest::ScratchFolder::read(path), "this is not a translation file\n");
}

TEST(StringFile, FileOfTheOtherLayoutIsLeftAlone) {
  zltest::WorkFolder s;
  std::string path = s.file("de.typ");
  writeTypedFile(path, {{"Save", "", "Speichern", "", "String"}});
  ZLSTRCT e;
  // A file in the typed layout fails the string engine's open the same way, and its row is still
  // there after KILL.
  e.INIT(rt::OsPath(path), std::nullopt, ZLSTRCT::FlagLoad | ZLSTRCT::FlagExport);
  EXPECT_EQ(e.translationCount(), 0u);
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Save");
  EXPECT_EQ(lastFileOpenLog().rfind(path + ": ", 0), 0u) << lastFileOpenLog();
  e.KILL();
  std::vector<Row5> rows = readTypedFile(path);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].replacement, "Speichern");
}

TEST(StringFile, OwnerIsPassedToTheFile) {
  zltest::WorkFolder s;
  std::string path = s.file("secret.str");
  ZLSTRCT e;
  // The missing file is created under owner "pw1", and the miss of "Print" is written into it at
  // KILL.
  e.INIT(rt::OsPath(path), std::string("pw1"), ZLSTRCT::FlagLoad | ZLSTRCT::FlagExport);
  e.TRANSLATESTRING("Print");
  e.KILL();
  ZLSTRCT wrong;
  wrong.INIT(rt::OsPath(path), std::string("other"), ZLSTRCT::FlagLoad);
  // Opening with another owner fails: the log starts with the path, does not start with "None",
  // and does not show the owner text.
  EXPECT_EQ(lastFileOpenLog().find("pw1"), std::string::npos);
  EXPECT_NE(lastFileOpenLog().rfind(path + ": ", 0), std::string::npos);
  EXPECT_NE(lastFileOpenLog().find("None"), 0u);
  wrong.KILL();
  // The owner variable is the whole process's: an engine set up later
  // without an owner of its own would open its file with this one.
  EXPECT_EQ(stringModule().owner, "other");
  // Cleared so that this owner does not reach later tests.
  stringModule().owner.clear();
}

#ifdef ZLSM_PROGRAM
// What an application loads is what the string manager wrote: a string file
// and a language file made by zlsm's conversion of a group file's pairs.
TEST(StringFile, TheEnginesLoadTheFilesTheStringManagerWrites) {
  zltest::WorkFolder s;
  {
    std::ofstream trn(s.file("app.trn"));
    trn << "G GROUP\nItems USHORT(2)\n  PSTRING('Save')\n  PSTRING('Speichern')\n  PSTRING('Quit')\n"
           "  PSTRING('')\n  END\n";
  }
  const std::string zlsm =
      zltest::shellQuote(ZLSM_PROGRAM) + " --data " + zltest::shellQuote(s.file("data")) + " convert trn-to-";
  // The string manager converts the same group file, whose pairs are Save/Speichern and Quit with
  // a blank translation, into both layouts; each run must end with status 0.
  for (const char* kind : {"str", "typ"}) {
    const std::string command = zlsm + kind + " --pairs " + zltest::shellQuote(s.file("app.trn")) + " " +
                                zltest::shellQuote(s.file(std::string("de.") + kind)) + " 2>&1";
    const zltest::CommandResult r = zltest::runCommand(command);
    ASSERT_EQ(r.status, 0) << command << "\n" << r.out;
  }
  ZLSTRCT strings;
  strings.INIT(rt::OsPath(s.file("de.str")), std::nullopt, ZLSTRCT::FlagLoad);
  EXPECT_EQ(lastFileOpenLog().rfind("None", 0), 0u) << lastFileOpenLog();
  EXPECT_EQ(strings.TRANSLATESTRING("Save"), "Speichern");
  EXPECT_EQ(strings.TRANSLATESTRING("Quit"), "Quit");
  strings.KILL();
  ZLTYPCT typed;
  typed.INIT(rt::OsPath(s.file("de.typ")), std::nullopt, ZLSTRCT::FlagLoad);
  EXPECT_EQ(lastFileOpenLog().rfind("None", 0), 0u) << lastFileOpenLog();
  // Only Save is translated, so the typed file also loads one entry.
  EXPECT_EQ(typed.translationCount(), 1u);
  typed.KILL();
}
#endif

TEST(TypedFile, LoadsTypesAndHotKeysAndExportsTypedMisses) {
  zltest::WorkFolder s;
  std::string path = s.file("de.typ");
  writeTypedFile(path, {{"Save", "S", "Speichern", "p", "Text"},
                        {"Save", "", "Datei speichern", "", "ToolTip"},
                        {"Odd", "", "Seltsam", "", "Bogus"},
                        {"Quit", "Q", "", "", "MenuItem"}});
  ZLTYPCT e;
  // Quit's blank replacement keeps it out of the table, so three of the four rows load.
  e.INIT(rt::OsPath(path), std::nullopt, 7);
  EXPECT_EQ(e.translationCount(), 3u);
  // "&Save" loses its '&' for the lookup, and the replacement's hot key p is marked, giving
  // "S&peichern"; the second call returns the same text.
  EXPECT_EQ(e.TRANSLATESTRING("&Save", TypeText), "S&peichern");
  EXPECT_EQ(e.TRANSLATESTRING("&Save", TypeText), "S&peichern");
  EXPECT_EQ(e.TRANSLATESTRING("Save", TypeToolTip), "Datei speichern");
  EXPECT_EQ(e.TRANSLATESTRING("Odd"), "Seltsam");  // an unknown type name counts as String
  // "E&xit" is a miss: it comes back unchanged and is exported at KILL.
  EXPECT_EQ(e.TRANSLATESTRING("E&xit", TypeMenuItem), "E&xit");
  EXPECT_EQ(e.TRANSLATESTRING("&Quit", TypeMenuItem), "&Quit");  // already in the file, untranslated
  e.KILL();
  std::vector<Row5> rows = readTypedFile(path);
  // The four rows written plus the one new miss; Quit is already in the file and is not exported
  // again. The miss is stored without its '&', with x as its source hot key and no replacement.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].source, "Exit");
  EXPECT_EQ(rows[0].luHotKey, "x");
  EXPECT_EQ(rows[0].type, "MenuItem");
  EXPECT_EQ(rows[0].replacement, "");
  EXPECT_EQ(rows[0].repHotKey, "");
}

TEST(TypedFile, SwitchingFilesKeepsTheMisses) {
  zltest::WorkFolder s;
  std::string de = s.file("de.typ"), fr = s.file("fr.typ");
  writeTypedFile(de, {{"Save", "", "Speichern", "", "String"}});
  writeTypedFile(fr, {{"Save", "", "Enregistrer", "", "String"}});
  ZLTYPCT e;
  e.INIT(rt::OsPath(de), std::nullopt, 7);
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Speichern");
  e.TRANSLATESTRING("Missing");
  // SETFILE, FREE and LOAD switch the engine to the French file, and the recorded miss survives
  // FREE.
  e.SETFILE(rt::OsPath(fr), std::nullopt);
  e.FREE();
  e.LOAD();
  EXPECT_EQ(e.TRANSLATESTRING("Save"), "Enregistrer");
  e.KILL();
  // The misses go to the file loaded last.
  EXPECT_EQ(readTypedFile(de).size(), 1u);
  std::vector<Row5> rows = readTypedFile(fr);
  // The French file holds its Save row and the miss, typed String.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].source, "Missing");
  EXPECT_EQ(rows[0].type, "String");
}

TEST(TypedFile, DefaultNameAndFlagsZeroLoadNothing) {
  zltest::WorkFolder s;
  ZLTYPCT none;
  // With flags 0 nothing is loaded and no default file is created, yet the engine counts as
  // initialised.
  none.INIT(std::nullopt, std::nullopt, 0);
  EXPECT_FALSE(std::filesystem::exists(s.path() / "VQZL_.typ"));
  EXPECT_EQ(none.INITIALIZED, 1);
  none.KILL();
  ZLTYPCT e;
  // The same default name with flags 7 creates VQZL_.typ in the work folder.
  e.INIT(std::nullopt, std::nullopt, 7);
  EXPECT_TRUE(std::filesystem::exists(s.path() / "VQZL_.typ"));
  e.BUILD();
  e.KILL();
}

}  // namespace
}  // namespace zl
