// Printing on paper with Qt: a report output that paints the printed bands on
// a PDF file (QPdfWriter) or a printer (QPrinter), and text widths measured
// with the real fonts.
//
// Painting text needs a QGuiApplication. When the process has none (a
// program on the headless display, a test), one is started on the offscreen
// platform on a thread of its own (guithread.h) and kept to the end of the
// process; painting then happens on that thread, else on the calling one.
//
// Fonts: report units are thousandths of an inch and the paint device works
// at 1000 dots per inch, so one unit is one device pixel and a font of N
// points is N*1000/72 pixels high. Windows font names the system has no font
// for map to the metric-compatible Liberation fonts.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/report.h"

namespace rt::qt {

// Makes sure a QGuiApplication exists (starting the private offscreen one if
// need be). False when none could be started.
bool ensureGuiApplication();

// Width of a text (in the ANSI code page) in report units.
long measureText(const std::string& text, const std::string& fontName, int fontSize, int fontStyle);

// A report output on a PDF file. failed() once the file cannot be written.
std::unique_ptr<ReportOutput> openPdfOutput(const std::string& path, const std::string& title);
// A report output on a printer (blank name: the default printer); nullptr
// when there is no such printer.
std::unique_ptr<ReportOutput> openPrinterOutput(const std::string& printer, const std::string& title);

// Reports of this program print on paper: registers the outputs above with
// openReportFile (PDF becomes the default destination) and the font measure
// with the display.
void usePaperReports();

}  // namespace rt::qt
