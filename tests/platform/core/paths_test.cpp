/*
 * Tests how runtime file names, written with backslashes, drive letters, trailing blanks and ANSI
 * bytes, are resolved into real paths on a case-sensitive disk by matching each folder level's
 * spelling, and how directory listings, DOS masks, the current folder, the program folder and the
 * config folder behave. Each fixture builds a scratch folder of known files in SetUp and clears
 * the runtime error state in TearDown, because several tests check errorCode after a call. Tests
 * that use the forms taking a relative name first make the scratch folder the process's current
 * folder.
 */
#include "platform/core/paths.h"

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>
#include <type_traits>

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders, then writes the content. The default is an empty file.
// Binary mode keeps the bytes as given.
void touch(const fs::path& p, const std::string& content = "") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// Turns every forward slash into a backslash, so a real absolute path can be written the way a
// runtime caller would write it.
std::string backslashed(std::string s) {
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// The two kinds of name never pass for each other, nor does a plain string
// pass for either: a caller holding the wrong one does not compile, so a path
// on disk is not converted again and a runtime name does not reach the OS
// unconverted.
static_assert(!std::is_convertible_v<std::string, rt::FileName>);
static_assert(!std::is_convertible_v<std::string, rt::OsPath>);
static_assert(!std::is_constructible_v<rt::FileName, rt::OsPath>);
static_assert(!std::is_constructible_v<rt::OsPath, rt::FileName>);
static_assert(!std::is_invocable_v<decltype(&rt::toOsPath), rt::OsPath>);
static_assert(!std::is_invocable_v<decltype(&rt::toOsPath), std::string>);
// fileNameOf refuses a FileName where its first argument goes, so only a path on disk can be
// turned back into a runtime name.
static_assert(!std::is_invocable_v<decltype(&rt::fileNameOf), rt::FileName, rt::FileName&>);
static_assert(std::is_invocable_v<decltype(&rt::toOsPath), rt::FileName>);
static_assert(std::is_invocable_v<decltype(&rt::toOsPath), const char*>);  // a literal in the source

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "abc" and "ABC" can only both exist on a case-sensitive file system, which the lookup cases
    // below depend on.
    touch(tmp / "Data/Sub/File.TXT", "x");
    touch(tmp / "abc");
    touch(tmp / "ABC");
    touch(tmp / "M\xC3\xBCller.txt");  // "Müller.txt" on disk (UTF-8)
  }
  void TearDown() override { rt::clearError(); }
  zltest::ScratchFolder tmp{"zl-core"};
};

// Each level of the name is matched against the folder's real entries without regard to case.
// Levels that do not exist keep the caller's spelling from that point on. For
// "data\\Missing\\Deeper\\x.TXT", only "Data" is found, and the rest stays as typed.
TEST_F(PathsTest, ResolvesBackslashesAndCaseWithinEachFolder) {
  struct Case {
    const char* name;
    const char* expected;  // relative to the temp folder
  } cases[] = {
      {"data\\sub\\file.txt", "Data/Sub/File.TXT"},
      {"DATA/SUB/FILE.txt   ", "Data/Sub/File.TXT"},  // trailing blanks dropped
      {".\\data\\Sub", "Data/Sub"},                   // .\ is the current folder
      {"data\\sub\\", "Data/Sub/"},                   // a trailing separator stays
      {"data\\SUB\\new.txt", "Data/Sub/new.txt"},     // a new file keeps its spelling
      {"data\\Missing\\Deeper\\x.TXT", "Data/Missing/Deeper/x.TXT"},
      {"data\\..\\data\\sub", "Data/../Data/Sub"},
      {"abc", "abc"},                          // exact name wins
      {"Abc", "ABC"},                          // several match: first in byte order
      {"m\xFCller.TXT", "M\xC3\xBCller.txt"},  // ANSI bytes, case folded
      {"M\xDCLLER.TXT", "M\xC3\xBCller.txt"},
  };
  for (const Case& c : cases) {
    // toOsPathIn resolves the name against the given folder, and the whole resulting string is
    // compared, so any leftover separator or blank would fail.
    EXPECT_EQ(rt::toOsPathIn(rt::OsPath(tmp.path()), c.name).str(), (tmp.path() / c.expected).string()) << c.name;
  }
  // The forms without a base folder resolve against the current folder and return a relative
  // result with no leading "./".
  fs::current_path(tmp.path());
  EXPECT_EQ(rt::toOsPath(".\\data\\sub\\file.txt").str(), "Data/Sub/File.TXT");
  EXPECT_EQ(rt::toOsPath("DATA").str(), "Data");
  EXPECT_EQ(rt::toOsPath(".\\").str(), ".");
  EXPECT_EQ(rt::toOsPath("   ").str(), "");
  // The string is built with an explicit length of 13 so that it holds a NUL. Everything from the
  // NUL on is ignored.
  EXPECT_EQ(rt::toOsPath(rt::FileName(std::string("data\\sub\0junk", 13))).str(), "Data/Sub");
}

TEST_F(PathsTest, DoubleByteNamesKeepTheirSecondByte) {
  // In code page 932 the character U+8868 is 95h 5Ch: its second byte is a
  // backslash that must not be taken for a separator.
  ASSERT_TRUE(rt::isSupportedCodePage(932));
  // The ANSI code page is switched for this test only. The Restore guard's destructor puts 1252
  // back when the test body ends, whichever expectations failed.
  rt::setAnsiCodePage(932);
  struct Restore {
    ~Restore() { rt::setAnsiCodePage(1252); }
  } restore;
  // The folder on disk is stored under the system's UTF-8 name. The runtime refers to it by the
  // two-byte code-page name held in folder.
  touch(tmp / "\xE8\xA1\xA8/a.txt");
  const std::string folder = "\x95\x5C";
  EXPECT_EQ(rt::toOsPathIn(rt::OsPath(tmp.path()), rt::FileName(folder + "\\A.TXT")).str(),
            (tmp / "\xE8\xA1\xA8/a.txt").string());
  std::vector<std::string> names;
  // The listing pattern runs through the same splitting, so the 5Ch byte inside the folder name
  // must not end the folder level there.
  for (const rt::DirEntry& e : rt::directory(tmp.path().string() + "\\" + folder + "\\*.TXT")) names.push_back(e.name);
  EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
  // Listed folder names come back in the ANSI code page, so the entry must equal the two-byte
  // form, not the bytes on disk.
  const auto top = rt::directory(tmp.path().string() + "/*.*", rt::ff_::DIRECTORY);
  EXPECT_TRUE(std::any_of(top.begin(), top.end(), [&](const rt::DirEntry& e) { return e.name == folder; }));
}

TEST_F(PathsTest, DriveLettersMeanTheRoot) {
  const std::string abs = tmp.path().string();
  // A drive letter in front of an absolute path is dropped, and the rest is resolved from the root
  // as usual.
  EXPECT_EQ(rt::toOsPath(rt::FileName("C:" + backslashed(abs) + "\\DATA\\sub\\FILE.TXT")).str(),
            abs + "/Data/Sub/File.TXT");
  EXPECT_EQ(rt::toOsPath(rt::FileName("d:" + abs + "/data")).str(), abs + "/Data");
  fs::current_path(tmp.path());
  // A drive letter with no separator after it leaves a relative name, which resolves in the
  // current folder.
  EXPECT_EQ(rt::toOsPath("C:data\\sub").str(), "Data/Sub");  // drive-relative: the current folder
}

TEST_F(PathsTest, ExistsAndCurrentFolder) {
  fs::current_path(tmp.path());
  EXPECT_TRUE(rt::exists("DATA\\SUB\\FILE.TXT"));
  EXPECT_FALSE(rt::exists("data\\sub\\other.txt"));
  EXPECT_FALSE(rt::exists(""));

  // setPath resolves the name like toOsPath, changes the process's current folder and clears the
  // error code on success.
  ASSERT_TRUE(rt::setPath("data\\sub"));
  EXPECT_EQ(rt::errorCode(), 0);
  // Both sides are canonical paths, so a symbolic link in the scratch folder's location cannot
  // make them differ.
  EXPECT_EQ(fs::current_path(), fs::canonical(tmp.path() / "Data/Sub"));
  EXPECT_EQ(rt::currentPath(), fs::current_path().string());

  // A failed change sets PathNotFoundErr with its text and leaves the current folder where it was.
  EXPECT_FALSE(rt::setPath("no\\such\\folder"));
  EXPECT_EQ(rt::errorCode(), rt::PathNotFoundErr);
  EXPECT_EQ(rt::errorText(), "Path Not Found");
  EXPECT_EQ(fs::current_path(), fs::canonical(tmp.path() / "Data/Sub"));
}

// One trailing separator and any trailing blanks are removed. A bare root such as "C:\\", "\\" or
// "/" is kept as it is, since removing its separator would change its meaning.
TEST_F(PathsTest, ShortAndLongPathDropATrailingSeparator) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {{"C:\\work\\", "C:\\work"},
               {"C:\\work", "C:\\work"},
               {"/home/u/", "/home/u"},
               {"dir\\  ", "dir"},
               {"C:\\", "C:\\"},
               {"\\", "\\"},
               {"/", "/"}};
  for (const Case& c : cases) {
    EXPECT_EQ(rt::shortPath(c.name), c.expected) << c.name;
    EXPECT_EQ(rt::longPath(c.name), c.expected) << c.name;
  }
  fs::current_path(tmp.path());
  // With no argument, both give the current folder. Since that has no trailing separator,
  // appending "\\" and a name adds exactly one separator.
  EXPECT_EQ(rt::shortPath(), fs::current_path().string());
  EXPECT_EQ(rt::shortPath() + "\\VQZL_.STR", fs::current_path().string() + "\\VQZL_.STR");
}

TEST_F(PathsTest, ProgramFolderIsTheTestProgramsFolder) {
  EXPECT_EQ(fs::path(rt::programPath()).filename(), "test_platform_core");
  // The folder is the system's name, the full name the ANSI code page's.
  EXPECT_EQ(rt::programDir(), fs::path(rt::ansiToOsName(rt::programPath())).parent_path());
  EXPECT_TRUE(fs::is_directory(rt::programDir()));
}

TEST_F(PathsTest, ConfigFolderFollowsTheEnvironmentAndIsCreated) {
  // The order of precedence is: ZL_CONFIG_DIR as given, then XDG_CONFIG_HOME plus "zl", then HOME
  // plus ".config/zl". Each folder is created by the call that returns it.
  const fs::path own = tmp / "own/cfg";
  tmp.setEnv("ZL_CONFIG_DIR", own.c_str());
  tmp.setEnv("XDG_CONFIG_HOME", (tmp / "xdg").c_str());
  tmp.setEnv("HOME", (tmp / "home").c_str());
  EXPECT_EQ(rt::configDir(), own);
  EXPECT_TRUE(fs::is_directory(own));

  // An empty ZL_CONFIG_DIR counts as unset, and the lookup falls through to XDG_CONFIG_HOME.
  tmp.setEnv("ZL_CONFIG_DIR", "");
  EXPECT_EQ(rt::configDir(), tmp / "xdg/zl");
  EXPECT_TRUE(fs::is_directory(tmp / "xdg/zl"));

  // A null value removes the variable, leaving HOME as the only source.
  tmp.setEnv("ZL_CONFIG_DIR", nullptr);
  tmp.setEnv("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(rt::configDir(), tmp / "home/.config/zl");
  EXPECT_TRUE(fs::is_directory(tmp / "home/.config/zl"));
}

// Masks compare without regard to case, '?' stands for exactly one character and "*" ends at the
// last dot. This is why "main.clw.bak" fails "*.CLW", "*." matches only names with no extension,
// and "*.*" also matches those.
TEST(PathsMask, MatchesLikeDos) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"main.clw", "*.CLW", true},
      {"MAIN.CLW", "*.clw", true},
      {"main.clw.bak", "*.CLW", false},
      {"a.clw", "?.clw", true},
      {"ab.clw", "?.clw", false},
      {"noext", "*.*", true},
      {"noext", "*.", true},
      {"a.txt", "*.", false},
      {"abcdef", "abc*.*", true},
      {"abc.def", "abc*.*", true},
      {"xabc", "abc*.*", false},
      {"anything", "*", true},
      {"\xC4rger.txt", "\xE4*.TXT", true},  // Ärger / ä: case of the ANSI code page
      {"report1.txt", "report?.*", true},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::matchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    touch(tmp / "a.clw", "12345");
    touch(tmp / "B.CLW");
    touch(tmp / "c.txt");
    touch(tmp / "noext");
    // The leading dot makes this file hidden. The 0444 mode below makes ro.clw read-only. Sub.clw
    // is a folder that matches the file masks.
    touch(tmp / ".hidden.clw");
    touch(tmp / "ro.clw");
    fs::create_directory(tmp / "Sub.clw");
    ::chmod((tmp / "ro.clw").c_str(), 0444);
  }
  void TearDown() override { rt::clearError(); }

  // Collects just the names, in the order directory returns them.
  std::vector<std::string> names(const std::string& pathPattern, unsigned attrib) {
    std::vector<std::string> out;
    for (const rt::DirEntry& e : rt::directory(pathPattern, attrib)) out.push_back(e.name);
    return out;
  }
  zltest::ScratchFolder tmp{"zl-core"};
};

// The attribute value widens the result. NORMAL lists plain and read-only files, HIDDEN adds dot
// files and DIRECTORY adds folders. Names are ordered without regard to case, so "B.CLW" sorts
// between "a.clw" and "ro.clw".
TEST_F(DirectoryTest, MasksAndAttributeFilter) {
  using V = std::vector<std::string>;
  const std::string dir = backslashed(tmp.path().string());
  struct Case {
    std::string pathPattern;
    unsigned attrib;
    V expected;
  } cases[] = {
      {dir + "\\*.CLW", rt::ff_::NORMAL, V{"a.clw", "B.CLW", "ro.clw"}},
      {dir + "\\*.CLW", rt::ff_::HIDDEN, V{".hidden.clw", "a.clw", "B.CLW", "ro.clw"}},
      {dir + "\\*.CLW", rt::ff_::DIRECTORY, V{"a.clw", "B.CLW", "ro.clw", "Sub.clw"}},
      {dir + "\\*.CLW", rt::ff_::READONLY | rt::ff_::ARCHIVE, V{"a.clw", "B.CLW", "ro.clw"}},
      {dir + "\\*.*", rt::ff_::NORMAL, V{"a.clw", "B.CLW", "c.txt", "noext", "ro.clw"}},
      {dir + "\\*.", rt::ff_::NORMAL, V{"noext"}},
      {dir + "\\?.clw", rt::ff_::NORMAL, V{"a.clw", "B.CLW"}},
      {dir + "\\", rt::ff_::NORMAL, V{"a.clw", "B.CLW", "c.txt", "noext", "ro.clw"}},
      {dir, rt::ff_::NORMAL, V{"a.clw", "B.CLW", "c.txt", "noext", "ro.clw"}},  // a folder without mask
      {"C:" + dir + "\\SUB.CLW\\*.*", rt::ff_::NORMAL, V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(c.pathPattern, c.attrib), c.expected) << c.pathPattern << " " << c.attrib;
  EXPECT_EQ(rt::errorCode(), 0);

  fs::current_path(tmp.path());
  // A relative pattern, with or without ".\\", lists the current folder.
  EXPECT_EQ(names("*.TXT", rt::ff_::NORMAL), V{"c.txt"});
  EXPECT_EQ(names(".\\*.txt", rt::ff_::NORMAL), V{"c.txt"});
}

TEST_F(DirectoryTest, EntryFields) {
  // 15 Mar 2020 10:20:30.45 local time.
  struct tm local {};
  local.tm_year = 120;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 10;
  local.tm_min = 20;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  // Access and modification times are both set, with 450000000 nanoseconds as the fraction of a
  // second.
  const timespec when[2] = {{std::mktime(&local), 450000000}, {std::mktime(&local), 450000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (tmp / "a.clw").c_str(), when, 0), 0);

  const auto rows = rt::directory(tmp.path().string() + "/*.*", rt::ff_::DIRECTORY);
  // Six rows: the five plain files plus Sub.clw, with the hidden file left out, in
  // case-insensitive order. So index 4 is ro.clw and index 5 is the folder.
  ASSERT_EQ(rows.size(), 6u);
  const rt::DirEntry& a = rows[0];
  EXPECT_EQ(a.name, "a.clw");
  EXPECT_EQ(a.shortName, "a.clw");
  EXPECT_EQ(a.size, 5);
  EXPECT_EQ(a.attrib, rt::ff_::NORMAL);
  EXPECT_EQ(a.date, 80066);  // days since 28 Dec 1800
  // The time field counts hundredths of a second since midnight plus one: 37230 seconds give
  // 3723000, the .45 adds 45, and the one makes 3723046.
  EXPECT_EQ(a.time, (10 * 3600 + 20 * 60 + 30) * 100 + 45 + 1);

  const rt::DirEntry& ro = rows[4];
  EXPECT_EQ(ro.name, "ro.clw");
  EXPECT_EQ(ro.attrib, rt::ff_::READONLY);
  const rt::DirEntry& sub = rows[5];
  EXPECT_EQ(sub.name, "Sub.clw");
  EXPECT_EQ(sub.attrib, rt::ff_::DIRECTORY);
  EXPECT_EQ(sub.size, 0);
}

// A row holds the name in the ANSI code page. A file whose name has a
// character the page cannot hold (an Omega) would come as "T?.clw": a name
// that leads to another file, or none. Such files are not listed.
TEST_F(DirectoryTest, NamesTheCodePageCannotHoldAreNotListed) {
  touch(tmp / "T\xCE\xA9.clw");  // TΩ
  touch(tmp / "T\xC3\xA4.clw");  // Tä
  // Only the name the default code page can hold is listed, and it is given in that page's
  // single-byte form.
  EXPECT_EQ(names(tmp.path().string() + "\\T*.clw", rt::ff_::NORMAL), std::vector<std::string>{"T\xE4.clw"});
}

TEST_F(DirectoryTest, MissingFolderGivesNoRowsAndError3) {
  // An earlier error is set first, which shows that directory replaces it with its own result.
  rt::setError(rt::FileNotFoundErr);
  EXPECT_TRUE(rt::directory((tmp / "nowhere/*.*").string(), rt::ff_::NORMAL).empty());
  EXPECT_EQ(rt::errorCode(), rt::PathNotFoundErr);
  // A successful listing sets the error code back to 0.
  EXPECT_FALSE(rt::directory(tmp.path().string() + "\\*.clw", rt::ff_::NORMAL).empty());
  EXPECT_EQ(rt::errorCode(), 0);
}

}  // namespace
