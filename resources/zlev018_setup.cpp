// Resource module zlev018: the environment builder's setup window.
#include "resources/zlev018_setup.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// Four tabs on one sheet (Setup, Language, Processing Options and Dictionary File), with a list
// added before the sheet and OK and Cancel outside it.
const rt::WindowResource setup(kSetupModule, kSetupWindow, rt::win::Window, [](rt::Window& w) {
  using namespace SETUP;
  w.setTitle("Setup");
  w.add(LIST, rt::ctl::List);
  // A single column, 400 wide, for strings of up to 250 characters.
  w.setProp(LIST, rt::prop::Format, "400L(2)T@s250@");
  w.add(SHEET, rt::ctl::Sheet);
  w.add(TITLETAB, rt::ctl::Tab, "Setup", SHEET);
  w.add(PROMPT12, rt::ctl::Prompt, "Environment Builder", TITLETAB);
  w.add(VQWEB, rt::ctl::String, kWebLink, TITLETAB);
  w.add(VQEMAIL, rt::ctl::String, "support@localhost", TITLETAB);
  // Two empty regions share the title tab with the web and mail strings.
  w.add(WEBREGION, rt::ctl::Region, "", TITLETAB);
  w.add(EMAILREGION, rt::ctl::Region, "", TITLETAB);
  w.add(LANGTAB, rt::ctl::Tab, "Language", SHEET);
  w.add(PROMPT1, rt::ctl::Prompt,
        "Select the preferred language for running this program.  This will not take affect until the program is "
        "restarted.",
        LANGTAB);
  // The option holds the chosen radio's value.
  w.add(G_USERLANGUAGE, rt::ctl::Option, "&User Language", LANGTAB);
  struct Radio {
    int feq;
    const char* text;
    const char* value;
  };
  // Each radio's value is the code the option takes when that radio is chosen: "enu", "eng",
  // "fra", "deu", or "OTH" for Other.
  static const Radio radios[] = {{RADIO_ENU, "US English", "enu"},
                                 {RADIO_ENG, "British English", "eng"},
                                 {RADIO_FRA, "French", "fra"},
                                 {RADIO_DEU, "German", "deu"},
                                 {RADIO_OTH, "Other", "OTH"}};
  // Radios are created in table order, and each keeps the number from its feq field, so reordering
  // the table changes only the order of creation.
  for (const Radio& r : radios) {
    w.add(r.feq, rt::ctl::Radio, r.text, G_USERLANGUAGE);
    w.setProp(r.feq, rt::prop::Value, r.value);
  }
  // An untitled group holding the file prompt, its entry and the lookup button.
  w.add(FILEGRP, rt::ctl::Group, "", LANGTAB);
  w.add(G_ZLSMLF_PROMPT, rt::ctl::Prompt, "&File:", FILEGRP);
  w.add(G_ZLSMLF, rt::ctl::Entry, "@s254", FILEGRP);
  w.add(LOOKUPFILE, rt::ctl::Button, "...", FILEGRP);
  w.add(G_RESTART, rt::ctl::Check, "&Apply Language Change", LANGTAB);
  w.add(PROCESSTAB, rt::ctl::Tab, "Processing Options", SHEET);
  w.add(PROMPT_LTFEXT_NOTE, rt::ctl::Prompt, "Enter the preferred extension for language files.  The default is Typ.",
        PROCESSTAB);
  w.add(G_LTFEXT_PROMPT, rt::ctl::Prompt, "Language File Ext:", PROCESSTAB);
  w.add(G_LTFEXT, rt::ctl::Entry, "@s3", PROCESSTAB);
  w.add(DCTTAB, rt::ctl::Tab, "Dictionary File", SHEET);
  w.add(PROMPT10, rt::ctl::Prompt,
        "Enter the path to the default dictionary.  Dictionary files take the extension LDF.", DCTTAB);
  w.add(G_DICTFILE_PROMPT, rt::ctl::Prompt, "&Dictionary &File:", DCTTAB);
  // Room for a path of up to 255 characters.
  w.add(G_DICTFILE, rt::ctl::Entry, "@s255", DCTTAB);
  w.add(SELECTDCTBTN, rt::ctl::Button, "...", DCTTAB);
  w.add(OKBUTTON, rt::ctl::Button, "OK");
  w.add(CANCELBUTTON, rt::ctl::Button, "Cancel");
});

}  // namespace
