// Small widgets of the screen: the list's table model and a spin box that
// keeps the runtime's text (its picture decides what the value looks like).
#pragma once

#include <QAbstractSpinBox>
#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>
#include <vector>

namespace rt::qt {

// A caption as shown where no hot key is drawn: each '&' that marks a hot key
// left out, "&&" shown as one '&'.
QString withoutHotKeys(QString s);

// Shows row `row` (1-based; none when out of range) as the list's selection,
// as the program set it, and scrolls to it. The selection model's signals
// stay blocked, so the change does not come back as the user's choice; the
// view learns of a change only through them, so it repaints its rows here.
void showSelection(QTableView* view, int row);

class ListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void set(std::vector<std::vector<QString>> rows, std::vector<QString> headers, std::vector<Qt::Alignment> align);
  // Per row and column: text, background, selected text, selected background
  // (0x00BBGGRR, -1 none); empty when the list has no coloured columns.
  void setColours(std::vector<std::vector<std::array<long, 4>>> colours);
  // The selected text and background colours of a cell (roles of data()).
  static constexpr int SelectedTextRole = Qt::UserRole + 1;
  static constexpr int SelectedBackgroundRole = Qt::UserRole + 2;
  QString text(int row, int column) const;
  // The list's icons and, per row and column, the number of the one shown (0 none).
  void setIcons(std::vector<QIcon> icons, std::vector<std::vector<int>> shown);

 private:
  std::vector<std::vector<QString>> rows_;
  std::vector<QString> headers_;
  std::vector<Qt::Alignment> align_;
  std::vector<std::vector<std::array<long, 4>>> colours_;
  std::vector<QIcon> icons_;
  std::vector<std::vector<int>> shown_;
};

// Draws a selected cell in the selected colours its row gives, where it gives them.
class ListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class SpinEdit : public QAbstractSpinBox {
 public:
  using QAbstractSpinBox::QAbstractSpinBox;
  double low = 0, high = 0, step = 1;
  bool ranged = false;
  void stepBy(int steps) override;
  void setText(const QString& text);

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

}  // namespace rt::qt
