// Resource module zlta020: the preferences sheet (zlta020_setup.h). The
// program sets the title and the tree list's rows.
#include "resources/zlta020_setup.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta020;

// Sets all four of position and size for control `feq`; it is used only for the tree list, the
// sheet and the OK and Cancel buttons.
void at(rt::Window& w, int feq, int x, int y, int width, int height) {
  w.setProp(feq, prop::Xpos, x);
  w.setProp(feq, prop::Ypos, y);
  w.setProp(feq, prop::Width, width);
  w.setProp(feq, prop::Height, height);
}

// Registers the sheet under module zlta020 and window P1$WINDOW. The lambda fills in the window
// `w` it is given, adding each control under its FEQ number from zlta020_setup.h.
const rt::WindowResource setup(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Setup");
  w.set(prop::FontName, "MS Sans Serif");
  w.set(prop::FontSize, "8");
  // The tree list on the left picks the page of the sheet on the right; the
  // window keeps its size whether the sheet shows or not. The pages lay
  // their controls out themselves.
  w.set(prop::Width, "364");
  w.set(prop::Height, "222");
  w.add(FEQ::LIST, ctl::List);
  w.setProp(FEQ::LIST, prop::Format, "400L(2)T@s250@");
  // The list spans x 4 to 116 and the sheet starts at 120, which leaves the same 4-unit gap as the
  // outer margin. The sheet ends at x 360 of 364, and both end at y 200 of 222, above the buttons.
  at(w, FEQ::LIST, 4, 4, 112, 196);
  w.add(FEQ::SHEET, ctl::Sheet);
  at(w, FEQ::SHEET, 120, 4, 240, 196);

  // The last argument of add names the control the new one sits in. Each tab goes into the sheet,
  // and each page's controls go into their tab, an option or a group.
  w.add(FEQ::LANGUAGETAB, ctl::Tab, "Language", FEQ::SHEET);
  w.add(FEQ::LANGUAGE_PROMPT, ctl::Prompt,
        "Select the preferred language for running this program.  This will not take affect until the program is "
        "restarted.",
        FEQ::LANGUAGETAB);
  // The five radios sit in this option. Each radio's Value is the code the option stands for when
  // that radio is picked, for example enu for US English.
  w.add(FEQ::G_USERLANGUAGE, ctl::Option, "&User Language", FEQ::LANGUAGETAB);
  const struct {
    int feq;
    const char *text, *value;
  } languages[] = {{FEQ::RADIO_ENU, "US English", "enu"},
                   {FEQ::RADIO_ENG, "British English", "eng"},
                   {FEQ::RADIO_FRA, "French", "fra"},
                   {FEQ::RADIO_DEU, "German", "deu"},
                   {FEQ::RADIO_OTH, "Other", "OTH"}};
  for (const auto& l : languages) {
    w.add(l.feq, ctl::Radio, l.text, FEQ::G_USERLANGUAGE);
    w.setProp(l.feq, prop::Value, l.value);
  }
  // The group has no caption; it keeps the file prompt, the entry and its "..." button together on
  // the Language page.
  w.add(FEQ::FILEGRP, ctl::Group, "", FEQ::LANGUAGETAB);
  w.add(FEQ::G_VQTALF_PROMPT, ctl::Prompt, "&File:", FEQ::FILEGRP);
  w.add(FEQ::G_VQTALF, ctl::Entry, "@s254", FEQ::FILEGRP);
  w.add(FEQ::LOOKUPFILE, ctl::Button, "...", FEQ::FILEGRP);
  w.add(FEQ::G_RESTART, ctl::Check, "&Apply Language Change", FEQ::LANGUAGETAB);
  // The check box starts with Value 1, so it shows checked until the program sets it.
  w.setProp(FEQ::G_RESTART, prop::Value, "1");

  w.add(FEQ::TRANSLATIONTAB, ctl::Tab, "Translation", FEQ::SHEET);
  w.add(FEQ::EXTENSION_INFO, ctl::Prompt,
        "Enter the default extension to use when selecting a language file (tps for TopSpeed files, Ltf for the "
        "language files of an older version).",
        FEQ::TRANSLATIONTAB);
  w.add(FEQ::G_LFEXT_PROMPT, ctl::Prompt, "&Extension:", FEQ::TRANSLATIONTAB);
  w.add(FEQ::G_LFEXT, ctl::Entry, "@s3", FEQ::TRANSLATIONTAB);
  w.setProp(FEQ::G_LFEXT, prop::Color, 0x8080FFLL);
  w.add(FEQ::L_LANGOPENOPTION, ctl::Option, "&Open Language File When Starting Program", FEQ::TRANSLATIONTAB);
  // Here each radio's value is its own label, so the option reads ALWAYS, ASK or NEVER exactly as
  // shown.
  for (const auto& [feq, text] : {std::pair{FEQ::RADIO_ALWAYS, "ALWAYS"}, std::pair{FEQ::RADIO_ASK, "ASK"},
                                  std::pair{FEQ::RADIO_NEVER, "NEVER"}}) {
    w.add(feq, ctl::Radio, text, FEQ::L_LANGOPENOPTION);
    w.setProp(feq, prop::Value, text);
  }

  w.add(FEQ::DICTTAB, ctl::Tab, "Dictionary", FEQ::SHEET);
  w.add(FEQ::DICT_INFO, ctl::Prompt, "Language Code and Default Dictionary", FEQ::DICTTAB);
  w.add(FEQ::L_DICTFILE_PROMPT, ctl::Prompt, "Dict File:", FEQ::DICTTAB);
  w.add(FEQ::L_DICTFILE, ctl::Entry, "@s254", FEQ::DICTTAB);
  w.add(FEQ::LOOKUPFILE_2, ctl::Button, "...", FEQ::DICTTAB);
  w.add(FEQ::L_SLANGUAGE_PROMPT, ctl::Prompt, "&Language Code", FEQ::DICTTAB);
  w.add(FEQ::L_SLANGUAGE, ctl::Entry, "@s3", FEQ::DICTTAB);

  w.add(FEQ::FONTTAB, ctl::Tab, "Fonts", FEQ::SHEET);
  w.add(FEQ::FONT_INFO, ctl::Prompt, "Select font for use with replacement strings.", FEQ::FONTTAB);
  w.add(FEQ::FONTBTN, ctl::Button, "Font Dialog", FEQ::FONTTAB);
  w.add(FEQ::TYPEFACE_PROMPT, ctl::Prompt, "Face:", FEQ::FONTTAB);
  w.add(FEQ::TYPEFACE, ctl::SString, "@s30", FEQ::FONTTAB);
  w.add(FEQ::SIZE_PROMPT, ctl::Prompt, "Font Size:", FEQ::FONTTAB);
  w.add(FEQ::SIZE, ctl::SString, "@n3", FEQ::FONTTAB);
  w.add(FEQ::LSTYLE_PROMPT, ctl::Prompt, "Font Style:", FEQ::FONTTAB);
  w.add(FEQ::LSTYLE, ctl::SString, "@s80", FEQ::FONTTAB);
  w.add(FEQ::LCHARSET_PROMPT, ctl::Prompt, "CharSet:", FEQ::FONTTAB);
  w.add(FEQ::LCHARSET, ctl::SString, "@s40", FEQ::FONTTAB);

  // The buttons have no parent, so they sit on the window below the sheet. OK spans x 256 to 306
  // and Cancel 310 to 360, which lines up with the sheet's right edge at 360; both end at y 218.
  w.add(FEQ::OKBUTTON, ctl::Button, "OK");
  at(w, FEQ::OKBUTTON, 256, 204, 50, 14);
  w.add(FEQ::CANCELBUTTON, ctl::Button, "Cancel");
  at(w, FEQ::CANCELBUTTON, 310, 204, 50, 14);
});

}  // namespace
