// Adding files from a folder: the listing and each file's kind, marking,
// adding the marked files in growing batches (rows already listed are kept
// as they are), and interrupting the adding.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "resources/zlsmb_browses.h"
#include "strman/browse/filelist.h"
#include "tests/strman/browse/browse_fixture.h"

namespace zlbtest {
namespace {

using namespace zlsmbres;
namespace FB = zlsmbres::FILELISTB;
namespace GD = zlsmbres::GETFROMDIRECTORY;

class GetFromDirectoryTest : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    src = scratch.path() / "src";
    std::filesystem::create_directory(src);
  }
  void touch(const std::string& name) { std::ofstream(src / name) << "x"; }
  // Opens the folder window from the file list of project 1.
  rt::WindowHandle open() {
    std::string lang = (src / "lang.tlf").string();
    driver->start([lang] {
      zl::PRO.PROID = 1;
      zl::PRO.RESOURCEFILENAME = lang;
      cl::globalRequest() = 0;
      zl::FileListB();
    });
    driver->window("File List").press(FB::DIRECTORYBUTTON);
    return driver->window("Select Files to Parse");
  }
  void mark(rt::WindowHandle& w, int row) {
    w.selectRow(GD::LIST1, row);
    w.pressKey(GD::LIST1, rt::key::Space);
  }
  std::vector<std::vector<std::string>> listed() {
    auto rows =
        zlsmtest::records(zl::fileListDecl(), zl::G_FILELIST.str(), {"FILENAME", "DESCRIPTION", "TAG", "SOURCEFILE"});
    for (auto& r : rows) r[0] = std::filesystem::path(r[0]).filename().string();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  void finish(rt::WindowHandle& w) {
    w.press(GD::CANCELBUTTON);
    driver->window("File List").press(FB::CLOSE);
    ASSERT_TRUE(driver->finished());
  }
  std::filesystem::path src;
};

TEST_F(GetFromDirectoryTest, ListsByMaskAndAddsTheMarkedFiles) {
  for (const char* n : {"a.clw", "m.bak.CLW", "c.tlf", "d.equ", "noext", "f.trn", "g.txt"}) touch(n);
  {
    rt::File f(zl::fileListDecl());
    ASSERT_TRUE(openFile(f, zl::G_FILELIST.str()));
    f.setNumber("PROID", 1);
    f.setText("FILENAME", (src / "a.clw").string());
    f.setText("DESCRIPTION", "keep");
    f.setNumber("TAG", 1);
    f.setNumber("SOURCEFILE", 1);
    ASSERT_TRUE(f.add());
    f.close();
  }
  auto w = open();
  EXPECT_EQ(column(w, GD::LIST1, 1), (std::vector<std::string>{"a.clw", "m.bak.CLW"}));  // "*.CLW" in any case
  w.type(GD::MASK, "*.*");
  EXPECT_EQ(w.text(GD::FILEPATH), src.string() + "/*.*");
  EXPECT_EQ(column(w, GD::LIST1, 1),
            (std::vector<std::string>{"a.clw", "c.tlf", "d.equ", "f.trn", "g.txt", "m.bak.CLW", "noext"}));
  EXPECT_EQ(column(w, GD::LIST1, 2),
            (std::vector<std::string>{"Source", "TLF", "Source", "[Source]", "[Source]", "[Source]", "[Source]"}));
  for (int row : {1, 2, 5, 7}) mark(w, row);
  w.press(GD::OKBUTTON);
  driver->advanceClock(1000);
  finish(w);
  EXPECT_EQ(
      listed(),
      (std::vector<std::vector<std::string>>{
          {"a.clw", "keep", "1", "1"}, {"c.tlf", "", "0", "0"}, {"g.txt", "", "0", "1"}, {"noext", "", "0", "1"}}));
}

// A marked row shows "*" in the list's first column, whether marked one by
// one (space bar, left click) or all at once; an added row loses its mark.
TEST_F(GetFromDirectoryTest, MarksShowInTheList) {
  for (const char* n : {"a.clw", "b.clw", "c.clw"}) touch(n);
  auto w = open();
  using V = std::vector<std::string>;
  EXPECT_EQ(column(w, GD::LIST1, 0), (V{"", "", ""}));
  w.press(GD::MARKALL);
  EXPECT_EQ(column(w, GD::LIST1, 0), (V{"*", "*", "*"}));
  mark(w, 2);  // the space bar flips it
  EXPECT_EQ(column(w, GD::LIST1, 0), (V{"*", "", "*"}));
  w.press(GD::UNMARKALL);
  EXPECT_EQ(column(w, GD::LIST1, 0), (V{"", "", ""}));
  w.clickCell(GD::LIST1, 3, 2);
  EXPECT_EQ(column(w, GD::LIST1, 0), (V{"", "", "*"}));
  w.press(GD::OKBUTTON);
  driver->advanceClock(1000);
  EXPECT_EQ(column(w, GD::LIST1, 0), (V{"", "", ""}));
  EXPECT_EQ(listed().size(), 1u);
  finish(w);
}

// The folder button: a folder dialog on the folder shown; a folder chosen is
// listed, Cancel keeps the list as it was.
TEST_F(GetFromDirectoryTest, FolderButtonListsTheFolderChosen) {
  touch("a.clw");
  std::filesystem::create_directory(src / "other");
  std::ofstream(src / "other" / "x.clw") << "x";
  std::ofstream(src / "other" / "y.clw") << "y";
  auto w = open();
  EXPECT_EQ(column(w, GD::LIST1, 1), std::vector<std::string>{"a.clw"});
  w.press(GD::DIRBUTTON);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().title, "Select Directory");
  EXPECT_NE(driver->box().flags & rt::filedlg::Directory, 0);
  EXPECT_EQ(driver->box().file, src.string());
  driver->cancel();
  EXPECT_EQ(column(w, GD::LIST1, 1), std::vector<std::string>{"a.clw"});
  w.press(GD::DIRBUTTON);
  driver->chooseFile((src / "other").string());
  EXPECT_EQ(rt::clip(w.text(GD::DIRECTORYVARIABLE)), (src / "other").string());
  EXPECT_EQ(column(w, GD::LIST1, 1), (std::vector<std::string>{"x.clw", "y.clw"}));
  w.press(GD::MARKALL);
  w.press(GD::OKBUTTON);
  driver->advanceClock(1000);
  EXPECT_EQ(listed(), (std::vector<std::vector<std::string>>{{"x.clw", "", "0", "1"}, {"y.clw", "", "0", "1"}}));
  finish(w);
}

// The adding runs in batches, one right after the other: the first of 25
// rows, then each twice as many while a batch takes less than half of its
// time slice (on the test's clock, which stands still, always). Exit while
// adding asks; No stops with the rows not reached still marked, and a later
// "Update File List" starts again from the first row.
TEST_F(GetFromDirectoryTest, AddsInBatchesAndCanBeInterrupted) {
  for (int i = 0; i < 60; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "f%02d.clw", i);
    touch(n);
  }
  auto w = open();
  ASSERT_EQ(w.rows(GD::LIST1), 60);
  w.press(GD::MARKALL);
  w.press(GD::OKBUTTON);
  driver->advanceClock(10);
  EXPECT_EQ(listed().size(), 25u);
  // Exit while adding asks; No stops, the rest stay marked.
  w.press(GD::CANCELBUTTON);
  ASSERT_TRUE(driver->boxOpen());
  EXPECT_EQ(driver->box().text, "Procedure interrupted. Continue?");
  driver->answer(rt::button::No);
  EXPECT_TRUE(driver->hasWindow("Select Files to Parse"));
  EXPECT_EQ(w.get(0, rt::prop::Timer), "100");
  driver->advanceClock(3000);
  EXPECT_EQ(listed().size(), 25u);
  EXPECT_EQ(column(w, GD::LIST1, 0)[25], "*");
  // Starting again takes the rows from the first on: 25 added already.
  w.press(GD::OKBUTTON);
  driver->advanceClock(10);
  EXPECT_EQ(listed().size(), 25u);
  w.press(GD::CANCELBUTTON);
  driver->answer(rt::button::Yes);  // goes on, with a batch of 50
  driver->advanceClock(10);
  EXPECT_EQ(listed().size(), 60u);
  EXPECT_EQ(w.get(0, rt::prop::Timer), "100");  // idle again
  finish(w);
}

// Many files are added in a few batches (25, 50, 100, ... rows), not 25
// at each tick of the one-second timer (1,500 files took a minute so).
TEST_F(GetFromDirectoryTest, ManyFilesTakeFewBatches) {
  constexpr int kFiles = 375;  // 25 + 50 + 100 + 200
  for (int i = 0; i < kFiles; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "f%04d.clw", i);
    touch(n);
  }
  auto w = open();
  ASSERT_EQ(w.rows(GD::LIST1), kFiles);
  w.press(GD::MARKALL);
  w.press(GD::OKBUTTON);
  std::vector<std::size_t> after;  // the rows listed after each batch
  while (after.size() < 8 && (after.empty() || after.back() < static_cast<std::size_t>(kFiles))) {
    driver->advanceClock(10);
    after.push_back(listed().size());
  }
  EXPECT_EQ(after, (std::vector<std::size_t>{25, 75, 175, 375}));
  EXPECT_EQ(rt::clip(w.row(GD::LIST1, kFiles).at(0)), "");  // marks cleared
  finish(w);
}

}  // namespace
}  // namespace zlbtest
