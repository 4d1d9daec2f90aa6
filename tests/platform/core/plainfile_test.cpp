// "A plain file of this user": the check every open and save makes, and the
// INI profiles (PUTINI, the NLS files, VQSMLog.txt) written through it, over
// every wrong kind of file at the name.
#include "platform/core/plainfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "tests/support/scratch.h"
#include "tests/support/wrongkinds.h"

namespace fs = std::filesystem;

namespace {

bool saysOneOf(const std::string& text, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (text.find(w) != std::string::npos) return true;
  return false;
}

// Each wrong kind at the name: opened for reading or writing, or edited as
// a profile, it is refused at once (a FIFO never blocks), the cause is
// said, the person's file keeps its text and a dangling link makes nothing.
TEST(PlainFile, EveryWrongKindIsRefusedAtOnceWithItsCause) {
  zltest::ScratchFolder s("plainfile");
  const zltest::WrongKindPlace place(s.path());
  const fs::path at = place.shared / "x.ini";
  int tried = 0;
  for (const zltest::WrongKindCase& c : zltest::wrongKinds()) {
    SCOPED_TRACE(c.name);
    if (!zltest::planted(c.kind, at, place.precious, place.missing)) continue;
    ++tried;
    const auto started = std::chrono::steady_clock::now();
    const bool readOnly = c.kind == zltest::WrongKind::ReadOnly;
    const bool links = c.kind == zltest::WrongKind::TheirLink || c.kind == zltest::WrongKind::TheirDanglingLink;

    std::string why;
    // Reading: their link leads to a file of ours (it is read: nothing is
    // written) or to nothing; a read-only file is read.
    int fd = rt::openPlainFile(at.string(), O_RDONLY, why);
    if (links || readOnly) {
      if (c.kind == zltest::WrongKind::TheirDanglingLink) {
        EXPECT_LT(fd, 0);
      } else {
        EXPECT_GE(fd, 0) << why;
      }
    } else {
      EXPECT_LT(fd, 0);
      EXPECT_TRUE(saysOneOf(why, c.said)) << why;
    }
    if (fd >= 0) ::close(fd);

    // Writing, creating, appending: never.
    for (int flags : {O_WRONLY, O_RDWR | O_APPEND, O_WRONLY | O_CREAT | O_TRUNC}) {
      fd = rt::openPlainFile(at.string(), flags, why);
      EXPECT_LT(fd, 0) << flags;
      if (fd >= 0) ::close(fd);
      EXPECT_TRUE(saysOneOf(why, c.said)) << why;
    }
    int err = 0;
    if (!readOnly) {
      EXPECT_TRUE(saysOneOf(rt::notAPlainFile(at.string(), rt::PlainUse::Write, &err), c.said));
      EXPECT_NE(err, 0);
    }

    // A profile at that name: PUTINI is refused, names the file and says why.
    EXPECT_FALSE(rt::putIni("Intl", "sLanguage", "Français", at.string()));
    EXPECT_NE(rt::errorCode(), 0);
    EXPECT_EQ(rt::errorFile(), at.string());
    EXPECT_TRUE(saysOneOf(rt::errorCause(), c.said)) << rt::errorCause();
    // Read, it is empty (and never blocks).
    EXPECT_EQ(rt::getIni("Intl", "sLanguage", "none", at.string()), "none");

    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(place.untouched());
    if (links) {
      EXPECT_TRUE(fs::is_symlink(at));
    }
    if (c.kind == zltest::WrongKind::Folder) {
      EXPECT_TRUE(fs::is_empty(at));
    }
    std::error_code ec;
    fs::remove(at, ec);
  }
  if (tried == 0) GTEST_SKIP() << "no wrong kind could be made here";
}

// The same names, our own plain file and our own links: opened, read and
// written as ever (a link of ours to a name not there yet makes it).
TEST(PlainFile, OurOwnFileAndLinksAreUsed) {
  zltest::ScratchFolder s("plainfile");
  const zltest::WrongKindPlace place(s.path());
  const fs::path at = place.shared / "x.ini";
  ASSERT_TRUE(rt::putIni("Intl", "sLanguage", "fra", at.string())) << rt::errorCause();
  EXPECT_EQ(rt::getIni("Intl", "sLanguage", "", at.string()), "fra");
  fs::remove(at);
  fs::create_symlink(place.missing, at);  // ours
  ASSERT_TRUE(rt::putIni("Intl", "sLanguage", "deu", at.string())) << rt::errorCause();
  EXPECT_TRUE(fs::is_symlink(at));
  EXPECT_EQ(rt::getIni("Intl", "sLanguage", "", place.missing.string()), "deu");
  std::string why;
  const int fd = rt::openPlainFile(at.string(), O_RDWR | O_APPEND, why);
  ASSERT_GE(fd, 0) << why;
  // Blocking again once open.
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
  // Read whole, within a bound: a longer file is refused, not read on.
  std::string text;
  EXPECT_TRUE(rt::readPlainFile(at.string(), text, why)) << why;
  EXPECT_EQ(text, zltest::plainText(place.missing));
  EXPECT_FALSE(rt::readPlainFile(at.string(), text, why, 4));
  EXPECT_EQ(why, "it is longer than 4 bytes");
  EXPECT_TRUE(text.empty());
}

}  // namespace

namespace {

// A read-only file stops an ordinary user (the super-user writes anything):
// the cases run as nobody in a child process when the tests run as root.
int asAnOrdinaryUser(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// A read-only profile or file is neither replaced nor appended to: the
// write is refused with the system's cause, the file named, its text kept.
TEST(PlainFile, AReadOnlyFileIsNotWrittenAndTheCauseIsSaid) {
  zltest::ScratchFolder s("plainfile");
  const fs::path folder = s.path() / "own", ro = folder / "ro.ini";
  fs::create_directory(folder);
  std::ofstream(ro, std::ios::binary) << "[Intl]\nsLanguage=fra\n";
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  if (::getuid() == 0) {
    ASSERT_EQ(::chmod(s.path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(ro.c_str(), 65534, 65534), 0);
  }
  const int failed = asAnOrdinaryUser([&] {
    if (::access(folder.c_str(), X_OK) != 0) return 99;  // a parent folder nobody may pass
    int bad = 0;
    bad += rt::putIni("Intl", "sLanguage", "deu", ro.string());
    bad += rt::errorFile() != ro.string();
    bad += rt::errorCause() != std::strerror(EACCES);
    std::string why;
    const int fd = rt::openPlainFile(ro.string(), O_WRONLY | O_APPEND, why);
    bad += fd >= 0;
    bad += why != std::strerror(EACCES);
    bad += rt::getIni("Intl", "sLanguage", "", ro.string()) != "fra";
    return bad;
  });
  if (failed == 99) GTEST_SKIP() << "a folder above the scratch folder is closed to other users";
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(zltest::plainText(ro), "[Intl]\nsLanguage=fra\n");
}

}  // namespace
