// USE variables for controls bound to record fields: a text or numeric field
// of a file's record buffer, and a drop list bound to a text field. Every
// program's forms bind their entry controls through these.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/anyref.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace cl {

// The controls are read and written on whichever thread acts (a test
// driver acts from its own), so a USE variable keeps the record buffer of
// the thread that bound it: the procedure's own.

// A text field of `file`'s record buffer on the calling thread; `clipped`
// shows it without trailing blanks (an option compares its radios' values so).
inline rt::AnyRef textUse(rt::File& file, std::string_view field, bool clipped = false) {
  rt::Bytes buf = file.buffer();
  rt::FieldDesc d = *file.field(field);
  return std::move(
      rt::AnyRef([buf, d, clipped] { return clipped ? rt::clip(rt::getText(buf, d)) : rt::getText(buf, d); },
                 [buf, d](const std::string& v) { rt::setText(buf, d, v); })
          .holding(rt::textCapacity(d)));
}

// A numeric field, shown as its decimal digits.
inline rt::AnyRef numberUse(rt::File& file, std::string_view field) {
  rt::Bytes buf = file.buffer();
  rt::FieldDesc d = *file.field(field);
  return rt::AnyRef([buf, d] { return std::to_string(rt::getInt(buf, d)); },
                    [buf, d](const std::string& v) { rt::setInt(buf, d, std::strtoll(v.c_str(), nullptr, 10)); });
}

// A drop list over its FROM texts bound to a text field: showDropList
// highlights the entry equal to the field (none when no entry is) and shows
// the field's text; takeDropList stores the highlighted entry in the field.
template <class Field>
void showDropList(rt::Window& w, int feq, const Field& field) {
  std::string value = rt::clip(std::string(field));
  int chosen = 0;
  for (int i = 1; i <= w.rows(feq) && !chosen; ++i) {
    std::vector<std::string> r = w.row(feq, i);
    if (!r.empty() && r[0] == value) chosen = i;
  }
  w.setProp(feq, rt::prop::Selected, chosen);
  w.setProp(feq, rt::prop::ScreenText, value);
}

template <class Field>
void takeDropList(rt::Window& w, int feq, Field& field) {
  int n = static_cast<int>(w.propNumber(feq, rt::prop::Selected));
  if (n < 1 || n > w.rows(feq)) return;
  std::vector<std::string> r = w.row(feq, n);
  if (r.empty()) return;
  field = r[0];
  w.setProp(feq, rt::prop::ScreenText, r[0]);
}

}  // namespace cl
