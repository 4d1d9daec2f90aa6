// The dictionary browse, form and print played through the test driver: only
// the language code in use is listed, the filter finds a text in the whole
// record and in the date as shown, a record added or changed lands in the
// file (dumped), and the print lists every language in key order.
#include "editor/dictionary.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "editor/zlta.h"
#include "platform/core/date.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/ui/driver.h"
#include "platform/ui/report.h"
#include "resources/zlta004_dictform.h"
#include "resources/zlta005_dictbrowse.h"
#include "tests/editor/dictfixture.h"
#include "tests/editor/scratch.h"

namespace zlta {
namespace {

namespace B = zlta005::FEQ;
namespace U = zlta004::FEQ;

constexpr long kOldDate = 73000;  // a date that only one record carries

class Dictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    dict.write({{"deu", "Close", "Schliessen", "S", 80000},
                {"deu", "Open", "Oeffnen", "O", kOldDate},
                {"deu", "Save", "Speichern", "", 80000},
                {"enu", "Open", "Open", "", 80000}});
    G().SLANGUAGE = "deu";
  }
  static std::vector<std::string> shown(rt::WindowHandle& w) {
    std::vector<std::string> r;
    for (int i = 1; i <= w.rows(B::BROWSE_1); ++i) r.push_back(rt::clip(w.row(B::BROWSE_1, i)[0]));
    return r;
  }
  zltatest::Scratch scratch;
  zltatest::DictionaryFile dict{scratch.file("words.ldf")};
};

TEST_F(Dictionary, BrowseListsTheLanguageInUseAndFilters) {
  rt::TestDriver d;
  d.start([] { EditDictFile(); });
  auto w = d.window("P1$WINDOW");
  EXPECT_EQ(w.title(), "Browse the Dictionary File Language Code: deu");
  EXPECT_EQ(G().EDITDICTOPEN, 1);
  EXPECT_EQ(shown(w), (std::vector<std::string>{"Close", "Open", "Save"}));
  // A text found only in the date as shown.
  const std::string year = rt::format(static_cast<long long>(kOldDate), "@d6").substr(6);
  w.press(B::FILTERBTN);
  auto f = d.window("Filter");
  f.type(2, year);
  f.press("OK");
  EXPECT_EQ(shown(w), (std::vector<std::string>{"Open"}));
  EXPECT_EQ(w.get(B::FILTERBTN, rt::prop::Text), "&Filter On");
  w.press(B::FILTERBTN);
  EXPECT_EQ(shown(w).size(), 3u);
  // In any case, anywhere in the record.
  w.press(B::FILTERBTN);
  d.window("Filter").type(2, "speich");
  d.window("Filter").press("OK");
  EXPECT_EQ(shown(w), (std::vector<std::string>{"Save"}));
  w.press(B::FILTERBTN);
  // Nothing matches: told, and the filter is off again.
  w.press(B::FILTERBTN);
  d.window("Filter").type(2, "zzz");
  d.window("Filter").press("OK");
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "No Records match: zzz");
  d.answer(rt::button::OK);
  EXPECT_EQ(w.get(B::FILTERBTN, rt::prop::Text), "&Filter Off");
  EXPECT_EQ(shown(w).size(), 3u);
  w.press(B::CLOSE);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(G().EDITDICTOPEN, 0);
}

TEST_F(Dictionary, FormAddsAndChangesRecords) {
  rt::TestDriver d;
  const long today = rt::today();
  d.start([] { EditDictFile(); });
  auto w = d.window("P1$WINDOW");
  w.press(B::INSERT_2);
  auto form = d.window("Record will be ADDED");
  EXPECT_EQ(form.text(U::DCT_LANGUAGE), "deu");
  form.type(U::DCT_LOOKUP, "Help");
  form.type(U::DCT_REPLACEMENT, "Hilfe");
  form.type(U::DCT_REPHOTKEY, "H");
  form.press(U::OK);
  EXPECT_EQ(shown(w), (std::vector<std::string>{"Close", "Help", "Open", "Save"}));
  w.selectRow(B::BROWSE_1, 4);
  w.press(B::CHANGE_2);
  auto change = d.window("Record will be CHANGED");
  change.type(U::DCT_REPLACEMENT, "Sichern");
  change.press(U::OK);
  w.press(B::CLOSE);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(zltatest::DictionaryFile::dump(),
            (std::vector<std::string>{"deu/Close=Schliessen/S@80000", "deu/Help=Hilfe/H@" + std::to_string(today),
                                      "deu/Open=Oeffnen/O@73000", "deu/Save=Sichern/@80000", "enu/Open=Open/@80000"}));
}

TEST_F(Dictionary, PrintListsEveryLanguageInKeyOrder) {
  rt::TextReport out;
  SetDictionaryReportOutput(&out);
  rt::TestDriver d;
  d.start([] { DictionaryReport(); });
  d.settle();
  EXPECT_TRUE(d.finished());
  SetDictionaryReportOutput(nullptr);
  const std::string text = out.text();
  EXPECT_NE(text.find("Language Dictionary Print"), std::string::npos);
  EXPECT_TRUE(std::regex_search(text, std::regex("Entries: +4\n"))) << text;
  const std::size_t a = text.find("Close  Schliessen"), b = text.find("Save  Speichern"), c = text.find("Open  Open");
  ASSERT_NE(a, std::string::npos) << text;
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);  // enu after deu
}

TEST_F(Dictionary, NothingWithoutAnAssignedDictionary) {
  G().DICTASSIGNED = 0;
  rt::TestDriver d;
  d.start([] {
    EditDictFile();  // does not open
    DictionaryReport();
  });
  ASSERT_TRUE(d.boxOpen());
  EXPECT_EQ(d.box().text, "Please open a dictionary file.");
  EXPECT_EQ(d.box().caption, rt::Opt("Dictionary Not Open"));
  d.answer(rt::button::OK);
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(G().EDITDICTOPEN, 0);
}

}  // namespace
}  // namespace zlta
