// BrowseClass: a list control over a VIEW, filled through the browse's own
// queue of rows.
//
// Set-up: Init(list, view, window), then per sort order AddSortOrder(key)
// with its range limits (AddRange) and locator (AddLocator), and the row's
// fields (AddField; fields the list format shows no column for are hidden
// fields). The update controls (InsertControl, ChangeControl, DeleteControl)
// call the update procedure (AskProcedure) with the request in the thread's
// global request and take its global response; SelectControl is shown only
// when the browse was called to select (Selecting).
//
// Page-loaded (the default): the queue holds one page of LoadPageSize rows;
// moving past its edge reads the next rows from the view, by key, from the
// record at the edge, so records added, changed or deleted by anybody in the
// meantime are seen where they now belong. File-loaded (FileLoaded): the
// queue holds every record that passes, read at each reset.
//
// Navigation arrives as events on the list: EVENT:ScrollUp/ScrollDown and
// the alerted keys Up, Down, PgUp, PgDn, Ctrl+Home and Ctrl+End (Home and End
// too); keys that type a character go to a step or incremental locator;
// Insert, Delete and Ctrl+Enter press the update controls; Enter and a
// double click select (when selecting) or change; the right mouse button
// shows the popup menu, which starts with the update and select controls.
//
// Every reload goes through ResetQueue and every row through SetQueueRecord,
// so a derived browse can add row texts, icons or button states there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/classlib/locator.h"
#include "platform/classlib/popup.h"
#include "platform/classlib/toolbar.h"
#include "platform/classlib/windowcomponent.h"
#include "platform/files/view.h"
#include "platform/ui/window.h"

namespace cl {

class WindowManager;

// Key codes the browse alerts on its list besides those of rt::key.
constexpr int KeyPageUp = 0x21;
constexpr int KeyPageDown = 0x22;

// One row of the browse's queue: the field texts (numbers as decimal text)
// and the record's POSITION.
struct BrowseRow {
  std::vector<std::string> Fields;
  std::string Position;
};

// Where a reload puts the page.
enum class ResetMode {
  KeepPlace,  // around the highlighted record (the one after it when it has gone)
  FromFile,   // around the file's current record (the one just added or changed)
  FromTop,
  FromBottom,
  FromAnchor,  // around the position in anchor_ (a located record)
};

class BrowseClass : public WindowComponent {
 public:
  BrowseClass();
  virtual ~BrowseClass();
  BrowseClass(const BrowseClass&) = delete;
  BrowseClass& operator=(const BrowseClass&) = delete;

  // ---- set-up -------------------------------------------------------------
  // The list shows this browse's queue. With a window manager `wm`, the
  // browse takes part in its events and resets (AddItem), is selecting when
  // the manager's request is SelectRecord, runs its update procedure through
  // the manager and gives it the response of a selection.
  virtual void Init(int listControl, rt::View& view, rt::Window& window, WindowManager* wm = nullptr);
  void Kill() override;
  // A sort order over `key` (nullptr: physical order); returns its number (1..).
  int AddSortOrder(rt::Key* key);
  // A range limit on the last sort order: the next leading key component
  // (`field`) equals the value `limit` gives when the page is read.
  void AddRange(std::string_view field, std::function<std::string()> limit);
  void AddRange(std::string_view field, const std::string* limit);
  // The locator of the last sort order (not owned).
  void AddLocator(LocatorClass& locator);
  // A field of the rows: a file field read from the record buffer, or any
  // value; returns its number in the row (1..).
  int AddField(std::string_view fileField, bool hidden = false);
  int AddField(std::function<std::string()> value, bool hidden = false);

  // ---- the public fields the procedures and adapters use -------------------
  int ListControl = 0;
  int InsertControl = 0, ChangeControl = 0, DeleteControl = 0, SelectControl = 0;
  int QueryControl = 0;  // the locate control (the toolbar's locate button)
  bool Selecting = false;
  bool FileLoaded = false;
  int LoadPageSize = 10;
  // A sheet whose chosen tab (1..) picks the sort order at each ResetSort.
  int SortSheet = 0;
  // The update procedure: number AskProcedure run through the window
  // manager (WindowManager::Run), else UpdateProcedure called with
  // globalRequest() set to the request; its globalResponse() is the result.
  int AskProcedure = 0;
  std::function<void()> UpdateProcedure;
  ToolbarClass* TOOLBAR = nullptr;
  ToolbarListBoxClass* TOOLBARITEM = nullptr;
  WindowManager* Window = nullptr;
  BrowseRow Q;  // the row being filled (SetQueueRecord) or the highlighted one

  // ---- toolbar ---------------------------------------------------------------
  virtual void AddToolbarTarget(ToolbarClass& toolbar);
  // TOOLBARITEM's buttons from the update, select and query controls; the
  // toolbar's target becomes the list.
  virtual void UpdateToolbarButtons();

  // ---- filters -----------------------------------------------------------------
  // The filter with this id (blank removes it; ids ignore case). ApplyFilter
  // puts them all, each in parentheses and joined by AND, on the view; the
  // next reload shows the result. Filters set before the first load apply
  // without it.
  virtual void SetFilter(std::string expression, std::string id = std::string());
  virtual void ApplyFilter();
  std::string Filter() const;  // the combined expression

  // ---- resets ---------------------------------------------------------------------
  // Makes `order` (1..) the current sort order; true when it changed.
  virtual bool SetSort(int order);
  int CurrentSort() const { return sort_; }
  // Reloads: from the top when a range value changed; otherwise around the
  // highlighted record (a file-loaded browse only when forced or when the
  // sort order changed).
  virtual void ResetSort(bool force);
  // Restarts the view (SET) with the current order, range limits and filter,
  // for procedures that walk the browse's records themselves.
  void ResetView();
  virtual void ResetFromView();  // around the highlighted record
  virtual void ResetFromFile();  // around the file's current record
  // Reads the page (or the whole file) into the queue; every reload ends here.
  virtual void ResetQueue(ResetMode mode);
  // Fills Q from the view's current record.
  virtual void SetQueueRecord();
  // Reads the highlighted row's record into the file's record buffer.
  virtual bool UpdateViewRecord();
  // Fills the highlighted row again from the record buffer, without
  // reloading (after the procedure changed and wrote that record).
  virtual void UpdateQueueRow();
  // The highlighted row changed.
  virtual void TakeNewSelection();
  // Tells the window that the highlight moved (EVENT:NewSelection on the list).
  virtual void PostNewSelection();
  // The rows in the queue.
  long Records() const { return static_cast<long>(rows_.size()); }
  const BrowseRow& Row(int n) const { return rows_.at(static_cast<std::size_t>(n - 1)); }
  int Choice() const { return selected_; }
  // Highlights row n (1..Records()).
  void SelectRow(int n);

  // ---- moving -----------------------------------------------------------------
  virtual void ScrollOne(bool down);
  virtual void ScrollPage(bool down);
  virtual void ScrollEnd(bool bottom);
  // Jumps to the first record whose locator field is at or after `value`.
  virtual void Locate(const std::string& value);

  // ---- window component -----------------------------------------------------
  void Reset(bool force) override { ResetSort(force); }
  void Update() override { UpdateViewRecord(); }
  // The range values or the sort sheet's tab changed since the last load.
  bool ResetRequired() override;
  // Shows the locator's text.
  void UpdateWindow() override;
  void SetAlerts() override;

  // ---- events -----------------------------------------------------------------
  // Handles the event when it concerns the browse's controls (and the
  // toolbar's buttons when no window manager passes them on). Returns
  // Level::Benign: the procedure's own handling of the event still runs.
  int TakeEvent() override;
  // True when the event was the browse's.
  bool TookEvent() const { return took_; }
  virtual bool TakeKey(int keycode);
  // Runs the update procedure for a request; returns its response.
  virtual int Ask(int request);
  // Selecting: takes the highlighted record and closes the window.
  virtual void TakeSelect();
  // The right mouse button on the list: the popup menu (Popup), whose first
  // entries press the update and select controls; procedures add their own
  // entries after them. Returns the name of the entry chosen ("" for none).
  virtual std::string TakePopup();
  PopupClass Popup;

  // A file-loaded browse sorted in the queue by one of its fields (column
  // sorting of a field that has no key); 0 gives back the key order at the
  // next reload.
  void SortQueue(int field, bool descending);
  int QueueSortField() const { return queueSortField_; }

  // The window this browse lives on.
  rt::Window& Win() const { return *win_; }
  rt::View& View() const { return *view_; }

 protected:
  struct Range {
    std::string field;
    std::function<std::string()> limit;
  };
  struct SortOrder {
    rt::Key* key = nullptr;
    std::vector<Range> ranges;
    LocatorClass* locator = nullptr;
  };
  struct FieldSource {
    std::string fileField;
    std::function<std::string()> value;
    bool hidden = false;
  };

  SortOrder* sortOrder();
  // Sets the range fields in the record buffer and orders the view.
  void prepareView();
  std::vector<std::string> rangeValues();
  // Reads the view from `position` (inclusive when it still exists) in one direction.
  std::vector<BrowseRow> readFrom(const std::string& position, bool forward, std::size_t count, bool skipSelf);
  std::vector<BrowseRow> readEnd(bool fromBottom, std::size_t count);
  // A page holding the record at `position` (or the one after it) as row `preferred` where possible.
  void loadAround(const std::string& position, int preferred);
  void sortRows();
  void showRows();
  BrowseRow currentRow();
  // The position of the first record of the view at or after `position`; empty at the end.
  std::string settle(const std::string& position);
  int findRow(const std::string& position) const;
  // The record at `position` lies inside the current sort order's range.
  bool inRange(const std::string& position);
  void afterMove(bool resetLocator);
  bool takeEvent();
  void syncPopup();
  std::string locatePosition(const std::string& value);

  rt::Window* win_ = nullptr;
  rt::View* view_ = nullptr;
  std::vector<SortOrder> sorts_;
  std::vector<FieldSource> fields_;
  std::vector<std::pair<std::string, std::string>> filters_;  // id, expression, in the order set
  std::shared_ptr<std::vector<BrowseRow>> rowsHolder_;        // shared with the list's source
  std::vector<BrowseRow>& rows_;
  int selected_ = 0;
  std::string applied_;  // the filter on the view (ApplyFilter)
  bool sortChanged_ = false;
  int posted_ = 0;  // NewSelection events the browse posted itself
  bool took_ = false;
  bool popupSynced_ = false;
  int queueSortField_ = 0;
  bool queueSortDescending_ = false;
  int sort_ = 0;
  std::vector<std::string> lastRange_;
  std::string anchor_;
  bool loaded_ = false;
  std::unique_ptr<ToolbarListBoxClass> ownToolbarItem_;
  std::shared_ptr<rt::ListSource> source_;
};

}  // namespace cl
