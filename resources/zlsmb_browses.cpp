// Resource module zlsmb: the windows of the string manager's browses and forms.
#include "resources/zlsmb_browses.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlsmbres;

// The projects browse: an Actions menu, a toolbar built from the tools table, the project list and
// the usual browse buttons, with Exit as its close button.
const rt::WindowResource proB(kModule, kProB, rt::win::Window, [](rt::Window& w) {
  using namespace PROB;
  // The key code the shortcuts count from: the first tool takes Shift | F2, and the next three add
  // 1, 2 and 3 to F2 before the Shift flag is ORed in.
  constexpr int F2 = 0x71;
  w.setTitle("Browse Projects");
  w.setProp(0, rt::prop::Hlp, "~PROJECT_BROWSE");
  w.add(MENUBAR, rt::ctl::MenuBar);
  w.add(ACTIONS, rt::ctl::Menu, "&Actions", MENUBAR);
  w.add(FILELIST, rt::ctl::Item, "Browse &Text File List", ACTIONS);
  w.add(QRNP, rt::ctl::Item, "&Create Language File", ACTIONS);
  w.add(QRNB, rt::ctl::Item, "&Browse Language File", ACTIONS);
  w.add(CREATENEWLANGUAGESET, rt::ctl::Item, "Create &New Tps Language Records", ACTIONS);
  w.add(ITEM5, rt::ctl::Item, "&Merge Source Files", ACTIONS);
  w.add(SEPARATOR, rt::ctl::Item, "", ACTIONS);
  w.add(ACTIONSREBUILDHIGHLIGHTLANGUAGEFILE, rt::ctl::Item, "&Rebuild Highlight Language File", ACTIONS);
  w.add(TOOLBAR, rt::ctl::ToolBar);
  // One toolbar button's settings. A key of 0, or an empty status or tip, means that property is
  // left unset.
  struct Tool {
    int feq;
    const char* text;
    const char* icon;
    int key;
    const char* status;
    const char* tip;
  };
  // Six tools in creation order. Only the first four carry keys, messages and tips; the Default
  // and Filter buttons carry just text and an icon.
  static const Tool tools[] = {{FILES, "SH+F2 Files", "LINES.ICO", rt::key::Shift | F2,
                                "Browse and tag list of text resource files.", "Browse Text Files"},
                               {MERGEFILES, "SH+F3 Merge", "MERGE.ICO", rt::key::Shift | (F2 + 1),
                                "Merge Resource Files in tps file.", "Merge Text Files"},
                               {BROWSELANGFILEBUTTON, "SH+F4 View", "View.ico", rt::key::Shift | (F2 + 2),
                                "Browse tps resource file.", "Browse Tps Resource File"},
                               {NEWLANGUAGEBUTTON, "SH+F5 Copy", "COPIES.ICO", rt::key::Shift | (F2 + 3),
                                "Create Variables for New Language", "Duplicate Tps Resource File"},
                               {PICDEFAULTBTN, "SH+F6 Default", "Pic.ico", 0, "", ""},
                               {FILTERBTN, "&Filter Off", "Filter.ico", 0, "", ""}};
  // The icon is always set, but the other three are guarded: the key by a nonzero test, and the
  // status and tip by a first-character test. An empty string therefore skips its property.
  for (const Tool& t : tools) {
    w.add(t.feq, rt::ctl::Button, t.text, TOOLBAR);
    w.setProp(t.feq, rt::prop::Icon, t.icon);
    if (t.key) w.setProp(t.feq, rt::prop::Key, t.key);
    if (*t.status) w.setProp(t.feq, rt::prop::Msg, t.status);
    if (*t.tip) w.setProp(t.feq, rt::prop::Tip, t.tip);
  }
  w.add(LIST, rt::ctl::List);
  // Project name of up to 20 characters in an 80-wide column, and resource file name of up to 64
  // in a 256-wide one.
  w.setProp(LIST, rt::prop::Format, "80L(2)|M~Project Name~@s20@256L(2)|M~Resource File Name~@s64@");
  w.add(SELECT, rt::ctl::Button, "&Select");
  w.add(INSERT, rt::ctl::Button, "&Add");
  w.add(CHANGE, rt::ctl::Button, "&Edit");
  w.add(DELETE, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "E&xit");
});

// The form for one project: its name, its language file, and three import checks that each store
// "1" when ticked.
const rt::WindowResource updateProject(kModule, kUpdateProject, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATEPROJECT;
  w.setTitle("Update the Projects File");
  w.add(PROJECT_PROMPT, rt::ctl::Prompt, "&Project Name:");
  w.add(PROJECT, rt::ctl::Entry, "@s20");
  w.add(RESOURCEFILENAME_PROMPT, rt::ctl::Prompt, "&Language File:");
  w.add(RESOURCEFILENAME, rt::ctl::Entry, "@s64");
  w.add(TAGGEDFILES, rt::ctl::Check, "Import tagged files only");
  w.setProp(TAGGEDFILES, rt::prop::Value, "1");
  w.add(CLEARFILE, rt::ctl::Check, "Clear language file first");
  w.setProp(CLEARFILE, rt::prop::Value, "1");
  w.add(PICTURES, rt::ctl::Check, "Import pictures");
  w.setProp(PICTURES, rt::prop::Value, "1");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
});

// The file list browse: nine tag and filter buttons from a table, the file list, and Add Files and
// Delete Tagged beside the usual browse buttons.
const rt::WindowResource fileListB(kModule, kFileListB, rt::win::Window, [](rt::Window& w) {
  using namespace FILELISTB;
  w.setTitle("File List");
  w.setProp(0, rt::prop::Hlp, "~TEXT_FILE_BROWSE");
  // One button's settings; an empty tip leaves the tip unset, as it does for Filter.
  struct Btn {
    int feq;
    const char* text;
    const char* icon;
    const char* tip;
  };
  // Buttons are created in table order, with Filter fifth, between Prev Tag and Tag All.
  static const Btn buttons[] = {{TAGONE, "&Tag", "TAGONE.ICO", "Tag this item"},
                                {UNTAGONE, "&Untag", "UNTAGONE.ICO", "Untag this item"},
                                {FLIPONE, "&Flip", "FLIPONE.ICO", "Flip the tag on this item"},
                                {PREVTAG, "&Prev Tag", "PREVTAG.ICO", "Go to previous tagged item"},
                                {FILTERBTN, "&Filter Off", "Filter.ico", ""},
                                {TAGALL, "Tag &All", "TAGALL2.ICO", "Tag all items"},
                                {UNTAGALL, "Unta&g All", "UNTAGAL2.ICO", "Untag all items"},
                                {FLIPALL, "F&lip All", "FLIPALL2.ICO", "Flip the tags on all items"},
                                {NEXTTAG, "&Next Tag", "NEXTTAG.ICO", "Go to next tagged item"}};
  // Added with no parent, unlike proB's tools, which sit on TOOLBAR.
  for (const Btn& b : buttons) {
    w.add(b.feq, rt::ctl::Button, b.text);
    w.setProp(b.feq, rt::prop::Icon, b.icon);
    if (*b.tip) w.setProp(b.feq, rt::prop::Tip, b.tip);
  }
  w.add(LIST, rt::ctl::List);
  // Three columns: an 11-wide first column with a 10-character picture, then the 64-character file
  // name and the 60-character description.
  w.setProp(LIST, rt::prop::Format, "11L(2)|MI@s10@256L(2)|M~File Name~@s64@240L(2)|M~Description~@s60@");
  w.add(DIRECTORYBUTTON, rt::ctl::Button, "Add Files");
  w.setProp(DIRECTORYBUTTON, rt::prop::Icon, "Lboxfmt.ico");
  w.add(DELETETAGGED, rt::ctl::Button, "De&lete Tagged");
  w.setProp(DELETETAGGED, rt::prop::Icon, "Delete.ico");
  w.add(SELECT, rt::ctl::Button, "&Select");
  w.add(INSERT, rt::ctl::Button, "&Add");
  w.add(CHANGE, rt::ctl::Button, "Edit");
  w.add(DELETE, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "E&xit");
});

// The form for one text file: its name with a lookup button, a description, and a choice between a
// text file and source code.
const rt::WindowResource fileListF(kModule, kFileListF, rt::win::Window, [](rt::Window& w) {
  using namespace FILELISTF;
  w.setTitle("Text File");
  w.setProp(0, rt::prop::Hlp, "~RESOURCE_MANAGER");
  w.add(FIL_FILENAME_PROMPT, rt::ctl::Prompt, "&File Name:");
  w.add(FIL_FILENAME, rt::ctl::Entry, "@s64");
  w.setProp(FIL_FILENAME, rt::prop::Msg, "Path and name of text resource file.");
  w.setProp(FIL_FILENAME, rt::prop::Color, 8421631LL);
  w.add(FILEBUTTON, rt::ctl::Button);
  w.setProp(FILEBUTTON, rt::prop::Icon, "Altdown.ico");
  // The button answers Alt+Down, the key its icon shows.
  w.setProp(FILEBUTTON, rt::prop::Key, rt::key::Alt | rt::key::Down);
  w.add(FIL_DESCRIPTION_PROMPT, rt::ctl::Prompt, "&Description:");
  w.add(FIL_DESCRIPTION, rt::ctl::Entry, "@s60");
  w.setProp(FIL_DESCRIPTION, rt::prop::Msg, "Text resource file description.");
  // The option stores the chosen radio's value: "0" for a TLF text file and "1" for source code.
  w.add(FIL_SOURCEFILE, rt::ctl::Option, "File and String Type");
  w.add(RADIO_TLF, rt::ctl::Radio, "TLF (TextFile)", FIL_SOURCEFILE);
  w.setProp(RADIO_TLF, rt::prop::Value, "0");
  w.add(RADIO_SOURCE, rt::ctl::Radio, "Source Code", FIL_SOURCEFILE);
  w.setProp(RADIO_SOURCE, rt::prop::Value, "1");
  // A prompt listing the source kinds, not a control the user sets.
  w.add(KINDS, rt::ctl::Prompt, "Source code:  CLW, TPL, TPW, TXA, INC, TRN Files");
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(ACTIONMESSAGE, rt::ctl::SString);
});

// The file picker: a directory entry with its button, a mask, the file list with marks, Mark All
// and Unmark All, the update button, and a progress bar on a 0 to 100 range.
const rt::WindowResource getFromDirectory(kModule, kGetFromDirectory, rt::win::Window, [](rt::Window& w) {
  using namespace GETFROMDIRECTORY;
  w.setTitle("Select Files to Parse");
  w.setProp(0, rt::prop::Timer, 100);
  w.add(PROMPT, rt::ctl::Prompt,
        "Enter path and mask to list files.  Press mouseleft or space bar to mark or unmark a file.");
  w.add(DIRBUTTON, rt::ctl::Button);
  w.setProp(DIRBUTTON, rt::prop::Icon, "AltDown.ico");
  w.add(DIRECTORYVARIABLE, rt::ctl::Entry, "@s255");
  w.add(MASK_PROMPT, rt::ctl::Prompt, "&Mask:");
  // A combo, so the user can type a mask as well as choose one of the seven listed in From.
  w.add(MASK, rt::ctl::Combo, "@s12");
  w.setProp(MASK, rt::prop::From, "*.CLW|*.TLF|*.TXA|*.TPL|*.TPW|*.TRN|*.INC");
  // Holds up to 255 characters, as the directory entry does.
  w.add(FILEPATH, rt::ctl::Entry, "@s255");
  w.add(LIST1, rt::ctl::List);
  // The first column shows a marked row's "*" (the display has no marking of its own).
  w.setProp(LIST1, rt::prop::Format, "11L(2)|M@s1@240L(2)|M~Name~@s60@48L(2)|M~Type~@s12@");
  w.add(MARKALL, rt::ctl::Button, "Mark &All");
  w.add(UNMARKALL, rt::ctl::Button, "&Unmark All");
  w.add(OKBUTTON, rt::ctl::Button, "&Update File List");
  w.add(CANCELBUTTON, rt::ctl::Button, "Exit");
  w.setProp(CANCELBUTTON, rt::prop::Icon, "Close.ico");
  w.add(PROGRESS, rt::ctl::Progress);
  w.setProp(PROGRESS, rt::prop::RangeLow, 0);
  w.setProp(PROGRESS, rt::prop::RangeHigh, 100);
});

// A labels browse whose columns hold a 20-character label and a 19-character type. Its Add, Edit
// and Delete buttons keep the INSERT_2, CHANGE_2 and DELETE_2 numbers, and Close and Help follow
// them.
const rt::WindowResource browseLabels(kModule, kBrowseLabels, rt::win::Window, [](rt::Window& w) {
  using namespace BROWSELABELS;
  w.setTitle("Browse the Labels File");
  w.add(BROWSE_1, rt::ctl::List);
  w.setProp(BROWSE_1, rt::prop::Format, "80L(2)|M~Label~@s20@76L(2)|M~Type~@s19@");
  w.add(INSERT_2, rt::ctl::Button, "&Add");
  w.add(CHANGE_2, rt::ctl::Button, "&Edit");
  w.add(DELETE_2, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "Close");
  w.add(HELP, rt::ctl::Button, "Help");
});

// The form for one label: a single-line text for the label, a drop list of ten types, and an
// exclude-all-types check that stores "1" when ticked.
const rt::WindowResource updateLabels(kModule, kUpdateLabels, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATELABELS;
  w.setTitle("Update the Labels File");
  w.add(LAB_LABEL_PROMPT, rt::ctl::Prompt, "&Label");
  w.add(LAB_LABEL, rt::ctl::Text);
  // One word of the source: Enter saves the form rather than break the line.
  w.setProp(LAB_LABEL, rt::prop::Single, 1LL);
  w.setProp(LAB_LABEL, rt::prop::Msg, "Label containing literal string");
  w.setProp(LAB_LABEL, rt::prop::Tip, "Function containing litgeral string");
  w.add(LAB_TYPE_PROMPT, rt::ctl::Prompt, "&Type:");
  w.add(LAB_TYPE, rt::ctl::DropList);
  // Bar-separated choices, one for each label type.
  w.setProp(LAB_TYPE, rt::prop::From, "WinTitle|HelpItem|Message|ToolTip|Text|LBoxFmt|MenuItem|Menu|String|Picture");
  w.add(LAB_FLAGS, rt::ctl::Check, "&Exclude All Types For This Label      ");
  w.setProp(LAB_FLAGS, rt::prop::Value, "1");
  w.add(OK, rt::ctl::Button, "&Save");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(HELP, rt::ctl::Button, "Help");
});

// One radio's stored value, icon and tip; both translation-file windows build their type radios
// from tables of it.
struct Radio {
  const char* value;
  const char* icon;
  const char* tip;
};

// Browse of a language translation file: type radios to filter by, a filter button, a No
// Replacement check, the grouped list and the usual browse buttons.
const rt::WindowResource browseLTF(kModule, kBrowseLTF, rt::win::Window, [](rt::Window& w) {
  using namespace BROWSELTF;
  w.setTitle("Browse the Language Translation File");
  w.setProp(0, rt::prop::Icon, "Lion.ico");
  w.add(L_ENTRYTYPE, rt::ctl::Option);
  // Eleven radios, "All" first and then the ten entry types. Each radio's Value is the text the
  // option takes, and since the caption is empty, the icon and tip identify the radio.
  static const Radio radios[] = {{"All", "Asterisk.ico", "Display all source and replacement strings"},
                                 {"Picture", "Pic.ico", "Clarion picture tokens"},
                                 {"String", "Str.ico", "Strings"},
                                 {"LBoxFmt", "Lboxfmt.ico", "List box headers"},
                                 {"Text", "Text.ico", "Text: Prompts and buttons"},
                                 {"Message", "Message.ico", "Messages (status bar text)"},
                                 {"HelpItem", "Helpitem.ico", "Help identifiers"},
                                 {"ToolTip", "Tip.ico", "Tooltips"},
                                 {"WinTitle", "Wintitle.ico", "Window captions"},
                                 {"Menu", "Menu.ico", "Window menus"},
                                 {"MenuItem", "Menuitem.ico", "Menu items"}};
  // Radio numbers run up from TYPE_FIRST in table order: "All" is TYPE_FIRST, "Picture" is
  // TYPE_FIRST + 1 and "MenuItem" is TYPE_FIRST + 10, so eleven numbers from TYPE_FIRST are taken.
  int feq = TYPE_FIRST;
  for (const Radio& r : radios) {
    w.add(feq, rt::ctl::Radio, "", L_ENTRYTYPE);
    w.setProp(feq, rt::prop::Value, r.value);
    w.setProp(feq, rt::prop::Icon, r.icon);
    w.setProp(feq, rt::prop::Tip, r.tip);
    ++feq;
  }
  w.add(FILTERBTN, rt::ctl::Button, "Fi&lter Off");
  w.add(REPLGROUP, rt::ctl::Group, "&Replacement Filter");
  w.add(L_EMPTY, rt::ctl::Check, "No &Replacement", REPLGROUP);
  w.setProp(L_EMPTY, rt::prop::Value, "1");
  w.add(CURRENTTAB, rt::ctl::Group, "Language File (Case Sensitive Sort)");
  w.add(BROWSE_1, rt::ctl::List, "", CURRENTTAB);
  // Two bracketed groups, each a 176-wide string of up to 255 characters and a 20-wide
  // one-character key. The outer headers span each pair as Source and Replacement.
  w.setProp(BROWSE_1, rt::prop::Format,
            "[176L(2)|MJ~All Source Strings~@s255@20L(2)|M~Acc~@s1@]|M~Source Strings and Accelerator Keys~"
            "[176L(2)|M~Replacement~@s255@20L(2)|M~Acc~@s1@]|M~Replacement Strings and Accelerator Keys~");
  w.add(PICBUTTON, rt::ctl::Button, "&Pictures");
  w.setProp(PICBUTTON, rt::prop::Icon, "Pic.ico");
  w.add(INSERT_2, rt::ctl::Button, "&Add");
  w.add(CHANGE_2, rt::ctl::Button, "&Edit");
  w.add(DELETE_2, rt::ctl::Button, "&Delete");
  w.add(CLOSE, rt::ctl::Button, "Close");
  w.add(HELP, rt::ctl::Button, "Help");
});

// The form for one entry: source and replacement strings with their accelerator keys, and the
// entry type chosen among ten radios. All of this sits inside one group, with OK, Cancel and Help
// outside it.
const rt::WindowResource updateLTF(kModule, kUpdateLTF, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATELTF;
  w.add(GROUP, rt::ctl::Group, "Edit Language File");
  w.add(INFO, rt::ctl::Prompt, "Entries in this file can change text in windows and reports.", GROUP);
  w.add(LTF_LOOKUP_PROMPT, rt::ctl::Prompt, "&Source String:", GROUP);
  // The source and replacement allow 255 characters each, and their keys one character each.
  w.add(LTF_LOOKUP, rt::ctl::Entry, "@s255", GROUP);
  w.setProp(LTF_LOOKUP, rt::prop::Color, 8421631LL);
  w.add(LTF_LUHOTKEY_PROMPT, rt::ctl::Prompt, "&Accelerator Key:", GROUP);
  w.add(LTF_LUHOTKEY, rt::ctl::Entry, "@s1", GROUP);
  w.add(LTF_REPLACEMENT_PROMPT, rt::ctl::Prompt, "&Replacemment", GROUP);
  w.add(LTF_REPLACEMENT, rt::ctl::Entry, "@s255", GROUP);
  w.add(LTF_REPHOTKEY_PROMPT, rt::ctl::Prompt, "Rep. Accelerator Key:", GROUP);
  w.add(LTF_REPHOTKEY, rt::ctl::Entry, "@s1", GROUP);
  w.add(LTF_ENTRYTYPE, rt::ctl::Option, "&Entry Type", GROUP);
  // Ten radios in an order unlike the browse's. Here TYPE_FIRST is "String" and TYPE_FIRST + 1 is
  // "Text", where the browse has "All" and "Picture". A radio number therefore does not name the
  // same type in both windows, but the Value text does.
  static const Radio radios[] = {{"String", "Str.ico", "String"},
                                 {"Text", "Text.ico", "Text: Prompts and buttons"},
                                 {"Message", "Message.ico", "Messages (stutus bar text)"},
                                 {"ToolTip", "Tip.ico", "Tooltips"},
                                 {"Menu", "Menu.ico", "Window menus"},
                                 {"MenuItem", "Menuitem.ico", "Menu items"},
                                 {"WinTitle", "Wintitle.ico", "Window captions"},
                                 {"HelpItem", "Helpitem.ico", "Help identifiers"},
                                 {"LBoxFmt", "Lboxfmt.ico", "List box headers"},
                                 {"Picture", "Pic.ico", "Clarion picture tokens"}};
  // Numbers run from TYPE_FIRST to TYPE_FIRST + 9 in table order.
  int feq = TYPE_FIRST;
  for (const Radio& r : radios) {
    w.add(feq, rt::ctl::Radio, "", LTF_ENTRYTYPE);
    w.setProp(feq, rt::prop::Value, r.value);
    w.setProp(feq, rt::prop::Icon, r.icon);
    w.setProp(feq, rt::prop::Tip, r.tip);
    ++feq;
  }
  w.add(TYPES_PROMPT, rt::ctl::Prompt,
        "Entry Types are:  String, text, messages, tips, menus, menu items, window titles, help items, list box "
        "headers, and pictures.",
        GROUP);
  w.add(OK, rt::ctl::Button, "OK");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(HELP, rt::ctl::Button, "Help");
});

}  // namespace
