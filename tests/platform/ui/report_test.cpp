#include "platform/ui/report.h"

#include <gtest/gtest.h>

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// A language-file print: title and date in the header, one entry per detail,
// the page number in the footer; pages of 1000 units hold three details.
struct LangFileReport : ::testing::Test {
  enum { HEADER = 1, TITLE, DATE, DETAIL = 10, LOOKUP, REPLACEMENT, FOOTER = 20, PAGE, PAGENO };
  rt::Window r{rt::win::Report};
  std::string lookup, replacement;
  long printed = 80000;
  void SetUp() override {
    r.set(prop::Height, "1000");
    r.set(prop::FontName, "Arial");
    r.add(HEADER, ctl::Header);
    r.setProp(HEADER, prop::Height, 300);
    r.add(TITLE, ctl::String, "Language File Print", HEADER);
    r.add(DATE, ctl::SString, "@d6", HEADER);
    r.setProp(DATE, prop::Xpos, 3000);
    r.bind(DATE, printed);
    r.add(DETAIL, ctl::Detail);
    r.setProp(DETAIL, prop::Height, 200);
    r.add(LOOKUP, ctl::SString, "@s64", DETAIL);
    r.add(REPLACEMENT, ctl::SString, "@s64", DETAIL);
    r.setProp(REPLACEMENT, prop::Xpos, 3000);
    r.setProp(REPLACEMENT, prop::FontStyle, 700);
    r.bind(LOOKUP, lookup);
    r.bind(REPLACEMENT, replacement);
    r.add(FOOTER, ctl::Footer);
    r.setProp(FOOTER, prop::Height, 100);
    r.add(PAGE, ctl::String, "Page", FOOTER);
    r.add(PAGENO, ctl::String, "@n_3", FOOTER);
    r.setProp(PAGENO, prop::Xpos, 500);
    r.setProp(PAGENO, prop::PageNo, 1);
  }
};

TEST_F(LangFileReport, DetailsFlowOverPagesWithHeadersFootersAndPageNumbers) {
  rt::TextReport out;
  rt::ReportRun run(r, out);
  run.open();
  for (int i = 1; i <= 7; ++i) {
    lookup = "Text " + std::to_string(i);
    replacement = "Texte " + std::to_string(i);
    run.print(DETAIL);
  }
  EXPECT_EQ(run.page(), 3);
  run.close();
  EXPECT_TRUE(out.finished());
  // Fields print exactly as their pictures format them (@d6 is ten wide).
  EXPECT_EQ(out.text(),
            "--- page 1 ---\nLanguage File Print   9/01/2020\nText 1  Texte 1\nText 2  Texte 2\nText 3  Texte 3\n"
            "Page    1\n"
            "--- page 2 ---\nLanguage File Print   9/01/2020\nText 4  Texte 4\nText 5  Texte 5\nText 6  Texte 6\n"
            "Page    2\n"
            "--- page 3 ---\nLanguage File Print   9/01/2020\nText 7  Texte 7\nPage    3\n");
  const rt::PrintedBand& footer = out.pages()[2].bands.back();
  EXPECT_EQ(footer.kind, ctl::Footer);
  EXPECT_EQ(footer.y, 900);  // at the foot of the page
  const rt::PrintedField& bold = out.pages()[0].bands[1].fields[1];
  EXPECT_EQ(bold.y, 300);
  EXPECT_EQ(bold.fontName, "Arial");  // from the report
  EXPECT_EQ(bold.fontStyle, 700);
}

TEST_F(LangFileReport, EndPageAndHiddenFieldsAndEmptyReports) {
  rt::TextReport out;
  {
    rt::ReportRun run(r, out);
    run.open();
    lookup = "One";
    run.print(DETAIL);
    run.endPage();
    r.hide(REPLACEMENT);
    lookup = "Two";
    run.print(DETAIL);
  }  // closed by the destructor
  ASSERT_EQ(out.pages().size(), 2u);
  EXPECT_EQ(out.pages()[1].bands[1].fields.size(), 1u);
  EXPECT_TRUE(out.finished());

  rt::TextReport none;
  rt::ReportRun empty(r, none);
  empty.open();
  empty.print(LOOKUP);  // not a band
  empty.close();
  EXPECT_TRUE(none.pages().empty());
}

TEST_F(LangFileReport, NaturalWidthMeasuresTheTextInItsFont) {
  r.setProp(TITLE, prop::Width, 500);
  EXPECT_EQ(r.prop(TITLE, prop::Width), "500");
  r.setProp(TITLE, prop::NoWidth, 1);
  EXPECT_EQ(r.prop(TITLE, prop::Width), "1319");  // 19 characters of 10 points
  r.setProp(HEADER, prop::FontSize, 20);         // inherited from the band
  EXPECT_EQ(r.prop(TITLE, prop::Width), "2638");
  r.setProp(TITLE, prop::NoWidth, 0);
  EXPECT_EQ(r.prop(TITLE, prop::Width), "500");
}

}  // namespace
