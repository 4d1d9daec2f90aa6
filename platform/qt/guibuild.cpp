// Building a window's widgets from its first copy (or anew after CREATE or
// DESTROY): a frame, an MDI child or a dialog, its menus, toolbar and status
// bar, and each control's widget through its kind.
#include "platform/qt/guiwindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "platform/qt/controlkinds.h"
#include "platform/qt/gui.h"
#include "platform/qt/guishared.h"
#include "platform/qt/icons.h"
#include "platform/ui/user.h"

namespace rt::qt {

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
      ownBar_ = bar;
      if (mdiChild_)
        bar->hide();  // its menus show on the frame's bar while it is the active child (Gui::mergeMenus)
      else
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
      if (ownBar_) ownBar_->setParent(holder);
      auto* sub = new QMdiSubWindow;
      sub->setWidget(holder);
      sub->setAttribute(Qt::WA_DeleteOnClose, false);
      gui_->mdiArea()->addSubWindow(sub);
      top_ = sub;
    } else {
      auto* dlg = new QDialog(owner);
      // Owned by the window it was opened from (a form by its browse, a
      // window over a form by that form): the window manager keeps it over
      // that window and raises that one with it, never another. A window
      // opened from an MDI child, or from the frame, is owned by the frame
      // (its widget parent). Only the window server hears of the owner: as
      // a widget child of that window it would be greyed with it when its
      // thread's lower windows are disabled under it.
      // (Told as it shows: see keepOwner.)
      dlg->setLayout(box);
      dlg->setSizeGripEnabled(status_ == nullptr);
      dlg->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
      dlg->setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
      top_ = dlg;
    }
  }
  top_->setFont(font);
  top_->installEventFilter(filter_);
  // The program's icon, never the toolkit's: the frame's (or one drawn for
  // the program) is the application's, which its children and boxes show;
  // a window with an icon of its own shows that.
  if (frame) {
    const QIcon program = programIcon(shot_.prop(prop::Icon), QApplication::applicationName());
    QApplication::setWindowIcon(program);
    top_->setWindowIcon(program);
  } else {
    // A program without a frame (vqcl's version log) has one drawn for it.
    if (QApplication::windowIcon().isNull())
      QApplication::setWindowIcon(programIcon(std::string(), QApplication::applicationName()));
    if (QIcon own = iconFor(shot_.prop(prop::Icon)); !own.isNull())
      top_->setWindowIcon(own);
    else if (mdiChild_ && owner)
      top_->setWindowIcon(owner->windowIcon());
  }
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
      const QString title = hotKeyText(qs(c.prop(prop::Text)));
      QMenu* m = into ? into->addMenu(title) : bar->addMenu(title);
      keepMenuLetters(m);
      menus_[c.feq] = m;
      actions_[c.feq] = m->menuAction();
      buildMenus(bar, c.feq, m);
    } else if (c.type == ctl::Item) {
      std::string text = c.prop(prop::Text);
      if (text.empty() || text == "-") {
        if (into) into->addSeparator();
        continue;
      }
      QAction* a = into ? into->addAction(hotKeyText(qs(text))) : bar->addAction(hotKeyText(qs(text)));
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
  QLabel* prompt = nullptr;
  for (const auto& c : shot_.controls) {
    if (c.parent != parent) continue;
    if (c.type == ctl::Panel || c.type == ctl::Line || c.type == ctl::Box) {
      bar->addSeparator();
      prompt = nullptr;
      continue;
    }
    if (c.type != ctl::Button) {
      // Prompts, entries, lists of choices and the like sit on the bar as
      // they are (a filter above a browse); a prompt names the input after
      // it there too, so that its letter takes the keyboard to it.
      QWidget* w = makeControl(c, bar);
      if (w) barWidgets_[c.feq] = bar->addWidget(w);
      if (prompt && w && namedByLetter(c.type)) prompt->setBuddy(w);
      prompt = c.type == ctl::Prompt ? qobject_cast<QLabel*>(w) : nullptr;
      continue;
    }
    prompt = nullptr;
    QAction* a = bar->addAction(iconFor(c.prop(prop::Icon)), caption(c));
    actions_[c.feq] = a;
    int feq = c.feq;
    QObject::connect(a, &QAction::triggered, [this, feq] {
      commitEdits();
      act([feq](Window& w) { user::press(w, feq); });
    });
  }
}

QWidget* GuiWindow::makeControl(const ControlShot& c, QWidget* host) {
  const ControlKind* kind = controlKind(c.type);
  QWidget* w = kind ? kind->make(*this, c, host) : nullptr;
  if (!w) return nullptr;  // boxes and panels show nothing here
  wire(c, w);
  return w;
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

}  // namespace rt::qt
