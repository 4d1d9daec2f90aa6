// The text work of the source import: a Clarion source file, line by line,
// becomes the list of its translatable texts. Continuation lines are joined
// into one statement, comments stripped, and every string literal inside the
// parentheses of a registered keyword (BUTTON, MSG, PROMPT, ... from the
// built-in keyword table, adjusted by the user's LABELS records) becomes an
// entry with the keyword's entry type; a FORMAT string gives its column
// headers and pictures instead. Character codes and repeat groups are
// expanded and hot keys split off as the target file wants.
//
// SourceImporter knows nothing of files: PRO_ImportSource (importsource.h)
// feeds it the lines of SOURCEFILE and stores what it hands to its sink.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "library/label_parser.h"
#include "library/parser.h"
#include "library/statement.h"

namespace zl {

// The built-in source keyword table as a label map (29 pairs, 402 bytes).
const std::string& SourceKeywordMap();

// Width of the statement buffer and of a stored text.
constexpr std::size_t StatementWidth = 3000;
constexpr std::size_t EntryWidth = 255;

// 'c{n}' becomes n times c, scanning from the right; '{{' is a literal brace
// and a '{' in the first position has nothing to repeat. Cut to 255.
void ExpandRepeats(std::string& text);

// One number of a character-code group ('<13,10>', '<0A0h>'): decimal
// digits, or hexadecimal digits with a trailing h or H and a decimal digit
// first, as the source language writes numbers. -1 for anything else: the
// whole group then stays as it is written ('<65x>').
long CharacterCode(std::string_view group);

// Tabs outside quotes become blanks: the source's indentation and the gaps
// between attributes are tabs as often as blanks, and the keyword parser
// separates words at blanks only. Tabs inside a literal are the literal's own.
void TabsToBlanks(std::string& line);

// One entry found: the text (at most 255 characters, trailing blanks
// removed), its hot key (' ' when none) and its entry type (blank in mode 2).
struct ImportEntry {
  std::string text;
  char hotKey = ' ';
  std::string type;
};

class SourceImporter {
 public:
  // How each entry is made. Mode 1: typed entries (character codes expanded,
  // hot keys split when asked); mode 2: plain strings; other modes: the file
  // is read and nothing is handed on.
  struct Options {
    std::uint8_t mode = 1;
    bool pictures = false;  // the project's picture flag
    bool hotKeys = false;   // $G:EXTRACTHOTKEYS
    std::string fileName;   // the source file's name without folder
  };
  using Sink = std::function<void(const ImportEntry&)>;
  // The typed engine's hot-key rule (GETHOTKEY); splitHotKey when not set.
  using HotKeySplitter = std::function<void(std::string& text, char& hotKey)>;

  // Sets up the three parsers: keywords with the built-in table, the format
  // parser, the code parser.
  SourceImporter();
  ~SourceImporter();
  SourceImporter(const SourceImporter&) = delete;
  SourceImporter& operator=(const SourceImporter&) = delete;

  // A LABELS record: bit 0 of flags removes the keyword, else it is added
  // with the type (a registered keyword keeps its type).
  void ApplyLabel(std::string_view label, std::uint32_t flags, std::string_view type);
  // Sets the options; without pictures every keyword of type Picture goes
  // (those added from LABELS too). Call after the LABELS records.
  void Start(const Options& options, Sink sink, HotKeySplitter hotKeys = nullptr);

  // One line read from the source (already counted by the caller);
  // continuation lines are read through readLine.
  void TakeLine(std::string line, const LineReader& readLine);

  // What an entry of `type` becomes (the last step before the sink): for
  // the tests of the entry rules and for the group-file reader.
  void AddString(std::string_view text, std::string_view type);

  long entriesHanded() const { return handed_; }

 private:
  void splitFormat(const std::string& literal);
  std::string expandCodes(const std::string& text);

  LABELPARSERCT keywords_;
  PARSERCT format_;
  PARSERCT codes_;
  Options options_;
  Sink sink_;
  HotKeySplitter hotKeySplitter_;
  bool toolbarFile_ = false;
  std::string statement_;
  long handed_ = 0;
};

}  // namespace zl
