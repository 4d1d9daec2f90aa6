// Resource module zlsmu: the utility library's windows.
#include "resources/zlsmu_windows.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlsmures;

// Each WindowResource pairs the module name with one window name from the header and a lambda that
// adds that window's controls. The numbers come from the matching equate namespace, so a number
// changed there changes the control built here.
const rt::WindowResource prof(kModule, kProf, rt::win::Window, [](rt::Window& w) {
  using namespace PROF;
  w.setTitle("Changing a Projects Record");
  w.add(PROJECT_PROMPT, rt::ctl::Prompt, "&Project:");
  w.add(PROJECT, rt::ctl::Entry, "@s20");
  w.add(LANGFILE_PROMPT, rt::ctl::Prompt, "&Language File:");
  w.add(LANGFILE, rt::ctl::Entry, "@s64");
  w.add(TAGGED, rt::ctl::Check, "Import tagged files only");
  w.add(CLEARFILE, rt::ctl::Check, "Clear language file first");
  w.add(PICTURES, rt::ctl::Check, "Import pictures");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
});

const rt::WindowResource openPicFile(kModule, kOpenPicFile, rt::win::Window, [](rt::Window& w) {
  using namespace OPENPICFILE;
  w.setTitle("Picture Settings");
  w.add(NAME_PROMPT, rt::ctl::Prompt, "&Name:");
  w.add(NAME, rt::ctl::Entry, "@s255");
  w.add(LOCALE_PROMPT, rt::ctl::Prompt, "&Locale:");
  w.add(LOCALE, rt::ctl::Entry, "@n10");
  w.add(CURRENCYLOCALE_PROMPT, rt::ctl::Prompt, "&Currency Locale:");
  w.add(CURRENCYLOCALE, rt::ctl::Entry, "@n10");
  w.add(CURRENCYSYMBOL_PROMPT, rt::ctl::Prompt, "Currency &Symbol:");
  w.add(CURRENCYSYMBOL, rt::ctl::Entry, "@s6");
  w.add(FLAGS_PROMPT, rt::ctl::Prompt, "&Flags:");
  w.add(FLAGS, rt::ctl::Entry, "@n10");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
});

// The filter window has one entry and its prompt, then OK and Cancel; its equates run 1..4 in that
// order.
const rt::WindowResource filter(kModule, kFilterWindow, rt::win::Window, [](rt::Window& w) {
  using namespace FILTER;
  w.setTitle("Filter");
  w.add(PROMPT, rt::ctl::Prompt, "&Show records containing:");
  w.add(TEXT, rt::ctl::Entry, "@s20");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
});

// FILEGRP as the last argument puts the prompt, entry, browse button and note in the group box,
// while OK and Cancel stay on the window.
const rt::WindowResource selectFile(kModule, kSelectFile, rt::win::Window, [](rt::Window& w) {
  using namespace SELECTFILE;
  w.setTitle("Select File");
  w.add(FILEGRP, rt::ctl::Group, "File");
  w.add(FILE_PROMPT, rt::ctl::Prompt, "&File Name:", FILEGRP);
  w.add(FILENAME, rt::ctl::Entry, "@s255", FILEGRP);
  w.add(BROWSEBTN, rt::ctl::Button, "...", FILEGRP);
  w.setProp(BROWSEBTN, rt::prop::Tip, "Choose the file in a file dialog");
  // NOTE is added with empty text, so that place shows nothing until a value is given to it.
  w.add(NOTE, rt::ctl::String, "", FILEGRP);
  w.add(OK, rt::ctl::Button, "&OK");
  w.add(CANCEL, rt::ctl::Button, "&Cancel");
});

}  // namespace
