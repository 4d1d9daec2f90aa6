#include "platform/qt/widgets.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace rt::qt {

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
  return {};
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
