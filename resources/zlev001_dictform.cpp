// Resource module zlev001: the form of one dictionary record.
#include "resources/zlev001_dictform.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// Every field sits in GROUP with its prompt declared just before it, so field order alternates
// prompt and entry. OK, Cancel and Help are added with parent 0, on the window outside the group.
const rt::WindowResource updateDict(kDictFormModule, kDictFormWindow, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATEDICTFILE;
  w.setTitle("Update the DictFile File");
  w.add(GROUP, rt::ctl::Group, "Edit the Dictionary File");
  w.add(DCT_LANGUAGE_PROMPT, rt::ctl::Prompt, "Language:", GROUP);
  // An entry's text is the picture its value is read back and shown through.
  w.add(DCT_LANGUAGE, rt::ctl::Entry, "@s3", GROUP);
  w.add(DCT_LOOKUP_PROMPT, rt::ctl::Prompt, "Lookup:", GROUP);
  w.add(DCT_LOOKUP, rt::ctl::Entry, "@s255", GROUP);
  w.add(DCT_LUHOTKEY_PROMPT, rt::ctl::Prompt, "L&ookup Hot Key", GROUP);
  w.add(DCT_LUHOTKEY, rt::ctl::Entry, "@s1", GROUP);
  w.add(DCT_REPLACEMENT_PROMPT, rt::ctl::Prompt, "Replacement:", GROUP);
  w.add(DCT_REPLACEMENT, rt::ctl::Entry, "@s255", GROUP);
  w.add(DCT_REPHOTKEY_PROMPT, rt::ctl::Prompt, "R&eplacement Hot Key", GROUP);
  w.add(DCT_REPHOTKEY, rt::ctl::Entry, "@s1", GROUP);
  w.add(DCT_ADDED_PROMPT, rt::ctl::Prompt, "Added:", GROUP);
  w.add(DCT_ADDED, rt::ctl::Entry, "@d4", GROUP);
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(HELP, rt::ctl::Button, "Help");
  // This runs last because setProp does nothing for a feq not yet added. Only the language, lookup
  // and replacement entries get this color.
  for (int feq : {DCT_LANGUAGE, DCT_LOOKUP, DCT_REPLACEMENT}) w.setProp(feq, rt::prop::Color, 0x8080FF);
});

}  // namespace
