// PRO:FileListP and PRO:SouP: the project build over a file list (tagged files, clearing the language file, the build
// log, the project form cancelled, an empty file list) and the TLF import itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/classlib/process.h"
#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlsmu_windows.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/filelist.h"
#include "strman/process/procdll.h"
#include "strman/util/forms.h"
#include "tests/strman/process/process_fixture.h"
#include "tests/support/driver.h"

namespace {

using zlsmtest::Entry;

class FileListTest : public zlsmtest::ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    zl::G_LANGFILE = "";
    zl::G_PROJECTS = scratch.file("PROJECTS.tps");
    zl::G_FILELIST = scratch.file("FILELIST.tps");
    zl::G_COD = scratch.file("CODES.tps");
    zl::G_LABELS = scratch.file("LABELS.tps");
    zl::G_ISBATCH = 0;
    zl::G_EXTRACTHOTKEYS = 0;
    std::ofstream(scratch.file("texts.tlf")) << "Text=&Open\ntext=Save;comment\nMenuItems=x\nPicture=@n10.2\n"
                                                "String=\nString=\nStrings=x\nno equals\nText= Hello\n";
    std::ofstream(scratch.file("more.tlf")) << "String=Second file\n";
    std::ofstream(scratch.file("win.clw")) << "  BUTTON('&OK'),MSG('Save it')\n";
  }

  void addFile(int proId, const std::string& name, int tag, int source) {
    ASSERT_EQ(zl::RELATE_FILELIST->Open(), 0);
    zl::FILELIST.clear();
    zl::FIL.PROID = proId;
    zl::FIL.FILENAME = name;
    zl::FIL.TAG = tag;
    zl::FIL.SOURCEFILE = source;
    ASSERT_TRUE(zl::FILELIST.add());
    zl::RELATE_FILELIST->Close();
  }

  // Runs the build for project 1, confirming (or cancelling) the project form.
  void build(int tagged, int clear, bool confirm = true) {
    rt::TestDriver d;
    d.start([&] {
      zl::PROJECTS.clear();
      zl::PRO.PROID = 1;
      zl::PRO.PROJECT = "Demo";
      zl::PRO.RESOURCEFILENAME = scratch.file("demo.tlf");
      zl::PRO.TAGGEDFILES = tagged;
      zl::PRO.CLEARFILE = clear;
      zl::PRO_FileListP();
      response = cl::globalResponse();
    });
    auto form = d.window("Changing a Projects Record");
    EXPECT_EQ(form.text(zlsmures::PROF::PROJECT), "Demo");
    form.press(confirm ? zlsmures::PROF::OK : zlsmures::PROF::CANCEL);
    ASSERT_TRUE(zltest::runToEndAnswering(d, boxes));
  }

  std::set<Entry> langEntries() { return zlsmtest::langEntries(scratch.file("demo.tlf")); }
  std::string logLine(const std::string& name) { return rt::getIni("Files Processed", name, "", ".\\VQSMLog.txt"); }

  std::vector<std::string> boxes;
  int response = 0;
};

TEST_F(FileListTest, BuildsTheLanguageFileFromEveryListedFile) {
  addFile(1, scratch.file("texts.tlf"), 0, 0);
  addFile(1, scratch.file("win.clw"), 0, 1);
  addFile(1, "", 0, 0);                        // no name: skipped, not logged
  addFile(2, scratch.file("more.tlf"), 0, 0);  // another project's file
  build(0, 0);
  const std::set<Entry> expected = {
      {"Open", "O", "Text"}, {"Save", "", "text"},   {"x", "", "MenuItem"}, {"@n10.2", "", "Picture"},
      {"", "", "String"},    {" Hello", "", "Text"}, {"&OK", "", "Text"},   {"Save it", "", "Message"},
  };
  EXPECT_EQ(langEntries(), expected);
  // The one word at the end: the build is done, with what it did.
  EXPECT_EQ(boxes, std::vector<std::string>{"The language file is built.|Files imported: 2|Entries added: 8|" +
                                            scratch.file("demo.tlf")});
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(zl::G_ISBATCH, 0);
  EXPECT_EQ(rt::clip(zl::G_LANGFILE.view()), scratch.file("demo.tlf"));
  // The date (@d12: yyyymmdd) and the time (@t6).
  const std::string stamp = logLine("texts.tlf");
  ASSERT_GE(stamp.size(), 10u);
  EXPECT_EQ(stamp.find_first_not_of("0123456789"), 8u) << stamp;
  EXPECT_EQ(stamp[8], ' ');
  EXPECT_NE(logLine("win.clw"), "");
  EXPECT_EQ(logLine("more.tlf"), "");
  // The source file was only read.
  EXPECT_EQ(zltest::ScratchFolder::read(scratch.file("texts.tlf")).substr(0, 10), "Text=&Open");
}

TEST_F(FileListTest, TaggedOnlyAndClearingTheFile) {
  addFile(1, scratch.file("texts.tlf"), 0, 0);
  addFile(1, scratch.file("more.tlf"), 1, 0);
  build(1, 0);
  EXPECT_EQ(langEntries(), (std::set<Entry>{{"Second file", "", "String"}}));
  EXPECT_NE(logLine("texts.tlf"), "");  // logged although untagged
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Files imported: 1|"), std::string::npos) << boxes[0];

  // Without clearing the imports add to what is there; with it they replace it.
  std::ofstream(scratch.file("more.tlf")) << "String=Changed\n";
  build(1, 0);
  EXPECT_EQ(langEntries().size(), 2u);
  build(1, 1);
  EXPECT_EQ(langEntries(), (std::set<Entry>{{"Changed", "", "String"}}));
}

TEST_F(FileListTest, SameFileTwiceAddsNothingNew) {
  addFile(1, scratch.file("more.tlf"), 0, 0);
  addFile(1, scratch.file("more.tlf"), 0, 0);
  build(0, 0);
  EXPECT_EQ(langEntries(), (std::set<Entry>{{"Second file", "", "String"}}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Files imported: 2|Entries added: 1|"), std::string::npos) << boxes[0];
  // Again: the entries are there already, and nothing is added.
  boxes.clear();
  build(0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Files imported: 2|Entries added: 0|"), std::string::npos) << boxes[0];
}

TEST_F(FileListTest, CancelledProjectFormTouchesNothing) {
  addFile(1, scratch.file("texts.tlf"), 0, 0);
  build(0, 1, false);
  EXPECT_TRUE(boxes.empty());  // nothing was built, nothing is told
  EXPECT_FALSE(std::filesystem::exists(scratch.file("demo.tlf")));
  EXPECT_FALSE(std::filesystem::exists(scratch.file("VQSMLog.txt")));
  EXPECT_NE(response, cl::RequestCompleted);
}

// A file of the list that is missing (a TLF file or a source) is said in
// a box that ends the procedure: nothing is imported, nothing is told as
// built, the language file stays as it was, and the missing file is not
// created. Files before it in the list are not imported either. A folder
// or a FIFO in the list is said as what it is, not as missing.
TEST_F(FileListTest, AMissingFileEndsTheBuildBeforeAnythingIsChanged) {
  const struct {
    const char* missing;
    int source;
    const char* kind;  // what stands there: nothing, "folder" or "fifo"
    const char* said;
  } cases[] = {{"gone.tlf", 0, "", "File Not Found"},
               {"nothere.clw", 1, "", "File Not Found"},
               {"dir.clw", 1, "folder", "Access Denied: it is a folder"},
               {"pipe.clw", 1, "fifo", "Access Denied: it is a FIFO (a named pipe)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    ASSERT_TRUE(zlsmtest::writeLangFile(scratch.file("demo.tlf"), {{"Old", "", "", "", "String"}}));
    std::filesystem::remove(scratch.file("FILELIST.tps"));
    if (std::string(c.kind) == "folder") std::filesystem::create_directory(scratch.file(c.missing));
    if (std::string(c.kind) == "fifo") {
      ASSERT_EQ(::mkfifo(scratch.file(c.missing).c_str(), 0600), 0);
    }
    addFile(1, scratch.file("more.tlf"), 0, 0);  // before it in the list's order
    addFile(1, scratch.file(c.missing), 0, c.source);
    boxes.clear();
    build(0, 0);
    EXPECT_EQ(std::filesystem::exists(scratch.file(c.missing)), *c.kind != '\0');
    ASSERT_EQ(boxes.size(), 1u) << boxes.back();  // the missing file, and no word of a build
    EXPECT_NE(boxes[0].find(c.said), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(c.missing), std::string::npos) << boxes[0];
    EXPECT_EQ(langEntries(), (std::set<Entry>{{"Old", "", "String"}}));
    EXPECT_EQ(logLine("more.tlf"), "");
    EXPECT_EQ(zl::G_ISBATCH, 0);
  }
}

// The build's log VQSMLog.txt is a FIFO or a folder: the build ends before
// anything is changed (a FIFO never holds it), with one box that names the
// log and what stands there.
TEST_F(FileListTest, ALogOfTheWrongKindEndsTheBuildBeforeAnythingIsChanged) {
  const std::filesystem::path log = rt::profilePath(".\\VQSMLog.txt");
  addFile(1, scratch.file("more.tlf"), 0, 0);
  for (const char* kind : {"a FIFO (a named pipe)", "a folder"}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(zlsmtest::writeLangFile(scratch.file("demo.tlf"), {{"Old", "", "", "", "String"}}));
    if (std::string(kind) == "a folder")
      std::filesystem::create_directory(log);
    else
      ASSERT_EQ(::mkfifo(log.c_str(), 0666), 0);
    boxes.clear();
    build(0, 0);
    ASSERT_EQ(boxes.size(), 1u) << boxes.back();
    EXPECT_NE(boxes[0].find(std::string("Access Denied: it is ") + kind), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("VQSMLog.txt"), std::string::npos) << boxes[0];
    EXPECT_EQ(langEntries(), (std::set<Entry>{{"Old", "", "String"}}));
    EXPECT_EQ(zl::G_ISBATCH, 0);
    std::filesystem::remove(log);
  }
}

// "Clear language file first" on a language file another window has open
// (the language-file browse): it cannot be made anew, and the box that says
// so ends the build. The file is not built into as it stands.
TEST_F(FileListTest, ALanguageFileThatCannotBeClearedEndsTheBuild) {
  ASSERT_TRUE(zlsmtest::writeLangFile(scratch.file("demo.tlf"), {{"Old", "", "", "", "String"}}));
  addFile(1, scratch.file("more.tlf"), 0, 0);
  rt::File browsed(zl::langFileDecl());
  browsed.setName(rt::FileName(scratch.file("demo.tlf")));
  ASSERT_TRUE(browsed.open(rt::ReadOnly | rt::DenyNone));
  build(0, 1);
  browsed.close();
  ASSERT_EQ(boxes.size(), 1u) << boxes.back();
  EXPECT_NE(boxes[0].find("Access Denied"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("create"), std::string::npos) << boxes[0];
  EXPECT_EQ(langEntries(), (std::set<Entry>{{"Old", "", "String"}}));
  EXPECT_EQ(logLine("more.tlf"), "");
  EXPECT_EQ(zl::G_ISBATCH, 0);
}

// A file that goes missing while the build runs, after other files were
// imported: its box ends the build and the language file is put back as it
// was before the build, nothing told as built.
TEST_F(FileListTest, AnImportThatFailsLaterPutsTheLanguageFileBack) {
  ASSERT_TRUE(zlsmtest::writeLangFile(scratch.file("demo.tlf"), {{"Old", "", "", "", "String"}}));
  for (int i = 0; i < 3; ++i) {
    const std::string name = scratch.file("f" + std::to_string(i) + ".tlf");
    std::ofstream(name) << "String=Text " << i << "\n";
    addFile(1, name, 0, 0);
  }
  rt::TestDriver d;
  d.start([&] {
    zl::PROJECTS.clear();
    zl::PRO.PROID = 1;
    zl::PRO.PROJECT = "Demo";
    zl::PRO.RESOURCEFILENAME = scratch.file("demo.tlf");
    zl::PRO_FileListP();
  });
  d.window("Changing a Projects Record").press(zlsmures::PROF::OK);
  // The first file's import has ended when the build's own window is the only one.
  for (int i = 0; i < 100 && d.windowTitles().size() != 1; ++i) d.advanceClock(10);
  ASSERT_EQ(d.windowTitles().size(), 1u);
  // (Its entries wait in the build's batch, committed about once a second,
  // and go with the rest when the build fails.)
  std::filesystem::remove(scratch.file("f1.tlf"));
  std::filesystem::remove(scratch.file("f2.tlf"));
  ASSERT_TRUE(zltest::runToEndAnswering(d, boxes));
  ASSERT_EQ(boxes.size(), 1u) << boxes.back();
  EXPECT_NE(boxes[0].find("File Not Found"), std::string::npos) << boxes[0];
  EXPECT_EQ(langEntries(), (std::set<Entry>{{"Old", "", "String"}}));
  EXPECT_EQ(zl::G_ISBATCH, 0);
}

TEST_F(FileListTest, EmptyFileListGivesNoRecords) {
  build(0, 0);
  ASSERT_EQ(boxes.size(), 1u);  // the class library's "no records" error
  EXPECT_EQ(zl::G_ISBATCH, 0);
}

}  // namespace

namespace {

TEST_F(FileListTest, CancelKeepsWhatWasImported) {
  for (int i = 0; i < 5; ++i) {
    const std::string name = scratch.file("f" + std::to_string(i) + ".tlf");
    std::ofstream(name) << "String=Text " << i << "\n";
    addFile(1, name, 0, 0);
  }
  rt::TestDriver d;
  d.start([&] {
    zl::PROJECTS.clear();
    zl::PRO.PROID = 1;
    zl::PRO.PROJECT = "Demo";
    zl::PRO.RESOURCEFILENAME = scratch.file("demo.tlf");
    zl::PRO_FileListP();
  });
  d.window("Changing a Projects Record").press(zlsmures::PROF::OK);
  // The build's own window (its user string is the project's name) is the
  // only one left once the first file's import has ended.
  for (int i = 0; i < 100 && d.windowTitles().size() != 1; ++i) d.advanceClock(10);
  auto w = d.window("Processing Records");
  ASSERT_EQ(w.get(cl::Progress::UserString, rt::prop::Text), "Demo");
  w.press("Cancel");
  for (int i = 0; i < 100 && !d.boxOpen(); ++i) d.advanceClock(10);
  ASSERT_TRUE(d.boxOpen());
  const std::string said = d.box().text;
  d.answer(rt::button::OK);
  ASSERT_TRUE(zltest::tickToEnd(d, 100));
  const std::size_t kept = langEntries().size();
  EXPECT_GE(kept, 1u);
  EXPECT_LT(kept, 5u);
  EXPECT_EQ(said.rfind("The build was cancelled", 0), 0u) << said;
  EXPECT_NE(said.find("Entries added: " + std::to_string(kept) + "|"), std::string::npos) << said;
  EXPECT_EQ(zl::G_ISBATCH, 0);
}

}  // namespace
