// The fuzzy matcher.
#include "platform/classlib/fuzzy.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "platform/core/text.h"

namespace cl {

// Restores the defaults, NoCase on and WordOnly off, which the field initialisers also give.
void FuzzyClass::Init() {
  noCase_ = true;
  wordOnly_ = false;
}

// Options other than NoCase and WordOnly are ignored; any non-zero value turns an option on.
void FuzzyClass::SetOption(int option, int value) {
  if (option == NoCase) noCase_ = value != 0;
  if (option == WordOnly) wordOnly_ = value != 0;
}

int FuzzyClass::GetOption(int option) const {
  if (option == NoCase) return noCase_ ? 1 : 0;
  if (option == WordOnly) return wordOnly_ ? 1 : 0;
  return 0;
}

namespace {
// Letters, digits and every byte from 0x80 up count as word characters, so the bytes of multi-byte
// characters join words.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

// Whether `what` occurs in `text` (as whole words when `whole`).
bool occurs(const std::string& what, const std::string& text, bool whole) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    if (!whole) return true;
    bool startOk = at == 0 || !wordChar(text[at - 1]);
    std::size_t end = at + what.size();
    bool endOk = end >= text.size() || !wordChar(text[end]);
    if (startOk && endOk) return true;
  }
  return false;
}
}  // namespace

int FuzzyClass::Match(const std::string& query, const std::string& text) {
  std::string q = rt::clip(query), t = rt::clip(text);
  if (noCase_) {
    q = rt::upper(q);
    t = rt::upper(t);
  }
  std::istringstream in(q);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return 0;
  // The query as a whole, inner spacing included, scores 100 when it occurs.
  if (occurs(q, t, wordOnly_)) return 100;
  std::size_t found = 0;
  for (const auto& w : words)
    if (occurs(w, t, wordOnly_)) ++found;
  // Otherwise the share of words found, out of 90: for "red car" against "a red bike" one of two
  // words occurs, 1*90/2 = 45.
  return static_cast<int>(found * 90 / words.size());
}

}  // namespace cl
