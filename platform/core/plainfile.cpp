// A plain file of this user, see plainfile.h.
#include "platform/core/plainfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/replace.h"

namespace rt {

// Tests the kinds in turn; a regular file, or any mode none of these tests match, falls through to
// "no regular file", so callers use it only after S_ISREG has failed.
std::string kindOfNode(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (a named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

bool holdsBinaryData(std::string_view bytes) { return bytes.find('\0') != std::string_view::npos; }

std::string notAPlainFile(const std::string& path, PlainUse use, int* err) {
  // Stores the errno, when a place for it was given, and hands back the text, so each refusal is a
  // single return.
  auto refuse = [&](int e, std::string why) {
    if (err) *err = e;
    return why;
  };
  if (err) *err = 0;
  // An empty name is refused with ENOENT's text, unlike a missing file at a real name, which
  // passes with nothing said.
  if (path.empty()) return refuse(ENOENT, std::strerror(ENOENT));
  if (use == PlainUse::Write) {
    if (std::string why = notOursInASharedFolder(path); !why.empty()) return refuse(EPERM, why);
  }
  struct stat st {};
  // stat follows symbolic links, so a link is judged by what it leads to.
  if (::stat(path.c_str(), &st) != 0) {
    const int e = errno;
    // Nothing there (a dangling link included): the caller's to judge.
    if (e == ENOENT) return {};
    return refuse(e, std::strerror(e));
  }
  if (S_ISREG(st.st_mode)) return {};
  return refuse(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "it is " + kindOfNode(st.st_mode));
}

int openPlainFile(const std::string& path, int flags, std::string& why, mode_t mode) {
  why.clear();
  // Read only when the access is read-only and nothing is created or truncated; any other open
  // gets the write checks of notAPlainFile.
  const PlainUse use =
      (flags & O_ACCMODE) == O_RDONLY && !(flags & (O_CREAT | O_TRUNC)) ? PlainUse::Read : PlainUse::Write;
  int err = 0;
  if (std::string no = notAPlainFile(path, use, &err); !no.empty()) {
    why = std::move(no);
    errno = err;
    return -1;
  }
  // O_NONBLOCK keeps an open of a FIFO swapped in after the check from waiting for a writer;
  // O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    const int e = errno;
    // What took the file's place since it was looked at is said as itself.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      why = "it is " + kindOfNode(st.st_mode);
    else
      why = std::strerror(e);
    errno = e;
    return -1;
  }
  struct stat st {};
  // Checks the descriptor itself, since the name may have been replaced between the stat above and
  // the open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    why = "it is " + kindOfNode(st.st_mode);
    ::close(fd);
    errno = e;
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

bool readPlainFile(const std::string& path, std::string& out, std::string& why, std::size_t limit) {
  out.clear();
  const int fd = openPlainFile(path, O_RDONLY, why);
  if (fd < 0) return false;
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      why = std::strerror(e);
      ::close(fd);
      out.clear();
      errno = e;
      return false;
    }
    if (n == 0) break;
    // Checked before appending, so out never grows past limit: with limit 100, 80 bytes held and
    // 30 more read, the file is refused.
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      why = "it is longer than " + std::to_string(limit) + " bytes";
      ::close(fd);
      out.clear();
      errno = EFBIG;
      return false;
    }
    out.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace rt
