// The project file list: only the current project's rows, the tag actions on
// one row and on all rows (writing only what changes, and only rows that
// pass the filter), next and previous tagged row, and deleting the tagged
// rows of this project only.
#include <gtest/gtest.h>

#include "resources/zlsmb_browses.h"
#include "resources/zlsmu_windows.h"
#include "strman/browse/filelist.h"
#include "strman/util/filterwindow.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace FB = zlsmbres::FILELISTB;
namespace FF = zlsmbres::FILELISTF;

// A file-list row to seed: its project, file name, and tag (1 is tagged and shown as "*"; 0 is
// not).
struct Row {
  int project;
  std::string name;
  int tag;
};

// Seeds rows straight through an rt::File on the file-list declaration, then runs FileListB for
// one project and reads the rows back with zlsmtest::records.
class FileListBrowseTest : public BrowseFixture {
 protected:
  void seed(const std::vector<Row>& rows) {
    rt::File f(zl::fileListDecl());
    // openFile creates the file when it is missing, so a test may seed into an empty scratch
    // folder.
    ASSERT_TRUE(openFile(f, zl::G_FILELIST.str()));
    for (const Row& r : rows) {
      // Clears the record before each row so no field carries over from the row added before it.
      f.clear();
      f.setNumber("PROID", r.project);
      f.setText("FILENAME", r.name);
      f.setNumber("TAG", r.tag);
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  // name -> tag of every row of a project.
  std::vector<std::pair<std::string, int>> tags(int project) {
    // Reads PROID, FILENAME and TAG as text and keeps only the given project's rows. Sorting by
    // name makes the comparison independent of the file's record order.
    std::vector<std::pair<std::string, int>> out;
    for (auto& r : zlsmtest::records(zl::fileListDecl(), zl::G_FILELIST.str(), {"PROID", "FILENAME", "TAG"}))
      if (std::stoi(r[0]) == project) out.push_back({r[1], std::stoi(r[2])});
    std::sort(out.begin(), out.end());
    return out;
  }
  // PRO.PROID is set on the procedure's thread before FileListB runs; the browse lists only that
  // project's rows.
  void start(int project) {
    driver->start([project] {
      zl::PRO.PROID = project;
      cl::globalRequest() = 0;
      zl::FileListB();
    });
  }
};

// Project 2's tagged row never shows, and project 1's rows come in name order. TAGONE on row 1
// tags it and moves the highlight to 2. UNTAGONE untags b and moves on to 3, where FLIPONE tags c.
TEST_F(FileListBrowseTest, ShowsTheProjectsRowsAndTagsOneRow) {
  seed({{1, "a.clw", 0}, {2, "other.clw", 1}, {1, "b.clw", 1}, {1, "c.tlf", 0}});
  start(1);
  auto w = driver->window("File List");
  EXPECT_EQ(column(w, FB::LIST, 1), (std::vector<std::string>{"a.clw", "b.clw", "c.tlf"}));
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"", "*", ""}));
  w.selectRow(FB::LIST, 1);
  w.press(FB::TAGONE);
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"*", "*", ""}));
  EXPECT_EQ(w.get(FB::LIST, rt::prop::Selected), "2");  // the highlight moved on
  w.press(FB::UNTAGONE);
  w.press(FB::FLIPONE);  // the last row: tagged, the highlight stays
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"*", "", "*"}));
  EXPECT_EQ(w.get(FB::LIST, rt::prop::Selected), "3");
  w.press(FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(tags(1), (std::vector<std::pair<std::string, int>>{{"a.clw", 1}, {"b.clw", 0}, {"c.tlf", 1}}));
  EXPECT_EQ(tags(2), (std::vector<std::pair<std::string, int>>{{"other.clw", 1}}));
}

// clickCell counts columns from 1, so column 1 is the tag column that column() reads as index 0. A
// click in any other column only moves the highlight.
TEST_F(FileListBrowseTest, ClickInTheTagColumnFlipsThatRow) {
  seed({{1, "a", 0}, {1, "b", 0}});
  start(1);
  auto w = driver->window("File List");
  w.clickCell(FB::LIST, 2, 1);
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"", "*"}));
  w.clickCell(FB::LIST, 1, 2);  // another column only selects
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"", "*"}));
  EXPECT_EQ(w.get(FB::LIST, rt::prop::Selected), "1");
  // With the list disabled, the click's key is posted straight to the list, with column 1 set, and
  // the tag must not flip. The list is enabled again before Close.
  w.with([](rt::Window& win) { win.disable(FB::LIST); });
  w.with([](rt::Window& win) {
    win.setProp(FB::LIST, rt::prop::Column, 1);
    win.post(rt::ev::AlertKey, FB::LIST, rt::key::MouseLeft);
  });
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"", "*"}));
  w.with([](rt::Window& win) { win.enable(FB::LIST); });
  w.press(FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(tags(1), (std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 1}}));
}

// TAGALL tags project 1's three rows. The ".clw" filter leaves a.clw and b.clw, and FLIPALL untags
// only those two. So c.tlf keeps the tag from TAGALL, and project 2's d.clw is never touched.
TEST_F(FileListBrowseTest, AllRowsActionsTouchOnlyTheFilteredRows) {
  seed({{1, "a.clw", 0}, {1, "b.clw", 1}, {1, "c.tlf", 0}, {2, "d.clw", 0}});
  start(1);
  auto w = driver->window("File List");
  w.press(FB::TAGALL);
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"*", "*", "*"}));
  w.press(FB::FILTERBTN);
  auto fw = driver->window("Filter");
  fw.type(zlsmures::FILTER::TEXT, ".clw");
  fw.press(zlsmures::FILTER::OK);
  ASSERT_EQ(w.rows(FB::LIST), 2);
  w.press(FB::FLIPALL);
  w.press(FB::FILTERBTN);
  EXPECT_EQ(column(w, FB::LIST, 0), (std::vector<std::string>{"", "", "*"}));
  w.press(FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(tags(1), (std::vector<std::pair<std::string, int>>{{"a.clw", 0}, {"b.clw", 0}, {"c.tlf", 1}}));
  EXPECT_EQ(tags(2), (std::vector<std::pair<std::string, int>>{{"d.clw", 0}}));
}

// Tagged rows are b (row 2) and d (row 4). Next from row 4 finds none: a box says so and the
// highlight stays. Previous goes back to 2.
TEST_F(FileListBrowseTest, NextAndPreviousTaggedRow) {
  seed({{1, "a", 0}, {1, "b", 1}, {1, "c", 0}, {1, "d", 1}, {1, "e", 0}});
  start(1);
  auto w = driver->window("File List");
  w.selectRow(FB::LIST, 1);
  w.press(FB::NEXTTAG);
  EXPECT_EQ(w.get(FB::LIST, rt::prop::Selected), "2");
  w.press(FB::NEXTTAG);
  EXPECT_EQ(w.get(FB::LIST, rt::prop::Selected), "4");
  w.press(FB::NEXTTAG);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().text, "There are no more tagged records!");
  driver->answer(rt::button::OK);
  EXPECT_EQ(w.get(FB::LIST, rt::prop::Selected), "4");
  w.press(FB::PREVTAG);
  EXPECT_EQ(w.get(FB::LIST, rt::prop::Selected), "2");
  w.press(FB::CLOSE);
  EXPECT_TRUE(driver->finished());
}

// Answering No keeps all three rows. Yes removes a and c, and project 2's tagged d stays.
TEST_F(FileListBrowseTest, DeleteTaggedRemovesOnlyThisProjectsTaggedRows) {
  seed({{1, "a", 1}, {1, "b", 0}, {1, "c", 1}, {2, "d", 1}});
  start(1);
  auto w = driver->window("File List");
  w.press(FB::DELETETAGGED);
  driver->answer(rt::button::No);
  EXPECT_EQ(w.rows(FB::LIST), 3);
  w.press(FB::DELETETAGGED);
  driver->answer(rt::button::Yes);
  EXPECT_EQ(column(w, FB::LIST, 1), std::vector<std::string>{"b"});
  w.press(FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(tags(2), (std::vector<std::pair<std::string, int>>{{"d", 1}}));
  // A thread with no project loaded deletes nothing.
  driver = std::make_unique<rt::TestDriver>();
  driver->start([] {
    zl::PRO.PROID = 0;
    zl::DeleteTaggedFileList();
  });
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(tags(2).size(), 1u);
}

// Project 7 has no rows, so every tag and tagged-row button starts disabled.
TEST_F(FileListBrowseTest, EmptyListDisablesTheTagButtons) {
  start(7);
  auto w = driver->window("File List");
  for (int f : {FB::TAGONE, FB::UNTAGONE, FB::FLIPONE, FB::PREVTAG, FB::TAGALL, FB::UNTAGALL, FB::FLIPALL, FB::NEXTTAG})
    EXPECT_FALSE(w.enabled(f)) << f;
  // A new row belongs to the project; its kind follows the text after the
  // first dot of its name.
  w.press(FB::INSERT);
  auto f = driver->window(kFileListF);
  // The text after the first dot is "bak.CLW", which does not begin with a known source extension,
  // so the flag is 0. "main.CLW" then gives 1.
  f.type(FF::FIL_FILENAME, "src/main.bak.CLW");
  EXPECT_EQ(f.text(FF::FIL_SOURCEFILE), "0");
  f.type(FF::FIL_FILENAME, "src/main.CLW");
  EXPECT_EQ(f.text(FF::FIL_SOURCEFILE), "1");
  f.type(FF::FIL_FILENAME, "notes");  // no dot: the choice stays
  EXPECT_EQ(f.text(FF::FIL_SOURCEFILE), "1");
  f.type(FF::FIL_FILENAME, "notes.txt");
  EXPECT_EQ(f.text(FF::FIL_SOURCEFILE), "0");
  // The saved row is listed, enables the tag buttons, and is written with tag 0.
  f.press(FF::OK);
  EXPECT_EQ(column(w, FB::LIST, 1), std::vector<std::string>{"notes.txt"});
  EXPECT_TRUE(w.enabled(FB::TAGONE));
  w.press(FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(tags(7), (std::vector<std::pair<std::string, int>>{{"notes.txt", 0}}));
}

// The file dialog's first path fills the name. The second path is 80 characters (6 + 70 + 4); it
// is refused with a box that names it, and the name keeps the first path.
TEST_F(FileListBrowseTest, FileButtonTakesAChosenPathThatFitsAndRefusesALongerOne) {
  start(3);
  auto w = driver->window("File List");
  w.press(FB::INSERT);
  auto f = driver->window(kFileListF);
  driver->replyNextFileDialog(std::string("/data/app/main.clw"));
  f.press(FF::FILEBUTTON);
  EXPECT_EQ(rt::clip(f.text(FF::FIL_FILENAME)), "/data/app/main.clw");
  const std::string tooLong = "/data/" + std::string(70, 'x') + ".clw";
  driver->replyNextFileDialog(tooLong);
  f.press(FF::FILEBUTTON);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_NE(driver->box().text.find(tooLong), std::string::npos);
  driver->answer(rt::button::OK);
  EXPECT_EQ(rt::clip(f.text(FF::FIL_FILENAME)), "/data/app/main.clw");
  f.press(FF::OK);
  w.press(FB::CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(tags(3), (std::vector<std::pair<std::string, int>>{{"/data/app/main.clw", 0}}));
}

}  // namespace
}  // namespace zlbtest
