// Helpers over record fields for the file layer, see fieldcodec.h.
#include "platform/files/fieldcodec.h"
#include "platform/core/text.h"

namespace rt::files_detail {

// Date and Time count as integers alongside the integer types; the decimal types count as reals;
// every other type, Group included, is text.
ValueKind kindOf(FieldType t) {
  switch (t) {
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::UShort:
    case FieldType::Long:
    case FieldType::ULong:
    case FieldType::Date:
    case FieldType::Time: return ValueKind::Integer;
    case FieldType::Real:
    case FieldType::SReal:
    case FieldType::Decimal:
    case FieldType::PDecimal: return ValueKind::Real;
    default: return ValueKind::Text;
  }
}

std::string displayText(std::span<const std::uint8_t> rec, const FieldDesc& f) {
  std::string t = rt::getText(rec, f);
  // Only text fields lose trailing blanks; a number's text is kept as getText gives it.
  if (kindOf(f.type) == ValueKind::Text) t.resize(rt::clipped(t).size());
  return t;
}

namespace {
// Indexed by the FieldType's integer value, so the names must stay in the enum's order.
constexpr const char* kTypeNames[] = {"BYTE",     "SHORT",  "USHORT",  "LONG",    "ULONG", "REAL", "SREAL", "DECIMAL",
                                      "PDECIMAL", "STRING", "CSTRING", "PSTRING", "DATE",  "TIME", "GROUP"};
}

const char* typeName(FieldType t) { return kTypeNames[static_cast<int>(t)]; }

bool typeFromName(std::string_view name, FieldType& out) {
  // Runs over all 15 names and matches exactly, with case counted; `out` is left unchanged when
  // nothing matches.
  for (int i = 0; i < 15; ++i)
    if (name == kTypeNames[i]) {
      out = static_cast<FieldType>(i);
      return true;
    }
  return false;
}

}  // namespace rt::files_detail
