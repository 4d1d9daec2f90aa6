// The record browse played through the test driver: rows in language-code
// order, Create File writes the highlighted record, a record without a file
// name is refused, Delete goes through the form (or asks and cascades).
#include "envbuild/envbrowse.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "envbuild/settings.h"
#include "platform/classlib/columnlist.h"
#include "platform/core/ini.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "resources/zlev011_envbrowse.h"
#include "tests/support/scratch.h"

namespace {

namespace B = zlevres::ENVB;
using zlev::EnvRecord;

// Stores three records in the order fra, deu, ita, so they get ENVIDs 1, 2 and 3; ita has no
// environment file name, and one extra error text, number 7, belongs to ENVID 1, which is fra.
class EnvBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    ASSERT_FALSE(dir_.empty());
    // The scratch folder is used as the configuration place, so the ini values the browse saves
    // are read back from it below.
    scratch_.useAsConfig();
    store_ = std::make_unique<zlev::EnvStore>(dir_.string(), dir_.string());
    ASSERT_TRUE(store_->open());
    for (const char* code : {"fra", "deu", "ita"}) {
      EnvRecord r = zlev::newEnvRecord();
      r.LANGUAGECODE = code;
      r.COLLATINGSEQUENCE = "WINDOWS";
      r.LANGUAGE = code == std::string("fra") ? "French" : code == std::string("deu") ? "German" : "Italian";
      if (std::string(code) != "ita") r.ENVIRONMENTFILE = (dir_ / (std::string(code) + ".env")).string();
      ASSERT_TRUE(store_->insert(r));
    }
    store_->putError({1, 7, "", "fra text"});
    store_->close();  // the browse's thread opens the files it uses
  }
  void TearDown() override { store_.reset(); }
  // Runs the browse on the driver's thread around a store open and close. A null form proc means
  // the browse has no form; the user callback acts on the window, then CLOSE is pressed and the
  // run must end.
  void run(const zlev::EnvFormProc& form, const std::function<void(rt::TestDriver&, rt::WindowHandle&)>& user) {
    rt::TestDriver d;
    d.start([&] {
      store_->open();
      zlev::EnvB(*store_, form);
      store_->close();
    });
    auto w = d.window("Browse Records");
    user(d, w);
    w.press(B::CLOSE);
    EXPECT_TRUE(d.finished());
  }
  zltest::ScratchFolder scratch_{"zlev"};
  std::filesystem::path dir_;
  std::unique_ptr<zlev::EnvStore> store_;
};

void clickHeader(rt::WindowHandle& w, int column) { w.clickHeader(B::LIST, column); }

// The first column of each row, in display order.
std::vector<std::string> codes(rt::WindowHandle& w) {
  std::vector<std::string> out;
  for (int r = 1; r <= w.rows(B::LIST); ++r) out.push_back(w.row(B::LIST, r).at(0));
  return out;
}

using Codes = std::vector<std::string>;

TEST_F(EnvBrowse, CreateFileWritesTheHighlightedRecord) {
  run(nullptr, [&](rt::TestDriver& d, rt::WindowHandle& w) {
    ASSERT_EQ(w.rows(B::LIST), 3);
    // Rows come in language-code order, so row 2 is fra.
    EXPECT_EQ(w.row(B::LIST, 1)[0], "deu");
    EXPECT_EQ(w.row(B::LIST, 3)[0], "ita");
    w.selectRow(B::LIST, 2);
    // BUTTON6 writes the highlighted record's file; only fra.env may appear, not the file of deu
    // in row 1.
    w.press(B::BUTTON6);
    d.advanceClock(10);  // the writer works on its progress window's first timer event
    EXPECT_FALSE(d.boxOpen());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "fra.env"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "deu.env"));

    w.selectRow(B::LIST, 3);  // ita: no file name
    w.press(B::CREATEENVFILE);
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, "The record has no environment file name.");
    d.answer(rt::button::OK);
  });
  std::ifstream in(dir_ / "fra.env", std::ios::binary);
  // fra.env holds its collating sequence plus ClaMsg7, taken from the extra error text stored for
  // ENVID 1.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "CLACOLSEQ=WINDOWS\r\nClaMsg7=fra text\r\n");
}

// Without a form, Delete asks first: No keeps all three rows, while Yes removes fra along with its
// extra error texts, so ita moves up to row 2.
TEST_F(EnvBrowse, DeleteAsksAndCascadesWithoutAForm) {
  run(nullptr, [&](rt::TestDriver& d, rt::WindowHandle& w) {
    w.selectRow(B::LIST, 2);
    w.press(B::DELETE);
    ASSERT_TRUE(d.boxOpen());
    d.answer(rt::button::No);
    EXPECT_EQ(w.rows(B::LIST), 3);
    w.press(B::DELETE);
    d.answer(rt::button::Yes);
    ASSERT_EQ(w.rows(B::LIST), 2);
    EXPECT_EQ(w.row(B::LIST, 2)[0], "ita");
  });
  ASSERT_TRUE(store_->open());
  EXPECT_TRUE(store_->errorsOf(1).empty());
  EXPECT_FALSE(store_->byLanguageCode("fra"));
}

TEST_F(EnvBrowse, InsertAndChangeGoThroughTheForm) {
  std::vector<std::pair<zlev::FormRequest, std::string>> calls;
  // Records every call. Change returns false, so nothing changes; Insert stores code "aaa", which
  // sorts into row 1. The Change call receives the highlighted record, ita.
  auto form = [&](zlev::FormRequest req, zlev::EnvStore& store, EnvRecord& r) {
    calls.emplace_back(req, r.LANGUAGECODE);
    if (req != zlev::FormRequest::Insert) return false;
    r.LANGUAGECODE = "aaa";
    return store.insert(r);
  };
  run(form, [&](rt::TestDriver&, rt::WindowHandle& w) {
    w.selectRow(B::LIST, 3);
    w.press(B::CHANGE);
    w.press(B::INSERT);
    ASSERT_EQ(w.rows(B::LIST), 4);
    EXPECT_EQ(w.row(B::LIST, 1)[0], "aaa");
  });
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, zlev::FormRequest::Change);
  EXPECT_EQ(calls[0].second, "ita");
  EXPECT_EQ(calls[1].first, zlev::FormRequest::Insert);
}

// Column 2 sorts by language name (French, German, Italian), and a second click reverses it; in
// column 3 the empty file name of ita comes first; column 1 goes back to key order.
TEST_F(EnvBrowse, HeaderClicksSortAndTheLayoutIsKept) {
  run(nullptr, [&](rt::TestDriver&, rt::WindowHandle& w) {
    EXPECT_EQ(codes(w), (Codes{"deu", "fra", "ita"}));  // language-code order
    clickHeader(w, 2);                                  // Language
    EXPECT_EQ(codes(w), (Codes{"fra", "deu", "ita"}));
    clickHeader(w, 2);  // again: the other way round
    EXPECT_EQ(codes(w), (Codes{"ita", "deu", "fra"}));
    clickHeader(w, 3);  // Environment File: the record without one first
    EXPECT_EQ(codes(w).front(), "ita");
    clickHeader(w, 1);  // Language Code: back to the key
    EXPECT_EQ(codes(w), (Codes{"deu", "fra", "ita"}));
    clickHeader(w, 2);
    // These two clicks leave the list sorted by column 2, descending; that is saved as "sort=2D"
    // and reused when the browse opens again.
    clickHeader(w, 2);
  });
  EXPECT_NE(rt::getIni("EnvB", "?List>Header", "", zlev::kIniFile).find("sort=2D"), std::string::npos);
  // Opened again, the browse sorts as it was left.
  run(nullptr, [&](rt::TestDriver&, rt::WindowHandle& w) { EXPECT_EQ(codes(w), (Codes{"ita", "deu", "fra"})); });
}

// The minimum size is 417 by 204. A Sized event below that size snaps back to the minimum, while a
// larger size is kept and saved to the ini when the browse closes.
TEST_F(EnvBrowse, TheWindowKeepsItsMinimumSizeAndItsPlace) {
  run(nullptr, [&](rt::TestDriver&, rt::WindowHandle& w) {
    EXPECT_EQ(w.get(0, rt::prop::MinWidth), "417");
    EXPECT_EQ(w.get(0, rt::prop::MinHeight), "204");
    w.set(0, rt::prop::Width, "200");
    w.set(0, rt::prop::Height, "100");
    w.post(rt::ev::Sized);
    EXPECT_EQ(w.get(0, rt::prop::Width), "417");
    EXPECT_EQ(w.get(0, rt::prop::Height), "204");
    w.set(0, rt::prop::Width, "500");
    w.set(0, rt::prop::Height, "300");
    w.post(rt::ev::Sized);
    EXPECT_EQ(w.get(0, rt::prop::Width), "500");
  });
  EXPECT_EQ(rt::getIni("EnvB", "Width", "", zlev::kIniFile), "500");
  EXPECT_EQ(rt::getIni("EnvB", "Height", "", zlev::kIniFile), "300");
}

}  // namespace
