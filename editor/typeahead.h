// Type-ahead on zlta's lists (the language-file browse and the dictionary
// browse): the characters typed on a list build up a text, and the highlight
// goes to the first row, in the order shown, whose sort column begins with
// it. Any printable character takes part, in the list's code page (the ANSI
// page); a character the page cannot hold, or one that no row goes on with,
// beeps and moves nothing. The text starts over after a pause, after a key
// that is no typing (the cursor keys among them), and when the highlight
// moved some other way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rt {
class Window;
}

namespace zlta {

// True when `text` begins with `typed`, letters compared through the code
// page's upper-case table.
bool BeginsWith(std::string_view text, std::string_view typed);

class TypeAhead {
 public:
  // A pause this long between two keys starts the text over (the runtime's
  // clock, so that a test moves it by hand).
  static constexpr std::int64_t kPauseMs = 1000;

  // Alerts on the list the keys that type ahead (every character, the blank,
  // Backspace) and Left and Right, which the program then takes (MoveColumn).
  static void AlertKeys(rt::Window& w, int listFeq);
  // The byte a key code types on a list: > 0 the character in the ANSI code
  // page, 0 a character the page cannot hold, -1 a key that types nothing.
  static int CharOf(int keycode);
  // Left or Right on the list: the cursor goes one column that way (within
  // the list's columns). False for other keys.
  static bool MoveColumn(rt::Window& w, int listFeq, int keycode);

  // The 1-based row whose sort column begins with a text, 0 when none does.
  using Locate = std::function<std::size_t(std::string_view)>;
  // A key pressed on the list while row `current` is highlighted. Returns the
  // row to highlight; 0 when the key typed but the highlight stays (a miss
  // has beeped); -1 when the key types nothing (the text starts over).
  long Take(int keycode, long current, const Locate& locate);
  void Reset();
  const std::string& Text() const { return typed_; }

 private:
  std::string typed_;
  std::int64_t last_ = 0;  // when the last typing key came
  long landed_ = 0;        // the row the text moved the highlight to
};

}  // namespace zlta
