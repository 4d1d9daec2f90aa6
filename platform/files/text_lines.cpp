// The text-line driver (Driver::Ascii): a text file read one line per
// record. See file.h for what callers see.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/fieldcodec.h"
#include "platform/files/file_impl.h"

namespace rt::files_detail {

bool asciiReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  while (!out.empty() && out.back() == '\x1A') out.pop_back();
  return true;
}

// Reads the next record at s.textPos into `rec` (blank padded). False at the end.
bool asciiNextRecord(const std::string& text, std::size_t& pos, bool& continued, std::span<std::uint8_t> rec) {
  if (pos >= text.size()) return false;
  continued = pos > 0 && text[pos - 1] != '\n';
  std::size_t eol = text.find('\n', pos);
  std::size_t end = eol == std::string::npos ? text.size() : eol;
  std::size_t contentEnd = end;
  if (contentEnd > pos && text[contentEnd - 1] == '\r') --contentEnd;
  std::size_t width = rec.size();
  std::size_t n = contentEnd - pos;
  std::fill(rec.begin(), rec.end(), ' ');
  if (n > width) {
    std::memcpy(rec.data(), text.data() + pos, width);
    pos += width;
  } else {
    std::memcpy(rec.data(), text.data() + pos, n);
    pos = eol == std::string::npos ? text.size() : eol + 1;
  }
  return true;
}

bool asciiAdd(File::Impl& impl, State& s) {
  std::string line(reinterpret_cast<const char*>(s.buf.data()), s.buf.size());
  line.resize(clipView(line).size());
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
