// Resource module zlta016: the form that changes one language-file entry.
#include "resources/zlta016_entryform.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

using namespace zlta016;

const rt::WindowResource changeEntry(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Update Translation Item");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.add(FEQ::LOOKUP_PROMPT, ctl::Prompt, "&Lookup Value:");
  w.add(FEQ::LOOKUP, ctl::Entry, "@s255");
  w.add(FEQ::LUHOTKEY, ctl::Entry, "@s1");
  // The lookup and its hot key are the application's own text, which the
  // engine looks up: shown for reference, never edited here (a changed
  // lookup would match nothing the application shows).
  for (int feq : {FEQ::LOOKUP, FEQ::LUHOTKEY}) w.setProp(feq, prop::ReadOnly, 1LL);
  w.add(FEQ::REPLACEMENT_PROMPT, ctl::Prompt, "&Replacement:");
  w.add(FEQ::REPLACEMENT, ctl::Entry, "@s255");
  w.add(FEQ::REPHOTKEY, ctl::Entry, "@s1");
  w.add(FEQ::UNDOBUTTON, ctl::Button, "&Undo");
  w.add(FEQ::ICON, ctl::Image, "");
  w.add(FEQ::OKBUTTON, ctl::Button, "OK");
  w.add(FEQ::HELPBUTTON, ctl::Button, "&Help");
  w.add(FEQ::CANCELBUTTON, ctl::Button, "Cancel");
});

}  // namespace
