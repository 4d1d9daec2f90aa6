// Report outputs on QPdfWriter and QPrinter, the private offscreen GUI
// application they need on the headless display, and the font measure.
#include "platform/qt/pdfoutput.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/qt/guithread.h"
#include "platform/qt/widgets.h"
#include "platform/ui/display.h"
#include "platform/ui/props.h"

namespace rt::qt {

namespace {

// Qt's font and paint work runs on the GUI thread when Qt runs on a thread
// of ours (a headless program, a test): Qt keeps font caches and other data
// per thread and frees them when a thread ends, and the process's main
// thread, where such a program prints, ends only with the process.
// Elsewhere (a program on the screen) it runs where it is called.
void onGui(const std::function<void()>& f) {
  if (GuiThread* t = GuiThread::running())
    t->run(f);
  else
    f();
}

void substituteFonts() {
  // Families of the Windows programs the system has no font for: the
  // Liberation fonts keep their widths.
  static const char* const kSubst[][2] = {
      {"MS Sans Serif", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"MS Serif", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},
  };
  for (const auto& s : kSubst)
    if (QFont::substitutes(QString::fromLatin1(s[0])).isEmpty())
      QFont::insertSubstitution(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]));
}

QFont fontFor(const std::string& name, int size, int style) {
  if (size <= 0) size = 10;
  QFont f(name.empty() ? QStringLiteral("Arial") : QString::fromStdString(toUtf8(name)));
  // One report unit is one pixel of a 1000-dpi device.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 1000.0 / 72.0))));
  const int weight = style & 0xFFF;
  if (weight > 0) f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  f.setItalic((style & fontstyle::Italic) != 0);
  f.setUnderline((style & fontstyle::Underline) != 0);
  f.setStrikeOut((style & fontstyle::Strikeout) != 0);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

// A report's colour as the screen maps it (the desktop's colours too).
QColor colorFrom(long bgr, QColor fallback) {
  if (bgr == kNoColor) return fallback;
  return runtimeColour(bgr).value_or(fallback);
}

QPageSize pageSizeFor(const PageSetup& p) {
  const std::string n = upper(p.paper);
  if (n == "LETTER") return QPageSize(QPageSize::Letter);
  if (n == "A4") return QPageSize(QPageSize::A4);
  if (n == "LEGAL") return QPageSize(QPageSize::Legal);
  if (n == "A5") return QPageSize(QPageSize::A5);
  return QPageSize(QSizeF(p.paperWidth / 1000.0, p.paperHeight / 1000.0), QPageSize::Inch,
                   QString::fromStdString(p.paper));
}

// Paints on a paged device; the device is made at begin() (when the paper
// is known) by the subclass.
class PaperOutput : public ReportOutput {
 public:
  explicit PaperOutput(std::string title) : title_(std::move(title)) {}
  ~PaperOutput() override {
    onGui([this] {
      if (painter_.isActive()) painter_.end();
      device_.reset();
    });
  }
  void begin(const PageSetup& page) override {
    onGui([&] {
      setup_ = page;
      device_ = makeDevice(pageSizeFor(page));
      if (!device_) failed_ = true;
    });
  }
  void startPage(int page) override {
    onGui([&] { newPage(page); });
  }
  void band(const PrintedBand& b) override {
    onGui([&] { paint(b); });
  }
  void finish() override {
    onGui([&] { end(); });
    // The Qt globals the printing made go after the GUI thread at exit.
    if (GuiThread* t = GuiThread::running()) t->endFirstAtExit();
  }
  bool failed() const override { return failed_; }

 protected:
  virtual std::unique_ptr<QPagedPaintDevice> makeDevice(const QPageSize& size) = 0;
  const std::string title_;
  bool failed_ = false;

 private:
  void newPage(int) {
    if (failed_ || !device_) return;
    if (!painter_.isActive()) {
      if (!painter_.begin(device_.get())) {
        failed_ = true;
        return;
      }
    } else if (!device_->newPage()) {
      failed_ = true;
      return;
    }
    painter_.resetTransform();
    const double scale = device_->logicalDpiX() / 1000.0;
    painter_.scale(scale, scale);
    painter_.translate(static_cast<double>(setup_.left), static_cast<double>(setup_.top));
    painter_.setRenderHint(QPainter::Antialiasing, true);
  }
  void paint(const PrintedBand& b) {
    if (failed_ || !painter_.isActive()) return;
    for (const PrintedField& f : b.fields) {
      if (f.type == ctl::Line || f.type == ctl::Box || f.type == ctl::Ellipse)
        shape(f);
      else if (!f.text.empty())
        text(f);
    }
  }
  void end() {
    if (!device_) return;
    if (!painter_.isActive() && !failed_) {
      // A report without pages still gives a (blank) document.
      if (!painter_.begin(device_.get())) failed_ = true;
    }
    if (painter_.isActive() && !painter_.end()) failed_ = true;
  }
  void text(const PrintedField& f) {
    QString s = QString::fromStdString(toUtf8(f.text));
    const QFont font = fontFor(f.fontName, f.fontSize, f.fontStyle);
    const QFontMetricsF fm(font);
    // A field prints inside its box: a long text is cut at the last whole
    // letter that fits instead of running over its neighbour.
    if (f.width > 0)
      while (!s.isEmpty() && fm.horizontalAdvance(s) > static_cast<double>(f.width)) s.chop(1);
    const double w = f.width > 0 ? static_cast<double>(f.width) : fm.horizontalAdvance(s);
    const double h = std::max(static_cast<double>(f.height), fm.height());
    const QRectF box(static_cast<double>(f.x), static_cast<double>(f.y), w, h);
    int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    switch (f.align) {
      case PrintedField::Right:
      case PrintedField::Decimal: flags |= Qt::AlignRight; break;
      case PrintedField::Center: flags |= Qt::AlignHCenter; break;
      default: flags |= Qt::AlignLeft; break;
    }
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(colorFrom(f.fontColor, Qt::black));
    painter_.drawText(box, flags, s);
    painter_.restore();
  }
  void shape(const PrintedField& f) {
    painter_.save();
    QPen pen(colorFrom(f.color, Qt::black));
    pen.setWidthF(std::max(7.0, static_cast<double>(f.lineWidth)));  // at least half a point
    painter_.setPen(pen);
    const double x = static_cast<double>(f.x), y = static_cast<double>(f.y);
    const double w = static_cast<double>(f.width), h = static_cast<double>(f.height);
    if (f.type == ctl::Line) {
      painter_.drawLine(QPointF(x, y), QPointF(x + w, y + h));
    } else {
      painter_.setBrush(f.fill == kNoColor ? QBrush(Qt::NoBrush) : QBrush(colorFrom(f.fill, Qt::white)));
      if (f.type == ctl::Box)
        painter_.drawRect(QRectF(x, y, w, h));
      else
        painter_.drawEllipse(QRectF(x, y, w, h));
    }
    painter_.restore();
  }
  PageSetup setup_;
  std::unique_ptr<QPagedPaintDevice> device_;
  QPainter painter_;
};

class PdfOutput : public PaperOutput {
 public:
  PdfOutput(std::string path, std::string title) : PaperOutput(std::move(title)), path_(std::move(path)) {}

 private:
  std::unique_ptr<QPagedPaintDevice> makeDevice(const QPageSize& size) override {
    auto w = std::make_unique<QPdfWriter>(QString::fromStdString(path_));
    w->setResolution(1000);
    w->setTitle(QString::fromStdString(toUtf8(title_)));
    w->setCreator(QStringLiteral("zl"));
    w->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    return w;
  }
  std::string path_;
};

class PrinterOutput : public PaperOutput {
 public:
  PrinterOutput(std::string printer, std::string title) : PaperOutput(std::move(title)), printer_(std::move(printer)) {}

 private:
  std::unique_ptr<QPagedPaintDevice> makeDevice(const QPageSize& size) override {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printer_.empty()) p->setPrinterName(QString::fromStdString(toUtf8(printer_)));
    p->setDocName(QString::fromStdString(toUtf8(title_)));
    p->setFullPage(true);
    p->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    return p;
  }
  std::string printer_;
};

std::unique_ptr<ReportOutput> makePaperOutput(const PrintSettings& s, const std::string& pdfPath,
                                              const std::string& title) {
  if (s.format == PrintSettings::Printer) return openPrinterOutput(s.printer, title);
  return openPdfOutput(pdfPath, title);
}

long measureForDisplay(const std::string& text, const std::string& fontName, int fontSize, int fontStyle) {
  return measureText(text, fontName, fontSize, fontStyle);
}

}  // namespace

bool ensureGuiApplication() {
  static std::once_flag fonts;
  // A process without an application of its own gets one on a thread of
  // ours, offscreen: printing needs no display.
  bool ok = GuiThread::start("offscreen") != nullptr ||
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (ok) std::call_once(fonts, [] { onGui(substituteFonts); });
  return ok;
}

long measureText(const std::string& text, const std::string& fontName, int fontSize, int fontStyle) {
  if (!ensureGuiApplication()) return 0;
  long width = 0;
  onGui([&] {
    const QFontMetricsF fm(fontFor(fontName, fontSize, fontStyle));
    width = static_cast<long>(std::ceil(fm.horizontalAdvance(QString::fromStdString(toUtf8(text)))));
  });
  // The font machinery the first measure set up goes after the GUI thread.
  static std::once_flag once;
  std::call_once(once, [] {
    if (GuiThread* t = GuiThread::running()) t->endFirstAtExit();
  });
  return width;
}

std::unique_ptr<ReportOutput> openPdfOutput(const std::string& path, const std::string& title) {
  if (!ensureGuiApplication()) return nullptr;
  return std::make_unique<PdfOutput>(path, title);
}

std::unique_ptr<ReportOutput> openPrinterOutput(const std::string& printer, const std::string& title) {
  if (!ensureGuiApplication()) return nullptr;
  bool found = false;
  onGui([&] {
    found = printer.empty() ? !QPrinterInfo::defaultPrinter().isNull()
                            : !QPrinterInfo::printerInfo(QString::fromStdString(toUtf8(printer))).isNull();
  });
  if (!found) return nullptr;
  return std::make_unique<PrinterOutput>(printer, title);
}

void usePaperReports() {
  registerPaperOutput(&makePaperOutput);
  setTextMeasure(&measureForDisplay);
}

}  // namespace rt::qt
