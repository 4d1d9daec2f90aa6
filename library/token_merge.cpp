// VQMERGECT: registering merge tokens, merging them into a text and the
// token window.
#include "library/token_merge.h"

#include <algorithm>

#include "library/zlutil.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/vqmerge_tokenpick.h"

namespace zl {

namespace {

auto byToken() { return rt::orderBy(rt::ascending(&VQMERGEEXPRESSION::TOKEN, rt::FieldCompare::Text)); }

}  // namespace

void VQMERGECT::INIT() {
  PARSERCT::INIT(0);
  SETDELIMITER("{}");
  EXPRESSIONQ = std::make_unique<rt::Queue<VQMERGEEXPRESSION>>();
}

void VQMERGECT::KILL() {
  EXPRESSIONQ.reset();
  PARSERCT::KILL();
}

void VQMERGECT::ADDEXPRESSION(std::string_view token, std::string_view expression) {
  if (!EXPRESSIONQ) return;
  VQMERGEEXPRESSION row;
  row.TOKEN = std::string(util::cut(rt::upper(token), TokenWidth));
  row.EXPRESSION = std::string(util::cut(expression, ExpressionWidth));
  EXPRESSIONQ->add(std::move(row), byToken());
}

std::uint8_t VQMERGECT::PUTTOKEN(long n, std::string_view value) {
  const auto t = tokenAt(n);
  if (!t) return 0;
  replaceSpan(t->LEFT - 1, t->RIGHT + 1, util::clip(value));
  return 1;
}

void VQMERGECT::MERGE(std::string& text) {
  SETSTRING(text);
  if (EXPRESSIONQ) {
    // From the last token to the first, so that a replacement of another
    // length leaves the positions of the tokens still to come valid.
    for (long n = GETTOKENCOUNT(); n >= 1; --n) {
      const auto t = tokenAt(n);
      // The braces are delimiters, so the text between tokens is tokens too;
      // only what stands between '{' and '}' is a merge token.
      if (textAt(t->LEFT - 1) != '{' || textAt(t->RIGHT + 1) != '}') continue;
      VQMERGEEXPRESSION probe;
      probe.TOKEN = rt::upper(GETTOKEN(n));
      const auto pos = EXPRESSIONQ->findSorted(probe, byToken());
      if (!pos) continue;
      const std::string& expression = EXPRESSIONQ->at(*pos).EXPRESSION;
      if (util::isBlank(expression)) continue;
      PUTTOKEN(n, rt::evaluate(expression));
    }
  }
  text = util::fixed(TEXT, text.size());
}

void VQMERGECT::SELECTTOKEN(rt::Window& window, int feq, std::string& text) {
  std::unique_ptr<rt::Window> w = rt::createWindow(vqmerge::kModule, vqmerge::kWindow);
  if (!w) return;
  const rt::Queue<VQMERGEEXPRESSION> none;
  const rt::Queue<VQMERGEEXPRESSION>& q = EXPRESSIONQ ? *EXPRESSIONQ : none;
  w->setSource(vqmerge::FEQ::LIST, rt::queueSource(q, [](const VQMERGEEXPRESSION& row, int field) {
                 return field == 1 ? row.TOKEN : field == 2 ? row.EXPRESSION : std::string();
               }));
  if (q.empty()) rt::message("There are no tokens available", "No Records", rt::icon::Asterisk, rt::button::OK);

  bool inserted = false;
  w->open();
  if (!q.empty()) w->setProp(vqmerge::FEQ::LIST, rt::prop::Selected, 1);
  w->select(vqmerge::FEQ::LIST);
  // Its own accept loop, not a window procedure: the pick is a modal helper
  // of the caller's form, with no error-manager name of its own, and the
  // class lives in a library that has no program managers to lend it; what
  // it picks goes straight into the caller's text.
  while (w->accept()) {
    const int event = rt::event();
    const int field = rt::field();
    const bool pick = (event == rt::ev::AlertKey && field == vqmerge::FEQ::LIST) ||
                      (event == rt::ev::Accepted && field == vqmerge::FEQ::SELECT);
    if (!pick) continue;
    // With no token highlighted there is nothing to insert.
    const int row = w->choice(vqmerge::FEQ::LIST);
    if (row >= 1 && static_cast<std::size_t>(row) <= q.records()) {
      // The caret stands after PROP:Selected - 1 characters of the text.
      const long caret = static_cast<long>(window.propNumber(feq, rt::prop::Selected));
      const std::size_t keep = std::min(static_cast<std::size_t>(std::max(caret - 1, 0L)), text.size());
      std::string out = text.substr(0, keep);
      out += '{';
      out += util::clip(q.at(static_cast<std::size_t>(row)).TOKEN);
      out += '}';
      out += text.substr(keep);
      text = util::fixed(out, text.size());
      inserted = true;
    }
    w->post(rt::ev::CloseWindow);
  }
  w->close();
  if (inserted) window.display(feq);
}

}  // namespace zl
