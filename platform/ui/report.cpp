// Printing REPORT structures band by band onto pages, and the text output.
#include "platform/ui/report.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/core/ini.h"
#include "platform/core/picture.h"
#include "platform/core/plainfile.h"
#include "platform/core/replace.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/ui/shown.h"

namespace rt {

namespace {

// The four control types that PRINT treats as bands. ReportRun::print ignores any other control it
// is given.
bool isBand(int type) { return type == ctl::Header || type == ctl::Detail || type == ctl::Footer || type == ctl::Form; }

// A colour property: blank (not set) gives kNoColor.
long colorOf(const std::string& v) {
  // A value that is blank after clipping means not set. Otherwise it is read as a base-10 number,
  // so text that does not begin with digits gives 0 from strtol.
  if (clip(v).empty()) return kNoColor;
  return std::strtol(v.c_str(), nullptr, 10);
}

// g_printMutex guards only g_chosen. The factory pointer is atomic, so registering it and looking
// it up need no lock.
std::mutex g_printMutex;
std::optional<PrintSettings> g_chosen;
std::atomic<PaperOutputFactory> g_paperFactory{nullptr};

}  // namespace

// Sizes are width then height in thousandths of an inch. A4, 210 × 297 mm, is 8268 × 11693. The
// name is clipped and uppercased first, so " a4 " matches.
std::optional<std::pair<long, long>> paperSize(const std::string& name) {
  const std::string n = upper(clip(name));
  if (n == "LETTER") return std::pair<long, long>{8500, 11000};
  if (n == "A4") return std::pair<long, long>{8268, 11693};
  if (n == "LEGAL") return std::pair<long, long>{8500, 14000};
  if (n == "A5") return std::pair<long, long>{5827, 8268};
  return std::nullopt;
}

PageSetup pageSetupOf(const Window& report) {
  PageSetup p;
  std::string paper = clip(report.get(prop::Paper));
  // The paper is taken from the first of these that names a known size: the report's PROP:Paper,
  // then the setting, then Letter. Letter is always known, so the dereference below always has a
  // value.
  if (!paperSize(paper)) paper = printSettings().paper;
  if (!paperSize(paper)) paper = "Letter";
  auto size = *paperSize(paper);
  p.paper = paper;
  p.paperWidth = size.first;
  p.paperHeight = size.second;
  // Margins are clamped to between 0 and half the paper. For example, Xpos 1000 with Width 0 on
  // Letter gives a width of 8500 - 2*1000 = 6500.
  p.left = std::clamp(std::atol(report.get(prop::Xpos).c_str()), 0L, p.paperWidth / 2);
  p.top = std::clamp(std::atol(report.get(prop::Ypos).c_str()), 0L, p.paperHeight / 2);
  p.width = std::atol(report.get(prop::Width).c_str());
  if (p.width <= 0) p.width = p.paperWidth - 2 * p.left;
  // A negative or non-numeric height becomes 0, which is one endless page.
  p.height = std::max(0L, std::atol(report.get(prop::Height).c_str()));
  return p;
}

PrintSettings printSettings() {
  {
    std::lock_guard lk(g_printMutex);
    // The dialog's choice wins outright. The lock is released before the INI file is read.
    if (g_chosen) return *g_chosen;
  }
  PrintSettings s;
  // This default stands when the destination is blank or unknown.
  s.format = paperOutputAvailable() ? PrintSettings::Pdf : PrintSettings::Text;
  std::string dest = clip(getIni("Print", "Destination", "", kSettingsFile));
  s.printer = clip(getIni("Print", "Printer", "", kSettingsFile));
  s.paper = clip(getIni("Print", "Paper", "", kSettingsFile));
  // An environment variable counts only when it is non-blank after clipping, and it then replaces
  // the INI value.
  if (const char* env = std::getenv("ZL_PRINT"); env && *clip(env).c_str()) dest = clip(env);
  if (const char* env = std::getenv("ZL_PAPER"); env && *clip(env).c_str()) s.paper = clip(env);
  const std::string d = upper(dest);
  if (d == "TEXT") {
    s.format = PrintSettings::Text;
  } else if (d == "PDF") {
    s.format = PrintSettings::Pdf;
  } else if (d == "PRINTER" || d.rfind("PRINTER:", 0) == 0) {
    s.format = PrintSettings::Printer;
    if (d.size() > 8) s.printer = dest.substr(8);
  }
  // A paper format asked for when no factory is registered falls back to text.
  if (s.format != PrintSettings::Text && !paperOutputAvailable()) s.format = PrintSettings::Text;
  return s;
}

void setPrintSettings(std::optional<PrintSettings> chosen) {
  std::lock_guard lk(g_printMutex);
  // nullopt clears the choice, so later calls read the INI file and environment again.
  g_chosen = std::move(chosen);
}

// Passing nullptr unregisters the factory and makes paperOutputAvailable() false.
void registerPaperOutput(PaperOutputFactory factory) { g_paperFactory = factory; }

bool paperOutputAvailable() { return g_paperFactory.load() != nullptr; }

ReportFile::ReportFile(const std::string& base, const std::string& title, std::optional<PrintSettings> settings) {
  // Explicit settings bypass printSettings() entirely.
  PrintSettings s = settings ? *settings : printSettings();
  if (s.format != PrintSettings::Text) {
    if (PaperOutputFactory make = g_paperFactory.load()) {
      // A printer job gets an empty path, and the factory gets that empty path.
      const std::string pdf = s.format == PrintSettings::Pdf ? base + ".pdf" : std::string();
      // A PDF file's name is looked at before it is opened: what is no
      // plain file of this user is never opened nor written through.
      if (!pdf.empty()) {
        // For a refused PDF, text_ is still made so the forwarding methods have an output.
        // finish() then stops early because why_ is set, so nothing is ever written.
        if (std::string no = notAPlainFile(pdf, PlainUse::Write); !no.empty()) {
          format_ = s.format;
          file_ = pdf;
          why_ = std::move(no);
          ok_ = false;
          text_ = std::make_unique<TextReport>();  // takes the report, is never written
          return;
        }
      }
      // A factory that returns nullptr falls through to the text output below.
      paper_ = make(s, pdf, title);
      if (paper_) {
        format_ = s.format;
        file_ = pdf;
        return;
      }
    }
  }
  // No paper output: the print still comes out, as text.
  format_ = PrintSettings::Text;
  file_ = base + ".txt";
  text_ = std::make_unique<TextReport>();
  // Refused before anything is printed, as the PDF file is.
  if (std::string no = notAPlainFile(file_, PlainUse::Write); !no.empty()) {
    why_ = std::move(no);
    ok_ = false;
  }
}

// This finishes a job that was never finished. Exceptions are swallowed because a destructor must
// not throw.
ReportFile::~ReportFile() {
  if (!finished_) {
    try {
      finish();
    } catch (...) {
    }
  }
}

void ReportFile::begin(const PageSetup& page) {
  // Every constructor path leaves either paper_ or text_ set. The four forwarding methods rely on
  // this.
  if (paper_)
    paper_->begin(page);
  else
    text_->begin(page);
}

void ReportFile::startPage(int page) {
  if (paper_)
    paper_->startPage(page);
  else
    text_->startPage(page);
}

void ReportFile::band(const PrintedBand& b) {
  if (paper_)
    paper_->band(b);
  else
    text_->band(b);
}

void ReportFile::endPage(int page) {
  if (paper_)
    paper_->endPage(page);
  else
    text_->endPage(page);
}

void ReportFile::finish() {
  if (finished_) return;
  // The flag is set before any output work, so a second call or the destructor never repeats it,
  // even if paper finishing throws.
  finished_ = true;
  if (paper_) {
    paper_->finish();
    ok_ = !paper_->failed();
    // A reason given earlier is kept, and the generic one fills in only a blank.
    if (!ok_ && why_.empty()) why_ = "it could not be written";
    return;
  }
  text_->finish();
  if (!why_.empty()) return;  // refused when it began
  // Whole or not at all, and never through another user's link.
  const Replaced r = replaceFile(file_, text_->text());
  ok_ = r.ok;
  if (!r.ok) why_ = std::strerror(r.error);
}

// A page entry is added even if no band follows, so it renders as its heading alone.
void TextReport::startPage(int page) { pages_.push_back({page, {}}); }

void TextReport::band(const PrintedBand& b) {
  // A band whose page differs from the last entry opens a new entry, so bands are grouped even
  // without startPage calls.
  if (pages_.empty() || pages_.back().number != b.page) pages_.push_back({b.page, {}});
  pages_.back().bands.push_back(b);
}

std::string TextReport::text() const {
  std::string out;
  for (const Page& p : pages_) {
    out += "--- page " + std::to_string(p.number) + " ---\n";
    for (const PrintedBand& b : p.bands) {
      // The texts that print, top to bottom, then left to right.
      std::vector<const PrintedField*> fields;
      // Fields blank after clipping are left out, which drops every shape because printBand clears
      // their text.
      for (const PrintedField& f : b.fields)
        if (!clipped(f.text).empty()) fields.push_back(&f);
      // A stable sort keeps field order for fields at the same position.
      std::stable_sort(fields.begin(), fields.end(), [](const PrintedField* a, const PrintedField* c) {
        return a->y != c->y ? a->y < c->y : a->x < c->x;
      });
      std::string line;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        // A change of top starts a new line. For fields ("B", y 0, x 500), ("A", y 0, x 0) and
        // ("C", y 200, x 0), the output is "A  B\nC\n".
        if (i > 0 && fields[i]->y != fields[i - 1]->y) {
          out += line + "\n";
          line.clear();
        }
        if (!line.empty()) line += "  ";
        line += clipped(fields[i]->text);
      }
      // The last line is always appended, so a band with no text still yields one empty line.
      out += line + "\n";
    }
  }
  return out;
}

ReportRun::~ReportRun() {
  if (open_) {
    try {
      close();
    } catch (...) {
    }
  }
}

// No page starts here; the first print() starts page 1.
void ReportRun::open() {
  out_.begin(pageSetupOf(report_));
  open_ = true;
  pageOpen_ = false;
  page_ = 0;
}

// Returns the first control of that type in field order, or 0 when there is none. heightOf(0) is
// 0.
int ReportRun::bandOf(int kind) const {
  for (int feq : report_.fieldOrder())
    if (report_.control(feq)->type() == kind) return feq;
  return 0;
}

long ReportRun::heightOf(int bandFeq) const {
  if (!bandFeq) return 0;
  long h = std::atol(report_.prop(bandFeq, prop::Height).c_str());
  if (h > 0) return h;
  // One line: the font's height and a fifth.
  auto line = [this](int feq) {
    int size = std::atoi(report_.fontOf(feq, prop::FontSize).c_str());
    if (size <= 0) size = 10;
    // Points become thousandths of an inch as size*1000/72, then times 6/5. Size 10 gives
    // 60000/360 = 166.
    return static_cast<long>(size) * 1000 * 6 / (72 * 5);
  };
  // A band of no given height is as tall as what it holds, and at least one line.
  h = line(bandFeq);
  for (int feq : report_.children(bandFeq)) {
    const long top = std::atol(report_.prop(feq, prop::Ypos).c_str());
    const long height = std::atol(report_.prop(feq, prop::Height).c_str());
    // Each child reaches down to its Ypos plus its own height, or one line of its own font. Hidden
    // children count too.
    h = std::max(h, top + (height > 0 ? height : line(feq)));
  }
  return h;
}

void ReportRun::startPage() {
  ++page_;
  pageOpen_ = true;
  y_ = 0;
  out_.startPage(page_);
  // The header is printed at the top of each page, and y_ moves past it.
  if (int header = bandOf(ctl::Header)) {
    printBand(header, y_);
    y_ += heightOf(header);
  }
}

void ReportRun::printBand(int bandFeq, long y) {
  PrintedBand b;
  b.feq = bandFeq;
  b.kind = report_.control(bandFeq)->type();
  b.page = page_;
  b.y = y;
  b.height = heightOf(bandFeq);
  for (int feq : report_.children(bandFeq)) {
    if (!report_.visible(feq)) continue;
    const Control* c = report_.control(feq);
    PrintedField f;
    f.feq = feq;
    f.type = c->type();
    f.x = std::atol(report_.prop(feq, prop::Xpos).c_str());
    // Field positions are relative to the page: the band's top plus the field's Ypos.
    f.y = y + std::atol(report_.prop(feq, prop::Ypos).c_str());
    f.width = std::atol(report_.prop(feq, prop::Width).c_str());
    f.height = std::atol(report_.prop(feq, prop::Height).c_str());
    auto on = [&](int property) {
      const std::string v = clip(report_.prop(feq, property));
      return !v.empty() && v != "0";
    };
    // Right beats Center, which beats Decimal. A property is on when it is non-blank and not "0".
    if (on(prop::Right))
      f.align = PrintedField::Right;
    else if (on(prop::Center))
      f.align = PrintedField::Center;
    else if (on(prop::Decimal))
      f.align = PrintedField::Decimal;
    f.fontColor = colorOf(report_.fontOf(feq, prop::FontColor));
    f.color = colorOf(report_.prop(feq, prop::Color));
    f.fill = colorOf(report_.prop(feq, prop::Fill));
    f.lineWidth = std::max(0L, std::atol(report_.prop(feq, prop::LineWidth).c_str()));
    std::string text = report_.prop(feq, prop::Text);
    if (f.type == ctl::Line || f.type == ctl::Box || f.type == ctl::Ellipse) {
      text.clear();  // shapes print no text
    } else if (!report_.prop(feq, prop::PageNo).empty()) {
      // The field's text serves as the page number's picture, with "@" prefixed if missing ("n3"
      // becomes "@n3"). A blank or unparsable picture prints the bare number.
      std::string pic = text.empty() ? std::string() : (text[0] == '@' ? text : "@" + text);
      f.text = pic.empty() || !parsePicture(pic) ? std::to_string(page_) : shownText(std::to_string(page_), pic);
    } else if (c->use()) {
      // The text the screen would show of the same value through the same picture.
      f.text = shownText(c->use().get(), report_.picture(feq));
    } else {
      f.text = text;
    }
    f.fontName = report_.fontOf(feq, prop::FontName);
    f.fontSize = std::atoi(report_.fontOf(feq, prop::FontSize).c_str());
    f.fontStyle = std::atoi(report_.fontOf(feq, prop::FontStyle).c_str());
    b.fields.push_back(std::move(f));
  }
  out_.band(b);
}

void ReportRun::print(int bandFeq) {
  if (!open_) return;
  const Control* c = report_.control(bandFeq);
  // The call is ignored when the run is closed or the control is not a band.
  if (!c || !isBand(c->type())) return;
  if (!pageOpen_) startPage();
  long pageHeight = std::atol(report_.get(prop::Height).c_str());
  // The bottom is the page height minus the footer. For a page of 10000 with a 500 footer, a
  // 300-high band at y_ 9300 reaches 9600 > 9500 and goes to the next page.
  long bottom = pageHeight > 0 ? pageHeight - heightOf(bandOf(ctl::Footer)) : 0;
  long h = heightOf(bandFeq);
  // Nothing below the header yet means no break here. A band taller than the page, or a PageBefore
  // band, prints on this page instead of starting another empty one.
  bool headerOnly = y_ == heightOf(bandOf(ctl::Header));
  if ((!report_.prop(bandFeq, prop::PageBefore).empty() && !headerOnly) ||
      (pageHeight > 0 && y_ + h > bottom && !headerOnly)) {
    endPage();
    startPage();
  }
  printBand(bandFeq, y_);
  y_ += h;
}

void ReportRun::endPage() {
  if (!pageOpen_) return;
  if (int footer = bandOf(ctl::Footer)) {
    long pageHeight = std::atol(report_.get(prop::Height).c_str());
    // On a paged report the footer sits at the page's foot; on an endless page it follows the last
    // band.
    printBand(footer, pageHeight > 0 ? pageHeight - heightOf(footer) : y_);
  }
  out_.endPage(page_);
  // The next print() will open a new page. A repeated endPage() does nothing.
  pageOpen_ = false;
}

void ReportRun::close() {
  if (!open_) return;
  // The last page and its footer are ended before the output is finished. A second close() does
  // nothing.
  endPage();
  open_ = false;
  out_.finish();
}

}  // namespace rt
