// Resource module zlta012: "Set Language Code" (zlta012_langcode.h).
#include "resources/zlta012_langcode.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta012;

// Registers the language-code window: one entry with its prompt, an OK button and a button to
// restore the last entry. There is no Cancel button.
const rt::WindowResource langCode(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Set Language Code");
  w.set(prop::FontName, "MS Sans Serif");
  w.set(prop::FontSize, "8");
  w.add(FEQ::G_SLANGUAGE_PROMPT, ctl::Prompt, "&Language Code:");
  w.add(FEQ::G_SLANGUAGE, ctl::Entry, "@s3");
  w.add(FEQ::OKBUTTON, ctl::Button, "OK");
  w.add(FEQ::RESTOREBUTTON, ctl::Button, "&Restore Last Entry");
});

}  // namespace
