// zlta's language-file print under the names a person gives files
// (tests/support/names.h): zlta started in a work folder of each name, a
// language file of each name opened from the frame and printed as text and
// as a PDF into that folder. The text print holds exactly the report's
// lines, its header naming the file as it was given (in the code page, as
// much of it as the report's field holds); the PDF's first page shows the
// same name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/codepage.h"
#include "platform/qt/pdfoutput.h"
#include "platform/ui/driver.h"
#include "platform/ui/report.h"
#include "resources/zlta003_frame.h"
#include "resources/zlta008_about.h"
#include "resources/zlta014_langbrowse.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"
#include "tests/support/command.h"
#include "tests/support/names.h"
#include "tests/support/pdftext.h"

namespace zlta {
namespace {

namespace fs = std::filesystem;
namespace F = FrameFEQ;

using zltest::shellQuote;

class PrintUnderNames : public ::testing::TestWithParam<zltest::PersonName> {
 protected:
  void SetUp() override { RegisterEditorProcedures(Procedures()); }
  void TearDown() override {
    rt::setPrintSettings(std::nullopt);
    rt::setTextMeasure(nullptr);
    rt::registerPaperOutput(nullptr);
    FreeLangFileQueue();
    UnbindLangFile();
  }

  // zlta started in `work` (its work folder), the language file `file`
  // opened from the frame and printed, as text and then as a PDF.
  void printBoth(const fs::path& work, const fs::path& file) {
    fs::current_path(work);
    rt::TestDriver d;
    d.start([] { RunZlta(); });
    d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
    auto frame = d.window("P1$APPFRAME");
    frame.press(F::OPENLANGFILE);
    ASSERT_EQ(d.boxOpen() ? d.box().title : std::string(), "Select Language File");
    d.chooseFile(rt::fromUtf8(file.string()));  // as the file dialog hands it over
    for (int i = 0; i < 6000 && !d.hasWindow("Browse Language File"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(d.boxOpen()) << d.box().kind << " " << d.box().title << " " << d.box().caption.value_or("") << ": "
                              << d.box().text;
    d.window("Browse Language File").press(zlta014::FEQ::CANCELBUTTON);
    for (rt::PrintSettings::Format format : {rt::PrintSettings::Text, rt::PrintSettings::Pdf}) {
      if (format == rt::PrintSettings::Pdf) rt::qt::usePaperReports();
      rt::setPrintSettings(rt::PrintSettings{format, "", ""});
      frame.press(F::PRINTLANGFILE);
      d.settle();
      EXPECT_FALSE(d.boxOpen()) << d.box().text;
      // The status bar names the file the print went to.
      const std::string printed =
          (work / (format == rt::PrintSettings::Pdf ? "Language File Print.pdf" : "Language File Print.txt")).string();
      EXPECT_EQ(frame.get(0, rt::prop::StatusText, 1), "Printed to: " + rt::fromUtf8(printed));
    }
    frame.close();
    if (d.boxOpen()) d.answer(rt::button::No);
    EXPECT_TRUE(d.finished());
  }

  // A work folder with a language file imported by zlsm.
  void prepare(const fs::path& work, const fs::path& file) {
    fs::create_directories(work);
    fs::create_directories(file.parent_path());
    s.write((fs::relative(work, s.path()) / "ZLTA.EXE").string(), "");
    s.write("app.clw", zltatest::kSource);
    const zltest::CommandResult r =
        zltest::runCommand(shellQuote(ZLSM_PROGRAM) + " import --into " + shellQuote(file.string()) + " " +
                           shellQuote(s.file("app.clw")) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
  }

  zltatest::Scratch s;
};

TEST_P(PrintUnderNames, TheLanguageFilePrintShowsTheNameGiven) {
  const zltest::PersonName& n = GetParam();
  const fs::path work = n.folder.empty() ? s.path() / "w" : s.path() / n.folder;
  const fs::path file = work / "files" / n.file(".typ");
  prepare(work, file);
  printBoth(work, file);

  // The text print, in the code page: its header names the file given (as
  // much of its name as the report's field holds), then the entries.
  const std::string text = zltest::ScratchFolder::read(work / "Language File Print.txt");
  const std::string shown = rt::fromUtf8(file.string()).substr(0, 128);
  const std::size_t dated = text.find("Print Date:  ");
  ASSERT_NE(dated, std::string::npos) << rt::toUtf8(text);
  const std::string date = text.substr(dated, text.find('\n', dated) - dated);
  EXPECT_EQ(text, "--- page 1 ---\nTranslation Editor: Language File Print\n" + date + "\nFile:  " + shown +
                      "\nEntries:  6\nLookup Value  Replacement Value  Entry Type\n&Cancel  Text\n&Name:  Text\n"
                      "&OK  Text\nCustomer  WinTitle\nSave the customer  ToolTip\nSaved  String\nPage  1\n")
      << rt::toUtf8(text);

  // The PDF: the same name on the first page (cut at its field's edge).
  const zltest::PageLines pages = zltest::pagesOfPdf(work / "Language File Print.pdf");
  ASSERT_FALSE(pages.empty());
  const std::string start = zltest::words(rt::toUtf8(shown.substr(0, 40)));
  bool named = false;
  for (const std::string& line : pages[0]) named = named || line.find(start) != std::string::npos;
  EXPECT_TRUE(named) << start << "\n" << ::testing::PrintToString(pages[0]);
}

INSTANTIATE_TEST_SUITE_P(EveryName, PrintUnderNames, ::testing::ValuesIn(zltest::namesTheCodePageHolds()),
                         zltest::PersonNameLabel());

// The print's file is of the wrong kind: a FIFO where the text goes, a
// folder where the PDF goes. Each print is refused at once (the FIFO never
// holds zlta), the box names the file and the cause, and they stay as they
// were.
class PrintIntoWrongKinds : public PrintUnderNames {};

TEST_F(PrintIntoWrongKinds, TheBoxNamesThePrintsFileAndWhatStandsThere) {
  const fs::path work = s.path() / "w", file = work / "files" / "t.typ";
  prepare(work, file);
  ASSERT_EQ(::mkfifo((work / "Language File Print.txt").c_str(), 0666), 0);
  fs::create_directory(work / "Language File Print.pdf");
  fs::current_path(work);
  rt::TestDriver d;
  d.start([] { RunZlta(); });
  d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
  auto frame = d.window("P1$APPFRAME");
  frame.press(F::OPENLANGFILE);
  d.chooseFile(rt::fromUtf8(file.string()));
  for (int i = 0; i < 6000 && !d.hasWindow("Browse Language File"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  d.window("Browse Language File").press(zlta014::FEQ::CANCELBUTTON);
  for (rt::PrintSettings::Format format : {rt::PrintSettings::Text, rt::PrintSettings::Pdf}) {
    if (format == rt::PrintSettings::Pdf) rt::qt::usePaperReports();
    rt::setPrintSettings(rt::PrintSettings{format, "", ""});
    frame.press(F::PRINTLANGFILE);
    d.settle();
    const bool text = format == rt::PrintSettings::Text;
    const std::string expected = "Error writing " + rt::fromUtf8((work / "Language File Print").string()) +
                                 (text ? ".txt (it is a FIFO (a named pipe))" : ".pdf (it is a folder)");
    ASSERT_TRUE(d.boxOpen());
    EXPECT_EQ(d.box().text, expected);
    d.answer(rt::button::OK);
  }
  frame.close();
  if (d.boxOpen()) d.answer(rt::button::No);
  EXPECT_TRUE(d.finished());
  EXPECT_TRUE(fs::is_fifo(work / "Language File Print.txt"));
  EXPECT_TRUE(fs::is_empty(work / "Language File Print.pdf"));
}

}  // namespace
}  // namespace zlta
