// Small widgets of the screen: the list's table model and a spin box that
// keeps the runtime's text (its picture decides what the value looks like).
#pragma once

#include <QAbstractSpinBox>
#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace rt::qt {

class ListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void set(std::vector<std::vector<QString>> rows, std::vector<QString> headers, std::vector<Qt::Alignment> align);
  QString text(int row, int column) const;

 private:
  std::vector<std::vector<QString>> rows_;
  std::vector<QString> headers_;
  std::vector<Qt::Alignment> align_;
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
