// The toolbar's buttons pressed by the user: a form's VCR requests, and a
// browse moved through its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_fixture.h"
#include "platform/classlib/toolbar.h"
#include "platform/ui/driver.h"
#include "toolbar_form.h"

namespace tbtest {
namespace {

namespace ev = rt::ev;

// Each toolbar button press on a form target must reach the form as an Accepted event on OK, with
// the shared vcr variable set to that button's request.
TEST(ToolbarButtons, AButtonSavesWithItsVcrRequest) {
  rt::TestDriver d;
  std::vector<int> vcrs;
  int request = cl::ChangeRecord;
  d.start([&] {
    FormWindow f;
    cl::ToolbarClass tb;
    tb.Init(&f.w);
    cl::ToolbarUpdateClass form;
    form.Request = request;
    form.OkControl = OK;
    int vcr = cl::VCRNone;
    // The form writes its VCR request through this pointer, so the accept loop reads what the
    // toolbar set.
    form.VCR = &vcr;
    tb.AddTarget(form, NAME);
    f.w.open();
    tb.SetTarget(NAME);
    while (f.w.accept()) {
      // TakeEvent returns true when the toolbar has handled the event, and the loop then skips its
      // own handling.
      if (tb.TakeEvent()) continue;
      if (rt::event() == ev::Accepted && rt::field() == OK) {
        vcrs.push_back(vcr);
        // Setting vcr back to VCRNone after each save makes every press record only its own
        // request.
        vcr = cl::VCRNone;
      }
    }
  });
  auto w = d.window("Form");
  struct Press {
    int button, vcr;
  } presses[] = {{TB::Down, cl::VCRForward},        {TB::Up, cl::VCRBackward}, {TB::PageDown, cl::VCRPageForward},
                 {TB::PageUp, cl::VCRPageBackward}, {TB::Top, cl::VCRFirst},   {TB::Bottom, cl::VCRLast},
                 {TB::Insert, cl::VCRInsert}};
  std::vector<int> expect;
  for (const Press& p : presses) {
    w.press(p.button);
    expect.push_back(p.vcr);
  }
  EXPECT_EQ(vcrs, expect);
  // The form's Change button stays disabled.
  EXPECT_FALSE(w.enabled(TB::Change));  // a form has no change button
  w.close();
}

}  // namespace
}  // namespace tbtest

namespace zlbrowse {
namespace {

namespace TB = cl::ToolbarButton;

TEST_F(BrowseTest, ToolbarButtonsMoveThroughTheList) {
  Options o;
  o.toolbar = true;
  // The toolbar option shows the browse with toolbar buttons, and all holds the names in the
  // browse's sort order.
  auto w = start(o);
  std::vector<std::string> all = sortedNames();
  EXPECT_EQ(w.get(TB::Down, prop::Tip), "Go to the Next Record");
  EXPECT_EQ(w.get(TB::Bottom, prop::Tip), "Go to the Last Page");
  EXPECT_TRUE(w.enabled(TB::Insert));
  EXPECT_TRUE(w.enabled(TB::Locate));   // the query control is the locate button
  EXPECT_FALSE(w.enabled(TB::Select));  // hidden: not selecting
  w.press(TB::Down);
  EXPECT_EQ(highlighted(w), all[1]);
  // From the highlight on row 1, PageDown moves the list on by ten: all[10] now heads the page and
  // the highlight keeps its place at all[11].
  w.press(TB::PageDown);
  EXPECT_EQ(names(w).front(), all[10]);
  EXPECT_EQ(highlighted(w), all[11]);
  w.press(TB::Up);
  EXPECT_EQ(highlighted(w), all[10]);
  // PageUp goes back ten, so the page starts at all[0] again.
  w.press(TB::PageUp);
  EXPECT_EQ(names(w).front(), all[0]);
  w.press(TB::Bottom);
  EXPECT_EQ(highlighted(w), all.back());
  w.press(TB::Top);
  EXPECT_EQ(highlighted(w), all.front());
  // Change opens the browse's update window. Cancelling it still leaves one ChangeRecord in the
  // requests.
  w.press(TB::Change);  // presses the browse's change control
  EXPECT_TRUE(driver->hasWindow("Update Item"));
  driver->window("Update Item").press(CANCEL);
  EXPECT_EQ(requests, std::vector<int>{cl::ChangeRecord});
}

}  // namespace
}  // namespace zlbrowse
