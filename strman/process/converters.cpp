// The translation-file converters PRO:TypTo, PRO:StrTo and PRO:GrpTo and the
// group file format (converters.h).
#include "strman/process/converters.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/builtin_tables.h"
#include "library/statement.h"
#include "platform/classlib/process.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/import.h"
#include "strman/process/procdll.h"

namespace zl {

namespace {

// LineWidth bounds each line written to or read from a group file. TextWidth is where a decoded
// text is cut before it is stored. GroupStatementWidth bounds a statement put together from
// continuation lines.
constexpr std::size_t LineWidth = 275;
constexpr std::size_t TextWidth = 255;
constexpr std::size_t GroupStatementWidth = 2000;

// Truncates by bytes. A string of n bytes or fewer comes back unchanged.
std::string cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// An entry is a picture when its text starts with '@'. For example, "@n3" is a Picture, while ""
// and "Open" are Strings.
std::string typeOf(const std::string& text) { return !text.empty() && text[0] == '@' ? "Picture" : "String"; }

}  // namespace

// Checks byte by byte. Control bytes, DEL and the listed marks reject the word. An empty word is
// plain, and bytes of 0x80 and above pass.
bool PlainWord(const std::string& word) {
  for (const unsigned char c : word)
    if (c < 0x20 || c == 0x7F || c == '\'' || c == '"' || c == '(' || c == ')' || c == '!' || c == '|' || c == ';' ||
        c == '<' || c == '>' || c == '{' || c == '}')
      return false;
  return true;
}

// Length is checked before characters, so a 41-character name with a quote in it reports only the
// length. An empty result means the name is accepted.
std::string GroupNameProblem(const std::string& name) {
  if (name.size() > GroupNameWidth) return "a NAME of at most " + std::to_string(GroupNameWidth) + " characters";
  if (!PlainWord(name)) return "a NAME without line breaks, quotes, parentheses or the marks ! | ; < > { }";
  return {};
}

// When both files exist, `equivalent` compares the files themselves, so two spellings or links of
// one file match. Otherwise the absolute, normalized paths are compared, so "x/../a.typ" matches
// "a.typ". Errors land in `ec` rather than throwing.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const std::filesystem::path pa = rt::toOsPath(rt::FileName(rt::clip(a))).fs();
  const std::filesystem::path pb = rt::toOsPath(rt::FileName(rt::clip(b))).fs();
  if (std::filesystem::exists(pa, ec) && std::filesystem::exists(pb, ec))
    return std::filesystem::equivalent(pa, pb, ec);
  return std::filesystem::absolute(pa, ec).lexically_normal() == std::filesystem::absolute(pb, ec).lexically_normal();
}

// ---- texts as literals ------------------------------------------------------

namespace {

// The limit counts the whole group, '<' and '>' included, as LiteralOf and TextOfLiteral both
// apply it.
constexpr std::size_t CodeGroupWidth = 39;  // the most of a group the import reads

// DEL (0x7F) is not counted here, so LiteralOf writes it as it stands.
bool isControl(unsigned char c) { return c < 0x20; }

}  // namespace

// Marks the bytes to code in three passes, then writes the uncoded bytes as they are and each run
// of coded bytes as groups. For example, "It's" becomes "It<39>s", "It''s" stays as it is, and
// "a\r\nb" becomes "a<13,10>b".
std::string LiteralOf(const std::string& text) {
  // Which bytes go as character codes: control characters, odd runs of
  // quotes, '<' and '{', and a run of '<' that a code follows.
  const std::size_t n = text.size();
  std::vector<bool> coded(n, false);
  for (std::size_t i = 0; i < n; ++i) coded[i] = isControl(static_cast<unsigned char>(text[i]));
  // Only runs of odd length are coded, and then the whole run, so "'''" becomes "<39,39,39>" while
  // "''" stays a pair the import reads as source form.
  for (const char mark : {'\'', '{'}) {
    for (std::size_t i = 0; i < n;) {
      if (text[i] != mark) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < n && text[j] == mark) ++j;
      if ((j - i) % 2 != 0) std::fill(coded.begin() + static_cast<long>(i), coded.begin() + static_cast<long>(j), true);
      i = j;
    }
  }
  // From the right, so that whether a code follows a run is known.
  for (std::size_t j = n; j > 0;) {
    if (text[j - 1] != '<') {
      --j;
      continue;
    }
    std::size_t i = j;
    while (i > 0 && text[i - 1] == '<') --i;
    if ((j - i) % 2 != 0 || (j < n && coded[j]))
      std::fill(coded.begin() + static_cast<long>(i), coded.begin() + static_cast<long>(j), true);
    j = i;
  }
  std::string out;
  // Adjacent coded bytes share one group until the next code would push it past CodeGroupWidth.
  // For example, with twelve "10" codes the group is 37 characters long, and a thirteenth would
  // make it 40, so that code starts a new group.
  for (std::size_t i = 0; i < n;) {
    if (!coded[i]) {
      out += text[i++];
      continue;
    }
    std::string group = "<";
    for (; i < n && coded[i]; ++i) {
      const std::string code = std::to_string(static_cast<unsigned char>(text[i]));
      // The `group.size() > 1` guard lets a group always take its first code, so each pass of the
      // outer loop moves `i` forward.
      if (group.size() > 1 && group.size() + 1 + code.size() + 1 > CodeGroupWidth) break;
      if (group.size() > 1) group += ',';
      group += code;
    }
    out += group + '>';
  }
  return out;
}

// Walks the body left to right. Doubled quotes and '<<' are copied as pairs; a doubled '{' goes
// through the plain path two bytes at a time with the same result. A '<' opens a code group only
// if a '>' closes it within CodeGroupWidth and every number in it is valid. Otherwise the '<' is
// copied as a character.
std::string TextOfLiteral(const std::string& body) {
  std::string out;
  const std::size_t n = body.size();
  for (std::size_t i = 0; i < n;) {
    const char c = body[i];
    if ((c == '\'' || c == '<') && i + 1 < n && body[i + 1] == c) {
      out.append(2, c);
      i += 2;
      continue;
    }
    if (c == '<') {
      // '<' numbers separated by ',' '>': each number a code.
      const std::size_t close = body.find('>', i + 1);
      std::string chars;
      // `close - i + 1` is the group's full length including both brackets, matching the limit
      // LiteralOf writes to.
      bool ok = close != std::string::npos && close - i + 1 <= CodeGroupWidth;
      for (std::size_t k = i + 1; ok && k <= close;) {
        std::size_t e = body.find_first_of(",>", k);
        const std::string_view number = std::string_view(body).substr(k, e - k);
        // Empty numbers are skipped, so "<,13>" gives a carriage return. A group with no numbers
        // at all, such as "<>", fails the `chars.empty()` test and stays as text.
        if (!number.empty()) {
          const long code = CharacterCode(number);
          if (code < 0)
            ok = false;
          else
            chars += static_cast<char>(static_cast<unsigned char>(code % 256));
        }
        k = e + 1;
      }
      if (ok && !chars.empty()) {
        out += chars;
        i = close + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

// Splits a statement into units that must not be cut, then greedily fills each line up to `width`
// and breaks at the last allowed unit. Each break closes the literal with "' & |", and the next
// line reopens it at the statement's indent. A statement that fits comes back as one line.
std::vector<std::string> FoldStatement(const std::string& statement, std::size_t width) {
  if (statement.size() <= width) return {statement};
  // The statement in units that stay whole: a character outside literals, a
  // quote, and inside a literal a character, a pair ('' << {{) or a code
  // group. A break may come before a unit inside a literal that is not its
  // first (a piece is never empty) nor its closing quote.
  struct Unit {
    std::size_t at, size;
    bool breakBefore;
  };
  std::vector<Unit> units;
  bool inLiteral = false, first = false;
  for (std::size_t i = 0; i < statement.size();) {
    const char c = statement[i];
    std::size_t size = 1;
    bool breakBefore = false;
    if (!inLiteral) {
      if (c == '\'') inLiteral = first = true;
    } else if (c == '\'' && (i + 1 >= statement.size() || statement[i + 1] != '\'')) {
      inLiteral = false;
    } else {
      if ((c == '\'' || c == '<' || c == '{') && i + 1 < statement.size() && statement[i + 1] == c) {
        size = 2;
      } else if (c == '<') {
        // A '<' counts as a whole code group only when its '>' lies within CodeGroupWidth;
        // otherwise it is a one-byte unit.
        const std::size_t close = statement.find('>', i);
        if (close != std::string::npos && close - i < CodeGroupWidth) size = close - i + 1;
      }
      // The first unit of a literal never takes a break before it, so a piece is never just an
      // opening quote.
      breakBefore = !first;
      first = false;
    }
    units.push_back({i, size, breakBefore});
    i += size;
  }
  // The indent is the statement's leading spaces, capped at 22. An all-space statement gives npos,
  // which the cap also turns into 22.
  const std::string indent(std::min<std::size_t>(statement.find_first_not_of(' '), 22), ' ');
  const std::string join = "' & |", reopen = indent + "'";
  std::vector<std::string> out;
  std::string prefix;
  for (std::size_t s = 0; s < units.size();) {
    // The most units from s that fit on this line, ended at a break.
    std::size_t length = prefix.size(), end = s, best = 0;
    for (std::size_t e = s; e < units.size(); ++e) {
      length += units[e].size;
      if (length > width) break;
      end = e + 1;
      if (end < units.size() && units[end].breakBefore && length + join.size() <= width) best = end;
    }
    // With no usable break, the rest is emitted as one line even if it exceeds `width`. writeLines
    // then cuts that line to the field.
    if (end == units.size() || best == 0) {
      // The rest fits, or cannot be broken: one line.
      out.push_back(prefix + statement.substr(units[s].at));
      break;
    }
    out.push_back(prefix + statement.substr(units[s].at, units[best].at - units[s].at) + join);
    prefix = reopen;
    s = best;
  }
  return out;
}

// Reads the whole file in binary. Any NUL byte gives -1, and each line loses a trailing CR and is
// cut to LineWidth. The lines are then fed to a GroupReader of target 2, whose store callback only
// counts. So a pair counts once, and a pair or text with a blank source is not counted, as in
// PRO_GrpTo.
long GroupFileTexts(const std::filesystem::path& path, int kind) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find('\0') != std::string::npos) return -1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(rt::clip(line.substr(0, std::min(line.size(), LineWidth))));
  }
  if (in.bad()) return -1;
  long texts = 0;
  GroupReader reader(
      2, kind, [&](const std::string&, const std::string&, const std::string&) { ++texts; }, nullptr);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string statement = lines[i];
    if (rt::isBlank(statement)) continue;
    // Continuation lines are taken from the array by advancing `i`, so they are not read again as
    // statements of their own.
    AssembleStatement(statement, GroupStatementWidth, [&](std::string& next) {
      if (i + 1 >= lines.size()) return false;
      next = lines[++i];
      return true;
    });
    reader.Take(statement);
  }
  return texts;
}

// Lays out the group: the name padded to 19 so "GROUP" follows at column 21, an Items count, then
// two PSTRING items per pair, and END. The count is the number of pairs. For example, one pair
// ("Open", "") gives PSTRING('Open') and then an empty PSTRING, padded to 60 and followed by the
// "No replacement" comment.
std::vector<std::string> GroupFileLines(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> out;
  if (pairs.empty()) return out;
  std::string header = rt::clip(name);
  if (header.size() < 19) header.resize(19, ' ');
  out.push_back(header + " GROUP");
  out.push_back("Items" + std::string(17, ' ') + "USHORT(" + std::to_string(pairs.size()) + ")");
  const std::string indent(22, ' ');
  auto item = [&](const std::string& text) {
    // Each item is folded to LineWidth, so a long text spreads over continuation lines that its
    // reader joins again.
    for (std::string& line : FoldStatement(indent + "PSTRING('" + LiteralOf(text) + "')", LineWidth))
      out.push_back(std::move(line));
  };
  for (const auto& [source, translation] : pairs) {
    item(rt::clip(source));
    const std::string t = rt::clip(translation);
    if (t.empty()) {
      std::string line = indent + "PSTRING('')";
      line.resize(60, ' ');
      out.push_back(line + " ! *** No replacement");
    } else {
      item(t);
    }
  }
  out.push_back(std::string(20, ' ') + "END");
  return out;
}

// ---- reading a group file ---------------------------------------------------

void GroupReader::Take(const std::string& statement) {
  // PSTRING is scanned with the reader's kind. EQUATE is tried only when no PSTRING was found, and
  // always as single texts (kind 1).
  if (rt::isBlank(statement)) return;
  if (scan(statement, "PSTRING", kind_)) return;
  if (scan(statement, "EQUATE", 1)) return;
  // Neither keyword: the line goes over as it stands.
  if (target_ == 3) lines.push_back(rt::clip(statement));
}

// Finds each occurrence of the keyword that is outside quotes, in an uppercase copy, and collects
// the quoted characters up to the next ')' outside quotes. Quote characters are kept too, so
// 'It''s' gives the body "It''s", which TextOfLiteral keeps in source form. `firstQuote` and
// `lastQuote` record the positions just after the opening and closing quotes. A keyword with no
// quoted text ends the scan but still counts as found.
bool GroupReader::scan(const std::string& statement, const char* keyword, int kind) {
  const std::string up = rt::upper(statement);
  const std::string key = keyword;
  const std::size_t end = static_cast<std::size_t>(rt::clip(statement).size());
  std::size_t firstQuote = 0, lastQuote = 0, pos = 0;
  bool found = false;
  for (;;) {
    // The keyword counts only outside quotes: a text may well hold the word.
    std::size_t k = up.find(key, pos);
    // A keyword preceded by an odd number of quotes lies inside a literal and is skipped.
    while (k != std::string::npos && std::count(up.begin(), up.begin() + static_cast<long>(k), '\'') % 2 != 0)
      k = up.find(key, k + 1);
    if (k == std::string::npos) break;
    found = true;
    std::string literal;
    bool inQuote = false;
    std::size_t i = k + key.size();
    for (; i < end; ++i) {
      const char c = up[i];
      if (c == '\'') {
        inQuote = !inQuote;
        if (firstQuote == 0) firstQuote = i + 1;
        if (!inQuote) lastQuote = i + 1;
        literal += statement[i];
      } else if (c == ')' && !inQuote) {
        break;
      } else if (inQuote) {
        literal += statement[i];
      }
    }
    if (rt::isBlank(literal)) break;
    // The whole literal is read (its codes may take far more room than the
    // text they stand for); the text is cut where it is stored.
    literal = literal.size() >= 2 ? literal.substr(1, literal.size() - 2) : std::string();
    storeLiteral(statement, cut(TextOfLiteral(literal), TextWidth), kind, firstQuote, lastQuote);
    pos = i;
  }
  return found;
}

void GroupReader::storeLiteral(const std::string& statement, const std::string& literal, int kind,
                               std::size_t firstQuote, std::size_t lastQuote) {
  // Targets 1 and 2 run a two-state pair reader, where `pairState_` 1 means a source text comes
  // next. In kind 1 each text is stored alone with an empty translation. In kind 2 the source
  // waits for the next literal, so PSTRING('&Open') and PSTRING('&Ouvrir') store one entry of type
  // String.
  if (target_ != 3) {
    // A blank source text ('') is nothing to translate: it makes no entry
    // (a pair keeps its place, so the pairs after it stay in step).
    if (pairState_ == 1) {
      source_ = literal;
      // The type follows the source text (its translation may well differ).
      type_ = typeOf(literal);
      if (kind == 1) {
        if (!rt::isBlank(source_)) store_(source_, "", type_);
      } else {
        pairState_ = 0;
      }
    } else {
      if (!rt::isBlank(source_)) store_(source_, literal, type_);
      pairState_ = 1;
    }
    return;
  }
  // Target 3 rebuilds the statement around the literal: `head` runs up to and including the
  // opening quote, and `tail` starts at the closing quote. In kind 2 the original line goes first,
  // so the group keeps the source text followed by its translation.
  const std::string clipped = rt::clip(statement);
  if (kind == 2) lines.push_back(clipped);
  const std::string replacement = rt::clip(translate_ ? translate_(literal) : std::string());
  const std::string head = statement.substr(0, firstQuote);
  const std::string tail = lastQuote ? clipped.substr(std::min(lastQuote - 1, clipped.size())) : std::string();
  if (!replacement.empty())
    lines.push_back(head + LiteralOf(replacement) + tail);
  else if (kind == 2)
    lines.push_back(head + tail + " ! *** Replacement not found");
  else
    lines.push_back(clipped + " ! *** Replacement not found");
}

namespace {

// ---- the converters' common frame -------------------------------------------

class Walk : public cl::ProcessClass {
 public:
  std::function<bool()> take;  // false stops the walk
  // Returning Fatal is how a failed take stops the process loop.
  int TakeRecord() override { return take() ? cl::Level::Benign : cl::Level::Fatal; }
};

// Runs a conversion as a process. Setup opens the files and calls startWalk, and Open asks
// AfterOpen's questions before the timer starts. TakeSource is called per source record, and
// CloseFiles calls Finish once the walk has started, then closes everything.
class Converter : public ProcedureWindow<cl::ReportManager> {
 public:
  Converter(const char* name, rt::File& source)
      : ProcedureWindow(zlsmpModule(), name), view_(source), source_(source) {}

 protected:
  // Opens `files` through their relation managers; false (all closed) on a failure.
  bool open(std::initializer_list<cl::RelationManager*> files) {
    // On the first failure every file opened so far, by this call or earlier ones, is closed in
    // reverse order.
    for (cl::RelationManager* f : files) {
      if (f->Open() != cl::Level::Benign) {
        closeAll();
        return false;
      }
      opened_.push_back(f);
    }
    return true;
  }
  void closeAll() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->Close();
    opened_.clear();
  }
  // Only files in `opened_` are closed, so closing one a second time does nothing.
  void close(cl::RelationManager* f) {
    auto it = std::find(opened_.begin(), opened_.end(), f);
    if (it == opened_.end()) return;
    f->Close();
    opened_.erase(it);
  }
  // Creates the progress window and makes it the process window. It routes each record to
  // TakeSource and stops the walk once `failed_` is set. Setting `started_` is what makes
  // CloseFiles run Finish.
  void startWalk(cl::RelationManager* relate) {
    window_ = cl::openProgressWindow();
    Win = window_.get();
    walk_.take = [this] {
      TakeSource();
      return !failed_;
    };
    walk_.Init(view_, relate, *window_);
    source_.send("QUICKSCAN=on");
    AddItem(walk_);
    AddItem(cl::Progress::Cancel, cl::RequestCancelled);
    started_ = true;
  }
  void Open() override {
    ProcedureWindow::Open();
    AfterOpen();
    // The timer is taken only when Process is set and Dead is not.
    if (Process && !Dead) TakeTimer();
  }
  void CloseFiles() override {
    // Finish runs only when Setup reached startWalk, so a failed open writes nothing.
    if (started_) Finish();
    started_ = false;
    closeAll();
  }
  virtual void AfterOpen() {}
  virtual void TakeSource() = 0;
  virtual void Finish() = 0;

  // Appends statements to the text file G_SOU (opened through its
  // manager), each on as many lines as it needs.
  void writeLines(const std::vector<std::string>& statements) {
    for (const std::string& statement : statements) {
      for (const std::string& line : FoldStatement(statement, LineWidth)) {
        SOURCEFILE.clear();
        // The cut keeps the line within the field when FoldStatement left an unbreakable line
        // longer than LineWidth.
        SOU.STR = cut(line, LineWidth);
        if (add(ACCESS_SOURCEFILE) < 0) return;
      }
    }
  }

  // Inserts the record in `file`'s buffer quietly: 1 added, 0 a duplicate
  // (dropped, never an error). Any other failure (a full disk, ...) is no
  // duplicate: it is reported once, stops the run and gives -1, so that
  // nobody takes the rest of the entries for converted.
  int add(cl::FileManager* file) {
    // After the first failure every later add gives -1 without touching the file, so the failure
    // is reported once.
    if (failed_) return -1;
    if (file->TryInsert() == cl::Level::Benign) return 1;
    if (rt::errorCode() == rt::DupKeyErr) return 0;
    fail(cl::Msg::AddFailed, file);
    return -1;
  }
  // Ends the STREAM of a target: its entries are committed here, and a
  // commit that fails is reported as a failed insert.
  bool flushed(rt::File& data, cl::FileManager* file) {
    if (failed_) return false;
    if (data.flush()) return true;
    fail(cl::Msg::AddFailed, file);
    return false;
  }
  void fail(int message, cl::FileManager* file) {
    failed_ = true;
    // Setting Response to cancelled ends the process after the report.
    Response = cl::RequestCancelled;
    Errors->ThrowFile(message, file->GetName());
  }

  // `view_` iterates the source file. `opened_` lists files in the order they were opened.
  // `failed_` stops the walk, the adds and the flushes.
  rt::View view_;
  rt::File& source_;
  Walk walk_;
  std::unique_ptr<rt::Window> window_;
  std::vector<cl::RelationManager*> opened_;
  bool started_ = false;
  bool failed_ = false;
};

struct TypRow {
  std::string lookup, luHotKey, replacement, repHotKey, type;
};

// Clears the record first, so no field of an earlier record carries over.
void fillLangRecord(const TypRow& r) {
  LANGFILE.clear();
  LTF.LOOKUP = r.lookup;
  LTF.LUHOTKEY = r.luHotKey;
  LTF.REPLACEMENT = r.replacement;
  LTF.REPHOTKEY = r.repHotKey;
  LTF.ENTRYTYPE = r.type;
}

// ---- PRO:TypTo ----------------------------------------------------------------

class TypTo : public Converter {
 public:
  TypTo(std::uint8_t mode, std::string text) : Converter("PRO:TypTo", LANGFILE), mode_(mode), text_(std::move(text)) {}

 protected:
  // `sourceName_` is taken before merge() points G_LANGFILE at the target. Mode 1 opens only the
  // source here, since the merge target is opened in Finish.
  int Setup() override {
    sourceName_ = rt::clip(G_LANGFILE.view());
    if (mode_ == 2 && !open({RELATE_LANGFILE, RELATE_STRINGS})) return cl::Level::Notify;
    if (mode_ == 3 && !open({RELATE_LANGFILE, RELATE_SOURCEFILE})) return cl::Level::Notify;
    if (mode_ != 2 && mode_ != 3 && !open({RELATE_LANGFILE})) return cl::Level::Notify;
    if (mode_ == 2) STRINGS.stream();
    if (mode_ == 3) SOURCEFILE.stream();
    startWalk(RELATE_LANGFILE);
    return cl::Level::Benign;
  }

  void AfterOpen() override {
    // Merging a file into itself adds nothing, and removing "duplicates"
    // would then empty it: the question is only asked for another file.
    if (mode_ == 1 && !SameFile(sourceName_, text_) &&
        rt::message(Translate("Would you like to remove duplicates from the source file"),
                    Translate("Remove Duplicates"), rt::icon::Asterisk, rt::button::Yes + rt::button::No,
                    rt::button::Yes) == rt::button::Yes)
      removeDuplicates_ = true;
  }

  // Mode 1 keeps the records in file order for the merge. The other modes key them in `sorted_`,
  // where emplace keeps the first of equal keys. A row with a lookup hot key adds a second entry
  // whose texts carry the hot key put back by restoreHotKey.
  void TakeSource() override {
    TypRow r{LTF.LOOKUP.clip(), LTF.LUHOTKEY.str(), LTF.REPLACEMENT.clip(), LTF.REPHOTKEY.str(), LTF.ENTRYTYPE.str()};
    if (mode_ == 1) {
      list_.push_back(r);
      return;
    }
    sorted_.emplace(r.lookup, r);
    if (rt::isBlank(r.luHotKey)) return;
    // The marker goes into the 255-character fields as the engine puts it.
    TypRow marked = r;
    marked.lookup = rt::fixed(r.lookup, TextWidth);
    marked.replacement = rt::fixed(r.replacement, TextWidth);
    restoreHotKey(marked.lookup, r.luHotKey[0]);
    if (!rt::isBlank(r.repHotKey)) restoreHotKey(marked.replacement, r.repHotKey[0]);
    marked.lookup = rt::clip(marked.lookup);
    marked.replacement = rt::clip(marked.replacement);
    sorted_.emplace(marked.lookup, marked);
  }

  void Finish() override {
    if (mode_ == 1) return merge();
    if (mode_ == 2) {
      // Entries are written from the greatest key down.
      for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
        STRINGS.clear();
        STR.SOURCE = it->second.lookup;
        STR.REPLACEMENT = it->second.replacement;
        if (add(ACCESS_STRINGS) < 0) return;
      }
      flushed(STRINGS, ACCESS_STRINGS);
    } else if (mode_ == 3) {
      std::vector<std::pair<std::string, std::string>> pairs;
      pairs.reserve(sorted_.size());
      for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it)
        pairs.emplace_back(std::move(it->second.lookup), std::move(it->second.replacement));
      sorted_.clear();
      writeLines(GroupFileLines(text_, pairs));
      flushed(SOURCEFILE, ACCESS_SOURCEFILE);
    }
  }

 private:
  // Commits and closes the source, then reopens LANGFILE under the target's name and inserts the
  // source entries. When duplicate removal was chosen, the source is reopened and each entry the
  // target refused is deleted from it. For example, if the source holds A, B and C and the target
  // already has B, the target gains A and C and the source loses B.
  void merge() {
    LANGFILE.flush();
    close(RELATE_LANGFILE);
    G_LANGFILE = text_;
    if (!open({RELATE_LANGFILE})) return;
    // One transaction for all the inserts, as for every other target: a
    // commit per entry would sync the disk per entry.
    LANGFILE.stream();
    // What the target already had (the entries its quiet insert refused).
    std::vector<const TypRow*> had;
    // Counts down from the last entry, so `had` collects refused entries from last to first.
    for (std::size_t i = list_.size(); i-- > 0;) {
      fillLangRecord(list_[i]);
      const int added = add(ACCESS_LANGFILE);
      if (added < 0) return;
      // Pointers into `list_` stay valid because the list is not changed after the walk.
      if (added == 0) had.push_back(&list_[i]);
    }
    if (!flushed(LANGFILE, ACCESS_LANGFILE) || !removeDuplicates_) return;
    close(RELATE_LANGFILE);
    G_LANGFILE = sourceName_;
    if (!open({RELATE_LANGFILE})) return;
    LANGFILE.stream();
    // Iterating `had` in reverse restores file order for the deletions.
    for (auto it = had.rbegin(); it != had.rend(); ++it) {
      fillLangRecord(**it);
      // An entry no longer in the source is skipped rather than treated as a failure.
      if (ACCESS_LANGFILE->TryFetch(LTF.LOOKUPKEY) == cl::Level::Benign &&
          RELATE_LANGFILE->Delete(false) != cl::Level::Benign) {
        failed_ = true;  // reported by the file manager
        Response = cl::RequestCancelled;
        return;
      }
    }
    flushed(LANGFILE, ACCESS_LANGFILE);
  }

  std::uint8_t mode_;
  std::string text_, sourceName_;
  bool removeDuplicates_ = false;
  std::vector<TypRow> list_;
  struct Less {
    bool operator()(const std::string& a, const std::string& b) const { return rt::compareFixed(a, b) < 0; }
  };
  std::map<std::string, TypRow, Less> sorted_;
};

// ---- PRO:StrTo ----------------------------------------------------------------

class StrTo : public Converter {
 public:
  StrTo(std::uint8_t mode, std::string text) : Converter("PRO:StrTo", STRINGS), mode_(mode), text_(std::move(text)) {}

 protected:
  // Mode 2 opens only the source, since its merge target is opened in Finish.
  int Setup() override {
    if (mode_ == 1 && !open({RELATE_STRINGS, RELATE_LANGFILE})) return cl::Level::Notify;
    if (mode_ == 3 && !open({RELATE_STRINGS, RELATE_SOURCEFILE})) return cl::Level::Notify;
    if (mode_ != 1 && mode_ != 3 && !open({RELATE_STRINGS})) return cl::Level::Notify;
    if (mode_ == 1) LANGFILE.stream();
    if (mode_ == 3) SOURCEFILE.stream();
    startWalk(RELATE_STRINGS);
    return cl::Level::Benign;
  }

  // Both texts are clipped, and the first record of equal keys wins.
  void TakeSource() override { sorted_.emplace(STR.SOURCE.clip(), STR.REPLACEMENT.clip()); }

  void Finish() override {
    // All source records are already in `sorted_`, so the source can be closed and STRINGS
    // reopened under the target's name.
    if (mode_ == 2) {
      close(RELATE_STRINGS);
      G_STRINGS = text_;
      if (!open({RELATE_STRINGS})) return;
      STRINGS.stream();  // one transaction, not one per entry
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // Entries go out in ascending key order.
    for (const auto& [source, translation] : sorted_) {
      if (mode_ == 1) {
        LANGFILE.clear();
        LTF.LOOKUP = source;
        LTF.REPLACEMENT = translation;
        LTF.ENTRYTYPE = typeOf(source);
        if (add(ACCESS_LANGFILE) < 0) return;
      } else if (mode_ == 2) {
        STRINGS.clear();
        STR.SOURCE = source;
        STR.REPLACEMENT = translation;
        if (add(ACCESS_STRINGS) < 0) return;
      } else {
        pairs.emplace_back(source, translation);
      }
    }
    if (mode_ == 1) flushed(LANGFILE, ACCESS_LANGFILE);
    if (mode_ == 2) flushed(STRINGS, ACCESS_STRINGS);
    if (mode_ == 3) {
      writeLines(GroupFileLines(text_, pairs));
      flushed(SOURCEFILE, ACCESS_SOURCEFILE);
    }
  }

 private:
  std::uint8_t mode_;
  std::string text_;
  struct Less {
    bool operator()(const std::string& a, const std::string& b) const { return rt::compareFixed(a, b) < 0; }
  };
  std::map<std::string, std::string, Less> sorted_;
};

// ---- PRO:GrpTo ----------------------------------------------------------------

class GrpTo : public Converter {
 public:
  // The language is clipped and lowercased for the dictionary key. The reader stores through
  // store() and translates through lookUp().
  GrpTo(std::uint8_t target, std::uint8_t kind, std::string language, std::string path)
      : Converter("PRO:GrpTo", SOURCEFILE),
        target_(target),
        language_(rt::lower(rt::clip(language))),
        path_(rt::clip(path)),
        reader_(
            target, kind,
            [this](const std::string& s, const std::string& t, const std::string& ty) { store(s, t, ty); },
            [this](const std::string& text) { return lookUp(text); }) {}

 protected:
  int Setup() override {
    // Target 3 needs a path for its output.
    if (target_ == 3 && path_.empty()) {
      rt::message(Translate("Target file path omitted"), Translate("File Error"), rt::icon::Exclamation);
      return cl::Level::Notify;
    }
    // The group file is only read here: never created, opened read-only.
    savedMode_ = ACCESS_SOURCEFILE->OpenMode;
    savedCreate_ = ACCESS_SOURCEFILE->Create;
    ACCESS_SOURCEFILE->OpenMode = rt::ReadOnly | rt::DenyNone;
    ACCESS_SOURCEFILE->Create = false;
    changed_ = true;
    // Target 1 writes TYP and target 2 writes STR. Target 3 opens the dictionary, since its lines
    // are written only in Finish.
    cl::RelationManager* targetFile = target_ == 1 ? RELATE_LANGFILE : target_ == 2 ? RELATE_STRINGS : RELATE_DICTFILE;
    if (!open({RELATE_SOURCEFILE, targetFile})) {
      // The saved mode and create flag are put back when an open fails, as on every other way out.
      restore();
      return cl::Level::Notify;
    }
    if (target_ == 1) LANGFILE.stream();
    if (target_ == 2) STRINGS.stream();
    startWalk(RELATE_SOURCEFILE);
    return cl::Level::Benign;
  }

  void TakeSource() override {
    std::string statement = SOU.STR.clip();
    if (rt::isBlank(statement)) return;
    // Continuation lines are pulled from the same view and counted as processed records, so the
    // walk does not take them again.
    AssembleStatement(statement, GroupStatementWidth, [this](std::string& line) {
      if (!view_.next()) return false;
      ++walk_.RecordsProcessed;
      line = SOU.STR.clip();
      return true;
    });
    reader_.Take(statement);
  }

  void Finish() override {
    if (target_ == 1) flushed(LANGFILE, ACCESS_LANGFILE);
    if (target_ == 2) flushed(STRINGS, ACCESS_STRINGS);
    // Only target 3 goes on, and only after a successful walk.
    if (target_ != 3 || failed_) return;
    close(RELATE_SOURCEFILE);
    restore();
    G_SOU = path_;
    // The group file reopens under the target path with the saved mode and create flag back in
    // place.
    if (ACCESS_SOURCEFILE->Open() != cl::Level::Benign) {
      failed_ = true;  // reported by the file manager
      Response = cl::RequestCancelled;
      return;
    }
    SOURCEFILE.stream();
    writeLines(reader_.lines);
    flushed(SOURCEFILE, ACCESS_SOURCEFILE);
    ACCESS_SOURCEFILE->Close();
    reader_.lines.clear();
  }

  void CloseFiles() override {
    Converter::CloseFiles();
    // restore() does nothing when Setup or Finish has already restored the flags.
    restore();
  }

 private:
  void restore() {
    if (!changed_) return;
    ACCESS_SOURCEFILE->OpenMode = savedMode_;
    ACCESS_SOURCEFILE->Create = savedCreate_;
    changed_ = false;
  }

  // The result of add is not checked here. A failure sets `failed_`, which stops the walk at the
  // next take.
  void store(const std::string& source, const std::string& translation, const std::string& type) {
    if (target_ == 1) {
      LANGFILE.clear();
      LTF.LOOKUP = source;
      LTF.REPLACEMENT = translation;
      LTF.ENTRYTYPE = type;
      add(ACCESS_LANGFILE);
    } else {
      STRINGS.clear();
      STR.SOURCE = source;
      STR.REPLACEMENT = translation;
      add(ACCESS_STRINGS);
    }
  }

  // Looks the text up by language and lookup key. A miss gives an empty string, which storeLiteral
  // marks as "Replacement not found".
  std::string lookUp(const std::string& text) {
    DICTFILE.clear();
    DCT.LANGUAGE = language_;
    DCT.LOOKUP = text;
    if (!DICTFILE.get(DCT.LOOKUPKEY)) return std::string();
    return DCT.REPLACEMENT.clip();
  }

  std::uint8_t target_;
  std::string language_, path_;
  GroupReader reader_;
  int savedMode_ = 0;
  bool savedCreate_ = false;
  bool changed_ = false;
};

}  // namespace

// Each converter lives only for this call, and Run drives the whole process.
void PRO_TypTo(std::uint8_t mode, const std::string& text) {
  TypTo procedure(mode, text);
  procedure.Run();
}

void PRO_StrTo(std::uint8_t mode, const std::string& text) {
  StrTo procedure(mode, text);
  procedure.Run();
}

void PRO_GrpTo(std::uint8_t target, std::uint8_t kind, const std::string& language, const std::string& targetPath) {
  GrpTo procedure(target, kind, language, targetPath);
  procedure.Run();
}

}  // namespace zl
