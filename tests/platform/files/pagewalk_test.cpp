// A walk in bulk in physical order (View::nextMany, as the engines' LOAD
// reads) takes its rows from the file's pages themselves: it must give
// exactly the rows, records and errors the same walk gives through SQLite,
// whatever the file's shape, and stay sound while another process writes
// the file or after a writer was killed in the middle of a write.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/core/text.h"
#include "platform/files/file_impl.h"
#include "platform/files/view.h"
#include "tests/support/child.h"

namespace {

using rt::files_detail::pageReading;
using zltest::FilesTest;

std::string lookupOf(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "k%06d", n);
  return b;
}

// Text that the stored form cannot shorten: no runs of blanks or zeros.
std::string noisy(int seed, std::size_t size) {
  std::string t(size, ' ');
  unsigned x = static_cast<unsigned>(seed) * 2654435761u + 1;
  for (char& c : t) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>('!' + (x >> 16) % 90);
  }
  return t;
}

// Records of 12,000 bytes: one record fills several pages.
rt::FileDecl wideDecl() {
  rt::FileDecl d;
  d.label = "WIDE";
  d.prefix = "WID";
  d.recordSize = 12010;
  d.fields = {{"NAME", rt::FieldType::String, 0, 10}, {"BODY", rt::FieldType::String, 10, 12000}};
  d.keys = {{"WID:KNAME", {"NAME"}}};
  d.create = d.thread = true;
  return d;
}

// What one walk gave: each row's position (its id and record) in order, and how it ended.
struct Walked {
  std::vector<std::string> rows;
  int error = 0;
  rt::FileFault fault = rt::FileFault::None;
  std::uint64_t fromPages = 0;  // of the rows, those read from the pages
};

// Walks the file as LOAD does: in physical order, in batches that double.
Walked walk(const rt::FileDecl& decl, const std::string& file, bool pages) {
  pageReading().on = pages;
  const std::uint64_t before = pageReading().rows;
  Walked w;
  rt::File f(decl);
  f.setName(rt::FileName(file));
  f.send("MAPPED=off");
  if (!f.open(0x40)) {
    w.error = rt::errorCode();
    pageReading().on = true;
    return w;
  }
  rt::View v(f);
  v.open();
  v.set();
  auto take = [&] { w.rows.push_back(v.position()); };
  for (long batch = 1;; batch = std::min(batch * 2, 5000L))
    if (v.nextMany(batch, take) < batch) break;
  w.error = rt::errorCode();
  w.fault = rt::lastFileFault();
  w.fromPages = pageReading().rows - before;
  v.close();
  f.close();
  pageReading().on = true;
  return w;
}

void addLang(rt::File& f, int i, const std::string& replacement = {}) {
  f.clear();
  f.setText("LTF:LOOKUP", lookupOf(i));
  f.setText("LTF:ENTRYTYPE", "String");
  f.setText("LTF:REPLACEMENT", replacement.empty() ? lookupOf(i) + " translated" : replacement);
  ASSERT_TRUE(f.add()) << rt::errorCode();
}

// A language file of `count` records, record i made by `add`.
void makeLang(const std::string& file, int count, const std::function<void(rt::File&, int)>& add = {}) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(file));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  f.stream();
  for (int i = 0; i < count; ++i) add ? add(f, i) : addLang(f, i);
  ASSERT_TRUE(f.flush());
  f.close();
}

// Deletes the records whose number `drop` picks.
void deleteLang(const std::string& file, const std::function<bool(int)>& drop) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(file));
  ASSERT_TRUE(f.open(0x42));
  f.stream();
  f.set();
  while (f.next()) {
    if (drop(std::stoi(rt::clip(f.text("LTF:LOOKUP")).substr(1)))) {
      ASSERT_TRUE(f.deleteRecord());
    }
  }
  ASSERT_TRUE(f.flush());
  f.close();
}

void vacuum(const std::string& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // The keys' own comparisons, which rebuilding the indexes needs.
  const auto nocase = rt::files_detail::CaseTable::active();
  rt::files_detail::registerCollations(db, &nocase);
  EXPECT_EQ(sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(db);
}

int pageSizeOf(const std::string& file) {
  unsigned char h[18] = {};
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  const bool read = ::pread(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
  ::close(fd);
  return read ? (h[16] << 8 | h[17]) : 0;
}

// Overwrites page `no` (1-based) of the file with `fill`.
void spoilPage(const std::string& file, long no, unsigned char fill) {
  const int size = pageSizeOf(file);
  ASSERT_GT(size, 0);
  ASSERT_GT(no, 1);
  std::string junk(static_cast<std::size_t>(size), static_cast<char>(fill));
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, junk.data(), junk.size(), (no - 1) * size), static_cast<ssize_t>(junk.size()));
  ::close(fd);
}

// The page (1-based) that holds `text`: for the text of a record's
// replacement, a leaf page of the record table (the keys hold no replacement).
long pageHolding(const std::string& file, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = all.find(text);
  const int size = pageSizeOf(file);
  return at == std::string::npos || size == 0 ? 0 : static_cast<long>(at / static_cast<std::size_t>(size)) + 1;
}

// Points the second cell of the record table's root page, an interior page,
// far past the end of the page.
void spoilRootCell(const std::string& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'zl_rec'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const long root = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  const int size = pageSizeOf(file);
  const int fd = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  unsigned char page[65536];
  ASSERT_EQ(::pread(fd, page, static_cast<std::size_t>(size), (root - 1) * size), size);
  ASSERT_EQ(page[0], 0x05) << "the root is no interior page";
  ASSERT_GE((page[3] << 8) | page[4], 2);
  page[14] = 0xFF;
  page[15] = 0xF0;
  EXPECT_EQ(::pwrite(fd, page, static_cast<std::size_t>(size), (root - 1) * size), size);
  ::close(fd);
}

TEST_F(FilesTest, AWalkFromThePagesGivesWhatSQLiteGives) {
  struct Case {
    const char* shape;
    rt::FileDecl decl;
    std::function<void(const std::string&)> make;
    std::size_t rows;  // the rows the walk gives
    bool damaged;      // the walk ends in an error, not at the end
  } cases[] = {
      {"empty", zltest::langDecl(), [](const std::string& p) { makeLang(p, 0); }, 0, false},
      {"one entry", zltest::langDecl(), [](const std::string& p) { makeLang(p, 1); }, 1, false},
      {"100,000 entries", zltest::langDecl(), [](const std::string& p) { makeLang(p, 100000); }, 100000, false},
      {"texts of every length, accents and other scripts", zltest::langDecl(),
       [](const std::string& p) {
         makeLang(p, 3000, [](rt::File& f, int i) {
           addLang(f, i,
                   i % 3 ? noisy(i, static_cast<std::size_t>(i % 256)) : "Übersetzung «ändern» 変更 " + noisy(i, 9));
         });
       },
       3000, false},
      {"records longer than a page", wideDecl(),
       [](const std::string& p) {
         rt::File f(wideDecl());
         f.setName(rt::FileName(p));
         ASSERT_TRUE(f.create());
         ASSERT_TRUE(f.open(0x42));
         f.stream();
         for (int i = 0; i < 300; ++i) {
           f.clear();
           f.setText("NAME", lookupOf(i));
           // Short ones, ones just over a page, and ones over several.
           f.setText("BODY", noisy(i, static_cast<std::size_t>(i * 97 % 12000)));
           ASSERT_TRUE(f.add());
         }
         ASSERT_TRUE(f.flush());
       },
       300, false},
      {"after deletes, pages left sparse or empty", zltest::langDecl(),
       [](const std::string& p) {
         makeLang(p, 20000);
         deleteLang(p, [](int i) { return i % 3 != 0 || (i >= 5000 && i < 12000); });
       },
       4334, false},
      {"after a vacuum", zltest::langDecl(),
       [](const std::string& p) {
         makeLang(p, 20000);
         deleteLang(p, [](int i) { return i % 3 != 0 || (i >= 5000 && i < 12000); });
         vacuum(p);
       },
       4334, false},
      {"a leaf page broken", zltest::langDecl(),
       [](const std::string& p) {
         makeLang(p, 20000);
         spoilPage(p, pageHolding(p, lookupOf(7000) + " translated"), 0xA5);
       },
       0, true},
      {"an interior page's cell off its page", zltest::langDecl(),
       [](const std::string& p) {
         makeLang(p, 20000);
         spoilRootCell(p);
       },
       0, true},
      {"a page of zeros", zltest::langDecl(),
       [](const std::string& p) {
         makeLang(p, 20000);
         spoilPage(p, pageHolding(p, lookupOf(12000) + " translated"), 0);
       },
       0, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::string file = path("shape" + std::to_string(n++) + ".tlf");
    c.make(file);
    const Walked fromPages = walk(c.decl, file, true);
    const Walked throughSqlite = walk(c.decl, file, false);
    EXPECT_EQ(throughSqlite.fromPages, 0u);
    EXPECT_EQ(fromPages.error, throughSqlite.error);
    EXPECT_EQ(fromPages.fault, throughSqlite.fault);
    ASSERT_EQ(fromPages.rows.size(), throughSqlite.rows.size());
    for (std::size_t i = 0; i < fromPages.rows.size(); ++i)
      ASSERT_EQ(fromPages.rows[i], throughSqlite.rows[i]) << "row " << i;
    if (c.damaged) {
      EXPECT_NE(fromPages.error, rt::RecordNotAvailErr);
      EXPECT_NE(fromPages.error, 0);
    } else {
      EXPECT_EQ(fromPages.error, rt::RecordNotAvailErr);
      EXPECT_EQ(fromPages.rows.size(), c.rows);
      // Every row came from the pages.
      EXPECT_EQ(fromPages.fromPages, c.rows);
    }
  }
}

TEST_F(FilesTest, AWalkFromThePagesSeesAnotherProcessWritingMeanwhile) {
  const std::string file = path("shared.tlf");
  makeLang(file, 2000);
  int pipeFds[2], started[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ASSERT_EQ(::pipe(started), 0);
  // The other process adds records 1,000,000 on and deletes every tenth of
  // the first 2,000, one commit each, until it is told to stop.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipeFds[1]);
    ::close(started[0]);
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(file));
    if (!f.open(0x42)) ::_exit(1);
    char c;
    for (int i = 0; ::read(pipeFds[0], &c, 1) < 0 && i < 100000; ++i) {
      f.clear();
      f.setText("LTF:LOOKUP", lookupOf(1000000 + i));
      f.setText("LTF:ENTRYTYPE", "String");
      f.setText("LTF:REPLACEMENT", lookupOf(1000000 + i) + " translated");
      if (!f.add()) ::_exit(2);
      if (i == 20 && ::write(started[1], "s", 1) != 1) ::_exit(4);
      ::usleep(5000);  // a program at work, not one that never lets go of the file
      if (i % 2 == 0 && i / 2 < 200) {
        f.clear();
        f.setText("LTF:LOOKUP", lookupOf(i / 2 * 10));
        f.setText("LTF:ENTRYTYPE", "String");
        if (!f.get(f.key("LTF:LOOKUPKEY")) || !f.deleteRecord()) ::_exit(3);
      }
    }
    f.close();
    ::_exit(0);
  }
  ::close(pipeFds[0]);
  ::close(started[1]);
  // Stops the other process and waits for it, however the test ends.
  struct Stop {
    pid_t pid;
    int fd;
    int status = -1;
    void now() {
      if (fd < 0) return;
      if (::write(fd, "x", 1) != 1) ::kill(pid, SIGKILL);
      ::close(fd);
      fd = -1;
      ::waitpid(pid, &status, 0);
    }
    ~Stop() { now(); }
  } stop{pid, pipeFds[1]};
  char c = 0;
  ASSERT_EQ(::read(started[0], &c, 1), 1);  // the other process is at work
  ::close(started[0]);
  const std::uint64_t before = pageReading().rows;
  std::vector<std::vector<std::string>> walks;
  for (int round = 0; round < 10; ++round) {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(file));
    ASSERT_TRUE(f.open(0x40)) << rt::errorCode() << " in round " << round;
    rt::View v(f);
    v.open();
    v.set();
    std::vector<std::string> seen;
    auto take = [&] {
      const std::string lookup = rt::clip(f.text("LTF:LOOKUP"));
      // Every record whole: its replacement is its own.
      EXPECT_EQ(rt::clip(f.text("LTF:REPLACEMENT")), lookup + " translated");
      seen.push_back(lookup);
    };
    for (long batch = 1;; batch = std::min(batch * 2, 64L))
      if (v.nextMany(batch, take) < batch) break;
    EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
    f.close();
    walks.push_back(seen);
  }
  stop.now();
  ASSERT_TRUE(WIFEXITED(stop.status));
  EXPECT_EQ(WEXITSTATUS(stop.status), 0);
  EXPECT_GT(pageReading().rows, before);
  for (const auto& seen : walks) {
    // In the order they were added, each once; the first 2,000 less what was deleted.
    for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_LT(seen[i - 1], seen[i]);
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.back(), lookupOf(1000020));  // what the other process added
    for (int i = 0; i < 2000; ++i) {
      if (i % 10 != 0) {
        ASSERT_TRUE(std::binary_search(seen.begin(), seen.end(), lookupOf(i))) << lookupOf(i);
      }
    }
  }
}

TEST_F(FilesTest, AWalkFromThePagesFollowsAWriterKilledMidWrite) {
  const std::string file = path("killed.tlf");
  makeLang(file, 500);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  const off_t committed = st.st_size;
  // A transaction large enough that its pages go to the file before its
  // commit, killed before the commit: the file holds pages of it and its
  // journal is left behind.
  ASSERT_TRUE(zltest::killChildWhenReady([&](zltest::KillSwitch& kill) {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(file));
    if (!f.open(0x42) || !rt::logout(1, {&f})) return false;
    for (int i = 0; i < 20000; ++i) {
      f.clear();
      f.setText("LTF:LOOKUP", noisy(i, 250));
      f.setText("LTF:ENTRYTYPE", "String");
      f.setText("LTF:REPLACEMENT", noisy(-i, 250));
      if (!f.add()) return false;
    }
    kill.waitForKill();
  }));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  ASSERT_GT(st.st_size, committed) << "the killed writer's pages did not reach the file";
  const Walked fromPages = walk(zltest::langDecl(), file, true);
  EXPECT_EQ(fromPages.error, rt::RecordNotAvailErr);
  ASSERT_EQ(fromPages.rows.size(), 500u);
  EXPECT_EQ(fromPages.fromPages, 500u);
  const Walked throughSqlite = walk(zltest::langDecl(), file, false);
  EXPECT_EQ(fromPages.rows, throughSqlite.rows);
}

}  // namespace
