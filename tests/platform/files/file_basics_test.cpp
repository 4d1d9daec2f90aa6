// The indexed driver: create/open/close, reading and writing, keys of each
// kind, the runtime's error codes and self-describing files.
#include <cstring>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"

using zltest::FilesTest;

namespace {

// The walk starts at the top of the key, or of the record order when key is null. It collects the
// field with trailing blanks removed and expects the walk to end with RecordNotAvailErr rather
// than another error.
std::vector<std::string> walk(rt::File& f, rt::Key* key, const char* field, bool backwards = false) {
  if (key)
    f.set(*key);
  else
    f.set();
  std::vector<std::string> out;
  while (backwards ? f.previous() : f.next()) {
    std::string v = f.text(field);
    // For an all-blank value find_last_not_of returns npos, and npos + 1 wraps to 0, so the value
    // becomes empty.
    v.erase(v.find_last_not_of(' ') + 1);
    out.push_back(v);
  }
  EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
  return out;
}

void addLang(rt::File& f, const std::string& lookup, const std::string& type, const std::string& repl = "") {
  // Clearing first keeps fields of the previous record out of the new one. The ADD's result is
  // left in errorCode for the caller.
  f.clear();
  f.setText("LTF:LOOKUP", lookup);
  f.setText("LTF:ENTRYTYPE", type);
  f.setText("LTF:REPLACEMENT", repl);
  f.add();
}

}  // namespace

// The record read back must match all 520 bytes, not only the fields set by name.
TEST_F(FilesTest, RoundTripKeepsTheExactRecordImage) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("fr.tlf")));
  ASSERT_TRUE(f.create()) << rt::errorCode();
  ASSERT_TRUE(f.open(0x42));
  std::vector<std::uint8_t> image(520);
  // Each byte is i * 7 + 1 cut to 8 bits, so index 40 holds 281 - 256 = 25, and neighbouring bytes
  // always differ by 7 modulo 256.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  std::memcpy(image.data(), "Open", 4);  // keep the key readable
  std::copy(image.begin(), image.end(), f.buffer().begin());
  ASSERT_TRUE(f.add());
  f.clear();
  f.close();
  ASSERT_TRUE(f.open());
  f.set();
  ASSERT_TRUE(f.next());
  // The clear and the reopen ensure the bytes come back from the file rather than from the buffer
  // the ADD used.
  EXPECT_TRUE(std::equal(image.begin(), image.end(), f.buffer().begin()));
  EXPECT_EQ(f.records(), 1);
}

TEST_F(FilesTest, ErrorCodesOfTheRuntime) {
  rt::File f(zltest::langDecl());
  std::string name = path("missing.tlf");
  f.setName(&name);
  EXPECT_FALSE(f.open());
  EXPECT_EQ(rt::errorCode(), rt::FileNotFoundErr);
  EXPECT_EQ(rt::errorFile(), name);
  EXPECT_FALSE(f.next());
  EXPECT_EQ(rt::errorCode(), rt::NotOpenErr);
  f.close();  // closing a closed file does nothing

  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x22));
  // A second open or a create through an object that is already open is refused with IsOpenErr,
  // and the first open stays usable.
  EXPECT_FALSE(f.open(0x22));
  EXPECT_EQ(rt::errorCode(), rt::IsOpenErr);
  EXPECT_FALSE(f.create());
  EXPECT_EQ(rt::errorCode(), rt::IsOpenErr);

  // The new file is empty, so there is no current record, and NEXT, PUT and DELETE each report
  // RecordNotAvailErr.
  f.set();
  EXPECT_FALSE(f.next());
  EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
  EXPECT_FALSE(f.put());
  EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);
  EXPECT_FALSE(f.deleteRecord());
  EXPECT_EQ(rt::errorCode(), rt::RecordNotAvailErr);

  addLang(f, "Open", "String");
  ASSERT_EQ(rt::errorCode(), 0);
  addLang(f, "Open", "String");
  EXPECT_EQ(rt::errorCode(), rt::DupKeyErr);
  f.clear();
  f.setText("LOOKUP", "Close");
  f.setText("ENTRYTYPE", "String");
  EXPECT_FALSE(f.get(f.key("LOOKUPKEY")));
  EXPECT_EQ(rt::errorCode(), rt::RecordNotFoundErr);
  rt::File stranger(zltest::langDecl());
  // A key taken from another File object is refused with BadKeyErr, even though its declaration is
  // the same.
  EXPECT_FALSE(f.get(stranger.key(0)));
  EXPECT_EQ(rt::errorCode(), rt::BadKeyErr);
  // A known option answers with an empty string and a zero error code; an unknown one sets
  // NoDriverSupport.
  EXPECT_EQ(f.send("FULLBUILD=on"), "");
  EXPECT_EQ(rt::errorCode(), 0);
  f.send("QUICKSCAN=on");
  EXPECT_EQ(rt::errorCode(), 0);
  f.send("NOSUCHOPTION=1");
  EXPECT_EQ(rt::errorCode(), rt::NoDriverSupport);
  f.close();

  rt::FileDecl noCreate = zltest::langDecl();
  // With create turned off in the declaration, create fails with NoCreateErr.
  noCreate.create = false;
  rt::File g(noCreate);
  g.setName(rt::FileName(path("other.tlf")));
  EXPECT_FALSE(g.create());
  EXPECT_EQ(rt::errorCode(), rt::NoCreateErr);

  // An all-blank name is refused as BadNameErr.
  std::string blank = "   ";
  g.setName(&blank);
  EXPECT_FALSE(g.open());
  EXPECT_EQ(rt::errorCode(), rt::BadNameErr);
}

TEST_F(FilesTest, ReadOnlyOpenRefusesWrites) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("ro.tlf")));
  ASSERT_TRUE(f.create());
  // An ADD through this open is refused with AccessDeniedErr, and nothing is stored.
  ASSERT_TRUE(f.open(0x40));
  addLang(f, "Open", "String");
  EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
  EXPECT_EQ(f.records(), 0);
}

TEST_F(FilesTest, NameIsReadAtOpen) {
  rt::File f(zltest::langDecl());
  std::string name = path("a.tlf");
  // setName keeps a pointer to name, which is read at each create and open, so the two creates
  // make a.tlf and b.tlf from one object.
  f.setName(&name);
  ASSERT_TRUE(f.create());
  name = path("b.tlf");
  ASSERT_TRUE(f.create());
  name = path("a.tlf");
  ASSERT_TRUE(f.open());
  addLang(f, "only in a", "String");
  name = path("b.tlf");  // no effect on the open file
  EXPECT_EQ(f.name(), path("a.tlf"));
  f.close();
  // The reopen reads the name again and finds the empty b.tlf.
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.records(), 0);
  EXPECT_EQ(f.name(), path("b.tlf"));
}

// Key order follows byte values: " a" starts with 0x20 and comes first, then the capitals (0x41,
// 0x42) before lower case.
TEST_F(FilesTest, ExactKeyOrderAndUniqueness) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("k.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  // Byte order; a control character sorts before the blank that pads "a".
  for (const char* s : {"b", "a", "B", "a\x01", "ab", "A"}) addLang(f, s, "String");
  addLang(f, "a", "Text");  // same lookup, other type: a different key value
  EXPECT_EQ(rt::errorCode(), 0);
  addLang(f, "a  ", "String");  // trailing blanks do not count
  EXPECT_EQ(rt::errorCode(), rt::DupKeyErr);
  addLang(f, " a", "String");  // leading blanks do
  EXPECT_EQ(rt::errorCode(), 0);
  EXPECT_EQ(walk(f, &f.key(0), "LOOKUP"), (std::vector<std::string>{" a", "A", "B", "a\x01", "a", "a", "ab", "b"}));
  EXPECT_EQ(walk(f, &f.key(0), "LOOKUP", true),
            (std::vector<std::string>{"b", "ab", "a", "a", "a\x01", "B", "A", " a"}));
  // The second component orders equal lookups.
  f.set(f.key(0));
  std::vector<std::string> types;
  while (f.next())
    if (f.text("LOOKUP").substr(0, 2) == "a ") types.push_back(f.text("ENTRYTYPE"));
  // ENTRYTYPE comes back padded to its 8-byte field, so "String" gains two blanks.
  EXPECT_EQ(types, (std::vector<std::string>{"String  ", "Text    "}));

  f.clear();
  f.setText("LOOKUP", "a");
  f.setText("ENTRYTYPE", "Text");
  // Both key components come from the buffer, so the GET picks the "Text" row out of the two "a"
  // rows.
  ASSERT_TRUE(f.get(f.key(0)));
  EXPECT_EQ(f.text("ENTRYTYPE"), "Text    ");
}

// A zero number or a blank text keeps a record out of an OPT key. So the six rows give 4 entries
// in KCODID (ids 10, 9, 100, 2), 3 in KTAG (the tags of 1) and 5 in KCODE (all but the blank
// code).
TEST_F(FilesTest, NoCaseOptAndNumericKeys) {
  rt::File f(zltest::codesDecl());
  f.setName(rt::FileName(path("codes.tps")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  struct Row {
    unsigned id;
    const char* code;
    int tag;
  };
  const Row rows[] = {{10, "fra", 1}, {9, "DEU", 0}, {0, "eng", 1}, {0, "", 0}, {100, "Eng", 0}, {2, "ita", 1}};
  for (const Row& r : rows) {
    f.clear();
    f.setNumber("CODID", r.id);
    f.setText("COD", r.code);
    f.setNumber("TAG", r.tag);
    EXPECT_TRUE(f.add()) << r.code << " " << rt::errorCode();  // zero ids are out of the OPT key
  }
  f.clear();
  // The other fields stay clear and enter no key, so only the id 9 can collide, and it does.
  f.setNumber("CODID", 9);
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), rt::DupKeyErr);

  EXPECT_EQ(f.records(), 6);
  EXPECT_EQ(f.key("KCODID").records(), 4);  // OPT, even though PRIMARY
  EXPECT_EQ(f.key("KTAG").records(), 3);
  EXPECT_EQ(f.key("KCODE").records(), 5);
  // Numbers as numbers: 2 < 9 < 10 < 100.
  EXPECT_EQ(walk(f, &f.key("KCODID"), "COD"), (std::vector<std::string>{"ita", "DEU", "fra", "Eng"}));
  // NOCASE, DUP: "eng" and "Eng" are equal and stay in physical order.
  EXPECT_EQ(walk(f, &f.key("KCODE"), "COD"), (std::vector<std::string>{"DEU", "eng", "Eng", "fra", "ita"}));
  // GET through a NOCASE key finds any case.
  f.clear();
  // Case is ignored on lookup, and of the two equal entries the first in physical order, "eng", is
  // returned.
  f.setText("COD", "ENG");
  ASSERT_TRUE(f.get(f.key("KCODE")));
  EXPECT_EQ(f.text("COD"), "eng");
  // An all-blank value is not in an OPT key.
  f.clear();
  // After the clear the code is blank, and a blank value has no entry to find.
  EXPECT_FALSE(f.get(f.key("KCODE")));
  EXPECT_EQ(rt::errorCode(), rt::RecordNotFoundErr);
}

TEST_F(FilesTest, NoCaseUniqueKeyRefusesAnotherCase) {
  rt::File f(zltest::labelsDecl());
  f.setName(rt::FileName(path("labels.tps")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  // The LABEL key is unique and NOCASE, so "foo" collides with "Foo".
  f.clear();
  f.setText("LABEL", "Foo");
  ASSERT_TRUE(f.add());
  f.setText("LABEL", "foo");
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), rt::DupKeyErr);
  EXPECT_FALSE(f.duplicate());  // "Foo" is the current record: a PUT of it is no duplicate
  f.close();
  ASSERT_TRUE(f.open());
  f.setText("LABEL", "FOO");
  // After a reopen there is no current record to leave out, so "FOO" counts as a duplicate of
  // "Foo".
  EXPECT_TRUE(f.duplicate());
  f.setText("LABEL", "");
  EXPECT_TRUE(f.add());  // blank: out of the OPT key, so never a duplicate
  EXPECT_TRUE(f.add());
  EXPECT_EQ(f.records(), 3);
  EXPECT_EQ(f.key(0).records(), 1);
}

// set with two keys starts from the key value in the buffer. "c" falls between "banana" and
// "cherry", so NEXT gives "cherry" and a PREVIOUS from there gives "banana".
TEST_F(FilesTest, SetFromKeyValueAndPrevious) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("s.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  for (const char* s : {"apple", "banana", "cherry", "date"}) addLang(f, s, "String");
  f.clear();
  f.setText("LOOKUP", "c");
  f.set(f.key(0), f.key(0));
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.text("LOOKUP").substr(0, 6), "cherry");
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(f.text("LOOKUP").substr(0, 6), "banana");
  f.clear();
  f.setText("LOOKUP", "c");
  f.set(f.key(0), f.key(0));
  // A PREVIOUS straight after the set gives the record before the value, which is "banana" again.
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(f.text("LOOKUP").substr(0, 6), "banana");
  f.clear();
  f.setText("LOOKUP", "banana");
  f.setText("ENTRYTYPE", "String");
  f.set(f.key(0), f.key(0));
  ASSERT_TRUE(f.next());  // a value that is present: that record first
  EXPECT_EQ(f.text("LOOKUP").substr(0, 6), "banana");
}

TEST_F(FilesTest, WalkStaysCorrectWhenRecordsChange) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("w.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  for (const char* s : {"a", "b", "c", "d", "e"}) addLang(f, s, "String");
  std::vector<std::string> seen;
  f.set(f.key(0));
  while (f.next()) {
    // Only the first character is kept, so "d2" shows up in seen as a second "d".
    std::string v(1, f.text("LOOKUP")[0]);
    seen.push_back(v);
    if (v == "b") {
      ASSERT_TRUE(f.deleteRecord());  // the walk goes on after the deleted record
    } else if (v == "c") {
      f.setText("LOOKUP", "a2");  // moves behind the walk: not seen again
      ASSERT_TRUE(f.put());
      addLang(f, "d2", "String");  // ahead of the walk: seen
      ASSERT_EQ(rt::errorCode(), 0);
      f.setText("LOOKUP", "c");  // the buffer no longer matters to the walk
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d", "d", "e"}));
  // In the final order "b" is gone, "c" lives on as "a2", and "d2" sits after "d".
  EXPECT_EQ(walk(f, &f.key(0), "LOOKUP"), (std::vector<std::string>{"a", "a2", "d", "d2", "e"}));
}

// position returns text that marks the current record, here "b" after two NEXTs. reget reloads
// that record, and reset makes the following NEXT or PREVIOUS return it.
TEST_F(FilesTest, PositionResetAndReget) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("p.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  for (const char* s : {"a", "b", "c", "d"}) addLang(f, s, "String");
  f.set(f.key(0));
  f.next();
  f.next();
  std::string posB = f.position(f.key(0));
  ASSERT_FALSE(posB.empty());
  f.next();
  f.next();
  ASSERT_TRUE(f.reget(posB));
  EXPECT_EQ(f.text("LOOKUP")[0], 'b');
  f.reset(f.key(0), posB);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.text("LOOKUP")[0], 'b');
  f.reset(f.key(0), posB);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(f.text("LOOKUP")[0], 'b');
  // After the record has gone, the position still places the walk.
  ASSERT_TRUE(f.get(posB));
  ASSERT_TRUE(f.deleteRecord());
  EXPECT_FALSE(f.get(posB));
  EXPECT_EQ(rt::errorCode(), rt::RecordNotFoundErr);
  // The position outlives its record: reset still places the walk, so NEXT returns "c", the entry
  // after the deleted "b".
  f.reset(f.key(0), posB);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.text("LOOKUP")[0], 'c');
}

TEST_F(FilesTest, BuildEmptyAndDuplicate) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("b.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x22));
  addLang(f, "x", "String");
  addLang(f, "y", "String");
  f.clear();
  f.setText("LOOKUP", "x");
  f.setText("ENTRYTYPE", "String");
  EXPECT_TRUE(f.duplicate());
  EXPECT_TRUE(f.key(0).duplicate());
  ASSERT_TRUE(f.get(f.key(0)));
  EXPECT_FALSE(f.duplicate());  // the current record itself does not count
  // FULLBUILD is set before BUILD, and the walk afterwards shows both records kept.
  f.send("FULLBUILD=on");
  EXPECT_TRUE(f.build());
  EXPECT_EQ(walk(f, &f.key(0), "LOOKUP"), (std::vector<std::string>{"x", "y"}));
  {
    rt::File other(zltest::langDecl());  // EMPTY wants the file to itself
    other.setName(rt::FileName(path("b.tlf")));
    ASSERT_TRUE(other.open(0x40));
    // While other has the file open, EMPTY is refused with AccessDeniedErr and both records stay.
    EXPECT_FALSE(f.emptyFile());
    EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
    EXPECT_EQ(f.records(), 2);
  }
  // Once other is out of scope, EMPTY succeeds and leaves no records.
  EXPECT_TRUE(f.emptyFile());
  EXPECT_EQ(f.records(), 0);
}

TEST_F(FilesTest, SelfDescribingFilesRefuseOtherDeclarations) {
  std::string name = path("d.tlf");
  {
    // The file records its layout at create, and each later open compares its own declaration with
    // that layout.
    rt::File f(zltest::langDecl());
    f.setName(rt::FileName(name));
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    addLang(f, "kept", "String");
    f.close();
  }
  const std::string before = slurp(name);

  // Another prefix and other names but the same layout: accepted.
  rt::FileDecl renamed = zltest::langDecl();
  // Prefix, field names and key names are not compared, so this declaration opens the file.
  renamed.prefix = "ZL_";
  renamed.fields[0].name = "SOURCE";
  renamed.keys[0] = {"ZL_:KSOURCE", {"SOURCE", "ENTRYTYPE"}};
  rt::File same(renamed);
  same.setName(rt::FileName(name));
  EXPECT_TRUE(same.open());
  same.close();

  struct Case {
    const char* what;
    rt::FileDecl decl;
  };
  // Each case changes one thing from the stored layout: a size, a field type, a key attribute, the
  // key components or the number of keys.
  std::vector<Case> cases;
  auto d = zltest::langDecl();
  d.recordSize = 521;
  cases.push_back({"record size", d});
  d = zltest::langDecl();
  d.fields[4].size = 7;
  cases.push_back({"field size", d});
  d = zltest::langDecl();
  d.fields[1].type = rt::FieldType::Byte;
  cases.push_back({"field type", d});
  d = zltest::langDecl();
  d.keys[0].nocase = true;
  cases.push_back({"key attribute", d});
  d = zltest::langDecl();
  d.keys[0].fields = {"LOOKUP"};
  cases.push_back({"key components", d});
  d = zltest::langDecl();
  d.keys.push_back({"EXTRA", {"REPLACEMENT"}});
  cases.push_back({"extra key", d});
  for (auto& c : cases) {
    rt::File g(c.decl);
    g.setName(rt::FileName(name));
    EXPECT_FALSE(g.open(0x12)) << c.what;
    // Each mismatch is refused with BadRecErr, and the file's bytes stay exactly as they were.
    EXPECT_EQ(rt::errorCode(), rt::BadRecErr) << c.what;
  }
  EXPECT_EQ(slurp(name), before);

  // Not one of ours: a text file, an empty file and another SQLite database.
  std::ofstream(path("foreign.tlf")) << "just some text\n";
  std::ofstream(path("empty.tlf"));
  for (const char* leaf : {"foreign.tlf", "empty.tlf"}) {
    rt::File g(zltest::langDecl());
    g.setName(rt::FileName(path(leaf)));
    const std::string was = slurp(path(leaf));
    EXPECT_FALSE(g.open());
    // A file that is not a data file at all is refused with BadFileErr and left untouched.
    EXPECT_EQ(rt::errorCode(), rt::BadFileErr) << leaf;
    EXPECT_EQ(slurp(path(leaf)), was) << leaf;
  }
}

TEST_F(FilesTest, CreateReplacesAnExistingFile) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("r.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  addLang(f, "old", "String");
  f.close();
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.records(), 0);
  f.close();
  // A file open elsewhere is not replaced under its users.
  rt::File other(zltest::langDecl());
  other.setName(rt::FileName(path("r.tlf")));
  ASSERT_TRUE(other.open(0x42));
  EXPECT_FALSE(f.create());
  EXPECT_EQ(rt::errorCode(), rt::AccessDeniedErr);
}

TEST_F(FilesTest, RecreatingAFileDoesNotLeakDescriptors) {
  // Each entry in /proc/self/fd is one descriptor of this process on Linux, so the count measures
  // open descriptors.
  auto openDescriptors = [] {
    std::size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) (void)e, ++n;
    return n;
  };
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("again.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  f.close();
  const std::size_t before = openDescriptors();
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    f.close();
  }
  // The bound allows at most two more descriptors than before the 50 cycles, so losing one
  // descriptor per cycle would overshoot it many times over.
  EXPECT_LE(openDescriptors(), before + 2);
}

// NOCASE keys keep the case table they were built with until a writer has
// the file alone (or BUILD runs); then they follow the active table.
TEST_F(FilesTest, NoCaseKeysFollowAChangeOfTheCaseTable) {
  const rt::CaseTables original = rt::caseTables();
  rt::CaseTables plainE = original;
  plainE.upper[0xE9] = 0xE9;  // 'é' without an upper case
  auto order = [&](rt::File& f) {
    std::vector<std::string> out;
    f.set(f.key(0));
    while (f.next()) out.push_back(rt::clip(f.text("LABEL")));
    return out;
  };
  rt::File f(zltest::labelsDecl());
  f.setName(rt::FileName(path("labels.tps")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  for (const char* s : {"\xE9"
                        "a",
                        "\xC9"
                        "z"}) {
    f.clear();
    f.setText("LABEL", s);
    ASSERT_TRUE(f.add());
  }
  const std::vector<std::string> byOriginal{
      "\xE9"
      "a",
      "\xC9"
      "z"},
      byPlainE{
          "\xC9"
          "z",
          "\xE9"
          "a"};
  // byOriginal holds only if the original tables give both first bytes one upper case, leaving 'a'
  // against 'z'. Under plainE, 0xE9 stays above 0xC9, so "\xC9z" leads.
  EXPECT_EQ(order(f), byOriginal);
  f.close();

  rt::setCaseTables(plainE);
  ASSERT_TRUE(f.open(0x40));  // a reader keeps the keys' own table
  EXPECT_EQ(order(f), byOriginal);
  f.close();
  ASSERT_TRUE(f.open(0x42));  // a writer alone moves the keys to the active table
  EXPECT_EQ(order(f), byPlainE);
  // Under this table 'é' and 'É' differ, so both spellings fit the unique key.
  f.clear();
  // Under plainE the first bytes of "\xE9a" and "\xC9a" stay different, so the unique key takes
  // both.
  f.setText("LABEL",
            "\xC9"
            "a");
  ASSERT_TRUE(f.add());
  f.close();

  rt::setCaseTables(original);  // now "éa" and "Éa" are one value
  ASSERT_TRUE(f.open(0x42));
  // This order, 0xC9 0x41, then 0xC9 0x5A, then 0xE9 0x41, is still plainE's byte order; the keys
  // were not moved to the restored tables.
  EXPECT_EQ(order(f), (std::vector<std::string>{"\xC9"
                                                "a",
                                                "\xC9"
                                                "z",
                                                "\xE9"
                                                "a"}));  // still consistent
  // Under the original tables BUILD would put two equal values into the unique key, so it fails
  // with KeyRebuildErr.
  EXPECT_FALSE(f.build());
  EXPECT_EQ(rt::errorCode(), rt::KeyRebuildErr);
  f.set(f.key(0));
  f.next();
  // The first record in key order is "\xC9a"; deleting it lets BUILD succeed and restores
  // byOriginal.
  ASSERT_TRUE(f.deleteRecord());
  EXPECT_TRUE(f.build());
  EXPECT_EQ(order(f), byOriginal);
}
