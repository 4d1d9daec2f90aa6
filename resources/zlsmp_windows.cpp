// Resource module zlsmp: the language-code picker and the "Translation File
// Wizard".
#include "resources/zlsmp_windows.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlsmpres;

// The picker puts its list on the sheet's one tab. The Select, Close and Help buttons are added
// without a parent, so they lie outside the sheet.
const rt::WindowResource selectCodes(kModule, kSelectCodes, rt::win::Window, [](rt::Window& w) {
  using namespace SELECTCODES;
  w.setTitle("Browse the Codes File");
  // Sets the help topic on the window itself rather than on a control.
  w.set(rt::prop::Hlp, "SelectCodes");
  w.add(SHEET, rt::ctl::Sheet);
  w.add(CURRENTTAB, rt::ctl::Tab, "Select a Language Code", SHEET);
  w.add(BROWSE_1, rt::ctl::List, "", CURRENTTAB);
  // The same two columns as the codes browse of module zlsmb, with the first heading shortened to
  // Cod.
  w.setProp(BROWSE_1, rt::prop::Format, "25L(2)|M~Cod~@s3@80L(2)|M~Descriptions~@s25@");
  w.setProp(BROWSE_1, rt::prop::Msg, "Browsing Records");
  w.add(SELECT_2, rt::ctl::Button, "&Select");
  w.add(CLOSE, rt::ctl::Button, "Close");
  w.add(HELP, rt::ctl::Button, "Help");
});

const rt::WindowResource convert(kModule, kConvert, rt::win::Window, [](rt::Window& w) {
  using namespace CONVERT;
  w.setTitle("Translation File Wizard");
  w.add(PROMPT1, rt::ctl::Prompt, "Translation File Wizard");
  // The wizard sheet gets six tabs in this order: Intro, Open, Save, Trn, Dct and Finish.
  w.add(WIZARD, rt::ctl::Sheet);

  w.add(INTROTAB, rt::ctl::Tab, "Intro", WIZARD);
  w.add(INTROPROMPT, rt::ctl::Prompt,
        "This wizard copies translations between the String (STR), Type (TYP) and Translation Group (TRN) "
        "file formats.",
        INTROTAB);
  w.add(L_CHOICE, rt::ctl::Option, "&What are the Source and Target File Types?", INTROTAB);
  // The last two radios carry each other's value.
  static const char* const labels[] = {"&1 TYP to STR", "&2 TYP to TRN", "&3 STR to TYP",
                                       "&4 STR to TRN", "&5 TRN to TYP", "&6 TRN to STR",
                                       "&7 TRN to TRN", "&8 Merge STRs", "&9 Merge TYPs"};
  static const int values[] = {1, 2, 3, 4, 5, 6, 7, 9, 8};
  // Radios 6 to 14 go into the L_CHOICE option in label order. Each takes its value from the
  // table, so picking a radio gives the option that value.
  for (int i = 0; i < 9; ++i) {
    w.add(CHOICE_FIRST + i, rt::ctl::Radio, labels[i], L_CHOICE);
    // For example, i = 7 adds radio 13, labelled Merge STRs, with value 9, and i = 8 adds radio
    // 14, Merge TYPs, with value 8.
    w.setProp(CHOICE_FIRST + i, rt::prop::Value, values[i]);
  }

  w.add(OPENTAB, rt::ctl::Tab, "Open", WIZARD);
  // Each step tab starts with two prompts of empty text and a group that holds its fields.
  w.add(OPEN1PROMPT, rt::ctl::Prompt, "", OPENTAB);
  w.add(OPEN2PROMPT, rt::ctl::Prompt, "", OPENTAB);
  w.add(OPENGRP, rt::ctl::Group, "", OPENTAB);
  w.add(LDS_PROMPT, rt::ctl::Prompt, "File:", OPENGRP);
  w.add(LDS, rt::ctl::Entry, "@s255", OPENGRP);
  w.add(SOURCEBTN, rt::ctl::Button, "&Select...", OPENGRP);

  w.add(SAVETAB, rt::ctl::Tab, "Save", WIZARD);
  w.add(SAVE1PROMPT, rt::ctl::Prompt, "", SAVETAB);
  w.add(SAVE2PROMPT, rt::ctl::Prompt, "", SAVETAB);
  w.add(SAVEGRP, rt::ctl::Group, "", SAVETAB);
  w.add(LDT_PROMPT, rt::ctl::Prompt, "&Target File:", SAVEGRP);
  w.add(LDT, rt::ctl::Entry, "@s255", SAVEGRP);
  w.add(TARGETBTN, rt::ctl::Button, "S&elect...", SAVEGRP);

  w.add(TRNTAB, rt::ctl::Tab, "Trn", WIZARD);
  w.add(TRN1PROMPT, rt::ctl::Prompt, "", TRNTAB);
  w.add(TRN2PROMPT, rt::ctl::Prompt, "", TRNTAB);
  w.add(TRNGRP, rt::ctl::Group, "", TRNTAB);
  w.add(L_TRNTYPE, rt::ctl::Option, "&TRN File Type", TRNGRP);
  w.add(TRNTYPE_SINGLE, rt::ctl::Radio, "PString -- Single Entry", L_TRNTYPE);
  // Single-entry files give the TRN type option the value 1, and source/replacement pairs give it
  // the value 2.
  w.setProp(TRNTYPE_SINGLE, rt::prop::Value, 1);
  w.add(TRNTYPE_PAIRS, rt::ctl::Radio, "PString -- Source/Replacement Pairs", L_TRNTYPE);
  w.setProp(TRNTYPE_PAIRS, rt::prop::Value, 2);
  w.add(L_GROUPNAME_PROMPT, rt::ctl::Prompt, "&Group Name", TRNGRP);
  w.add(L_GROUPNAME, rt::ctl::Entry, "@s40", TRNGRP);

  w.add(DCTTAB, rt::ctl::Tab, "Dct", WIZARD);
  w.add(DCT1PROMPT, rt::ctl::Prompt, "", DCTTAB);
  w.add(DCT2PROMPT, rt::ctl::Prompt, "", DCTTAB);
  w.add(DCTGRP, rt::ctl::Group, "", DCTTAB);
  w.add(L_LANGUAGE_PROMPT, rt::ctl::Prompt, "&Language Code:", DCTGRP);
  w.add(L_LANGUAGE, rt::ctl::Entry, "@s3", DCTGRP);
  w.add(LOOKUP, rt::ctl::Button, "", DCTGRP);
  w.setProp(LOOKUP, rt::prop::Icon, "ALTDOWN.ICO");
  // Unlike the lookup buttons of module zlsmb, which set Msg, this one sets Tip.
  w.setProp(LOOKUP, rt::prop::Tip, "Mouse Look Up Button");
  w.setProp(LOOKUP, rt::prop::Skip, 1);  // for the mouse: Tab goes on to the next entry
  w.add(L_DCT_PROMPT, rt::ctl::Prompt, "&Dictionary File:", DCTGRP);
  w.add(L_DCT, rt::ctl::Entry, "@s255", DCTGRP);
  w.add(DCTBTN, rt::ctl::Button, "Se&lect...", DCTGRP);

  w.add(FINISHTAB, rt::ctl::Tab, "Finish", WIZARD);
  w.add(FINISH1PROMPT, rt::ctl::Prompt, "", FINISHTAB);
  w.add(FINISH2PROMPT, rt::ctl::Prompt, "", FINISHTAB);
  w.add(FINISHGRP, rt::ctl::Group, "", FINISHTAB);
  w.add(DISPLAYSOURCE_PROMPT, rt::ctl::Prompt, "Source:", FINISHGRP);
  // Source and target are shown in display strings of width 20, not in editable entries.
  w.add(L_DISPLAYSOURCE, rt::ctl::SString, "@s20", FINISHGRP);
  w.add(DISPLAYTARGET_PROMPT, rt::ctl::Prompt, "Target:", FINISHGRP);
  w.add(L_DISPLAYTARGET, rt::ctl::SString, "@s20", FINISHGRP);

  // Back, Next, Finish and Cancel have no parent, so they lie outside the sheet rather than on any
  // one tab.
  w.add(BACKBTN, rt::ctl::Button, " &Back");
  w.add(NEXTBTN, rt::ctl::Button, "&Next");
  w.add(FINISHBTN, rt::ctl::Button, "&Finish");
  w.add(CANCELBTN, rt::ctl::Button, "&Cancel");
});

}  // namespace
