// The expression evaluator behind BIND/EVALUATE and view filters, see expr.h.
#include "platform/files/expr.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/picture.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file.h"

namespace rt {

namespace {

// Names are stored and looked up in this folded form, so a BIND of 'Total' is found as TOTAL; each
// byte goes through std::toupper.
std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// A bound name: a function giving its value, or a field of a file's record
// (read from the calling thread's record buffer of that file).
struct Binding {
  std::function<ExprValue()> value;
  File* file = nullptr;
  const FieldDesc* field = nullptr;
};

// Every change of a thread's bindings takes a new number from this counter,
// so a compiled name that remembers where it was found can tell whether the
// bindings it was found in are still the same (even those of another thread).
std::atomic<std::uint64_t> bindingChanges{0};

// The names one procedure bound (the thread's own, outside any procedure,
// are the first scope's).
struct Scope {
  // Zero for the thread's first scope; pushBind numbers the others from 1.
  std::uint64_t id = 0;
  // Keyed by upper-cased name; a second BIND of a name in the same scope replaces the first.
  std::map<std::string, Binding> names;
  // Files whose fields may be named with a prefix, in the order they were bound.
  std::vector<File*> files;
};

// A thread's bindings: a scope per running procedure, the innermost (the
// procedure running now) last. A name is looked for from the innermost
// scope out, so a procedure sees its callers' names and its own shadow
// theirs; BIND and UNBIND change only the innermost scope.
struct Bindings {
  // The first scope has id 0, which popBind ignores, so own() always finds a scope.
  std::vector<Scope> scopes{Scope{}};
  std::uint64_t nextScope = 1;
  // Drawn from the counter shared by all threads, so no two binding states anywhere carry the same
  // number.
  std::uint64_t generation = ++bindingChanges;
  void changed() { generation = ++bindingChanges; }
  Scope& own() { return scopes.back(); }
};
// Each thread binds and looks up names only in its own copy.
thread_local Bindings bindings;

// Whole values under 1e15 print as integers (3.0 gives "3"); anything else goes through %.15g, so
// 0.1 gives "0.1" and 1e15 gives "1e+15".
std::string numberText(double n) {
  if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", n);
  return buf;
}

// A field's value as the expression language sees it.
ExprValue fieldValue(File& f, const FieldDesc& d) {
  auto rec = f.buffer();
  if (files_detail::kindOf(d.type) == files_detail::ValueKind::Text) return ExprValue::ofText(rt::getText(rec, d));
  return ExprValue::ofNumber(rt::getReal(rec, d));
}

// The same value's truth, read in place: a text that is not blank, a number
// that is not zero.
bool fieldTruth(File& f, const FieldDesc& d) {
  auto rec = f.buffer();
  if (files_detail::kindOf(d.type) == files_detail::ValueKind::Text) return !rt::isBlank(rt::fieldText(rec, d));
  return rt::getReal(rec, d) != 0;
}

}  // namespace

// Where a name was found: a bound name, or a field of a file. A name is
// looked up again only when the thread's bindings have changed since.
struct Resolved {
  // A cached result counts only when both this address and the generation match the current
  // thread's bindings.
  const void* in = nullptr;  // the thread's bindings
  std::uint64_t generation = 0;
  const Binding* binding = nullptr;  // a bound name
  File* file = nullptr;              // else a file's field
  const FieldDesc* field = nullptr;
};

namespace {

// A name: bound names first, then (only for a name with a prefix, as
// "FIL:Tag") the fields of the own file and of bound files. A bare "Tag" is
// never taken for a file field. False for a name nobody knows.
bool resolveName(const std::string& upperName, File* own, Resolved& r) {
  // The cached answer, a failed lookup included, is reused until the bindings change.
  if (r.in == &bindings && r.generation == bindings.generation) return r.binding || r.field;
  r = Resolved{};
  r.in = &bindings;
  r.generation = bindings.generation;
  // Innermost scope first, so a procedure's own BIND hides a caller's name.
  for (auto scope = bindings.scopes.rbegin(); scope != bindings.scopes.rend(); ++scope) {
    auto it = scope->names.find(upperName);
    if (it == scope->names.end()) continue;
    if (it->second.file) {
      r.file = it->second.file;
      r.field = it->second.field;
    } else {
      r.binding = &it->second;
    }
    return true;
  }
  // Without a colon the name can only be a bound one.
  if (upperName.find(':') == std::string::npos) return false;
  // The expression's own file is searched before any bound file.
  if (own)
    if (const FieldDesc* d = own->field(upperName)) {
      r.file = own;
      r.field = d;
      return true;
    }
  // Bound files are searched from the innermost scope out, and within a scope in the order they
  // were bound; the first file that has the field wins.
  for (auto scope = bindings.scopes.rbegin(); scope != bindings.scopes.rend(); ++scope)
    for (File* f : scope->files)
      if (const FieldDesc* d = f->field(upperName)) {
        r.file = f;
        r.field = d;
        return true;
      }
  return false;
}

}  // namespace

std::string ExprValue::asText() const { return isNumber ? numberText(number) : text; }

// atof reads the longest numeric prefix of the clipped text, so ' 12abc' gives 12 and a text with
// no number gives 0.
double ExprValue::asNumber() const {
  if (isNumber) return number;
  return std::atof(rt::clip(text).c_str());
}

bool ExprValue::truth() const { return isNumber ? number != 0 : !rt::isBlank(text); }

namespace {
// Every change bumps the generation, so each compiled name looks itself up again on its next use.
void bindAs(std::string_view name, Binding b) {
  bindings.own().names[upperAscii(name)] = std::move(b);
  bindings.changed();
}
}  // namespace

// The pointer is kept and read at each evaluation, so the expression sees the variable's current
// value and the variable must outlive the binding.
void bind(std::string_view name, const std::string* v) {
  bindAs(name, {[v] { return ExprValue::ofText(*v); }});
}
void bind(std::string_view name, const std::int32_t* v) {
  bindAs(name, {[v] { return ExprValue::ofNumber(*v); }});
}
void bind(std::string_view name, const std::uint8_t* v) {
  bindAs(name, {[v] { return ExprValue::ofNumber(*v); }});
}
void bind(std::string_view name, const double* v) {
  bindAs(name, {[v] { return ExprValue::ofNumber(*v); }});
}
void bind(std::string_view name, std::function<ExprValue()> value) { bindAs(name, {std::move(value)}); }
// An unknown field binds nothing and returns false.
bool bind(std::string_view name, File& file, std::string_view field) {
  const FieldDesc* d = file.field(field);
  if (!d) return false;
  bindAs(name, {{}, &file, d});
  return true;
}
// A file already bound in this scope is left as it is, without a change of generation.
void bind(File& file) {
  auto& files = bindings.own().files;
  for (File* f : files)
    if (f == &file) return;
  files.push_back(&file);
  bindings.changed();
}
// Only the innermost scope loses the name; a caller's binding of the same name becomes visible
// again.
void unbind(std::string_view name) {
  bindings.own().names.erase(upperAscii(name));
  bindings.changed();
}
// Removes the file from the innermost scope only.
void unbind(File& file) {
  std::erase(bindings.own().files, &file);
  bindings.changed();
}

// Opens a scope for a procedure; the returned number is what popBind needs to close it.
std::uint64_t pushBind() {
  Scope s;
  s.id = bindings.nextScope++;
  bindings.scopes.push_back(std::move(s));
  bindings.changed();
  return bindings.scopes.back().id;
}
void popBind(std::uint64_t scope) {
  // By its number, wherever it is: a procedure that ends out of turn takes
  // only its own names with it.
  if (scope == 0) return;
  // Removes every scope with that number; a number that matches none removes nothing but still
  // changes the generation.
  std::erase_if(bindings.scopes, [scope](const Scope& s) { return s.id == scope; });
  bindings.changed();
}

// ---- Syntax tree ------------------------------------------------------------

struct Expression::Node {
  // Literal keeps its value in literal, Name its upper-cased name in op; Unary, Binary and Call
  // keep their operands in args.
  enum Kind { Literal, Name, Unary, Binary, Call } kind = Literal;
  ExprValue literal;
  std::string op;  // operator or function name, upper case; the name for Name
  std::vector<std::unique_ptr<Node>> args;
  // Mutable so that evaluating a const tree can keep its lookup cache current.
  mutable Resolved found;  // for Name: where the name was found last
};

namespace {

// A Number token carries its value in number; String and Ident tokens carry their text, an Ident
// upper-cased.
struct Token {
  enum Kind { End, Number, String, Ident, Op } kind = End;
  std::string text;
  double number = 0;
};

// Recursive descent with one token of lookahead in tok_; the constructor reads the first token.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) { advance(); }
  // Set by the tokenizer or any parse step; once set, later steps stop and parse() returns null.
  bool failed = false;

  // The whole text must be consumed: '1 2' parses 1 and then fails on the leftover token.
  std::unique_ptr<Expression::Node> parse() {
    auto n = parseOr();
    if (tok_.kind != Token::End) failed = true;
    return failed ? nullptr : std::move(n);
  }

 private:
  using P = std::unique_ptr<Expression::Node>;

  void advance() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    tok_ = Token{};
    if (pos_ >= s_.size()) return;
    char c = s_[pos_];
    // A number starts with a digit, or with a point followed by a digit, and runs over digits and
    // points; signs are unary operators and there is no exponent.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) ++pos_;
      tok_.kind = Token::Number;
      tok_.text = std::string(s_.substr(start, pos_ - start));
      tok_.number = std::atof(tok_.text.c_str());
      return;
    }
    // A doubled quote inside a string is one quote, so 'it''s' reads as it's; a string with no
    // closing quote fails.
    if (c == '\'') {
      std::string text;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) {
          failed = true;
          return;
        }
        if (s_[pos_] == '\'') {
          if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
            text += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        text += s_[pos_++];
      }
      tok_.kind = Token::String;
      tok_.text = std::move(text);
      return;
    }
    if (c == '@') {  // a picture, as FORMAT takes it: @d6, @n-10.2
      std::size_t start = pos_;
      // The picture ends at a comma, a closing parenthesis or a blank, so it can stand as FORMAT's
      // second argument.
      while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != ')' &&
             !std::isspace(static_cast<unsigned char>(s_[pos_])))
        ++pos_;
      tok_.kind = Token::String;
      tok_.text = std::string(s_.substr(start, pos_ - start));
      return;
    }
    // Colons and points belong to the name, so FIL:Tag is one token.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' ||
                                  s_[pos_] == ':' || s_[pos_] == '.'))
        ++pos_;
      tok_.kind = Token::Ident;
      tok_.text = upperAscii(s_.substr(start, pos_ - start));
      return;
    }
    // Two-character operators are tried before single ones so '<=' is not read as '<' then '=';
    // the alternate spellings are mapped: '=<' to '<=', '~<' to '>=', '~>' to '<='.
    static const char* two[] = {"<>", "<=", ">=", "~=", "=<", "=>", "~<", "~>"};
    for (const char* t : two)
      if (s_.substr(pos_, 2) == t) {
        tok_.kind = Token::Op;
        tok_.text = t;
        if (tok_.text == "=<") tok_.text = "<=";
        if (tok_.text == "=>") tok_.text = ">=";
        if (tok_.text == "~<") tok_.text = ">=";
        if (tok_.text == "~>") tok_.text = "<=";
        pos_ += 2;
        return;
      }
    if (std::string_view("&+-*/%=<>(),~^").find(c) != std::string_view::npos) {
      tok_.kind = Token::Op;
      tok_.text = std::string(1, c);
      ++pos_;
      return;
    }
    // Any other character fails the parse and moves to the end, so the next token is End.
    failed = true;
    pos_ = s_.size();
  }

  bool isOp(const char* t) const { return tok_.kind == Token::Op && tok_.text == t; }
  bool isWord(const char* w) const { return tok_.kind == Token::Ident && tok_.text == w; }

  static P make(Expression::Node::Kind k, std::string op) {
    auto n = std::make_unique<Expression::Node>();
    n->kind = k;
    n->op = std::move(op);
    return n;
  }
  static P binary(std::string op, P a, P b) {
    auto n = make(Expression::Node::Binary, std::move(op));
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
  }

  // Precedence from loosest to tightest: OR and XOR, AND, NOT, comparisons, &, + and -, then *, /
  // and %, then unary signs; binary levels group left to right, so 1-2-3 is (1-2)-3.
  P parseOr() {
    P left = parseAnd();
    while (!failed && (isWord("OR") || isWord("XOR"))) {
      std::string op = tok_.text;
      advance();
      left = binary(op, std::move(left), parseAnd());
    }
    return left;
  }
  P parseAnd() {
    P left = parseNot();
    while (!failed && isWord("AND")) {
      advance();
      left = binary("AND", std::move(left), parseNot());
    }
    return left;
  }
  P parseNot() {
    // NOT binds looser than a comparison, so NOT a = b means NOT (a = b); ~ is the same operator.
    if (isWord("NOT") || isOp("~")) {
      advance();
      auto n = make(Expression::Node::Unary, "NOT");
      n->args.push_back(parseNot());
      return n;
    }
    return parseCompare();
  }
  P parseCompare() {
    P left = parseConcat();
    while (!failed && tok_.kind == Token::Op &&
           (tok_.text == "=" || tok_.text == "<>" || tok_.text == "~=" || tok_.text == "<" || tok_.text == ">" ||
            tok_.text == "<=" || tok_.text == ">=")) {
      // ~= is stored as <>, so eval knows one spelling.
      std::string op = tok_.text == "~=" ? "<>" : tok_.text;
      advance();
      left = binary(op, std::move(left), parseConcat());
    }
    return left;
  }
  P parseConcat() {
    P left = parseAdd();
    while (!failed && isOp("&")) {
      advance();
      left = binary("&", std::move(left), parseAdd());
    }
    return left;
  }
  P parseAdd() {
    P left = parseMul();
    while (!failed && (isOp("+") || isOp("-"))) {
      std::string op = tok_.text;
      advance();
      left = binary(op, std::move(left), parseMul());
    }
    return left;
  }
  P parseMul() {
    P left = parseUnary();
    while (!failed && (isOp("*") || isOp("/") || isOp("%"))) {
      std::string op = tok_.text;
      advance();
      left = binary(op, std::move(left), parseUnary());
    }
    return left;
  }
  P parseUnary() {
    // Signs nest, so --1 is 1.
    if (isOp("-") || isOp("+")) {
      std::string op = tok_.text;
      advance();
      auto n = make(Expression::Node::Unary, op);
      n->args.push_back(parseUnary());
      return n;
    }
    return parsePrimary();
  }
  P parsePrimary() {
    if (failed) return nullptr;
    if (tok_.kind == Token::Number) {
      auto n = make(Expression::Node::Literal, "");
      n->literal = ExprValue::ofNumber(tok_.number);
      advance();
      return n;
    }
    if (tok_.kind == Token::String) {
      auto n = make(Expression::Node::Literal, "");
      n->literal = ExprValue::ofText(tok_.text);
      advance();
      return n;
    }
    // A missing ')' fails the parse; the current token is consumed either way.
    if (isOp("(")) {
      advance();
      P inner = parseOr();
      if (!isOp(")")) failed = true;
      advance();
      return inner;
    }
    if (tok_.kind == Token::Ident) {
      std::string name = tok_.text;
      advance();
      // A name directly followed by '(' is a function call; otherwise it is looked up when
      // evaluated.
      if (isOp("(")) {
        advance();
        auto call = make(Expression::Node::Call, name);
        if (!isOp(")")) {
          for (;;) {
            call->args.push_back(parseOr());
            if (failed) return nullptr;
            if (isOp(",")) {
              advance();
              continue;
            }
            break;
          }
        }
        if (!isOp(")")) failed = true;
        advance();
        // An unknown function or a wrong argument count fails at compile time, not at evaluation.
        if (!validCall(*call)) failed = true;
        return call;
      }
      return make(Expression::Node::Name, name);
    }
    failed = true;
    return nullptr;
  }

  static bool validCall(const Expression::Node& n) {
    struct Arity {
      const char* name;
      std::size_t min, max;
    };
    // Each entry gives the least and most arguments, e.g. INSTRING takes 2 to 4 and SUB exactly 3.
    static const Arity known[] = {{"INSTRING", 2, 4}, {"UPPER", 1, 1},   {"LOWER", 1, 1},
                                  {"CLIP", 1, 1},     {"LEFT", 1, 2},    {"SUB", 3, 3},
                                  {"LEN", 1, 1},      {"NUMERIC", 1, 1}, {"FORMAT", 2, 2}};
    for (const Arity& a : known)
      if (n.op == a.name) return n.args.size() >= a.min && n.args.size() <= a.max;
    return false;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  Token tok_;
};

// Compares as numbers when both are numbers, or when one is a number and the other's text passes
// NUMERIC; otherwise as texts with trailing blanks ignored. So 10 against '9' is greater, while
// '10' against '9' is less.
int compareValues(const ExprValue& a, const ExprValue& b) {
  bool numeric =
      (a.isNumber && b.isNumber) || (a.isNumber && rt::numeric(b.text)) || (b.isNumber && rt::numeric(a.text));
  if (numeric) {
    double x = a.asNumber(), y = b.asNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return rt::compareFixed(a.asText(), b.asText());
}

// On an unknown name ok turns false and that name gives a default ExprValue, but evaluation runs
// on.
ExprValue eval(const Expression::Node& n, File* own, bool& ok) {
  using N = Expression::Node;
  switch (n.kind) {
    case N::Literal: return n.literal;
    case N::Name: {
      if (!resolveName(n.op, own, n.found)) {
        ok = false;
        return {};
      }
      if (n.found.field) return fieldValue(*n.found.file, *n.found.field);
      return n.found.binding->value();
    }
    case N::Unary: {
      ExprValue a = eval(*n.args[0], own, ok);
      if (n.op == "NOT") return ExprValue::ofNumber(a.truth() ? 0 : 1);
      if (n.op == "-") return ExprValue::ofNumber(-a.asNumber());
      return ExprValue::ofNumber(a.asNumber());
    }
    case N::Binary: {
      const std::string& op = n.op;
      ExprValue a = eval(*n.args[0], own, ok);
      // AND and OR stop at the left side when it decides the result, so an unknown name on the
      // right is then not reported.
      if (op == "AND" && !a.truth()) return ExprValue::ofNumber(0);
      if (op == "OR" && a.truth()) return ExprValue::ofNumber(1);
      ExprValue b = eval(*n.args[1], own, ok);
      if (op == "AND" || op == "OR") return ExprValue::ofNumber(b.truth() ? 1 : 0);
      if (op == "XOR") return ExprValue::ofNumber(a.truth() != b.truth() ? 1 : 0);
      if (op == "&") return ExprValue::ofText(a.asText() + b.asText());
      if (op == "+") return ExprValue::ofNumber(a.asNumber() + b.asNumber());
      if (op == "-") return ExprValue::ofNumber(a.asNumber() - b.asNumber());
      if (op == "*") return ExprValue::ofNumber(a.asNumber() * b.asNumber());
      // Division by zero gives 0, not an error.
      if (op == "/") return ExprValue::ofNumber(b.asNumber() == 0 ? 0 : a.asNumber() / b.asNumber());
      if (op == "%") {
        // Both sides are truncated to integers first: 7.9 % 2 is 7 % 2, which is 1; a divisor that
        // truncates to 0 gives 0.
        long long y = static_cast<long long>(b.asNumber());
        return ExprValue::ofNumber(y == 0 ? 0 : static_cast<double>(static_cast<long long>(a.asNumber()) % y));
      }
      // Only comparisons are left here; the last branch is >=.
      int c = compareValues(a, b);
      bool r = op == "="    ? c == 0
               : op == "<>" ? c != 0
               : op == "<"  ? c < 0
               : op == ">"  ? c > 0
               : op == "<=" ? c <= 0
                            : c >= 0;
      return ExprValue::ofNumber(r ? 1 : 0);
    }
    case N::Call: {
      std::vector<ExprValue> v;
      // All arguments are evaluated before the call, and validCall has already fixed their count.
      for (const auto& a : n.args) v.push_back(eval(*a, own, ok));
      const std::string& f = n.op;
      if (f == "UPPER") return ExprValue::ofText(rt::upper(v[0].asText()));
      if (f == "LOWER") return ExprValue::ofText(rt::lower(v[0].asText()));
      if (f == "CLIP") return ExprValue::ofText(rt::clip(v[0].asText()));
      // The byte length of the text form: the number 12.5 reads as '12.5', so 4.
      if (f == "LEN") return ExprValue::ofNumber(static_cast<double>(v[0].asText().size()));
      if (f == "NUMERIC") return ExprValue::ofNumber(rt::numeric(v[0].asText()) ? 1 : 0);
      // A negative width is taken as 0.
      if (f == "LEFT")
        return ExprValue::ofText(
            v.size() == 1 ? rt::left(v[0].asText())
                          : rt::left(v[0].asText(), static_cast<std::size_t>(std::max(0.0, v[1].asNumber()))));
      if (f == "SUB")
        return ExprValue::ofText(
            rt::sub(v[0].asText(), static_cast<long>(v[1].asNumber()), static_cast<long>(v[2].asNumber())));
      if (f == "INSTRING") {
        // Step and start default to 1 when not given.
        long step = v.size() > 2 ? static_cast<long>(v[2].asNumber()) : 1;
        long start = v.size() > 3 ? static_cast<long>(v[3].asNumber()) : 1;
        return ExprValue::ofNumber(static_cast<double>(rt::instring(v[0].asText(), v[1].asText(), step, start)));
      }
      if (f == "FORMAT") {
        // Trailing blanks are clipped from the picture; a number is formatted as a number,
        // anything else as text.
        std::string pic = rt::clip(v[1].asText());
        return ExprValue::ofText(v[0].isNumber ? rt::format(v[0].number, pic) : rt::format(v[0].text, pic));
      }
      return {};
    }
  }
  return {};
}

// The truth of a node, as eval(n).truth(), without making the values of
// names and of AND, OR and NOT: a filter such as "FIL:Tag AND Loc:Shown"
// then reads its fields in place, record after record.
bool truthOf(const Expression::Node& n, File* own, bool& ok) {
  using N = Expression::Node;
  switch (n.kind) {
    case N::Name:
      if (!resolveName(n.op, own, n.found)) {
        ok = false;
        return false;
      }
      if (n.found.field) return fieldTruth(*n.found.file, *n.found.field);
      return n.found.binding->value().truth();
    case N::Unary:
      if (n.op == "NOT") return !truthOf(*n.args[0], own, ok);
      break;
    case N::Binary:
      // Short-circuits like eval, reading fields in place at each step.
      if (n.op == "AND") return truthOf(*n.args[0], own, ok) && truthOf(*n.args[1], own, ok);
      if (n.op == "OR") return truthOf(*n.args[0], own, ok) || truthOf(*n.args[1], own, ok);
      break;
    default: break;
  }
  // Everything else, comparisons included, is evaluated in full.
  return eval(n, own, ok).truth();
}

}  // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// The own file is kept even when the text fails to parse; a failure leaves no tree, so value and
// truth then report BadExpressionErr.
bool Expression::compile(std::string_view text, File* own) {
  own_ = own;
  Parser p(text);
  root_ = p.parse();
  if (!root_) {
    setError(BadExpressionErr);
    return false;
  }
  clearError();
  return true;
}

bool Expression::compiled() const { return root_ != nullptr; }

// ok is reset to true on entry, so one flag can be reused across calls; an unknown name gives an
// empty value with UnknownNameErr.
ExprValue Expression::value(bool& ok) const {
  ok = true;
  if (!root_) {
    ok = false;
    setError(BadExpressionErr);
    return {};
  }
  ExprValue v = eval(*root_, own_, ok);
  if (!ok) {
    setError(UnknownNameErr);
    return {};
  }
  return v;
}

// Same checks as value, but through truthOf, so names, AND, OR and NOT are judged without building
// their values.
bool Expression::truth(bool& ok) const {
  ok = true;
  if (!root_) {
    ok = false;
    setError(BadExpressionErr);
    return false;
  }
  const bool t = truthOf(*root_, own_, ok);
  if (!ok) {
    setError(UnknownNameErr);
    return false;
  }
  return t;
}

// Compiles and evaluates in one step; any failure gives an empty string and leaves the error set
// by compile or value.
std::string evaluate(std::string_view expression) {
  Expression e;
  if (!e.compile(expression)) return {};
  bool ok = true;
  ExprValue v = e.value(ok);
  if (!ok) return {};
  clearError();
  return v.asText();
}

}  // namespace rt
