// Walks that read rows ahead: what they return must be what one read per
// NEXT/PREVIOUS would return, however the file changes during the walk (this
// thread's writes, its ROLLBACK, other connections, other processes), and a
// view's filter must see every record across the batches.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "files_fixture.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/files/view.h"
#include "tests/support/child.h"

namespace {

using zltest::FilesTest;

std::string lookupOf(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "k%05d", n);
  return b;
}

class ReadAheadTest : public FilesTest {
 protected:
  // Records k00000, k00010, ... k01990; every seventh has a replacement.
  void SetUp() override {
    FilesTest::SetUp();
    fill("walk.tlf");
  }

  void fill(const std::string& leaf) {
    name = path(leaf);
    model.clear();
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(name));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open(0x42));
    f.stream();
    for (int i = 0; i < 200; ++i) {
      f.clear();
      f.setText("LTF:LOOKUP", lookupOf(i * 10));
      f.setText("LTF:ENTRYTYPE", "String");
      if (i % 7 == 0) f.setText("LTF:REPLACEMENT", lookupOf(i * 10).append("r"));
      ASSERT_TRUE(f.add());
      model.insert(lookupOf(i * 10));
    }
    f.flush();
  }

  // Another connection's change: a second declaration of the file.
  static void changeThrough(const std::string& file, const std::function<void(rt::File&)>& change) {
    rt::File other(zltest::langDecl());
    other.setName(rt::FileName(file));
    ASSERT_TRUE(other.open(0x42));
    change(other);
    other.close();
  }

  // Another process's change.
  static void changeInChild(const std::string& file, const std::function<void(rt::File&)>& change) {
    ASSERT_EQ(zltest::runInChild([&] {
                rt::File other(zltest::langDecl());
                other.setName(rt::FileName(file));
                if (!other.open(0x42)) return false;
                change(other);
                other.close();
                return rt::errorCode() == 0;
              }),
              0);
  }

  static bool getByLookup(rt::File& f, const std::string& lookup) {
    f.clear();
    f.setText("LTF:LOOKUP", lookup);
    f.setText("LTF:ENTRYTYPE", "String");
    return f.get(f.key("LTF:LOOKUPKEY"));
  }

  std::string name;
  std::set<std::string> model;  // the lookups the file holds
};

// Deletes one record ahead of the walk, adds one, and changes one, then
// expects the rest of the walk to be the file as it is now.
void applyChanges(rt::File& f) {
  rt::File& g = f;
  g.clear();
  g.setText("LTF:LOOKUP", lookupOf(60));
  g.setText("LTF:ENTRYTYPE", "String");
  if (g.get(g.key("LTF:LOOKUPKEY"))) g.deleteRecord();
  g.clear();
  g.setText("LTF:LOOKUP", lookupOf(75));
  g.setText("LTF:ENTRYTYPE", "String");
  g.add();
  g.clear();
  g.setText("LTF:LOOKUP", lookupOf(80));
  g.setText("LTF:ENTRYTYPE", "String");
  if (g.get(g.key("LTF:LOOKUPKEY"))) {
    g.setText("LTF:REPLACEMENT", "changed");
    g.put();
  }
}

TEST_F(ReadAheadTest, KeyWalksSeeChangesMadeDuringThemByAnyone) {
  struct Case {
    const char* who;
    std::function<void(const std::string&, rt::File&)> change;
  } cases[] = {
      {"another connection", [](const std::string& file, rt::File&) { changeThrough(file, applyChanges); }},
      {"another process", [](const std::string& file, rt::File&) { changeInChild(file, applyChanges); }},
      // This thread, through the walking file itself: GET moves the current
      // record, not the walk's place.
      {"this thread", [](const std::string&, rt::File& f) { applyChanges(f); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    fill("walk" + std::to_string(n++) + ".tlf");
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(name));
    ASSERT_TRUE(f.open(0x42));
    rt::Key& k = f.key("LTF:LOOKUPKEY");
    f.set(k);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {  // up to k00040, with rows beyond it read ahead
      ASSERT_TRUE(f.next());
      seen.push_back(rt::clip(f.text("LTF:LOOKUP")));
    }
    c.change(name, f);
    std::string changedReplacement;
    while (f.next()) {
      seen.push_back(rt::clip(f.text("LTF:LOOKUP")));
      if (seen.back() == lookupOf(80)) changedReplacement = rt::clip(f.text("LTF:REPLACEMENT"));
    }
    EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
    model.erase(lookupOf(60));
    model.insert(lookupOf(75));
    EXPECT_EQ(seen, std::vector<std::string>(model.begin(), model.end()));
    EXPECT_EQ(changedReplacement, "changed");
    f.close();
  }
}

TEST_F(ReadAheadTest, BackwardAndPhysicalWalksSeeAnotherProcessesChanges) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.open(0x42));
  // Backwards in key order, from the end.
  f.set(f.key("LTF:LOOKUPKEY"));
  std::vector<std::string> seen;
  for (int i = 0; i < 190; ++i) {  // down to k00090, with rows below read ahead
    ASSERT_TRUE(f.previous());
    seen.push_back(rt::clip(f.text("LTF:LOOKUP")));
  }
  changeInChild(name, applyChanges);
  while (f.previous()) seen.push_back(rt::clip(f.text("LTF:LOOKUP")));
  model.erase(lookupOf(60));
  model.insert(lookupOf(75));
  EXPECT_EQ(seen, std::vector<std::string>(model.rbegin(), model.rend()));

  // Physical order: the added record comes last, the deleted one never.
  f.set();
  std::vector<std::string> physical;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(f.next());
    physical.push_back(rt::clip(f.text("LTF:LOOKUP")));
  }
  changeThrough(name, [](rt::File& g) {
    ASSERT_TRUE(getByLookup(g, lookupOf(30)));
    ASSERT_TRUE(g.deleteRecord());
    g.clear();
    g.setText("LTF:LOOKUP", "zzz");
    g.setText("LTF:ENTRYTYPE", "String");
    ASSERT_TRUE(g.add());
  });
  while (f.next()) physical.push_back(rt::clip(f.text("LTF:LOOKUP")));
  ASSERT_EQ(physical.size(), 200u);  // 199 before, less k00030 (not yet read), plus zzz
  EXPECT_EQ(std::count(physical.begin(), physical.end(), lookupOf(30)), 0);
  EXPECT_EQ(physical.back(), "zzz");
}

TEST_F(ReadAheadTest, WritesOfTheWalkItselfAndARollbackAreSeen) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.open(0x42));
  rt::Key& k = f.key("LTF:LOOKUPKEY");
  f.set(k);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.next());
  ASSERT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(20));
  // The current record moves ahead of the walk: the walk meets it again there.
  f.setText("LTF:LOOKUP", lookupOf(45));
  ASSERT_TRUE(f.put());
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(f.next());
    seen.push_back(rt::clip(f.text("LTF:LOOKUP")));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{lookupOf(30), lookupOf(40), lookupOf(45)}));

  // Added inside a LOGOUT and read ahead, then rolled back: it must not come.
  ASSERT_TRUE(rt::logout(1, {&f}));
  f.clear();
  f.setText("LTF:LOOKUP", lookupOf(75));
  f.setText("LTF:ENTRYTYPE", "String");
  ASSERT_TRUE(f.add());
  ASSERT_TRUE(getByLookup(f, lookupOf(50)));
  ASSERT_TRUE(f.deleteRecord());
  ASSERT_TRUE(f.next());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(60));
  ASSERT_TRUE(f.next());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(70));
  ASSERT_TRUE(rt::rollback());
  ASSERT_TRUE(f.next());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(80));
  // DELETE of the current record, then on and back.
  ASSERT_TRUE(f.deleteRecord());
  ASSERT_TRUE(f.next());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(90));
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(70));
  // Added in a STREAM, not yet committed, among the rows read ahead.
  ASSERT_TRUE(f.stream());
  for (int n : {90, 100, 110}) {  // 120 read ahead
    ASSERT_TRUE(f.next());
    EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(n));
  }
  for (int n : {115, 125}) {
    f.clear();
    f.setText("LTF:LOOKUP", lookupOf(n));
    f.setText("LTF:ENTRYTYPE", "String");
    ASSERT_TRUE(f.add());
  }
  std::vector<std::string> streamed;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(f.next());
    streamed.push_back(rt::clip(f.text("LTF:LOOKUP")));
  }
  EXPECT_EQ(streamed, (std::vector<std::string>{lookupOf(115), lookupOf(120), lookupOf(125), lookupOf(130)}));
  ASSERT_TRUE(f.flush());
}

TEST_F(ReadAheadTest, EndOfFileIsSeenAgainAfterAnAdd) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.open(0x42));
  f.set(f.key("LTF:LOOKUPKEY"));
  while (f.next()) {
  }
  ASSERT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
  EXPECT_FALSE(f.next());
  changeThrough(name, [](rt::File& g) {
    g.clear();
    g.setText("LTF:LOOKUP", "zzz");
    g.setText("LTF:ENTRYTYPE", "String");
    ASSERT_TRUE(g.add());
  });
  ASSERT_TRUE(f.next());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), "zzz");
  EXPECT_FALSE(f.next());
}

TEST_F(ReadAheadTest, ViewFiltersSeeEveryRecordAcrossBatches) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.open(0x42));
  std::vector<std::string> expected;
  for (int i = 0; i < 200; i += 7) expected.push_back(lookupOf(i * 10));

  for (rt::Key* order : {static_cast<rt::Key*>(nullptr), &f.key("LTF:LOOKUPKEY")}) {
    rt::View v(f);
    v.setOrder(order);
    v.setFilter("LTF:REPLACEMENT");
    ASSERT_TRUE(v.open());
    EXPECT_EQ(v.records(), static_cast<long>(expected.size()));
    v.set();
    std::vector<std::string> seen;
    while (v.next()) seen.push_back(rt::clip(f.text("LTF:LOOKUP")));
    EXPECT_EQ(seen, expected);
    v.close();
  }

  // A replacement blanked ahead of the walk by another connection, and one
  // filled in: the filter sees the records as they are when it reaches them.
  rt::View v(f);
  v.setOrder(&f.key("LTF:LOOKUPKEY"));
  v.setFilter("LTF:REPLACEMENT");
  ASSERT_TRUE(v.open());
  v.set();
  ASSERT_TRUE(v.next());
  ASSERT_TRUE(v.next());
  ASSERT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(70));
  changeThrough(name, [](rt::File& g) {
    ASSERT_TRUE(getByLookup(g, lookupOf(140)));
    g.setText("LTF:REPLACEMENT", "");
    ASSERT_TRUE(g.put());
    ASSERT_TRUE(getByLookup(g, lookupOf(150)));
    g.setText("LTF:REPLACEMENT", "now");
    ASSERT_TRUE(g.put());
  });
  ASSERT_TRUE(v.next());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(150));
  ASSERT_TRUE(v.next());
  EXPECT_EQ(rt::clip(f.text("LTF:LOOKUP")), lookupOf(210));
}

}  // namespace

namespace {

// Reading many at a time gives what one NEXT after another would: the same
// records in the view's order, its place kept between calls and for a NEXT
// after them, the end reported, a filter still applied, and a change made
// between two calls seen by the second. So also with the file read through
// the page cache rather than mapped (SEND MAPPED=off, as LOAD reads it).
TEST_F(ReadAheadTest, ReadingManyAtATimeGivesWhatNextWould) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.open(0x42));
  std::vector<std::string> all(model.begin(), model.end());

  for (const char* mapped : {"MAPPED=off", "MAPPED=on"}) {
    SCOPED_TRACE(mapped);
    f.close();
    EXPECT_EQ(f.send(mapped), "");
    ASSERT_EQ(rt::errorCode(), 0);
    ASSERT_TRUE(f.open(0x42));
    for (rt::Key* order : {static_cast<rt::Key*>(nullptr), &f.key("LTF:LOOKUPKEY")}) {
      rt::View v(f);
      v.setOrder(order);
      ASSERT_TRUE(v.open());
      v.set();
      std::vector<std::string> seen;
      auto take = [&] { seen.push_back(rt::clip(f.text("LTF:LOOKUP"))); };
      ASSERT_TRUE(v.next());
      take();
      EXPECT_EQ(v.nextMany(1, take), 1);
      EXPECT_EQ(v.nextMany(1500,
                           [&] {  // more than one batch's worth asked for
                             take();
                             if (seen.size() == 100) {
                               ASSERT_TRUE(v.next());  // a NEXT in between goes on from the record taken last
                               take();
                             }
                           }),
                197);
      EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
      EXPECT_EQ(seen, all);
      EXPECT_EQ(v.nextMany(5, take), 0);
      EXPECT_FALSE(v.next());
      v.close();
    }
  }

  // A record ahead deleted and one added between two calls, by another connection.
  rt::View v(f);
  v.setOrder(&f.key("LTF:LOOKUPKEY"));
  ASSERT_TRUE(v.open());
  v.set();
  std::vector<std::string> seen;
  auto take = [&] { seen.push_back(rt::clip(f.text("LTF:LOOKUP"))); };
  EXPECT_EQ(v.nextMany(10, take), 10);
  changeThrough(name, [](rt::File& g) {
    ASSERT_TRUE(getByLookup(g, lookupOf(500)));
    ASSERT_TRUE(g.deleteRecord());
    g.clear();
    g.setText("LTF:LOOKUP", lookupOf(505));
    g.setText("LTF:ENTRYTYPE", "String");
    ASSERT_TRUE(g.add());
  });
  model.erase(lookupOf(500));
  model.insert(lookupOf(505));
  EXPECT_EQ(v.nextMany(1000, take), 190);
  EXPECT_EQ(seen, std::vector<std::string>(model.begin(), model.end()));
  v.close();

  // With a filter, only the records that pass.
  rt::View filtered(f);
  filtered.setFilter("LTF:REPLACEMENT");
  ASSERT_TRUE(filtered.open());
  filtered.set();
  seen.clear();
  std::vector<std::string> expected;
  for (int i = 0; i < 200; i += 7) expected.push_back(lookupOf(i * 10));
  EXPECT_EQ(filtered.nextMany(1000, take), static_cast<long>(expected.size()));
  EXPECT_EQ(seen, expected);
}

}  // namespace
