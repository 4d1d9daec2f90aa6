// Resource module zlsmb: the windows of the string manager's browses and forms.
#include "resources/zlsmb.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlsmbres;

// A two-column browse of a 20-character label and a 19-character type, with Add, Edit, Delete,
// Close and Help buttons; the add and edit buttons keep the INSERT_2 and CHANGE_2 numbers.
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

// The form for one label: its text, its type from a drop list, and a flag to exclude all types,
// with Save, Cancel and Help buttons.
const rt::WindowResource updateLabels(kModule, kUpdateLabels, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATELABELS;
  w.setTitle("Update the Labels File");
  w.add(LAB_LABEL_PROMPT, rt::ctl::Prompt, "&Label");
  w.add(LAB_LABEL, rt::ctl::Text);
  w.setProp(LAB_LABEL, rt::prop::Msg, "Label containing literal string");
  w.setProp(LAB_LABEL, rt::prop::Tip, "Function containing litgeral string");
  w.add(LAB_TYPE_PROMPT, rt::ctl::Prompt, "&Type:");
  w.add(LAB_TYPE, rt::ctl::DropList);
  // The ten types a label can carry, separated by bars.
  w.setProp(LAB_TYPE, rt::prop::From, "WinTitle|HelpItem|Message|ToolTip|Text|LBoxFmt|MenuItem|Menu|String|Picture");
  w.add(LAB_FLAGS, rt::ctl::Check, "&Exclude All Types For This Label      ");
  // The check's value when ticked is "1".
  w.setProp(LAB_FLAGS, rt::prop::Value, "1");
  w.add(OK, rt::ctl::Button, "&Save");
  w.add(CANCEL, rt::ctl::Button, "Cancel");
  w.add(HELP, rt::ctl::Button, "Help");
});

}  // namespace
