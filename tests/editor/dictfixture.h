// A dictionary for the editor's tests: written through the program's DCT
// file under a scratch name, dumped back in key order, with the file's
// managers set up for the test's life.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dictionary.h"
#include "editor/zlta.h"
#include "platform/core/text.h"
#include "platform/files/file.h"

namespace zltatest {

struct DictRow {
  std::string language, lookup, replacement, repHotKey;
  long added = 0;
};

class DictionaryFile {
 public:
  explicit DictionaryFile(const std::string& path) {
    zlta::G().DICTFILE = path;
    zlta::G().DICTASSIGNED = 1;
    zlta::InitDictionaryManagers();
  }
  ~DictionaryFile() {
    zlta::program().dictionary.close();
    zlta::KillDictionaryManagers();
  }
  void write(const std::vector<DictRow>& rows) {
    rt::File& f = zlta::program().dictionary;
    f.close();
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open(0x42));
    for (const DictRow& r : rows) {
      f.clear();
      f.setText("LANGUAGE", r.language);
      f.setText("LOOKUP", r.lookup);
      f.setText("REPLACEMENT", r.replacement);
      f.setText("REPHOTKEY", r.repHotKey);
      f.setNumber("ADDED", static_cast<double>(r.added));
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  // "language/lookup=replacement/hotkey@added", in key order.
  static std::vector<std::string> dump() {
    rt::File& f = zlta::program().dictionary;
    const bool wasOpen = f.isOpen();
    if (!wasOpen && !f.open(0x40)) return {"<cannot open>"};
    std::vector<std::string> rows;
    f.set(f.key("LOOKUPKEY"));
    while (f.next())
      rows.push_back(rt::clip(f.text("LANGUAGE")) + "/" + rt::clip(f.text("LOOKUP")) + "=" +
                     rt::clip(f.text("REPLACEMENT")) + "/" + rt::clip(f.text("REPHOTKEY")) + "@" +
                     std::to_string(static_cast<long>(f.number("ADDED"))));
    if (!wasOpen) f.close();
    return rows;
  }
};

}  // namespace zltatest
