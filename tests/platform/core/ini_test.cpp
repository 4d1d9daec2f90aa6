/*
 * Exercises the profile reader and writer on files in a scratch folder whose config subfolder is
 * named by ZL_CONFIG_DIR. Reads match section and key names without regard to case and use only
 * the first section of a name. putIni, deleteIniKey, deleteIniSection and editIni each rewrite the
 * file while keeping untouched lines, comments, order and the file's own line ending. Further
 * tests check that old readers keep their bytes, that permissions survive, that symbolic links are
 * followed, that binary files are refused, and that concurrent threads and processes lose no keys.
 * IniFile is the in-memory form that parse and load return and that editIni hands to its callback.
 */
#include "platform/core/ini.h"

#include "platform/core/errors.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Opened in binary mode, so CRLF pairs in the text reach the disk unchanged.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Before each test, points ZL_CONFIG_DIR at the scratch folder's config subfolder, where bare
// profile names are placed; TearDown clears the error state, since the refused writes set it.
class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.setEnv("ZL_CONFIG_DIR", (tmp / "config").c_str());
    file = (tmp / "test.ini").string();
  }
  void TearDown() override { rt::clearError(); }

  zltest::ScratchFolder tmp{"zl-core"};
  std::string file;
};

// CRLF lines with a ';' comment, a '#' line, blanks around keys and values, an empty value, a
// blank line, a key beginning with byte C4h, and a second [setup] that the first one shadows.
const char* kSample =
    "; settings of the editor\r\n"
    "[Setup]\r\n"
    "Dict File=C:\\dict\\main.ldf\r\n"
    "  ilZero =  1  \r\n"
    "Names=January February  March   \r\n"
    "Quoted=\"12/31/1999\"\r\n"
    "Empty=\r\n"
    "# not a key=1\r\n"
    "\r\n"
    "[Intl]\r\n"
    "sLanguage=deu\r\n"
    "\xC4nderung=ja\r\n"
    "[setup]\r\n"
    "Shadowed=yes\r\n";

TEST_F(IniTest, ReadsWithoutRegardToCaseAndKeepsValuesWhole) {
  writeFile(file, kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Setup", "Dict File", "C:\\dict\\main.ldf"},
      {"SETUP", "ILZERO", "1"},
      {"setup  ", "ilzero ", "1"},
      {"Setup", "Names", "January February  March"},  // embedded blanks kept, trailing dropped
      {"Setup", "Quoted", "\"12/31/1999\""},          // quotes are kept
      {"Setup", "Empty", ""},                         // present but empty: not the default
      {"Setup", "# not a key", "<default>"},          // comment line
      {"Setup", "Shadowed", "<default>"},             // only the first [setup] counts
      {"intl", "SLANGUAGE", "deu"},
      {"INTL", "\xE4NDERUNG", "ja"},  // letters of the ANSI code page too
      {"Intl", "Missing", "<default>"},
      {"Nowhere", "sLanguage", "<default>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::getIni(c.section, c.key, "<default>", file), c.expected) << c.section << "/" << c.key;
  // A missing file yields the default, not an error.
  EXPECT_EQ(rt::getIni("Setup", "ilZero", "x", (tmp / "missing.ini").string()), "x");

  // Sections are listed once each, in file order, as first spelled, so the later [setup] does not
  // appear; keys come from the first Setup only, without the '#' line.
  EXPECT_EQ(rt::iniSections(file), (std::vector<std::string>{"Setup", "Intl"}));
  EXPECT_EQ(rt::iniKeys("SETUP", file), (std::vector<std::string>{"Dict File", "ilZero", "Names", "Quoted", "Empty"}));
}

TEST_F(IniTest, WritesKeepOtherLinesCommentsAndOrder) {
  writeFile(file, kSample);
  ASSERT_TRUE(rt::putIni("SETUP", "ILZERO", "0", file));               // replaced in place
  ASSERT_TRUE(rt::putIni("Setup", "New Key", "a  b  ", file));         // end of its section
  ASSERT_TRUE(rt::putIni("intl", "sCountry", "Germany", file));        // end of its section
  ASSERT_TRUE(rt::putIni("VQ Lintara V5", "ZLTA5", "/opt/zl", file));  // a new section
  // The replaced line takes the caller's spelling of the key. The new key goes after the section's
  // last non-blank line, with the value's trailing blanks dropped. A new section is appended after
  // a blank line, and untouched lines keep their trailing blanks.
  EXPECT_EQ(zltest::ScratchFolder::read(file),
            "; settings of the editor\r\n"
            "[Setup]\r\n"
            "Dict File=C:\\dict\\main.ldf\r\n"
            "ILZERO=0\r\n"
            "Names=January February  March   \r\n"
            "Quoted=\"12/31/1999\"\r\n"
            "Empty=\r\n"
            "# not a key=1\r\n"
            "New Key=a  b\r\n"
            "\r\n"
            "[Intl]\r\n"
            "sLanguage=deu\r\n"
            "\xC4nderung=ja\r\n"
            "sCountry=Germany\r\n"
            "[setup]\r\n"
            "Shadowed=yes\r\n"
            "\r\n"
            "[VQ Lintara V5]\r\n"
            "ZLTA5=/opt/zl\r\n");
  EXPECT_EQ(rt::errorCode(), 0);
}

// The LF file has no final line ending, so the writer ends the last line with LF before appending;
// a file that does not yet exist gets CRLF.
TEST_F(IniTest, NewLinesFollowTheFilesLineEnding) {
  writeFile(file, "[A]\nx=1");  // LF, no final line ending
  ASSERT_TRUE(rt::putIni("A", "y", "2", file));
  ASSERT_TRUE(rt::putIni("B", "z", "3", file));
  EXPECT_EQ(zltest::ScratchFolder::read(file), "[A]\nx=1\ny=2\n\n[B]\nz=3\n");

  const std::string fresh = (tmp / "fresh.ini").string();
  ASSERT_TRUE(rt::putIni("File Error", "File Open Error", "VQZL_.STR opened", fresh));
  EXPECT_EQ(zltest::ScratchFolder::read(fresh), "[File Error]\r\nFile Open Error=VQZL_.STR opened\r\n");
}

// Every refused write must leave the file byte for byte as it was. A CR, LF or NUL in any part
// would split the entry over further lines; the other cases are a ']' in the section, an '=' or
// leading ';' in the key, an empty section and a blank key.
TEST_F(IniTest, RefusesLineBreaksAndBadNames) {
  writeFile(file, kSample);
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  } cases[] = {
      {"Setup", "ilZero", "1\r\n[Evil]"},
      {"Setup", "ilZero", "1\nx=2"},
      {"Setup\n", "ilZero", "1"},
      {"Setup", "il\rZero", "1"},
      {"Setup", "ilZero", std::string("a\0b", 3)},
      {"Se]tup", "k", "1"},
      {"Setup", "a=b", "1"},
      {"Setup", ";k", "1"},
      {"", "k", "1"},
      {"Setup", "  ", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(rt::putIni(c.section, c.key, c.value, file)) << c.section << "/" << c.key;
    EXPECT_EQ(zltest::ScratchFolder::read(file), kSample);
  }
}

// The stream opened before the write must still read kSample, so the new text is expected to
// replace the file rather than overwrite its bytes in place; the 0600 mode must carry over.
TEST_F(IniTest, ReplacementIsAtomicAndKeepsPermissions) {
  writeFile(file, kSample);
  ::chmod(file.c_str(), 0600);
  std::ifstream before(file, std::ios::binary);  // a reader that opened the old file
  ASSERT_TRUE(rt::putIni("Setup", "ilZero", "5", file));
  std::ostringstream old;
  old << before.rdbuf();
  EXPECT_EQ(old.str(), kSample);
  EXPECT_EQ(rt::getIni("Setup", "ilZero", "", file), "5");

  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Neither a temporary file nor a lock file is left beside it.
  for (const auto& e : fs::directory_iterator(tmp.path()))
    EXPECT_EQ(e.path().filename(), "test.ini") << "file left: " << e.path();
}

// The write must reach the link's target while the link itself stays a symbolic link.
TEST_F(IniTest, WritesThroughASymbolicLink) {
  writeFile(tmp / "real.ini", "[A]\r\nx=1\r\n");
  fs::create_symlink(tmp / "real.ini", tmp / "link.ini");
  ASSERT_TRUE(rt::putIni("A", "y", "2", (tmp / "link.ini").string()));
  EXPECT_TRUE(fs::is_symlink(tmp / "link.ini"));
  EXPECT_EQ(zltest::ScratchFolder::read(tmp / "real.ini"), "[A]\r\nx=1\r\ny=2\r\n");
}

// A data file at a profile's name (a language file saved as fra.nls, a
// damaged profile) holds no settings: it reads as empty, and a write is
// refused, naming the cause, rather than append a section to its bytes.
TEST_F(IniTest, AFileOfBinaryDataIsNeitherReadNorWrittenAsAProfile) {
  // Profile lines followed by a NUL and control bytes; sizeof minus 1 keeps the embedded NUL and
  // drops only the terminator.
  static const char kData[] = "[Intl]\r\nsLanguage=deu\r\n\0\x01\x02TPS";
  const std::string data(kData, sizeof kData - 1);
  writeFile(file, data);
  EXPECT_EQ(rt::getIni("Intl", "sLanguage", "none", file), "none");
  EXPECT_FALSE(rt::putIni("Intl", "sLanguage", "fra", file));
  EXPECT_EQ(rt::errorCode(), rt::BadFileErr);
  EXPECT_EQ(rt::errorFile(), file);
  EXPECT_EQ(rt::errorCause(), "it holds binary data, as a data file does");
  EXPECT_EQ(zltest::ScratchFolder::read(file), data);
}

// Two threads add 40 distinct keys each to one section; a count of 80 shows that no writer's
// rewrite dropped the other's key.
TEST_F(IniTest, ConcurrentWritersLoseNoKeys) {
  constexpr int kPerThread = 40;
  auto writer = [&](const char* prefix) {
    for (int i = 0; i < kPerThread; ++i) rt::putIni("Log", std::string(prefix) + std::to_string(i), "v", file);
  };
  std::thread a(writer, "a"), b(writer, "b");
  a.join();
  b.join();
  EXPECT_EQ(rt::iniKeys("Log", file).size(), 2u * kPerThread);
}

// The same check across forked processes, so the file must be guarded between processes, not only
// between threads. Each child ANDs its results and leaves with _exit, skipping the parent's exit
// handlers, and its status is checked.
TEST_F(IniTest, ConcurrentProcessesLoseNoKeys) {
  constexpr int kPerProcess = 25;
  std::vector<pid_t> children;
  for (const char* prefix : {"p", "q"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < kPerProcess; ++i) ok = rt::putIni("Log", prefix + std::to_string(i), "v", file) && ok;
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(rt::iniKeys("Log", file).size(), 2u * kPerProcess);
}

TEST_F(IniTest, WhereProfilesLive) {
  // A bare name lies in the configuration folder, found whatever its case.
  ASSERT_TRUE(rt::putIni("Setup", "sLanguage", "enu", "zlta.INI"));
  EXPECT_TRUE(fs::exists(tmp / "config/zlta.INI"));
  EXPECT_EQ(rt::getIni("SETUP", "SLANGUAGE", "", "ZLTA.ini"), "enu");
  // The name matches the existing zlta.INI without regard to case; an empty name gives WIN.INI,
  // and trailing blanks are cut from a name with no file.
  EXPECT_EQ(rt::profilePath("Zlta.Ini"), tmp / "config/zlta.INI");
  EXPECT_EQ(rt::profilePath(""), tmp / "config/WIN.INI");
  EXPECT_EQ(rt::profilePath("win.ini  "), tmp / "config/win.ini");

  // ".\name" lies in the current folder.
  fs::current_path(tmp.path());
  ASSERT_TRUE(rt::putIni("File Error", "File Open Error", "ok", ".\\VQZLErr.LOG"));
  EXPECT_TRUE(fs::exists(tmp / "VQZLErr.LOG"));
  EXPECT_EQ(rt::getIni("file error", "file open error", "", ".\\vqzlerr.log"), "ok");

  // Other paths go through the path mapping; a missing folder fails with 3.
  EXPECT_FALSE(rt::putIni("A", "k", "v", "no\\such\\dir\\x.ini"));
  EXPECT_EQ(rt::errorCode(), rt::PathNotFoundErr);
  // The failed write creates none of the missing folders.
  EXPECT_FALSE(fs::exists(tmp / "no"));
}

// deleteIniKey removes every line of the key, matched without case (x and X both go), so a second
// call finds none and returns false; deleteIniSection removes the header and its lines.
TEST_F(IniTest, DeletesKeysAndSections) {
  writeFile(file, "[A]\r\nx=1\r\ny=2\r\nX=3\r\n[B]\r\nz=1\r\n");
  EXPECT_TRUE(rt::deleteIniKey("a", "X", file));  // every line of the key
  EXPECT_FALSE(rt::deleteIniKey("a", "x", file));
  EXPECT_EQ(zltest::ScratchFolder::read(file), "[A]\r\ny=2\r\n[B]\r\nz=1\r\n");
  EXPECT_TRUE(rt::deleteIniSection("A", file));
  EXPECT_FALSE(rt::deleteIniSection("A", file));
  EXPECT_EQ(zltest::ScratchFolder::read(file), "[B]\r\nz=1\r\n");
}

// editIni runs the callback on one loaded IniFile and writes once; erasing a missing key returns
// false, which the chain expects.
TEST_F(IniTest, SeveralEditsInOneWrite) {
  writeFile(file, "[Env]\r\nCLAMSG2=old\r\n");
  ASSERT_TRUE(rt::editIni(file, [](rt::IniFile& ini) {
    return ini.set("Env", "CLAMSG2", "File Not Found") && ini.set("Env", "CLAMSG3", "Path Not Found") &&
           ini.erase("Env", "Missing") == false;
  }));
  EXPECT_EQ(zltest::ScratchFolder::read(file), "[Env]\r\nCLAMSG2=File Not Found\r\nCLAMSG3=Path Not Found\r\n");
  // An edit that declines writes nothing.
  EXPECT_FALSE(rt::editIni(file, [](rt::IniFile& ini) {
    ini.set("Env", "CLAMSG2", "changed");
    return false;
  }));
  EXPECT_EQ(rt::readIni(file).get("env", "clamsg2", ""), "File Not Found");
}

// parse works on text alone: value gives nullopt for a missing key, set appends after the last key
// in the text's LF ending, and load of a missing path gives no sections.
TEST(IniFileTest, ReadsOnceAndQueries) {
  rt::IniFile ini = rt::IniFile::parse("[Intl]\nsMonth=Jan Feb\ns1159=AM\n");
  EXPECT_EQ(ini.get("INTL", "smonth", ""), "Jan Feb");
  EXPECT_EQ(ini.value("Intl", "s2359"), std::nullopt);
  EXPECT_TRUE(ini.set("Intl", "s2359", "PM"));
  EXPECT_EQ(ini.text(), "[Intl]\nsMonth=Jan Feb\ns1159=AM\ns2359=PM\n");
  EXPECT_EQ(rt::IniFile::load("/nonexistent/dir/x.ini").sections(), std::vector<std::string>{});
}

}  // namespace
