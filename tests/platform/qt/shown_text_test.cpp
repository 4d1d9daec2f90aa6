// One value through one picture reads the same wherever it shows: in an
// entry and a list cell on the screen (the driver checks that the widgets
// show what the headless model holds), in the text print and in the PDF of a
// report field with the same picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/qt/pdfoutput.h"
#include "platform/ui/driver.h"
#include "platform/ui/report.h"
#include "platform/ui/window.h"
#include "tests/support/command.h"
#include "tests/support/pdftext.h"
#include "tests/support/scratch.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

struct Case {
  std::string value, picture, shown;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {std::to_string(rt::date(5, 1, 2026)), "@d6", "1/05/2026"},
      {std::to_string(rt::date(12, 14, 2026)), "@d6", "14/12/2026"},
      {std::to_string(rt::date(12, 14, 2026)), "@d2", "12/14/2026"},
      {std::to_string(rt::date(5, 1, 2026)), "@d06.", "01.05.2026"},
      {std::to_string(8 * 360000 + 5 * 6000 + 9 * 100 + 1), "@t4", "8:05:09"},
      {"1234567.5", "@n-14.2", "1,234,567.50"},
      {"-42", "@n-8", "-42"},
      {"0.5", "@n9.2", "0.50"},
      {"  ab", "@s6", "  ab"},
  };
  return list;
}

constexpr int kList = 100, kEntry = 1;

TEST(ShownText, ScreenListHeadlessTextAndPdfAgree) {
  // The screen and the headless model: an entry and a list column per case.
  std::string format;
  std::vector<std::string> row;
  for (const Case& c : cases()) {
    format += "60L(2)|~" + c.picture + "~" + c.picture + "@";
    row.push_back(c.value);
  }
  std::vector<std::string> values;
  for (const Case& c : cases()) values.push_back(c.value);
  rt::TestDriver d;
  d.start([&] {
    rt::Window w{rt::win::Window, "One Text"};
    for (std::size_t i = 0; i < cases().size(); ++i) {
      w.add(kEntry + static_cast<int>(i), ctl::Entry, cases()[i].picture);
      w.bind(kEntry + static_cast<int>(i), rt::AnyRef(values[i]));
    }
    w.add(kList, ctl::List);
    w.setProp(kList, prop::Format, format);
    w.setSource(kList, std::make_shared<rt::VectorListSource>(std::vector<std::vector<std::string>>{row}));
    w.open();
    w.display();
    while (w.accept()) {
    }
  });
  auto h = d.window("One Text");
  ASSERT_EQ(h.rows(kList), 1);
  const std::vector<std::string> cells = h.row(kList, 1);
  ASSERT_EQ(cells.size(), cases().size());
  for (std::size_t i = 0; i < cases().size(); ++i) {
    SCOPED_TRACE(cases()[i].picture);
    EXPECT_EQ(h.text(kEntry + static_cast<int>(i)), cases()[i].shown);
    EXPECT_EQ(cells[i], cases()[i].shown);
  }
  h.close();
  EXPECT_TRUE(d.finished());

  // The report: a field per case, one under the other, printed as text and as PDF.
  rt::Window r{rt::win::Report};
  r.set(prop::FontName, "Arial");
  r.set(prop::FontSize, "10");
  r.add(50, ctl::Detail);
  for (std::size_t i = 0; i < cases().size(); ++i) {
    const int feq = kEntry + static_cast<int>(i);
    r.add(feq, ctl::SString, cases()[i].picture, 50);
    r.setProp(feq, prop::Ypos, static_cast<long>(200 * i));
    r.setProp(feq, prop::Width, 3000);
    r.bind(feq, rt::AnyRef(values[i]));
  }
  zltest::ScratchFolder scratch{"zlshown"};
  const std::filesystem::path pdf = scratch.path() / "shown.pdf";
  rt::TextReport text;
  auto paper = rt::qt::openPdfOutput(pdf.string(), "Shown");
  ASSERT_TRUE(paper);
  for (rt::ReportOutput* out : {static_cast<rt::ReportOutput*>(&text), paper.get()}) {
    rt::ReportRun run(r, *out);
    run.open();
    run.print(50);
    run.close();
  }
  ASSERT_FALSE(paper->failed());
  ASSERT_EQ(text.pages().size(), 1u);
  ASSERT_EQ(text.pages()[0].bands.size(), 1u);
  const auto& fields = text.pages()[0].bands[0].fields;
  ASSERT_EQ(fields.size(), cases().size());
  const zltest::PageLines printed = zltest::pagesOfPdf(pdf);
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0].size(), cases().size());
  for (std::size_t i = 0; i < cases().size(); ++i) {
    SCOPED_TRACE(cases()[i].picture);
    EXPECT_EQ(fields[i].text, cases()[i].shown);
    EXPECT_EQ(printed[0][i], zltest::words(cases()[i].shown));
  }
}

}  // namespace
