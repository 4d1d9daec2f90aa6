// Statement assembly: comment stripping, continuation lines and the merging
// of literals joined across a line break.
#include "library/statement.h"

namespace zl {

void StripComment(std::string& statement) {
  const std::size_t last = statement.find_last_not_of(' ');
  if (last == std::string::npos) return;
  bool inQuote = false;
  for (std::size_t i = 0; i <= last; ++i) {
    if (statement[i] == '\'') {
      inQuote = !inQuote;
    } else if (statement[i] == '!' && !inQuote) {
      statement.erase(i);
      return;
    }
  }
}

void AssembleStatement(std::string& statement, std::size_t width, const LineReader& readLine) {
  if (statement.size() > width) statement.resize(width);
  StripComment(statement);
  std::string line;
  for (;;) {
    const std::size_t mark = statement.find_last_not_of(' ');
    if (mark == std::string::npos || statement[mark] != '|') return;
    line.clear();
    if (!readLine(line)) return;  // end of file: the statement keeps its '|'

    // The line, left-justified, takes the place of the '|'.
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t end = line.find_last_not_of(' ');
    statement.erase(mark);
    const std::size_t join = statement.size();
    if (first != std::string::npos) statement.append(line, first, end - first + 1);
    if (statement.size() > width) statement.resize(width);

    // 'abc' & | 'def': the closing quote, what joins the two literals and the
    // opening quote go, leaving one literal.
    if (join < statement.size() && statement[join] == '\'') {
      std::size_t k = join;
      while (k > 0 && (statement[k - 1] == ' ' || statement[k - 1] == '&')) --k;
      if (k > 0 && statement[k - 1] == '\'') statement.erase(k - 1, join - k + 2);
    }
    StripComment(statement);
  }
}

}  // namespace zl
