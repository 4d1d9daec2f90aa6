// A browse inside a window manager: the manager's request makes it a select
// browse, its update procedure runs through the manager, and a selection
// ends the window with the response the caller reads.
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/classlib/windowmanager.h"

namespace zlbrowse {
namespace {

class BrowseProc : public cl::WindowManager {
 public:
  BrowseProc(rt::File& items, std::function<void()> update) : items_(items), view_(items), update_(std::move(update)) {}

  // Request is copied from the global before the base Init runs, and a nonzero result from the
  // base Init is passed on. Both globals are then zeroed, so later reads see only values set after
  // this point.
  int Init() override {
    Request = cl::globalRequest();
    if (int rv = WindowManager::Init()) return rv;
    cl::globalRequest() = cl::globalResponse() = 0;
    items_.open();
    window_.add(LIST, ctl::List);
    window_.setProp(LIST, prop::Format, "80L(2)|M~Name~@s20@40R(2)|M~Id~@n5@");
    window_.add(INSERT, ctl::Button, "&Insert");
    window_.add(CHANGE, ctl::Button, "&Change");
    window_.add(DELETE, ctl::Button, "&Delete");
    window_.add(SELECT, ctl::Button, "&Select");
    window_.add(CLOSE, ctl::Button, "Close");
    // Win is set, and the window opened, before the browse is initialised with this manager as its
    // owner.
    Win = &window_;
    window_.open();
    browse_.Init(LIST, view_, window_, this);
    browse_.AddSortOrder(&items_.key("ITM:KNAME"));
    browse_.AddSortOrder(&items_.key("ITM:KID"));
    // The sheet's tabs are added after the two sort orders, and SortSheet lets a tab choice switch
    // the order. In the tests, TAB2 gives number order.
    if (withSheet) {
      window_.add(SHEET, ctl::Sheet);
      window_.add(TAB1, ctl::Tab, "By Name", SHEET);
      window_.add(TAB2, ctl::Tab, "By Number", SHEET);
      browse_.SortSheet = SHEET;
    }
    browse_.AddField("ITM:NAME");
    browse_.AddField("ITM:ID");
    browse_.SelectControl = SELECT;
    // A ViewRecord request leaves the insert, change and delete controls unset, so a double click
    // opens no form.
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = INSERT;
      browse_.ChangeControl = CHANGE;
      browse_.DeleteControl = DELETE;
    }
    // Update requests go to RunProcedure(1), which calls the update_ callback.
    browse_.AskProcedure = 1;
    // The close button ends the window with a cancelled response, which Run returns.
    AddItem(CLOSE, cl::RequestCancelled);
    if (withToolbar) {
      for (int b = cl::ToolbarButton::First; b <= cl::ToolbarButton::Last; ++b) window_.add(b, ctl::Button);
      toolbar_.Init(&window_);
      AddItem(toolbar_);
      browse_.AddToolbarTarget(toolbar_);
    }
    return cl::Level::Benign;
  }
  // The base Kill runs first and may stop the rest. After it, the file is closed and Response is
  // copied to the global response for the caller.
  int Kill() override {
    if (int rv = WindowManager::Kill()) return rv;
    items_.close();
    cl::globalResponse() = Response;
    return cl::Level::Benign;
  }
  void RunProcedure(int number) override {
    if (number == 1) update_();
  }

  rt::File& items_;
  rt::View view_;
  // Declared after items_ and view_, so view_ is built over items_ before the window exists.
  rt::Window window_{rt::win::Window, "Browse Items"};
  cl::BrowseClass browse_;
  cl::ToolbarClass toolbar_;
  bool withToolbar = false;
  bool withSheet = false;
  // Numbers chosen apart from the FEQ values 1–23.
  enum { SHEET = 40, TAB1 = 41, TAB2 = 42 };
  std::function<void()> update_;
};

// A SelectRecord request shows the select control. A double click on row 4 ends Run with a
// completed response, leaving the fourth name in order in the record buffer.
TEST_F(BrowseTest, CalledToSelectReturnsTheChosenRecord) {
  driver = std::make_unique<rt::TestDriver>();
  int response = 0;
  std::string chosen;
  driver->start([&] {
    BrowseProc p(*items, [this] { updateForm(); });
    cl::globalRequest() = cl::SelectRecord;
    response = p.Run();
    chosen = rt::clip(items->text("ITM:NAME"));
  });
  auto w = driver->window("Browse Items");
  EXPECT_TRUE(w.visible(SELECT));
  EXPECT_EQ(w.rows(LIST), 10);
  w.doubleClick(LIST, 4);  // selecting: a double click selects
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCompleted);
  EXPECT_EQ(chosen, sortedNames()[3]);
}

// Request 0 allows updates. The change form runs through the manager's procedure, and the
// highlight follows the renamed record to "Aaa". Close returns a cancelled response.
TEST_F(BrowseTest, UpdateProcedureRunsThroughTheWindowManager) {
  driver = std::make_unique<rt::TestDriver>();
  int response = 0;
  driver->start([&] {
    BrowseProc p(*items, [this] { updateForm(); });
    cl::globalRequest() = 0;
    response = p.Run();
  });
  auto w = driver->window("Browse Items");
  EXPECT_FALSE(w.visible(SELECT));
  w.selectRow(LIST, 2);
  w.press(CHANGE);
  auto f = driver->window("Update Item");
  f.type(NAME, "Aaa");
  f.press(OK);
  EXPECT_EQ(requests, std::vector<int>{cl::ChangeRecord});
  EXPECT_EQ(highlighted(w), "Aaa");
  w.press(CLOSE);
  ASSERT_TRUE(driver->finished());
  EXPECT_EQ(response, cl::RequestCancelled);
}

// The toolbar is registered with both the manager and the browse. One Down press must move exactly
// one row, to all[1].
TEST_F(BrowseTest, TheManagersToolbarMovesTheListOnce) {
  driver = std::make_unique<rt::TestDriver>();
  driver->start([&] {
    BrowseProc p(*items, [this] { updateForm(); });
    p.withToolbar = true;
    cl::globalRequest() = 0;
    p.Run();
  });
  auto w = driver->window("Browse Items");
  std::vector<std::string> all = sortedNames();
  w.press(cl::ToolbarButton::Down);
  EXPECT_EQ(highlighted(w), all[1]);
  w.press(cl::ToolbarButton::PageDown);
  EXPECT_EQ(names(w).front(), all[10]);
  w.press(cl::ToolbarButton::Insert);
  EXPECT_TRUE(driver->hasWindow("Update Item"));
  driver->window("Update Item").press(CANCEL);
  EXPECT_EQ(requests, std::vector<int>{cl::InsertRecord});
  w.close();
  EXPECT_TRUE(driver->finished());
}

TEST_F(BrowseTest, TheSheetsTabPicksTheSortOrder) {
  driver = std::make_unique<rt::TestDriver>();
  driver->start([&] {
    BrowseProc p(*items, [this] { updateForm(); });
    p.withSheet = true;
    cl::globalRequest() = 0;
    p.Run();
  });
  auto w = driver->window("Browse Items");
  EXPECT_EQ(names(w).front(), sortedNames().front());
  w.selectTab(BrowseProc::SHEET, BrowseProc::TAB2);
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(names(w)[0], itemName(1));
  EXPECT_EQ(names(w)[1], itemName(2));
  w.selectTab(BrowseProc::SHEET, BrowseProc::TAB1);
  w.pressKey(LIST, rt::key::Ctrl | rt::key::Home);
  EXPECT_EQ(names(w).front(), sortedNames().front());
  w.close();
}

// Under ViewRecord no request reaches updateForm, so requests stays empty.
TEST_F(BrowseTest, ViewOnlyBrowseRunsNoUpdate) {
  driver = std::make_unique<rt::TestDriver>();
  driver->start([&] {
    BrowseProc p(*items, [this] { updateForm(); });
    cl::globalRequest() = cl::ViewRecord;
    p.Run();
  });
  auto w = driver->window("Browse Items");
  w.doubleClick(LIST, 2);  // no change control: nothing opens
  EXPECT_FALSE(driver->hasWindow("Update Item"));
  EXPECT_TRUE(requests.empty());
  w.close();
  EXPECT_TRUE(driver->finished());
}

}  // namespace
}  // namespace zlbrowse
