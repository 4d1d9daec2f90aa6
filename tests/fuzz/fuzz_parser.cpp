// libFuzzer target: the tokenizer (in the three set-ups the source import
// uses and with delimiters taken from the input), the label parser with the
// source keywords, and statement assembly, on arbitrary bytes. Besides
// memory errors it checks what callers rely on: tokens lie inside the
// working text in order, replacing each token by itself changes nothing,
// every collected literal stands between quotes, and an assembled statement
// fits its buffer and carries no comment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/label_parser.h"
#include "library/parser.h"
#include "library/statement.h"
#include "strman/process/import.h"

namespace {

#define FUZZ_CHECK(cond)       \
  do {                         \
    if (!(cond)) std::abort(); \
  } while (0)

// Reads the protected working state for the checks.
struct TokenizerProbe : zl::PARSERCT {
  using zl::PARSERCT::TEXT;
  using zl::PARSERCT::TOKENQ;
};
struct LabelProbe : zl::LABELPARSERCT {
  using zl::LABELPARSERCT::LABELSQ;
  using zl::PARSERCT::TEXT;
};

void checkTokens(TokenizerProbe& p, std::string_view text) {
  const long size = static_cast<long>(p.TEXT.size());
  FUZZ_CHECK(size == static_cast<long>(text.size()) + zl::PARSERCT::Padding);
  long previous = 0;
  for (const zl::PARSERTOKEN& t : p.TOKENQ) {
    FUZZ_CHECK(t.LEFT > previous && t.LEFT <= t.RIGHT && t.RIGHT <= size);
    previous = t.RIGHT;
  }
  const std::string before = p.GETSTRING();
  for (long n = p.GETTOKENCOUNT(); n >= 1; --n) {
    const std::string token = p.GETTOKEN(n);
    const std::string delimited = p.GETDELIMTOKEN(n);
    FUZZ_CHECK(delimited.find(token) != std::string::npos);
    FUZZ_CHECK(p.PUTTOKEN(n, token) == 1);
  }
  FUZZ_CHECK(p.GETSTRING() == before);
  // Replacing every delimited token, last first, never crashes nor loses the
  // text before the first token.
  for (long n = p.GETTOKENCOUNT(); n >= 1; --n) FUZZ_CHECK(p.PUTDELIMITEDTOKEN(n, "<x>") == 1);
  FUZZ_CHECK(p.GETTOKEN(p.GETTOKENCOUNT() + 1).empty());
}

void tokenize(std::string_view text, std::string_view delimiters, std::string_view pair, std::uint8_t delimEqual) {
  TokenizerProbe p;
  p.INIT(delimEqual);
  p.SETDELIMITER(delimiters);
  if (!pair.empty()) p.ADDDELIMITPAIR(pair);
  p.SETSTRING(text);
  checkTokens(p, text);
  p.KILL();
}

void parseLabels(LabelProbe& p, std::string_view statement) {
  p.SETSTRING(statement);
  for (long n = 1; n <= p.GETLABELCOUNT(); ++n) {
    p.GETLABEL(n);
    p.GETLABELTYPE(n);
    const zl::LABELENTRY& entry = p.LABELSQ.at(static_cast<std::size_t>(n));
    for (long k = 1; k <= p.GETLABELTOKENCOUNT(); ++k) {
      const zl::PARSERTOKEN& t = entry.TOKENQ.at(static_cast<std::size_t>(k));
      FUZZ_CHECK(t.LEFT > 1 && t.LEFT <= t.RIGHT && static_cast<std::size_t>(t.RIGHT) < p.TEXT.size());
      FUZZ_CHECK(p.TEXT[static_cast<std::size_t>(t.LEFT - 2)] == '\'');
      FUZZ_CHECK(p.TEXT[static_cast<std::size_t>(t.RIGHT)] == '\'');
      FUZZ_CHECK(!p.GETLABELTOKEN(k).empty());
    }
  }
}

void assemble(std::string_view data) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from <= data.size()) {
    const std::size_t nl = data.find('\n', from);
    const std::size_t to = nl == std::string_view::npos ? data.size() : nl;
    lines.emplace_back(data.substr(from, to - from));
    from = to + 1;
  }
  const std::size_t width = 64 + (data.empty() ? 0 : static_cast<unsigned char>(data[0]) * 8);
  std::string statement = lines.front();
  std::size_t next = 1;
  zl::AssembleStatement(statement, width, [&](std::string& line) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  });
  FUZZ_CHECK(statement.size() <= width);
  // Stripping the comment again changes nothing.
  std::string again = statement;
  zl::StripComment(again);
  FUZZ_CHECK(again == statement);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The source import's three parsers.
  tokenize(input, "~@", "'", 1);
  tokenize(input, "<>", "", 0);
  tokenize(input, " .=&,;", "", 0);
  // Delimiters from the input: the first byte says how many of the next
  // bytes are delimiters, the byte after them may be a doubled delimiter.
  if (!input.empty()) {
    const std::size_t count = std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 8, input.size() - 1);
    const std::string_view delimiters = input.substr(1, count);
    const std::string_view rest = input.substr(1 + count);
    const std::string_view pair = rest.substr(0, std::min<std::size_t>(1, rest.size()));
    tokenize(rest, delimiters, pair, static_cast<std::uint8_t>(input[0] & 0x80 ? 1 : 0));
  }

  // The label parser, one statement per line, the labels kept across them.
  static LabelProbe* labels = [] {
    auto* p = new LabelProbe;
    p->INIT(0);
    p->SETDELIMITER(" .=&,;");
    p->ADDLABELS(zl::SourceKeywordMap());  // the import's built-in keywords
    return p;
  }();
  parseLabels(*labels, input);
  std::size_t from = 0;
  while (from < input.size()) {
    const std::size_t nl = input.find('\n', from);
    const std::size_t to = nl == std::string_view::npos ? input.size() : nl;
    parseLabels(*labels, input.substr(from, to - from));
    from = to + 1;
  }
  // A label map from the input: whatever it holds, it registers or not.
  {
    zl::LABELPARSERCT p;
    p.INIT(0);
    p.ADDLABELS(input);
    for (long n = 1; n <= p.GETLABELCOUNT(); ++n) p.GETLABEL(n);
    p.KILL();
  }

  assemble(input);
  return 0;
}
