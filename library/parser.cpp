// PARSERCT: the tokenizer's scan, token access and in-place replacement.
#include "library/parser.h"

#include <algorithm>

#include "platform/core/text.h"

namespace zl {

// ---- set-up ---------------------------------------------------------------

void PARSERCT::INIT(std::uint8_t delimEqual) {
  DELIMEQUAL = delimEqual;
  TOKENQ.free();
}

void PARSERCT::KILL() {
  TOKENQ.free();
  TEXT.clear();
  TEXT.shrink_to_fit();
  LASTTOKEN = 0;
}

void PARSERCT::SETDELIMITER(std::string_view chars) {
  DELIMITERS.fill(Ordinary);
  for (char c : chars) DELIMITERS[static_cast<unsigned char>(c)] = Delimiter;
}

void PARSERCT::ADDDELIMITPAIR(std::string_view chr) {
  if (!chr.empty()) DELIMITERS[static_cast<unsigned char>(chr.front())] = DoubledDelimiter;
}

void PARSERCT::RESET() {
  TEXT.clear();
  LASTTOKEN = 0;
  TOKENQ.free();
}

// ---- the scan -------------------------------------------------------------

void PARSERCT::SETSTRING(std::string_view text) {
  RESET();
  const long length = static_cast<long>(text.size()) + Padding;
  TEXT.assign(text);
  TEXT.resize(static_cast<std::size_t>(length), ' ');

  long start = 0;  // first position of the open token, 0 when none is open
  long p = 1;
  while (p <= length) {
    const std::string_view window = std::string_view(TEXT).substr(static_cast<std::size_t>(p - 1));
    switch (ISDELIMITER(window)) {
      case Delimiter:
        if (start) ADDTOKEN(start, p - 1);
        p += 1;
        break;
      case DoubledDelimiter:
        if (start) ADDTOKEN(start, p - 1);
        p += 2;
        break;
      default:
        if (!start) start = p;
        p += 1;
        break;
    }
  }
  if (start) ADDTOKEN(start, length);
}

std::uint8_t PARSERCT::ISDELIMITER(std::string_view window) {
  const char c = window.empty() ? ' ' : window[0];
  const char next = window.size() > 1 ? window[1] : ' ';
  std::uint8_t result = Ordinary;
  switch (DELIMITERS[static_cast<unsigned char>(c)]) {
    case Delimiter: result = Delimiter; break;
    case DoubledDelimiter: result = c == next ? DoubledDelimiter : Ordinary; break;
    default: break;
  }
  // In equal-delimiter mode every delimiter met opens a pair, or closes the
  // pair that the same character opened.
  if (DELIMEQUAL && result != Ordinary) {
    const auto code = static_cast<std::uint8_t>(c);
    LASTTOKEN = LASTTOKEN == code ? 0 : code;
  }
  return result;
}

void PARSERCT::ADDTOKEN(long& start, long end) {
  if (!start) return;
  if (!DELIMEQUAL)
    TOKENQ.add({start, end});
  else if (start > 1 && textAt(start - 1) == textAt(end + 1) && LASTTOKEN == 0)
    TOKENQ.add({start, end});
  start = 0;
}

// ---- reading tokens -------------------------------------------------------

std::optional<PARSERTOKEN> PARSERCT::tokenAt(long n) const {
  if (n < 1 || static_cast<std::size_t>(n) > TOKENQ.records()) return std::nullopt;
  return TOKENQ.at(static_cast<std::size_t>(n));
}

char PARSERCT::textAt(long pos) const {
  if (pos < 1 || static_cast<std::size_t>(pos) > TEXT.size()) return ' ';
  return TEXT[static_cast<std::size_t>(pos - 1)];
}

std::string PARSERCT::slice(long from, long to) const {
  from = std::max(from, 1L);
  if (to < from) return {};
  return rt::sub(TEXT, from, to - from + 1);
}

std::string PARSERCT::GETSTRING() { return rt::clip(TEXT); }

long PARSERCT::GETTOKENCOUNT() { return static_cast<long>(TOKENQ.records()); }

std::string PARSERCT::GETTOKEN(long n) {
  const auto t = tokenAt(n);
  return t ? slice(t->LEFT, t->RIGHT) : std::string();
}

std::string PARSERCT::GETDELIMTOKEN(long n) {
  const auto t = tokenAt(n);
  return t ? slice(t->LEFT - 1, t->RIGHT + 1) : std::string();
}

// ---- replacing tokens -----------------------------------------------------

// The working text keeps its length when a replacement is shorter (blanks
// fill the end) and takes up the padding when it is longer. A replacement
// that outgrows the padding lengthens the text rather than cutting off its
// end: nothing of the text is ever lost.
void PARSERCT::replaceSpan(long from, long to, std::string_view text) {
  from = std::max(from, 1L);
  const auto size = static_cast<long>(TEXT.size());
  std::string out = slice(1, from - 1);
  out.append(text);
  if (to < size) out.append(TEXT, static_cast<std::size_t>(std::max(to, 0L)), std::string::npos);
  const std::size_t used = out.find_last_not_of(' ');
  const std::size_t keep = std::max(TEXT.size(), used == std::string::npos ? 0 : used + 1);
  out.resize(keep, ' ');
  TEXT = std::move(out);
}

std::uint8_t PARSERCT::PUTTOKEN(long n, std::string_view text) {
  const auto t = tokenAt(n);
  if (!t) return 0;
  replaceSpan(t->LEFT, t->RIGHT, text);
  return 1;
}

std::uint8_t PARSERCT::PUTDELIMITEDTOKEN(long n, std::string_view text) {
  const auto t = tokenAt(n);
  if (!t) return 0;
  replaceSpan(t->LEFT - 1, t->RIGHT + 1, text);
  return 1;
}

}  // namespace zl
