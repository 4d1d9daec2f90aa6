// LABELPARSERCT: the label queue and the statement scan that collects the
// literals of each registered label's argument list.
#include "library/label_parser.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/record.h"
#include "platform/core/text.h"

namespace zl {

namespace {

// Labels are compared as the upper-cased, clipped text a STRING(80) holds.
std::string labelKey(std::string_view label) {
  return rt::clip(rt::fixed(rt::upper(label), LABELPARSERCT::LabelWidth));
}

}  // namespace

std::string makeLabelMap(std::span<const LabelPair> pairs) {
  rt::ByteWriter w;
  w.u16(static_cast<std::uint16_t>(pairs.size()));
  for (const auto& [label, type] : pairs) w.pstring(label).pstring(type);
  return w.str();
}

// ---- set-up and the label queue ---------------------------------------------

void LABELPARSERCT::INIT(std::uint8_t delimEqual) {
  PARSERCT::INIT(delimEqual);
  LABELSQ.free();
  current_ = 0;
}

void LABELPARSERCT::KILL() {
  LABELSQ.free();
  current_ = 0;
  PARSERCT::KILL();
}

std::size_t LABELPARSERCT::findLabel(std::string_view upperLabel) const {
  const auto& rows = LABELSQ.rows();
  auto it = std::lower_bound(rows.begin(), rows.end(), upperLabel,
                             [](const LABELENTRY& e, std::string_view key) { return e.LABEL < key; });
  if (it == rows.end() || it->LABEL != upperLabel) return 0;
  return static_cast<std::size_t>(it - rows.begin()) + 1;
}

void LABELPARSERCT::ADDLABEL(std::string_view label, std::string_view type) {
  std::string key = labelKey(label);
  if (findLabel(key)) return;
  LABELENTRY entry;
  entry.LABEL = std::move(key);
  entry.TYPE = rt::clip(rt::fixed(type, TypeWidth));
  LABELSQ.add(std::move(entry), [](const LABELENTRY& a, const LABELENTRY& b) { return a.LABEL < b.LABEL; });
  current_ = 0;
}

void LABELPARSERCT::ADDLABELS(std::string_view map) {
  rt::ByteReader r(map);
  try {
    const unsigned count = r.u16();
    for (unsigned i = 0; i < count; ++i) {
      std::string label = r.pstring();
      std::string type = r.pstring();
      ADDLABEL(label, type);
    }
  } catch (const std::out_of_range&) {
    // A map cut short: the pairs before the cut are registered.
  }
}

void LABELPARSERCT::DELETELABEL(std::string_view label) {
  if (const std::size_t pos = findLabel(labelKey(label))) {
    LABELSQ.del(pos);
    current_ = 0;
  }
}

void LABELPARSERCT::DELETETYPE(std::string_view type) {
  const std::string wanted = rt::upper(type);
  for (std::size_t pos = LABELSQ.records(); pos >= 1; --pos) {
    if (rt::equalFixed(rt::upper(LABELSQ.at(pos).TYPE), wanted)) LABELSQ.del(pos);
  }
  current_ = 0;
}

long LABELPARSERCT::GETLABELCOUNT() { return static_cast<long>(LABELSQ.records()); }

std::string LABELPARSERCT::GETLABEL(long n) {
  current_ = (n >= 1 && static_cast<std::size_t>(n) <= LABELSQ.records()) ? static_cast<std::size_t>(n) : 0;
  return current_ ? LABELSQ.at(current_).LABEL : std::string();
}

std::string LABELPARSERCT::GETLABELTYPE(long n) {
  current_ = (n >= 1 && static_cast<std::size_t>(n) <= LABELSQ.records()) ? static_cast<std::size_t>(n) : 0;
  return current_ ? LABELSQ.at(current_).TYPE : std::string();
}

const LABELENTRY* LABELPARSERCT::current() const {
  return current_ && current_ <= LABELSQ.records() ? &LABELSQ.at(current_) : nullptr;
}

long LABELPARSERCT::GETLABELTOKENCOUNT() {
  const LABELENTRY* e = current();
  return e ? static_cast<long>(e->TOKENQ.records()) : 0;
}

std::string LABELPARSERCT::GETLABELTOKEN(long n) {
  const LABELENTRY* e = current();
  if (!e || n < 1 || static_cast<std::size_t>(n) > e->TOKENQ.records()) return {};
  const PARSERTOKEN& t = e->TOKENQ.at(static_cast<std::size_t>(n));
  return slice(t.LEFT, t.RIGHT);
}

// ---- the statement scan -----------------------------------------------------

void LABELPARSERCT::RESET() {
  PARSERCT::RESET();
  LITERAL = 0;
  PARENS = 0;
  PAIR = 0;
  TRANSLATE = 0;
  ADDTRANSLATION = 0;
  for (std::size_t pos = 1; pos <= LABELSQ.records(); ++pos) LABELSQ.at(pos).TOKENQ.free();
}

// Only 0 (part of a token) or 1 (a delimiter): a character marked as a
// delimiter only when doubled counts as a plain delimiter here.
std::uint8_t LABELPARSERCT::ISDELIMITER(std::string_view window) {
  auto charAt = [&](std::size_t i) { return i < window.size() ? window[i] : ' '; };
  const char c = charAt(0);

  if (c == '\'') {
    // The second quote of a doubled quote belongs to the literal.
    if (PAIR) {
      PAIR = 0;
      return Ordinary;
    }
    // A doubled quote: inside a literal it stands for one quote; outside a
    // literal it is the empty literal. Three quotes outside a literal open
    // one that begins with a doubled quote ('''Hi'' he said').
    if (charAt(1) == '\'' && (LITERAL || charAt(2) != '\'')) {
      PAIR = 1;
      return Ordinary;
    }
    if (LITERAL) {
      LITERAL = 0;
      if (TRANSLATE) ADDTRANSLATION = 1;
    } else {
      LITERAL = 1;
    }
    return Delimiter;
  }
  if (LITERAL) return Ordinary;

  if (c == '(') {
    if (TRANSLATE) ++PARENS;
    return Delimiter;
  }
  if (c == ')') {
    if (TRANSLATE) {
      if (PARENS > 0) --PARENS;
      if (PARENS == 0) {
        TRANSLATE = 0;
        ADDTRANSLATION = 0;
      }
    }
    return Delimiter;
  }
  if (DELIMITERS[static_cast<unsigned char>(c)] == Ordinary) return Ordinary;
  if (c != ' ' && PARENS == 0) TRANSLATE = 0;
  return Delimiter;
}

void LABELPARSERCT::ADDTOKEN(long& start, long end) {
  if (!start) return;
  if (!TRANSLATE) {
    // A registered label followed by a blank or '(' opens its argument list.
    const char next = textAt(end + 1);
    if ((next == ' ' || next == '(') && findLabel(labelKey(slice(start, end)))) {
      TRANSLATE = 1;
      ADDTRANSLATION = 0;
      TOKENQ.add({start, end});
      // The scan has already passed a '(' right after the label, so it is
      // counted here; a '(' after blanks is still ahead and the scan counts
      // it itself (counting it here too would leave the list open for good).
      if (next == '(') ++PARENS;
    }
  } else if (ADDTRANSLATION) {
    // A literal has just closed: it belongs to the label met last.
    if (!TOKENQ.empty()) {
      const PARSERTOKEN& label = TOKENQ.at(TOKENQ.records());
      if (const std::size_t pos = findLabel(labelKey(slice(label.LEFT, label.RIGHT))))
        LABELSQ.at(pos).TOKENQ.add({start, end});
    }
    ADDTRANSLATION = 0;
    LITERAL = 0;
  }
  start = 0;
}

}  // namespace zl
