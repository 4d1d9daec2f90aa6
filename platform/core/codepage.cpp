// Code pages and case tables, built from ICU converters and character data.
#include "platform/core/codepage.h"

#include "platform/core/environment.h"
#include "platform/core/text.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace rt {

namespace {

// Marks a byte with no Unicode character in a page; the conversions turn such a byte into '?'.
constexpr char32_t kUndefined = 0xFFFD;

// One code page as the conversions need it. Single-byte pages are plain
// tables (no ICU call on the hot path); double-byte pages go through ICU.
struct CodePage {
  int number = 0;
  std::string icuName;  // a name ucnv_open accepts
  // False for pages whose characters may take two bytes; those pages convert text through ICU.
  bool singleByte = true;
  std::array<char32_t, 256> toUnicode{};
  // The inverse of toUnicode for single-byte pages. If two bytes map to one character, the lower
  // byte wins, because emplace keeps the first entry.
  std::unordered_map<char32_t, unsigned char> fromUnicode;
  // Set only for double-byte pages, for bytes 80h..FFh that fail alone but begin a valid pair.
  std::array<bool, 256> leadByte{};
};

std::mutex g_pagesMutex;
std::map<int, std::unique_ptr<CodePage>> g_pages;  // never shrinks: pointers stay valid

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Returns an owning handle that closes the converter, or null when ICU reports a failure for the
// name.
Converter openConverter(const std::string& name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name.c_str(), &err);
  if (U_FAILURE(err)) return nullptr;
  return Converter(c);
}

// Tries the windows-, ibm- and cp- spellings in that order and builds the page from the first one
// ICU opens. If that converter has characters above two bytes, or has no one-byte characters, the
// result is nullptr without trying the later names. Numbers outside 1..65535 are refused at once.
std::unique_ptr<CodePage> loadPage(int cp) {
  if (cp <= 0 || cp > 65535) return nullptr;
  const std::string names[] = {"windows-" + std::to_string(cp), "ibm-" + std::to_string(cp), "cp" + std::to_string(cp)};
  for (const std::string& name : names) {
    Converter conv = openConverter(name);
    if (!conv) continue;
    // ANSI and OEM pages have one or two bytes a character; UTF-8 and the
    // like are not code pages a byte string of the runtime can be in.
    if (ucnv_getMaxCharSize(conv.get()) > 2 || ucnv_getMinCharSize(conv.get()) != 1) return nullptr;
    auto page = std::make_unique<CodePage>();
    page->number = cp;
    page->icuName = name;
    page->singleByte = ucnv_getMaxCharSize(conv.get()) == 1;
    page->toUnicode.fill(kUndefined);
    if (page->singleByte) {
      for (int b = 0; b < 256; ++b) {
        char32_t u = kUndefined;
        if (b < 0x80) {
          // Every page we accept is ASCII below 80h. (ICU's DOS pages rotate
          // 1Ah, 1Ch and 7Fh; Windows does not.)
          u = static_cast<char32_t>(b);
        } else {
          UErrorCode err = U_ZERO_ERROR;
          UChar out[4];
          char in = static_cast<char>(b);
          ucnv_reset(conv.get());
          int32_t n = ucnv_toUChars(conv.get(), out, 4, &in, 1, &err);
          // A byte is accepted only when it yields one UTF-16 unit that is neither the replacement
          // character nor 1Ah; otherwise it stays undefined.
          if (U_SUCCESS(err) && n == 1 && out[0] != 0xFFFD && out[0] != 0x1A) u = out[0];
          if (u == kUndefined && b <= 0x9F) u = static_cast<char32_t>(b);  // C1 control, as Windows
        }
        page->toUnicode[b] = u;
      }
      // The reverse map is built after the whole table, so it sees each byte's final value,
      // including the C1 fill-ins.
      for (int b = 0; b < 256; ++b)
        if (page->toUnicode[b] != kUndefined)
          page->fromUnicode.emplace(page->toUnicode[b], static_cast<unsigned char>(b));
    } else {
      for (int b = 0; b < 0x80; ++b) page->toUnicode[b] = static_cast<char32_t>(b);
      // A lead byte is one that does not convert on its own but starts a
      // valid two-byte sequence.
      for (int b = 0x80; b < 256; ++b) {
        UErrorCode err = U_ZERO_ERROR;
        UChar out[4];
        char in = static_cast<char>(b);
        ucnv_reset(conv.get());
        int32_t n = ucnv_toUChars(conv.get(), out, 4, &in, 1, &err);
        if (U_SUCCESS(err) && n == 1 && out[0] != 0xFFFD && out[0] != 0x1A) {
          // A byte that converts on its own is a single-byte character of the page, not a lead
          // byte.
          page->toUnicode[b] = out[0];
          continue;
        }
        // Trail bytes 40h..FEh are tried, and the first pair giving one valid character marks a
        // lead byte. A byte with no such pair stays undefined.
        for (int t = 0x40; t < 0xFF; ++t) {
          char seq[2] = {static_cast<char>(b), static_cast<char>(t)};
          err = U_ZERO_ERROR;
          ucnv_reset(conv.get());
          n = ucnv_toUChars(conv.get(), out, 4, seq, 2, &err);
          if (U_SUCCESS(err) && n == 1 && out[0] != 0xFFFD && out[0] != 0x1A) {
            page->leadByte[b] = true;
            break;
          }
        }
      }
    }
    return page;
  }
  return nullptr;
}

// The page, loaded once; nullptr when ICU cannot convert it.
const CodePage* page(int cp) {
  // One lock covers both the lookup and the load, so two threads asking for a new page build it
  // only once.
  std::lock_guard lock(g_pagesMutex);
  auto it = g_pages.find(cp);
  if (it != g_pages.end()) return it->second.get();
  auto loaded = loadPage(cp);
  const CodePage* result = loaded.get();
  g_pages.emplace(cp, std::move(loaded));  // a failed load is remembered as nullptr
  return result;
}

// ---- Active state ----

std::atomic<int> g_ansi{1252};
// Written together with g_ansi under g_tablesMutex; requirePage(0) dereferences it without taking
// the lock.
std::atomic<const CodePage*> g_ansiPage{nullptr};  // page(g_ansi), kept beside it for the conversions
// Zero means no explicit OEM page, so oemCodePage derives one from the ANSI page.
std::atomic<int> g_oemExplicit{0};
std::atomic<const CaseTables*> g_tables{nullptr};
std::mutex g_tablesMutex;                              // serialises writers
std::vector<std::unique_ptr<CaseTables>> g_published;  // every set ever published (distinct contents)
bool g_listening = false;

bool sameTables(const CaseTables& a, const CaseTables& b) {
  return a.upper == b.upper && a.lower == b.lower && a.isAlpha == b.isAlpha && a.isAlnum == b.isAlnum &&
         a.isUpper == b.isUpper && a.isLower == b.isLower && a.isLeadByte == b.isLeadByte;
}

// Caller holds g_tablesMutex. Identical contents reuse an earlier object, so
// switching back and forth does not grow memory.
void publishLocked(const CaseTables& t) {
  for (auto& p : g_published) {
    if (sameTables(*p, t)) {
      g_tables.store(p.get(), std::memory_order_release);
      return;
    }
  }
  g_published.push_back(std::make_unique<CaseTables>(t));
  g_tables.store(g_published.back().get(), std::memory_order_release);
}

// Rebuilds the tables from the current ANSI page, then applies CLACASE on top when the environment
// has it. The caller must hold g_tablesMutex.
void rebuildLocked() {
  CaseTables t = buildCaseTables(g_ansi.load());
  if (auto clacase = localeSetting("CLACASE")) t = applyClacase(t, *clacase);
  publishLocked(t);
}

// Double-checked start-up: the acquire load lets later calls skip the mutex, and the second check
// under the lock keeps two first callers from initialising twice.
void ensureInit() {
  if (g_tables.load(std::memory_order_acquire)) return;
  std::lock_guard lock(g_tablesMutex);
  if (g_tables.load(std::memory_order_relaxed)) return;
  const char* fromEnvText = std::getenv("ZL_CODEPAGE");
  const int fromEnv = fromEnvText ? codePageFromName(fromEnvText) : 0;
  // A ZL_CODEPAGE value that codePageFromName cannot parse (0), or that ICU cannot load, is
  // ignored and the page stays 1252.
  if (fromEnv && page(fromEnv)) g_ansi.store(fromEnv);
  g_ansiPage.store(page(g_ansi.load()));
  // The listener is registered once per process; the flag is read and written only under
  // g_tablesMutex.
  if (!g_listening) {
    g_listening = true;
    addLocaleListener([](const std::string& setting) {
      // Both an empty setting name and a change to CLACASE rebuild the tables; any other setting
      // leaves them alone.
      if (setting.empty() || setting == "CLACASE") {
        std::lock_guard relock(g_tablesMutex);
        rebuildLocked();
      }
    });
  }
  rebuildLocked();
}

// cp 0 means the active ANSI page. Any other number is loaded on demand, and an unsupported one
// throws std::invalid_argument.
const CodePage& requirePage(int cp) {
  if (cp == 0) {
    ensureInit();
    return *g_ansiPage.load(std::memory_order_acquire);
  }
  const CodePage* p = page(cp);
  if (!p) throw std::invalid_argument("code page " + std::to_string(cp) + " is not supported");
  return *p;
}

void appendUtf8(std::string& out, char32_t u) {
  char buf[4];
  int32_t i = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<uint8_t*>(buf), i, 4, static_cast<UChar32>(u), error);
  // A code point that U8_APPEND cannot encode, such as a surrogate, becomes a single '?'.
  if (error) {
    out += '?';
    return;
  }
  out.append(buf, static_cast<std::size_t>(i));
}

// Maps one byte at a time between two single-byte pages through Unicode. ASCII passes straight
// through. A high byte that is undefined in the source, or whose character the target lacks,
// becomes '?'; e.g. 1252 to 850 turns E9h (é) into 82h.
std::string convertTable(std::string_view in, const CodePage& from, const CodePage& to) {
  std::string out;
  out.reserve(in.size());
  for (unsigned char b : in) {
    if (b < 0x80) {
      out += static_cast<char>(b);
      continue;
    }
    auto it = to.fromUnicode.find(from.toUnicode[b]);
    out += it == to.fromUnicode.end() || from.toUnicode[b] == kUndefined ? '?' : static_cast<char>(it->second);
  }
  return out;
}

// Through ICU, for double-byte pages: bytes -> UTF-16.
std::u16string icuToUtf16(std::string_view bytes, const CodePage& p) {
  // A converter is opened on each call, because the page object holds only the ICU name. If the
  // open fails, every input byte becomes '?'.
  Converter conv = openConverter(p.icuName);
  if (!conv) return std::u16string(bytes.size(), u'?');
  UErrorCode err = U_ZERO_ERROR;
  std::u16string out(bytes.size() * 2 + 2, u'\0');
  int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                            bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) return std::u16string(bytes.size(), u'?');
  out.resize(static_cast<std::size_t>(n));
  for (char16_t& c : out)
    if (c == 0xFFFD) c = u'?';
  return out;
}

}  // namespace

// ---- Code pages ----

int ansiCodePage() {
  ensureInit();
  return g_ansi.load();
}

// The page is checked before the lock is taken, so an unsupported number throws without touching
// the active state.
void setAnsiCodePage(int cp) {
  ensureInit();
  if (!page(cp)) throw std::invalid_argument("code page " + std::to_string(cp) + " is not supported");
  std::lock_guard lock(g_tablesMutex);
  g_ansi.store(cp);
  g_ansiPage.store(page(cp), std::memory_order_release);
  rebuildLocked();
}

int defaultOemCodePage(int ansiCp) {
  switch (ansiCp) {
    case 1252: return 850;
    case 1250: return 852;
    case 1251: return 866;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    default: return ansiCp;  // 874, 1258 and the double-byte pages are their own OEM page
  }
}

int oemCodePage() {
  int explicitCp = g_oemExplicit.load();
  // e.g. with no explicit page set and ANSI 1251, this gives 866. The call to ansiCodePage also
  // runs the lazy start-up.
  return explicitCp ? explicitCp : defaultOemCodePage(ansiCodePage());
}

void setOemCodePage(int cp) {
  if (cp != 0 && !page(cp)) throw std::invalid_argument("code page " + std::to_string(cp) + " is not supported");
  g_oemExplicit.store(cp);
}

bool isSupportedCodePage(int cp) { return page(cp) != nullptr; }

// Drops blanks, lower-cases ASCII, strips the first prefix that matches, then accepts one to five
// digits. For example 'CP 1251' becomes 'cp1251' and gives 1251, while 'utf-8' matches no prefix
// and gives 0.
int codePageFromName(std::string_view name) {
  std::string lowered;
  for (char c : name)
    if (c != ' ') lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  // windows- comes before windows, and ibm- before ibm, so the hyphen is stripped along with the
  // longer prefix.
  for (std::string_view prefix : {"windows-", "windows", "cp", "ibm-", "ibm"}) {
    if (lowered.rfind(prefix, 0) == 0) {
      lowered.erase(0, prefix.size());
      break;
    }
  }
  if (lowered.empty() || lowered.size() > 5) return 0;
  int value = 0;
  for (char c : lowered) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value > 0 && value <= 65535 ? value : 0;
}

bool isSingleByteCodePage(int cp) {
  const CodePage* p = page(cp);
  return p && p->singleByte;
}

// ---- Conversions ----

char32_t byteToUnicode(unsigned char b, int cp) {
  const CodePage& p = requirePage(cp);
  // On a double-byte page only ASCII bytes have a code point of their own; every higher byte gives
  // FFFDh.
  return p.singleByte ? p.toUnicode[b] : (b < 0x80 ? b : kUndefined);
}

std::string toUtf8(std::string_view bytes, int cp) {
  const CodePage& p = requirePage(cp);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  if (p.singleByte) {
    for (unsigned char b : bytes) {
      char32_t u = p.toUnicode[b];
      if (u == kUndefined)
        out += '?';
      else
        appendUtf8(out, u);
    }
    return out;
  }
  // On a double-byte page, bytes go to UTF-16 through ICU and then to UTF-8, with '?' for anything
  // that cannot be encoded.
  std::u16string wide = icuToUtf16(bytes, p);
  UErrorCode err = U_ZERO_ERROR;
  int32_t needed = 0;
  // This call passes a null buffer only to measure the output. It leaves an overflow status in
  // err, which must be cleared before the real conversion.
  u_strToUTF8WithSub(nullptr, 0, &needed, reinterpret_cast<const UChar*>(wide.data()),
                     static_cast<int32_t>(wide.size()), '?', nullptr, &err);
  err = U_ZERO_ERROR;
  out.resize(static_cast<std::size_t>(needed));
  u_strToUTF8WithSub(out.data(), needed, &needed, reinterpret_cast<const UChar*>(wide.data()),
                     static_cast<int32_t>(wide.size()), '?', nullptr, &err);
  if (U_FAILURE(err)) return std::string(bytes.size(), '?');
  return out;
}

std::string fromUtf8(std::string_view utf8, int cp) {
  const CodePage& p = requirePage(cp);
  std::string out;
  out.reserve(utf8.size());
  if (p.singleByte) {
    int32_t i = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    while (i < length) {
      UChar32 c;
      U8_NEXT(s, i, length, c);
      // U8_NEXT returns a negative value for a malformed sequence and moves past it, so each bad
      // sequence costs one '?'.
      if (c < 0) {
        out += '?';
        continue;
      }
      auto it = p.fromUnicode.find(static_cast<char32_t>(c));
      out += it == p.fromUnicode.end() ? '?' : static_cast<char>(it->second);
    }
    return out;
  }
  // Double-byte page: UTF-8 -> UTF-16 -> page, '?' for what does not fit.
  UErrorCode err = U_ZERO_ERROR;
  int32_t needed = 0;
  // Uses the same measure-then-convert steps as toUtf8, with malformed UTF-8 replaced by '?' on
  // the way to UTF-16.
  u_strFromUTF8WithSub(nullptr, 0, &needed, utf8.data(), static_cast<int32_t>(utf8.size()), '?', nullptr, &err);
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  err = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(wide.data()), needed, &needed, utf8.data(),
                       static_cast<int32_t>(utf8.size()), '?', nullptr, &err);
  if (U_FAILURE(err)) return std::string(utf8.size(), '?');
  Converter conv = openConverter(p.icuName);
  if (!conv) return std::string(wide.size(), '?');
  err = U_ZERO_ERROR;
  // Characters the page cannot hold then come out as a single '?' byte.
  ucnv_setSubstChars(conv.get(), "?", 1, &err);
  err = U_ZERO_ERROR;
  // Four bytes per UTF-16 unit is more than enough, since an accepted page has at most two bytes
  // per character.
  out.resize(wide.size() * 4 + 4);
  int32_t n = ucnv_fromUChars(conv.get(), out.data(), static_cast<int32_t>(out.size()),
                              reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &err);
  if (U_FAILURE(err)) return std::string(wide.size(), '?');
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string ansiToOem(std::string_view ansi) {
  const CodePage& from = requirePage(ansiCodePage());
  const CodePage& to = requirePage(oemCodePage());
  // Two single-byte pages use the direct table. A page converted to itself is returned unchanged,
  // and every other pair goes through UTF-8.
  if (from.singleByte && to.singleByte) return convertTable(ansi, from, to);
  if (from.number == to.number) return std::string(ansi);
  return fromUtf8(toUtf8(ansi, from.number), to.number);
}

std::string oemToAnsi(std::string_view oem) {
  const CodePage& from = requirePage(oemCodePage());
  const CodePage& to = requirePage(ansiCodePage());
  if (from.singleByte && to.singleByte) return convertTable(oem, from, to);
  if (from.number == to.number) return std::string(oem);
  return fromUtf8(toUtf8(oem, from.number), to.number);
}

// ---- Case tables ----

CaseTables buildCaseTables(int cp) {
  // Every byte starts mapped to itself, and ASCII case and classes are filled in first. Only a
  // single-byte page then adds ICU's view of 80h..FFh.
  const CodePage& p = requirePage(cp);
  CaseTables t;
  for (int b = 0; b < 256; ++b) {
    t.upper[b] = static_cast<unsigned char>(b);
    t.lower[b] = static_cast<unsigned char>(b);
  }
  for (int b = 0; b < 0x80; ++b) {
    const bool up = b >= 'A' && b <= 'Z', low = b >= 'a' && b <= 'z', digit = b >= '0' && b <= '9';
    t.isUpper[b] = up;
    t.isLower[b] = low;
    t.isAlpha[b] = up || low;
    t.isAlnum[b] = up || low || digit;
    if (low) t.upper[b] = static_cast<unsigned char>(b - 'a' + 'A');
    if (up) t.lower[b] = static_cast<unsigned char>(b - 'A' + 'a');
  }
  if (!p.singleByte) {
    t.isLeadByte = p.leadByte;
    return t;
  }
  for (int b = 0x80; b < 256; ++b) {
    const char32_t u = p.toUnicode[b];
    if (u == kUndefined) continue;
    const auto c = static_cast<UChar32>(u);
    t.isAlpha[b] = u_isalpha(c);
    t.isUpper[b] = u_isupper(c);
    // The Lowercase property, as Windows' character functions see it: the
    // ordinal indicators (AAh, BAh under 1252) are lower-case letters too.
    t.isLower[b] = u_isULowercase(c);
    t.isAlnum[b] = t.isAlpha[b] || u_isdigit(c);
    // A case partner is used only if the page holds it; otherwise the byte keeps the identity
    // mapping set above.
    auto up = p.fromUnicode.find(static_cast<char32_t>(u_toupper(c)));
    if (up != p.fromUnicode.end()) t.upper[b] = up->second;
    auto low = p.fromUnicode.find(static_cast<char32_t>(u_tolower(c)));
    if (low != p.fromUnicode.end()) t.lower[b] = low->second;
  }
  return t;
}

CaseTables applyClacase(CaseTables t, std::string_view clacase) {
  // Only the trimmed value is compared with WINDOWS, ignoring case; the split below works on the
  // value as given.
  const std::string_view trimmed = clipped(clacase);
  std::string upperName;
  for (char c : trimmed) upperName += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (trimmed.empty() || upperName == "WINDOWS") return t;

  const auto comma = clacase.find(',');
  std::string_view ups = clacase.substr(0, comma);
  std::string_view lows = comma == std::string_view::npos ? std::string_view() : clacase.substr(comma + 1);
  // Every high byte loses its case mapping and its upper and lower flags, but isAlpha and isAlnum
  // keep the page's values.
  for (int b = 0x80; b < 256; ++b) {
    t.upper[b] = t.lower[b] = static_cast<unsigned char>(b);
    t.isUpper[b] = t.isLower[b] = false;
  }
  const std::size_t pairs = std::min(ups.size(), lows.size());
  // e.g. under 1252 the value 'ÀÉ,àé' pairs C0h with E0h and C9h with E9h, so UPPER turns E0h into
  // C0h.
  for (std::size_t i = 0; i < pairs; ++i) {
    const auto u = static_cast<unsigned char>(ups[i]);
    const auto l = static_cast<unsigned char>(lows[i]);
    if (u < 0x80 || l < 0x80) continue;  // ASCII keeps its own case
    t.upper[l] = u;
    t.lower[u] = l;
    t.isUpper[u] = true;
    t.isLower[l] = true;
    t.isAlpha[u] = t.isAlpha[l] = true;
    t.isAlnum[u] = t.isAlnum[l] = true;
  }
  return t;
}

// Only the first call, before any set is published, reaches ensureInit; later calls need a single
// acquire load.
const CaseTables& caseTables() {
  const CaseTables* t = g_tables.load(std::memory_order_acquire);
  if (!t) {
    ensureInit();
    t = g_tables.load(std::memory_order_acquire);
  }
  return *t;
}

// This goes through publishLocked, so a set identical to one already published reuses that object.
void setCaseTables(const CaseTables& tables) {
  ensureInit();
  std::lock_guard lock(g_tablesMutex);
  publishLocked(tables);
}

int compareNoCase(std::string_view a, std::string_view b) {
  const CaseTables& t = caseTables();
  // The loop runs to the longer length, with a blank standing in past the end of the shorter text.
  // So 'abc' equals 'ABC  ', while 'ab' against 'ab!' compares 20h with 21h and gives -1.
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = t.upper[i < a.size() ? static_cast<unsigned char>(a[i]) : ' '];
    const unsigned char cb = t.upper[i < b.size() ? static_cast<unsigned char>(b[i]) : ' '];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

bool equalNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) == 0; }

}  // namespace rt
