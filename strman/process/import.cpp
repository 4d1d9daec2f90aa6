// The text work of the source import (see import.h).
#include "strman/process/import.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "library/builtin_tables.h"
#include "platform/core/text.h"

namespace zl {

namespace {

constexpr std::array<LabelPair, 29> kKeywords{{
    {"APPLICATION", "WinTitle"},
    {"BUTTON", "Text"},
    {"CHECK", "Text"},
    {"COMBO", "Picture"},
    {"ENTRY", "Picture"},
    {"EQUATE", "String"},
    {"FORMAT", "String"},
    {"FROM", "String"},
    {"GROUP", "Text"},
    {"HLP", "HelpItem"},
    {"ICON", "String"},
    {"IMAGE", "String"},
    {"ITEM", "MenuItem"},
    {"MENU", "Menu"},
    {"MERGE", "String"},
    {"MERGESTRING", "String"},
    {"MESSAGE", "String"},
    {"MSG", "Message"},
    {"OPTION", "String"},
    {"PROMPT", "Text"},
    {"PSTRING", "String"},
    {"RADIO", "Text"},
    {"SPIN", "Picture"},
    {"STRING", "String"},
    {"TAB", "Text"},
    {"TIP", "ToolTip"},
    {"TRANSLATESTRING", "String"},
    {"WALLPAPER", "String"},
    {"WINDOW", "WinTitle"},
}};

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string trimLeft(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

// The entry types whose texts carry a hot key.
bool takesHotKey(std::string_view type) {
  const std::string t = rt::clip(upperAscii(trimLeft(type)));
  return t == "TEXT" || t == "MENU" || t == "MENUITEM";
}

}  // namespace

const std::string& SourceKeywordMap() {
  static const std::string map = makeLabelMap(kKeywords);
  return map;
}

void ExpandRepeats(std::string& text) {
  const std::size_t lastNonBlank = text.find_last_not_of(' ');
  if (lastNonBlank == std::string::npos) return;
  std::size_t close = std::string::npos;  // the nearest '}' met so far
  for (std::size_t i = lastNonBlank + 1; i-- > 0;) {
    if (text[i] == '}') {
      close = i;
    } else if (text[i] == '{' && close != std::string::npos) {
      const std::string_view count = std::string_view(text).substr(i + 1, close - i - 1);
      const bool numeric =
          !count.empty() && std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (i > 0 && text[i - 1] != '{' && numeric) {
        // More than the stored width would be cut anyway.
        std::size_t n = 0;
        for (const char c : count)
          n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(c - '0'), EntryWidth + 1);
        text.replace(i - 1, close - i + 2, n, text[i - 1]);
        if (text.size() > 4 * EntryWidth) text.resize(4 * EntryWidth);
        --i;  // the repeated character is done with
      }
      close = std::string::npos;
    }
  }
  if (text.size() > EntryWidth) text.resize(EntryWidth);
}

void TabsToBlanks(std::string& line) {
  bool inQuote = false;
  for (char& c : line) {
    if (c == '\'')
      inQuote = !inQuote;
    else if (c == '\t' && !inQuote)
      c = ' ';
  }
}

SourceImporter::SourceImporter() {
  keywords_.INIT(0);
  keywords_.ADDLABELS(SourceKeywordMap());
  keywords_.SETDELIMITER(" .=&,;");
  format_.INIT(1);
  format_.SETDELIMITER("~@");
  format_.ADDDELIMITPAIR("'");
  codes_.INIT(0);
  codes_.SETDELIMITER("<>");
}

SourceImporter::~SourceImporter() {
  keywords_.KILL();
  format_.KILL();
  codes_.KILL();
}

void SourceImporter::ApplyLabel(std::string_view label, std::uint32_t flags, std::string_view type) {
  if (flags & 1u)
    keywords_.DELETELABEL(label);
  else
    keywords_.ADDLABEL(label, type);
}

void SourceImporter::Start(const Options& options, Sink sink, HotKeySplitter hotKeys) {
  options_ = options;
  sink_ = std::move(sink);
  hotKeySplitter_ = std::move(hotKeys);
  if (!options_.pictures) keywords_.DELETETYPE("Picture");
  toolbarFile_ = upperAscii(rt::clip(options_.fileName)) == "ABTOOLBA.TRN";
  statement_.reserve(StatementWidth);
}

void SourceImporter::TakeLine(std::string line, const LineReader& readLine) {
  TabsToBlanks(line);
  if (rt::isBlank(line)) return;
  statement_ = trimLeft(line);
  // Continuation lines get the same treatment as the first.
  const LineReader next = [&readLine](std::string& more) {
    if (!readLine(more)) return false;
    TabsToBlanks(more);
    return true;
  };
  AssembleStatement(statement_, StatementWidth, next);
  if (rt::isBlank(statement_)) return;  // a comment line
  // Entries come from string literals only: a statement without a quote
  // (most lines of code) has none.
  if (statement_.find('\'') == std::string::npos) return;

  keywords_.RESET();
  keywords_.SETSTRING(statement_);
  const long labels = keywords_.GETLABELCOUNT();
  for (long n = 1; n <= labels; ++n) {
    const std::string keyword = keywords_.GETLABEL(n);
    const std::string type = keywords_.GETLABELTYPE(n);
    const long literals = keywords_.GETLABELTOKENCOUNT();
    for (long k = 1; k <= literals; ++k) {
      const std::string literal = keywords_.GETLABELTOKEN(k);
      if (keyword == "FORMAT")
        splitFormat(literal);
      else
        AddString(literal, type);
    }
  }
}

void SourceImporter::splitFormat(const std::string& literal) {
  format_.SETSTRING(literal);
  const long tokens = format_.GETTOKENCOUNT();
  for (long i = 1; i <= tokens; ++i) {
    const std::string d = format_.GETDELIMTOKEN(i);
    if (d.empty()) continue;
    if (d[0] == '@') {
      // String pictures are never entries.
      if (options_.pictures && upperAscii(d.substr(0, 2)) != "@S") AddString("@" + format_.GETTOKEN(i), "Picture");
    } else if (d[0] == '~') {
      AddString(format_.GETTOKEN(i), "LBoxFmt");
    }
  }
}

// '<13,10>' becomes the characters with those codes (modulo 256); '<<' is
// a literal '<' and a group with anything but digits and commas stays.
long CharacterCode(std::string_view group) {
  auto decimal = [](char c) { return c >= '0' && c <= '9'; };
  auto hex = [&](char c) { return decimal(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
  if (group.empty() || !decimal(group[0])) return -1;
  const bool isHex = group.size() >= 2 && (group.back() == 'h' || group.back() == 'H');
  const std::string_view digits = isHex ? group.substr(0, group.size() - 1) : group;
  long value = 0;
  for (const char c : digits) {
    if (isHex ? !hex(c) : !decimal(c)) return -1;
    const int v = decimal(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    // Only the code modulo 256 counts: keep the number small.
    value = (value * (isHex ? 16 : 10) + v) % (1L << 24);
  }
  return value;
}

std::string SourceImporter::expandCodes(const std::string& text) {
  // Without a '<' there is no group: the parser would give the text back
  // as it is (clipped), at the cost of a scan.
  if (text.find('<') == std::string::npos) return rt::clip(text);
  codes_.RESET();
  codes_.SETSTRING(text);
  const std::string working = codes_.GETSTRING();
  for (long i = codes_.GETTOKENCOUNT(); i >= 1; --i) {
    const std::string d = codes_.GETDELIMTOKEN(i).substr(0, 39);
    if (d.empty() || d[0] != '<') continue;
    const auto where = codes_.tokenAt(i);
    if (!where) continue;
    const long open = where->LEFT - 1;  // 1-based position of the '<'
    if (open >= 2 && static_cast<std::size_t>(open - 2) < working.size() && working[open - 2] == '<') continue;
    std::string chars, group;
    bool ok = true;
    for (std::size_t k = 1; k < d.size() && ok; ++k) {
      const char c = d[k];
      if (c != ',' && c != '>') {
        group += c;
        continue;
      }
      if (!group.empty()) {
        const long code = CharacterCode(group);
        if (code < 0)
          ok = false;
        else
          chars += static_cast<char>(static_cast<unsigned char>(code % 256));
      }
      group.clear();
      if (c == '>') break;
    }
    if (ok && !chars.empty()) codes_.PUTDELIMITEDTOKEN(i, chars);
  }
  return codes_.GETSTRING();
}

void SourceImporter::AddString(std::string_view text, std::string_view type) {
  if (rt::isBlank(text)) return;
  ImportEntry e;
  if (options_.mode == 1) {
    e.type = toolbarFile_ ? std::string("ToolTip") : std::string(type);
    // Cut where it is stored, after its codes are expanded: a literal
    // written with many codes holds more characters than its text, and a
    // code group cut in two would be left in the text.
    e.text = expandCodes(rt::clip(text));
    if (e.text.size() > EntryWidth) e.text.resize(EntryWidth);
    if (options_.hotKeys && takesHotKey(e.type)) {
      if (hotKeySplitter_)
        hotKeySplitter_(e.text, e.hotKey);
      else
        splitHotKey(e.text, e.hotKey);
    }
    ExpandRepeats(e.text);
  } else if (options_.mode == 2) {
    e.text = std::string(text.substr(0, std::min(text.size(), EntryWidth)));
    ExpandRepeats(e.text);
  } else {
    return;
  }
  e.text = rt::clip(e.text);
  if (e.text.empty()) return;
  ++handed_;
  if (sink_) sink_(e);
}

}  // namespace zl
