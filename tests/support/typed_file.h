// Typed files (the data files a declaration describes) seeded by tests and
// benchmarks: one record per row, the row's texts going to the named fields
// in order. Every test and benchmark writes its files through this one
// writer, so a file is made, opened and filled the same way everywhere and
// every failed step is said.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/record.h"
#include "platform/files/file.h"

namespace zltest {

using FieldNames = std::vector<std::string>;
using TextRows = std::vector<std::vector<std::string>>;

struct WriteOptions {
  // The file's password, read when the file is made and opened (none: no owner).
  std::function<std::string()> owner;
  // Add to the file when it exists already (else it is made anew, replacing it).
  bool keep = false;
  // All the rows in one transaction (a big file written fast, as a batch job does).
  bool stream = false;
};

// Fills `decl`'s file at `path`: "" when the file was made (or, with
// `keep`, found) and every row added; else what failed. A number field takes
// the row's text as a number ("" is 0).
inline std::string writeRecords(const rt::FileDecl& decl, const std::string& path, const FieldNames& fields,
                                const TextRows& rows, const WriteOptions& options = {}) {
  rt::File f(decl);
  f.setName(rt::FileName(path));
  if (options.owner) f.setOwner(options.owner);
  const int mode = rt::ReadWrite | rt::DenyNone;
  if (!(options.keep && f.open(mode))) {
    if (!f.create()) return "cannot make " + path;
    if (!f.open(mode)) return "cannot open " + path + " after making it";
  }
  if (options.stream && !f.stream()) return "cannot begin a transaction on " + path;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    if (row.size() > fields.size()) return "row " + std::to_string(r) + " has more texts than fields";
    f.clear();
    for (std::size_t i = 0; i < row.size(); ++i) {
      const rt::FieldDesc* field = f.field(fields[i]);
      if (!field) return "no field " + fields[i] + " in " + decl.label;
      const bool text = field->type == rt::FieldType::String || field->type == rt::FieldType::CString ||
                        field->type == rt::FieldType::PString;
      if (text)
        f.setText(fields[i], row[i]);
      else
        f.setNumber(fields[i], row[i].empty() ? 0.0 : std::stod(row[i]));
    }
    if (!f.add()) return "row " + std::to_string(r) + " (" + (row.empty() ? "" : row[0]) + ") not added to " + path;
  }
  if (options.stream && !f.flush()) return "cannot commit the rows to " + path;
  f.close();
  return "";
}

}  // namespace zltest
