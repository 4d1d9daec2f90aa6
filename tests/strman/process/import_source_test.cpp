// PRO:ImportSource over real source files: the entries it writes to a
// language file and a string file, the trace files, the progress window and
// its Cancel, the source-file dialog, and bad input (long lines,
// unterminated quotes, an empty file, a missing file, a target that is not a
// language file) that must never crash or lose data; binary data is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "platform/classlib/process.h"
#include "platform/core/codepage.h"
#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/importsource.h"
#include "strman/process/procdll.h"
#include "tests/strman/process/process_fixture.h"
#include "tests/support/driver.h"

namespace {

using zlsmtest::Entry;

// A fixture by the name the import is given: its callers (the command line,
// the file dialog) hand it names in the ANSI code page, and the checkout may
// lie in a folder whose name has letters outside ASCII.
std::string fixture(const std::string& name) { return rt::fromUtf8(std::string(ZL_FIXTURES) + "/strman/" + name); }

class ImportSourceTest : public zlsmtest::ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    zl::G_LANGFILE = scratch.file("target.tlf");
    zl::G_STRINGS = scratch.file("target.str");
    zl::G_COD = "CODES.tps";
    zl::G_LABELS = "LABELS.tps";
    zl::G_ISBATCH = 1;
    zl::G_EXTRACTHOTKEYS = 0;
    zl::PROJECTS.clear();
  }

  // Runs the import to its end, answering every box with OK (recorded).
  void run(std::uint8_t mode, const std::string& source) {
    zl::G_SOU = source;
    rt::TestDriver d;
    d.start([&] {
      if (onThread) onThread();  // the caller's record buffers are this thread's
      zl::PRO_ImportSource(mode);
    });
    ASSERT_TRUE(zltest::runToEndAnswering(d, boxes));
  }

  std::set<Entry> langEntries() { return zlsmtest::langEntries(scratch.file("target.tlf")); }

  std::function<void()> onThread;
  std::vector<std::string> boxes;
};

TEST_F(ImportSourceTest, WindowSourceIntoALanguageFile) {
  run(1, fixture("window.clw"));
  const std::set<Entry> expected = {
      {"Customer", "", "WinTitle"},
      {"&Name:", "", "Text"},
      {"Customer name", "", "Message"},
      {"The name", "", "ToolTip"},
      {"&OK", "", "Text"},
      {"Save", "", "Message"},
      {"Close", "", "ToolTip"},
      {"Name", "", "LBoxFmt"},
      {"Amount", "", "LBoxFmt"},
      {"Total: <<all> ---", "", "String"},
      {"Hello world", "", "String"},
      {"Greeting", "", "String"},
      {"Last line", "", "String"},
  };
  EXPECT_EQ(langEntries(), expected);
  EXPECT_EQ(zl::LastImport().added, 13);  // the second &OK is a duplicate, dropped silently
  EXPECT_EQ(zl::LastImport().lines, 15);
  EXPECT_TRUE(boxes.empty());
  // The trace files: the file's name and every line read, blank and comment lines included.
  EXPECT_EQ(rt::getIni("VQSM", "File", "", ".\\ZLSM.LOG"), "window.clw");
  EXPECT_EQ(rt::getIni("VQSM", "Line", "", ".\\VQSM.LOG"), "15");
}

TEST_F(ImportSourceTest, HotKeysAndPicturesWhenAsked) {
  zl::G_EXTRACTHOTKEYS = 1;
  onThread = [] {
    zl::PROJECTS.clear();
    zl::PRO.FLAGS = 0x20;
  };
  run(1, fixture("window.clw"));
  const std::set<Entry> got = langEntries();
  EXPECT_TRUE(got.count({"Name:", "N", "Text"}));
  EXPECT_TRUE(got.count({"OK", "O", "Text"}));
  EXPECT_TRUE(got.count({"@n10.2", "", "Picture"}));
  EXPECT_TRUE(got.count({"@s30", "", "Picture"}) == 0);  // ENTRY(@s30) has no quoted literal
}

TEST_F(ImportSourceTest, ImportingTwiceAddsNothing) {
  run(1, fixture("window.clw"));
  run(1, fixture("window.clw"));
  EXPECT_EQ(zl::LastImport().added, 0);
  EXPECT_EQ(langEntries().size(), 13u);
}

TEST_F(ImportSourceTest, StringModeWritesTheStringFile) {
  run(2, fixture("window.clw"));
  rt::File f(zl::stringsDecl());
  f.setName(rt::FileName(scratch.file("target.str")));
  ASSERT_TRUE(f.open(rt::ReadOnly | rt::DenyNone));
  std::set<std::string> got;
  f.set();
  while (f.next()) got.insert(rt::clip(f.text("SOURCE")));
  f.close();
  EXPECT_EQ(got.size(), 13u);  // the second &OK is dropped
  EXPECT_TRUE(got.count("&OK"));
  EXPECT_TRUE(got.count("Total: <<all> ---"));
}

TEST_F(ImportSourceTest, ToolbarFileGivesToolTips) {
  run(1, fixture("ABTOOLBA.TRN"));
  EXPECT_EQ(langEntries(), (std::set<Entry>{{"Insert", "", "ToolTip"}, {"Insert a record", "", "ToolTip"}}));
}

TEST_F(ImportSourceTest, LabelsAdjustTheKeywordsForTheRun) {
  ASSERT_EQ(zl::RELATE_LABELS->Open(), 0);
  zl::LABELS.clear();
  zl::LAB.LABEL = "TIP";
  zl::LAB.FLAGS = 1;
  ASSERT_TRUE(zl::LABELS.add());
  zl::RELATE_LABELS->Close();
  run(1, fixture("window.clw"));
  const std::set<Entry> got = langEntries();
  EXPECT_EQ(got.count({"Close", "", "ToolTip"}), 0u);
  EXPECT_EQ(got.count({"Save", "", "Message"}), 1u);
}

// A file of binary data (a data file given by mistake, a program) is no
// source: its "texts" would be scraps of bytes. It is refused with a box
// that says what it is; nothing is read, nothing written (no target made).
TEST_F(ImportSourceTest, BinaryDataIsRefusedAndNothingWritten) {
  run(1, fixture("binary.bin"));
  EXPECT_FALSE(zl::LastImport().opened);
  EXPECT_TRUE(zl::LastImport().sourceUnread);
  EXPECT_NE(zl::LastImport().notText.find("it holds binary data"), std::string::npos);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("binary.bin: not a source file: it holds binary data, as a data file does"),
            std::string::npos)
      << boxes[0];
  EXPECT_FALSE(std::filesystem::exists(scratch.file("target.tlf")));
  // A language file as the source: the same.
  boxes.clear();
  run(1, fixture("window.clw"));
  ASSERT_TRUE(std::filesystem::exists(scratch.file("target.tlf")));
  zl::G_LANGFILE = scratch.file("other.tlf");
  run(1, scratch.file("target.tlf"));
  EXPECT_FALSE(zl::LastImport().notText.empty());
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(scratch.file("other.tlf")));
}

TEST_F(ImportSourceTest, BadInputNeverCrashesOrLosesText) {
  run(1, fixture("longline.clw"));
  EXPECT_EQ(zl::LastImport().lines, 2);
  const std::set<Entry> got = langEntries();
  EXPECT_TRUE(got.count({std::string(255, 'x'), "", "String"}));
  EXPECT_TRUE(got.count({"Far right tip", "", "ToolTip"}));  // past the 275 characters of a record
  EXPECT_TRUE(got.count({"After", "", "Text"}));

  run(1, fixture("unterminated.clw"));
  EXPECT_EQ(zl::LastImport().lines, 4);
  EXPECT_TRUE(langEntries().count({"Next", "", "Text"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ImportSourceTest, EmptyFileEndsQuietly) {
  run(1, fixture("empty.clw"));
  EXPECT_TRUE(zl::LastImport().opened);
  EXPECT_EQ(zl::LastImport().lines, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(langEntries().empty());
}

TEST_F(ImportSourceTest, MissingSourceIsReportedAndNotCreated) {
  const std::string missing = scratch.file("nowhere.clw");
  run(1, missing);
  EXPECT_FALSE(zl::LastImport().opened);
  EXPECT_EQ(zl::LastImport().error, 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(scratch.file("target.tlf")));
}

TEST_F(ImportSourceTest, TargetThatIsNotALanguageFileIsLeftAlone) {
  // A string file where a language file is expected: another record layout.
  run(2, fixture("ABTOOLBA.TRN"));
  EXPECT_FALSE(std::filesystem::exists(scratch.file("target.tlf")));  // mode 2 does not make one
  zl::G_LANGFILE = scratch.file("target.str");
  const auto before = scratch.read(scratch.file("target.str"));
  run(1, fixture("window.clw"));
  EXPECT_FALSE(zl::LastImport().opened);
  EXPECT_NE(zl::LastImport().error, 0);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(scratch.read(scratch.file("target.str")) == before);

  std::ofstream(scratch.file("text.tlf")) << "not a data file\n";
  zl::G_LANGFILE = scratch.file("text.tlf");
  run(1, fixture("window.clw"));
  EXPECT_FALSE(zl::LastImport().opened);
  EXPECT_TRUE(scratch.read(scratch.file("text.tlf")) == "not a data file\n");
}

TEST_F(ImportSourceTest, ProgressWindowCancelsBetweenLines) {
  // A source of many lines: the first batch, then Cancel.
  std::ofstream out(scratch.file("many.clw"));
  for (int i = 0; i < 60000; ++i) out << "  BUTTON('Text " << i << "')\n";
  out.close();
  zl::G_SOU = scratch.file("many.clw");
  rt::TestDriver d;
  d.start([&] { zl::PRO_ImportSource(1); });
  auto w = d.window("Processing Records");
  // The first batch ran as the window opened.
  EXPECT_EQ(w.get(cl::Progress::PctText, rt::prop::Text), "41% Completed");
  EXPECT_EQ(w.get(cl::Progress::UserString, rt::prop::Text), "");
  EXPECT_EQ(w.get(0, rt::prop::Ypos), "62");
  w.press("Cancel");
  ASSERT_TRUE(d.finished());
  EXPECT_TRUE(zl::LastImport().cancelled);
  const long lines = zl::LastImport().lines;
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, 60000);
  EXPECT_EQ(static_cast<long>(langEntries().size()), lines);  // what was read is kept
}

TEST_F(ImportSourceTest, SourceFileDialogAsksForTheFile) {
  zl::G_ISBATCH = 0;
  zl::G_SOU = scratch.file("start.clw");
  {
    rt::TestDriver d;
    d.start([&] { zl::PRO_ImportSource(1); });
    const rt::DialogRequest r = d.box();
    EXPECT_EQ(r.kind, rt::DialogRequest::File);
    EXPECT_EQ(r.title, "Open Source File");
    EXPECT_EQ(r.extensions.value_or(""), "TXA|*.txa|CLW|*.clw|TPW|*.tpw|TPL|*.tpl|All|*.*");
    // A missing file, a folder and a FIFO are each said as what they are
    // (the FIFO never opened, so nothing waits on it).
    std::filesystem::create_directory(scratch.file("folder.clw"));
    ASSERT_EQ(::mkfifo(scratch.file("fifo.clw").c_str(), 0600), 0);
    const std::pair<const char*, const char*> named[] = {
        {"missing.clw", "An error occured opening this file||2 File Not Found"},
        {"folder.clw", "An error occured opening this file||5 Access Denied: it is a folder"},
        {"fifo.clw", "An error occured opening this file||5 Access Denied: it is a FIFO (a named pipe)"},
    };
    for (const auto& [name, said] : named) {
      SCOPED_TRACE(name);
      d.chooseFile(scratch.file(name));
      const rt::DialogRequest err = d.box();
      EXPECT_EQ(err.caption.value_or(""), "File Open Error");
      EXPECT_EQ(err.text, said);
      d.answer(rt::button::Retry);
    }
    // A file of binary data is no source: said as what it is, and another
    // is asked for.
    d.chooseFile(fixture("binary.bin"));
    const rt::DialogRequest binary = d.box();
    EXPECT_EQ(binary.caption.value_or(""), "File Open Error");
    EXPECT_EQ(binary.text,
              "An error occured opening this file||binary.bin: not a source file: it holds binary data, "
              "as a data file does");
    EXPECT_FALSE(std::filesystem::exists(scratch.file("target.tlf")));
    d.answer(rt::button::Retry);
    d.chooseFile(fixture("ABTOOLBA.TRN"));
    ASSERT_TRUE(zltest::tickToEnd(d, 100));
  }
  EXPECT_EQ(zl::G_TXTISUSED, 1);
  EXPECT_EQ(langEntries().size(), 2u);

  // Cancel: nothing read, nothing written.
  std::filesystem::remove(scratch.file("target.tlf"));
  rt::TestDriver d;
  d.start([&] { zl::PRO_ImportSource(1); });
  d.cancel();
  ASSERT_TRUE(d.finished());
  EXPECT_FALSE(zl::LastImport().opened);
  EXPECT_FALSE(std::filesystem::exists(scratch.file("target.tlf")));
}

// Sources imported by one batch share its transaction: what a second
// program sees of the target is the batch's last commit, made at the end of
// a source once the transaction is a second old, and at the finish.
TEST_F(ImportSourceTest, ABatchCommitsAboutOnceASecondAndAtItsFinish) {
  for (const char* name : {"a", "b", "c"})
    std::ofstream(scratch.file(std::string(name) + ".clw")) << "  STRING('From " << name << "')\n";
  const std::string target = scratch.file("target.tlf");
  std::set<Entry> committedBeforeFinish;
  bool started = false, finished = false;
  long addedByC = -1;
  rt::TestDriver d;
  d.start([&] {
    if (zl::RELATE_LANGFILE->Open() != cl::Level::Benign) return;
    {
      zl::ImportBatch batch(zl::LANGFILE);
      started = batch.start();
      auto import = [&](const char* name) {
        zl::G_SOU = scratch.file(std::string(name) + ".clw");
        zl::PRO_ImportSource(1);
      };
      import("a");
      d.clock().advanceMs(zl::ImportBatch::kCommitEvery.count() + 100);  // the batch is a second old
      import("b");  // the transaction is due: a and b are committed
      import("c");
      addedByC = zl::LastImport().added;
      committedBeforeFinish = zlsmtest::langEntries(target);
      finished = batch.finish();
    }
    zl::RELATE_LANGFILE->Close();
  });
  ASSERT_TRUE(zltest::runToEndAnswering(d, boxes));
  EXPECT_TRUE(started);
  EXPECT_TRUE(finished);
  EXPECT_EQ(addedByC, 1);
  EXPECT_EQ(committedBeforeFinish, (std::set<Entry>{{"From a", "", "String"}, {"From b", "", "String"}}));
  EXPECT_EQ(langEntries(),
            (std::set<Entry>{{"From a", "", "String"}, {"From b", "", "String"}, {"From c", "", "String"}}));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
