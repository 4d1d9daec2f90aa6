// THREAD buffers, owners and encryption, share modes and LOCK, transactions
// and what a killed process leaves behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files_fixture.h"
#include "platform/core/thread.h"
#include "tests/support/child.h"

using zltest::FilesTest;

namespace {

// Clearing first keeps the previous record's fields out of the new one. The ADD's outcome is left
// in errorCode for callers to check.
void addLookup(rt::File& f, const std::string& lookup) {
  f.clear();
  f.setText("LOOKUP", lookup);
  f.setText("ENTRYTYPE", "String");
  f.add();
}

}  // namespace

// f is THREAD and g is the same declaration without it; both name one file.
TEST_F(FilesTest, ThreadFilesHaveABufferAndOpenStatePerThread) {
  rt::File f(zltest::langDecl());  // THREAD
  rt::FileDecl plain = zltest::langDecl();
  plain.thread = false;
  rt::File g(plain);
  f.setName(rt::FileName(path("t.tlf")));
  g.setName(rt::FileName(path("t.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  f.setText("LOOKUP", "main thread");
  g.setText("LOOKUP", "shared");

  std::string seenThreadBuffer, seenPlainBuffer;
  int notOpen = 0, afterAdd = -1;
  std::thread other([&] {
    // In this thread f shows a blank buffer and its NEXT fails with NotOpenErr, while g shows the
    // text the main thread set.
    rt::setThreadNumber(2);
    seenThreadBuffer = f.text("LOOKUP");
    seenPlainBuffer = g.text("LOOKUP");
    f.next();
    notOpen = rt::errorCode();
    // This open belongs to thread 2, beside the main thread's open in the same mode.
    if (f.open(0x42)) {
      addLookup(f, "from thread 2");
      afterAdd = rt::errorCode();
    }
    // left open: the thread's end closes it
  });
  other.join();
  // The THREAD buffer starts as 255 blanks, and the main thread's text survives thread 2's ADD.
  EXPECT_EQ(seenThreadBuffer, std::string(255, ' '));
  EXPECT_EQ(seenPlainBuffer.substr(0, 6), "shared");
  EXPECT_EQ(notOpen, rt::NotOpenErr);
  EXPECT_EQ(afterAdd, 0);
  EXPECT_EQ(f.text("LOOKUP").substr(0, 11), "main thread");
  // Only thread 2 added a record; the main thread only filled its buffer.
  EXPECT_EQ(f.records(), 1);
  f.close();
  // Thread 2's open state went with the thread: nothing holds the file now.
  ASSERT_TRUE(f.open(0x12)) << rt::errorCode();
}

TEST_F(FilesTest, OwnerWithoutEncryptKeepsOnlyAHash) {
  std::string owner = "Secret42";
  // With an owner but no encryption, the data stays readable in the file's bytes, while the owner
  // text does not appear there.
  rt::File f(zltest::dictDecl(false));
  f.setName(rt::FileName(path("ctl.tps")));
  f.setOwner(&owner);
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  f.clear();
  f.setText("LANGUAGE", "fra");
  f.setText("LOOKUP", "Visible text");
  ASSERT_TRUE(f.add());
  f.close();
  const std::string bytes = slurp(path("ctl.tps"));
  EXPECT_EQ(bytes.find("Secret42"), std::string::npos);
  EXPECT_NE(bytes.find("Visible text"), std::string::npos);

  // Case, length and emptiness all count: each wrong owner fails with BadFileErr, and the file's
  // bytes do not change.
  for (const char* wrong : {"secret42", "Secret4", "", "Secret42x"}) {
    owner = wrong;
    EXPECT_FALSE(f.open()) << wrong;
    EXPECT_EQ(rt::errorCode(), rt::BadFileErr) << wrong;
  }
  EXPECT_EQ(slurp(path("ctl.tps")), bytes);
  owner = "Secret42   ";  // trailing blanks of a STRING owner do not count
  EXPECT_TRUE(f.open());
}

// The string manager writes its string files without an owner, the engines
// declare theirs with one left blank: a blank owner is no owner, so each
// opens the other's file; an owner that is not blank is still a password.
TEST_F(FilesTest, ABlankOwnerIsNoOwner) {
  // Each row creates a file with the writer's owner and opens it with the reader's; a null owner
  // means a declaration without one. Blank and absent owners act alike, and any other owner must
  // match up to trailing blanks.
  struct Case {
    const char* made;    // the writer's owner: nullptr for a declaration without one
    const char* opened;  // the reader's
    bool opens;
  };
  const Case cases[] = {
      {nullptr, "", true},    {"", nullptr, true},    {"", "", true},         {nullptr, nullptr, true},
      {nullptr, "pw", false}, {"pw", nullptr, false}, {"pw", "", false},      {"", "pw", false},
      {"pw", "pw", true},     {"pw", "pw   ", true},  {"pw", "other", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A counter gives each row its own file, so no row sees another row's result.
    const std::string name = path("owner" + std::to_string(n++) + ".tps");
    std::string madeOwner = c.made ? c.made : "", openedOwner = c.opened ? c.opened : "";
    rt::FileDecl made = zltest::dictDecl(false), opened = zltest::dictDecl(false);
    // The declaration's owner flag follows the row, and setOwner is called only when that flag is
    // set.
    made.owner = c.made != nullptr;
    opened.owner = c.opened != nullptr;
    const std::string what = std::string(c.made ? c.made : "(none)") + " -> " + (c.opened ? c.opened : "(none)");
    {
      rt::File f(made);
      f.setName(rt::FileName(name));
      if (made.owner) f.setOwner(&madeOwner);
      ASSERT_TRUE(f.create()) << what;
      ASSERT_TRUE(f.open()) << what;
      f.clear();
      f.setText("LANGUAGE", "fra");
      f.setText("LOOKUP", "Open");
      ASSERT_TRUE(f.add()) << what;
      f.close();
    }
    const std::string before = slurp(name);
    rt::File g(opened);
    g.setName(rt::FileName(name));
    if (opened.owner) g.setOwner(&openedOwner);
    EXPECT_EQ(g.open(), c.opens) << what;
    if (c.opens) {
      EXPECT_EQ(g.records(), 1) << what;
      g.close();
    } else {
      EXPECT_EQ(rt::errorCode(), rt::BadFileErr) << what;
      // A refusal names the owner as the file fault and leaves the file's bytes as they were.
      EXPECT_EQ(rt::lastFileFault(), rt::FileFault::Owner) << what;
      EXPECT_EQ(slurp(name), before) << what;
    }
  }
}

TEST_F(FilesTest, EncryptedFilesAreUnreadableWithoutTheOwner) {
  std::string owner = "KWT5392M";
  // With encryption, the bytes hold neither the SQLite header text, nor the stored words, nor the
  // owner.
  rt::File f(zltest::dictDecl(true));
  f.setName(rt::FileName(path("dict.ldf")));
  f.setOwner(&owner);
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  f.clear();
  f.setText("LANGUAGE", "deu");
  f.setText("LOOKUP", "Plain words here");
  f.setText("REPLACEMENT", "Klartext");
  ASSERT_TRUE(f.add());
  f.close();
  const std::string bytes = slurp(path("dict.ldf"));
  EXPECT_EQ(bytes.find("SQLite format"), std::string::npos);
  EXPECT_EQ(bytes.find("Plain words"), std::string::npos);
  EXPECT_EQ(bytes.find("KWT5392M"), std::string::npos);

  owner = "OTHER123";
  EXPECT_FALSE(f.open(0x42));
  EXPECT_EQ(rt::errorCode(), rt::BadFileErr);
  EXPECT_EQ(slurp(path("dict.ldf")), bytes);
  rt::File unowned(zltest::langDecl());  // a plain declaration cannot read it either
  unowned.setName(rt::FileName(path("dict.ldf")));
  EXPECT_FALSE(unowned.open());
  EXPECT_EQ(rt::errorCode(), rt::BadFileErr);

  owner = "KWT5392M";
  ASSERT_TRUE(f.open(0x42));
  f.clear();
  f.setText("LANGUAGE", "deu");
  f.setText("LOOKUP", "Plain words here");
  ASSERT_TRUE(f.get(f.key(0)));
  EXPECT_EQ(f.text("REPLACEMENT").substr(0, 8), "Klartext");

  rt::FileDecl stored;
  // readStoredDeclaration needs the owner too. With it the stored layout comes back: 519-byte
  // records, the encrypt flag, and one key on LANGUAGE and LOOKUP.
  EXPECT_FALSE(rt::readStoredDeclaration(path("dict.ldf"), "wrong", stored));
  EXPECT_EQ(rt::errorCode(), rt::BadFileErr);
  ASSERT_TRUE(rt::readStoredDeclaration(path("dict.ldf"), "KWT5392M", stored));
  EXPECT_EQ(stored.recordSize, 519u);
  EXPECT_TRUE(stored.encrypt);
  ASSERT_EQ(stored.keys.size(), 1u);
  EXPECT_EQ(stored.keys[0].fields, (std::vector<std::string>{"LANGUAGE", "LOOKUP"}));
}

TEST_F(FilesTest, ShareModesWithinTheProcess) {
  struct Case {
    int first, second;
    bool allowed;
  };
  // Each row opens the file twice in one process; the second open is allowed or refused with
  // AccessDeniedErr. The low digit matters: 0x32 then 0x41 opens, but 0x32 then 0x40 does not. The
  // same mode twice works for 0x20 but not for 0x22.
  const Case cases[] = {
      {0x42, 0x42, true},  {0x22, 0x42, false}, {0x22, 0x40, true},  {0x42, 0x22, false}, {0x12, 0x40, false},
      {0x40, 0x12, false}, {0x40, 0x22, true},  {0x32, 0x41, true},  {0x32, 0x40, false}, {0x20, 0x20, true},
      {0x21, 0x40, true},  {0x21, 0x41, false}, {0x22, 0x22, false},
  };
  {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("share.tlf")));
    ASSERT_TRUE(f.create());
  }
  for (const Case& c : cases) {
    // a and b are made inside the loop, so every row starts with new objects on the same file.
    rt::File a(zltest::langDecl()), b(zltest::langDecl());
    a.setName(rt::FileName(path("share.tlf")));
    b.setName(rt::FileName(path("share.tlf")));
    ASSERT_TRUE(a.open(c.first)) << std::hex << c.first;
    EXPECT_EQ(b.open(c.second), c.allowed) << std::hex << c.first << " then " << c.second;
    if (!c.allowed) {
      EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
    }
  }
}

// The descriptors of this process that lead to `p` (or to its journals).
int descriptorsOn(const std::filesystem::path& p) {
  // Each entry of /proc/self/fd is a link to what that descriptor has open. The path is resolved
  // the same way, and the prefix test rfind(target, 0) == 0 also counts longer names such as the
  // "-journal" files.
  int n = 0;
  const std::string target = std::filesystem::weakly_canonical(p).string();
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // The error_code form skips entries that cannot be read instead of throwing.
    const std::string to = std::filesystem::read_symlink(e.path(), ec).string();
    if (!ec && to.rfind(target, 0) == 0) ++n;
  }
  return n;
}

// A file this process is done with is not held: after a close, after an
// open that was refused (another layout, no data file at all, a share
// conflict), no descriptor of the process leads to it, so its folder can be
// unmounted. While one open of it remains, that open keeps its locks: the
// other process's open that it denies is still refused.
TEST_F(FilesTest, AFileClosedOrRefusedIsNotHeld) {
  {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("held.tlf")));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open(0x42));
    addLookup(f, "one");
    f.close();
  }
  {
    // 4096 bytes of i * 31 + 7, cut to 8 bits, make a file that is no data file.
    std::ofstream junk(path("junk.tlf"), std::ios::binary);
    for (int i = 0; i < 4096; ++i) junk.put(static_cast<char>(i * 31 + 7));
  }
  const struct Case {
    const char* what;
    const char* file;
    rt::FileDecl decl;
    int mode;
    bool opens;
  } cases[] = {
      {"opened and closed", "held.tlf", zltest::langDecl(), 0x42, true},
      {"read only and closed", "held.tlf", zltest::langDecl(), rt::ReadOnly | rt::DenyNone, true},
      {"another layout", "held.tlf", zltest::labelsDecl(), 0x42, false},
      {"no data file", "junk.tlf", zltest::langDecl(), 0x42, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::File f(c.decl);
    f.setName(rt::FileName(path(c.file)));
    // errorText is streamed with the result, so a wrong outcome shows the runtime's message.
    EXPECT_EQ(f.open(c.mode), c.opens) << rt::errorText();
    if (c.opens) {
      f.set();
      // Reading a record ensures the open has descriptors to count before the close.
      EXPECT_TRUE(f.next());
      EXPECT_GT(descriptorsOn(path(c.file)), 0);
    }
    f.close();
    // After the close, whether the open succeeded or was refused, no descriptor of the process may
    // lead to the file.
    EXPECT_EQ(descriptorsOn(path(c.file)), 0);
  }
  // Two opens; the first closed: the second still denies writers elsewhere.
  rt::File a(zltest::langDecl()), b(zltest::langDecl());
  a.setName(rt::FileName(path("held.tlf")));
  b.setName(rt::FileName(path("held.tlf")));
  ASSERT_TRUE(a.open(rt::ReadOnly | rt::DenyNone));
  ASSERT_TRUE(b.open(0x22));
  rt::File c(zltest::langDecl());
  c.setName(rt::FileName(path("held.tlf")));
  EXPECT_FALSE(c.open(0x42)) << "refused by b's deny-write";
  a.close();
  // Closing a must not drop the locks that b still relies on, so c is refused again.
  EXPECT_FALSE(c.open(0x42)) << "b's locks went with a's close";
  b.set();
  EXPECT_TRUE(b.next());
  addLookup(b, "two");
  EXPECT_EQ(b.records(), 2);
  b.close();
  // Once b closes no descriptor is left, and c's open succeeds.
  EXPECT_EQ(descriptorsOn(path("held.tlf")), 0);
  EXPECT_TRUE(c.open(0x42));
  c.close();
}

TEST_F(FilesTest, ShareModesAndLockBetweenProcesses) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("procs.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x22));  // read/write, deny write
  // runInChild runs the lambda in another process, and its result is compared with 0 for a lambda
  // expected to return true.
  int inChildOpen = zltest::runInChild([&] {
    rt::File g(zltest::langDecl());
    g.setName(rt::FileName(path("procs.tlf")));
    // Against the parent's 0x22 open, a 0x42 open is refused with AccessDeniedErr, while 0x40
    // succeeds.
    bool denied = !g.open(0x42) && rt::errorCode() == rt::AccessDeniedErr;
    bool readerOk = g.open(0x40);
    return denied && readerOk;
  });
  EXPECT_EQ(inChildOpen, 0);
  f.close();

  ASSERT_TRUE(f.open(0x42));
  // The parent holds LOCK 0. The child can still open, but both its lock and its ADD fail with
  // IsLockedErr while the lock is held.
  ASSERT_TRUE(f.lock(0));
  int inChildLock = zltest::runInChild([&] {
    rt::File g(zltest::langDecl());
    g.setName(rt::FileName(path("procs.tlf")));
    if (!g.open(0x42)) return false;
    bool lockRefused = !g.lock(0) && rt::errorCode() == rt::IsLockedErr;
    addLookup(g, "blocked");
    bool addRefused = rt::errorCode() == rt::IsLockedErr;
    return lockRefused && addRefused;
  });
  EXPECT_EQ(inChildLock, 0);
  addLookup(f, "mine");  // the holder of the lock writes
  EXPECT_EQ(rt::errorCode(), 0);
  // After UNLOCK another process can open the file and take the lock.
  f.unlock();
  int afterUnlock = zltest::runInChild([&] {
    rt::File g(zltest::langDecl());
    g.setName(rt::FileName(path("procs.tlf")));
    return g.open(0x42) && g.lock(0);
  });
  EXPECT_EQ(afterUnlock, 0);
}

// A LOGOUT takes a file only when no other open holds its LOCK: its writes
// rely on that check (they do not ask again).
TEST_F(FilesTest, LogoutRefusesAFileAnotherProcessHasLocked) {
  // A LOGOUT taken while another process holds the LOCK is refused with IsLockedErr. Once the lock
  // is released, the child's LOGOUT, ADD and COMMIT go through, and the parent sees the record.
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("locked.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  ASSERT_TRUE(f.lock(0));
  EXPECT_EQ(zltest::runInChild([&] {
              rt::File g(zltest::langDecl());
              g.setName(rt::FileName(path("locked.tlf")));
              if (!g.open(0x42)) return false;
              return !rt::logout(0, {&g}) && rt::errorCode() == rt::IsLockedErr;
            }),
            0);
  f.unlock();
  EXPECT_EQ(zltest::runInChild([&] {
              rt::File g(zltest::langDecl());
              g.setName(rt::FileName(path("locked.tlf")));
              if (!g.open(0x42) || !rt::logout(0, {&g})) return false;
              addLookup(g, "in the transaction");
              return rt::errorCode() == 0 && rt::commit();
            }),
            0);
  EXPECT_EQ(f.records(), 1);
}

TEST_F(FilesTest, LogoutCommitAndRollbackAcrossFiles) {
  rt::File a(zltest::langDecl()), b(zltest::langDecl());
  a.setName(rt::FileName(path("a.tlf")));
  b.setName(rt::FileName(path("b.tlf")));
  ASSERT_TRUE(a.create());
  ASSERT_TRUE(b.create());
  ASSERT_TRUE(a.open(0x42));
  ASSERT_TRUE(b.open(0x42));
  addLookup(a, "kept");

  // COMMIT without a LOGOUT fails with NoLogoutActiveErr, and a second LOGOUT inside one fails
  // with LogoutActiveErr.
  EXPECT_FALSE(rt::commit());
  EXPECT_EQ(rt::errorCode(), rt::NoLogoutActiveErr);
  ASSERT_TRUE(rt::logout(1, {&a, &b}));
  EXPECT_FALSE(rt::logout(1, {&a}));
  EXPECT_EQ(rt::errorCode(), rt::LogoutActiveErr);
  addLookup(a, "gone a");
  addLookup(b, "gone b");
  a.set();
  // Deleting one of a's two records leaves it with 1.
  ASSERT_TRUE(a.next());
  ASSERT_TRUE(a.deleteRecord());
  EXPECT_EQ(a.records(), 1);
  // ROLLBACK undoes the ADDs and the DELETE in both files: a holds only "kept" again and b is
  // empty.
  ASSERT_TRUE(rt::rollback());
  EXPECT_EQ(a.records(), 1);
  a.set();
  ASSERT_TRUE(a.next());
  EXPECT_EQ(a.text("LOOKUP").substr(0, 4), "kept");
  EXPECT_EQ(b.records(), 0);

  ASSERT_TRUE(rt::logout(1, {&a, &b}));
  addLookup(a, "new a");
  addLookup(b, "new b");
  // COMMIT keeps the changes in both files, and they survive a close and reopen: 2 records in a, 1
  // in b.
  ASSERT_TRUE(rt::commit());
  a.close();
  b.close();
  ASSERT_TRUE(a.open());
  ASSERT_TRUE(b.open());
  EXPECT_EQ(a.records(), 2);
  EXPECT_EQ(b.records(), 1);
}

TEST_F(FilesTest, StreamEndsWithFlushOrClose) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("s.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  // stream starts a batch that flush or close ends.
  ASSERT_TRUE(f.stream());
  addLookup(f, "one");
  addLookup(f, "one");
  EXPECT_EQ(rt::errorCode(), rt::DupKeyErr);  // a refused ADD does not end the batch
  addLookup(f, "two");
  ASSERT_TRUE(f.flush());
  ASSERT_TRUE(f.stream());
  addLookup(f, "three");
  f.close();
  ASSERT_TRUE(f.open());
  // All three records survive: "one" and "two" through the flush, and "three" through the close.
  EXPECT_EQ(f.records(), 3);
}

TEST_F(FilesTest, AProcessKilledInAStreamLeavesTheLastFlush) {
  {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("kill.tlf")));
    ASSERT_TRUE(f.create());
  }
  // killChildWhenReady runs the lambda in a child, which the parent kills once the child arms the
  // switch.
  ASSERT_TRUE(zltest::killChildWhenReady([&](zltest::KillSwitch& kill) {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("kill.tlf")));
    if (!f.open(0x42)) return false;
    f.stream();
    // These 200 ADDs are flushed before the second batch starts.
    for (int i = 0; i < 200; ++i) addLookup(f, "flushed " + std::to_string(i));
    f.flush();
    f.stream();
    for (int i = 0; i < 5000; ++i) {
      addLookup(f, "lost " + std::to_string(i));
      if (i == 100) kill.arm();  // the parent kills us from here on
    }
    // If the loop ends before the kill arrives, the child waits here, so it still dies inside the
    // open batch.
    kill.waitForKill();
  }));

  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("kill.tlf")));
  ASSERT_TRUE(f.open(0x42)) << rt::errorCode();
  // Only the flushed records remain, each starting with "flushed ", and the file accepts writes
  // again afterwards.
  EXPECT_EQ(f.records(), 200);
  f.set(f.key(0));
  int n = 0;
  while (f.next()) {
    EXPECT_EQ(f.text("LOOKUP").substr(0, 8), "flushed ");
    ++n;
  }
  EXPECT_EQ(n, 200);
  addLookup(f, "writable again");
  EXPECT_EQ(rt::errorCode(), 0);
}

TEST_F(FilesTest, LogoutCoversEncryptedAndPlainFilesTogether) {
  std::string owner = "Dict0001";
  rt::File dict(zltest::dictDecl(true));
  dict.setName(rt::FileName(path("dict.ldf")));
  dict.setOwner(&owner);
  rt::File lang(zltest::langDecl());
  lang.setName(rt::FileName(path("lang.tlf")));
  ASSERT_TRUE(dict.create());
  ASSERT_TRUE(lang.create());
  ASSERT_TRUE(dict.open(0x42));
  ASSERT_TRUE(lang.open(0x42));

  // One LOGOUT spans the encrypted dict file and the plain lang file.
  ASSERT_TRUE(rt::logout(1, {&lang, &dict})) << rt::errorCode();
  addLookup(lang, "both or none");
  dict.clear();
  dict.setText("LANGUAGE", "fra");
  dict.setText("LOOKUP", "both or none");
  ASSERT_TRUE(dict.add());
  EXPECT_EQ(dict.records(), 1);  // the LOGOUT sees its own changes
  lang.close();                  // a file closed inside a LOGOUT still follows its COMMIT
  ASSERT_TRUE(rt::commit());
  ASSERT_TRUE(lang.open());
  // Both ADDs were committed, and the dict file's bytes still do not show the text.
  EXPECT_EQ(lang.records(), 1);
  EXPECT_EQ(dict.records(), 1);
  // Encrypted it stays.
  EXPECT_EQ(slurp(path("dict.ldf")).find("both or none"), std::string::npos);
}

TEST_F(FilesTest, AProcessKilledInsideALogoutChangesNoFile) {
  for (const char* leaf : {"x.tlf", "y.tlf"}) {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path(leaf)));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    addLookup(f, "before");
  }
  ASSERT_TRUE(zltest::killChildWhenReady([&](zltest::KillSwitch& kill) {
    rt::File x(zltest::langDecl()), y(zltest::langDecl());
    x.setName(rt::FileName(path("x.tlf")));
    y.setName(rt::FileName(path("y.tlf")));
    // Inside one LOGOUT the child adds 300 records to each file and deletes one before it is
    // killed.
    if (!x.open(0x42) || !y.open(0x42) || !rt::logout(1, {&x, &y})) return false;
    for (int i = 0; i < 300; ++i) {
      addLookup(x, "inside " + std::to_string(i));
      addLookup(y, "inside " + std::to_string(i));
    }
    x.set();
    x.next();
    x.deleteRecord();
    kill.waitForKill();  // killed inside the transaction
  }));
  for (const char* leaf : {"x.tlf", "y.tlf"}) {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path(leaf)));
    ASSERT_TRUE(f.open()) << leaf << " " << rt::errorCode();
    // Neither file shows any of those changes: each still holds its single "before" record.
    EXPECT_EQ(f.records(), 1) << leaf;
    f.set();
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.text("LOOKUP").substr(0, 6), "before");
  }
}

// Without syncs a scratch file still keeps its last COMMIT through a kill.
TEST_F(FilesTest, AKilledWriterOfAScratchFileLeavesItsLastCommit) {
  {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("scratch.tlf")));
    ASSERT_TRUE(f.create());
  }
  ASSERT_TRUE(zltest::killChildWhenReady([&](zltest::KillSwitch& kill) {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("scratch.tlf")));
    // Scratch is set before the open; the records of the first COMMIT must survive the kill.
    f.setScratch(true);
    if (!f.open(0x42) || !rt::logout(1, {&f})) return false;
    for (int i = 0; i < 3000; ++i) addLookup(f, "committed " + std::to_string(i));
    if (!rt::commit() || !rt::logout(1, {&f})) return false;
    for (int i = 0; i < 3000; ++i) addLookup(f, "lost " + std::to_string(i));
    kill.waitForKill();
  }));
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("scratch.tlf")));
  ASSERT_TRUE(f.open(0x42)) << rt::errorCode();
  // verify accepts the file, it holds the 3000 committed records, and it holds none of the
  // uncommitted "lost " ones.
  EXPECT_TRUE(f.verify());
  EXPECT_EQ(f.records(), 3000);
  f.set();
  int lost = 0;
  while (f.next()) lost += f.text("LOOKUP").substr(0, 5) == "lost ";
  EXPECT_EQ(lost, 0);
}

TEST_F(FilesTest, CreateAfterAKilledStreamIgnoresTheOldJournal) {
  {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("j.tlf")));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    for (int i = 0; i < 50; ++i) addLookup(f, "old content " + std::to_string(i));
  }
  ASSERT_TRUE(zltest::killChildWhenReady([&](zltest::KillSwitch& kill) {
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(path("j.tlf")));
    if (!f.open(0x42)) return false;
    f.stream();
    // The 20000 ADDs stay in one unflushed batch, and a read does not end it.
    for (int i = 0; i < 20000; ++i) addLookup(f, "never flushed " + std::to_string(i));
    f.set();  // reading does not end the batch
    f.next();
    kill.waitForKill();  // killed with the batch open
  }));
  ASSERT_TRUE(std::filesystem::exists(path("j.tlf-journal")));  // a hot journal was left

  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("j.tlf")));
  ASSERT_TRUE(f.create());  // replaces the file: the old journal must not touch the new one
  ASSERT_TRUE(f.open(0x42)) << rt::errorCode();
  // Nothing of the old content or the killed batch reaches the new file: it starts empty and keeps
  // the one record written after.
  EXPECT_EQ(f.records(), 0);
  addLookup(f, "fresh");
  EXPECT_EQ(rt::errorCode(), 0);
  f.close();
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.records(), 1);
}
