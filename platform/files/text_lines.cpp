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
#include "platform/core/text.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file_impl.h"

namespace rt::files_detail {

int asciiReadFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int err = ::fstat(fd, &st) == 0 ? 0 : errno;
  // Read straight into the one string that holds the text: no second copy.
  // A file too big for the memory there is refuses to open rather than
  // ending the program.
  try {
    out.clear();
    if (!err) out.resize(static_cast<std::size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    err = ENOMEM;
  } catch (const std::length_error&) {
    err = ENOMEM;
  }
  std::size_t got = 0;
  while (!err && got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (err) {
    std::string().swap(out);
    return err;
  }
  out.resize(got);  // the file shrank meanwhile
  while (!out.empty() && out.back() == '\x1A') out.pop_back();
  return 0;
}

// Reads the next record at `pos` into `rec` (blank padded). False at the end.
// A line ends at LF, CR/LF or a CR alone. Only the next record's width is
// searched for the line's end, so a long line costs no more than its length.
bool asciiNextRecord(const std::string& text, std::size_t& pos, bool& continued, std::span<std::uint8_t> rec) {
  if (pos >= text.size()) return false;
  continued = pos > 0 && text[pos - 1] != '\n' && text[pos - 1] != '\r';
  const std::size_t width = rec.size();
  const std::size_t limit = std::min(text.size(), pos + width + 1);
  std::size_t eol = pos;
  while (eol < limit && text[eol] != '\n' && text[eol] != '\r') ++eol;
  std::fill(rec.begin(), rec.end(), ' ');
  const std::size_t n = eol - pos;
  if (n > width) {  // the line goes on in the next record
    std::memcpy(rec.data(), text.data() + pos, width);
    pos += width;
    return true;
  }
  std::memcpy(rec.data(), text.data() + pos, n);
  pos = eol;
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  return true;
}

bool asciiAdd(File::Impl& impl, State& s) {
  std::string line(reinterpret_cast<const char*>(s.buf.data()), s.buf.size());
  line.resize(rt::clipped(line).size());
  int fd = ::open(s.osPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return fail(s, impl, errnoToRuntime(errno));
  struct stat st {};
  ::fstat(fd, &st);
  off_t size = st.st_size;
  char last = 0;
  // A trailing Ctrl-Z ends the text; new lines go before it (it is dropped).
  while (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last == '\x1A') --size;
  if (size != st.st_size && ::ftruncate(fd, size) != 0) {
    ::close(fd);
    return fail(s, impl, FileSystemErr);
  }
  std::string out;
  if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') out += '\n';
  out += line + '\n';
  bool good = ::pwrite(fd, out.data(), out.size(), size) == static_cast<ssize_t>(out.size());
  ::close(fd);
  if (!good) return fail(s, impl, FileSystemErr);
  if (!s.text.empty() && s.text.back() != '\n') s.text += '\n';
  s.text += line + '\n';
  return ok();
}


}  // namespace rt::files_detail
