// The helper library's project form UT_PROF driven as a user would, from
// the test's own thread: adding stores a new project, changing rewrites the
// stored one, deleting removes it, and cancelling leaves the file and the
// caller's record buffer as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/levels.h"
#include "resources/zlsmu_windows.h"
#include "strman/data/files.h"
#include "strman/util/forms.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

namespace F = zlsmures::PROF;
using Rows = std::vector<std::vector<std::string>>;

class UtProfTest : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    rt::File f(zl::projectsDecl());
    ASSERT_TRUE(openFile(f, zl::G_PROJECTS.str()));
    f.clear();
    f.setNumber("PROID", 1);
    f.setText("PROJECT", "Demo");
    f.setText("RESOURCEFILENAME", "demo.tlf");
    ASSERT_TRUE(f.add());
    f.close();
  }

  // Starts the form on a runtime thread with `request`; for a change or a
  // delete the buffer holds the stored project first, as the browse leaves it.
  void start(int request) {
    driver->start([this, request] {
      zl::RELATE_PROJECTS->Open();
      zl::PROJECTS.clear();
      if (request != cl::InsertRecord) {
        zl::PRO.PROID = 1;
        fetchStored();
      }
      cl::globalRequest() = request;
      cl::globalResponse() = 0;
      zl::UT_PROF();
      response = cl::globalResponse();
      project = zl::PRO.PROJECT.clip();
      langFile = zl::PRO.RESOURCEFILENAME.clip();
      zl::RELATE_PROJECTS->Close();
    });
  }
  static void fetchStored() { zl::ACCESS_PROJECTS->TryFetch(zl::PRO.KPROID); }

  Rows stored() {
    return zlsmtest::records(zl::projectsDecl(), zl::G_PROJECTS.str(),
                             {"PROID", "PROJECT", "RESOURCEFILENAME", "TAGGEDFILES", "CLEARFILE"});
  }

  int response = -1;
  std::string project, langFile;
};

TEST_F(UtProfTest, AddingStoresTheTypedProject) {
  start(cl::InsertRecord);
  auto f = driver->window("Adding a Projects Record");
  f.type(F::PROJECT, "Second");
  f.type(F::LANGFILE, "second.tlf");
  f.check(F::TAGGED, true);
  f.press(F::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(project, "Second");  // the caller's buffer holds the new project
  EXPECT_EQ(stored(), (Rows{{"1", "Demo", "demo.tlf", "0", "0"}, {"2", "Second", "second.tlf", "1", "0"}}));
}

TEST_F(UtProfTest, ChangingRewritesTheStoredProject) {
  start(cl::ChangeRecord);
  auto f = driver->window("Changing a Projects Record");
  EXPECT_EQ(f.text(F::PROJECT), "Demo");
  f.type(F::LANGFILE, "other.tlf");
  f.check(F::CLEARFILE, true);
  f.press(F::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(langFile, "other.tlf");
  EXPECT_EQ(stored(), (Rows{{"1", "Demo", "other.tlf", "0", "1"}}));
}

// The picture option is bit 20h of the project's flags: the check box sets
// and clears that bit alone, and shows what is stored.
TEST_F(UtProfTest, PicturesCheckKeepsTheProjectsPictureBit) {
  {
    rt::File f(zl::projectsDecl());
    ASSERT_TRUE(openFile(f, zl::G_PROJECTS.str()));
    f.clear();
    f.setNumber("PROID", 1);
    ASSERT_TRUE(f.get(f.key("KPROID")));
    f.setNumber("FLAGS", 0x41);
    ASSERT_TRUE(f.put());
    f.close();
  }
  auto flags = [this] { return zlsmtest::records(zl::projectsDecl(), zl::G_PROJECTS.str(), {"FLAGS"}).at(0).at(0); };
  start(cl::ChangeRecord);
  auto f = driver->window("Changing a Projects Record");
  EXPECT_EQ(f.text(F::PICTURES), "0");
  f.check(F::PICTURES, true);
  f.press(F::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(flags(), std::to_string(0x61));

  driver = std::make_unique<rt::TestDriver>();
  start(cl::ChangeRecord);
  f = driver->window("Changing a Projects Record");
  EXPECT_EQ(f.text(F::PICTURES), "1");
  f.check(F::PICTURES, false);
  f.press(F::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(flags(), std::to_string(0x41));

  // A new project asks for pictures the same way.
  driver = std::make_unique<rt::TestDriver>();
  start(cl::InsertRecord);
  f = driver->window("Adding a Projects Record");
  f.type(F::PROJECT, "Pictures");
  f.check(F::PICTURES, true);
  f.press(F::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(zlsmtest::records(zl::projectsDecl(), zl::G_PROJECTS.str(), {"PROJECT", "FLAGS"}).at(1),
            (std::vector<std::string>{"Pictures", std::to_string(0x20)}));
}

TEST_F(UtProfTest, DeletingRemovesTheProject) {
  start(cl::DeleteRecord);
  auto f = driver->window("Deleting a Projects Record");
  EXPECT_EQ(f.text(F::PROJECT), "Demo");
  f.press(F::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_TRUE(stored().empty());
}

// A project that still has listed files is kept: the delete is refused,
// reported, and the caller hears it was cancelled.
TEST_F(UtProfTest, DeletingAProjectWithFilesIsRefused) {
  rt::File files(zl::fileListDecl());
  ASSERT_TRUE(openFile(files, zl::G_FILELIST.str()));
  files.clear();
  files.setNumber("PROID", 1);
  files.setText("FILENAME", "a.tlf");
  ASSERT_TRUE(files.add());
  files.close();
  start(cl::DeleteRecord);
  driver->window("Deleting a Projects Record").press(F::OK);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCancelled);
  EXPECT_EQ(stored(), (Rows{{"1", "Demo", "demo.tlf", "0", "0"}}));
}

// Cancel and closing the window, for each request: nothing is written and
// the buffer is put back.
TEST_F(UtProfTest, CancellingChangesNothing) {
  struct Case {
    int request;
    const char* title;
    bool close;
    const char* projectAfter;
  };
  const Case cases[] = {
      {cl::InsertRecord, "Adding a Projects Record", false, ""},
      {cl::InsertRecord, "Adding a Projects Record", true, ""},
      {cl::ChangeRecord, "Changing a Projects Record", false, "Demo"},
      {cl::ChangeRecord, "Changing a Projects Record", true, "Demo"},
      {cl::DeleteRecord, "Deleting a Projects Record", false, "Demo"},
  };
  for (const Case& c : cases) {
    driver = std::make_unique<rt::TestDriver>();
    start(c.request);
    auto f = driver->window(c.title);
    f.type(F::PROJECT, "Typed");
    f.type(F::LANGFILE, "typed.tlf");
    if (c.close)
      f.close();
    else
      f.press(F::CANCEL);
    ASSERT_TRUE(driver->finished()) << c.title;
    EXPECT_EQ(response, cl::RequestCancelled) << c.title;
    EXPECT_EQ(project, c.projectAfter) << c.title;
    EXPECT_EQ(stored(), (Rows{{"1", "Demo", "demo.tlf", "0", "0"}})) << c.title;
  }
}

// A second project of the same name is refused and the form stays open, so
// the user can give another name.
TEST_F(UtProfTest, DuplicateNameKeepsTheFormOpen) {
  start(cl::InsertRecord);
  auto f = driver->window("Adding a Projects Record");
  f.type(F::PROJECT, "demo");
  f.press(F::OK);
  ASSERT_TRUE(driver->boxOpen());
  driver->answer(rt::button::OK);
  auto again = driver->window("Adding a Projects Record");
  EXPECT_EQ(again.text(F::PROJECT), "demo");
  again.type(F::PROJECT, "Third");
  again.press(F::OK);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(stored(), (Rows{{"1", "Demo", "demo.tlf", "0", "0"}, {"2", "Third", "", "0", "0"}}));
}

}  // namespace
}  // namespace zlbtest
