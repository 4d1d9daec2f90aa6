// List-box FORMAT strings: parsing, writing and PROPLIST access by column.
#include "platform/ui/listformat.h"

#include <cctype>
#include <cstdlib>

#include "platform/ui/props.h"

namespace rt {

namespace {

// The four alignment letters the format grammar accepts.
bool isAlign(char c) { return c == 'L' || c == 'R' || c == 'C' || c == 'D'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A recursive reader over s_. Each method advances i past what it read and returns false on text
// it cannot read, leaving i mid-field; ListFormat::parse then keeps the rest as the tail.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  // One field at i; false when it cannot be read.
  bool field(std::size_t& i, FormatField& f, int depth) {
    if (i >= s_.size()) return false;
    // A group's children run until ']'; reaching the end without one fails the whole field.
    if (s_[i] == '[') {
      f.group = true;
      ++i;
      while (true) {
        if (i >= s_.size()) return false;
        if (s_[i] == ']') {
          ++i;
          break;
        }
        FormatField child;
        if (!field(i, child, depth + 1)) return false;
        f.children.push_back(std::move(child));
      }
      // A group's width is only ever written in parentheses after ']'.
      if (i < s_.size() && s_[i] == '(') {
        if (!paren(i, f.width)) return false;
      }
    } else if (isDigit(s_[i])) {
      while (i < s_.size() && isDigit(s_[i])) f.width += s_[i++];
      // Alignment is read only after a width, and an indent only after an alignment: "80L(2)"
      // gives width "80", align 'L' and indent "2".
      if (i < s_.size() && isAlign(s_[i])) {
        f.align = s_[i++];
        if (i < s_.size() && s_[i] == '(') {
          f.hasIndent = true;
          if (!paren(i, f.indent)) return false;
        }
      }
    } else {
      // A field must start with a digit or '['.
      return false;
    }
    if (!modifiers(i, f.modifiers)) return false;
    // A header sits between tildes and may carry its own alignment and indent, e.g. "~Name~C(1)".
    if (i < s_.size() && s_[i] == '~') {
      std::size_t close = s_.find('~', i + 1);
      if (close == std::string_view::npos) return false;
      f.hasHeader = true;
      f.header = std::string(s_.substr(i + 1, close - i - 1));
      i = close + 1;
      if (i < s_.size() && isAlign(s_[i])) {
        f.headerAlign = s_[i++];
        if (i < s_.size() && s_[i] == '(') {
          f.hasHeaderIndent = true;
          if (!paren(i, f.headerIndent)) return false;
        }
      }
      if (!modifiers(i, f.headerModifiers)) return false;
    }
    // The picture is kept with its opening '@' and without the closing one: "@s20@" is stored as
    // "@s20".
    if (i < s_.size() && s_[i] == '@') {
      std::size_t close = s_.find('@', i + 1);
      if (close == std::string_view::npos) return false;
      f.hasPicture = true;
      f.picture = std::string(s_.substr(i, close - i));
      i = close + 1;
      if (!modifiers(i, f.trailing)) return false;
    }
    return true;
  }

 private:
  // "(text)" at i, no nesting.
  bool paren(std::size_t& i, std::string& out) {
    // The text runs to the first ')', so nested parentheses are not supported.
    std::size_t close = s_.find(')', i + 1);
    if (close == std::string_view::npos) return false;
    out = std::string(s_.substr(i + 1, close - i - 1));
    i = close + 1;
    return true;
  }

  bool modifiers(std::size_t& i, std::vector<FormatModifier>& out) {
    while (i < s_.size()) {
      char c = s_[i];
      // A digit, '[', ']', '~' or '@' begins something other than a modifier and ends the run. A
      // bare parenthesis here cannot be read.
      if (isDigit(c) || c == '[' || c == ']' || c == '~' || c == '@') return true;
      if (c == '(' || c == ')') return false;
      FormatModifier m;
      m.code = c;
      // "#3#" gives code '#' with arg "3". Any other character takes an optional "(arg)", e.g.
      // "Z(2)".
      if (c == '#') {
        std::size_t close = s_.find('#', i + 1);
        if (close == std::string_view::npos) return false;
        m.hasArg = true;
        m.arg = std::string(s_.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        ++i;
        if (i < s_.size() && s_[i] == '(') {
          m.hasArg = true;
          if (!paren(i, m.arg)) return false;
        }
      }
      out.push_back(std::move(m));
    }
    return true;
  }

  std::string_view s_;
};

// Writes back in the form modifiers() reads, so a parsed field comes out as it went in.
void writeModifiers(const std::vector<FormatModifier>& mods, std::string& out) {
  for (const auto& m : mods) {
    if (m.code == '#') {
      out += '#';
      out += m.arg;
      out += '#';
      continue;
    }
    out += m.code;
    if (m.hasArg) {
      out += '(';
      out += m.arg;
      out += ')';
    }
  }
}

// The inverse of Parser::field. A group's width goes in parentheses after ']', and the picture
// gets its closing '@' again.
void writeField(const FormatField& f, std::string& out) {
  if (f.group) {
    out += '[';
    for (const auto& c : f.children) writeField(c, out);
    out += ']';
    if (!f.width.empty()) {
      out += '(';
      out += f.width;
      out += ')';
    }
  } else {
    out += f.width;
    if (f.align) {
      out += f.align;
      if (f.hasIndent) {
        out += '(';
        out += f.indent;
        out += ')';
      }
    }
  }
  writeModifiers(f.modifiers, out);
  if (f.hasHeader) {
    out += '~';
    out += f.header;
    out += '~';
    if (f.headerAlign) {
      out += f.headerAlign;
      if (f.hasHeaderIndent) {
        out += '(';
        out += f.headerIndent;
        out += ')';
      }
    }
    writeModifiers(f.headerModifiers, out);
  }
  if (f.hasPicture) {
    out += f.picture;
    out += '@';
    writeModifiers(f.trailing, out);
  }
}

// Walks the columns (leaves) in order; the visitor gets the column, its group and its number.
template <class Field, class Visit>
bool walk(std::vector<Field>& fields, Field* group, int& n, Visit&& visit) {
  // Depth first. n counts leaves only, and the visitor gets the innermost enclosing group (nullptr
  // at top level). A true from the visitor stops the walk.
  for (auto& f : fields) {
    if (f.group) {
      if (walk(f.children, &f, n, visit)) return true;
    } else if (visit(f, group, ++n)) {
      return true;
    }
  }
  return false;
}

// Example: a column with "|M*I" uses 1 + 1 (icon) + 4 (colours) = 6 queue fields.
int fieldsUsed(const FormatField& f) {
  int n = 1;
  if (f.has('I') || f.has('J')) ++n;
  if (f.has('*')) n += 4;
  if (f.has('T')) ++n;
  if (f.has('Y')) ++n;
  if (f.has('P')) ++n;
  return n;
}

// Keeps digits only: "12px" gives "12".
std::string digitsOf(const std::string& v) {
  std::string d;
  for (char c : v)
    if (isDigit(c)) d += c;
  return d;
}

}  // namespace

bool FormatField::has(char code) const {
  for (const auto* list : {&modifiers, &headerModifiers, &trailing})
    for (const auto& m : *list)
      if (m.code == code) return true;
  return false;
}

std::string FormatField::flags() const {
  std::string s;
  for (const auto* list : {&modifiers, &headerModifiers, &trailing})
    for (const auto& m : *list)
      if (m.code != '#') s += m.code;
  return s;
}

// On a field it cannot read, everything from that field's start becomes the tail, so text() still
// gives back the input. Example: "20L~Name" (no closing tilde) leaves no fields and the whole
// string as the tail.
ListFormat ListFormat::parse(std::string_view text) {
  ListFormat f;
  Parser p(text);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    FormatField field;
    if (!p.field(i, field, 0)) {
      f.tail = std::string(text.substr(start));
      break;
    }
    f.fields.push_back(std::move(field));
  }
  return f;
}

std::string ListFormat::text() const {
  std::string out;
  for (const auto& f : fields) writeField(f, out);
  out += tail;
  return out;
}

int ListFormat::columnCount() const {
  int n = 0;
  // walk takes a mutable vector; the visitor here only counts.
  walk(const_cast<std::vector<FormatField>&>(fields), static_cast<FormatField*>(nullptr), n,
       [](FormatField&, FormatField*, int) { return false; });
  return n;
}

FormatField* ListFormat::column(int n) {
  FormatField* found = nullptr;
  int k = 0;
  // nullptr when n is out of range, including 0.
  walk(fields, static_cast<FormatField*>(nullptr), k, [&](FormatField& f, FormatField*, int i) {
    if (i != n) return false;
    found = &f;
    return true;
  });
  return found;
}

const FormatField* ListFormat::column(int n) const { return const_cast<ListFormat*>(this)->column(n); }

FormatField* ListFormat::groupOf(int n) {
  FormatField* found = nullptr;
  int k = 0;
  // nullptr also for a column not inside any group.
  walk(fields, static_cast<FormatField*>(nullptr), k, [&](FormatField&, FormatField* g, int i) {
    if (i != n) return false;
    found = g;
    return true;
  });
  return found;
}

const FormatField* ListFormat::groupOf(int n) const { return const_cast<ListFormat*>(this)->groupOf(n); }

// Example: columns "20L|", "30L*" and "10L#9#" give 1 to the first (next 2), 2 to the second (next
// 2 + 5 = 7) and 9 to the third, because #9# overrides the running number and also moves where the
// following columns start.
int ListFormat::fieldNo(int n) const {
  int next = 1, result = 0, k = 0;
  walk(const_cast<std::vector<FormatField>&>(fields), static_cast<FormatField*>(nullptr), k,
       [&](FormatField& f, FormatField*, int i) {
         int no = next;
         for (const auto* list : {&f.modifiers, &f.headerModifiers, &f.trailing})
           for (const auto& m : *list)
             if (m.code == '#') no = std::atoi(m.arg.c_str());
         next = no + fieldsUsed(f);
         if (i == n) {
           result = no;
           return true;
         }
         return false;
       });
  return result;
}

std::string ListFormat::get(int property, int n) const {
  // Count ignores the column index.
  if (property == proplist::Count) return std::to_string(columnCount());
  const FormatField* c = column(n);
  if (!c) return {};
  switch (property) {
    case proplist::Header: return c->header;
    case proplist::Width: return c->width;
    case proplist::Picture: return c->picture;
    // Reached only when the column exists.
    case proplist::Exists: return "1";
    case proplist::FieldNo: return std::to_string(fieldNo(n));
    case proplist::GroupHeader: {
      const FormatField* g = groupOf(n);
      return g ? g->header : std::string();
    }
    case proplist::Alignment: return c->align ? std::string(1, c->align) : std::string();
    case proplist::Indent: return c->indent;
    case proplist::Flags: return c->flags();
    default: return {};
  }
}

void ListFormat::set(int property, int n, const std::string& value) {
  FormatField* c = column(n);
  if (!c) return;
  switch (property) {
    case proplist::Header:
      // The header is still written if an alignment or modifiers follow it; otherwise an empty
      // value drops the tildes.
      c->hasHeader = !value.empty() || c->headerAlign || !c->headerModifiers.empty();
      c->header = value;
      break;
    case proplist::Width: c->width = digitsOf(value); break;
    case proplist::Picture:
      c->hasPicture = !value.empty();
      // A leading '@' is added if missing ("s20" becomes "@s20"). An empty value removes the
      // picture and the modifiers after it.
      c->picture = value.empty() || value[0] == '@' ? value : "@" + value;
      if (!c->hasPicture) c->trailing.clear();
      break;
    case proplist::GroupHeader:
      if (FormatField* g = groupOf(n)) {
        g->hasHeader = !value.empty() || g->headerAlign || !g->headerModifiers.empty();
        g->header = value;
      }
      break;
    case proplist::Alignment:
      // Lower case is accepted and stored in upper case; any other letter is ignored.
      if (!value.empty() && isAlign(static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])))))
        c->align = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
      break;
    case proplist::Indent:
      // An indent can only be written after an alignment, so without one the value is ignored.
      if (c->align) {
        c->hasIndent = true;
        c->indent = digitsOf(value);
      }
      break;
    default: break;
  }
}

}  // namespace rt
