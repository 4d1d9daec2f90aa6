// The test driver's screen: the driver's user works the real widgets, and
// after each step every open window's widgets are compared with its model.
// Runs the GUI on a thread of its own (QT_QPA_PLATFORM=offscreen in tests,
// or an X server for pictures).
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/qt/gui.h"
#include "platform/qt/guithread.h"
#include "platform/qt/guiwindow.h"
#include "platform/qt/widgets.h"
#include "platform/ui/driver.h"
#include "platform/ui/user.h"

namespace rt::qt {

namespace {

// The GUI thread of a test program and the Gui on it: started at the first
// driver that wants a screen, ended when the program exits.
class DriverGui {
 public:
  static DriverGui& get() {
    static DriverGui* t = new DriverGui;  // the thread ends at exit; never destroyed
    return *t;
  }
  Gui* gui() const { return gui_; }

  // Runs f on the GUI thread and waits for it; its exception comes back here.
  template <class F>
  void run(F&& f) {
    thread_->run(std::forward<F>(f));
  }
  // The driver's work is done: the thread ends at exit before the Qt
  // globals the work has made.
  void done() { thread_->endFirstAtExit(); }

 private:
  DriverGui() {
    thread_ = GuiThread::start("");
    if (!thread_) throw std::runtime_error("the screen cannot be started (another Qt application runs)");
    thread_->run([this] { gui_ = new Gui; });
    thread_->atEnd([this] {
      delete gui_;
      gui_ = nullptr;
    });
  }
  GuiThread* thread_ = nullptr;
  Gui* gui_ = nullptr;
};

// Shown as far as the model can tell: hidden by nothing but a sheet's other tab.
bool shown(QWidget* w) {
  for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
    if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget())) return false;
  }
  return true;
}

bool usable(QWidget* w) { return w->isEnabled() && shown(w); }

QString plain(QString s) {
  s.replace("&&", "\x01");
  s.remove('&');
  s.replace("\x01", "&");
  return s;
}

class QtDriverScreen : public DriverScreen {
 public:
  QtDriverScreen() : thread_(DriverGui::get()) {
    display_ = std::make_shared<ScreenDisplay>(thread_.gui(), false);
    ScreenDisplay* d = display_.get();
    // A test may start its next program before the driver of the last one
    // is gone: what that one left on the screen goes, and from now on the
    // Gui takes only this display's updates (window numbers start again).
    thread_.run([&] {
      thread_.gui()->reset();
      thread_.gui()->attach(d);
    });
  }
  ~QtDriverScreen() override { finish(); }

  std::shared_ptr<HeadlessDisplay> display() override { return display_; }

  void input(Window& win, const Input& in) override {
    int id = display_->idOf(&win);
    thread_.run([&] {
      GuiWindow* gw = thread_.gui()->window(id);
      if (!gw) throw std::runtime_error("is not on the screen");
      QWidget* w = gw->widget(in.feq);
      QAction* a = gw->action(in.feq);
      auto need = [&](QWidget* x) {
        if (!x) throw std::runtime_error("control " + std::to_string(in.feq) + " has no widget on the screen");
        if (!usable(x)) throw std::runtime_error("control " + std::to_string(in.feq) + " cannot be used on the screen");
      };
      switch (in.op) {
        case Op::Type:
          need(w);
          gw->typed(in.feq, qs(in.text));
          return;
        case Op::Press:
          if (a) {
            if (!a->isEnabled()) throw std::runtime_error("menu item or tool " + std::to_string(in.feq) + " is disabled");
            a->trigger();
            return;
          }
          if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            need(b);
            b->click();
            return;
          }
          // Controls without a button of their own (a list, a string) take the press as the model does.
          gw->act([feq = in.feq](Window& m) { user::press(m, feq); });
          return;
        case Op::Check: {
          auto* b = qobject_cast<QCheckBox*>(w);
          need(b);
          if (b->isChecked() != in.on) {
            b->click();
          } else {
            gw->act([feq = in.feq, on = in.on](Window& m) { user::check(m, feq, on); });
          }
          return;
        }
        case Op::Radio: {
          auto* b = qobject_cast<QRadioButton*>(w);
          need(b);
          b->click();
          return;
        }
        case Op::SelectRow:
        case Op::DoubleClick:
        case Op::ClickCell: {
          need(w);
          if (auto* v = qobject_cast<QTableView*>(w)) {
            QModelIndex i = v->model()->index(in.a - 1, std::max(0, in.b - 1));
            if (i.isValid()) v->scrollTo(i);
          }
          if (auto* b = qobject_cast<QComboBox*>(w); b && in.op == Op::SelectRow && b->count() >= in.a && in.a > 0 &&
                                                      !b->isEditable()) {
            b->setCurrentIndex(in.a - 1);
            emit b->activated(in.a - 1);
            return;
          }
          int row = in.a, column = in.b, feq = in.feq;
          Op op = in.op;
          gw->commitEdits();
          gw->act([=](Window& m) {
            if (op == Op::SelectRow) user::selectRow(m, feq, row);
            else if (op == Op::DoubleClick) user::doubleClick(m, feq, row);
            else user::clickCell(m, feq, row, column);
          });
          return;
        }
        case Op::Header: {
          auto* v = qobject_cast<QTableView*>(w);
          need(v);
          QHeaderView* h = v->horizontalHeader();
          if (h->isHidden()) throw std::runtime_error("list " + std::to_string(in.feq) + " shows no header");
          int logical = h->logicalIndex(in.a - 1);
          if (logical < 0 || h->isSectionHidden(logical))
            throw std::runtime_error("list " + std::to_string(in.feq) + " shows no column " + std::to_string(in.a));
          if (in.b == key::MouseRight)
            emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(logical) + 1, h->height() / 2));
          else
            emit h->sectionClicked(logical);
          return;
        }
        case Op::Key: {
          if (in.feq) need(w);
          int feq = in.feq, code = in.a;
          gw->commitEdits();
          gw->act([=](Window& m) { user::pressKey(m, feq, code); });
          return;
        }
        case Op::Tab: {
          auto* t = qobject_cast<QTabWidget*>(w);
          need(t);
          QWidget* page = gw->widget(in.a);
          int index = page ? t->indexOf(page) : -1;
          if (index < 0) throw std::runtime_error("tab " + std::to_string(in.a) + " is not on the sheet");
          if (!t->isTabEnabled(index) || !t->isTabVisible(index))
            throw std::runtime_error("tab " + std::to_string(in.a) + " cannot be chosen on the screen");
          if (t->currentIndex() != index) {
            t->setCurrentIndex(index);
          } else {
            int sheet = in.feq, tab = in.a;
            gw->act([=](Window& m) { user::selectTab(m, sheet, tab); });
          }
          return;
        }
        case Op::Close:
          gw->top()->close();
          return;
        case Op::Place:
          gw->placeByUser(QRect(in.a, in.b, in.c, in.d));
          return;
      }
    });
  }

  std::string inputError() override { return display_->takeInputError(); }

  bool answer(const DialogReply& reply) override {
    bool answered = false;
    thread_.run([&] {
      Gui* gui = thread_.gui();
      auto boxes = gui->boxes();
      auto menus = gui->popups();
      int oldest = 0;
      for (const auto& [id, dlg] : boxes)
        if (!oldest || id < oldest) oldest = id;
      for (const auto& [id, menu] : menus)
        if (!oldest || id < oldest) oldest = id;
      for (const auto& [id, menu] : menus) {
        if (id != oldest) continue;
        for (QAction* act : menu->actions())
          if (act->property("zlItem").toLongLong() == reply.button && reply.button != 0) {
            act->trigger();
            answered = true;
            return;
          }
        display_->reply(id, reply);
        gui->withdrawBox(id);
        answered = true;
        return;
      }
      if (!oldest) return;
      QDialog* dlg = nullptr;
      for (const auto& [id, d] : boxes)
        if (id == oldest) dlg = d;
      if (auto* box = qobject_cast<QMessageBox*>(dlg);
          box && gui->boxRequest(oldest) && gui->boxRequest(oldest)->kind != DialogRequest::Printer) {
        for (QAbstractButton* b : box->buttons())
          if (b->property("zlButton").toLongLong() == reply.button) {
            b->click();
            answered = true;
            return;
          }
      }
      // File, colour, font and printer dialogs (and a button the box does not
      // have): the reply goes in as the dialog would give it.
      display_->reply(oldest, reply);
      gui->withdrawBox(oldest);
      answered = true;
    });
    return answered;
  }

  std::string verify() override {
    std::vector<WindowShot> shots = display_->shots();
    std::string out;
    thread_.run([&] { out = compare(shots); });
    return out;
  }

  bool screenshot(const std::string& path) override {
    bool ok = false;
    thread_.run([&] {
      QApplication::processEvents();
      if (QGuiApplication::platformName() != "offscreen") {
        // A window just mapped on an X server is drawn once the server has
        // exposed it: a moment of events first, or the picture is black.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
      }
      QScreen* screen = QGuiApplication::primaryScreen();
      QPixmap p;
      if (QGuiApplication::platformName() == "offscreen") {
        // The offscreen screen has no picture of its own: the window in front.
        QWidget* top = QApplication::activeModalWidget();
        if (!top) top = QApplication::activePopupWidget();
        if (!top) top = thread_.gui()->frame();
        if (!top)
          for (GuiWindow* w : thread_.gui()->windows()) top = w->top();
        if (top) p = top->window()->grab();
      } else if (screen) {
        p = screen->grabWindow(0);
      }
      ok = !p.isNull() && p.save(QString::fromStdString(path), "PNG");
    });
    return ok;
  }

  void openMenu(Window& win, int menuFeq) override {
    int id = display_->idOf(&win);
    thread_.run([&] {
      GuiWindow* gw = thread_.gui()->window(id);
      if (!gw) throw std::runtime_error("the window is not on the screen");
      auto* bar = gw->top()->findChild<QMenuBar*>();
      if (!bar) throw std::runtime_error("the window has no menu bar");
      QMenu* m = gw->menu(menuFeq);
      bar->setActiveAction(m ? m->menuAction() : nullptr);
      QApplication::processEvents();
    });
  }

  void finish() override {
    if (finished_) return;
    finished_ = true;
    thread_.run([&] {
      if (thread_.gui()->display() != display_.get()) return;  // a newer driver has the screen
      thread_.gui()->reset();
      thread_.gui()->attach(nullptr);
    });
    display_->stopInput();
    thread_.done();
  }

 private:
  std::string compare(const std::vector<WindowShot>& shots) {
    std::ostringstream out;
    Gui* gui = thread_.gui();
    for (const WindowShot& s : shots) {
      GuiWindow* gw = gui->window(s.id);
      std::string where = "window \"" + s.prop(prop::Text) + "\"";
      if (!gw) {
        out << where << " is not on the screen; ";
        continue;
      }
      if (gw->top()->windowTitle() != qs(s.prop(prop::Text))) out << where << " has the title \""
                                                                  << ansi(gw->top()->windowTitle()) << "\"; ";
      for (const ControlShot& c : s.controls) {
        std::string at = where + " control " + std::to_string(c.feq) + ": ";
        bool hidden = !c.prop(prop::Hide).empty() && c.prop(prop::Hide) != "0";
        bool disabled = !c.prop(prop::Disable).empty() && c.prop(prop::Disable) != "0";
        if (QAction* a = gw->action(c.feq)) {
          if (a->isVisible() == hidden) out << at << (hidden ? "shown" : "hidden") << "; ";
          // A menu's title follows its window's enabling; its items are what the user can choose.
          if (c.type != ctl::Menu && a->isEnabled() == disabled) out << at << (disabled ? "enabled" : "disabled") << "; ";
          continue;
        }
        QWidget* w = gw->widget(c.feq);
        if (!w) continue;
        if (c.type == ctl::Tab) continue;  // tabs are checked through their sheet
        if (w->isHidden() != hidden) out << at << (hidden ? "shown" : "hidden") << "; ";
        if (w->testAttribute(Qt::WA_ForceDisabled) != disabled) out << at << (disabled ? "enabled" : "disabled") << "; ";
        const QString screen = qs(c.prop(prop::ScreenText));
        auto differs = [&](const QString& shows, const QString& model) {
          if (shows != model)
            out << at << "shows \"" << ansi(shows) << "\", the model \"" << ansi(model) << "\"; ";
        };
        switch (c.type) {
          case ctl::Entry: differs(static_cast<QLineEdit*>(w)->text(), screen); break;
          case ctl::Text: differs(static_cast<QPlainTextEdit*>(w)->toPlainText(), screen); break;
          case ctl::Spin: differs(static_cast<SpinEdit*>(w)->text(), screen); break;
          case ctl::SString: differs(static_cast<QLabel*>(w)->text(), screen); break;
          case ctl::Prompt: {
            // Without an input to name, a label would draw its '&' as it is.
            auto* l = static_cast<QLabel*>(w);
            differs(l->text(), l->buddy() ? qs(c.prop(prop::Text)) : withoutHotKeys(qs(c.prop(prop::Text))));
            break;
          }
          case ctl::Button: {
            QString t = qs(c.prop(prop::Text));
            if (!t.isEmpty()) differs(static_cast<QPushButton*>(w)->text(), t);
            break;
          }
          case ctl::Check: {
            std::string tv = c.prop(prop::Value);
            bool on = c.prop(prop::ScreenText) == (tv.empty() ? "1" : tv);
            if (static_cast<QCheckBox*>(w)->isChecked() != on) out << at << "check box shows the wrong state; ";
            break;
          }
          case ctl::Radio: {
            std::string v = c.prop(prop::Value);
            if (v.empty()) v = c.prop(prop::Text);
            const ControlShot* opt = s.control(c.parent);
            bool on = opt && opt->prop(prop::ScreenText) == v;
            if (static_cast<QRadioButton*>(w)->isChecked() != on) out << at << "radio shows the wrong state; ";
            break;
          }
          case ctl::Combo:
          case ctl::DropCombo:
          case ctl::DropList: {
            auto* b = static_cast<QComboBox*>(w);
            if (b->count() != static_cast<int>(c.rows.size()))
              out << at << b->count() << " choices shown, " << c.rows.size() << " in the model; ";
            if (b->isEditable()) differs(b->currentText(), screen);
            break;
          }
          case ctl::List: {
            auto* v = static_cast<QTableView*>(w);
            auto* m = static_cast<ListModel*>(v->model());
            if (m->rowCount() != static_cast<int>(c.rows.size())) {
              out << at << m->rowCount() << " rows shown, " << c.rows.size() << " in the model; ";
              break;
            }
            for (std::size_t r = 0; r < c.rows.size(); ++r)
              for (std::size_t col = 0; col < c.rows[r].size(); ++col)
                if (m->text(static_cast<int>(r), static_cast<int>(col)) != qs(c.rows[r][col])) {
                  out << at << "row " << r + 1 << " column " << col + 1 << " differs; ";
                  r = c.rows.size();
                  break;
                }
            int sel = std::atoi(c.prop(prop::Selected).c_str());
            QModelIndexList picked = v->selectionModel()->selectedRows();
            int shownSel = picked.isEmpty() ? 0 : picked.front().row() + 1;
            if (sel >= 1 && sel <= m->rowCount() && shownSel != sel)
              out << at << "row " << shownSel << " selected, the model has " << sel << "; ";
            break;
          }
          case ctl::Sheet: {
            auto* t = static_cast<QTabWidget*>(w);
            int chosen = std::atoi(c.prop(prop::ChoiceFEQ).c_str());
            if (QWidget* page = gw->widget(chosen); page && t->currentWidget() != page)
              out << at << "another tab is in front; ";
            for (const ControlShot& k : s.controls) {
              if (k.parent != c.feq || k.type != ctl::Tab) continue;
              int i = t->indexOf(gw->widget(k.feq));
              if (i < 0) continue;
              if (plain(t->tabText(i)) != plain(qs(k.prop(prop::Text)))) out << at << "tab " << k.feq << " text; ";
            }
            break;
          }
          case ctl::Progress: {
            auto* p = static_cast<QProgressBar*>(w);
            int v = std::atoi(c.prop(prop::Progress).c_str());
            if (p->value() != std::clamp(v, p->minimum(), p->maximum())) out << at << "progress " << p->value() << "; ";
            break;
          }
          default: break;
        }
      }
    }
    for (GuiWindow* gw : gui->windows()) {
      bool open = false;
      for (const WindowShot& s : shots) open = open || s.id == gw->id();
      if (!open) out << "window \"" << ansi(gw->top()->windowTitle()) << "\" is still on the screen; ";
    }
    return out.str();
  }

  DriverGui& thread_;
  std::shared_ptr<ScreenDisplay> display_;
  bool finished_ = false;
};

const bool registered = [] {
  setDriverScreenFactory([] { return std::make_unique<QtDriverScreen>(); });
  return true;
}();

}  // namespace

}  // namespace rt::qt
