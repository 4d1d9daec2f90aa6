// "A plain file of this user": the check every open and save makes, and the
// INI profiles (PUTINI, the NLS files, VQSMLog.txt) written through it, over
// every wrong kind of file at the name.
#include "platform/core/plainfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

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
}

}  // namespace
