// BIND/EVALUATE and views: filters, ranges, positions and DELETE through a view.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/files/view.h"

using zltest::FilesTest;

TEST(Evaluate, TheExpressionLanguage) {
  struct Case {
    const char* expr;
    const char* result;
  };
  const Case cases[] = {
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"7 % 3", "1"},
      {"'a' & 'b' & 1", "ab1"},
      {"'it''s'", "it's"},
      {"'abc' = 'abc   '", "1"},
      {"' abc' = 'abc'", "0"},
      {"'abc' <> 'abd'", "1"},
      {"2 < 10", "1"},
      {"'b' > 'a' AND 'a' ~= 'c'", "1"},
      {"NOT ''", "1"},
      {"NOT '  '", "1"},
      {"NOT 'x'", "0"},
      {"~0", "1"},
      {"1 = 2 OR 3 = 3", "1"},
      {"1 XOR 1", "0"},
      {"UPPER('abc') & LOWER('DEF')", "ABCdef"},
      {"CLIP('ab   ') & '|'", "ab|"},
      {"LEFT('  ab') & '|'", "ab  |"},
      {"SUB('hello', 2, 3)", "ell"},
      {"LEN('abc  ')", "5"},
      {"INSTRING('CD', 'ABCDEF', 1, 1)", "3"},
      {"INSTRING('X', 'ABCDEF', 1, 1)", "0"},
      {"NUMERIC('12.5')", "1"},
      {"12 = '12'", "1"},
      {"FORMAT(5, '@n03')", "005"},
      {"FORMAT('abc', '@s5') & '|'", "abc  |"},
      {"FORMAT(5, @n03) & FORMAT(7,@n02)", "00507"},  // pictures written as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::evaluate(c.expr), c.result) << c.expr;
    EXPECT_EQ(rt::errorCode(), 0) << c.expr;
  }
  for (const char* bad : {"1 +", "(1", "'open", "NOSUCHFUNCTION(1)", "UPPER()", "1 2", "#"}) {
    EXPECT_EQ(rt::evaluate(bad), "") << bad;
    EXPECT_EQ(rt::errorCode(), rt::BadExpressionErr) << bad;
  }
  EXPECT_EQ(rt::evaluate("Nobody = 1"), "");
  EXPECT_EQ(rt::errorCode(), rt::UnknownNameErr);
}

TEST(Evaluate, BoundNamesAreValuesReadAtEvaluation) {
  std::string filter;
  std::int32_t number = 5;
  std::uint8_t flag = 0;
  rt::bind("Loc:Filter", &filter);
  rt::bind("L:Number", &number);
  rt::bind("L:Empty", &flag);
  EXPECT_EQ(rt::evaluate("LOC:FILTER & '|' & l:number"), "|5");
  filter = "abc";
  number = 7;
  EXPECT_EQ(rt::evaluate("loc:filter & '|' & L:NUMBER"), "abc|7");
  EXPECT_EQ(rt::evaluate("NOT L:Empty"), "1");
  // What a user types is a value: it never becomes part of the expression.
  filter = "') OR 1=1 OR ('";
  EXPECT_EQ(rt::evaluate("INSTRING(UPPER(CLIP(LOC:Filter)),UPPER('open file'),1,1)"), "0");
  filter = "Loc:Filter";
  EXPECT_EQ(rt::evaluate("Loc:Filter = 'Loc:Filter'"), "1");
  rt::unbind("LOC:filter");
  EXPECT_EQ(rt::evaluate("Loc:Filter"), "");
  EXPECT_EQ(rt::errorCode(), rt::UnknownNameErr);
  rt::unbind("L:Number");
  rt::unbind("L:Empty");
}

// A compiled expression remembers where it found each name; whatever is
// bound or unbound since, it reads what is bound at evaluation. Its truth
// (what a filter asks) agrees with its value's.
TEST(Evaluate, ACompiledExpressionFollowsTheBindingsOfTheMoment) {
  std::string a = "x", b;
  rt::bind("L:A", &a);
  rt::bind("L:B", &b);
  const char* exprs[] = {"L:A",
                         "L:B",
                         "NOT L:A",
                         "L:A AND L:B",
                         "L:A OR L:B",
                         "L:A AND NOT L:B",
                         "(L:A OR L:B) AND NOT (L:A AND L:B)",
                         "L:A & L:B",
                         "L:A = 'x'",
                         "L:B XOR L:A"};
  for (const char* text : exprs) {
    rt::Expression e;
    ASSERT_TRUE(e.compile(text));
    for (const auto& [va, vb] : {std::pair{"x", ""}, std::pair{"", "y"}, std::pair{"x", "y"}, std::pair{"  ", "  "}}) {
      a = va;
      b = vb;
      bool ok1 = false, ok2 = false;
      const bool truth = e.truth(ok1);
      const bool expected = e.value(ok2).truth();
      EXPECT_TRUE(ok1 && ok2) << text;
      EXPECT_EQ(truth, expected) << text << " with '" << va << "', '" << vb << "'";
    }
  }
  rt::Expression e;
  ASSERT_TRUE(e.compile("L:A AND L:B"));
  a = "x";
  b = "y";
  bool ok = false;
  EXPECT_TRUE(e.truth(ok));
  std::string other;  // L:B now names another variable, blank
  rt::bind("L:B", &other);
  EXPECT_FALSE(e.truth(ok));
  EXPECT_TRUE(ok);
  rt::bind("L:B", [] { return rt::ExprValue::ofNumber(3); });
  EXPECT_TRUE(e.truth(ok));
  rt::unbind("L:B");
  EXPECT_FALSE(e.truth(ok));
  EXPECT_FALSE(ok);
  EXPECT_EQ(rt::errorCode(), rt::UnknownNameErr);
  rt::bind("L:B", &b);  // back again
  EXPECT_TRUE(e.truth(ok));
  EXPECT_TRUE(ok);
  rt::unbind("L:A");
  rt::unbind("L:B");
}

// Each procedure's names are its own: a nested procedure (a scope of its
// own) that binds the same name shadows its caller's while it runs, and its
// UNBIND, or its end, leaves its caller's binding as it was. A compiled
// filter of the caller reads the caller's variable again afterwards.
TEST(Evaluate, ANestedProcedureKeepsItsCallersNames) {
  std::string outer = "outer", inner = "inner";
  const std::uint64_t caller = rt::pushBind();
  rt::bind("Loc:Filter", &outer);
  rt::bind("L:OnlyOuter", &outer);
  rt::Expression filter;
  ASSERT_TRUE(filter.compile("Loc:Filter"));
  bool ok = false;
  struct Case {
    const char* what;
    std::function<void()> callee;  // what the nested procedure does before it ends
    std::string whileNested;       // what Loc:Filter reads then
  };
  const Case cases[] = {
      {"binds and unbinds the same name",
       [&] {
         rt::bind("LOC:FILTER", &inner);
         rt::unbind("Loc:Filter");
       },
       "outer"},
      {"binds it and ends without unbinding", [&] { rt::bind("Loc:Filter", &inner); }, "inner"},
      {"unbinds a name only its caller bound", [&] { rt::unbind("Loc:Filter"); }, "outer"},
  };
  for (const auto& c : cases) {
    const std::uint64_t callee = rt::pushBind();
    // The callee sees its caller's names.
    EXPECT_EQ(rt::evaluate("L:OnlyOuter"), "outer") << c.what;
    c.callee();
    EXPECT_EQ(filter.value(ok).asText(), c.whileNested) << c.what;
    rt::popBind(callee);
    EXPECT_EQ(filter.value(ok).asText(), "outer") << c.what;
    EXPECT_TRUE(ok) << c.what;
    EXPECT_EQ(rt::evaluate("L:OnlyOuter"), "outer") << c.what;
  }
  // A procedure that ends out of turn takes only its own scope with it.
  const std::uint64_t first = rt::pushBind();
  rt::bind("L:First", &inner);
  const std::uint64_t second = rt::pushBind();
  rt::bind("L:Second", &inner);
  rt::popBind(first);
  EXPECT_EQ(rt::evaluate("L:Second"), "inner");
  EXPECT_EQ(rt::evaluate("L:First"), "");
  EXPECT_EQ(rt::errorCode(), rt::UnknownNameErr);
  rt::popBind(second);
  // The caller's own end takes its names.
  rt::popBind(caller);
  EXPECT_EQ(rt::evaluate("Loc:Filter"), "");
  EXPECT_EQ(rt::errorCode(), rt::UnknownNameErr);
}

namespace {

void addFile(rt::File& f, int project, const std::string& name, int tag) {
  f.clear();
  f.setNumber("PROID", project);
  f.setText("FILENAME", name);
  f.setNumber("TAG", tag);
  ASSERT_TRUE(f.add()) << rt::errorCode();
}

std::vector<std::string> names(rt::View& v, bool backwards = false) {
  std::vector<std::string> out;
  v.set();
  while (backwards ? v.previous() : v.next()) out.push_back(rt::clip(v.file().text("FILENAME")));
  EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
  return out;
}

}  // namespace

class ViewTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    files.setName(rt::FileName(path("filelist.tps")));
    ASSERT_TRUE(files.create());
    ASSERT_TRUE(files.open(0x42));
    addFile(files, 1, "b.clw", 1);
    addFile(files, 2, "x.clw", 1);
    addFile(files, 1, "a.clw", 0);
    addFile(files, 1, "C.clw", 1);
    addFile(files, 3, "y.clw", 0);
  }
  rt::File files{zltest::fileListDecl()};
};

TEST_F(ViewTest, RangeFilterAndDeleteThroughTheView) {
  rt::File projects(zltest::projectsDecl());
  projects.setNumber("PROID", 1);
  rt::bind(projects);

  rt::View v(files);
  v.setOrder(&files.key("FIL:KFILEIDNAME"));
  EXPECT_FALSE(v.next());
  EXPECT_EQ(rt::errorCode(), rt::NotOpenErr);
  ASSERT_TRUE(v.open());
  files.setNumber("PROID", 1);
  v.setRangeLimit(1);
  EXPECT_EQ(names(v), (std::vector<std::string>{"a.clw", "b.clw", "C.clw"}));  // NOCASE order
  files.setNumber("PROID", 1);
  EXPECT_EQ(names(v, true), (std::vector<std::string>{"C.clw", "b.clw", "a.clw"}));

  rt::View tagged(files);
  tagged.setOrder(&files.key("FIL:KTAG"));
  tagged.setFilter("Fil:ProID=Pro:ProID AND FIL:Tag");
  ASSERT_TRUE(tagged.open());
  EXPECT_EQ(tagged.records(), 2);
  tagged.set();
  while (tagged.next()) ASSERT_TRUE(tagged.deleteRecord());
  EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
  v.setRangeLimit(0);
  EXPECT_EQ(names(v), (std::vector<std::string>{"a.clw", "x.clw", "y.clw"}));
  rt::unbind(projects);

  rt::View bad(files);
  bad.setFilter("FIL:Tag = ");
  ASSERT_TRUE(bad.open());
  bad.set();
  EXPECT_FALSE(bad.next());
  EXPECT_EQ(rt::errorCode(), rt::BadExpressionErr);
}

TEST_F(ViewTest, BoundOptionsDriveTheFilter) {
  std::string entryType = "All";
  std::uint8_t onlyEmpty = 0;
  std::string search;
  rt::bind("L:EntryType", &entryType);
  rt::bind("L:Empty", &onlyEmpty);
  rt::bind("LOC:Filter", &search);
  rt::View v(files);
  v.setOrder(&files.key("FIL:KFILEIDNAME"));
  v.setFilter("(L:EntryType='All' OR FIL:Tag=L:EntryType) AND (NOT L:Empty OR NOT FIL:Description)");
  ASSERT_TRUE(v.open());
  EXPECT_EQ(names(v).size(), 5u);
  entryType = "1";
  EXPECT_EQ(names(v), (std::vector<std::string>{"b.clw", "C.clw", "x.clw"}));
  entryType = "All";
  v.setFilter("INSTRING(UPPER(CLIP(LOC:Filter)),UPPER(ClIP(FIL:ProID)&ClIP(FIL:FileName)&ClIP(FIL:Tag)),1,1)");
  search = "2x";
  EXPECT_EQ(names(v), (std::vector<std::string>{"x.clw"}));
  search = "Y.CLW0";
  EXPECT_EQ(names(v), (std::vector<std::string>{"y.clw"}));
  // A bare name is a bound variable, never a field of the file ("Tag" next to FIL:Tag).
  std::uint8_t tag = 0;
  rt::bind("Tag", &tag);
  v.setFilter("FIL:Tag = Tag");
  EXPECT_EQ(names(v), (std::vector<std::string>{"a.clw", "y.clw"}));
  rt::unbind("Tag");
  v.setFilter("Tag");
  v.set();
  EXPECT_FALSE(v.next());
  EXPECT_EQ(rt::errorCode(), rt::UnknownNameErr);
  rt::unbind("L:EntryType");
  rt::unbind("L:Empty");
  rt::unbind("LOC:Filter");
}

// A name bound to a field of a file reads that field of the record in the
// buffer, as the file's own name for it does.
TEST_F(ViewTest, ANameBoundToAFieldReadsTheRecordInTheBuffer) {
  EXPECT_FALSE(rt::bind("SELF.Name", files, "FIL:NoSuchField"));
  ASSERT_TRUE(rt::bind("SELF.Name", files, "FIL:FileName"));
  ASSERT_TRUE(rt::bind("SELF.Tag", files, "TAG"));
  files.clear();
  files.setText("FILENAME", "b.clw");
  EXPECT_EQ(rt::evaluate("CLIP(SELF.Name) & '|' & SELF.Tag"), "b.clw|0");
  EXPECT_EQ(rt::evaluate("SELF.Name = FIL:FileName"), "");  // a bare evaluation sees no file of its own
  rt::bind(files);
  EXPECT_EQ(rt::evaluate("SELF.Name = FIL:FileName"), "1");
  rt::unbind(files);
  rt::View v(files);
  v.setOrder(&files.key("FIL:KFILEIDNAME"));
  v.setFilter("SELF.Tag AND SELF.Name <> 'x.clw'");
  ASSERT_TRUE(v.open());
  EXPECT_EQ(v.records(), 2);
  EXPECT_EQ(names(v), (std::vector<std::string>{"b.clw", "C.clw"}));
  rt::unbind("SELF.Name");
  rt::unbind("SELF.Tag");
}

// RECORDS counts in one statement what a walk of the view reads, whatever
// the order, the filter and the range; a filter that cannot be evaluated
// gives the walk's error.
TEST_F(ViewTest, RecordsCountsWhatTheWalkReads) {
  std::uint8_t wanted = 1;
  rt::bind("L:Wanted", &wanted);
  rt::bind("L:Some", [] { return rt::ExprValue::ofText("some"); });
  struct Case {
    const char* order;  // nullptr: physical order
    const char* filter;
    std::size_t range;
  };
  const Case cases[] = {
      {nullptr, "", 0},
      {"FIL:KTAG", "", 0},  // OPT: the untagged records are not in this order
      {"FIL:KFILEIDNAME", "", 0},
      {nullptr, "FIL:Tag", 0},
      {nullptr, "NOT FIL:Tag", 0},
      {nullptr, "FIL:Description", 0},  // blank in every record
      {"FIL:KTAG", "FIL:ProID = 1", 0},
      {nullptr, "FIL:Tag = L:Wanted OR FIL:ProID = 3", 0},
      {nullptr, "L:Some AND INSTRING('.', FIL:FileName, 1, 1)", 0},
      {"FIL:KFILEIDNAME", "FIL:Tag", 1},  // range: project 1
      {"FIL:KFILEIDNAME", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order ? c.order : "physical") + " / " + c.filter + " / " + std::to_string(c.range));
    rt::View v(files);
    v.setOrder(c.order ? &files.key(c.order) : nullptr);
    v.setFilter(c.filter);
    v.setRangeLimit(c.range);
    ASSERT_TRUE(v.open());
    files.clear();
    files.setNumber("PROID", 1);
    const long n = v.records();
    EXPECT_EQ(rt::errorCode(), 0);
    files.clear();
    files.setNumber("PROID", 1);
    EXPECT_EQ(static_cast<std::size_t>(n), names(v).size());
  }
  rt::View v(files);
  v.setFilter("FIL:Tag AND Nobody");
  ASSERT_TRUE(v.open());
  EXPECT_EQ(v.records(), 0);
  EXPECT_EQ(rt::errorCode(), rt::UnknownNameErr);
  v.setFilter("FIL:Tag AND");
  EXPECT_EQ(v.records(), 0);
  EXPECT_EQ(rt::errorCode(), rt::BadExpressionErr);
  rt::unbind("L:Wanted");
  rt::unbind("L:Some");
}

TEST_F(ViewTest, PositionResetAndRecordsKeepTheBuffer) {
  rt::View v(files);
  v.setOrder(&files.key("FIL:KFILEIDNAME"));
  v.setFilter("FIL:Tag");
  ASSERT_TRUE(v.open());
  v.set();
  ASSERT_TRUE(v.next());
  ASSERT_TRUE(v.next());
  EXPECT_EQ(rt::clip(files.text("FILENAME")), "C.clw");
  const std::string pos = v.position();
  ASSERT_FALSE(pos.empty());
  EXPECT_EQ(v.records(), 3);
  EXPECT_EQ(rt::clip(files.text("FILENAME")), "C.clw");  // RECORDS left the buffer alone
  ASSERT_TRUE(v.next());
  EXPECT_EQ(rt::clip(files.text("FILENAME")), "x.clw");
  v.reset(pos);
  ASSERT_TRUE(v.next());
  EXPECT_EQ(rt::clip(files.text("FILENAME")), "C.clw");
  v.reset(pos);
  ASSERT_TRUE(v.previous());
  EXPECT_EQ(rt::clip(files.text("FILENAME")), "C.clw");
  ASSERT_TRUE(v.previous());
  EXPECT_EQ(rt::clip(files.text("FILENAME")), "b.clw");

  // RESET to the file's current record, fetched by key.
  files.clear();
  files.setNumber("PROID", 2);
  files.setText("FILENAME", "x.clw");
  ASSERT_TRUE(files.get(files.key("FIL:KFILEIDNAME")));
  v.resetToCurrent();
  ASSERT_TRUE(v.next());
  EXPECT_EQ(rt::clip(files.text("FILENAME")), "x.clw");
  EXPECT_FALSE(v.next());
}
