// RPTFLDOVRCLASS: keeping pairs of report controls and resolving their overlap.
#include "library/report_field_overlap.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zl {

namespace {

namespace prop = rt::prop;

// The pair queue stays sorted by primary control so that findSorted and add agree, which keeps at
// most one pair per primary.
auto byPrimary() { return rt::orderBy(&RPTFLDPAIR::PRIMARYFEQ); }

std::int32_t number(const rt::Window& w, int feq, int property) {
  return static_cast<std::int32_t>(w.propNumber(feq, property));
}

// A justification property is on when it holds a non-zero number or any
// other non-blank text.
bool isOn(const rt::Window& w, int feq, int property) {
  const std::string v = w.prop(feq, property);
  const std::size_t first = v.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  char* end = nullptr;
  // A blank value is off; " 0" parses to zero and is off; "abc" parses nothing (end stays at
  // first) and counts as on.
  const double d = std::strtod(v.c_str() + first, &end);
  return end == v.c_str() + first || d != 0;
}

}  // namespace

// Must come before ADDPAIR or RESIZE, which otherwise return doing nothing; calling it again drops
// every stored pair.
void RPTFLDOVRCLASS::INIT(rt::Window& report) {
  REPORT = &report;
  RPTFLDPAIRQ = std::make_unique<rt::Queue<RPTFLDPAIR>>();
}

void RPTFLDOVRCLASS::KILL() { RPTFLDPAIRQ.reset(); }

// Records where both controls sit, how big they are and how they are justified at this moment;
// RESIZE later restores exactly these values. Any primary other than feq2 makes feq1 the primary.
void RPTFLDOVRCLASS::ADDPAIR(std::int32_t feq1, std::int32_t feq2, std::int32_t primary) {
  if (!REPORT || !RPTFLDPAIRQ) return;
  rt::Window& r = *REPORT;
  RPTFLDPAIR pair;
  pair.PRIMARYFEQ = primary == feq2 ? feq2 : feq1;
  // The control further left is the left one (the first given when both
  // start at the same place).
  std::int32_t left = feq1, right = feq2;
  if (number(r, feq2, prop::Xpos) < number(r, feq1, prop::Xpos)) std::swap(left, right);
  pair.LFEQ = left;
  pair.LFEQ_XPOS = number(r, left, prop::Xpos);
  pair.LFEQ_YPOS = number(r, left, prop::Ypos);
  pair.LFEQ_HEIGHT = number(r, left, prop::Height);
  pair.LFEQ_WIDTH = number(r, left, prop::Width);
  pair.LFEQ_NOWIDTH = number(r, left, prop::NoWidth);
  SAVEJUSTIFICATION(left, pair.LFEQ_JUSTIFICATION);
  pair.RFEQ = right;
  pair.RFEQ_XPOS = number(r, right, prop::Xpos);
  pair.RFEQ_YPOS = number(r, right, prop::Ypos);
  pair.RFEQ_HEIGHT = number(r, right, prop::Height);
  pair.RFEQ_WIDTH = number(r, right, prop::Width);
  pair.RFEQ_NOWIDTH = number(r, right, prop::NoWidth);
  SAVEJUSTIFICATION(right, pair.RFEQ_JUSTIFICATION);
  r.setProp(feq1, prop::Trn, 1);
  r.setProp(feq2, prop::Trn, 1);

  RPTFLDPAIR probe;
  probe.PRIMARYFEQ = pair.PRIMARYFEQ;
  // Adding a pair for a primary already present replaces the old pair.
  if (auto pos = RPTFLDPAIRQ->findSorted(probe, byPrimary()))
    RPTFLDPAIRQ->put(*pos, pair);
  else
    RPTFLDPAIRQ->add(pair, byPrimary());
}

void RPTFLDOVRCLASS::RESIZE() {
  if (!RPTFLDPAIRQ) return;
  // Queue positions run from 1 to records().
  for (std::size_t i = 1; i <= RPTFLDPAIRQ->records(); ++i) RESIZE(RPTFLDPAIRQ->at(i).PRIMARYFEQ);
}

void RPTFLDOVRCLASS::RESIZE(std::int32_t primary) {
  if (!REPORT || !RPTFLDPAIRQ) return;
  RPTFLDPAIR probe;
  probe.PRIMARYFEQ = primary;
  const auto pos = RPTFLDPAIRQ->findSorted(probe, byPrimary());
  if (!pos) return;
  const RPTFLDPAIR p = RPTFLDPAIRQ->at(*pos);
  rt::Window& r = *REPORT;

  // The width the left control's text needs, in the font it prints with.
  r.setProp(p.LFEQ, prop::NoWidth, 1);
  // With NoWidth set, the runtime reports the width the text itself needs, not the stored width.
  const std::int32_t natural = number(r, p.LFEQ, prop::Width);

  // Each call restores both controls to their recorded state first, so repeated resizes do not
  // compound.
  r.setProp(p.LFEQ, prop::NoWidth, p.LFEQ_NOWIDTH);
  r.setProp(p.LFEQ, prop::Xpos, p.LFEQ_XPOS);
  r.setProp(p.LFEQ, prop::Width, p.LFEQ_WIDTH);
  r.setProp(p.RFEQ, prop::NoWidth, p.RFEQ_NOWIDTH);
  r.setProp(p.RFEQ, prop::Xpos, p.RFEQ_XPOS);
  r.setProp(p.RFEQ, prop::Width, p.RFEQ_WIDTH);

  // Example: left at x 100 needing 80, right at x 150: overlap = 100 + 80 + Gap − 150 = 30 + Gap.
  const std::int32_t end = p.LFEQ_XPOS + natural + Gap;
  if (end <= p.RFEQ_XPOS) return;
  const std::int32_t overlap = end - p.RFEQ_XPOS;
  // A control never gets a width below nothing: one that the other text
  // covers entirely shrinks to width 0 (the right one at its right edge).
  if (p.PRIMARYFEQ == p.LFEQ) {
    // The right control moves right and narrows by the same amount, so its right edge stays put.
    const std::int32_t shift = std::min(overlap, std::max(p.RFEQ_WIDTH, 0));
    r.setProp(p.RFEQ, prop::Xpos, p.RFEQ_XPOS + shift);
    r.setProp(p.RFEQ, prop::Width, p.RFEQ_WIDTH - shift);
  } else {
    r.setProp(p.LFEQ, prop::Width, std::max(p.LFEQ_WIDTH - overlap, 0));
  }
}

void RPTFLDOVRCLASS::SAVEJUSTIFICATION(std::int32_t feq, std::int32_t& code) {
  if (!REPORT) {
    code = justify::None;
    return;
  }
  const rt::Window& r = *REPORT;
  // When several properties are on, Right wins over Left, and Left wins over Center.
  if (isOn(r, feq, prop::Right))
    code = justify::Right;
  else if (isOn(r, feq, prop::Left))
    code = justify::Left;
  else if (isOn(r, feq, prop::Center))
    code = justify::Center;
  else
    code = justify::None;
}

void RPTFLDOVRCLASS::SETJUSTIFICATION(std::int32_t feq, std::int32_t code) {
  if (!REPORT) return;
  // An unknown code leaves every justification property as it was.
  if (code != justify::None && code != justify::Right && code != justify::Left && code != justify::Center) return;
  rt::Window& r = *REPORT;
  // Setting one justification clears the other two.
  r.setProp(feq, prop::Right, code == justify::Right ? "1" : "");
  r.setProp(feq, prop::Left, code == justify::Left ? "1" : "");
  r.setProp(feq, prop::Center, code == justify::Center ? "1" : "");
}

}  // namespace zl
