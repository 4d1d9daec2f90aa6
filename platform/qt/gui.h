// Inside the screen: the display the runtime talks to (ScreenDisplay) and the
// GUI-thread object that owns the widgets (Gui).
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/snapshot.h"
#include "platform/ui/display.h"

class QAction;
class QDialog;
class QFileDialog;
class QMdiArea;
class QMainWindow;
class QMenu;
class QWidget;

namespace rt::qt {

class Gui;
class GuiWindow;

class ScreenDisplay : public HeadlessDisplay {
 public:
  // `gui` lives on the GUI thread; `ownLoop`: exec() runs the application's loop.
  ScreenDisplay(Gui* gui, bool ownLoop);
  ~ScreenDisplay() override;

  void opened(Window& w) override;
  void closed(Window& w) override;
  void changed(Window& w, int feq, int property, int index) override;
  DialogReply show(const DialogRequest& request) override;
  // The user on the screen makes events come round; the test driver's user
  // only makes the ones the test plays (timers wait for its clock).
  bool feedsEvents() const override { return ownLoop_; }
  void beep(int sound) override;
  void cursorChanged(const std::string& cursor) override;
  void handOver() override;
  bool runsLoop() const override { return ownLoop_; }
  void exec() override;
  void quit() override;

  // ---- from the GUI thread ----
  // Queues the user's input for window `id`; `activeOnly`: dropped unless the
  // window is then its thread's active window.
  void act(int id, std::function<void(Window&)> f, bool activeOnly = true);
  void reply(int boxId, const DialogReply& r) { answerBox(boxId, r); }

  // The copies of every open window (baton held).
  std::vector<WindowShot> shots();
  // Posts to the GUI every window whose copy changed (baton held).
  void flush();
  // Ends the input thread (the program has ended).
  void stopInput();
  // The screen's number for an open window (0 when it is not shown).
  int idOf(const Window* w);
  // The error of the last input the model refused, cleared ("" when none).
  std::string takeInputError();

 protected:
  void presented(int id, const DialogRequest& request) override;
  void withdrawn(int id) override;

 private:
  void inputLoop();

  Gui* gui_;
  bool ownLoop_;
  std::mutex m_;
  std::map<Window*, int> ids_;                // open windows and their numbers
  std::map<Window*, std::int64_t> openedAt_;  // when each was opened (the runtime's clock)
  std::map<int, WindowShot> posted_;          // what the GUI was last given
  int nextId_ = 1;
  std::int64_t lastFlush_ = 0;
  struct Input {
    int id;
    std::function<void(Window&)> f;
    bool activeOnly;
  };
  std::deque<Input> inputs_;
  std::condition_variable inputCv_;
  bool stopping_ = false;
  std::string inputError_;
  std::thread inputThread_;
};

// Lives on the GUI thread; every member is called there.
class Gui : public QObject {
 public:
  Gui();
  ~Gui() override;
  void attach(ScreenDisplay* d) { display_ = d; }
  ScreenDisplay* display() const { return display_; }

  void apply(const WindowShot& shot);
  void closeWindow(int id);
  void showBox(int boxId, const DialogRequest& r);
  void withdrawBox(int boxId);
  // Closes every window and box (a test's program has ended).
  void reset();
  // After a window or box goes: the keyboard back to the window the person
  // was in before it: `owner` (the window it was opened from) when it is
  // still open, else the one he worked in last of those left.
  void keyboardBack(int owner = 0);
  // The window a new window of thread `thread` is opened from: its
  // thread's newest window, else the one the person works in, else the
  // frame (0 when there is none).
  int openerFor(int thread) const;
  // The window a box of thread `thread` belongs to: its thread's active
  // window (0 when the thread has none on the screen).
  int ownerOfBox(int thread) const;
  // Makes window `id`, an MDI child, the frame's active child (the window
  // a form or a box that opens is drawn over).
  void showAsOwner(int id);
  // The person works in window `id` now (it has the keyboard).
  void worksIn(int id);
  // Top-level window `top` is made the active one (the window server does
  // it a moment later).
  void wantActive(QWidget* top) { wantsActive_ = top; }
  // The keyboard is where it was sent: the window made active last is the
  // active one (or a popup menu has the keyboard), and none is owed.
  bool keyboardSettled() const;

  GuiWindow* window(int id);
  std::vector<GuiWindow*> windows();
  QMainWindow* frame();
  QMdiArea* mdiArea();
  // The boxes open, oldest first.
  std::vector<std::pair<int, QDialog*>> boxes();
  const DialogRequest* boxRequest(int boxId) const;
  std::vector<std::pair<int, QMenu*>> popups();
  // A box (or popup) is on the screen: it has the keyboard, and no window
  // takes it from the box.
  bool boxShown() const;

 private:
  QWidget* boxParent();
  // While a message box is shown, a window of the program's that takes the
  // keyboard (a window server's own doing: the focus going back to the
  // window under the pointer as a box goes) gives it back to the box; with
  // no box, a window made active that takes no input gives it to the window
  // over it that keeps it so.
  void keepKeyboardOnBox(QWindow* now);
  // A form or a box made active (clicked on again after a click into
  // another child of the frame): the child it came from comes back in front
  // of the others, drawn active under it.
  void drawOwnerActive(QWindow* now);
  // Draws the frame's child that window `owner` is, or was opened from,
  // active and in front of the others.
  void drawActiveUnder(int owner);
  // Gives the keyboard owed since a window or box went to the window the
  // person was in before it, once that window takes input again.
  void payKeyboard();
  // The keyboard went to widget `now` (by the person, or the program): the
  // window it belongs to is the one he works in, and that widget the
  // control that window has.
  void focusMoved(QWidget* now);
  bool watchingWork_ = false;
  // The active MDI child's own menus on the frame's menu bar, after the
  // frame's (those of the child active before leave it).
  void mergeMenus(QWidget* sub);
  std::vector<QPointer<QAction>> merged_;
  bool watchingChildren_ = false;

  ScreenDisplay* display_ = nullptr;
  // The windows in the order the person last worked in them: the one he is
  // in last. A window that opens for input comes last; a click or a key
  // that brings another to the front moves that one last.
  std::vector<int> recent_;
  // The window the keyboard goes back to, once it takes input again (0:
  // nothing owed). Chosen as the window or box goes, before the window
  // server moves the keyboard on its own.
  int owedTo_ = 0;
  QPointer<QWidget> wantsActive_;
  std::map<int, std::unique_ptr<GuiWindow>> windows_;
  std::map<int, std::pair<QPointer<QDialog>, DialogRequest>> boxes_;
  std::map<int, int> boxOwners_;  // each box's window
  std::map<int, QPointer<QMenu>> popups_;
};

// The file dialog of a request (not yet shown), set up from its flags: a
// save dialog confirms replacing a file unless the caller passed NoError,
// and an open dialog with NoError also takes a name that does not exist.
QFileDialog* makeFileDialog(QWidget* parent, const DialogRequest& r);

// Converts between the runtime's code page and Qt's strings.
QString qs(const std::string& ansi);
std::string ansi(const QString& s);

}  // namespace rt::qt
