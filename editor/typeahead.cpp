// Type-ahead on zlta's lists, see typeahead.h.
#include "editor/typeahead.h"

#include "platform/classlib/locator.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/listformat.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace zlta {

// An empty `typed` always matches. Each byte is compared through the upper-case table.
bool BeginsWith(std::string_view text, std::string_view typed) {
  if (text.size() < typed.size()) return false;
  const rt::CaseTables& cases = rt::caseTables();
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (cases.upper[static_cast<unsigned char>(text[i])] != cases.upper[static_cast<unsigned char>(typed[i])])
      return false;
  return true;
}

void TypeAhead::AlertKeys(rt::Window& w, int listFeq) {
  using namespace rt::key;
  // Letters with and without Shift, digits, and then every Char code 0 to 255.
  for (int key = 'A'; key <= 'Z'; ++key) {
    w.alert(key, listFeq);
    w.alert(Shift | key, listFeq);
  }
  for (int key = '0'; key <= '9'; ++key) w.alert(key, listFeq);
  for (int key : {Space, Backspace, Left, Right}) w.alert(key, listFeq);
  for (int b = 0; b <= 0xFF; ++b) w.alert(Char | b, listFeq);
}

// A Char code gives its low byte and Space gives ' '. Any other key goes through KeyChar, and a
// zero from KeyChar becomes -1.
int TypeAhead::CharOf(int keycode) {
  if (keycode & rt::key::Char) return keycode & 0xFF;
  if (keycode == rt::key::Space) return ' ';
  const char c = cl::KeyChar(keycode);
  return c ? static_cast<unsigned char>(c) : -1;
}

bool TypeAhead::MoveColumn(rt::Window& w, int listFeq, int keycode) {
  if (keycode != rt::key::Left && keycode != rt::key::Right) return false;
  const int columns = rt::ListFormat::parse(w.prop(listFeq, rt::prop::Format)).columnCount();
  const int now = static_cast<int>(w.propNumber(listFeq, rt::prop::Column));
  // A column below 1 counts as 1. With 3 columns, Right on column 3 stays at 3, and Left from
  // column 1 stays at 1.
  int column = (now < 1 ? 1 : now) + (keycode == rt::key::Right ? 1 : -1);
  if (column > columns) column = columns;
  if (column < 1) column = 1;
  w.setProp(listFeq, rt::prop::Column, column);
  w.display(listFeq);
  return true;
}

void TypeAhead::Reset() {
  typed_.clear();
  landed_ = 0;
}

long TypeAhead::Take(int keycode, long current, const Locate& locate) {
  // Backspace is taken as '\b' before CharOf, so it is handled as typing.
  const int c = keycode == rt::key::Backspace ? '\b' : CharOf(keycode);
  if (c < 0) {
    Reset();
    return -1;
  }
  const std::int64_t now = rt::clock().monotonicMs();
  // What was typed before a pause, or before the highlight moved otherwise, is done with.
  if (!typed_.empty() && (now - last_ >= kPauseMs || current != landed_)) typed_.clear();
  last_ = now;
  if (c == '\b') {
    // Backspace takes the last character back; the highlight goes where the rest leads.
    if (typed_.empty()) return 0;
    typed_.pop_back();
    // Backspacing to empty text returns 0, so the highlight stays.
    const long row = typed_.empty() ? 0 : static_cast<long>(locate(typed_));
    if (row) landed_ = row;
    return row;
  }
  // A zero byte, or a text no row begins with, beeps and keeps the old text, so the next key
  // extends it.
  if (c > 0) {
    const std::string wanted = typed_ + static_cast<char>(c);
    if (const long row = static_cast<long>(locate(wanted))) {
      typed_ = wanted;
      landed_ = row;
      return row;
    }
  }
  rt::beep();
  return 0;
}

}  // namespace zlta
