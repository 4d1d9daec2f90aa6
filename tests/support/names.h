// The names a person gives the files and folders a program writes, one table
// for every test that writes under them, so that each program is tried with
// the same names: blanks, accents (é, î), ß and ü in the folder and in the
// file name, a name beginning with '-', a 200-character name, and a Japanese
// name, which the Windows-1252 code page of a default run cannot hold (every
// program must refuse it, never take it for another name).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zltest {

struct PersonName {
  const char* label;    // the case's name in the test's output
  std::string folder;   // a folder under the test's own ("" for none), UTF-8
  std::string stem;     // the file name without its extension, UTF-8
  std::size_t length;   // when not 0: the file name is made exactly this long
  bool heldByCodePage;  // whether Windows-1252 holds every character of it

  // The file name with `tag` (" ref") and `ext` (".typ") after the stem; a
  // long name is filled up with the stem's last letter to its length.
  std::string file(const std::string& ext, const std::string& tag = "") const {
    std::string name = stem + tag + ext;
    if (length > name.size()) name.insert(stem.size(), length - name.size(), stem.back());
    return name;
  }
  // The folder and the file under `base` ("" for the folder alone).
  std::string under(const std::string& base, const std::string& ext = "", const std::string& tag = "") const {
    std::string path = base;
    if (!folder.empty()) path += (path.empty() ? "" : "/") + folder;
    if (!ext.empty() || !tag.empty()) path += (path.empty() ? "" : "/") + file(ext, tag);
    return path;
  }
  bool beginsWithDash() const { return (folder.empty() ? stem : folder)[0] == '-'; }
};

inline void PrintTo(const PersonName& n, std::ostream* os) { *os << n.label; }

inline const std::vector<PersonName>& personNames() {
  static const std::vector<PersonName> names = {
      {"Blanks", "my files", "orders app", 0, true},   {"Accent", "données é", "chaîne é", 0, true},
      {"SharpS", "Straße", "Größe", 0, true},          {"Umlaut", "Übersetzung für", "Grüße ü", 0, true},
      {"LeadingDash", "-x", "-orders", 0, true},       {"LongName", "", "n", 200, true},
      {"Japanese", "翻訳", "翻訳 ファイル", 0, false},
  };
  return names;
}

// The names of the table that Windows-1252 holds (what a default run writes).
// Kept for the whole run like the table, so that a name taken from it stays
// valid wherever it is used.
inline const std::vector<PersonName>& namesTheCodePageHolds() {
  static const std::vector<PersonName> held = [] {
    std::vector<PersonName> out;
    for (const PersonName& n : personNames())
      if (n.heldByCodePage) out.push_back(n);
    return out;
  }();
  return held;
}

// The one the code page cannot hold.
inline const PersonName& nameTheCodePageCannotHold() {
  for (const PersonName& n : personNames())
    if (!n.heldByCodePage) return n;
  return personNames().back();
}

// For INSTANTIATE_TEST_SUITE_P: the case named by its label.
struct PersonNameLabel {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.label;
  }
};

}  // namespace zltest
