// How records are kept on disk: the image read back is byte for byte the
// one written, whatever bytes its fields hold; files of the first format
// (whole images) still open, read and take writes; a damaged stored record
// is reported, never handed out as a record.
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/core/text.h"
#include "platform/files/view.h"

namespace {

using zltest::FilesTest;

class RecordFormTest : public FilesTest {};

// A raw statement on a data file, outside the file layer.
std::vector<std::string> rawColumn(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 0));
        out.emplace_back(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return out;
}

bool rawExec(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool done = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  return done;
}

// Images that exercise the stored form: blanks and zeros in runs long and
// short, at the start, inside and at the end, next to each other, high bytes.
std::vector<std::vector<std::uint8_t>> sampleImages(std::size_t size) {
  std::vector<std::vector<std::uint8_t>> out;
  auto make = [&](auto fill) {
    std::vector<std::uint8_t> img(size);
    for (std::size_t i = 0; i < size; ++i) img[i] = static_cast<std::uint8_t>(fill(i));
    out.push_back(img);
  };
  make([](std::size_t) { return ' '; });
  make([](std::size_t) { return 0; });
  make([](std::size_t i) { return 'A' + i % 26; });                          // no runs at all
  make([](std::size_t i) { return i % 3 == 0 ? ' ' : 'x'; });                // single blanks
  make([](std::size_t i) { return i % 5 < 2 ? 0 : ' '; });                   // short runs of each, side by side
  make([](std::size_t i) { return i < 7 ? ' ' : (i > 300 ? 0 : 'q'); });     // runs at both ends
  make([](std::size_t i) { return (i * 37 + 11) % 256; });                   // every byte value
  make([](std::size_t i) { return i % 200 < 150 ? ' ' : 0x80 + i % 100; });  // long runs (two-byte lengths)
  make([](std::size_t i) { return i == 519 ? 'z' : ' '; });                  // one byte after a long run
  return out;
}

TEST_F(RecordFormTest, ImagesComeBackByteForByte) {
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(path("images.tlf")));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  const auto images = sampleImages(520);
  // The key (LOOKUP, ENTRYTYPE) must be unique: the record number goes into ENTRYTYPE.
  std::vector<std::vector<std::uint8_t>> written;
  for (std::size_t n = 0; n < images.size(); ++n) {
    auto img = images[n];
    std::string tag = "T" + std::to_string(n);
    std::copy(tag.begin(), tag.end(), img.begin() + 512);
    std::copy(img.begin(), img.end(), f.buffer().begin());
    ASSERT_TRUE(f.add()) << n << " " << rt::errorCode();
    written.push_back(img);
  }
  // Rewritten in place, the first becomes the second's bytes.
  f.set();
  ASSERT_TRUE(f.next());
  auto changed = written[6];
  std::copy(written[0].begin() + 512, written[0].end(), changed.begin() + 512);
  std::copy(changed.begin(), changed.end(), f.buffer().begin());
  ASSERT_TRUE(f.put());
  written[0] = changed;
  f.close();

  ASSERT_TRUE(f.open(0x40));
  f.set();
  for (std::size_t n = 0; n < written.size(); ++n) {
    ASSERT_TRUE(f.next()) << n;
    EXPECT_TRUE(std::equal(written[n].begin(), written[n].end(), f.buffer().begin())) << "record " << n;
    // The same image through a read by key and by position.
    const std::string pos = f.position();
    std::fill(f.buffer().begin(), f.buffer().end(), 0x55);
    ASSERT_TRUE(f.get(pos));
    EXPECT_TRUE(std::equal(written[n].begin(), written[n].end(), f.buffer().begin())) << "record " << n;
    ASSERT_TRUE(f.get(f.key(0)));
    EXPECT_TRUE(std::equal(written[n].begin(), written[n].end(), f.buffer().begin())) << "record " << n;
  }
  EXPECT_FALSE(f.next());
  f.close();
}

TEST_F(RecordFormTest, ShortTextsTakeLittleRoom) {
  const std::string name = path("small.tlf");
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  ASSERT_TRUE(f.stream());
  constexpr int kRecords = 3000;
  for (int i = 0; i < kRecords; ++i) {
    f.clear();
    f.setText("LOOKUP", "Source text number " + std::to_string(i));
    f.setText("REPLACEMENT", "Traduction " + std::to_string(i));
    f.setText("ENTRYTYPE", "String");
    ASSERT_TRUE(f.add());
  }
  ASSERT_TRUE(f.flush());
  f.close();
  // Each record's stored form holds its texts, not the 520 bytes of its image.
  for (const std::string& stored : rawColumn(name, "SELECT img FROM zl_rec")) EXPECT_LT(stored.size(), 60u);
  EXPECT_LT(std::filesystem::file_size(name), kRecords * 200u);
}

TEST_F(RecordFormTest, DamagedStoredRecordIsReportedNotRead) {
  const std::string name = path("damaged.tlf");
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open(0x42));
  f.clear();
  f.setText("LOOKUP", "Open");
  ASSERT_TRUE(f.add());
  f.close();
  // Lengths that run past the image, a varint that never ends, and bytes
  // that stop short of the record's size.
  for (const char* bad : {"X'05414243'", "X'FFFFFFFFFFFF'", "X'0141'", "X'03414243FF'"}) {
    ASSERT_TRUE(rawExec(name, std::string("UPDATE zl_rec SET img = ") + bad));
    ASSERT_TRUE(f.open(0x40));
    f.set();
    EXPECT_FALSE(f.next()) << bad;
    EXPECT_EQ(rt::errorCode(), rt::BadFileErr) << bad;
    f.clear();
    f.setText("LOOKUP", "Open");
    EXPECT_FALSE(f.get(f.key(0))) << bad;
    EXPECT_EQ(rt::errorCode(), rt::BadFileErr) << bad;
    // A view's count tests each record against its filter: the damaged one
    // cannot be tested. Without a filter the count needs no record's bytes;
    // the walk then meets the damage.
    rt::View filtered(f);
    filtered.setFilter("LTF:Lookup");
    ASSERT_TRUE(filtered.open());
    EXPECT_EQ(filtered.records(), 0) << bad;
    EXPECT_EQ(rt::errorCode(), rt::BadFileErr) << bad;
    rt::View all(f);
    ASSERT_TRUE(all.open());
    EXPECT_EQ(all.records(), 1) << bad;
    all.set();
    EXPECT_FALSE(all.next()) << bad;
    EXPECT_EQ(rt::errorCode(), rt::BadFileErr) << bad;
    f.close();
  }
}

// Files made by the first format keep every record as its whole image.
class FirstFormatTest : public FilesTest {
 protected:
  std::string copyFixture(const std::string& leaf) {
    const std::string to = path(leaf);
    std::filesystem::copy_file(std::string(ZL_FIXTURES) + "/files/" + leaf, to);
    return to;
  }
  static std::vector<std::string> lookups(rt::File& f) {
    std::vector<std::string> out;
    f.set(f.key(0));
    while (f.next())
      out.push_back(rt::clip(f.text("LOOKUP")) + "/" + rt::clip(f.text("ENTRYTYPE")) + "/" +
                    rt::clip(f.text("REPLACEMENT")));
    return out;
  }
};

TEST_F(FirstFormatTest, LanguageFileReadsAndTakesWrites) {
  const std::string name = copyFixture("whole_images.tlf");
  rt::File f(zltest::langDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.open(0x42)) << rt::errorCode();
  const std::vector<std::string> before = {
      "&Save/Menu/",  "Apple/String/",         "Close/Text/Tr Close", "Exit the program/MSG/Tr Exit the program",
      "Open/String/", "Zebra/Prompt/Tr Zebra", "open/String/"};
  EXPECT_EQ(lookups(f), before);
  // A record whose image starts blank-padded reads back with its padding.
  f.clear();
  f.setText("LOOKUP", "Open");
  f.setText("ENTRYTYPE", "String");
  ASSERT_TRUE(f.get(f.key(0)));
  EXPECT_EQ(f.text("LOOKUP"), "Open" + std::string(251, ' '));
  f.setText("REPLACEMENT", "Ouvrir");
  ASSERT_TRUE(f.put());
  f.clear();
  f.setText("LOOKUP", "Bread");
  f.setText("ENTRYTYPE", "String");
  ASSERT_TRUE(f.add());
  f.clear();
  f.setText("LOOKUP", "Apple");
  f.setText("ENTRYTYPE", "String");
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), rt::DupKeyErr);
  f.close();

  ASSERT_TRUE(f.open(0x40));
  EXPECT_EQ(lookups(f), (std::vector<std::string>{"&Save/Menu/", "Apple/String/", "Bread/String/",
                                                  "Close/Text/Tr Close", "Exit the program/MSG/Tr Exit the program",
                                                  "Open/String/Ouvrir", "Zebra/Prompt/Tr Zebra", "open/String/"}));
  f.close();
  // The file keeps its format: every record, old and new, a whole image.
  for (const std::string& stored : rawColumn(name, "SELECT img FROM zl_rec")) EXPECT_EQ(stored.size(), 520u);
  EXPECT_EQ(rawColumn(name, "SELECT substr(v, 1, 8) FROM zl_meta WHERE k = 'decl'"),
            std::vector<std::string>{"ZLDATA 1"});
}

TEST_F(FirstFormatTest, NumericAndOptionalKeysStillOrder) {
  const std::string name = copyFixture("whole_images.codes");
  rt::File f(zltest::codesDecl());
  f.setName(rt::FileName(name));
  ASSERT_TRUE(f.open(0x42)) << rt::errorCode();
  // KCODID is OPT: the record with CODID 0 is left out of it.
  EXPECT_EQ(f.key(0).records(), 4);
  std::vector<long> ids;
  f.set(f.key(0));
  while (f.next()) ids.push_back(static_cast<long>(f.number("CODID")));
  EXPECT_EQ(ids, (std::vector<long>{1000, 1007, 1014, 1028}));
  std::vector<std::string> codes;
  f.set(f.key("COD:KCODE"));
  while (f.next()) codes.push_back(rt::clip(f.text("COD")));
  EXPECT_EQ(codes, (std::vector<std::string>{"deu", "enu", "FRA", "ita"}));
  f.clear();
  f.setNumber("CODID", 1014);
  ASSERT_TRUE(f.get(f.key(0)));
  EXPECT_EQ(rt::clip(f.text("DESCRIPTIONS")), "Language FRA");
  f.close();
}

}  // namespace
