// Statement assembly for the source import: a Clarion source statement is a
// line, minus its '!' comment, plus the lines that follow while it ends in
// the continuation mark '|'. Two literals joined across lines by '&' become
// one ('abc' & | 'def' reads as 'abcdef'), so a text split over several lines
// is collected as the one text the program shows.
//
// Pure text work: the caller supplies the lines through a callback (its own
// record loop, which also counts the lines it reads) and the statement
// buffer's width (3000 for the source import, 2000 for the group files).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zl {

// Cuts the statement just before its first '!' outside quotes (quotes toggle
// at every "'", so a doubled quote toggles twice). A '!' in the first column
// leaves it empty. Trailing blanks are not removed.
void StripComment(std::string& statement);

// Reads the next line into `line`; false at the end of the file.
using LineReader = std::function<bool(std::string& line)>;

// Completes a statement in place: strips the comment, then while the
// statement is not blank and its last non-blank character is '|', replaces
// that '|' by the next line (left-justified, directly after the text kept
// before the '|'), merges two literals joined by '&' across the break, and
// strips the comment again. At the end of the file the statement keeps its
// '|'. The statement is cut to `width` characters at every step.
void AssembleStatement(std::string& statement, std::size_t width, const LineReader& readLine);

}  // namespace zl
