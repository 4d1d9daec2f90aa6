// Colours of list cells on the screen: read from the queue fields that
// follow a coloured column ('*' in the FORMAT) and given to the list's cells.
#include <gtest/gtest.h>

#include <QColor>

#include "platform/qt/snapshot.h"
#include "platform/qt/widgets.h"
#include "platform/ui/window.h"

namespace {

using rt::qt::ListModel;

TEST(ListColours, ComeFromTheFourFieldsAfterAColouredColumnAndReachTheCells) {
  rt::Window w(rt::win::Window, "Coloured");
  // Column 1 (field 1) is coloured: fields 2..5 are its colours; column 2 shows field 6.
  w.add(1, rt::ctl::List);
  w.setProp(1, rt::prop::Format, "40L(2)|*~Name~@s20@40L(2)~Note~@s20@");
  auto rows = std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{
      {"Red on white", "255", "16777215", "-1", "65280", "one"},  // 0x0000FF text, white, none, green
      {"Plain", "-1", "-1", "-1", "-1", "two"},
      {"Blue", "16711680", "", "x", "0", "three"}});  // blank and non-numbers are none; 0 is black
  w.setSource(1, rows);
  rt::qt::WindowShot shot = rt::qt::take(w, 1);
  const rt::qt::ControlShot* list = shot.control(1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rows.size(), 3u);
  EXPECT_EQ(list->rows[0], (std::vector<std::string>{"Red on white", "one"}));
  using C = std::array<long, 4>;
  const std::vector<std::vector<C>> expected = {
      {{255, 16777215, -1, 65280}, {-1, -1, -1, -1}},
      {{-1, -1, -1, -1}, {-1, -1, -1, -1}},
      {{16711680, -1, -1, 0}, {-1, -1, -1, -1}}};
  EXPECT_EQ(list->colours, expected);

  ListModel m;
  m.set({{"Red on white", "one"}, {"Plain", "two"}, {"Blue", "three"}}, {"Name", "Note"},
        {Qt::AlignLeft, Qt::AlignLeft});
  m.setColours(list->colours);
  auto colour = [&](int row, int column, int role) { return m.data(m.index(row, column), role); };
  EXPECT_EQ(colour(0, 0, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));  // 0x00BBGGRR
  EXPECT_EQ(colour(0, 0, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
  EXPECT_FALSE(colour(0, 0, ListModel::SelectedTextRole).isValid());
  EXPECT_EQ(colour(0, 0, ListModel::SelectedBackgroundRole).value<QColor>(), QColor(0, 255, 0));
  EXPECT_FALSE(colour(0, 1, Qt::ForegroundRole).isValid());  // a column without colours
  EXPECT_FALSE(colour(1, 0, Qt::BackgroundRole).isValid());
  EXPECT_EQ(colour(2, 0, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
  EXPECT_EQ(colour(2, 0, ListModel::SelectedBackgroundRole).value<QColor>(), QColor(0, 0, 0));
}

TEST(ListColours, AListWithoutColouredColumnsCarriesNone) {
  rt::Window w(rt::win::Window, "Plain");
  w.add(1, rt::ctl::List);
  w.setProp(1, rt::prop::Format, "40L(2)|~Name~@s20@");
  w.setSource(1, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{{"a", "255"}}));
  EXPECT_TRUE(rt::qt::take(w, 1).control(1)->colours.empty());
}

}  // namespace
