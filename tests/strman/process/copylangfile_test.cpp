// PRO:CopyLangFile: the new file holds the project's texts, hot keys and
// types without translations; Cancel at each step; the error box and Retry;
// the project's own file refused as the target; the dialog's filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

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

}  // namespace
