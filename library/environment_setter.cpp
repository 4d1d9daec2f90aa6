// ZLENVCT and ZLENVPICCT: the runtime environment set from a translation
// engine and a locale and picture engine.
#include "library/environment_setter.h"

#include <unicode/ucol.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "library/character_helpers.h"
#include "platform/core/codepage.h"
#include "platform/core/environment.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/text.h"

namespace zl {

namespace {

using rt::clipped;

bool sameText(std::string_view a, std::string_view b) { return clipped(a) == clipped(b); }

// One character of a single-byte page as UTF-16; bytes the page leaves
// undefined in 80h..9Fh stand for the C1 control of the same value, as the
// conversions to UTF-8 treat them.
UChar charOf(unsigned char b) {
  // byteToUnicode's result goes into a single UTF-16 unit, so anything above FFFFh becomes FFFDh,
  // and an undefined byte outside 80h..9Fh stays FFFDh too.
  char32_t u = rt::byteToUnicode(b);
  if (u == 0xFFFD && b >= 0x80 && b <= 0x9F) u = b;
  return u > 0xFFFF ? static_cast<UChar>(0xFFFD) : static_cast<UChar>(u);
}

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

}  // namespace

std::string collatingSequence(rt::LCID lcid) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string name = lcid ? rt::localeNameOfLcid(lcid) : std::string();
  // A zero LCID or an empty locale name opens the root collator; if opening the named locale
  // fails, the root collator is used instead, so coll is still usable below.
  std::unique_ptr<UCollator, CollatorCloser> coll(ucol_open(name.empty() ? "" : name.c_str(), &status));
  if (U_FAILURE(status) || !coll) {
    status = U_ZERO_ERROR;
    coll.reset(ucol_open("", &status));
  }
  // This is a strict "less" test, so two characters that collate as equal never move past each
  // other.
  auto below = [&](unsigned char a, unsigned char b) {
    const UChar ua = charOf(a), ub = charOf(b);
    return ucol_strcoll(coll.get(), &ua, 1, &ub, 1) == UCOL_LESS;
  };
  // Each character goes before the first one already placed that it sorts
  // strictly below, else at the end: characters that sort alike stay in
  // code order.
  std::vector<unsigned char> placed;
  // This is an insertion sort of bytes 33..255 by the collator. For example, if placed holds 'B'
  // and 'a' sorts below it, 'a' is inserted before 'B'.
  for (int c = 33; c <= 255; ++c) {
    const auto ch = static_cast<unsigned char>(c);
    auto at = placed.begin();
    while (at != placed.end() && !below(ch, *at)) ++at;
    placed.insert(at, ch);
  }
  // The space always comes first, so the sequence holds 224 characters: the space and then the 223
  // sorted bytes.
  std::string seq(1, ' ');
  seq.append(placed.begin(), placed.end());
  return seq;
}

bool loadEnvironmentFile(const rt::FileName& name) { return loadEnvironmentFile(rt::toOsPath(name)); }

bool loadEnvironmentFile(const rt::OsPath& name) {
  // Only a plain file, never waiting on a FIFO (plainfile.h).
  std::string text, why;
  // If the file can't be read, the call returns false and no setting is touched.
  if (!rt::readPlainFile(name.str(), text, why)) return false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Dropping a trailing CR lets files with CRLF line ends give the same keys and values.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only the key is trimmed on both sides. The value keeps every byte after the first '=', and
    // only a quoted CLACOLSEQ is unquoted.
    std::string key(clipped(line.substr(0, eq)));
    key.erase(0, key.find_first_not_of(' '));
    std::string value = line.substr(eq + 1);
    if (rt::equalNoCase(key, "CLACOLSEQ") && value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      // A quoted sequence; a double quote inside it is written twice.
      std::string inner = value.substr(1, value.size() - 2), out;
      for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        // A doubled quote collapses to one, so the inner text a""b becomes a"b.
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
      }
      value = out;
    }
    // Every key=value line is passed on, including keys this code does not know.
    rt::locale(key, value);
  }
  return true;
}

// ---- ZLENVCT ----

std::string ZLENVCT::translate(std::string_view text) { return SC ? SC->TRANSLATESTRING(text) : std::string(text); }

void ZLENVCT::readButtons() {
  std::string list = translate("CLABUTTON");
  // The translation engine gives the name back when it has no entry, so in that case the default
  // list is translated instead. The list is then cut to kButtonsWidth and clipped.
  if (sameText(list, "CLABUTTON")) list = translate(kDefaultButtons);
  BUTTONS = std::string(clipped(std::string_view(list).substr(0, kButtonsWidth)));
}

// SC is set here. Before this call translate passes text through unchanged and every setTranslated
// does nothing.
void ZLENVCT::INIT(ZLSTRCT& engine, std::uint32_t flags) {
  FLAGS = flags;
  SC = &engine;
  readButtons();
}

void ZLENVCT::SETENV() {
  using namespace envflag;
  if (FLAGS & CharSet) SETCHARSET();
  if (FLAGS & ColSeq) SETCOLSEQ();
  if (FLAGS & Digraph) SETDIGRAPH();
  if (FLAGS & AmPm) SETAMPM();
  if (FLAGS & Month) SETMONTH();
  if (FLAGS & Mon) SETMON();
  if (FLAGS & Case) SETCASE();
  if (FLAGS & Buttons) SETBUTTONS();
  if (FLAGS & Errors) SETERRORS(100);
}

// A setting is changed only when the engine's text differs from the setting's own name, that is,
// only when there is a real translation.
void ZLENVCT::setTranslated(std::string_view name) {
  if (!SC) return;
  const std::string value = SC->TRANSLATESTRING(name);
  if (!sameText(value, name)) LOCALE(name, value);
}

void ZLENVCT::SETCHARSET() {
  if (FLAGS & envflag::WindowsCharSet)
    LOCALE("CLACHARSET", "WINDOWS");
  else if (FLAGS & envflag::OemCharSet)
    LOCALE("CLACHARSET", "OEM");
  else
    setTranslated("CLACHARSET");
}

void ZLENVCT::SETCOLSEQ() {
  if (FLAGS & envflag::WindowsColSeq)
    LOCALE("CLACOLSEQ", "WINDOWS");
  else if (FLAGS & envflag::WindowsCharSet)
    LOCALE("CLACOLSEQ", GETCOLSEQ());
  else
    setTranslated("CLACOLSEQ");
}

rt::LCID ZLENVCT::collationLcid() { return rt::GetSystemDefaultLCID(); }

std::string ZLENVCT::GETCOLSEQ() { return std::string(clipped(collatingSequence(collationLcid()))); }

void ZLENVCT::SETDIGRAPH() { setTranslated("CLADIGRAPH"); }

void ZLENVCT::SETAMPM() { setTranslated("CLAAMPM"); }

void ZLENVCT::SETMONTH() {
  if (!SC) return;
  // The text is cut to 168 bytes before the name comparison, and clipped only when it is set.
  const std::string value = SC->TRANSLATESTRING("CLAMONTH").substr(0, 168);
  if (!sameText(value, "CLAMONTH")) LOCALE("CLAMONTH", clipped(value));
}

void ZLENVCT::SETMON() {
  if (!SC) return;
  const std::string value = SC->TRANSLATESTRING("CLAMON").substr(0, 85);
  if (!sameText(value, "CLAMON")) LOCALE("CLAMON", clipped(value));
}

void ZLENVCT::SETCASE() {
  if (FLAGS & envflag::WindowsCase)
    LOCALE("CLACASE", "WINDOWS");
  else if (FLAGS & envflag::BuiltCase)
    LOCALE("CLACASE", GETCASE());
  else
    setTranslated("CLACASE");
}

std::string ZLENVCT::GETCASE() {
  const rt::CaseTables& t = codePageCaseTables();
  std::string upper, lower;
  // Only bytes that are both alphabetic and lower case are taken, each paired with its upper-case
  // form at the same position, and collection stops after 65 of them.
  for (int c = 32; c <= 255 && lower.size() < 65; ++c) {
    if (!t.isAlpha[c] || !t.isLower[c]) continue;
    lower += static_cast<char>(c);
    upper += static_cast<char>(t.upper[c]);
  }
  return std::string(clipped(upper)) + "," + std::string(clipped(lower));
}

void ZLENVCT::SETBUTTON(short button, std::string_view text) {
  // Commas separate the button items, so text containing one would shift every later item; such
  // text is ignored.
  if (text.find(',') != std::string_view::npos) return;
  int item = 0;
  // button must be a single bit from 1 to 128, and item is that bit's 1-based number. For example,
  // button 4 gives item 3.
  for (int n = 1; n <= 8; ++n)
    if (button == (1 << (n - 1))) item = n;
  if (item == 0) return;
  // Item n lies between the (n-1)-th and the n-th comma; the last one runs
  // to the end.
  std::vector<std::size_t> commas;
  for (std::size_t i = 0; i < BUTTONS.size(); ++i)
    if (BUTTONS[i] == ',') commas.push_back(i);
  const bool needsStart = item > 1, needsEnd = item < 8;
  const bool complete = (!needsStart || commas.size() >= static_cast<std::size_t>(item - 1)) &&
                        (!needsEnd || commas.size() >= static_cast<std::size_t>(item));
  // For item 3 the text replaces BUTTONS from commas[1]+1 up to commas[2]. If there are too few
  // commas, BUTTONS stays as it is but is still passed to LOCALE.
  if (complete) {
    const std::size_t from = needsStart ? commas[item - 2] + 1 : 0;
    const std::size_t to = needsEnd ? commas[item - 1] : BUTTONS.size();
    std::string changed = BUTTONS.substr(0, from) + std::string(clipped(text)) + BUTTONS.substr(to);
    BUTTONS = std::string(clipped(std::string_view(changed).substr(0, kButtonsWidth)));
  }
  LOCALE("CLABUTTON", BUTTONS);
}

void ZLENVCT::SETBUTTONS() {
  readButtons();
  LOCALE("CLABUTTON", BUTTONS);
}

void ZLENVCT::SETBUTTONS(std::string_view list) { LOCALE("CLABUTTON", list); }

void ZLENVCT::SETERRORS(short count) {
  for (int n = 1; n <= count; ++n) setTranslated("CLAMSG" + std::to_string(n));
}

// A missing value treats the setting's name as an environment file to load.
void ZLENVCT::LOCALE(std::string_view setting, std::optional<std::string_view> value) {
  if (value)
    rt::locale(setting, *value);
  else
    loadEnvironmentFile(rt::FileName(setting));
}

// ---- ZLENVPICCT ----

void ZLENVPICCT::INIT(ZLSTRCT& engine, std::uint32_t flags, ZLPICCT& pictures) {
  PC = &pictures;
  ZLENVCT::INIT(engine, flags);
}

void ZLENVPICCT::SETAMPM() {
  // Without a picture engine, the plain translated setting is used.
  if (!PC) return ZLENVCT::SETAMPM();
  LOCALE("CLAAMPM", std::string(PC->IG.S1159.view()) + "," + std::string(PC->IG.S2359.view()));
}

namespace {

// The twelve names joined with ','; nothing when every name is blank.
std::optional<std::string> nameList(std::string_view (NLSGT::*entry)(int) const, const NLSGT& g) {
  std::string list;
  bool any = false;
  for (int n = 1; n <= 12; ++n) {
    const std::string_view name = clipped((g.*entry)(n));
    any = any || !name.empty();
    if (n > 1) list += ',';
    list += name;
  }
  // Returning nothing when every name is blank makes the callers fall back to the translated
  // setting.
  if (!any) return std::nullopt;
  return list;
}

}  // namespace

void ZLENVPICCT::SETMONTH() {
  if (PC)
    if (auto list = nameList(&NLSGT::MONTHARRAY, PC->IG)) return LOCALE("CLAMONTH", *list);
  ZLENVCT::SETMONTH();
}

void ZLENVPICCT::SETMON() {
  if (PC)
    if (auto list = nameList(&NLSGT::MONARRAY, PC->IG)) return LOCALE("CLAMON", *list);
  ZLENVCT::SETMON();
}

rt::LCID ZLENVPICCT::collationLcid() {
  if (!PC) return ZLENVCT::collationLcid();
  // A non-zero value parsed from ILANGUAGE comes first, then CURRENTLCID, then the system default.
  if (rt::LCID lcid = HexToLong(std::string(clipped(PC->IG.ILANGUAGE.view())))) return lcid;
  if (PC->CURRENTLCID) return PC->CURRENTLCID;
  return ZLENVCT::collationLcid();
}

}  // namespace zl
