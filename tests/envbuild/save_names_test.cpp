// The files zlev writes (environment files and NLS files) under names of
// every kind, as its windows hand them over (runtime names in the ANSI code
// page): written where the name says, byte for byte, nothing left beside
// them, and read by zlfile; an environment file a job holds is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "envbuild/envwriter.h"
#include "envbuild/nlsfile.h"
#include "platform/core/codepage.h"
#include "platform/files/file.h"
#include "platform/files/sharelock.h"
#include "tests/support/names.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

std::string content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> folderNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

std::string zlfileDump(const fs::path& path) {
  std::string command = "'" ZLFILE_PROGRAM "' dump '" + path.string() + "' --text 300 2>&1";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

class ZlevWrites : public ::testing::TestWithParam<zltest::PersonName> {
 protected:
  zltest::ScratchFolder s{"zlevnames"};
};

TEST_P(ZlevWrites, EnvironmentAndNlsFilesUnderTheNameGiven) {
  const zltest::PersonName& n = GetParam();
  const fs::path dir = n.folder.empty() ? s.path() : s.path() / n.folder;
  fs::create_directories(dir);
  const fs::path env = dir / n.file(".env");
  // A value in the ANSI code page (é is E9h in Windows-1252).
  const std::vector<std::string> lines = {"CLACOLSEQ=WINDOWS", "CLAMONTH=\"janvier\",\"f\xE9vrier\"",
                                          "ClaMsg2=Fichier"};
  std::string error;
  ASSERT_TRUE(zlev::WriteEnvFile(rt::fromUtf8(env.string()), lines, &error)) << error;
  EXPECT_EQ(content(env), "CLACOLSEQ=WINDOWS\r\nCLAMONTH=\"janvier\",\"f\xE9vrier\"\r\nClaMsg2=Fichier\r\n");
  EXPECT_EQ(folderNames(dir), std::set<std::string>{env.filename().string()});
  const std::string dump = zlfileDump(env);
  EXPECT_NE(dump.find("CLAMONTH=\"janvier\",\"février\""), std::string::npos) << dump;

  // Written again over the old one: the same file, the new content.
  ASSERT_TRUE(zlev::WriteEnvFile(rt::fromUtf8(env.string()), {"CLACOLSEQ=\"\""}, &error)) << error;
  EXPECT_EQ(content(env), "CLACOLSEQ=\"\"\r\n");
  EXPECT_EQ(folderNames(dir), std::set<std::string>{env.filename().string()});

  const fs::path nls = dir / n.file(".nls");
  ASSERT_TRUE(zlev::WriteNlsFile(0x040C, 0x0407, rt::FileName(rt::fromUtf8(nls.string())), &error)) << error;
  EXPECT_NE(content(nls).find("CurrLCID=1031"), std::string::npos) << content(nls);
  EXPECT_EQ(folderNames(dir), (std::set<std::string>{env.filename().string(), nls.filename().string()}));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ZlevWrites, ::testing::ValuesIn(zltest::namesTheCodePageHolds()),
                         zltest::PersonNameLabel());

TEST(ZlevWritesHeld, EnvironmentFileAJobHoldsIsRefusedAndKept) {
  zltest::ScratchFolder s("zlevheld");
  const fs::path env = s.path() / "fra.env";
  std::ofstream(env, std::ios::binary) << "CLACOLSEQ=WINDOWS\r\n";
  rt::files_detail::ShareLock job;  // as a zlsm job holds a file: read-only, denying writers
  ASSERT_EQ(job.acquire(env.string(), rt::ReadOnly | rt::DenyWrite), 0);
  std::string error;
  EXPECT_FALSE(zlev::WriteEnvFile(env.string(), {"CLACOLSEQ=\"\""}, &error));
  EXPECT_NE(error.find("Access Denied"), std::string::npos) << error;
  EXPECT_EQ(content(env), "CLACOLSEQ=WINDOWS\r\n");
  job.release();
  EXPECT_TRUE(zlev::WriteEnvFile(env.string(), {"CLACOLSEQ=\"\""}, &error)) << error;
  EXPECT_EQ(content(env), "CLACOLSEQ=\"\"\r\n");
}

// In a folder other users may write (sticky, as /tmp), another user's link
// at the name zlev saves to, leading to a file of ours or to nowhere: the
// save is refused, says why, and neither writes the file it points at nor
// makes a missing one.
TEST(ZlevWritesShared, AnotherUsersLinkAtTheEnvironmentFilesNameIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link needs the super-user to make";
  zltest::ScratchFolder s("zlevshared");
  const fs::path shared = s.path() / "shared", precious = s.path() / "precious.txt", env = shared / "enu.env";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  std::ofstream(precious, std::ios::binary) << "ours\n";
  for (const fs::path& to : {precious, s.path() / "made.env"}) {
    SCOPED_TRACE(to.string());
    fs::remove(env);
    fs::create_symlink(to, env);
    ASSERT_EQ(::lchown(env.c_str(), 4312, 4312), 0);
    std::string error;
    EXPECT_FALSE(zlev::WriteEnvFile(env.string(), {"CLACOLSEQ=\"\""}, &error));
    EXPECT_NE(error.find("is another user's, in a folder other users may write"), std::string::npos) << error;
    EXPECT_EQ(content(precious), "ours\n");
    EXPECT_FALSE(fs::exists(s.path() / "made.env"));
    EXPECT_TRUE(fs::is_symlink(env));
  }
}

}  // namespace
