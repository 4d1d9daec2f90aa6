// Locators of a browse: how the user jumps to a record by typing the start of
// its sort-key value.
//
//   StepLocatorClass         each key pressed on the list jumps to the first
//                            record whose field starts at that character;
//   IncrementalLocatorClass  keys pressed on the list build up a text
//                            (Backspace takes the last character back); each
//                            one jumps to the first record at or after it;
//   EntryLocatorClass        the user types the text into an entry control;
//                            accepting it jumps.
//
// A locator works on one field of its sort order's key (the first one that
// no range limit fixes). It only collects what the user typed (Shadow); the
// browse does the jump. Control, when set, shows the text typed so far.
#pragma once

#include <string>

namespace rt {
class Window;
}

namespace cl {

// The character a key code types on the list: letters (lower case unless
// Shift is held), digits, the blank and a typed character (rt::key::Char);
// 0 for any other key.
char KeyChar(int keycode);

class LocatorClass {
 public:
  virtual ~LocatorClass() = default;
  // `field` is the file field the locator sets ("PRO:PROJECT"); `control`
  // shows the text (an entry locator reads it from there).
  virtual void Init(std::string field, int control = 0);
  std::string FreeElement;  // the field
  int Control = 0;
  std::string Shadow;  // the text the user has typed

  // A key pressed on the list (KEYCODE()): true when the browse should jump.
  virtual bool TakeKey(int keycode);
  // The locator's control was accepted: true when the browse should jump.
  virtual bool TakeAccepted(rt::Window& window);
  // Forgets the typed text (the highlight moved some other way).
  virtual void Reset();
  // Shows Shadow in Control.
  virtual void UpdateWindow(rt::Window& window);
  // The value to jump to.
  virtual std::string LocateValue() const { return Shadow; }
  // True when a key pressed on the list belongs to this locator.
  virtual bool TakesKeys() const { return false; }
};

class StepLocatorClass : public LocatorClass {
 public:
  bool TakeKey(int keycode) override;
  bool TakesKeys() const override { return true; }
};

class IncrementalLocatorClass : public LocatorClass {
 public:
  bool TakeKey(int keycode) override;
  bool TakesKeys() const override { return true; }
};

class EntryLocatorClass : public LocatorClass {
 public:
  bool TakeAccepted(rt::Window& window) override;
  void UpdateWindow(rt::Window& window) override;
};

}  // namespace cl
