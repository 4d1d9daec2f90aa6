// BrowseClass, see browse.h.
#include "platform/classlib/browse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/classlib/levels.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"

namespace cl {

namespace {

// The list's view of the browse's rows. It shares the rows with the browse,
// so a window that outlives the browse never reads freed rows.
class QueueSource : public rt::ListSource {
 public:
  // The list holds this source and the shared pointer, so the rows stay alive for as long as the
  // window keeps the source, even after the browse is gone.
  explicit QueueSource(std::shared_ptr<std::vector<BrowseRow>> rows) : rows_(std::move(rows)) {}
  int rows() const override { return static_cast<int>(rows_->size()); }
  std::string field(int row, int field) const override {
    // Row and field numbers are 1-based, as the list asks for them; any number outside the rows or
    // the fields gives an empty text, never an error.
    if (row < 1 || row > rows()) return {};
    const auto& f = (*rows_)[static_cast<std::size_t>(row - 1)].Fields;
    if (field < 1 || field > static_cast<int>(f.size())) return {};
    return f[static_cast<std::size_t>(field - 1)];
  }

 private:
  std::shared_ptr<std::vector<BrowseRow>> rows_;
};

// A POSITION starts with the record's identity; the rest is the record image
// at the time it was taken, so two positions of one record differ once the
// record has changed.
std::string_view recordId(std::string_view position) { return position.substr(0, 8); }

std::string numberText(double v) {
  // Whole values print with no decimals, so 3.0 gives "3". The 9.0e15 limit stays below 2^53,
  // where doubles still hold every integer exactly. Any other value uses up to 15 significant
  // digits, so 0.1 gives "0.1".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

void setFieldText(rt::File& f, std::string_view name, const std::string& value) {
  const rt::FieldDesc* d = f.field(name);
  // A field the file lacks is skipped. A numeric field takes the text through strtod, so text that
  // is not a number stores 0.
  if (!d) return;
  if (rt::isNumericField(d->type))
    f.setNumber(name, std::strtod(value.c_str(), nullptr));
  else
    f.setText(name, value);
}

std::string fieldText(rt::File& f, std::string_view name) {
  const rt::FieldDesc* d = f.field(name);
  if (!d) return {};
  // This is the mirror of setFieldText: numeric fields come back as numberText, and an unknown
  // field gives "".
  if (rt::isNumericField(d->type)) return numberText(f.number(name));
  return f.text(name);
}

// The browse's own entries of its popup menu, in order.
struct PopupEntry {
  const char* name;
  const char* text;
};
constexpr PopupEntry kPopup[] = {
    {"Insert", "&Insert"}, {"Change", "&Change"}, {"Delete", "&Delete"}, {"Select", "&Select"}};

// Control number 0 means the browse has no such control. The control must also exist, be enabled
// and be visible before a key posts an event to it.
bool usable(rt::Window& w, int feq) { return feq && w.has(feq) && w.enabled(feq) && w.visible(feq); }

}  // namespace

// rows_ refers to the vector that rowsHolder_ owns, so rowsHolder_ must be built first.
BrowseClass::BrowseClass() : rowsHolder_(std::make_shared<std::vector<BrowseRow>>()), rows_(*rowsHolder_) {}

BrowseClass::~BrowseClass() = default;  // the toolbar target leaves its toolbar by itself

// ---- set-up --------------------------------------------------------------------

void BrowseClass::Init(int listControl, rt::View& view, rt::Window& window, WindowManager* wm) {
  ListControl = listControl;
  view_ = &view;
  win_ = &window;
  Window = wm;
  rows_.clear();
  selected_ = 0;
  loaded_ = false;
  // Each Init makes a new source, but it shares the same vector, so reloading rows_ never needs a
  // new source.
  source_ = std::make_shared<QueueSource>(rowsHolder_);
  window.setSource(listControl, source_);
  Popup.Init(&window);
  // The entries are added with no event yet, because the update controls are set only after Init;
  // syncPopup links them to their controls later.
  for (const PopupEntry& e : kPopup) Popup.AddItemMimic(e.name, 0, e.text);
  popupSynced_ = false;
  SetAlerts();
  if (wm) {
    // The select control and the Enter key follow Selecting, so it must be set before the first
    // ResetQueue.
    Selecting = wm->Request == SelectRecord;
    wm->AddItem(*this);
  }
}

void BrowseClass::SetAlerts() {
  if (!win_ || !win_->has(ListControl)) return;
  using namespace rt::key;
  // These keys are raised as AlertKey events on the list, and TakeKey then handles them.
  for (int k : {Up, Down, KeyPageUp, KeyPageDown, Home, End, Ctrl | Home, Ctrl | End, Insert, Delete, CtrlEnter, Enter,
                MouseLeft2, MouseRight, Backspace, Space})
    win_->alert(k, ListControl);
  // The keys that type into a locator.
  for (int k = 'A'; k <= 'Z'; ++k) {
    // Letters, shifted letters and digits must reach TakeKey too, so the locator can take them.
    win_->alert(k, ListControl);
    win_->alert(Shift | k, ListControl);
  }
  for (int k = '0'; k <= '9'; ++k) win_->alert(k, ListControl);
}

void BrowseClass::Kill() {
  // The item leaves its toolbar before ownToolbarItem_ frees it, so the toolbar holds no pointer
  // to a freed item.
  if (TOOLBARITEM && TOOLBARITEM->Toolbar) TOOLBARITEM->Toolbar->RemoveTarget(*TOOLBARITEM);
  TOOLBAR = nullptr;
  TOOLBARITEM = nullptr;
  ownToolbarItem_.reset();
  Popup.Kill();
  rows_.clear();
  selected_ = 0;
  loaded_ = false;
}

int BrowseClass::AddSortOrder(rt::Key* key) {
  sorts_.push_back(SortOrder{key, {}, nullptr});
  // The first order added becomes the current one. Order numbers are 1-based, matching the return
  // value and the sort sheet's choice.
  if (sort_ == 0) sort_ = 1;
  return static_cast<int>(sorts_.size());
}

void BrowseClass::AddRange(std::string_view field, std::function<std::string()> limit) {
  // A range belongs to the most recently added order. With none yet, an order with no key is made,
  // and prepareView applies its ranges only when its key is set.
  if (sorts_.empty()) AddSortOrder(nullptr);
  sorts_.back().ranges.push_back(Range{std::string(field), std::move(limit)});
}

void BrowseClass::AddRange(std::string_view field, const std::string* limit) {
  // The lambda reads *limit at every call, so later changes to that string reach the view, and the
  // string must outlive the browse.
  AddRange(field, [limit] { return *limit; });
}

void BrowseClass::AddLocator(LocatorClass& locator) {
  if (sorts_.empty()) AddSortOrder(nullptr);
  sorts_.back().locator = &locator;
}

int BrowseClass::AddField(std::string_view fileField, bool hidden) {
  fields_.push_back(FieldSource{std::string(fileField), nullptr, hidden});
  // Field numbers are 1-based and match the order of each row's Fields, which is also the field
  // index that SortQueue takes.
  return static_cast<int>(fields_.size());
}

int BrowseClass::AddField(std::function<std::string()> value, bool hidden) {
  fields_.push_back(FieldSource{std::string(), std::move(value), hidden});
  return static_cast<int>(fields_.size());
}

// ---- toolbar -----------------------------------------------------------------------

void BrowseClass::AddToolbarTarget(ToolbarClass& toolbar) {
  TOOLBAR = &toolbar;
  // An item set beforehand is kept; only when there is none does the browse make and own one.
  if (!TOOLBARITEM) {
    ownToolbarItem_ = std::make_unique<ToolbarListBoxClass>();
    TOOLBARITEM = ownToolbarItem_.get();
  }
  TOOLBARITEM->Browse = this;
  toolbar.AddTarget(*TOOLBARITEM, ListControl);
  UpdateToolbarButtons();
}

void BrowseClass::UpdateToolbarButtons() {
  if (TOOLBARITEM) {
    TOOLBARITEM->InsertButton = InsertControl;
    TOOLBARITEM->ChangeButton = ChangeControl;
    TOOLBARITEM->DeleteButton = DeleteControl;
    TOOLBARITEM->SelectButton = SelectControl;
    TOOLBARITEM->LocateButton = QueryControl;
  }
  if (TOOLBAR) TOOLBAR->SetTarget(ListControl);
}

// ---- filters ------------------------------------------------------------------------

void BrowseClass::SetFilter(std::string expression, std::string id) {
  // Ids match after clipping and upper-casing, so "Main" and "MAIN " name one filter. A blank
  // expression removes that filter. Nothing reaches the view until ApplyFilter or the first load.
  const std::string key = rt::upper(rt::clip(id));
  auto it = std::find_if(filters_.begin(), filters_.end(), [&](const auto& f) { return f.first == key; });
  if (rt::isBlank(expression)) {
    if (it != filters_.end()) filters_.erase(it);
    return;
  }
  if (it != filters_.end())
    it->second = rt::clip(expression);
  else
    filters_.emplace_back(key, rt::clip(expression));
}

std::string BrowseClass::Filter() const {
  // With one filter its text is used as it is. With more, each is put in parentheses and they are
  // joined: "a" and "b" give "(a) AND (b)". With none the result is empty.
  if (filters_.size() == 1) return filters_.front().second;
  std::string out;
  for (const auto& [id, expr] : filters_) {
    if (!out.empty()) out += " AND ";
    out += "(" + expr + ")";
  }
  return out;
}

void BrowseClass::ApplyFilter() { applied_ = Filter(); }

// ---- the view -------------------------------------------------------------------------

BrowseClass::SortOrder* BrowseClass::sortOrder() {
  // sort_ is 1-based; 0, meaning no order has been added, gives null.
  if (sort_ < 1 || sort_ > static_cast<int>(sorts_.size())) return nullptr;
  return &sorts_[static_cast<std::size_t>(sort_ - 1)];
}

std::vector<std::string> BrowseClass::rangeValues() {
  std::vector<std::string> out;
  if (SortOrder* so = sortOrder())
    for (const Range& r : so->ranges) out.push_back(r.limit ? r.limit() : std::string());
  return out;
}

void BrowseClass::ResetView() { prepareView(); }

void BrowseClass::prepareView() {
  SortOrder* so = sortOrder();
  rt::File& f = view_->file();
  // Every read passes through here, so new range values and the applied filter take effect at
  // once. The range values go into the record buffer before the limit is set.
  view_->setOrder(so ? so->key : nullptr);
  std::size_t ranges = 0;
  if (so && so->key) {
    for (const Range& r : so->ranges) setFieldText(f, r.field, r.limit ? r.limit() : std::string());
    ranges = so->ranges.size();
  }
  view_->setRangeLimit(ranges);
  view_->setFilter(applied_);
  if (!view_->isOpen()) view_->open();
  view_->set();
}

BrowseRow BrowseClass::currentRow() {
  // This overwrites the shared member Q, so any row kept there before is lost.
  Q = BrowseRow{};
  Q.Position = view_->position();
  SetQueueRecord();
  return Q;
}

void BrowseClass::SetQueueRecord() {
  rt::File& f = view_->file();
  Q.Fields.resize(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FieldSource& s = fields_[i];
    Q.Fields[i] = s.value ? s.value() : fieldText(f, s.fileField);
  }
}

std::vector<BrowseRow> BrowseClass::readFrom(const std::string& position, bool forward, std::size_t count,
                                             bool skipSelf) {
  std::vector<BrowseRow> out;
  if (count == 0) return out;
  prepareView();
  view_->reset(position);
  bool first = true;
  while (out.size() < count) {
    if (!(forward ? view_->next() : view_->previous())) break;
    BrowseRow r = currentRow();
    // Only the first record can be the start record itself, and it is compared by identity, not
    // image. A start record that was changed is still skipped, while a deleted one is not met at
    // all.
    if (first && skipSelf && recordId(r.Position) == recordId(position)) {
      first = false;
      continue;
    }
    first = false;
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<BrowseRow> BrowseClass::readEnd(bool fromBottom, std::size_t count) {
  std::vector<BrowseRow> out;
  prepareView();
  while (out.size() < count) {
    // From the bottom the view is read backwards, and the reverse below puts the rows back in view
    // order. A count of size_t max reads the whole view.
    if (!(fromBottom ? view_->previous() : view_->next())) break;
    out.push_back(currentRow());
  }
  if (fromBottom) std::reverse(out.begin(), out.end());
  return out;
}

int BrowseClass::findRow(const std::string& position) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (recordId(rows_[i].Position) == recordId(position)) return static_cast<int>(i + 1);
  return 0;
}

bool BrowseClass::inRange(const std::string& position) {
  SortOrder* so = sortOrder();
  if (!so || !so->key || so->ranges.empty()) return true;
  rt::File& f = view_->file();
  // With no order, key or ranges, every record is in range.
  if (!f.get(position)) return true;  // gone: where it was is all we know
  const bool nocase = so->key->decl().nocase;
  for (const Range& r : so->ranges) {
    std::string limit = r.limit ? r.limit() : std::string();
    const rt::FieldDesc* d = f.field(r.field);
    if (!d) continue;
    if (rt::isNumericField(d->type)) {
      if (f.number(r.field) != std::strtod(limit.c_str(), nullptr)) return false;
    } else if (nocase ? rt::compareNoCase(f.text(r.field), limit) != 0
                      : rt::compareFixed(f.text(r.field), limit) != 0) {
      return false;
    }
  }
  return true;
}

std::string BrowseClass::settle(const std::string& position) {
  prepareView();
  view_->reset(position);
  // This finds the first record at or after position in the view, which is where a deleted or
  // filtered-out record's place goes. It is empty when none follows.
  if (!view_->next()) return {};
  return view_->position();
}

void BrowseClass::loadAround(const std::string& position, int preferred) {
  const std::size_t page = static_cast<std::size_t>(std::max(1, LoadPageSize));
  std::vector<BrowseRow> fwd = readFrom(position, true, page, false);
  if (fwd.empty()) {
    // Nothing at or after the record: it lies past the end (the last page),
    // unless it is outside the range (another parent: its first page).
    const bool pastEnd = inRange(position);
    rows_ = readEnd(pastEnd, page);
    selected_ = pastEnd ? static_cast<int>(rows_.size()) : (rows_.empty() ? 0 : 1);
    return;
  }
  // This reads back from the record actually found, not the anchor, which may be gone. The rows
  // come nearest-first, at most page - 1 of them.
  std::vector<BrowseRow> back = readFrom(fwd.front().Position, false, page - 1, true);
  std::size_t want = static_cast<std::size_t>(std::max(0, preferred - 1));
  // Example with a page of 10 and preferred 4: with 10 forward rows, before = min(back, max(3, 0))
  // = 3, giving 3 + 7 rows with the anchor on row 4. With only 4 forward rows, before = 6 fills
  // the page and the anchor lands on row 7.
  std::size_t before = std::min(back.size(), std::max(want, page > fwd.size() ? page - fwd.size() : 0));
  std::vector<BrowseRow> rows;
  // back is nearest-first, so it is walked from the far end to put the rows in view order.
  for (std::size_t i = before; i > 0; --i) rows.push_back(std::move(back[i - 1]));
  for (std::size_t i = 0; i < fwd.size() && rows.size() < page; ++i) rows.push_back(std::move(fwd[i]));
  rows_ = std::move(rows);
  selected_ = static_cast<int>(before) + 1;
}

// ---- resets -----------------------------------------------------------------------------

bool BrowseClass::SetSort(int order) {
  if (order < 1 || order > static_cast<int>(sorts_.size()) || order == sort_) return false;
  // The old order's typed locator text is cleared before switching. Nothing is read here;
  // sortChanged_ makes the next ResetSort reload.
  if (SortOrder* so = sortOrder(); so && so->locator) so->locator->Reset();
  sort_ = order;
  sortChanged_ = true;
  return true;
}

void BrowseClass::ResetSort(bool force) {
  // The sort sheet's tab wins over the current order; SetSort ignores a choice that is the current
  // one.
  if (SortSheet && win_ && win_->has(SortSheet)) SetSort(win_->choice(SortSheet));
  std::vector<std::string> range = rangeValues();
  if (!loaded_) {
    ResetQueue(ResetMode::FromTop);
  } else if (range != lastRange_) {
    ResetQueue(ResetMode::FromTop);  // another parent: its records from the start
  } else if (force || sortChanged_ || !FileLoaded) {
    // A page is cheap to read again: even an unforced reset shows what
    // changed in the file. A file-loaded browse reads everything again only
    // when forced.
    ResetQueue(ResetMode::KeepPlace);
  }
}

bool BrowseClass::ResetRequired() {
  if (!loaded_) return false;
  // The range is checked even when the sheet is unchanged, since a parent record can move without
  // any sort change.
  if (SortSheet && win_ && win_->has(SortSheet) && win_->choice(SortSheet) != sort_) return true;
  return rangeValues() != lastRange_;
}

void BrowseClass::UpdateWindow() {
  if (SortOrder* so = sortOrder(); so && so->locator && win_) so->locator->UpdateWindow(*win_);
}

void BrowseClass::ResetFromView() { ResetQueue(ResetMode::KeepPlace); }
void BrowseClass::ResetFromFile() { ResetQueue(ResetMode::FromFile); }

void BrowseClass::ResetQueue(ResetMode mode) {
  if (!view_ || !win_) return;
  // This block runs on the first fill only.
  if (!loaded_) {
    // First fill: the select control shows only when the browse was called to select.
    if (SelectControl && win_->has(SelectControl)) {
      if (Selecting)
        win_->unhide(SelectControl);
      else
        win_->hide(SelectControl);
    }
    // A filter set before the first fill is applied then without an ApplyFilter call; later filter
    // changes need ApplyFilter.
    if (applied_.empty()) applied_ = Filter();
  }
  std::string anchor;
  // Keeping the highlight's row number keeps the anchor on the same line when a page is read
  // around it.
  int preferred = selected_ > 0 ? selected_ : 1;
  switch (mode) {
    case ResetMode::KeepPlace:
      if (selected_ > 0 && selected_ <= static_cast<int>(rows_.size()))
        anchor = rows_[static_cast<std::size_t>(selected_ - 1)].Position;
      break;
    case ResetMode::FromFile:
      // The file's current record, such as the one just inserted or changed, becomes the anchor.
      // The highlighted row is used when the file has none.
      anchor = view_->file().position();
      if (anchor.empty() && selected_ > 0 && selected_ <= static_cast<int>(rows_.size()))
        anchor = rows_[static_cast<std::size_t>(selected_ - 1)].Position;
      break;
    case ResetMode::FromAnchor:
      anchor = anchor_;
      preferred = 1;
      break;
    case ResetMode::FromTop:
    case ResetMode::FromBottom: break;
  }
  if (FileLoaded) {
    // A file-loaded browse reads the whole view and sorts it if a column sort is set.
    rows_ = readEnd(false, static_cast<std::size_t>(-1));
    if (queueSortField_ > 0) sortRows();
    selected_ = rows_.empty() ? 0 : 1;
    if (mode == ResetMode::FromBottom) selected_ = static_cast<int>(rows_.size());
    if (!anchor.empty() && !rows_.empty()) {
      int n = findRow(anchor);
      if (!n) {
        std::string next = settle(anchor);
        // An anchor missing from the rows takes the row of the record that follows it. When
        // nothing follows, the last row is used.
        n = next.empty() ? static_cast<int>(rows_.size()) : findRow(next);
      }
      if (n) selected_ = n;
    }
  } else if (mode == ResetMode::FromBottom) {
    rows_ = readEnd(true, static_cast<std::size_t>(std::max(1, LoadPageSize)));
    selected_ = static_cast<int>(rows_.size());
  } else if (anchor.empty()) {
    rows_ = readEnd(false, static_cast<std::size_t>(std::max(1, LoadPageSize)));
    selected_ = rows_.empty() ? 0 : 1;
  } else {
    loadAround(anchor, preferred);
  }
  loaded_ = true;
  sortChanged_ = false;
  // This is stored after every load, so ResetSort and ResetRequired compare with the range just
  // shown.
  lastRange_ = rangeValues();
  showRows();
  UpdateViewRecord();
  // The toolbar's buttons follow the rows (nothing to change in an empty list).
  if (TOOLBAR && TOOLBARITEM && TOOLBAR->Current() == TOOLBARITEM) TOOLBARITEM->DisplayButtons();
}

bool BrowseClass::UpdateViewRecord() {
  if (!view_ || selected_ < 1 || selected_ > static_cast<int>(rows_.size())) return false;
  const BrowseRow& r = rows_[static_cast<std::size_t>(selected_ - 1)];
  // The highlighted record is read into the file buffer. False means nothing is highlighted or the
  // record is gone; in either case Q is not changed.
  if (!view_->file().get(r.Position)) return false;
  Q = r;
  return true;
}

void BrowseClass::UpdateQueueRow() {
  if (!view_ || selected_ < 1 || selected_ > static_cast<int>(rows_.size())) return;
  BrowseRow& row = rows_[static_cast<std::size_t>(selected_ - 1)];
  Q = BrowseRow{};
  Q.Position = view_->file().position();
  // The buffer's newer position is taken only when it holds the same record; otherwise the row
  // keeps its own position.
  if (Q.Position.empty() || recordId(Q.Position) != recordId(row.Position)) Q.Position = row.Position;
  SetQueueRecord();
  row = Q;
}

void BrowseClass::TakeNewSelection() {}

void BrowseClass::PostNewSelection() {
  if (!win_) return;
  // posted_ counts the selection events the browse posts itself. takeEvent uses it to tell them
  // from user clicks, so the locator text survives scrolling.
  ++posted_;
  win_->post(rt::ev::NewSelection, ListControl);
}

void BrowseClass::SelectRow(int n) {
  if (n < 1 || n > static_cast<int>(rows_.size())) return;
  selected_ = n;
  showRows();
  UpdateViewRecord();
}

void BrowseClass::showRows() {
  // Changing the list's selection property moves the highlight; the rows themselves come through
  // the shared source.
  if (win_ && win_->has(ListControl)) win_->setProp(ListControl, rt::prop::Selected, selected_);
}

void BrowseClass::SortQueue(int field, bool descending) {
  queueSortField_ = field;
  queueSortDescending_ = descending;
  // Only a file-loaded browse sorts its rows in memory, here and at each ResetQueue. Otherwise the
  // field is only remembered.
  if (!FileLoaded) return;
  std::string keep = selected_ > 0 ? rows_[static_cast<std::size_t>(selected_ - 1)].Position : std::string();
  sortRows();
  // The highlighted record is found again after sorting; if it is not found, the highlight goes to
  // row 1.
  if (!keep.empty()) selected_ = std::max(1, findRow(keep));
  showRows();
}

void BrowseClass::sortRows() {
  const std::size_t i = static_cast<std::size_t>(queueSortField_ - 1);
  const bool desc = queueSortDescending_;
  auto key = [i](const BrowseRow& r) -> const std::string& {
    static const std::string none;
    // A field past the row's Fields compares as an empty text.
    return i < r.Fields.size() ? r.Fields[i] : none;
  };
  std::stable_sort(rows_.begin(), rows_.end(), [&](const BrowseRow& a, const BrowseRow& b) {
    const std::string& x = desc ? key(b) : key(a);
    const std::string& y = desc ? key(a) : key(b);
    char* ex = nullptr;
    char* ey = nullptr;
    double nx = std::strtod(x.c_str(), &ex);
    double ny = std::strtod(y.c_str(), &ey);
    // When both texts parse fully as numbers they compare as numbers, so "9" comes before "10".
    // Otherwise they compare as text without case. Swapping x and y gives descending order, and
    // stable_sort keeps the view order among equal keys.
    if (!x.empty() && !y.empty() && *ex == 0 && *ey == 0) return nx < ny;
    return rt::compareNoCase(x, y) < 0;
  });
}

// ---- moving -------------------------------------------------------------------------------

void BrowseClass::afterMove(bool resetLocator) {
  // Keyboard and scroll moves clear the locator's text; Locate passes false to keep what was
  // typed.
  if (resetLocator)
    if (SortOrder* so = sortOrder(); so && so->locator) {
      so->locator->Reset();
      if (win_) so->locator->UpdateWindow(*win_);
    }
  showRows();
  UpdateViewRecord();
  PostNewSelection();
}

void BrowseClass::ScrollOne(bool down) {
  if (!loaded_) ResetSort(true);
  if (rows_.empty()) return;
  const int n = static_cast<int>(rows_.size());
  // Within the rows only the highlight moves.
  if (down ? selected_ < n : selected_ > 1) {
    selected_ += down ? 1 : -1;
  } else if (!FileLoaded) {
    const BrowseRow& edge = down ? rows_.back() : rows_.front();
    // At the edge of a page, one record is read past the edge row. The page then slides by one: a
    // row leaves the other end, so the count stays the same and the highlight stays on the edge
    // row, now showing the new record. At the end of the view nothing moves.
    std::vector<BrowseRow> more = readFrom(edge.Position, down, 1, true);
    if (more.empty()) return afterMove(true);
    if (down) {
      rows_.erase(rows_.begin());
      rows_.push_back(std::move(more.front()));
    } else {
      rows_.pop_back();
      rows_.insert(rows_.begin(), std::move(more.front()));
    }
  }
  afterMove(true);
}

void BrowseClass::ScrollPage(bool down) {
  if (!loaded_) ResetSort(true);
  if (rows_.empty()) return;
  const int page = std::max(1, LoadPageSize);
  const int n = static_cast<int>(rows_.size());
  if (FileLoaded) {
    // With every row loaded, a page move only shifts the highlight and is clamped to the first or
    // last row.
    selected_ = std::clamp(selected_ + (down ? page : -page), 1, n);
    return afterMove(true);
  }
  const BrowseRow& edge = down ? rows_.back() : rows_.front();
  std::vector<BrowseRow> more = readFrom(edge.Position, down, static_cast<std::size_t>(page), true);
  const std::size_t got = more.size();
  if (down) {
    rows_.insert(rows_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    // As many rows leave the top as were added at the bottom, so selected_ keeps its line and now
    // points a page further on. Example: with 10 rows and 4 new ones, rows 5 to 14 remain.
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<long>(got));
  } else {
    // Rows read upward come nearest-first; reversing them keeps view order, and the resize drops
    // the extra rows from the bottom.
    std::reverse(more.begin(), more.end());
    rows_.insert(rows_.begin(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    rows_.resize(static_cast<std::size_t>(n));
  }
  // Short of a whole page: the end of the list was reached, the highlight goes there.
  if (got < static_cast<std::size_t>(page)) selected_ = down ? static_cast<int>(rows_.size()) : 1;
  afterMove(true);
}

void BrowseClass::ScrollEnd(bool bottom) {
  // The rows are reloaded from the chosen end. In a file-loaded browse this reads the whole view
  // again.
  ResetQueue(bottom ? ResetMode::FromBottom : ResetMode::FromTop);
  afterMove(true);
}

std::string BrowseClass::locatePosition(const std::string& value) {
  SortOrder* so = sortOrder();
  if (!so || !so->key || !so->locator) return {};
  rt::File& f = view_->file();
  const rt::FieldDesc* target = f.field(so->locator->FreeElement);
  if (!target) return {};
  // The key value to start from: the range values, the typed text in the
  // locator's field, every other component at its lowest.
  for (const std::string& comp : so->key->decl().fields) {
    const rt::FieldDesc* d = f.field(comp);
    if (!d) continue;
    auto range =
        std::find_if(so->ranges.begin(), so->ranges.end(), [&](const Range& r) { return f.field(r.field) == d; });
    if (range != so->ranges.end())
      setFieldText(f, comp, range->limit ? range->limit() : std::string());
    else if (d == target)
      setFieldText(f, comp, value);
    else if (rt::isNumericField(d->type))
      f.setNumber(comp, 0);
    else
      f.setText(comp, "");
  }
  f.set(*so->key, *so->key);
  if (!f.next()) return {};
  std::string pos = f.position();
  // Past the range's last record comes the next parent's first: not ours.
  return inRange(pos) ? pos : std::string();
}

void BrowseClass::Locate(const std::string& value) {
  if (!view_) return;
  if (!loaded_) ResetSort(true);
  std::string pos = locatePosition(value);
  // With every row loaded, only the highlight moves; a match missing from the rows takes the row
  // of the record after it, or the last row.
  if (FileLoaded) {
    // Every row is at hand: only the highlight moves.
    int n = pos.empty() ? 0 : findRow(pos);
    if (!n && !pos.empty()) {
      std::string next = settle(pos);
      n = next.empty() ? 0 : findRow(next);
    }
    selected_ = n ? n : static_cast<int>(rows_.size());
  } else if (pos.empty()) {
    // When no record at or after the typed value lies in range, the bottom page is shown.
    ResetQueue(ResetMode::FromBottom);
  } else {
    anchor_ = pos;
    // The found record is read into a page as row 1, since FromAnchor sets preferred to 1.
    ResetQueue(ResetMode::FromAnchor);
  }
  afterMove(false);
}

// ---- events ---------------------------------------------------------------------------------

int BrowseClass::TakeEvent() {
  took_ = false;
  // TakeEvent returns Benign in every case; took_ records whether the browse handled the event.
  // Events for other windows are ignored.
  if (!win_ || rt::target() != win_) return Level::Benign;
  // The toolbar's buttons, unless a window manager that knows the toolbar passes them on.
  if (TOOLBAR && !(Window && Window->Toolbar == TOOLBAR) && TOOLBAR->TakeEvent()) {
    took_ = true;
    return Level::Benign;
  }
  took_ = takeEvent();
  Popup.TakeEvent();  // the event a menu choice posted has been handled
  return Level::Benign;
}

bool BrowseClass::takeEvent() {
  const int e = rt::event();
  const int f = rt::field();
  // The f != 0 test keeps a browse with no list control from taking events that belong to no
  // field.
  if (f == ListControl && f != 0) {
    switch (e) {
      case rt::ev::NewSelection: {
        int c = win_->choice(ListControl);
        if (c >= 1 && c <= static_cast<int>(rows_.size())) selected_ = c;
        // A selection the browse posted itself uses up one count. Only a user's click clears the
        // locator text.
        if (posted_ > 0) {
          --posted_;
        } else if (SortOrder* so = sortOrder(); so && so->locator) {
          so->locator->Reset();
          so->locator->UpdateWindow(*win_);
        }
        UpdateViewRecord();
        TakeNewSelection();
        return true;
      }
      case rt::ev::ScrollDown: ScrollOne(true); return true;
      case rt::ev::ScrollUp: ScrollOne(false); return true;
      case rt::ev::AlertKey: return TakeKey(rt::keycode());
      case rt::ev::Accepted: return TakeKey(rt::key::MouseLeft2);
      default: return false;
    }
  }
  if (e != rt::ev::Accepted || f == 0) return false;
  // The comma returns true once Ask has run, whatever the request's outcome.
  if (f == InsertControl) return Ask(InsertRecord), true;
  if (f == ChangeControl) return Ask(ChangeRecord), true;
  if (f == DeleteControl) return Ask(DeleteRecord), true;
  if (f == SelectControl) return TakeSelect(), true;
  SortOrder* so = sortOrder();
  if (f == QueryControl) {
    // The query control focuses the locator's control when it has one on the window; otherwise it
    // focuses the list.
    if (so && so->locator && so->locator->Control && win_->has(so->locator->Control))
      win_->select(so->locator->Control);
    else
      win_->select(ListControl);
    return true;
  }
  if (so && so->locator && f == so->locator->Control && so->locator->TakeAccepted(*win_)) {
    Locate(so->locator->LocateValue());
    return true;
  }
  return false;
}

bool BrowseClass::TakeKey(int keycode) {
  using namespace rt::key;
  switch (keycode) {
    case Down: ScrollOne(true); return true;
    case Up: ScrollOne(false); return true;
    case KeyPageDown: ScrollPage(true); return true;
    case KeyPageUp: ScrollPage(false); return true;
    case Home:
    case Ctrl | Home: ScrollEnd(false); return true;
    case End:
    case Ctrl | End: ScrollEnd(true); return true;
    case Insert:
      // Insert needs no rows, but Delete and Ctrl+Enter need a highlighted row. Each posts to its
      // control so takeEvent runs the same path as a click.
      if (usable(*win_, InsertControl)) win_->post(rt::ev::Accepted, InsertControl);
      return true;
    case Delete:
      if (usable(*win_, DeleteControl) && !rows_.empty()) win_->post(rt::ev::Accepted, DeleteControl);
      return true;
    case CtrlEnter:
      if (usable(*win_, ChangeControl) && !rows_.empty()) win_->post(rt::ev::Accepted, ChangeControl);
      return true;
    case Enter:
    case MouseLeft2:
      if (rows_.empty()) return true;
      // A browse called to select returns the highlighted record on Enter or double-click; any
      // other browse opens it for change.
      if (Selecting && SelectControl)
        TakeSelect();
      else if (usable(*win_, ChangeControl))
        win_->post(rt::ev::Accepted, ChangeControl);
      return true;
    case MouseRight: TakePopup(); return true;
    default: break;
  }
  SortOrder* so = sortOrder();
  // Any other key goes to the current order's locator, if one takes keys. A key it takes updates
  // the shown text and relocates at once.
  if (so && so->locator && so->locator->TakesKeys() && so->locator->TakeKey(keycode)) {
    so->locator->UpdateWindow(*win_);
    Locate(so->locator->LocateValue());
    return true;
  }
  return false;
}

int BrowseClass::Ask(int request) {
  if (!view_) return RequestCancelled;
  rt::File& file = view_->file();
  if (request == InsertRecord) {
    // A new record starts out inside the range: it belongs to the parent shown.
    file.clear();
    if (SortOrder* so = sortOrder())
      for (const Range& r : so->ranges) setFieldText(file, r.field, r.limit ? r.limit() : std::string());
  } else if (!UpdateViewRecord()) {
    return RequestCancelled;  // nothing highlighted, or its record has gone
  }
  int response = RequestCancelled;
  // Three paths follow: the window manager runs AskProcedure; UpdateProcedure works through the
  // global request and response; or, with neither, only Delete is handled by a built-in
  // confirmation.
  if (AskProcedure && Window) {
    response = Window->Run(AskProcedure, request);
  } else if (UpdateProcedure) {
    globalRequest() = request;
    globalResponse() = RequestCancelled;
    UpdateProcedure();
    response = globalResponse();
    globalRequest() = 0;
  } else if (request == DeleteRecord) {
    // The default button is No, so pressing Enter keeps the record.
    long b = rt::message("Are you sure you want to delete the highlighted record?", std::string("Confirm Delete"),
                         std::string(rt::icon::Question), rt::button::Yes | rt::button::No, rt::button::No);
    // The record is read again after the dialog and before deleting it, so the delete works on the
    // record's current image.
    if (b == rt::button::Yes && UpdateViewRecord() && file.deleteRecord()) response = RequestCompleted;
  }
  // A completed insert or change reloads around the file's current record, so that record is
  // highlighted.
  if (response == RequestCompleted && request != DeleteRecord)
    ResetQueue(ResetMode::FromFile);  // the new or changed record is highlighted
  else
    ResetQueue(ResetMode::KeepPlace);  // a deleted record's place goes to the one after it
  PostNewSelection();
  return response;
}

void BrowseClass::TakeSelect() {
  // Selection needs a highlighted record that still exists. With a window manager the response
  // goes to it; otherwise the global response is set and the window closes.
  if (!UpdateViewRecord()) return;
  if (Window) {
    Window->SetResponse(RequestCompleted);
  } else {
    globalResponse() = RequestCompleted;
    if (win_) win_->post(rt::ev::CloseWindow);
  }
}

// The update controls are known only once the procedure has set them: the
// entries made at Init take their controls here, and those the browse does
// not have go.
void BrowseClass::syncPopup() {
  // The entries follow kPopup's order. Select shows only when the browse was called to select.
  const int feqs[] = {InsertControl, ChangeControl, DeleteControl, Selecting ? SelectControl : 0};
  for (int i = 0; i < 4; ++i) {
    const std::string name = kPopup[i].name;
    if (!Popup.HasItem(name)) continue;
    if (!feqs[i]) {
      // An entry with no control is deleted on the first sync only; after that HasItem no longer
      // finds it.
      if (!popupSynced_) Popup.DeleteItem(name);
      continue;
    }
    Popup.AddItemEvent(name, rt::ev::Accepted, feqs[i]);
    // Insert stays enabled in an empty list; Change, Delete and Select need a row.
    Popup.SetItemEnable(name, i == 0 || !rows_.empty());
  }
  popupSynced_ = true;
}

std::string BrowseClass::TakePopup() {
  syncPopup();
  // With every entry deleted, no menu opens and the choice is empty.
  if (Popup.Items() == 0) return {};
  return Popup.Ask();
}

}  // namespace cl
