// INI profiles: parsing that keeps every line, and the locked atomic rewrite
// behind PUTINI. See ini.h for the rules.
#include "platform/core/ini.h"

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace rt {

namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names compare as NOCASE keys do: through the active case tables.
bool sameName(std::string_view a, std::string_view b) { return equalNoCase(trim(a), trim(b)); }

bool hasBreak(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

}  // namespace

// ------------------------------------------------------------------ IniFile

IniFile::Line IniFile::classify(std::string text, std::string eol) {
  Line line;
  line.text = std::move(text);
  line.eol = std::move(eol);
  std::string_view t = trim(line.text);
  if (t.empty() || t.front() == ';' || t.front() == '#') return line;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close != std::string_view::npos) {
      line.kind = Kind::Section;
      line.name = std::string(trim(t.substr(1, close - 1)));
    }
    return line;
  }
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = Kind::Key;
  line.name = std::string(trim(t.substr(0, eq)));
  line.value = std::string(trim(t.substr(eq + 1)));
  return line;
}

IniFile IniFile::parse(std::string_view text) {
  IniFile ini;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string eol;
    std::size_t end;
    if (nl == std::string_view::npos) {
      end = text.size();
      nl = text.size();
    } else {
      end = nl;
      eol = "\n";
      ++nl;
    }
    if (end > pos && text[end - 1] == '\r') {
      --end;
      eol = "\r" + eol;
    }
    ini.lines_.push_back(classify(std::string(text.substr(pos, end - pos)), std::move(eol)));
    pos = nl;
  }
  return ini;
}

IniFile IniFile::load(const fs::path& path, std::string* why) {
  if (why) why->clear();
  std::string text, no;
  if (!readPlainFile(path.string(), text, no)) {
    if (why && errno != ENOENT) *why = no;
    return IniFile();
  }
  if (holdsBinaryData(text)) {
    if (why) *why = kBinaryDataCause;
    return IniFile();
  }
  return parse(text);
}

std::size_t IniFile::findSection(std::string_view section) const {
  if (trim(section).empty()) return npos;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) return i;
  return npos;
}

std::size_t IniFile::sectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const std::size_t header = findSection(section);
  if (header == npos) return std::nullopt;
  const std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) return lines_[i].value;
  return std::nullopt;
}

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view deflt) const {
  if (auto v = value(section, key)) return *v;
  return std::string(deflt);
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  for (const Line& l : lines_) {
    if (l.kind != Kind::Section) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || sameName(n, l.name);
    if (!seen) names.push_back(l.name);
  }
  return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  const std::size_t header = findSection(section);
  if (header == npos) return names;
  const std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind != Kind::Key) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || sameName(n, lines_[i].name);
    if (!seen) names.push_back(lines_[i].name);
  }
  return names;
}

bool IniFile::writable(std::string_view section, std::string_view key, std::string_view value) {
  if (hasBreak(section) || hasBreak(key) || hasBreak(value)) return false;
  const std::string_view s = trim(section), k = trim(key);
  if (s.empty() || k.empty()) return false;
  if (s.find(']') != std::string_view::npos) return false;
  if (k.find('=') != std::string_view::npos) return false;
  if (k.front() == '[' || k.front() == ';' || k.front() == '#') return false;
  return true;
}

std::string IniFile::newline() const {
  for (const Line& l : lines_)
    if (!l.eol.empty()) return l.eol;
  return "\r\n";
}

bool IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
  if (!writable(section, key, value)) return false;
  const std::string nl = newline();
  const std::string_view v = trim(value);
  Line line = classify(std::string(trim(key)) + "=" + std::string(v), nl);

  std::size_t header = findSection(section);
  if (header == npos) {
    if (!lines_.empty()) {
      if (lines_.back().eol.empty()) lines_.back().eol = nl;
      if (!trim(lines_.back().text).empty()) lines_.push_back(classify("", nl));
    }
    lines_.push_back(classify("[" + std::string(trim(section)) + "]", nl));
    lines_.push_back(std::move(line));
    return true;
  }
  const std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) {
      line.eol = lines_[i].eol;
      lines_[i] = std::move(line);
      return true;
    }
  }
  std::size_t after = header;  // the last non-blank line of the section
  for (std::size_t i = header + 1; i < end; ++i)
    if (!trim(lines_[i].text).empty()) after = i;
  if (lines_[after].eol.empty()) lines_[after].eol = nl;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(line));
  return true;
}

bool IniFile::erase(std::string_view section, std::string_view key) {
  const std::size_t header = findSection(section);
  if (header == npos) return false;
  std::size_t end = sectionEnd(header);
  bool removed = false;
  for (std::size_t i = header + 1; i < end;) {
    if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      --end;
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
}

bool IniFile::eraseSection(std::string_view section) {
  const std::size_t header = findSection(section);
  if (header == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
               lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
  return true;
}

std::string IniFile::text() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.text;
    out += l.eol;
  }
  return out;
}

// ----------------------------------------------------------------- profiles

fs::path profilePath(std::string_view file) {
  std::string_view name = clipped(file);
  if (name.empty()) name = "WIN.INI";
  const bool bare = name.find_first_of("\\/") == std::string_view::npos && !(name.size() >= 2 && name[1] == ':');
  if (bare) return toOsPathIn(OsPath(configDir()), FileName(name)).fs();
  return toOsPath(FileName(name)).fs();
}

namespace {

int errorOf(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return PathNotFoundErr;
    case EACCES:
    case EPERM:
    case EROFS: return AccessDeniedErr;
    default: return FileSystemErr;
  }
}

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

// Reads the profile under its lock, lets `edit` change it and, when `edit`
// reports a change, replaces the file atomically.
bool editIni(std::string_view file, const std::function<bool(IniFile&)>& edit) {
  // Through any link to the file it names, so that the lock is the one
  // every writer of that file takes; the link itself stays.
  const fs::path given = profilePath(file);
  const std::string shown(file);
  // The name given is asked first, link by link: another user's link in a
  // folder others may write leads wherever they chose (a file of ours to
  // have a section appended, a name to have created), and is never
  // followed; nor is anything but a plain file read or written.
  int plainErr = 0;
  if (std::string why = notAPlainFile(given.string(), PlainUse::Write, &plainErr); !why.empty()) {
    setError(plainErr == EISDIR || plainErr == EINVAL ? AccessDeniedErr : errorOf(plainErr), shown, why);
    return false;
  }
  const fs::path path = resolveLinks(given.string());
  if (path.empty()) {
    setError(errorOf(ELOOP), shown, std::strerror(ELOOP));
    return false;
  }
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";

  // Writers lock the folder itself, which every writer of the file opens
  // alike and which leaves nothing behind (a lock file beside each profile
  // would stay in the user's folders after every write).
  FdCloser lock(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (lock.get() < 0) {
    setError(errorOf(errno), shown);
    return false;
  }
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      setError(errorOf(errno), shown);
      return false;
    }
  }

  // A write in place of the profile (a file with several names) that a
  // crash stopped in the middle is completed before it is read: the
  // half-written text would else be edited and written back whole.
  if (const Replaced r = repairInterrupted(path.string()); !r) {
    setError(errorOf(r.error), shown);
    return false;
  }
  // A profile that is there but cannot be read is not rewritten from
  // nothing: what it holds would be lost.
  std::string unread;
  IniFile ini = IniFile::load(path, &unread);
  if (!unread.empty()) {
    setError(unread == kBinaryDataCause ? BadFileErr : AccessDeniedErr, shown, unread);
    return false;
  }
  if (!edit(ini)) return false;

  if (Replaced r = replaceFile(path.string(), ini.text()); !r) {
    setError(errorOf(r.error), shown, std::strerror(r.error));
    return false;
  }
  clearError();
  return true;
}

IniFile readIni(std::string_view file) { return IniFile::load(profilePath(file)); }

std::string getIni(std::string_view section, std::string_view key, std::string_view deflt, std::string_view file) {
  return readIni(file).get(section, key, deflt);
}

bool putIni(std::string_view section, std::string_view key, std::string_view value, std::string_view file) {
  if (!IniFile::writable(section, key, value)) return false;
  return editIni(file, [&](IniFile& ini) { return ini.set(section, key, value); });
}

std::vector<std::string> iniSections(std::string_view file) { return readIni(file).sections(); }

std::vector<std::string> iniKeys(std::string_view section, std::string_view file) {
  return readIni(file).keys(section);
}

bool deleteIniKey(std::string_view section, std::string_view key, std::string_view file) {
  return editIni(file, [&](IniFile& ini) { return ini.erase(section, key); });
}

bool deleteIniSection(std::string_view section, std::string_view file) {
  return editIni(file, [&](IniFile& ini) { return ini.eraseSection(section); });
}

}  // namespace rt
