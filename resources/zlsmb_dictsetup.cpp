// Resource module zlsmb, continued: the dictionary and language-code windows,
// the setup form and the About window.
#include "resources/zlsmb_dictsetup.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "resources/zlsmb_browses.h"

namespace {

using namespace zlsmbres;

// The background of a form's key entries (blue-green-red: a light red).
constexpr long long kKeyEntryColour = 0x8080FF;

// Registers the dictionary browse under module zlsmb. The lambda builds it control by control. The
// last argument of add names the toolbar, group or tab that a control sits in, and a control added
// without one sits on the window itself.
const rt::WindowResource browseDictFile(kModule, kBrowseDictFile, rt::win::Window, [](rt::Window& w) {
  using namespace BROWSEDICTFILE;
  w.setTitle("Browse the DictFile File");
  w.add(TOOLBAR, rt::ctl::ToolBar);
  w.add(L_LANGUAGE_PROMPT, rt::ctl::Prompt, "&Language Code Filter:", TOOLBAR);
  // The filter entry takes three characters, the same @s3 width as the language entry on the
  // update form.
  w.add(L_LANGUAGE, rt::ctl::Entry, "@s3", TOOLBAR);
  w.add(LOOKUP, rt::ctl::Button, "", TOOLBAR);
  w.setProp(LOOKUP, rt::prop::Icon, "ALTDOWN.ICO");
  w.setProp(LOOKUP, rt::prop::Msg, "Mouse Look Up Button");
  // Skip takes the icon-only lookup button out of the Tab order, as it does on the update form.
  w.setProp(LOOKUP, rt::prop::Skip, 1);
  w.add(FILTERBTN, rt::ctl::Button, "&Filter Off", TOOLBAR);
  w.setProp(FILTERBTN, rt::prop::Icon, "Filter.ico");
  // The list has no parent, so it lies below the toolbar rather than in it.
  w.add(BROWSE_1, rt::ctl::List);
  w.setProp(BROWSE_1, rt::prop::Msg, "Browsing Records");
  // Each of the six columns gives a width, an alignment, a heading between tildes and a picture.
  // They follow the update form's six entries in order: language, lookup, lookup hot key,
  // replacement, replacement hot key and added date. The two hot-key columns have no heading.
  w.setProp(BROWSE_1, rt::prop::Format,
            "39L(2)|M~Language~@s3@171L(2)|M~Lookup~@s255@8L(2)|M@s1@130L(2)|M~Replacement~@s255@8L(2)|M@s1@"
            "80R(2)|M~Added~C(0)@d6@");
  w.add(INSERT_2, rt::ctl::Button, "&Add");
  w.add(CHANGE_2, rt::ctl::Button, "&Edit");
  w.add(DELETE_2, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "E&xit");
  w.add(HELP, rt::ctl::Button, "Help");
});

const rt::WindowResource updateDictFile(kModule, kUpdateDictFile, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATEDICTFILE;
  w.setTitle("Update the DictFile File");
  w.add(GROUP, rt::ctl::Group, "Update Dictionary Record");
  w.add(DCT_LANGUAGE_PROMPT, rt::ctl::Prompt, "Language:", GROUP);
  w.add(DCT_LANGUAGE, rt::ctl::Entry, "@s3", GROUP);
  w.add(LOOKUP, rt::ctl::Button, "", GROUP);
  w.setProp(LOOKUP, rt::prop::Icon, "ALTDOWN.ICO");
  w.setProp(LOOKUP, rt::prop::Msg, "Mouse Look Up Button");
  w.setProp(LOOKUP, rt::prop::Skip, 1);  // for the mouse: Tab goes on to the next entry
  w.add(DCT_LOOKUP_PROMPT, rt::ctl::Prompt, "Lookup:", GROUP);
  w.add(DCT_LOOKUP, rt::ctl::Entry, "@s255", GROUP);
  w.add(DCT_LUHOTKEY_PROMPT, rt::ctl::Prompt, "L&ookup Hot Key", GROUP);
  w.add(DCT_LUHOTKEY, rt::ctl::Entry, "@s1", GROUP);
  w.add(DCT_REPLACEMENT_PROMPT, rt::ctl::Prompt, "Replacement:", GROUP);
  w.add(DCT_REPLACEMENT, rt::ctl::Entry, "@s255", GROUP);
  w.add(DCT_REPHOTKEY_PROMPT, rt::ctl::Prompt, "R&eplacement Hot Key", GROUP);
  w.add(DCT_REPHOTKEY, rt::ctl::Entry, "@s1", GROUP);
  w.add(DCT_ADDED_PROMPT, rt::ctl::Prompt, "Added:", GROUP);
  w.add(DCT_ADDED, rt::ctl::Entry, "@d6", GROUP);
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(HELP, rt::ctl::Button, "Help");
  // The language, lookup and replacement entries share the light-red key background, so these
  // three fields stand apart from the hot keys and the date.
  for (int feq : {DCT_LANGUAGE, DCT_LOOKUP, DCT_REPLACEMENT}) w.setProp(feq, rt::prop::Color, kKeyEntryColour);
});

const rt::WindowResource browseCodes(kModule, kBrowseCODES, rt::win::Window, [](rt::Window& w) {
  using namespace BROWSECODES;
  w.setTitle("Language Codes");
  w.add(BROWSE_1, rt::ctl::List);
  w.setProp(BROWSE_1, rt::prop::Msg, "Browsing Records");
  // Two columns, code and description, use the same @s3 and @s25 pictures as the entries on the
  // codes update form.
  w.setProp(BROWSE_1, rt::prop::Format, "25L(2)|M~Code~@s3@80L(2)|M~Descriptions~@s25@");
  w.add(SELECT_2, rt::ctl::Button, "&Select");
  w.add(INSERT_3, rt::ctl::Button, "&Add");
  w.add(CHANGE_3, rt::ctl::Button, "&Edit");
  w.add(DELETE_3, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "E&xit");
  w.add(HELP, rt::ctl::Button, "Help");
});

const rt::WindowResource updateCodes(kModule, kUpdateCodes, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATECODES;
  w.setTitle("Update the Codes File");
  w.add(GROUP, rt::ctl::Group, "Update Language Code");
  w.add(COD_COD_PROMPT, rt::ctl::Prompt, "Code:", GROUP);
  w.add(COD_COD, rt::ctl::Entry, "@s3", GROUP);
  // Every keystroke reaches the form, which keeps the code in lower case as it is typed.
  w.setProp(COD_COD, rt::prop::Imm, 1);
  // The code is this form's only key entry, so it alone gets the light-red background.
  w.setProp(COD_COD, rt::prop::Color, kKeyEntryColour);
  w.add(COD_DESCRIPTIONS_PROMPT, rt::ctl::Prompt, "Description:", GROUP);
  w.add(COD_DESCRIPTIONS, rt::ctl::Entry, "@s25", GROUP);
  w.setProp(COD_DESCRIPTIONS, rt::prop::Msg, "Code Descriptions");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(HELP, rt::ctl::Button, "Help");
});

const rt::WindowResource ctlF(kModule, kCtlF, rt::win::Window, [](rt::Window& w) {
  using namespace CTLF;
  w.setTitle("Setup");
  // No control here uses equate 0, so this gives Arial to the window as a whole. The title string
  // and the product prompt below set their own font.
  w.setProp(0, rt::prop::FontName, "Arial");
  w.add(SHEET1, rt::ctl::Sheet);
  w.add(TAB1, rt::ctl::Tab, "", SHEET1);
  w.add(GROUP1, rt::ctl::Group, "", TAB1);
  w.add(STRING2, rt::ctl::String, "Setup", GROUP1);
  w.setProp(STRING2, rt::prop::FontName, "Times New Roman");
  w.add(CTL_PATHTOFILES_PROMPT, rt::ctl::Prompt, "&Path To Files:", GROUP1);
  w.add(CTL_PATHTOFILES, rt::ctl::Entry, "@s52", GROUP1);
  w.setProp(CTL_PATHTOFILES, rt::prop::Msg, "Path resource app data files.");
  w.add(SELECTDIRBTN, rt::ctl::Button, "", GROUP1);
  w.setProp(SELECTDIRBTN, rt::prop::Icon, "AltDown.ico");
  // Shows kProductTitle, which the header declares together with the product version.
  w.add(PROMPT4, rt::ctl::Prompt, kProductTitle, GROUP1);
  w.setProp(PROMPT4, rt::prop::FontName, "Times New Roman");
  w.add(IMAGE1, rt::ctl::Image, "", GROUP1);
  // The image takes its icon file through the Text property, where buttons use Icon.
  w.setProp(IMAGE1, rt::prop::Text, "Lion.ico");
  w.add(PROMPT3, rt::ctl::Prompt, "Enter the path to you data files.", GROUP1);
  // The action message has no parent, so it sits outside the sheet, with a string picture of width
  // 40.
  w.add(ACTIONMESSAGE, rt::ctl::SString, "@S40");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
});

// The About window lists seven strings and has a single button labelled Exit, which carries the
// same icon as the setup image.
const rt::WindowResource aboutQRN(kModule, kAboutQRN, rt::win::Window, [](rt::Window& w) {
  using namespace ABOUTQRN;
  w.setTitle("About");
  w.setProp(0, rt::prop::FontName, "Arial");
  w.add(RESOURCEMANAGERVERSION, rt::ctl::String, "***");
  w.add(VERSION, rt::ctl::String, "***");
  w.add(STRING7, rt::ctl::String, "Using");
  w.add(VQLU, rt::ctl::String, "***");
  w.add(VQDC, rt::ctl::String, "***");
  w.add(VQFD, rt::ctl::String, "***");
  w.add(VQLT, rt::ctl::String, "***");
  w.add(BUTTON1, rt::ctl::Button, "Exit");
  w.setProp(BUTTON1, rt::prop::Icon, "Lion.ico");
});

}  // namespace
