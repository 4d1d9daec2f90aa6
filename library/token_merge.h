// VQMERGECT, token merge: fills merge tokens in a text. A token is a name
// between braces ({NAME}); the application registers for each token name an
// expression of the runtime's expression language (with the names it has
// BIND'ed), and MERGE replaces every registered token, braces included, by
// the value of its expression. SELECTTOKEN lets the user pick a token in a
// small window and inserts it, braced, at the caret of an entry field.
//
// Only names enclosed by '{' and '}' are tokens: text outside the braces is
// never replaced, even when it happens to spell a registered name. The text
// itself only selects among the registered expressions; nothing of it is
// ever evaluated.
//
// Texts are fixed-width like the runtime's STRING: MERGE and SELECTTOKEN
// give their result cut or blank-padded to the length the text had.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/parser.h"
#include "platform/core/queue.h"
#include "platform/ui/window.h"

namespace zl {

// One registered token.
struct VQMERGEEXPRESSION {
  std::string TOKEN;       // STRING(255): the name in upper case, without braces
  std::string EXPRESSION;  // STRING(1000)
};

class VQMERGECT : public PARSERCT {
 public:
  static constexpr std::size_t TokenWidth = 255, ExpressionWidth = 1000;

  // In TOKEN order; a name registered twice has two entries, the first
  // registered one counts.
  std::unique_ptr<rt::Queue<VQMERGEEXPRESSION>> EXPRESSIONQ;

  // Replaces token n together with the brace on each side of it by the
  // value without trailing blanks; 1, or 0 when there is no token n.
  std::uint8_t PUTTOKEN(long n, std::string_view value) override;
  // Opens the token window over `window`; the token the user picks goes into
  // text at the caret of control feq, which is then displayed again.
  virtual void SELECTTOKEN(rt::Window& window, int feq, std::string& text);
  // Registers an expression for a token name (any case).
  virtual void ADDEXPRESSION(std::string_view token, std::string_view expression);

  void INIT();
  void KILL();
  // Replaces every registered token of text that has an expression.
  void MERGE(std::string& text);
};

}  // namespace zl
