// The batch jobs of zlsm beside import and convert, run as a user runs them:
// the project build (a project given on the command line and one kept in the
// data folder), the project list, the TLF import, the language-file copy and
// the picture translation, with their bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "strman/data/files.h"
#include "tests/support/command.h"
#include "tests/support/scratch.h"

namespace {

using Result = zltest::CommandResult;

// Runs the zlsm binary through the shell with stderr folded into stdout, so each Result's out
// holds both streams. Any environment text goes in front of the command as assignments that hold
// for this one run only; an empty one leaves only a leading space.
Result zlsm(const std::string& args, const std::string& environment = std::string()) {
  return zltest::runCommand(environment + " " + zltest::shellQuote(ZLSM_BIN) + " " + args + " 2>&1");
}

// Each test gets its own fixture object and so its own WorkFolder. Every file name the tests use
// is resolved inside it by path().
class ZlsmJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    // These two inputs give the counts the tests check. menu.clw yields three entries: the window
    // title Main, OK with hot key O, and the message Press OK. texts.tlf yields five: Open with
    // hot key O, Save (the ';comment' tail dropped, the type kept as lower-case text), x as
    // MenuItem and the two pictures. The Strings line and the line without '=' give none.
    write("menu.clw", "Main WINDOW('Main'),AT(,,100,100)\n  BUTTON('&OK'),USE(?OK),MSG('Press OK')\nEND\n");
    write("texts.tlf",
          "Text=&Open\ntext=Save;comment\nMenuItems=x\nPicture=@n10.2\nPicture=@d6\nStrings=y\nno equals\n");
  }
  // Every job is pointed at the scratch data folder, which is where the log, the stored projects
  // and the labels live.
  Result run(const std::string& args) { return zlsm("--data " + path("data") + " " + args); }
  std::string path(const std::string& f) const { return scratch.file(f); }
  void write(const std::string& f, const std::string& text) { std::ofstream(path(f), std::ios::binary) << text; }

  // "text|hot key|translation|type" per entry.
  std::set<std::string> entries(const std::string& f) {
    // A set, so order is ignored and equal entries count once; a size check counts distinct
    // strings.
    std::set<std::string> out;
    rt::File file(zl::langFileDecl());
    file.setName(rt::FileName(path(f)));
    // One marker element makes a comparison fail visibly when the file cannot be opened, instead
    // of looking like an empty file.
    if (!file.open(rt::ReadOnly | rt::DenyNone)) return {"(unreadable)"};
    file.set();
    while (file.next())
      out.insert(rt::clip(file.text("LOOKUP")) + "|" + rt::clip(file.text("LUHOTKEY")) + "|" +
                 rt::clip(file.text("REPLACEMENT")) + "|" + rt::clip(file.text("ENTRYTYPE")));
    file.close();
    return out;
  }
  // Creates the file only when it is missing, so repeated calls add to one file. No hot key is
  // set, which is why these entries show an empty second field. A failed ASSERT here returns from
  // the helper only; the calling test goes on.
  void addEntry(const std::string& f, const std::string& text, const std::string& translation,
                const std::string& type) {
    rt::File file(zl::langFileDecl());
    file.setName(rt::FileName(path(f)));
    if (!std::filesystem::exists(path(f))) {
      ASSERT_TRUE(file.create());
    }
    ASSERT_TRUE(file.open(rt::ReadWrite | rt::DenyNone));
    file.clear();
    file.setText("LOOKUP", text);
    file.setText("REPLACEMENT", translation);
    file.setText("ENTRYTYPE", type);
    ASSERT_TRUE(file.add());
    file.close();
  }
  // A project kept in the data folder, as the project browse keeps it.
  void storeProject(const std::string& name, const std::string& langFile, bool taggedOnly,
                    const std::vector<std::tuple<std::string, bool, bool>>& files) {
    std::filesystem::create_directories(path("data"));
    rt::File p(zl::projectsDecl());
    p.setName(rt::FileName(path("data/PROJECTS.tps")));
    ASSERT_TRUE(p.create());
    ASSERT_TRUE(p.open(rt::ReadWrite | rt::DenyNone));
    p.clear();
    p.setNumber("PROID", 7);
    p.setText("PROJECT", name);
    p.setText("RESOURCEFILENAME", langFile);
    p.setNumber("TAGGEDFILES", taggedOnly ? 1 : 0);
    ASSERT_TRUE(p.add());
    p.close();
    rt::File l(zl::fileListDecl());
    l.setName(rt::FileName(path("data/FILELIST.tps")));
    ASSERT_TRUE(l.create());
    ASSERT_TRUE(l.open(rt::ReadWrite | rt::DenyNone));
    for (const auto& [file, tagged, source] : files) {
      l.clear();
      l.setNumber("PROID", 7);
      l.setText("FILENAME", file);
      l.setNumber("TAG", tagged ? 1 : 0);
      l.setNumber("SOURCEFILE", source ? 1 : 0);
      ASSERT_TRUE(l.add());
    }
    l.close();
  }

  zltest::WorkFolder scratch;
};

// Worked count: 3 entries from menu.clw plus 5 from texts.tlf gives 8 added, and with the Kept
// entry already present the file holds 9.
TEST_F(ZlsmJobs, BuildsAProjectGivenOnTheCommandLine) {
  addEntry("app.tlf", "Kept", "Behalten", "String");
  Result r = run("build --into app.tlf --hot-keys menu.clw texts.tlf");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("2 of 2 files imported into app.tlf: 8 entries added, it now holds 9"), std::string::npos)
      << r.out;
  const std::set<std::string> got = entries("app.tlf");
  // Source texts with their hot keys split; TLF lines by their own rules.
  for (const char* e : {"Kept||Behalten|String", "Main|||WinTitle", "OK|O||Text", "Press OK|||Message", "Open|O||Text",
                        "Save|||text", "x|||MenuItem", "@n10.2|||Picture", "@d6|||Picture"})
    EXPECT_TRUE(got.count(e)) << e;
  // The build leaves a log line naming each imported file in the data folder.
  EXPECT_NE(zltest::ScratchFolder::read(path("data/VQSMLog.txt")).find("texts.tlf="), std::string::npos);

  // --clear starts from an empty file.
  r = run("build --into app.tlf --clear texts.tlf");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(entries("app.tlf").size(), 5u);
}

// menu.clw is untagged here, so only texts.tlf is imported: 1 of 2 files and 5 entries.
TEST_F(ZlsmJobs, BuildsAProjectKeptInTheDataFolder) {
  // Only the tagged file of a tagged-only project is imported.
  storeProject("Orders", path("orders.tlf"), true, {{path("menu.clw"), false, true}, {path("texts.tlf"), true, false}});
  const Result list = run("projects");
  ASSERT_EQ(list.status, 0) << list.out;
  // The list shows name, language file and file count, separated by tabs, one project per line.
  EXPECT_EQ(list.out, "Orders\t" + path("orders.tlf") + "\t2 files\n");
  const Result r = run("build orders");  // names without regard to case
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Orders: 1 of 2 files imported"), std::string::npos) << r.out;
  EXPECT_EQ(entries("orders.tlf").size(), 5u);

  // An unknown project name exits with status 2.
  const Result none = run("build Invoices");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.out.find("no project Invoices"), std::string::npos) << none.out;
}

// Both the stored project and the command-line form must check every input before touching the
// target. Even --clear must leave the Kept entry in place.
TEST_F(ZlsmJobs, AMissingFileStopsTheBuildBeforeAnythingChanges) {
  addEntry("app.tlf", "Kept", "", "String");
  storeProject("P", path("app.tlf"), false, {{path("menu.clw"), false, true}, {path("gone.clw"), false, true}});
  for (const std::string& args :
       {std::string("build P"), std::string("build --into app.tlf --clear menu.clw gone.clw")}) {
    const Result r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find("gone.clw: no such file"), std::string::npos) << r.out;
    EXPECT_EQ(entries("app.tlf"), (std::set<std::string>{"Kept|||String"})) << args;
    // The missing input is reported, never created.
    EXPECT_FALSE(std::filesystem::exists(path("gone.clw")));
  }
}

// Only 1 entry is added from more.tlf because Open is already in t.tlf from texts.tlf. Statuses: 1
// for no input files, 2 for a missing input, 3 for a target that is not a language file.
TEST_F(ZlsmJobs, ImportsTypedTextFiles) {
  write("more.tlf", "Message=Saved.\nText=&Open\n");
  const Result r = run("import-tlf --into t.tlf texts.tlf more.tlf");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("texts.tlf: 5 entries added\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("more.tlf: 1 entries added\n"), std::string::npos) << r.out;
  EXPECT_EQ(entries("t.tlf"), (std::set<std::string>{"Open|O||Text", "Save|||text", "x|||MenuItem", "@n10.2|||Picture",
                                                     "@d6|||Picture", "Saved.|||Message"}));
  EXPECT_EQ(run("import-tlf --into t.tlf").status, 1);
  EXPECT_EQ(run("import-tlf --into t.tlf nothere.tlf").status, 2);
  EXPECT_EQ(run("import-tlf --into menu.clw texts.tlf").status, 3);  // not a language file
}

// The copy keeps text and type, drops translations, and replaces whatever fr.tlf held before.
TEST_F(ZlsmJobs, CopiesALanguageFileWithoutItsTranslations) {
  addEntry("de.tlf", "Open", "Öffnen", "Text");
  addEntry("de.tlf", "@d6", "@d2", "Picture");
  write("fr.tlf", "in the way");
  Result r = run("copy de.tlf fr.tlf");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("copy: 2 entries of de.tlf copied to fr.tlf"), std::string::npos) << r.out;
  EXPECT_EQ(entries("fr.tlf"), (std::set<std::string>{"Open|||Text", "@d6|||Picture"}));
  EXPECT_EQ(entries("de.tlf").size(), 2u);

  // Copying onto itself is refused with status 1 and leaves the translations in de.tlf intact.
  r = run("copy de.tlf de.tlf");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("the same file"), std::string::npos) << r.out;
  EXPECT_EQ(entries("de.tlf"), (std::set<std::string>{"Open||Öffnen|Text", "@d6||@d2|Picture"}));
  // A missing source exits with status 2 and creates no target.
  EXPECT_EQ(run("copy nothere.tlf x.tlf").status, 2);
  EXPECT_FALSE(std::filesystem::exists(path("x.tlf")));
}

// Only Picture entries are translated, whatever the case of the type, so the lower-case picture
// entry counts. That makes 2; the String @d6 entry is left alone.
TEST_F(ZlsmJobs, TranslatesPicturesForALocale) {
  addEntry("app.tlf", "@d6", "", "Picture");
  addEntry("app.tlf", "@n10.2", "", "picture");
  addEntry("app.tlf", "@d6", "", "String");
  Result r = run("pictures --locale deu app.tlf");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("2 picture entries of app.tlf translated for de_DE (1031)"), std::string::npos) << r.out;
  std::set<std::string> got = entries("app.tlf");
  EXPECT_TRUE(got.count("@d6|||String"));  // other types untouched
  // Picks out the @d6 Picture entry and requires that the translation changed it.
  std::string german;
  for (const std::string& e : got)
    if (e.rfind("@d6||", 0) == 0 && e.find("|Picture") != std::string::npos) german = e;
  EXPECT_NE(german, "@d6|||Picture") << german;

  // The same locale by number: the same result.
  r = run("pictures --locale 0x0407 app.tlf");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(entries("app.tlf"), got);

  // Argument errors exit with 1, a missing language file with 2.
  const struct {
    std::string args;
    int status;
    std::string message;
  } bad[] = {
      {"pictures app.tlf", 1, "needs --locale"},
      {"pictures --locale xx_nowhere app.tlf", 1, "no locale xx_nowhere"},
      {"pictures --locale deu --flags 12z app.tlf", 1, "--flags"},
      {"pictures --locale deu nothere.tlf", 2, "no such file"},
  };
  for (const auto& c : bad) {
    const Result b = run(c.args);
    EXPECT_EQ(b.status, c.status) << c.args << "\n" << b.out;
    EXPECT_NE(b.out.find(c.message), std::string::npos) << c.args << "\n" << b.out;
  }
}

// Names from the command line are used as given. A name with a letter the
// ANSI code page cannot hold (an Omega) would have become "T?..." on its way
// to the runtime: another file, which each job must never read or write.
TEST_F(ZlsmJobs, NamesTheCodePageCannotHoldAreRefusedNeverTakenForOthers) {
  // Files named with '?' act as decoys. They stand for what a lossy conversion of the Omega name
  // would reach, and every case checks them byte for byte.
  const std::string omega = "T\xCE\xA9";  // TΩ
  addEntry("T?.tlf", "@d6", "", "Picture");
  addEntry("app.tlf", "Kept", "", "String");
  write("T?.clw", "  STRING('Not this one')\n");
  write("T?.str", "in the way");
  const std::string before = zltest::ScratchFolder::read(path("T?.tlf"));
  const std::string appBefore = zltest::ScratchFolder::read(path("app.tlf"));
  // The link's target does not exist. Only the link's target name holds the Omega.
  std::filesystem::create_symlink(path(omega + "-real.tlf"), path("link.tlf"));
  const std::vector<std::string> cases = {
      "convert typ-to-str '" + omega + ".tlf' out.str",
      "convert typ-to-str app.tlf '" + omega + ".str'",
      "convert merge-typ app.tlf link.tlf",  // a link to a file the code page cannot name
      "build --into '" + omega + ".tlf' menu.clw",
      "build --into app.tlf '" + omega + ".clw'",
      "import-tlf --into '" + omega + ".tlf' texts.tlf",
      "import-tlf --into app.tlf '" + omega + ".tlf'",
      "copy '" + omega + ".tlf' new.tlf",
      "copy app.tlf '" + omega + ".tlf'",
      "pictures --locale deu '" + omega + ".tlf'",
  };
  // Each case must exit with 2 and name the cause. The decoys and app.tlf must stay unchanged, and
  // no output or Omega-named file may appear.
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const Result r = run(args);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("ANSI code page cannot hold"), std::string::npos) << r.out;
    EXPECT_TRUE(zltest::ScratchFolder::read(path("T?.tlf")) == before);
    EXPECT_TRUE(zltest::ScratchFolder::read(path("app.tlf")) == appBefore);
    EXPECT_EQ(zltest::ScratchFolder::read(path("T?.str")), "in the way");
    for (const char* made : {"out.str", "new.tlf"}) EXPECT_FALSE(std::filesystem::exists(path(made))) << made;
    for (const std::string& made : {omega + ".tlf", omega + ".str", omega + "-real.tlf"})
      EXPECT_FALSE(std::filesystem::exists(path(made))) << made;
  }
  // Words that pick a record or go into a file are refused the same way.
  storeProject("P?", path("app.tlf"), false, {{path("menu.clw"), false, true}});
  Result r = run("build 'P\xCE\xA9'");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("ANSI code page cannot hold"), std::string::npos) << r.out;
  EXPECT_TRUE(zltest::ScratchFolder::read(path("app.tlf")) == appBefore);
  // Labels refuse such a name with status 1. The empty list then shows nothing was stored.
  r = run("labels add 'K\xCE\xA9' String");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("ANSI code page cannot hold"), std::string::npos) << r.out;
  EXPECT_EQ(run("labels list").out, "");

  // Names the code page holds are used as they are.
  r = run("build --into 'Z\xC3\xBCrich.tlf' 'T\xC3\xABst.clw'");
  EXPECT_EQ(r.status, 2) << r.out;  // no such file yet
  write("T\xC3\xABst.clw", "  STRING('From the e with dots')\n");
  r = run("build --into 'Z\xC3\xBCrich.tlf' 'T\xC3\xABst.clw'");
  ASSERT_EQ(r.status, 0) << r.out;
  rt::File file(zl::langFileDecl());
  // The path is converted from UTF-8 before it reaches the runtime, the same way the job must have
  // named the file. Exactly one record proves the right file was written.
  file.setName(rt::FileName(rt::fromUtf8(path("Z\xC3\xBCrich.tlf"))));
  ASSERT_TRUE(file.open(rt::ReadOnly | rt::DenyNone));
  EXPECT_EQ(file.records(), 1);
  file.set();
  ASSERT_TRUE(file.next());
  EXPECT_EQ(rt::clip(file.text("LOOKUP")), "From the e with dots");
  file.close();
}

// The listing has 16 lines, each with a tab-delimited procedure name.
TEST_F(ZlsmJobs, RunsTheExportedProceduresOnTheScreen) {
  const Result list = run("procedures");
  ASSERT_EQ(list.status, 0) << list.out;
  for (const char* name : {"\tProB\t", "\tBrowseDictFile\t", "\tPRO:Convert\t", "\tPRO:GrpTo\t", "\tPRO:SelectCodes\t"})
    EXPECT_NE(list.out.find(name), std::string::npos) << name;
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 16);

  // The wizard on a screen drawn off screen, pictured and closed by the
  // screen. (Qt's font configuration keeps caches to the end of the process,
  // which a leak check of the sanitizer build would count.)
  const Result shown =
      zlsm("--data " + path("data") + " run --display=screen PRO:Convert",
           "ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ZL_SCREENSHOT=" + path("wizard.png") +
               " ZL_SCREENSHOT_AFTER=300");
  EXPECT_EQ(shown.status, 0) << shown.out;
  EXPECT_GT(std::filesystem::file_size(path("wizard.png")), 1000u);

  const struct {
    std::string args;
    std::string message;
  } bad[] = {
      {"run --display=headless PRO:Convert", "needs a screen"},
      {"run --display=screen NoSuchThing", "no procedure NoSuchThing"},
      {"run", "run needs a PROCEDURE"},
  };
  // Each of these misuses of run exits with status 1 and names its cause.
  for (const auto& c : bad) {
    const Result r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
}

}  // namespace
