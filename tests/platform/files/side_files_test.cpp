// The files SQLite keeps beside a data file (its journal, its write-ahead
// log) in a folder others may write: whatever another user puts at those
// names (their own journal holding their pages, a link to a file of ours, a
// dangling link, a FIFO, a second name of a file) is never read nor written;
// the read or the write fails and names it, and the data file is as it was.
// A journal a crash left (the file's own) is rolled back before the file is
// replaced, never left beside the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files_fixture.h"
#include "platform/files/journal.h"
#include "tests/support/journal.h"

using zltest::FilesTest;

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOther = 4312;

void addLookup(rt::File& f, const std::string& lookup) {
  f.clear();
  f.setText("LOOKUP", lookup);
  f.setText("ENTRYTYPE", "String");
  f.add();
}

// A language file at `at` holding `n` entries "<prefix> i".
void langFile(const std::string& at, int n, const std::string& prefix) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(at));
  ASSERT_TRUE(f.create()) << rt::errorCode();
  ASSERT_TRUE(f.open(0x42)) << rt::errorCode();
  for (int i = 0; i < n; ++i) addLookup(f, prefix + " " + std::to_string(i));
  ASSERT_EQ(rt::errorCode(), 0);
}

bool write(const std::string& at, const std::string& bytes, mode_t mode) {
  std::ofstream out(at, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return out.good() && ::chmod(at.c_str(), mode) == 0;
}

// How a data file reads now: its record count, or -1 with the cause left in
// the runtime's error and refusedSideFile().
long recordsOf(const std::string& at) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(at));
  if (!f.open(0x42)) return -1;
  const long n = f.records();
  return rt::errorCode() == 0 ? n : -1;
}

}  // namespace

TEST_F(FilesTest, AFileBesideADataFileThatIsNotItsOwnIsNeitherPlayedBackNorWritten) {
  const std::string v = path("v.tlf"), theirs = path("theirs.tlf"), precious = path("precious.txt");
  langFile(v, 3, "Victim");
  langFile(theirs, 7, "Theirs");
  const std::string planted = zltest::rollbackJournalOf(theirs);
  ASSERT_FALSE(planted.empty());
  ASSERT_TRUE(write(precious, "the victim's own text\n", 0600));
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    const char* tail;  // "-journal" or "-wal"
    bool needsRoot;    // another user's file needs one to make
    // SQLite reads a journal or log only when it holds a byte: an empty one
    // (a link to nowhere, a FIFO) is nothing to read, but is never written.
    bool read;
  };
  const Case cases[] = {
      {"another user's journal holding their pages", "-journal", true, true},
      {"a link to a file of ours", "-journal", false, true},
      {"a link to nowhere", "-journal", false, false},
      {"a FIFO", "-journal", false, false},
      {"a second name of a journal", "-journal", false, true},
      {"a link to a file of ours as the write-ahead log", "-wal", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) {
      std::cout << "[ skipped case ] " << c.what << ": another user's file needs the super-user to make\n";
      continue;
    }
    const std::string side = v + c.tail, what = c.what;
    const std::string before = slurp(v);
    if (what.find("another user's") != std::string::npos) {
      ASSERT_TRUE(write(side, planted, 0666));
      ASSERT_EQ(::chown(side.c_str(), kOther, kOther), 0);
    } else if (what.find("link to a file") != std::string::npos) {
      ASSERT_TRUE(write(precious, planted, 0600));
      fs::create_symlink(precious, side);
    } else if (what.find("nowhere") != std::string::npos) {
      fs::create_symlink(path("made.txt"), side);
    } else if (what.find("FIFO") != std::string::npos) {
      ASSERT_EQ(::mkfifo(side.c_str(), 0666), 0);
    } else {
      ASSERT_TRUE(write(path("kept.journal"), planted, 0600));
      fs::create_hard_link(path("kept.journal"), side);
    }
    const std::string preciousBefore = slurp(precious);

    // Read (which plays a hot journal back), copied as a job copies it,
    // and written to.
    if (c.read) {
      EXPECT_EQ(recordsOf(v), -1);
      EXPECT_NE(rt::refusedSideFile().find(side), std::string::npos) << rt::refusedSideFile();
      EXPECT_FALSE(rt::copyCommitted(v, path("copy.tlf")));
      EXPECT_NE(rt::refusedSideFile().find(side), std::string::npos) << rt::refusedSideFile();
    } else {
      EXPECT_EQ(recordsOf(v), 3);
    }
    {
      rt::File f(zltest::langDecl());
      f.setName(rt::FileName(v));
      if (f.open(0x42)) {
        addLookup(f, "written through");
        EXPECT_NE(rt::errorCode(), 0);
        EXPECT_NE(rt::refusedSideFile().find(side), std::string::npos) << rt::refusedSideFile();
      }
    }
    EXPECT_TRUE(slurp(v) == before) << "v.tlf was changed";
    EXPECT_EQ(slurp(precious), preciousBefore);
    EXPECT_FALSE(fs::exists(path("made.txt")));
    if (fs::exists(path("kept.journal"))) {
      EXPECT_EQ(slurp(path("kept.journal")), planted);
    }

    // Gone again, the file reads as it was.
    fs::remove(side);
    fs::remove(path("kept.journal"));
    EXPECT_EQ(recordsOf(v), 3);
    EXPECT_EQ(rt::refusedSideFile(), "");
  }
}

// CREATE over a file: a journal that is not the file's own is refused (the
// old file kept, the journal named); the file's own, a crash's of an older
// version of it, is rolled back into the old file and gone before the new
// file takes its place, and so is one beside no file at all.
TEST_F(FilesTest, CreateSettlesTheJournalBesideTheFileItReplaces) {
  const std::string v = path("v.tlf"), older = path("older.tlf");
  langFile(older, 40, "Older");
  const std::string journal = zltest::rollbackJournalOf(older);
  ASSERT_FALSE(journal.empty());
  struct Case {
    const char* what;
    bool fileThere;
    bool foreign;
  };
  for (const Case& c : {Case{"the file's own journal", true, false}, Case{"a journal beside no file", false, false},
                        Case{"another user's journal", true, true}}) {
    SCOPED_TRACE(c.what);
    if (c.foreign && ::geteuid() != 0) {
      std::cout << "[ skipped case ] " << c.what << ": another user's file needs the super-user to make\n";
      continue;
    }
    fs::remove(v);
    if (c.fileThere) langFile(v, 5, "Current");
    ASSERT_TRUE(write(v + "-journal", journal, 0644));
    if (c.foreign) {
      ASSERT_EQ(::chown((v + "-journal").c_str(), kOther, kOther), 0);
    }
    const std::string before = c.fileThere ? slurp(v) : "";

    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(v));
    if (c.foreign) {
      EXPECT_FALSE(f.create());
      EXPECT_NE(rt::refusedSideFile().find(v + "-journal"), std::string::npos) << rt::refusedSideFile();
      EXPECT_TRUE(slurp(v) == before) << "v.tlf was changed";
      ASSERT_TRUE(fs::remove(v + "-journal"));
      continue;
    }
    ASSERT_TRUE(f.create()) << rt::errorCode();
    EXPECT_FALSE(fs::exists(v + "-journal"));
    ASSERT_TRUE(f.open(0x42)) << rt::errorCode();
    addLookup(f, "fresh");
    EXPECT_EQ(rt::errorCode(), 0);
    f.close();
    EXPECT_EQ(recordsOf(v), 1);
  }
}

// The settling a job does before it replaces a file: the file's own hot
// journal goes back into it (the file then holds the older version the
// journal held), nothing is left beside it; a file with nothing beside it
// is not touched.
TEST_F(FilesTest, SettlingRollsTheFilesOwnJournalBackAndLeavesNothingBeside) {
  const std::string v = path("v.tlf"), older = path("older.tlf");
  langFile(older, 40, "Older");
  langFile(v, 5, "Current");
  std::string why;
  const std::string untouched = slurp(v);
  EXPECT_TRUE(rt::settleJournal(v, why)) << why;
  EXPECT_TRUE(slurp(v) == untouched);
  ASSERT_TRUE(write(v + "-journal", zltest::rollbackJournalOf(older), 0644));
  EXPECT_TRUE(rt::settleJournal(v, why)) << why;
  EXPECT_FALSE(fs::exists(v + "-journal"));
  EXPECT_EQ(recordsOf(v), 40);
}
