// Resource module zlev025: the form of one extra runtime error text.
#include "resources/zlev025_errorform.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// One group holds the number, the source and the translation with their prompts, plus the
// dictionary button; OK, Cancel and Help stand outside it.
const rt::WindowResource updateErrors(kErrorFormModule, kErrorFormWindow, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATEERRORS;
  w.setTitle("Update the Errors File");
  w.setProp(0, rt::prop::Hlp, "UpdateErrors");
  w.add(GROUP, rt::ctl::Group, "Edit Error Translation");
  w.add(ERR_ERRORNUMBER_PROMPT, rt::ctl::Prompt, "Error Number:", GROUP);
  // A three-digit number picture, the same width as the @n3 Error column of the errors browse.
  w.add(ERR_ERRORNUMBER, rt::ctl::Spin, "@n3B", GROUP);
  w.setProp(ERR_ERRORNUMBER, rt::prop::Color, 0x8080FF);
  w.add(ERR_SOURCE_PROMPT, rt::ctl::Prompt, "Source:", GROUP);
  w.add(ERR_SOURCE, rt::ctl::Entry, "@s255", GROUP);
  w.add(ERR_TRANSLATION_PROMPT, rt::ctl::Prompt, "Translation:", GROUP);
  // The translation, like the source, allows 255 characters.
  w.add(ERR_TRANSLATION, rt::ctl::Entry, "@s255", GROUP);
  w.add(BUTTON4, rt::ctl::Button, "&Get Translataion from Dictionary", GROUP);
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(HELP, rt::ctl::Button, "Help");
});

}  // namespace
