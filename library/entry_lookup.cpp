// Entry-field lookup and its field pairs (see entry_lookup.h).
#include "library/entry_lookup.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/classlib/levels.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/files/file_impl.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace zl {

namespace {

// The first n characters of s as a fixed-width text (blank-padded).
std::string head(const std::string& s, int n) {
  // A zero or negative width gives an empty text. Otherwise the text is cut or blank-padded to
  // exactly n, e.g. head("ab", 4) is "ab  " and head("abcdef", 3) is "abc".
  if (n <= 0) return {};
  std::string r = s.substr(0, static_cast<std::size_t>(n));
  r.resize(static_cast<std::size_t>(n), ' ');
  return r;
}

// The length without trailing blanks, e.g. "ab  " counts 2. The caret arithmetic below uses this
// length.
int clippedLength(const std::string& s) { return static_cast<int>(rt::clip(s).size()); }

// Values compare as fixed strings: trailing blanks do not count.
bool sameValue(const std::string& a, const std::string& b) { return rt::clip(a) == rt::clip(b); }

}  // namespace

// ============================================================================
// LUPAIRSCT
// ============================================================================

void LUPAIRSCT::INIT() {
  // A repeated INIT starts from an empty list, so earlier pairs are dropped.
  KILL();
  LIST = std::make_unique<std::vector<Entry>>();
}

void LUPAIRSCT::KILL() { LIST.reset(); }

void LUPAIRSCT::ADDPAIR(rt::AnyRef left, rt::AnyRef right, bool disableOnEdit) {
  // A pair added before INIT or after KILL creates the list first.
  if (!LIST) INIT();
  LIST->push_back(Entry{std::move(left), std::move(right), disableOnEdit, nullptr});
}

void LUPAIRSCT::ADDITEM(rt::AnyRef field, bool disableOnEdit) {
  if (!LIST) INIT();
  // The right side is a private copy of the field's value at this call, held in a string that both
  // accessors share. ASSIGNLEFTTORIGHT saves the field into it and ASSIGNRIGHTTOLEFT puts it back.
  auto saved = std::make_shared<std::string>(field.get());
  rt::AnyRef copy([saved] { return *saved; }, [saved](const std::string& v) { *saved = v; });
  LIST->push_back(Entry{std::move(field), std::move(copy), disableOnEdit, saved});
}

void LUPAIRSCT::CLEARLEFT() {
  if (!LIST) return;
  for (Entry& e : *LIST) e.LEFT.set(std::string());
}

void LUPAIRSCT::CLEARRIGHT(int request) {
  if (!LIST) return;
  for (Entry& e : *LIST)
    if (!e.DISABLEONEDIT || request == cl::InsertRecord) e.RIGHT.set(std::string());
}

void LUPAIRSCT::ASSIGNLEFTTORIGHT(int request) {
  if (!LIST) return;
  for (Entry& e : *LIST)
    if (!e.DISABLEONEDIT || request == cl::InsertRecord) e.RIGHT.set(e.LEFT.get());
}

void LUPAIRSCT::ASSIGNRIGHTTOLEFT() {
  if (!LIST) return;
  // Copying back ignores the disable-on-edit mark: every left side is restored.
  for (Entry& e : *LIST) e.LEFT.set(e.RIGHT.get());
}

// ============================================================================
// VQLOOKUPCT: set-up
// ============================================================================

void VQLOOKUPCT::INIT(const Args& a) {
  WM = a.wm;
  // Each INIT gets a new pair list, so pairs from an earlier set-up are gone.
  PC = std::make_unique<LUPAIRSCT>();
  PC->INIT();
  LOOKUPMGR = a.lookupMgr;
  BUTTONFEQ = a.buttonFeq;
  SCREENFIELD = a.screenField;
  LOOKUPFIELD = a.lookupField;
  FEQ = a.feq;
  LOOKUPVIEW = a.view;
  LOOKUPKEY = a.lookupKey;
  // The system-id pair is kept only when both id references are present and an id key is given. It
  // is added first and never disable-on-edit, so it is copied on every request.
  if (a.lookupId.present() && a.formId.present() && a.idKey) {
    STUFFSYSID = true;
    PC->ADDPAIR(a.lookupId, a.formId, false);
    IDKEY = a.idKey;
  } else {
    STUFFSYSID = false;
  }
  SETALERTS();
  // A missing flag word makes the entry required. A given one makes it required only when
  // NotRequired is clear, and SETFLAGS takes the rest of the word.
  if (!a.flags) {
    ISREQUIRED = true;
  } else {
    if (!(*a.flags & luflag::NotRequired)) ISREQUIRED = true;
    SETFLAGS(*a.flags);
  }
  if (a.filter) SETFILTER(*a.filter);
}

void VQLOOKUPCT::KILL() {
  // Releases the pairs and then the pair list object itself.
  if (PC) PC->KILL();
  PC.reset();
}

void VQLOOKUPCT::ADDDISPLAY(rt::AnyRef left, bool disableOnEdit) {
  // The DisplayDisableOnEdit flag overrides the argument for every display added.
  if (FLAGS & luflag::DisplayDisableOnEdit) disableOnEdit = true;
  PC->ADDITEM(std::move(left), disableOnEdit);
}

void VQLOOKUPCT::ADDDISPLAY(rt::AnyRef left, rt::AnyRef right, bool disableOnEdit) {
  if (FLAGS & luflag::DisplayDisableOnEdit) disableOnEdit = true;
  // Without a right-hand reference the display becomes an item that keeps its own saved copy.
  if (right.present())
    PC->ADDPAIR(std::move(left), std::move(right), disableOnEdit);
  else
    PC->ADDITEM(std::move(left), disableOnEdit);
}

void VQLOOKUPCT::SETFLAGS(std::uint32_t flags) {
  INITIALIZED = true;
  // The first set bit in table order wins, e.g. Beep16|Beep48 gives sound 16. With no beep bit
  // set, beep() stays silent.
  static constexpr std::pair<std::uint32_t, int> beeps[] = {
      {luflag::Beep0, 0}, {luflag::Beep16, 16}, {luflag::Beep32, 32}, {luflag::Beep48, 48}, {luflag::Beep64, 64}};
  ISBEEP = false;
  BEEPCHOICE = 0;
  for (const auto& [bit, sound] : beeps)
    if (flags & bit) {
      ISBEEP = true;
      BEEPCHOICE = sound;
      break;
    }
  POPUPONERROR = (flags & luflag::PopupOnError) != 0;
  FLAGS = flags;
}

void VQLOOKUPCT::SETALERTS() {
  rt::Window* w = win();
  if (!w || !FEQ) return;
  // AltDown is always an alert key on the entry.
  w->alert(rt::key::AltDown, FEQ);
  // In drop-down mode Up and Down are left to the control, Imm is off and the button can be tabbed
  // to. Otherwise Up and Down are alert keys and Imm is 1.
  if (FLAGS & luflag::DropDown) {
    w->setProp(FEQ, rt::prop::Imm, 0);
    if (BUTTONFEQ) w->setProp(BUTTONFEQ, rt::prop::Skip, 0);
  } else {
    w->alert(rt::key::Up, FEQ);
    w->alert(rt::key::Down, FEQ);
    w->setProp(FEQ, rt::prop::Imm, 1);
  }
}

void VQLOOKUPCT::SETFILTER(const std::string& filter) {
  // The filter is cut at 1024 characters. setFile applies it again on every reopen, so a view
  // opened later still gets it.
  LOOKUPFILTER = filter.substr(0, 1024);
  if (LOOKUPVIEW) LOOKUPVIEW->setFilter(LOOKUPFILTER);
}

// ============================================================================
// Helpers
// ============================================================================

rt::File& VQLOOKUPCT::lookupFile() const { return LOOKUPVIEW->file(); }

// All reads and writes of the lookup value go through the file's record buffer, so every NEXT,
// PREVIOUS or get changes what this returns.
std::string VQLOOKUPCT::lookupValue() const { return lookupFile().text(LOOKUPFIELD); }

void VQLOOKUPCT::setLookupValue(const std::string& v) { lookupFile().setText(LOOKUPFIELD, v); }

// Without a window the caret counts as position 0.
int VQLOOKUPCT::selStart() const {
  rt::Window* w = win();
  return w ? static_cast<int>(w->propNumber(FEQ, rt::prop::SelStart)) : 0;
}

void VQLOOKUPCT::redisplay() {
  if (rt::Window* w = win()) w->display();
}

void VQLOOKUPCT::beep() {
  if (ISBEEP) rt::beep(BEEPCHOICE);
}

void VQLOOKUPCT::postToButton() {
  rt::Window* w = win();
  if (w && BUTTONFEQ) w->post(rt::ev::Accepted, BUTTONFEQ);
}

// Through the manager a fetch succeeds only at level Benign; without one the file is read directly
// by the id key. There is no fetch without an id key.
bool VQLOOKUPCT::fetchById() {
  if (!IDKEY) return false;
  if (LOOKUPMGR) return LOOKUPMGR->TryFetch(*IDKEY) == cl::Level::Benign;
  return lookupFile().get(*IDKEY);
}

// An empty text comes back when compiling or evaluating fails. Callers compare the result with "1"
// or "0", so a failure matches neither.
std::string VQLOOKUPCT::evaluateFilter() {
  rt::Expression ex;
  if (!ex.compile(LOOKUPFILTER, &lookupFile())) return {};
  bool ok = true;
  rt::ExprValue v = ex.value(ok);
  return ok ? v.asText() : std::string();
}

void VQLOOKUPCT::SETFILE() { setFile(Seek::AtOrAfter); }

// Reopens the view with the filter and places it by the key's values in the
// record buffer: at them (the next NEXT reads the first record whose key is
// not lower), after them (NEXT reads the first higher one), before them
// (PREVIOUS reads the last lower one), or at its ends. A position of our own
// making (record id 0 or the highest id with the buffer's image) does this
// without touching the key field.
void VQLOOKUPCT::setFile(Seek how) {
  rt::View& v = *LOOKUPVIEW;
  v.close();
  if (LOOKUPKEY) v.setOrder(LOOKUPKEY);
  v.setFilter(LOOKUPFILTER);
  v.open();
  v.set();
  if (how != Seek::Ends) {
    auto buf = lookupFile().buffer();
    // Before and AtOrAfter share id 0. Which record is read then depends on whether NEXT or
    // PREVIOUS follows.
    std::int64_t id = how == Seek::After ? std::numeric_limits<std::int64_t>::max() : 0;
    v.reset(rt::files_detail::encodePosition(id, buf));
  }
  // This tells AFTERCURRENT and BEFORECURRENT that the view's own position may be reused. Selected
  // and a taken lookup clear it.
  FILEISSET = true;
}

// ============================================================================
// Events
// ============================================================================

int VQLOOKUPCT::TAKEEVENT() {
  const int e = rt::event(), f = rt::field();
  int result = 0;
  if (e == rt::ev::OpenWindow) OPEN();
  // Each field event is followed by RESET(false), which keeps the button's Hide and Disable in
  // step with the entry.
  if (rt::ev::isFieldEvent(e) && FEQ && f == FEQ) {
    result = TAKEFIELDEVENT();
    RESET(false);
  } else if (rt::ev::isFieldEvent(e) && BUTTONFEQ && f == BUTTONFEQ) {
    result = TAKEBTNFIELDEVENT();
    RESET(false);
  } else if (HASFOCUS) {
    // Leaving the entry after typing always gives it an Accepted.
    HASFOCUS = false;
    rt::Window* w = win();
    // Moving to the lookup button does not count as leaving. LASTENTRY is updated so that the same
    // text is not posted twice.
    if (w && f != BUTTONFEQ) {
      std::string now = w->contents(FEQ);
      if (now != LASTENTRY) {
        LASTENTRY = now;
        w->post(rt::ev::Accepted, FEQ);
      }
    }
  }
  return result;
}

int VQLOOKUPCT::TAKEBTNFIELDEVENT() {
  // The button reacts to Accepted only.
  if (rt::event() == rt::ev::Accepted) TAKEBTNACCEPTED();
  return 0;
}

int VQLOOKUPCT::TAKEFIELDEVENT() {
  rt::Window* w = win();
  if (!w) return 0;
  const int e = rt::event();
  switch (e) {
    case rt::ev::Selected:
      HASFOCUS = true;
      // This is the entry's starting state: the text to compare on leaving, and an unset file so
      // the first Up or Down seeks by key.
      LASTENTRY = w->contents(FEQ);
      ATEND = false;
      FILEISSET = false;
      SPACES = 0;
      break;
    case rt::ev::NewSelection:
    case rt::ev::AlertKey: {
      // Drop-down mode does no completion. The one alert key set in that mode, AltDown, opens the
      // lookup through the button.
      if (FLAGS & luflag::DropDown) {
        if (e == rt::ev::AlertKey) postToButton();
        return 0;
      }
      BEFORELOOKUP();
      ISERROR = false;
      // The screen text is pulled into the variable before LOCATOR reads it.
      w->update(FEQ);
      LOCATOR = (hasScreenField() ? formValue() : lookupValue()).substr(0, 255);
      const int len = clippedLength(LOCATOR);
      const int at = selStart();
      // The caret is inside the text when it lies within the clipped text plus the typed blanks.
      // SPACES is then cut to the blanks before the caret, e.g. "ab" with 2 blanks and the caret
      // at 3 leaves SPACES 1.
      MIDWORD = at <= len + SPACES;
      if (MIDWORD) SPACES = std::max(0, at - len);
      // True means the caret only moved. False with no error means a value was found, so the
      // untyped tail is selected and the pairs copied.
      if (TAKEKEY()) {
        redisplay();
      } else if (!ISERROR) {
        SETSELECTS();
        ASSIGNRECORD(0);
      } else {
        TAKEENTRYERROR();
      }
      AFTERLOOKUP();
      if ((FLAGS & luflag::ResetOnKey) && WM) WM->Reset(true);
      break;
    }
    case rt::ev::Accepted: TAKEACCEPTED(); break;
    default: break;
  }
  redisplay();
  return 0;
}

bool VQLOOKUPCT::TAKEKEY() {
  switch (rt::keycode()) {
    case rt::key::AltDown: postToButton(); return false;
    case rt::key::Home:
    case rt::key::Left:
      ATEND = false;
      if (SPACES > 0) {
        if (rt::keycode() == rt::key::Left)
          --SPACES;
        else
          SPACES = 0;
      }
      return true;
    case rt::key::End: ATEND = true; return true;
    // The caret is at the end when it stands one past the text and its blanks, e.g. "ab" with no
    // blanks and the caret at 3.
    case rt::key::Right: ATEND = selStart() == clippedLength(LOCATOR) + 1 + SPACES; return true;
    case rt::key::Up: TAKEUPKEY(); return false;
    case rt::key::Down: TAKEDOWNKEY(); return false;
    case rt::key::MouseLeft2: TAKEMOUSELEFT2(); return false;
    case rt::key::MouseLeft: TAKEMOUSELEFT(); return true;
    default: TAKECHARACTER(); return false;
  }
}

// Completion of a typed character: the key is placed at the typed text, and
// the first value that begins with it is shown, the part not typed selected.
void VQLOOKUPCT::TAKECHARACTER() {
  rt::Window* w = win();
  CURSORPOS = std::max(0, selStart());
  // A caret at 1 means nothing is left before it, so the search value and the left sides are
  // cleared.
  if (CURSORPOS > 1) {
    switch (rt::keycode()) {
      case rt::key::Backspace:
        if (SPACES > 0) --SPACES;
        if (!ATEND) --CURSORPOS;
        // LOCATOR keeps the characters before the caret, e.g. CURSORPOS 4 turns "abcd" into "abc".
        if (CURSORPOS > 1) LOCATOR = LOCATOR.substr(0, static_cast<std::size_t>(CURSORPOS - 1));
        break;
      case rt::key::Delete:
        if (MIDWORD) {
          LOCATOR = LOCATOR.substr(0, static_cast<std::size_t>(CURSORPOS - 1));
          // SPACES becomes the blanks left before the caret, e.g. "ab  cd" cut at caret 5 gives
          // "ab  ", clipped length 2, SPACES 2.
          SPACES = std::max(0, CURSORPOS - 1 - clippedLength(LOCATOR));
        }
        break;
      case rt::key::Space:
        ++SPACES;
        // A typed blank in an entry that is not required counts as an error, so TAKEFIELDEVENT
        // goes on to TAKEENTRYERROR.
        if (!ISREQUIRED) ISERROR = true;
        break;
      default: break;
    }
    setLookupValue(LOCATOR);
    if (hasScreenField()) setFormValue(lookupValue());
    setFile(Seek::AtOrAfter);
    const bool got = LOOKUPVIEW->next();
    // The n characters before the caret are compared blank-padded and in upper case. For example,
    // typed "ab" with the caret at 3 matches "Abbey". A blank typed prefix never mismatches, and
    // finding no record always does.
    const int n = CURSORPOS - 1;
    const bool mismatch =
        !got || (rt::upper(head(lookupValue(), n)) != rt::upper(head(LOCATOR, n)) && !rt::isBlank(head(LOCATOR, n)));
    if (mismatch) {
      if (!ISREQUIRED) {
        ISERROR = true;
        // The lookup field is given back the form's value, so the buffer does not keep the failed
        // search's text.
        if (hasScreenField()) setLookupValue(formValue());
      } else {
        // Required: the character is rejected, or (flag 2) the lookup opens
        // on the typed text. Either way the buffer holds whatever record the
        // failed search read; put back the record of the text still accepted,
        // so that the pairs copied below belong to it and not to an unrelated
        // record.
        beep();
        // For example, "abx" with the caret at 4 accepts 2 characters. Without popup the entry
        // shows "ab" and the caret steps back to 3; with popup it keeps "abx" and opens the
        // lookup.
        const int accepted = CURSORPOS - 2;
        const std::string shown = POPUPONERROR ? head(LOCATOR, CURSORPOS - 1) : head(LOCATOR, accepted);
        if (!POPUPONERROR) --CURSORPOS;
        // With nothing accepted there is no record to re-read, so the left sides are blanked
        // instead.
        if (accepted <= 0) {
          PC->CLEARLEFT();
        } else {
          setLookupValue(head(LOCATOR, accepted));
          setFile(Seek::AtOrAfter);
          LOOKUPVIEW->next();
        }
        setLookupValue(shown);
        if (POPUPONERROR) postToButton();
      }
    }
  } else {
    setLookupValue(std::string());
    PC->CLEARLEFT();
  }
  // The pairs, the form field and the entry.
  PC->ASSIGNLEFTTORIGHT(request());
  std::string shown = lookupValue();
  if (hasScreenField()) {
    setFormValue(shown);
    // The form field is read back, so the entry shows the value as the field stored it.
    shown = formValue();
  }
  if (w) {
    w->setProp(FEQ, rt::prop::ScreenText, rt::clip(shown));
    w->setProp(FEQ, rt::prop::SelStart, std::max(1, CURSORPOS));
  }
}

void VQLOOKUPCT::SETSELECTS() {
  rt::Window* w = win();
  if (!w) return;
  const std::string f = hasScreenField() ? formValue() : lookupValue();
  const int end = clippedLength(f) + SPACES;
  // Selects up to the clipped value plus typed blanks, so the completed part after the caret stays
  // selected for overtyping.
  w->setProp(FEQ, rt::prop::SelEnd, end);
  ATEND = selStart() == end + 1;
}

void VQLOOKUPCT::TAKEENTRYERROR() {
  // The right sides follow CLEARRIGHT's rule, so disable-on-edit values survive outside an insert.
  if (!ISREQUIRED && hasScreenField()) setLookupValue(std::string());
  PC->CLEARRIGHT(request());
  redisplay();
}

void VQLOOKUPCT::TAKEMOUSELEFT2() { postToButton(); }

void VQLOOKUPCT::ASSIGNRECORD(int mode) {
  // Mode 0 copies the buffer's record to the pairs and the form. Any other mode blanks the left
  // sides, the right sides (by CLEARRIGHT's rule), the lookup field and the form field.
  if (mode == 0) {
    PC->ASSIGNLEFTTORIGHT(request());
    if (hasScreenField()) setFormValue(lookupValue());
  } else {
    PC->CLEARLEFT();
    PC->CLEARRIGHT(request());
    setLookupValue(std::string());
    if (hasScreenField()) setFormValue(std::string());
  }
  redisplay();
}

// ---- Up and Down ----

void VQLOOKUPCT::TAKEDOWNKEY() {
  SPACES = 0;
  if (hasScreenField()) setLookupValue(formValue());
  // A blank value starts from the first record. Running off the end clears everything through mode
  // 1.
  if (!rt::isBlank(lookupValue()))
    AFTERCURRENT();
  else
    setFile(Seek::Ends);
  ASSIGNRECORD(LOOKUPVIEW->next() ? 0 : 1);
  if (rt::Window* w = win()) w->setProp(FEQ, rt::prop::SelStart, 1);
}

void VQLOOKUPCT::TAKEUPKEY() {
  SPACES = 0;
  if (hasScreenField()) setLookupValue(formValue());
  // The mirror of TAKEDOWNKEY: a blank value starts from the last record.
  if (!rt::isBlank(lookupValue()))
    BEFORECURRENT();
  else
    setFile(Seek::Ends);
  ASSIGNRECORD(LOOKUPVIEW->previous() ? 0 : 1);
  if (rt::Window* w = win()) w->setProp(FEQ, rt::prop::SelStart, 1);
}

// Places the view so that the next NEXT reads the record after the one
// shown: by the view's own place while it still stands on the shown value
// (so that equal key values are walked one by one), else by seeking past the
// value.
void VQLOOKUPCT::AFTERCURRENT() {
  if (hasScreenField()) setLookupValue(formValue());
  const std::string current = lookupValue();
  // The AlwaysReseek flag skips reuse and always seeks by key.
  if (!(FLAGS & luflag::AlwaysReseek) && FILEISSET && LOOKUPVIEW->isOpen()) {
    std::string pos = LOOKUPVIEW->position();
    if (!pos.empty()) {
      LOOKUPVIEW->reset(pos);
      // The shown record is read again. While it still carries the shown value, the view stands on
      // it and the caller's NEXT moves one record on, so equal keys are walked one by one.
      if (LOOKUPVIEW->next() && sameValue(lookupValue(), current)) return;
      // The read overwrote the buffer, so the shown value is put back before seeking by it.
      setLookupValue(current);
    }
  }
  setFile(Seek::After);
}

void VQLOOKUPCT::BEFORECURRENT() {
  if (hasScreenField()) setLookupValue(formValue());
  const std::string current = lookupValue();
  if (!(FLAGS & luflag::AlwaysReseek) && FILEISSET && LOOKUPVIEW->isOpen()) {
    std::string pos = LOOKUPVIEW->position();
    if (!pos.empty()) {
      LOOKUPVIEW->reset(pos);
      if (LOOKUPVIEW->previous() && sameValue(lookupValue(), current)) return;
      setLookupValue(current);
    }
  }
  setFile(Seek::Before);
}

// ---- The lookup button and Accepted ----

void VQLOOKUPCT::TAKEBTNACCEPTED() {
  // The position is saved so that a lookup that takes no record can put the view back.
  const std::string saved = LOOKUPVIEW->isOpen() ? LOOKUPVIEW->position() : std::string();
  BEFORELOOKUP();
  if (hasScreenField()) setLookupValue(formValue());
  // With result 1 the record left in the buffer is taken: the view is anchored on it, and
  // FILEISSET is cleared so the next Up or Down seeks by key.
  if (CALLLOOKUP() == 1) {
    if (!LOOKUPVIEW->isOpen()) setFile(Seek::AtOrAfter);
    LOOKUPVIEW->resetToCurrent();
    ASSIGNRECORD(0);
    AFTERLOOKUP();
    FILEISSET = false;
  } else if (!saved.empty()) {
    LOOKUPVIEW->reset(saved);
    // Reading at the saved position also reloads the buffer the lookup changed.
    LOOKUPVIEW->next();
  }
  // Zero bounds only give the entry the focus.
  SELECT(FEQ, 0, 0);
}

int VQLOOKUPCT::TAKEACCEPTED() {
  rt::Window* w = win();
  const bool acceptAll = w && w->propNumber(0, rt::prop::AcceptAll) == 1;
  // A required drop-down entry must match a record exactly, trailing blanks aside. Otherwise the
  // lookup opens through the button. AcceptAll skips the check.
  if ((FLAGS & luflag::DropDown) && !acceptAll && ISREQUIRED) {
    if (hasScreenField()) setLookupValue(formValue());
    const std::string kept = lookupValue();
    setFile(Seek::AtOrAfter);
    if (!LOOKUPVIEW->next() || !sameValue(lookupValue(), kept))
      postToButton();
    else
      ASSIGNRECORD(0);
  }
  if ((FLAGS & luflag::ResetOnAccept) && !acceptAll && WM) WM->Reset(true);
  return 0;
}

void VQLOOKUPCT::SELECT(int control, int start, int end) {
  rt::Window* w = win();
  if (!w) return;
  w->select(control);
  // Only positive bounds are set.
  if (start > 0) w->setProp(control, rt::prop::SelStart, start);
  if (end > 0) w->setProp(control, rt::prop::SelEnd, end);
}

// ---- Opening, priming, resetting ----

void VQLOOKUPCT::OPEN() {
  if (request() == cl::InsertRecord) {
    PRIMERECORD();
    return;
  }
  if (hasScreenField()) setLookupValue(formValue());
  std::string kept = lookupValue();
  setFile(Seek::AtOrAfter);
  // The left sides get their saved right-hand values before any record is read.
  PC->ASSIGNRIGHTTOLEFT();
  if (STUFFSYSID) {
    if (!fetchById()) {
      ASSIGNRECORD(1);
      return;
    }
    kept = lookupValue();
    LOOKUPVIEW->resetToCurrent();
    if (!LOOKUPVIEW->next() || !sameValue(lookupValue(), kept)) {
      ASSIGNRECORD(1);
    } else if (!rt::isBlank(LOOKUPFILTER)) {
      // A filter result not starting with "1" assigns nothing, so the restored left sides stay.
      if (evaluateFilter().substr(0, 1) == "1") ASSIGNRECORD(0);
    } else {
      ASSIGNRECORD(0);
    }
  } else {
    if (LOOKUPVIEW->next() && sameValue(lookupValue(), kept))
      ASSIGNRECORD(0);
    else
      setLookupValue(kept);
  }
}

void VQLOOKUPCT::PRIMERECORD() {
  // The ClearOnInsert flag blanks everything instead of priming from the id.
  if (FLAGS & luflag::ClearOnInsert) {
    ASSIGNRECORD(1);
    return;
  }
  PC->ASSIGNRIGHTTOLEFT();
  if (STUFFSYSID) {
    if (!fetchById()) {
      ASSIGNRECORD(1);
    } else {
      if (!LOOKUPVIEW->isOpen()) {
        // Open the view without disturbing the record just fetched.
        std::string pos = lookupFile().position();
        setFile(Seek::AtOrAfter);
        // The fetched record is read again by its position after the reopen.
        if (!pos.empty()) lookupFile().get(pos);
      }
      LOOKUPVIEW->resetToCurrent();
      ASSIGNRECORD(0);
    }
  }
}

void VQLOOKUPCT::RESET(bool force) {
  rt::Window* w = win();
  if (!w) return;
  if (BUTTONFEQ) {
    for (int p : {rt::prop::Hide, rt::prop::Disable}) {
      const std::string mine = w->prop(FEQ, p);
      // The button takes the entry's Hide and Disable, set only when they differ.
      if (w->prop(BUTTONFEQ, p) != mine) w->setProp(BUTTONFEQ, p, mine);
    }
  }
  if (force && STUFFSYSID) {
    PC->ASSIGNRIGHTTOLEFT();
    if (!fetchById()) {
      ASSIGNRECORD(1);
    } else if (rt::isBlank(LOOKUPFILTER)) {
      ASSIGNRECORD(0);
    } else {
      const std::string v = evaluateFilter();
      // A filter result of "0" clears and "1" assigns. Any other result, such as the empty text of
      // a failed evaluation, leaves the fields as they are.
      if (v == "0")
        ASSIGNRECORD(1);
      else if (v == "1")
        ASSIGNRECORD(0);
    }
  }
}

}  // namespace zl
