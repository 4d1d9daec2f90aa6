// Window of module worklog: the version log window P2$W of vqcl (a sheet whose
// two tabs are switched by buttons, a status bar of three zones).
#include "resources/worklog_versionlog.h"

#include "platform/ui/resources.h"

namespace {

using namespace worklog::FEQ;
namespace ctl = rt::ctl;
namespace prop = rt::prop;

// The lambda declares every control parent-first because add refuses a parent the window does not
// have yet. Field order, which PROP:NextField walks, follows these lines.
const rt::WindowResource p2w(worklog::kModule, worklog::kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle(worklog::kTitle);
  // Set on the window (feq 0), the font name reaches every control through fontOf, since none of
  // them sets its own.
  w.set(prop::FontName, "Arial");
  w.set(prop::Icon, "VQCL.Ico");
  // A Status of 3 gives the status bar its three zones.
  w.set(prop::Status, "3");
  w.add(SHEET1, ctl::Sheet);
  w.add(TAB1, ctl::Tab, "", SHEET1);
  w.add(IMAGE1, ctl::Image, "", TAB1);
  w.add(STRING1, ctl::String, "VQCL55 - Version Log and Command Line Installer", TAB1);
  w.add(PATHSTR, ctl::String, "", TAB1);
  w.add(ENTRYGROUP, ctl::Group, "V&ersion Information", TAB1);
  w.add(PROMPT3, ctl::Prompt, "&Note:", ENTRYGROUP);
  w.add(VER_NOTE, ctl::Entry, "@s180", ENTRYGROUP);
  w.add(PROMPT1, ctl::Prompt, "&Version:", ENTRYGROUP);
  // A Spin's text is its picture; the range set next bounds the value it takes, here 0 to 99.99.
  w.add(VER_VER, ctl::Spin, "@n5.2", ENTRYGROUP);
  w.setProp(VER_VER, prop::RangeLow, "0");
  w.setProp(VER_VER, prop::RangeHigh, "99.99");
  w.add(PROMPT2, ctl::Prompt, "&Build Number:", ENTRYGROUP);
  // Build numbers are bounded from 0 to 9999 by the range set below.
  w.add(VER_BUILD, ctl::Spin, "@n04", ENTRYGROUP);
  w.setProp(VER_BUILD, prop::RangeLow, "0");
  w.setProp(VER_BUILD, prop::RangeHigh, "9999");
  w.add(NEXT, ctl::Button, "&Next >", ENTRYGROUP);
  w.add(GROUP2, ctl::Group, "&Setup", TAB1);
  w.add(ONOFF, ctl::Check, "&Enable Updates", GROUP2);
  w.add(AUTOINCREMENT, ctl::Check, "&Auto Increment Build", GROUP2);
  w.add(FILEPROMT, ctl::Prompt, "&File:", GROUP2);
  w.add(FILENAME, ctl::Entry, "@s120", GROUP2);
  w.add(OKBUTTON, ctl::Button, "&Ok", TAB1);
  w.add(CANCELBUTTON, ctl::Button, "&Cancel", TAB1);
  // TAB2 is added only after the whole of TAB1's subtree, so field order walks every control of
  // the first tab before it reaches the second.
  w.add(TAB2, ctl::Tab, "", SHEET1);
  w.add(VERSION, ctl::String, "", TAB2);
  w.add(BACK, ctl::Button, "< &Back", TAB2);
  w.add(GROUP4, ctl::Group, "Command Line Options", TAB2);
  w.add(PROMPT7, ctl::Prompt, "Run VQCL55 with CMD as a command line parameter to see a list of command line options.",
        GROUP4);
  w.add(GROUP3, ctl::Group, "VQCL55", TAB2);
  w.add(PROMPT4, ctl::Prompt,
        "This window creates the equate VERSION in the version file and increments the build number. Each "
        "entry has a date, a time and a comment. Earlier equates and comments are commented out but remain "
        "in the file.",
        GROUP3);
  w.add(PROMPT5, ctl::Prompt,
        "Run VQCL55 at the end of a project build to log each build. With updates turned off the window "
        "does not wait for you: it closes by itself after three seconds.",
        TAB2);
});

}  // namespace
