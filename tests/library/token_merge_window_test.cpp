// Token merge: the token window, played through the test driver, inserting
// a braced token at the caret of an entry.
#include <gtest/gtest.h>

#include <string>

#include "library/token_merge.h"
#include "platform/ui/driver.h"
#include "resources/vqmerge_tokenpick.h"
#include "tests/library/token_merge_fixture.h"

namespace zl {
namespace {

struct MergeTokenWindow : mergetest::Merge {};

constexpr const char* kTitle = "Select Merge Token Field";

// Runs SELECTTOKEN over an entry holding `text` with the caret at `caret`;
// the test plays the user through `user`. Returns the text and what the entry
// shows afterwards.
struct Picked {
  std::string text, shown;
};
template <class User>
Picked pick(VQMERGECT& m, std::string text, long caret, User user) {
  rt::TestDriver d;
  Picked out;
  d.start([&] {
    rt::Window caller(rt::win::Window, "Letter");
    caller.add(1, rt::ctl::Entry, "@s40");
    caller.bind(1, text);
    caller.setProp(1, rt::prop::Selected, caret);
    m.SELECTTOKEN(caller, 1, text);
    out.text = text;
    out.shown = caller.contents(1);
  });
  user(d);
  EXPECT_TRUE(d.finished());
  return out;
}

TEST_F(MergeTokenWindow, TheWindowListsTheTokensAndInsertsThePickedOneAtTheCaret) {
  const std::string letter = "Dear , thank you";  // 16 characters
  // Select button on the second row, the caret after "Dear ".
  Picked p = pick(m, letter, 6, [](rt::TestDriver& d) {
    auto w = d.window(kTitle);
    ASSERT_EQ(w.rows(vqmerge::FEQ::LIST), 4);
    EXPECT_EQ(w.row(vqmerge::FEQ::LIST, 1), (std::vector<std::string>{"BLANK", ""}));
    EXPECT_EQ(w.row(vqmerge::FEQ::LIST, 3)[0], "SURNAME");
    EXPECT_EQ(w.row(vqmerge::FEQ::LIST, 3)[1], "CLIP(CUS:Surname)");
    w.selectRow(vqmerge::FEQ::LIST, 2);
    w.press("&Select");
  });
  EXPECT_EQ(p.text, "Dear {NAME}, tha");
  EXPECT_EQ(p.shown, "Dear {NAME}, tha");

  // A double-click picks the row under it.
  p = pick(m, letter, 6, [](rt::TestDriver& d) { d.window(kTitle).doubleClick(vqmerge::FEQ::LIST, 4); });
  EXPECT_EQ(p.text, "Dear {TOTAL}, th");

  // The caret at the start of an empty entry: the braced token alone.
  p = pick(m, std::string(20, ' '), 1, [](rt::TestDriver& d) { d.window(kTitle).press("&Select"); });
  EXPECT_EQ(p.text, "{BLANK}             ");

  // A caret beyond the end leaves no room: the text stays as it was.
  p = pick(m, "abc", 10, [](rt::TestDriver& d) { d.window(kTitle).press("&Select"); });
  EXPECT_EQ(p.text, "abc");

  // Close inserts nothing.
  p = pick(m, letter, 6, [](rt::TestDriver& d) { d.window(kTitle).press("Cl&ose"); });
  EXPECT_EQ(p.text, letter);
}

TEST(MergeWindow, WithoutTokensTheUserIsToldAndNothingIsInserted) {
  VQMERGECT m;
  m.INIT();
  Picked p = pick(m, "Dear ", 1, [](rt::TestDriver& d) {
    ASSERT_TRUE(d.boxOpen());
    rt::DialogRequest box = d.box();
    EXPECT_EQ(box.text, "There are no tokens available");
    EXPECT_EQ(box.caption, std::optional<std::string>("No Records"));
    EXPECT_EQ(box.icon, std::optional<std::string>(rt::icon::Asterisk));
    EXPECT_EQ(box.buttons, std::to_string(rt::button::OK));
    d.answer(rt::button::OK);
    auto w = d.window(kTitle);  // the window opens all the same
    EXPECT_EQ(w.rows(vqmerge::FEQ::LIST), 0);
    w.press("&Select");
  });
  EXPECT_EQ(p.text, "Dear ");
  m.KILL();
}

}  // namespace
}  // namespace zl
