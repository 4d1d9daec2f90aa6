// The language file: reading both layouts into the queue, writing back
// (duplicates, a failed save that must leave the file as it was) and the open
// command's layout detection.
#include "editor/langfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <memory>

#include "editor/startup.h"
#include "editor/zlta.h"
#include "library/translation_files.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/driver.h"
#include "tests/editor/langfile_fixture.h"
#include "tests/editor/scratch.h"
#include "tests/support/driver.h"

namespace zlta {
namespace {

using namespace langfiletest;

// Adds a helper that runs a procedure to its end and collects the texts of any boxes it shows.
class LangFile : public langfiletest::LangFileFixture {
 protected:
  // Runs a procedure as the program would, answering every box with OK and
  // keeping what the boxes said.
  std::vector<std::string> runAnsweringOk(std::function<void()> proc) {
    // Returns an empty list when no box was shown, which the tests use to mean a clean save.
    rt::TestDriver d;
    d.start(std::move(proc));
    std::vector<std::string> texts;
    EXPECT_TRUE(zltest::runToEndAnswering(d, texts));
    return texts;
  }
};

// The file holds a repeated lookup "Open", a blank type and the unknown type "Widget". Loading
// sorts the entries by lookup, turns the blank and unknown types into "String" with code 1, and
// gives "Picture" code 11. That yields icons 11, 1, 1, 5, 3.
TEST_F(LangFile, TypeLayoutLoadsSortedWithCodesAndWritesBack) {
  const std::string path = s.file("fr.tps");
  writeFile(TypeLayout, path,
            {{"Save", "S", "Enregistrer", "E", "MenuItem"},
             {"Open", "O", "Ouvrir", "O", "Text"},
             {"@d6", "", "@d6", "", "Picture"},
             {"Close", "", "Fermer", "", ""},
             {"Open", "", "Ouvrir", "", "Widget"}});
  G().TYPFILE = path;
  ASSERT_TRUE(LoadLastLangFile());
  EXPECT_EQ(BoundLayout(), TypeLayout);
  std::vector<Row> expected = {{"@d6", "", "@d6", "", "Picture"},
                               {"Close", "", "Fermer", "", "String"},
                               {"Open", "", "Ouvrir", "", "String"},
                               {"Open", "O", "Ouvrir", "O", "Text"},
                               {"Save", "S", "Enregistrer", "E", "MenuItem"}};
  EXPECT_EQ(queueRows(), expected);
  std::vector<long> icons;
  for (const LangFileEntry& e : LangFileQueue) icons.push_back(e.ICON);
  EXPECT_EQ(icons, (std::vector<long>{11, 1, 1, 5, 3}));

  // A single edited replacement followed by a save shows no box and clears CHANGED. The file then
  // reads back with the edit in place.
  LangFileQueue[1].REPLACEMENT = "Fermer la fenêtre";
  G().LOADED = G().CHANGED = 1;
  EXPECT_TRUE(runAnsweringOk([] { WriteLangFile(); }).empty());
  EXPECT_EQ(G().CHANGED, 0);
  expected[1].rep = "Fermer la fenêtre";
  EXPECT_EQ(readFile(TypeLayout, path), expected);
  // Nothing left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.path()), {}), 2);  // fr.tps and config/
}

// String-layout records load as "String" entries with code 1 and no hot keys. The entry appended
// unsorted still comes back first, because the file is read in key order.
TEST_F(LangFile, StringLayoutLoadsAsStringEntriesAndWritesBackAsStringLayout) {
  const std::string path = s.file("de.str");
  writeFile(StringLayout, path, {{"Yes", "", "Ja", "", ""}, {"No", "", "Nein", "", ""}});
  G().STRFILE = path;
  ASSERT_TRUE(LoadLastLangFile());
  EXPECT_EQ(BoundLayout(), StringLayout);
  EXPECT_EQ(queueRows(), (std::vector<Row>{{"No", "", "Nein", "", "String"}, {"Yes", "", "Ja", "", "String"}}));
  for (const LangFileEntry& e : LangFileQueue) EXPECT_EQ(e.ICON, 1);
  LangFileQueue.push_back({"Maybe", 1, "", "Vielleicht", "", "String"});
  G().LOADED = G().CHANGED = 1;
  EXPECT_TRUE(runAnsweringOk([] { WriteLangFile(); }).empty());
  EXPECT_EQ(
      readFile(StringLayout, path),
      (std::vector<Row>{{"Maybe", "", "Vielleicht", "", ""}, {"No", "", "Nein", "", ""}, {"Yes", "", "Ja", "", ""}}));
}

// With CHANGED at 0, nothing is written, so the emptied queue does not reach the file. With
// CHANGED at 1 but no file name, one box is shown and CHANGED stays set.
TEST_F(LangFile, WriteNeedsLoadedAndChangedAndAnAssignedFile) {
  const std::string path = s.file("fr.tps");
  writeFile(TypeLayout, path, {{"Open", "", "Ouvrir", "", "Text"}});
  G().TYPFILE = path;
  ASSERT_TRUE(LoadLastLangFile());
  LangFileQueue.clear();
  G().LOADED = 1;
  G().CHANGED = 0;
  EXPECT_TRUE(runAnsweringOk([] { WriteLangFile(); }).empty());
  EXPECT_EQ(readFile(TypeLayout, path).size(), 1u);  // not changed: not written

  G().CHANGED = 1;
  G().TYPFILE.clear();
  EXPECT_EQ(runAnsweringOk([] { WriteLangFile(); }), (std::vector<std::string>{"File is not assigned."}));
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_EQ(readFile(TypeLayout, path).size(), 1u);
}

// The second "B" cannot be added: a single "Error appending LangFile: " box is shown, the first
// "B" (b1) and the other entries are written, and CHANGED is cleared.
TEST_F(LangFile, DuplicatesAreReportedAndTheRestWritten) {
  const std::string path = s.file("fr.tps");
  writeFile(TypeLayout, path, {});
  G().TYPFILE = path;
  ASSERT_TRUE(LoadLastLangFile());
  LangFileQueue = {{"A", 1, "", "a", "", "String"},
                   {"B", 5, "", "b1", "", "Text"},
                   {"B", 5, "", "b2", "", "Text"},
                   {"C", 1, "", "c", "", "String"}};
  G().LOADED = G().CHANGED = 1;
  const std::vector<std::string> boxes = runAnsweringOk([] { WriteLangFile(); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Error appending LangFile: ", 0), 0u) << boxes[0];
  EXPECT_EQ(
      readFile(TypeLayout, path),
      (std::vector<Row>{{"A", "", "a", "", "String"}, {"B", "", "b1", "", "Text"}, {"C", "", "c", "", "String"}}));
  EXPECT_EQ(G().CHANGED, 0);
}

TEST_F(LangFile, FailedSaveLeavesTheFileAsItWasAndStaysChanged) {
  const std::string path = s.file("fr.tps");
  writeFile(TypeLayout, path, {{"Open", "", "Ouvrir", "", "Text"}, {"Save", "", "Enregistrer", "", "Text"}});
  G().TYPFILE = path;
  ASSERT_TRUE(LoadLastLangFile());
  LangFileQueue.pop_back();
  G().LOADED = G().CHANGED = 1;
  // The disk is full: the new file cannot be written beside the old one.
  struct rlimit was {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  struct rlimit full = was;
  full.rlim_cur = 1024;
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  const std::vector<std::string> boxes = runAnsweringOk([] { WriteLangFile(); });
  // The limit and the signal are restored before any assertion that could end the test early.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
  std::signal(SIGXFSZ, oldSignal);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Error re-creating LangFile: ", 0), 0u) << boxes[0];
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_EQ(readFile(TypeLayout, path).size(), 2u);
}

// Saving through a symbolic link leaves the link in place, writes the target file, and keeps the
// target's 0600 mode.
TEST_F(LangFile, SaveWritesThroughALinkAndKeepsThePermissions) {
  std::filesystem::create_directory(s.file("real"));
  const std::string real = s.file("real/fr.tps"), link = s.file("fr.tps");
  writeFile(TypeLayout, real, {{"Open", "", "Ouvrir", "", "Text"}, {"Save", "", "Enregistrer", "", "Text"}});
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  std::filesystem::create_symlink("real/fr.tps", link);
  G().TYPFILE = link;
  ASSERT_TRUE(LoadLastLangFile());
  LangFileQueue.pop_back();
  G().LOADED = G().CHANGED = 1;
  const std::vector<std::string> boxes = runAnsweringOk([] { WriteLangFile(); });
  // boxes[0] is evaluated only when the expectation fails, which is when boxes has at least one
  // element.
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_EQ(G().CHANGED, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(TypeLayout, real).size(), 1u);
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// For each file, the dialog is answered with that file. A language file binds its layout, loads
// its single record, and records LastFile and the layout number as LastType in the ini. The text
// file gets an error box and leaves nothing bound or loaded.
TEST_F(LangFile, OpenCommandFindsTheLayout) {
  writeFile(TypeLayout, s.file("fr.typ"), {{"Open", "O", "Ouvrir", "O", "Text"}});
  writeFile(StringLayout, s.file("de.str"), {{"Yes", "", "Ja", "", ""}});
  s.write("notes.txt", "not a language file\n");
  struct Case {
    const char* file;
    LangLayout layout;
    const char* box;  // nullptr: loads
  } cases[] = {{"fr.typ", TypeLayout, nullptr},
               {"de.str", StringLayout, nullptr},
               {"notes.txt", NoLayout, "You Attempted to open a file that|is not a Language file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // State is reset for each case, so a file loaded in an earlier case cannot affect the next.
    ResetGlobals();
    FreeLangFileQueue();
    UnbindLangFile();
    rt::TestDriver d;
    d.start([] { SelectLangFile(); });
    ASSERT_EQ(d.box().kind, rt::DialogRequest::File);
    EXPECT_EQ(d.box().title, "Select Language File");
    d.chooseFile(s.file(c.file));
    if (c.box) {
      EXPECT_EQ(d.box().text, c.box);
      EXPECT_EQ(d.box().caption, rt::Opt("Language File Open Error"));
      d.answer(rt::button::OK);
    }
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(BoundLayout(), c.layout);
    EXPECT_EQ(G().LOADED, c.box ? 0 : 1);
    EXPECT_EQ(LangFileQueue.size(), c.box ? 0u : 1u);
    if (!c.box) {
      EXPECT_EQ(rt::getIni("Setup", "LastFile", "", kIniFile), s.file(c.file));
      EXPECT_EQ(rt::getIni("Setup", "LastType", "", kIniFile), std::to_string(c.layout));
      EXPECT_EQ(c.layout == TypeLayout ? G().TYPFILE : G().STRFILE, s.file(c.file));
    }
  }
}

// A cancelled dialog still empties the old queue and leaves LOADED at 0. The current directory is
// unchanged, although LastFile points into lang/. The dialog offers "*.tps".
TEST_F(LangFile, CancelledOpenLoadsNothingAndKeepsTheFolder) {
  std::filesystem::create_directory(s.path() / "lang");
  writeFile(TypeLayout, s.file("lang/fr.typ"), {{"Open", "O", "Ouvrir", "O", "Text"}});
  rt::putIni("Setup", "LastFile", s.file("lang/fr.typ"), kIniFile);
  LangFileQueue.push_back({"old", 1, "", "", "", "String"});
  const std::string before = rt::currentPath();
  rt::TestDriver d;
  d.start([] { SelectLangFile(); });
  ASSERT_EQ(d.box().kind, rt::DialogRequest::File);
  EXPECT_EQ(d.box().file, "*.tps");
  d.cancel();
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(LangFileQueue.empty());
  EXPECT_EQ(G().LOADED, 0);
  EXPECT_EQ(rt::currentPath(), before);
}

// The frame's commands reach the procedures: open starts the browse, save writes the queue.
TEST_F(LangFile, FrameOpenAndSaveCommands) {
  s.write("ZLTA.EXE", "");
  writeFile(TypeLayout, s.file("fr.typ"), {{"Open", "O", "Ouvrir", "O", "Text"}});
  // The real procedures are registered, then editLangFile is replaced with a counter. The open
  // command can then be seen to start the browse without opening it.
  RegisterLangFileProcedures(Procedures());
  int browses = 0;
  Procedures().editLangFile = [&] { ++browses; };
  rt::TestDriver d;
  d.start([] { RunZlta(); });
  auto w = d.window("P1$APPFRAME");
  w.press(FrameFEQ::OPENLANGFILE);
  ASSERT_EQ(d.box().kind, rt::DialogRequest::File);
  d.chooseFile(s.file("fr.typ"));
  w = d.window("P1$APPFRAME");
  EXPECT_EQ(browses, 1);  // started from the posted command
  EXPECT_EQ(G().LOADED, 1);
  // The edit is made inside the frame's window, as the running program would see it.
  w.with([](rt::Window&) {
    LangFileQueue[0].REPLACEMENT = "Ouvrir...";
    G().CHANGED = 1;
  });
  d.advanceClock(1100);  // an event, after which the frame enables save
  w.press(FrameFEQ::SAVELANGFILE);
  w = d.window("P1$APPFRAME");
  EXPECT_EQ(G().CHANGED, 0);
  EXPECT_EQ(readFile(TypeLayout, s.file("fr.typ")), (std::vector<Row>{{"Open", "O", "Ouvrir...", "O", "Text"}}));
  // Closing the frame ends the program, so the driver is finished.
  w.close();
  EXPECT_TRUE(d.finished());
}

}  // namespace
}  // namespace zlta
