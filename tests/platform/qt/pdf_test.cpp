/*
 * Prints a report to PDF and reads the file back with the command-line tools pdfinfo, pdftotext
 * and pdftoppm, to check its pages, lines, colours and failures. The PaperReport fixture builds
 * one report window with header, detail and footer bands. printAll drives that window through any
 * ReportOutput. Tee lets a single run feed both the text output and the PDF, so the two can be
 * compared page by page. The last test switches the whole process to paper reports and then puts
 * the global print settings, text measure and paper output back at its end.
 */
#include "platform/qt/pdfoutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/codepage.h"
#include "platform/ui/display.h"
#include "platform/ui/report.h"
#include "tests/support/command.h"
#include "tests/support/pdftext.h"
#include "tests/support/scratch.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace fs = std::filesystem;

// Sends every call to two outputs: the text the tests read and the paper.
class Tee : public rt::ReportOutput {
 public:
  // Only references are held, so both outputs must outlive the Tee. Each call reaches a before b.
  Tee(rt::ReportOutput& a, rt::ReportOutput& b) : a_(a), b_(b) {}
  void begin(const rt::PageSetup& p) override { a_.begin(p), b_.begin(p); }
  void startPage(int n) override { a_.startPage(n), b_.startPage(n); }
  void band(const rt::PrintedBand& band) override { a_.band(band), b_.band(band); }
  void endPage(int n) override { a_.endPage(n), b_.endPage(n); }
  void finish() override { a_.finish(), b_.finish(); }

 private:
  rt::ReportOutput& a_;
  rt::ReportOutput& b_;
};

// Only the command's standard output comes back, so error text is seen only where the command
// string itself adds 2>&1.
std::string run(const std::string& command) { return zltest::runCommand(command).out; }

using zltest::infoField;
using zltest::pagesOfPdfText;
using zltest::pagesOfText;
using zltest::shellArg;

// A language-file print on pages of 1.5 inches: header with a rule under the
// column titles, details in three columns (one right-aligned, one coloured),
// a boxed footer with the page number.
struct PaperReport : ::testing::Test {
  enum {
    HEADER = 1,
    TITLE,
    DATE,
    RULE,
    COLUMN1,
    COLUMN2,
    DETAIL = 10,
    LOOKUP,
    REPLACEMENT,
    COUNT,
    FOOTER = 20,
    FRAME,
    PAGE,
    PAGENO
  };
  rt::Window r{rt::win::Report};
  std::string lookup, replacement;
  // count is bound to the COUNT field and printed to the DATE field, so the values they hold when
  // a band prints are what appears.
  long count = 0, printed = 80000;
  zltest::ScratchFolder scratch{"zlpdf"};
  // Sizes are in thousandths of an inch: the page body is 1500 high, and header 500 plus footer
  // 250 leaves 750 for details of 200 each. Three fit (600) and a fourth (800) does not, which
  // gives three details to a page.
  void SetUp() override {
    r.set(prop::Xpos, "750");
    r.set(prop::Ypos, "500");
    r.set(prop::Height, "1500");
    r.set(prop::Paper, "A4");
    r.set(prop::FontName, "Arial");
    r.set(prop::FontSize, "10");
    r.add(HEADER, ctl::Header);
    r.setProp(HEADER, prop::Height, 500);
    r.add(TITLE, ctl::String, "Language File Print", HEADER);
    r.setProp(TITLE, prop::FontStyle, 700);
    r.add(DATE, ctl::SString, "@d6", HEADER);
    r.setProp(DATE, prop::Xpos, 5000);
    r.setProp(DATE, prop::Width, 1500);
    r.setProp(DATE, prop::Right, 1);
    r.bind(DATE, printed);
    r.add(COLUMN1, ctl::String, "Lookup", HEADER);
    r.setProp(COLUMN1, prop::Ypos, 250);
    r.add(COLUMN2, ctl::String, "Replacement", HEADER);
    r.setProp(COLUMN2, prop::Xpos, 2500);
    r.setProp(COLUMN2, prop::Ypos, 250);
    r.add(RULE, ctl::Line, "", HEADER);
    r.setProp(RULE, prop::Ypos, 450);
    r.setProp(RULE, prop::Width, 6500);
    r.add(DETAIL, ctl::Detail);
    r.setProp(DETAIL, prop::Height, 200);
    r.add(LOOKUP, ctl::SString, "@s40", DETAIL);
    r.setProp(LOOKUP, prop::Width, 2400);
    r.bind(LOOKUP, lookup);
    r.add(REPLACEMENT, ctl::SString, "@s40", DETAIL);
    r.setProp(REPLACEMENT, prop::Xpos, 2500);
    r.setProp(REPLACEMENT, prop::Width, 2400);
    r.setProp(REPLACEMENT, prop::FontColor, 0x800000);  // dark blue
    r.bind(REPLACEMENT, replacement);
    r.add(COUNT, ctl::SString, "@n5", DETAIL);
    r.setProp(COUNT, prop::Xpos, 5000);
    r.setProp(COUNT, prop::Width, 1500);
    r.setProp(COUNT, prop::Right, 1);
    r.bind(COUNT, count);
    r.add(FOOTER, ctl::Footer);
    r.setProp(FOOTER, prop::Height, 250);
    r.add(FRAME, ctl::Box, "", FOOTER);
    r.setProp(FRAME, prop::Width, 6500);
    r.setProp(FRAME, prop::Height, 240);
    r.setProp(FRAME, prop::Fill, 0xE0E0E0);
    r.add(PAGE, ctl::String, "Page", FOOTER);
    r.setProp(PAGE, prop::Xpos, 2800);
    r.setProp(PAGE, prop::Ypos, 30);
    r.add(PAGENO, ctl::String, "@n3", FOOTER);
    r.setProp(PAGENO, prop::Xpos, 3300);
    r.setProp(PAGENO, prop::Ypos, 30);
    r.setProp(PAGENO, prop::PageNo, 1);
  }
  // The bound variables must be set before each run.print, because the band takes their values at
  // that moment. For example, detail 1 prints "Text 1" and a count of 1000, shown by @n5 as
  // "1,000".
  void printAll(rt::ReportOutput& out, int details) {
    rt::ReportRun run(r, out);
    run.open();
    for (int i = 1; i <= details; ++i) {
      lookup = "Text " + std::to_string(i);
      replacement = "Texte \xE9t\xE9 " + std::to_string(i);  // accents in the ANSI code page
      count = i * 1000;
      run.print(DETAIL);
    }
    run.close();
  }
};

TEST_F(PaperReport, PdfHasThePagesAndLinesOfTheTextOutput) {
  const fs::path pdf = scratch.path() / "print.pdf";
  rt::TextReport text;
  auto paper = rt::qt::openPdfOutput(pdf.string(), "Language File Print");
  ASSERT_TRUE(paper);
  Tee both(text, *paper);
  // Nine details at three to a page give the three pages checked below.
  printAll(both, 9);  // three to a page
  EXPECT_FALSE(paper->failed());
  ASSERT_TRUE(fs::exists(pdf));

  const auto expected = pagesOfText(rt::toUtf8(text.text()));
  ASSERT_EQ(expected.size(), 3u);
  const std::string info = run("pdfinfo " + shellArg(pdf) + " 2>&1");
  EXPECT_EQ(infoField(info, "Pages"), "3") << info;
  EXPECT_EQ(infoField(info, "Title"), "Language File Print") << info;
  EXPECT_EQ(infoField(info, "Page size"), "595 x 842 pts (A4)") << info;
  const auto printed = pagesOfPdfText(run("pdftotext -layout " + shellArg(pdf) + " - 2>&1"));
  ASSERT_EQ(printed.size(), expected.size()) << run("pdftotext -layout " + shellArg(pdf) + " -");
  for (std::size_t p = 0; p < expected.size(); ++p) EXPECT_EQ(printed[p], expected[p]) << "page " << p + 1;
  // Index 2 is the first detail line of page 1, below the header's two lines of text; the rule
  // adds no text.
  EXPECT_EQ(expected[0][2], "Text 1 Texte \xC3\xA9t\xC3\xA9 1 1,000");
}

TEST_F(PaperReport, LongTextsAreCutAtTheirFieldsEdge) {
  const fs::path pdf = scratch.path() / "cut.pdf";
  auto paper = rt::qt::openPdfOutput(pdf.string(), "Cut");
  ASSERT_TRUE(paper);
  {
    rt::ReportRun run(r, *paper);
    run.open();
    // Forty W at 10 points measure far more than the field's 2400. The field must be cut, while
    // the next field still prints whole.
    lookup = std::string(40, 'W');  // far wider than its 2.4 inches
    replacement = "Next";
    run.print(DETAIL);
    run.close();
  }
  const std::string page = run("pdftotext -layout " + shellArg(pdf) + " - 2>&1");
  EXPECT_EQ(page.find(std::string(40, 'W')), std::string::npos) << page;
  EXPECT_NE(page.find("WWWW"), std::string::npos) << page;
  EXPECT_NE(page.find("Next"), std::string::npos) << page;
}

// A box filled with one of the desktop's colours (80000005h, the window
// background) prints in the palette's colour, not as the dark red of its low
// byte (RGB 5,0,0): the footer's box of the print is no dark band.
TEST_F(PaperReport, TheDesktopsColoursPrintAsThePalettes) {
  r.setProp(FRAME, prop::Fill, 0x80000005LL);
  r.setProp(FRAME, prop::Height, 240);
  const fs::path pdf = scratch.path() / "colours.pdf";
  auto paper = rt::qt::openPdfOutput(pdf.string(), "Colours");
  ASSERT_TRUE(paper);
  printAll(*paper, 1);
  EXPECT_FALSE(paper->failed());
  const fs::path ppm = scratch.path() / "page";
  // With -singlefile, pdftoppm writes the page to the given name plus ".ppm", with no page number
  // added, which is the name opened next.
  const std::string said = run("pdftoppm -r 40 -singlefile " + shellArg(pdf) + " " + shellArg(ppm.string()) + " 2>&1");
  std::ifstream in(ppm.string() + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  ASSERT_EQ(magic, "P6") << said;
  std::string pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, '\0');
  ASSERT_TRUE(in.read(pixels.data(), static_cast<std::streamsize>(pixels.size())));
  // Rows of the page that are mostly dark: the rule and the box's two
  // edges; a box filled dark (a fifth of an inch, 9 rows here) adds its height.
  int darkRows = 0;
  for (int y = 0; y < height; ++y) {
    int dark = 0;
    for (int x = 0; x < width; ++x) {
      const auto* px =
          reinterpret_cast<const unsigned char*>(pixels.data()) +
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
      // A pixel counts as dark only if all three channels are below 60.
      if (px[0] < 60 && px[1] < 60 && px[2] < 60) ++dark;
    }
    // A row counts when more than a third of its pixels are dark, so text lines do not count while
    // the full-width rule and box edges do.
    if (dark > width / 3) ++darkRows;
  }
  EXPECT_LT(darkRows, 6) << "the box printed dark";
}

// An unwritable path still yields an output object; the failure shows only through failed() once
// the run has tried to write.
TEST(PdfOutput, AFileThatCannotBeWrittenIsAFailure) {
  auto paper = rt::qt::openPdfOutput("/nonexistent-folder/x/print.pdf", "None");
  ASSERT_TRUE(paper);
  rt::Window r{rt::win::Report};
  r.add(1, ctl::Detail);
  r.add(2, ctl::String, "Hello", 1);
  rt::ReportRun run(r, *paper);
  run.open();
  run.print(1);
  run.close();
  EXPECT_TRUE(paper->failed());
}

TEST(PdfOutput, TextsAreMeasuredWithTheRealFont) {
  // The results are in thousandths of an inch: 10 points are 138.9 units. So ten i come to 10 ×
  // 0.222 × 138.9 ≈ 308, and ten W to 10 × 0.944 × 138.9 ≈ 1311.
  const long narrow = rt::qt::measureText("iiiiiiiiii", "Arial", 10, 400);
  const long wide = rt::qt::measureText("WWWWWWWWWW", "Arial", 10, 400);
  // Liberation Sans (Arial's metrics): i is 0.222 em, W 0.944 em; 10 points
  // are 138.9 units.
  EXPECT_NEAR(narrow, 309, 8);
  EXPECT_NEAR(wide, 1312, 15);
  EXPECT_GT(rt::qt::measureText("Bold text", "Arial", 10, 700), rt::qt::measureText("Bold text", "Arial", 10, 400));
  // Width scales with the point size, so doubling it roughly doubles the result.
  EXPECT_NEAR(rt::qt::measureText("WWWWWWWWWW", "Arial", 20, 400), 2 * wide, 4);
  // A Windows font the system lacks measures as its metric twin.
  EXPECT_EQ(rt::qt::measureText("Sample", "MS Sans Serif", 8, 400), rt::qt::measureText("Sample", "Arial", 8, 400));
  EXPECT_EQ(rt::qt::measureText("", "Arial", 10, 400), 0);
}

// The order matters. Before usePaperReports a natural width comes from the headless formula and
// reports default to text. Afterwards the same control measures about 309 with the real font, and
// the default becomes PDF.
TEST(PdfOutput, PaperReportsBecomeTheDefaultAndNaturalWidthsUseTheFont) {
  rt::Window r{rt::win::Report};
  r.add(1, ctl::Detail);
  r.add(2, ctl::String, "iiiiiiiiii", 1);
  r.setProp(2, prop::NoWidth, 1);
  r.setProp(2, prop::FontName, "Arial");
  EXPECT_EQ(r.prop(2, prop::Width), "694");  // the headless formula
  ASSERT_FALSE(rt::paperOutputAvailable());
  EXPECT_EQ(rt::printSettings().format, rt::PrintSettings::Text);

  rt::qt::usePaperReports();
  EXPECT_NEAR(std::atol(r.prop(2, prop::Width).c_str()), 309, 8);
  EXPECT_TRUE(rt::paperOutputAvailable());
  EXPECT_EQ(rt::printSettings().format, rt::PrintSettings::Pdf);

  zltest::ScratchFolder scratch{"zlpdf"};
  const std::string base = (scratch.path() / "Language File Print").string();
  {
    // ReportFile adds the extension of the format in force to the base name.
    rt::ReportFile file(base, "Language File Print");
    EXPECT_EQ(file.format(), rt::PrintSettings::Pdf);
    EXPECT_EQ(file.file(), base + ".pdf");
    rt::ReportRun run(r, file);
    run.open();
    run.print(1);
    run.close();
    EXPECT_TRUE(file.ok());
  }
  EXPECT_NE(run("pdftotext " + shellArg(base + ".pdf") + " -").find("iiiiiiiiii"), std::string::npos);

  // The printer dialog's choice wins over the default.
  rt::setPrintSettings(rt::PrintSettings{rt::PrintSettings::Text, "", ""});
  {
    rt::ReportFile file(base, "Language File Print");
    EXPECT_EQ(file.file(), base + ".txt");
    rt::ReportRun run(r, file);
    run.open();
    run.print(1);
    run.close();
    EXPECT_TRUE(file.ok());
  }
  std::ifstream txt(base + ".txt");
  std::stringstream all;
  all << txt.rdbuf();
  // The text output marks each page with a line of its own, followed by the band's text.
  EXPECT_EQ(all.str(), "--- page 1 ---\niiiiiiiiii\n");
  // These calls clear the process-wide settings, measure and paper output set above, so later
  // tests in the same process start from the headless defaults.
  rt::setPrintSettings(std::nullopt);
  rt::setTextMeasure(nullptr);
  rt::registerPaperOutput(nullptr);
}

}  // namespace
