// Resource module zlctl: the windows of the control property editor.
#include "resources/zlctl_propeditor.h"

#include <string>

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlctlres;

// Both helpers store the text as a property of the control. setProp does nothing for a feq the
// window does not have, so each call must follow that control's add.
void tip(rt::Window& w, int feq, const std::string& text) { w.setProp(feq, rt::prop::Tip, text); }
void icon(rt::Window& w, int feq, const std::string& name) { w.setProp(feq, rt::prop::Icon, name); }

// Builds the editor's main window: a toolbar holding two option groups of icon radios and two
// buttons, then the list, the action buttons and two hidden controls.
const rt::WindowResource editWindow(kModule, kEditWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Edit Control Properties");
  // The int overload stores this as the decimal text "3".
  w.setProp(0, rt::prop::Status, 3);
  w.add(EDIT::TOOLBAR, rt::ctl::ToolBar);
  w.add(EDIT::L_SHOW, rt::ctl::Option, "&Display", EDIT::TOOLBAR);
  // One row per radio of an option group: its tool tip, its icon file and the Value it is given.
  struct Radio {
    const char* tip;
    const char* icon;
    int value;
  };
  // Table order is feq order: entry i becomes feq SHOW_FIRST + i. The values skip 10, so from the
  // eleventh entry on the feq is no longer value plus 3; Picture is feq 13 with Value 11.
  static const Radio show[] = {{"All items", "ASTERISK.ICO", 0},
                               {"Strings", "STR.ICO", 1},
                               {"Menu text", "MENU.ICO", 2},
                               {"Menu items", "MENUITEM.ICO", 3},
                               {"Messages", "MESSAGE.ICO", 4},
                               {"Prompts", "TEXT.ICO", 5},
                               {"Tool tips", "TIP.ICO", 6},
                               {"Window titles", "WINTITLE.ICO", 7},
                               {"List box headers", "LBOXFMT.ICO", 8},
                               {"Help context strings", "HELPITEM.ICO", 9},
                               {"Picture", "PIC.ICO", 11},
                               {"Location", "AT.ICO", 12}};
  // After twelve radios the loop leaves feq at 15, the number SELECTDICTBTN takes next, so the
  // feqs stay in step with the header's equates.
  int feq = EDIT::SHOW_FIRST;
  for (const Radio& r : show) {
    // Each radio's parent is the option declared above, so add accepts it.
    w.add(feq, rt::ctl::Radio, "", EDIT::L_SHOW);
    tip(w, feq, r.tip);
    icon(w, feq, r.icon);
    w.setProp(feq, rt::prop::Value, r.value);
    ++feq;
  }
  w.add(EDIT::SELECTDICTBTN, rt::ctl::Button, "", EDIT::TOOLBAR);
  tip(w, EDIT::SELECTDICTBTN,
      "Select a dictionary file other than the default dictionary\r\nfor lookups and syncronization.");
  w.add(EDIT::FILTERBTN, rt::ctl::Button, "", EDIT::TOOLBAR);
  tip(w, EDIT::FILTERBTN, "List records containing only a seleted string.");
  icon(w, EDIT::FILTERBTN, "FilterOff.ico");
  w.add(EDIT::L_REPLACEMENT, rt::ctl::Option, "", EDIT::TOOLBAR);
  // Three radios, feqs 18 to 20 counted from REPL_FIRST, with values 0 to 2.
  static const Radio repl[] = {{"Show all replacement values.", "All.ico", 0},
                               {"Show items with no repalcement values.", "NoRepl.ico", 1},
                               {"Show items with changed replacement values.", "Repl.Ico", 2}};
  feq = EDIT::REPL_FIRST;
  for (const Radio& r : repl) {
    w.add(feq, rt::ctl::Radio, "", EDIT::L_REPLACEMENT);
    tip(w, feq, r.tip);
    icon(w, feq, r.icon);
    w.setProp(feq, rt::prop::Value, r.value);
    ++feq;
  }
  // Declared with parent 0, the list sits on the window itself and follows all of the toolbar in
  // field order.
  w.add(EDIT::LIST, rt::ctl::List);
  w.setProp(EDIT::LIST, rt::prop::Format,
            "[87L(2)|_J~Name~@s40@75L(2)|_~Property~@s20@23L(2)|_~Index~@n2b@320L(2)|_*~Replacement Value~@s240@]");
  // A double click or Enter on a value starts its edit in place: the list
  // alerts both, so that they reach the editor instead of accepting the list.
  w.alert(rt::key::MouseLeft2, EDIT::LIST);
  w.alert(rt::key::Enter, EDIT::LIST);
  w.add(EDIT::DICTLOOKUPBTN, rt::ctl::Button, "Dictionary &Lookup");
  tip(w, EDIT::DICTLOOKUPBTN, "Lookup item from current dictionary");
  icon(w, EDIT::DICTLOOKUPBTN, "Find.ico");
  w.add(EDIT::DICTSYNCBTN, rt::ctl::Button, "S&yncronize Dictionary");
  tip(w, EDIT::DICTSYNCBTN,
      "Syncronizes the translations with the current dictionary.\r\n"
      "This does a dictionary lookup for all entries.\r\n"
      "If a lookup is not found and there is a translation,\r\n"
      "the translation will be saved in the dicitonary.");
  icon(w, EDIT::DICTSYNCBTN, "process.ico");
  w.add(EDIT::SAVEDEFAULTSBTN, rt::ctl::Button, "&Save Defaults");
  tip(w, EDIT::SAVEDEFAULTSBTN,
      "Save source code default values to the translation file.\r\n"
      "This does not save them the the dictionary file.");
  w.add(EDIT::SAVEBTN, rt::ctl::Button, "&Save Changes");
  tip(w, EDIT::SAVEBTN,
      "Apply changes to the current window and save changes to the\r\n"
      "translation file.");
  w.add(EDIT::EXITBTN, rt::ctl::Button, "E&xit");
  tip(w, EDIT::EXITBTN, "Exit edit window");
  icon(w, EDIT::EXITBTN, "exit.ico");
  // These two controls are hidden as soon as they are declared, so the window opens without them;
  // visible stays false for them until an unhide.
  w.add(EDIT::L_EIPSTR, rt::ctl::Text);
  w.hide(EDIT::L_EIPSTR);
  w.add(EDIT::L_EIPPOS, rt::ctl::Spin, "@n_7~ DU~");
  w.hide(EDIT::L_EIPPOS);
});

// The filter window: a prompt, a text box and OK and Exit buttons, none of them inside a
// container.
const rt::WindowResource filterWindow(kModule, kFilterWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Filter");
  w.add(FILTER::PROMPT1, rt::ctl::Prompt, "&Filter:");
  w.add(FILTER::SELF_FILTER, rt::ctl::Text);
  w.add(FILTER::OKBUTTON, rt::ctl::Button, "&OK");
  icon(w, FILTER::OKBUTTON, "ok.ico");
  w.add(FILTER::CANCELBUTTON, rt::ctl::Button, "E&xit");
  icon(w, FILTER::CANCELBUTTON, "exit.ico");
});

// The progress bar's range runs from 0 to 100, matching the "0%" and "100%" strings placed beside
// it.
const rt::WindowResource progressWindow(kModule, kProgressWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Progress");
  w.add(PROGRESS::L_PROGRESS, rt::ctl::Progress);
  w.setProp(PROGRESS::L_PROGRESS, rt::prop::RangeLow, 0);
  w.setProp(PROGRESS::L_PROGRESS, rt::prop::RangeHigh, 100);
  w.add(PROGRESS::STRING4, rt::ctl::String, "Processing, please wait...");
  w.add(PROGRESS::STRING3, rt::ctl::String, "100%");
  w.add(PROGRESS::STRING2, rt::ctl::String, "0%");
  w.add(PROGRESS::STRING1, rt::ctl::String, "Percent Complete");
});

}  // namespace
