// OPEN and CREATE over every wrong kind of file at the name: another user's
// link in a shared folder (to a file of ours, and dangling), a FIFO, a
// folder, a read-only file. A text file (logs, reports, sources) and a data
// file alike: refused at once (a FIFO never blocks), the error names the
// file, errorCause() says what stands there, nothing is written through.
#include <fcntl.h>

#include <chrono>
#include <string>

#include "files_fixture.h"
#include "tests/support/wrongkinds.h"

using zltest::FilesTest;

namespace {

rt::FileDecl wrongKindsTextDecl() {
  rt::FileDecl d;
  d.label = "LOGFILE";
  d.prefix = "LOG";
  d.driver = rt::Driver::Ascii;
  d.recordSize = 20;
  d.fields = {{"LINE", rt::FieldType::String, 0, 20}};
  d.create = true;
  return d;
}

bool fileSaysOneOf(const std::string& text, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (text.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(FilesTest, EveryWrongKindAtAFilesNameIsRefusedWithItsCause) {
  const zltest::WrongKindPlace place(dir);
  int tried = 0;
  for (const bool text : {true, false}) {
    const std::string at = (place.shared / (text ? "x.log" : "x.tps")).string();
    for (const zltest::WrongKindCase& c : zltest::wrongKinds()) {
      SCOPED_TRACE(std::string(text ? "text: " : "data: ") + c.name);
      if (!zltest::planted(c.kind, at, place.precious, place.missing)) continue;
      ++tried;
      const auto started = std::chrono::steady_clock::now();
      rt::File f(text ? wrongKindsTextDecl() : zltest::langDecl());
      f.setName(rt::FileName(at));
      const bool link = c.kind == zltest::WrongKind::TheirLink || c.kind == zltest::WrongKind::TheirDanglingLink;
      // Opened for writing: never.
      if (c.kind != zltest::WrongKind::ReadOnly) {
        EXPECT_FALSE(f.open(rt::ReadWrite | rt::DenyNone));
        EXPECT_NE(rt::errorCode(), 0);
        EXPECT_EQ(rt::errorFile(), at);
        EXPECT_TRUE(fileSaysOneOf(rt::errorCause(), c.said)) << rt::errorCause();
      }
      // Opened for reading: a FIFO or a folder is refused as what it is.
      if (!link && c.kind != zltest::WrongKind::ReadOnly) {
        EXPECT_FALSE(f.open(rt::ReadOnly | rt::DenyNone));
        EXPECT_TRUE(fileSaysOneOf(rt::errorCause(), c.said)) << rt::errorCause();
        EXPECT_EQ(rt::lastFileFault(), rt::FileFault::Denied);
      }
      if (f.isOpen()) f.close();
      // Created: never over it, nor through it.
      EXPECT_FALSE(f.create());
      EXPECT_TRUE(fileSaysOneOf(rt::errorCause(), c.said) || c.kind == zltest::WrongKind::ReadOnly) << rt::errorCause();
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
      EXPECT_TRUE(place.untouched());
      std::error_code ec;
      std::filesystem::remove(at, ec);
    }
  }
  if (tried == 0) GTEST_SKIP() << "no wrong kind could be made here";
}
