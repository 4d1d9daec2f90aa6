// Paths and file names: how the runtime's Windows-style names map onto the
// Linux file system, the current folder (PATH, SETPATH), SHORTPATH and
// LONGPATH, the program's own folder and DIRECTORY() listings.
//
// Names given to the runtime are bytes in the process ANSI code page and are
// written the Windows way. toOsPath() is the one place that turns them into OS
// paths (UTF-8):
//   - '\' and '/' both separate folders;
//   - a name ends at its first NUL byte, and trailing blanks are dropped
//     (Windows ignores them too, and names often come from blank-padded
//     fixed-width fields);
//   - a drive letter is dropped: "C:\dir\f" means "/dir/f" and "C:f" means
//     "f" in the current folder (there is one file-system root on Linux);
//   - ".\name" is "name" in the current folder ("." and ".." keep their
//     meaning anywhere);
//   - when the name does not exist as written, each folder component and the
//     file name are looked up without regard to case within their folder
//     (when several entries match, the first in byte order of the name
//     wins); from the first component that matches nothing on, the rest is
//     kept as written, so a file about to be created gets the name given.
//     Case is folded the Unicode way (ICU), so "M\xDCLLER" finds "Müller".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// Two kinds of name, kept apart by type so that a name is converted exactly
// once, where it crosses from the 4GL side to the OS:
//
//   FileName  a file's name as the runtime and the programs hold it: bytes in
//             the ANSI code page, written the Windows way (drive letters,
//             '\' separators, blank padding, any case). This is what a NAME
//             variable, a file dialog, an INI entry or a record field holds.
//   OsPath    a name on disk as the OS takes it: UTF-8, separators mapped,
//             the case-insensitive lookup done. This is what the file system
//             calls take, what std::filesystem gives, and what a program
//             makes for a scratch file beside another.
//
// toOsPath() is the one crossing from the first to the second; fileNameOf()
// the way back, which fails for a name the code page cannot hold. Neither
// converts implicitly into the other, nor from a plain std::string: a caller
// says which one it holds (a string literal in the source is a FileName).
class FileName {
 public:
  FileName() = default;
  FileName(const char* literal) : ansi_(literal ? literal : "") {}  // NOLINT: literals are 4GL names
  explicit FileName(std::string ansi) : ansi_(std::move(ansi)) {}
  explicit FileName(std::string_view ansi) : ansi_(ansi) {}
  const std::string& ansi() const { return ansi_; }
  bool empty() const;  // also when it holds only blanks
  friend bool operator==(const FileName&, const FileName&) = default;

 private:
  std::string ansi_;
};

class OsPath {
 public:
  OsPath() = default;
  explicit OsPath(std::string utf8) : utf8_(std::move(utf8)) {}
  explicit OsPath(const std::filesystem::path& p) : utf8_(p.string()) {}
  const std::string& str() const { return utf8_; }
  const char* c_str() const { return utf8_.c_str(); }
  std::filesystem::path fs() const { return std::filesystem::path(utf8_); }
  bool empty() const { return utf8_.empty(); }
  friend bool operator==(const OsPath&, const OsPath&) = default;

 private:
  std::string utf8_;
};

// The OS path of a runtime file name; see the top of this file. An empty
// (or all-blank) name gives an empty path.
OsPath toOsPath(const FileName& name);
// The same, a relative name taken in `base` rather than the current folder
// (the result is absolute when `base` is).
OsPath toOsPathIn(const OsPath& base, const FileName& name);
// The runtime name of an OS path: false when the ANSI code page cannot hold
// one of its characters (the name would lead to another file, or none).
bool fileNameOf(const OsPath& path, FileName& out);

// A folder separator of a stored name: '\' or '/'.
inline bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The per-user folder that stands for "the Windows directory" (WIN.INI and
// the programs' INI files): $ZL_CONFIG_DIR when set and not empty, else
// $XDG_CONFIG_HOME/zl, else $HOME/.config/zl. Created when missing.
std::filesystem::path configDir();

// EXISTS(name): true when the file or folder exists (after toOsPath()); a
// blank name names nothing. The OsPath form takes the name as the OS does.
bool exists(const FileName& name);
bool exists(const OsPath& path);

// PATH(): the current folder, in the ANSI code page, without a trailing
// separator (except for the root "/").
std::string currentPath();

// SETPATH(name): makes the folder current. On failure (a blank name
// included) sets error 3 ("Path Not Found") and returns false; clears the
// error on success. The OsPath form takes the name as the OS does.
bool setPath(const FileName& name);
bool setPath(const OsPath& path);

// SHORTPATH(name) and LONGPATH(name): Linux has no 8.3 names, so both give
// the name itself with trailing blanks and a trailing separator removed (a
// bare root "/" or "\" is kept). An empty name means the current folder.
std::string shortPath(std::string_view name = {});
std::string longPath(std::string_view name = {});

// The folder of the running executable (/proc/self/exe) and the
// executable's full name in the ANSI code page.
std::filesystem::path programDir();
std::string programPath();

// Runtime file names <-> OS names, through codepage.h (toUtf8/fromUtf8 with
// the active ANSI page). Characters of an OS name that the page cannot hold
// become '?', so such a name does not lead back to its file.
std::string ansiToOsName(std::string_view ansi);
std::string osNameToAnsi(std::string_view utf8);

// Attribute bits of DIRECTORY() entries and of its attribute argument, as the
// runtime's ff_ constants.
namespace ff_ {
inline constexpr std::uint8_t NORMAL = 0x00;
inline constexpr std::uint8_t READONLY = 0x01;
inline constexpr std::uint8_t HIDDEN = 0x02;
inline constexpr std::uint8_t SYSTEM = 0x04;
inline constexpr std::uint8_t DIRECTORY = 0x10;
inline constexpr std::uint8_t ARCHIVE = 0x20;
}  // namespace ff_

// One row of a DIRECTORY() listing.
struct DirEntry {
  std::string name;         // long name, ANSI code page
  std::string shortName;    // the same as name: there are no 8.3 names
  long date = 0;            // last change, standard date (4 = 1 Jan 1801)
  long time = 0;            // last change, hundredths of a second since midnight + 1
  std::int64_t size = 0;    // bytes; 0 for folders
  std::uint8_t attrib = 0;  // ff_ bits
};

// DIRECTORY(queue, pathWithMask, attributes).
//   - pathWithMask is a folder and a mask ("C:\src\*.CLW", "*.*", "dir\a?.txt");
//     a path that names an existing folder without a mask lists everything
//     in it. The mask's '*' stands for any run of characters and '?' for one
//     character, both matched without regard to case; "*.*" matches every
//     name, including names without a dot.
//   - Entry attributes: DIRECTORY for folders; HIDDEN for names starting with
//     '.'; READONLY when nobody has write permission (chmod a-w); SYSTEM for anything
//     that is neither a regular file nor a folder (devices, sockets, pipes).
//     ARCHIVE is never set (Linux keeps no such flag).
//   - Filter, as the runtime's: plain files are always listed; entries that
//     carry HIDDEN, SYSTEM or DIRECTORY are listed only when `attributes`
//     asks for each of those bits. "." and ".." are never listed.
//   - A file whose name the ANSI code page cannot hold is not listed: its
//     row's name would lead to another file, or none.
//   - Rows come sorted by name without regard to case (then byte order).
//   - Dates and times are local time. A folder that does not exist gives no
//     rows and sets error 3; a listing clears the error.
std::vector<DirEntry> directory(std::string_view pathWithMask, unsigned attributes = ff_::NORMAL);

// Whether `name` matches the DOS-style `mask` ('*', '?', no regard to case).
// Both are in the ANSI code page.
bool matchesMask(std::string_view name, std::string_view mask);

}  // namespace rt
