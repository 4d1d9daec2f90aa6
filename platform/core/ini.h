// INI profiles: GETINI and PUTINI, and the small helpers that logs and tools
// use on the same files.
//
// Where files live (profilePath):
//   - a name without a folder ("zlta.INI", "WIN.INI") lies in configDir(),
//     the folder that stands for the Windows directory; an empty name means
//     "WIN.INI" there;
//   - ".\name" lies in the current folder; any other name goes through
//     toOsPath() (backslashes, drive letters, case-insensitive lookup).
//
// File format and matching:
//   - "[section]" lines open a section; "key=value" lines belong to the last
//     section opened; lines whose first non-blank character is ';' or '#'
//     are comments; anything else is kept and otherwise ignored.
//   - Section and key names are matched without regard to case and without
//     regard to surrounding blanks. When a section or key occurs twice, the
//     first occurrence counts.
//   - A value is everything after the first '=', with the blanks (and tabs)
//     around it removed; blanks inside the value are kept. Quotes are NOT
//     stripped: a value reads back exactly as written ("\"12/31/1999\"" stays
//     quoted), since environment and log files rely on their quotes.
//   - A present key with an empty value reads as "", not as the default.
//   - Text is bytes in the ANSI code page; nothing is converted.
//
// Writing:
//   - creates the file and the section when missing (the folder must exist,
//     except configDir(), which is created on demand);
//   - keeps every other line, comments included, in its order and with its
//     line ending; a key that exists is replaced in place (written with the
//     caller's spelling of the key), a new key goes after the last non-blank
//     line of its section, a new section goes at the end of the file;
//   - new lines end like the file's first line, CR LF in a new file;
//   - a section, key or value with a line break or NUL byte, a section name
//     with ']', a key with '=' or starting with '[', ';' or '#', and a blank
//     section or key are refused: false is returned and nothing is written;
//   - blanks around the value are not written (they would not be read);
//   - the new content is written to a temporary file in the same folder,
//     flushed to disk and renamed over the old one, so readers see the old or
//     the new file, never a part; writers are serialised between threads and
//     processes by flock() on the file's folder, so no lock file is left;
//   - a failed write returns false and sets the thread's error (3 when the
//     folder is missing, 5 when access is denied, 90 otherwise); a successful
//     one clears it. Reads never change the error state.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// An INI file held in memory, line by line, so that a rewrite keeps what it
// does not touch. Use it to read a file once and query many keys.
class IniFile {
 public:
  IniFile() = default;

  // Parses text; reading a missing or unreadable file gives an empty IniFile.
  // Only a plain file is read (platform/core/plainfile.h): a folder, a FIFO
  // or a device at the name reads as empty, and never blocks; so does a file
  // of binary data (a data file at a profile's name holds no settings, and
  // must not be rewritten as one). `why`, when given, says why a file that
  // is there could not be read (empty when it was read, or there is none).
  static IniFile parse(std::string_view text);
  static IniFile load(const std::filesystem::path& path, std::string* why = nullptr);

  // The value of the key, or nothing when the section or key is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // GETINI semantics: the value, or the default when missing.
  std::string get(std::string_view section, std::string_view key, std::string_view deflt) const;

  // Section names in file order; key names of a section in file order (each
  // name once, spelled as at its first occurrence).
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

  // Edits (see the top of this file). set() returns false when refused.
  // erase() removes every line of the key in the section and returns whether
  // there was one; eraseSection() removes the section's header and lines and
  // returns whether it existed.
  bool set(std::string_view section, std::string_view key, std::string_view value);
  bool erase(std::string_view section, std::string_view key);
  bool eraseSection(std::string_view section);

  // The file's text as it would be written.
  std::string text() const;

  // Whether a section, key and value may be written.
  static bool writable(std::string_view section, std::string_view key, std::string_view value);

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string text;  // without the line ending
    std::string eol;   // "\r\n", "\n" or "" (last line without one)
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed
  };
  static Line classify(std::string text, std::string eol);
  // Index of the first section header with this name, or npos.
  std::size_t findSection(std::string_view section) const;
  // One past the last line of the section whose header is at `header`.
  std::size_t sectionEnd(std::size_t header) const;
  std::string newline() const;

  std::vector<Line> lines_;
};

// Where a profile named `file` lives; see the top of this file.
std::filesystem::path profilePath(std::string_view file);

// GETINI(section, key, default, file).
std::string getIni(std::string_view section, std::string_view key, std::string_view deflt, std::string_view file);
// PUTINI(section, key, value, file). False when refused or not written.
bool putIni(std::string_view section, std::string_view key, std::string_view value, std::string_view file);

// The whole profile, read once (for many lookups in one file).
IniFile readIni(std::string_view file);

// Several edits under one lock and one atomic rewrite: `edit` changes the
// profile as read now and returns true to have it written (false writes
// nothing). Returns false when `edit` did or the write failed. A profile
// that is no plain file of this user (a folder, a FIFO, another user's file
// or link in a folder other users may write), or one that is there but
// cannot be read, is refused before `edit` is called: ERRORFILE() names it
// and errorCause() says why.
bool editIni(std::string_view file, const std::function<bool(IniFile&)>& edit);

std::vector<std::string> iniSections(std::string_view file);
std::vector<std::string> iniKeys(std::string_view section, std::string_view file);
// True when a key or section was there and is now removed.
bool deleteIniKey(std::string_view section, std::string_view key, std::string_view file);
bool deleteIniSection(std::string_view section, std::string_view file);

}  // namespace rt
