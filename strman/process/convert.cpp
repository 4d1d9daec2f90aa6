// The conversion table and its dispatch (convert.h).
#include "strman/process/convert.h"

#include <iterator>

#include "strman/data/globals.h"
#include "strman/process/converters.h"

namespace zl {

namespace {

constexpr ConversionInfo kConversions[] = {
    {1, "typ-to-str", FileKind::Typ, FileKind::Str, -1},
    {2, "typ-to-trn", FileKind::Typ, FileKind::Trn, 1},
    {3, "str-to-typ", FileKind::Str, FileKind::Typ, -1},
    {4, "str-to-trn", FileKind::Str, FileKind::Trn, 1},
    {5, "trn-to-typ", FileKind::Trn, FileKind::Typ, -1},
    {6, "trn-to-str", FileKind::Trn, FileKind::Str, -1},
    {7, "trn-to-trn", FileKind::Trn, FileKind::Trn, 1},
    {8, "merge-typ", FileKind::Typ, FileKind::Typ, 0},
    {9, "merge-str", FileKind::Str, FileKind::Str, 0},
};

void putName(FileKind kind, const std::string& path) {
  switch (kind) {
    case FileKind::Typ: G_LANGFILE = path; break;
    case FileKind::Str: G_STRINGS = path; break;
    case FileKind::Trn: G_SOU = path; break;
  }
}

}  // namespace

const ConversionInfo* FindConversion(int value) {
  for (const ConversionInfo& c : kConversions)
    if (c.value == value) return &c;
  return nullptr;
}

const ConversionInfo* FindConversion(const std::string& name) {
  for (const ConversionInfo& c : kConversions)
    if (name == c.name) return &c;
  return nullptr;
}

const ConversionInfo* Conversions(std::size_t& count) {
  count = std::size(kConversions);
  return kConversions;
}

bool RunConversion(int value, const std::string& source, const std::string& target, const std::string& group,
                   std::uint8_t trnType, const std::string& language) {
  const ConversionInfo* c = FindConversion(value);
  if (!c) return false;
  putName(c->target, target);
  putName(c->source, source);
  switch (value) {
    case 1: PRO_TypTo(2, std::string()); break;
    case 2: PRO_TypTo(3, group); break;
    case 3: PRO_StrTo(1, std::string()); break;
    case 4: PRO_StrTo(3, group); break;
    case 5: PRO_GrpTo(1, trnType); break;
    case 6: PRO_GrpTo(2, trnType); break;
    case 7: PRO_GrpTo(3, trnType, language, target); break;
    case 8: PRO_TypTo(1, target); break;
    case 9: PRO_StrTo(2, target); break;
  }
  return true;
}

}  // namespace zl
