// The converters between the string manager's three kinds of translation
// file: the typed language file (TYP, LANGFILE), the string file (STR,
// STRINGS) and the translation group file (TRN: a Clarion source text with a
// GROUP of an item count and PSTRING pairs, as the translator takes it).
//
//   PRO_TypTo(mode, text)  reads the TYP file G_LANGFILE. 1: merge into the
//                          TYP file `text`; 2: into the STR file G_STRINGS;
//                          3: a group named `text` into the TRN file G_SOU.
//   PRO_StrTo(mode, text)  reads the STR file G_STRINGS. 1: into the TYP file
//                          G_LANGFILE; 2: merge into the STR file `text`;
//                          3: a group named `text` into the TRN file G_SOU.
//   PRO_GrpTo(target, kind, language, path)  reads the TRN file G_SOU, whose
//                          PSTRING (else EQUATE) literals are single texts
//                          (kind 1) or source/translation pairs (kind 2).
//                          1: into the TYP file G_LANGFILE; 2: into the STR
//                          file G_STRINGS; 3: translated through the
//                          dictionary G_DCT for `language` into the TRN file
//                          `path` (lines appended).
//
// Inserts are quiet: a text already in the target keeps its entry. Each runs
// as a process behind a "Processing Records" window and follows the procedure
// libraries' protocol (procdll.h).
//
// A quote standing alone in a text written into a group file is doubled, so
// the file stays valid source and reads back as the same text; texts already
// in source form (with doubled quotes) are written as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zl {

void PRO_TypTo(std::uint8_t mode, const std::string& text);
void PRO_StrTo(std::uint8_t mode, const std::string& text);
void PRO_GrpTo(std::uint8_t target, std::uint8_t kind, const std::string& language = std::string(),
               const std::string& targetPath = std::string());

// The lines of a group file for `pairs` (source, translation) in the order
// given; none for an empty list.
std::vector<std::string> GroupFileLines(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& pairs);

// Doubles every quote that is not already one of a doubled pair.
std::string QuoteLoneQuotes(const std::string& text);

// The reading of a group file, statement by statement (after
// AssembleStatement). Targets 1 and 2 hand every entry to `store`; target 3
// collects the translated lines in `lines`, looking texts up through
// `translate` ("" when the dictionary has no translation).
class GroupReader {
 public:
  using Store = std::function<void(const std::string& source, const std::string& translation, const std::string& type)>;
  using Translate = std::function<std::string(const std::string& text)>;
  GroupReader(int target, int kind, Store store, Translate translate)
      : target_(target), kind_(kind), store_(std::move(store)), translate_(std::move(translate)) {}

  void Take(const std::string& statement);
  std::vector<std::string> lines;

 private:
  bool scan(const std::string& statement, const char* keyword, int kind);
  void storeLiteral(const std::string& statement, const std::string& literal, int kind, std::size_t firstQuote,
                    std::size_t lastQuote);

  int target_, kind_;
  Store store_;
  Translate translate_;
  int pairState_ = 1;
  std::string source_, type_;
};

}  // namespace zl
