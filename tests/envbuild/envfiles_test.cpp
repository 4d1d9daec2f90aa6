// Tests of the environment builder's data files: layouts, keys, the cascade
// to the extra error texts, and the writer run over the stored record.
#include "envbuild/envfiles.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/errors.h"
#include "platform/core/record.h"
#include "tests/support/scratch.h"

namespace {

using zlev::EnvRecord;
using zlev::ErrorText;

// For each declaration, fields must lie end to end from offset 0, each starting where the one
// before ends, and the last must end exactly at the record size; the sizes are listed in
// declaration order.
TEST(EnvFileLayouts, FieldsFillTheRecordsWithoutGapsOrOverlap) {
  const rt::FileDecl decls[] = {zlev::envDecl(), zlev::errorsDecl(), zlev::ctlDecl(), zlev::codesDecl(),
                                zlev::textFileDecl()};
  const std::size_t sizes[] = {2531, 518, 304, 33, 275};
  for (std::size_t i = 0; i < std::size(decls); ++i) {
    const rt::FileDecl& d = decls[i];
    EXPECT_EQ(d.recordSize, sizes[i]) << d.label;
    std::size_t at = 0;
    for (const rt::FieldDesc& f : d.fields) {
      EXPECT_EQ(f.offset, at) << d.label << " " << f.name;
      at = f.offset + rt::fieldSize(f);
    }
    EXPECT_EQ(at, d.recordSize) << d.label;
  }
  const rt::FileDecl env = zlev::envDecl();
  // Returns size_t(-1) for a name that is not found, so a missing field fails the checks below.
  auto offset = [&](const char* name) {
    for (const auto& f : env.fields)
      if (f.name == name) return f.offset;
    return std::size_t(-1);
  };
  EXPECT_EQ(offset("COLLATINGSEQUENCE"), 165u);
  EXPECT_EQ(offset("SHORTMONTHNAME1"), 545u);
  EXPECT_EQ(offset("OKBUTTON"), 931u);
  EXPECT_EQ(offset("NOFILEERR"), 1091u);
  // INVKEYERROR comes 33 fields of 40 bytes after NOFILEERR: 1091 + 1320 = 2411.
  EXPECT_EQ(offset("INVKEYERROR"), 1091u + 33 * 40);
}

class EnvStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    ASSERT_FALSE(dir_.empty());
    std::filesystem::create_directory(dir_ / "data");
    // Env.tps goes in the data folder and Errors.tps in the second folder; open creates both when
    // they are missing.
    store_ = std::make_unique<zlev::EnvStore>((dir_ / "data").string(), dir_.string());
    ASSERT_TRUE(store_->open()) << rt::errorCode();
  }
  void TearDown() override { store_.reset(); }
  // Insert fills in the record's ENVID, so the returned copy carries the number it was stored
  // under.
  EnvRecord add(const std::string& code) {
    EnvRecord r = zlev::newEnvRecord();
    r.LANGUAGECODE = code;
    r.ENVIRONMENTFILE = (dir_ / (code + ".env")).string();
    EXPECT_TRUE(store_->insert(r)) << code << " " << rt::errorCode();
    return r;
  }
  zltest::ScratchFolder scratch_{"zlev"};
  std::filesystem::path dir_;
  std::unique_ptr<zlev::EnvStore> store_;
};

TEST_F(EnvStoreTest, CreatesMissingFilesNumbersRecordsAndKeepsCodesUnique) {
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "Env.tps"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Errors.tps"));
  EnvRecord deu = add("deu"), fra = add("fra");
  EXPECT_EQ(deu.ENVID, 1);
  EXPECT_EQ(fra.ENVID, 2);
  EnvRecord dup = zlev::newEnvRecord();
  // Language codes are unique regardless of case: "DEU" clashes with "deu" and fails with
  // DupKeyErr, and "FRA" finds fra.
  dup.LANGUAGECODE = "DEU";
  EXPECT_FALSE(store_->insert(dup));
  EXPECT_EQ(rt::errorCode(), rt::DupKeyErr);

  auto found = store_->byLanguageCode("FRA");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ENVID, 2);
  // A new record's COLLATINGDROP starts with "None ".
  EXPECT_EQ(found->COLLATINGDROP.substr(0, 5), "None ");
  found->AM = "vorm.";
  found->FULLMONTHNAME[11] = "Dezember";
  found->ERRORGROUP[zlev::NOLOGOUTERR] = "  last";
  ASSERT_TRUE(store_->update(*found));

  store_->close();
  ASSERT_TRUE(store_->open());
  auto again = store_->byLanguageCode("fra");
  ASSERT_TRUE(again);
  // After a close and reopen, text fields come back padded to their width: "vorm." returns
  // followed by five blanks, and leading blanks are kept.
  EXPECT_EQ(again->AM, "vorm.     ");
  EXPECT_EQ(again->FULLMONTHNAME[11].substr(0, 8), "Dezember");
  EXPECT_EQ(again->ERRORGROUP[zlev::NOLOGOUTERR].substr(0, 6), "  last");
  EXPECT_FALSE(store_->byLanguageCode("ita"));
  ASSERT_EQ(store_->all().size(), 2u);
  // all() returns records in language-code order.
  EXPECT_EQ(store_->all()[0].LANGUAGECODE, "deu");
}

TEST_F(EnvStoreTest, DeletingARecordDeletesItsExtraErrorTextsOnly) {
  EnvRecord a = add("deu"), b = add("fra");
  ASSERT_TRUE(store_->putError({a.ENVID, 200, "src", "zweihundert"}));
  ASSERT_TRUE(store_->putError({a.ENVID, 5, "src", "fuenf"}));
  ASSERT_TRUE(store_->putError({b.ENVID, 1, "src", "un"}));
  // A second putError for the same ENVID and number replaces the first; errorsOf then sorts by
  // number, 5 before 200. The UTF-8 "ü" takes two bytes, so five bytes give "fünf".
  ASSERT_TRUE(store_->putError({a.ENVID, 5, "src", "fünf"}));  // replaces
  auto errs = store_->errorsOf(a.ENVID);
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_EQ(errs[0].ERRORNUMBER, 5);
  EXPECT_EQ(errs[0].TRANSLATION.substr(0, 5), "fünf");

  // Remove deletes only that ENVID's extra texts; removing the same ENVID again fails.
  ASSERT_TRUE(store_->remove(a.ENVID));
  EXPECT_FALSE(store_->byLanguageCode("deu"));
  EXPECT_TRUE(store_->errorsOf(a.ENVID).empty());
  EXPECT_EQ(store_->errorsOf(b.ENVID).size(), 1u);
  EXPECT_FALSE(store_->remove(a.ENVID));
}

TEST_F(EnvStoreTest, WriterUsesTheStoredRecordAndItsOwnExtraTexts) {
  EnvRecord a = add("deu"), b = add("fra");
  a.COLLATINGSEQUENCE = "WINDOWS";
  a.ERRORGROUP[zlev::NOFILEERR] = "Datei fehlt";
  ASSERT_TRUE(store_->update(a));
  ASSERT_TRUE(store_->putError({a.ENVID, 38, "", "  Schluessel  "}));
  ASSERT_TRUE(store_->putError({b.ENVID, 0, "", "autre"}));  // sorts directly after deu's

  const auto path = dir_ / "deu.env";
  ASSERT_EQ(zlev::EnvP(*store_, "DEU", path.string()), zlev::EnvWriteResult::Written);
  // Output has the collating line, the NOFILEERR text as ClaMsg2, then each extra text by number
  // with blanks trimmed on both sides; fra's text number 0 does not appear.
  EXPECT_EQ(zltest::ScratchFolder::read(path), "CLACOLSEQ=WINDOWS\r\nClaMsg2=Datei fehlt\r\nClaMsg38=Schluessel\r\n");

  // A record that is not stored writes nothing and leaves an old file alone.
  std::ofstream(dir_ / "ita.env") << "old";
  EXPECT_EQ(zlev::EnvP(*store_, "ita", (dir_ / "ita.env").string()), zlev::EnvWriteResult::NoRecord);
  EXPECT_EQ(zltest::ScratchFolder::read(dir_ / "ita.env"), "old");
  // A blank file name is refused rather than written somewhere.
  std::string error;
  // The error text goes to the optional out parameter.
  EXPECT_EQ(zlev::EnvP(*store_, "fra", "   ", &error), zlev::EnvWriteResult::Failed);
  EXPECT_FALSE(error.empty());
}

}  // namespace
