// Locators of a browse, see locator.h.
#include "platform/classlib/locator.h"

#include "platform/core/text.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace cl {

char KeyChar(int keycode) {
  // A typed character is taken from the low byte before any modifier test, so it wins even with
  // Ctrl or Alt bits set.
  if (keycode & rt::key::Char) return static_cast<char>(keycode & 0xFF);
  if (keycode & (rt::key::Ctrl | rt::key::Alt)) return 0;
  const bool shift = (keycode & rt::key::Shift) != 0;
  const int k = keycode & 0xFF;
  // A letter's key code is upper case: 'G' gives 'g', and Shift with 'G' gives 'G'.
  if (k >= 'A' && k <= 'Z') return static_cast<char>(shift ? k : k - 'A' + 'a');
  if (shift) return 0;  // shifted digits and punctuation depend on the keyboard layout
  if (k >= '0' && k <= '9') return static_cast<char>(k);
  // Number-pad codes 0x60..0x69 map to digits, e.g. 0x63 gives '3'.
  if (k >= 0x60 && k <= 0x69) return static_cast<char>('0' + (k - 0x60));  // number pad
  if (k == rt::key::Space) return ' ';
  return 0;
}

void LocatorClass::Init(std::string field, int control) {
  FreeElement = std::move(field);
  Control = control;
  Shadow.clear();
}

// The base locator takes no keys or accepts, so it never asks the browse for a jump.
bool LocatorClass::TakeKey(int) { return false; }
bool LocatorClass::TakeAccepted(rt::Window&) { return false; }
void LocatorClass::Reset() { Shadow.clear(); }

void LocatorClass::UpdateWindow(rt::Window& window) {
  if (Control && window.has(Control)) window.setProp(Control, rt::prop::Text, Shadow);
}

bool StepLocatorClass::TakeKey(int keycode) {
  char c = KeyChar(keycode);
  if (!c) return false;
  // Each key replaces the text, so a step locator's value is always a single character.
  Shadow = std::string(1, c);
  return true;
}

bool IncrementalLocatorClass::TakeKey(int keycode) {
  if (keycode == rt::key::Backspace) {
    // Backspace on empty text asks for no jump; otherwise the shortened text is located again.
    if (Shadow.empty()) return false;
    Shadow.pop_back();
    return true;
  }
  char c = KeyChar(keycode);
  if (!c) return false;
  // A leading blank would only find the records that begin with one.
  if (c == ' ' && Shadow.empty()) return false;
  Shadow += c;
  return true;
}

bool EntryLocatorClass::TakeAccepted(rt::Window& window) {
  if (!Control || !window.has(Control)) return false;
  // The control's clipped contents become the value to jump to.
  Shadow = rt::clip(window.contents(Control));
  return true;
}

void EntryLocatorClass::UpdateWindow(rt::Window& window) {
  if (Control && window.has(Control)) window.change(Control, Shadow);
}

}  // namespace cl
