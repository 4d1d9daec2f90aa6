// The translation editor's shared print layout (zlta_listprint.h).
#include "resources/zlta_listprint.h"

#include "platform/ui/window.h"

namespace zltaprint {

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// Sets position and width only; heights are left to the report.
void place(rt::Window& w, int feq, long x, long y, long width) {
  w.setProp(feq, prop::Xpos, x);
  w.setProp(feq, prop::Ypos, y);
  w.setProp(feq, prop::Width, width);
}

}  // namespace

// The three columns run 0 to 3200, 3300 to 6500 and 6600 to 7250, with a 100-unit gap between
// each. The third column therefore ends at the page width of 7250. The header lines step 200 apart
// (0, 200, 400, 600), then come the column titles at 850 and the rule at 1050.
void DefineListPrint(rt::Window& w, const char* title, const char* thirdTitle, const char* thirdPicture) {
  // Half-inch margins; the page fits Letter and A4 alike.
  w.set(prop::Xpos, "500");
  w.set(prop::Ypos, "500");
  w.set(prop::Width, "7250");
  w.set(prop::Height, "10000");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.add(HEADER, ctl::Header);
  w.add(TITLE, ctl::String, title, HEADER);
  place(w, TITLE, 0, 0, 6000);
  w.add(DATEPROMPT, ctl::String, "Print Date:", HEADER);
  place(w, DATEPROMPT, 0, 200, 1000);
  w.add(DATE, ctl::SString, "", HEADER);
  w.setProp(DATE, prop::Text, "@d6");
  place(w, DATE, 1000, 200, 1500);
  w.add(FILEPROMPT, ctl::String, "File:", HEADER);
  place(w, FILEPROMPT, 0, 400, 1000);
  w.add(FILENAME, ctl::SString, "", HEADER);
  w.setProp(FILENAME, prop::Text, "@s128");
  place(w, FILENAME, 1000, 400, 6250);
  w.add(COUNTPROMPT, ctl::String, "Entries:", HEADER);
  place(w, COUNTPROMPT, 0, 600, 1000);
  w.add(COUNT, ctl::SString, "", HEADER);
  w.setProp(COUNT, prop::Text, "@n8");
  place(w, COUNT, 1000, 600, 1000);
  w.add(LOOKUPTITLE, ctl::String, "Lookup Value", HEADER);
  place(w, LOOKUPTITLE, 0, 850, 3200);
  w.add(REPLACEMENTTITLE, ctl::String, "Replacement Value", HEADER);
  place(w, REPLACEMENTTITLE, 3300, 850, 3200);
  w.add(THIRDTITLE, ctl::String, thirdTitle, HEADER);
  place(w, THIRDTITLE, 6600, 850, 650);
  w.add(HEADERLINE, ctl::Line, "", HEADER);
  place(w, HEADERLINE, 0, 1050, 7250);

  w.add(DETAIL, ctl::Detail);
  // Each detail column copies the x and width of its header title, so every value prints under its
  // title.
  w.add(LOOKUP, ctl::SString, "", DETAIL);
  w.setProp(LOOKUP, prop::Text, "@s64");
  place(w, LOOKUP, 0, 0, 3200);
  w.add(REPLACEMENT, ctl::SString, "", DETAIL);
  w.setProp(REPLACEMENT, prop::Text, "@s64");
  place(w, REPLACEMENT, 3300, 0, 3200);
  w.add(THIRD, ctl::SString, "", DETAIL);
  w.setProp(THIRD, prop::Text, thirdPicture);
  place(w, THIRD, 6600, 0, 650);

  w.add(FOOTER, ctl::Footer);
  // A gap between the page's last line and its number.
  w.add(PAGEPROMPT, ctl::String, "Page", FOOTER);
  // "Page" spans 3250 to 3650 and the number spans 3650 to 4050, so the pair sits around the
  // middle of the 7250-wide page.
  place(w, PAGEPROMPT, 3250, 150, 400);
  w.add(PAGENO, ctl::String, "", FOOTER);
  w.setProp(PAGENO, prop::Text, "@n_3");
  // PAGENO has no text of its own. The PageNo property has it print the page number through its
  // @n_3 picture.
  w.setProp(PAGENO, prop::PageNo, 1);
  place(w, PAGENO, 3650, 150, 400);
}

}  // namespace zltaprint
