#include "platform/ui/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "tests/support/scratch.h"
#include "tests/support/wrongkinds.h"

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
  // Fields print what the screen shows through their pictures: without the
  // blanks that only pad them.
  EXPECT_EQ(out.text(),
            "--- page 1 ---\nLanguage File Print  9/01/2020\nText 1  Texte 1\nText 2  Texte 2\nText 3  Texte 3\n"
            "Page  1\n"
            "--- page 2 ---\nLanguage File Print  9/01/2020\nText 4  Texte 4\nText 5  Texte 5\nText 6  Texte 6\n"
            "Page  2\n"
            "--- page 3 ---\nLanguage File Print  9/01/2020\nText 7  Texte 7\nPage  3\n");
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
  r.setProp(HEADER, prop::FontSize, 20);          // inherited from the band
  EXPECT_EQ(r.prop(TITLE, prop::Width), "2638");
  r.setProp(TITLE, prop::NoWidth, 0);
  EXPECT_EQ(r.prop(TITLE, prop::Width), "500");
}

// What paper needs from each field: type, box, alignment, colours; shapes
// print no text; fields of a band on rows of their own give lines of their own.
TEST_F(LangFileReport, FieldsCarryTypeBoxAlignmentAndColours) {
  enum { RULE = 30, FRAME, SUBTITLE };
  r.add(RULE, ctl::Line, "ignored", HEADER);
  r.setProp(RULE, prop::Ypos, 250);
  r.setProp(RULE, prop::Width, 6000);
  r.setProp(RULE, prop::LineWidth, 20);
  r.add(FRAME, ctl::Box, "", FOOTER);
  r.setProp(FRAME, prop::Width, 6000);
  r.setProp(FRAME, prop::Height, 90);
  r.setProp(FRAME, prop::Color, 0x0000FF);
  r.setProp(FRAME, prop::Fill, 0xC0C0C0);
  r.add(SUBTITLE, ctl::String, "Entries", HEADER);
  r.setProp(SUBTITLE, prop::Ypos, 150);
  r.setProp(DATE, prop::Width, 1500);
  r.setProp(DATE, prop::Right, 1);
  r.setProp(REPLACEMENT, prop::Center, 1);
  r.setProp(HEADER, prop::FontColor, 0x800000);
  rt::TextReport out;
  {
    rt::ReportRun run(r, out);
    run.open();
    lookup = "One";
    replacement = "Un";
    run.print(DETAIL);
  }
  ASSERT_EQ(out.pages().size(), 1u);
  const auto& bands = out.pages()[0].bands;
  auto field = [](const rt::PrintedBand& b, int feq) {
    for (const rt::PrintedField& f : b.fields)
      if (f.feq == feq) return f;
    ADD_FAILURE() << "no field " << feq;
    return rt::PrintedField{};
  };
  const rt::PrintedField rule = field(bands[0], RULE);
  EXPECT_EQ(rule.type, ctl::Line);
  EXPECT_EQ(rule.text, "");
  EXPECT_EQ(rule.width, 6000);
  EXPECT_EQ(rule.lineWidth, 20);
  EXPECT_EQ(rule.y, 250);
  const rt::PrintedField date = field(bands[0], DATE);
  EXPECT_EQ(date.align, rt::PrintedField::Right);
  EXPECT_EQ(date.width, 1500);
  EXPECT_EQ(date.fontColor, 0x800000);  // from the band
  EXPECT_EQ(date.color, rt::kNoColor);
  EXPECT_EQ(field(bands[1], REPLACEMENT).align, rt::PrintedField::Center);
  EXPECT_EQ(field(bands[1], LOOKUP).align, rt::PrintedField::Left);
  EXPECT_EQ(field(bands[1], LOOKUP).fontColor, rt::kNoColor);
  const rt::PrintedField frame = field(bands[2], FRAME);
  EXPECT_EQ(frame.type, ctl::Box);
  EXPECT_EQ(frame.height, 90);
  EXPECT_EQ(frame.color, 0x0000FF);
  EXPECT_EQ(frame.fill, 0xC0C0C0);
  EXPECT_EQ(out.text(), "--- page 1 ---\nLanguage File Print  9/01/2020\nEntries\nOne  Un\nPage  1\n");
}

// A band of no height holds its fields: the next band starts below the
// lowest of them, not one line down over them.
TEST_F(LangFileReport, ABandWithoutHeightIsAsTallAsItsFields) {
  enum { NOTE = 30 };
  r.setProp(HEADER, prop::Height, 0);
  r.add(NOTE, ctl::String, "Entries", HEADER);
  r.setProp(NOTE, prop::Ypos, 400);
  rt::TextReport out;
  {
    rt::ReportRun run(r, out);
    run.open();
    lookup = "One";
    run.print(DETAIL);
  }
  ASSERT_EQ(out.pages().size(), 1u);
  EXPECT_EQ(out.pages()[0].bands[0].height, 400 + 166);  // the note's top and its line (10 points)
  EXPECT_EQ(out.pages()[0].bands[1].y, 566);
  r.setProp(NOTE, prop::Height, 300);
  r.setProp(HEADER, prop::FontSize, 20);
  rt::TextReport tall;
  {
    rt::ReportRun run(r, tall);
    run.open();
    run.print(DETAIL);
  }
  EXPECT_EQ(tall.pages()[0].bands[0].height, 700);
}

TEST(PageSetup, PaperMarginsAndPrintingArea) {
  rt::Window r{rt::win::Report};
  struct Case {
    const char *paper, *x, *y, *width, *height;
    const char* name;
    long paperWidth, paperHeight, left, top, areaWidth, areaHeight;
  } cases[] = {
      {"", "", "", "", "", "Letter", 8500, 11000, 0, 0, 8500, 0},
      {"a4", "500", "750", "", "10000", "a4", 8268, 11693, 500, 750, 7268, 10000},
      {"Legal", "250", "250", "6000", "", "Legal", 8500, 14000, 250, 250, 6000, 0},
      {"Napkin", "-40", "99999", "", "-5", "Letter", 8500, 11000, 0, 5500, 8500, 0},
  };
  for (const Case& c : cases) {
    r.set(prop::Paper, c.paper);
    r.set(prop::Xpos, c.x);
    r.set(prop::Ypos, c.y);
    r.set(prop::Width, c.width);
    r.set(prop::Height, c.height);
    const rt::PageSetup p = rt::pageSetupOf(r);
    SCOPED_TRACE(c.paper);
    EXPECT_EQ(p.paper, c.name);
    EXPECT_EQ(p.paperWidth, c.paperWidth);
    EXPECT_EQ(p.paperHeight, c.paperHeight);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.width, c.areaWidth);
    EXPECT_EQ(p.height, c.areaHeight);
  }
}

namespace fs = std::filesystem;

struct PrintFiles : ::testing::Test {
  zltest::ScratchFolder scratch{"zlprint"};
  fs::path dir = scratch.path();
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    scratch.useAsConfig("");  // the settings file of this test alone
    scratch.setEnv("ZL_PRINT", nullptr);
    scratch.setEnv("ZL_PAPER", nullptr);
  }
  void TearDown() override {
    rt::setPrintSettings(std::nullopt);
    rt::registerPaperOutput(nullptr);
  }
  static void printOne(rt::ReportOutput& out) {
    rt::Window r{rt::win::Report};
    r.add(1, ctl::Detail);
    r.add(2, ctl::String, "Hello", 1);
    rt::ReportRun run(r, out);
    run.open();
    run.print(1);
    run.close();
  }
};

// A paper output that only counts what it is given.
struct CountingPaper : rt::ReportOutput {
  static inline int made = 0, bands = 0;
  static inline std::string lastPath, lastPrinter;
  void band(const rt::PrintedBand&) override { ++bands; }
  static std::unique_ptr<rt::ReportOutput> make(const rt::PrintSettings& s, const std::string& path,
                                                const std::string&) {
    if (s.format == rt::PrintSettings::Printer && s.printer == "missing") return nullptr;
    ++made;
    lastPath = path;
    lastPrinter = s.printer;
    return std::make_unique<CountingPaper>();
  }
};

TEST_F(PrintFiles, WithoutPaperTheTextFileIsWrittenAndAFailedWriteIsReported) {
  setenv("ZL_PRINT", "pdf", 1);  // asks for what the program cannot do
  EXPECT_EQ(rt::printSettings().format, rt::PrintSettings::Text);
  const std::string base = (dir / "Print").string();
  {
    rt::ReportFile file(base, "Print");
    EXPECT_EQ(file.format(), rt::PrintSettings::Text);
    EXPECT_EQ(file.file(), base + ".txt");
    printOne(file);
    EXPECT_TRUE(file.ok());
  }
  std::ifstream in(base + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "--- page 1 ---\nHello\n");

  rt::ReportFile nowhere((dir / "no-such-folder" / "Print").string(), "Print");
  printOne(nowhere);
  EXPECT_FALSE(nowhere.ok());
}

TEST_F(PrintFiles, TheSettingsChooseTheDestination) {
  rt::registerPaperOutput(&CountingPaper::make);
  struct Case {
    const char* env;  // ZL_PRINT (nullptr: not set)
    const char* ini;  // [Print] Destination
    rt::PrintSettings::Format format;
    const char* printer;
  } cases[] = {
      {nullptr, "", rt::PrintSettings::Pdf, ""},  // paper is the default where it exists
      {nullptr, "text", rt::PrintSettings::Text, ""},
      {"TEXT", "pdf", rt::PrintSettings::Text, ""},
      {"printer:Office Laser", "", rt::PrintSettings::Printer, "Office Laser"},
      {"printer", "", rt::PrintSettings::Printer, "Front Desk"},  // Printer= in the file
      {"  ", "pdf", rt::PrintSettings::Pdf, ""},                  // a blank variable does not count
  };
  ASSERT_TRUE(rt::putIni("Print", "Printer", "Front Desk", rt::kSettingsFile));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.env ? c.env : "-") + "/" + c.ini);
    if (c.env)
      setenv("ZL_PRINT", c.env, 1);
    else
      unsetenv("ZL_PRINT");
    ASSERT_TRUE(rt::putIni("Print", "Destination", c.ini, rt::kSettingsFile));
    const rt::PrintSettings s = rt::printSettings();
    EXPECT_EQ(s.format, c.format);
    if (s.format == rt::PrintSettings::Printer) {
      EXPECT_EQ(s.printer, c.printer);
    }
  }
  setenv("ZL_PAPER", "A4", 1);
  EXPECT_EQ(rt::printSettings().paper, "A4");
  rt::Window r{rt::win::Report};
  EXPECT_EQ(rt::pageSetupOf(r).paper, "A4");
  r.set(prop::Paper, "Legal");  // the report's own paper comes first
  EXPECT_EQ(rt::pageSetupOf(r).paper, "Legal");

  // The printer dialog's choice wins; a printer that is not there prints as text.
  const std::string base = (dir / "Print").string();
  rt::setPrintSettings(rt::PrintSettings{rt::PrintSettings::Pdf, "", ""});
  {
    rt::ReportFile file(base, "Print");
    EXPECT_EQ(file.format(), rt::PrintSettings::Pdf);
    EXPECT_EQ(CountingPaper::lastPath, base + ".pdf");
    const int before = CountingPaper::bands;
    printOne(file);
    EXPECT_EQ(CountingPaper::bands, before + 1);
  }
  rt::setPrintSettings(rt::PrintSettings{rt::PrintSettings::Printer, "missing", ""});
  {
    rt::ReportFile file(base, "Print");
    EXPECT_EQ(file.format(), rt::PrintSettings::Text);
    printOne(file);
  }
  EXPECT_TRUE(fs::exists(base + ".txt"));
}

}  // namespace

// A print's file (text, or PDF through the paper output) over every wrong
// kind at its name: another user's link in a shared folder (to a file of
// ours, and dangling), a FIFO, a folder, a read-only file. Nothing is
// written through or blocks; ok() is false and why() says the cause; the
// paper output is never asked to open it.
TEST_F(PrintFiles, EveryWrongKindAtThePrintsFileIsRefusedWithItsCause) {
  rt::registerPaperOutput(&CountingPaper::make);
  const zltest::WrongKindPlace place(dir);
  int tried = 0;
  for (const rt::PrintSettings::Format format : {rt::PrintSettings::Text, rt::PrintSettings::Pdf}) {
    const std::string base = (place.shared / "Print").string();
    const std::string at = base + (format == rt::PrintSettings::Text ? ".txt" : ".pdf");
    for (const zltest::WrongKindCase& c : zltest::wrongKinds()) {
      SCOPED_TRACE(at + ": " + c.name);
      if (!zltest::planted(c.kind, at, place.precious, place.missing)) continue;
      ++tried;
      const int madeBefore = CountingPaper::made;
      rt::PrintSettings settings;
      settings.format = format;
      {
        rt::ReportFile file(base, "Print", settings);
        EXPECT_EQ(file.file(), at);
        printOne(file);
        file.finish();
        EXPECT_FALSE(file.ok());
        bool said = false;
        for (const std::string& w : c.said) said = said || file.why().find(w) != std::string::npos;
        EXPECT_TRUE(said) << file.why();
      }
      EXPECT_EQ(CountingPaper::made, madeBefore);
      EXPECT_TRUE(place.untouched());
      std::error_code ec;
      fs::remove(at, ec);
    }
  }
  if (tried == 0) GTEST_SKIP() << "no wrong kind could be made here";
}
