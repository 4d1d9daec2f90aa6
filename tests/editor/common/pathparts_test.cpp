// Path and string helpers: splitting stored Windows paths and native ones,
// the folder special cases, blank padding and bounded reads of C buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "editor/common/pathparts.h"
#include "platform/core/paths.h"

namespace zledit {
namespace {

struct PathCase {
  const char* path;
  const char* dir;  // nullptr: the current folder
  const char* name;
};

TEST(PathParts, SplitTable) {
  const PathCase cases[] = {
      {"C:\\WORK\\DICT.LDF", "C:\\WORK\\", "DICT.LDF"},
      {"C:\\WORK\\", "C:\\WORK\\", ""},
      {"C:\\WORK\\A", "C:\\WORK\\", "A"},
      {"C:\\WORK\\     ", "C:\\WORK\\", ""},
      {"C:\\WORK\\DICT.LDF   ", "C:\\WORK\\", "DICT.LDF"},
      {"DICT.LDF", nullptr, ""},
      {".", ".", ""},
      {"..", "..", ""},
      {"/home/ann/dict.ldf", "/home/ann/", "dict.ldf"},
      {"/", "/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryPart(c.path), c.dir ? std::string(c.dir) : CurrentDirPath());
    EXPECT_EQ(FileNamePart(c.path), c.name);
  }
}

TEST(PathParts, CurrentDirPathEndsInSeparator) {
  std::string cur = CurrentDirPath();
  ASSERT_FALSE(cur.empty());
  EXPECT_EQ(cur.back(), '/');
  EXPECT_EQ(cur, rt::currentPath() == "/" ? std::string("/") : rt::currentPath() + "/");
}

TEST(PathParts, ResultsCutAt255) {
  std::string longName(300, 'x');
  EXPECT_EQ(FileNamePart("C:\\" + longName).size(), 255u);
  EXPECT_EQ(DirectoryPart(longName + "\\a").size(), 255u);
}

TEST(PathParts, ReferenceVariantsReadWithinTheBuffer) {
  char buf[256] = {};
  std::strcpy(buf, "DICT.LDF");
  EXPECT_EQ(FileNamePartRef(buf, sizeof buf), "");
  EXPECT_STREQ(buf, "DICT.LDF");  // read, never changed
  std::strcpy(buf, "C:\\WORK\\DICT.LDF");
  EXPECT_EQ(FileNamePartRef(buf, sizeof buf), "DICT.LDF");
  // No terminator within the size: only `size` bytes are read.
  char raw[10];
  std::memcpy(raw, "C:\\A\\BCDEF", 10);
  EXPECT_EQ(FileNamePartRef(raw, 8), "BCD");
  EXPECT_EQ(ClipLengthRef(raw, 4), 4);
  EXPECT_EQ(FileNamePartRef(nullptr, 0), "");
}

TEST(PathParts, ClipLength) {
  std::string field = "ABC";
  field.resize(255, ' ');
  EXPECT_EQ(ClipLength(field), 3);
  EXPECT_EQ(ClipLength(""), 0);
  EXPECT_EQ(ClipLength("     "), 0);
  EXPECT_EQ(ClipLength(" A "), 2);
  char buf[16] = "AB  ";
  EXPECT_EQ(ClipLengthRef(buf, sizeof buf), 2);
}

// Names shown to the user read the system's way: a '/' after a folder of
// this system, a '\\' only after one written the Windows way.
TEST(PathParts, JoinPathUsesTheFoldersOwnSeparator) {
  const struct {
    const char *folder, *joined;
  } cases[] = {
      {"/home/ann/zl", "/home/ann/zl/fra.env"},
      {"/home/ann/zl/   ", "/home/ann/zl/fra.env"},
      {"C:\\zl", "C:\\zl\\fra.env"},
      {"C:\\zl\\", "C:\\zl\\fra.env"},
      {"work", "work/fra.env"},
      {"", "fra.env"},
      {"/data\\old", "/data\\old/fra.env"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, "fra.env"), c.joined) << c.folder;
}

}  // namespace
}  // namespace zledit
