// The engines' translation files seeded and read by the library's tests: a
// string file (source, translation) and a typed file (with hot keys and the
// entry type), each written and read under an owner when one is given.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "library/translation_files.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "tests/support/typed_file.h"

namespace zltest {

using StringRow = std::pair<std::string, std::string>;  // source, translation
struct TypedRow {
  std::string source, luHotKey, replacement, repHotKey, type;
};

inline void writeStringFile(const std::string& path, const std::vector<StringRow>& rows,
                            const std::string* owner = nullptr) {
  TextRows texts;
  for (const auto& [s, r] : rows) texts.push_back({s, r});
  WriteOptions options;
  if (owner) options.owner = [owner] { return *owner; };
  ASSERT_EQ(writeRecords(zl::stringFileDecl(), path, {"SOURCE", "REPLACEMENT"}, texts, options), "");
}

// Source to translation; empty when the file cannot be opened.
inline std::map<std::string, std::string> readStringFile(const std::string& path, const std::string* owner = nullptr) {
  rt::File f(zl::stringFileDecl());
  f.setName(rt::FileName(path));
  if (owner) f.setOwner(owner);
  std::map<std::string, std::string> out;
  if (!f.open(0x40)) return out;
  f.set();
  while (f.next()) out[rt::clip(f.text("SOURCE"))] = rt::clip(f.text("REPLACEMENT"));
  f.close();
  return out;
}

inline void writeTypedFile(const std::string& path, const std::vector<TypedRow>& rows) {
  TextRows texts;
  for (const TypedRow& r : rows) texts.push_back({r.source, r.luHotKey, r.replacement, r.repHotKey, r.type});
  ASSERT_EQ(writeRecords(zl::typedFileDecl(), path, {"SOURCE", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY", "TYPE"}, texts),
            "");
}

// In the order of the source key; empty when the file cannot be opened.
inline std::vector<TypedRow> readTypedFile(const std::string& path) {
  rt::File f(zl::typedFileDecl());
  f.setName(rt::FileName(path));
  std::vector<TypedRow> out;
  if (!f.open(0x40)) return out;
  f.set(f.key("KSOURCE"));
  while (f.next())
    out.push_back({rt::clip(f.text("SOURCE")), rt::clip(f.text("LUHOTKEY")), rt::clip(f.text("REPLACEMENT")),
                   rt::clip(f.text("REPHOTKEY")), rt::clip(f.text("TYPE"))});
  f.close();
  return out;
}

// The typed file of a customers program: its window's title, a button with
// hot keys and a message, then `extra` filler strings.
inline void writeCustomersTypedFile(const std::string& path, int extra) {
  rt::File f(zl::typedFileDecl());
  f.setName(rt::FileName(path));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  auto row = [&](const char* src, const char* lu, const char* rep, const char* rh, const char* type) {
    f.clear();
    f.setText("SOURCE", src);
    f.setText("LUHOTKEY", lu);
    f.setText("REPLACEMENT", rep);
    f.setText("REPHOTKEY", rh);
    f.setText("TYPE", type);
    ASSERT_TRUE(f.add());
  };
  row("Customers", "", "Kunden", "", "WinTitle");
  row("Save", "S", "Speichern", "p", "Text");
  row("Saved.", "", "Gespeichert.", "", "String");
  for (int i = 0; i < extra; ++i) row(("Filler " + std::to_string(i)).c_str(), "", "F", "", "String");
  f.close();
}

}  // namespace zltest
