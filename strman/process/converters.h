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
// A text goes into a group file as a literal of the 4GL's source that reads
// back as the same bytes (LiteralOf, TextOfLiteral), over as many
// continuation lines as it needs (FoldStatement): every conversion there and
// back keeps every text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zl {

void PRO_TypTo(std::uint8_t mode, const std::string& text);
void PRO_StrTo(std::uint8_t mode, const std::string& text);
void PRO_GrpTo(std::uint8_t target, std::uint8_t kind, const std::string& language = std::string(),
               const std::string& targetPath = std::string());

// Whether the two runtime names name one file (the same file under two
// names too).
bool SameFile(const std::string& a, const std::string& b);

// Whether `word` can stand as it is in a group file's source text (a group's
// name, a language code): a line break, a quote, a parenthesis or a comment
// mark would end the text it stands in, or comment out the rest of its line.
bool PlainWord(const std::string& word);
// The longest name of a GROUP written to a group file (the wizard's field).
inline constexpr std::size_t GroupNameWidth = 40;
// Why `name` cannot be the name of the GROUP a group file is written with;
// empty when it can (blank included: the header then holds blanks). The one
// rule for the wizard's Group Name and zlsm convert --group.
std::string GroupNameProblem(const std::string& name);

// The lines of a group file for `pairs` (source, translation) in the order
// given; none for an empty list.
std::vector<std::string> GroupFileLines(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& pairs);

// A stored text as the body of a literal (between its quotes). Control
// characters become character codes ('<13,10>'). Quotes, '<' and '{' in
// pairs stay as they are: the import keeps them so, in the form the source
// writes them ('It''s'), and a group file is source. A run of them of odd
// length, a quote or '<' standing alone, becomes character codes ('<39>'),
// and so does a run of '<' that a code follows (the import takes a '<'
// after a '<' for text). A code group holds at most 39 characters, the most
// the import reads of one.
std::string LiteralOf(const std::string& text);

// The text of a literal's body as a group file is read: the inverse of
// LiteralOf. Character codes become their characters; doubled quotes, '<<'
// and '{{' stay as they are (the import's source form); a '<' that opens no
// valid code group is a '<'.
std::string TextOfLiteral(const std::string& body);

// A statement as lines of at most `width` characters: one longer is broken
// inside its literals into pieces joined by '& |' ('abc' & | 'def'), which
// the statement assembly joins again into the one literal. A break never
// falls inside a pair or a code group. Where no literal can be broken the
// statement stays one line.
std::vector<std::string> FoldStatement(const std::string& statement, std::size_t width = 275);

// The number of texts the group file at `path` gives when read as `kind`
// (1 single texts, 2 source/translation pairs, a pair counting once), as
// PRO_GrpTo stores them; -1 when it cannot be read, or is no text at all (it
// holds NUL bytes: a data file).
long GroupFileTexts(const std::filesystem::path& path, int kind);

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
