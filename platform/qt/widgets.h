// Small widgets of the screen: the list's table model and a spin box that
// keeps the runtime's text (its picture decides what the value looks like).
#pragma once

#include <QAbstractSpinBox>
#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>

#include <QColor>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rt::qt {

// A caption as shown where no hot key is drawn: each '&' that marks a hot key
// left out, "&&" shown as one '&'.
QString withoutHotKeys(QString s);

// A caption as the screen shows it with its hot key: the runtime's hot key
// is the letter after the first lone '&' ("&Error &Defaults" is Alt+E), so
// that marker alone is kept and any later one left out, and the letter a
// window underlines is the letter that presses it; "&&" stays one '&'.
QString hotKeyText(const QString& s);

// The colour a runtime colour value stands for: 0x00BBGGRR, or one of the
// desktop's colours (80000000h + the desktop's colour index, as the runtime
// numbers them, also written as the negative 32-bit number), taken from the
// screen's palette; none for -1 (no colour) or a value that is neither.
std::optional<QColor> runtimeColour(long long value);
std::optional<QColor> runtimeColour(const std::string& value);

// Letters in a menu follow the runtime, not Qt: an item that is greyed
// takes no letter (a letter only it shows does nothing), one item with the
// letter is chosen, several with it take the highlight in turn and none is
// chosen. Installed on each menu the screen makes.
void keepMenuLetters(QWidget* menu);

// Shows row `row` (1-based; none when out of range) as the list's selection,
// as the program set it (the cursor in `column`), and scrolls to it. The selection model's signals
// stay blocked, so the change does not come back as the user's choice; the
// view learns of a change only through them, so it repaints its rows here.
void showSelection(QTableView* view, int row, int column = 1);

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
