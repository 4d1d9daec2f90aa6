// The file lock set: all files locked or none, the retries releasing what
// they took, a count of attempts below one (no lock taken), and closing and
// reopening the set's files.
#include "library/file_lock_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "tests/support/scratch.h"

namespace zl {
namespace {

rt::FileDecl decl(const std::string& label) {
  rt::FileDecl d;
  d.label = label;
  d.prefix = "LCK";
  d.recordSize = 10;
  d.fields = {{"NAME", rt::FieldType::String, 0, 10}};
  d.create = true;
  return d;
}

// A data file on disk and a handle of our own on it.
std::unique_ptr<rt::File> makeFile(const zltest::WorkFolder& s, const std::string& name, bool create = true) {
  auto f = std::make_unique<rt::File>(decl(name));
  f->setName(rt::FileName(s.file(name + ".tps")));
  if (create) {
    EXPECT_TRUE(f->create()) << name;
  }
  return f;
}

// Another handle on the same file: stands for another program using it.
std::unique_ptr<rt::File> otherHandle(const zltest::WorkFolder& s, const std::string& name) {
  return makeFile(s, name, false);
}

// Counts the releases, one per failed attempt.
struct CountingLockSet : VQLOCKCT {
  int resets = 0;
  void RESET() override {
    ++resets;
    VQLOCKCT::RESET();
  }
};

// True when an outside handle can take the lock (then releases it again).
bool lockableFromOutside(const zltest::WorkFolder& s, const std::string& name) {
  auto f = otherHandle(s, name);
  if (!f->open(rt::ReadWrite | rt::DenyNone)) return false;
  bool ok = f->lock(0);
  f->unlock();
  f->close();
  return ok;
}

TEST(VqLock, LocksEveryFileOfTheSetAndReleasesThemOnKill) {
  zltest::WorkFolder s;
  auto a = makeFile(s, "A"), b = makeFile(s, "B");
  ASSERT_TRUE(a->open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(b->open(rt::ReadWrite | rt::DenyNone));
  VQLOCKCT set;
  set.INIT(3);
  set.ADDFILE(*a);
  set.ADDFILE(*b);
  EXPECT_EQ(set.LOCKFILES(), 0);
  EXPECT_EQ(set.LOCKEDQ->at(1).LOCKED, 1);
  EXPECT_EQ(set.LOCKEDQ->at(2).LOCKED, 1);
  EXPECT_FALSE(lockableFromOutside(s, "A"));
  EXPECT_FALSE(lockableFromOutside(s, "B"));
  set.KILL();
  EXPECT_EQ(set.LOCKEDQ, nullptr);
  EXPECT_TRUE(lockableFromOutside(s, "A"));
  EXPECT_TRUE(lockableFromOutside(s, "B"));
  EXPECT_TRUE(a->isOpen());  // killing the set closes nothing
}

TEST(VqLock, SecondFileHeldElsewhereLeavesNoLockAfterEveryAttempt) {
  zltest::WorkFolder s;
  auto a = makeFile(s, "A"), b = makeFile(s, "B");
  ASSERT_TRUE(a->open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(b->open(rt::ReadWrite | rt::DenyNone));
  auto holder = otherHandle(s, "B");
  ASSERT_TRUE(holder->open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(holder->lock(0));

  CountingLockSet set;
  set.INIT(4);
  set.ADDFILE(*a);
  set.ADDFILE(*b);
  EXPECT_EQ(set.LOCKFILES(), rt::IsLockedErr);
  EXPECT_EQ(set.resets, 4);  // each attempt released the first file again
  // The releases after the failure leave the runtime's error as the failed
  // lock set it: the caller's message is built from ERROR() and ERRORFILE().
  EXPECT_EQ(rt::errorCode(), rt::IsLockedErr);
  EXPECT_EQ(rt::errorText(), rt::errorTextOf(rt::IsLockedErr));
  EXPECT_NE(rt::errorFile().find("B.tps"), std::string::npos) << rt::errorFile();
  EXPECT_EQ(set.LOCKEDQ->at(1).LOCKED, 0);
  EXPECT_EQ(set.LOCKEDQ->at(2).LOCKED, 0);
  EXPECT_TRUE(lockableFromOutside(s, "A"));

  // Once the other program lets go, the set locks both.
  holder->unlock();
  EXPECT_EQ(set.LOCKFILES(), 0);
  EXPECT_FALSE(lockableFromOutside(s, "A"));
  set.KILL();
  EXPECT_TRUE(lockableFromOutside(s, "B"));
}

TEST(VqLock, ACountBelowOneLocksNothingAndReturnsZero) {
  zltest::WorkFolder s;
  auto a = makeFile(s, "A");
  ASSERT_TRUE(a->open(rt::ReadWrite | rt::DenyNone));
  // Held elsewhere: with no attempt to make, that is never found out.
  auto holder = otherHandle(s, "A");
  ASSERT_TRUE(holder->open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(holder->lock(0));
  for (long tries : {0L, -1L}) {
    SCOPED_TRACE(tries);
    CountingLockSet set;
    set.INIT(tries);
    set.ADDFILE(*a);
    EXPECT_EQ(set.LOCKFILES(), 0);
    EXPECT_EQ(set.LOCKEDQ->at(1).LOCKED, 0);
    EXPECT_EQ(set.resets, 0);
    set.KILL();
  }
  holder->unlock();
  // Free again, and still nothing is locked by the set.
  CountingLockSet set;
  set.INIT(0);
  set.ADDFILE(*a);
  EXPECT_EQ(set.LOCKFILES(), 0);
  EXPECT_TRUE(lockableFromOutside(s, "A"));
  set.KILL();
}

TEST(VqLock, AClosedFileCannotBeLocked) {
  zltest::WorkFolder s;
  auto a = makeFile(s, "A");
  VQLOCKCT set;
  set.INIT(2);
  set.ADDFILE(*a);
  EXPECT_EQ(set.LOCKFILES(), rt::NotOpenErr);
  set.KILL();
}

TEST(VqLock, CloseFilesThenKillReopensExactlyTheFilesThatWereOpen) {
  zltest::WorkFolder s;
  auto open1 = makeFile(s, "OPEN1"), closed = makeFile(s, "CLOSED"), open2 = makeFile(s, "OPEN2");
  auto missing = makeFile(s, "MISSING", false);
  auto deniedHere = makeFile(s, "DENIED");
  ASSERT_TRUE(open1->open(rt::ReadWrite | rt::DenyNone));
  ASSERT_TRUE(open2->open(rt::ReadOnly | rt::DenyNone));
  // Another program has DENIED open and refuses writers: our probe fails,
  // but our own handle was never open.
  auto other = otherHandle(s, "DENIED");
  ASSERT_TRUE(other->open(rt::ReadWrite | rt::DenyWrite));

  VQLOCKCT set;
  set.INIT(1);
  for (rt::File* f : {open1.get(), closed.get(), missing.get(), deniedHere.get(), open2.get()}) set.ADDFILE(*f);
  EXPECT_EQ(set.CLOSEFILES(), 0);
  std::vector<int> opened;
  for (const VQLOCKFILE& row : set.LOCKEDQ->rows()) opened.push_back(row.OPENED);
  EXPECT_EQ(opened, (std::vector<int>{1, 0, 0, 0, 1}));
  for (rt::File* f : {open1.get(), closed.get(), missing.get(), deniedHere.get(), open2.get()})
    EXPECT_FALSE(f->isOpen());
  EXPECT_TRUE(other->isOpen());  // the other program's open is not ours to close

  set.KILL();
  EXPECT_TRUE(open1->isOpen());
  EXPECT_TRUE(open2->isOpen());
  EXPECT_FALSE(closed->isOpen());
  EXPECT_FALSE(missing->isOpen());
  EXPECT_FALSE(deniedHere->isOpen());
  // Reopened sharing everything: another reader and writer gets in.
  auto more = otherHandle(s, "OPEN1");
  EXPECT_TRUE(more->open(rt::ReadWrite | rt::DenyNone));
}

}  // namespace
}  // namespace zl
