// Resource module zlsmu: the file selection window.
#include "resources/zlsmu_selectfile.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlsmures;

// Registers the window under kModule and kSelectFile. The lambda gets the window and adds its
// controls by the SELECTFILE equates, which are the numbers the program uses to find them.
const rt::WindowResource selectFile(kModule, kSelectFile, rt::win::Window, [](rt::Window& w) {
  using namespace SELECTFILE;
  w.setTitle("Select File");
  w.add(FILEGRP, rt::ctl::Group, "File");
  // Passing FILEGRP as the last argument puts the prompt, entry, browse button and note inside the
  // group box. OK and Cancel take no parent, so they stay on the window itself.
  w.add(FILE_PROMPT, rt::ctl::Prompt, "&File Name:", FILEGRP);
  w.add(FILENAME, rt::ctl::Entry, "@s255", FILEGRP);
  w.add(BROWSEBTN, rt::ctl::Button, "...", FILEGRP);
  w.setProp(BROWSEBTN, rt::prop::Tip, "Choose the file in a file dialog");
  w.add(NOTE, rt::ctl::String, "", FILEGRP);
  w.add(OK, rt::ctl::Button, "&OK");
  w.add(CANCEL, rt::ctl::Button, "&Cancel");
});

}  // namespace
