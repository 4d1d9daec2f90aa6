// EditLangFile: the "Browse Language File" window over the LangFileBrowse
// model: the display option and text filter, the two sort tabs, editing in
// place, the change form, Auto Edit, the dictionary lookup, the dictionary
// synchronisation, delete and Apply.
#include <memory>
#include <string>

#include "editor/common/filterwindow.h"
#include "editor/dictionary.h"
#include "editor/langbrowse.h"
#include "editor/startup.h"
#include "editor/sync.h"
#include "editor/typeahead.h"
#include "editor/zlta.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/resizer.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta014_langbrowse.h"

namespace zlta {

namespace {

// The procedure's name, also the INI key under which the window's place is kept.
constexpr const char* kProcedure = "EditLangFile";
namespace FEQ = zlta014::FEQ;

// The list's queue fields: lookup, icon, lookup hot key, replacement, its hot key, entry type.
std::string listField(const LangFileEntry& e, int field) {
  // Field 2 is the icon code as a number; the list's icon list, filled in Setup for codes 1 to 11,
  // turns it into a picture.
  switch (field) {
    case 1: return e.LOOKUP;
    case 2: return std::to_string(e.ICON);
    case 3: return e.LUHOTKEY;
    case 4: return e.REPLACEMENT;
    case 5: return e.REPHOTKEY;
    case 6: return e.ENTRYTYPE;
    default: return std::string();
  }
}

class EditLangFileManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  EditLangFileManager() : ProcedureWindow(zledit::Managers(), kProcedure) {}

 protected:
  int Setup() override {
    // The model opens before the window, so the list source sees the full copy's setup; opened_ is
    // set now so that CloseFiles still closes the model if creating the window fails.
    browse_.open();
    opened_ = true;
    AddItem(toolbar_);
    window_ = rt::createWindow(zlta014::kModule, zlta014::kWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    FirstField = FEQ::ITEMTOSHOW;
    Win->bind(FEQ::ITEMTOSHOW, rt::AnyRef(browse_.itemToShow));
    Win->bind(FEQ::RECORDSINQUEUE, rt::AnyRef(records_));
    Win->bind(FEQ::EDITINPLACESTRING, rt::AnyRef(editText_));
    // The list reads LangFileQueue directly: the list's 1-based rows become 0-based indexes.
    Win->setSource(FEQ::LIST, std::make_shared<rt::CallbackListSource>(
                                  [] { return static_cast<int>(LangFileQueue.size()); },
                                  [](int row, int field) {
                                    return listField(LangFileQueue[static_cast<std::size_t>(row - 1)], field);
                                  }));
    Win->open();
    Opened = true;
    // countRecords displays its value, so it needs the window open.
    countRecords();
    // Icon list index 1 to 11 matches EntryIcon's codes, so each row's ICON field picks its
    // picture.
    for (int code = 1; code <= 11; ++code) Win->setProp(FEQ::LIST, rt::prop::IconList, EntryIcon(code), code);
    Win->setProp(FEQ::FILTERBTN, rt::prop::Icon, "~FilterOff.ico");
    // Double-clicks and Enter on the list arrive in TakeFieldEvent as alert keys.
    for (int key : {rt::key::MouseLeft2, rt::key::Enter, rt::key::MouseRight2}) Win->alert(key, FEQ::LIST);
    // The keys that type ahead: the list locates by the sort order in use,
    // whatever column the cursor is in.
    TypeAhead::AlertKeys(*Win, FEQ::LIST);
    Win->alert(rt::key::Enter, FEQ::EDITINPLACESTRING);
    // Esc in the edit abandons it, as a click on another row does; a second
    // Esc closes the window.
    Win->alert(rt::key::Esc, FEQ::EDITINPLACESTRING);
    resizer_.Init(*Win, cl::Resize::Scale, cl::Resize::Scale, true);
    AddItem(resizer_);
    INIMgr = zledit::Managers().ini;
    WindowKey = kProcedure;
    return cl::Level::Benign;
  }

  void CloseFiles() override {
    // The guard makes the model close only once.
    if (!opened_) return;
    browse_.close();
    opened_ = false;
  }

  int TakeWindowEvent() override {
    int rv = ProcedureWindow::TakeWindowEvent();
    // The first row is selected only after the window has opened successfully.
    if (rt::event() == rt::ev::OpenWindow && rv == cl::Level::Benign) selectFirst();
    return rv;
  }

  int TakeEvent() override {
    int rv = ProcedureWindow::TakeEvent();
    if (Win && Win->isOpen()) {
      // After every event: Apply is enabled only while changes are unsaved, the dictionary buttons
      // only while a dictionary is assigned, and the count is refreshed.
      if (G().CHANGED)
        Win->enable(FEQ::APPLYBUTTON);
      else
        Win->disable(FEQ::APPLYBUTTON);
      for (int feq : {FEQ::DICTIONARYBUTTON, FEQ::AUTODICTBUTTON}) {
        if (G().DICTASSIGNED)
          Win->enable(feq);
        else
          Win->disable(feq);
      }
      countRecords();
    }
    return rv;
  }

  int TakeNewSelection() override {
    switch (rt::field()) {
      case FEQ::ITEMTOSHOW:
        // The control's value is read into browse_.itemToShow before filtering.
        Win->update(FEQ::ITEMTOSHOW);
        applyFilters();
        break;
      case FEQ::SORTORDER:
        // Tab 2 sorts by replacement, any other by lookup; type-ahead starts over because locate
        // then searches a different field.
        browse_.sort(Win->choice(FEQ::SORTORDER) == 2 ? 2 : 1);
        typeAhead_.Reset();
        Win->display(FEQ::LIST);
        break;
      case FEQ::LIST:
        // A new row before the edit was accepted throws the edit away.
        if (browse_.editing()) endEdit(false);
        break;
      default: break;
    }
    return ProcedureWindow::TakeNewSelection();
  }

  int TakeAccepted() override {
    switch (rt::field()) {
      case FEQ::ITEMTOSHOW:
        Win->update(FEQ::ITEMTOSHOW);
        applyFilters();
        break;
      case FEQ::FILTERBTN: takeFilterButton(); break;
      case FEQ::EDITINPLACESTRING: endEdit(true); break;
      case FEQ::CHANGEBUTTON: change(); break;
      case FEQ::DELETEBUTTON: remove(); break;
      case FEQ::DICTIONARYBUTTON: dictionaryLookup(); break;
      case FEQ::AUTODICTBUTTON:
        SyncDictionary();
        resetList();
        break;
      case FEQ::AUTOEDITBUTTON:
        AutoEdit();
        resetList();
        break;
      case FEQ::APPLYBUTTON: apply(); break;
      case FEQ::CANCELBUTTON: Win->post(rt::ev::CloseWindow); break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

  int TakeFieldEvent() override {
    if (rt::event() == rt::ev::AlertKey) {
      // On the edit control, Esc abandons the edit and any other alert key (Enter) posts Accepted,
      // which TakeAccepted turns into endEdit(true).
      if (rt::field() == FEQ::LIST)
        takeListKey(rt::keycode());
      else if (rt::field() == FEQ::EDITINPLACESTRING && rt::keycode() == rt::key::Esc)
        endEdit(false);
      else if (rt::field() == FEQ::EDITINPLACESTRING)
        Win->post(rt::ev::Accepted, FEQ::EDITINPLACESTRING);
    }
    return ProcedureWindow::TakeFieldEvent();
  }

 private:
  std::string translate(const std::string& text) { return program().engine.TRANSLATESTRING(text); }

  void countRecords() {
    // While a file is loaded the count is that of the full copy, not of the filtered list: 500
    // entries filtered down to 12 still show 500.
    records_ = static_cast<long>(G().LOADED ? SavLangFileQueue.size() : LangFileQueue.size());
    Win->display(FEQ::RECORDSINQUEUE);
  }

  // The selected row (1-based), 0 when none.
  int selectedRow() {
    int row = Win->choice(FEQ::LIST);
    // A choice outside 1..size gives 0, so callers never index past LangFileQueue.
    return row >= 1 && row <= static_cast<int>(LangFileQueue.size()) ? row : 0;
  }

  void selectFirst() {
    // Selection 0 on an empty list.
    Win->setProp(FEQ::LIST, rt::prop::Selected, LangFileQueue.empty() ? 0 : 1);
    // The cursor starts in the first column, where the screen shows it.
    if (Win->propNumber(FEQ::LIST, rt::prop::Column) < 1) Win->setProp(FEQ::LIST, rt::prop::Column, 1);
    typeAhead_.Reset();
    Win->display(FEQ::LIST);
  }

  void resetList() {
    // After a delete or an outside change has shortened the list, a selection past its end moves
    // to the first row.
    if (Win->choice(FEQ::LIST) > static_cast<int>(LangFileQueue.size())) selectFirst();
    Win->display();
  }

  void applyFilters() {
    if (browse_.editing()) endEdit(false);
    browse_.applyFilters();
    selectFirst();
    // Posting a new selection for the sort tab re-sorts by the tab's choice, resets type-ahead and
    // redisplays the list.
    Win->post(rt::ev::NewSelection, FEQ::SORTORDER);
  }

  void showFilterButton(bool on) {
    // The button's text is its state: takeFilterButton compares it with the translated "&Filter
    // On".
    Win->setProp(FEQ::FILTERBTN, rt::prop::Text, translate(on ? "&Filter On" : "&Filter Off"));
    Win->setProp(FEQ::FILTERBTN, rt::prop::Icon, on ? "~Filter.ico" : "~FilterOff.ico");
  }

  void takeFilterButton() {
    if (Win->prop(FEQ::FILTERBTN, rt::prop::Text) != translate("&Filter On")) {
      // The filter window starts with 20 blanks; a blank answer changes nothing.
      std::string text(kFilterWidth, ' ');
      zledit::UT_FilterWindow(text, kFilterWidth);
      if (rt::clip(text).empty()) return;
      showFilterButton(true);
      // The button shows on before filtering and back off when nothing matches; filterOn has
      // already turned the filter off by then.
      if (browse_.filterOn(text)) {
        selectFirst();
        Win->post(rt::ev::NewSelection, FEQ::SORTORDER);
        return;
      }
      program().engine.MESSAGE(program().engine.MERGE(translate("No Records match: %1"), rt::clip(text)),
                               translate("No Records"), std::string(rt::icon::Exclamation), "1");
      showFilterButton(false);
      selectFirst();
      return;
    }
    // The button was on: only the text filter is cleared, and the display option stays.
    showFilterButton(false);
    browse_.filter.clear();
    applyFilters();
  }

  void takeListKey(int key) {
    // Order of handling: type-ahead, then a column move, then the right double-click menu, then
    // double-click or Enter on a selected row.
    if (typeAhead(key)) return;
    // Typing ahead starts again after any other key.
    if (TypeAhead::MoveColumn(*Win, FEQ::LIST, key)) return;
    const int row = selectedRow();
    if (key == rt::key::MouseRight2) {
      popupMenu();
      return;
    }
    if (key != rt::key::MouseLeft2 && key != rt::key::Enter) return;
    if (!row) return;
    const int column = static_cast<int>(Win->propNumber(FEQ::LIST, rt::prop::Column));
    // Columns 1 and 2 open the change form; the replacement and hot-key columns edit in place.
    if (column == 1 || column == 2) {
      ChangeLangEntry(static_cast<std::size_t>(row - 1));
      Win->display();
    } else if (column == zlta014::kReplacementColumn || column == zlta014::kRepHotKeyColumn) {
      beginEdit(row, column);
    }
  }

  // A key that types ahead: the highlight goes to the first entry whose
  // sort field begins with what was typed; when none does, the key is
  // refused with a beep and the highlight stays. False for other keys.
  bool typeAhead(int key) {
    const long row =
        typeAhead_.Take(key, selectedRow(), [this](std::string_view typed) { return browse_.locate(typed); });
    // Negative: not a type-ahead key; 0: refused, the highlight stays; otherwise the row to
    // select.
    if (row < 0) return false;
    if (row > 0) {
      Win->setProp(FEQ::LIST, rt::prop::Selected, static_cast<long long>(row));
      Win->display(FEQ::LIST);
    }
    return true;
  }

  void beginEdit(int row, int column) {
    // The model decides; a refused request shows no edit control.
    browse_.beginEdit(static_cast<std::size_t>(row - 1), column);
    if (!browse_.editing()) return;
    const LangFileEntry& e = LangFileQueue[static_cast<std::size_t>(row - 1)];
    editText_ = column == zlta014::kReplacementColumn ? e.REPLACEMENT : e.REPHOTKEY;
    Win->setProp(FEQ::EDITINPLACESTRING, rt::prop::Text,
                 column == zlta014::kReplacementColumn ? std::string("@s255") : std::string("@s1"));
    Win->setProp(FEQ::LIST, rt::prop::Edit, FEQ::EDITINPLACESTRING, column);
    Win->unhide(FEQ::EDITINPLACESTRING);
    Win->display(FEQ::EDITINPLACESTRING);
    // Marked touched so that Enter accepts the edit even with nothing typed.
    Win->setProp(FEQ::EDITINPLACESTRING, rt::prop::Touched, 1);
    Win->select(FEQ::EDITINPLACESTRING);
  }

  void endEdit(bool accept) {
    if (accept && browse_.editing()) {
      // Reads the control into editText_ before the model compares and stores it.
      Win->update(FEQ::EDITINPLACESTRING);
      browse_.acceptEdit(editText_);
    } else {
      browse_.cancelEdit();
    }
    // Both editable columns are cleared, since either may hold the edit.
    for (int column : {zlta014::kReplacementColumn, zlta014::kRepHotKeyColumn})
      Win->setProp(FEQ::LIST, rt::prop::Edit, 0, column);
    Win->hide(FEQ::EDITINPLACESTRING);
    Win->select(FEQ::LIST);
    Win->display();
  }

  void popupMenu() {
    // A "~" prefix disables an item; the switch numbers the four items 1 to 4, with the separators
    // taking no number.
    std::string items = translate("Change") + "|" + translate("Delete") + "|-|" + (G().DICTASSIGNED ? "" : "~") +
                        translate("Dictionary Lookup") + "|-|" + (G().CHANGED ? "" : "~") + translate("Apply Changes");
    switch (rt::popup(items)) {
      case 1: change(); break;
      case 2: remove(); break;
      case 3: dictionaryLookup(); break;
      case 4: apply(); break;
      default: break;
    }
  }

  void change() {
    if (const int row = selectedRow()) {
      ChangeLangEntry(static_cast<std::size_t>(row - 1));
      Win->display();
    }
  }

  void remove() {
    const int row = selectedRow();
    if (!row) return;
    // No is the default button, so Enter alone does not delete.
    if (rt::message("Delete: Are you sure?", std::string("Confirmation Required"), std::string(rt::icon::Hand),
                    rt::button::Yes + rt::button::No, rt::button::No) != rt::button::Yes)
      return;
    browse_.remove(static_cast<std::size_t>(row - 1));
    resetList();
  }

  void dictionaryLookup() {
    const int row = selectedRow();
    if (!G().DICTASSIGNED || !row) return;
    const LangFileEntry& e = LangFileQueue[static_cast<std::size_t>(row - 1)];
    DictionaryEntry found;
    // Looked up by the selected language and the entry's lookup; when nothing is found the entry
    // stays as it is.
    if (!LookupDictionary(G().SLANGUAGE, e.LOOKUP, found)) {
      rt::message("Entry not found in dictionary", std::string("Not Found!"), std::string(rt::icon::Hand),
                  rt::button::OK);
      return;
    }
    browse_.takeFromDictionary(static_cast<std::size_t>(row - 1), found.replacement, found.repHotKey);
    Win->display();
  }

  void apply() {
    // An open edit is abandoned, the display option shows 0 (every entry) to match restoreAll, and
    // the filter button shows off; Apply is disabled only when the write succeeds.
    if (browse_.editing()) endEdit(false);
    Win->change(FEQ::ITEMTOSHOW, "0");
    if (Win->prop(FEQ::FILTERBTN, rt::prop::Text) == translate("&Filter On")) showFilterButton(false);
    if (browse_.apply()) Win->disable(FEQ::APPLYBUTTON);
    selectFirst();
    Win->display();
  }

  LangFileBrowse browse_;
  TypeAhead typeAhead_;  // what has been typed ahead
  bool opened_ = false;
  // Bound to RECORDSINQUEUE; countRecords keeps it current.
  long records_ = 0;
  std::string editText_;
  cl::ToolbarClass toolbar_;
  cl::WindowResizeClass resizer_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void EditLangFile() {
  EditLangFileManager wm;
  wm.Run();
}

}  // namespace zlta
