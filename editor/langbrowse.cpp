// The language-file browse's model: filters, sort orders, edits mirrored into
// the full copy, delete, Apply and the walk through untranslated entries.
#include "editor/langbrowse.h"

#include <algorithm>
#include <atomic>

#include "editor/startup.h"
#include "editor/typeahead.h"
#include "editor/zlta.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"

namespace zlta {

namespace {

// The browse that is open: open() stores it, and close() clears it only while it still points at
// the browse being closed, which is how OpenLangFileBrowse finds it.
std::atomic<LangFileBrowse*> g_open{nullptr};

// Cuts or pads with blanks to exactly `width` characters: "ab" at width 4 gives "ab  " and
// "abcdef" gives "abcd", so each field of EntryText starts at a fixed offset.
std::string padded(const std::string& s, std::size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, ' ');
  return r;
}

// Sort order 1, and the order of the full copy: lookup first, with the entry type breaking ties
// between entries that share a lookup.
bool lessByLookup(const LangFileEntry& a, const LangFileEntry& b) {
  if (a.LOOKUP != b.LOOKUP) return a.LOOKUP < b.LOOKUP;
  return a.ENTRYTYPE < b.ENTRYTYPE;
}

// Sort order 2: replacement, then entry type; an empty replacement sorts before any other.
bool lessByReplacement(const LangFileEntry& a, const LangFileEntry& b) {
  if (a.REPLACEMENT != b.REPLACEMENT) return a.REPLACEMENT < b.REPLACEMENT;
  return a.ENTRYTYPE < b.ENTRYTYPE;
}

// Both sides are clipped, so a difference in trailing blanks alone never counts as an edit.
bool sameEdit(const LangFileEntry& e, const std::string& rep, const std::string& hk) {
  return rt::clip(e.REPLACEMENT) == rt::clip(rep) && rt::clip(e.REPHOTKEY) == rt::clip(hk);
}

}  // namespace

// Widths 255+1+255+1+8 give 520 characters; since the padding is blanks, a filter with inner
// blanks can match across the end of one field and the start of the next.
std::string EntryText(const LangFileEntry& e) {
  return padded(e.LOOKUP, 255) + padded(e.LUHOTKEY, 1) + padded(e.REPLACEMENT, 255) + padded(e.REPHOTKEY, 1) +
         padded(e.ENTRYTYPE, 8);
}

// The filter is cut to kFilterWidth (20), clipped and upper-cased, then searched for in the
// upper-cased record text, so the text search ignores case.
bool PassesFilters(const LangFileEntry& e, long itemToShow, const std::string& filter) {
  std::string f = rt::upper(rt::clip(filter.substr(0, kFilterWidth)));
  if (!f.empty()) return rt::upper(EntryText(e)).find(f) != std::string::npos;
  // kShowAll (0) passes every entry; any other value must equal the entry's ICON code.
  return itemToShow == kShowAll || e.ICON == itemToShow;
}

// Linear search by (LOOKUP, ENTRYTYPE), the key both queues share; only the first match changes,
// and an entry missing from the full copy changes nothing.
bool UpdateSavedEntry(const LangFileEntry& e) {
  for (LangFileEntry& s : SavLangFileQueue) {
    if (s.LOOKUP == e.LOOKUP && s.ENTRYTYPE == e.ENTRYTYPE) {
      s.REPLACEMENT = e.REPLACEMENT;
      s.REPHOTKEY = e.REPHOTKEY;
      return true;
    }
  }
  return false;
}

LangFileBrowse* OpenLangFileBrowse() { return g_open.load(); }

// The full copy is retaken only when a file is loaded; the display option resets to show every
// entry.
void LangFileBrowse::open() {
  if (G().LOADED) {
    itemToShow = kShowAll;
    SavLangFileQueue = LangFileQueue;
    std::stable_sort(SavLangFileQueue.begin(), SavLangFileQueue.end(), lessByLookup);
    filtered = false;
  }
  // Set whether or not a file is loaded.
  G().EDITLANGOPEN = 1;
  g_open.store(this);
}

// Always built from the full copy, so widening a filter brings back entries that a narrower one
// dropped.
void LangFileBrowse::rebuild() {
  LangFileQueue.clear();
  for (const LangFileEntry& e : SavLangFileQueue)
    if (PassesFilters(e, itemToShow, filter)) LangFileQueue.push_back(e);
}

void LangFileBrowse::applyFilters() {
  // An edit in progress ends unstored: its row index belongs to the list about to be rebuilt.
  editColumn_ = 0;
  // A set filter rebuilds; with both filters off, a list that was filtered is rebuilt once more to
  // hold every entry; otherwise the current list is kept as it is.
  if (itemToShow != kShowAll || !rt::clip(filter).empty()) {
    rebuild();
    filtered = true;
  } else if (filtered) {
    rebuild();
    filtered = false;
  }
  // The rebuild follows the full copy's lookup order, so the chosen order is applied again.
  sort(sortOrder);
}

bool LangFileBrowse::filterOn(const std::string& text) {
  // Blank text returns false at once and leaves the list and any type filter untouched.
  filter = rt::clip(text.substr(0, kFilterWidth));
  if (filter.empty()) return false;
  applyFilters();
  // When nothing passes, the text filter is cleared again, so this call never leaves an empty list
  // behind.
  if (LangFileQueue.empty()) {
    filterOff();
    return false;
  }
  return true;
}

void LangFileBrowse::filterOff() {
  filter.clear();
  applyFilters();
}

void LangFileBrowse::sort(int order) {
  // Any value other than 2 means order 1.
  sortOrder = order == 2 ? 2 : 1;
  std::stable_sort(LangFileQueue.begin(), LangFileQueue.end(), sortOrder == 2 ? lessByReplacement : lessByLookup);
}

std::size_t LangFileBrowse::locate(std::string_view typed) const {
  // The 1-based result is the row the window selects; an empty `typed` gives 0.
  if (typed.empty()) return 0;
  for (std::size_t i = 0; i < LangFileQueue.size(); ++i)
    if (BeginsWith(sortOrder == 2 ? LangFileQueue[i].REPLACEMENT : LangFileQueue[i].LOOKUP, typed)) return i + 1;
  return 0;
}

void LangFileBrowse::beginEdit(std::size_t row, int column) {
  // The edit is closed first, so a refused request (row out of range, or a column other than 3 or
  // 4) leaves no edit open.
  editColumn_ = 0;
  if (row >= LangFileQueue.size() || (column != 3 && column != 4)) return;
  editRow_ = row;
  editColumn_ = column;
  savedRep_ = LangFileQueue[row].REPLACEMENT;
  savedHotKey_ = LangFileQueue[row].REPHOTKEY;
}

void LangFileBrowse::acceptEdit(const std::string& value) {
  // With no edit open, or with a list that has shrunk below the edited row, the value is dropped.
  if (!editColumn_ || editRow_ >= LangFileQueue.size()) {
    editColumn_ = 0;
    return;
  }
  LangFileEntry& e = LangFileQueue[editRow_];
  // The value is cut to the field's width (255 or 1) and clipped before it is stored.
  if (editColumn_ == 3)
    e.REPLACEMENT = rt::clip(value.substr(0, 255));
  else
    e.REPHOTKEY = rt::clip(value.substr(0, 1));
  // Compared with the values saved by beginEdit: retyping the same replacement with trailing
  // blanks neither sets G().CHANGED nor touches the full copy.
  if (!sameEdit(e, savedRep_, savedHotKey_)) {
    G().CHANGED = 1;
    UpdateSavedEntry(e);
  }
  editColumn_ = 0;
}

void LangFileBrowse::remove(std::size_t row) {
  if (row >= LangFileQueue.size()) return;
  // A copy, since the erase below would leave a reference dangling; its key then finds the same
  // entry in the full copy.
  LangFileEntry gone = LangFileQueue[row];
  LangFileQueue.erase(LangFileQueue.begin() + static_cast<std::ptrdiff_t>(row));
  auto it = std::find_if(SavLangFileQueue.begin(), SavLangFileQueue.end(), [&](const LangFileEntry& s) {
    return s.LOOKUP == gone.LOOKUP && s.ENTRYTYPE == gone.ENTRYTYPE;
  });
  if (it != SavLangFileQueue.end()) SavLangFileQueue.erase(it);
  editColumn_ = 0;
  G().CHANGED = 1;
}

void LangFileBrowse::takeFromDictionary(std::size_t row, const std::string& replacement, const std::string& hotKey) {
  if (row >= LangFileQueue.size()) return;
  LangFileEntry& e = LangFileQueue[row];
  // Unlike acceptEdit, this sets G().CHANGED with no comparison, even when the dictionary's text
  // equals the current one.
  e.REPLACEMENT = rt::clip(replacement);
  e.REPHOTKEY = rt::clip(hotKey);
  G().CHANGED = 1;
  UpdateSavedEntry(e);
}

void LangFileBrowse::restoreAll() {
  itemToShow = kShowAll;
  filter.clear();
  applyFilters();
}

bool LangFileBrowse::apply(const std::function<bool()>& write) {
  // The filters are cleared first so that `write` sees every entry; an empty `write` counts as a
  // failure, and G().CHANGED is cleared only when the write succeeds.
  restoreAll();
  bool ok = write ? write() : false;
  if (ok) G().CHANGED = 0;
  return ok;
}

void LangFileBrowse::close() {
  // The full list is restored before the copy is freed, so LangFileQueue is left holding every
  // entry.
  if (filtered) {
    itemToShow = kShowAll;
    filter.clear();
    rebuild();
    filtered = false;
  }
  SavLangFileQueue.clear();
  editColumn_ = 0;
  G().EDITLANGOPEN = 0;
  LangFileBrowse* self = this;
  // Clears g_open only while it still holds this browse.
  g_open.compare_exchange_strong(self, nullptr);
}

// ---- ChangeLangEntry ----

LangEntryForm::LangEntryForm(std::size_t row) : row_(row) {
  // A row out of range leaves the buffer as it was constructed.
  if (row_ < LangFileQueue.size()) buffer = LangFileQueue[row_];
  savedRep_ = buffer.REPLACEMENT;
  savedHotKey_ = buffer.REPHOTKEY;
}

void LangEntryForm::afterEvent() {
  // Only undo and cancel reset `changed`; typing the original text back keeps it true.
  if (!sameEdit(buffer, savedRep_, savedHotKey_)) changed = true;
}

void LangEntryForm::undo() {
  buffer.REPLACEMENT = savedRep_;
  buffer.REPHOTKEY = savedHotKey_;
  changed = false;
}

void LangEntryForm::ok() {
  // afterEvent runs first, so that the last values read into the buffer count.
  afterEvent();
  if (!changed || row_ >= LangFileQueue.size()) return;
  // Only what the form edits goes back: the lookup and its type stay the
  // entry's key in both queues.
  LangFileEntry& e = LangFileQueue[row_];
  e.REPLACEMENT = buffer.REPLACEMENT;
  e.REPHOTKEY = buffer.REPHOTKEY;
  UpdateSavedEntry(e);
  G().CHANGED = 1;
}

void LangEntryForm::cancel() {
  buffer.REPLACEMENT = savedRep_;
  buffer.REPHOTKEY = savedHotKey_;
  // Everything typed was thrown away: the file has not changed.
  changed = false;
}

// ---- AutoEdit ----

void AutoEditWalk::load() {
  // pos_ is 1-based.
  buffer = LangFileQueue[pos_ - 1];
  savedRep_ = buffer.REPLACEMENT;
  savedHotKey_ = buffer.REPHOTKEY;
}

void AutoEditWalk::start() {
  // The count is taken once; next() never steps beyond it.
  count_ = LangFileQueue.size();
  pos_ = 0;
  next();
}

void AutoEditWalk::store() {
  // Nothing is stored at position 0 or past the list, nor when the buffer still equals what load()
  // saved, so G().CHANGED stays as it was.
  if (pos_ == 0 || pos_ > LangFileQueue.size()) return;
  if (sameEdit(buffer, savedRep_, savedHotKey_)) return;
  LangFileEntry& e = LangFileQueue[pos_ - 1];
  e.REPLACEMENT = buffer.REPLACEMENT;
  e.REPHOTKEY = buffer.REPHOTKEY;
  UpdateSavedEntry(e);
  G().CHANGED = 1;
}

void AutoEditWalk::next() {
  store();
  // Bounded by the entry count, so an empty queue ends at once.
  while (pos_ < count_) {
    ++pos_;
    load();
    if (rt::clip(buffer.REPLACEMENT).empty()) break;
  }
}

void AutoEditWalk::previous() {
  store();
  // Steps back to the nearest blank replacement, or stops at entry 1.
  while (pos_ > 1) {
    --pos_;
    load();
    if (rt::clip(buffer.REPLACEMENT).empty()) break;
  }
}

void AutoEditWalk::stop() {
  if (pos_ == 0) return;
  buffer.REPLACEMENT = savedRep_;
  buffer.REPHOTKEY = savedHotKey_;
}

void RegisterLangBrowseProcedures(FrameProcedures& p) {
  p.editLangFile = [] { EditLangFile(); };
  // A copy of the frame's original write, so the new lambda calls that write and not itself.
  std::function<void()> write = p.writeLangFile;
  if (!write) return;
  p.writeLangFile = [write] {
    // The frame may save while the browse still shows a filtered list:
    // LangFileQueue then holds only part of the file.
    if (LangFileBrowse* b = OpenLangFileBrowse()) b->restoreAll();
    write();
  };
}

}  // namespace zlta
