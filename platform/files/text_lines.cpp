// The text-line driver (Driver::Ascii): a text file read one line per
// record. See file.h for what callers see.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/core/errors.h"
#include "platform/core/faults.h"
#include "platform/core/plainfile.h"
#include "platform/core/text.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file_impl.h"

namespace rt::files_detail {

namespace {

// Reads up to `n` bytes at `offset` into `into`; the count read (short only
// at the end of the file), or -1 with errno set.
ssize_t readAt(int fd, char* into, std::size_t n, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, into + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

// Makes the buffer hold the file's bytes [from, to) (to - from at most the
// buffer's size), or as many of them as the text still has. 0, or the errno.
int cover(State::Text& t, std::uint64_t from, std::uint64_t to) {
  if (from >= t.at && to <= t.at + t.len) return 0;
  to = std::min(t.end, from + t.buf.size());
  const ssize_t got = to > from ? readAt(t.fd, t.buf.data(), static_cast<std::size_t>(to - from), from) : 0;
  if (got < 0) {
    t.len = 0;
    return errno ? errno : EIO;
  }
  t.at = from;
  t.len = static_cast<std::size_t>(got);
  // The file shrank under us: its text ends where its bytes do.
  if (t.at + t.len < to) t.end = t.at + t.len;
  return 0;
}

// Where the text of a file of `size` bytes ends: a Ctrl-Z run at its end is
// not text. Found from the end, a buffer at a time. 0, or the errno.
// The first look takes a small tail only: a file that is written a line at a
// time is looked at once per line, and its text nearly always ends within
// the last few bytes, so reading a whole buffer there made each added line
// cost a megabyte of reading.
int textEnd(int fd, std::uint64_t size, std::vector<char>& buf, std::uint64_t& end) {
  end = size;
  std::size_t look = std::min<std::size_t>(buf.size(), 4096);
  for (bool more = true; more && end > 0; look = buf.size()) {
    const std::uint64_t from = end > look ? end - look : 0;
    const ssize_t got = readAt(fd, buf.data(), static_cast<std::size_t>(end - from), from);
    if (got < 0) return errno ? errno : EIO;
    std::size_t n = static_cast<std::size_t>(got);
    if (n < end - from) {  // shorter than it was a moment ago
      end = from + n;
      continue;
    }
    while (n > 0 && buf[n - 1] == '\x1A') --n;
    more = n == 0;
    end = from + n;
  }
  return 0;
}

}  // namespace

int asciiOpen(State::Text& t, const std::string& path, std::size_t width) {
  asciiClose(t);
  // A record, the byte before it (does it go on a line?) and its line end
  // must fit the buffer at once.
  try {
    t.buf.resize(std::max(kTextBuffer, width + 4));
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::length_error&) {
    return ENOMEM;
  }
  if (const int e = rt::faults::beforeOpen()) return e;
  // Never blocks, and only a plain file (plainfile.h).
  std::string why;
  t.fd = rt::openPlainFile(path, O_RDONLY, why);
  if (t.fd < 0) {
    const int err = errno;
    asciiClose(t);
    return err;
  }
  struct stat st {};
  if (::fstat(t.fd, &st) != 0) {
    const int err = errno;
    asciiClose(t);
    return err;
  }
  std::uint64_t end = 0;
  if (const int err = textEnd(t.fd, static_cast<std::uint64_t>(st.st_size), t.buf, end)) {
    asciiClose(t);
    return err;
  }
  t.end = end;
  t.at = 0;
  t.len = 0;
  return 0;
}

void asciiClose(State::Text& t) {
  if (t.fd >= 0) ::close(t.fd);
  t.fd = -1;
  std::vector<char>().swap(t.buf);
  t.at = t.end = 0;
  t.len = 0;
}

// A line ends at LF, CR/LF or a CR alone. Only the next record's width is
// searched for the line's end, so a long line costs no more than its length.
TextRead asciiNextRecord(State::Text& t, std::size_t& pos, bool& continued, std::span<std::uint8_t> rec, int& err) {
  if (pos >= t.end) return TextRead::End;
  const std::size_t width = rec.size();
  // The byte before the record, the record and the line end after it.
  const std::uint64_t from = pos > 0 ? pos - 1 : 0;
  if ((err = cover(t, from, std::min(t.end, static_cast<std::uint64_t>(pos) + width + 2))) != 0)
    return TextRead::Failed;
  if (pos >= t.end) return TextRead::End;
  auto at = [&](std::uint64_t p) { return t.buf[static_cast<std::size_t>(p - t.at)]; };
  continued = pos > 0 && at(pos - 1) != '\n' && at(pos - 1) != '\r';
  const std::uint64_t limit = std::min(t.end, static_cast<std::uint64_t>(pos) + width + 1);
  std::uint64_t eol = pos;
  while (eol < limit && at(eol) != '\n' && at(eol) != '\r') ++eol;
  std::fill(rec.begin(), rec.end(), ' ');
  const std::size_t n = static_cast<std::size_t>(eol - pos);
  const char* bytes = t.buf.data() + (pos - t.at);
  if (n > width) {  // the line goes on in the next record
    std::memcpy(rec.data(), bytes, width);
    pos += width;
    return TextRead::Record;
  }
  std::memcpy(rec.data(), bytes, n);
  pos = static_cast<std::size_t>(eol);
  if (pos < t.end && at(pos) == '\r') ++pos;
  if (pos < t.end && at(pos) == '\n') ++pos;
  return TextRead::Record;
}

bool asciiAdd(File::Impl& impl, State& s) {
  std::string line(reinterpret_cast<const char*>(s.buf.data()), s.buf.size());
  line.resize(rt::clipped(line).size());
  // The same check as the open's: what took the file's place since (a
  // FIFO, another user's link in a shared folder) is not written.
  std::string why;
  int fd = rt::openPlainFile(s.osPath, O_RDWR, why);
  if (fd < 0) {
    const int err = errno;
    return fail(s, impl, err == EISDIR || err == EINVAL || err == EPERM ? AccessDeniedErr : errnoToRuntime(err),
                FileFault::Denied, why);
  }
  struct stat st {};
  std::uint64_t end = 0;
  // A trailing Ctrl-Z ends the text; new lines go before it (it is dropped).
  // (The read buffer is free for it: what it held is read again anyway.)
  if (::fstat(fd, &st) != 0 || textEnd(fd, static_cast<std::uint64_t>(st.st_size), s.text.buf, end) != 0) {
    ::close(fd);
    return fail(s, impl, FileSystemErr);
  }
  s.text.len = 0;
  const off_t size = static_cast<off_t>(end);
  // Each write counts for the test switch ZL_FAULT; a failure is kept for
  // the file's writer (faults.h).
  auto failed = [&](int err) {
    rt::faults::noteFailure(fd, err ? err : EIO);
    ::close(fd);
    return fail(s, impl, FileSystemErr);
  };
  if (size != st.st_size) {
    if (const int e = rt::faults::before("truncation")) return failed(e);
    rt::faults::writing(fd);
    if (::ftruncate(fd, size) != 0) return failed(errno);
  }
  std::string out;
  char last = 0;
  if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') out += '\n';
  out += line + '\n';
  const int e = rt::faults::beforeWrite();
  if (e > 0) return failed(e);
  rt::faults::writing(fd);
  errno = 0;
  // (a write the test switch's disk lost is reported as made)
  const bool good = e < 0 || ::pwrite(fd, out.data(), out.size(), size) == static_cast<ssize_t>(out.size());
  if (!good) return failed(errno ? errno : ENOSPC);
  if (::close(fd) != 0) {
    const int err = errno;
    struct stat now {};
    if (::stat(s.osPath.c_str(), &now) == 0)
      rt::faults::noteFailure(static_cast<unsigned long>(now.st_dev), static_cast<unsigned long>(now.st_ino), err);
    return fail(s, impl, FileSystemErr);
  }
  // The text now ends after the new line; what the buffer held of the
  // Ctrl-Z run there is read again.
  s.text.end = static_cast<std::uint64_t>(size) + out.size();
  s.text.len = 0;
  return ok();
}

}  // namespace rt::files_detail
