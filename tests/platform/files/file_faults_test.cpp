// Data files under faults: creators racing each other, links, files left by
// killed processes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "files_fixture.h"

using zltest::FilesTest;

namespace {

bool addEntry(rt::File& f, const std::string& lookup) {
  f.clear();
  f.setText("LOOKUP", lookup);
  f.setText("ENTRYTYPE", "String");
  return f.add();
}

long countOf(const std::string& name) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return -1;
  long n = f.records();
  f.close();
  return n;
}

}  // namespace

TEST_F(FilesTest, CreateIfAbsentOpensWhatAnotherCreatorMade) {
  rt::File first(zltest::langDecl()), second(zltest::langDecl());
  first.setName(rt::FileName(path("t.tlf")));
  second.setName(rt::FileName(path("t.tlf")));
  bool existed = true;
  ASSERT_TRUE(first.createIfAbsent(&existed));
  EXPECT_FALSE(existed);
  ASSERT_TRUE(first.open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(addEntry(first, "kept"));
  ASSERT_TRUE(second.createIfAbsent(&existed));
  EXPECT_TRUE(existed);
  ASSERT_TRUE(second.open(rt::ReadWrite | rt::DenyNone));
  EXPECT_EQ(second.records(), 1);
  second.close();
  first.close();
}

// Two processes that find no file and create it at the same moment: both
// entries end up in the one file.
TEST_F(FilesTest, TwoCreatorsAtOnceLoseNothing) {
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const std::string name = path("race" + std::to_string(round) + ".tlf");
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> kids;
    for (int k = 0; k < 2; ++k) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(gate[1]);
        char c;
        [[maybe_unused]] ssize_t n = ::read(gate[0], &c, 1);  // all start together
        rt::File f(zltest::langDecl());
        f.setName(rt::FileName(name));
        bool good =
            f.open(rt::ReadWrite | rt::DenyNone) || (f.createIfAbsent() && f.open(rt::ReadWrite | rt::DenyNone));
        good = good && addEntry(f, "entry " + std::to_string(k));
        f.close();
        ::_exit(good ? 0 : 1);
      }
      kids.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : kids) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(countOf(name), 2);
  }
}

TEST_F(FilesTest, CreateThroughALinkKeepsTheLinkAndTheMode) {
  std::filesystem::create_directory(dir / "real");
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("real/t.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_EQ(::chmod(path("real/t.tlf").c_str(), 0640), 0);
  std::filesystem::create_symlink("real/t.tlf", dir / "t.tlf");
  f.setName(rt::FileName(path("t.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(addEntry(f, "through the link"));
  f.close();
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "t.tlf"));
  EXPECT_EQ(countOf(path("real/t.tlf")), 1);
  struct stat st {};
  ASSERT_EQ(::stat(path("real/t.tlf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A link to nothing gets its file; it stays a link.
  std::filesystem::create_symlink("real/new.tlf", dir / "new.tlf");
  f.setName(rt::FileName(path("new.tlf")));
  ASSERT_TRUE(f.create());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "new.tlf"));
  EXPECT_EQ(countOf(path("real/new.tlf")), 0);
}

// A process killed while it creates a file leaves the file it was writing
// beside; the next one to create or open the file removes it.
TEST_F(FilesTest, FilesLeftByAKilledCreatorGo) {
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string left = path("t.tlf.zlnew." + std::to_string(dead));
  for (const std::string& p : {left, left + "-journal"}) {
    std::ofstream(p) << "partial";
  }
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("t.tlf")));
  ASSERT_TRUE(f.create());
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_FALSE(std::filesystem::exists(left + "-journal"));

  std::ofstream(left) << "partial";
  ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyNone));
  f.close();
  EXPECT_FALSE(std::filesystem::exists(left));
}

// A file that is there but that this user may not open is refused as such
// (Access Denied), never as a missing file, in both drivers. Run as another
// user in a child process (the tests run as the super-user, who may open
// anything).
TEST_F(FilesTest, AFileThisUserMayNotOpenIsDeniedNotMissing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to open as another user";
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  {
    rt::File made(zltest::langDecl());
    made.setName(rt::FileName(path("closed.tlf")));
    ASSERT_TRUE(made.create());
  }
  ASSERT_TRUE(std::ofstream(path("closed.clw")) << "  STRING('x')\n");
  rt::FileDecl text;
  text.label = "SOURCEFILE";
  text.prefix = "SOU";
  text.driver = rt::Driver::Ascii;
  text.recordSize = 20;
  text.fields = {{"STR", rt::FieldType::String, 0, 20}};
  const struct Case {
    const char* name;
    rt::FileDecl decl;
  } cases[] = {{"closed.tlf", zltest::langDecl()}, {"closed.clw", text}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chmod(path(c.name).c_str(), 0), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
      rt::File f(c.decl);
      f.setName(rt::FileName(path(c.name)));
      if (f.open(rt::ReadOnly | rt::DenyNone)) ::_exit(101);
      ::_exit(rt::errorCode() == rt::AccessDeniedErr && rt::lastFileFault() == rt::FileFault::Denied ? 0
                                                                                                     : rt::errorCode());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the error given was " << WEXITSTATUS(status);
  }
}
