// Texts that a translation file may hold and that a group file, being
// source text, has to spell out: every control character, quotes, '<' and
// '{' alone and in pairs, the marks that end a statement or start a comment,
// texts of the field's full 255 bytes and the letters of the code page
// beyond ASCII. Each comes with a translation that is itself one of them
// (or none), so both texts of a pair are put to the test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/codepage.h"

namespace zlsmtest {

inline std::vector<std::string> HardTexts() {
  std::vector<std::string> t;
  std::string controls;
  for (int c = 1; c < 32; ++c) controls += static_cast<char>(c);
  t.push_back("all:" + controls);
  for (int c = 1; c < 32; ++c) t.push_back("code " + std::to_string(c) + ":" + static_cast<char>(c) + "|end");
  for (const char* s : {"\r\n\nPrinted",
                        "l'eau",
                        "It''s",
                        "'",
                        "'''",
                        "''quoted''",
                        "a<b",
                        "a<<b",
                        "<",
                        "<<",
                        "<<<",
                        "<13,10>",
                        "<<13>",
                        "<\r",
                        "x<<\r",
                        "<<'",
                        "<65x>",
                        "{",
                        "a{3}",
                        "{{3}",
                        "-{5}",
                        "{{{",
                        "&File",
                        "a && b",
                        "ends with |",
                        "a ! not a comment",
                        "Use PSTRING('x') here",
                        "  leading blanks",
                        ")",
                        "')",
                        "'')",
                        "a & | 'b'"})
    t.emplace_back(s);
  t.push_back(rt::fromUtf8("Übersetzung: äöü ß € œ Ÿ"));
  std::string high;
  for (int c = 0x80; c < 0x100; ++c) high += static_cast<char>(c);
  t.push_back(high);
  // The field's whole width.
  t.push_back(std::string(255, 'x'));
  std::string cycled, marks, mixed;
  for (int i = 0; i < 255; ++i) {
    cycled += static_cast<char>(1 + i % 31);
    marks += "'<{"[i % 3];
    mixed += i % 2 ? static_cast<char>(0x80 + i % 0x80) : '\'';
  }
  t.push_back(cycled);
  t.push_back(marks);
  t.push_back(mixed);
  t.push_back(std::string(255, '\''));
  t.push_back(std::string(255, '<'));
  return t;
}

// Each hard text with a translation: the next text of the list, and none
// for every fifth.
inline std::vector<std::pair<std::string, std::string>> HardPairs() {
  const std::vector<std::string> t = HardTexts();
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i < t.size(); ++i) out.emplace_back(t[i], i % 5 == 4 ? std::string() : t[(i + 1) % t.size()]);
  return out;
}

}  // namespace zlsmtest
