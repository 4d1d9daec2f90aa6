// The language-file browse's working model: the full copy of the file kept
// while the browse shows a filtered or re-sorted part of it, the filters, the
// two sort orders, editing one entry (in place, in the change form and in the
// auto-edit walk) with every change mirrored into the full copy, delete and
// Apply. The windows drive this model; it holds no window state itself.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/langfile.h"
#include "resources/zlta015_autoedit.h"
#include "resources/zlta016_entryform.h"

namespace zlta {

struct FrameProcedures;

// Every entry of the file while the browse is open, sorted by lookup and
// entry type; LangFileQueue then holds only the entries passing the filters.
inline std::vector<LangFileEntry> SavLangFileQueue;

// Display-option values (the entry-type codes); 0 shows every entry.
constexpr long kShowAll = 0;
constexpr std::size_t kFilterWidth = 20;

// The whole entry as the text filter searches it: the text fields at their
// full widths, in field order. The numeric type code is not text and is left
// out.
std::string EntryText(const LangFileEntry& e);

// True when the entry passes the type filter and the text filter. A
// non-blank text filter decides alone.
bool PassesFilters(const LangFileEntry& e, long itemToShow, const std::string& filter);

// Overwrites the replacement and its hot key of the full copy's entry with
// the same lookup and entry type; false when there is none.
bool UpdateSavedEntry(const LangFileEntry& e);

class LangFileBrowse {
 public:
  long itemToShow = kShowAll;  // ?ITEMTOSHOW
  std::string filter;          // Loc:Filter
  bool filtered = false;
  int sortOrder = 1;  // 1 by lookup, 2 by replacement

  // Opening: the full copy is taken (when a file is loaded), G:EDITLANGOPEN set.
  void open();
  // Rebuilds LangFileQueue from the full copy when a filter is set or was
  // set, then re-applies the sort order.
  void applyFilters();
  // Turns the text filter on with `text`; false (and the filter off again)
  // when no entry passes.
  bool filterOn(const std::string& text);
  void filterOff();
  void sort(int order);
  std::size_t records() const { return LangFileQueue.size(); }
  // Type-ahead: the first row (1-based) of the list, in the sort order in
  // use, whose sort field (lookup, or replacement) begins with `typed`,
  // letters in either case; 0 when none does.
  std::size_t locate(std::string_view typed) const;

  // Editing in place of column 3 (replacement) or 4 (its hot key) of `row`.
  void beginEdit(std::size_t row, int column);
  bool editing() const { return editColumn_ != 0; }
  // Stores the edited value; G:CHANGED only on a real difference.
  void acceptEdit(const std::string& value);
  // A new selection before accept: nothing is stored.
  void cancelEdit() { editColumn_ = 0; }

  // Deletes the entry at `row` from both queues and sets G:CHANGED.
  void remove(std::size_t row);
  // Takes the replacement of `row` from a dictionary record.
  void takeFromDictionary(std::size_t row, const std::string& replacement, const std::string& hotKey);
  // Clears the filters (so LangFileQueue holds every entry) and writes the
  // file; on success G:CHANGED is clear.
  bool apply(const std::function<bool()>& write = WriteLangFile);
  // Closing: the full queue comes back, the copy is freed, G:EDITLANGOPEN clear.
  void close();
  // The full queue back in LangFileQueue when the list is filtered (the
  // filters cleared), so that a write from elsewhere saves every entry.
  void restoreAll();

 private:
  void rebuild();
  std::size_t editRow_ = 0;
  int editColumn_ = 0;
  std::string savedRep_, savedHotKey_;
};

// The browse that is open, if any (one at a time).
LangFileBrowse* OpenLangFileBrowse();

// ChangeLangEntry's model: one entry of LangFileQueue edited in a buffer.
class LangEntryForm {
 public:
  explicit LangEntryForm(std::size_t row);
  LangFileEntry buffer;
  bool changed = false;
  // After each event: the changed flag follows the buffer.
  void afterEvent();
  bool undoEnabled() const { return changed; }
  void undo();
  // OK: a changed entry is stored (both queues) and G:CHANGED set.
  void ok();
  // Cancel: the original values back; nothing is marked changed.
  void cancel();

 private:
  std::size_t row_;
  std::string savedRep_, savedHotKey_;
};

// The list's icon for an entry-type code ("" for an unknown code).
std::string EntryIcon(long code);

namespace EntryFormFEQ = zlta016::FEQ;
// ChangeLangEntry: the form over the entry at `row` of LangFileQueue.
void ChangeLangEntry(std::size_t row);

// AutoEdit's model: walks LangFileQueue stopping at blank replacements.
class AutoEditWalk {
 public:
  // Positions on the first entry with a blank replacement (or the last).
  void start();
  std::size_t position() const { return pos_; }  // 1-based; 0 with no entry
  std::size_t count() const { return count_; }
  bool nextEnabled() const { return pos_ != 0 && pos_ < count_; }
  bool previousEnabled() const { return pos_ > 1; }
  LangFileEntry buffer;
  // Stores the buffer, then steps forward / backward.
  void next();
  void previous();
  // Stop: the buffer gets its original values back; nothing is stored.
  void stop();

 private:
  void store();
  void load();
  std::size_t pos_ = 0, count_ = 0;
  std::string savedRep_, savedHotKey_;
};

namespace AutoEditFEQ = zlta015::FEQ;
// AutoEdit: the walk over LangFileQueue from its first entry.
void AutoEdit();

// EditLangFile: the "Browse Language File" window, on a thread of its own.
void EditLangFile();

// Registers EditLangFile, and makes the frame's language-file write save every entry even while the
// browse shows a filtered list.
void RegisterLangBrowseProcedures(FrameProcedures& p);

}  // namespace zlta
