// Resource module zlta015: the form that walks through the untranslated
// entries of the language file.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// Control numbers: ?LFQ:LOOKUP 1, ?LFQ:LUHOTKEY 2, ?LFQ:REPLACEMENT 3,
// ?LFQ:REPHOTKEY 4, ?ICON 6, ?NEXTBUTTON 12, ?PREVIOUSBUTTON 13,
// ?CANCELBUTTON 9, ?HELPBUTTON 8, ?QUEUEPOINTER 14, ?RECORDSINQUEUE 15,
// prompts 10, 11, 16, 17.
const rt::WindowResource autoEdit("zlta015", "P1$WINDOW", rt::win::Window, [](rt::Window& w) {
  w.setTitle("Update Translation Item - Auto Edit Mode");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.add(10, ctl::Prompt, "&Lookup Value:");
  w.add(1, ctl::Entry, "@s255");
  w.add(2, ctl::Entry, "@s1");
  w.add(11, ctl::Prompt, "&Replacement:");
  w.add(3, ctl::Entry, "@s255");
  w.add(4, ctl::Entry, "@s1");
  w.add(6, ctl::Image, "");
  w.add(16, ctl::Prompt, "&Record Number:");
  w.add(14, ctl::Text, "@n06");
  w.add(17, ctl::Prompt, "of");
  w.add(15, ctl::Text, "@n06");
  w.add(12, ctl::Button, "&Next");
  w.add(13, ctl::Button, "&Previous");
  w.add(9, ctl::Button, "&Stop");
  w.add(8, ctl::Button, "&Help");
});

}  // namespace
