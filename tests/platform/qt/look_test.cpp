// Colours of list cells on the screen: read from the queue fields that
// follow a coloured column ('*' in the FORMAT) and given to the list's cells.
// A selection the program moves is drawn where it now is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTableView>

#include "platform/qt/snapshot.h"
#include "platform/qt/widgets.h"
#include "platform/ui/window.h"
#include "tests/support/widgets.h"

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
  const std::vector<std::vector<C>> expected = {{{255, 16777215, -1, 65280}, {-1, -1, -1, -1}},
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

// What a widget repaints.
struct PaintWatch : QObject {
  QRegion painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

// The program moves the selection of a list whose rows stay the same (the
// next tagged row of the file list, found on the same page): the whole new
// row is drawn selected and the old one plain again, although the selection
// model, whose signals are blocked, does not tell the view.
TEST(ListSelection, ASelectionTheProgramMovesIsRepainted) {
  zltest::Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  QTableView v;
  auto* m = new ListModel(&v);
  m->set({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, {"Name", "N"}, {Qt::AlignLeft, Qt::AlignLeft});
  v.setModel(m);
  v.setSelectionBehavior(QAbstractItemView::SelectRows);
  v.setSelectionMode(QAbstractItemView::SingleSelection);
  v.resize(300, 200);
  v.show();
  rt::qt::showSelection(&v, 1);
  QApplication::processEvents();
  PaintWatch watch;
  v.viewport()->installEventFilter(&watch);
  rt::qt::showSelection(&v, 3);
  QApplication::processEvents();
  v.viewport()->removeEventFilter(&watch);
  EXPECT_EQ(v.selectionModel()->selectedRows(), QModelIndexList{m->index(2, 0)});
  for (int row : {0, 2})
    for (int column : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      EXPECT_TRUE(watch.painted.contains(v.visualRect(m->index(row, column))));
    }
}

}  // namespace
