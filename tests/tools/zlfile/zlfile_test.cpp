// zlfile info and dump over files written by the file layer.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/files/files_fixture.h"
#include "tests/support/child.h"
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
    f.setName(rt::FileName(path("codes.tps")));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    struct Row {
      unsigned id;
      const char* code;
      const char* text;
    };
    for (const Row& r : {Row{2, "fra",
                             "Fran\xE7"
                             "ais"},
                         Row{1, "deu", "tab\there\nline\\end"}}) {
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
            "2\tfra\t0\tFran\xC3\xA7"
            "ais\n"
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
  dict.setName(rt::FileName(path("dict.ldf")));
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
  r = run({"info", path("dict.ldf"), "--owner-file", path("absent.txt")});
  EXPECT_EQ(r.status, 2);  // a file that cannot be read, as for the data file itself
  EXPECT_NE(r.err.find("cannot read the owner file"), std::string::npos);
  r = run({"info", path("dict.ldf"), "--owner-file", path("right.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("attributes\tOWNER ENCRYPT\n"), std::string::npos);
  EXPECT_EQ((r.out + r.err).find("Pa55word"), std::string::npos);

  r = run({"list", path("dict.ldf")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("usage"), std::string::npos);
}

// ---- Files it cannot read as they stand: each cause said as what it is ----

namespace {

// Adds `n` more language codes to the file at `file` in one batch.
bool addCodes(const std::string& file, int n, zltest::KillSwitch* killAfter = nullptr) {
  rt::File f(zltest::codesDecl());
  f.setName(rt::FileName(file));
  if (!f.open(rt::ReadWrite | rt::DenyNone) || !f.stream()) return false;
  for (int i = 0; i < n; ++i) {
    f.clear();
    f.setNumber("CODID", 100 + i);
    f.setText("COD", "x" + std::to_string(i % 100));
    f.setText("DESCRIPTIONS", "Language number " + std::to_string(i));
    if (!f.add()) return false;
  }
  if (killAfter) killAfter->waitForKill();
  return f.flush();
}

// zlfile run in a child process as a user who may not write the file.
Result runAsOtherUser(const std::vector<std::string>& args, const std::string& errFile) {
  const int status = zltest::runInChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
    std::ostringstream out, err;
    const int code = zlfile::run(args, out, err);
    std::ofstream(errFile) << err.str();
    ::_exit(code);
    return true;
  });
  std::ifstream in(errFile);
  return {status, "", std::string(std::istreambuf_iterator<char>(in), {})};
}

}  // namespace

// A writer killed in the middle of a batch leaves its journal. A reader that
// may write the file puts back the last committed state and reads that; one
// that may not says so, and the next writer's open puts it back.
TEST_F(ZlfileTest, AnUnfinishedWriteIsUndoneOrSaidSo) {
  const std::string file = path("codes.tps");
  ASSERT_TRUE(zltest::killChildWhenReady([&](zltest::KillSwitch& k) { return addCodes(file, 40000, &k); }));
  ASSERT_TRUE(std::filesystem::exists(file + "-journal"));

  // Read-only to the reader: the file, its folder and the journal.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                        std::filesystem::perms::others_exec);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
  std::filesystem::create_directory(path("out"));
  std::filesystem::permissions(path("out"), std::filesystem::perms::all);
  for (const char* command : {"info", "dump"}) {
    SCOPED_TRACE(command);
    Result r = runAsOtherUser({command, file}, path("out/err.txt"));
    EXPECT_EQ(r.status, 7) << r.err;
    EXPECT_NE(r.err.find("not finished"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not a zl data file"), std::string::npos) << r.err;
  }

  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Result r = run({"info", file});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("records\t2\n"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
}

// The number of this process's descriptors open on `file`.
static int descriptorsOn(const std::string& file) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkEc;
    if (std::filesystem::read_symlink(e.path(), linkEc) == std::filesystem::path(file)) ++n;
  }
  return n;
}

// A file another program is writing: zlfile waits a little for it, then
// says it is busy (never "not a zl data file").
TEST_F(ZlfileTest, ABusyFileIsWaitedForThenSaidSo) {
  const std::string file = path("codes.tps");
  for (const bool letGo : {true, false}) {
    SCOPED_TRACE(letGo ? "let go while zlfile waits" : "kept");
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A writer in the middle of its commit: it keeps the file to itself
      // until the test lets it go (a byte or the end of the pipe).
      ::close(release[1]);
      sqlite3* db = nullptr;
      bool held = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      [[maybe_unused]] ssize_t n = ::write(ready[1], held ? "y" : "n", 1);
      char c = 0;
      n = ::read(release[0], &c, 1);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, 'y');
    Result info{}, dump{};
    if (letGo) {
      // zlfile runs beside the test; once it has the file open it is
      // waiting for the writer, which is then let go.
      const int before = descriptorsOn(file);
      std::thread reader([&] { info = run({"info", file}); });
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (descriptorsOn(file) == before && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
      EXPECT_GT(descriptorsOn(file), before) << "zlfile never opened the file";
      [[maybe_unused]] ssize_t n = ::write(release[1], "g", 1);
      reader.join();
    } else {
      info = run({"info", file});
      dump = run({"dump", file});
    }
    ::close(release[1]);
    ::waitpid(pid, nullptr, 0);
    if (letGo) {
      EXPECT_EQ(info.status, 0) << info.err;
      EXPECT_NE(info.out.find("records\t2\n"), std::string::npos);
    } else {
      EXPECT_EQ(info.status, 5) << info.err;
      EXPECT_NE(info.err.find("busy"), std::string::npos) << info.err;
      EXPECT_EQ(dump.status, 5) << dump.err;
      EXPECT_EQ(info.out, "");
    }
  }

  // Another program has it open and denies it to everybody else.
  rt::File holder(zltest::codesDecl());
  holder.setName(rt::FileName(file));
  ASSERT_TRUE(holder.open(rt::ReadWrite | rt::DenyAll));
  Result r = run({"dump", file});
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("busy"), std::string::npos) << r.err;
}

// A file with broken pages: said to be damaged, with a status of its own;
// info shows no counts, and a dump ends with a line saying it is incomplete.
TEST_F(ZlfileTest, ADamagedFileIsSaidToBeDamaged) {
  const std::string file = path("codes.tps");
  ASSERT_TRUE(addCodes(file, 3000));
  const auto size = std::filesystem::file_size(file);
  ASSERT_GT(size, 16u * 4096u);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
    const std::string junk(4096 * 2, '\xAB');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    ASSERT_TRUE(f.good());
  }
  Result info = run({"info", file});
  EXPECT_EQ(info.status, 6) << info.err;
  EXPECT_NE(info.err.find("damaged"), std::string::npos) << info.err;
  EXPECT_EQ(info.out.find("records"), std::string::npos) << info.out;

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dump", file}, std::vector<std::string>{"dump", file, "--key", "COD:KCODID"}}) {
    Result dump = run(args);
    EXPECT_EQ(dump.status, 6) << dump.err;
    EXPECT_NE(dump.err.find("damaged"), std::string::npos) << dump.err;
    ASSERT_GE(dump.out.size(), 2u);
    const std::size_t last = dump.out.rfind('\n', dump.out.size() - 2);
    EXPECT_EQ(dump.out.substr(last + 1, 13), "# incomplete:") << dump.out.substr(last + 1);
  }
}

// Names come from the OS in UTF-8: one the ANSI code page holds is read as
// it is; one it cannot hold is refused, never taken for another file.
TEST_F(ZlfileTest, NonAsciiNamesAreUsedAsGivenOrRefused) {
  std::filesystem::copy_file(path("codes.tps"), path("T\xC3\xABst.tps"));
  Result r = run({"info", path("T\xC3\xABst.tps")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("records\t2\n"), std::string::npos);

  std::filesystem::copy_file(path("codes.tps"), path("T?st.tps"));
  // a text file too, read by the text-line driver under that name
  { std::ofstream(path("T\xC3\xABst.clw"), std::ios::binary) << "one\r\nZ\xFCrich\n"; }  // text in the ANSI code page
  r = run({"dump", path("T\xC3\xABst.clw"), "--text", "20"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "LINE\none\nZ\xC3\xBCrich\n");

  r = run({"info", path("T\xCE\xA9st.tps")});  // an Omega: not in the code page
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("ANSI code page"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}
