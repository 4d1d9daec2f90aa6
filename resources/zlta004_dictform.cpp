// Resource module zlta004: the dictionary form (zlta004_dictform.h).
#include "resources/zlta004_dictform.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta004;

// Registers the dictionary form under zlta004's kModule and kWindow. Each entry follows its
// prompt, and the lookup and replacement entries are each followed by a one-character hot-key
// entry.
const rt::WindowResource dictForm(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Update Dictionary");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.set(prop::Hlp, "~Editing_Dictoinary_Files");
  w.add(FEQ::LANGUAGE_PROMPT, ctl::Prompt, "&Language:");
  w.add(FEQ::DCT_LANGUAGE, ctl::Entry, "@s3");
  // The language entry is the only control given a Color, set right after the entry is added.
  w.setProp(FEQ::DCT_LANGUAGE, prop::Color, 0x8080FFLL);
  w.add(FEQ::LOOKUP_PROMPT, ctl::Prompt, "&Lookup:");
  w.add(FEQ::DCT_LOOKUP, ctl::Entry, "@s255");
  w.add(FEQ::DCT_LUHOTKEY, ctl::Entry, "@s1");
  w.add(FEQ::REPLACEMENT_PROMPT, ctl::Prompt, "&Replacement:");
  w.add(FEQ::DCT_REPLACEMENT, ctl::Entry, "@s255");
  w.add(FEQ::DCT_REPHOTKEY, ctl::Entry, "@s1");
  w.add(FEQ::ADDED_PROMPT, ctl::Prompt, "Date &Added:");
  w.add(FEQ::DCT_ADDED, ctl::Entry, "@d6");
  w.add(FEQ::OK, ctl::Button, "OK");
  w.add(FEQ::CANCEL, ctl::Button, "Cancel");
  w.add(FEQ::HELP, ctl::Button, "Help");
  // HELP takes the HelpIndex standard action, while the window's Hlp property names the topic.
  w.setProp(FEQ::HELP, prop::Std, rt::stdaction::HelpIndex);
});

}  // namespace
