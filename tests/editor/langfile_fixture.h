// The language file's tests share these: files of both layouts written and
// read directly, the queue's rows, and a fixture that starts each test with
// an empty queue and no file bound.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/langfile.h"
#include "editor/zlta.h"
#include "library/translation_files.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace langfiletest {

// One record as the tests compare it: src is the lookup text, lu and rh are the lookup and
// replacement hot keys. The defaulted == lets vectors of rows be compared with EXPECT_EQ.
struct Row {
  std::string src, lu, rep, rh, type;
  bool operator==(const Row&) const = default;
};

using rt::clip;

// Being inline, this is a single object shared by every test file that includes the header.
inline std::string owner;  // the engines' blank owner of the string file

// Picks the file declaration that matches the layout. Only the string layout is given the owner.
inline std::unique_ptr<rt::File> fileOf(LangLayout layout, const std::string& path) {
  auto f = std::make_unique<rt::File>(layout == TypeLayout ? zl::typedFileDecl() : zl::stringFileDecl());
  f->setName(rt::FileName(path));
  if (layout == StringLayout) f->setOwner(&owner);
  return f;
}

// The hot keys and the type are written only in the type layout. For a string-layout file those
// Row fields are ignored.
inline void writeFile(LangLayout layout, const std::string& path, const std::vector<Row>& rows) {
  std::unique_ptr<rt::File> fp = fileOf(layout, path);
  rt::File& f = *fp;
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  for (const Row& r : rows) {
    f.clear();
    f.setText("SOURCE", r.src);
    f.setText("REPLACEMENT", r.rep);
    if (layout == TypeLayout) {
      f.setText("LUHOTKEY", r.lu);
      f.setText("REPHOTKEY", r.rh);
      f.setText("TYPE", r.type);
    }
    ASSERT_TRUE(f.add());
  }
  f.close();
}

// Reads the records in the order of the first key, clipping every text. In the string layout, lu,
// rh and type stay empty, so rows compare equal to the ones writeFile was given.
inline std::vector<Row> readFile(LangLayout layout, const std::string& path) {
  std::unique_ptr<rt::File> fp = fileOf(layout, path);
  rt::File& f = *fp;
  std::vector<Row> rows;
  EXPECT_TRUE(f.open(0x40)) << rt::errorCode();
  f.set(f.key(0));
  while (f.next()) {
    Row r{clip(f.text("SOURCE")), "", clip(f.text("REPLACEMENT")), "", ""};
    if (layout == TypeLayout)
      r = {r.src, clip(f.text("LUHOTKEY")), r.rep, clip(f.text("REPHOTKEY")), clip(f.text("TYPE"))};
    rows.push_back(r);
  }
  f.close();
  return rows;
}

// Copies the live queue in its current order. LOOKUP goes into src, and ICON is left out.
inline std::vector<Row> queueRows() {
  std::vector<Row> rows;
  for (const LangFileEntry& e : LangFileQueue)
    rows.push_back({e.LOOKUP, e.LUHOTKEY, e.REPLACEMENT, e.REPHOTKEY, e.ENTRYTYPE});
  return rows;
}

// The ini is set up first, and the queue is emptied and no file bound both before and after each
// test, so no loaded state passes from one test to the next.
class LangFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    program().ini.Init(kIniFile);
    FreeLangFileQueue();
    UnbindLangFile();
  }
  void TearDown() override {
    FreeLangFileQueue();
    UnbindLangFile();
  }
  zltatest::Scratch s;
};

}  // namespace langfiletest
}  // namespace zlta
