// The string manager's files seeded and read by tests, from the test
// thread: any file's records as rows of field texts, and the language file's
// entries in the shapes the tests compare.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/file.h"
#include "strman/data/files.h"
#include "tests/support/typed_file.h"

namespace zlsmtest {

using Entry = std::tuple<std::string, std::string, std::string>;  // text, hot key, type
// A language file's record: text, hot key, translation, its hot key, type.
using LangRow = std::tuple<std::string, std::string, std::string, std::string, std::string>;
using Fields = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

inline const Fields kLangFields = {"LOOKUP", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY", "ENTRYTYPE"};

// Creates `decl`'s file at `path` with a record per row, the row's texts
// going to `fields` in order. True when the file was made and every record
// added.
inline bool writeRecords(const rt::FileDecl& decl, const std::string& path, const Fields& fields, const Rows& rows) {
  return zltest::writeRecords(decl, path, fields, rows).empty();
}

// Every record of `decl`'s file at `path` in the file's order, as the texts
// of `fields` without trailing blanks; none when it cannot be opened.
inline Rows records(const rt::FileDecl& decl, const std::string& path, const Fields& fields) {
  Rows out;
  rt::File f(decl);
  f.setName(rt::FileName(path));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return out;
  f.set();
  while (f.next()) {
    std::vector<std::string> row;
    for (const std::string& field : fields) row.push_back(rt::clip(f.text(field)));
    out.push_back(std::move(row));
  }
  f.close();
  return out;
}

// A language file's entries: text, hot key and type.
inline std::set<Entry> langEntries(const std::string& path) {
  std::set<Entry> out;
  for (const auto& r : records(zl::langFileDecl(), path, {"LOOKUP", "LUHOTKEY", "ENTRYTYPE"}))
    out.insert({r[0], r[1], r[2]});
  return out;
}

// A new language file at `path` with `rows`; true when all were added.
inline bool writeLangFile(const std::string& path, const std::vector<LangRow>& rows) {
  Rows r;
  for (const auto& [text, hotKey, translation, translationHotKey, type] : rows)
    r.push_back({text, hotKey, translation, translationHotKey, type});
  return writeRecords(zl::langFileDecl(), path, kLangFields, r);
}

// Every record of the language file at `path`.
inline std::set<LangRow> langRows(const std::string& path) {
  std::set<LangRow> out;
  for (const auto& r : records(zl::langFileDecl(), path, kLangFields)) out.insert({r[0], r[1], r[2], r[3], r[4]});
  return out;
}

}  // namespace zlsmtest
