#include "platform/qt/widgets.h"

#include <QColor>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace rt::qt {

QString withoutHotKeys(QString s) {
  s.replace("&&", "\x01");
  s.remove('&');
  s.replace("\x01", "&");
  return s;
}

void showSelection(QTableView* view, int row, int column) {
  QItemSelectionModel* selection = view->selectionModel();
  QSignalBlocker block(selection);
  QAbstractItemModel* m = view->model();
  if (row >= 1 && row <= m->rowCount()) {
    QModelIndex i = m->index(row - 1, std::clamp(column - 1, 0, std::max(0, m->columnCount() - 1)));
    selection->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(i);
  } else {
    selection->clearSelection();
  }
  view->viewport()->update();
}

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(headers_.size()));
}

QString ListModel::text(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const auto& r = rows_[static_cast<std::size_t>(row)];
  return column >= 0 && column < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(column)] : QString();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    auto c = static_cast<std::size_t>(index.column());
    return QVariant::fromValue((c < align_.size() ? align_[c] : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (role == Qt::DecorationRole) {
    auto r = static_cast<std::size_t>(index.row()), c = static_cast<std::size_t>(index.column());
    if (r >= shown_.size() || c >= shown_[r].size()) return {};
    const int n = shown_[r][c];
    if (n < 1 || n > static_cast<int>(icons_.size())) return {};
    return icons_[static_cast<std::size_t>(n - 1)];
  }
  int which = role == Qt::ForegroundRole       ? 0
              : role == Qt::BackgroundRole     ? 1
              : role == SelectedTextRole       ? 2
              : role == SelectedBackgroundRole ? 3
                                               : -1;
  auto r = static_cast<std::size_t>(index.row()), c = static_cast<std::size_t>(index.column());
  if (which >= 0 && r < colours_.size() && c < colours_[r].size()) {
    long bgr = colours_[r][c][static_cast<std::size_t>(which)];
    if (bgr >= 0)
      return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                    static_cast<int>((bgr >> 16) & 0xFF));
  }
  return {};
}

void ListModel::setColours(std::vector<std::vector<std::array<long, 4>>> colours) {
  if (colours == colours_) return;
  colours_ = std::move(colours);
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)));
}

void ListModel::setIcons(std::vector<QIcon> icons, std::vector<std::vector<int>> shown) {
  icons_ = std::move(icons);
  shown_ = std::move(shown);
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)));
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  auto c = static_cast<std::size_t>(section);
  if (role == Qt::DisplayRole) return c < headers_.size() ? headers_[c] : QString();
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((c < align_.size() ? align_[c] : Qt::AlignLeft) | Qt::AlignVCenter);
  return {};
}

void ListModel::set(std::vector<std::vector<QString>> rows, std::vector<QString> headers,
                    std::vector<Qt::Alignment> align) {
  beginResetModel();
  rows_ = std::move(rows);
  headers_ = std::move(headers);
  align_ = std::move(align);
  endResetModel();
}

void ListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!(option->state & QStyle::State_Selected)) return;
  if (QVariant v = index.data(ListModel::SelectedTextRole); v.isValid())
    option->palette.setColor(QPalette::HighlightedText, v.value<QColor>());
  if (QVariant v = index.data(ListModel::SelectedBackgroundRole); v.isValid())
    option->palette.setColor(QPalette::Highlight, v.value<QColor>());
}

void SpinEdit::stepBy(int steps) {
  QString t = lineEdit()->text();
  QString digits;
  for (QChar ch : t)
    if (ch.isDigit() || ch == '.' || ch == '-') digits += ch;
  bool ok = false;
  double v = digits.toDouble(&ok);
  if (!ok) v = low;
  v += steps * step;
  if (ranged) v = std::clamp(v, low, high);
  int decimals = 0;
  if (int dot = static_cast<int>(digits.indexOf('.')); dot >= 0) decimals = static_cast<int>(digits.size()) - dot - 1;
  lineEdit()->setText(QString::number(v, 'f', decimals));
  emit editingFinished();
}

}  // namespace rt::qt

namespace rt::qt {
void SpinEdit::setText(const QString& text) { lineEdit()->setText(text); }
}  // namespace rt::qt
