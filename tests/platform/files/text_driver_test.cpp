// The text-line driver: one record per line, blank padded.
#include <sys/resource.h>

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

struct Line { std::string text; bool continued; };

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
  f.setName(path("src.clw"));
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
  f.setName(path("long.txt"));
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
  struct Case { const char* before; const char* after; };
  const Case cases[] = {
      {"", "new\n"},
      {"a\n", "a\nnew\n"},
      {"a", "a\nnew\n"},          // a last line without its end keeps its text
      {"a\r\n\x1A", "a\r\nnew\n"},  // a Ctrl-Z at the end goes
  };
  for (const Case& c : cases) {
    std::ofstream(path("add.txt"), std::ios::binary | std::ios::trunc) << c.before;
    rt::File f(sourceDecl());
    f.setName(path("add.txt"));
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
  f.setName(path("made.txt"));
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
  g.setName(path("made.txt"));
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
    f.setName(path("mac.clw"));
    ASSERT_TRUE(f.open());
    std::vector<std::string> texts;
    for (const Line& l : readAll(f)) texts.push_back(l.text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(f.records(), static_cast<long>(c.texts.size()));
    f.close();
  }
}

// A file bigger than the memory the program may have is refused with the
// runtime's error 8, never ends the program.
TEST_F(FilesTest, ATextFileTooBigForMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
  {
    std::ofstream out(path("huge.txt"), std::ios::binary);
    out.seekp((64 << 20) - 1);
    out << '\n';
  }
  const int status = zltest::runInChild([&] {
    struct rlimit rl {32 << 20, 32 << 20};
    if (::setrlimit(RLIMIT_AS, &rl) != 0) return false;
    rt::File f(sourceDecl());
    f.setName(path("huge.txt"));
    return !f.open(rt::ReadOnly | rt::DenyNone) && rt::errorCode() == rt::InsufficientMemoryErr;
  });
  EXPECT_EQ(status, 0);
}
