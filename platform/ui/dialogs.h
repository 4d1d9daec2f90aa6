// MESSAGE, STOP, HALT and the colour, file, font and printer dialogs, with the
// runtime's seven replaceable hooks.
//
// Each box and dialog calls its hook when one is installed, otherwise shows the
// runtime's own through the display. Each also has a raw entry that never calls
// a hook: translated variants call the raw entry instead of removing and
// reinstalling a process-wide hook.
//
// A hook is a typed procedure pointer; none (nullptr) is the runtime's own box,
// which is the only runtime default there is. Engines that save "the runtime's
// hooks" before installing their own use HookSet::savedExcluding so that one of
// their own replacements is never saved as a default.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/anyref.h"
#include "platform/ui/props.h"

namespace rt {

using Opt = std::optional<std::string>;  // an optional text argument (nullopt = omitted)

// ---- hooks (numbers 1..7 in the runtime's order) ----
using MessageHook = long (*)(const std::string& text, const Opt& caption, const Opt& icon, const std::string& buttons,
                             long defaultButton, long style);
using StopHook = void (*)(const Opt& text);
using HaltHook = void (*)(long code, const Opt& text);
using ColorDialogHook = long (*)(const Opt& title, AnyRef colour, long flag);
using FileDialogHook = bool (*)(const Opt& title, AnyRef file, const Opt& extensions, long flag);
// Omitted size, colour, style and charset arrive as AnyRefs that are not present().
using FontDialogHook = long (*)(const Opt& title, AnyRef typeface, AnyRef size, AnyRef colour, AnyRef style,
                                AnyRef charset, long flag);
using PrinterDialogHook = bool (*)(const Opt& title, long flag);

namespace hook {
constexpr int Message = 1, Stop = 2, Halt = 3, ColorDialog = 4, FileDialog = 5, FontDialog = 6, PrinterDialog = 7;
}

// One hook of any kind; monostate = none (the runtime's own box or dialog).
using AnyHook = std::variant<std::monostate, MessageHook, StopHook, HaltHook, ColorDialogHook, FileDialogHook,
                             FontDialogHook, PrinterDialogHook>;

struct HookSet {
  MessageHook message = nullptr;
  StopHook stop = nullptr;
  HaltHook halt = nullptr;
  ColorDialogHook color = nullptr;
  FileDialogHook file = nullptr;
  FontDialogHook font = nullptr;
  PrinterDialogHook printer = nullptr;

  AnyHook get(int number) const;           // number 1..7
  bool set(int number, const AnyHook& h);  // false for a wrong number or kind
  // The values to save as "the runtime's hooks": these, except that a hook
  // equal to the matching one of `own` (the caller's replacements) becomes none.
  HookSet savedExcluding(const HookSet& own) const;
  bool operator==(const HookSet&) const = default;
};

// SYSTEM property of hook n (7A35h for 1, ...) and back (0 when not a hook property).
int hookProperty(int number);
int hookNumberOf(int property);
// The hook table in force (process-wide).
HookSet hooks();
void setHooks(const HookSet& h);
AnyHook getHook(int number);
bool setHook(int number, const AnyHook& h);  // AnyHook() removes it
// True when `h` is the runtime's own behaviour (no hook).
inline bool isRuntimeDefault(const AnyHook& h) { return std::holds_alternative<std::monostate>(h); }
// SYSTEM{hook property} as text: "0" when none, else a number identifying the procedure.
std::string hookText(int number);

// ---- the boxes and dialogs ----
// MESSAGE buttons: a sum of button:: flags, or captions separated by '|'
// (the result is then the 1-based number of the button pressed).
struct Buttons {
  Buttons(int flags) : text(std::to_string(flags)) {}           // NOLINT
  Buttons(const char* captions) : text(captions) {}             // NOLINT
  Buttons(std::string captions) : text(std::move(captions)) {}  // NOLINT
  std::string text;
};

long message(const std::string& text, const Opt& caption = std::nullopt, const Opt& icon = std::nullopt,
             const Buttons& buttons = button::OK, long defaultButton = 0, long style = 0);
long rawMessage(const std::string& text, const Opt& caption = std::nullopt, const Opt& icon = std::nullopt,
                const Buttons& buttons = button::OK, long defaultButton = 0, long style = 0);

// STOP: a box offering Abort and Ignore; Abort ends the program (as HALT),
// once the unsaved work has been offered (see offerUnsavedWork).
void stop(const Opt& text = std::nullopt);
void rawStop(const Opt& text = std::nullopt);

// HALT: ends the program through the terminator, after its box (when it has
// a text) and the offers of unsaved work. With a hook installed the hook runs
// first (it normally shows the box and ends the program itself); if it
// returns, the program ends anyway.
[[noreturn]] void halt(long code = 0, const Opt& text = std::nullopt);
[[noreturn]] void rawHalt(long code = 0, const Opt& text = std::nullopt);

// The dialogs return 1 (true) when the user completed them, 0 when cancelled.
// Omitted titles become "Select A Color", "Select A File", "Select A Font",
// "Select A Printer".
long colorDialog(const Opt& title, AnyRef colour, long flag = 0);
long rawColorDialog(const Opt& title, AnyRef colour, long flag = 0);
bool fileDialog(const Opt& title, AnyRef file, const Opt& extensions = std::nullopt, long flag = 0);
bool rawFileDialog(const Opt& title, AnyRef file, const Opt& extensions = std::nullopt, long flag = 0);
long fontDialog(const Opt& title, AnyRef typeface, AnyRef size = {}, AnyRef colour = {}, AnyRef style = {},
                AnyRef charset = {}, long flag = 0);
long rawFontDialog(const Opt& title, AnyRef typeface, AnyRef size = {}, AnyRef colour = {}, AnyRef style = {},
                   AnyRef charset = {}, long flag = 0);
bool printerDialog(const Opt& title = std::nullopt, long flag = 0);
bool rawPrinterDialog(const Opt& title = std::nullopt, long flag = 0);

// POPUP(selections): a pop-up menu. '|' separates the items, an item "-" is a
// separator, a leading '~' shows an item disabled. Returns the number of the
// chosen item (separators are not counted), 0 when none was chosen.
long popup(const std::string& selections);

// BEEP(sound), HELP(file, keyword) and SETCURSOR(cursor): there is no sound
// and no help viewer; the display is told, and the headless one remembers.
void beep(int sound = 0);
void help(const std::string& file, const std::string& keyword = std::string());
void setCursor(const std::string& cursor = std::string());  // "" = the normal cursor
std::string cursor();

// ---- unsaved work, offered before a box ends the program ----
// A box that ends the program (Abort in STOP's box, HALT) first runs the
// program's own close for its unsaved work, as the program's exit does: each
// holder of unsaved work registers an offer while it holds some. The offers
// run the latest first, each on the runtime thread that registered it (inside
// its ACCEPT when that is another thread), so a holder's state is never
// touched under its feet.
//
// An offer asks (for example "Save Changes?") and saves or knowingly drops the
// work. `mayStay` is true where the program can go on (STOP): an offer that
// answers Stay then keeps the program running, and STOP returns as after
// Ignore. Under HALT the program ends whatever an offer answers.
enum class Offer { Done, Stay };
using OfferWork = std::function<Offer(bool mayStay)>;

// Registers an offer for as long as it lives, on the current runtime thread.
class UnsavedWork {
 public:
  explicit UnsavedWork(OfferWork offer);
  ~UnsavedWork();
  UnsavedWork(const UnsavedWork&) = delete;
  UnsavedWork& operator=(const UnsavedWork&) = delete;

 private:
  int id_ = 0;
};

// Runs the offers registered now; false when one answered Stay and `mayStay`
// allows it (the program goes on). Offers that a box raised inside an offer
// would run again are not: that box ends the program at once.
bool offerUnsavedWork(bool mayStay);

// ---- how the program ends ----
// Thrown by a terminator that must not end the process (tests, the test driver).
struct ProgramHalted {
  long code = 0;
  Opt text;
};
using Terminator = std::function<void(long code)>;
// Installs the terminator HALT calls; an empty one restores the default
// (std::exit). When a terminator returns, HALT throws ProgramHalted.
void setTerminator(Terminator t);

// ---- what the display is asked to show ----
struct FontSpec {
  std::string typeface;
  long size = 0, color = 0, style = 0, charset = 0;
  bool hasSize = false, hasColor = false, hasStyle = false, hasCharset = false;
};

struct DialogRequest {
  enum Kind { Message, Stop, Halt, Color, File, Font, Printer, Popup };
  Kind kind = Message;
  int thread = 0;       // the runtime thread that shows it
  std::string text;     // Message, Stop, Halt; Popup: the selections
  Opt caption, icon;    // Message
  std::string buttons;  // Message: as given to MESSAGE
  long defaultButton = 0, style = 0;
  long code = 0;      // Halt
  std::string title;  // dialogs: the title shown (default filled in)
  Opt extensions;     // File
  long flags = 0;     // dialogs
  std::string file;   // File: the variable's value on entry
  long color = 0;     // Color: on entry
  FontSpec font;      // Font: on entry

  // The text as lines ('|' starts a new line).
  std::vector<std::string> lines() const;
  // The buttons as (result, caption): flags give their captions from the
  // runtime environment (CLABUTTON); '|' lists give 1, 2, ... A popup's
  // enabled items with their numbers.
  std::vector<std::pair<int, std::string>> buttonList() const;
  // The result of pressing Enter: the default button, else the first.
  long defaultResult() const;
};

struct DialogReply {
  long button = 0;         // Message (and Stop: button::Abort or button::Ignore)
  bool completed = false;  // dialogs
  std::string file;
  long color = 0;
  FontSpec font;
};

}  // namespace rt
