// A column list for browses: a click on a column header sorts the browse by
// that column (a second click on a file-loaded browse's column sorted in the
// queue turns the order round), the user re-orders and sizes the columns,
// and the layout (order, widths, sort column) is kept in the program's INI
// file and read back when the window opens again.
//
// Columns are named by the queue field they show, so the layout survives
// any re-ordering. A column sorts through the browse's sort order given for
// it (AddSortColumn); a column without one sorts a file-loaded browse in its
// queue; in a page-loaded browse it does not sort.
//
// The display reports a header click as EventHeaderPressed on the list with
// PROP:Column holding the column number as shown (KEYCODE() the mouse
// button); a drag of a column border changes its PROPLIST:Width, which Save
// reads back. The right button on a header shows the header menu: sort by
// that column ascending or descending, sort by a field no column shows
// (AddSortField), and put the columns back as the program declared them.
//
// The INI value (section = the procedure, key = the list's name + ">Header"):
//   "order=3,1,2;width=1:118,2:8,3:118;sort=2A"
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/props.h"

namespace rt {
class Window;
}

namespace cl {

class BrowseClass;

// A header click, as the display posts it to the list.
constexpr int EventHeaderPressed = rt::ev::HeaderPressed;

class ColumnListClass {
 public:
  // `iniFile` is the program's INI file ("zlta.INI"); `section` and
  // `listName` name the layout there ("EditDictFile", "?Browse:1").
  void Init(BrowseClass& browse, std::string iniFile, std::string section, std::string listName);
  void Kill();
  // Column `column` (as first declared) sorts through sort order `order`.
  void AddSortColumn(int column, int order);
  // The header menu offers "Sort by " + text: queue field `field` (usually
  // one no column shows) through sort order `order`.
  void AddSortField(const std::string& text, int field, int order);

  // A click on the header of the column shown at place `shownColumn`.
  virtual void TakeHeaderClick(int shownColumn);
  // The header menu for the column shown at place `shownColumn`.
  virtual void TakeHeaderMenu(int shownColumn);
  // Handles EventHeaderPressed on the list; true when it did.
  virtual bool TakeEvent();
  // The columns as the program declared them (order and widths), key order.
  void RestoreDefaults();

  // Moves the column shown at place `from` to place `to` (1-based, top-level
  // fields: a column group moves as one).
  void MoveColumn(int from, int to);
  void SetColumnWidth(int shownColumn, int width);
  // The queue field of the column shown at place n.
  int FieldOfColumn(int shownColumn) const;

  int SortField() const { return sortField_; }
  bool SortDescending() const { return descending_; }

  // Writes the layout to the INI file; Restore reads it back and applies it.
  bool Save();
  void Restore();
  std::string Layout() const;
  void ApplyLayout(const std::string& layout);

 private:
  void numberColumns();
  void sortBy(int field, bool descending);

  BrowseClass* browse_ = nullptr;
  std::string ini_, section_, listName_;
  std::map<int, int> sortOrders_;                        // queue field -> sort order
  std::vector<std::pair<std::string, int>> sortFields_;  // menu text, queue field
  std::string declared_;                                 // the format as declared (with field numbers)
  int sortField_ = 0;
  bool descending_ = false;
};

}  // namespace cl
