// A file's kind from its name: the file list form's source flag and the
// folder window's type, both from the text after the first dot of the name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "strman/browse/filelist.h"

namespace zlbtest {
namespace {

TEST(FileKinds, TheFormLooksForTheTextAfterTheFirstDotAtTheStartOfAKnownExtension) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"a.clw", 1},
      {"A.TXA", 1},
      {"x.tpw", 1},
      {"x.Tpl", 1},
      {"x.inc", 1},
      {"x.trn", 1},
      {"m.bak.clw", 0},
      {"x.clw.bak", 0},
      {"t.TLF", 0},
      {"x.equ", 0},
      {"x.inx", 0},
      {"f.c", 1},
      {"f.t", 1},
      {"f.w", 0},
      {"f.lw", 0},
      {"f.clwx", 0},
      {"f.", 0},
      {"noext", std::nullopt},
      {"dir.d/noext", std::nullopt},
      {"dir.d/x.clw", 1},
      {"C:\\v1.2\\x.tlf", 0},
      {"a.clw   ", 1},
  };
  for (auto [name, kind] : cases) EXPECT_EQ(zl::SourceFileOf(name), kind) << name;
}

TEST(FileKinds, TheFolderWindowTakesUpToThreeCharactersAfterTheFirstDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.clw", "Source"},       {"A.TXA", "Source"},   {"x.tpw", "Source"},   {"x.tpl", "Source"},
      {"x.inc", "Source"},       {"x.EQU", "Source"},   {"x.inx", "Source"},   {"x.trn", "[Source]"},
      {"m.bak.clw", "[Source]"}, {"t.tlf", "TLF"},      {"x.tlf.bak", "TLF"},  {"x.clwx", "Source"},
      {"f.c", "[Source]"},       {"noext", "[Source]"}, {"g.txt", "[Source]"},
  };
  for (auto [name, type] : cases) EXPECT_EQ(zl::ListedFileType(name), type) << name;
}

}  // namespace
}  // namespace zlbtest
