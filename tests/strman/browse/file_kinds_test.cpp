// The file list form's file kind, from the last extension of the name in any
// case.
#include <gtest/gtest.h>

#include <utility>

#include "strman/browse/filelist.h"

namespace zlbtest {
namespace {

TEST(FileKinds, LastExtensionInAnyCase) {
  using zl::FileKind;
  const std::pair<const char*, FileKind> cases[] = {
      {"a.clw", FileKind::Source},     {"A.EQU", FileKind::Source},     {"x.inx", FileKind::Source},
      {"x.trn", FileKind::Source},     {"m.bak.clw", FileKind::Source}, {"t.TLF", FileKind::Typed},
      {"f.c", FileKind::Unknown},      {"noext", FileKind::Unknown},    {"dir.d/noext", FileKind::Unknown},
      {"x.clw.bak", FileKind::Unknown}};
  for (auto [name, kind] : cases) EXPECT_EQ(zl::ClassifyFile(name), kind) << name;
}

}  // namespace
}  // namespace zlbtest
