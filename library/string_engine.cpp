// ZLSTRCT: table, single-string lookups, list formats, masks, message merge.
#include "library/string_engine.h"

#include <algorithm>

#include "library/builtin_tables.h"
#include "library/zlutil.h"

namespace zl {

using util::clip;
using util::isBlank;

// Leaves tables_ and the control table as they are, so ADDTRANSLATION still accepts entries after
// this.
void ZLSTRCT::FREE() {
  table_.clear();
  misses_.clear();
}

void ZLSTRCT::createControlTable() {
  controls_.clear();
  LOADCONTROLSQ(bytes(kControlTable));
}

void ZLSTRCT::INIT() {
  table_.clear();
  misses_.clear();
  // Set before anything else so ADDTRANSLATION and the miss recording in TRANSLATESTRING work from
  // here on.
  tables_ = true;
  createControlTable();
  INITIALIZED = 1;
}

// Each bit is tested on its own, and FlagHotKey is not kept here: flags 0x12 gives EXPORTFLAG 1,
// LOADFLAG 0, OFFFLAG 1.
void ZLSTRCT::SETFLAGS(std::uint8_t flags) {
  EXPORTFLAG = (flags & FlagExport) ? 1 : 0;
  LOADFLAG = (flags & FlagLoad) ? 1 : 0;
  OFFFLAG = (flags & FlagOff) ? 1 : 0;
}

std::uint8_t ZLSTRCT::ADDTRANSLATION(std::string_view source, std::string_view replacement) {
  // A blank replacement is refused even when tables exist; success also sets INITIALIZED, which
  // TRANSLATEFORMAT needs.
  if (isBlank(replacement) || !tables_) return 1;
  table_.put(source, 0, TranslationEntry{clip(replacement)});
  INITIALIZED = 1;
  return 0;
}

// Order: blank text or OFFFLAG returns the text clipped; a table hit wins over the picture check;
// a miss is recorded only while exporting with tables present.
std::string ZLSTRCT::TRANSLATESTRING(std::string_view text) {
  if (isBlank(text) || OFFFLAG) return std::string(clip(text));
  if (const auto e = table_.find(text, 0); e && !e->replacement.empty()) return std::string(e->replacement);
  if (ISPICTURE(text)) return TRANSLATEPICTURE(text);
  if (EXPORTFLAG && tables_) misses_.add(text, 0);
  return std::string(clip(text));
}

namespace {

// One pass of TRANSLATEFORMAT over the delimiter d. Works on a buffer of any
// length: a format is never cut.
template <class Header, class Picture>
void formatPass(std::string& buf, char d, Header header, Picture picture) {
  std::size_t pos = 0;  // 0-based scan position
  // The clipped view is taken again each round because a replacement changes the buffer's length.
  while (pos < buf.size()) {
    std::string_view c = clip(buf);
    std::size_t p1 = c.find(d, pos);
    if (p1 == std::string_view::npos) return;
    pos = p1 + 1;
    std::size_t p2 = c.find(d, pos);
    if (p2 == std::string_view::npos) return;
    if (d == '~') {
      // For "~Name~" with the header translating to "Nom": p1 0, p2 5, the buffer becomes "~Nom~",
      // and the search from 1 finds the closing '~' at 4, so the scan goes on at 5 and that '~'
      // never opens another pair.
      std::string t = header(std::string_view(buf).substr(p1 + 1, p2 - p1 - 1));
      buf.replace(p1 + 1, p2 - p1 - 1, t);
    } else {
      // Pictures starting with 'S' or 's' are left untranslated.
      bool stringPicture = p1 + 1 < buf.size() && util::upperAnsi(buf[p1 + 1]) == 'S';
      if (!stringPicture) {
        // The picture passed on includes its opening '@' but not the closing one.
        std::string t = picture(std::string_view(buf).substr(p1, p2 - p1));
        buf.replace(p1, p2 - p1, t);
      }
    }
    std::size_t next = clip(buf).find(d, pos);
    if (next == std::string_view::npos) return;
    pos = next + 1;
  }
}

}  // namespace

std::string ZLSTRCT::TRANSLATEFORMAT(std::string_view format) {
  if (!INITIALIZED || OFFFLAG || isBlank(format)) return std::string(clip(format));
  std::string buf(format);
  // Pictures go first; each pass gets a lambda for the other delimiter that it never calls.
  formatPass(
      buf, '@', [](std::string_view) { return std::string(); },
      [this](std::string_view t) { return TRANSLATEFMTPICTURE(t); });
  formatPass(
      buf, '~', [this](std::string_view t) { return TRANSLATEHEADER(t); },
      [](std::string_view t) { return std::string(t); });
  return std::string(clip(buf));
}

std::string ZLSTRCT::MERGE(std::string_view text, std::string_view p1, std::string_view p2, std::string_view p3,
                           std::string_view p4) {
  // The placeholders are found in the translated template only: text that an
  // argument brings in is never scanned again, so an argument holding "%3"
  // stays as it is and the template's own %3 gets argument 3.
  const std::string tmpl = std::string(util::cut(TRANSLATESTRING(text), 255));
  const std::string_view args[4] = {clip(p1), clip(p2), clip(p3), clip(p4)};
  std::size_t at[4];
  // Only the first occurrence of each placeholder is filled; a second "%1" is copied as it stands,
  // and a missing one (npos) never matches a position.
  for (int i = 0; i < 4; ++i) at[i] = tmpl.find(std::string{'%', static_cast<char>('1' + i)});
  std::string out;
  for (std::size_t i = 0; i < tmpl.size();) {
    int which = -1;
    for (int k = 0; k < 4; ++k)
      if (at[k] == i) which = k;
    if (which >= 0) {
      out += args[which];
      i += 2;
    } else {
      out += tmpl[i++];
    }
  }
  return std::string(clip(util::cut(out, 255)));
}

// Parts alternate description|pattern: "Text|*.txt|All|*.*" translates "Text" and "All" and copies
// "|*.txt" and "|*.*". A blank mask comes back unclipped.
std::string ZLSTRCT::TRANSLATEMASK(std::string_view mask) {
  if (isBlank(mask)) return std::string(mask);
  std::string_view m = clip(mask);
  std::string out;
  std::size_t pos = 0;
  bool first = true;
  for (;;) {
    std::size_t bar = m.find('|', pos);
    std::string_view desc = m.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos);
    if (!first) out += '|';
    first = false;
    out += TRANSLATESTRING(desc);
    if (bar == std::string_view::npos) break;  // a description without a pattern
    std::size_t end = m.find('|', bar + 1);
    if (end == std::string_view::npos) {  // the mask ends inside a pattern
      out += m.substr(bar);
      break;
    }
    out += m.substr(bar, end - bar);
    pos = end + 1;
  }
  return std::string(clip(out));
}

void ZLSTRCT::LOADCONTROLSQ(std::string_view table) {
  // Rows keep the order in which types first appear.
  for (const ControlProp& e : parseControlTable(table)) {
    auto row = std::find_if(controls_.begin(), controls_.end(), [&](const ControlRow& r) { return r.type == e.type; });
    if (row == controls_.end()) {
      controls_.push_back({e.type, {e.property}});
      continue;
    }
    // lower_bound keeps each row's properties sorted, and a repeated property is dropped.
    auto at = std::lower_bound(row->properties.begin(), row->properties.end(), int{e.property});
    if (at == row->properties.end() || *at != e.property) row->properties.insert(at, e.property);
  }
}

const std::vector<int>* ZLSTRCT::controlProperties(int controlType) const {
  for (const ControlRow& r : controls_)
    if (r.type == controlType) return &r.properties;
  return nullptr;
}

void ZLSTRCT::dropTables() {
  table_.clear();
  misses_.clear();
  controls_.clear();
  tables_ = false;
  textProps_.clear();
  textPropsLoaded_ = false;
}

void ZLSTRCT::KILL() {
  // Hooks are put back even when the engine was never initialised.
  UNSETHOOKS(0);
  if (INITIALIZED) {
    controls_.clear();
    // Runs before dropTables, while the misses still exist.
    EXPORTTOFILE();
    dropTables();
    INITIALIZED = 0;
  }
}

}  // namespace zl
