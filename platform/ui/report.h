// Reports: a REPORT is a window of type win::Report whose bands (ctl::Header,
// ctl::Detail, ctl::Footer) hold the fields to print. ReportRun prints it:
// OPEN, PRINT(band) any number of times, CLOSE, with pages and page numbers.
//
// Positions and heights are report units (thousandths of an inch). The
// report's PROP:Height is the page height (0: one endless page). A band's
// PROP:Height is its height (0: one line of its font). Each page starts with
// the header band and ends with the footer band; a detail that would run into
// the footer goes to the next page. A field flagged PROP:PageNo shows the page
// number through its picture; a STRING with a USE variable shows the variable
// through its picture, other fields their text. Hidden fields do not print.
//
// What is printed goes to a ReportOutput; TextReport records it for tests (a
// PDF output comes later).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace rt {

struct PrintedField {
  int feq = 0;
  long x = 0, y = 0;  // on the page
  std::string text;
  std::string fontName;
  int fontSize = 0, fontStyle = 0;
};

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
  virtual void startPage(int /*page*/) {}
  virtual void band(const PrintedBand& band) = 0;
  virtual void endPage(int /*page*/) {}
  virtual void finish() {}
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
  void finish() override { finished_ = true; }
  const std::vector<Page>& pages() const { return pages_; }
  bool finished() const { return finished_; }
  // "--- page N ---" then one line per band: its fields' texts, left to
  // right, separated by two blanks (trailing blanks of each text removed).
  std::string text() const;

 private:
  std::vector<Page> pages_;
  bool finished_ = false;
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
  void emit(int bandFeq, long y);
  Window& report_;
  ReportOutput& out_;
  bool open_ = false;
  bool pageOpen_ = false;
  int page_ = 0;
  long y_ = 0;
};

}  // namespace rt
