// The test driver's screen: the driver's user works the real widgets, and
// after each step every open window's widgets are compared with its model.
// Runs the GUI on a thread of its own (QT_QPA_PLATFORM=offscreen in tests,
// or an X server for pictures).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/qt/controlkinds.h"
#include "platform/qt/driverinput.h"
#include "platform/qt/gui.h"
#include "platform/qt/guithread.h"
#include "platform/qt/guiwindow.h"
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
      const ControlShot* c = gw->shot().control(in.feq);
      const ControlKind* kind = c ? controlKind(c->type) : nullptr;
      // The kind works its widget its own way where it has one.
      auto byKind = [&] { return kind && kind->drive(*gw, w, in, need); };
      switch (in.op) {
        case Op::Type:
          need(w);
          gw->typed(in.feq, qs(in.text));
          return;
        case Op::Press:
          if (a) {
            if (!a->isEnabled())
              throw std::runtime_error("menu item or tool " + std::to_string(in.feq) + " is disabled");
            a->trigger();
            return;
          }
          if (byKind()) return;
          // Controls without a button of their own (a list, a string) take the press as the model does.
          gw->act([feq = in.feq](Window& m) { user::press(m, feq); });
          return;
        case Op::Check:
        case Op::Radio:
        case Op::Header:
        case Op::Tab:
          // Only a check box, a radio, a list and a sheet have these.
          if (!byKind()) need(nullptr);
          return;
        case Op::SelectRow:
        case Op::DoubleClick:
        case Op::ClickCell: {
          need(w);
          if (byKind()) return;
          int row = in.a, column = in.b, feq = in.feq, button = in.c ? in.c : key::MouseLeft;
          Op op = in.op;
          gw->commitEdits();
          gw->act([=](Window& m) {
            if (op == Op::SelectRow)
              user::selectRow(m, feq, row);
            else if (op == Op::DoubleClick)
              user::doubleClick(m, feq, row, button);
            else
              user::clickCell(m, feq, row, column, button);
          });
          return;
        }
        case Op::Key: {
          if (in.feq) need(w);
          int feq = in.feq, code = in.a;
          gw->commitEdits();
          gw->act([=](Window& m) { user::pressKey(m, feq, code); });
          return;
        }
        case Op::Close: gw->top()->close(); return;
        case Op::Place: gw->placeByUser(QRect(in.a, in.b, in.c, in.d)); return;
      }
    });
  }

  std::string inputError() override { return display_->takeInputError(); }

  void runOnScreen(const std::function<void()>& f) { thread_.run(f); }
  GuiWindow* guiWindow(const Window* w) { return thread_.gui()->window(display_->idOf(w)); }
  Gui* gui() { return thread_.gui(); }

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
          if (act->property("zlItem").toLongLong() == reply.button && reply.button != 0 && act->isEnabled()) {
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
      QMenuBar* bar = gw->shownMenuBar();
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
      if (gw->top()->windowTitle() != qs(s.prop(prop::Text)))
        out << where << " has the title \"" << ansi(gw->top()->windowTitle()) << "\"; ";
      for (const ControlShot& c : s.controls) {
        std::string at = where + " control " + std::to_string(c.feq) + ": ";
        bool hidden = !c.prop(prop::Hide).empty() && c.prop(prop::Hide) != "0";
        bool disabled = !c.prop(prop::Disable).empty() && c.prop(prop::Disable) != "0";
        if (QAction* a = gw->action(c.feq)) {
          if (a->isVisible() == hidden) out << at << (hidden ? "shown" : "hidden") << "; ";
          // A menu's title follows its window's enabling; its items are what the user can choose.
          if (c.type != ctl::Menu && a->isEnabled() == disabled)
            out << at << (disabled ? "enabled" : "disabled") << "; ";
          continue;
        }
        QWidget* w = gw->widget(c.feq);
        if (!w) continue;
        if (c.type == ctl::Tab) continue;  // tabs are checked through their sheet
        if (w->isHidden() != hidden) out << at << (hidden ? "shown" : "hidden") << "; ";
        if (w->testAttribute(Qt::WA_ForceDisabled) != disabled)
          out << at << (disabled ? "enabled" : "disabled") << "; ";
        Findings found(out, at);
        if (const ControlKind* kind = controlKind(c.type)) kind->compare(*gw, s, c, w, found);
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

QtDriverScreen* qtScreen(TestDriver& d) { return dynamic_cast<QtDriverScreen*>(d.screen()); }

const bool registered = [] {
  setDriverScreenFactory([] { return std::make_unique<QtDriverScreen>(); });
  return true;
}();

}  // namespace

bool onScreen(TestDriver& d, const std::function<void()>& f) {
  QtDriverScreen* s = qtScreen(d);
  if (!s) return false;
  d.settle();
  s->runOnScreen(f);
  return true;
}

QWidget* widgetOf(TestDriver& d, const WindowHandle& w, int feq) {
  QtDriverScreen* s = qtScreen(d);
  GuiWindow* gw = s ? s->guiWindow(w.window()) : nullptr;
  if (!gw) return nullptr;
  return feq == 0 ? gw->top() : gw->widget(feq);
}

bool keyboardSettled(TestDriver& d) {
  QtDriverScreen* s = qtScreen(d);
  return !s || s->gui()->keyboardSettled();
}

int feqOf(TestDriver& d, const WindowHandle& w, const QWidget* x) {
  QtDriverScreen* s = qtScreen(d);
  GuiWindow* gw = s ? s->guiWindow(w.window()) : nullptr;
  if (!gw) return 0;
  for (; x; x = x->parentWidget())
    for (const ControlShot& c : gw->shot().controls)
      if (gw->widget(c.feq) == x && c.type != ctl::Tab) return c.feq;
  return 0;
}

}  // namespace rt::qt
