// The column list: header-click sorting, moved and sized columns, and the
// layout kept in the INI file and read back.
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/core/ini.h"

namespace zlbrowse {
namespace {

// Through the user's click: on the screen, a click on the header itself.
void clickHeader(rt::WindowHandle& w, int column, int button = rt::key::MouseLeft) {
  w.clickHeader(LIST, column, button);
}

std::vector<std::string> column(rt::WindowHandle& w, int col) {
  std::vector<std::string> out;
  for (int r = 1; r <= w.rows(LIST); ++r) out.push_back(rt::clip(w.row(LIST, r).at(static_cast<std::size_t>(col - 1))));
  return out;
}

TEST_F(BrowseTest, HeaderClickSortsByTheColumnsKey) {
  Options o;
  o.columns = true;
  o.iniFile = (dir / "items.ini").string();
  auto w = start(o);
  clickHeader(w, 2);  // Id: the number order, the highlighted item kept
  EXPECT_EQ(highlighted(w), "Alpha005");
  EXPECT_EQ(names(w)[selectedRow(w)], itemName(6));
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(names(w)[1], itemName(2));
  clickHeader(w, 1);  // Name
  EXPECT_EQ(highlighted(w), itemName(1));
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(names(w).front(), sortedNames().front());
  clickHeader(w, 1);  // a page-loaded browse has no reverse order: it stays
  EXPECT_EQ(names(w).front(), sortedNames().front());
}

TEST_F(BrowseTest, HeaderClickSortsAFileLoadedQueueBothWays) {
  Options o;
  o.columns = true;
  o.fileLoaded = true;
  o.iniFile = (dir / "items.ini").string();
  auto w = start(o);
  clickHeader(w, 3);  // Note has no key: the queue is sorted
  std::vector<std::string> notes = column(w, 3);
  EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end(),
                             [](const std::string& a, const std::string& b) { return rt::upper(a) < rt::upper(b); }));
  clickHeader(w, 3);  // again: the other way round
  std::vector<std::string> reversed = column(w, 3);
  std::reverse(notes.begin(), notes.end());
  EXPECT_EQ(reversed, notes);
  clickHeader(w, 2);  // numbers sort as numbers
  std::vector<std::string> ids = column(w, 2);
  EXPECT_EQ(ids[8], "9");
  EXPECT_EQ(ids[9], "10");
}

TEST_F(BrowseTest, MovedAndSizedColumnsAreSavedAndReadBack) {
  Options o;
  o.columns = true;
  o.iniFile = (dir / "items.ini").string();
  {
    auto w = start(o);
    w.with([&](rt::Window&) {
      columnList->MoveColumn(3, 1);       // Note first
      columnList->SetColumnWidth(2, 99);  // Name (now second) wider
    });
    clickHeader(w, 3);  // Id, now third
    EXPECT_EQ(rt::clip(w.row(LIST, 1).at(0)), "note5");
    EXPECT_EQ(rt::clip(w.row(LIST, 1).at(1)), "Alpha005");
    EXPECT_EQ(rt::clip(w.row(LIST, 2).at(1)), itemName(6));
    w.close();
    EXPECT_TRUE(driver->finished());
  }
  EXPECT_EQ(rt::getIni("BrowseItems", "?List>Header", "", o.iniFile), "order=3,1,2;width=3:80,1:99,2:40;sort=2A");
  auto w = start(o);
  EXPECT_EQ(rt::clip(w.row(LIST, 1).at(0)), "note1");      // Note still first
  EXPECT_EQ(rt::clip(w.row(LIST, 1).at(1)), itemName(1));  // and the Id order kept
  EXPECT_EQ(w.get(LIST, rt::proplist::Width, 2), "99");
  EXPECT_EQ(w.get(LIST, rt::proplist::Header, 2), "Name");
}

TEST_F(BrowseTest, HeaderMenuSortsAndPutsTheColumnsBack) {
  Options o;
  o.columns = true;
  o.iniFile = (dir / "items.ini").string();
  auto w = start(o);
  std::string declared = w.get(LIST, prop::Format);
  clickHeader(w, 1, rt::key::MouseRight);
  // A page-loaded browse cannot sort the other way round.
  EXPECT_EQ(driver->box().text, "Sort &Ascending|~Sort &Descending|Sort by Number|-|&Restore Columns");
  driver->answer("Sort by Number");
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(names(w)[0], itemName(1));
  EXPECT_EQ(names(w)[1], itemName(2));
  w.with([&](rt::Window&) {
    columnList->MoveColumn(1, 3);
    columnList->SetColumnWidth(1, 5);
  });
  EXPECT_NE(w.get(LIST, prop::Format), declared);
  clickHeader(w, 1, rt::key::MouseRight);
  driver->answer("Restore Columns");
  EXPECT_EQ(w.get(LIST, prop::Format), declared);
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(names(w).front(), sortedNames().front());
}

TEST_F(BrowseTest, ALayoutNamingUnknownColumnsKeepsTheRest) {
  Options o;
  o.columns = true;
  o.iniFile = (dir / "items.ini").string();
  ASSERT_TRUE(rt::putIni("BrowseItems", "?List>Header", "order=7,2;width=2:abc,9:10;sort=x", o.iniFile));
  auto w = start(o);
  EXPECT_EQ(w.get(LIST, rt::proplist::Header, 1), "Id");
  EXPECT_EQ(w.get(LIST, rt::proplist::Header, 2), "Name");
  EXPECT_EQ(w.get(LIST, rt::proplist::Width, 1), "40");
  EXPECT_EQ(column(w, 2).front(), sortedNames().front());
}

}  // namespace
}  // namespace zlbrowse
