// PRO:CopyLangFile: the new file holds the project's texts, hot keys and
// types without translations; Cancel at each step; the error box and Retry;
// the project's own file refused as the target; the dialog's filter; a
// project file the user may only read; a project file that is missing or
// that is a folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/copylangfile.h"
#include "strman/process/procdll.h"
#include "tests/strman/process/process_fixture.h"
#include "tests/support/driver.h"

namespace {

using Row = zlsmtest::LangRow;

class CopyLangFileTest : public zlsmtest::ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    zl::G_LTFEXT = "tlf";
    source = scratch.file("project.tlf");
    ASSERT_TRUE(zlsmtest::writeLangFile(source, {{"Open", "O", "Ouvrir", "O", "Text"},
                                                 {"Save", " ", "Enregistrer", " ", "Message"},
                                                 {"@n10.2", " ", "@n-10.2", " ", "Picture"}}));
  }

  static std::set<Row> read(const std::string& path) { return zlsmtest::langRows(path); }

  // Starts the copy; `drive` answers the dialogs.
  void run(const std::function<void(rt::TestDriver&)>& drive) {
    rt::TestDriver d;
    d.start([&] {
      zl::PROJECTS.clear();
      zl::PRO.RESOURCEFILENAME = source;
      zl::PRO_CopyLangFile();
      langFileAfter = rt::clip(zl::G_LANGFILE.view());
    });
    drive(d);
    ASSERT_TRUE(zltest::tickToEnd(d, 200));
  }

  std::string source, langFileAfter;
};

TEST_F(CopyLangFileTest, CopiesTextsWithoutTranslations) {
  const std::set<Row> before = read(source);
  const std::string target = scratch.file("copy.tlf");
  run([&](rt::TestDriver& d) {
    rt::DialogRequest q = d.box();
    EXPECT_EQ(q.caption.value_or(""), "Create New File");
    EXPECT_EQ(q.text, "This procedure will create a new Language Translation File (LTF).");
    d.answer(rt::button::OK);
    for (int i = 0; i < 100 && !d.boxOpen(); ++i) d.advanceClock(10);
    rt::DialogRequest r = d.box();
    EXPECT_EQ(r.kind, rt::DialogRequest::File);
    EXPECT_EQ(r.title, "Save File");
    EXPECT_EQ(r.extensions.value_or(""), "Language File|*.tlf|All|*.*");
    d.chooseFile(target);
  });
  EXPECT_EQ(read(target),
            (std::set<Row>{
                {"Open", "O", "", "", "Text"}, {"Save", "", "", "", "Message"}, {"@n10.2", "", "", "", "Picture"}}));
  EXPECT_EQ(read(source), before);  // the project's file is untouched
  EXPECT_EQ(langFileAfter, source);
  EXPECT_EQ(zl::G_LANGFILEISOPEN, 0);
}

TEST_F(CopyLangFileTest, CancelAtTheQuestionOrTheDialogWritesNothing) {
  run([](rt::TestDriver& d) { d.answer(rt::button::Cancel); });
  run([](rt::TestDriver& d) {
    d.answer(rt::button::OK);
    for (int i = 0; i < 100 && !d.boxOpen(); ++i) d.advanceClock(10);
    d.cancel();
  });
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(scratch.path()))
    if (e.path().extension() == ".tlf") ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(CopyLangFileTest, OwnFileIsRefusedAndUnwritableFolderOffersRetry) {
  const std::set<Row> before = read(source);
  const std::string target = scratch.file("second.tlf");
  run([&](rt::TestDriver& d) {
    d.answer(rt::button::OK);
    for (int i = 0; i < 100 && !d.boxOpen(); ++i) d.advanceClock(10);
    d.chooseFile(source);  // the project's own file: refused, asked again
    EXPECT_EQ(d.box().caption.value_or(""), "Save File");
    d.answer(rt::button::Retry);
    d.chooseFile(scratch.file("no/such/folder/x.tlf"));
    const rt::DialogRequest err = d.box();
    EXPECT_EQ(err.caption.value_or(""), "File Open Error");
    EXPECT_EQ(err.text.rfind("An error occured opening this file||", 0), 0u) << err.text;
    d.answer(rt::button::Retry);
    d.chooseFile(target);
  });
  EXPECT_EQ(read(source), before);  // translations kept
  EXPECT_EQ(read(target).size(), 3u);
}

// The copy only reads the project's file: one the user may read but not
// write is copied like any other (it was opened for writing, and refused
// with "Access Denied"), and stays as it was. The super-user may write any
// file, so then the copy runs as another user in a child process.
TEST_F(CopyLangFileTest, AFileTheUserMayOnlyReadIsCopied) {
  const std::set<Row> before = read(source);
  const std::string out = scratch.file("out");
  std::filesystem::create_directory(out);
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(out.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
  const std::string target = out + "/copy.tlf";
  const auto copy = [&] {
    run([&](rt::TestDriver& d) {
      d.answer(rt::button::OK);
      for (int i = 0; i < 100 && !d.boxOpen(); ++i) d.advanceClock(10);
      const rt::DialogRequest r = d.box();
      ASSERT_EQ(r.kind, rt::DialogRequest::File) << r.caption.value_or("") << ": " << r.text;
      d.chooseFile(target);
    });
  };
  if (::geteuid() == 0) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
      if (::access(source.c_str(), R_OK) != 0 || ::access(out.c_str(), W_OK) != 0) ::_exit(77);
      copy();
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the other user cannot reach the scratch folder";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    copy();
  }
  EXPECT_EQ(read(target),
            (std::set<Row>{
                {"Open", "O", "", "", "Text"}, {"Save", "", "", "", "Message"}, {"@n10.2", "", "", "", "Picture"}}));
  EXPECT_EQ(read(source), before);
}

// A project whose language file is missing, or has a folder or a FIFO in its
// place, is said as what it is, and the copy ends there: no file is made
// for it (the file manager would create an empty one and report no
// records), and no save dialog is offered.
TEST_F(CopyLangFileTest, AMissingFileOrAFolderIsSaidAndNothingIsMade) {
  const struct Case {
    const char* what;
    const char* caption;
    const char* says;
  } cases[] = {
      {"missing", "File Not Found", " is missing; nothing was made or changed.  Press OK to end this procedure."},
      {"folder", "File Access Error",
       " is a folder, not a file; nothing was made or changed.  Press OK to end this procedure."},
      {"fifo", "File Access Error",
       " is not a regular file (a FIFO); nothing was made or changed.  Press OK to end this procedure."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    source = scratch.file(std::string(c.what) + ".tlf");
    if (std::string(c.what) == "folder") std::filesystem::create_directory(source);
    if (std::string(c.what) == "fifo") {
      ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
    }
    std::vector<std::string> said;
    rt::TestDriver d;
    d.start([&] {
      zl::PROJECTS.clear();
      zl::PRO.RESOURCEFILENAME = source;
      zl::PRO_CopyLangFile();
    });
    d.answer(rt::button::OK);  // "Create New File"
    ASSERT_TRUE(zltest::runToEndAnswering(d, said, rt::button::OK, true));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], std::string(c.caption) + ": The language file " + source + c.says);
    const std::filesystem::file_status st = std::filesystem::symlink_status(source);
    EXPECT_EQ(st.type(), std::string(c.what) == "missing"  ? std::filesystem::file_type::not_found
                         : std::string(c.what) == "folder" ? std::filesystem::file_type::directory
                                                           : std::filesystem::file_type::fifo);
  }
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(scratch.path()))
    if (e.is_regular_file()) ++files;
  EXPECT_EQ(files, 1u);  // the project file of the fixture only
}

}  // namespace
