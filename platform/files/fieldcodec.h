// Small helpers over the record accessors of platform/core/record.h for the
// file layer: which column kind a field gives a key, the text of a value for
// dumps and expressions, and the field type names stored in a data file.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/record.h"

namespace rt::files_detail {

enum class ValueKind { Integer, Real, Text };

ValueKind kindOf(FieldType type);

// The value as text: numbers in decimal, strings without trailing blanks.
std::string displayText(std::span<const std::uint8_t> rec, const FieldDesc& f);

const char* typeName(FieldType t);
bool typeFromName(std::string_view name, FieldType& out);

}  // namespace rt::files_detail
