// BIND, UNBIND and EVALUATE: the runtime's expression language as view
// filters and lookups use it.
//
// An expression reads bound names, file fields and literals:
//   names        BIND'ed variables, the fields of BIND'ed files ("Pro:ProID")
//                and, in a view filter, the fields of the view's file; matched
//                without regard to case;
//   literals     'text' (a quote is written twice), numbers and pictures
//                (@d6, as FORMAT's second argument);
//   operators    & (join as text), + - * / %, = <> ~= < > <= >= (numbers
//                compare as numbers, texts as fixed strings: trailing blanks do
//                not count), NOT (also ~), AND, OR, XOR, parentheses;
//   functions    INSTRING, UPPER, LOWER, CLIP, LEFT, SUB, LEN, NUMERIC, FORMAT.
// A text is true when it is not blank, a number when it is not zero; a
// comparison gives 1 or 0.
//
// Bound values are read when the expression is evaluated, never copied into
// its text: what a user types into a bound variable is always a value and can
// never change what the expression does.
//
// Bindings belong to the calling thread (as the procedures that BIND their
// variables run on it), and within it to the procedure that made them: a
// procedure opens a scope of its own (pushBind) as it starts and closes it
// (popBind) as it ends. BIND and UNBIND change only the innermost scope, and
// a name is looked for from the innermost scope out: a procedure sees the
// names of the procedures that called it, its own shadow theirs while it
// runs, and its UNBIND (or its end) never takes theirs away. Errors: 800 for
// bad syntax, 801 for an unknown name.
//
// Example:
//   std::string filter = "fr";                     // typed by the user
//   rt::bind("LOC:Filter", &filter);
//   rt::bind(projects);                            // Pro:... fields
//   std::string hit = rt::evaluate("INSTRING(UPPER(CLIP(LOC:Filter)),UPPER(Pro:Project),1,1)");
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class File;

constexpr int BadExpressionErr = 800;
constexpr int UnknownNameErr = 801;

// A value of the expression language.
struct ExprValue {
  bool isNumber = false;
  double number = 0;
  std::string text;
  static ExprValue ofNumber(double n) { return {true, n, {}}; }
  static ExprValue ofText(std::string t) { return {false, 0, std::move(t)}; }
  std::string asText() const;
  double asNumber() const;
  bool truth() const;
};

void bind(std::string_view name, const std::string* variable);
void bind(std::string_view name, const std::int32_t* variable);
void bind(std::string_view name, const std::uint8_t* variable);
void bind(std::string_view name, const double* variable);
void bind(std::string_view name, std::function<ExprValue()> value);
// Binds a name to a field of a file's record (as BIND of a variable that is
// the field): its value is read from the record buffer at evaluation. False,
// binding nothing, when the file has no such field.
bool bind(std::string_view name, File& file, std::string_view field);
// Makes the fields of a file visible under its prefix ("LTF:LOOKUP").
void bind(File& file);
void unbind(std::string_view name);
void unbind(File& file);
// A procedure's own scope of bindings: opened as it starts (the number to
// close it by), closed with all it holds as it ends.
std::uint64_t pushBind();
void popBind(std::uint64_t scope);

// EVALUATE: the value as text ("1"/"0" for comparisons); "" and error 800 or
// 801 when the expression cannot be evaluated.
std::string evaluate(std::string_view expression);

// A compiled expression (a view filter): parse once, evaluate per record.
class Expression {
 public:
  Expression();
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  // `own` is the file whose fields the expression sees without a BIND.
  // False (and error 800) for bad syntax.
  bool compile(std::string_view text, File* own = nullptr);
  bool compiled() const;
  // The value; error 801 (and false from ok) for a name nobody knows.
  ExprValue value(bool& ok) const;
  // value(ok).truth(), reading fields in place where it can.
  bool truth(bool& ok) const;

  struct Node;  // the syntax tree (expr.cpp)

 private:
  std::unique_ptr<Node> root_;
  File* own_ = nullptr;
};

}  // namespace rt
