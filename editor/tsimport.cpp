// The TRANSLATESTRING import: a scanner over one source line at a time and
// the additions to the language file in memory.
#include "editor/tsimport.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "editor/langfile.h"
#include "editor/progress.h"
#include "editor/zlta.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace zlta {

namespace {

constexpr std::string_view kCall = "TRANSLATESTRING(";

std::string translate(const std::string& text) { return program().engine.TRANSLATESTRING(text); }

// The position of the first '!' outside a quoted literal before `end`, or npos.
std::size_t commentBefore(std::string_view line, std::size_t end) {
  bool quoted = false;
  for (std::size_t i = 0; i < end; ++i) {
    if (line[i] == '\'')
      quoted = !quoted;
    else if (line[i] == '!' && !quoted)
      return i;
  }
  return std::string_view::npos;
}

// Scans the argument that starts at `pos` (just after the parenthesis).
// Returns the position after the closing parenthesis, or npos when the line
// ends inside the argument; `literal` is set when the argument was one plain
// literal.
std::size_t scanArgument(std::string_view line, std::size_t pos, bool& plain, std::string& literal) {
  literal.clear();
  bool simple = true, inQuote = false, hadLiteral = false;
  int depth = 1;
  std::size_t pending = 0;
  auto append = [&](char c) {
    if (depth == 1 && simple) {
      literal = rt::clip(literal);
      literal.append(pending, ' ');
      literal += c;
      pending = 0;
    } else {
      simple = false;
      literal.clear();
    }
  };
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '\'') {
      std::size_t run = 0;
      while (pos < line.size() && line[pos] == '\'') ++run, ++pos;
      if (pos >= line.size()) return std::string_view::npos;
      if (!inQuote) {
        // A second literal in the same argument is not one plain literal.
        if (hadLiteral) simple = false;
        hadLiteral = inQuote = true;
        --run;
      }
      // Inside a literal each pair of quotes stands for one quote; an odd
      // one left over closes the literal.
      for (std::size_t i = 0; i < run / 2; ++i) append('\'');
      if (run % 2 == 1) inQuote = false;
      continue;
    }
    if (inQuote) {
      if (c != ' ')
        append(c);
      else if (depth == 1)
        ++pending;
    } else if (c == ')') {
      if (--depth == 0) {
        plain = simple && hadLiteral;
        return pos + 1;
      }
    } else if (c == '(') {
      if (++depth > 1) simple = false;
    } else if (c == '&') {
      simple = false;
    }
    ++pos;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> ScanSourceLine(std::string_view lineIn) {
  std::vector<std::string> found;
  const std::string clipped = rt::clip(lineIn);
  std::string_view line = clipped;
  std::string upper = rt::upper(clipped);
  std::size_t from = 0;
  while (true) {
    const std::size_t call = upper.find(kCall, from);
    if (call == std::string::npos) break;
    // A comment mark outside any literal before the call ends the line.
    if (commentBefore(line, call) != std::string_view::npos) break;
    bool plain = false;
    std::string literal;
    const std::size_t next = scanArgument(line, call + kCall.size(), plain, literal);
    if (next == std::string_view::npos) break;
    if (plain) found.push_back(literal);
    // What comes after this call is scanned on its own.
    line = line.substr(next);
    upper = upper.substr(next);
    from = 0;
  }
  return found;
}

void AddSourceString(const std::string& literalIn) {
  std::string literal = rt::clip(literalIn.substr(0, 255));
  for (std::size_t p; (p = literal.find("%%")) != std::string::npos;) literal.erase(p, 1);
  const std::string type = "String";
  auto less = [](const LangFileEntry& a, const LangFileEntry& b) {
    if (a.LOOKUP != b.LOOKUP) return a.LOOKUP < b.LOOKUP;
    return a.ENTRYTYPE < b.ENTRYTYPE;
  };
  LangFileEntry e;
  e.LOOKUP = literal;
  e.ICON = 1;
  e.ENTRYTYPE = type;
  auto at = std::lower_bound(LangFileQueue.begin(), LangFileQueue.end(), e, less);
  if (at != LangFileQueue.end() && at->LOOKUP == literal && at->ENTRYTYPE == type) return;
  LangFileQueue.insert(at, e);
  G().CHANGED = 1;
}

void ImportSourceStrings() {
  if (!G().LOADED) return;
  Program& p = program();
  G().SOURCEFILE.clear();
  const std::string masks = translate("Source Files") + "|*.clw|" + translate("Template Class") + "|*.tpl|" +
                            translate("Template Include") + "|*.tpw|" + translate("Txa Files") + "|*.txa|" +
                            translate("All Files") + "|*.*";
  std::string chosen;
  if (!rt::fileDialog(translate("Select Source File"), chosen, masks)) return;
  G().SOURCEFILE = rt::clip(chosen);

  rt::FileDecl d;
  d.label = "SOU";
  d.prefix = "SOU";
  d.driver = rt::Driver::Ascii;
  d.recordSize = 255;
  d.fields = {{"Str", rt::FieldType::String, 0, 255}};
  rt::File sou(d);
  sou.setName(&G().SOURCEFILE);
  if (!sou.open(0x22)) {
    const int code = rt::errorCode();
    if (code == 36 || code == 37 || code == 47)
      rt::message("You attempted to open a file that|is not a Source file.", std::string("Source File Open Error"),
                  std::string(rt::icon::Hand), rt::button::OK);
    else
      p.engine.MESSAGE(rt::errorText(), translate("Source Open Error") + ": " + std::to_string(code),
                       std::string(rt::icon::Hand), "1");
    return;
  }
  SortLangFileQueue();
  sou.clear();

  std::error_code ec;
  const auto size = std::filesystem::file_size(rt::toOsPath(rt::FileName(G().SOURCEFILE)).fs(), ec);
  {
    ProgressWindow progress("Reading Source File", static_cast<long>(ec ? 0 : size));
    long bytes = 0;
    sou.set();
    while (sou.next()) {
      const std::string line = sou.text("Str");
      bytes += static_cast<long>(rt::clip(line).size());
      progress.moveTo(bytes);
      if (bytes % 10 == 0) rt::yield();
      for (const std::string& literal : ScanSourceLine(line)) AddSourceString(literal);
    }
  }
  sou.close();
}

}  // namespace zlta
