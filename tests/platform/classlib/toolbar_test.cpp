// The toolbar, its targets and the tip tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/levels.h"
#include "platform/classlib/toolbar.h"
#include "toolbar_form.h"

namespace tbtest {
namespace {

using cl::TipRow;

// This lists the control number of each row that WalkTipTable decodes, in table order.
std::vector<int> controls(const std::string& table) {
  std::vector<int> out;
  for (const TipRow& r : cl::WalkTipTable(table)) out.push_back(r.control);
  return out;
}

TEST(TipTables, RowsInTheLibrarysOrder) {
  EXPECT_EQ(controls(cl::FormInsertTips()), (std::vector<int>{3001, 3009}));
  EXPECT_EQ(controls(cl::FormChangeTips()), (std::vector<int>{3005, 3006, 3007, 3008, 3009, 3010, 3001}));
  EXPECT_EQ(controls(cl::RelTreeTips()), (std::vector<int>{3005, 3006, 3007, 3008, 3009, 3010}));
  // The list-box table holds 3009 twice, and both of those rows carry the same tip, as list[0] and
  // list[5] show.
  EXPECT_EQ(controls(cl::ListBoxTips()), (std::vector<int>{3009, 3005, 3006, 3007, 3008, 3009, 3010, 3001}));
  auto insert = cl::WalkTipTable(cl::FormInsertTips());
  EXPECT_EQ(insert[0].tip, "Save record and add another");
  EXPECT_EQ(insert[1].tip, "Save record and add another");
  auto list = cl::WalkTipTable(cl::ListBoxTips());
  EXPECT_EQ(list[0].tip, list[5].tip);
  EXPECT_EQ(list[7].tip, "Insert a new Record");
  EXPECT_EQ(cl::WalkTipTable(cl::FormChangeTips())[6].tip, "Save this record and add a new one");
}

TEST(TipTables, ByteLayoutAndShortTables) {
  // One short row and one row with a 300-character tip. The second shows the length limit.
  std::string t = cl::MakeTipTable({{0x0BB9, "Go"}, {300, std::string(300, 'x')}});
  ASSERT_GE(t.size(), 6u);
  EXPECT_EQ(static_cast<unsigned char>(t[0]), 2);
  // The control number is stored as two bytes, low byte first, and then a length byte comes before
  // the tip text.
  EXPECT_EQ(static_cast<unsigned char>(t[1]), 0xB9);  // little-endian control number
  EXPECT_EQ(static_cast<unsigned char>(t[2]), 0x0B);
  EXPECT_EQ(static_cast<unsigned char>(t[3]), 2);
  EXPECT_EQ(t.substr(4, 2), "Go");
  auto rows = cl::WalkTipTable(t);
  ASSERT_EQ(rows.size(), 2u);
  // The 300-character tip comes back as 255 characters.
  EXPECT_EQ(rows[1].tip.size(), 255u);  // a tip is at most 255 characters
  // A table cut short gives its complete rows only; an empty one none.
  EXPECT_EQ(cl::WalkTipTable(t.substr(0, 8)).size(), 1u);
  EXPECT_TRUE(cl::WalkTipTable("").empty());
}

// For each form request, the test gives the buttons that must get a tip and the buttons that must
// be enabled. Delete and view requests leave every button untipped and disabled.
TEST(ToolbarUpdate, TipsAndButtonsFollowTheFormsRequest) {
  struct Case {
    int request;
    std::vector<int> tipped, enabled;
  } cases[] = {
      {cl::InsertRecord, {3001, 3009}, {3001, 3009}},
      {cl::ChangeRecord, {3001, 3005, 3006, 3007, 3008, 3009, 3010}, {3001, 3005, 3006, 3007, 3008, 3009, 3010}},
      {cl::DeleteRecord, {}, {}},
      {cl::ViewRecord, {}, {}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh window and toolbar, so no case inherits the tips or enabled state of
    // the one before.
    FormWindow f;
    cl::ToolbarClass tb;
    tb.Init(&f.w);
    cl::ToolbarUpdateClass form;
    form.Request = c.request;
    tb.AddTarget(form, NAME);
    tb.SetTarget(NAME);
    EXPECT_EQ(f.tipped(), c.tipped) << "request " << c.request;
    EXPECT_EQ(f.enabled(), c.enabled) << "request " << c.request;
  }
}

TEST(ToolbarRelTree, TipsAndNavigation) {
  FormWindow f;
  cl::ToolbarClass tb;
  tb.Init(&f.w);
  cl::ToolbarRelTreeClass tree;
  std::vector<int> moves;
  // Navigate is the callback that gets the relation-tree target's moves.
  tree.Navigate = [&](int b) { moves.push_back(b); };
  tb.AddTarget(tree, NAME);
  // Passing 0 makes the toolbar take the first target that can accept it, and here that is the
  // tree.
  tb.SetTarget(0);  // the first target that can take it
  EXPECT_EQ(tb.Current(), &tree);
  EXPECT_EQ(f.w.prop(3005, prop::Tip), "Go to next parent record");
  EXPECT_EQ(f.w.prop(3010, prop::Tip), "Go to previous record");
  EXPECT_FALSE(f.w.enabled(TB::Insert));
  EXPECT_TRUE(f.w.enabled(TB::Down));
}

TEST(Toolbar, TargetsFollowTheFocus) {
  rt::Window w(rt::win::Window, "Two");
  for (int b = TB::First; b <= TB::Last; ++b) w.add(b, ctl::Button);
  w.add(LIST, ctl::List);
  w.add(NAME, ctl::Entry, "@s20");
  cl::ToolbarClass tb;
  tb.Init(&w);
  cl::ToolbarListBoxClass list;
  cl::ToolbarUpdateClass form;
  form.Request = cl::InsertRecord;
  tb.AddTarget(list, LIST);
  tb.AddTarget(form, NAME);
  // SetTarget with a control picks the target registered for that control and rewrites the shared
  // buttons' tips for it. Button 3009 says save for the form and next record for the list.
  tb.SetTarget(NAME);
  EXPECT_EQ(tb.Current(), &form);
  EXPECT_EQ(w.prop(3009, prop::Tip), "Save record and add another");
  tb.SetTarget(LIST);
  EXPECT_EQ(tb.Current(), &list);
  EXPECT_EQ(w.prop(3009, prop::Tip), "Go to the Next Record");
  EXPECT_EQ(w.prop(3001, prop::Tip), "Insert a new Record");
  // A hidden list cannot take the toolbar; the form can.
  w.hide(LIST);
  // Once LIST is hidden, the search with 0 skips the list and falls to the form.
  tb.SetTarget(0);
  EXPECT_EQ(tb.Current(), &form);
  // Removing the current target leaves the toolbar with none and clears the target's Toolbar
  // back-pointer.
  tb.RemoveTarget(form);
  EXPECT_EQ(tb.Current(), nullptr);
  EXPECT_EQ(form.Toolbar, nullptr);
}

}  // namespace
}  // namespace tbtest
