// The language-file print and the dictionary print on paper: with the Qt
// paper output in use, each print writes a PDF in the work folder whose pages
// hold the same lines as the text output of the same print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/dictionary.h"
#include "editor/langfile.h"
#include "editor/zlta.h"
#include "platform/core/text.h"
#include "platform/qt/pdfoutput.h"
#include "platform/ui/display.h"
#include "platform/ui/driver.h"
#include "platform/ui/report.h"
#include "tests/editor/dictfixture.h"
#include "tests/editor/scratch.h"
#include "tests/support/pdftext.h"

namespace zlta {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A printed line against its text: the same words, except that paper cuts a
// text at its field's edge where the text output keeps the whole picture.
bool sameOrCut(const std::string& printed, const std::string& text) {
  std::istringstream p(printed), t(text);
  std::string a, b;
  while (t >> b) {
    if (!(p >> a) || a.empty() || b.rfind(a, 0) != 0) return false;
  }
  return !(p >> a);
}

class PaperPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::qt::usePaperReports();
    G().WORKDIR = s.path().string();
  }
  void TearDown() override {
    rt::setPrintSettings(std::nullopt);
    rt::setTextMeasure(nullptr);
    rt::registerPaperOutput(nullptr);
    FreeLangFileQueue();
  }
  // Runs the print once as text and once as PDF; checks that the PDF of
  // `name` has the text output's pages and lines and gives both (text first).
  std::pair<zltest::PageLines, zltest::PageLines> printBoth(void (*print)(), const std::string& name,
                                                            const std::string& title) {
    for (rt::PrintSettings::Format format : {rt::PrintSettings::Text, rt::PrintSettings::Pdf}) {
      rt::setPrintSettings(rt::PrintSettings{format, "", ""});
      rt::TestDriver d;
      d.start(print);
      d.settle();
      EXPECT_TRUE(d.finished());
      EXPECT_FALSE(d.boxOpen()) << d.box().text;
    }
    const fs::path txt = s.path() / (name + ".txt"), pdf = s.path() / (name + ".pdf");
    EXPECT_TRUE(fs::exists(txt));
    EXPECT_TRUE(fs::exists(pdf));
    const zltest::PageLines expected = zltest::pagesOfText(rt::toUtf8(readAll(txt)));
    const std::string info = zltest::runCommand("pdfinfo " + zltest::shellArg(pdf) + " 2>&1").out;
    EXPECT_EQ(zltest::infoField(info, "Pages"), std::to_string(expected.size())) << info;
    EXPECT_EQ(zltest::infoField(info, "Title"), title) << info;
    const zltest::PageLines printed = zltest::pagesOfPdf(pdf);
    EXPECT_EQ(printed.size(), expected.size());
    for (std::size_t p = 0; p < expected.size() && p < printed.size(); ++p) {
      EXPECT_EQ(printed[p].size(), expected[p].size()) << "page " << p + 1;
      for (std::size_t l = 0; l < expected[p].size() && l < printed[p].size(); ++l)
        EXPECT_TRUE(sameOrCut(printed[p][l], expected[p][l]))
            << "page " << p + 1 << "\n  paper: " << printed[p][l] << "\n  text:  " << expected[p][l];
    }
    return {expected, printed};
  }
  zltatest::Scratch s;
};

TEST_F(PaperPrint, LanguageFileAsPdf) {
  G().TYPFILE = s.file("fr.tps");
  const char* types[] = {"String", "MENU", "MenuItem", "Message", "Text", "ToolTip"};
  for (int i = 1; i <= 130; ++i)
    LangFileQueue.push_back({"Entry number " + std::to_string(i), 5, "E",
                             "Entr\xE9"
                             "e num\xE9ro " +
                                 std::to_string(i),
                             "", types[i % 6]});
  LangFileQueue.push_back({std::string(80, 'W'), 1, "", std::string(80, 'M'), "", "String"});  // wider than its column
  G().LOADED = 1;
  const auto [pages, paper] =
      printBoth(&LangFileReport, "Language File Print", "Translation Editor: Language File Print");
  ASSERT_GE(pages.size(), 3u);
  ASSERT_EQ(paper.size(), pages.size());
  // The long entry: its whole picture in the text, cut at the column's edge on paper.
  ASSERT_EQ(paper.back().size(), pages.back().size());
  const std::size_t last = pages.back().size() - 2;  // above the page number
  EXPECT_EQ(pages.back()[last], std::string(64, 'W') + " " + std::string(64, 'M') + " String");
  EXPECT_LT(paper.back()[last].size(), pages.back()[last].size());
  EXPECT_EQ(pages[0][0], "Translation Editor: Language File Print");
  int details = 0;
  for (const auto& page : pages)
    for (const std::string& line : page) details += line.rfind("Entry number ", 0) == 0;
  EXPECT_EQ(details, 130);
}

TEST_F(PaperPrint, DictionaryAsPdf) {
  zltatest::DictionaryFile dict{s.file("words.ldf")};
  std::vector<zltatest::DictRow> rows;
  for (int i = 1; i <= 40; ++i) {  // two pages
    rows.push_back({"deu", "Word " + std::to_string(i), "Wort " + std::to_string(i), "", 80000 + i});
    rows.push_back({"fra", "Word " + std::to_string(i), "Mot \xE9t\xE9 " + std::to_string(i), "", 80000});
  }
  dict.write(rows);
  const auto [pages, paper] =
      printBoth(&DictionaryReport, "Dictionary Print", "Translation Editor: Language Dictionary Print");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][0], "Translation Editor: Language Dictionary Print");
}

}  // namespace
}  // namespace zlta
