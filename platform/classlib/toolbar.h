// The window toolbar of browses and forms: ToolbarClass routes the presses of
// the standard toolbar buttons (3001 to 3011) to the target that owns the
// control with the focus; the targets are a browse list (ToolbarListBoxClass),
// a record form (ToolbarUpdateClass) and a related-records tree
// (ToolbarRelTreeClass).
//
// A target is taken by the toolbar when its control becomes current
// (TakeToolbar): it sets the buttons' tips from its tip table and enables the
// buttons it serves (DisplayButtons). A press of a button goes to the current
// target's TakeEvent.
//
// Tip tables are byte strings: a count byte, then per row a control number
// (USHORT, little-endian) and the tip as a length byte plus the characters.
// The class library's own four tables are below; translated variants carry
// the same texts and walk them with WalkTipTable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace cl {

class BrowseClass;

// The standard toolbar buttons.
namespace ToolbarButton {
constexpr int Insert = 3001;
constexpr int Change = 3002;
constexpr int Delete = 3003;
constexpr int Select = 3004;
constexpr int Bottom = 3005;  // list: last page;  form: save and go to the last record
constexpr int Top = 3006;     // list: first page; form: save and go to the first record
constexpr int PageDown = 3007;
constexpr int PageUp = 3008;
constexpr int Down = 3009;  // next record
constexpr int Up = 3010;    // previous record
constexpr int Locate = 3011;
constexpr int First = Insert;
constexpr int Last = Locate;
}  // namespace ToolbarButton

// What a form is asked to do after it saves, when a toolbar button closed it
// (the thread's VCR request).
enum VCRRequest : int {
  VCRNone = 0,
  VCRForward = 1,
  VCRBackward = 2,
  VCRPageForward = 3,
  VCRPageBackward = 4,
  VCRFirst = 5,
  VCRLast = 6,
  VCRInsert = 7,
};

// ---- tip tables --------------------------------------------------------------
struct TipRow {
  int control = 0;
  std::string tip;
};
// Builds a table from rows (tips longer than 255 characters are cut).
std::string MakeTipTable(const std::vector<TipRow>& rows);
// The rows of a table in order; a table cut short yields the complete rows only.
std::vector<TipRow> WalkTipTable(std::string_view table);

// The class library's own tables (the translated variants use the same texts).
const std::string& FormInsertTips();  // 3001, 3009
const std::string& FormChangeTips();  // 3005-3010, 3001
const std::string& RelTreeTips();     // 3005-3010
const std::string& ListBoxTips();     // 8 rows, 3009 twice

// Sets PROP:Tip of each row's control on the target window (rt::target()).
void ApplyTipTable(std::string_view table);

// ---- targets -------------------------------------------------------------------
class ToolbarClass;

class ToolbarTarget {
 public:
  ToolbarTarget() = default;
  ToolbarTarget(const ToolbarTarget&) = delete;
  ToolbarTarget& operator=(const ToolbarTarget&) = delete;
  // A target going away leaves its toolbar.
  virtual ~ToolbarTarget();
  int Control = 0;                  // the control this target serves (a list, a form's first field, a tree)
  ToolbarClass* Toolbar = nullptr;  // set by ToolbarClass::AddTarget

  // Enables the toolbar buttons this target serves and disables the others.
  virtual void DisplayButtons();
  // The target becomes the toolbar's current one: tips, then the buttons.
  virtual void TakeToolbar();
  // TakeToolbar when the target's control can take input now; false otherwise.
  virtual bool TryTakeToolbar();
  // A toolbar button was pressed (FIELD() is its number). True when handled.
  virtual bool TakeEvent();

 protected:
  // The window of the toolbar (or the thread's target window).
  rt::Window* window() const;
  // Enables exactly the buttons in `on` among 3001..3011.
  void EnableButtons(const std::vector<int>& on);
  void ApplyTips(std::string_view table);
};

// A browse list: navigation moves the browse, the record buttons press the
// browse's own controls.
class ToolbarListBoxClass : public ToolbarTarget {
 public:
  BrowseClass* Browse = nullptr;
  int InsertButton = 0, ChangeButton = 0, DeleteButton = 0, SelectButton = 0, LocateButton = 0;

  void DisplayButtons() override;
  void TakeToolbar() override;
  bool TryTakeToolbar() override { return ToolbarTarget::TryTakeToolbar(); }
  bool TakeEvent() override;
};

// A record form: the buttons save the record and ask for the next one through
// the VCR request. Request is the form's own (1 insert, 2 change).
class ToolbarUpdateClass : public ToolbarTarget {
 public:
  int Request = 0;
  int OkControl = 0;   // pressed to save
  int* VCR = nullptr;  // where the VCR request goes (the thread's)
  int History = 0;     // field-history control, unused by the buttons

  void DisplayButtons() override;
  void TakeToolbar() override;
  bool TryTakeToolbar() override { return ToolbarTarget::TryTakeToolbar(); }
  bool TakeEvent() override;
};

// A tree of related records: the buttons move through parents and siblings.
// Navigate is called with the button; by default it posts the tree control
// a scroll event for next/previous record and an alerted key for the others
// (Ctrl+Right next parent, Ctrl+Left parent, Ctrl+Down and Ctrl+Up similar).
class ToolbarRelTreeClass : public ToolbarTarget {
 public:
  std::function<void(int button)> Navigate;

  void DisplayButtons() override;
  void TakeToolbar() override;
  bool TryTakeToolbar() override { return ToolbarTarget::TryTakeToolbar(); }
  bool TakeEvent() override;
};

// ---- the toolbar ------------------------------------------------------------------
class ToolbarClass {
 public:
  ToolbarClass() = default;
  ToolbarClass(const ToolbarClass&) = delete;
  ToolbarClass& operator=(const ToolbarClass&) = delete;
  // Its targets forget it.
  ~ToolbarClass() { Kill(); }
  // `window`: the window whose buttons the toolbar drives (default: the
  // thread's current target window at each use).
  void Init(rt::Window* window = nullptr);
  rt::Window* Win = nullptr;
  rt::Window* window() const;
  void Kill();
  // The target serves `control` (its Control field takes it).
  void AddTarget(ToolbarTarget& target, int control);
  // The target whose control is `control` becomes current (TakeToolbar); with
  // no such target, the first target that can take it (TryTakeToolbar).
  void SetTarget(int control);
  // The target leaves the toolbar (its owner is going away).
  void RemoveTarget(ToolbarTarget& target);
  ToolbarTarget* Current() const { return current_; }
  const std::vector<ToolbarTarget*>& Targets() const { return targets_; }
  // Handles EVENT:Accepted of a toolbar button and a change of focus to a
  // target's control. True when the event was the toolbar's.
  bool TakeEvent();

 private:
  std::vector<ToolbarTarget*> targets_;
  ToolbarTarget* current_ = nullptr;
};

}  // namespace cl
