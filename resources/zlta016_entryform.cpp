// Resource module zlta016: the form that changes one language-file entry.
#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// Control numbers: ?LFQ:LOOKUP 1, ?LFQ:LUHOTKEY 2, ?LFQ:REPLACEMENT 3,
// ?LFQ:REPHOTKEY 4, ?UNDOBUTTON 5, ?ICON 6, ?OKBUTTON 7, ?HELPBUTTON 8,
// ?CANCELBUTTON 9, the two prompts 10 and 11.
const rt::WindowResource changeEntry("zlta016", "P1$WINDOW", rt::win::Window, [](rt::Window& w) {
  w.setTitle("Update Translation Item");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.add(10, ctl::Prompt, "&Lookup Value:");
  w.add(1, ctl::Entry, "@s255");
  w.add(2, ctl::Entry, "@s1");
  w.add(11, ctl::Prompt, "&Replacement:");
  w.add(3, ctl::Entry, "@s255");
  w.add(4, ctl::Entry, "@s1");
  w.add(5, ctl::Button, "&Undo");
  w.add(6, ctl::Image, "");
  w.add(7, ctl::Button, "OK");
  w.add(8, ctl::Button, "&Help");
  w.add(9, ctl::Button, "Cancel");
});

}  // namespace
