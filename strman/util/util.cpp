// The outside helper routines (see util.h).
#include "strman/util/util.h"

#include "library/builtin_tables.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"

namespace zl {

// Only trailing blanks are removed; leading ones still count.
long CLEN(std::string_view text) { return static_cast<long>(rt::clipped(text).size()); }

std::string EXTRACTPATH(std::string_view path) {
  // Trailing blanks are dropped first, so "C:\WORK\A  " is treated as "C:\WORK\A".
  path = path.substr(0, static_cast<std::size_t>(CLEN(path)));
  const std::size_t sep = path.find_last_of("\\/");
  const bool drive = path.size() >= 2 && path[1] == ':';
  // With no separator, "C:f" gives "C:" and "f" gives "".
  if (sep == std::string_view::npos) return drive ? std::string(path.substr(0, 2)) : std::string();
  // The root keeps its separator ("\", "C:\"); any other folder loses it.
  if (sep == 0 || (drive && sep == 2)) return std::string(path.substr(0, sep + 1));
  return std::string(path.substr(0, sep));
}

std::string ErrorCodeAndCause() {
  const std::string cause = rt::errorCause();
  return std::to_string(rt::errorCode()) + " " + rt::clip(rt::errorText()) + (cause.empty() ? "" : ": " + cause);
}

std::string InFolder(std::string_view folder, std::string_view name) {
  // A blank folder leaves `os` empty, so only the name is returned.
  const std::string os = rt::isBlank(folder) ? std::string() : rt::toOsPath(rt::FileName(folder)).str();
  if (os.empty()) return std::string(name);
  // A '/' is added unless the OS spelling already ends in one.
  return rt::osNameToAnsi(os) + (os.back() == '/' ? "" : "/") + std::string(name);
}

std::string EXTRACTNAME(std::string_view path) {
  path = path.substr(0, static_cast<std::size_t>(CLEN(path)));
  for (std::size_t i = path.size(); i > 0; --i) {
    const char c = path[i - 1];
    // A colon counts as a separator only as the second character, a drive letter. "C:f" gives "f",
    // but "AB:C" is returned whole.
    if (rt::isSeparator(c) || (c == ':' && i == 2)) return std::string(path.substr(i));
  }
  return std::string(path);
}

long HexToDec(std::string_view text, long length) {
  if (length < 0) length = 0;
  // A negative length reads nothing; a length beyond the text reads the whole text.
  text = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length)));
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, static_cast<std::size_t>(CLEN(text)) - first);
  // Inner blanks are not skipped and make the text non-hex. At most six digits are taken, so the
  // largest value is FFFFFF = 16777215. For example, "  1F  " with length 6 gives 31.
  if (text.size() > 6) return 0;
  long value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return 0;
    value = value * 16 + digit;
  }
  return value;
}

void UT_EXTRACTHOTKEY(std::string& text, std::string& hotKey) {
  std::string t = rt::clip(text);
  // The key starts as a blank and keeps it when splitHotKey finds no marker.
  char key = ' ';
  splitHotKey(t, key);
  // The text is handed back as a 255-character field, as the callers expect.
  text = rt::fixed(t, 255);
  hotKey = std::string(1, key);
}

// The five unnamed flags are ignored; only `cancelDefault` chooses the default button.
long OkCancel(const std::string& message, const std::string& title, int cancelDefault, int, int, int, int, int) {
  return rt::message(message, title, rt::icon::Question, rt::button::OK + rt::button::Cancel,
                     cancelDefault ? rt::button::Cancel : rt::button::OK);
}

void D(long, long) {}
void E(const std::string&, long) {}

std::string VQDC_VERSION() { return "5.5.1"; }
std::string VQFD_VERSION() { return "5.5.1"; }

}  // namespace zl
