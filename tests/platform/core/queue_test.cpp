/*
 * Checks rt::Queue, a 1-based list of rows with a current-row pointer that add, get and getByKey
 * move and that put, del and insert act on. Keyed adds and lookups take an ordering built by
 * rt::orderBy, and misses report through the runtime's error state, read with rt::errorCode and
 * rt::errorText. sort reorders stably and sets the pointer back to 0. The fixture clears that
 * error after every test so that a code set in one test is not seen in the next.
 */
#include "platform/core/queue.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Row type for most tests; the defaulted == lets whole rows be compared in EXPECT_EQ, and tag
// tells rows with equal names apart.
struct Token {
  std::string name;
  int tag = 0;
  bool operator==(const Token&) const = default;
};

// Orders Token rows by name alone, so rows with the same name count as equal keys.
const auto byName = rt::orderBy(&Token::name);

// Tags in queue order, as iteration runs from row 1 to the last.
std::vector<int> tags(const rt::Queue<Token>& q) {
  std::vector<int> out;
  for (const Token& t : q) out.push_back(t.tag);
  return out;
}

class QueueTest : public ::testing::Test {
 protected:
  // The error code lives outside any queue, so without this a miss in one test would still be set
  // when the next begins.
  void TearDown() override { rt::clearError(); }
};

TEST_F(QueueTest, KeyedAddPutsEqualKeysAfterTheirEquals) {
  rt::Queue<Token> q;
  struct Step {
    const char* name;
    int tag;
    std::size_t position;
  } steps[] = {{"m", 1, 1}, {"c", 2, 1}, {"x", 3, 3}, {"m", 4, 3}, {"m", 5, 4}, {"a", 6, 1}, {"z", 7, 7}};
  // Each keyed add returns the row it landed on and leaves the pointer there: the second m (tag 4)
  // goes after the first, at 3 in c,m,m; the a (tag 6) at 1 moves every row down, giving
  // 6,2,1,4,5,3,7.
  for (const Step& s : steps) {
    EXPECT_EQ(q.add(Token{s.name, s.tag}, byName), s.position) << s.tag;
    EXPECT_EQ(q.pointer(), s.position);
  }
  EXPECT_EQ(tags(q), (std::vector<int>{6, 2, 1, 4, 5, 3, 7}));
  EXPECT_EQ(q.records(), 7u);

  // An exact keyed GET finds the first of the equals.
  Token found;
  // Of the three m rows (tags 1, 4, 5 at rows 3 to 5) the lookup returns the first and moves the
  // pointer to it.
  ASSERT_TRUE(q.getByKey(Token{"m"}, byName, found));
  EXPECT_EQ(found.tag, 1);
  EXPECT_EQ(q.pointer(), 3u);
  EXPECT_EQ(q.findSorted(Token{"x"}, byName), 6u);
  // No n exists, so lowerBound gives the first row not below it, x at 6; find scans with a
  // predicate and gives nullopt on a miss.
  EXPECT_EQ(q.lowerBound(Token{"n"}, byName), 6u);
  EXPECT_EQ(q.find([](const Token& t) { return t.tag == 5; }), 5u);
  EXPECT_EQ(q.find([](const Token& t) { return t.tag == 99; }), std::nullopt);
}

TEST_F(QueueTest, MissesSetEntryNotFoundAndKeepThePointer) {
  rt::Queue<Token> q;
  q.add(Token{"a", 1});
  q.add(Token{"b", 2});
  // get(2) sets the pointer to 2 before the misses below, which must leave it there.
  ASSERT_NE(q.get(2), nullptr);
  // Row 0 and one past the last are both outside a 1-based queue of two rows.
  for (std::size_t pos : {std::size_t{0}, std::size_t{3}}) {
    EXPECT_EQ(q.get(pos), nullptr) << pos;
    EXPECT_EQ(rt::errorCode(), rt::NoEntryErr);
    EXPECT_EQ(rt::errorText(), "Entry Not Found");
    EXPECT_EQ(q.pointer(), 2u);
  }
  EXPECT_EQ(q.getByKey(Token{"c"}, byName), nullptr);
  EXPECT_EQ(rt::errorCode(), 30);
  EXPECT_EQ(q.pointer(), 2u);

  Token t;
  EXPECT_TRUE(q.get(1, t));
  EXPECT_EQ(t, (Token{"a", 1}));
  // A successful get clears the error the misses above left.
  EXPECT_EQ(rt::errorCode(), 0);

  rt::Queue<Token> empty;
  // An empty queue has no current row, so put and del have nothing to act on and fail.
  EXPECT_FALSE(empty.put(Token{"x"}));
  EXPECT_EQ(rt::errorCode(), 30);
  EXPECT_FALSE(empty.del());
  EXPECT_EQ(empty.getByKey(Token{"x"}, byName), nullptr);
}

TEST_F(QueueTest, PutAndDeleteWorkOnTheCurrentRow) {
  rt::Queue<Token> q;
  for (int i = 1; i <= 5; ++i) q.add(Token{std::string(1, static_cast<char>('a' + i - 1)), i});

  ASSERT_NE(q.get(2), nullptr);
  Token changed = q.at(2);
  changed.tag = 20;
  ASSERT_TRUE(q.put(changed));
  EXPECT_EQ(tags(q), (std::vector<int>{1, 20, 3, 4, 5}));

  ASSERT_TRUE(q.del());  // row 2 goes; POINTER now names the row that followed
  EXPECT_EQ(tags(q), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(q.pointer(), 2u);
  EXPECT_EQ(q.at(q.pointer()).tag, 3);

  // Deleting while walking backwards, the usual loop.
  for (std::size_t i = q.records(); i >= 1; --i) {
    // Walking from the last row down, a del only moves rows already visited, so each i still names
    // an unvisited row: of tags 1,3,4,5 the odd 5, 3 and 1 go. With size_t, i >= 1 ends the loop
    // when i reaches 0.
    ASSERT_NE(q.get(i), nullptr);
    if (q.at(i).tag % 2 == 1) q.del();
  }
  EXPECT_EQ(tags(q), (std::vector<int>{4}));

  // A keyed PUT moves the row to its place in key order.
  q.free();
  EXPECT_EQ(q.records(), 0u);
  EXPECT_EQ(q.pointer(), 0u);
  for (const char* n : {"b", "d", "f"}) q.add(Token{n, 0}, byName);
  ASSERT_NE(q.get(1), nullptr);
  // Replacing row 1 (b) with key e takes it out of its place: d moves up to 1 and e lands at 2
  // between d and f, and the pointer follows it.
  ASSERT_TRUE(q.put(Token{"e", 1}, byName));
  EXPECT_EQ(q.pointer(), 2u);
  EXPECT_EQ(q.at(2), (Token{"e", 1}));
  EXPECT_EQ(q.at(1).name, "d");

  ASSERT_TRUE(q.insert(1, Token{"first", 9}));
  EXPECT_EQ(q.at(1).tag, 9);
  // insert takes rows 1 to records()+1: with four rows, 6 is refused and 5 appends.
  EXPECT_FALSE(q.insert(6, Token{"far", 0}));
  EXPECT_TRUE(q.insert(5, Token{"last", 8}));
  EXPECT_EQ(q.at(5).tag, 8);
}

// seq records insertion order, so stability can be read off the sorted result.
struct Locale {
  std::string lang;
  std::string name;
  int seq;
};

TEST_F(QueueTest, SortBySeveralFieldsIsStable) {
  rt::Queue<Locale> q;
  const Locale rows[] = {{"deu", "Germany", 1}, {"enu", "USA", 2},        {"deu", "Austria", 3},
                         {"enu", "USA", 4},     {"fra", "France", 5},     {"deu", "Germany", 6},
                         {"enu", "Canada", 7},  {"deu", "Switzerland", 8}};
  for (const Locale& r : rows) q.add(r);
  ASSERT_NE(q.get(3), nullptr);

  // Ascending lang, then descending name; equal rows keep insertion order, Germany 1 before 6 and
  // USA 2 before 4. The pointer set by get(3) goes back to 0.
  q.sort(rt::orderBy(&Locale::lang, rt::descending(&Locale::name)));
  std::vector<int> seqs;
  for (const Locale& r : q) seqs.push_back(r.seq);
  EXPECT_EQ(seqs, (std::vector<int>{8, 1, 6, 3, 2, 4, 7, 5}));
  EXPECT_EQ(q.pointer(), 0u);

  // Sorting on lang alone keeps the previous order inside each lang, so the name order of the last
  // sort survives within enu and deu.
  q.sort(rt::orderBy(rt::descending(&Locale::lang)));
  seqs.clear();
  for (const Locale& r : q) seqs.push_back(r.seq);
  EXPECT_EQ(seqs, (std::vector<int>{5, 2, 4, 7, 8, 1, 6, 3}));

  // A projection can be any callable that computes a key.
  q.sort(rt::orderBy([](const Locale& l) { return l.name.size(); }));
  // USA is the only 3-letter name; its two rows keep their order from the previous sort, 2 before
  // 4.
  EXPECT_EQ(q.at(1).name, "USA");
  EXPECT_EQ(q.at(2).name, "USA");
  EXPECT_EQ(q.at(1).seq, 2);
}

TEST_F(QueueTest, TextFieldsCanCompareAsTheRuntimeDoes) {
  struct Row {
    std::string key;
    int seq;
  };
  // Takes the queue by value, so each sort starts from the insertion order 1 to 5.
  auto seqsAfter = [](rt::Queue<Row> q, auto order) {
    q.sort(order);
    std::vector<int> out;
    for (const Row& r : q) out.push_back(r.seq);
    return out;
  };
  rt::Queue<Row> q;
  for (const Row& r : {Row{"b  ", 1}, Row{"B", 2}, Row{"a", 3}, Row{"b", 4}, Row{"A ", 5}}) q.add(r);

  // Plain operator<: trailing blanks and case both count.
  EXPECT_EQ(seqsAfter(q, rt::orderBy(&Row::key)), (std::vector<int>{5, 2, 3, 4, 1}));
  // Runtime text: trailing blanks do not count ("b  " equals "b").
  EXPECT_EQ(seqsAfter(q, rt::orderBy(rt::ascending(&Row::key, rt::FieldCompare::Text))),
            (std::vector<int>{5, 2, 3, 1, 4}));
  // NOCASE: neither do case differences.
  EXPECT_EQ(seqsAfter(q, rt::orderBy(rt::ascending(&Row::key, rt::FieldCompare::NoCase))),
            (std::vector<int>{3, 5, 1, 2, 4}));
  // Descending reverses the groups but not the rows inside one: the equal keys b  , B, b keep 1,
  // 2, 4.
  EXPECT_EQ(seqsAfter(q, rt::orderBy(rt::descending(&Row::key, rt::FieldCompare::NoCase))),
            (std::vector<int>{1, 2, 4, 3, 5}));

  // A keyed GET with the same order finds "b" whatever its padding and case.
  rt::Queue<Row> keyed;
  const auto noCase = rt::orderBy(rt::ascending(&Row::key, rt::FieldCompare::NoCase));
  // Added as b  , B, a, b, A under NOCASE with equal keys after their equals, the queue becomes a,
  // A, b  , B, b.
  for (const Row& r : q) keyed.add(r, noCase);
  // The lookup returns the first of the three equal b rows, seq 1.
  const Row* hit = keyed.getByKey(Row{"B    ", 0}, noCase);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->seq, 1);
}

}  // namespace
