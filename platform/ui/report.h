// Reports: a REPORT is a window of type win::Report whose bands (ctl::Header,
// ctl::Detail, ctl::Footer) hold the fields to print. ReportRun prints it:
// OPEN, PRINT(band) any number of times, CLOSE, with pages and page numbers.
//
// Positions and heights are report units (thousandths of an inch). The
// report's PROP:Height is the page height (0: one endless page). A band's
// PROP:Height is its height; without one it is as tall as the fields it holds
// and at least one line of its font. Each page starts with the header band
// and ends with the footer band; a detail that would run into the footer goes
// to the next page. A field flagged PROP:PageNo shows the page
// number through its picture; a STRING with a USE variable shows the variable
// through its picture, other fields their text. Hidden fields do not print.
//
// A printed field carries what paper needs: its type (LINE and BOX print as
// shapes), its box (width 0: its natural width; height 0: one line of its
// font), its alignment in the box and its colours. The report's PROP:Xpos and
// PROP:Ypos are the page's margins on the paper, PROP:Width and PROP:Height
// the printing area, PROP:Paper the paper.
//
// What is printed goes to a ReportOutput: TextReport records it (for tests and
// for plain-text prints); a PDF output lives with the Qt display
// (platform/qt). openReportFile picks the output a print job writes to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace rt {

// Colours are 0x00BBGGRR; kNoColor leaves a shape unfilled or a pen unset.
inline constexpr long kNoColor = -1;

// Font style bits above the weight (the weight is style & 0xFFF, 700 = bold).
namespace fontstyle {
inline constexpr int Italic = 0x1000;
inline constexpr int Underline = 0x2000;
inline constexpr int Strikeout = 0x4000;
}  // namespace fontstyle

struct PrintedField {
  enum Align { Left, Center, Right, Decimal };
  int feq = 0;
  int type = 0;       // ctl::String, ctl::SString, ctl::Line, ctl::Box, ...
  long x = 0, y = 0;  // on the page (inside the margins)
  long width = 0, height = 0;
  Align align = Left;
  std::string text;
  std::string fontName;
  int fontSize = 0, fontStyle = 0;
  long fontColor = kNoColor;  // text; kNoColor: black
  long color = kNoColor;      // LINE, BOX: the pen; kNoColor: black
  long fill = kNoColor;       // BOX: the inside
  long lineWidth = 0;         // LINE, BOX: pen width (0: the thinnest)
};

// The paper a report prints on and where its page lies on it (report units).
struct PageSetup {
  std::string paper;  // "Letter", "A4", "Legal"
  long paperWidth = 0, paperHeight = 0;
  long left = 0, top = 0;      // margins
  long width = 0, height = 0;  // the printing area (height 0: one endless page)
};

// Paper sizes by name (case ignored); nullopt for an unknown name.
std::optional<std::pair<long, long>> paperSize(const std::string& name);
// The report's page: its PROP:Paper, else the setting (see printSettings()),
// else Letter; its margins and printing area from the report's position and
// size (a width of 0 fills the paper inside the margins).
PageSetup pageSetupOf(const Window& report);

struct PrintedBand {
  int feq = 0;
  int kind = 0;  // ctl::Header, ctl::Detail, ctl::Footer
  int page = 0;
  long y = 0, height = 0;
  std::vector<PrintedField> fields;  // in field order
};

class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  // Before the first page.
  virtual void begin(const PageSetup& /*page*/) {}
  virtual void startPage(int /*page*/) {}
  virtual void band(const PrintedBand& band) = 0;
  virtual void endPage(int /*page*/) {}
  virtual void finish() {}
  // True once the output could not be written (its file or printer failed).
  virtual bool failed() const { return false; }
};

// Records every page; text() renders it as plain lines for assertions.
class TextReport : public ReportOutput {
 public:
  struct Page {
    int number = 0;
    std::vector<PrintedBand> bands;
  };
  void startPage(int page) override;
  void band(const PrintedBand& band) override;
  void begin(const PageSetup& page) override { setup_ = page; }
  void finish() override { finished_ = true; }
  const PageSetup& setup() const { return setup_; }
  const std::vector<Page>& pages() const { return pages_; }
  bool finished() const { return finished_; }
  // "--- page N ---" then each band's lines: one per row of fields (same
  // top), top to bottom, the texts left to right separated by two blanks
  // (trailing blanks removed, blank texts left out); a band with no text
  // gives one empty line.
  std::string text() const;

 private:
  PageSetup setup_;
  std::vector<Page> pages_;
  bool finished_ = false;
};

// Where print jobs go. Text: a plain-text file (TextReport::text()); Pdf: a
// PDF file; Printer: a printer of the system (its name; blank: the default).
struct PrintSettings {
  enum Format { Text, Pdf, Printer };
  Format format = Text;
  std::string printer;
  std::string paper;  // blank: the report's own or Letter
};

// The settings in force: what the printer dialog chose in this process
// (setPrintSettings), else zl.INI [Print] Destination=text|pdf|printer and
// Printer=, Paper= (overridden by ZL_PRINT, e.g. "pdf" or "printer:NAME", and
// ZL_PAPER), else PDF when a PDF output is available, else text. A format
// that is not available (no PDF output in this program) falls back to text.
PrintSettings printSettings();
void setPrintSettings(std::optional<PrintSettings> chosen);

// Registered by a library that can print on paper (the Qt one): makes the
// output for a PDF file (printer empty) or a printer; nullptr when it cannot.
using PaperOutputFactory = std::unique_ptr<ReportOutput> (*)(const PrintSettings& settings, const std::string& pdfPath,
                                                             const std::string& title);
void registerPaperOutput(PaperOutputFactory factory);
bool paperOutputAvailable();

// A print job's output: base is the file name without extension; the text
// output writes base + ".txt" at the end, the PDF output base + ".pdf".
// file() is the file written (blank for a printer); ok() is false when the
// output could not be opened or written, and why() then says why ("it is a
// FIFO (a named pipe)"). Only a plain file of this user is written
// (platform/core/plainfile.h): a file that is none is refused before
// anything is printed, and the text output replaces its file whole
// (rt::replaceFile), never writing through another user's link.
class ReportFile : public ReportOutput {
 public:
  ReportFile(const std::string& base, const std::string& title, std::optional<PrintSettings> settings = std::nullopt);
  ~ReportFile() override;
  void begin(const PageSetup& page) override;
  void startPage(int page) override;
  void band(const PrintedBand& band) override;
  void endPage(int page) override;
  void finish() override;
  const std::string& file() const { return file_; }
  PrintSettings::Format format() const { return format_; }
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

 private:
  std::unique_ptr<ReportOutput> paper_;
  std::unique_ptr<TextReport> text_;
  std::string file_;
  PrintSettings::Format format_ = PrintSettings::Text;
  bool ok_ = true;
  bool finished_ = false;
  std::string why_;
};

class ReportRun {
 public:
  ReportRun(Window& report, ReportOutput& out) : report_(report), out_(out) {}
  ~ReportRun();
  void open();
  // PRINT(band): prints the band (any band; usually a detail).
  void print(int bandFeq);
  // ENDPAGE: ends the current page (with its footer) now.
  void endPage();
  // CLOSE: ends the last page and the report.
  void close();
  int page() const { return page_; }

 private:
  long heightOf(int bandFeq) const;
  int bandOf(int kind) const;
  void startPage();
  void printBand(int bandFeq, long y);
  Window& report_;
  ReportOutput& out_;
  bool open_ = false;
  bool pageOpen_ = false;
  int page_ = 0;
  long y_ = 0;
};

}  // namespace rt
