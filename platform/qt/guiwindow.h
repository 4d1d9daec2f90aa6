// One window on the screen: its widgets, built from the window's copy by an
// automatic layout, kept up to date from later copies. Each role has a file
// of its own: building (guibuild.cpp), the layout (guilayout.cpp), keeping
// up to date (guiupdate.cpp), placing the window (guiplace.cpp) and the
// user's input and keys (guiinput.cpp); the kinds of control are in
// controlkinds.cpp.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/snapshot.h"

class QAbstractButton;
class QAction;
class QObject;
class QTimer;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QInputMethodEvent;
class QKeyEvent;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QWidget;

namespace rt::qt {

class Gui;
class TopFilter;

class GuiWindow {
 public:
  GuiWindow(Gui* gui, const WindowShot& shot);
  ~GuiWindow();
  // Builds the widgets and shows the window. Apart from the constructor so
  // that the screen knows the window while it opens: a control that takes
  // the keyboard meanwhile is this window's, not the frame's.
  void open();
  GuiWindow(const GuiWindow&) = delete;
  GuiWindow& operator=(const GuiWindow&) = delete;

  void update(const WindowShot& shot);
  int id() const { return shot_.id; }
  const WindowShot& shot() const { return shot_; }
  bool isFrame() const { return shot_.type == win::Application; }
  bool isMdiChild() const { return mdiChild_; }
  // The window this one was opened from (0: none): a window that is not
  // the frame's child is owned by it (kept over it by the window manager),
  // and it gets the keyboard back when this one closes.
  int opener() const { return opener_; }
  void setOpener(int id) { opener_ = id; }
  // Tells the window server the window's owner as it shows.
  void keepOwner();
  // The widget the user sees as the window: QMainWindow, QDialog or QMdiSubWindow.
  QWidget* top() const { return top_; }
  QWidget* widget(int feq) const;
  QAction* action(int feq) const;
  QMenu* menu(int feq) const;
  QMdiArea* mdiArea() const { return mdi_; }
  // The window's own menu bar (a frame's, a window's), nullptr when it has
  // none. An MDI child's is never shown: its menus show on the frame's.
  QMenuBar* ownMenuBar() const;
  // The bar the window's menus show on, and the frame's menus for an MDI
  // child (nullptr when there is none).
  QMenuBar* shownMenuBar() const;
  std::vector<QLabel*> statusZones() const { return zones_; }
  // The user typed `text` into an editable control and committed it.
  void typed(int feq, const QString& text);
  // Sends typing the user has not yet committed (before another of his
  // actions), except in control `except`, and where `except` is a list, in
  // the controls that edit its cells in place.
  // `abandonCells`: a cell edited in place is left out (its edit abandoned).
  void commitEdits(int except = 0, bool abandonCells = false);
  // The user puts the window at `dlu` (dialog units), as a drag of its
  // frame would: the model hears of it at once.
  void placeByUser(const QRect& dlu);
  // The keyboard comes to this window (it is brought to the front), to the
  // control it had when the person left it.
  void takeKeyboard();
  // The keyboard is on `w`, one of this window's widgets.
  void focused(QWidget* w) {
    if (w == lastFocus_) return;
    priorFocus_ = lastFocus_;
    lastFocus_ = w;
  }
  // Enables or disables the whole window (lower windows of a thread with a modal one).
  void setUsable(bool on);
  // The user's input for this window.
  void act(std::function<void(Window&)> f, bool activeOnly = true);
  // Dialog units of this window's font, in pixels.
  double unitX() const { return unitX_; }
  double unitY() const { return unitY_; }

  // ---- for the control kinds (controlkinds.h) ----
  // Lays out the controls inside `parent` (0: the window) on `host`.
  void layoutChildren(int parent, QWidget* host);
  // A region's widget: it takes clicks and shows nothing (guiinput.cpp).
  QWidget* makeRegion(const ControlShot& c, QWidget* host);
  // The widget's keys, clicks and focus reach the program as control `feq`'s.
  void watch(QWidget* w, int feq);
  // The list whose cells control `feq` edits in place now (0 when none).
  int editedList(int feq) const;
  // An editable control showing `current`: `set` puts the model's text in
  // it (without the field's trailing blanks), unless the user is typing
  // there and the model did not change it. Every kind that takes typing
  // shows the model's text through here.
  void refreshText(const ControlShot& c, const ControlShot* old, const QString& current,
                   const std::function<void(const QString&)>& set);
  // An entry with immediate events shows the part the program selected (its
  // completion of what was typed).
  void showEntrySelection(const ControlShot& c, const ControlShot* old);
  // Tab `feq` is page `page` of `sheet`.
  void addTab(int feq, QTabWidget* sheet, QWidget* page);
  // The sheet of tab `feq` (nullptr when it is on none).
  QTabWidget* sheetOf(int tab) const;
  // The tab whose page `page` of `sheet` is (0 when none).
  int tabOf(const QTabWidget* sheet, const QWidget* page) const;

 private:
  // ---- building (guibuild.cpp) ----
  void build();
  bool opensInFrame() const;
  void buildMenus(QMenuBar* bar, int parent, QMenu* into);
  void buildToolBar(QToolBar* bar, int parent);
  QWidget* makeControl(const ControlShot& c, QWidget* host);
  // ---- keeping up to date (guiupdate.cpp) ----
  void applyWindow(const WindowShot* old);
  void applyControl(const ControlShot& c, const ControlShot* old);
  // The control's own font and colours.
  void applyLook(const ControlShot& c, const ControlShot* old, QWidget* w);
  // ---- placing (guiplace.cpp) ----
  void applyPlace(const ControlShot& c, const ControlShot& old, QWidget* w);
  void firstPlace();
  // What the window's frame and caption add to its inside (an MDI child's;
  // the desktop's frame is outside a window's size): the program's width
  // and height are the inside's.
  QSize edges() const;
  // Where the window must stay: its frame's inside, else the screen.
  QRect room() const;
  // Moves (and if need be shrinks) the window into its room.
  void keepInside();
  // Widens the window to show its title whole (within its room): a title
  // the program changes after the window opened.
  void fitTitle();
  // The frame's windows side by side (tile) or one over the other (cascade), none cut off.
  void arrange(bool tile);
  void userPlaced();
  void reportPlace();
  // ---- input (guiinput.cpp) ----
  // Connects a new control's widget to the user's actions.
  void wire(const ControlShot& c, QWidget* w);
  // Regions without a place of their own, over what they cover.
  void overlayRegions(int parent, QWidget* host);
  void keepOverlays(QObject* resized);
  bool keyPressed(int feq, int code);
  bool takeKey(QObject* o, QKeyEvent* k);
  // A text an input method commits to a control, refused there when the
  // code page cannot hold it.
  void takeComposed(QObject* o, QInputMethodEvent* e);
  // Typing a field does not take: the program beeps; a text `refused`
  // because the code page cannot hold it is also named to the person, at
  // control `at` and on the status bar.
  void refuseText(QObject* at, const QString& refused);
  // Alt and a letter: the control of this window with that hot key (acted on when `perform`).
  bool hotKey(QKeyEvent* k, bool perform);
  // F10: the first menu of the window's own menu bar, else of the frame's,
  // opens, so the menus are reached from the keyboard also where a control
  // of the window has a menu's hot key. False when there is none.
  bool openMenuBar();
  bool keyedButton(int code);
  bool arrowInOption(const ControlShot& radio, bool forward);
  std::vector<QAbstractButton*> optionButtons(int option) const;
  bool leaveOption(QWidget* from, const ControlShot& radio, bool forward);
  QWidget* chosenInOption(QObject* o) const;
  QPushButton* defaultButton() const;
  QString editText(int feq) const;
  // The focus where the program put it (a new window: its first input).
  void followFocus(const WindowShot* old);
  QWidget* focusTarget(int feq) const;
  QWidget* firstInput() const;
  // Controls that edit a list's cell in place, over their cells.
  void placeEditors();

  Gui* gui_;
  WindowShot shot_;
  QPointer<QWidget> top_;
  QWidget* content_ = nullptr;
  QMainWindow* main_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  bool mdiChild_ = false;
  int opener_ = 0;
  QStatusBar* status_ = nullptr;
  std::vector<QLabel*> zones_;
  std::map<int, QPointer<QWidget>> widgets_;
  std::map<int, QPointer<QAction>> actions_;
  std::map<int, QPointer<QAction>> barWidgets_;  // controls on a toolbar: shown through these
  std::map<int, QPointer<QMenu>> menus_;
  std::map<int, QPointer<QTabWidget>> sheetOfTab_;
  QPointer<QMenuBar> ownBar_;
  QPointer<QWidget> lastFocus_;           // the control that had the keyboard last
  QPointer<QWidget> priorFocus_;          // the one that had it before that
  std::set<int> placed_;                  // controls with a place of their own (not laid out)
  std::map<int, std::string> shownText_;  // what each editable control last showed from the model
  double unitX_ = 1.5, unitY_ = 2.0;
  bool placedOnce_ = false;
  bool applying_ = false;
  bool arrowing_ = false;  // an arrow moves the keyboard inside an option
  QRect known_;            // the geometry (dialog units) the model has
  QTimer* placeTimer_ = nullptr;
  QObject* filter_ = nullptr;  // a TopFilter (guiinput.cpp) watching the window and its controls
  QObject* makeFilter();
  std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> overlays_;  // regions and what they lie over
  friend class TopFilter;
};

}  // namespace rt::qt
