// The string manager's frame: every menu command and toolbar button opens
// its window on a thread of its own while the frame stays usable; pickers
// the user cancels start nothing; Exit ends the program. Then the frame as
// zlsm runs it, with the host's globals and the data folder as the current
// folder: dialogs that leave that folder alone, setup saving from the frame
// and by its exported name, the actions of the projects browse, and the
// host's error manager handed to the libraries.
#include "strman/host/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/classlib/errorclass.h"
#include "platform/core/paths.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlsm_frame.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlsmb_dictsetup.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/setup.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/host/hostglobals.h"
#include "strman/host/jobs.h"
#include "strman/host/procedures.h"
#include "strman/process/filelist.h"
#include "strman/process/procdll.h"
#include "strman/process/zlsmp.h"
#include "tests/strman/host/frame_fixture.h"
#include "tests/strman/records.h"
#include "tests/support/driver.h"
#include "tests/support/scratch.h"

namespace {

namespace F = zlsmres::FRAME;

class FrameTest : public zlsmtest::FrameFixture {
 protected:
  void start() {
    driver->start([this] { zlsm::StringManagerFrame(host, "/data/zlsm"); });
  }
  rt::WindowHandle frame() { return driver->window("String Manager"); }
};

TEST_F(FrameTest, EveryCommandOpensItsWindowBesideTheFrame) {
  start();
  auto f = frame();
  EXPECT_EQ(f.get(0, rt::prop::StatusText, 2), "/data/zlsm");
  struct Case {
    int feq;
    const char* window;
  } cases[] = {
      {F::PROJECTS, "Browse Projects"},
      {F::PROJECTSBTN, "Browse Projects"},
      {F::LABELS, "Browse the Labels File"},
      {F::LANGUAGECODES, "Language Codes"},
      {F::SETUP, "Setup"},
      {F::ABOUT, "ZL String Manager"},
      {F::WIZARD, "Translation File Wizard"},
      {F::WIZARDBTN, "Translation File Wizard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    f.press(c.feq);
    ASSERT_TRUE(driver->hasWindow(c.window)) << ::testing::PrintToString(driver->windowTitles());
    auto w = driver->window(c.window);
    EXPECT_NE(w.thread(), f.thread());  // a thread of its own
    EXPECT_TRUE(f.isOpen());
    w.close();
    EXPECT_FALSE(driver->hasWindow(c.window));
  }
  // Two at once: the frame is not held by the first.
  f.press(F::PROJECTS);
  f.press(F::LABELS);
  EXPECT_TRUE(driver->hasWindow("Browse Projects"));
  EXPECT_TRUE(driver->hasWindow("Browse the Labels File"));
  driver->window("Browse Projects").close();
  driver->window("Browse the Labels File").close();

  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

TEST_F(FrameTest, TheLanguageFileBrowseOpensTheFilePicked) {
  {
    rt::File l(zl::langFileDecl());
    l.setName(rt::FileName(scratch.file("fr.tlf")));
    ASSERT_TRUE(l.create() && l.open());
    l.clear();
    l.setText("LOOKUP", "Open");
    l.setText("ENTRYTYPE", "String");
    ASSERT_TRUE(l.add());
    l.close();
  }
  start();
  auto f = frame();
  f.press(F::BROWSELANGFILE);
  auto pick = driver->window("Select a Type File");
  pick.press("&Cancel");  // nothing starts
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});

  f.press(F::LANGFILEBTN);
  pick = driver->window("Select a Type File");
  pick.press("...");
  driver->chooseFile(scratch.file("none.tlf"));
  pick.press("&OK");  // a file that is not there is refused
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  EXPECT_TRUE(driver->hasWindow("Select a Type File"));
  pick.press("...");
  driver->chooseFile(scratch.file("fr.tlf"));
  pick.press("&OK");
  ASSERT_TRUE(driver->hasWindow("Browse the Language Translation File"))
      << ::testing::PrintToString(driver->windowTitles());
  auto b = driver->window("Browse the Language Translation File");
  EXPECT_NE(b.thread(), f.thread());
  EXPECT_EQ(b.rows(zlsmbres::BROWSELTF::BROWSE_1), 1);
  b.close();
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

// zlsm run --language-file FILE BrowseLTF: the file given is the current
// project's language file, which the browse opens (as it opens a project's);
// with --project as well, the file given is used in place of the project's.
TEST_F(FrameTest, RunWithALanguageFileBrowsesThatFile) {
  {
    rt::File l(zl::langFileDecl());
    l.setName(rt::FileName(scratch.file("o.typ")));
    ASSERT_TRUE(l.create() && l.open());
    for (const char* text : {"Open", "Close"}) {
      l.clear();
      l.setText("LOOKUP", text);
      l.setText("ENTRYTYPE", "String");
      ASSERT_TRUE(l.add());
    }
    l.close();
  }
  const zlsm::ExportedProcedure* browse = zlsm::FindProcedure("BrowseLTF");
  ASSERT_NE(browse, nullptr);
  int status = -1;
  driver->start([&] {
    // (By a name of the project record's width: zlsm run hands a longer
    // one over by a short name of its own. The test runs in its folder.)
    status = zlsm::CallProcedureAsRun(*browse, {}, std::nullopt, std::string("o.typ"), std::nullopt);
  });
  ASSERT_FALSE(driver->boxOpen()) << driver->box().text;
  ASSERT_TRUE(driver->hasWindow("Browse the Language Translation File"))
      << ::testing::PrintToString(driver->windowTitles());
  auto b = driver->window("Browse the Language Translation File");
  EXPECT_EQ(b.rows(zlsmbres::BROWSELTF::BROWSE_1), 2);
  b.close();
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rt::clip(zl::G_LANGFILE.view()), "o.typ");
}

TEST_F(FrameTest, ImportAsksForTheTargetThenTheSource) {
  start();
  auto f = frame();
  f.press(F::IMPORTLANGFILE);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().title, "Import into Language File");
  EXPECT_NE(driver->box().flags & rt::filedlg::Save, 0);
  // The import adds to a target that exists: replacing it is not asked about.
  EXPECT_NE(driver->box().flags & rt::filedlg::NoError, 0);
  driver->cancel();  // no target: no import
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});

  f.press(F::IMPORTSTRINGS);
  driver->chooseFile(scratch.file("new.str"));
  EXPECT_EQ(rt::clip(zl::G_STRINGS.str()), scratch.file("new.str"));
  // The import's own source dialog follows on the import's thread.
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().title, "Open Source File");
  driver->cancel();
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

TEST_F(FrameTest, ProjectFilesPicksAProjectFirst) {
  {
    rt::File p(zl::projectsDecl());
    p.setName(rt::FileName(zl::G_PROJECTS.str()));
    ASSERT_TRUE(p.create() && p.open());
    p.clear();
    p.setNumber("PROID", 1);
    p.setText("PROJECT", "Sample");
    ASSERT_TRUE(p.add());
    p.close();
  }
  start();
  auto f = frame();
  f.press(F::FILELIST);
  auto projects = driver->window("Browse Projects");
  EXPECT_TRUE(projects.visible(projects.feq("&Select")));
  projects.press("&Select");
  ASSERT_TRUE(driver->hasWindow("File List")) << ::testing::PrintToString(driver->windowTitles());
  driver->window("File List").close();
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

// Translate Pictures: the language file picked, then the locale chosen in
// the picture settings; its picture entries get the locale's pictures.
TEST_F(FrameTest, TranslatePicturesWorksOnTheFilePicked) {
  {
    rt::File l(zl::langFileDecl());
    l.setName(rt::FileName(scratch.file("de.tlf")));
    ASSERT_TRUE(l.create() && l.open());
    for (const char* type : {"Picture", "String"}) {
      l.clear();
      l.setText("LOOKUP", "@d6");
      l.setText("ENTRYTYPE", type);
      ASSERT_TRUE(l.add());
    }
    l.close();
  }
  start();
  auto f = frame();
  f.press(F::TRANSLATEPICTURES);
  auto pick = driver->window("Select a Type File");
  pick.press("...");
  driver->chooseFile(scratch.file("de.tlf"));
  pick.press("&OK");
  auto settings = driver->window("Picture Settings");
  settings.type(zlsmures::OPENPICFILE::LOCALE, "1031");
  settings.type(zlsmures::OPENPICFILE::CURRENCYLOCALE, "1031");
  settings.press(zlsmures::OPENPICFILE::OK);
  for (int i = 0; i < 200 && driver->windowTitles().size() > 1; ++i) driver->advanceClock(10);
  EXPECT_EQ(driver->windowTitles(), std::vector<std::string>{"String Manager"});
  const auto rows = zlsmtest::records(zl::langFileDecl(), scratch.file("de.tlf"), {"ENTRYTYPE", "REPLACEMENT"});
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    if (r[0] == "Picture")
      EXPECT_FALSE(r[1].empty());
    else
      EXPECT_EQ(r[1], "");
  }
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

// The host hands its own error manager to zlsmb and zlsmp through their
// exported INIT: their procedures then report through it, under their names.
struct HostErrors : zl::VQTYPPICERRORCLASS {
  std::vector<std::string> seen;  // the procedure in force at each error
  int Throw(int id) override {
    seen.push_back(GetProcedureName());
    return zl::VQTYPPICERRORCLASS::Throw(id);
  }
};

TEST_F(FrameTest, TheHostsErrorManagerGivenToTheLibrariesReportsTheirErrors) {
  HostErrors hostErrors;
  hostErrors.Init();
  ZLSMB_INIT(&hostErrors, nullptr);
  ZLSMP_INIT(&hostErrors, nullptr);
  struct Restore {
    ~Restore() {
      ZLSMB_INIT(&zl::zlsmbModule().ProcedureErrorManager, nullptr);
      ZLSMP_INIT(&zl::zlsmpModule().ProcedureErrorManager, nullptr);
    }
  } restore;
  // zlsmb: the setup form refuses a delete.
  driver->start([] {
    cl::globalRequest() = cl::DeleteRecord;
    zl::CtlF();
  });
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(hostErrors.seen, std::vector<std::string>{"CtlF"});
  // zlsmp: a build over an empty file list has no records to process.
  driver = std::make_unique<rt::TestDriver>();
  driver->start([] {
    zl::PROJECTS.clear();
    zl::PRO.PROID = 1;
    zl::PRO.PROJECT = "Empty";
    zl::PRO_FileListP();
  });
  driver->window("Changing a Projects Record").press(zlsmures::PROF::OK);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(hostErrors.seen, (std::vector<std::string>{"CtlF", "PRO:FileListP"}));
}

// The frame as zlsm runs it: the data folder is the current folder and the
// host has filled the globals (its data files named there, the texts of the
// forms, the language files' extension, the program's folder).
class FrameAsHostTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    std::filesystem::create_directories(scratch.file("data"));
    std::filesystem::create_directories(scratch.file("lang"));
    oldPath_ = rt::currentPath();
    ASSERT_TRUE(rt::setPath(rt::OsPath(scratch.file("data"))));
    zlsm::FillHostGlobals();
  }
  void TearDown() override {
    FrameTest::TearDown();
    rt::setPath(rt::FileName(oldPath_));
  }
  // A project whose language file, in a folder of its own, holds one entry.
  void storeProject() {
    rt::File l(zl::langFileDecl());
    l.setName(rt::FileName(scratch.file("lang/demo.ltf")));
    ASSERT_TRUE(l.create() && l.open());
    l.clear();
    l.setText("LOOKUP", "Open");
    l.setText("ENTRYTYPE", "String");
    ASSERT_TRUE(l.add());
    l.close();
    rt::File p(zl::projectsDecl());
    p.setName(rt::FileName(scratch.file("data/PROJECTS.tps")));
    ASSERT_TRUE(p.create() && p.open());
    p.clear();
    p.setNumber("PROID", 1);
    p.setText("PROJECT", "Demo");
    p.setText("RESOURCEFILENAME", scratch.file("lang/demo.ltf"));
    ASSERT_TRUE(p.add());
    p.close();
  }
  std::vector<std::string> settings() {
    std::vector<std::string> out;
    rt::File c(zl::ctlDecl());
    c.setName(rt::FileName(scratch.file("data/CTL")));
    if (!std::filesystem::exists(scratch.file("data/CTL")) || !c.open(rt::ReadOnly | rt::DenyNone)) return out;
    c.set();
    while (c.next()) out.push_back(rt::clip(c.text("PATHTOFILES")));
    c.close();
    return out;
  }
  std::string oldPath_;
};

// A save dialog cancelled (or answered) leaves the data folder where it was:
// the next windows find the data files there and create none elsewhere.
TEST_F(FrameAsHostTest, ACopysSaveDialogLeavesTheDataFolderAlone) {
  namespace P = zlsmbres::PROB;
  storeProject();
  start();
  auto f = frame();
  f.press(F::PROJECTS);
  auto projects = driver->window("Browse Projects");
  ASSERT_EQ(projects.rows(P::LIST), 1);
  projects.press(P::NEWLANGUAGEBUTTON);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().caption.value_or(""), "Create New File");
  driver->answer(rt::button::OK);
  for (int i = 0; i < 100 && !driver->boxOpen(); ++i) driver->advanceClock(10);
  ASSERT_TRUE(driver->boxOpen());
  const rt::DialogRequest save = driver->box();
  EXPECT_EQ(save.title, "Save File");
  // Offered in the language file's folder, with the language files' extension.
  EXPECT_EQ(save.file, scratch.file("lang") + "/*.ltf");
  EXPECT_EQ(save.extensions.value_or(""), "Language File|*.ltf|All|*.*");
  driver->cancel();
  for (int i = 0; i < 100 && projects.rows(P::LIST) == 0; ++i) driver->advanceClock(10);
  EXPECT_EQ(rt::currentPath(), scratch.file("data"));
  projects.close();

  f.press(F::PROJECTS);
  EXPECT_EQ(driver->window("Browse Projects").rows(P::LIST), 1);
  driver->window("Browse Projects").close();
  // The other data files are opened in the data folder as well.
  f.press(F::LABELS);
  driver->window("Browse the Labels File").close();
  f.press(F::LANGUAGECODES);
  driver->window("Language Codes").close();
  for (const char* name : {"PROJECTS.tps", "LABELS.tps", "CODES.tps", "CTL"})
    EXPECT_FALSE(std::filesystem::exists(scratch.file(std::string("lang/") + name))) << name;
  EXPECT_TRUE(std::filesystem::exists(scratch.file("data/LABELS.tps")));
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

// Setup from the frame: the first time it adds the settings record, later
// it changes it. The forms show the host's texts for adding and changing.
TEST_F(FrameAsHostTest, SetupSavesTheSettingsRecord) {
  namespace C = zlsmbres::CTLF;
  start();
  auto f = frame();
  f.press(F::SETUP);
  auto setup = driver->window("Setup");
  EXPECT_EQ(rt::clip(setup.text(C::ACTIONMESSAGE)), "Record Will Be Added");
  setup.type(C::CTL_PATHTOFILES, "/srv/zl/data/");
  setup.press(C::OK);
  EXPECT_FALSE(driver->hasWindow("Setup"));
  EXPECT_EQ(settings(), std::vector<std::string>{"/srv/zl/data/"});

  f.press(F::SETUPBTN);
  setup = driver->window("Setup");
  EXPECT_EQ(rt::clip(setup.text(C::ACTIONMESSAGE)), "Record Will Be Changed");
  EXPECT_EQ(rt::clip(setup.text(C::CTL_PATHTOFILES)), "/srv/zl/data/");
  setup.type(C::CTL_PATHTOFILES, "/srv/other/");
  setup.press(C::OK);
  EXPECT_EQ(settings(), std::vector<std::string>{"/srv/other/"});
  // An older version kept ZLSM.ini in the program's folder: it is read from there while the user has none.
  EXPECT_EQ(rt::clip(zl::G_PROGRAMPATH.str()), rt::osNameToAnsi(rt::programDir().string()) + "/");

  // The labels' form is titled with the same texts.
  f.press(F::LABELS);
  driver->window("Browse the Labels File").press(zlsmbres::BROWSELABELS::INSERT_2);
  auto form = driver->window(zlsmbres::kUpdateLabels);
  EXPECT_EQ(form.title(), "Record Will Be Added");
  form.press(zlsmbres::UPDATELABELS::CANCEL);
  driver->window("Browse the Labels File").close();
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

// `zlsm run CtlF` calls the exported procedure by its name, as here.
TEST_F(FrameAsHostTest, SetupByItsExportedNameSavesToo) {
  namespace C = zlsmbres::CTLF;
  for (const char* folder : {"/first/", "/second/"}) {
    SCOPED_TRACE(folder);
    std::string error;
    driver->start([&] { EXPECT_TRUE(zlsm::CallProcedure(*zlsm::FindProcedure("CtlF"), {}, error)) << error; });
    auto setup = driver->window("Setup");
    setup.type(C::CTL_PATHTOFILES, folder);
    setup.press(C::OK);
    ASSERT_TRUE(driver->finished());
    EXPECT_EQ(settings(), std::vector<std::string>{folder});
    driver = std::make_unique<rt::TestDriver>();
  }
}

// From the projects browse: the project's picture option set in its form,
// Merge building the language file (and saying what it added), Create
// Language File cancelled at its form, Copy writing a new file, and the
// default picture settings.
TEST_F(FrameAsHostTest, ProjectActionsFromTheBrowse) {
  namespace P = zlsmbres::PROB;
  namespace U = zlsmbres::UPDATEPROJECT;
  storeProject();
  const std::string source = scratch.file("lang/win.clw");
  std::ofstream(source) << "  BUTTON('&OK')\n  COMBO('@s20'),USE(x)\n";
  {
    rt::File l(zl::fileListDecl());
    l.setName(rt::FileName(scratch.file("data/FILELIST.tps")));
    ASSERT_TRUE(l.create() && l.open());
    l.clear();
    l.setNumber("PROID", 1);
    l.setText("FILENAME", source);
    l.setNumber("SOURCEFILE", 1);
    ASSERT_TRUE(l.add());
    l.close();
  }
  auto entries = [this](const std::string& file) {
    return zlsmtest::records(zl::langFileDecl(), file, {"LOOKUP", "ENTRYTYPE", "REPLACEMENT"});
  };
  using Rows = std::vector<std::vector<std::string>>;
  start();
  auto f = frame();
  f.press(F::PROJECTS);
  auto projects = driver->window("Browse Projects");
  projects.press(P::CHANGE);
  auto form = driver->window(zlsmbres::kUpdateProject);
  EXPECT_EQ(form.text(U::PICTURES), "0");
  form.check(U::PICTURES, true);
  form.press(U::OK);
  EXPECT_EQ(zlsmtest::records(zl::projectsDecl(), scratch.file("data/PROJECTS.tps"), {"FLAGS"}),
            Rows{{std::to_string(0x20)}});

  // Create Language File, its form cancelled: nothing is built.
  projects.press(P::QRNP);
  driver->window("Changing a Projects Record").press(zlsmures::PROF::CANCEL);
  EXPECT_FALSE(driver->boxOpen());
  EXPECT_EQ(entries(scratch.file("lang/demo.ltf")).size(), 1u);

  projects.press(P::MERGEFILES);
  auto build = driver->window("Changing a Projects Record");
  EXPECT_EQ(build.text(zlsmures::PROF::PICTURES), "1");
  build.press(zlsmures::PROF::OK);
  for (int i = 0; i < 200 && !driver->boxOpen(); ++i) driver->advanceClock(10);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().text,
            "The language file is built.|Files imported: 1|Entries added: 2|" + scratch.file("lang/demo.ltf"));
  EXPECT_EQ(driver->box().caption.value_or(""), "Demo");
  driver->answer(rt::button::OK);
  const Rows built = {{"&OK", "Text", ""}, {"@s20", "Picture", ""}, {"Open", "String", ""}};
  auto sorted = [](Rows r) {
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(sorted(entries(scratch.file("lang/demo.ltf"))), built);

  // Copy: every entry into the file named, without translations.
  projects.press(P::NEWLANGUAGEBUTTON);
  driver->answer(rt::button::OK);
  for (int i = 0; i < 100 && !driver->boxOpen(); ++i) driver->advanceClock(10);
  driver->chooseFile(scratch.file("lang/fr.ltf"));
  for (int i = 0; i < 100 && driver->windowTitles().size() > 2; ++i) driver->advanceClock(10);
  EXPECT_EQ(sorted(entries(scratch.file("lang/fr.ltf"))), built);

  // The default picture settings: the helper's dialog, cancelled.
  projects.press(P::PICDEFAULTBTN);
  driver->window("Picture Settings").press(zlsmures::OPENPICFILE::CANCEL);
  EXPECT_EQ(driver->windowTitles(), (std::vector<std::string>{"String Manager", "Browse Projects"}));
  projects.close();
  EXPECT_EQ(rt::currentPath(), scratch.file("data"));
  f.press(F::EXIT);
  EXPECT_TRUE(driver->finished());
}

}  // namespace
