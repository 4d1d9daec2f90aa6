// PopupClass: a window's right-click menu. Items are added by name; an item
// may mimic a button (choosing it presses the button, and it is disabled
// while the button is) or post an event. With a translator the texts are
// translated each time the menu is shown.
//
// A handler can tell that the event it is handling came from the menu:
// FromMenu() is true while the event the last choice posted is being
// handled (the popup, registered with the window manager as a component,
// forgets it once the event has been handled).
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/translator.h"
#include "platform/classlib/windowcomponent.h"

namespace rt {
class Window;
}

namespace cl {

class PopupClass : public WindowComponent {
 public:
  // The window whose controls the mimic items press (the current target when none).
  virtual void Init(rt::Window* w = nullptr);
  void Kill() override;
  void SetTranslator(TranslatorClass& t) { translator_ = &t; }

  // Adds an item; text "-" is a separator. The name defaults to the text
  // without '&' and blanks. Returns the name.
  std::string AddItem(const std::string& text, const std::string& name = std::string());
  // An item that presses button `feq` (its text: `text`, else the button's).
  std::string AddItemMimic(const std::string& name, int feq, const std::string& text = std::string());
  // An item that posts `event` to control `feq`.
  void AddItemEvent(const std::string& name, int event, int feq = 0);
  void SetItemEnable(const std::string& name, bool on);
  void SetText(const std::string& name, const std::string& text);
  void DeleteItem(const std::string& name);
  bool HasItem(const std::string& name) const;
  std::size_t Items() const { return items_.size(); }

  // Shows the menu and acts on the choice; returns the chosen item's name ("" for none).
  virtual std::string Ask();
  const std::string& GetLastSelection() const { return last_; }
  // The event being handled was posted by the last choice.
  bool FromMenu() const;

  int TakeEvent() override;

 private:
  struct Item {
    std::string name, text;
    int feq = 0;
    int event = 0;
    bool enabled = true;
    bool separator = false;
    bool mimic = false;
  };
  Item* find(const std::string& name);
  rt::Window* window() const;

  std::vector<Item> items_;
  TranslatorClass* translator_ = nullptr;
  rt::Window* win_ = nullptr;
  std::string last_;
  int postedEvent_ = 0, postedFeq_ = 0;
  bool armed_ = false;
};

}  // namespace cl
