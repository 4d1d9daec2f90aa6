// PARSERCT, the tokenizer: splits a text into tokens at delimiter characters
// and lets the caller read a token (alone or with the delimiter on each side)
// and replace it in place. The string manager uses it to split list-box
// formats into headers and pictures and to find '<..>' character-code groups;
// the label parser (label_parser.h) and the merge-token class derive from it.
//
// The object keeps its own working copy of the text, blank-padded 100
// characters past the text's length; tokens are pairs of 1-based positions
// into that copy. The scan runs over the padding too, so with a delimiter set
// that does not include the blank, a last token runs on into the padding
// blanks: GETTOKEN does not clip, callers clip where they need to.
//
// Equal-delimiter mode keeps only tokens enclosed by the same delimiter on
// both sides (the text between '~' and '~' or between '@' and '@' of a list
// format); the text between two different delimiters is dropped.
//
// Set-up follows the runtime's INIT/KILL protocol; an object that was never
// INIT'ed, or was KILL'ed, behaves as an empty tokenizer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/queue.h"

namespace zl {

// One token: first and last position of it in the working text (1-based).
struct PARSERTOKEN {
  long LEFT = 0;
  long RIGHT = 0;
};
using TokenQueue = rt::Queue<PARSERTOKEN>;

class PARSERCT {
 public:
  // DELIMITERS entries: what a character is to the scan.
  static constexpr std::uint8_t Ordinary = 0, Delimiter = 1, DoubledDelimiter = 2;
  // Blanks added after the text in the working copy.
  static constexpr long Padding = 100;

  PARSERCT() = default;
  virtual ~PARSERCT() = default;

  // ---- virtual operations, in the class's slot order ----
  // What the character at the scan position is: 0 ordinary, 1 a delimiter,
  // 2 a doubled delimiter (both characters are skipped). `window` is the
  // working text from the scan position on (never empty); a character
  // beyond its end counts as a blank.
  virtual std::uint8_t ISDELIMITER(std::string_view window);
  // The working text without trailing blanks.
  virtual std::string GETSTRING();
  virtual long GETTOKENCOUNT();
  // Token n as it stands in the working text (not clipped); '' when there
  // is no token n.
  virtual std::string GETTOKEN(long n);
  // Token n with one character on each side (a token at position 1 has no
  // character before it).
  virtual std::string GETDELIMTOKEN(long n);
  // Replaces token n by text; 1, or 0 when there is no token n. Token
  // positions are not updated: replace from the last token to the first.
  virtual std::uint8_t PUTTOKEN(long n, std::string_view text);
  // Replaces token n together with the character on each side of it (the
  // characters GETDELIMTOKEN shows); 1, or 0 when there is no token n.
  virtual std::uint8_t PUTDELIMITEDTOKEN(long n, std::string_view text);
  // Drops the working text and the tokens.
  virtual void RESET();
  // Tokenises text, dropping the tokens of any earlier text.
  virtual void SETSTRING(std::string_view text);
  // Closes the token that starts at `start` (0: none is open) and ends at
  // `end`; keeps it or not, and sets start to 0.
  virtual void ADDTOKEN(long& start, long end);

  // ---- non-virtual operations ----
  void INIT(std::uint8_t delimEqual = 0);
  void KILL();
  // Every character becomes ordinary, then each character of chars a
  // delimiter.
  void SETDELIMITER(std::string_view chars);
  // The first character of chr becomes a delimiter only when doubled.
  void ADDDELIMITPAIR(std::string_view chr);

  // Where token n lies in the working text (nothing when there is no token n).
  std::optional<PARSERTOKEN> tokenAt(long n) const;

 protected:
  // The character at 1-based position pos of the working text; a blank
  // outside it.
  char textAt(long pos) const;
  // The working text from position `from` to position `to` (what exists of it).
  std::string slice(long from, long to) const;
  // The working text with positions from..to replaced by text.
  void replaceSpan(long from, long to, std::string_view text);

  TokenQueue TOKENQ;
  std::array<std::uint8_t, 257> DELIMITERS{};
  std::string TEXT;
  std::uint8_t DELIMEQUAL = 0;
  std::uint8_t LASTTOKEN = 0;
};

}  // namespace zl
