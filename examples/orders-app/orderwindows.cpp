// The windows of the order-entry example (windows.h), registered with the
// runtime as resource module "orders". Every text is the one its source in
// examples/orders gives, byte for byte: the translation file the string
// manager imports from those sources holds exactly these texts.
#include "orderwindows.h"

#include <algorithm>
#include <map>

#include "platform/ui/props.h"
#include "platform/ui/resources.h"

namespace orders {

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace sa = rt::stdaction;

// Adds a menu under `parent` and sets its message only when one is given, so a menu without `msg`
// keeps whatever message the runtime gives by default.
void menu(rt::Window& w, int feq, const char* text, int parent, const char* msg = nullptr) {
  w.add(feq, ctl::Menu, text, parent);
  if (msg) w.setProp(feq, prop::Msg, msg);
}

// Adds a menu item under `parent`. A `std` of 0 means no standard action and leaves prop::Std
// unset, so the item's selection is left to the procedure; a nonzero `std` hands the item to the
// runtime's standard action.
void item(rt::Window& w, int feq, const char* text, int parent, const char* msg = nullptr, int std = 0) {
  w.add(feq, ctl::Item, text, parent);
  if (msg) w.setProp(feq, prop::Msg, msg);
  if (std) w.setProp(feq, prop::Std, std);
}

// Adds a button whose tip and message are each set only when given. Several buttons below pass a
// tip alone, so their message stays unset.
void button(rt::Window& w, int feq, const char* text, const char* tip, const char* msg = nullptr) {
  w.add(feq, ctl::Button, text);
  if (tip) w.setProp(feq, prop::Tip, tip);
  if (msg) w.setProp(feq, prop::Msg, msg);
}

// ORDERS.clw: AppFrame.
const rt::WindowResource frame(kModule, kFrame, rt::win::Application, [](rt::Window& w) {
  using namespace FRAME;
  // Each menu and item names its parent, and that parent is always added earlier in this builder:
  // the menu bar, then each menu, then its items.
  w.setTitle("Order Entry");
  w.setProp(0, prop::Icon, "ORDERS.ICO");
  w.set(prop::Status, "4");
  w.add(MENUBAR, ctl::MenuBar);
  menu(w, FILEMENU, "&File", MENUBAR);
  item(w, PRINTSETUP, "&Print Setup ...", FILEMENU, "Setup printer", sa::PrintSetup);
  // An item with empty text serves as the File menu's separator; it carries no message or action.
  item(w, SEPARATOR1, "", FILEMENU);
  item(w, EXIT, "E&xit", FILEMENU, "Exit this application", sa::Close);
  menu(w, EDITMENU, "&Edit", MENUBAR);
  item(w, CUT, "Cu&t", EDITMENU, "Remove item to Windows Clipboard", sa::Cut);
  item(w, COPY, "&Copy", EDITMENU, "Copy item to Windows Clipboard", sa::Copy);
  item(w, PASTE, "&Paste", EDITMENU, "Paste contents of Windows Clipboard", sa::Paste);
  menu(w, BROWSEMENU, "&Browse", MENUBAR);
  item(w, BROWSECUSTOMERS, "&Customers", BROWSEMENU, "Browse the customer file");
  item(w, PRINTINVOICES, "&Invoices", BROWSEMENU, "Print the open invoices");
  menu(w, WINDOWMENU, "&Window", MENUBAR, "Create and Arrange windows");
  item(w, TILE, "T&ile", WINDOWMENU, "Make all open windows visible", sa::TileWindow);
  item(w, CASCADE, "&Cascade", WINDOWMENU, "Stack all open windows", sa::CascadeWindow);
  menu(w, HELPMENU, "&Help", MENUBAR, "Windows Help");
  item(w, HELPINDEX, "&Contents", HELPMENU, "View the contents of the help file", sa::HelpIndex);
  item(w, ABOUT, "&About Order Entry...", HELPMENU, "Who wrote this program");
  w.add(TOOLBAR, ctl::ToolBar);
  // The tool bar buttons have no text; only their icon and tip are set, so the tip is the only
  // text they show.
  w.add(TBCUSTOMERS, ctl::Button, "", TOOLBAR);
  w.setProp(TBCUSTOMERS, prop::Icon, "CUST.ICO");
  w.setProp(TBCUSTOMERS, prop::Tip, "Browse the customers");
  w.add(TBINVOICES, ctl::Button, "", TOOLBAR);
  w.setProp(TBINVOICES, prop::Icon, "PRINT.ICO");
  w.setProp(TBINVOICES, prop::Tip, "Print the open invoices");
});

// CUSTOMER.clw: BrowseCustomers's window.
const rt::WindowResource browse(kModule, kBrowse, rt::win::Window, [](rt::Window& w) {
  using namespace BROWSE;
  w.setTitle("Browse the Customers");
  w.setProp(0, prop::Mdi, 1);
  w.add(LOCATEPROMPT, ctl::Prompt, "&Locate:");
  // An entry control takes its picture ("@s40") where other controls take their label, so this
  // text is a format, not something shown.
  w.add(LOCATOR, ctl::Entry, "@s40");
  w.setProp(LOCATOR, prop::Tip, "Type the first letters of a name");
  w.add(BROWSE1, ctl::List);
  w.setProp(BROWSE1, prop::Msg, "Browsing Records");
  // The list's column headings are the texts between the tildes (Number, Customer Name, City,
  // Balance, Last Order). Each heading is followed by its column's picture, so `@d6` formats Last
  // Order as a date.
  w.setProp(BROWSE1, prop::Format,
            "40R(2)|M~Number~C(0)@n_9@120L(2)|M~Customer Name~@s40@80L(2)|M~City~@s30@"
            "60R(2)|M~Balance~C(0)@n-13.2@52R(2)|M~Last Order~C(0)@d6@");
  w.setProp(BROWSE1, prop::Imm, 1);
  button(w, INSERT, "&Insert", "Add a new customer", "Add a new customer");
  // Change gets only a tip; being the default button below, it also answers Enter on the list.
  button(w, CHANGE, "&Change", "Change the highlighted customer");
  w.setProp(CHANGE, prop::Default, 1);
  button(w, DELETE, "&Delete", "Delete the highlighted customer");
  button(w, CLOSE, "Close", "Close this window");
  // A double click on a customer changes it, as the Change button does.
  w.alert(rt::key::MouseLeft2, BROWSE1);
});

// CUSTOMER.clw: UpdateCustomer's window.
const rt::WindowResource update(kModule, kUpdate, rt::win::Window, [](rt::Window& w) {
  using namespace UPDATE;
  w.setTitle("Update the Customer");
  w.setProp(0, prop::Mdi, 1);
  w.add(CURRENTTAB, ctl::Sheet);
  w.add(GENERALTAB, ctl::Tab, "&General", CURRENTTAB);
  w.add(NAME_PROMPT, ctl::Prompt, "&Name:", GENERALTAB);
  // As on the browse window, the entry's text argument is its picture; the visible label is the
  // prompt added just before it.
  w.add(NAME, ctl::Entry, "@s40", GENERALTAB);
  w.setProp(NAME, prop::Msg, "The customer's full name");
  w.setProp(NAME, prop::Req, 1);
  w.add(CITY_PROMPT, ctl::Prompt, "&City:", GENERALTAB);
  w.add(CITY, ctl::Entry, "@s30", GENERALTAB);
  w.add(LIMIT_PROMPT, ctl::Prompt, "Credit &limit:", GENERALTAB);
  w.add(LIMIT, ctl::Entry, "@n-13.2", GENERALTAB);
  w.setProp(LIMIT, prop::Right, 1);
  w.add(SINCE_PROMPT, ctl::Prompt, "Customer &since:", GENERALTAB);
  w.add(SINCE, ctl::Spin, "@d6", GENERALTAB);
  w.setProp(SINCE, prop::RangeLow, "4");
  w.setProp(SINCE, prop::RangeHigh, "2994626");
  w.add(TERMSTAB, ctl::Tab, "&Terms", CURRENTTAB);
  // The option group holds the two radios below it; each radio's Value ("1" or "2") is what the
  // group takes when that radio is chosen.
  w.add(KIND, ctl::Option, "Customer kind", TERMSTAB);
  w.add(KIND_RADIO1, ctl::Radio, "&Retail", KIND);
  w.setProp(KIND_RADIO1, prop::Value, "1");
  w.add(KIND_RADIO2, ctl::Radio, "&Wholesale", KIND);
  w.setProp(KIND_RADIO2, prop::Value, "2");
  w.add(NEWSLETTER, ctl::Check, "Send &newsletter", TERMSTAB);
  w.setProp(NEWSLETTER, prop::Tip, "Mail the monthly newsletter");
  button(w, OK, "OK", "Save the record and close");
  w.setProp(OK, prop::Default, 1);
  button(w, CANCEL, "Cancel", "Close without saving");
});

// INVOICE.clw: PrintInvoices's window (its report prints nothing here).
const rt::WindowResource print(kModule, kPrint, rt::win::Window, [](rt::Window& w) {
  using namespace PRINT;
  w.setTitle("Printing the Invoices");
  w.setProp(0, prop::Timer, 1);
  w.add(PROGRESS, ctl::Progress);
  // The progress bar runs from 0 to 100, so the value it is given reads as a percentage.
  w.setProp(PROGRESS, prop::RangeLow, "0");
  w.setProp(PROGRESS, prop::RangeHigh, "100");
  w.add(STATUS, ctl::String, "Preparing the invoices");
  w.setProp(STATUS, prop::Center, 1);
  button(w, CANCEL, "Cancel", "Stop printing");
});

}  // namespace

// Maps a window resource name to the names of its controls, keyed by field number. Entry 0 stands
// for the window itself: "APPFRAME" for the frame, "WINDOW" for the others. The map is built once,
// on the first call, and is never changed afterwards.
const std::vector<Equate>& equatesOf(const std::string& window) {
  static const std::map<std::string, std::vector<Equate>> equates = {
      {kFrame,
       {{0, "APPFRAME"},
        {FRAME::FILEMENU, "?FILEMENU"},
        {FRAME::PRINTSETUP, "?PRINTSETUP"},
        {FRAME::EXIT, "?EXIT"},
        {FRAME::EDITMENU, "?EDITMENU"},
        {FRAME::CUT, "?CUT"},
        {FRAME::COPY, "?COPY"},
        {FRAME::PASTE, "?PASTE"},
        {FRAME::BROWSEMENU, "?BROWSEMENU"},
        {FRAME::BROWSECUSTOMERS, "?BROWSECUSTOMERS"},
        {FRAME::PRINTINVOICES, "?PRINTINVOICES"},
        {FRAME::WINDOWMENU, "?WINDOWMENU"},
        {FRAME::TILE, "?TILE"},
        {FRAME::CASCADE, "?CASCADE"},
        {FRAME::HELPMENU, "?HELPMENU"},
        {FRAME::HELPINDEX, "?HELPINDEX"},
        {FRAME::ABOUT, "?ABOUT"},
        {FRAME::TBCUSTOMERS, "?TBCUSTOMERS"},
        {FRAME::TBINVOICES, "?TBINVOICES"}}},
      {kBrowse,
       {{0, "WINDOW"},
        {BROWSE::BROWSE1, "?BROWSE:1"},
        {BROWSE::LOCATEPROMPT, "?LOCATEPROMPT"},
        {BROWSE::LOCATOR, "?LOCATOR"},
        {BROWSE::INSERT, "?INSERT"},
        {BROWSE::CHANGE, "?CHANGE"},
        {BROWSE::DELETE, "?DELETE"},
        {BROWSE::CLOSE, "?CLOSE"}}},
      {kUpdate,
       {{0, "WINDOW"},
        {UPDATE::CURRENTTAB, "?CURRENTTAB"},
        {UPDATE::GENERALTAB, "?GENERALTAB"},
        {UPDATE::NAME_PROMPT, "?NAME:PROMPT"},
        {UPDATE::NAME, "?NAME"},
        {UPDATE::CITY_PROMPT, "?CITY:PROMPT"},
        {UPDATE::CITY, "?CITY"},
        {UPDATE::LIMIT_PROMPT, "?LIMIT:PROMPT"},
        {UPDATE::LIMIT, "?LIMIT"},
        {UPDATE::SINCE_PROMPT, "?SINCE:PROMPT"},
        {UPDATE::SINCE, "?SINCE"},
        {UPDATE::TERMSTAB, "?TERMSTAB"},
        {UPDATE::KIND, "?KIND"},
        {UPDATE::KIND_RADIO1, "?KIND:RADIO1"},
        {UPDATE::KIND_RADIO2, "?KIND:RADIO2"},
        {UPDATE::NEWSLETTER, "?NEWSLETTER"},
        {UPDATE::OK, "?OK"},
        {UPDATE::CANCEL, "?CANCEL"}}},
      {kPrint, {{0, "WINDOW"}, {PRINT::PROGRESS, "?PROGRESS"}, {PRINT::STATUS, "?STATUS"}, {PRINT::CANCEL, "?CANCEL"}}},
  };
  // A name not in the map gets this empty list. It is static so that the returned reference stays
  // valid after the call returns.
  static const std::vector<Equate> none;
  auto it = equates.find(window);
  return it == equates.end() ? none : it->second;
}

// Adds the Controls menu with its Edit Controls item and returns the item's field number. The
// frame already has a menu bar, so the menu joins it under fixed FRAME numbers. Every other window
// has no menu bar, so one is built from fresh numbers.
int addEditorMenu(rt::Window& w) {
  if (w.type() == rt::win::Application) {
    menu(w, FRAME::CONTROLSMENU, kControlsMenu, FRAME::MENUBAR);
    item(w, FRAME::EDITCONTROLS, kEditControlsItem, FRAME::CONTROLSMENU);
    return FRAME::EDITCONTROLS;
  }
  // Fresh numbers follow the largest field number in use, so they cannot collide with existing
  // controls. If the largest is 12, the bar is 13, the menu 14 and the item 15, and 15 is
  // returned. A window with no fields starts from 0, giving 1, 2 and 3.
  int last = 0;
  for (int feq : w.fieldOrder()) last = std::max(last, feq);
  w.add(last + 1, ctl::MenuBar);
  menu(w, last + 2, kControlsMenu, last + 1);
  item(w, last + 3, kEditControlsItem, last + 2);
  return last + 3;
}

}  // namespace orders
