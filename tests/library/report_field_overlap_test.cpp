// Report-field overlap: pairs of report controls put back at their designed
// places and, when the left text comes too close to the right control, the
// control that is not primary narrowed (and, on the right, moved right).
// Texts are measured by the headless display: at font size 10 each
// character is 10000/144 report units wide.
#include "library/report_field_overlap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/report.h"

namespace zl {
namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

long textUnits(const std::string& s) { return static_cast<long>(s.size()) * 10000 / 144; }

// A detail band with a prompt-like label on the left and a value on the right.
struct Overlap : ::testing::Test {
  enum { DETAIL = 10, LABEL, VALUE, OTHER };
  rt::Window r{rt::win::Report};
  RPTFLDOVRCLASS o;
  void SetUp() override {
    r.set(prop::FontSize, "10");
    r.add(DETAIL, ctl::Detail);
    r.setProp(DETAIL, prop::Height, 200);
    r.add(LABEL, ctl::String, "Name:", DETAIL);
    place(LABEL, 100, 20, 1000, 150);
    r.add(VALUE, ctl::String, "Smith", DETAIL);
    place(VALUE, 1200, 20, 1500, 150);
    r.add(OTHER, ctl::String, "x", DETAIL);
    o.INIT(r);
  }
  void place(int feq, int x, int y, int w, int h) {
    r.setProp(feq, prop::Xpos, x);
    r.setProp(feq, prop::Ypos, y);
    r.setProp(feq, prop::Width, w);
    r.setProp(feq, prop::Height, h);
  }
  long x(int feq) const { return r.propNumber(feq, prop::Xpos); }
  long width(int feq) const { return r.propNumber(feq, prop::Width); }
};

TEST_F(Overlap, PairsAreStoredLeftToRightWhicheverWayTheyAreGiven) {
  r.setProp(VALUE, prop::Right, "1");
  o.ADDPAIR(VALUE, LABEL, VALUE);  // right control first
  ASSERT_EQ(o.RPTFLDPAIRQ->records(), 1u);
  const RPTFLDPAIR& p = o.RPTFLDPAIRQ->at(1);
  EXPECT_EQ(p.PRIMARYFEQ, VALUE);
  EXPECT_EQ(p.LFEQ, LABEL);
  EXPECT_EQ(p.RFEQ, VALUE);
  EXPECT_EQ(p.LFEQ_XPOS, 100);
  EXPECT_EQ(p.LFEQ_WIDTH, 1000);
  EXPECT_EQ(p.RFEQ_XPOS, 1200);
  EXPECT_EQ(p.RFEQ_YPOS, 20);
  EXPECT_EQ(p.RFEQ_HEIGHT, 150);
  EXPECT_EQ(p.RFEQ_WIDTH, 1500);
  EXPECT_EQ(p.LFEQ_JUSTIFICATION, justify::None);
  EXPECT_EQ(p.RFEQ_JUSTIFICATION, justify::Right);
  EXPECT_EQ(r.prop(LABEL, prop::Trn), "1");
  EXPECT_EQ(r.prop(VALUE, prop::Trn), "1");

  // A primary that is neither control makes the first one primary; adding
  // the same primary again replaces its pair.
  o.ADDPAIR(LABEL, VALUE, 999);
  EXPECT_EQ(o.RPTFLDPAIRQ->records(), 2u);
  r.setProp(LABEL, prop::Width, 800);
  o.ADDPAIR(VALUE, LABEL, LABEL);
  ASSERT_EQ(o.RPTFLDPAIRQ->records(), 2u);
  EXPECT_EQ(o.RPTFLDPAIRQ->at(1).PRIMARYFEQ, LABEL);  // kept in primary order
  EXPECT_EQ(o.RPTFLDPAIRQ->at(1).LFEQ_WIDTH, 800);
  EXPECT_EQ(o.RPTFLDPAIRQ->at(2).PRIMARYFEQ, VALUE);
}

struct ResizeCase {
  const char* name;
  std::string label;    // the left control's (translated) text
  int primary;          // Overlap::LABEL or Overlap::VALUE
  int labelWidth;       // designed width of the left control
  long labelX, labelW;  // expected after RESIZE
  long valueX, valueW;
};

TEST_F(Overlap, ResizeNarrowsOrMovesTheControlThatIsNotPrimary) {
  // end of the left text = 100 + width + 72; the value starts at 1200.
  const std::string fits = "Name:";                          // 100 + 347 + 72 < 1200
  const std::string longer = "Name of the customer:";        // 21 chars: 1458 units
  const long overlap = 100 + textUnits(longer) + 72 - 1200;  // 430
  const std::string huge(60, 'W');                           // 60 chars: 4166 units
  const ResizeCase cases[] = {
      {"fits, value primary", fits, VALUE, 1000, 100, 1000, 1200, 1500},
      {"fits, label primary", fits, LABEL, 1000, 100, 1000, 1200, 1500},
      {"too long, value primary", longer, VALUE, 1000, 100, 1000 - overlap, 1200, 1500},
      {"too long, label primary", longer, LABEL, 1000, 100, 1000, 1200 + overlap, 1500 - overlap},
      // A text that covers the other control entirely leaves it no width,
      // never a negative one; the right control keeps its right edge.
      {"covers all, value primary", huge, VALUE, 400, 100, 0, 1200, 1500},
      {"covers all, label primary", huge, LABEL, 1000, 100, 1000, 2700, 0},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    r.setProp(LABEL, prop::Text, c.label);
    place(LABEL, 100, 20, c.labelWidth, 150);
    place(VALUE, 1200, 20, 1500, 150);
    o.KILL();
    o.INIT(r);
    o.ADDPAIR(LABEL, VALUE, c.primary);
    o.RESIZE(c.primary);
    EXPECT_EQ(x(LABEL), c.labelX);
    EXPECT_EQ(width(LABEL), c.labelW);
    EXPECT_EQ(x(VALUE), c.valueX);
    EXPECT_EQ(width(VALUE), c.valueW);
    EXPECT_EQ(r.prop(LABEL, prop::NoWidth), "");  // the measure is undone
    // Every band starts again from the designed places, so the change does
    // not pile up.
    o.RESIZE();
    EXPECT_EQ(x(VALUE), c.valueX);
    EXPECT_EQ(width(VALUE), c.valueW);
    EXPECT_EQ(width(LABEL), c.labelW);
  }
}

TEST_F(Overlap, ShorterTextOfALaterBandGetsTheDesignedPlacesBack) {
  o.ADDPAIR(LABEL, VALUE, LABEL);
  r.setProp(LABEL, prop::Text, "Name of the customer:");
  o.RESIZE();
  EXPECT_GT(x(VALUE), 1200);
  r.setProp(LABEL, prop::Text, "Name:");
  o.RESIZE();
  EXPECT_EQ(x(VALUE), 1200);
  EXPECT_EQ(width(VALUE), 1500);

  // Printed, the value starts where RESIZE put it.
  r.setProp(LABEL, prop::Text, "Name of the customer:");
  o.RESIZE();
  rt::TextReport out;
  rt::ReportRun run(r, out);
  run.open();
  run.print(DETAIL);
  run.close();
  ASSERT_EQ(out.pages().size(), 1u);
  ASSERT_EQ(out.pages()[0].bands.size(), 1u);
  bool seen = false;
  for (const rt::PrintedField& f : out.pages()[0].bands[0].fields)
    if (f.feq == VALUE) {
      seen = true;
      EXPECT_EQ(f.x, 100 + textUnits("Name of the customer:") + 72);
    }
  EXPECT_TRUE(seen);
}

TEST_F(Overlap, ResizeOfAControlThatIsNoPairsPrimaryChangesNothing) {
  r.setProp(LABEL, prop::Text, "Name of the customer:");
  o.ADDPAIR(LABEL, VALUE, VALUE);
  o.RESIZE(LABEL);
  o.RESIZE(OTHER);
  EXPECT_EQ(width(LABEL), 1000);
  EXPECT_EQ(x(VALUE), 1200);
  EXPECT_EQ(r.prop(LABEL, prop::NoWidth), "");
}

TEST_F(Overlap, LeftControlOfNaturalWidthKeepsIt) {
  r.setProp(LABEL, prop::NoWidth, 1);
  r.setProp(LABEL, prop::Text, "Name of the customer:");
  o.ADDPAIR(LABEL, VALUE, LABEL);
  o.RESIZE();
  EXPECT_EQ(r.prop(LABEL, prop::NoWidth), "1");
  EXPECT_EQ(x(VALUE), 100 + textUnits("Name of the customer:") + 72);
}

TEST_F(Overlap, Justification) {
  struct Case {
    const char* right;
    const char* left;
    const char* center;
    std::int32_t code;
  };
  const Case read[] = {{"1", "", "", justify::Right}, {"", "1", "", justify::Left},   {"", "", "1", justify::Center},
                       {"", "", "", justify::None},   {"1", "1", "", justify::Right}, {"0", "0", "0", justify::None}};
  for (const Case& c : read) {
    r.setProp(VALUE, prop::Right, c.right);
    r.setProp(VALUE, prop::Left, c.left);
    r.setProp(VALUE, prop::Center, c.center);
    std::int32_t code = -1;
    o.SAVEJUSTIFICATION(VALUE, code);
    EXPECT_EQ(code, c.code) << c.right << "/" << c.left << "/" << c.center;
  }
  for (std::int32_t code : {justify::Right, justify::Left, justify::Center, justify::None}) {
    r.setProp(VALUE, prop::Right, "1");
    r.setProp(VALUE, prop::Left, "1");
    r.setProp(VALUE, prop::Center, "1");
    o.SETJUSTIFICATION(VALUE, code);
    std::int32_t back = -1;
    o.SAVEJUSTIFICATION(VALUE, back);
    EXPECT_EQ(back, code);
    EXPECT_EQ(r.prop(VALUE, prop::Right) == "1", code == justify::Right);
    EXPECT_EQ(r.prop(VALUE, prop::Left) == "1", code == justify::Left);
    EXPECT_EQ(r.prop(VALUE, prop::Center) == "1", code == justify::Center);
  }
  // Any other code changes nothing.
  r.setProp(VALUE, prop::Right, "");
  r.setProp(VALUE, prop::Left, "1");
  r.setProp(VALUE, prop::Center, "");
  o.SETJUSTIFICATION(VALUE, 3);
  std::int32_t code = -1;
  o.SAVEJUSTIFICATION(VALUE, code);
  EXPECT_EQ(code, justify::Left);
}

}  // namespace
}  // namespace zl
