// Printing REPORT structures band by band onto pages, and the text output.
#include "platform/ui/report.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/picture.h"
#include "platform/core/text.h"

namespace rt {

namespace {

bool isBand(int type) {
  return type == ctl::Header || type == ctl::Detail || type == ctl::Footer || type == ctl::Form;
}

}  // namespace

void TextReport::startPage(int page) { pages_.push_back({page, {}}); }

void TextReport::band(const PrintedBand& b) {
  if (pages_.empty() || pages_.back().number != b.page) pages_.push_back({b.page, {}});
  pages_.back().bands.push_back(b);
}

std::string TextReport::text() const {
  std::string out;
  for (const Page& p : pages_) {
    out += "--- page " + std::to_string(p.number) + " ---\n";
    for (const PrintedBand& b : p.bands) {
      std::vector<PrintedField> fields = b.fields;
      std::stable_sort(fields.begin(), fields.end(),
                       [](const PrintedField& a, const PrintedField& c) { return a.x < c.x; });
      std::string line;
      for (const PrintedField& f : fields) {
        std::string t = rt::clip(f.text);
        if (t.empty()) continue;
        if (!line.empty()) line += "  ";
        line += t;
      }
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

void ReportRun::open() {
  open_ = true;
  pageOpen_ = false;
  page_ = 0;
}

int ReportRun::bandOf(int kind) const {
  for (int feq : report_.fieldOrder())
    if (report_.control(feq)->type() == kind) return feq;
  return 0;
}

long ReportRun::heightOf(int bandFeq) const {
  if (!bandFeq) return 0;
  long h = std::atol(report_.prop(bandFeq, prop::Height).c_str());
  if (h > 0) return h;
  int size = std::atoi(report_.fontOf(bandFeq, prop::FontSize).c_str());
  if (size <= 0) size = 10;
  return size * 1000 * 6 / (72 * 5);  // one line: the font's height and a fifth
}

void ReportRun::startPage() {
  ++page_;
  pageOpen_ = true;
  y_ = 0;
  out_.startPage(page_);
  if (int header = bandOf(ctl::Header)) {
    emit(header, y_);
    y_ += heightOf(header);
  }
}

void ReportRun::emit(int bandFeq, long y) {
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
    f.x = std::atol(report_.prop(feq, prop::Xpos).c_str());
    f.y = y + std::atol(report_.prop(feq, prop::Ypos).c_str());
    std::string text = report_.prop(feq, prop::Text);
    if (!report_.prop(feq, prop::PageNo).empty()) {
      std::string pic = text.empty() ? std::string() : (text[0] == '@' ? text : "@" + text);
      f.text = pic.empty() || !parsePicture(pic) ? std::to_string(page_) : format(static_cast<long long>(page_), pic);
    } else if (c->use()) {
      std::string pic = report_.picture(feq);
      f.text = pic.empty() ? c->use().get() : format(c->use().get(), pic);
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
  if (!c || !isBand(c->type())) return;
  if (!pageOpen_) startPage();
  long pageHeight = std::atol(report_.get(prop::Height).c_str());
  long bottom = pageHeight > 0 ? pageHeight - heightOf(bandOf(ctl::Footer)) : 0;
  long h = heightOf(bandFeq);
  bool headerOnly = y_ == heightOf(bandOf(ctl::Header));
  if ((!report_.prop(bandFeq, prop::PageBefore).empty() && !headerOnly) ||
      (pageHeight > 0 && y_ + h > bottom && !headerOnly)) {
    endPage();
    startPage();
  }
  emit(bandFeq, y_);
  y_ += h;
}

void ReportRun::endPage() {
  if (!pageOpen_) return;
  if (int footer = bandOf(ctl::Footer)) {
    long pageHeight = std::atol(report_.get(prop::Height).c_str());
    emit(footer, pageHeight > 0 ? pageHeight - heightOf(footer) : y_);
  }
  out_.endPage(page_);
  pageOpen_ = false;
}

void ReportRun::close() {
  if (!open_) return;
  endPage();
  open_ = false;
  out_.finish();
}

}  // namespace rt
