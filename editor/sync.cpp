// The dictionary synchronisation (sync.h).
#include "editor/sync.h"

#include <algorithm>
#include <memory>

#include "editor/common/filterwindow.h"
#include "editor/dictionary.h"
#include "editor/langbrowse.h"
#include "editor/langfile.h"
#include "editor/progress.h"
#include "editor/zlta.h"
#include "platform/classlib/filemanager.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/relationmanager.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta013_syncdiff.h"

namespace zlta {

namespace {

// The colour values put blue in the high byte, so kBlue is 0xFF0000. The lists use black text on
// alternating grey and white rows, with white SF fields on blue SB fields.
constexpr std::int32_t kGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kBlack = 0, kBlue = 0xFF0000;

std::string translate(const std::string& text) { return program().engine.TRANSLATESTRING(text); }

// The program's one dictionary file, which both the reconciling pass and CommitSyncChanges use
// through this accessor.
rt::File& dct() { return program().dictionary; }

}  // namespace

// Field numbers follow SyncRow's declaration order: 1 LOOKUP, 2 to 5 its colours, 6 REPLACEMENT, 7
// to 10 its colours, 11 SYNCFIELD, 12 to 15 its colours, then 16 to 22 for the remaining members.
std::string SyncRowField(const SyncRow& r, int field) {
  // The twelve colour numbers packed in order, so each colour range of field numbers indexes this
  // array after one offset.
  const std::int32_t numbers[] = {r.LOOKUPFG,      r.LOOKUPBG,      r.LOOKUPSF,      r.LOOKUPSB,
                                  r.REPLACEMENTFG, r.REPLACEMENTBG, r.REPLACEMENTSF, r.REPLACEMENTSB,
                                  r.SYNCFG,        r.SYNCBG,        r.SYNCSF,        r.SYNCSB};
  switch (field) {
    case 1: return r.LOOKUP;
    case 6: return r.REPLACEMENT;
    case 11: return r.SYNCFIELD;
    case 16: return r.SYNCFIELDHOTKEY;
    case 17: return r.LANGUAGE;
    case 18: return r.LUHOTKEY;
    case 19: return r.REPHOTKEY;
    case 20: return std::to_string(r.ADDED);
    case 21: return r.DICTPOSITION;
    case 22: return std::to_string(r.LANGPOINTER);
    default: break;
  }
  // Each offset skips the text fields before its group. For example, field 7 (REPLACEMENTFG) reads
  // numbers[4], and field 12 (SYNCFG) reads numbers[8].
  if (field >= 2 && field <= 5) return std::to_string(numbers[field - 2]);
  if (field >= 7 && field <= 10) return std::to_string(numbers[field - 3]);
  if (field >= 12 && field <= 15) return std::to_string(numbers[field - 4]);
  // Any other number, such as 0 or 23, gives empty text.
  return std::string();
}

void ColorSyncLists(SyncLists& lists) {
  // Numbering starts over for each list, so each list's first row is grey whatever the other list
  // holds.
  for (std::vector<SyncRow>* q : {&lists.toDictionary, &lists.toTranslationFile}) {
    int n = 0;
    for (SyncRow& r : *q) {
      // Rows 1, 3 and 5 get grey and rows 2 and 4 get white. Parity changes after any move or
      // removal, which is why callers recolour.
      const std::int32_t bg = ++n % 2 ? kGrey : kWhite;
      r.LOOKUPFG = r.REPLACEMENTFG = r.SYNCFG = kBlack;
      r.LOOKUPBG = r.REPLACEMENTBG = r.SYNCBG = bg;
      r.LOOKUPSF = r.REPLACEMENTSF = r.SYNCSF = kWhite;
      r.LOOKUPSB = r.REPLACEMENTSB = r.SYNCSB = kBlue;
    }
  }
}

bool MoveSyncRow(std::vector<SyncRow>& from, std::vector<SyncRow>& to, int row) {
  // An out-of-range row, including 0 for no selection, leaves both lists unchanged.
  if (row < 1 || row > static_cast<int>(from.size())) return false;
  SyncRow r = from[static_cast<std::size_t>(row - 1)];
  // upper_bound puts the row after any equal lookups already there. The order is byte order on
  // LOOKUP, and it only holds if `to` is already sorted that way.
  auto at =
      std::upper_bound(to.begin(), to.end(), r, [](const SyncRow& a, const SyncRow& b) { return a.LOOKUP < b.LOOKUP; });
  to.insert(at, std::move(r));
  // The row is erased from `from` only after it has been inserted into `to`.
  from.erase(from.begin() + (row - 1));
  return true;
}

void CommitSyncChanges(SyncLists& lists) {
  // With both lists empty, nothing is written and only a notice is shown.
  if (lists.toDictionary.empty() && lists.toTranslationFile.empty()) {
    rt::message("There are no translation differences to syncronize.", std::string("Syncronization Changes"),
                std::string(rt::icon::Asterisk), rt::button::OK);
    return;
  }
  const std::string text = std::to_string(lists.toDictionary.size()) +
                           " Dictionary File Records will be updated with new translations.||" +
                           std::to_string(lists.toTranslationFile.size()) +
                           " Translation File Records will be updated with new translations.";
  // Anything but OK in the confirmation returns with nothing written.
  if (rt::message(text, std::string("Syncronization Changes"), std::string(rt::icon::Asterisk),
                  rt::button::OK + rt::button::Cancel, rt::button::OK) != rt::button::OK)
    return;
  rt::File& f = dct();
  // Each dictionary row is re-read by its saved POSITION; a record that can no longer be read is
  // skipped. The record takes the language file's translation and hot key.
  for (const SyncRow& r : lists.toDictionary) {
    if (!f.reget(r.DICTPOSITION)) continue;
    f.setText("REPLACEMENT", r.SYNCFIELD);
    f.setText("REPHOTKEY", r.SYNCFIELDHOTKEY);
    ACCESS_DCT().Update();
  }
  for (const SyncRow& r : lists.toTranslationFile) {
    // LANGPOINTER is 1-based; a pointer outside the current queue is skipped. The entry takes the
    // dictionary's translation and hot key, and G().CHANGED is set.
    if (r.LANGPOINTER < 1 || r.LANGPOINTER > static_cast<std::int32_t>(LangFileQueue.size())) continue;
    LangFileEntry& e = LangFileQueue[static_cast<std::size_t>(r.LANGPOINTER - 1)];
    e.REPLACEMENT = rt::clip(r.REPLACEMENT);
    e.REPHOTKEY = rt::clip(r.REPHOTKEY);
    UpdateSavedEntry(e);
    G().CHANGED = 1;
  }
}

// ---- SyncDifferences ----

namespace {

namespace FEQ = zlta013::FEQ;

// A window procedure over the caller's SyncLists, held by reference. Moves and removals edit those
// vectors directly, so OK commits exactly what the lists hold at that moment.
class SyncDifferencesManager : public cl::ProcedureWindow<zl::VQSTRWINDOWMANAGER> {
 public:
  explicit SyncDifferencesManager(SyncLists& lists)
      : ProcedureWindow(zledit::Managers(), "SyncDifferences"), lists_(lists) {}

 protected:
  // The list sources are attached before the window opens. layout() runs after open because it
  // reads the window's width and height.
  int Setup() override {
    AddItem(toolbar_);
    window_ = rt::createWindow(zlta013::kModule, zlta013::kWindow);
    // Without its window the procedure stops at Fatal.
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->setSource(FEQ::LIST1, source(lists_.toDictionary));
    Win->setSource(FEQ::LIST2, source(lists_.toTranslationFile));
    AddItem(FEQ::CANCELBUTTON, cl::RequestCancelled);
    INIMgr = zledit::Managers().ini;
    WindowKey = "SyncDifferences";
    Win->open();
    ColorSyncLists(lists_);
    layout();
    return cl::Level::Benign;
  }

  // A resize or maximize lays out again before the base class handles the event.
  int TakeWindowEvent() override {
    if (rt::event() == rt::ev::Sized || rt::event() == rt::ev::Maximized) layout();
    return ProcedureWindow::TakeWindowEvent();
  }

  // LIST1 shows toDictionary and LIST2 shows toTranslationFile. The add buttons move the selected
  // row across, and the remove buttons drop it so that conflict is left alone.
  int TakeAccepted() override {
    switch (rt::field()) {
      case FEQ::ADDRIGHT: move(lists_.toDictionary, lists_.toTranslationFile, FEQ::LIST1); break;
      case FEQ::ADDLEFT: move(lists_.toTranslationFile, lists_.toDictionary, FEQ::LIST2); break;
      case FEQ::REMOVELEFT: drop(lists_.toDictionary, FEQ::LIST1); break;
      case FEQ::REMOVERIGHT: drop(lists_.toTranslationFile, FEQ::LIST2); break;
      case FEQ::OKBUTTON:
        CommitSyncChanges(lists_);
        Response = cl::RequestCompleted;
        Win->post(rt::ev::CloseWindow);
        break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  // The callbacks read the vector at each call, so the list always shows its current contents.
  // They hold it by reference, and rows are 1-based.
  static std::shared_ptr<rt::ListSource> source(std::vector<SyncRow>& q) {
    return std::make_shared<rt::CallbackListSource>(
        [&q] { return static_cast<int>(q.size()); },
        [&q](int row, int field) { return SyncRowField(q[static_cast<std::size_t>(row - 1)], field); });
  }

  // If a list shrank below its selection (for example row 5 selected in a list now 4 long), the
  // last row is selected; an emptied list is set to 0.
  void redisplay() {
    ColorSyncLists(lists_);
    for (int list : {FEQ::LIST1, FEQ::LIST2}) {
      const int rows =
          static_cast<int>(list == FEQ::LIST1 ? lists_.toDictionary.size() : lists_.toTranslationFile.size());
      if (Win->choice(list) > rows) Win->setProp(list, rt::prop::Selected, rows);
    }
    Win->display();
  }

  void move(std::vector<SyncRow>& from, std::vector<SyncRow>& to, int list) {
    if (MoveSyncRow(from, to, Win->choice(list))) redisplay();
  }

  // Nothing happens unless a valid row is selected.
  void drop(std::vector<SyncRow>& q, int list) {
    const int row = Win->choice(list);
    if (row < 1 || row > static_cast<int>(q.size())) return;
    q.erase(q.begin() + (row - 1));
    redisplay();
  }

  // The lists share the window's width and follow its height; the buttons
  // keep to the bottom row and between the lists.
  void layout() {
    // For example, width 400 and height 200 give lists 187 wide and 182 high, LIST2 at x 211, the
    // add buttons at x 191 and y 86 and 102, and the bottom row at y 186 with OK at 276 and Cancel
    // at 338.
    const long long w = Win->propNumber(0, rt::prop::Width), h = Win->propNumber(0, rt::prop::Height);
    // A size that is not positive leaves every control where it was.
    if (w <= 0 || h <= 0) return;
    const long long listW = (w - 26) / 2, listH = h - 18, row = h - 14;
    auto place = [this](int feq, long long x, long long y) {
      Win->setProp(feq, rt::prop::Xpos, x);
      Win->setProp(feq, rt::prop::Ypos, y);
    };
    for (int list : {FEQ::LIST1, FEQ::LIST2}) {
      Win->setProp(list, rt::prop::Width, listW);
      Win->setProp(list, rt::prop::Height, listH);
    }
    place(FEQ::LIST1, 2, 2);
    place(FEQ::LIST2, w - listW - 2, 2);
    place(FEQ::ADDRIGHT, listW + 4, h / 2 - 14);
    place(FEQ::ADDLEFT, listW + 4, h / 2 + 2);
    place(FEQ::REMOVELEFT, 2, row);
    place(FEQ::REMOVERIGHT, listW + 20, row);
    place(FEQ::OKBUTTON, w - 124, row);
    place(FEQ::CANCELBUTTON, w - 62, row);
  }

  SyncLists& lists_;
  cl::ToolbarClass toolbar_;
  // Owns the window that Win points to, so it must live as long as the manager.
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void SyncDifferences(SyncLists& lists) {
  // SyncDictionary only fills toDictionary, so an empty toDictionary means no conflicts and no
  // window. toTranslationFile gains rows only through ADDRIGHT.
  if (lists.toDictionary.empty()) return;
  SyncDifferencesManager wm(lists);
  wm.Run();
}

// ---- SyncDictionary ----

void SyncDictionary() {
  zl::ZLTYPPICCT& engine = program().engine;
  // The language code is clipped and lower-cased before it is used in both the key and the new
  // records.
  const std::string language = rt::lower(rt::clip(G().SLANGUAGE));
  if (language.empty()) {
    rt::message("Please select a langauge from the language selection menu item.",
                std::string("No Language Code Selected"), std::string(rt::icon::Exclamation), rt::button::OK);
    return;
  }
  const std::string question = engine.MERGE(
      translate("This procedure syncronizes the translation file with the dictionary file using \"%1\" as the "
                "language code.  You may selectively replace any conflicting translations at the end of the "
                "process."),
      language);
  if (engine.MESSAGE(question, engine.MERGE(translate("%1 Dictionary Sync"), language), std::string(rt::icon::Asterisk),
                     std::to_string(rt::button::OK + rt::button::Cancel), rt::button::OK) != rt::button::OK)
    return;
  // Without a dictionary and a language file there is nothing to reconcile,
  // and the file manager would otherwise create a dictionary under no name.
  if (!G().DICTASSIGNED || !G().LOADED) return;
  // If the dictionary cannot be opened, nothing is read or changed.
  if (RELATE_DCT().Open() != cl::Level::Benign) return;
  SyncLists lists;
  rt::File& f = dct();
  rt::Key& key = f.key("LOOKUPKEY");
  {
    // The block ends the progress window's lifetime before the differences window opens.
    ProgressWindow progress("Dictionary Consolidation", static_cast<long>(LangFileQueue.size()));
    // stream() here pairs with flush() at the end of the block, around the whole bulk pass.
    f.stream();
    for (std::size_t i = 0; i < LangFileQueue.size(); ++i) {
      progress.step();
      LangFileEntry& e = LangFileQueue[i];
      // Clearing first keeps fields of the previously fetched record out of the key.
      f.clear();
      f.setText("LANGUAGE", language);
      f.setText("LOOKUP", e.LOOKUP);
      const bool found = ACCESS_DCT().TryFetch(key) == cl::Level::Benign;
      const std::string dictRep = rt::clip(f.text("REPLACEMENT"));
      const std::string entryRep = rt::clip(e.REPLACEMENT);
      // Dictionary "Bonjour" with entry "" fills the entry. "Bonjour" against "Salut" becomes a
      // conflict, and so does "" against "Salut". Equal texts, or a missing record with an empty
      // entry, change nothing.
      if (found && !dictRep.empty() && entryRep.empty()) {
        e.REPLACEMENT = dictRep;
        e.REPHOTKEY = rt::clip(f.text("REPHOTKEY"));
        G().CHANGED = 1;
        UpdateSavedEntry(e);
      } else if (found && dictRep != entryRep) {
        SyncRow r;
        r.LANGUAGE = rt::clip(f.text("LANGUAGE"));
        r.LOOKUP = rt::clip(f.text("LOOKUP"));
        r.LUHOTKEY = rt::clip(f.text("LUHOTKEY"));
        r.REPLACEMENT = dictRep;
        r.REPHOTKEY = rt::clip(f.text("REPHOTKEY"));
        r.ADDED = static_cast<std::int32_t>(f.number("ADDED"));
        r.SYNCFIELD = entryRep;
        r.SYNCFIELDHOTKEY = rt::clip(e.REPHOTKEY);
        // The position lets CommitSyncChanges re-read this record. LANGPOINTER is i+1 because the
        // pointer is 1-based.
        r.DICTPOSITION = f.position();
        r.LANGPOINTER = static_cast<std::int32_t>(i + 1);
        lists.toDictionary.push_back(std::move(r));
      } else if (!found && !entryRep.empty()) {
        // A new record for a lookup the dictionary lacks, dated today from the entry's own fields.
        f.clear();
        f.setText("LANGUAGE", language);
        f.setText("LOOKUP", e.LOOKUP);
        f.setText("LUHOTKEY", e.LUHOTKEY);
        f.setText("REPLACEMENT", e.REPLACEMENT);
        f.setText("REPHOTKEY", e.REPHOTKEY);
        f.setNumber("ADDED", static_cast<double>(rt::today()));
        // Inserted only when the key reports no clash.
        if (!key.duplicate()) ACCESS_DCT().Insert();
      }
    }
    f.flush();
  }
  SyncDifferences(lists);
  // Closed only after the differences window, since CommitSyncChanges writes through this open
  // dictionary.
  RELATE_DCT().Close();
}

}  // namespace zlta
