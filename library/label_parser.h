// LABELPARSERCT, the label parser: reads one Clarion source statement and
// collects, for every registered label (a keyword such as BUTTON, MSG or
// WINDOW, each with the entry type its texts get), the string literals inside
// that label's parenthesised argument list, in statement order. The string
// manager's source import registers the built-in keyword table (a LABELMAP)
// plus the user's own labels and reads the literals label by label.
//
// A literal is collected as it stands between its quotes: a doubled quote
// stays two quotes. An empty literal, a literal outside any registered
// label's list, and a registered word inside a literal or followed by
// anything but a blank or '(' are collected nowhere.
//
// Calling order for one statement: SETSTRING (or RESET then SETSTRING);
// then for n = 1 to GETLABELCOUNT: GETLABEL(n), GETLABELTYPE(n), and for
// k = 1 to GETLABELTOKENCOUNT: GETLABELTOKEN(k).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "library/parser.h"
#include "platform/core/queue.h"

namespace zl {

// One registered label: upper case, its entry type, and the literals
// collected for it in the last statement.
struct LABELENTRY {
  std::string LABEL;  // STRING(80), upper case
  std::string TYPE;   // STRING(10)
  TokenQueue TOKENQ;
};

// A LABELMAP byte table: a USHORT count (little-endian), then count pairs of
// texts, label first and entry type second, each a length byte followed by
// that many characters.
using LabelPair = std::pair<std::string_view, std::string_view>;
std::string makeLabelMap(std::span<const LabelPair> pairs);

class LABELPARSERCT : public PARSERCT {
 public:
  static constexpr std::size_t LabelWidth = 80, TypeWidth = 10;

  // ---- overrides ----
  std::uint8_t ISDELIMITER(std::string_view window) override;
  // Also forgets the literal and list state and empties every label's
  // literals; the labels stay registered.
  void RESET() override;
  void ADDTOKEN(long& start, long end) override;

  // ---- non-virtual operations ----
  void INIT(std::uint8_t delimEqual = 0);
  void KILL();
  // Registers the label (upper-cased, clipped) with the type; a label that
  // is registered already keeps its type.
  void ADDLABEL(std::string_view label, std::string_view type);
  // ADDLABEL for every pair of a LABELMAP, in map order. A map cut short
  // registers the complete pairs before the cut.
  void ADDLABELS(std::string_view map);
  void DELETELABEL(std::string_view label);
  // Removes every label of this type (compared in upper case).
  void DELETETYPE(std::string_view type);
  long GETLABELCOUNT();
  // Label n and its type in label order, clipped ('' when there is no label
  // n); both make label n the current one.
  std::string GETLABEL(long n);
  std::string GETLABELTYPE(long n);
  // The literals collected for the current label in the last statement.
  long GETLABELTOKENCOUNT();
  std::string GETLABELTOKEN(long n);

 protected:
  // Position of the label in LABELSQ (0 when it is not registered).
  std::size_t findLabel(std::string_view upperLabel) const;
  const LABELENTRY* current() const;

  rt::Queue<LABELENTRY> LABELSQ;
  std::uint8_t LITERAL = 0;         // inside a string literal
  long PARENS = 0;                  // parenthesis depth inside the current label's list
  std::uint8_t PAIR = 0;            // the last character was the first of a doubled quote
  std::uint8_t TRANSLATE = 0;       // inside the argument list of a registered label
  std::uint8_t ADDTRANSLATION = 0;  // a literal has just closed inside that list

 private:
  std::size_t current_ = 0;  // the current label (GETLABEL), 0 for none
};

}  // namespace zl
