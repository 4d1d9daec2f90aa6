// The whole program under the test driver: the working directory, the frame
// translated from the working directory's typed file, its enabling rules,
// the last file offered at start, the close questions, the dictionary
// commands, the desktop setting and the restart loop after a change of
// interface language.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "editor/common/vq_msgs.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "library/dictionary_file.h"
#include "library/locale_picture_engine.h"
#include "library/translation_files.h"
#include "platform/core/date.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "tests/editor/scratch.h"
#include "tests/support/names.h"
#include "tests/support/typed_file.h"

namespace zlta {
namespace {

namespace F = FrameFEQ;
constexpr const char* kFrame = "P1$APPFRAME";

struct Row {
  const char *src, *lu, *rep, *rh, *type;
};

void writeTyped(const std::string& path, std::initializer_list<Row> rows) {
  zltest::TextRows texts;
  for (const Row& r : rows) texts.push_back({r.src, r.lu, r.rep, r.rh, r.type});
  ASSERT_EQ(zltest::writeRecords(zl::typedFileDecl(), path, {"SOURCE", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY", "TYPE"},
                                 texts),
            "");
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override { s.write("ZLTA.EXE", ""); }
  void startProgram() {
    driver_ = std::make_unique<rt::TestDriver>();
    driver_->start([this] { rc = RunZlta(); });
  }
  rt::TestDriver& driver() { return *driver_; }
  std::string ini(const char* section, const char* key) { return rt::getIni(section, key, "<none>", kIniFile); }
  zltatest::Scratch s;
  std::unique_ptr<rt::TestDriver> driver_;
  int rc = -1;
};

TEST_F(Frame, OwnFolderIsStoredAsTheWorkingDirectory) {
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  EXPECT_EQ(w.title(), "Translation Editor -- Language Code: enu");
  EXPECT_EQ(rt::getIni("VQ Lintara V5", "ZLTA5", "", "WIN.INI"), rt::currentPath());
  EXPECT_EQ(G().WORKDIR, s.path().string());
  w.close();
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(d.shown().size() > 0 && d.shown()[0].caption == rt::Opt("Invalid Working Directory"));
}

// Started elsewhere with no folder kept (a first start from the checkout):
// the program's own per-user folder, made on the spot, holds its files; no
// box, and nothing lands in the folder it was started in.
TEST_F(Frame, ForeignFolderWithoutEntryUsesItsOwnPerUserFolder) {
  std::filesystem::remove(s.file("ZLTA.EXE"));
  s.setEnv("XDG_DATA_HOME", (s.path() / "data").c_str());
  const std::filesystem::path own = s.path() / "data" / "zl" / "zlta";
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  EXPECT_TRUE(d.shown().empty() || d.shown()[0].caption != rt::Opt("Invalid Working Directory"));
  EXPECT_EQ(G().WORKDIR, own.string());
  EXPECT_TRUE(std::filesystem::exists(own / "VQZL_.typ"));
  w.close();
  EXPECT_TRUE(d.finished());
  EXPECT_FALSE(std::filesystem::exists(s.path() / "VQZL_.typ"));
  EXPECT_EQ(rt::getIni("VQ Lintara V5", "ZLTA5", "", "WIN.INI"), "");  // a default, not a choice
}

// A first start makes the program's own typed file: no fault, so no error
// log, neither in its per-user folder nor in the folder it was started in.
TEST_F(Frame, AFirstStartLogsNoErrorWhereItMadeItsTypedFile) {
  std::filesystem::remove(s.file("ZLTA.EXE"));
  s.setEnv("XDG_DATA_HOME", (s.path() / "data").c_str());
  const std::filesystem::path own = s.path() / "data" / "zl" / "zlta";
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  w.close();
  ASSERT_TRUE(d.finished());
  EXPECT_TRUE(std::filesystem::exists(own / "VQZL_.typ"));
  EXPECT_FALSE(std::filesystem::exists(own / "VQZLErr.LOG"));
  EXPECT_FALSE(std::filesystem::exists(s.path() / "VQZLErr.LOG"));
}

// zlta's error log (the typed engine's file open log) lives in its working
// folder and holds real errors only: starts and exits that open its own
// translation without fault log nothing, wherever the program was started
// from; a failed open is logged there, by the file's path, with its error
// text, and a later run without fault leaves that entry as it was.
TEST_F(Frame, TheErrorLogHoldsRealErrorsInTheWorkingFolder) {
  namespace fs = std::filesystem;
  const fs::path own = s.path(), elsewhere = s.path() / "x";
  fs::create_directory(elsewhere);
  const auto run = [this](const fs::path& from) {
    fs::current_path(from);
    startProgram();
    auto w = driver().window(kFrame);
    w.close();
    ASSERT_TRUE(driver().finished());
  };
  const auto logged = [&] {
    return rt::getIni("File Error", "File Open Error", "<none>", (own / "VQZLErr.LOG").string());
  };
  run(own);  // the first start, in its own folder: its typed file is made
  EXPECT_TRUE(fs::exists(own / "VQZL_.typ"));
  EXPECT_FALSE(fs::exists(own / "VQZLErr.LOG"));
  run(elsewhere);  // mkdir x; cd x; zlta
  EXPECT_EQ(G().WORKDIR, own.string());
  EXPECT_FALSE(fs::exists(elsewhere / "VQZLErr.LOG"));
  EXPECT_FALSE(fs::exists(own / "VQZLErr.LOG"));

  // Its own translation cannot be opened (a folder stands in its place).
  fs::remove(own / "VQZL_.typ");
  fs::create_directory(own / "VQZL_.typ");
  run(elsewhere);
  EXPECT_FALSE(fs::exists(elsewhere / "VQZLErr.LOG"));
  const std::string failed = logged();
  const std::string prefix = (own / "VQZL_.typ").string() + ": ";
  EXPECT_EQ(failed.rfind(prefix, 0), 0u) << failed;
  EXPECT_GT(failed.size(), prefix.size()) << "no error text: " << failed;

  // Mended, the next run opens it without fault: the error stays as logged.
  fs::remove(own / "VQZL_.typ");
  run(elsewhere);
  EXPECT_TRUE(fs::exists(own / "VQZL_.typ"));
  EXPECT_EQ(logged(), failed);
  EXPECT_FALSE(fs::exists(elsewhere / "VQZLErr.LOG"));
}

// Started in its own folder under a name it cannot keep whole: one the ANSI
// code page cannot hold (PATH() gives a '?' for each such character) and one
// longer than its settings keep with the interface file's name in it (built
// from the test's own folder, however long that is). The program neither
// keeps that folder nor writes there; it works in its own per-user folder,
// without a box, and says so on stderr and in that folder's error log; where
// the per-user folder is too long as well, it says so and does not start.
struct UnkeptFolder {
  const char* label;
  bool otherScript;         // else: too long
  bool ownTooLong = false;  // the per-user folder too long as well
};
void PrintTo(const UnkeptFolder& u, std::ostream* os) { *os << u.label; }
class FrameUnkept : public Frame, public ::testing::WithParamInterface<UnkeptFolder> {};

std::size_t codePageLength(const std::filesystem::path& p) {
  rt::FileName f;
  return rt::fileNameOf(rt::OsPath(p), f) ? f.ansi().size() : 0;
}

TEST_P(FrameUnkept, AnOwnFolderItCannotKeepIsNotUsed) {
  namespace fs = std::filesystem;
  fs::path odd;
  if (GetParam().otherScript) {
    odd = s.path() / "prog\xE2\x9C\x93";  // a check mark: not in Windows-1252
  } else {
    std::string leaf = "prog";
    while (codePageLength(s.path() / leaf) <= kLongestWorkFolder && leaf.size() < 250) leaf += 'x';
    odd = s.path() / leaf;
    if (codePageLength(odd) <= kLongestWorkFolder) GTEST_SKIP() << "no folder name here is long enough";
  }
  fs::create_directory(odd);
  fs::rename(s.file("ZLTA.EXE"), odd / "ZLTA.EXE");
  fs::current_path(odd);
  fs::path dataHome = s.path() / "data";
  if (GetParam().ownTooLong)
    while (codePageLength(dataHome / "zl" / "zlta") <= kLongestWorkFolder) dataHome /= "data";
  s.setEnv("XDG_DATA_HOME", dataHome.c_str());
  const fs::path own = dataHome / "zl" / "zlta";
  const bool ownFits = codePageLength(own) != 0 && codePageLength(own) <= kLongestWorkFolder;
  testing::internal::CaptureStderr();
  startProgram();
  auto& d = driver();
  if (ownFits) {
    auto w = d.window(kFrame);
    EXPECT_TRUE(d.shown().empty() || d.shown()[0].caption != rt::Opt("Invalid Working Directory"));
    EXPECT_EQ(G().WORKDIR, own.string());
    EXPECT_TRUE(fs::exists(own / "VQZL_.typ"));
    w.close();
  } else {
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().caption, rt::Opt("Invalid Working Directory"));
    // The box says why, and names no folder with '?' for letters the code
    // page lacks: that would be another folder.
    EXPECT_NE(d.box().text.find("is not used: its name "), std::string::npos) << d.box().text;
    EXPECT_EQ(d.box().text.find('?'), std::string::npos) << d.box().text;
    d.answer(rt::button::OK);
  }
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(rc, ownFits ? 0 : 2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("zlta: the folder " + odd.string() + " is not used: its name "), std::string::npos) << said;
  if (ownFits) {
    EXPECT_NE(said.find("; it works in " + own.string()), std::string::npos) << said;
    const std::string log = zltatest::Scratch::read(own / "VQZLErr.LOG");
    EXPECT_NE(log.find("[Working Folder]"), std::string::npos) << log;
    EXPECT_NE(log.find("is not used: its name "), std::string::npos) << log;
  } else {
    EXPECT_NE(said.find("no working folder is left"), std::string::npos) << said;
  }
  // Nothing was written into the folder it was started in.
  EXPECT_EQ(std::distance(fs::directory_iterator(odd), fs::directory_iterator()), 1);
  EXPECT_EQ(rt::getIni("VQ Lintara V5", "ZLTA5", "", "WIN.INI"), "");
  EXPECT_EQ(fs::current_path(), odd);
}

INSTANTIATE_TEST_SUITE_P(Names, FrameUnkept,
                         ::testing::Values(UnkeptFolder{"OtherScript", true}, UnkeptFolder{"TooLong", false},
                                           UnkeptFolder{"OtherScriptAndNoOwnFolder", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Started from "Zlta <name>/Wörk é" holding ZLTA.EXE, with HOME under the
// name and neither XDG_* nor ZL_CONFIG_DIR: the folder is kept by its name
// in the code page (WIN.INI and zlta.INI in the configuration folder under
// HOME), its typed file is made there, and nothing goes to the per-user
// data folder. The start folder converted twice would not be recognised.
class FrameStart : public Frame, public ::testing::WithParamInterface<zltest::PersonName> {};

TEST_P(FrameStart, ZltaWorksInTheFolderItStartsFrom) {
  namespace fs = std::filesystem;
  const zltest::PersonName& n = GetParam();
  const fs::path start = s.path() / ("Zlta " + n.under("Wörk é"));
  fs::create_directories(start);
  fs::rename(s.file("ZLTA.EXE"), start / "ZLTA.EXE");
  const fs::path home = s.path() / n.under("homé");
  s.setEnv("HOME", home.c_str());
  for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "ZL_CONFIG_DIR"}) s.setEnv(v, nullptr);
  const fs::path config = home / ".config" / "zl";
  fs::current_path(start);
  rt::FileName kept;
  ASSERT_TRUE(rt::fileNameOf(rt::OsPath(start), kept));

  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  EXPECT_FALSE(d.boxOpen()) << d.box().text;
  EXPECT_EQ(G().WORKDIR, kept.ansi());
  EXPECT_EQ(rt::getIni("VQ Lintara V5", kWinIniKey, "", "WIN.INI"), kept.ansi());
  EXPECT_TRUE(fs::exists(config / "WIN.INI"));
  EXPECT_TRUE(fs::exists(start / "VQZL_.typ"));
  w.close();
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(fs::exists(config / kIniFile));
  EXPECT_FALSE(fs::exists(home / ".local")) << "it worked in its per-user folder";
  EXPECT_EQ(fs::current_path(), start);
}

INSTANTIATE_TEST_SUITE_P(Names, FrameStart, ::testing::ValuesIn(zltest::namesTheCodePageHolds()),
                         zltest::PersonNameLabel());

// A kept folder that is gone is a wrong folder: the box, then the current folder.
TEST_F(Frame, ForeignFolderWithAMissingEntryWarnsAndUsesTheCurrentFolder) {
  std::filesystem::remove(s.file("ZLTA.EXE"));
  rt::putIni("VQ Lintara V5", "ZLTA5", (s.path() / "gone").string(), "WIN.INI");
  startProgram();
  auto& d = driver();
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("Invalid Working Directory"));
  EXPECT_EQ(d.box().text,
            "The ZLTA working directory could not be found.  Please run this program from its working direcotory "
            "before using it.");
  d.answer(rt::button::OK);
  auto w = d.window(kFrame);
  EXPECT_EQ(G().WORKDIR, s.path().string());
  w.close();
  EXPECT_TRUE(d.finished());
}

TEST_F(Frame, ForeignFolderFollowsTheStoredEntry) {
  std::filesystem::remove(s.file("ZLTA.EXE"));
  std::filesystem::create_directory(s.path() / "home");
  rt::putIni("VQ Lintara V5", "ZLTA5", (s.path() / "home").string(), "WIN.INI");
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(G().WORKDIR, (s.path() / "home").string());
  // The typed translation file is kept in the working directory.
  EXPECT_TRUE(std::filesystem::exists(s.path() / "home" / "VQZL_.typ"));
  w.close();
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(std::filesystem::current_path(), s.path());  // the starting folder is restored
}

TEST_F(Frame, MenusTitleAndMessagesTranslated) {
  writeTyped(s.file("VQZL_.typ"), {
                                      {"File", "F", "Datei", "D", "Menu"},
                                      {"Open Language File", "O", "Sprachdatei oeffnen", "S", "MenuItem"},
                                      {"Language Code:", "", "Sprachcode:", "", "String"},
                                      {"Pick a language file.", "", "Noch nicht da.", "", "String"},
                                      {"No Dictionary Assigned", "", "Kein Woerterbuch", "", "String"},
                                  });
  Procedures().selectLangFile = [] { rt::message("Pick a language file."); };
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  EXPECT_EQ(w.get(F::FILEMENU, rt::prop::Text), "&Datei");
  EXPECT_EQ(w.get(F::OPENLANGFILE, rt::prop::Text), "&Sprachdatei oeffnen");
  EXPECT_EQ(w.title(), "Translation Editor -- Sprachcode: enu");
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 3), "Kein Woerterbuch");
  // A procedure's message box is translated through the hooks.
  for (int i = 0; i < 2; ++i) {
    w.press(F::OPENLANGFILE);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Noch nicht da.");
    d.answer(rt::button::OK);
  }
  w.close();
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});  // the engine's release put the runtime's boxes back
}

TEST_F(Frame, EnablingFollowsTheFlags) {
  struct Case {
    long loaded, changed, editOpen;
    bool edit, save, open, print;
  };
  const Case cases[] = {
      {0, 0, 0, false, false, true, false},
      {1, 0, 0, true, false, false, true},
      {1, 1, 0, true, true, false, true},
      {1, 1, 1, false, false, false, true},
  };
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loaded << c.changed << c.editOpen);
    w.with([&](rt::Window&) {
      G().LOADED = c.loaded;
      G().CHANGED = c.changed;
      G().EDITLANGOPEN = c.editOpen;
      G().TYPFILE = s.file("de.tps");
    });
    w.post(rt::ev::Timer);  // any event applies the rules
    EXPECT_EQ(w.enabled(F::EDITLANGFILE), c.edit);
    EXPECT_EQ(w.enabled(F::EDITLANGFILEBTN), c.edit);
    EXPECT_EQ(w.enabled(F::SAVELANGFILE), c.save);
    EXPECT_EQ(w.enabled(F::SAVELANGFILEBTN), c.save);
    EXPECT_EQ(w.enabled(F::OPENLANGFILE), c.open);
    EXPECT_EQ(w.enabled(F::SELECTLANGFILEBTN), c.open);
    EXPECT_EQ(w.enabled(F::PRINTLANGFILE), c.print);
    EXPECT_TRUE(w.enabled(F::COPY));
    EXPECT_EQ(w.get(0, rt::prop::StatusText, 2), c.loaded ? "DE.TPS" : "No Language File Loaded");
  }
  // Closing the language file: unchanged, it goes at once.
  w.with([](rt::Window&) {
    G().EDITLANGOPEN = 0;
    G().CHANGED = 0;
  });
  w.post(rt::ev::Timer);
  w.press(F::ABANDONLANGFILE);
  EXPECT_EQ(G().LOADED, 0);
  EXPECT_EQ(G().TYPFILE, "");
  w.close();
  EXPECT_TRUE(d.finished());
}

TEST_F(Frame, TimerKeepsDateAndTimeCurrent) {
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  w.with([](rt::Window& frame) { frame.setProp(0, rt::prop::StatusText, "", 5); });
  d.advanceClock(1500);
  EXPECT_FALSE(w.get(0, rt::prop::StatusText, 5).empty());
  EXPECT_FALSE(w.get(0, rt::prop::StatusText, 4).empty());
  w.close();
  EXPECT_TRUE(d.finished());
}

TEST_F(Frame, LastFileOfferedAndLoadedOnYes) {
  s.write("last.tps", "x");
  program().ini.Init(kIniFile);
  rt::putIni("Setup", "LastFile", s.file("last.tps"), kIniFile);
  rt::putIni("Setup", "LastType", "2", kIniFile);
  int loads = 0, browses = 0;
  Procedures().loadLastFile = [&] {
    ++loads;
    return true;
  };
  Procedures().editLangFile = [&] { ++browses; };
  startProgram();
  auto& d = driver();
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("Last File"));
  EXPECT_EQ(d.box().text, "Would you like to load the last file you were editing?||Last File: " + s.file("last.tps"));
  d.answer(rt::button::Yes);
  auto w = d.window(kFrame);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(browses, 1);  // the browse was started from the posted command
  EXPECT_EQ(G().LOADED, 1);
  EXPECT_EQ(G().TYPFILE, s.file("last.tps"));
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 2), "LAST.TPS");
  w.close();
  EXPECT_TRUE(d.finished());
}

TEST_F(Frame, LastFileNotOfferedWhenMissingOrNever) {
  struct Case {
    bool exists;
    const char* option;
  };
  for (const Case c : {Case{false, "ASK"}, Case{true, "NEVER"}}) {
    SCOPED_TRACE(c.option);
    if (c.exists) s.write("last.tps", "x");
    rt::putIni("Setup", "LastFile", s.file("last.tps"), kIniFile);
    rt::putIni("Setup", "LastType", "1", kIniFile);
    rt::putIni("Setup", "Load Last Translation", c.option, kIniFile);
    rt::TestDriver local;
    local.start([] { RunZlta(); });
    auto w = local.window(kFrame);
    EXPECT_FALSE(local.boxOpen());
    EXPECT_EQ(G().LOADED, 0);
    w.close();
    EXPECT_TRUE(local.finished());
  }
}

TEST_F(Frame, CloseWithChangesAsksToSave) {
  int writes = 0;
  Procedures().writeLangFile = [&] {
    ++writes;
    G().CHANGED = 0;
  };
  for (int answer : {rt::button::No, rt::button::Yes}) {
    rt::TestDriver local;
    local.start([] { RunZlta(); });
    auto w = local.window(kFrame);
    w.with([](rt::Window&) {
      G().LOADED = 1;
      G().CHANGED = 1;
    });
    w.close();
    ASSERT_TRUE(local.boxOpen());
    EXPECT_EQ(local.box().text, "Save Changes to Language File?");
    EXPECT_EQ(local.box().caption, rt::Opt("File Changed"));
    local.answer(answer);
    EXPECT_TRUE(local.finished());
    EXPECT_EQ(G().LOADED, 0);
  }
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(G().CHANGED, 0);
}

TEST_F(Frame, CloseKeepsTheFrameWhenSavingTheChangesFails) {
  int writes = 0;
  Procedures().writeLangFile = [&] { ++writes; };  // fails: the changes stay marked
  rt::TestDriver local;
  local.start([] { RunZlta(); });
  auto w = local.window(kFrame);
  w.with([](rt::Window&) {
    G().LOADED = 1;
    G().CHANGED = 1;
  });
  w.close();
  ASSERT_TRUE(local.boxOpen());
  local.answer(rt::button::Yes);
  EXPECT_FALSE(local.finished());
  EXPECT_EQ(G().LOADED, 1);
  EXPECT_EQ(G().CHANGED, 1);
  w.close();  // the user gives the changes up
  ASSERT_TRUE(local.boxOpen());
  local.answer(rt::button::No);
  EXPECT_TRUE(local.finished());
  EXPECT_EQ(writes, 1);
}

TEST_F(Frame, DictionaryCreateAndOpen) {
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  EXPECT_FALSE(w.enabled(F::EDITDICT));
  // Create: the file exists and is remembered.
  w.press(F::NEWDICT);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().title, "Dictionary Files");
  d.chooseFile(s.file("new.ldf"));
  EXPECT_FALSE(d.boxOpen());
  EXPECT_EQ(G().DICTASSIGNED, 1);
  EXPECT_TRUE(std::filesystem::exists(s.file("new.ldf")));
  EXPECT_EQ(ini("Setup", "Dict File"), s.file("new.ldf"));
  EXPECT_TRUE(w.enabled(F::EDITDICT));
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 3), "NEW.LDF");
  // Creating over an existing file asks first; No keeps it.
  w.press(F::NEWDICT);
  d.chooseFile(s.file("new.ldf"));
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().caption, rt::Opt("Dictionary File"));
  d.answer(rt::button::No);
  EXPECT_EQ(G().DICTASSIGNED, 1);
  // Open a file that is not a dictionary.
  s.write("plain.txt", "not a dictionary\n");
  w.press(F::ASSIGNDICT);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().title, "Select Dictionary File");
  EXPECT_EQ(d.box().file, s.file("new.ldf"));  // starts with the stored name
  d.chooseFile(s.file("plain.txt"));
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "You attempted to open a file that|is not a Dictionary file.");
  d.answer(rt::button::OK);
  // The refused file leaves the dictionary in use as it was.
  EXPECT_EQ(G().DICTASSIGNED, 1);
  EXPECT_EQ(G().DICTFILE, s.file("new.ldf"));
  EXPECT_TRUE(w.enabled(F::EDITDICT));
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 3), "NEW.LDF");
  // A new dictionary that cannot be made (its folder is gone): the same.
  w.press(F::NEWDICT);
  d.chooseFile(s.file("gone/other.ldf"));
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text.rfind("Error creating Dictionary file: ", 0), 0u) << d.box().text;
  d.answer(rt::button::OK);
  EXPECT_EQ(G().DICTASSIGNED, 1);
  EXPECT_EQ(G().DICTFILE, s.file("new.ldf"));
  EXPECT_EQ(w.get(0, rt::prop::StatusText, 3), "NEW.LDF");
  EXPECT_EQ(ini("Setup", "Dict File"), s.file("new.ldf"));
  // Open the real one again.
  w.press(F::SELECTDICTFILEBTN);
  d.chooseFile(s.file("new.ldf"));
  EXPECT_EQ(G().DICTASSIGNED, 1);
  w.close();
  EXPECT_TRUE(d.finished());
}

TEST_F(Frame, DictionaryFromTheSettingsOpensAtStart) {
  {
    rt::File dict(zl::dictFileDecl());
    std::string owner = rt::dictionaryPassword();
    dict.setName(rt::FileName(s.file("kept.ldf")));
    dict.setOwner(&owner);
    ASSERT_TRUE(dict.create());
  }
  struct Case {
    const char* file;
    long assigned;
    const char* zone;
  };
  for (const Case c : {Case{"missing.ldf", 0, "No Dictionary Assigned"}, Case{"kept.ldf", 1, "KEPT.LDF"}}) {
    SCOPED_TRACE(c.file);
    rt::putIni("Setup", "Dict File", s.file(c.file), kIniFile);
    rt::TestDriver local;
    local.start([] { RunZlta(); });
    auto w = local.window(kFrame);
    EXPECT_EQ(G().DICTASSIGNED, c.assigned);
    EXPECT_EQ(w.get(0, rt::prop::StatusText, 3), c.zone);
    EXPECT_EQ(w.enabled(F::EDITDICT), c.assigned == 1);
    w.close();
    EXPECT_TRUE(local.finished());
    EXPECT_EQ(G().DICTASSIGNED, 0);  // closed with the frame
  }
}

TEST_F(Frame, AbandoningAChangedLanguageFileAsksFirst) {
  int frees = 0;
  Procedures().freeLangFileQueue = [&] { ++frees; };
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  w.with([this](rt::Window&) {
    G().LOADED = 1;
    G().CHANGED = 1;
    G().STRFILE = s.file("fr.tps");
  });
  w.post(rt::ev::Timer);
  for (int answer : {rt::button::No, rt::button::Yes}) {
    w.press(F::ABANDONLANGFILE);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "Data has changed. Are you sure that you|wish to abandon changes?");
    EXPECT_EQ(d.box().caption, rt::Opt("Confirmation Required"));
    EXPECT_EQ(d.box().defaultButton, rt::button::No);
    d.answer(answer);
    EXPECT_EQ(G().LOADED, answer == rt::button::No ? 1 : 0);
  }
  EXPECT_EQ(frees, 1);
  EXPECT_EQ(G().STRFILE, "");
  EXPECT_EQ(G().CHANGED, 0);
  EXPECT_FALSE(w.enabled(F::ABANDONLANGFILE));
  w.close();
  EXPECT_TRUE(d.finished());
}

class FakeDesktop : public DesktopSettings {
 public:
  explicit FakeDesktop(long on) : on_(on) {}
  long dragFullWindows() override { return on_; }
  void setDragFullWindows(long on) override {
    sets.push_back(on);
    on_ = on;
  }
  std::vector<long> sets;

 private:
  long on_;
};

TEST_F(Frame, DragFullWindowsSwitchedOffOnlyWhenOn) {
  for (long on : {0L, 1L}) {
    auto desk = std::make_shared<FakeDesktop>(on);
    setDesktopSettings(desk);
    rt::TestDriver local;
    local.start([] { RunZlta(); });
    auto w = local.window(kFrame);
    EXPECT_EQ(desk->sets, on ? std::vector<long>{0} : std::vector<long>{});
    w.close();
    EXPECT_TRUE(local.finished());
    EXPECT_EQ(desk->sets, on ? (std::vector<long>{0, 1}) : std::vector<long>{});
  }
}

// The locale saved in zlta.INI is the frame's from the program's start:
// the status bar's date is the one the saved locale writes, on the first
// frame of the run, not only after a restart.
TEST_F(Frame, TheSavedLocaleShowsFromTheStart) {
  const struct {
    const char* saved;  // "Locale" in zlta.INI
    std::uint32_t lcid;
  } cases[] = {{"1036", 1036}, {"1031", 1031}, {"1033", 1033}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    G().LOCALE = 0;
    ASSERT_TRUE(rt::putIni("Setup", "Locale", c.saved, kIniFile));
    startProgram();
    auto& d = driver();
    auto w = d.window(kFrame);
    std::string expected, shown;
    w.with([&](rt::Window& frame) {
      zl::ZLPICCT pictures;
      std::uint32_t lcid = c.lcid;
      pictures.INIT(lcid, 0, 0);
      pictures.SETDISPLAYFLAGS(42);
      expected = pictures.GETLONGDATE(rt::today());
      shown = frame.prop(0, rt::prop::StatusText, 4);
    });
    EXPECT_EQ(shown, expected);
    w.close();
    EXPECT_TRUE(d.finished());
  }
}

TEST_F(Frame, SetupChangingTheLanguageRestartsTheFrame) {
  writeTyped(s.file("VQZL_.typ"), {{"Pick a language file.", "", "Noch nicht da.", "", "String"}});
  int setups = 0;
  Procedures().setup = [&] {
    ++setups;
    G().USERLANGUAGE = "fra";
    SaveSettings();
    G().RESTART = 1;
    rt::post(rt::ev::CloseWindow, 0, 1);
  };
  Procedures().selectLangFile = [] { rt::message("Pick a language file."); };
  startProgram();
  auto& d = driver();
  auto w = d.window(kFrame);
  w.press(F::FILEPREFERENCES);
  // The frame closed and was built again with the saved settings.
  auto again = d.window(kFrame);
  EXPECT_EQ(setups, 1);
  EXPECT_FALSE(d.finished());
  EXPECT_EQ(G().USERLANGUAGE, "fra");
  EXPECT_EQ(G().LOCALE, 1036u);
  EXPECT_EQ(ini("Setup", "Locale"), "1036");
  EXPECT_EQ(G().VQTALF, s.path().string() + "/fr_ZLTA.LTF");
  // The hooks work after the restart, once per box.
  again.press(F::OPENLANGFILE);
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Noch nicht da.");
  d.answer(rt::button::OK);
  // Closed otherwise, the frame ends the program.
  again.close();
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace zlta

namespace zlta {
namespace {

// What the program's terminator runs when a HALT ends it: the engine is
// released (its misses land in the typed file) and the hooks are put back.
TEST(FrameHalt, ShutDownAfterAHaltRunsOnce) {
  zltatest::Scratch s;
  s.write("ZLTA.EXE", "");
  {
    rt::TestDriver d;
    d.start([] { RunZlta(); });
    auto w = d.window("P1$APPFRAME");
    Procedures().about = [] { rt::halt(3); };
    w.press(FrameFEQ::HELPABOUT);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(d.halted(), std::optional<long>(3));
  }
  EXPECT_FALSE(rt::hooks() == rt::HookSet{});  // the frame's hooks are still in place
  ShutDown();
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});
  rt::File typed(zl::typedFileDecl());
  typed.setName(rt::FileName(s.file("VQZL_.typ")));
  ASSERT_TRUE(typed.open(0x40));
  typed.set();
  int rows = 0;
  while (typed.next()) ++rows;
  typed.close();
  EXPECT_GT(rows, 0);  // the frame's texts without a translation were exported
  ShutDown();          // a second call does nothing
  EXPECT_TRUE(rt::hooks() == rt::HookSet{});
}

}  // namespace
}  // namespace zlta
