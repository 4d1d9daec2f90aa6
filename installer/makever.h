// The version log: a text file of VERSION equates, one line per build, of
// which only the last is active (the others are commented out with '!'), and
// the window MakeVer that proposes the next version and build and appends
// its line.
//
// The file is changed only when the user confirms: the window decides in
// memory, then writes the whole new file beside the old one and puts it in
// place, so a run that is cancelled, closes by itself or is killed leaves the
// file exactly as it was, and after OK the file holds one active equate, the
// new line. When the user names another file before OK, the new line is
// appended to that file as it stands (its own lines are left alone) and the
// file the window opened with gets its active lines commented out: the
// equate has moved to the other file.
#pragma once

#include <string>
#include <string_view>

namespace vq {

inline constexpr const char* kVersionSettings = ".\\VQCL55.ini";
inline constexpr const char* kDefaultVersionFile = "Version.vqi";
inline constexpr const char* kUpdatesOffNote = "Update is turned off";
inline constexpr const char* kProgramVersion = "VQCL55 Version 5.50";

struct VersionProposal {
  double version = 1.0;
  long build = 1;
};

class VersionFile {
 public:
  // Reads the file (a name without a folder lies in the current folder). A
  // missing file reads as empty; false, with the runtime error set, when it
  // exists but cannot be read, or holds binary data (a data file, no lines).
  bool load(std::string_view name);
  bool readable() const { return readable_; }
  // No line with text in it.
  bool empty() const;
  // Empty file: 1.00 and 0001. Otherwise the last line's version, and its
  // build plus 1 when `autoIncrement`, else the same build.
  VersionProposal propose(bool autoIncrement) const;
  // Whether a line of the file is active (not blank, not commented out).
  bool hasActiveLine() const;
  // The file's text with every active line commented out.
  std::string commented() const;
  // The file's text with `line` appended as the last line: with
  // `commentOthers` every active line before it is commented out, so that
  // `line` is the only active one; without, the lines stay as they are.
  std::string withLine(std::string_view line, bool commentOthers = true) const;
  const std::string& text() const { return bytes_; }

  // Puts `text` in place of the file named `name` (written beside it, then
  // renamed over it). False, with the runtime error set, when that failed;
  // the old file is then unchanged.
  static bool save(std::string_view name, std::string_view text);

 private:
  std::string bytes_;
  bool readable_ = true;
};

// Whether two names (as the window takes them: a name without a folder lies
// in the current folder) name the same file: the same device and inode, so
// that another spelling, a path through "..", a name in other letter case
// that resolves to it, or another hard link counts as that file. Names of
// files that do not exist yet are the same when they lead to the same path.
bool sameFile(std::string_view a, std::string_view b);

// A history line made from an active one: a line of this window gets
// "!Version" in its label field, any other line a leading '!'.
std::string commentedOut(std::string_view line);

// " ! " date (@d1) " " time (@t2) " -- ".
std::string addedText(long date, long time);

// The equate line: "Version" in a 20-character label, "EQUATE('", the
// version (@n4.2 and a blank; 10.00 and more in five characters), a blank,
// the build (@n04; more digits above 9999), "') ", the added text and the
// note, without trailing blanks.
std::string versionLine(double version, long build, std::string_view added, std::string_view note);

// The version and build of a line; false when it holds none.
bool parseVersionLine(std::string_view line, double& version, long& build);

// The version log window. False when the run failed: the version log is
// there and cannot be read (said in a box before any window opens), or OK
// could not write it (said in a box naming the file and the cause).
bool MakeVer();

}  // namespace vq
