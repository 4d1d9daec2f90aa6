// Resource module zlta015: the form that walks through the untranslated
// entries of the language file.
#include "resources/zlta015_autoedit.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

using namespace zlta015;

const rt::WindowResource autoEdit(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Update Translation Item - Auto Edit Mode");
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
  w.add(FEQ::ICON, ctl::Image, "");
  w.add(FEQ::RECORD_PROMPT, ctl::Prompt, "&Record Number:");
  w.add(FEQ::QUEUEPOINTER, ctl::SString, "@n06");
  w.add(FEQ::OF_PROMPT, ctl::Prompt, "of");
  w.add(FEQ::RECORDSINQUEUE, ctl::SString, "@n06");
  w.add(FEQ::NEXTBUTTON, ctl::Button, "&Next");
  w.add(FEQ::PREVIOUSBUTTON, ctl::Button, "&Previous");
  w.add(FEQ::CANCELBUTTON, ctl::Button, "&Stop");
  w.add(FEQ::HELPBUTTON, ctl::Button, "&Help");
});

}  // namespace
