// The windows of the order-entry example: the texts of examples/orders's
// sources, control for control (the frame with its menus and toolbar, Browse
// Customers, Update Customer, Print Invoices), as the application's own
// resource module "orders".
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace orders {

inline constexpr const char* kModule = "orders";
inline constexpr const char* kFrame = "AppFrame";
inline constexpr const char* kBrowse = "BrowseCustomers";
inline constexpr const char* kUpdate = "UpdateCustomer";
inline constexpr const char* kPrint = "PrintInvoices";

// The control numbers (field equates) of each window.
namespace FRAME {
enum : int {
  MENUBAR = 1,
  FILEMENU,
  PRINTSETUP,
  SEPARATOR1,
  EXIT,
  EDITMENU,
  CUT,
  COPY,
  PASTE,
  BROWSEMENU,
  BROWSECUSTOMERS,
  PRINTINVOICES,
  WINDOWMENU,
  TILE,
  CASCADE,
  HELPMENU,
  HELPINDEX,
  ABOUT,
  TOOLBAR,
  TBCUSTOMERS,
  TBINVOICES,
  // Only with --edit-controls: the control property editor.
  CONTROLSMENU,
  EDITCONTROLS,
};
}
namespace BROWSE {
enum : int { BROWSE1 = 1, LOCATEPROMPT, LOCATOR, INSERT, CHANGE, DELETE, CLOSE };
}
namespace UPDATE {
enum : int {
  CURRENTTAB = 1,
  GENERALTAB,
  NAME_PROMPT,
  NAME,
  CITY_PROMPT,
  CITY,
  LIMIT_PROMPT,
  LIMIT,
  SINCE_PROMPT,
  SINCE,
  TERMSTAB,
  KIND,
  KIND_RADIO1,
  KIND_RADIO2,
  NEWSLETTER,
  OK,
  CANCEL
};
}
namespace PRINT {
enum : int { PROGRESS = 1, STATUS, CANCEL };
}

// The message boxes of the sources: text and caption, as MESSAGE shows them.
struct MessageText {
  const char* text;
  const char* caption;
};
namespace msg {
inline constexpr MessageText About{"Order Entry, version 2.1|Written for the sales office.", "About Order Entry"};
inline constexpr MessageText Delete{"Are you sure you want to delete the highlighted record?", "Delete Customer"};
inline constexpr MessageText NoName{"Please enter the customer's name.", "Update the Customer"};
inline constexpr MessageText StopPrinting{"Stop printing the \x93invoices\x94?", "Printing the Invoices"};
// Printed N invoices: the two literals around the count.
inline constexpr MessageText Printed{"\r\n\nPrinted ", "Printing the Invoices"};
inline constexpr const char* PrintedEnd = " invoices.";
}  // namespace msg
inline constexpr MessageText kMessages[] = {msg::About, msg::Delete, msg::NoName, msg::StopPrinting, msg::Printed};

// The texts the application adds for the control property editor, shown
// only when it is started with --edit-controls (a tool for the translator,
// not part of the order entry program's own texts).
inline constexpr const char* kControlsMenu = "&Controls";
inline constexpr const char* kEditControlsItem = "&Edit Control Properties...";

// A window's controls by their equate labels, as the per-procedure
// controller keys its values ("?LOCATEPROMPT"); feq 0 is the window itself.
struct Equate {
  int feq;
  const char* label;
};
const std::vector<Equate>& equatesOf(const std::string& window);

// Adds the property editor's menu to one of the module's windows (on the
// frame's menu bar; a child window gets a menu bar of its own, numbered after
// its last control). Returns the number of the menu item.
int addEditorMenu(rt::Window& w);

}  // namespace orders
