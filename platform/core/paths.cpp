// Paths and file names: see paths.h for the mapping of runtime names.
#include "platform/core/paths.h"

#include "platform/core/errors.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace rt {

namespace {

// ---------------------------------------------------------------- code page

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

// One converter per thread: ICU converters keep state and are not shared.
UConverter* ansiConverter() {
  thread_local std::unique_ptr<UConverter, ConverterCloser> cnv = [] {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open("windows-1252", &err);
    if (U_SUCCESS(err)) {
      UErrorCode subErr = U_ZERO_ERROR;
      ucnv_setSubstChars(c, "?", 1, &subErr);
    }
    return std::unique_ptr<UConverter, ConverterCloser>(U_SUCCESS(err) ? c : nullptr);
  }();
  return cnv.get();
}

bool isAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString fromAnsi(std::string_view ansi) {
  UConverter* cnv = ansiConverter();
  if (!cnv || isAscii(ansi)) return icu::UnicodeString::fromUTF8(icu::StringPiece(ansi.data(), ansi.size()));
  UErrorCode err = U_ZERO_ERROR;
  ucnv_resetToUnicode(cnv);
  icu::UnicodeString u(ansi.data(), static_cast<int32_t>(ansi.size()), cnv, err);
  return u;
}

// The key under which names are compared without regard to case.
std::u32string foldedUtf32(const icu::UnicodeString& u) {
  icu::UnicodeString f(u);
  f.foldCase();
  std::u32string out(static_cast<std::size_t>(f.countChar32()), U'\0');
  UErrorCode err = U_ZERO_ERROR;
  f.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), err);
  return out;
}

std::u32string foldedUtf8(std::string_view utf8) {
  return foldedUtf32(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size())));
}

// ------------------------------------------------------------------- names

// Names are C strings to the OS: anything from a NUL on is not part of the
// name (fixed-width fields may carry one), and trailing blanks are dropped.
std::string_view clipBlanks(std::string_view s) {
  if (const std::size_t nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrive(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' &&
         ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// The entry of `dir` whose name equals `component` without regard to case;
// the first in byte order when there are several. Empty when none.
std::string findNoCase(const fs::path& dir, const std::string& component) {
  const std::u32string want = foldedUtf8(component);
  std::string best;
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (foldedUtf8(candidate) != want) continue;
    if (best.empty() || candidate < best) best = std::move(candidate);
  }
  return best;
}

bool existsAsWritten(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

bool wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Glob over folded code points: '*' any run, '?' one character.
bool globMatch(const std::u32string& name, const std::u32string& mask) {
  std::size_t n = 0, m = 0, starMask = std::u32string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == U'*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::u32string::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == U'*') ++m;
  return m == mask.size();
}

// ------------------------------------------------------------------ dates

// Days from 1 Jan 1970 of a proleptic Gregorian date.
long daysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// The runtime's standard date counts days from 28 Dec 1800.
long standardDate(int year, unsigned month, unsigned day) {
  static const long base = daysFromCivil(1800, 12, 28);
  return daysFromCivil(year, month, day) - base;
}

void stampOf(const struct stat& st, long& date, long& time) {
  struct tm local {};
  const time_t secs = st.st_mtim.tv_sec;
  if (!localtime_r(&secs, &local)) {
    date = 0;
    time = 0;
    return;
  }
  date = standardDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday));
  time = ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 100L + st.st_mtim.tv_nsec / 10000000L + 1;
}

}  // namespace

// ---------------------------------------------------------------- code page

std::string ansiToOsName(std::string_view ansi) {
  if (isAscii(ansi)) return std::string(ansi);
  std::string out;
  fromAnsi(ansi).toUTF8String(out);
  return out;
}

std::string osNameToAnsi(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  UConverter* cnv = ansiConverter();
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
  if (!cnv) return std::string(utf8);
  ucnv_resetFromUnicode(cnv);
  UErrorCode err = U_ZERO_ERROR;
  const int32_t need = u.extract(nullptr, 0, cnv, err);
  std::string out(static_cast<std::size_t>(need), '\0');
  err = U_ZERO_ERROR;
  ucnv_resetFromUnicode(cnv);
  u.extract(out.data(), need, cnv, err);
  return out;
}

// ------------------------------------------------------------------ folders

fs::path configDir() {
  fs::path dir;
  if (const char* z = std::getenv("ZL_CONFIG_DIR"); z && *z) {
    dir = z;
  } else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
    dir = fs::path(x) / "zl";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    dir = fs::path(h) / ".config" / "zl";
  } else {
    dir = fs::path(".config") / "zl";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

std::string osPathIn(const fs::path& base, std::string_view name) {
  std::string s = ansiToOsName(clipBlanks(name));
  if (s.empty()) return {};
  std::replace(s.begin(), s.end(), '\\', '/');
  if (hasDrive(s)) s.erase(0, 2);
  const bool absolute = !s.empty() && s.front() == '/';
  const bool trailing = s.size() > 1 && s.back() == '/';

  std::vector<std::string> parts;
  for (std::size_t pos = 0; pos < s.size();) {
    std::size_t next = s.find('/', pos);
    if (next == std::string::npos) next = s.size();
    std::string part = s.substr(pos, next - pos);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    pos = next + 1;
  }

  // Where lookups start, and what the result starts with.
  fs::path probe = absolute ? fs::path("/") : (base.empty() ? fs::path(".") : base);
  std::string out = absolute ? "/" : (base.empty() ? std::string() : base.string());
  if (!out.empty() && out.back() != '/') out += '/';

  bool resolving = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (resolving && part != "..") {
      if (!existsAsWritten(probe / part)) {
        std::string found = findNoCase(probe, part);
        if (found.empty())
          resolving = false;
        else
          part = std::move(found);
      }
    }
    probe /= part;
    out += part;
    if (i + 1 < parts.size()) out += '/';
  }
  if (parts.empty()) {
    if (out.empty()) out = ".";
    return out;
  }
  if (trailing) out += '/';
  return out;
}

std::string osPath(std::string_view name) { return osPathIn(fs::path(), name); }

bool exists(std::string_view name) {
  const std::string p = osPath(name);
  if (p.empty()) return false;
  std::error_code ec;
  return fs::exists(p, ec);
}

std::string currentPath() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) return {};
  return osNameToAnsi(cwd.string());
}

bool setPath(std::string_view name) {
  const std::string p = osPath(name);
  if (p.empty() || ::chdir(p.c_str()) != 0) {
    setError(PathNotFoundErr, std::string(clipBlanks(name)));
    return false;
  }
  clearError();
  return true;
}

std::string shortPath(std::string_view name) {
  std::string s(clipBlanks(name));
  if (s.empty()) return currentPath();
  const std::size_t rootLen = hasDrive(s) ? 3 : 1;  // "C:\" or "\"
  if (s.size() > rootLen && isSeparator(s.back())) s.pop_back();
  return s;
}

std::string longPath(std::string_view name) { return shortPath(name); }

fs::path programDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

std::string programPath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : osNameToAnsi(exe.string());
}

// ---------------------------------------------------------------- listings

bool matchesMask(std::string_view name, std::string_view mask) {
  mask = clipBlanks(mask);
  if (mask.empty() || mask == "*" || mask == "*.*") return true;
  const std::u32string n = foldedUtf32(fromAnsi(name));
  // DOS rules: a trailing ".*" may match nothing ("abc*.*" lists "abcdef"),
  // and a trailing "." asks for names without an extension.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*") {
    if (globMatch(n, foldedUtf32(fromAnsi(mask)))) return true;
    return globMatch(n, foldedUtf32(fromAnsi(mask.substr(0, mask.size() - 2))));
  }
  if (mask.back() == '.' && mask != "." && mask != "..") {
    return name.find('.') == std::string_view::npos &&
           globMatch(n, foldedUtf32(fromAnsi(mask.substr(0, mask.size() - 1))));
  }
  return globMatch(n, foldedUtf32(fromAnsi(mask)));
}

std::vector<DirEntry> directory(std::string_view pathWithMask, unsigned attributes) {
  std::string spec(clipBlanks(pathWithMask));
  std::replace(spec.begin(), spec.end(), '\\', '/');
  if (hasDrive(spec)) spec.erase(0, 2);

  std::string folder, mask;
  const std::size_t slash = spec.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    mask = spec;
  } else {
    folder = slash == 0 ? "/" : spec.substr(0, slash);
    mask = spec.substr(slash + 1);
  }
  if (mask.empty()) mask = "*";
  std::error_code ec;
  if (!wildcard(mask)) {
    // A folder named without a mask lists its content.
    const std::string whole = osPath(spec);
    if (fs::is_directory(whole, ec)) {
      folder = spec;
      mask = "*";
    }
  }

  const std::string dir = osPath(folder);
  std::vector<DirEntry> rows;
  if (!fs::is_directory(dir, ec)) {
    setError(PathNotFoundErr, std::string(clipBlanks(pathWithMask)));
    return rows;
  }
  const unsigned wanted = attributes & (ff_::HIDDEN | ff_::SYSTEM | ff_::DIRECTORY);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string osName = it->path().filename().string();
    DirEntry e;
    e.name = osNameToAnsi(osName);
    if (!matchesMask(e.name, mask)) continue;

    struct stat st {};
    const std::string full = it->path().string();
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      e.attrib |= ff_::DIRECTORY;
    else if (!S_ISREG(st.st_mode))
      e.attrib |= ff_::SYSTEM;
    if (!osName.empty() && osName.front() == '.') e.attrib |= ff_::HIDDEN;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) e.attrib |= ff_::READONLY;
    if ((e.attrib & (ff_::HIDDEN | ff_::SYSTEM | ff_::DIRECTORY)) & ~wanted) continue;

    e.shortName = e.name;
    e.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    stampOf(st, e.date, e.time);
    rows.push_back(std::move(e));
  }

  std::vector<std::pair<std::u32string, std::size_t>> order;
  order.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order.emplace_back(foldedUtf32(fromAnsi(rows[i].name)), i);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return rows[a.second].name < rows[b.second].name;
  });
  std::vector<DirEntry> sorted;
  sorted.reserve(rows.size());
  for (const auto& o : order) sorted.push_back(std::move(rows[o.second]));
  clearError();
  return sorted;
}

}  // namespace rt
