// MESSAGE, STOP, HALT and the four standard dialogs: the hook table, the
// hooked entries and the raw entries that show the runtime's own boxes.
#include "platform/ui/dialogs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/core/environment.h"
#include "platform/ui/display.h"
#include "platform/ui/runtime_detail.h"

namespace rt {

namespace {

// Guards g_hooks; hooks() hands out a copy under this lock, so a hook is called with the lock
// released and a setHook racing with a box does not change the call already under way.
std::mutex g_hookMutex;
HookSet g_hooks;

// Guards g_terminator; terminate copies it under this lock and calls the copy after releasing it,
// so a terminator that calls setTerminator does not block on this lock.
std::mutex g_termMutex;
Terminator g_terminator;

// Indexed by hook number 1..7, with entry 0 unused so that hookProperty can index directly;
// hookNumberOf scans from 1, so a property of 0 still yields 0.
constexpr int kHookProps[8] = {0,
                               prop::MessageHook,
                               prop::StopHook,
                               prop::HaltHook,
                               prop::ColorDialogHook,
                               prop::FileDialogHook,
                               prop::FontDialogHook,
                               prop::PrinterDialogHook};

// A monostate clears the slot and succeeds; a hook of another kind leaves the slot as it was and
// returns false, so setting a StopHook as hook number 1 fails.
template <class T>
bool assign(T& slot, const AnyHook& h) {
  if (std::holds_alternative<std::monostate>(h)) {
    slot = nullptr;
    return true;
  }
  if (!std::holds_alternative<T>(h)) return false;
  slot = std::get<T>(h);
  return true;
}

// A null pointer becomes the monostate rather than a variant holding a typed null, so
// isRuntimeDefault is true for an empty slot.
template <class T>
AnyHook wrap(T fn) {
  return fn ? AnyHook(fn) : AnyHook();
}

// Yields none where `mine` is the caller's own replacement; a null pointer already stays null.
template <class T>
T excluding(T mine, T own) {
  return mine == own ? nullptr : mine;
}

// Tells a flag sum from a caption list: "3" is flags, "Yes|No" is captions; an empty text is not
// digits.
bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int makeThread() { return detail::current().number; }

// The request is taken by value, so stamping the calling runtime thread's number does not touch
// the caller's copy.
DialogReply show(DialogRequest r) {
  r.thread = makeThread();
  return display().show(r);
}

}  // namespace

AnyHook HookSet::get(int n) const {
  switch (n) {
    case hook::Message: return wrap(message);
    case hook::Stop: return wrap(stop);
    case hook::Halt: return wrap(halt);
    case hook::ColorDialog: return wrap(color);
    case hook::FileDialog: return wrap(file);
    case hook::FontDialog: return wrap(font);
    case hook::PrinterDialog: return wrap(printer);
    default: return {};
  }
}

bool HookSet::set(int n, const AnyHook& h) {
  switch (n) {
    case hook::Message: return assign(message, h);
    case hook::Stop: return assign(stop, h);
    case hook::Halt: return assign(halt, h);
    case hook::ColorDialog: return assign(color, h);
    case hook::FileDialog: return assign(file, h);
    case hook::FontDialog: return assign(font, h);
    case hook::PrinterDialog: return assign(printer, h);
    default: return false;
  }
}

HookSet HookSet::savedExcluding(const HookSet& own) const {
  HookSet r;
  r.message = excluding(message, own.message);
  r.stop = excluding(stop, own.stop);
  r.halt = excluding(halt, own.halt);
  r.color = excluding(color, own.color);
  r.file = excluding(file, own.file);
  r.font = excluding(font, own.font);
  r.printer = excluding(printer, own.printer);
  return r;
}

// Numbers outside 1..7 give 0.
int hookProperty(int n) { return n >= 1 && n <= 7 ? kHookProps[n] : 0; }

int hookNumberOf(int property) {
  for (int n = 1; n <= 7; ++n)
    if (kHookProps[n] == property) return n;
  return 0;
}

HookSet hooks() {
  std::lock_guard lk(g_hookMutex);
  return g_hooks;
}

void setHooks(const HookSet& h) {
  std::lock_guard lk(g_hookMutex);
  g_hooks = h;
}

AnyHook getHook(int n) { return hooks().get(n); }

bool setHook(int n, const AnyHook& h) {
  std::lock_guard lk(g_hookMutex);
  return g_hooks.set(n, h);
}

// The identifying number is the procedure pointer's value as an unsigned integer, so the same
// procedure always gives the same text.
std::string hookText(int n) {
  AnyHook h = getHook(n);
  return std::visit(
      [](auto fn) -> std::string {
        if constexpr (std::is_same_v<decltype(fn), std::monostate>)
          return "0";
        else
          return std::to_string(reinterpret_cast<std::uintptr_t>(fn));
      },
      h);
}

// ---- requests ----

std::vector<std::string> DialogRequest::lines() const {
  // Splits at every '|': "a||b" gives three lines with an empty middle one, and an empty text
  // gives one empty line.
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = text.find('|', start);
    out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

std::vector<std::pair<int, std::string>> DialogRequest::buttonList() const {
  std::vector<std::pair<int, std::string>> out;
  // STOP always offers Abort and Ignore, whatever `buttons` holds.
  if (kind == Stop) return {{button::Abort, buttonCaption(4)}, {button::Ignore, buttonCaption(6)}};
  // Separators are neither counted nor listed, and disabled items are counted but left out:
  // "Open|-|~Save|Quit" gives (1, "Open") and (3, "Quit"). An empty text still yields one empty
  // item numbered 1.
  if (kind == Popup) {
    int n = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t bar = text.find('|', start);
      std::string item = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (item != "-") {
        ++n;
        if (item.empty() || item[0] != '~') out.emplace_back(n, item);
      }
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    return out;
  }
  // The dialogs and HALT have no buttons.
  if (kind != Message) return out;
  // Each set bit i among the low eight gives result 1<<i with caption i+1: "3" gives results 1 and
  // 2. Empty means OK alone, and a sum with none of those bits, such as "0" or "256", also falls
  // back to OK.
  if (buttons.empty() || allDigits(buttons)) {
    long flags = buttons.empty() ? button::OK : std::atol(buttons.c_str());
    for (int i = 0; i < 8; ++i)
      if (flags & (1L << i)) out.emplace_back(1 << i, buttonCaption(i + 1));
    if (out.empty()) out.emplace_back(button::OK, buttonCaption(1));
    return out;
  }
  // Captions are numbered from 1: "Yes|No" gives (1, "Yes") and (2, "No").
  std::size_t start = 0;
  int n = 1;
  while (true) {
    std::size_t bar = buttons.find('|', start);
    out.emplace_back(n++, buttons.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

// Every listed code is at least 1, so a defaultButton of 0, or one that matches no button, gives
// the first button.
long DialogRequest::defaultResult() const {
  if (kind == Stop) return button::Ignore;
  if (kind == Popup) return 0;
  if (kind == Halt) return button::OK;
  auto list = buttonList();
  for (const auto& [code, caption] : list)
    if (code == defaultButton) return code;
  return list.empty() ? button::OK : list.front().first;
}

// completed is false, so each raw dialog returns its cancelled result and leaves the variables
// untouched; file, colour and font echo the values the request carried.
DialogReply defaultReply(const DialogRequest& r) {
  DialogReply reply;
  reply.button = r.defaultResult();
  reply.completed = false;
  reply.file = r.file;
  reply.color = r.color;
  reply.font = r.font;
  return reply;
}

// ---- terminator ----

void setTerminator(Terminator t) {
  std::lock_guard lk(g_termMutex);
  g_terminator = std::move(t);
}

namespace {
// Never returns: with a terminator installed, the terminator runs and ProgramHalted is thrown if
// it returns. Without one, a registered runtime thread throws and any other thread calls std::exit
// with the code cast to int.
[[noreturn]] void terminate(long code, const Opt& text) {
  Terminator t;
  {
    std::lock_guard lk(g_termMutex);
    t = g_terminator;
  }
  if (!t) {
    // On a runtime thread the program ends through runProgram's return, so
    // that the other threads and the screen end in order.
    if (detail::current().registered) throw ProgramHalted{code, text};
    std::exit(static_cast<int>(code));
  }
  t(code);
  throw ProgramHalted{code, text};
}
}  // namespace

// ---- unsaved work ----

namespace {
// id is unique per registration; thread is the registering runtime thread's number.
struct WorkEntry {
  int id = 0;
  int thread = 0;
  OfferWork offer;
};
std::mutex g_workMutex;
std::vector<WorkEntry> g_work;  // in the order registered
int g_lastWork = 0;
// Set while offers run, so a box raised inside an offer makes offerUnsavedWork return true at once
// instead of running the offers again.
std::atomic<bool> g_offering{false};

// The offer of entry `id`, empty once its holder has gone.
OfferWork offerOf(int id) {
  std::lock_guard lk(g_workMutex);
  for (const WorkEntry& w : g_work)
    if (w.id == id) return w.offer;
  return {};
}
}  // namespace

UnsavedWork::UnsavedWork(OfferWork offer) {
  std::lock_guard lk(g_workMutex);
  // Ids only grow, so an id is never reused while the process runs within int range.
  id_ = ++g_lastWork;
  g_work.push_back({id_, detail::current().number, std::move(offer)});
}

// Removes only this object's entry, found by id.
UnsavedWork::~UnsavedWork() {
  std::lock_guard lk(g_workMutex);
  g_work.erase(std::remove_if(g_work.begin(), g_work.end(), [this](const WorkEntry& w) { return w.id == id_; }),
               g_work.end());
}

bool offerUnsavedWork(bool mayStay) {
  // Done clears the flag on every exit, including an offer that throws.
  if (g_offering.exchange(true)) return true;
  struct Done {
    ~Done() { g_offering = false; }
  } done;
  // Snapshot taken under the lock; offers registered while these run are not asked in this round.
  std::vector<std::pair<int, int>> holders;  // id, thread; the latest first
  {
    std::lock_guard lk(g_workMutex);
    for (auto it = g_work.rbegin(); it != g_work.rend(); ++it) holders.emplace_back(it->id, it->thread);
  }
  for (const auto& [id, thread] : holders) {
    Offer answer = Offer::Done;
    // Looked up again on the holder's thread: it may have let its work go
    // (closed its window) before its turn came.
    auto ask = [&answer, mayStay, id = id] {
      if (OfferWork offer = offerOf(id)) answer = offer(mayStay);
    };
    // A caller that is not a registered runtime thread, or the holder's own thread, asks inline;
    // otherwise the question runs on the holder's thread.
    if (!detail::current().registered || thread == detail::current().number)
      ask();
    else if (!detail::callOnThread(thread, ask))
      continue;  // that thread has ended, and its work with it
    // Stay counts only under STOP; under HALT every holder is asked and the answers are ignored.
    if (answer == Offer::Stay && mayStay) return false;
  }
  return true;
}

// ---- raw entries ----

long rawMessage(const std::string& text, const Opt& caption, const Opt& icon, const Buttons& buttons,
                long defaultButton, long style) {
  DialogRequest r;
  r.kind = DialogRequest::Message;
  r.text = text;
  r.caption = caption;
  r.icon = icon;
  r.buttons = buttons.text;
  r.defaultButton = defaultButton;
  r.style = style;
  return show(r).button;
}

void rawStop(const Opt& text) {
  DialogRequest r;
  r.kind = DialogRequest::Stop;
  // An omitted text shows as an empty box text.
  r.text = text.value_or(std::string());
  // Ignore, or any reply other than Abort, lets the program go on.
  if (show(r).button != button::Abort) return;
  // The person's unsaved work is offered first; a Cancel there keeps the
  // program running, as Ignore does.
  if (!offerUnsavedWork(true)) return;
  // Abort ends with code 0 and no text.
  terminate(0, std::nullopt);
}

void rawHalt(long code, const Opt& text) {
  // HALT shows a box only when given a text.
  if (text) {
    DialogRequest r;
    r.kind = DialogRequest::Halt;
    r.text = *text;
    r.code = code;
    show(r);
  }
  // mayStay is false, so the result is not consulted: the program ends whatever the offers answer.
  offerUnsavedWork(false);
  terminate(code, text);
}

long rawColorDialog(const Opt& title, AnyRef colour, long flag) {
  DialogRequest r;
  r.kind = DialogRequest::Color;
  r.title = title.value_or("Select A Color");
  r.flags = flag;
  // The variable's text is read as a number, so an omitted colour shows as 0.
  r.color = std::atol(colour.get().c_str());
  DialogReply reply = show(r);
  // A cancel leaves the variable unchanged.
  if (!reply.completed) return 0;
  colour.set(std::to_string(reply.color));
  return 1;
}

bool rawFileDialog(const Opt& title, AnyRef file, const Opt& extensions, long flag) {
  DialogRequest r;
  r.kind = DialogRequest::File;
  r.title = title.value_or("Select A File");
  r.extensions = extensions;
  r.flags = flag;
  r.file = file.get();
  DialogReply reply = show(r);
  if (!reply.completed) return false;
  file.set(reply.file);
  return true;
}

long rawFontDialog(const Opt& title, AnyRef typeface, AnyRef size, AnyRef colour, AnyRef style, AnyRef charset,
                   long flag) {
  DialogRequest r;
  r.kind = DialogRequest::Font;
  r.title = title.value_or("Select A Font");
  r.flags = flag;
  r.font.typeface = typeface.get();
  // The has-flags let the display tell an omitted value from a 0, since omitted ones read as 0
  // below.
  r.font.hasSize = size.present();
  r.font.hasColor = colour.present();
  r.font.hasStyle = style.present();
  r.font.hasCharset = charset.present();
  r.font.size = std::atol(size.get().c_str());
  r.font.color = std::atol(colour.get().c_str());
  r.font.style = std::atol(style.get().c_str());
  r.font.charset = std::atol(charset.get().c_str());
  DialogReply reply = show(r);
  if (!reply.completed) return 0;
  // A reference that is not present ignores the set, so an omitted typeface stays untouched.
  typeface.set(reply.font.typeface);
  if (size.present()) size.set(std::to_string(reply.font.size));
  if (colour.present()) colour.set(std::to_string(reply.font.color));
  if (style.present()) style.set(std::to_string(reply.font.style));
  if (charset.present()) charset.set(std::to_string(reply.font.charset));
  return 1;
}

bool rawPrinterDialog(const Opt& title, long flag) {
  DialogRequest r;
  r.kind = DialogRequest::Printer;
  r.title = title.value_or("Select A Printer");
  r.flags = flag;
  return show(r).completed;
}

long popup(const std::string& selections) {
  DialogRequest r;
  r.kind = DialogRequest::Popup;
  r.text = selections;
  // A popup answered by default reply returns 0, meaning nothing was chosen.
  return show(r).button;
}

namespace {
std::mutex g_cursorMutex;
std::string g_cursor;
}  // namespace

void beep(int sound) { display().beep(sound); }
void help(const std::string& file, const std::string& keyword) { display().help(file, keyword); }

void setCursor(const std::string& c) {
  {
    std::lock_guard lk(g_cursorMutex);
    // Stored under the lock, and the display is told after the lock is released.
    g_cursor = c;
  }
  display().cursorChanged(c);
}

std::string cursor() {
  std::lock_guard lk(g_cursorMutex);
  return g_cursor;
}

// ---- hooked entries ----

long message(const std::string& text, const Opt& caption, const Opt& icon, const Buttons& buttons, long defaultButton,
             long style) {
  // The hook gets the buttons as text and its result is returned as is.
  if (MessageHook h = hooks().message) return h(text, caption, icon, buttons.text, defaultButton, style);
  return rawMessage(text, caption, icon, buttons, defaultButton, style);
}

void stop(const Opt& text) {
  // A hook replaces all of STOP, including the offers and the ending; when it returns, STOP
  // returns.
  if (StopHook h = hooks().stop) return h(text);
  rawStop(text);
}

void halt(long code, const Opt& text) {
  // The runtime's box is not shown; if the hook returns, the offers run and the program ends as
  // under rawHalt.
  if (HaltHook h = hooks().halt) {
    h(code, text);
    offerUnsavedWork(false);
    terminate(code, text);
  }
  rawHalt(code, text);
}

long colorDialog(const Opt& title, AnyRef colour, long flag) {
  if (ColorDialogHook h = hooks().color) return h(title, colour, flag);
  return rawColorDialog(title, colour, flag);
}

bool fileDialog(const Opt& title, AnyRef file, const Opt& extensions, long flag) {
  if (FileDialogHook h = hooks().file) return h(title, file, extensions, flag);
  return rawFileDialog(title, file, extensions, flag);
}

long fontDialog(const Opt& title, AnyRef typeface, AnyRef size, AnyRef colour, AnyRef style, AnyRef charset,
                long flag) {
  if (FontDialogHook h = hooks().font) return h(title, typeface, size, colour, style, charset, flag);
  return rawFontDialog(title, typeface, size, colour, style, charset, flag);
}

bool printerDialog(const Opt& title, long flag) {
  if (PrinterDialogHook h = hooks().printer) return h(title, flag);
  return rawPrinterDialog(title, flag);
}

}  // namespace rt
