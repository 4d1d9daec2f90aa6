// The kinds of control on the screen, one class each (see controlkinds.h).
#include "platform/qt/controlkinds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/qt/gui.h"
#include "platform/qt/guishared.h"
#include "platform/qt/guiwindow.h"
#include "platform/qt/icons.h"
#include "platform/qt/widgets.h"
#include "platform/ui/listformat.h"
#include "platform/ui/user.h"

namespace rt::qt {

// Adds a note only on a difference; the note quotes both texts through ansi() and ends in "; " so
// that notes run on in one line.
void Findings::differs(const QString& shows, const QString& model) {
  if (shows != model) note() << "shows \"" << ansi(shows) << "\", the model \"" << ansi(model) << "\"; ";
}

// The screen text is checked with showsFieldText rather than plain equality; only on a mismatch is
// it written, without its field blanks, as the model side.
void Findings::differsTyped(const QString& shows, const ControlShot& c) {
  const std::string screen = c.prop(prop::ScreenText);
  if (!showsFieldText(ansi(shows), screen)) differs(shows, qs(withoutFieldBlanks(screen)));
}

namespace {

using Op = ControlKind::Op;

// Measures with the font of the window's top widget when there is one, else with the host's, so
// sizes follow the font the window shows.
QFontMetrics metrics(const GuiWindow& win, const QWidget* host) {
  return QFontMetrics(win.top() ? win.top()->font() : host->font());
}

QString screenText(const ControlShot& c) { return qs(c.prop(prop::ScreenText)); }

// A button's caption and icon (push buttons, check boxes and radios alike).
void applyCaption(QAbstractButton* b, const ControlShot& c, const ControlShot* old) {
  // The icon is loaded again only on the first apply or when its name changed.
  b->setText(caption(c));
  if (!old || old->prop(prop::Icon) != c.prop(prop::Icon)) b->setIcon(iconFor(c.prop(prop::Icon)));
}

// Press on a control drawn as a button: a click.
bool clickButton(QWidget* w, const ControlKind::Need& need) {
  // A widget that is not a button is left alone and false is returned; need gets the button before
  // it is clicked.
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b) return false;
  need(b);
  b->click();
  return true;
}

// Prompts and fixed texts. A prompt's hot key is drawn only where it names
// an input (without one a label would draw its '&' as it is).
class LabelKind : public ControlKind {
 public:
  QWidget* make(GuiWindow&, const ControlShot& c, QWidget* host) const override {
    auto* l = new QLabel(host);
    l->setTextFormat(Qt::PlainText);
    // Texts longer than 60 characters wrap from the start.
    if (c.prop(prop::Text).size() > 60) l->setWordWrap(true);
    return l;
  }
  void apply(GuiWindow&, const ControlShot& c, const ControlShot*, QWidget* w) const override {
    auto* l = static_cast<QLabel*>(w);
    const QString text = hotKeyText(qs(c.prop(prop::Text)));
    // A long text the program puts in later (a wizard's page text) wraps
    // as one the window opened with does, rather than being cut.
    if (text.size() > 60 && !l->wordWrap()) l->setWordWrap(true);
    // The same choice compare() expects: the hot-key form for a prompt with a buddy, the text with
    // its hot keys removed for anything else.
    l->setText(c.type == ctl::Prompt && l->buddy() ? text : withoutHotKeys(text));
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    // Fixed strings are not compared, only prompts.
    if (c.type != ctl::Prompt) return;
    auto* l = static_cast<QLabel*>(w);
    out.differs(l->text(), l->buddy() ? hotKeyText(qs(c.prop(prop::Text))) : withoutHotKeys(qs(c.prop(prop::Text))));
  }
};

// A string that shows a variable: selectable, not editable.
class ShownStringKind : public ControlKind {
 public:
  QWidget* make(GuiWindow&, const ControlShot&, QWidget* host) const override {
    auto* l = new QLabel(host);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  }
  void apply(GuiWindow&, const ControlShot& c, const ControlShot*, QWidget* w) const override {
    static_cast<QLabel*>(w)->setText(screenText(c));
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    out.differs(static_cast<QLabel*>(w)->text(), screenText(c));
  }
};

class EntryKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const override {
    auto* e = new QLineEdit(host);
    // The picture's width in characters, held between 4 and 30, times the average character width,
    // plus 12 pixels; a 10-character picture at 7 pixels a character gives 82.
    e->setMinimumWidth(metrics(win, host).averageCharWidth() * std::clamp(pictureChars(c.prop(prop::Text)), 4, 30) +
                       12);
    return e;
  }
  void wire(GuiWindow& win, const ControlShot& c, QWidget* w) const override {
    const int feq = c.feq;
    // The connection holds win by reference and feq by value.
    QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, [&win, feq] {
      // Leaving a cell edited in place for its own list is no completion.
      if (int list = win.editedList(feq); list && QApplication::focusWidget() == win.widget(list)) return;
      win.commitEdits();
    });
  }
  void apply(GuiWindow& win, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    auto* e = static_cast<QLineEdit*>(w);
    e->setReadOnly(isFlagSet(c.prop(prop::ReadOnly)));
    // The text goes through refreshText, which is given the text now on screen and a setter to
    // use.
    win.refreshText(c, old, e->text(), [&](const QString& t) { e->setText(t); });
    win.showEntrySelection(c, old);
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    out.differsTyped(static_cast<QLineEdit*>(w)->text(), c);
  }
};

// A text field: several lines, or one (SINGLE), which takes no line break
// (Enter is the window's default button, a pasted text its first line).
class TextKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const override {
    if (isFlagSet(c.prop(prop::Single))) {
      auto* e = new QLineEdit(host);
      // A fixed width of 30 average characters plus 12 pixels, since SINGLE text has no picture to
      // size it by.
      e->setMinimumWidth(metrics(win, host).averageCharWidth() * 30 + 12);
      return e;
    }
    auto* t = new QPlainTextEdit(host);
    QFontMetrics fm = metrics(win, host);
    // Room for four lines plus 12 pixels.
    t->setMinimumHeight(fm.height() * 4 + 12);
    t->setMinimumWidth(fm.averageCharWidth() * 30);
    // Tab moves the focus instead of typing a tab character.
    t->setTabChangesFocus(true);
    return t;
  }
  void apply(GuiWindow& win, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    // The widget's class shows which form make() built from SINGLE; a later change of SINGLE does
    // not swap the widget.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setReadOnly(isFlagSet(c.prop(prop::ReadOnly)));
      win.refreshText(c, old, e->text(), [&](const QString& t) { e->setText(t); });
      return;
    }
    auto* t = static_cast<QPlainTextEdit*>(w);
    t->setReadOnly(isFlagSet(c.prop(prop::ReadOnly)));
    win.refreshText(c, old, t->toPlainText(), [&](const QString& text) { t->setPlainText(text); });
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    if (auto* e = qobject_cast<QLineEdit*>(w))
      out.differsTyped(e->text(), c);
    else
      out.differsTyped(static_cast<QPlainTextEdit*>(w)->toPlainText(), c);
  }
};

class SpinKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const override {
    auto* s = new SpinEdit(host);
    // Between 4 and 20 characters of the picture, plus 30 pixels.
    s->setMinimumWidth(metrics(win, host).averageCharWidth() * std::clamp(pictureChars(c.prop(prop::Text)), 4, 20) +
                       30);
    return s;
  }
  void wire(GuiWindow& win, const ControlShot&, QWidget* w) const override {
    QObject::connect(static_cast<QAbstractSpinBox*>(w), &QAbstractSpinBox::editingFinished,
                     [&win] { win.commitEdits(); });
  }
  void apply(GuiWindow& win, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    auto* s = static_cast<SpinEdit*>(w);
    s->setReadOnly(isFlagSet(c.prop(prop::ReadOnly)));
    // A range counts as set only when RangeHigh is not empty; atof gives 0 for an empty or
    // non-numeric bound.
    s->ranged = !c.prop(prop::RangeHigh).empty();
    s->low = std::atof(c.prop(prop::RangeLow).c_str());
    s->high = std::atof(c.prop(prop::RangeHigh).c_str());
    win.refreshText(c, old, s->text(), [&](const QString& t) { s->setText(t); });
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    out.differsTyped(static_cast<SpinEdit*>(w)->text(), c);
  }
};

// Combo boxes, drop combos (both editable) and drop lists.
class ComboKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const override {
    auto* b = new QComboBox(host);
    b->setEditable(c.type != ctl::DropList);
    // Between 8 and 30 characters of the picture, plus 30 pixels.
    b->setMinimumWidth(metrics(win, host).averageCharWidth() * std::clamp(pictureChars(c.prop(prop::Text)), 8, 30) +
                       30);
    b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return b;
  }
  void wire(GuiWindow& win, const ControlShot& c, QWidget* w) const override {
    auto* b = static_cast<QComboBox*>(w);
    const int feq = c.feq;
    if (c.type == ctl::DropList) {
      // Chosen by a click, the arrows, the wheel or typed letters alike.
      QObject::connect(b, qOverload<int>(&QComboBox::activated), [&win, feq](int index) {
        win.commitEdits();
        win.act([feq, index](Window& w) { user::selectRow(w, feq, index + 1); });
      });
    } else {
      QObject::connect(b, qOverload<int>(&QComboBox::activated), [&win](int) { win.commitEdits(); });
      QObject::connect(b->lineEdit(), &QLineEdit::editingFinished, [&win] { win.commitEdits(); });
    }
  }
  void apply(GuiWindow& win, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    auto* b = static_cast<QComboBox*>(w);
    // The choices are rebuilt only when the rows changed; each choice is its row's first cell, and
    // an empty row gives an empty choice.
    if (!old || old->rows != c.rows) {
      b->clear();
      for (const auto& r : c.rows) b->addItem(r.empty() ? QString() : qs(r.front()));
    }
    if (c.type == ctl::DropList) {
      // Selected is 1-based, so "3" gives index 2; at 0 or below the choice is found by its screen
      // text, and findText's -1 leaves no choice shown.
      int sel = number(c.prop(prop::Selected));
      int index = sel > 0 ? sel - 1 : b->findText(screenText(c));
      if (b->currentIndex() != index) b->setCurrentIndex(index);
    } else {
      win.refreshText(c, old, b->currentText(), [&](const QString& t) { b->setEditText(t); });
    }
  }
  bool drive(GuiWindow&, QWidget* w, const Input& in, const Need&) const override {
    // A drop list's choice is made on the list; an editable box takes it as the model does.
    auto* b = qobject_cast<QComboBox*>(w);
    // Declined for another op, a row outside 1 to count, or an editable box; the caller then
    // leaves the input to the model.
    if (!b || in.op != Op::SelectRow || b->count() < in.a || in.a <= 0 || b->isEditable()) return false;
    b->setCurrentIndex(in.a - 1);
    // setCurrentIndex does not emit activated, so it is emitted here to run the same handler as a
    // user's choice.
    emit b->activated(in.a - 1);
    return true;
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    auto* b = static_cast<QComboBox*>(w);
    // The count is always checked; the text only for editable boxes.
    if (b->count() != static_cast<int>(c.rows.size()))
      out.note() << b->count() << " choices shown, " << c.rows.size() << " in the model; ";
    if (b->isEditable()) out.differsTyped(b->currentText(), c);
  }
};

// A list's header, with the captions of its groups of columns (a format's
// "[...]~caption~") in a row above the columns' own, each over the columns
// of its group.
class GroupHeader : public QHeaderView {
 public:
  struct Group {
    int first = 0, last = 0;  // the group's columns (0-based, as declared)
    QString caption;
    Qt::Alignment align = Qt::AlignLeft;
  };
  // Any change of the sections' sizes, order, count or geometry places the group labels again over
  // their columns.
  explicit GroupHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    for (auto signal : {&QHeaderView::sectionResized, &QHeaderView::sectionMoved})
      connect(this, signal, this, [this] { placeGroups(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { placeGroups(); });
    connect(this, &QHeaderView::geometriesChanged, this, [this] { placeGroups(); });
  }
  // Labels are deleted and made again on each call, so groups_ and labels_ stay the same length,
  // index for index.
  void setGroups(std::vector<Group> groups) {
    for (QLabel* l : labels_) delete l;
    labels_.clear();
    groups_ = std::move(groups);
    for (const Group& g : groups_) {
      // The labels sit on the viewport, as the sections do, so they scroll with them.
      auto* l = new QLabel(g.caption, viewport());
      l->setTextFormat(Qt::PlainText);
      l->setAlignment(g.align | Qt::AlignVCenter);
      l->setIndent(4);
      l->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
      l->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click sorts by the column below
      l->show();
      labels_.push_back(l);
    }
    // The new size hint must be taken before the signal below makes the view ask for it.
    updateGeometry();
    emit geometriesChanged();  // the view makes room for the taller header
    placeGroups();
  }
  std::vector<QString> captions() const {
    std::vector<QString> out;
    for (const QLabel* l : labels_) out.push_back(l->text());
    return out;
  }
  // One bar's height is added above the columns only when there are groups.
  QSize sizeHint() const override {
    QSize hint = QHeaderView::sizeHint();
    if (!groups_.empty()) hint.rheight() += barHeight();
    return hint;
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    // Each section is drawn below the bar, leaving the top strip to the labels.
    QHeaderView::paintSection(painter, groups_.empty() ? rect : rect.adjusted(0, barHeight(), 0, 0), logical);
  }
  void resizeEvent(QResizeEvent* e) override {
    QHeaderView::resizeEvent(e);
    placeGroups();
  }

 private:
  // One line of the header's font plus 6 pixels.
  int barHeight() const { return fontMetrics().height() + 6; }
  // Each label spans from the leftmost to the rightmost visible section of its group, in viewport
  // positions, so moved and hidden columns are followed: sections at 0 wide 50 and at 50 wide 80
  // give a label at 0 wide 130. A group with no visible column hides its label.
  void placeGroups() {
    for (std::size_t i = 0; i < groups_.size() && i < labels_.size(); ++i) {
      int left = -1, right = -1;
      // col < count() skips columns the model does not have yet.
      for (int col = groups_[i].first; col <= groups_[i].last && col < count(); ++col) {
        if (isSectionHidden(col)) continue;
        const int at = sectionViewportPosition(col);
        left = left < 0 ? at : std::min(left, at);
        right = std::max(right, at + sectionSize(col));
      }
      labels_[i]->setVisible(left >= 0);
      if (left >= 0) labels_[i]->setGeometry(left, 0, right - left, barHeight());
    }
  }
  std::vector<Group> groups_;
  std::vector<QLabel*> labels_;
};

// The groups of a format that have a caption, by their columns.
std::vector<GroupHeader::Group> captionedGroups(const ListFormat& f) {
  std::vector<GroupHeader::Group> out;
  int column = 0;
  // A std::function so that the lambda can call itself for nested groups.
  std::function<int(const FormatField&)> columns = [&](const FormatField& x) {
    if (!x.group) return 1;
    int n = 0;
    for (const FormatField& k : x.children) n += columns(k);
    return n;
  };
  for (const FormatField& x : f.fields) {
    const int n = columns(x);
    // A group without a header, or one with no columns, gets no label but still moves the column
    // count on.
    if (x.group && x.hasHeader && n > 0) {
      // The caption's alignment as written after it, else at the left.
      const Qt::Alignment align = x.headerAlign == 'R'   ? Qt::AlignRight
                                  : x.headerAlign == 'C' ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
      out.push_back({column, column + n - 1, qs(x.header), align});
    }
    column += n;
  }
  return out;
}

// A list asks for room for its columns side by side, as far as the screen
// allows: a window opens wide enough to read every column's header. The
// last column stretches over what is left, so its own width is the one the
// program gave it, not the one it has on the screen.
class ListView : public QTableView {
 public:
  using QTableView::QTableView;
  void setColumnsWidth(int width) {
    columns_ = width;
    updateGeometry();
  }
  QSize sizeHint() const override {
    QSize hint = QTableView::sizeHint();
    if (columns_ <= 0) return hint;
    // The columns' total plus both frame sides and one scroll bar, capped at nine tenths of the
    // screen's free width and never below Qt's own hint; a want of 2000 on a 1600-wide screen
    // becomes 1440.
    int want = columns_ + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (screen()) want = std::min(want, screen()->availableGeometry().width() * 9 / 10);
    hint.setWidth(std::max(hint.width(), want));
    return hint;
  }

 private:
  // 0 means no width asked for, and sizeHint gives Qt's own.
  int columns_ = 0;
};

// The right and middle buttons on a list (and the left one below its rows):
// each click and double click reaches the program with its button
// (key::MouseRight, MouseRight2, ...), the row under it selected first. No
// context menu: the program shows its own popup when it alerts the button.
class ListMouse : public QObject {
 public:
  // Parented to the view, so it is deleted with it.
  ListMouse(GuiWindow& win, QTableView* v, int feq) : QObject(v), win_(win), v_(v), feq_(feq) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Only presses and double clicks are taken; releases and moves pass on.
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    const int button = m->button() == Qt::LeftButton     ? key::MouseLeft
                       : m->button() == Qt::RightButton  ? key::MouseRight
                       : m->button() == Qt::MiddleButton ? key::MouseCenter
                                                         : 0;
    // Buttons other than these three pass through to the view.
    if (!button) return false;
    const QModelIndex i = v_->indexAt(m->position().toPoint());
    // The left button on a row: the view's own clicked and doubleClicked.
    if (button == key::MouseLeft && i.isValid()) return false;
    // 1-based row and column, or 0 for both when the press lands below the rows.
    const int row = i.isValid() ? i.row() + 1 : 0, column = i.isValid() ? i.column() + 1 : 0;
    const int feq = feq_;
    const bool twice = e->type() == QEvent::MouseButtonDblClick;
    win_.commitEdits(feq);
    win_.act([feq, row, column, button, twice](Window& w) {
      if (twice) {
        if (column > 0) w.setProp(feq, prop::Column, column);
        user::doubleClick(w, feq, row, button);
      } else {
        user::clickCell(w, feq, row, column, button);
      }
    });
    // Returning true keeps the event from the view, so it neither selects nor opens a menu for it.
    return true;
  }

 private:
  GuiWindow& win_;
  QTableView* v_;
  int feq_;
};

class ListKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot&, QWidget* host) const override {
    QFontMetrics fm = metrics(win, host);
    auto* v = new ListView(host);
    // The header is replaced before the model is set; apply and compare cast the header to
    // GroupHeader and need it to be one.
    v->setHorizontalHeader(new GroupHeader(v));
    auto* m = new ListModel(v);
    v->setModel(m);
    v->setItemDelegate(new ListDelegate(v));
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view starts no edit of its own in a cell.
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    // Each row is one font line plus 4 pixels; the minimum height below is six such rows.
    v->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
    v->setWordWrap(false);
    v->setShowGrid(false);
    v->setAlternatingRowColors(false);
    v->setMinimumHeight((fm.height() + 4) * 6);
    v->setMinimumWidth(fm.averageCharWidth() * 30);
    v->setContextMenuPolicy(Qt::PreventContextMenu);
    return v;
  }
  void wire(GuiWindow& win, const ControlShot& c, QWidget* w) const override {
    auto* v = static_cast<QTableView*>(w);
    const int feq = c.feq;
    // Tab leaves the list for the next control, as everywhere else; the
    // arrows move among its cells.
    v->setTabKeyNavigation(false);
    QObject::connect(v, &QTableView::clicked, [&win, feq](const QModelIndex& i) {
      win.commitEdits(feq);
      // The view's indexes are 0-based, the model's rows and columns 1-based.
      int row = i.row() + 1, column = i.column() + 1;
      win.act([feq, row, column](Window& w) { user::clickCell(w, feq, row, column); });
    });
    // The view's double-click signal is the left button's only: the other
    // buttons' clicks are taken before the view sees them (ListMouse).
    QObject::connect(v, &QTableView::doubleClicked, [&win, feq](const QModelIndex& i) {
      int row = i.row() + 1, column = i.column() + 1;
      win.act([feq, row, column](Window& w) {
        w.setProp(feq, prop::Column, column);
        user::doubleClick(w, feq, row, key::MouseLeft);
      });
    });
    // Installed on the viewport, where the mouse events over the cells arrive.
    v->viewport()->installEventFilter(new ListMouse(win, v, feq));
    // A click on a column's header: the browse sorts by it where it can
    // (the right button: its header menu).
    QHeaderView* header = v->horizontalHeader();
    header->setSectionsClickable(true);
    // With CustomContextMenu a right click on the header emits customContextMenuRequested, handled
    // below as the header's right button.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QHeaderView::sectionClicked, [&win, feq, header](int logical) {
      // visualIndex turns the clicked section into its place on the screen, so a moved column
      // reports where it stands, not where it was declared.
      int column = header->visualIndex(logical) + 1;
      win.commitEdits();
      win.act([feq, column](Window& w) { user::clickHeader(w, feq, column, key::MouseLeft); });
    });
    QObject::connect(header, &QHeaderView::customContextMenuRequested, [&win, feq, header](const QPoint& p) {
      int logical = header->logicalIndexAt(p);
      // A right click past the last section does nothing.
      if (logical < 0) return;
      int column = header->visualIndex(logical) + 1;
      win.commitEdits();
      win.act([feq, column](Window& w) { user::clickHeader(w, feq, column, key::MouseRight); });
    });
    win.watch(v->viewport(), feq);
  }
  void apply(GuiWindow& win, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    auto* v = static_cast<ListView*>(w);
    auto* m = static_cast<ListModel*>(v->model());
    // Selection signals stay blocked while rows and selection are reset, so the reset reaches no
    // handler as a user's choice.
    QSignalBlocker blockSel(v->selectionModel());
    // The model and columns are rebuilt only when the rows or the format changed.
    if (!old || old->rows != c.rows || old->prop(prop::Format) != c.prop(prop::Format)) {
      ListFormat f = ListFormat::parse(c.prop(prop::Format));
      // At least one column, even for an empty format.
      int columns = std::max(1, f.columnCount());
      std::vector<QString> headers;
      std::vector<Qt::Alignment> align;
      bool anyHeader = false;
      for (int col = 1; col <= columns; ++col) {
        QString h = qs(f.get(proplist::Header, col));
        anyHeader = anyHeader || !h.isEmpty();
        headers.push_back(h);
        std::string a = f.get(proplist::Alignment, col);
        // "R" and "D" align right, "C" centres, anything else aligns left.
        align.push_back(a == "R" || a == "D" ? Qt::AlignRight : a == "C" ? Qt::AlignHCenter : Qt::AlignLeft);
      }
      std::vector<std::vector<QString>> rows;
      rows.reserve(c.rows.size());
      for (const auto& r : c.rows) {
        std::vector<QString> row;
        for (const auto& cell : r) row.push_back(qs(cell));
        rows.push_back(std::move(row));
      }
      const bool formatChanged = !old || old->prop(prop::Format) != c.prop(prop::Format);
      m->set(std::move(rows), std::move(headers), std::move(align));
      auto* header = static_cast<GroupHeader*>(v->horizontalHeader());
      if (formatChanged) header->setGroups(captionedGroups(f));
      // The header shows when any column has a header or any group has a caption.
      anyHeader = anyHeader || !header->captions().empty();
      v->horizontalHeader()->setVisible(anyHeader);
      if (formatChanged) {
        int total = 0;
        for (int col = 1; col <= columns; ++col) {
          int width = number(f.get(proplist::Width, col));
          // A column is at least as wide as its header reads: the widths
          // were set for the old screen font, narrower than the one here.
          const int heading = m->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty()
                                  ? 0
                                  : v->horizontalHeader()->sectionSizeHint(col - 1);
          // The format's width scaled by unitX and rounded, but never under the header's need: 40
          // at 1.75 gives 70, raised to 90 when the header needs 90.
          const int wide = std::max(width > 0 ? static_cast<int>(std::lround(width * win.unitX())) : 0, heading);
          // A width of 0 leaves the column at Qt's default, though its header's need still counts
          // in the total.
          if (width > 0) v->setColumnWidth(col - 1, wide);
          // Each column counts at least the header's minimum section size toward the width the
          // view asks for.
          total += std::max(wide, v->horizontalHeader()->minimumSectionSize());
          v->horizontalHeader()->setSectionResizeMode(col - 1, QHeaderView::Interactive);
        }
        v->setColumnsWidth(total);
      }
    }
    // A row's colours and icons change without its texts (an entry's type
    // icons given again, a row marked): they reach the screen on their own.
    m->setColours(c.colours);
    if (!old || old->iconList != c.iconList || old->icons != c.icons) {
      std::vector<QIcon> icons;
      for (const auto& name : c.iconList) icons.push_back(iconFor(name));
      m->setIcons(std::move(icons), c.icons);
    }
    // The cursor stands in the column the program knows (Left and Right move it).
    showSelection(v, number(c.prop(prop::Selected)), number(c.prop(prop::Column), 1));
  }
  bool drive(GuiWindow&, QWidget* w, const Input& in, const Need& need) const override {
    auto* v = qobject_cast<QTableView*>(w);
    switch (in.op) {
      case Op::SelectRow:
      case Op::DoubleClick:
      case Op::ClickCell:
        // The row comes into view; the model then takes the choice.
        if (v) {
          // in.a is the 1-based row and in.b the 1-based column, with 0 or less meaning the first.
          QModelIndex i = v->model()->index(in.a - 1, std::max(0, in.b - 1));
          if (i.isValid()) v->scrollTo(i);
        }
        // False lets the caller still pass the input to the model.
        return false;
      case Op::Header: {
        need(v);
        QHeaderView* h = v->horizontalHeader();
        // A header op on a list whose header or column is not on the screen throws instead of
        // reaching the model.
        if (h->isHidden()) throw std::runtime_error("list " + std::to_string(in.feq) + " shows no header");
        // in.a is the 1-based place of the column on the screen, turned into its section.
        int logical = h->logicalIndex(in.a - 1);
        if (logical < 0 || h->isSectionHidden(logical))
          throw std::runtime_error("list " + std::to_string(in.feq) + " shows no column " + std::to_string(in.a));
        if (in.b == key::MouseRight)
          emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(logical) + 1, h->height() / 2));
        else
          emit h->sectionClicked(logical);
        return true;
      }
      default: return false;
    }
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    auto* v = static_cast<QTableView*>(w);
    auto* m = static_cast<ListModel*>(v->model());
    // A different row count ends the check, since the cells would not line up.
    if (m->rowCount() != static_cast<int>(c.rows.size())) {
      out.note() << m->rowCount() << " rows shown, " << c.rows.size() << " in the model; ";
      return;
    }
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      for (std::size_t col = 0; col < c.rows[r].size(); ++col)
        if (m->text(static_cast<int>(r), static_cast<int>(col)) != qs(c.rows[r][col])) {
          out.note() << "row " << r + 1 << " column " << col + 1 << " differs; ";
          // Setting r to the end stops the outer loop too, so only the first differing cell is
          // noted.
          r = c.rows.size();
          break;
        }
    std::vector<QString> groups;
    for (const GroupHeader::Group& g : captionedGroups(ListFormat::parse(c.prop(prop::Format))))
      groups.push_back(g.caption);
    if (static_cast<GroupHeader*>(v->horizontalHeader())->captions() != groups)
      out.note() << "the captions of its groups of columns differ; ";
    int sel = std::atoi(c.prop(prop::Selected).c_str());
    QModelIndexList picked = v->selectionModel()->selectedRows();
    int shownSel = picked.isEmpty() ? 0 : picked.front().row() + 1;
    // A selection of 0 or beyond the rows is not checked.
    if (sel >= 1 && sel <= m->rowCount() && shownSel != sel)
      out.note() << "row " << shownSel << " selected, the model has " << sel << "; ";
  }
};

class ButtonKind : public ControlKind {
 public:
  QWidget* make(GuiWindow&, const ControlShot&, QWidget* host) const override {
    auto* b = new QPushButton(host);
    // Focus alone does not make this button the one Enter presses.
    b->setAutoDefault(false);
    return b;
  }
  void wire(GuiWindow& win, const ControlShot& c, QWidget* w) const override {
    const int feq = c.feq;
    QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, [&win, feq] {
      win.commitEdits();
      win.act([feq](Window& w) { user::press(w, feq); });
    });
  }
  void apply(GuiWindow&, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    applyCaption(static_cast<QPushButton*>(w), c, old);
    // SKIP: a click still reaches it, Tab goes past it.
    w->setFocusPolicy(isFlagSet(c.prop(prop::Skip)) ? Qt::ClickFocus : Qt::StrongFocus);
  }
  bool drive(GuiWindow&, QWidget* w, const Input& in, const Need& need) const override {
    // Only Press is driven, through a real click, so the clicked handler from wire runs.
    return in.op == Op::Press && clickButton(w, need);
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    QString t = hotKeyText(qs(c.prop(prop::Text)));
    // A button without a caption is not compared.
    if (!t.isEmpty()) out.differs(static_cast<QPushButton*>(w)->text(), t);
  }
};

class CheckKind : public ControlKind {
 public:
  QWidget* make(GuiWindow&, const ControlShot&, QWidget* host) const override { return new QCheckBox(host); }
  void wire(GuiWindow& win, const ControlShot& c, QWidget* w) const override {
    const int feq = c.feq;
    // clicked carries the state after the user's toggle, and is not emitted by setChecked in
    // apply.
    QObject::connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, [&win, feq](bool on) {
      win.commitEdits();
      win.act([feq, on](Window& w) { user::check(w, feq, on); });
    });
  }
  void apply(GuiWindow&, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    auto* b = static_cast<QCheckBox*>(w);
    applyCaption(b, c, old);
    b->setChecked(checked(c));
  }
  bool drive(GuiWindow& win, QWidget* w, const Input& in, const Need& need) const override {
    if (in.op == Op::Press) return clickButton(w, need);
    if (in.op != Op::Check) return false;
    auto* b = qobject_cast<QCheckBox*>(w);
    need(b);
    // A click only when the state must change; when it already matches, the model is told
    // directly, so a Check op always reaches it.
    if (b->isChecked() != in.on) {
      b->click();
    } else {
      win.act([feq = in.feq, on = in.on](Window& m) { user::check(m, feq, on); });
    }
    return true;
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    if (static_cast<QCheckBox*>(w)->isChecked() != checked(c)) out.note() << "check box shows the wrong state; ";
  }

 private:
  // On when its value is the one it stands for ("1" unless it has its own).
  static bool checked(const ControlShot& c) {
    std::string tv = c.prop(prop::Value);
    // With no Value the box is on when the screen text is "1"; with Value "Y" it is on only for
    // "Y".
    return c.prop(prop::ScreenText) == (tv.empty() ? "1" : tv);
  }
};

// A choice of an option: on when the option holds its value (its text when it has none).
class RadioKind : public ControlKind {
 public:
  QWidget* make(GuiWindow&, const ControlShot&, QWidget* host) const override {
    auto* b = new QRadioButton(host);
    // Not auto-exclusive: which radio is on comes from its option's value in apply, not from Qt
    // grouping radios together.
    b->setAutoExclusive(false);
    return b;
  }
  void wire(GuiWindow& win, const ControlShot& c, QWidget* w) const override {
    auto* b = static_cast<QRadioButton*>(w);
    const int feq = c.feq;
    QObject::connect(b, &QRadioButton::clicked, [&win, feq, b] {
      // A click on a radio that is already on would switch this non-exclusive button off; it is
      // set on again, with its signals blocked, until the model answers.
      QSignalBlocker block(b);
      b->setChecked(true);
      win.commitEdits();
      win.act([feq](Window& w) { user::chooseRadio(w, feq); });
    });
  }
  void apply(GuiWindow& win, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    auto* b = static_cast<QRadioButton*>(w);
    applyCaption(b, c, old);
    // The whole window's shot is passed, because the state lives on the parent option.
    b->setChecked(chosen(win.shot(), c));
  }
  bool drive(GuiWindow&, QWidget* w, const Input& in, const Need& need) const override {
    if (in.op == Op::Press) return clickButton(w, need);
    if (in.op != Op::Radio) return false;
    auto* b = qobject_cast<QRadioButton*>(w);
    need(b);
    b->click();
    return true;
  }
  void compare(const GuiWindow&, const WindowShot& s, const ControlShot& c, QWidget* w, Findings& out) const override {
    if (static_cast<QRadioButton*>(w)->isChecked() != chosen(s, c)) out.note() << "radio shows the wrong state; ";
  }

 private:
  static bool chosen(const WindowShot& s, const ControlShot& c) {
    std::string v = c.prop(prop::Value);
    if (v.empty()) v = c.prop(prop::Text);
    // A radio whose parent is not in the shot is never on.
    const ControlShot* opt = s.control(c.parent);
    return opt && opt->prop(prop::ScreenText) == v;
  }
};

// Groups and options: a frame with a title, their controls laid out inside.
class GroupKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const override {
    auto* g = new QGroupBox(host);
    // The group's controls are laid out inside the frame as it is made.
    win.layoutChildren(c.feq, g);
    return g;
  }
  void apply(GuiWindow&, const ControlShot& c, const ControlShot*, QWidget* w) const override {
    static_cast<QGroupBox*>(w)->setTitle(hotKeyText(qs(c.prop(prop::Text))));
  }
};

// A sheet and its tabs: each tab a page of the sheet, its controls laid out
// on it. A tab has no widget of its own; it is made, kept and checked
// through its sheet.
class SheetKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const override {
    // A tab gets no widget; its page is made with its sheet.
    if (c.type == ctl::Tab) return nullptr;
    auto* t = new QTabWidget(host);
    // Pages follow the order of the tabs among the shot's controls.
    for (const auto& k : win.shot().controls) {
      if (k.parent != c.feq || k.type != ctl::Tab) continue;
      auto* page = new QWidget;
      win.layoutChildren(k.feq, page);
      t->addTab(page, hotKeyText(qs(k.prop(prop::Text))));
      // Records the tab with its sheet and page, which tabOf, sheetOf and widget look up later.
      win.addTab(k.feq, t, page);
    }
    return t;
  }
  void wire(GuiWindow& win, const ControlShot& c, QWidget* w) const override {
    auto* t = static_cast<QTabWidget*>(w);
    const int feq = c.feq;
    QObject::connect(t, &QTabWidget::currentChanged, [&win, feq, t](int index) {
      int tab = win.tabOf(t, t->widget(index));
      // A page that is not a known tab sends nothing.
      if (!tab) return;
      win.commitEdits();
      win.act([feq, tab](Window& w) { user::selectTab(w, feq, tab); });
    });
  }
  void apply(GuiWindow& win, const ControlShot& c, const ControlShot*, QWidget* w) const override {
    if (c.type == ctl::Tab) {
      applyTab(win, c);
      return;
    }
    auto* t = static_cast<QTabWidget*>(w);
    int chosen = number(c.prop(prop::ChoiceFEQ));
    if (QWidget* page = win.widget(chosen); page && t->indexOf(page) >= 0 && t->currentWidget() != page)
      t->setCurrentWidget(page);
  }
  bool drive(GuiWindow& win, QWidget* w, const Input& in, const Need& need) const override {
    if (in.op != Op::Tab) return false;
    auto* t = qobject_cast<QTabWidget*>(w);
    need(t);
    QWidget* page = win.widget(in.a);
    int index = page ? t->indexOf(page) : -1;
    if (index < 0) throw std::runtime_error("tab " + std::to_string(in.a) + " is not on the sheet");
    if (!t->isTabEnabled(index) || !t->isTabVisible(index))
      throw std::runtime_error("tab " + std::to_string(in.a) + " cannot be chosen on the screen");
    // Changing the index emits currentChanged, whose handler tells the model; when the tab is
    // already in front the model is told directly.
    if (t->currentIndex() != index) {
      t->setCurrentIndex(index);
    } else {
      int sheet = in.feq, tab = in.a;
      win.act([=](Window& m) { user::selectTab(m, sheet, tab); });
    }
    return true;
  }
  void compare(const GuiWindow& win, const WindowShot& s, const ControlShot& c, QWidget* w,
               Findings& out) const override {
    if (c.type == ctl::Tab) return;
    auto* t = static_cast<QTabWidget*>(w);
    int chosen = std::atoi(c.prop(prop::ChoiceFEQ).c_str());
    if (QWidget* page = win.widget(chosen); page && t->currentWidget() != page)
      out.note() << "another tab is in front; ";
    for (const ControlShot& k : s.controls) {
      if (k.parent != c.feq || k.type != ctl::Tab) continue;
      int i = t->indexOf(win.widget(k.feq));
      if (i < 0) continue;
      // Compared without hot keys, so '&' markers do not count.
      if (withoutHotKeys(t->tabText(i)) != withoutHotKeys(qs(k.prop(prop::Text))))
        out.note() << "tab " << k.feq << " text; ";
    }
  }

 private:
  static void applyTab(GuiWindow& win, const ControlShot& c) {
    QTabWidget* t = win.sheetOf(c.feq);
    if (!t) return;
    int index = t->indexOf(win.widget(c.feq));
    // Any change of current index these calls cause is not reported as a user's choice.
    QSignalBlocker block(t);
    t->setTabText(index, hotKeyText(qs(c.prop(prop::Text))));
    t->setTabVisible(index, !isFlagSet(c.prop(prop::Hide)));
    t->setTabEnabled(index, !isFlagSet(c.prop(prop::Disable)));
    t->setTabToolTip(index, qs(c.prop(prop::Tip)));
    // A sheet whose tabs have no captions is turned by its program (the
    // pages of a wizard): no row of blank tabs.
    bool named = false;
    for (int i = 0; i < t->count(); ++i) named = named || !withoutHotKeys(t->tabText(i)).trimmed().isEmpty();
    // The bar is shown or hidden only when that changes.
    if (t->tabBar()->isVisibleTo(t) != named) t->tabBar()->setVisible(named);
  }
};

class ProgressKind : public ControlKind {
 public:
  QWidget* make(GuiWindow&, const ControlShot&, QWidget* host) const override {
    auto* p = new QProgressBar(host);
    p->setTextVisible(false);
    return p;
  }
  void apply(GuiWindow&, const ControlShot& c, const ControlShot*, QWidget* w) const override {
    auto* p = static_cast<QProgressBar*>(w);
    int low = number(c.prop(prop::RangeLow), 0);
    int high = number(c.prop(prop::RangeHigh), 100);
    // An empty or inverted range becomes low to low plus 100: 50 and 50 give 50 to 150.
    if (high <= low) high = low + 100;
    p->setRange(low, high);
    // An out-of-range value shows as a full or empty bar.
    p->setValue(std::clamp(number(c.prop(prop::Progress)), low, high));
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    auto* p = static_cast<QProgressBar*>(w);
    int v = std::atoi(c.prop(prop::Progress).c_str());
    // The model's value is clamped to the bar's range, as apply did, before comparing.
    if (p->value() != std::clamp(v, p->minimum(), p->maximum())) out.note() << "progress " << p->value() << "; ";
  }
};

class LineKind : public ControlKind {
 public:
  QWidget* make(GuiWindow&, const ControlShot&, QWidget* host) const override {
    auto* f = new QFrame(host);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
  }
};

// An image: the picture its text names, an icon of the program's such as
// "~TEXT.ICO". One that names no such picture when its window is built (a
// picture file such as "Globe.gif") has no widget and takes no room.
class ImageKind : public ControlKind {
 public:
  static constexpr const char* kShown = "zlImage";  // the name of the picture shown
  QWidget* make(GuiWindow&, const ControlShot& c, QWidget* host) const override {
    // Decided once, when the window is built: a text naming no icon gives no widget, and a later
    // text does not make one.
    if (iconFor(c.prop(prop::Text)).isNull()) return nullptr;
    auto* l = new QLabel(host);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
  }
  void apply(GuiWindow&, const ControlShot& c, const ControlShot* old, QWidget* w) const override {
    // Nothing to do while the text stays the same.
    if (old && old->prop(prop::Text) == c.prop(prop::Text)) return;
    auto* l = static_cast<QLabel*>(w);
    const QIcon icon = iconFor(c.prop(prop::Text));
    if (icon.isNull())
      l->clear();
    else
      l->setPixmap(icon.pixmap(QSize(32, 32)));
    // Records the name shown, empty when nothing is, so compare skips an image with no picture.
    l->setProperty(kShown, icon.isNull() ? QString() : qs(c.prop(prop::Text)));
  }
  void compare(const GuiWindow&, const WindowShot&, const ControlShot& c, QWidget* w, Findings& out) const override {
    const QString shown = w->property(kShown).toString();
    if (!shown.isEmpty()) out.differs(shown, qs(c.prop(prop::Text)));
  }
};

// A part of its window that takes clicks and shows nothing (see GuiWindow::makeRegion).
class RegionKind : public ControlKind {
 public:
  QWidget* make(GuiWindow& win, const ControlShot& c, QWidget* host) const override { return win.makeRegion(c, host); }
  void wire(GuiWindow&, const ControlShot& c, QWidget* w) const override {
    // Any cursor name containing "hand" gets the pointing hand; any other leaves the default
    // cursor.
    if (std::string cur = c.prop(prop::Cursor); !cur.empty() && cur.find("hand") != std::string::npos)
      w->setCursor(Qt::PointingHandCursor);
  }
};

}  // namespace

// One shared instance per kind, built on the first call; several types share a kind, and a type
// with no kind gets null.
const ControlKind* controlKind(int type) {
  static const LabelKind label;
  static const ShownStringKind shownString;
  static const EntryKind entry;
  static const TextKind text;
  static const SpinKind spin;
  static const ComboKind combo;
  static const ListKind list;
  static const ButtonKind button;
  static const CheckKind check;
  static const RadioKind radio;
  static const GroupKind group;
  static const SheetKind sheet;
  static const ProgressKind progress;
  static const LineKind line;
  static const RegionKind region;
  static const ImageKind image;
  switch (type) {
    case ctl::Prompt:
    case ctl::String: return &label;
    case ctl::SString: return &shownString;
    case ctl::Entry: return &entry;
    case ctl::Text: return &text;
    case ctl::Spin: return &spin;
    case ctl::Combo:
    case ctl::DropCombo:
    case ctl::DropList: return &combo;
    case ctl::List: return &list;
    case ctl::Button: return &button;
    case ctl::Check: return &check;
    case ctl::Radio: return &radio;
    case ctl::Group:
    case ctl::Option: return &group;
    case ctl::Sheet:
    case ctl::Tab: return &sheet;
    case ctl::Progress: return &progress;
    case ctl::Line: return &line;
    case ctl::Region: return &region;
    case ctl::Image: return &image;
    default: return nullptr;  // boxes and panels show nothing here
  }
}

}  // namespace rt::qt
