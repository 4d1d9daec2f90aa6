// Reading and writing the values of record fields in a record image: the
// numbers as numbers, the strings as their bytes. Used by the key columns,
// the expression evaluator, the text dump of zlfile and the File accessors.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/compat.h"

namespace rt::files_detail {

enum class ValueKind { Integer, Real, Text };

ValueKind kindOf(FieldType type);

// Integer kinds: BYTE, SHORT, USHORT, LONG, ULONG, DATE, TIME.
std::int64_t readInt(std::span<const std::uint8_t> rec, const FieldDesc& f);
void writeInt(std::span<std::uint8_t> rec, const FieldDesc& f, std::int64_t v);
// Any numeric kind as a double (DECIMAL and PDECIMAL honour their places).
double readReal(std::span<const std::uint8_t> rec, const FieldDesc& f);
void writeReal(std::span<std::uint8_t> rec, const FieldDesc& f, double v);
// The text of a string field: STRING keeps its full width, CSTRING ends at
// its NUL, PSTRING at its length byte. GROUP gives its bytes.
std::string readText(std::span<const std::uint8_t> rec, const FieldDesc& f);
// Assigns a text the runtime's way: cut or blank-padded (STRING), cut and
// NUL-terminated (CSTRING), cut with a length byte (PSTRING).
void writeText(std::span<std::uint8_t> rec, const FieldDesc& f, std::string_view v);
// The value as text: numbers in decimal (DECIMAL with its places), strings
// without trailing blanks.
std::string displayText(std::span<const std::uint8_t> rec, const FieldDesc& f);
// True when the field is blank (strings) or zero (numbers).
bool isBlankOrZero(std::span<const std::uint8_t> rec, const FieldDesc& f);
// Clears a field the way CLEAR does: blanks for STRING, zero bytes otherwise.
void clearField(std::span<std::uint8_t> rec, const FieldDesc& f);

std::string_view clipView(std::string_view s);
const char* typeName(FieldType t);
bool typeFromName(std::string_view name, FieldType& out);

}  // namespace rt::files_detail
