// BrowseClass through the test driver: a user browsing a file of 300 items.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "browse_fixture.h"

namespace zlbrowse {
namespace {

// Pages down to the end, collecting every name once.
std::vector<std::string> walkDown(rt::WindowHandle& w) {
  std::vector<std::string> seen = BrowseTest::names(w);
  for (int guard = 0; guard < 100; ++guard) {
    std::vector<std::string> before = BrowseTest::names(w);
    w.pressKey(LIST, cl::KeyPageDown);
    std::vector<std::string> after = BrowseTest::names(w);
    if (after == before) break;
    // The rows that scrolled in are at the end of the page.
    std::size_t keep = 0;
    while (keep < after.size() && std::find(before.begin(), before.end(), after[keep]) != before.end()) ++keep;
    for (std::size_t i = keep; i < after.size(); ++i) seen.push_back(after[i]);
  }
  return seen;
}

TEST_F(BrowseTest, OpensOnTheFirstPageInNameOrderAndPagesThroughTheWholeFile) {
  auto w = start();
  std::vector<std::string> all = sortedNames();
  std::vector<std::string> first(all.begin(), all.begin() + 10);
  EXPECT_EQ(names(w), first);
  EXPECT_EQ(selectedRow(w), 1);
  std::vector<std::string> row = w.row(LIST, 1);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(rt::clip(row[0]), "Alpha005");
  EXPECT_EQ(row[1].substr(row[1].find_first_not_of(' ')), "5");
  EXPECT_EQ(rt::clip(row[2]), "note5");
  EXPECT_EQ(walkDown(w), all);
  EXPECT_EQ(selectedRow(w), 10);  // the last page leaves the highlight on the last row
  EXPECT_EQ(highlighted(w), all.back());
}

TEST_F(BrowseTest, ScrollingMovesTheHighlightThenThePage) {
  auto w = start();
  std::vector<std::string> all = sortedNames();
  for (int i = 0; i < 9; ++i) w.pressKey(LIST, rt::key::Down);
  EXPECT_EQ(selectedRow(w), 10);
  EXPECT_EQ(names(w).front(), all[0]);
  w.post(ev::ScrollDown, LIST);  // past the edge: the page moves by one row
  EXPECT_EQ(selectedRow(w), 10);
  EXPECT_EQ(names(w).front(), all[1]);
  EXPECT_EQ(highlighted(w), all[10]);
  w.pressKey(LIST, rt::key::Ctrl | rt::key::End);
  EXPECT_EQ(highlighted(w), all.back());
  EXPECT_EQ(names(w), std::vector<std::string>(all.end() - 10, all.end()));
  w.pressKey(LIST, rt::key::Down);  // at the end nothing moves
  EXPECT_EQ(highlighted(w), all.back());
  w.pressKey(LIST, cl::KeyPageUp);
  EXPECT_EQ(names(w), std::vector<std::string>(all.end() - 20, all.end() - 10));
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(highlighted(w), all.front());
  w.pressKey(LIST, rt::key::Up);
  EXPECT_EQ(highlighted(w), all.front());
}

TEST_F(BrowseTest, SortOrdersSwitchKeepingTheHighlightedRecord) {
  auto w = start();
  w.selectRow(LIST, 4);
  std::string current = highlighted(w);
  w.press(BYID);
  EXPECT_EQ(highlighted(w), current);
  std::vector<std::string> rows = names(w);
  // In number order the neighbours are the items numbered around it.
  int id = std::atoi(current.substr(current.size() - 3).c_str());
  int row = selectedRow(w);
  for (int r = 1; r <= w.rows(LIST); ++r) EXPECT_EQ(rows[r - 1], itemName(id + r - row));
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(highlighted(w), itemName(1));
  w.press(BYNAME);
  EXPECT_EQ(highlighted(w), itemName(1));
}

TEST_F(BrowseTest, RangeLimitsTheListToOneParent) {
  auto w = start();
  w.press(BYPARENT);
  std::vector<std::string> expect = sortedNames([](int i) { return i % 3 + 1 == 2; });
  EXPECT_EQ(walkDown(w), expect);
  // Another parent: its records from the start.
  bool required = true;
  w.with([&](rt::Window&) {
    required = browse->ResetRequired();
    parent = "3";
  });
  EXPECT_FALSE(required);
  w.with([&](rt::Window&) {
    required = browse->ResetRequired();
    browse->ResetSort(false);  // same order: the changed range value alone makes it reload
  });
  EXPECT_TRUE(required);
  std::vector<std::string> three = sortedNames([](int i) { return i % 3 + 1 == 3; });
  EXPECT_EQ(names(w), std::vector<std::string>(three.begin(), three.begin() + 10));
  EXPECT_EQ(selectedRow(w), 1);
}

TEST_F(BrowseTest, AHighlightOutsideTheNewRangeStartsItFromTheTop) {
  auto w = start();
  w.press(BYPARENT);
  w.pressKey(LIST, rt::key::Ctrl | rt::key::End);
  // The last record of parent 2 stays highlighted while the range moves to
  // parent 3: the new parent's records from the start.
  w.with([&](rt::Window&) {
    parent = "3";
    browse->ResetFromView();
  });
  std::vector<std::string> three = sortedNames([](int i) { return i % 3 + 1 == 3; });
  EXPECT_EQ(names(w), std::vector<std::string>(three.begin(), three.begin() + 10));
  EXPECT_EQ(selectedRow(w), 1);
  // A highlighted record inside the range, with nothing at or after it any
  // more: the last page.
  w.pressKey(LIST, rt::key::Ctrl | rt::key::End);
  std::string last = highlighted(w);
  w.with([&](rt::Window&) {
    ASSERT_TRUE(browse->UpdateViewRecord());
    ASSERT_TRUE(items->deleteRecord());
    browse->ResetFromView();
  });
  EXPECT_EQ(names(w), std::vector<std::string>(three.end() - 11, three.end() - 1));
  EXPECT_EQ(highlighted(w), three[three.size() - 2]);
}

TEST_F(BrowseTest, IncrementalLocatorFindsARowAsTheUserTypes) {
  auto w = start();
  typeKeys(w, "c");
  EXPECT_EQ(highlighted(w), "Charlie002");
  typeKeys(w, "harlie1");
  EXPECT_EQ(highlighted(w), "Charlie102");
  typeKeys(w, "5");
  EXPECT_EQ(highlighted(w), "Charlie152");
  w.pressKey(LIST, rt::key::Backspace);  // back to "charlie1"
  EXPECT_EQ(highlighted(w), "Charlie102");
  typeKeys(w, "zz");  // after every Charlie1.. comes Charlie2..
  EXPECT_EQ(highlighted(w), "Charlie202");
  typeKeys(w, "q");                 // nothing at or after: the last record
  w.pressKey(LIST, rt::key::Down);  // moving resets the locator
  typeKeys(w, "d");
  EXPECT_EQ(highlighted(w), "Delta003");
}

TEST_F(BrowseTest, LocatorWithinARange) {
  auto w = start();
  w.press(BYPARENT);
  typeKeys(w, "c");
  std::vector<std::string> two = sortedNames([](int i) { return i % 3 + 1 == 2; });
  auto charlie = std::find_if(two.begin(), two.end(), [](const std::string& n) { return n[0] == 'C'; });
  EXPECT_EQ(highlighted(w), *charlie);
  w.pressKey(LIST, rt::key::Down);  // a new search
  typeKeys(w, "z");                 // past the parent's last record: its last page, not the next parent's
  EXPECT_EQ(highlighted(w), two.back());
  EXPECT_EQ(names(w), std::vector<std::string>(two.end() - 10, two.end()));
}

TEST_F(BrowseTest, AnUnforcedResetShowsChangesMadeElsewhere) {
  auto w = start();
  std::vector<std::string> all = sortedNames();
  w.selectRow(LIST, 3);
  w.with([&](rt::Window&) {
    addItem(1000, 1, all[0] + "a", "new");  // sorts between the first two rows
    browse->ResetSort(false);
  });
  // The highlighted record keeps its row; the rows above it are read again.
  EXPECT_EQ(selectedRow(w), 3);
  EXPECT_EQ(highlighted(w), all[2]);
  EXPECT_EQ(names(w)[0], all[0] + "a");
  EXPECT_EQ(names(w)[1], all[1]);
  // The browse's own view, restarted, walks the records in the list's order.
  std::vector<std::string> walked;
  w.with([&](rt::Window&) {
    browse->ResetView();
    for (int i = 0; i < 3 && browse->View().next(); ++i) walked.push_back(rt::clip(items->text("ITM:NAME")));
  });
  EXPECT_EQ(walked, (std::vector<std::string>{all[0], all[0] + "a", all[1]}));
}

TEST_F(BrowseTest, StepAndEntryLocators) {
  {
    auto w = start();
    w.press(BYID);
    typeKeys(w, "2");
    EXPECT_EQ(highlighted(w), itemName(2));
    typeKeys(w, "5");  // a step locator takes one key at a time
    EXPECT_EQ(highlighted(w), itemName(5));
    w.close();
  }
  Options o;
  o.entryLocator = true;
  auto w = start(o);
  w.press(QUERY);  // the query control takes the user to the locator
  w.type(LOCATOR, "echo2");
  EXPECT_EQ(highlighted(w), "Echo204");
}

TEST_F(BrowseTest, FiltersCombineAndComeOff) {
  auto w = start();
  w.with([&](rt::Window&) {
    filterA = "ITM:PARENT = 2";
    filterB = "INSTRING('9', ITM:NAME, 1, 1)";
  });
  w.press(FILTER);
  std::string combined;
  w.with([&](rt::Window&) { combined = browse->Filter(); });
  EXPECT_EQ(combined, "(ITM:PARENT = 2) AND (INSTRING('9', ITM:NAME, 1, 1))");
  std::vector<std::string> expect =
      sortedNames([](int i) { return i % 3 + 1 == 2 && itemName(i).find('9') != std::string::npos; });
  EXPECT_EQ(walkDown(w), expect);
  w.press(UNFILTER);
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  std::vector<std::string> all = sortedNames();
  EXPECT_EQ(names(w), std::vector<std::string>(all.begin(), all.begin() + 10));
}

TEST_F(BrowseTest, AFilterThatPassesNothingLeavesNoRows) {
  auto w = start();
  w.with([&](rt::Window&) { filterA = "ITM:PARENT = 9"; });
  w.press(FILTER);
  EXPECT_EQ(w.rows(LIST), 0);
  long records = -1;
  w.with([&](rt::Window&) { records = browse->Records(); });
  EXPECT_EQ(records, 0);
  w.press(CHANGE);  // nothing highlighted: no form
  EXPECT_FALSE(driver->hasWindow("Update Item"));
}

TEST_F(BrowseTest, ChangeThroughTheFormKeepsThePlace) {
  auto w = start();
  w.pressKey(LIST, cl::KeyPageDown);
  w.selectRow(LIST, 5);
  std::string name = highlighted(w);
  std::vector<std::string> page = names(w);
  w.press(CHANGE);
  auto f = driver->window("Update Item");
  EXPECT_EQ(f.text(NAME), name);
  f.type(NOTE, "changed");
  f.press(OK);
  EXPECT_EQ(requests, std::vector<int>{cl::ChangeRecord});
  EXPECT_EQ(selectedRow(w), 5);
  EXPECT_EQ(names(w), page);
  EXPECT_EQ(rt::clip(w.row(LIST, 5).at(2)), "changed");

  // A cancelled change changes nothing.
  w.press(CHANGE);
  driver->window("Update Item").press(CANCEL);
  EXPECT_EQ(selectedRow(w), 5);
  EXPECT_EQ(rt::clip(w.row(LIST, 5).at(2)), "changed");

  // A change of the sort field moves the record; the highlight follows it.
  w.press(CHANGE);
  auto g = driver->window("Update Item");
  g.type(NAME, "Aardvark");
  g.press(OK);
  EXPECT_EQ(highlighted(w), "Aardvark");
  EXPECT_EQ(names(w).front(), "Aardvark");
}

TEST_F(BrowseTest, InsertHighlightsTheNewRecordAndDeleteMovesToTheNext) {
  auto w = start();
  w.pressKey(LIST, rt::key::Insert);
  auto f = driver->window("Update Item");
  f.type(NAME, "Delta150x");
  f.press(OK);
  EXPECT_EQ(highlighted(w), "Delta150x");
  std::vector<std::string> all = sortedNames();
  all.insert(std::upper_bound(all.begin(), all.end(), std::string("DELTA150X"),
                              [](const std::string& a, const std::string& b) { return a < rt::upper(b); }),
             "Delta150x");
  auto at = std::find(all.begin(), all.end(), "Delta150x");
  w.pressKey(LIST, rt::key::Down);
  EXPECT_EQ(highlighted(w), *(at + 1));
  w.pressKey(LIST, rt::key::Up);

  int row = selectedRow(w);
  w.press(DELETE);
  EXPECT_EQ(requests.back(), cl::DeleteRecord);
  driver->window("Update Item").press(OK);
  EXPECT_EQ(selectedRow(w), row);
  EXPECT_EQ(highlighted(w), *(at + 1));
  std::vector<std::string> shown = names(w);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Delta150x"), 0);
}

TEST_F(BrowseTest, ARowIsFilledAgainWithoutAReload) {
  auto w = start();
  w.selectRow(LIST, 3);
  std::vector<std::string> page = names(w);
  w.with([&](rt::Window&) {
    ASSERT_TRUE(browse->UpdateViewRecord());
    items->setText("ITM:NOTE", "tagged");
    ASSERT_TRUE(items->put());
    browse->UpdateQueueRow();
  });
  EXPECT_EQ(rt::clip(w.row(LIST, 3).at(2)), "tagged");
  EXPECT_EQ(names(w), page);
  EXPECT_EQ(selectedRow(w), 3);
}

TEST_F(BrowseTest, DeleteWithoutAnUpdateProcedureAsksFirst) {
  auto w = start();
  w.with([&](rt::Window&) { browse->UpdateProcedure = nullptr; });
  std::string first = highlighted(w), second = names(w)[1];
  w.press(DELETE);
  auto box = driver->box();
  EXPECT_EQ(box.text, "Are you sure you want to delete the highlighted record?");
  driver->answer(rt::button::No);
  EXPECT_EQ(highlighted(w), first);
  w.press(DELETE);
  driver->answer(rt::button::Yes);
  EXPECT_EQ(highlighted(w), second);
}

TEST_F(BrowseTest, PagingFollowsTheFileChangingUnderneath) {
  auto w = start();
  std::vector<std::string> page = names(w);
  // Another user deletes the last row's record and adds one right after it.
  w.with([&](rt::Window&) {
    rt::File& f = *items;
    f.clear();
    f.setText("ITM:NAME", page.back());
    ASSERT_TRUE(f.get(f.key("ITM:KNAME")));
    ASSERT_TRUE(f.deleteRecord());
    f.clear();
    f.setNumber("ITM:ID", 999);
    f.setNumber("ITM:PARENT", 1);
    f.setText("ITM:NAME", page.back() + "b");
    ASSERT_TRUE(f.add());
  });
  w.pressKey(LIST, cl::KeyPageDown);
  std::vector<std::string> next = names(w);
  std::vector<std::string> all = sortedNames();
  EXPECT_EQ(next.front(), page.back() + "b");
  EXPECT_EQ(next[1], all[10]);
  // Scrolling back up finds the rows as they are now.
  w.pressKey(LIST, cl::KeyPageUp);
  std::vector<std::string> back = names(w);
  EXPECT_EQ(std::count(back.begin(), back.end(), page.back()), 0);
  EXPECT_EQ(back.back(), page.back() + "b");
}

TEST_F(BrowseTest, SelectControlShowsOnlyWhenSelecting) {
  {
    auto w = start();
    EXPECT_FALSE(w.visible(SELECT));
    w.doubleClick(LIST, 3);  // not selecting: a double click changes
    EXPECT_TRUE(driver->hasWindow("Update Item"));
    driver->window("Update Item").press(CANCEL);
    w.close();
  }
  Options o;
  o.selecting = true;
  auto w = start(o);
  EXPECT_TRUE(w.visible(SELECT));
  w.selectRow(LIST, 3);
  std::string name = highlighted(w);
  w.press(SELECT);
  EXPECT_TRUE(driver->finished());
  EXPECT_EQ(selectedName, name);
}

TEST_F(BrowseTest, FileLoadedHoldsEveryRecord) {
  Options o;
  o.fileLoaded = true;
  auto w = start(o);
  EXPECT_EQ(w.rows(LIST), kItems);
  EXPECT_EQ(names(w), sortedNames());
  typeKeys(w, "echo1");
  EXPECT_EQ(highlighted(w), "Echo104");
  w.press(BYPARENT);
  EXPECT_EQ(w.rows(LIST), kItems / 3);
  w.pressKey(LIST, cl::KeyPageDown);
  EXPECT_EQ(selectedRow(w), 11);
}

TEST_F(BrowseTest, PopupOffersTheUpdateControlsFirst) {
  auto w = start();
  w.with([&](rt::Window&) { browse->Popup.AddItemMimic("Find", QUERY, "&Find"); });
  w.pressKey(LIST, rt::key::MouseRight);
  rt::DialogRequest menu = driver->box();
  EXPECT_EQ(menu.text, "&Insert|&Change|&Delete|&Find");  // not selecting: no select entry
  driver->answer("&Change");
  EXPECT_TRUE(driver->hasWindow("Update Item"));
  EXPECT_EQ(requests, std::vector<int>{cl::ChangeRecord});
  driver->window("Update Item").press(CANCEL);

  // An empty list offers only the insert entry.
  w.with([&](rt::Window&) { filterA = "ITM:PARENT = 9"; });
  w.press(FILTER);
  w.pressKey(LIST, rt::key::MouseRight);
  EXPECT_EQ(driver->box().text, "&Insert|~&Change|~&Delete|&Find");
  driver->cancel();
}

}  // namespace
}  // namespace zlbrowse
