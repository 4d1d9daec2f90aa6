// The text-line driver: one record per line, blank padded.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

#include <fstream>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/core/text.h"
#include "tests/support/child.h"

using zltest::FilesTest;

namespace {

rt::FileDecl sourceDecl(std::size_t width = 10) {
  rt::FileDecl d;
  d.label = "SOURCEFILE";
  d.prefix = "SOU";
  d.driver = rt::Driver::Ascii;
  d.recordSize = width;
  d.fields = {{"STR", rt::FieldType::String, 0, width}};
  d.create = true;
  return d;
}

struct Line {
  std::string text;
  bool continued;
};

std::vector<Line> readAll(rt::File& f) {
  std::vector<Line> out;
  f.set();
  while (f.next()) out.push_back({f.text("STR"), f.continued()});
  EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
  return out;
}

}  // namespace

TEST_F(FilesTest, TextLinesAreBlankPaddedRecords) {
  std::ofstream(path("src.clw"), std::ios::binary) << "one\r\ntwo\n\nthree\tx\nlast\x1A";
  rt::File f(sourceDecl());
  f.setName(rt::FileName(path("src.clw")));
  ASSERT_TRUE(f.open());
  auto lines = readAll(f);
  std::vector<std::string> texts;
  for (auto& l : lines) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"one       ", "two       ", "          ", "three\tx   ", "last      "}));
  EXPECT_EQ(f.records(), 5);
  EXPECT_FALSE(f.previous());
  EXPECT_EQ(rt::errorCode(), rt::NoDriverSupport);
}

TEST_F(FilesTest, LongLinesComeInSeveralRecords) {
  std::ofstream(path("long.txt"), std::ios::binary) << "0123456789ABCDEFGHIJKL\r\nshort\n0123456789\n";
  rt::File f(sourceDecl());
  f.setName(rt::FileName(path("long.txt")));
  ASSERT_TRUE(f.open());
  auto lines = readAll(f);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "0123456789");
  EXPECT_FALSE(lines[0].continued);
  EXPECT_EQ(lines[1].text, "ABCDEFGHIJ");
  EXPECT_TRUE(lines[1].continued);
  EXPECT_EQ(lines[2].text, "KL        ");
  EXPECT_TRUE(lines[2].continued);
  EXPECT_EQ(lines[3].text, "short     ");
  EXPECT_FALSE(lines[3].continued);
  EXPECT_EQ(lines[4].text, "0123456789");  // exactly the width: one record
  EXPECT_FALSE(lines[4].continued);

  f.set();
  f.next();
  f.next();
  std::string pos = f.position();
  f.next();
  f.next();
  f.reset(pos);  // the record read second
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.text("STR"), "ABCDEFGHIJ");
  EXPECT_TRUE(f.continued());
}

TEST_F(FilesTest, AddAppendsALineWithoutTrailingBlanks) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"", "new\n"},
      {"a\n", "a\nnew\n"},
      {"a", "a\nnew\n"},            // a last line without its end keeps its text
      {"a\r\n\x1A", "a\r\nnew\n"},  // a Ctrl-Z at the end goes
  };
  for (const Case& c : cases) {
    std::ofstream(path("add.txt"), std::ios::binary | std::ios::trunc) << c.before;
    rt::File f(sourceDecl());
    f.setName(rt::FileName(path("add.txt")));
    ASSERT_TRUE(f.open(0x42));
    f.setText("STR", "new");
    ASSERT_TRUE(f.add()) << rt::errorCode();
    EXPECT_EQ(slurp(path("add.txt")), c.after) << c.before;
    auto lines = readAll(f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "new       ");
  }
}

TEST_F(FilesTest, TextFileCreateAndErrors) {
  rt::File f(sourceDecl());
  f.setName(rt::FileName(path("made.txt")));
  EXPECT_FALSE(f.open());
  EXPECT_EQ(rt::errorCode(), rt::FileNotFoundErr);
  ASSERT_TRUE(f.create());
  EXPECT_EQ(slurp(path("made.txt")), "");
  ASSERT_TRUE(f.open(0x40));
  EXPECT_EQ(f.records(), 0);
  f.setText("STR", "x");
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
  EXPECT_FALSE(f.put());
  EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
  f.close();
  ASSERT_TRUE(f.open(0x42));
  EXPECT_FALSE(f.put());
  EXPECT_EQ(rt::errorCode(), rt::NoDriverSupport);
  // Share modes hold for text files too.
  rt::File g(sourceDecl());
  g.setName(rt::FileName(path("made.txt")));
  EXPECT_FALSE(g.open(0x12));
  EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
  EXPECT_FALSE(g.create());
  EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
}

// Old Macintosh files end their lines with a CR alone: read as lines, not as
// one long line cut into pieces.
TEST_F(FilesTest, LinesEndedByACarriageReturnAloneAreLines) {
  struct Case {
    const char* bytes;
    std::vector<std::string> texts;
  } cases[] = {
      {"one\rtwo\r\rthree", {"one       ", "two       ", "          ", "three     "}},
      {"a\r\nb\rc\n", {"a         ", "b         ", "c         "}},
      {"0123456789\r0123456789AB\r", {"0123456789", "0123456789", "AB        "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::ofstream(path("mac.clw"), std::ios::binary) << c.bytes;
    rt::File f(sourceDecl());
    f.setName(rt::FileName(path("mac.clw")));
    ASSERT_TRUE(f.open());
    std::vector<std::string> texts;
    for (const Line& l : readAll(f)) texts.push_back(l.text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(f.records(), static_cast<long>(c.texts.size()));
    f.close();
  }
}

// The lines a text of `bytes` holds, as records of `width`: what the driver
// must give, worked out the plain way.
namespace {

std::vector<Line> expectedLines(std::string bytes, std::size_t width) {
  while (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
  std::vector<Line> out;
  auto emit = [&](const std::string& line) {
    std::size_t at = 0;
    do {
      std::string piece = line.substr(at, width);
      piece.resize(width, ' ');
      out.push_back({piece, at > 0});
      at += width;
    } while (at < line.size());
  };
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      emit(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) emit(line);
  return out;
}

}  // namespace

// A source of several times the driver's read buffer (1 MiB), its lines of
// every length and ending, so that lines, CR/LF pairs and long lines fall
// across the buffer's ends; a run of Ctrl-Z longer than the buffer ends it.
TEST_F(FilesTest, ASourceBiggerThanTheReadBufferReadsLikeASmallOne) {
  std::string bytes;
  std::uint32_t seed = 12345;
  auto random = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const char* ends[] = {"\n", "\r\n", "\r"};
  while (bytes.size() < (5u << 20) / 2) {
    const std::size_t length = random(8) == 0 ? random(5000) : random(120);
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>(random(7) == 0 ? '\t' : 'a' + random(26));
    if (random(50) == 0) bytes += "\x1A in the middle stays";
    bytes += ends[random(3)];
  }
  bytes += "a last line without its end";
  bytes += std::string((3u << 20) / 2, '\x1A');

  for (const std::size_t width : {std::size_t{40}, std::size_t{1000}}) {
    SCOPED_TRACE(width);
    std::ofstream(path("big.clw"), std::ios::binary | std::ios::trunc) << bytes;
    rt::File f(sourceDecl(width));
    f.setName(rt::FileName(path("big.clw")));
    ASSERT_TRUE(f.open());
    const std::vector<Line> expected = expectedLines(bytes, width);
    const std::vector<Line> got = readAll(f);
    ASSERT_EQ(got.size(), expected.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (got[i].text != expected[i].text || got[i].continued != expected[i].continued) {
        if (++wrong < 5)
          ADD_FAILURE() << "record " << i << ": [" << got[i].text << "] " << got[i].continued << ", expected ["
                        << expected[i].text << "] " << expected[i].continued;
      }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(f.records(), static_cast<long>(expected.size()));

    // A position far into the file leads back to its record.
    f.set();
    const std::size_t at = expected.size() * 3 / 4;
    for (std::size_t i = 0; i <= at; ++i) ASSERT_TRUE(f.next());
    const std::string pos = f.position();
    for (int i = 0; i < 1000 && f.next();) ++i;
    f.reset(pos);
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.text("STR"), expected[at].text);
    EXPECT_EQ(f.continued(), expected[at].continued);
    ASSERT_TRUE(f.get(pos));
    EXPECT_EQ(f.text("STR"), expected[at].text);

    // A line added goes after the last one, not after the Ctrl-Z run.
    f.close();
    ASSERT_TRUE(f.open(0x42));
    f.setText("STR", "added");
    ASSERT_TRUE(f.add()) << rt::errorCode();
    const std::vector<Line> after = readAll(f);
    ASSERT_EQ(after.size(), expected.size() + 1);
    EXPECT_EQ(rt::clip(after[after.size() - 2].text), rt::clip(expected.back().text));
    EXPECT_EQ(rt::clip(after.back().text), "added");
    f.close();
  }

  // Nothing but Ctrl-Z, more of it than the buffer holds: no lines.
  std::ofstream(path("eof.txt"), std::ios::binary | std::ios::trunc) << std::string((5u << 20) / 2, '\x1A');
  rt::File f(sourceDecl());
  f.setName(rt::FileName(path("eof.txt")));
  ASSERT_TRUE(f.open());
  EXPECT_EQ(readAll(f).size(), 0u);
  EXPECT_EQ(f.records(), 0);
}

// The text is read through a buffer of a fixed size, not held whole: a
// source far bigger than the memory the program may still take is read
// through.
TEST_F(FilesTest, ATextFileBiggerThanTheMemoryLeftIsReadThrough) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
  constexpr long kLines = 1 << 20;  // of 64 bytes: 64 MiB
  {
    std::ofstream out(path("huge.txt"), std::ios::binary);
    std::string line(63, 'x');
    line += '\n';
    for (long i = 0; i < kLines; ++i) out << line;
    ASSERT_TRUE(out.good());
  }
  // The address space the process has now, and a little more.
  auto roomLeft = [](rlim_t extra) {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    struct rlimit rl {};
    rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + extra;
    return ::setrlimit(RLIMIT_AS, &rl) == 0;
  };
  const int status = zltest::runInChild([&] {
    if (!roomLeft(24u << 20)) return false;
    rt::File f(sourceDecl(80));
    f.setName(rt::FileName(path("huge.txt")));
    if (!f.open(rt::ReadOnly | rt::DenyNone)) return false;
    long n = 0;
    f.set();
    while (f.next()) ++n;
    return n == kLines && rt::errorCode() == rt::RecordNotAvailErr && f.records() == kLines;
  });
  EXPECT_EQ(status, 0);
}
