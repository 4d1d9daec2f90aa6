// The control property editor (see control_property_editor.h): the list's logic, the
// dictionary, saving, and the three windows (resource module zlctl).
#include "library/control_property_editor.h"

#include "library/dictionary_file.h"

#include <algorithm>
#include <cstdlib>

#include "library/zlutil.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlctl_propeditor.h"

namespace zl {

namespace {

// The module's dictionary: its declaration, record, NAME and OWNER variables.
struct DictModule {
  // Function-local static: every editor in the process shares this one record, and its constructor
  // points the file's NAME and OWNER at the struct's own strings, so they are valid before any
  // SETDICTFILE call.
  std::string name, owner;
  rt::File file{dictFileDecl()};
  DictModule() {
    file.setName(&name);
    file.setOwner(&owner);
  }
};
DictModule& dictModule() {
  static DictModule m;
  return m;
}

// NUMERIC() of a left-justified, clipped text.
bool isNumeric(const std::string& s) {
  // Clipped and left-trimmed first, so " 12  " counts as numeric and a blank text does not.
  std::string t = rt::clip(s);
  t.erase(0, t.find_first_not_of(' '));
  if (t.empty()) return false;
  char* end = nullptr;
  // Numeric only when strtod consumes the whole text: "12" and "1.5" pass, "12a" stops at 'a' and
  // fails.
  std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}

// Compares only the clipped text, so the marker with trailing blanks still counts as no value.
bool isNoValue(const std::string& v) { return rt::clip(v) == kNoReplacement; }

// The colours of the value column.
constexpr long kGreen = 0x008000, kWhite = 0xFFFFFF, kBlack = 0, kWindow = 0x80000005L, kNavy = 0x800000,
               kRed = 0x0000FF;

}  // namespace

// ============================================================================
// Set-up
// ============================================================================

void ZLCTLEDITCT::INIT(ZLCTLCT& controller) {
  // The controller must outlive the editor: it is held only by pointer and used by nearly every
  // method.
  CTLC = &controller;
  // With no arguments, the dictionary falls back to "ZL_Dict.tps" and the dictionary password,
  // overwriting any earlier choice.
  SETDICTFILE();
  rows_.clear();
  listed_.clear();
  hasCurrent_ = false;
}

// Clears only the list state; the dictionary's file and strings stay set.
void ZLCTLEDITCT::KILL() {
  rows_.clear();
  listed_.clear();
  hasCurrent_ = false;
}

void ZLCTLEDITCT::SETDICTFILE(std::string* name, std::string* owner) {
  DictModule& m = dictModule();
  // DICTPATH and DICTOWNER may point at caller strings, which must outlive the editor; otherwise
  // they point into the shared module record.
  DICTFILE = &m.file;
  if (name) {
    DICTPATH = name;
  } else {
    m.name = "ZL_Dict.tps";
    DICTPATH = &m.name;
  }
  if (owner) {
    DICTOWNER = owner;
  } else {
    m.owner = rt::dictionaryPassword();
    DICTOWNER = &m.owner;
  }
  DICTFILE->setName(DICTPATH);
  DICTFILE->setOwner(DICTOWNER);
  // The key is looked up by its label after name and owner are set, so later gets and adds on
  // DICTFILE use "DCT:LOOKUPKEY".
  DICTKEY = &DICTFILE->key("DCT:LOOKUPKEY");
}

bool ZLCTLEDITCT::SETDICTFILE(const rt::OsPath& name) {
  rt::FileName ansi;
  // Converts first and stops on failure, so a name the code page cannot hold leaves the current
  // dictionary settings untouched.
  if (!rt::fileNameOf(name, ansi)) {
    rt::setError(rt::BadNameErr, name.str());
    return false;
  }
  // Resets to the default name and password, then overwrites only the path with the converted
  // name.
  SETDICTFILE();
  *DICTPATH = ansi.ansi();
  return true;
}

bool ZLCTLEDITCT::openDictionary() {
  // The controller's OPEN returns 0 on success; without a controller or a file this is simply
  // false.
  DICTOPEN = CTLC && DICTFILE && CTLC->OPEN(*DICTFILE) == 0;
  return DICTOPEN;
}

void ZLCTLEDITCT::closeDictionary() {
  // Closes only what this editor marked open, then always clears the flag.
  if (DICTOPEN && DICTFILE) DICTFILE->close();
  DICTOPEN = false;
}

// ============================================================================
// Hot keys
// ============================================================================

std::uint8_t ZLCTLEDITCT::GETHOTKEY(std::string& text, std::string& hotKey) {
  // The scan works on a clipped copy, but the erase below acts on the caller's text; indexes agree
  // because clipping removes only trailing characters.
  const std::string t = rt::clip(text);
  // An empty text or a lone "&" has no room for a letter after the ampersand.
  if (t.size() <= 1) return 0;
  // The last character is never examined as an '&', because a trailing ampersand has no letter to
  // mark.
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != '&') continue;
    if (t[i + 1] == '&') {  // a literal '&'
      ++i;
      continue;
    }
    // Example: "&&Save &As" skips the "&&" pair, finds '&' before 'A', so hotKey is "A" and the
    // text becomes "&&Save As".
    hotKey = std::string(1, t[i + 1]);
    text.erase(i, 1);
    return 1;
  }
  return 0;
}

std::uint8_t ZLCTLEDITCT::PUTHOTKEY(std::string& text, const std::string& hotKey) {
  // Without a trailing blank there is no spare width to absorb the inserted '&', so nothing
  // changes and 0 is returned.
  if (rt::isBlank(hotKey) || text.empty() || text.back() != ' ') return 0;
  // The first match is used and the match is case-sensitive: "Sichern   " with "S" becomes
  // "&Sichern  ", the same width.
  const std::size_t at = text.find(hotKey[0]);
  if (at == std::string::npos) return 0;
  text.insert(at, 1, '&');
  text.pop_back();  // the width stays
  return 1;
}

// ============================================================================
// Rows
// ============================================================================

std::pair<int, std::string> ZLCTLEDITCT::categorize(int type, int property, const std::string& value) {
  using namespace editcat;
  // These three control types also accept the list-only properties checked after the general
  // switch.
  const bool list = type == rt::ctl::List || type == rt::ctl::Combo || type == rt::ctl::DropCombo;
  switch (property) {
    case rt::prop::Text:
      // A Text beginning with '@' is a picture whatever the control; entry and spin texts are
      // always treated as pictures.
      if ((!value.empty() && value[0] == '@') || type == rt::ctl::Entry || type == rt::ctl::Spin)
        return {Picture, "Picture"};
      switch (type) {
        case rt::ctl::Menu: return {MenuText, "Text"};
        case rt::ctl::Item: return {MenuItem, "Text"};
        case rt::ctl::Prompt:
        case rt::ctl::Group:
        case rt::ctl::Tab:
        case rt::ctl::Radio:
        case rt::ctl::Button: return {Prompt, "Text"};
        case rt::win::Application:
        case rt::win::Window:
        case rt::win::Report: return {WinTitle, "Text"};
        default: return {String, "Text"};
      }
    case rt::prop::Xpos: return {Location, "XPos"};
    case rt::prop::Width: return {Location, "Width"};
    case rt::prop::Msg: return {Message, "Message"};
    case rt::prop::Format: return {ListHeader, "Format"};
    case rt::prop::Tip: return {Tip, "Tip"};
    default: break;
  }
  // Reached only for properties the general switch did not name; anything still unmatched becomes
  // Other.
  if (list) {
    switch (property) {
      case rt::proplist::Header: return {ListHeader, "Header"};
      case rt::proplist::GroupHeader: return {ListHeader, "Group"};
      case rt::proplist::Width: return {Location, "Width"};
      case rt::proplist::Picture: return {Picture, "Picture"};
      default: break;
    }
  }
  return {Other, "Other"};
}

ZLCTLEDITCT::EditRow* ZLCTLEDITCT::current() {
  // The bounds check guards against a stale index left after rows_ was cleared or refilled.
  return hasCurrent_ && current_ < rows_.size() ? &rows_[current_] : nullptr;
}

std::string ZLCTLEDITCT::language() {
  ZLCTLCT::LangRow* l = CTLC ? CTLC->currentLang() : nullptr;
  // Prefers the current language row; otherwise the controller's procedure language in lower case;
  // with no controller, an empty string.
  return l ? l->LANGUAGE : (CTLC ? rt::lower(CTLC->PROCLANG()) : std::string());
}

void ZLCTLEDITCT::fillRows(rt::Window& w) {
  rows_.clear();
  listed_.clear();
  hasCurrent_ = false;
  ZLCTLCT::ProcRow* p = CTLC ? CTLC->currentProc() : nullptr;
  ZLCTLCT::LangRow* l = CTLC ? CTLC->currentLang() : nullptr;
  if (!p) return;
  // feq 0 stands for the window itself; an unknown control yields type 0, which categorize treats
  // like any other unmatched type.
  auto typeOf = [&w](int feq) {
    if (feq == 0) return w.type();
    const rt::Control* c = w.control(feq);
    return c ? c->type() : 0;
  };
  auto add = [&](const std::string& equate, int feq, int property, int index, const std::string& value) {
    // The first row added for an equate, index and property wins, so property-set values added
    // first hide the defaults for the same key.
    for (const EditRow& r : rows_)
      if (r.EQUATENAME == equate && r.INDEX == index && r.PROPERTY == property) return;
    EditRow r;
    r.EQUATENAME = equate;
    r.FEQ = feq;
    r.PROPERTY = property;
    r.INDEX = index;
    r.REPLACEMENT = value;
    std::tie(r.ICON, r.PROPERTYNAME) = categorize(typeOf(feq), property, value);
    rows_.push_back(r);
    // Each new row becomes current so FORMATLIST colours that row.
    current_ = rows_.size() - 1;
    hasCurrent_ = true;
    FORMATLIST();
  };
  if (l)
    for (const auto& [key, value] : l->PROPQ) {
      const auto& [equate, property, index] = key;
      auto e = std::find_if(p->EQUATEQ.begin(), p->EQUATEQ.end(),
                            [&](const ZLCTLCT::EquateRow& r) { return r.EQUATENAME == equate; });
      // Entries whose equate is not among the procedure's equates are skipped.
      if (e == p->EQUATEQ.end()) continue;  // not a control of this window
      add(equate, e->FEQ, property, index, value);
    }
  for (const ZLCTLCT::DefaultRow& d : p->DEFAULTQ) {
    auto e =
        std::find_if(p->EQUATEQ.begin(), p->EQUATEQ.end(), [&](const ZLCTLCT::EquateRow& r) { return r.FEQ == d.FEQ; });
    if (e == p->EQUATEQ.end()) continue;
    // Defaults enter without a value: they show the no-replacement marker until a value is fetched
    // or typed.
    add(e->EQUATENAME, d.FEQ, d.PROPERTY, d.INDEX, kNoReplacement);
  }
  // Clears the current row left by the last add, so nothing counts as selected until the list
  // picks a row.
  hasCurrent_ = false;
}

void ZLCTLEDITCT::refill(int show, int replacementMode) {
  listed_.clear();
  // An empty filter gives an empty needle, which find matches at position 0, so every row passes
  // the text test.
  const std::string needle = rt::upper(rt::clip(FILTER));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const EditRow& r = rows_[i];
    if (show != editcat::All && show != r.ICON) continue;
    if (FILTERON) {
      // Searches one upper-case line of name, property, index and value; index 0 contributes
      // nothing but its separating blanks, e.g. "BUTTON1 TEXT  OK" for filter "ok".
      const std::string hay = rt::upper(r.EQUATENAME + " " + r.PROPERTYNAME + " " +
                                        (r.INDEX ? std::to_string(r.INDEX) : std::string()) + " " + r.REPLACEMENT);
      if (hay.find(needle) == std::string::npos) continue;
    }
    if (replacementMode == 1 && !isNoValue(r.REPLACEMENT)) continue;
    if (replacementMode == 2 && !r.CHANGED) continue;
    // listed_ holds indexes into rows_, so the rows keep their order and their edits while the
    // view changes.
    listed_.push_back(i);
  }
}

void ZLCTLEDITCT::FORMATLIST() {
  // Colours only the current row; callers set it first.
  EditRow* r = current();
  if (!r) return;
  // Three states: changed rows green, rows with a value black on the window colour, rows without a
  // value red.
  if (r->CHANGED) {
    r->FG = kGreen, r->BG = kWhite, r->FGS = kWhite, r->BGS = kGreen;
  } else if (!isNoValue(r->REPLACEMENT)) {
    r->FG = kBlack, r->BG = kWindow, r->FGS = kWhite, r->BGS = kNavy;
  } else {
    r->FG = kRed, r->BG = kWhite, r->FGS = kWhite, r->BGS = kRed;
  }
}

void ZLCTLEDITCT::markChanged(EditRow& r) {
  r.CHANGED = true;
  // The row's index is found by address, so r must be an element of rows_.
  current_ = static_cast<std::size_t>(&r - rows_.data());
  hasCurrent_ = true;
  FORMATLIST();
  // The editor-wide flag enables Save and triggers the save prompt on exit.
  CHANGED = true;
}

std::string ZLCTLEDITCT::sourceOf(const EditRow& r) {
  ZLCTLCT::ProcRow* p = CTLC ? CTLC->currentProc() : nullptr;
  if (p)
    for (const ZLCTLCT::DefaultRow& d : p->DEFAULTQ)
      if (d.FEQ == r.FEQ && d.PROPERTY == r.PROPERTY && d.INDEX == r.INDEX) return d.SOURCE;
  return kNoSource;
}

void ZLCTLEDITCT::acceptEdit(EditRow& r, const std::string& value, const std::string& before) {
  // An edit that leaves the text as it was does not mark the row.
  if (value == before) return;
  std::string v = rt::clip(value);
  // Clearing the field or typing 0 (as for a position) stores the marker, which saving writes as
  // an empty value.
  if (v.empty() || v == "0") v = kNoReplacement;
  r.REPLACEMENT = v;
  markChanged(r);
}

// ============================================================================
// The dictionary
// ============================================================================

std::string ZLCTLEDITCT::TRANSLATEPICTURE(const std::string& text) {
  // With no controller the picture is returned untranslated.
  return CTLC ? CTLC->TRANSLATEPICTURE(std::string_view(text)) : text;
}

std::uint8_t ZLCTLEDITCT::GETLOOKUP() {
  EditRow* r = current();
  // A return of 1 means no lookup is possible; 0 means the lookup fields have been filled.
  if (!r || !DICTFILE) return 1;
  const std::string source = sourceOf(*r);
  // Only a real, non-numeric source text is looked up: a position such as "120" has nothing to
  // translate.
  if (source == kNoSource || isNumeric(source)) return 1;
  std::string lookup = rt::clip(source), hot;
  // The dictionary holds the text and its hot key apart: "&Cancel" is looked up as "Cancel" with
  // hot key "C".
  GETHOTKEY(lookup, hot);
  DICTFILE->setText("DCT:LOOKUP", lookup);
  DICTFILE->setText("DCT:LUHOTKEY", hot);
  return 0;
}

std::uint8_t ZLCTLEDITCT::GETFROMDICTIONARY(const std::string& language) {
  if (!DICTFILE) return 0;
  // The replacement field is cleared first so a failed get cannot leave an earlier record's value
  // behind.
  DICTFILE->setText("DCT:REPLACEMENT", "");
  DICTFILE->setText("DCT:LANGUAGE", rt::lower(language));
  if (GETLOOKUP() == 1) return 0;
  // Safe to dereference: GETLOOKUP returned 0 only with a current row.
  EditRow& r = *current();
  const std::string source = rt::clip(sourceOf(r));
  if (DICTFILE->get(*DICTKEY)) {
    const std::string repl = rt::clip(DICTFILE->text("DCT:REPLACEMENT"));
    if (!repl.empty()) {
      // The replacement is given width 255 through util::fixed, the fixed-width buffer PUTHOTKEY
      // expects.
      std::string value = util::fixed(repl, 255);
      std::string copy = source, hot;
      // The hot key is put back only when the source text itself had one.
      if (GETHOTKEY(copy, hot)) PUTHOTKEY(value, rt::clip(DICTFILE->text("DCT:REPHOTKEY")));
      r.REPLACEMENT = rt::clip(value);
      markChanged(r);
    }
    // A record found counts as a hit even when its replacement is blank, so SYNCDICTFILE will not
    // add over it.
    return 1;
  }
  if (r.ICON == editcat::Picture) {
    // No dictionary record: a picture row may still be translated by the controller's picture
    // rules.
    std::string value = rt::clip(TRANSLATEPICTURE(source));
    std::string src = source;
    // Both sides are given a leading '@' and compared case-insensitively, so "@n3" against "@N3"
    // is no change and the result is 0.
    if (value.empty() || value[0] != '@') value.insert(value.begin(), '@');
    if (src.empty() || src[0] != '@') src.insert(src.begin(), '@');
    if (rt::upper(value) != rt::upper(src)) {
      r.REPLACEMENT = value;
      markChanged(r);
      return 1;
    }
  }
  return 0;
}

void ZLCTLEDITCT::GETFROMDICTIONARY(int listFeq) {
  if (!target_) return;
  const int choice = target_->choice(listFeq);
  // Choices are 1-based positions in the listed rows; out of range, including no selection, does
  // nothing.
  if (choice < 1 || static_cast<std::size_t>(choice) > listed_.size()) return;
  setCurrent(listed_[static_cast<std::size_t>(choice - 1)]);
  hasCurrent_ = true;
  GETFROMDICTIONARY(language());
}

void ZLCTLEDITCT::ADDTODICTIONARY(const std::string& replacement, const std::string& language) {
  const std::string repl = rt::clip(replacement);
  // Blank, marker-only and numeric values are never added to the dictionary.
  if (repl.empty() || repl == kNoReplacement || isNumeric(repl) || !DICTFILE) return;
  DICTFILE->clear();
  if (GETLOOKUP() == 1) return;
  // Lookup and hot key are saved because the get below and the clear after it overwrite the record
  // buffer.
  const std::string lookup = DICTFILE->text("DCT:LOOKUP"), luHot = DICTFILE->text("DCT:LUHOTKEY");
  DICTFILE->setText("DCT:LANGUAGE", language);
  // An existing record for this lookup and language is left as it is: an entry is only ever added,
  // never replaced.
  if (DICTFILE->get(*DICTKEY)) return;
  // The key fields are set again after a clear, so the new record holds only this entry's fields.
  DICTFILE->clear();
  DICTFILE->setText("DCT:LANGUAGE", language);
  DICTFILE->setText("DCT:LOOKUP", lookup);
  DICTFILE->setText("DCT:LUHOTKEY", luHot);
  std::string value = repl, hot;
  // The replacement is stored without its ampersand, its hot key in a separate field, as the
  // lookup text is.
  GETHOTKEY(value, hot);
  DICTFILE->setText("DCT:REPLACEMENT", value);
  DICTFILE->setText("DCT:REPHOTKEY", hot);
  // The record is stamped with the runtime's current date.
  DICTFILE->setNumber("DCT:ADDED", rt::today());
  DICTFILE->add();
}

// ============================================================================
// Saving
// ============================================================================

bool ZLCTLEDITCT::saveChanges(rt::Window& w, std::uint32_t userCode) {
  // Without the controller's file and key there is nowhere to save; the caller gets false with no
  // message.
  if (!CTLC || !CTLC->CTLFILE || !CTLC->CTLKEY) return false;
  ZLCTLCT::ProcRow* p = CTLC->currentProc();
  if (!p) return false;
  // Lower-cased, so the language stored in the control file matches the lower-cased forms used
  // elsewhere.
  const std::string lang = rt::lower(language());
  rt::File& f = *CTLC->CTLFILE;
  // A save that fails says why and where, and changes nothing: the control
  // file keeps every record as it was, the window its texts, and each row
  // its changed mark, so the person can try again or leave without saving.
  auto failed = [&](const std::string& error) {
    CTLC->MESSAGE(
        CTLC->TRANSLATESTRING(std::string_view("The changes could not be saved.")) + "||" + f.name() + "|" + error,
        CTLC->TRANSLATESTRING(std::string_view("Save Changes")), std::string(rt::icon::Hand), "1");
    return false;
  };
  // The runtime's error, with what stands at the file's name when it is no
  // plain file of this user ("Access Denied: it is a folder").
  auto errorNow = [] { return rt::errorText() + (rt::errorCause().empty() ? std::string() : ": " + rt::errorCause()); };
  // The control file is opened only if needed; an open that fails is reported before any
  // transaction begins.
  if (!f.isOpen() && CTLC->OPEN(f) != 0) return failed(errorNow());
  // Starts the transaction that the rollback and commit below end.
  if (!rt::logout(1, {&f})) return failed(rt::errorText());
  for (EditRow& r : rows_) {
    if (!r.CHANGED) continue;
    // The marker is never stored: a row without a value is written as an empty text.
    const std::string value = isNoValue(r.REPLACEMENT) ? std::string() : rt::clip(r.REPLACEMENT);
    auto setKey = [&] {
      f.clear();
      f.setText(CTLC->LANGFLD, lang);
      f.setText(CTLC->PROCFLD, p->PROCNAME);
      f.setNumber(CTLC->USERFLD, userCode);
      f.setText(CTLC->EQUATEFLD, r.EQUATENAME);
      f.setNumber(CTLC->PROPERTYFLD, r.PROPERTY);
      // The index field is optional in the control file; without it the index is not part of the
      // key.
      if (!CTLC->INDEXFLD.empty()) f.setNumber(CTLC->INDEXFLD, r.INDEX);
    };
    setKey();
    bool written = true;
    // Three cases: record absent is added, record present with a different value is put, and
    // record present with the same value is left untouched.
    if (!f.get(*CTLC->CTLKEY)) {
      // Absent is the only reason to add: any other failure of the fetch
      // (a damaged file) is the save's failure.
      if (rt::errorCode() != rt::RecordNotFoundErr) written = false;
      if (written) {
        // Key fields are set again so the added record carries exactly this row's key whatever the
        // failed get left in the buffer.
        setKey();
        f.setText(CTLC->REPLACEMENTFLD, value);
        written = f.add();
      }
    } else if (rt::clip(f.text(CTLC->REPLACEMENTFLD)) != value) {
      f.setText(CTLC->REPLACEMENTFLD, value);
      written = f.put();
    }
    if (!written) {
      const std::string error = errorNow();
      // The error text is read before rollback so the message reports the write's error.
      rt::rollback();
      return failed(error);
    }
  }
  // A failed commit is reported like a failed write, with the rows still marked.
  if (!rt::commit()) return failed(rt::errorText());
  // Saved: the controller and the window take the new values.
  for (EditRow& r : rows_) {
    if (!r.CHANGED) continue;
    // Marks are cleared only after commit, so a failed save keeps every row marked for another
    // try.
    r.CHANGED = false;
    const std::string value = isNoValue(r.REPLACEMENT) ? std::string() : rt::clip(r.REPLACEMENT);
    // The controller's property set takes the same value written to the file, the empty text for
    // the marker.
    CTLC->setPropertyValue(r.EQUATENAME, r.PROPERTY, r.INDEX, value);
    // A cleared value falls back to string translation of the source text,
    // so the control gets its source text back first.
    if (value.empty() && r.INDEX == 0) {
      const std::string source = sourceOf(r);
      if (source != kNoSource) w.setProp(r.FEQ, r.PROPERTY, source);
    }
  }
  CHANGED = false;
  // Translated again last, so the window shows the saved values.
  CTLC->TRANSLATE(w);
  return true;
}

// ============================================================================
// The windows
// ============================================================================

void ZLCTLEDITCT::SELECTDICTFILE() {
  // Closed and the path emptied first, so a cancelled dialog leaves no dictionary open.
  closeDictionary();
  DICTPATH->clear();
  const std::string filter = CTLC->TRANSLATESTRING(std::string_view("Dictionary Files")) + "|*.Ldf|" +
                             CTLC->TRANSLATESTRING(std::string_view("TopSpeed Files")) + "|*.tps|" +
                             CTLC->TRANSLATESTRING(std::string_view("All Files")) + "|*.*";
  if (!rt::fileDialog(CTLC->TRANSLATESTRING(std::string_view("Select Dictionary File")), rt::AnyRef(*DICTPATH), filter,
                      0x12))
    return;
  // Opened directly, read-write and shared, not through the controller's OPEN.
  if (DICTFILE->open(rt::ReadWrite | rt::DenyNone)) {
    DICTOPEN = true;
    return;
  }
  const int err = rt::errorCode();
  // These three error codes get the not-a-dictionary message; any other error shows the runtime's
  // text.
  if (err == 36 || err == 37 || err == 47)
    rt::message("You attempted to open a file that is not a Dictionary file.", std::string("Dictionary Open Error"),
                std::string(rt::icon::Hand), rt::button::OK);
  else
    CTLC->MESSAGE(rt::errorText(), CTLC->TRANSLATESTRING(std::string_view("Dictionary Open Error")),
                  std::string(rt::icon::Hand), std::to_string(rt::button::OK));
}

void ZLCTLEDITCT::SYNCDICTFILE(const std::string& languageIn) {
  // Only the listed rows are synchronised, so the display options and filter decide what is sent
  // to and fetched from the dictionary.
  if (listed_.empty()) return;
  std::unique_ptr<rt::Window> w = rt::createWindow(zlctlres::kModule, zlctlres::kProgressWindow);
  // If the dictionary cannot be opened the progress window is destroyed unopened.
  if (!DICTOPEN && !openDictionary()) return;
  const std::string lang = rt::lower(languageIn);
  DICTFILE->setText("DCT:LANGUAGE", lang);
  if (w) {
    w->setTitle(CTLC->TRANSLATESTRING(std::string_view("Dictionary Syncronization")));
    // The bar's range is the row count, with one step per row.
    w->setProp(zlctlres::PROGRESS::L_PROGRESS, rt::prop::RangeHigh, static_cast<long>(listed_.size()));
    w->open();
  }
  // Streamed for the batch and flushed after it.
  DICTFILE->stream();
  long done = 0;
  // The loop walks a copy of the listed indexes, not listed_ itself.
  const std::vector<std::size_t> rowsToDo = listed_;
  for (std::size_t i : rowsToDo) {
    ++done;
    if (w) w->setProp(zlctlres::PROGRESS::L_PROGRESS, rt::prop::Progress, done);
    // Yields every tenth row: 25 rows yield twice, after rows 10 and 20.
    if (done % 10 == 0) rt::yield();
    setCurrent(i);
    hasCurrent_ = true;
    // Each row first takes a translation from the dictionary; only when the dictionary has none is
    // the row's own value offered to it.
    if (GETFROMDICTIONARY(lang) == 0) ADDTODICTIONARY(rows_[i].REPLACEMENT, lang);
  }
  DICTFILE->flush();
  if (w) w->close();
}

std::uint8_t ZLCTLEDITCT::GETFILTER() {
  using namespace zlctlres;
  std::unique_ptr<rt::Window> w = rt::createWindow(kModule, kFilterWindow);
  if (!w) return 0;
  // The window edits a copy; FILTER changes only on OK.
  std::string edited = FILTER;
  w->bind(FILTER::SELF_FILTER, rt::AnyRef(edited));
  bool ok = false;
  w->open();
  // A modal helper of the property editor: its own accept loop for the
  // editor's reason (EDITPROPS).
  while (w->accept()) {
    if (rt::event() != rt::ev::Accepted) continue;
    if (rt::field() == FILTER::OKBUTTON) {
      w->update();
      ok = true;
      w->post(rt::ev::CloseWindow);
    } else if (rt::field() == FILTER::CANCELBUTTON) {
      w->post(rt::ev::CloseWindow);
    }
  }
  w->close();
  if (!ok) return 0;
  // Kept to at most 600 characters; a blank filter returns 0 so the caller leaves the filter off.
  FILTER = edited.substr(0, 600);
  return rt::isBlank(FILTER) ? 0 : 1;
}

namespace {

// The list's fields as the format numbers them: name, icon, property,
// index, value, then the value's four colours.
std::string rowField(const ZLCTLEDITCT::EditRow& r, int field) {
  // Field numbers are 1-based, matching the CallbackListSource callback; an unknown field gives an
  // empty text.
  switch (field) {
    case 1: return r.EQUATENAME;
    case 2: return std::to_string(r.ICON);
    case 3: return r.PROPERTYNAME;
    case 4: return std::to_string(r.INDEX);
    case 5: return r.REPLACEMENT;
    case 6: return std::to_string(r.FG);
    case 7: return std::to_string(r.BG);
    case 8: return std::to_string(r.FGS);
    case 9: return std::to_string(r.BGS);
    default: return {};
  }
}

bool isPosition(const ZLCTLEDITCT::EditRow& r) {
  // Rows whose value is a position or width and is edited as a number.
  return r.PROPERTY == rt::prop::Xpos || r.PROPERTY == rt::prop::Width || r.PROPERTY == rt::proplist::Width;
}

}  // namespace

std::uint8_t ZLCTLEDITCT::EDITPROPS(rt::Window& target, const std::string& lang, std::uint32_t userCode,
                                    std::uint32_t) {
  using namespace zlctlres;
  if (!CTLC) return 0;
  // The edit adds a use of the procedure for its own time only.
  const std::string proc = CTLC->GETPROCNAME();
  // Paired with KILLPROCEDURE on every exit, including the early return below.
  CTLC->RESETPROCEDURE(proc, rt::lower(lang));
  CHANGED = false;
  // Rows are built from the target window before the edit window exists.
  fillRows(target);
  openDictionary();

  std::unique_ptr<rt::Window> w = rt::createWindow(kModule, kEditWindow);
  if (!w) {
    CTLC->KILLPROCEDURE(proc);
    return 0;
  }
  // Held for GETFROMDICTIONARY(int) and cleared on exit, when the window is destroyed.
  target_ = w.get();
  LISTFEQ = EDIT::LIST;
  int show = 0, replMode = 0;
  w->bind(EDIT::L_SHOW, rt::AnyRef(show));
  w->bind(EDIT::L_REPLACEMENT, rt::AnyRef(replMode));
  w->setSource(EDIT::LIST, std::make_shared<rt::CallbackListSource>(
                               [this] { return static_cast<int>(listed_.size()); },
                               [this](int row, int field) { return rowField(rows_[listed_[row - 1]], field); }));
  static const char* icons[] = {"~STR.ICO",      "~MENU.ICO",  "~MENUITEM.ICO", "~MESSAGE.ICO",
                                "~TEXT.ICO",     "~TIP.ICO",   "~WINTITLE.ICO", "~LBOXFMT.ICO",
                                "~HELPITEM.ICO", "~QUEST.ICO", "~PIC.ICO",      "~AT.ICO"};
  // Icons 1 to 12 line up with the editcat values String to Location, so a row's ICON picks its
  // picture.
  for (int i = 0; i < 12; ++i) w->setProp(EDIT::LIST, rt::prop::IconList, icons[i], i + 1);
  // Status zone 1 shows the language; zone 2 the selected row's source; zone 3 the listed count.
  w->setProp(0, rt::prop::StatusText, rt::lower(language()), 1);
  refill(show, replMode);

  auto buttonStates = [&] {
    if (CHANGED)
      w->enable(EDIT::SAVEBTN);
    else
      w->disable(EDIT::SAVEBTN);
    if (DICTOPEN) {
      w->enable(EDIT::DICTSYNCBTN);
      w->enable(EDIT::DICTLOOKUPBTN);
    } else {
      w->disable(EDIT::DICTSYNCBTN);
      w->disable(EDIT::DICTLOOKUPBTN);
    }
    w->setProp(EDIT::FILTERBTN, rt::prop::Icon, FILTERON ? "~Filter.ico" : "~FilterOff.ico");
    w->setProp(0, rt::prop::StatusText, static_cast<long>(listed_.size()), 3);
  };
  auto selectedRow = [&]() -> EditRow* {
    const int c = w->choice(EDIT::LIST);
    if (c < 1 || static_cast<std::size_t>(c) > listed_.size()) return nullptr;
    // The list selection becomes the current row, so later edits and dictionary calls act on it.
    setCurrent(listed_[static_cast<std::size_t>(c - 1)]);
    hasCurrent_ = true;
    return current();
  };
  int editing = 0;  // the edit-in-place control in use
  std::string before;
  auto endEdit = [&] {
    if (editing) w->hide(editing);
    editing = 0;
  };
  auto startEdit = [&] {
    EditRow* r = selectedRow();
    if (!r) return;
    endEdit();
    before = r->REPLACEMENT;
    if (isPosition(*r)) {
      editing = EDIT::L_EIPPOS;
      // A position without a value is shown as 0; 0 with index 0 is replaced by the control's live
      // property from the target window.
      std::string v = isNoValue(before) ? std::string("0") : before;
      // Indexed list columns have no single live property to read, so they keep 0.
      if (std::atol(v.c_str()) == 0 && r->INDEX == 0) v = target.prop(r->FEQ, r->PROPERTY);
      w->change(editing, v.empty() ? std::string("0") : v);
    } else {
      editing = EDIT::L_EIPSTR;
      w->change(editing, before);
    }
    w->unhide(editing);
    w->select(editing);
  };
  // Accepted against the value saved when the edit began, so an unchanged text does not mark the
  // row.
  auto acceptCurrentEdit = [&] {
    if (!editing) return;
    EditRow* r = current();
    if (r) acceptEdit(*r, rt::clip(w->contents(editing)), before);
    endEdit();
    buttonStates();
    w->display();
  };
  auto showSource = [&] {
    if (EditRow* r = selectedRow()) w->setProp(0, rt::prop::StatusText, sourceOf(*r), 2);
    endEdit();
  };

  int result = 0;
  // Saved while the window is still open: a save that fails leaves it open
  // with every change still marked.
  auto saveAndClose = [&] {
    if (!CHANGED) {
      w->post(rt::ev::CloseWindow);
      return;
    }
    if (!saveChanges(target, userCode)) {
      // The list and buttons are redrawn after the failure, but the window stays open.
      refill(show, replMode);
      buttonStates();
      w->display();
      return;
    }
    result = 1;
    w->post(rt::ev::CloseWindow);
  };
  w->open();
  // Its own accept loop, not a window procedure: the editor is a class of the
  // translation library that a translated program opens over one of its own
  // windows, and that program need not have class-library managers to lend
  // (no error manager, INI manager or translator of the editor's); what the
  // user did comes back as EDITPROPS's result.
  while (w->accept()) {
    const int e = rt::event(), f = rt::field();
    // On opening: set buttons, select the first row if any, focus the list.
    if (e == rt::ev::OpenWindow) {
      buttonStates();
      if (!listed_.empty()) w->setProp(EDIT::LIST, rt::prop::Selected, 1);
      w->select(EDIT::LIST);
      continue;
    }
    if (f == EDIT::L_SHOW && e == rt::ev::Accepted) {
      refill(show, replMode);
      w->setProp(EDIT::LIST, rt::prop::Selected, 1);
      buttonStates();
    } else if (f == EDIT::L_REPLACEMENT && e == rt::ev::Accepted) {
      refill(show, replMode);
      buttonStates();
    } else if (f == EDIT::FILTERBTN && e == rt::ev::Accepted) {
      if (FILTERON) {
        FILTER.clear();
        FILTERON = false;
      } else if (GETFILTER() == 1) {
        FILTERON = true;
      }
      refill(show, replMode);
      buttonStates();
    } else if (f == EDIT::SELECTDICTBTN && e == rt::ev::Accepted) {
      SELECTDICTFILE();
      buttonStates();
    } else if (f == EDIT::DICTLOOKUPBTN && e == rt::ev::Accepted) {
      // Fetches only the selected row, unlike synchronisation.
      GETFROMDICTIONARY(LISTFEQ);
      buttonStates();
    } else if (f == EDIT::DICTSYNCBTN && e == rt::ev::Accepted) {
      SYNCDICTFILE(language());
      buttonStates();
    } else if (f == EDIT::SAVEDEFAULTSBTN && e == rt::ev::Accepted) {
      // The person asked for this save: one that fails says where and why.
      if (CTLC && !CTLC->SAVEDEFAULTS()) {
        const std::string name = CTLC->CTLFILE ? CTLC->CTLFILE->name() : rt::errorFile();
        CTLC->MESSAGE(CTLC->TRANSLATESTRING(std::string_view("The defaults could not be saved.")) + "||" + name + "|" +
                          rt::errorText() + (rt::errorCause().empty() ? std::string() : ": " + rt::errorCause()),
                      CTLC->TRANSLATESTRING(std::string_view("Save Defaults")), std::string(rt::icon::Hand), "1");
      }
      buttonStates();
    } else if (f == EDIT::LIST && (e == rt::ev::Accepted || e == rt::ev::NewSelection || e == rt::ev::Selected)) {
      showSource();
    } else if (f == EDIT::LIST && e == rt::ev::AlertKey) {
      const int k = rt::keycode();
      // Only a double click or Enter with list column 4 active opens the edit in place.
      if ((k == rt::key::MouseLeft2 || k == rt::key::Enter) && w->propNumber(EDIT::LIST, rt::prop::Column) == 4)
        startEdit();
    } else if ((f == EDIT::L_EIPSTR || f == EDIT::L_EIPPOS) && f == editing) {
      const int k = e == rt::ev::AlertKey ? rt::keycode() : 0;
      // Keycode is read only for alert events; for any other event k stays 0.
      if (k == rt::key::Esc) {
        // Esc abandons the edit: the row keeps its value.
        endEdit();
        w->select(EDIT::LIST);
      } else if (e == rt::ev::Accepted || k == rt::key::Enter) {
        acceptCurrentEdit();
      } else if (k == rt::key::Up || k == rt::key::Down) {
        // The arrows accept the current edit and move to the neighbouring row, staying at the
        // list's ends.
        acceptCurrentEdit();
        const int c = w->choice(EDIT::LIST) + (k == rt::key::Up ? -1 : 1);
        if (c >= 1 && static_cast<std::size_t>(c) <= listed_.size()) {
          w->setProp(EDIT::LIST, rt::prop::Selected, c);
          startEdit();
        }
      }
    } else if (f == EDIT::SAVEBTN && e == rt::ev::Accepted) {
      saveAndClose();
    } else if (f == EDIT::EXITBTN && e == rt::ev::Accepted) {
      // Exit: with changes a Yes/No/Cancel prompt; Cancel keeps the window open.
      if (!CHANGED) {
        w->post(rt::ev::CloseWindow);
      } else {
        const long answer = rt::message("Would you like to save changes made?", std::string("Replacements Changed!"),
                                        std::string(rt::icon::Asterisk),
                                        rt::button::Yes | rt::button::No | rt::button::Cancel, rt::button::No);
        if (answer == rt::button::Yes) {
          saveAndClose();
        } else if (answer == rt::button::No) {
          w->post(rt::ev::CloseWindow);
        }
      }
    }
    // Alerts are registered again after every event while an edit is open, so these keys reach the
    // edit field, not the list.
    if (editing) {
      // Enter and the arrows reach the edit in place as alert keys.
      w->alert(rt::key::Enter, editing);
      w->alert(rt::key::Up, editing);
      w->alert(rt::key::Down, editing);
      w->alert(rt::key::Esc, editing);
    }
  }
  w->close();
  target_ = nullptr;
  // The rows and the dictionary do not outlive the window; a later EDITPROPS rebuilds them.
  rows_.clear();
  listed_.clear();
  hasCurrent_ = false;
  closeDictionary();
  CTLC->KILLPROCEDURE(proc);
  // 1 only when saveAndClose saved successfully.
  return static_cast<std::uint8_t>(result);
}

}  // namespace zl
