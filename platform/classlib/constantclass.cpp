// The constant-table walker.
#include "platform/classlib/constantclass.h"

#include <stdexcept>

#include "platform/core/record.h"

namespace cl {

// Init drops the items and the table, so AddItem must follow it; the termination chosen here
// decides how Set reads the count.
void ConstantClass::Init(int termination) {
  termination_ = termination;
  items_.clear();
  table_ = {};
  offset_ = 0;
  remaining_ = 0;
  rows_ = 0;
}

void ConstantClass::Kill() {
  items_.clear();
  table_ = {};
}

void ConstantClass::AddItem(Type type, rt::AnyRef target, std::size_t width) {
  items_.push_back({type, std::move(target), width});
}

void ConstantClass::Set(std::string_view table) {
  table_ = table;
  offset_ = 0;
  rows_ = 0;
  // -1 stands for ToEnd: no count is read, and Next's decrement skips negative values, so only the
  // table's end stops the walk.
  remaining_ = -1;
  try {
    rt::ByteReader r(table_);
    if (termination_ == CountByte) {
      remaining_ = r.u8();
    } else if (termination_ == CountUShort) {
      remaining_ = r.u16();
    }
    offset_ = r.offset();
  } catch (const std::out_of_range&) {
    // A table too short to hold its own count yields no rows.
    remaining_ = 0;
  }
}

int ConstantClass::Next() {
  // An empty table, a spent count or no items ends the walk at once.
  if (remaining_ == 0 || offset_ >= table_.size() || items_.empty()) return Level::Notify;
  rt::ByteReader r(table_);
  std::vector<std::string> values;
  try {
    r.skip(offset_);
    for (const Item& i : items_) {
      switch (i.type) {
        case Byte: values.push_back(std::to_string(r.u8())); break;
        case Short: values.push_back(std::to_string(r.i16())); break;
        case UShort: values.push_back(std::to_string(r.u16())); break;
        case Long: values.push_back(std::to_string(r.i32())); break;
        case ULong: values.push_back(std::to_string(r.u32())); break;
        case PString: values.push_back(r.pstring()); break;
        case String: values.push_back(r.bytes(i.width)); break;
      }
    }
  } catch (const std::out_of_range&) {
    remaining_ = 0;
    return Level::Notify;
  }
  // Targets are set only after the whole row is read, so a row cut short leaves every variable as
  // it was.
  for (std::size_t k = 0; k < items_.size(); ++k) items_[k].target.set(values[k]);
  offset_ = r.offset();
  if (remaining_ > 0) --remaining_;
  ++rows_;
  return Level::Benign;
}

}  // namespace cl
