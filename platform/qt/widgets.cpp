/*
 * Helpers the GUI thread uses to draw the window copies in Qt widgets: caption hot-key rewriting,
 * runtime colour numbers turned into QColor, a key filter for menus, and a table model with a
 * delegate for lists. ListModel keeps the rows, headers and alignment, which set() replaces
 * together by resetting the model, while setColours and setIcons replace per-cell tables and then
 * signal that every cell changed. data() serves those tables by role, and ListDelegate applies the
 * two selected-colour roles only to selected cells. showSelection moves a list's selection with
 * the selection model's signals blocked. SpinEdit steps a value that is kept as text, not as a
 * number.
 */
#include "platform/qt/widgets.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace rt::qt {

// "&&" is parked as \x01 so that removing the markers spares it: "A&&B &Cut" becomes "A&B Cut".
QString withoutHotKeys(QString s) {
  s.replace("&&", "\x01");
  s.remove('&');
  s.replace("\x01", "&");
  return s;
}

// For example, "&Error &Defaults" becomes "&Error Defaults", and "Save && &Go" keeps its "&&".
QString hotKeyText(const QString& s) {
  QString out;
  bool marked = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s.at(i) != '&') {
      out += s.at(i);
      continue;
    }
    if (i + 1 < s.size() && s.at(i + 1) == '&') {
      out += "&&";
      ++i;
      continue;
    }
    // A '&' at the very end marks no letter, so it is dropped.
    if (!marked && i + 1 < s.size()) out += '&';
    marked = true;
  }
  return out;
}

namespace {

class MenuLetters : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* menu = qobject_cast<QMenu*>(o);
    auto* k = static_cast<QKeyEvent*>(e);
    // Alt, Shift and the keypad flag are ignored, so Alt+E and Shift+e count as the letter; any
    // other modifier is left for Qt.
    const auto mods = k->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    if (!menu || mods != Qt::NoModifier || k->text().size() != 1 || !k->text().at(0).isLetterOrNumber()) return false;
    const QChar letter = k->text().at(0).toUpper();
    std::vector<QAction*> found;
    bool greyed = false;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const QKeySequence m = QKeySequence::mnemonic(a->text());
      if (m.isEmpty() || QChar(static_cast<char16_t>(m[0].key() & 0xffff)).toUpper() != letter) continue;
      if (a->isEnabled())
        found.push_back(a);
      else
        greyed = true;
    }
    // If only greyed items have the letter, the key is swallowed and does nothing. If no item has
    // it, false leaves the key to Qt.
    if (found.empty()) return greyed;  // a greyed item's letter does nothing
    if (found.size() == 1) {
      // One match: it becomes the active item, and a Return key press makes the menu choose it.
      menu->setActiveAction(found.front());
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
      return true;
    }
    // Several matches: the highlight moves to the match after the active one, wrapping round. With
    // three matches and the third active, the first is next; with none of them active, the first.
    std::size_t next = 0;
    for (std::size_t i = 0; i < found.size(); ++i)
      if (found[i] == menu->activeAction()) next = (i + 1) % found.size();
    menu->setActiveAction(found[next]);
    return true;
  }
};

}  // namespace

// 0 to 0xFFFFFF is 0x00BBGGRR, so 0x0000FF is red. A desktop index is accepted as 0x80000000 to
// 0x80000018, or as its negative 32-bit form, since the cast maps -0x80000000 to 0x80000000. -1
// casts to 0xFFFFFFFF, which is out of range, so it gives none.
std::optional<QColor> runtimeColour(long long value) {
  const auto v = static_cast<std::uint32_t>(value);
  if (value >= 0 && value <= 0xFFFFFF)
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
  if (value < -0x80000000LL || value > 0xFFFFFFFFLL || v < 0x80000000u || v > 0x80000018u) return std::nullopt;
  // The desktop's colours, in the order of their indexes (scroll bar,
  // desktop, active caption, ... info background), as roles of the palette.
  using P = QPalette;
  struct Role {
    P::ColorGroup group;
    P::ColorRole role;
  };
  static constexpr Role kRoles[] = {
      {P::Active, P::Button},           // scroll bar
      {P::Active, P::Dark},             // desktop
      {P::Active, P::Highlight},        // active caption
      {P::Inactive, P::Mid},            // inactive caption
      {P::Active, P::Window},           // menu
      {P::Active, P::Base},             // window background
      {P::Active, P::Shadow},           // window frame
      {P::Active, P::WindowText},       // menu text
      {P::Active, P::Text},             // window text
      {P::Active, P::HighlightedText},  // caption text
      {P::Active, P::Window},           // active border
      {P::Inactive, P::Window},         // inactive border
      {P::Active, P::Dark},             // application workspace
      {P::Active, P::Highlight},        // selected item
      {P::Active, P::HighlightedText},  // selected item's text
      {P::Active, P::Button},           // button face
      {P::Active, P::Dark},             // button shadow
      {P::Disabled, P::Text},           // greyed text
      {P::Active, P::ButtonText},       // button text
      {P::Disabled, P::WindowText},     // inactive caption text
      {P::Active, P::Light},            // button highlight
      {P::Active, P::Shadow},           // 3-D dark shadow
      {P::Active, P::Midlight},         // 3-D light
      {P::Active, P::ToolTipText},      // tooltip text
      {P::Active, P::ToolTipBase},      // tooltip background
  };
  // The table must hold one entry for each of the 25 indexes, 0 to 0x18, that the range check lets
  // through.
  static_assert(std::size(kRoles) == 0x19);
  const Role& r = kRoles[v - 0x80000000u];
  return QGuiApplication::palette().color(r.group, r.role);
}

// The whole string must be a decimal number: "" and "12px" give none.
std::optional<QColor> runtimeColour(const std::string& value) {
  if (value.empty()) return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(value.c_str(), &end, 10);
  if (!end || *end) return std::nullopt;
  return runtimeColour(v);
}

void keepMenuLetters(QWidget* menu) {
  // One filter object serves every menu. It is made once and never deleted, so it outlives each
  // menu.
  static MenuLetters* letters = new MenuLetters;
  menu->installEventFilter(letters);
}

void showSelection(QTableView* view, int row, int column) {
  QItemSelectionModel* selection = view->selectionModel();
  QSignalBlocker block(selection);
  QAbstractItemModel* m = view->model();
  // The row is 1-based. The column is clamped into the model, so 0 picks the first column and too
  // large a number picks the last.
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
  // There is at least one column even without headers, so the rows' text still shows.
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
    // Columns beyond align_ are aligned left.
    return QVariant::fromValue((c < align_.size() ? align_[c] : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (role == Qt::DecorationRole) {
    auto r = static_cast<std::size_t>(index.row()), c = static_cast<std::size_t>(index.column());
    if (r >= shown_.size() || c >= shown_[r].size()) return {};
    const int n = shown_[r][c];
    // Icon numbers are 1-based into icons_; 0 or a number past the end shows no icon.
    if (n < 1 || n > static_cast<int>(icons_.size())) return {};
    return icons_[static_cast<std::size_t>(n - 1)];
  }
  // The role picks one of the cell's four colours, in the order the snapshot stores them.
  int which = role == Qt::ForegroundRole       ? 0
              : role == Qt::BackgroundRole     ? 1
              : role == SelectedTextRole       ? 2
              : role == SelectedBackgroundRole ? 3
                                               : -1;
  auto r = static_cast<std::size_t>(index.row()), c = static_cast<std::size_t>(index.column());
  if (which >= 0 && r < colours_.size() && c < colours_[r].size()) {
    // -1, or a number that is no colour, returns nothing, so the view's default colour applies.
    if (auto shown = runtimeColour(colours_[r][c][static_cast<std::size_t>(which)])) return *shown;
  }
  return {};
}

void ListModel::setColours(std::vector<std::vector<std::array<long, 4>>> colours) {
  // Equal colours return early, so an unchanged copy causes no repaint.
  if (colours == colours_) return;
  colours_ = std::move(colours);
  // Any cell may have changed, so the signal covers all of them; with no rows there is no valid
  // range to report.
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)));
}

// Unlike setColours, this signals a change even when nothing differs.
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
  // The reset makes the views read all rows, headers and alignments anew.
  beginResetModel();
  rows_ = std::move(rows);
  headers_ = std::move(headers);
  align_ = std::move(align);
  endResetModel();
}

void ListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Only a selected cell takes the selected colours; every other cell keeps the foreground and
  // background roles.
  if (!(option->state & QStyle::State_Selected)) return;
  if (QVariant v = index.data(ListModel::SelectedTextRole); v.isValid())
    option->palette.setColor(QPalette::HighlightedText, v.value<QColor>());
  if (QVariant v = index.data(ListModel::SelectedBackgroundRole); v.isValid())
    option->palette.setColor(QPalette::Highlight, v.value<QColor>());
}

// Only digits, '.' and '-' are kept, so "$1,234.50" is read as 1234.50. A text that does not parse
// starts from low. The number of decimals in the text is kept, so "1.50" stepped by 1 becomes
// "2.50". editingFinished then reports the new text as a finished edit.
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
// Writes the runtime's text as it stands, with no parsing, stepping or clamping.
void SpinEdit::setText(const QString& text) { lineEdit()->setText(text); }
}  // namespace rt::qt
