// zlfile info and dump over files written by the file layer.
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/files/files_fixture.h"
#include "tools/zlfile/zlfile.h"

using zltest::FilesTest;

namespace {

struct Result {
  int status;
  std::string out, err;
};

Result run(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = zlfile::run(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace

class ZlfileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    rt::File f(zltest::codesDecl());
    f.setName(path("codes.tps"));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    struct Row { unsigned id; const char* code; const char* text; };
    for (const Row& r : {Row{2, "fra", "Fran\xE7" "ais"}, Row{1, "deu", "tab\there\nline\\end"}}) {
      f.clear();
      f.setNumber("CODID", r.id);
      f.setText("COD", r.code);
      f.setText("DESCRIPTIONS", r.text);
      ASSERT_TRUE(f.add());
    }
  }
};

TEST_F(ZlfileTest, InfoListsDeclarationKeysAndCount) {
  Result r = run({"info", path("codes.tps")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("file\tCODES\n"), std::string::npos);
  EXPECT_NE(r.out.find("record\t33 bytes\n"), std::string::npos);
  EXPECT_NE(r.out.find("field\tCODID\tULONG(4)\toffset 0\n"), std::string::npos);
  EXPECT_NE(r.out.find("key\tCOD:KCODID\tunique, OPT, NOCASE, PRIMARY\tCODID\t2 records\n"), std::string::npos);
  EXPECT_NE(r.out.find("records\t2\n"), std::string::npos);
}

TEST_F(ZlfileTest, DumpInPhysicalAndKeyOrder) {
  Result r = run({"dump", path("codes.tps")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "CODID\tCOD\tTAG\tDESCRIPTIONS\n"
            "2\tfra\t0\tFran\xC3\xA7" "ais\n"
            "1\tdeu\t0\ttab\\there\\nline\\\\end\n");
  r = run({"dump", path("codes.tps"), "--key", "COD:KCODID"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, 2), "1\t");
  r = run({"dump", path("codes.tps"), "--key", "NOSUCHKEY"});
  EXPECT_EQ(r.status, 1);
}

TEST_F(ZlfileTest, ClearMessagesForFilesItCannotRead) {
  Result r = run({"info", path("absent.tps")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("file not found"), std::string::npos);

  std::ofstream(path("notes.txt")) << "hello\n";
  r = run({"dump", path("notes.txt")});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("not a zl data file"), std::string::npos);

  std::string owner = "Pa55word";
  rt::File dict(zltest::dictDecl(true));
  dict.setName(path("dict.ldf"));
  dict.setOwner(&owner);
  ASSERT_TRUE(dict.create());
  std::ofstream(path("right.txt")) << "Pa55word\n";
  std::ofstream(path("wrong.txt")) << "Wrong999\n";
  r = run({"info", path("dict.ldf")});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("--owner-file"), std::string::npos);
  r = run({"info", path("dict.ldf"), "--owner-file", path("wrong.txt")});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err.find("Wrong999"), std::string::npos);
  r = run({"info", path("dict.ldf"), "--owner-file", path("right.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("attributes\tOWNER ENCRYPT\n"), std::string::npos);
  EXPECT_EQ((r.out + r.err).find("Pa55word"), std::string::npos);

  r = run({"list", path("dict.ldf")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("usage"), std::string::npos);
}
