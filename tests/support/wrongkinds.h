// What a person may find at the name of a file a program opens or saves,
// other than a plain file of their own: another user's symbolic link in a
// shared folder (sticky and writable by all, as /tmp) leading to a file of
// the person's or to a name not there yet, a FIFO, a folder, a read-only
// file. Each program's tests run their every open and save over this table:
// the program never blocks, never writes through, names the file and the
// cause, and fails.
//
// Another user's link needs the super-user to make (lchown); as another
// user the cases run as the test's own user in a folder that user may not
// give away: those cases are then skipped (see planted()).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zltest {

enum class WrongKind { TheirLink, TheirDanglingLink, Fifo, Folder, ReadOnly };

struct WrongKindCase {
  WrongKind kind;
  const char* name;
  // Words the message says of it (one of them).
  std::vector<std::string> said;
};

inline const std::vector<WrongKindCase>& wrongKinds() {
  static const std::vector<WrongKindCase> cases = {
      {WrongKind::TheirLink, "another user's link to our file", {"another user's, in a folder other users may write"}},
      {WrongKind::TheirDanglingLink,
       "another user's dangling link",
       {"another user's, in a folder other users may write"}},
      {WrongKind::Fifo, "a FIFO", {"FIFO"}},
      {WrongKind::Folder, "a folder", {"a folder", "Is a directory"}},
      {WrongKind::ReadOnly, "a read-only file", {"Permission denied", "Access Denied"}},
  };
  return cases;
}

// The uid of the other user whose links are planted (no such account needed).
inline constexpr uid_t kOtherUser = 4312;

// A shared folder `shared` (mode 1777), a file of ours `precious` outside it
// with `preciousText`, and the name `missing` outside it that a dangling
// link leads to. Puts the wrong kind `k` at `at` (inside `shared`). False
// when this kind cannot be made here: another user's link needs the
// super-user; a read-only file stops nobody who is the super-user.
inline bool planted(WrongKind k, const std::filesystem::path& at, const std::filesystem::path& precious,
                    const std::filesystem::path& missing) {
  std::error_code ec;
  std::filesystem::remove(at, ec);
  const bool root = ::geteuid() == 0;
  switch (k) {
    case WrongKind::TheirLink:
    case WrongKind::TheirDanglingLink:
      if (!root) return false;
      std::filesystem::create_symlink(k == WrongKind::TheirLink ? precious : missing, at);
      return ::lchown(at.c_str(), kOtherUser, kOtherUser) == 0;
    case WrongKind::Fifo: return ::mkfifo(at.c_str(), 0666) == 0;
    case WrongKind::Folder: return std::filesystem::create_directory(at, ec);
    case WrongKind::ReadOnly:
      if (root) return false;
      { std::ofstream(at, std::ios::binary) << "kept\n"; }
      return ::chmod(at.c_str(), 0444) == 0;
  }
  return false;
}

// What `path` holds ("" when it cannot be read as a plain file).
inline std::string plainText(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  std::string out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

// The fixture's folders: a shared folder and the person's own file.
struct WrongKindPlace {
  std::filesystem::path root, shared, precious, missing;
  explicit WrongKindPlace(const std::filesystem::path& under) : root(under) {
    shared = root / "shared";
    precious = root / "precious.txt";
    missing = root / "made-by-the-link";
    std::filesystem::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    std::ofstream(precious, std::ios::binary) << "the person's own text\n";
  }
  // The person's file is as it was, and the dangling link made nothing.
  bool untouched() const {
    return plainText(precious) == "the person's own text\n" && !std::filesystem::exists(missing);
  }
};

}  // namespace zltest
