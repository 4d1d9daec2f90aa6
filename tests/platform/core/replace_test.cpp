// Atomic replacement of a file: content, links, mode, owner and every failure.
#include "platform/core/replace.h"

#include <fcntl.h>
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

#include "tests/support/child.h"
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
// makes the write fail (EFBIG, as a full disk gives ENOSPC); the test
// switch ZL_FAULT makes the in-place write itself fail, or kills the writer,
// in the middle.
struct InPlaceFault {
  std::size_t oldSize, newSize;
  rlim_t limit;       // RLIM_INFINITY: none
  std::string fault;  // ZL_FAULT for the writer; empty: none
};

// The writes of an in-place replacement: the copy's record, its sync, its
// rename, (for a kill: the folder's sync,) then the in-place write's 64 KiB
// blocks (the 5th or 6th: its second).
constexpr const char* kSecondBlock = "5";
constexpr const char* kSecondBlockKilled = "6";

int replaceHardLinked(const fs::path& f, const InPlaceFault& fault, std::string* message) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    if (!fault.fault.empty()) ::setenv("ZL_FAULT", fault.fault.c_str(), 1);
    const std::string content(fault.newSize, 'n');
    rt::Replaced r = rt::replaceFileWith(f.string(), [&](const std::string& beside, int& err, std::string&) {
      std::ofstream(beside, std::ios::binary) << content;
      struct rlimit rl {
        fault.limit, fault.limit
      };
      if (fault.limit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &rl) != 0) err = errno;
      return err == 0;
    });
    const std::string text = std::to_string(r.error) + " " + r.message;
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], text.data(), text.size());
    // A simulated power failure past the save's last operation comes as
    // the process ends, as a program's does.
    if (fault.fault.rfind("crash:", 0) == 0) std::exit(r.ok ? 0 : 1);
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
       {InPlaceFault{64 << 10, 128 << 10, 100 << 10, ""}, InPlaceFault{64 << 10, 64 << 10, 8 << 10, ""},
        InPlaceFault{64 << 10, 128 << 10, RLIM_INFINITY, std::string("write:") + kSecondBlock + ":EFBIG"}}) {
    SCOPED_TRACE(fault.limit);
    put(t / "a", old);
    fs::remove(t / "b");
    fs::create_hard_link(t / "a", t / "b");
    std::string message;
    EXPECT_EQ(replaceHardLinked(t / "a", fault, &message), 1) << message;
    // The cause is the limit's, not a stale one.
    EXPECT_EQ(message.rfind(std::to_string(EFBIG) + " ", 0), 0u) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    if (fault.fault.empty()) {
      // The copy beside (with its record) cannot be written, or the space
      // cannot be reserved: both names keep the old data and nothing is
      // left beside.
      EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), old);
      EXPECT_EQ(zltest::ScratchFolder::read(t / "b"), old);
      EXPECT_TRUE(leftovers(t.path(), {"a", "b"}).empty());
    } else {
      // The write failed in the middle, and the whole new content stays
      // beside until the file is repaired from it.
      EXPECT_NE(message.find("a.zlwhole"), std::string::npos) << message;
      rt::removeStaleBeside((t / "a").string());
      ASSERT_TRUE(fs::exists(t / "a.zlwhole"));
      rt::Replaced r = rt::repairInterrupted((t / "b").string());  // a hard link of it has no copy beside
      EXPECT_TRUE(r && r.note.empty()) << r.message;
      r = rt::repairInterrupted((t / "a").string());
      ASSERT_TRUE(r) << r.message;
      EXPECT_NE(r.note.find("completed"), std::string::npos) << r.note;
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
  ASSERT_EQ(replaceHardLinked(t / "a", {200 << 10, 200 << 10, RLIM_INFINITY, std::string("kill:") + kSecondBlockKilled},
                              &message),
            1000 + SIGKILL)
      << message;
  // Both names hold a damaged file; the whole new content lies beside, and
  // the clean-up of files left by dead writers leaves it.
  EXPECT_NE(zltest::ScratchFolder::read(t / "b"), neu);
  EXPECT_NE(zltest::ScratchFolder::read(t / "b"), old);
  rt::removeStaleBeside((t / "a").string());
  ASSERT_TRUE(fs::exists(t / "a.zlwhole"));
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a.zlwhole").substr(0, neu.size()), neu);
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

// The writer killed at each of its writes in turn: once the next save or
// repair has run, every name holds the whole old or the whole new content.
TEST(ReplaceFile, AnInPlaceWriteKilledAnywhereIsWholeOnEveryNameAfterTheRepair) {
  zltest::ScratchFolder t("replace");
  // (the writer writes as many 'n' as the new content is long)
  const std::string old = std::string(150 << 10, 'o') + "end of old", neu((170 << 10) + 3, 'n');
  bool finished = false;
  for (int n = 1; !finished && n < 100; ++n) {
    SCOPED_TRACE(n);
    fs::remove(t / "a");
    fs::remove(t / "b");
    put(t / "a", old);
    fs::create_hard_link(t / "a", t / "b");
    std::string message;
    const int ended =
        replaceHardLinked(t / "a", {old.size(), neu.size(), RLIM_INFINITY, "kill:" + std::to_string(n)}, &message);
    finished = ended == 0;
    if (!finished) {
      EXPECT_EQ(ended, 1000 + SIGKILL) << message;
    }
    // Every other write beside the file: the repair through either name,
    // or the next save.
    if (n % 2 == 0) {
      // (as a batch job on the file does: what dead writers left beside goes too)
      rt::removeStaleBeside((t / "a").string());
      const rt::Replaced r = rt::repairInterrupted((t / "a").string());
      EXPECT_TRUE(r) << r.message;
    } else {
      const rt::Replaced r = rt::replaceFileWith((t / "a").string(), [](const std::string&, int& err, std::string&) {
        err = ENOSPC;  // a save that fails after the repair: the repair alone is seen
        return false;
      });
      EXPECT_FALSE(r);
    }
    for (const char* name : {"a", "b"}) {
      const std::string now = zltest::ScratchFolder::read(t / name);
      EXPECT_TRUE(now == old || now == neu) << name << " is neither whole";
    }
    EXPECT_EQ(fs::hard_link_count(t / "a"), 2u);
    EXPECT_EQ(leftovers(t.path(), {"a", "b"}), std::vector<std::string>{});
  }
  EXPECT_TRUE(finished);
}

// The copy an in-place write left is put into the file only while it is
// the writer's and the file still holds what the stopped write left.
TEST(ReplaceFile, AStoppedWritesCopyIsAppliedOnlyToTheFileItWasMadeFor) {
  zltest::ScratchFolder t("replace");
  const std::string old(200 << 10, 'o'), neu(200 << 10, 'n');
  auto stopped = [&] {
    fs::remove(t / "a");
    fs::remove(t / "b");
    put(t / "a", old);
    fs::create_hard_link(t / "a", t / "b");
    std::string message;
    EXPECT_EQ(
        replaceHardLinked(t / "a", {old.size(), neu.size(), RLIM_INFINITY, std::string("kill:") + kSecondBlockKilled},
                          &message),
        1000 + SIGKILL)
        << message;
    EXPECT_TRUE(fs::exists(t / "a.zlwhole"));
  };
  // Content written through the other name since: kept, the copy set aside.
  stopped();
  const std::string since = "saved through b since";
  {
    std::ofstream b(t / "b", std::ios::binary | std::ios::in | std::ios::out);
    b << since;
  }
  const std::string committed = zltest::ScratchFolder::read(t / "b");
  rt::Replaced r = rt::repairInterrupted((t / "a").string());
  EXPECT_TRUE(r) << r.message;
  EXPECT_NE(r.note.find("was not put into"), std::string::npos) << r.note;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), committed);
  EXPECT_FALSE(fs::exists(t / "a.zlwhole"));
  EXPECT_TRUE(fs::exists(t / "a.zlwhole.stale-1"));
  fs::remove(t / "a.zlwhole.stale-1");

  // Another file now has the name: the copy is not its content.
  stopped();
  fs::remove(t / "a");
  put(t / "a", "another file");
  r = rt::repairInterrupted((t / "a").string());
  EXPECT_NE(r.note.find("was not put into"), std::string::npos) << r.note;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), "another file");
  fs::remove(t / "a.zlwhole.stale-1");

  // A copy others may write (its record may be anyone's): never put in.
  stopped();
  const std::string torn = zltest::ScratchFolder::read(t / "a");
  ASSERT_EQ(::chmod((t / "a.zlwhole").c_str(), 0666), 0);
  r = rt::repairInterrupted((t / "a").string());
  EXPECT_NE(r.note.find("others may write it"), std::string::npos) << r.note;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), torn);
  fs::remove(t / "a.zlwhole.stale-1");

  // A file of that name with no record (any file someone put there).
  fs::remove(t / "a.zlwhole");
  put(t / "a.zlwhole", neu, 0600);
  r = rt::repairInterrupted((t / "a").string());
  EXPECT_NE(r.note.find("no record"), std::string::npos) << r.note;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), torn);
  fs::remove(t / "a.zlwhole.stale-1");

  // The writer's own copy of that very write: put in.
  stopped();
  r = rt::repairInterrupted((t / "b").string());  // (the copy lies beside the name written)
  EXPECT_TRUE(r.note.empty()) << r.note;
  r = rt::repairInterrupted((t / "a").string());
  EXPECT_NE(r.note.find("completed"), std::string::npos) << r.note;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "b"), neu);
  EXPECT_TRUE(leftovers(t.path(), {"a", "b"}).empty());
}

// A copy another user put beside a file in a shared folder (sticky, as /tmp
// is) is never put into the file, also when the file has one name.
TEST(ReplaceFile, AnotherUsersCopyInASharedFolderIsNeverApplied) {
  if (::getuid() != 0) GTEST_SKIP() << "a file of another user needs the super-user to make";
  zltest::ScratchFolder t("replace");
  ASSERT_EQ(::chmod(t.path().c_str(), 01777), 0);
  put(t / "a", "the owner's own", 0644);
  // The other user's copy, made as a real stopped write would make it (with
  // a record that holds together), of a file of theirs that had this name.
  const std::string planted(100 << 10, 'p');
  put(t / "theirs", std::string(100 << 10, 'x'), 0644);
  fs::create_hard_link(t / "theirs", t / "theirs2");
  std::string message;
  ASSERT_EQ(replaceHardLinked(t / "theirs", {100 << 10, planted.size(), RLIM_INFINITY, "kill:4"}, &message),
            1000 + SIGKILL)
      << message;
  ASSERT_TRUE(fs::exists(t / "theirs.zlwhole"));
  fs::rename(t / "theirs.zlwhole", t / "a.zlwhole");
  ASSERT_EQ(::chown((t / "a.zlwhole").c_str(), 65534, 65534), 0);
  const rt::Replaced r = rt::repairInterrupted((t / "a").string());
  EXPECT_TRUE(r) << r.message;
  EXPECT_NE(r.note.find("another user"), std::string::npos) << r.note;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), "the owner's own");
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

// A file another user owns is replaced (saying the owner could not be kept)
// only in a folder no other user may write; in one others may write it is
// refused: it could be swapped under the save, or be a trap laid for it.
TEST(ReplaceFile, PermissionsRefuseAndSayWhatCouldNotBeKept) {
  zltest::ScratchFolder t("replace");
  const bool root = ::getuid() == 0;  // (files of two users need the super-user to make)
  ASSERT_EQ(::chmod(t.path().c_str(), 0777), 0);
  put(t / "readonly", "old", 0444);
  fs::create_directory(t / "closed");
  put(t / "closed" / "f", "old", 0666);
  ASSERT_EQ(::chmod((t / "closed").c_str(), 0555), 0);
  fs::create_directory(t / "own");
  if (root) {
    put(t / "theirs", "old", 0666);
    ASSERT_EQ(::chown((t / "theirs").c_str(), 12345, 12345), 0);
    // nobody's own folder, holding another user's file
    put(t / "own" / "theirs", "old", 0666);
    ASSERT_EQ(::chown((t / "own" / "theirs").c_str(), 12345, 12345), 0);
    for (const char* f : {"own", "readonly", "closed", "closed/f"})
      ASSERT_EQ(::chown((t / f).c_str(), 65534, 65534), 0);
  }
  int failures = asNobody([&] {
    int bad = 0;
    rt::Replaced r = rt::replaceFile((t / "readonly").string(), "new");
    bad += r.ok || r.error != EACCES;
    r = rt::replaceFile((t / "closed" / "f").string(), "new");
    bad += r.ok || r.error != EACCES;
    if (root) {
      r = rt::replaceFile((t / "theirs").string(), "new");
      bad += r.ok || r.message.find("another user's file, in a folder other users may write") == std::string::npos;
      r = rt::replaceFile((t / "own" / "theirs").string(), "new");
      bad += !r.ok || r.note.find("owner") == std::string::npos;
    }
    return bad;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(zltest::ScratchFolder::read(t / "readonly"), "old");
  EXPECT_EQ(zltest::ScratchFolder::read(t / "closed" / "f"), "old");
  if (root) {
    EXPECT_EQ(zltest::ScratchFolder::read(t / "theirs"), "old");
    EXPECT_EQ(zltest::ScratchFolder::read(t / "own" / "theirs"), "new");
    EXPECT_TRUE(leftovers(t / "own", {"theirs"}).empty());
    EXPECT_TRUE(leftovers(t.path(), {"readonly", "closed", "theirs", "own"}).empty());
  }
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

// A save stopped in the middle of its in-place write leaves its whole copy;
// a later save through another name of the file, that put the old content
// back, is committed: the copy is worthless from then on and never undoes
// that save (not even though the file holds exactly what the stopped write
// started from).
TEST(ReplaceFile, ASaveThroughAnotherNameRetiresAStoppedWritesCopy) {
  zltest::ScratchFolder t("replace");
  const std::string old(200 << 10, 'o'), neu(200 << 10, 'n');
  put(t / "a", old);
  fs::create_hard_link(t / "a", t / "b");
  std::string message;
  ASSERT_EQ(replaceHardLinked(
                t / "a", {old.size(), neu.size(), RLIM_INFINITY, std::string("kill:") + kSecondBlockKilled}, &message),
            1000 + SIGKILL)
      << message;
  ASSERT_TRUE(fs::exists(t / "a.zlwhole"));
  // The user saves through the other name, the old text back.
  rt::Replaced r = rt::replaceFile((t / "b").string(), old);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), old);
  // That name goes; the next save or job on the first name repairs first.
  fs::remove(t / "b");
  r = rt::repairInterrupted((t / "a").string());
  EXPECT_TRUE(r) << r.message;
  EXPECT_EQ(r.note.find("completed"), std::string::npos) << r.note;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "a"), old);
  EXPECT_EQ(leftovers(t.path(), {"a"}), std::vector<std::string>{});
}

// The writer's own names in a shared folder (sticky and writable by all,
// as /tmp is) cannot be planted by another user: links and files put
// beforehand at every name the writer made in earlier versions (the file
// beside it by process number, its journal, the whole copy) neither lead
// the save elsewhere nor receive a copy of the file; the writer's own
// folder beside the file is its alone. A file or a link of the other user's
// is not written at all.
TEST(ReplaceFile, NamesAnotherUserPlantedInASharedFolderAreNeverUsed) {
  if (::getuid() != 0) GTEST_SKIP() << "two users need the super-user to make";
  constexpr uid_t kVictim = 4301, kAttacker = 4302;
  zltest::ScratchFolder t("replace");
  ASSERT_EQ(::chmod(t.path().c_str(), 0755), 0);
  fs::create_directory(t / "home");
  fs::create_directory(t / "shared");
  ASSERT_EQ(::chmod((t / "shared").c_str(), 01777), 0);
  ASSERT_EQ(::chown((t / "home").c_str(), kVictim, kVictim), 0);
  ASSERT_EQ(::chmod((t / "home").c_str(), 0700), 0);
  const std::string important(10000, 'i'), secret = "the victim's own text\n";
  put(t / "home" / "important", important, 0600);
  put(t / "shared" / "t.ini", secret, 0600);
  for (const char* f : {"home/important", "shared/t.ini"}) ASSERT_EQ(::chown((t / f).c_str(), kVictim, kVictim), 0);

  // The victim's process, waiting until the names are planted.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t victim = ::fork();
  if (victim == 0) {
    ::close(go[1]);
    char c;
    if (::read(go[0], &c, 1) != 1 || ::setgid(kVictim) != 0 || ::setuid(kVictim) != 0) ::_exit(100);
    int bad = 0;
    // A save whose writer makes a journal beside its file, by name, as a
    // data file's does (opened to be created, never exclusively).
    const rt::Replaced r =
        rt::replaceFileWith((t / "shared" / "t.ini").string(), [&](const std::string& beside, int& err, std::string&) {
          const int j = ::open((beside + "-journal").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
          if (j < 0 || ::write(j, secret.data(), secret.size()) != static_cast<ssize_t>(secret.size())) err = EIO;
          if (j >= 0) ::close(j);
          ::unlink((beside + "-journal").c_str());
          std::ofstream(beside, std::ios::binary) << "the new text\n";
          return err == 0;
        });
    bad += !r.ok;
    // The other user's file, and their link to the victim's file.
    bad += rt::replaceFile((t / "shared" / "theirs.ini").string(), "overwritten").ok;
    bad += rt::replaceFile((t / "shared" / "link.ini").string(), "overwritten").ok;
    ::_exit(bad);
  }
  ::close(go[0]);
  // The attacker plants links to the victim's file and files readable by
  // all at every name of the old schemes, for the victim's process.
  const std::string base = (t / "shared" / "t.ini").string();
  const std::string pid = std::to_string(victim);
  std::vector<std::string> planted;
  for (const std::string& n : {".zlnew." + pid + "-0", ".zlnew." + pid + "-1", ".zlnew." + pid + "-s0"})
    for (const std::string& tail : {std::string(), std::string("-journal")}) planted.push_back(base + n + tail);
  planted.push_back(base + ".zlwhole");
  ASSERT_EQ(zltest::runInChild([&] {
              if (::setgid(kAttacker) != 0 || ::setuid(kAttacker) != 0) return false;
              bool ok = true;
              for (std::size_t i = 0; i < planted.size(); ++i) {
                if (i % 2 == 0) {
                  ok &= ::symlink((t / "home" / "important").c_str(), planted[i].c_str()) == 0;
                } else {
                  const int fd = ::open(planted[i].c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                  ok &= fd >= 0 && ::fchmod(fd, 0666) == 0;
                  if (fd >= 0) ::close(fd);
                }
              }
              std::ofstream((t / "shared" / "theirs.ini").string()) << "theirs";
              ok &= ::symlink((t / "home" / "important").c_str(), (t / "shared" / "link.ini").c_str()) == 0;
              return ok;
            }),
            0);
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  ::close(go[1]);
  int status = 0;
  ::waitpid(victim, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(zltest::ScratchFolder::read(t / "shared" / "t.ini"), "the new text\n");
  EXPECT_EQ(zltest::ScratchFolder::read(t / "home" / "important"), important);
  EXPECT_EQ(zltest::ScratchFolder::read(t / "shared" / "theirs.ini"), "theirs");
  for (std::size_t i = 1; i < planted.size(); i += 2) {
    EXPECT_EQ(zltest::ScratchFolder::read(planted[i]), "") << planted[i] << " received the victim's data";
  }
  struct stat st {};
  ASSERT_EQ(::stat((t / "shared" / "t.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kVictim);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Nothing of the victim's is left beside (the planted names are the
  // attacker's, left alone).
  std::vector<std::string> known{"t.ini", "theirs.ini", "link.ini"};
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(t / "shared")) {
    const std::string n = e.path().filename().string();
    if (std::find(known.begin(), known.end(), n) != known.end()) continue;
    if (std::find(planted.begin(), planted.end(), e.path().string()) != planted.end()) continue;
    left.push_back(n);
  }
  EXPECT_EQ(left, std::vector<std::string>{});
}

// A save under a simulated power failure at each of its operations in turn
// (ZL_FAULT=crash:N, the unsynced writes dropped or torn), and at its end:
// after the repair the file is whole on every name, old or new, and new
// when the save said it was done; nothing is left beside.
TEST(ReplaceFile, APowerFailureAnywhereLeavesTheFileWholeAndASaveThatSaidDoneDone) {
  zltest::ScratchFolder t("replace");
  const std::string old = std::string(150 << 10, 'o') + "end of old", neu((170 << 10) + 3, 'n');
  for (const bool linked : {false, true}) {
    bool finished = false;
    for (int n = 1; !finished && n < 100; ++n) {
      SCOPED_TRACE(std::string(linked ? "two names" : "one name") + ", the power failing at " + std::to_string(n));
      fs::remove(t / "a");
      fs::remove(t / "b");
      put(t / "a", old);
      if (linked) fs::create_hard_link(t / "a", t / "b");
      std::string message;
      const std::string fault = "crash:" + std::to_string(n) + (n % 2 ? ":torn" : "");
      const int ended = replaceHardLinked(t / "a", {old.size(), neu.size(), RLIM_INFINITY, fault}, &message);
      finished = ended == 0;
      if (!finished) {
        EXPECT_EQ(ended, 1000 + SIGKILL) << message;
      }
      rt::removeStaleBeside((t / "a").string());
      const rt::Replaced r = rt::repairInterrupted((t / "a").string());
      EXPECT_TRUE(r) << r.message;
      for (const char* name : {"a", "b"}) {
        if (!linked && std::string(name) == "b") continue;
        const std::string now = zltest::ScratchFolder::read(t / name);
        if (finished) {
          EXPECT_TRUE(now == neu) << name << ": the save said it was done, and it holds " << now.size() << " bytes"
                                  << (now == old ? ", the old content" : "");
        } else {
          EXPECT_TRUE(now == old || now == neu) << name << " is neither whole";
        }
      }
      EXPECT_EQ(leftovers(t.path(), {"a", "b"}), std::vector<std::string>{});
    }
    EXPECT_TRUE(finished);
  }
}

// What a dead writer left beside a file goes: its files and its own folder
// with what it holds; a living writer's and another user's stay.
TEST(ReplaceFile, AFolderLeftByADeadWriterIsRemovedWithWhatItHolds) {
  zltest::ScratchFolder t("replace");
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead), me = std::to_string(::getpid());
  put(t / "x.db", "");
  for (const std::string& folder : {"x.db.zlnew." + d + "-Ab3dE9", "x.db.zlnew." + me + "-Zz9y8x"}) {
    fs::create_directories(t / folder / ("x.db.zlnew." + d + "-q1w2e3"));
    put(t / folder / "x.db", "scratch");
    put(t / folder / "x.db-journal", "journal");
    fs::create_symlink(t / "x.db", t / folder / "link");
  }
  if (::getuid() == 0) {
    fs::create_directory(t / ("x.db.zlnew." + d + "-other1"));
    ASSERT_EQ(::chown((t / ("x.db.zlnew." + d + "-other1")).c_str(), 65534, 65534), 0);
  }
  rt::removeStaleBeside((t / "x.db").string());
  std::vector<std::string> left = leftovers(t.path(), {});
  std::sort(left.begin(), left.end());
  std::vector<std::string> want = {"x.db", "x.db.zlnew." + me + "-Zz9y8x"};
  if (::getuid() == 0) want.push_back("x.db.zlnew." + d + "-other1");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
  EXPECT_EQ(zltest::ScratchFolder::read(t / "x.db"), "");
}

}  // namespace
