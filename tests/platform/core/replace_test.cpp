// Atomic replacement of a file: content, links, mode, owner and every failure.
#include "platform/core/replace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& p, const std::string& text, mode_t mode = 0644) {
  { std::ofstream(p, std::ios::binary) << text; }
  ASSERT_EQ(::chmod(p.c_str(), mode), 0);
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Names in the folder other than the ones given: files left beside.
std::vector<std::string> leftovers(const fs::path& dir, std::initializer_list<std::string> known) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
  }
  return out;
}

// Runs `body` in a child process as an ordinary user (nobody), so that
// permissions count even when the tests run as the super-user; its exit
// status is the number of failed checks.
int asNobody(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(ReplaceFile, CreatesAndReplacesWholeLeavingNothingBeside) {
  zltest::ScratchFolder t("replace");
  const fs::path f = t / "a.ini";
  rt::Replaced r = rt::replaceFile(f.string(), "one\n");
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(zltest::ScratchFolder::read(f), "one\n");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(f), 0666 & ~mask);
  r = rt::replaceFile(f.string(), "two, longer\n");
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(zltest::ScratchFolder::read(f), "two, longer\n");
  EXPECT_TRUE(r.note.empty()) << r.note;
  EXPECT_TRUE(leftovers(t.path(), {"a.ini"}).empty());
}

TEST(ReplaceFile, KeepsTheModeOfTheFileItReplaces) {
  zltest::ScratchFolder t("replace");
  for (mode_t mode : {0600, 0640, 0755, 0604}) {
    SCOPED_TRACE(mode);
    const fs::path f = t / "m";
    put(f, "old", mode);
    ASSERT_TRUE(rt::replaceFile(f.string(), "new"));
    EXPECT_EQ(modeOf(f), mode);
    EXPECT_EQ(zltest::ScratchFolder::read(f), "new");
  }
}

TEST(ReplaceFile, WritesThroughSymbolicLinksAndKeepsThemLinks) {
  zltest::ScratchFolder t("replace");
  fs::create_directory(t / "real");
  put(t / "real" / "fr.tlf", "old", 0600);
  fs::create_symlink("real/fr.tlf", t / "hop");  // relative, through a chain
  fs::create_symlink(t / "hop", t / "fr.tlf");   // absolute
  ASSERT_TRUE(rt::replaceFile((t / "fr.tlf").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(t / "fr.tlf"));
  EXPECT_TRUE(fs::is_symlink(t / "hop"));
  EXPECT_EQ(zltest::ScratchFolder::read(t / "real" / "fr.tlf"), "new");
  EXPECT_EQ(modeOf(t / "real" / "fr.tlf"), 0600u);
  EXPECT_TRUE(leftovers(t / "real", {"fr.tlf"}).empty());

  // A dangling link gets its target; it stays a link.
  fs::create_symlink("missing.ini", t / "dangling");
  ASSERT_TRUE(rt::replaceFile((t / "dangling").string(), "made"));
  EXPECT_TRUE(fs::is_symlink(t / "dangling"));
  EXPECT_EQ(zltest::ScratchFolder::read(t / "missing.ini"), "made");

  // Links that loop are refused.
  fs::create_symlink("loop2", t / "loop1");
  fs::create_symlink("loop1", t / "loop2");
  rt::Replaced r = rt::replaceFile((t / "loop1").string(), "x");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, ELOOP);
}

TEST(ReplaceFile, EveryHardLinkSeesTheNewData) {
  zltest::ScratchFolder t("replace");
  put(t / "a", "old", 0640);
  fs::create_hard_link(t / "a", t / "b");
  ASSERT_TRUE(rt::replaceFile((t / "a").string(), "new and longer"));
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), "new and longer");
  EXPECT_EQ(zltest::ScratchFolder::read(t / "b"), "new and longer");
  EXPECT_EQ(fs::hard_link_count(t / "a"), 2u);
  ASSERT_TRUE(rt::replaceFile((t / "b").string(), "short"));
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), "short");
  EXPECT_TRUE(leftovers(t.path(), {"a", "b"}).empty());
}

// A hard-linked file is written in place after its new content is whole
// beside it. A limit on the file size set only once that copy is written
// makes the in-place write itself fail: ignored (EFBIG, as a full disk
// gives ENOSPC) or killing the writer (SIGXFSZ) in the middle.
struct InPlaceFault {
  std::size_t oldSize, newSize;
  rlim_t limit;
  bool killed;  // SIGXFSZ left to kill the writer
};

int replaceHardLinkedUnderLimit(const fs::path& f, const InPlaceFault& fault, std::string* message) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (!fault.killed) ::signal(SIGXFSZ, SIG_IGN);
    const std::string content(fault.newSize, 'n');
    rt::Replaced r = rt::replaceFileWith(f.string(), [&](const std::string& beside, int& err, std::string&) {
      std::ofstream(beside, std::ios::binary) << content;
      struct rlimit rl {
        fault.limit, fault.limit
      };
      if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) err = errno;
      return err == 0;
    });
    const std::string text = std::to_string(r.error) + " " + r.message;
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], text.data(), text.size());
    ::_exit(r.ok ? 0 : 1);
  }
  ::close(pipeFds[1]);
  char buf[512];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) message->append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(ReplaceFile, AFullDiskLeavesAHardLinkedFileAsItWas) {
  zltest::ScratchFolder t("replace");
  const std::string old(64 << 10, 'o');
  for (const InPlaceFault& fault :
       {InPlaceFault{64 << 10, 128 << 10, 100 << 10, false}, InPlaceFault{64 << 10, 64 << 10, 8 << 10, false}}) {
    SCOPED_TRACE(fault.limit);
    put(t / "a", old);
    fs::remove(t / "b");
    fs::create_hard_link(t / "a", t / "b");
    std::string message;
    EXPECT_EQ(replaceHardLinkedUnderLimit(t / "a", fault, &message), 1) << message;
    // The cause is the limit's, not a stale one.
    EXPECT_EQ(message.rfind(std::to_string(EFBIG) + " ", 0), 0u) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    // With the space reserved before anything is written, both names keep
    // the old data and nothing is left beside.
    if (fault.newSize > fault.oldSize) {
      EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), old);
      EXPECT_EQ(zltest::ScratchFolder::read(t / "b"), old);
      EXPECT_TRUE(leftovers(t.path(), {"a", "b"}).empty());
    } else {
      // No space to reserve: the write failed in the middle, and the whole
      // new content stays beside until the file is repaired from it.
      EXPECT_NE(message.find("a.zlwhole"), std::string::npos) << message;
      rt::removeStaleBeside((t / "a").string());
      ASSERT_TRUE(fs::exists(t / "a.zlwhole"));
      rt::Replaced r = rt::repairInterrupted((t / "b").string());  // a hard link of it has no copy beside
      EXPECT_TRUE(r && r.note.empty()) << r.message;
      r = rt::repairInterrupted((t / "a").string());
      ASSERT_TRUE(r) << r.message;
      EXPECT_NE(r.note.find("completed"), std::string::npos);
      EXPECT_EQ(zltest::ScratchFolder::read(t / "b"), std::string(fault.newSize, 'n'));
      EXPECT_TRUE(leftovers(t.path(), {"a", "b"}).empty());
    }
  }
}

TEST(ReplaceFile, AWriterKilledInTheMiddleOfAnInPlaceWriteLosesNothing) {
  zltest::ScratchFolder t("replace");
  const std::string old(200 << 10, 'o'), neu(200 << 10, 'n');
  put(t / "a", old);
  fs::create_hard_link(t / "a", t / "b");
  std::string message;
  ASSERT_EQ(replaceHardLinkedUnderLimit(t / "a", {200 << 10, 200 << 10, 100 << 10, true}, &message), 1000 + SIGXFSZ)
      << message;
  // Both names hold a damaged file; the whole new content lies beside, and
  // the clean-up of files left by dead writers leaves it.
  EXPECT_NE(zltest::ScratchFolder::read(t / "b"), neu);
  rt::removeStaleBeside((t / "a").string());
  ASSERT_TRUE(fs::exists(t / "a.zlwhole"));
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a.zlwhole"), neu);
  // The next save of the file completes that write before its own.
  rt::Replaced r = rt::replaceFileWith((t / "a").string(), [&](const std::string&, int& err, std::string&) {
    EXPECT_EQ(zltest::ScratchFolder::read(t / "b"), neu);
    err = ENOSPC;
    return false;
  });
  EXPECT_FALSE(r);
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), neu);
  EXPECT_TRUE(leftovers(t.path(), {"a", "b"}).empty());
  EXPECT_EQ(fs::hard_link_count(t / "a"), 2u);
}

TEST(ReplaceFile, CreateOnlyLeavesAnExistingFileAlone) {
  zltest::ScratchFolder t("replace");
  const fs::path f = t / "target";
  ASSERT_TRUE(rt::replaceFile(f.string(), "first", rt::ReplaceMode::CreateOnly));
  rt::Replaced r = rt::replaceFile(f.string(), "second", rt::ReplaceMode::CreateOnly);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, EEXIST);
  EXPECT_EQ(zltest::ScratchFolder::read(f), "first");
  // Another creator that gets there while this one writes wins, too.
  r = rt::replaceFileWith((t / "raced").string(),
                          [&](const std::string&, int&, std::string&) {
                            put(t / "raced", "theirs");
                            return true;
                          },
                          rt::ReplaceMode::CreateOnly);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, EEXIST);
  EXPECT_EQ(zltest::ScratchFolder::read(t / "raced"), "theirs");
  EXPECT_TRUE(leftovers(t.path(), {"target", "raced"}).empty());
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNothingBeside) {
  zltest::ScratchFolder t("replace");
  const fs::path f = t / "env.ini";
  put(f, "old");
  rt::Replaced r = rt::replaceFileWith(f.string(), [](const std::string&, int& err, std::string&) {
    err = ENOSPC;
    return false;
  });
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_NE(r.message.find("No space left on device"), std::string::npos) << r.message;
  EXPECT_EQ(zltest::ScratchFolder::read(f), "old");
  EXPECT_TRUE(leftovers(t.path(), {"env.ini"}).empty());

  r = rt::replaceFile((t / "no" / "such" / "folder.ini").string(), "x");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, ENOENT);
  fs::create_directory(t / "dir");
  r = rt::replaceFile((t / "dir").string(), "x");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, EISDIR);
}

TEST(ReplaceFile, PermissionsRefuseAndSayWhatCouldNotBeKept) {
  zltest::ScratchFolder t("replace");
  ASSERT_EQ(::chmod(t.path().c_str(), 0777), 0);
  put(t / "readonly", "old", 0444);
  fs::create_directory(t / "closed");
  put(t / "closed" / "f", "old", 0666);
  ASSERT_EQ(::chmod((t / "closed").c_str(), 0555), 0);
  put(t / "theirs", "old", 0666);
  if (::getuid() == 0) {
    ASSERT_EQ(::chown((t / "theirs").c_str(), 12345, 12345), 0);
  }
  int failures = asNobody([&] {
    int bad = 0;
    rt::Replaced r = rt::replaceFile((t / "readonly").string(), "new");
    bad += r.ok || r.error != EACCES;
    r = rt::replaceFile((t / "closed" / "f").string(), "new");
    bad += r.ok || r.error != EACCES;
    r = rt::replaceFile((t / "theirs").string(), "new");
    bad += !r.ok || r.note.find("owner") == std::string::npos;
    return bad;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(zltest::ScratchFolder::read(t / "readonly"), "old");
  EXPECT_EQ(zltest::ScratchFolder::read(t / "closed" / "f"), "old");
  EXPECT_EQ(zltest::ScratchFolder::read(t / "theirs"), "new");
  EXPECT_TRUE(leftovers(t / "closed", {"f"}).empty());
}

TEST(ReplaceFile, KeepsTheOwnerWhereItMay) {
  if (::getuid() != 0) GTEST_SKIP() << "giving a file away needs the super-user";
  zltest::ScratchFolder t("replace");
  put(t / "f", "old", 0640);
  ASSERT_EQ(::chown((t / "f").c_str(), 12345, 23456), 0);
  rt::Replaced r = rt::replaceFile((t / "f").string(), "new");
  ASSERT_TRUE(r) << r.message;
  EXPECT_TRUE(r.note.empty()) << r.note;
  struct stat st {};
  ASSERT_EQ(::stat((t / "f").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ReplaceFile, FilesLeftByDeadProcessesAreRemoved) {
  zltest::ScratchFolder t("replace");
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead);
  const std::string me = std::to_string(::getpid());
  for (const std::string& n :
       std::vector<std::string>{"x.db.zlnew." + d, "x.db.zlnew." + d + "-journal", "x.db.zlnew." + d + "-3",
                                "x.db.zlnew." + me, "x.db.zlnew.1", "x.db.zlnew.abc", "y.db.zlnew." + d, "x.db"})
    put(t / n, "");
  rt::removeStaleBeside((t / "x.db").string());
  std::vector<std::string> left = leftovers(t.path(), {});
  std::sort(left.begin(), left.end());
  std::vector<std::string> want = {"x.db", "x.db.zlnew." + me, "x.db.zlnew.1", "x.db.zlnew.abc", "y.db.zlnew." + d};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
}

}  // namespace
