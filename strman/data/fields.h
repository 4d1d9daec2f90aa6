// Typed access to the fields of a data file's record buffer, so that code
// reads and writes `LTF.LOOKUP = "Open"` or `long id = PRO.PROID` instead of
// naming fields by text. A field object is bound to its file and always works
// on the calling thread's buffer (THREAD files have one per thread).
//
// Assigning to a field follows the runtime's assignment (record.h): strings
// are cut or blank-padded, a CSTRING keeps room for its NUL, integers wrap to
// the field's width. Assigning one field to another copies the value, never
// the binding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/file.h"

namespace zl {

class FieldRef {
 public:
  // The field `name` (without prefix) of the file's declaration; throws
  // std::invalid_argument when the declaration has no such field.
  FieldRef(rt::File& file, std::string_view name);
  FieldRef(const FieldRef&) = delete;

  const rt::FieldDesc& desc() const { return desc_; }
  rt::File& file() const { return *file_; }
  // CLEAR(field): blanks for a STRING, zeros otherwise.
  void clear() { rt::clearField(bytes(), desc_); }

 protected:
  rt::Bytes bytes() const { return file_->buffer(); }
  rt::File* file_;
  rt::FieldDesc desc_;
};

// A STRING or CSTRING field.
class TextField : public FieldRef {
 public:
  using FieldRef::FieldRef;
  TextField& operator=(std::string_view v) {
    rt::setText(bytes(), desc_, v);
    return *this;
  }
  TextField& operator=(const char* v) { return *this = std::string_view(v ? v : ""); }
  TextField& operator=(const std::string& v) { return *this = std::string_view(v); }
  TextField& operator=(const TextField& other) { return *this = std::string_view(other.str()); }
  // The value: a STRING at its full width, a CSTRING up to its NUL.
  std::string str() const { return rt::getText(bytes(), desc_); }
  operator std::string() const { return str(); }  // NOLINT: reads like the runtime's field
  std::string clip() const { return rt::clip(str()); }
  bool blank() const { return rt::isBlank(str()); }
  friend bool operator==(const TextField& a, std::string_view b) { return rt::equalFixed(a.str(), b); }
};

// A BYTE, LONG or ULONG field, read as T.
template <class T>
class NumberField : public FieldRef {
 public:
  using FieldRef::FieldRef;
  NumberField& operator=(std::int64_t v) {
    rt::setInt(bytes(), desc_, v);
    return *this;
  }
  NumberField& operator=(const NumberField& other) { return *this = static_cast<std::int64_t>(T(other)); }
  operator T() const { return static_cast<T>(rt::getInt(bytes(), desc_)); }  // NOLINT
};

using ByteField = NumberField<std::uint8_t>;
using LongField = NumberField<std::int32_t>;
using ULongField = NumberField<std::uint32_t>;

}  // namespace zl
