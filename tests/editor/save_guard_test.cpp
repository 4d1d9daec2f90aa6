// zlta's saves of a language file, played from its frame and browse as a
// translator does, beside the string manager's own program:
//  - under names of every kind (blanks, accents and ß in the folder and in
//    the file name, a leading '-', a long name): the file zlsm imported is
//    opened, changed and applied, and then read back by zlfile and zlsm
//    (a name the ANSI code page cannot hold is refused, never taken for
//    another);
//  - over a file zlsm committed to after zlta read it: refused, the
//    translator's changes kept and saved under another name on request;
//  - while a zlsm job holds the file (stopped with SIGSTOP): "Access
//    Denied", and the job's entries land once it goes on;
//  - a save through one hard link while another save holds the file
//    through the other: refused while that runs, and then because the file
//    changed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "library/translation_files.h"
#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/saveguard.h"
#include "platform/ui/driver.h"
#include "resources/zlta008_about.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"
#include "tests/support/command.h"
#include "tests/support/names.h"
#include "tests/support/typed_file.h"

namespace zlta {
namespace {

namespace fs = std::filesystem;
namespace F = FrameFEQ;
namespace B = zlta014::FEQ;

using zltest::shellQuote;

zltest::CommandResult run(const std::string& program, const std::string& args) {
  return zltest::runCommand(shellQuote(program) + " " + args + " 2>&1");
}

// `zlfile dump`'s entry lines (its header left out).
std::vector<std::string> dumped(const std::string& path) {
  zltest::CommandResult r = run(ZLFILE_PROGRAM, "dump " + shellQuote(path));
  std::vector<std::string> out;
  std::size_t at = r.out.find('\n');  // the header
  while (r.status == 0 && at != std::string::npos && at + 1 < r.out.size()) {
    const std::size_t end = r.out.find('\n', at + 1);
    out.push_back(r.out.substr(at + 1, (end == std::string::npos ? r.out.size() : end) - at - 1));
    at = end;
  }
  if (r.status != 0) out.push_back("<zlfile " + std::to_string(r.status) + ": " + r.out + ">");
  return out;
}

bool anyRowIs(const std::vector<std::string>& rows, const std::string& start, const std::string& part) {
  for (const std::string& r : rows)
    if (r.rfind(start + "\t", 0) == 0 && r.find(part) != std::string::npos) return true;
  return false;
}

std::set<std::string> folderNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// zlta started from its frame over the scratch folder, its About closed.
struct Zlta {
  rt::TestDriver d;
  rt::WindowHandle frame;
  Zlta() : frame(started(d)) {}
  static rt::WindowHandle started(rt::TestDriver& d) {
    d.start([] { RunZlta(); });
    d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
    return d.window("P1$APPFRAME");
  }
  // Language File > Open Language File with the file at `osPath`, as the
  // file dialog hands it to the program (in the ANSI code page).
  rt::WindowHandle open(const std::string& osPath) {
    frame.press(F::OPENLANGFILE);
    EXPECT_TRUE(d.boxOpen());
    d.chooseFile(rt::fromUtf8(osPath));
    // A long file is read behind a progress window that lets events in: the
    // browse opens once it has been read.
    for (int i = 0; i < 6000 && !d.hasWindow("Browse Language File"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(d.boxOpen()) << d.box().kind << " " << d.box().title << " " << d.box().caption.value_or("") << ": "
                              << d.box().text;
    return d.window("Browse Language File");
  }
  static int rowOf(rt::WindowHandle& w, const std::string& lookup) {
    for (int i = 1; i <= w.rows(B::LIST); ++i)
      if (rt::clip(w.row(B::LIST, i)[0]) == lookup) return i;
    return 0;
  }
  // Types a translation in place, as a person does: a click on the cell, Enter, the text.
  static void translate(rt::WindowHandle& w, const std::string& lookup, const std::string& text) {
    const int row = rowOf(w, lookup);
    ASSERT_NE(row, 0) << lookup;
    w.clickCell(B::LIST, row, zlta014::kReplacementColumn);
    w.pressKey(B::LIST, rt::key::Enter);
    w.type(B::EDITINPLACESTRING, text);
  }
  void remove(rt::WindowHandle& w, const std::string& lookup) {
    const int row = rowOf(w, lookup);
    ASSERT_NE(row, 0) << lookup;
    w.selectRow(B::LIST, row);
    w.press(B::DELETEBUTTON);
    ASSERT_TRUE(d.boxOpen());
    d.answer(rt::button::Yes);
  }
  void close(rt::WindowHandle& w) {
    w.press(B::CANCELBUTTON);
    if (d.boxOpen()) d.answer(rt::button::No);  // unsaved changes: not saved
    frame.close();
    if (d.boxOpen()) d.answer(rt::button::No);
    EXPECT_TRUE(d.finished());
  }
};

class ZltaSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    s.write("ZLTA.EXE", "");
    s.write("app.clw", zltatest::kSource);
    RegisterEditorProcedures(Procedures());
  }
  void TearDown() override { UnbindLangFile(); }
  // `zlsm import` of `sources` into the file at `path`.
  void import(const std::string& path, const std::string& sources, bool strings = false) {
    zltest::CommandResult r = run(ZLSM_PROGRAM, std::string("import ") + (strings ? "--strings " : "") + "--into " +
                                                    shellQuote(path) + " " + sources);
    ASSERT_EQ(r.status, 0) << r.out;
  }
  zltatest::Scratch s;
};

// ---- names -------------------------------------------------------------------------------------

// A name of the table, for a file of either kind.
struct Name {
  zltest::PersonName name;
  bool typed;
};
void PrintTo(const Name& n, std::ostream* os) { *os << n.name.label << (n.typed ? "Typ" : "Str"); }

std::vector<Name> everyName() {
  std::vector<Name> out;
  for (const zltest::PersonName& n : zltest::namesTheCodePageHolds())
    for (bool typed : {true, false}) out.push_back({n, typed});
  return out;
}

class ZltaSavesNames : public ZltaSaves, public ::testing::WithParamInterface<Name> {};

TEST_P(ZltaSavesNames, OpenedChangedAppliedThenReadByZlfileAndZlsm) {
  const Name& n = GetParam();
  // Beside zlta's own working files (its log, its translation) in a folder of their own.
  const fs::path dir = s.path() / "files" / n.name.folder;
  fs::create_directories(dir);
  const std::string path = (dir / n.name.file(n.typed ? ".typ" : ".str")).string();
  import(path, "app.clw", !n.typed);
  const std::set<std::string> before = folderNames(dir);
  const std::vector<std::string> imported = dumped(path);
  ASSERT_EQ(imported.size(), 6u);

  {
    Zlta z;
    auto w = z.open(path);
    ASSERT_EQ(w.rows(B::LIST), 6);
    Zlta::translate(w, "Customer", rt::fromUtf8("Kunde Größe"));  // typed as the screen hands it over
    w.press(B::APPLYBUTTON);
    EXPECT_FALSE(z.d.boxOpen()) << z.d.box().text;
    EXPECT_EQ(G().CHANGED, 0);
    EXPECT_FALSE(w.enabled(B::APPLYBUTTON));
    z.close(w);
  }

  // The same file, the same names in its folder: nothing beside it, no
  // file under a name converted twice.
  EXPECT_EQ(folderNames(dir), before);
  const std::vector<std::string> saved = dumped(path);
  EXPECT_EQ(saved.size(), 6u);
  EXPECT_TRUE(anyRowIs(saved, "Customer", "\tKunde Größe")) << ::testing::PrintToString(saved);
  // zlsm reads it: its entries converted into a file of the other kind.
  const std::string back = (s.path() / (n.typed ? "back.str" : "back.typ")).string();
  zltest::CommandResult conv = run(ZLSM_PROGRAM, std::string("convert ") + (n.typed ? "typ-to-str " : "str-to-typ ") +
                                                     "-- " + shellQuote(path) + " " + shellQuote(back));
  ASSERT_EQ(conv.status, 0) << conv.out;
  EXPECT_TRUE(anyRowIs(dumped(back), "Customer", "\tKunde Größe"));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ZltaSavesNames, ::testing::ValuesIn(everyName()),
                         [](const ::testing::TestParamInfo<Name>& i) {
                           return std::string(i.param.name.label) + (i.param.typed ? "Typ" : "Str");
                         });

TEST_F(ZltaSaves, NameTheCodePageCannotHoldIsRefusedNotTakenForAnother) {
  const std::string path = (s.path() / zltest::nameTheCodePageCannotHold().file(".typ")).string();
  zltest::CommandResult r = run(ZLSM_PROGRAM, "import --into " + shellQuote(path) + " app.clw");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("cannot hold"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(path));
  rt::FileName name;
  EXPECT_FALSE(rt::fileNameOf(rt::OsPath(path), name));
  // Its runtime form ("??.typ") leads to no file: zlta opens nothing.
  std::ofstream(path) << "not this one";
  Zlta z;
  z.frame.press(F::OPENLANGFILE);
  z.d.chooseFile(rt::fromUtf8(path));
  ASSERT_TRUE(z.d.boxOpen());
  EXPECT_EQ(z.d.box().caption.value_or(""), "Language File Open Error");
  z.d.answer(rt::button::OK);
  EXPECT_EQ(G().LOADED, 0);
  z.frame.close();
  EXPECT_TRUE(z.d.finished());
}

// ---- what another program committed -------------------------------------------------------------

const char* const kMore =
    "More PROCEDURE\n"
    "Window WINDOW('Orders'),AT(,,200,100)\n"
    "         BUTTON('&Print'),AT(5,50),USE(?Print)\n"
    "       END\n";

TEST_F(ZltaSaves, FileZlsmChangedSinceLoadIsNotOverwrittenChangesGoElsewhere) {
  const std::string path = s.file("t.typ");
  import(path, "app.clw");
  s.write("more.clw", kMore);

  Zlta z;
  auto w = z.open(path);
  ASSERT_EQ(w.rows(B::LIST), 6);
  // Another program commits to the file meanwhile.
  import(path, "more.clw");
  ASSERT_EQ(dumped(path).size(), 8u);

  Zlta::translate(w, "Customer", "Kunde");
  w.press(B::APPLYBUTTON);
  ASSERT_TRUE(z.d.boxOpen());
  EXPECT_EQ(z.d.box().caption.value_or(""), "Language File Changed");
  EXPECT_NE(z.d.box().text.find("changed by another program since it was loaded"), std::string::npos) << z.d.box().text;
  z.d.answer(rt::button::No);
  EXPECT_EQ(G().CHANGED, 1);
  EXPECT_EQ(dumped(path).size(), 8u);  // zlsm's entries kept
  EXPECT_FALSE(anyRowIs(dumped(path), "Customer", "Kunde"));

  // Asked again, the changes go under another name.
  w.press(B::APPLYBUTTON);
  ASSERT_TRUE(z.d.boxOpen());
  z.d.answer(rt::button::Yes);
  ASSERT_TRUE(z.d.boxOpen());  // the save dialog
  z.d.chooseFile(rt::fromUtf8(s.file("t kept é.typ")));
  EXPECT_FALSE(z.d.boxOpen()) << z.d.box().text;
  EXPECT_EQ(G().CHANGED, 0);
  z.close(w);

  const std::vector<std::string> kept = dumped(s.file("t kept é.typ"));
  EXPECT_EQ(kept.size(), 6u);
  EXPECT_TRUE(anyRowIs(kept, "Customer", "\tKunde"));
  EXPECT_EQ(dumped(path).size(), 8u);
  EXPECT_FALSE(anyRowIs(dumped(path), "Customer", "Kunde"));
}

// The file another program replaced since zlta loaded it (a zlsm job's
// commit, or another zlta's save: a new file renamed over the old name),
// chosen again in "Save under another name", spelled in any way that
// reaches it, and loaded through a link as well: still the file that
// changed, refused; the other program's entries are kept and the
// translator's changes stay unsaved.
struct SameFile {
  const char* opened;   // in the scratch folder: "t.typ", or "ln.typ" (a link to it)
  const char* spelled;  // the name chosen, in the scratch folder
  bool bySave;          // replaced by another save (as a second zlta window's); else by a zlsm job
};
void PrintTo(const SameFile& c, std::ostream* os) {
  *os << c.opened << " saved as " << c.spelled << (c.bySave ? " (replaced by a save)" : " (by a job)");
}

class ZltaSavesSameFile : public ZltaSaves, public ::testing::WithParamInterface<SameFile> {};

TEST_P(ZltaSavesSameFile, SavingUnderAnotherNameOntoTheFileThatChangedIsRefused) {
  const SameFile& c = GetParam();
  const std::string path = s.file("t.typ");
  const fs::path folder = fs::path(path).parent_path();
  s.write("more.clw", kMore);
  fs::create_directories(folder / "sub");
  fs::create_directory_symlink(folder, folder / "again");
  fs::create_symlink(path, folder / "ln.typ");
  import(path, "app.clw");
  Zlta z;
  auto w = z.open((folder / c.opened).string());
  Zlta::translate(w, "Customer", "Kunde");
  std::size_t theirs = 8;
  if (c.bySave) {
    const rt::SaveResult r = rt::saveChecked(
        rt::OsPath(path), nullptr,
        [](const rt::OsPath& beside, std::string&) {
          return zltest::writeRecords(zl::typedFileDecl(), beside.str(), {"SOURCE", "TYPE"},
                                      {{"&OK", "Text"}, {"Customer", "WinTitle"}}) == "";
        },
        [](const rt::OsPath&, std::string&) { return true; });
    ASSERT_TRUE(r) << r.message;
    theirs = 2;
  } else {
    import(path, "more.clw");
  }
  ASSERT_EQ(dumped(path).size(), theirs);
  w.press(B::APPLYBUTTON);
  ASSERT_TRUE(z.d.boxOpen());
  ASSERT_EQ(z.d.box().caption.value_or(""), "Language File Changed");
  z.d.answer(rt::button::Yes);
  ASSERT_TRUE(z.d.boxOpen());  // the save dialog
  z.d.chooseFile(rt::fromUtf8((folder / c.spelled).string()));
  ASSERT_TRUE(z.d.boxOpen()) << "saved over the file that changed";
  EXPECT_NE(z.d.box().text.find("changed by another program since it was loaded"), std::string::npos) << z.d.box().text;
  z.d.answer(rt::button::OK);
  EXPECT_EQ(G().CHANGED, 1);
  z.close(w);
  EXPECT_EQ(dumped(path).size(), theirs);
  EXPECT_FALSE(anyRowIs(dumped(path), "Customer", "Kunde"));
  EXPECT_TRUE(fs::is_symlink(folder / "ln.typ"));
}

INSTANTIATE_TEST_SUITE_P(EverySpelling, ZltaSavesSameFile,
                         ::testing::Values(SameFile{"t.typ", "t.typ", false}, SameFile{"t.typ", "./t.typ", false},
                                           SameFile{"t.typ", "sub/../t.typ", false},
                                           SameFile{"t.typ", "again/t.typ", false}, SameFile{"t.typ", "ln.typ", false},
                                           SameFile{"ln.typ", "t.typ", true}, SameFile{"t.typ", "ln.typ", true}));

// A program running `args` in the background, its output in `log`.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// Waits until the folder whose name begins with `prefix` holds a file.
bool waitForCopyIn(const std::string& prefix, int seconds) {
  const fs::path folder = fs::path(prefix).parent_path();
  const std::string start = fs::path(prefix).filename().string();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().filename().string().rfind(start, 0) == 0 && !fs::is_empty(e.path(), ec) && !ec) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

int exitStatus(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ZltaSaves, SaveWhileAZlsmJobHoldsTheFileIsAccessDenied) {
  const std::string path = s.file("t.typ");
  import(path, "app.clw");
  // A source long enough for the job to be caught holding the file.
  {
    std::ofstream big(s.file("big.clw"));
    big << "Big PROCEDURE\nWindow WINDOW('Big'),AT(,,200,100)\n";
    for (int i = 0; i < 40000; ++i) big << "  BUTTON('Button number " << i << "'),AT(5,50),USE(?B" << i << ")\n";
    big << "  END\n";
  }
  Zlta z;
  auto w = z.open(path);
  Zlta::translate(w, "Customer", "Kunde");

  const pid_t job = startProgram(ZLSM_PROGRAM, {"import", "--into", path, s.file("big.clw")}, s.file("job.log"));
  // The job makes its private folder, then holds the file, then copies it
  // into that folder: the copy there says the file is held.
  ASSERT_TRUE(waitForCopyIn(path + ".zlnew." + std::to_string(job) + "-", 60));
  ::kill(job, SIGSTOP);
  w.press(B::APPLYBUTTON);
  ASSERT_TRUE(z.d.boxOpen());
  EXPECT_EQ(z.d.box().text, "Error opening LangFile: 5 Access Denied");
  z.d.answer(rt::button::OK);
  EXPECT_EQ(G().CHANGED, 1);
  ::kill(job, SIGCONT);
  ASSERT_EQ(exitStatus(job), 0);
  EXPECT_EQ(dumped(path).size(), 40007u);  // the job's entries landed (its window title too)

  // The file the job committed is not overwritten either.
  w.press(B::APPLYBUTTON);
  ASSERT_TRUE(z.d.boxOpen());
  EXPECT_EQ(z.d.box().caption.value_or(""), "Language File Changed");
  z.d.answer(rt::button::No);
  z.close(w);
  EXPECT_EQ(dumped(path).size(), 40007u);
}

// ---- two names ------------------------------------------------------------------------------------

TEST_F(ZltaSaves, TwoSavesThroughTwoHardLinksNeverInterleave) {
  const std::string path = s.file("t.typ"), second = s.file("t2.typ");
  import(path, "app.clw");
  fs::create_hard_link(path, second);

  Zlta z;
  auto w = z.open(path);
  z.remove(w, "Saved");
  // Another save of the file through its second name is in the middle: it
  // holds the file as every save does (zlta's save, rt::saveChecked).
  {
    rt::WriteHold other;
    ASSERT_EQ(other.acquire(rt::OsPath(second)), 0);
    w.press(B::APPLYBUTTON);
    ASSERT_TRUE(z.d.boxOpen());
    EXPECT_EQ(z.d.box().text, "Error opening LangFile: 5 Access Denied");
    z.d.answer(rt::button::OK);
    EXPECT_EQ(G().CHANGED, 1);
  }
  // That save ends: the file, written in place through its second name,
  // lacks another entry.
  {
    const std::vector<std::string> before = zltatest::dumpLangFile(second);
    rt::FileStamp loaded = rt::stampOf(rt::OsPath(second));
    const rt::SaveResult r = rt::saveChecked(
        rt::OsPath(second), &loaded,
        [](const rt::OsPath& beside, std::string&) {
          return zltest::writeRecords(zl::typedFileDecl(), beside.str(), {"SOURCE", "TYPE"},
                                      {{"&OK", "Text"}, {"Customer", "WinTitle"}}) == "";
        },
        [](const rt::OsPath&, std::string&) { return true; });
    ASSERT_TRUE(r) << r.message;
    ASSERT_EQ(before.size(), 6u);
  }
  // zlta's save now finds the file changed since it read it, and leaves it.
  w.press(B::APPLYBUTTON);
  ASSERT_TRUE(z.d.boxOpen());
  EXPECT_EQ(z.d.box().caption.value_or(""), "Language File Changed");
  z.d.answer(rt::button::No);
  EXPECT_EQ(G().CHANGED, 1);
  z.close(w);

  EXPECT_EQ(zltatest::dumpLangFile(path), (std::vector<std::string>{"&OK=/:Text", "Customer=/:WinTitle"}));
  EXPECT_EQ(fs::hard_link_count(path), 2u);
}

}  // namespace
}  // namespace zlta
