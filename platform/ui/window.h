// Windows are data: a window has a type, a title and controls keyed by their
// signed field equate (feq); each control has a runtime type number, a parent
// and a property map keyed by the runtime's property numbers. Engines read and
// write properties generically, as text (numbers as decimal text).
//
// Reading a property of a control the window does not have gives "", writing
// one does nothing. feq 0 stands for the window itself. Field order (the order
// PROP:NextField walks) is the order in which controls were declared or
// created.
//
// The event loop (open, accept, close, post) is declared here too and lives in
// events.cpp; threads in thread.h.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/anyref.h"
#include "platform/ui/props.h"

namespace rt {

class Window;
namespace detail {
struct Access;
}

// What a LIST, COMBO or DROPLIST shows: rows of fields, read as text. A list
// bound to a queue gets a source over the queue; PROP:From gives a list of
// fixed choices.
class ListSource {
 public:
  virtual ~ListSource() = default;
  virtual int rows() const = 0;
  // Field `field` (1-based) of row `row` (1-based), as text.
  virtual std::string field(int row, int field) const = 0;
};

// Rows given as vectors of field texts (tests and fixed lists).
class VectorListSource : public ListSource {
 public:
  VectorListSource() = default;
  explicit VectorListSource(std::vector<std::vector<std::string>> rows) : data(std::move(rows)) {}
  int rows() const override { return static_cast<int>(data.size()); }
  std::string field(int row, int field) const override;
  std::vector<std::vector<std::string>> data;
};

// Rows produced by callbacks: the way a list shows a QUEUE the program keeps
// (the queue must outlive the list).
class CallbackListSource : public ListSource {
 public:
  CallbackListSource(std::function<int()> rows, std::function<std::string(int row, int field)> field)
      : rows_(std::move(rows)), field_(std::move(field)) {}
  int rows() const override { return rows_(); }
  std::string field(int row, int f) const override { return row >= 1 && row <= rows() ? field_(row, f) : ""; }

 private:
  std::function<int()> rows_;
  std::function<std::string(int, int)> field_;
};

// A list source over a queue (anything with rows() giving a vector of rows);
// fieldText(row, fieldNumber) gives a row's field as text.
template <class Queue, class FieldText>
std::shared_ptr<ListSource> queueSource(const Queue& q, FieldText fieldText) {
  return std::make_shared<CallbackListSource>([&q] { return static_cast<int>(q.rows().size()); },
                                              [&q, fieldText](int row, int field) -> std::string {
                                                return fieldText(q.rows()[static_cast<std::size_t>(row - 1)], field);
                                              });
}

class Control {
 public:
  int feq() const { return feq_; }
  int type() const { return type_; }
  int parent() const { return parent_; }
  const AnyRef& use() const { return use_; }
  const std::shared_ptr<ListSource>& source() const { return source_; }

 private:
  friend class Window;
  int feq_ = 0;
  int type_ = 0;
  int parent_ = 0;
  std::map<std::pair<int, int>, std::string> props_;  // (property, index) -> value
  AnyRef use_;
  std::shared_ptr<ListSource> source_;
};

struct Event {
  int event = 0;
  int feq = 0;
  int keycode = 0;
};

class Window {
 public:
  explicit Window(int type = win::Window, std::string title = std::string());
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int type() const { return type_; }
  // The resource this window was built from ("zlstr", "P18$WINDOW"); empty for
  // windows built in code.
  std::string module, name;

  // ---- declaration and run-time CREATE/DESTROY ----
  // Declares a control (field order = declaration order). A feq already in use
  // is refused (returns nullptr), as is a parent the window does not have.
  Control* add(int feq, int type, const std::string& text = std::string(), int parent = 0);
  // CREATE(feq, type, parent): feq 0 takes the next free positive number.
  // Returns the new feq, 0 when the feq is taken or the parent does not exist.
  int create(int feq, int type, int parent = 0);
  // DESTROY(feq [, last]): the control(s) and everything inside them.
  void destroy(int feq, int last = 0);

  bool has(int feq) const { return index_.count(feq) != 0; }
  Control* control(int feq);
  const Control* control(int feq) const;
  // feqs in field order.
  std::vector<int> fieldOrder() const;
  // The feq after `feq` in field order (0 gives the first), 0 at the end.
  int nextField(int feq) const;
  // Children of `parent` in field order.
  std::vector<int> children(int parent) const;
  // The first control whose text is `text` ('&' ignored), 0 when none.
  int find(const std::string& text) const;

  // ---- properties (w{P}, w$feq{P}) ----
  std::string prop(int feq, int property, int index = 0) const;
  void setProp(int feq, int property, const std::string& value, int index = 0);
  void setProp(int feq, int property, long long value, int index = 0) {
    setProp(feq, property, std::to_string(value), index);
  }
  void setProp(int feq, int property, int value, int index = 0) {
    setProp(feq, property, std::to_string(value), index);
  }
  void setProp(int feq, int property, long value, int index = 0) {
    setProp(feq, property, std::to_string(value), index);
  }
  void setProp(int feq, int property, const char* value, int index = 0) {
    setProp(feq, property, std::string(value), index);
  }
  long long propNumber(int feq, int property, int index = 0) const;
  std::string get(int property, int index = 0) const { return prop(0, property, index); }
  void set(int property, const std::string& value, int index = 0) { setProp(0, property, value, index); }
  std::string title() const { return prop(0, prop::Text); }
  void setTitle(const std::string& t) { setProp(0, prop::Text, t); }

  // ---- control statements ----
  void enable(int feq, int last = 0);
  void disable(int feq, int last = 0);
  void hide(int feq, int last = 0);
  void unhide(int feq, int last = 0);
  bool enabled(int feq) const;  // the control and every container it is in are enabled
  bool visible(int feq) const;  // the control and every container it is in are shown
  // USE: binds a variable to a control and shows its value.
  void bind(int feq, AnyRef variable);
  void setSource(int feq, std::shared_ptr<ListSource> source);
  // DISPLAY: variables to screen (feq 0 = every control).
  void display(int feq = 0);
  // UPDATE: screen to variables (feq 0 = every control that takes input).
  void update(int feq = 0);
  // CHANGE: the variable takes `value` and the control shows it.
  void change(int feq, const std::string& value);
  // What the user types: the control shows `text` and its variable takes the
  // value read back through the picture; the control then shows it formatted.
  void enter(int feq, const std::string& text);
  // The picture of an ENTRY, SPIN, COMBO or STRING-with-USE ("@d6"; '@' added
  // when its text lacks it), "" when it has none.
  std::string picture(int feq) const;
  // A font property (FontName, FontSize, FontStyle, FontColor, FontCharSet) as
  // the control prints or shows it: its own, else its containers', else the
  // window's; "" when none sets it.
  std::string fontOf(int feq, int property) const;
  // The text a control shows (its screen value).
  std::string contents(int feq) const { return prop(feq, prop::ScreenText); }
  void select(int feq);  // SELECT: the control gets the focus
  int focus() const { return focus_; }
  // How many times the program has SELECTed a control: a screen moves its
  // focus when this changes, not when the user moved it himself.
  int focusRequests() const { return focusRequests_; }
  // The user put the focus on a control (a click, Tab): no request of the program.
  void focusByUser(int feq);
  // CHOICE: a list's selected row, a sheet's selected tab number, an option's radio number.
  int choice(int feq) const;
  // A list's row as shown: one text per column, each the column's queue field
  // through the column's picture (PROP:From lists: the choice's text).
  std::vector<std::string> row(int feq, int rowNumber) const;
  int rows(int feq) const;
  // ALERT: alerts a key on the window (feq 0) or on one control.
  void alert(int keycode, int feq = 0);
  bool alerted(int keycode, int feq) const;

  // ---- event loop (events.cpp) ----
  // OPEN: the window becomes this thread's active window; EVENT:OpenWindow is queued.
  void open();
  // CLOSE; also done by the destructor.
  void close();
  bool isOpen() const { return open_; }
  // ACCEPT: true with the next event (EVENT(), FIELD()); false when the loop
  // ends. The previous event's default handling runs first (unless cycle()
  // was called for it): CloseWindow ends the loop; Accepted of a control with
  // a standard action (PROP:Std) does that action.
  bool accept();
  // POST(event, feq) to this window.
  void post(int event, int feq = 0, int keycode = 0);
  // The runtime thread that opened the window (0 while it is not open).
  int thread() const { return thread_; }
  // True while it is the window its thread accepts input for (the last it opened).
  bool active() const;
  // Events waiting for this window (for tests and the driver).
  std::size_t pending() const;

 private:
  friend struct detail::Access;
  void standardAction(int feq);
  Control* makeControl(int feq, int type, int parent);
  void notify(int feq, int property, int index);

  int type_;
  std::vector<std::unique_ptr<Control>> controls_;  // field order
  std::map<int, Control*> index_;
  std::map<std::pair<int, int>, std::string> props_;  // the window's own
  int focus_ = 0;
  int focusRequests_ = 0;

  // Event-loop state (guarded by the scheduler's lock where threads meet).
  bool open_ = false;
  int thread_ = 0;
  void* owner_ = nullptr;  // the opening thread's context
  std::deque<Event> queue_;
  std::int64_t timerDue_ = 0;  // monotonic ms of the next timer event, 0 = none
  bool loopEnded_ = false;
  Event last_;
  bool lastCycled_ = false;
};

// ---- watching the events that reach windows ----
// A tap sees every event posted to an open window's queue (by the user's
// input, by POST, by the runtime), as it is queued; when it returns true the
// event is held back and the window never hears it. It is called with the
// runtime's scheduler locked: it must not call back into any window. One
// tap at a time; an empty one removes it. For tools that check what the
// user's input makes of a program's own windows without the program acting
// on it (the screen sweep of the tests).
using EventTap = std::function<bool(const Window& w, const Event& e)>;
void setEventTap(EventTap tap);

// ---- SYSTEM{} properties: FontName, CharSet, DDETimeOut and the hooks ----
std::string systemProp(int property, int index = 0);
void setSystemProp(int property, const std::string& value, int index = 0);

// ---- the clipboard (SETCLIPBOARD, CLIPBOARD) ----
void setClipboard(const std::string& text);
std::string clipboard();

// ---- the current window of this thread (the target of SETTARGET) ----
// The window set by setTarget, else this thread's active window, else nullptr.
Window* target();
void setTarget(Window* w);  // nullptr: back to the active window
// Every open window of every runtime thread, each thread's active one last.
std::vector<Window*> openWindows();
// The program's open APPLICATION frame, from any thread (nullptr when none):
// how a child window's thread reaches the frame's toolbar and menu.
Window* frame();

}  // namespace rt
