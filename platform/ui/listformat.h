// List-box FORMAT strings: a parser and a writer that give back exactly the
// text they read, and column access by number for PROPLIST properties.
//
// A format is a run of fields; a field is a column or a group of columns:
//   column:  width [align [(indent)]] modifiers [~header~ [align [(indent)]]] modifiers [@picture@] modifiers
//   group:   '[' fields ']' [(width)] modifiers [~header~ [align [(indent)]]] modifiers
// where align is L, R, C or D, and a modifier is a character such as | M _ * I J T Y Z S F P Q E ? /,
// optionally followed by an argument in parentheses, or #n# (the queue field number).
// Whatever cannot be read (an unmatched '~' or '@', say) is kept from that point
// on as an unparsed tail and written back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct FormatModifier {
  char code = 0;        // '|', 'M', '*', ..., '#' for #n#
  bool hasArg = false;  // written with "(arg)" (for '#': always, as "#arg#")
  std::string arg;
};

struct FormatField {
  bool group = false;
  std::vector<FormatField> children;  // a group's fields

  std::string width;  // digits as written; a group's width is written "(width)" after ']'
  char align = 0;     // 0 when not written
  bool hasIndent = false;
  std::string indent;
  std::vector<FormatModifier> modifiers;  // before the header
  bool hasHeader = false;
  std::string header;
  char headerAlign = 0;
  bool hasHeaderIndent = false;
  std::string headerIndent;
  std::vector<FormatModifier> headerModifiers;  // after the header, before the picture
  bool hasPicture = false;
  std::string picture;                   // with its leading '@', without the closing one: "@s40"
  std::vector<FormatModifier> trailing;  // after the picture

  bool has(char code) const;  // a modifier with this code anywhere in the field
  // All modifier codes in the order written, e.g. "|M" (arguments left out).
  std::string flags() const;
};

class ListFormat {
 public:
  ListFormat() = default;
  static ListFormat parse(std::string_view text);
  std::string text() const;  // the format written back

  std::vector<FormatField> fields;
  std::string tail;  // unparsed remainder, kept verbatim

  // Columns are numbered 1.. in order, groups not counted.
  int columnCount() const;
  FormatField* column(int n);
  const FormatField* column(int n) const;
  // The innermost group holding column n, or nullptr.
  FormatField* groupOf(int n);
  const FormatField* groupOf(int n) const;
  // The queue field column n shows: #n# when written, otherwise the next field
  // after those the previous columns use (a column uses one field, plus one for
  // an icon (I or J), four for colours (*), one for a tree level (T), one for a
  // style (Y) and one for a tip (P)).
  int fieldNo(int n) const;

  // PROPLIST access: property values as text; reading a column that does not
  // exist gives "", writing one does nothing.
  std::string get(int property, int column) const;
  void set(int property, int column, const std::string& value);
};

}  // namespace rt
