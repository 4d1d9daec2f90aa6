// The pop-up menu: items, mimic items, translation and the menu's choice.
#include "platform/classlib/popup.h"

#include <algorithm>

#include "platform/ui/dialogs.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace cl {

void PopupClass::Init(rt::Window* w) {
  win_ = w;
  items_.clear();
  last_.clear();
  armed_ = false;
}

void PopupClass::Kill() {
  items_.clear();
  armed_ = false;
}

// Resolved on every call, so without a bound window the items act on whatever window is the target
// when Ask runs.
rt::Window* PopupClass::window() const { return win_ ? win_ : rt::target(); }

// Names are not kept unique: find and SetText act on the first match, while DeleteItem removes
// every match.
PopupClass::Item* PopupClass::find(const std::string& name) {
  for (Item& i : items_)
    if (i.name == name) return &i;
  return nullptr;
}

bool PopupClass::HasItem(const std::string& name) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.name == name; });
}

std::string PopupClass::AddItem(const std::string& text, const std::string& name) {
  Item i;
  i.text = text;
  i.separator = text == "-";
  i.name = name;
  // A default name drops '&' and blanks ("&Save File" gives "SaveFile"); a separator is named by
  // its position, the third item giving "Separator3".
  if (i.name.empty()) {
    for (char c : text)
      if (c != '&' && c != ' ') i.name += c;
    if (i.separator) i.name = "Separator" + std::to_string(items_.size() + 1);
  }
  items_.push_back(i);
  return i.name;
}

std::string PopupClass::AddItemMimic(const std::string& name, int feq, const std::string& text) {
  rt::Window* w = window();
  Item i;
  i.name = name;
  // The text falls back to the button's own text, and to the name when there is no window.
  i.text = !text.empty() ? text : (w ? w->prop(feq, rt::prop::Text) : name);
  i.feq = feq;
  i.event = rt::ev::Accepted;
  i.mimic = true;
  items_.push_back(i);
  return name;
}

void PopupClass::AddItemEvent(const std::string& name, int event, int feq) {
  if (Item* i = find(name)) {
    i->event = event;
    i->feq = feq;
  }
}

void PopupClass::SetItemEnable(const std::string& name, bool on) {
  if (Item* i = find(name)) i->enabled = on;
}

void PopupClass::SetText(const std::string& name, const std::string& text) {
  if (Item* i = find(name)) i->text = text;
}

void PopupClass::DeleteItem(const std::string& name) {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const Item& i) { return i.name == name; }),
               items_.end());
}

std::string PopupClass::Ask() {
  rt::Window* w = window();
  std::string selections;
  // Separators go into the string but not into chosen, so popup's number n picks the nth item that
  // is not a separator: "Save|-|~Print" with 2 picks Print.
  std::vector<Item*> chosen;  // the items popup() numbers, in order
  for (Item& i : items_) {
    if (!selections.empty()) selections += '|';
    if (i.separator) {
      selections += '-';
      continue;
    }
    bool enabled = i.enabled;
    // A mimic item is also disabled while its button is disabled or hidden, but only if the window
    // has that control.
    if (i.mimic && w && w->has(i.feq)) enabled = enabled && w->enabled(i.feq) && w->visible(i.feq);
    std::string text = translator_ ? translator_->TranslateString(i.text) : i.text;
    if (!enabled) selections += '~';
    selections += text;
    chosen.push_back(&i);
  }
  // Cleared before showing, so a dismissed menu returns "" and FromMenu stays false.
  last_.clear();
  armed_ = false;
  long n = rt::popup(selections);
  if (n <= 0 || n > static_cast<long>(chosen.size())) return last_;
  Item& item = *chosen[static_cast<std::size_t>(n - 1)];
  last_ = item.name;
  // The choice's event and control are kept so FromMenu can recognise the event when it arrives;
  // an item without an event only returns its name.
  if (item.event && w) {
    w->post(item.event, item.feq);
    postedEvent_ = item.event;
    postedFeq_ = item.feq;
    armed_ = true;
  }
  return last_;
}

bool PopupClass::FromMenu() const { return armed_ && rt::event() == postedEvent_ && rt::field() == postedFeq_; }

int PopupClass::TakeEvent() {
  // The choice's event has now been handled.
  if (FromMenu()) armed_ = false;
  return 0;
}

}  // namespace cl
