// The nine conversions between the three kinds of translation file, as the
// "Translation File Wizard" offers them and as a batch host runs them: which
// file kinds each reads and writes and which converter (converters.h) does
// the work. The wizard (PRO_Convert) and `zlsm convert` both end in
// RunConversion, so the two cannot drift apart.
//
// The wizard's radio values are the wizard's own (wizard.cpp); here a
// conversion is named by `Conversion`.
#pragma once

#include <cstdint>
#include <string>

namespace zl {

enum class FileKind { Typ = 1, Str = 2, Trn = 3 };

enum class Conversion { TypToStr, TypToTrn, StrToTyp, StrToTrn, TrnToTyp, TrnToStr, TrnToTrn, MergeTyp, MergeStr };

struct ConversionInfo {
  Conversion id;
  const char* name;  // the batch command's name ("typ-to-str")
  FileKind source, target;
  // The create flag the wizard hands the target's file selection: -1 asks
  // "Append strings to an existing file?", 1 a new file, 0 an existing one.
  int create;
};

// The conversion's row; of a batch name, nullptr when there is none.
const ConversionInfo& FindConversion(Conversion id);
const ConversionInfo* FindConversion(const std::string& name);
// Every conversion, in the order of `Conversion`.
const ConversionInfo* Conversions(std::size_t& count);

// Runs conversion `id` from `source` to `target` (runtime names): puts
// each path into the NAME global of its kind (for the merges the source goes
// in last, as the converter reads it from there), then runs the converter.
// `group` names the GROUP written to a group file; `trnType` says how a
// group file is read (1 single texts, 2 source/translation pairs);
// `language` is the code of the dictionary translation, whose dictionary
// the caller has put into G_DCT.
void RunConversion(Conversion id, const std::string& source, const std::string& target, const std::string& group,
                   std::uint8_t trnType, const std::string& language);

}  // namespace zl
