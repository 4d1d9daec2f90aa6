// The column list of a browse, see columnlist.h.
#include "platform/classlib/columnlist.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/classlib/browse.h"
#include "platform/core/ini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/listformat.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace cl {

namespace {

// Returns the number given with the first '#' modifier, searched in the field's own modifiers,
// then its header modifiers, then its trailing ones; 0 when there is none (atoi also gives 0 for a
// non-numeric argument). A column written "#3#" gives 3.
int explicitField(const rt::FormatField& f) {
  for (const auto* mods : {&f.modifiers, &f.headerModifiers, &f.trailing})
    for (const rt::FormatModifier& m : *mods)
      if (m.code == '#') return std::atoi(m.arg.c_str());
  return 0;
}

// The queue field of a top-level field: that of its first column.
int firstField(const rt::FormatField& f) {
  if (f.group) return f.children.empty() ? 0 : firstField(f.children.front());
  return explicitField(f);
}

// Splits comma-separated text into integers and skips empty items, so "3,,1" gives {3, 1}; a
// non-numeric item becomes 0.
std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(std::atoi(item.c_str()));
  return out;
}

}  // namespace

// Clears any sort mappings left from an earlier Init. Columns are numbered before the format is
// kept in declared_, so RestoreDefaults puts back a format whose columns already carry their field
// numbers.
void ColumnListClass::Init(BrowseClass& browse, std::string iniFile, std::string section, std::string listName) {
  browse_ = &browse;
  ini_ = std::move(iniFile);
  section_ = std::move(section);
  listName_ = std::move(listName);
  sortOrders_.clear();
  sortFields_.clear();
  sortField_ = 0;
  descending_ = false;
  numberColumns();
  declared_ = browse.Win().prop(browse.ListControl, rt::prop::Format);
}

void ColumnListClass::Kill() { browse_ = nullptr; }

// Every column gets its queue field written out (#n#), so that moving
// columns does not change what they show.
void ColumnListClass::numberColumns() {
  if (!browse_) return;
  rt::Window& w = browse_->Win();
  rt::ListFormat fmt = rt::ListFormat::parse(w.prop(browse_->ListControl, rt::prop::Format));
  const int n = fmt.columnCount();
  std::vector<int> fields;
  // The field numbers are all read in a first pass, before any column is changed, so each column
  // gets the field it showed in the format as read.
  for (int c = 1; c <= n; ++c) fields.push_back(fmt.fieldNo(c));
  bool changed = false;
  for (int c = 1; c <= n; ++c) {
    rt::FormatField* col = fmt.column(c);
    // A column that already has a '#' keeps its number, which makes a second call leave the format
    // as it is.
    if (!col || col->has('#')) continue;
    col->trailing.push_back(rt::FormatModifier{'#', true, std::to_string(fields[static_cast<std::size_t>(c - 1)])});
    changed = true;
  }
  if (changed) w.setProp(browse_->ListControl, rt::prop::Format, fmt.text());
}

void ColumnListClass::AddSortColumn(int column, int order) {
  if (!browse_) return;
  rt::ListFormat fmt = rt::ListFormat::parse(browse_->Win().prop(browse_->ListControl, rt::prop::Format));
  // The mapping is keyed by the column's written field number, so it relies on numberColumns
  // having run in Init; a column number outside the format is ignored.
  if (const rt::FormatField* col = fmt.column(column)) sortOrders_[explicitField(*col)] = order;
}

void ColumnListClass::AddSortField(const std::string& text, int field, int order) {
  sortOrders_[field] = order;
  sortFields_.emplace_back(text, field);
}

int ColumnListClass::FieldOfColumn(int shownColumn) const {
  if (!browse_) return 0;
  rt::ListFormat fmt = rt::ListFormat::parse(browse_->Win().prop(browse_->ListControl, rt::prop::Format));
  return fmt.column(shownColumn) ? fmt.fieldNo(shownColumn) : 0;
}

// A keyed field sorted ascending clears any queue sort, switches the browse to that order and
// forces a reload. Any other case sorts a file-loaded browse's queue, a keyed field descending
// included. A page-loaded browse returns before the state is recorded, so sortField_ keeps its old
// value.
void ColumnListClass::sortBy(int field, bool descending) {
  auto it = sortOrders_.find(field);
  if (it != sortOrders_.end() && !descending) {
    browse_->SortQueue(0, false);
    browse_->SetSort(it->second);
    browse_->ResetSort(true);
  } else if (browse_->FileLoaded) {
    browse_->SortQueue(field, descending);
  } else {
    return;  // a page-loaded browse sorts only by its keys
  }
  sortField_ = field;
  descending_ = descending;
}

void ColumnListClass::TakeHeaderClick(int shownColumn) {
  if (!browse_) return;
  const int field = FieldOfColumn(shownColumn);
  if (!field) return;
  // A second click on the sorted column of a file-loaded browse turns its order round.
  const bool descending = field == sortField_ && browse_->FileLoaded ? !descending_ : false;
  sortBy(field, descending);
}

void ColumnListClass::TakeHeaderMenu(int shownColumn) {
  if (!browse_) return;
  const int field = FieldOfColumn(shownColumn);
  const bool keyed = sortOrders_.count(field) != 0;
  const bool canAscend = field && (keyed || browse_->FileLoaded);
  const bool canDescend = field && browse_->FileLoaded;
  // An entry is prefixed by "~" when it may not be taken; the choice below is checked against the
  // same flags.
  std::string menu =
      std::string(canAscend ? "" : "~") + "Sort &Ascending|" + (canDescend ? "" : "~") + "Sort &Descending";
  for (const auto& [text, f] : sortFields_) menu += "|Sort by " + text;
  menu += "|-|&Restore Columns";
  const long n = rt::popup(menu);
  // The numbering this code expects: 1 and 2 are the fixed sort entries, 3 to 2+extra the
  // AddSortField entries, and the separator takes no number. With two sort fields, Restore Columns
  // is 5.
  const long fixed = 2, extra = static_cast<long>(sortFields_.size());
  if (n == 1 && canAscend) {
    sortBy(field, false);
  } else if (n == 2 && canDescend) {
    sortBy(field, true);
  } else if (n > fixed && n <= fixed + extra) {
    // n = 3 picks the first AddSortField entry.
    sortBy(sortFields_[static_cast<std::size_t>(n - fixed - 1)].second, false);
  } else if (n == fixed + extra + 1) {
    RestoreDefaults();
  }
}

void ColumnListClass::RestoreDefaults() {
  // Does nothing before Init has kept a format. It also drops any queue sort and goes back to sort
  // order 1 with a forced reload.
  if (!browse_ || declared_.empty()) return;
  browse_->Win().setProp(browse_->ListControl, rt::prop::Format, declared_);
  browse_->SortQueue(0, false);
  browse_->SetSort(1);
  browse_->ResetSort(true);
  sortField_ = 0;
  descending_ = false;
}

bool ColumnListClass::TakeEvent() {
  // Only a header press on this browse's list is taken; anything else returns false and is left to
  // the caller.
  if (!browse_ || rt::event() != EventHeaderPressed || rt::field() != browse_->ListControl) return false;
  const int column = static_cast<int>(browse_->Win().propNumber(browse_->ListControl, rt::prop::Column));
  if (rt::keycode() == rt::key::MouseRight)
    TakeHeaderMenu(column);
  else
    TakeHeaderClick(column);
  return true;
}

void ColumnListClass::MoveColumn(int from, int to) {
  if (!browse_) return;
  rt::Window& w = browse_->Win();
  rt::ListFormat fmt = rt::ListFormat::parse(w.prop(browse_->ListControl, rt::prop::Format));
  const int n = static_cast<int>(fmt.fields.size());
  // Out-of-range places and a move onto the same place are ignored.
  if (from < 1 || from > n || to < 1 || to > n || from == to) return;
  rt::FormatField moved = fmt.fields[static_cast<std::size_t>(from - 1)];
  fmt.fields.erase(fmt.fields.begin() + (from - 1));
  // Erasing before inserting counts `to` in the shortened list. With fields A B C, moving 1 to 3
  // gives B C A.
  fmt.fields.insert(fmt.fields.begin() + (to - 1), std::move(moved));
  w.setProp(browse_->ListControl, rt::prop::Format, fmt.text());
}

void ColumnListClass::SetColumnWidth(int shownColumn, int width) {
  if (!browse_ || width < 0) return;
  browse_->Win().setProp(browse_->ListControl, rt::proplist::Width, std::to_string(width), shownColumn);
}

std::string ColumnListClass::Layout() const {
  if (!browse_) return {};
  rt::ListFormat fmt = rt::ListFormat::parse(browse_->Win().prop(browse_->ListControl, rt::prop::Format));
  std::string order, width;
  // The order names each top-level field by the queue field of its first column; the widths name
  // each column by its queue field.
  for (const rt::FormatField& f : fmt.fields) order += (order.empty() ? "" : ",") + std::to_string(firstField(f));
  for (int c = 1; c <= fmt.columnCount(); ++c)
    width += (width.empty() ? "" : ",") + std::to_string(fmt.fieldNo(c)) + ":" + fmt.get(rt::proplist::Width, c);
  std::string out = "order=" + order + ";width=" + width;
  if (sortField_) out += ";sort=" + std::to_string(sortField_) + (descending_ ? "D" : "A");
  return out;
}

void ColumnListClass::ApplyLayout(const std::string& layout) {
  if (!browse_) return;
  std::map<std::string, std::string> parts;
  std::stringstream in(layout);
  std::string item;
  // Items without '=' are dropped, and a repeated key keeps its last value.
  while (std::getline(in, item, ';')) {
    auto eq = item.find('=');
    if (eq != std::string::npos) parts[item.substr(0, eq)] = item.substr(eq + 1);
  }
  rt::Window& w = browse_->Win();
  rt::ListFormat fmt = rt::ListFormat::parse(w.prop(browse_->ListControl, rt::prop::Format));
  // Order: the fields named, in that order, then any the layout does not know.
  std::vector<rt::FormatField> rest = fmt.fields, ordered;
  // Ids that match no remaining field are skipped. A matched field leaves `rest`, so it is placed
  // only once.
  for (int id : numbers(parts["order"])) {
    auto it = std::find_if(rest.begin(), rest.end(), [&](const rt::FormatField& f) { return firstField(f) == id; });
    if (it == rest.end()) continue;
    ordered.push_back(std::move(*it));
    rest.erase(it);
  }
  for (auto& f : rest) ordered.push_back(std::move(f));
  fmt.fields = std::move(ordered);
  // Widths by field.
  std::stringstream ws(parts["width"]);
  while (std::getline(ws, item, ',')) {
    auto colon = item.find(':');
    if (colon == std::string::npos) continue;
    int field = std::atoi(item.substr(0, colon).c_str());
    std::string width = item.substr(colon + 1);
    // A width that is empty or not all digits is skipped; a valid one goes to every column showing
    // that field.
    if (width.empty() || width.find_first_not_of("0123456789") != std::string::npos) continue;
    for (int c = 1; c <= fmt.columnCount(); ++c)
      if (fmt.fieldNo(c) == field) fmt.set(rt::proplist::Width, c, width);
  }
  w.setProp(browse_->ListControl, rt::prop::Format, fmt.text());
  // Sort.
  const std::string sort = parts["sort"];
  if (!sort.empty()) {
    int field = std::atoi(sort.c_str());
    // "2A" gives field 2 ascending, because atoi stops at the letter; any last character other
    // than 'D' means ascending. The sortBy rules still apply, so a page-loaded browse ignores an
    // unkeyed field.
    bool desc = sort.back() == 'D';
    if (field > 0) sortBy(field, desc);
  }
}

bool ColumnListClass::Save() {
  if (!browse_ || ini_.empty()) return false;
  // Returns false without writing when there is no browse or no INI file; otherwise returns what
  // putIni returns.
  return rt::putIni(section_, listName_ + ">Header", Layout(), ini_);
}

void ColumnListClass::Restore() {
  if (!browse_ || ini_.empty()) return;
  // An empty or missing value leaves the current layout as it is.
  std::string v = rt::getIni(section_, listName_ + ">Header", "", ini_);
  if (!v.empty()) ApplyLayout(v);
}

}  // namespace cl
