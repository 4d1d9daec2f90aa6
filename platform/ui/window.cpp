// The window and control model: declaration, properties, field order and the
// control statements (ENABLE, HIDE, DISPLAY, UPDATE, CHANGE, SELECT, CHOICE).
#include "platform/ui/window.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/core/clock.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display.h"
#include "platform/ui/listformat.h"
#include "platform/ui/runtime_detail.h"
#include "platform/ui/shown.h"

namespace rt {

namespace {

// Properties in these two ranges belong to a list's format. They are read from and written into
// the Format text, never stored on their own in props_.
bool isListProperty(int p) { return (p >= 0x7E00 && p <= 0x7EFF) || (p >= 0x7F40 && p <= 0x7F4F); }

// Properties that are flags: stored as "1" when set, removed when cleared.
bool isFlag(int p) {
  // Flag properties are kept as "1" or are absent. enabled and visible test Hide and Disable with
  // count(), which depends on this.
  switch (p) {
    case prop::Hide:
    case prop::Disable:
    case prop::ReadOnly:
    case prop::Req:
    case prop::Skip:
    case prop::Single:
    case prop::Imm:
    case prop::Trn:
    case prop::Upr:
    case prop::Cap:
    case prop::Ins:
    case prop::Ovr:
    case prop::NoWidth:
    case prop::Mdi:
    case prop::Modal:
    case prop::PageNo:
    case prop::PageBefore:
    case prop::Default: return true;
    default: return false;
  }
}

// Leading spaces are skipped. Blank text is false, and a numeric start decides by its value: "0"
// and "0.0" are false, "2" is true. Text that does not start with a number, such as "abc", is
// true.
bool truthy(const std::string& v) {
  std::size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  if (i == v.size()) return false;
  char* end = nullptr;
  double d = std::strtod(v.c_str() + i, &end);
  if (end != v.c_str() + i) return d != 0;
  return true;  // a non-numeric, non-blank text is true
}

// "OK", "&OK", "&Ok" and the like.
bool isOkCaption(const std::string& text) {
  // Ampersands are dropped and the letters are uppercased, so "&Ok" and "O&K" both give "OK".
  std::string letters;
  for (char ch : text)
    if (ch != '&') letters += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return letters == "OK";
}

std::string withoutAmpersand(const std::string& s) {
  std::string r;
  // "&&" keeps one ampersand and a lone '&' is dropped, as is a trailing one: "Save && &Exit"
  // becomes "Save & Exit".
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') r += s[++i];
      continue;
    }
    r += s[i];
  }
  return r;
}

// The types whose screen text update() may copy back into the variable. update itself still
// excludes the list types.
bool takesInput(int type) {
  switch (type) {
    case ctl::Entry:
    case ctl::Text:
    case ctl::Spin:
    case ctl::Combo:
    case ctl::DropCombo:
    case ctl::Check:
    case ctl::Option:
    case ctl::List:
    case ctl::DropList:
    case ctl::Sheet: return true;
    default: return false;
  }
}

bool isList(int type) {
  return type == ctl::List || type == ctl::Combo || type == ctl::DropCombo || type == ctl::DropList;
}

bool hasPicture(int type) {
  return type == ctl::Entry || type == ctl::Spin || type == ctl::Combo || type == ctl::DropCombo ||
         type == ctl::SString;
}

// The picture a control shows its value through ("" when its text is none).
// The text may come with or without its '@'.
std::string pictureText(const std::string& text) {
  // Text given without its '@' gets one added. Text that does not parse as a picture yields "", so
  // the value is shown as it is.
  if (text.empty()) return {};
  std::string p = text[0] == '@' ? text : "@" + text;
  return parsePicture(p) ? p : std::string();
}

bool isStringPicture(const std::string& pic) { return pic.size() > 1 && (pic[1] == 's' || pic[1] == 'S'); }

// What the user sees of a value: the one text every display gives it.
std::string shown(const std::string& value, const std::string& pic) { return shownText(value, pic); }

// The value of what the user typed.
std::string taken(const std::string& screen, const std::string& pic) {
  // With no picture or a string picture, the screen text is the value as typed. Otherwise it is
  // read back through the picture.
  if (pic.empty() || isStringPicture(pic)) return screen;
  return rt::deformat(screen, pic);
}

// The system properties are shared by every OS thread, so every access outside the hooks takes
// this mutex.
std::mutex g_systemMutex;
std::map<std::pair<int, int>, std::string> g_system;

}  // namespace

std::string VectorListSource::field(int row, int f) const {
  // Rows and fields are 1-based. Any index out of range gives an empty field instead of failing.
  if (row < 1 || row > rows()) return {};
  const auto& r = data[static_cast<std::size_t>(row - 1)];
  if (f < 1 || f > static_cast<int>(r.size())) return {};
  return r[static_cast<std::size_t>(f - 1)];
}

Window::Window(int type, std::string title) : type_(type) {
  // The title is the window's own Text property, with equate 0 and index 0.
  if (!title.empty()) props_[{prop::Text, 0}] = std::move(title);
}

Window::~Window() {
  // close() runs only while the window is open, and anything it throws is swallowed so the
  // destructor does not throw.
  if (open_) {
    try {
      close();
    } catch (...) {
    }
  }
}

Control* Window::makeControl(int feq, int type, int parent) {
  // Equate 0, a duplicate equate and an unknown parent are refused, so a parent must exist before
  // its children. controls_ keeps declaration order, and that order is the field order.
  if (feq == 0 || index_.count(feq) || (parent != 0 && !index_.count(parent))) return nullptr;
  auto c = std::make_unique<Control>();
  c->feq_ = feq;
  c->type_ = type;
  c->parent_ = parent;
  Control* raw = c.get();
  controls_.push_back(std::move(c));
  index_[feq] = raw;
  return raw;
}

Control* Window::add(int feq, int type, const std::string& text, int parent) {
  Control* c = makeControl(feq, type, parent);
  if (c && !text.empty()) c->props_[{prop::Text, 0}] = text;
  // Enter presses a window's OK button when no button of its own is the
  // default: the button declared with the caption "OK" (before any
  // translation changes it).
  if (c && type == ctl::Button && isOkCaption(text)) {
    // Only a button captioned OK becomes the default, and only when no control in the window
    // already carries Default. A default set later does not clear this one.
    bool taken = false;
    for (const auto& o : controls_) taken = taken || o->props_.count({prop::Default, 0}) != 0;
    if (!taken) c->props_.emplace(std::make_pair(prop::Default, 0), std::string(1, '1'));
  }
  return c;
}

int Window::create(int feq, int type, int parent) {
  // Equate 0 picks one above the highest equate: with 3 and 10 present it gives 11. If only
  // negative equates exist, top stays 0 and the result is 1.
  if (feq == 0) {
    int top = 0;
    for (const auto& [f, c] : index_) top = std::max(top, f);
    feq = top + 1;
  }
  if (!makeControl(feq, type, parent)) return 0;
  // The display hears Create with index 0 for a new control and with -1 for one that destroy
  // removes.
  notify(feq, prop::Create, 0);
  return feq;
}

void Window::destroy(int feq, int last) {
  // A last equate below the first means just that one control.
  if (last < feq) last = feq;
  std::vector<int> doomed;
  for (const auto& c : controls_)
    if (c->feq_ >= feq && c->feq_ <= last) doomed.push_back(c->feq_);
  // Everything inside a destroyed control goes with it.
  for (std::size_t i = 0; i < doomed.size(); ++i)
    for (int child : children(doomed[i]))
      if (std::find(doomed.begin(), doomed.end(), child) == doomed.end()) doomed.push_back(child);
  // Erasing from index_ first lets the remove_if below drop exactly the doomed controls. A doomed
  // control that has the focus leaves the focus at 0.
  for (int f : doomed) {
    index_.erase(f);
    if (focus_ == f) focus_ = 0;
  }
  controls_.erase(
      std::remove_if(controls_.begin(), controls_.end(), [&](const auto& c) { return !index_.count(c->feq_); }),
      controls_.end());
  // The display is told only after the controls are gone from both containers.
  for (int f : doomed) notify(f, prop::Create, -1);
}

Control* Window::control(int feq) {
  auto it = index_.find(feq);
  return it == index_.end() ? nullptr : it->second;
}

const Control* Window::control(int feq) const {
  auto it = index_.find(feq);
  return it == index_.end() ? nullptr : it->second;
}

std::vector<int> Window::fieldOrder() const {
  std::vector<int> v;
  v.reserve(controls_.size());
  // The result is in declaration order, not in numeric order of the equates.
  for (const auto& c : controls_) v.push_back(c->feq_);
  return v;
}

// Equate 0 gives the first field. The last field, or an equate the window does not have, gives 0.
int Window::nextField(int feq) const {
  if (controls_.empty()) return 0;
  if (feq == 0) return controls_.front()->feq_;
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i]->feq_ == feq) return i + 1 < controls_.size() ? controls_[i + 1]->feq_ : 0;
  return 0;
}

std::vector<int> Window::children(int parent) const {
  std::vector<int> v;
  for (const auto& c : controls_)
    if (c->parent_ == parent) v.push_back(c->feq_);
  return v;
}

int Window::find(const std::string& text) const {
  // Captions are compared with their ampersands resolved on both sides. The first match in field
  // order wins, and 0 means no match.
  std::string want = withoutAmpersand(text);
  for (const auto& c : controls_) {
    auto it = c->props_.find({prop::Text, 0});
    if (it != c->props_.end() && withoutAmpersand(it->second) == want) return c->feq_;
  }
  return 0;
}

std::string Window::prop(int feq, int property, int index) const {
  if (feq == 0) {
    // For the window, Type and Thread are computed. NextField treats the index as the field to
    // start from, so index 0 gives the first field.
    switch (property) {
      case prop::Type: return std::to_string(type_);
      case prop::NextField: return std::to_string(nextField(index));
      case prop::Thread: return std::to_string(thread_);
      default: break;
    }
    auto it = props_.find({property, index});
    return it == props_.end() ? std::string() : it->second;
  }
  const Control* c = control(feq);
  if (!c) return {};
  switch (property) {
    case prop::Type: return std::to_string(c->type_);
    case prop::Parent: return std::to_string(c->parent_);
    case prop::Use: return c->use_.get();
    default: break;
  }
  // A report control flagged NoWidth is measured each time it is read: its bound value through its
  // picture, or its text otherwise, in the font found by fontOf.
  if (property == prop::Width && type_ == win::Report && c->props_.count({prop::NoWidth, 0})) {
    // A report control of natural width measures its text in the font it prints with.
    std::string text = c->use_ ? shown(c->use_.get(), picture(feq)) : prop(feq, prop::Text);
    return std::to_string(rt::display().textWidth(text, fontOf(feq, prop::FontName),
                                                  std::atoi(fontOf(feq, prop::FontSize).c_str()),
                                                  std::atoi(fontOf(feq, prop::FontStyle).c_str())));
  }
  // A list property is parsed out of the Format text on every read. A list without a format gives
  // "".
  if (isListProperty(property)) {
    auto it = c->props_.find({prop::Format, 0});
    if (it == c->props_.end()) return {};
    return ListFormat::parse(it->second).get(property, index);
  }
  auto it = c->props_.find({property, index});
  return it == c->props_.end() ? std::string() : it->second;
}

std::string Window::fontOf(int feq, int property) const {
  // The search runs from the control up through its parents and takes the first non-empty value,
  // then falls back to the window's, which may be "".
  for (const Control* c = control(feq); c; c = control(c->parent_)) {
    auto it = c->props_.find({property, 0});
    if (it != c->props_.end() && !it->second.empty()) return it->second;
  }
  auto it = props_.find({property, 0});
  return it == props_.end() ? std::string() : it->second;
}

long long Window::propNumber(int feq, int property, int index) const {
  // Text that does not start with a number reads as 0.
  return std::strtoll(prop(feq, property, index).c_str(), nullptr, 10);
}

void Window::setProp(int feq, int property, const std::string& value, int index) {
  // Writes to these computed or bound properties are ignored without an error.
  if (property == prop::Type || property == prop::NextField || property == prop::Thread || property == prop::Use)
    return;  // read-only here; USE is bound with bind()
  Control* c = feq == 0 ? nullptr : control(feq);
  if (feq != 0 && !c) return;  // a control the window does not have
  auto& map = c ? c->props_ : props_;
  // A parent the window does not have is refused. The walk up from the new parent refuses a move
  // that would put the control inside its own descendant. Parent 0 makes the control top-level.
  if (feq != 0 && property == prop::Parent) {
    int parent = std::atoi(value.c_str());
    if (parent != 0 && !has(parent)) return;
    for (const Control* up = control(parent); up; up = control(up->parent_))
      if (up->feq_ == feq) return;  // a control cannot sit inside itself
    c->parent_ = parent;
    notify(feq, property, index);
    return;
  }
  // A list property rewrites the whole Format text, and the display is told that Format changed.
  if (feq != 0 && isListProperty(property)) {
    std::string& fmt = map[{prop::Format, 0}];
    ListFormat f = ListFormat::parse(fmt);
    f.set(property, index, value);
    fmt = f.text();
    notify(feq, prop::Format, 0);
    return;
  }
  if (isFlag(property)) {
    if (truthy(value))
      map[{property, index}] = std::string(1, '1');
    else
      map.erase({property, index});
  } else {
    map[{property, index}] = value;
  }
  // The window timer counts hundredths of a second: 50 makes it due 500 ms from now, and 0 or a
  // negative value stops it. It is set under the scheduler mutex and announced on its condition
  // variable, so waiting threads see the new due time.
  if (feq == 0 && property == prop::Timer) {
    long long t = std::atoll(value.c_str());
    std::lock_guard lock(detail::scheduler().m);
    timerDue_ = t > 0 ? rt::clock().monotonicMs() + t * 10 : 0;
    detail::scheduler().cv.notify_all();
  }
  notify(feq, property, index);
}

void Window::notify(int feq, int property, int index) {
  // Before the window opens, changes reach only the model; the display learns nothing of them.
  if (open_) rt::display().changed(*this, feq, property, index);
}

namespace {
// Only equates that exist are visited, in field order. The range is inclusive.
template <class F>
void forRange(Window& w, int feq, int last, F&& f) {
  // No last control (0) means the one control, also for the negative equates
  // of menus and toolbars, whose range would otherwise run up to 0.
  if (last == 0 || last < feq) last = feq;
  for (int x : w.fieldOrder())
    if (x >= feq && x <= last) f(x);
}
}  // namespace

void Window::enable(int feq, int last) {
  // An empty value is not truthy, so the Disable flag is erased; the same applies to Hide in
  // unhide.
  forRange(*this, feq, last, [&](int f) { setProp(f, prop::Disable, ""); });
}
void Window::disable(int feq, int last) {
  forRange(*this, feq, last, [&](int f) { setProp(f, prop::Disable, "1"); });
}
void Window::hide(int feq, int last) {
  forRange(*this, feq, last, [&](int f) { setProp(f, prop::Hide, "1"); });
}
void Window::unhide(int feq, int last) {
  forRange(*this, feq, last, [&](int f) { setProp(f, prop::Hide, ""); });
}

bool Window::enabled(int feq) const {
  // A Disable flag on the control or on any ancestor disables it. Equate 0, the window itself,
  // counts as enabled, and an unknown equate does not.
  for (const Control* c = control(feq); c; c = control(c->parent_))
    if (c->props_.count({prop::Disable, 0})) return false;
  return feq == 0 || has(feq);
}

bool Window::visible(int feq) const {
  for (const Control* c = control(feq); c; c = control(c->parent_))
    if (c->props_.count({prop::Hide, 0})) return false;
  return feq == 0 || has(feq);
}

void Window::bind(int feq, AnyRef variable) {
  Control* c = control(feq);
  if (!c) return;
  c->use_ = std::move(variable);
  // The variable's value is shown as soon as it is bound.
  display(feq);
}

void Window::setSource(int feq, std::shared_ptr<ListSource> source) {
  if (Control* c = control(feq)) {
    c->source_ = std::move(source);
    notify(feq, prop::From, 0);
  }
}

// Equate 0 means every control. A progress bar takes the raw value, list types are skipped, and
// every other bound control shows its value through its picture.
void Window::display(int feq) {
  for (const auto& c : controls_) {
    if (feq != 0 && c->feq_ != feq) continue;
    if (c->use_) {
      if (c->type_ == ctl::Progress)
        setProp(c->feq_, prop::Progress, c->use_.get());
      else if (!isList(c->type_))
        setProp(c->feq_, prop::ScreenText, shown(c->use_.get(), picture(c->feq_)));
    }
  }
}

// This is the reverse of display. Screen text is read back through the picture into the variable,
// and only for input types that are not lists.
void Window::update(int feq) {
  for (const auto& c : controls_) {
    if (feq != 0 && c->feq_ != feq) continue;
    if (c->use_ && takesInput(c->type_) && !isList(c->type_))
      c->use_.set(taken(prop(c->feq_, prop::ScreenText), picture(c->feq_)));
  }
}

// The variable takes the value unchanged, while the screen shows it through the picture. A control
// without a variable changes only its screen text.
void Window::change(int feq, const std::string& value) {
  Control* c = control(feq);
  if (!c) return;
  if (c->use_) c->use_.set(value);
  setProp(feq, prop::ScreenText, shown(value, picture(feq)));
}

// The typed text goes into the variable and is then shown again from the variable, so the screen
// ends up with the value as the picture formats it.
void Window::enter(int feq, const std::string& text) {
  Control* c = control(feq);
  if (!c) return;
  setProp(feq, prop::ScreenText, text);
  if (!c->use_) return;
  update(feq);
  display(feq);
}

std::string Window::picture(int feq) const {
  const Control* c = control(feq);
  // Only picture types take their Text as a picture. For a button or prompt, Text is a caption and
  // the picture is "".
  if (!c || !hasPicture(c->type_)) return {};
  auto it = c->props_.find({prop::Text, 0});
  return it == c->props_.end() ? std::string() : pictureText(it->second);
}

void Window::select(int feq) {
  if (feq == 0 || has(feq)) {
    focus_ = feq;
    // Only a program SELECT is counted in focusRequests_. A focus move by the user is not.
    ++focusRequests_;
  }
}

void Window::focusByUser(int feq) {
  if (feq == 0 || has(feq)) focus_ = feq;
}

int Window::choice(int feq) const {
  const Control* c = control(feq);
  if (!c) return 0;
  // For a sheet, the result is the 1-based position of the chosen tab among its children. When no
  // tab matches, the first tab counts, and a sheet without tabs gives 0.
  if (c->type_ == ctl::Sheet) {
    int chosen = static_cast<int>(propNumber(feq, prop::ChoiceFEQ));
    auto tabs = children(feq);
    for (std::size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i] == chosen) return static_cast<int>(i + 1);
    return tabs.empty() ? 0 : 1;
  }
  // For an option, the result is the position among its radio children of the one whose value (or
  // text) equals the screen text. Non-radio children are not counted, and no match gives 0.
  if (c->type_ == ctl::Option) {
    std::string v = prop(feq, prop::ScreenText);
    int n = 0;
    for (int r : children(feq)) {
      const Control* radio = control(r);
      if (!radio || radio->type_ != ctl::Radio) continue;
      ++n;
      std::string rv = prop(r, prop::Value);
      if (rv.empty()) rv = prop(r, prop::Text);
      if (rv == v) return n;
    }
    return 0;
  }
  return static_cast<int>(propNumber(feq, prop::Selected));
}

int Window::rows(int feq) const {
  const Control* c = control(feq);
  if (!c) return 0;
  if (c->source_) return c->source_->rows();
  // Without a source, the rows are the '|'-separated pieces of From: "a|b|c" gives 3, and an empty
  // From gives 0.
  std::string from = prop(feq, prop::From);
  if (from.empty()) return 0;
  return static_cast<int>(std::count(from.begin(), from.end(), '|')) + 1;
}

std::vector<std::string> Window::row(int feq, int rowNumber) const {
  std::vector<std::string> out;
  const Control* c = control(feq);
  if (!c || rowNumber < 1 || rowNumber > rows(feq)) return out;
  // The From path returns a single cell: for "a|b|c", row 2 gives {"b"}.
  if (!c->source_) {
    std::string from = prop(feq, prop::From);
    int n = 1;
    std::size_t start = 0;
    while (true) {
      std::size_t bar = from.find('|', start);
      if (n == rowNumber) {
        out.push_back(from.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        return out;
      }
      if (bar == std::string::npos) return out;
      start = bar + 1;
      ++n;
    }
  }
  ListFormat f = ListFormat::parse(prop(feq, prop::Format));
  int columns = f.columnCount();
  // A list without format columns shows the first field of the row raw.
  if (columns == 0) {
    out.push_back(c->source_->field(rowNumber, 1));
    return out;
  }
  // Each column takes its field number and its picture from the format, and the text is what
  // shownText makes of them.
  for (int col = 1; col <= columns; ++col)
    out.push_back(shown(c->source_->field(rowNumber, f.fieldNo(col)), pictureText(f.get(proplist::Picture, col))));
  return out;
}

void Window::alert(int keycode, int feq) {
  // An unknown control is ignored, and a key already alerted is not added twice. A new key goes
  // into the first free Alrt index.
  if (feq != 0 && !has(feq)) return;
  if (alerted(keycode, feq)) return;
  int i = 1;
  while (!prop(feq, prop::Alrt, i).empty()) ++i;
  setProp(feq, prop::Alrt, std::to_string(keycode), i);
}

bool Window::alerted(int keycode, int feq) const {
  // Indexes are scanned from 1 up to the first empty one, so alerts after a gap are never seen.
  for (int i = 1;; ++i) {
    std::string v = prop(feq, prop::Alrt, i);
    if (v.empty()) return false;
    if (std::atoi(v.c_str()) == keycode) return true;
  }
}

std::string systemProp(int property, int index) {
  // Hook properties are served from the hook table, not from g_system.
  if (int n = hookNumberOf(property)) return hookText(n);
  std::lock_guard lock(g_systemMutex);
  auto it = g_system.find({property, index});
  return it == g_system.end() ? std::string() : it->second;
}

void setSystemProp(int property, const std::string& value, int index) {
  if (int n = hookNumberOf(property)) {
    // A hook can only be removed through its text (0); procedures are installed
    // through the typed hook table, never from a number.
    if (!truthy(value)) setHook(n, AnyHook());
    return;
  }
  std::lock_guard lock(g_systemMutex);
  g_system[{property, index}] = value;
}

}  // namespace rt
