// A window on the screen: building its widgets from the window's copy, the
// automatic layout, keeping the widgets up to date, and the user's input.
#include "platform/qt/guiwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qt/controlkinds.h"
#include "platform/qt/gui.h"
#include "platform/qt/guishared.h"
#include "platform/qt/icons.h"
#include "platform/qt/widgets.h"
#include "platform/ui/listformat.h"
#include "platform/ui/report.h"
#include "platform/ui/user.h"

namespace rt::qt {

namespace {

bool isEditable(int type) {
  return type == ctl::Entry || type == ctl::Text || type == ctl::Spin || type == ctl::Combo ||
         type == ctl::DropCombo;
}

bool isFormInput(int type) {
  return isEditable(type) || type == ctl::DropList || type == ctl::List || type == ctl::SString;
}

bool isMenuPart(int type) {
  return type == ctl::MenuBar || type == ctl::Menu || type == ctl::Item || type == ctl::ToolBar;
}

QString plain(const QString& s) { return withoutHotKeys(s); }

QString fontFamily(const std::string& name) {
  // The old Windows screen fonts are not here; their metric twin is.
  if (name == "MS Sans Serif" || name == "Microsoft Sans Serif" || name == "MS Shell Dlg") return "Liberation Sans";
  return qs(name);
}

QColor colour(const std::string& bgr) {
  long v = std::atol(bgr.c_str());
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

bool isColour(const std::string& v) { return !v.empty() && std::atol(v.c_str()) >= 0 && v != "-1"; }

// A place kept by a program that never saved one: every number 0.
bool neverPlaced(const WindowShot& s) {
  for (int p : {prop::Xpos, prop::Ypos, prop::Width, prop::Height})
    if (number(s.prop(p)) != 0) return false;
  return true;
}

// A window in `room` (a frame's inside, or the screen): as large as it may
// be there, and moved in as far as it must. Sizes and places are the
// window's outside (its frame and caption included).
QRect fitted(QRect g, QSize least, const QRect& room) {
  g.setSize(g.size().boundedTo(room.size()).expandedTo(least));
  if (g.right() > room.right()) g.moveRight(room.right());
  if (g.bottom() > room.bottom()) g.moveBottom(room.bottom());
  if (g.left() < room.left()) g.moveLeft(room.left());
  if (g.top() < room.top()) g.moveTop(room.top());
  return g;
}

}  // namespace

GuiWindow::GuiWindow(Gui* gui, const WindowShot& shot) : gui_(gui), shot_(shot) {
  placeTimer_ = new QTimer;
  placeTimer_->setSingleShot(true);
  placeTimer_->setInterval(150);
  QObject::connect(placeTimer_, &QTimer::timeout, [this] {
    if (placedOnce_) reportPlace();
  });
  build();
  applyWindow(nullptr);
  for (const auto& c : shot_.controls) applyControl(c, nullptr);
  firstPlace();
  placeEditors();
  followFocus(nullptr);
}

GuiWindow::~GuiWindow() {
  delete placeTimer_;
  if (top_) {
    top_->removeEventFilter(filter_);
    delete top_;
  }
  delete filter_;
}

QWidget* GuiWindow::widget(int feq) const {
  auto it = widgets_.find(feq);
  return it == widgets_.end() ? nullptr : it->second.data();
}

QAction* GuiWindow::action(int feq) const {
  auto it = actions_.find(feq);
  return it == actions_.end() ? nullptr : it->second.data();
}

QMenu* GuiWindow::menu(int feq) const {
  auto it = menus_.find(feq);
  return it == menus_.end() ? nullptr : it->second.data();
}

void GuiWindow::setUsable(bool on) {
  if (top_ && top_->isEnabled() != on) top_->setEnabled(on);
}

// ---- building ----

bool GuiWindow::opensInFrame() const {
  if (isFlagSet(shot_.prop(prop::Modal))) return false;
  if (isFlagSet(shot_.prop(prop::Mdi))) return true;
  // A window the frame starts on a thread of its own opens inside the frame,
  // as the frame's procedures do; windows it opens in turn (a form over a
  // browse, a file selection) stay over it. A window without a title (a
  // splash) has nothing to show in a child's caption and floats.
  if (!shot_.first || plain(qs(shot_.prop(prop::Text))).trimmed().isEmpty()) return false;
  for (GuiWindow* w : gui_->windows())
    if (w->isFrame()) return w->shot().thread != shot_.thread;
  return false;
}

namespace {
// Nothing of a window's toolbar goes into an overflow menu: the window is
// at least as wide as the whole bar (its options and entries are worked
// there).
class WholeToolBar : public QToolBar {
 public:
  QSize minimumSizeHint() const override { return sizeHint(); }
};
}  // namespace


void GuiWindow::build() {
  filter_ = makeFilter();
  QFont font = QApplication::font();
  if (std::string n = shot_.prop(prop::FontName); !n.empty()) font.setFamily(fontFamily(n));
  if (int s = number(shot_.prop(prop::FontSize)); s > 0) font.setPointSize(s);
  QFontMetricsF fm(font);
  unitX_ = fm.averageCharWidth() / 4.0;
  unitY_ = fm.height() / 8.0;

  const bool frame = shot_.type == win::Application;
  QMainWindow* owner = gui_->frame();
  mdiChild_ = !frame && gui_->mdiArea() != nullptr && opensInFrame();
  QMenuBar* bar = nullptr;
  QToolBar* tools = nullptr;
  int barFeq = 0, toolFeq = 0;
  for (const auto& c : shot_.controls) {
    if (c.type == ctl::MenuBar && !barFeq) barFeq = c.feq;
    if (c.type == ctl::ToolBar && !toolFeq) toolFeq = c.feq;
  }
  content_ = new QWidget;
  content_->installEventFilter(filter_);  // clicks on the window itself
  layoutChildren(0, content_);
  if (frame) {
    main_ = new QMainWindow;
    top_ = main_;
    mdi_ = new QMdiArea;
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
      // Most frames' own controls are their menus, toolbar and status bar.
      main_->setCentralWidget(mdi_);
      delete content_;
      content_ = nullptr;
    } else {
      // Controls of the frame itself sit above its MDI area.
      auto* centre = new QWidget;
      auto* box = new QVBoxLayout(centre);
      box->setContentsMargins(0, 0, 0, 0);
      box->setSpacing(0);
      box->addWidget(content_, 0);
      box->addWidget(mdi_, 1);
      main_->setCentralWidget(centre);
    }
    if (barFeq) {
      bar = main_->menuBar();
      buildMenus(bar, barFeq, nullptr);
    }
    if (toolFeq) {
      tools = main_->addToolBar(QString());
      tools->setMovable(false);
      buildToolBar(tools, toolFeq);
    }
    status_ = main_->statusBar();
  } else {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (barFeq) {
      bar = new QMenuBar;
      buildMenus(bar, barFeq, nullptr);
      box->setMenuBar(bar);
    }
    if (toolFeq) {
      tools = new WholeToolBar;
      buildToolBar(tools, toolFeq);
      box->addWidget(tools);
    }
    box->addWidget(content_, 1);
    if (number(shot_.prop(prop::Status)) > 0) {
      status_ = new QStatusBar;
      status_->setSizeGripEnabled(!mdiChild_);
      box->addWidget(status_);
    }
    if (mdiChild_) {
      auto* holder = new QWidget;
      holder->setLayout(box);
      auto* sub = new QMdiSubWindow;
      sub->setWidget(holder);
      sub->setAttribute(Qt::WA_DeleteOnClose, false);
      gui_->mdiArea()->addSubWindow(sub);
      top_ = sub;
    } else {
      auto* dlg = new QDialog(owner);
      dlg->setLayout(box);
      dlg->setSizeGripEnabled(status_ == nullptr);
      dlg->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
      dlg->setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
      top_ = dlg;
    }
  }
  top_->setFont(font);
  top_->installEventFilter(filter_);
  if (status_) {
    int zones = std::max(1, number(shot_.prop(prop::Status)));
    for (int z = 0; z < zones; ++z) {
      auto* l = new QLabel;
      l->setMinimumWidth(z == 0 ? 0 : 60);
      status_->addWidget(l, z == 0 ? 1 : 0);
      zones_.push_back(l);
    }
  }
}

void GuiWindow::buildMenus(QMenuBar* bar, int parent, QMenu* into) {
  for (const auto& c : shot_.controls) {
    if (c.parent != parent) continue;
    if (c.type == ctl::Menu) {
      QMenu* m = into ? into->addMenu(qs(c.prop(prop::Text))) : bar->addMenu(qs(c.prop(prop::Text)));
      menus_[c.feq] = m;
      actions_[c.feq] = m->menuAction();
      buildMenus(bar, c.feq, m);
    } else if (c.type == ctl::Item) {
      std::string text = c.prop(prop::Text);
      if (text.empty() || text == "-") {
        if (into) into->addSeparator();
        continue;
      }
      QAction* a = into ? into->addAction(qs(text)) : bar->addAction(qs(text));
      actions_[c.feq] = a;
      int feq = c.feq;
      int std = number(c.prop(prop::Std));
      QObject::connect(a, &QAction::triggered, [this, feq, std] {
        if (std == stdaction::TileWindow) arrange(true);
        if (std == stdaction::CascadeWindow) arrange(false);
        commitEdits();
        act([feq](Window& w) { user::press(w, feq); });
      });
    }
  }
}

void GuiWindow::buildToolBar(QToolBar* bar, int parent) {
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(16, 16));
  for (const auto& c : shot_.controls) {
    if (c.parent != parent) continue;
    if (c.type == ctl::Panel || c.type == ctl::Line || c.type == ctl::Box) {
      bar->addSeparator();
      continue;
    }
    if (c.type != ctl::Button) {
      // Prompts, entries, lists of choices and the like sit on the bar as
      // they are (a filter above a browse).
      if (QWidget* w = makeControl(c, bar)) barWidgets_[c.feq] = bar->addWidget(w);
      continue;
    }
    QAction* a = bar->addAction(iconFor(c.prop(prop::Icon)), caption(c));
    actions_[c.feq] = a;
    int feq = c.feq;
    QObject::connect(a, &QAction::triggered, [this, feq] {
      commitEdits();
      act([feq](Window& w) { user::press(w, feq); });
    });
  }
}

namespace {
bool stretchy(const WindowShot& s, int feq) {
  const ControlShot* c = s.control(feq);
  if (!c) return false;
  if (c->type == ctl::List || c->type == ctl::Text || c->type == ctl::Sheet) return true;
  if (c->type == ctl::Group || c->type == ctl::Option || c->type == ctl::Tab)
    for (const auto& k : s.controls)
      if (k.parent == feq && stretchy(s, k.feq)) return true;
  return false;
}

// A button that belongs beside the input before it: "..." (a lookup) or one with no caption.
bool smallButton(const ControlShot& c) {
  if (c.type != ctl::Button) return false;
  QString t = plain(qs(c.prop(prop::Text))).trimmed();
  return t.isEmpty() || t.count('.') == t.size();
}

bool positioned(const ControlShot& c) { return !c.prop(prop::Xpos).empty() && !c.prop(prop::Ypos).empty(); }
}  // namespace

void GuiWindow::layoutChildren(int parent, QWidget* host) {
  std::vector<const ControlShot*> kids;
  for (const auto& c : shot_.controls)
    if (c.parent == parent && !isMenuPart(c.type) && !(c.type == ctl::Region && !positioned(c))) kids.push_back(&c);
  const bool absolute = !kids.empty() && std::all_of(kids.begin(), kids.end(), [](auto* c) { return positioned(*c); });
  if (absolute) {
    // Where every control has its place, the places are kept. A prompt still
    // names the input after it, so its hot key reaches that input.
    int right = 0, bottom = 0;
    QLabel* prompt = nullptr;
    for (const ControlShot* c : kids) {
      QWidget* w = makeControl(*c, host);
      if (prompt && w && isFormInput(c->type)) prompt->setBuddy(w);
      prompt = c->type == ctl::Prompt ? static_cast<QLabel*>(w) : nullptr;
      if (!w) continue;
      QSize hint = w->sizeHint();
      int x = static_cast<int>(std::lround(number(c->prop(prop::Xpos)) * unitX_));
      int y = static_cast<int>(std::lround(number(c->prop(prop::Ypos)) * unitY_));
      int wd = c->prop(prop::Width).empty() ? hint.width() : static_cast<int>(std::lround(number(c->prop(prop::Width)) * unitX_));
      int ht = c->prop(prop::Height).empty() ? hint.height() : static_cast<int>(std::lround(number(c->prop(prop::Height)) * unitY_));
      w->setGeometry(x, y, wd, ht);
      placed_.insert(c->feq);
      right = std::max(right, x + wd);
      bottom = std::max(bottom, y + ht);
    }
    host->setMinimumSize(right + 8, bottom + 8);
    overlayRegions(parent, host);
    return;
  }
  const ControlShot* self = parent ? shot_.control(parent) : nullptr;
  if (self && self->type == ctl::Option && kids.size() > 4 &&
      std::all_of(kids.begin(), kids.end(), [](auto* c) { return c->type == ctl::Radio; })) {
    // Many choices side by side in columns, read down each column.
    auto* grid = new QGridLayout(host);
    const int columns = kids.size() > 8 ? 3 : 2;
    const int rows = static_cast<int>((kids.size() + columns - 1) / columns);
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (QWidget* w = makeControl(*kids[i], host))
        grid->addWidget(w, static_cast<int>(i) % rows, static_cast<int>(i) / rows);
    for (int col = 0; col < columns; ++col) grid->setColumnStretch(col, 1);
    overlayRegions(parent, host);
    return;
  }
  auto* grid = new QGridLayout(host);
  grid->setColumnStretch(1, 1);
  int row = 0;
  bool stretched = false;
  const std::size_t n = kids.size();
  auto place = [&](QWidget* w, int column, int span, const ControlShot& c) {
    grid->addWidget(w, row, column, 1, span);
    if (stretchy(shot_, c.feq)) {
      grid->setRowStretch(row, 1);
      stretched = true;
    }
    ++row;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const ControlShot& c = *kids[i];
    if (c.type == ctl::Prompt && i + 1 < n && isFormInput(kids[i + 1]->type)) {
      // A prompt and the input it names make a row; small buttons after the
      // input ("...") stay beside it.
      auto* label = static_cast<QLabel*>(makeControl(c, host));
      const ControlShot& in = *kids[++i];
      QWidget* input = makeControl(in, host);
      label->setBuddy(input);
      bool tall = in.type == ctl::List || in.type == ctl::Text;
      grid->addWidget(label, row, 0, tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
      QHBoxLayout* trail = nullptr;
      while (i + 1 < n && smallButton(*kids[i + 1])) {
        if (!trail) trail = new QHBoxLayout;
        trail->addWidget(makeControl(*kids[++i], host));
      }
      if (trail) {
        grid->addWidget(input, row, 1);
        grid->addLayout(trail, row, 2);
        if (stretchy(shot_, in.feq)) grid->setRowStretch(row, 1), stretched = true;
        ++row;
      } else {
        place(input, 1, 2, in);
      }
      continue;
    }
    if (c.type == ctl::Button) {
      auto isText = [](const ControlShot* k) { return k->type == ctl::SString || k->type == ctl::String; };
      bool tail = true;  // only buttons and texts from here to the end
      for (std::size_t k = i; k < n; ++k)
        if (kids[k]->type != ctl::Button && !isText(kids[k])) tail = false;
      if (tail) {
        // The window's closing buttons (OK, Cancel and the like, even with a
        // message between them) make one row at the right, the texts before
        // them at the left.
        auto* h = new QHBoxLayout;
        bool anyText = false;
        for (std::size_t k = i; k < n; ++k)
          if (isText(kids[k]))
            if (QWidget* t = makeControl(*kids[k], host)) h->addWidget(t, 1), anyText = true;
        if (!anyText) h->addStretch(1);
        for (std::size_t k = i; k < n; ++k)
          if (!isText(kids[k])) h->addWidget(makeControl(*kids[k], host));
        grid->addLayout(h, row++, 0, 1, 3);
        break;
      }
      // A run of buttons makes a row; the last row of a window's buttons
      // (OK, Cancel) sits at the right.
      std::size_t j = i;
      while (j < n && kids[j]->type == ctl::Button) ++j;
      bool last = true;
      for (std::size_t k = j; k < n; ++k)
        if (kids[k]->type != ctl::SString && kids[k]->type != ctl::String) last = false;
      auto* h = new QHBoxLayout;
      if (last) h->addStretch(1);
      for (std::size_t k = i; k < j; ++k) h->addWidget(makeControl(*kids[k], host));
      if (!last) h->addStretch(1);
      grid->addLayout(h, row++, 0, 1, 3);
      i = j - 1;
      continue;
    }
    QWidget* w = makeControl(c, host);
    if (!w) continue;
    if (isFormInput(c.type) || c.type == ctl::Check || c.type == ctl::Radio)
      place(w, 1, 2, c);
    else
      place(w, 0, 3, c);
  }
  if (!stretched) grid->setRowStretch(row, 1);
  overlayRegions(parent, host);
}

QWidget* GuiWindow::makeControl(const ControlShot& c, QWidget* host) {
  const ControlKind* kind = controlKind(c.type);
  QWidget* w = kind ? kind->make(*this, c, host) : nullptr;
  if (!w) return nullptr;  // images, boxes and panels show nothing here
  wire(c, w);
  return w;
}

// ---- keeping up to date ----

void GuiWindow::update(const WindowShot& shot) {
  if (!shot_.sameStructure(shot)) {
    // CREATE or DESTROY: the window is built anew where it stands.
    QRect g = top_ ? top_->geometry() : QRect();
    bool shown = top_ && top_->isVisible();
    delete top_;
    top_ = nullptr;
    main_ = nullptr;
    mdi_ = nullptr;
    status_ = nullptr;
    zones_.clear();
    widgets_.clear();
    actions_.clear();
    barWidgets_.clear();
    menus_.clear();
    sheetOfTab_.clear();
    placed_.clear();
    shownText_.clear();
    overlays_.clear();
    delete filter_;
    filter_ = nullptr;
    shot_ = shot;
    build();
    applyWindow(nullptr);
    for (const auto& c : shot_.controls) applyControl(c, nullptr);
    applying_ = true;
    if (g.isValid()) top_->setGeometry(g);
    if (shown) top_->show();
    applying_ = false;
    placeEditors();
    followFocus(nullptr);
    return;
  }
  WindowShot old = std::move(shot_);
  shot_ = shot;
  applyWindow(&old);
  for (std::size_t i = 0; i < shot_.controls.size(); ++i) {
    const ControlShot& c = shot_.controls[i];
    const ControlShot& o = old.controls[i];
    bool radioOfChangedOption = false;
    if (c.type == ctl::Radio)
      if (const ControlShot* opt = old.control(c.parent))
        radioOfChangedOption = !(*opt == *shot_.control(c.parent));
    if (c == o && !radioOfChangedOption && !isEditable(c.type)) continue;
    applyControl(c, &o);
  }
  placeEditors();
  followFocus(&old);
}

void GuiWindow::applyWindow(const WindowShot* old) {
  QString title = qs(shot_.prop(prop::Text));
  if (top_->windowTitle() != title) top_->setWindowTitle(title);
  for (std::size_t z = 0; z < zones_.size(); ++z) {
    QString t = z < shot_.status.size() ? qs(shot_.status[z]) : QString();
    if (zones_[z]->text() != t) zones_[z]->setText(t);
  }
  if (!placedOnce_ || !old) return;
  // The program placed the window (INI place-keeping): where it differs from what we know.
  auto dlu = [&](int p) { return shot_.prop(p); };
  if (dlu(prop::Xpos) == old->prop(prop::Xpos) && dlu(prop::Ypos) == old->prop(prop::Ypos) &&
      dlu(prop::Width) == old->prop(prop::Width) && dlu(prop::Height) == old->prop(prop::Height))
    return;
  QRect want(number(dlu(prop::Xpos), known_.x()), number(dlu(prop::Ypos), known_.y()),
             number(dlu(prop::Width), known_.width()), number(dlu(prop::Height), known_.height()));
  if (want == known_) return;
  known_ = want;
  applying_ = true;
  // The position is the frame's (as move() and pos() have it) and the size
  // the inside's, both ways, so a kept place comes back where it was.
  if (!dlu(prop::Xpos).empty() && !dlu(prop::Ypos).empty() && !neverPlaced(shot_))
    top_->move(static_cast<int>(std::lround(want.x() * unitX_)), static_cast<int>(std::lround(want.y() * unitY_)));
  if (want.width() > 0 && want.height() > 0)
    top_->resize((QSize(static_cast<int>(std::lround(want.width() * unitX_)),
                        static_cast<int>(std::lround(want.height() * unitY_))) +
                  edges())
                     .expandedTo(top_->minimumSizeHint()));
  keepInside();
  applying_ = false;
}

void GuiWindow::applyLook(const ControlShot& c, const ControlShot* old, QWidget* w) {
  auto same = [&](int p) { return old && old->prop(p) == c.prop(p); };
  if (!same(prop::FontName) || !same(prop::FontSize) || !same(prop::FontStyle)) {
    // The control's own font, over the window's.
    QFont f = top_->font();
    if (std::string n = c.prop(prop::FontName); !n.empty()) f.setFamily(fontFamily(n));
    if (int s = number(c.prop(prop::FontSize)); s > 0) f.setPointSize(s);
    if (std::string st = c.prop(prop::FontStyle); !st.empty()) {
      const int style = number(st);
      if (style & 0xFFF) f.setWeight(static_cast<QFont::Weight>(std::clamp(style & 0xFFF, 100, 900)));
      f.setItalic((style & fontstyle::Italic) != 0);
      f.setUnderline((style & fontstyle::Underline) != 0);
      f.setStrikeOut((style & fontstyle::Strikeout) != 0);
    }
    if (old || f != top_->font()) w->setFont(f);
  }
  if (same(prop::FontColor) && same(prop::Color) && same(prop::SelectedColor) && same(prop::SelectedFillColor)) return;
  // Colours are 0x00BBGGRR; a control without them keeps the style's.
  QPalette p = top_->palette();
  if (std::string fc = c.prop(prop::FontColor); isColour(fc)) {
    p.setColor(QPalette::WindowText, colour(fc));
    p.setColor(QPalette::Text, colour(fc));
    p.setColor(QPalette::ButtonText, colour(fc));
  }
  const std::string bg = c.prop(prop::Color);
  if (isColour(bg)) {
    p.setColor(QPalette::Base, colour(bg));
    p.setColor(QPalette::Window, colour(bg));
    p.setColor(QPalette::Button, colour(bg));
  }
  if (std::string s = c.prop(prop::SelectedColor); isColour(s)) p.setColor(QPalette::HighlightedText, colour(s));
  if (std::string s = c.prop(prop::SelectedFillColor); isColour(s)) p.setColor(QPalette::Highlight, colour(s));
  w->setAutoFillBackground(isColour(bg) && (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)));
  w->setPalette(p);
}

void GuiWindow::applyControl(const ControlShot& c, const ControlShot* old) {
  const bool hidden = isFlagSet(c.prop(prop::Hide));
  const bool disabled = isFlagSet(c.prop(prop::Disable));
  const QString text = qs(c.prop(prop::Text));
  if (QAction* a = action(c.feq)) {
    QString t = c.type == ctl::Button ? caption(c) : text;  // a tool
    if (c.type != ctl::Menu && a->text() != t) a->setText(t);
    if (c.type == ctl::Menu && a->text() != text) a->setText(text);
    if (c.type == ctl::Button && old && old->prop(prop::Icon) != c.prop(prop::Icon)) a->setIcon(iconFor(c.prop(prop::Icon)));
    a->setVisible(!hidden);
    // A menu's own widget too: it sets its action again whenever its window is enabled.
    if (QMenu* m = menu(c.feq)) m->setEnabled(!disabled);
    a->setEnabled(!disabled);
    a->setStatusTip(qs(c.prop(prop::Msg)));
    a->setToolTip(qs(c.prop(prop::Tip)).isEmpty() ? plain(t) : qs(c.prop(prop::Tip)));
    return;
  }
  const ControlKind* kind = controlKind(c.type);
  if (c.type == ctl::Tab) {
    // A tab shows on its sheet, not as a widget of its own.
    if (kind) kind->apply(*this, c, old, widget(c.feq));
    return;
  }
  QWidget* w = widget(c.feq);
  if (!w) return;
  QSignalBlocker block(w);
  if (auto b = barWidgets_.find(c.feq); b != barWidgets_.end() && b->second) {
    // The bar shows and hides its widgets itself, after their actions.
    if (b->second->isVisible() == hidden) b->second->setVisible(!hidden);
  } else if (w->isHidden() != hidden) {
    w->setVisible(!hidden);
  }
  if (w->testAttribute(Qt::WA_ForceDisabled) != disabled) w->setEnabled(!disabled);
  if (old && placed_.count(c.feq)) applyPlace(c, *old, w);
  QString tip = qs(c.prop(prop::Tip));
  if (w->toolTip() != tip) w->setToolTip(tip);
  w->setStatusTip(qs(c.prop(prop::Msg)));
  applyLook(c, old, w);
  if (kind) kind->apply(*this, c, old, w);
}

void GuiWindow::refreshText(const ControlShot& c, const ControlShot* old, const QString& current,
                            const std::function<void()>& set) {
  // The model's text replaces what the control shows unless the user is
  // typing there (and the model did not change it meanwhile).
  const std::string screen = c.prop(prop::ScreenText);
  const bool modelChanged = !old || old->prop(prop::ScreenText) != screen;
  bool typing = !isFlagSet(c.prop(prop::Hide)) && ansi(current) != shownText_[c.feq];
  if ((modelChanged || !typing) && ansi(current) != screen) set();
  shownText_[c.feq] = screen;
}

void GuiWindow::addTab(int feq, QTabWidget* sheet, QWidget* page) {
  widgets_[feq] = page;
  sheetOfTab_[feq] = sheet;
}

QTabWidget* GuiWindow::sheetOf(int tab) const {
  auto it = sheetOfTab_.find(tab);
  return it == sheetOfTab_.end() ? nullptr : it->second.data();
}

int GuiWindow::tabOf(const QTabWidget* sheet, const QWidget* page) const {
  int tab = 0;
  for (const auto& [f, s] : sheetOfTab_)
    if (s == sheet && widget(f) == page) tab = f;
  return tab;
}

// ---- placing ----


QSize GuiWindow::edges() const {
  if (!mdiChild_ || !top_) return QSize(0, 0);
  auto* sub = static_cast<QMdiSubWindow*>(top_.data());
  if (sub->isVisible() && sub->widget() && sub->widget()->isVisible()) {
    const QSize d = sub->size() - sub->widget()->size();
    if (d.width() >= 0 && d.height() >= 0) return d;
  }
  const int edge = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
  const int caption = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
  return QSize(2 * edge, caption + edge);
}

QRect GuiWindow::room() const {
  if (mdiChild_ && gui_->mdiArea()) return QRect(QPoint(0, 0), gui_->mdiArea()->viewport()->size());
  QScreen* screen = top_ && top_->screen() ? top_->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void GuiWindow::keepInside() {
  if (!top_ || isFrame() || (top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
  // A window that does not fit keeps at least its smallest size; the frame
  // scrolls to what then lies beyond.
  const QRect outside = top_->frameGeometry();
  const QSize edges = outside.size() - top_->size();
  const QRect g = fitted(outside, top_->minimumSizeHint().expandedTo(top_->minimumSize()) + edges, room());
  if (g.size() != outside.size()) top_->resize(g.size() - edges);
  if (g.topLeft() != outside.topLeft()) top_->move(g.topLeft());
}

void GuiWindow::arrange(bool tile) {
  if (!mdi_) return;
  std::vector<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::StackingOrder))
    if (sub->isVisible() && !sub->isMinimized()) subs.push_back(sub);
  if (subs.empty()) return;
  const QRect room(QPoint(0, 0), mdi_->viewport()->size());
  for (QMdiSubWindow* sub : subs)
    if (sub->isMaximized()) sub->showNormal();
  const int n = static_cast<int>(subs.size());
  if (tile) {
    // The grid nearest to square in which every window fits at its smallest
    // size; with none, the windows are cascaded instead (never cut off).
    int best = 0, bestSkew = 0;
    for (int columns = 1; columns <= n; ++columns) {
      const int rows = (n + columns - 1) / columns;
      const QSize cell(room.width() / columns, room.height() / rows);
      bool fits = true;
      for (QMdiSubWindow* sub : subs) {
        QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
        fits = fits && least.width() <= cell.width() && least.height() <= cell.height();
      }
      const int skew = std::abs(columns - rows);
      if (fits && (!best || skew < bestSkew)) best = columns, bestSkew = skew;
    }
    if (best) {
      const int columns = best, rows = (n + columns - 1) / columns;
      for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        const int x0 = room.width() * col / columns, x1 = room.width() * (col + 1) / columns;
        const int y0 = room.height() * row / rows, y1 = room.height() * (row + 1) / rows;
        subs[static_cast<std::size_t>(i)]->setGeometry(x0, y0, x1 - x0, y1 - y0);
      }
      return;
    }
  }
  // Cascade: each window one caption lower and to the right, as large as
  // it was but no larger than the room left below and beside it.
  const int step = std::max(20, subs.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.front()));
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = subs[static_cast<std::size_t>(i)];
    const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    QRect g(QPoint(step * i, step * i), sub->size());
    if (g.right() > room.right()) g.setRight(room.right());
    if (g.bottom() > room.bottom()) g.setBottom(room.bottom());
    sub->setGeometry(fitted(g, least, room));
  }
}

void GuiWindow::applyPlace(const ControlShot& c, const ControlShot& old, QWidget* w) {
  // The program moved or sized a control that has its own place (its
  // window's resizer, as the window grows): the widget follows.
  const int props[] = {prop::Xpos, prop::Ypos, prop::Width, prop::Height};
  if (std::all_of(std::begin(props), std::end(props), [&](int p) { return c.prop(p) == old.prop(p); })) return;
  const QSize hint = w->sizeHint();
  auto px = [](const std::string& v, double unit) { return static_cast<int>(std::lround(number(v) * unit)); };
  const int x = px(c.prop(prop::Xpos), unitX_), y = px(c.prop(prop::Ypos), unitY_);
  const int wd = c.prop(prop::Width).empty() ? hint.width() : px(c.prop(prop::Width), unitX_);
  const int ht = c.prop(prop::Height).empty() ? hint.height() : px(c.prop(prop::Height), unitY_);
  w->setGeometry(x, y, std::max(wd, 0), std::max(ht, 0));
}

void GuiWindow::firstPlace() {
  applying_ = true;
  QWidget* w = top_;
  QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                 : QRect(0, 0, 1024, 768);
  QSize size;
  int wd = number(shot_.prop(prop::Width)), ht = number(shot_.prop(prop::Height));
  if (wd > 0 && ht > 0) {
    size = QSize(static_cast<int>(std::lround(wd * unitX_)), static_cast<int>(std::lround(ht * unitY_))) + edges();
  } else if (isFrame()) {
    // Three quarters of a large screen; on a small one enough for its
    // windows side by side (a browse and its form), as much as there is.
    size = QSize(avail.width() * 3 / 4, avail.height() * 3 / 4)
               .expandedTo(QSize(1000, 700).boundedTo(avail.size() * 0.95));
  } else {
    size = w->sizeHint();
  }
  // The layouts keep the hints their widgets had when added, from before the
  // captions were set: nothing is shown yet to refresh them.
  for (QWidget* c : w->findChildren<QWidget*>()) c->updateGeometry();
  QSize least = w->minimumSizeHint();
  if (mdiChild_) {
    // A child's own hints leave out its contents until it is first shown:
    // the contents' hints and the child's frame and caption.
    QWidget* inner = static_cast<QMdiSubWindow*>(w)->widget();
    const QSize frame = edges();
    least = inner->minimumSizeHint().expandedTo(inner->minimumSize()) + frame;
    if (!(wd > 0 && ht > 0)) size = inner->sizeHint() + frame;
    w->setMinimumSize(least);
  }
  if (!isFrame()) {
    // The title is read whole, not cut in its middle: room for it and the
    // caption's buttons (the frame's own, or the desktop's for a window of
    // its own, which are about as wide).
    const int bar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
    const int titled = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                           .horizontalAdvance(plain(w->windowTitle())) + 4 * std::max(bar, 20) + 16;
    if (mdiChild_) {
      least.setWidth(std::max(least.width(), titled));
      w->setMinimumSize(least);
    }
    size.setWidth(std::max(size.width(), titled));
  }
  QSize area = mdiChild_ && gui_->mdiArea() ? gui_->mdiArea()->viewport()->size() : avail.size();
  size = size.expandedTo(least).boundedTo(area * 0.95).expandedTo(QSize(160, 80));
  w->resize(size);
  if (!shot_.prop(prop::Xpos).empty() && !shot_.prop(prop::Ypos).empty() && !neverPlaced(shot_)) {
    w->move(static_cast<int>(std::lround(number(shot_.prop(prop::Xpos)) * unitX_)),
            static_cast<int>(std::lround(number(shot_.prop(prop::Ypos)) * unitY_)));
  } else if (!mdiChild_) {
    QWidget* over = gui_->frame() && !isFrame() ? static_cast<QWidget*>(gui_->frame()) : nullptr;
    QRect around = over ? over->geometry() : avail;
    w->move(around.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  known_ = QRect(number(shot_.prop(prop::Xpos)), number(shot_.prop(prop::Ypos)), wd, ht);
  w->show();
  if (mdiChild_) static_cast<QMdiSubWindow*>(w)->widget()->show();
  keepInside();
  applying_ = false;
  // Moves and resizes made while the window comes up are not the user's.
  QTimer::singleShot(300, placeTimer_, [this] {
    placedOnce_ = true;
    if (top_) {
      QRect g(top_->pos(), top_->size() - edges());
      int x = static_cast<int>(std::lround(g.x() / unitX_)), y = static_cast<int>(std::lround(g.y() / unitY_));
      int wdu = static_cast<int>(std::lround(g.width() / unitX_)), hdu = static_cast<int>(std::lround(g.height() / unitY_));
      // What the model has stays what we know, so the program's own places are not echoed.
      if (known_.width() <= 0) known_ = QRect(x, y, wdu, hdu);
    }
  });
}

void GuiWindow::reportPlace() {
  if (!top_) return;
  const QRect g(top_->pos(), top_->size() - edges());
  auto du = [](int px, double unit) { return static_cast<int>(std::lround(px / unit)); };
  const QRect d(du(g.x(), unitX_), du(g.y(), unitY_), du(g.width(), unitX_), du(g.height(), unitY_));
  if (d == known_) return;
  known_ = d;
  act([d](Window& w) { user::placed(w, d.x(), d.y(), d.width(), d.height()); }, false);
}

void GuiWindow::placeByUser(const QRect& dlu) {
  if (!top_) return;
  auto px = [](int du, double unit) { return static_cast<int>(std::lround(du * unit)); };
  placeTimer_->stop();
  top_->move(px(dlu.x(), unitX_), px(dlu.y(), unitY_));
  top_->resize(QSize(px(dlu.width(), unitX_), px(dlu.height(), unitY_)) + edges());
  placedOnce_ = true;
  placeTimer_->stop();  // the move and resize events of this very place
  reportPlace();
}

void GuiWindow::userPlaced() {
  if (applying_ || !placedOnce_) return;
  placeTimer_->start();
}

}  // namespace rt::qt
