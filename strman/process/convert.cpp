// The conversion table and its dispatch (convert.h).
#include "strman/process/convert.h"

#include <iterator>

#include "strman/data/globals.h"
#include "strman/process/converters.h"

namespace zl {

namespace {

// Each row gives a conversion's id, its batch name, the file kinds it reads and writes, and the
// wizard's create flag. Both merges carry 0 because their target must already exist. The
// group-file targets carry 1 because a new group file is written.
constexpr ConversionInfo kConversions[] = {
    {Conversion::TypToStr, "typ-to-str", FileKind::Typ, FileKind::Str, -1},
    {Conversion::TypToTrn, "typ-to-trn", FileKind::Typ, FileKind::Trn, 1},
    {Conversion::StrToTyp, "str-to-typ", FileKind::Str, FileKind::Typ, -1},
    {Conversion::StrToTrn, "str-to-trn", FileKind::Str, FileKind::Trn, 1},
    {Conversion::TrnToTyp, "trn-to-typ", FileKind::Trn, FileKind::Typ, -1},
    {Conversion::TrnToStr, "trn-to-str", FileKind::Trn, FileKind::Str, -1},
    {Conversion::TrnToTrn, "trn-to-trn", FileKind::Trn, FileKind::Trn, 1},
    {Conversion::MergeTyp, "merge-typ", FileKind::Typ, FileKind::Typ, 0},
    {Conversion::MergeStr, "merge-str", FileKind::Str, FileKind::Str, 0},
};
// The rows stand in the order of the enumeration, so that an id is its index.
static_assert(kConversions[static_cast<int>(Conversion::MergeStr)].id == Conversion::MergeStr);

// Stores a path in the global that the converters read for its kind. For a merge, source and
// target are of one kind, so whichever call comes second decides the global.
void putName(FileKind kind, const std::string& path) {
  switch (kind) {
    case FileKind::Typ: G_LANGFILE = path; break;
    case FileKind::Str: G_STRINGS = path; break;
    case FileKind::Trn: G_SOU = path; break;
  }
}

}  // namespace

// Indexes the table directly. This relies on the row order that the static_assert checks, and is
// valid only for the nine enumerators.
const ConversionInfo& FindConversion(Conversion id) { return kConversions[static_cast<std::size_t>(id)]; }

// Does a linear, case-sensitive search for an exact match. For example, "Typ-To-Str" finds nothing
// and gives nullptr.
const ConversionInfo* FindConversion(const std::string& name) {
  for (const ConversionInfo& c : kConversions)
    if (name == c.name) return &c;
  return nullptr;
}

// Sets `count` to 9, the number of rows.
const ConversionInfo* Conversions(std::size_t& count) {
  count = std::size(kConversions);
  return kConversions;
}

void RunConversion(Conversion id, const std::string& source, const std::string& target, const std::string& group,
                   std::uint8_t trnType, const std::string& language) {
  const ConversionInfo& c = FindConversion(id);
  // The target goes in before the source, so for MergeTyp, MergeStr and TrnToTrn the global ends
  // up naming the source. The target reaches the converter as its text or path argument instead.
  putName(c.target, target);
  putName(c.source, source);
  // The mode numbers follow converters.h. For PRO_TypTo and PRO_StrTo, 1, 2 and 3 mean TYP, STR
  // and group file. For PRO_GrpTo, the first argument picks the target and the second is the
  // reading kind.
  switch (id) {
    case Conversion::TypToStr: PRO_TypTo(2, std::string()); break;
    case Conversion::TypToTrn: PRO_TypTo(3, group); break;
    case Conversion::StrToTyp: PRO_StrTo(1, std::string()); break;
    case Conversion::StrToTrn: PRO_StrTo(3, group); break;
    case Conversion::TrnToTyp: PRO_GrpTo(1, trnType); break;
    case Conversion::TrnToStr: PRO_GrpTo(2, trnType); break;
    case Conversion::TrnToTrn: PRO_GrpTo(3, trnType, language, target); break;
    case Conversion::MergeTyp: PRO_TypTo(1, target); break;
    case Conversion::MergeStr: PRO_StrTo(2, target); break;
  }
}

}  // namespace zl
