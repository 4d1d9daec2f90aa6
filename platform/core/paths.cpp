// Paths and file names: see paths.h for the mapping of runtime names.
#include "platform/core/paths.h"

#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

#include <unicode/unistr.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace rt {

namespace {

// ---------------------------------------------------------------- code page

bool isAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The key under which names are compared without regard to case.
std::u32string foldedUtf8(std::string_view utf8) {
  icu::UnicodeString f = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  f.foldCase();
  std::u32string out(static_cast<std::size_t>(f.countChar32()), U'\0');
  UErrorCode err = U_ZERO_ERROR;
  f.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), err);
  return out;
}

// ------------------------------------------------------------------- names

// Names are C strings to the OS: anything from a NUL on is not part of the
// name (fixed-width fields may carry one), and trailing blanks are dropped.
std::string_view clipBlanks(std::string_view s) {
  if (const std::size_t nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
  return clipped(s);
}

bool hasDrive(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// The entry of `dir` whose name equals `component` without regard to case;
// the first in byte order when there are several. Empty when none.
std::string findNoCase(const fs::path& dir, const std::string& component) {
  const std::u32string want = foldedUtf8(component);
  std::string best;
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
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

void stampOf(const struct stat& st, long& date, long& time) {
  struct tm local {};
  const time_t secs = st.st_mtim.tv_sec;
  if (!localtime_r(&secs, &local)) {
    date = 0;
    time = 0;
    return;
  }
  date = fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  time = fromHms(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                 static_cast<int>(st.st_mtim.tv_nsec / 10000000L));
}

}  // namespace

// ---------------------------------------------------------------- code page

std::string ansiToOsName(std::string_view ansi) { return isAscii(ansi) ? std::string(ansi) : toUtf8(ansi); }

std::string osNameToAnsi(std::string_view utf8) { return isAscii(utf8) ? std::string(utf8) : fromUtf8(utf8); }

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

namespace {

// A name already in UTF-8 (its separators and drive letter not yet mapped)
// to an OS path; see osPath.
std::string resolveUtf8(const fs::path& base, std::string s) {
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

  if (parts.empty()) return out.empty() ? std::string(".") : out;

  // Most names exist as written: no folder needs to be read then.
  std::string written = out;
  for (std::size_t i = 0; i < parts.size(); ++i) written += (i ? "/" : "") + parts[i];
  if (existsAsWritten(written)) {
    if (trailing) written += '/';
    return written;
  }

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
  if (trailing) out += '/';
  return out;
}

// Mask matching on folded code points, with the DOS rules: "*" and "*.*"
// match everything, a trailing ".*" may match nothing ("abc*.*" lists
// "abcdef"), and a trailing "." asks for names without an extension.
bool maskMatchUtf8(std::string_view nameUtf8, std::string_view maskUtf8) {
  const std::string_view m = maskUtf8;
  if (m.empty() || m == "*" || m == "*.*") return true;
  const std::u32string n = foldedUtf8(nameUtf8);
  if (m.size() >= 2 && m.substr(m.size() - 2) == ".*")
    return globMatch(n, foldedUtf8(m)) || globMatch(n, foldedUtf8(m.substr(0, m.size() - 2)));
  if (m.back() == '.' && m != "." && m != "..")
    return nameUtf8.find('.') == std::string_view::npos && globMatch(n, foldedUtf8(m.substr(0, m.size() - 1)));
  return globMatch(n, foldedUtf8(m));
}

// The OS path of a runtime name held as a plain string, relative names taken
// in `base` (the current folder when empty). Only this file holds names that
// way; everything outside says which kind of name it holds (FileName, OsPath).
std::string osPathIn(const fs::path& base, std::string_view name) {
  return resolveUtf8(base, ansiToOsName(clipBlanks(name)));
}

}  // namespace

bool FileName::empty() const { return clipBlanks(ansi_).empty(); }

OsPath toOsPath(const FileName& name) { return OsPath(osPathIn(fs::path(), name.ansi())); }

OsPath toOsPathIn(const OsPath& base, const FileName& name) { return OsPath(osPathIn(base.fs(), name.ansi())); }

bool fileNameOf(const OsPath& path, FileName& out) {
  std::string ansi = osNameToAnsi(path.str());
  if (ansiToOsName(ansi) != path.str()) return false;
  out = FileName(std::move(ansi));
  return true;
}

bool exists(const FileName& name) { return exists(toOsPath(name)); }

bool exists(const OsPath& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::exists(path.fs(), ec);
}

std::string currentPath() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) return {};
  return osNameToAnsi(cwd.string());
}

bool setPath(const FileName& name) {
  const OsPath p = toOsPath(name);
  if (p.empty() || ::chdir(p.c_str()) != 0) {
    setError(PathNotFoundErr, std::string(clipBlanks(name.ansi())));
    return false;
  }
  clearError();
  return true;
}

bool setPath(const OsPath& path) {
  if (path.empty() || ::chdir(path.c_str()) != 0) {
    setError(PathNotFoundErr, path.str());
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
  return maskMatchUtf8(ansiToOsName(name), ansiToOsName(clipBlanks(mask)));
}

std::vector<DirEntry> directory(std::string_view pathWithMask, unsigned attributes) {
  // Separators are split in UTF-8, where a '\\' is always a separator (in a
  // double-byte code page the byte can be the second half of a character).
  std::string pathPattern = ansiToOsName(clipBlanks(pathWithMask));
  std::replace(pathPattern.begin(), pathPattern.end(), '\\', '/');
  if (hasDrive(pathPattern)) pathPattern.erase(0, 2);

  std::string folder, mask;
  const std::size_t slash = pathPattern.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    mask = pathPattern;
  } else {
    folder = slash == 0 ? "/" : pathPattern.substr(0, slash);
    mask = pathPattern.substr(slash + 1);
  }
  if (mask.empty()) mask = "*";
  std::error_code ec;
  if (!wildcard(mask)) {
    // A folder named without a mask lists its content.
    const std::string whole = resolveUtf8(fs::path(), pathPattern);
    if (fs::is_directory(whole, ec)) {
      folder = pathPattern;
      mask = "*";
    }
  }

  const std::string dir = resolveUtf8(fs::path(), folder);
  std::vector<DirEntry> rows;
  if (!fs::is_directory(dir, ec)) {
    setError(PathNotFoundErr, std::string(clipBlanks(pathWithMask)));
    return rows;
  }
  struct SortKey {
    std::u32string folded;
    std::string name;
    std::size_t index;
  };
  std::vector<SortKey> order;
  const unsigned wanted = attributes & (ff_::HIDDEN | ff_::SYSTEM | ff_::DIRECTORY);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string osName = it->path().filename().string();
    if (!maskMatchUtf8(osName, mask)) continue;
    DirEntry e;
    e.name = osNameToAnsi(osName);
    // A name the code page cannot hold has no runtime name: with '?' in
    // its place it would lead to another file, or none.
    if (ansiToOsName(e.name) != osName) continue;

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
    order.push_back({foldedUtf8(osName), osName, rows.size() - 1});
  }

  std::sort(order.begin(), order.end(), [](const SortKey& a, const SortKey& b) {
    if (a.folded != b.folded) return a.folded < b.folded;
    return a.name < b.name;
  });
  std::vector<DirEntry> sorted;
  sorted.reserve(rows.size());
  for (const SortKey& o : order) sorted.push_back(std::move(rows[o.index]));
  clearError();
  return sorted;
}

}  // namespace rt
