// The engines' management of the runtime's seven hooks (message, stop, halt,
// colour, file, font and printer dialogs), the runtime's boxes and dialogs
// shown with or without translated texts, the file-dialog mask's partner
// CREATETEXT, and the font choice.
//
// The boxes are shown through the runtime's raw entries (or the saved
// default hook, when the runtime had one of somebody else's), never by taking
// a process-wide hook away and putting it back: a hook procedure of the
// program that calls a T method therefore cannot end up calling itself, and a
// box shown meanwhile on another thread still finds the hooks in place.
#include "library/string_engine.h"

#include <mutex>
#include <vector>

#include "library/builtin_tables.h"
#include "library/zlutil.h"

namespace zl {

namespace {

// Every replacement procedure any engine of this process was given. A hook
// in force that is one of them belongs to the program, not to the runtime,
// so it is never saved as a runtime default (an engine set up again while
// the program's hooks are installed, as the programs' restart loop does).
std::mutex g_ownMutex;
std::vector<rt::AnyHook> g_own;

void remember(const rt::HookSet& own) {
  std::lock_guard lock(g_ownMutex);
  for (int n = 1; n <= 7; ++n) {
    rt::AnyHook h = own.get(n);
    if (rt::isRuntimeDefault(h)) continue;
    bool known = false;
    for (const rt::AnyHook& k : g_own) known = known || k == h;
    if (!known) g_own.push_back(h);
  }
}

bool isOwn(const rt::AnyHook& h) {
  if (rt::isRuntimeDefault(h)) return false;
  std::lock_guard lock(g_ownMutex);
  for (const rt::AnyHook& k : g_own)
    if (k == h) return true;
  return false;
}

rt::Opt clippedOpt(const rt::Opt& s) { return s ? rt::Opt(rt::clip(*s)) : std::nullopt; }
rt::Opt cut255(const rt::Opt& s) { return s ? rt::Opt(rt::clip(util::cut(*s, 255))) : std::nullopt; }

}  // namespace

void ZLSTRCT::INITHOOKS(rt::MessageHook message, rt::StopHook stop, rt::HaltHook halt, rt::ColorDialogHook colorDialog,
                        rt::FileDialogHook fileDialog, rt::FontDialogHook fontDialog,
                        rt::PrinterDialogHook printerDialog) {
  if (OFFFLAG) return;
  rt::HookSet own{message, stop, halt, colorDialog, fileDialog, fontDialog, printerDialog};
  remember(own);
  rt::HookSet now = rt::hooks();
  for (int n = 1; n <= 7; ++n) {
    rt::AnyHook cur = now.get(n);
    if (!isOwn(cur)) {
      defaults_.set(n, cur);
    } else if (isOwn(defaults_.get(n))) {
      defaults_.set(n, rt::AnyHook());  // keep an earlier true default, never an own one
    }
  }
  hooks_ = own;
}

// Installing a replacement notes the hook it displaces (the runtime's, the
// program's or another engine's), so that this engine's release puts that
// one back. The note is only ever put back, never called through (MESSAGE
// and the others call the saved defaults): a replacement given to an engine
// routes to an engine, and called as a default it could call itself.
void ZLSTRCT::SETHOOKS(std::uint8_t n) {
  if (OFFFLAG || n > 7) return;
  for (int k = (n == 0 ? 1 : n); k <= (n == 0 ? 7 : n); ++k) {
    rt::AnyHook h = hooks_.get(k);
    if (rt::isRuntimeDefault(h)) continue;
    const rt::AnyHook cur = rt::hooks().get(k);
    // Installed again over its own: what it displaced first stays noted.
    if (!installed_[k] || !(cur == installedHooks_.get(k))) putBack_.set(k, cur);
    installedHooks_.set(k, h);
    installed_[k] = true;
    rt::setHook(k, h);
  }
}

// Only a hook this engine installed is taken away, and the one it displaced
// comes back: a second engine set up and released while the program's hooks
// are in force leaves them there. A hook no engine was given is set back to
// the saved default, as before.
void ZLSTRCT::UNSETHOOKS(std::uint8_t n) {
  if (OFFFLAG || n > 7) return;
  for (int k = (n == 0 ? 1 : n); k <= (n == 0 ? 7 : n); ++k) {
    const rt::AnyHook cur = rt::hooks().get(k);
    if (installed_[k]) {
      if (cur == installedHooks_.get(k)) rt::setHook(k, putBack_.get(k));  // else replaced since: not ours any more
      installed_[k] = false;
    } else if (!isOwn(cur)) {
      rt::setHook(k, defaults_.get(k));
    }
  }
}

// ---- boxes and dialogs --------------------------------------------------------

long ZLSTRCT::MESSAGE(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                      long defaultButton, long style) {
  std::string b = rt::clip(util::cut(buttons, 255));
  if (defaults_.message)
    return defaults_.message(rt::clip(text), cut255(caption), cut255(icon), b, defaultButton, style);
  return rt::rawMessage(rt::clip(text), cut255(caption), cut255(icon), rt::Buttons(b), defaultButton, style);
}

long ZLSTRCT::TMESSAGE(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                       long defaultButton, long style) {
  rt::Opt cap = caption ? rt::Opt(TRANSLATESTRING(util::cut(*caption, 255))) : std::nullopt;
  return MESSAGE(TRANSLATESTRING(text), cap, icon, buttons, defaultButton, style);
}

void ZLSTRCT::STOP(const rt::Opt& text) {
  if (defaults_.stop) return defaults_.stop(clippedOpt(text));
  rt::rawStop(clippedOpt(text));
}

void ZLSTRCT::TSTOP(const rt::Opt& text) { STOP(text ? rt::Opt(TRANSLATESTRING(*text)) : std::nullopt); }

void ZLSTRCT::HALT(long code, const rt::Opt& text) {
  if (defaults_.halt) defaults_.halt(code, clippedOpt(text));
  rt::rawHalt(code, clippedOpt(text));
}

void ZLSTRCT::THALT(long code, const rt::Opt& text) {
  HALT(code, text ? rt::Opt(TRANSLATESTRING(*text)) : std::nullopt);
}

long ZLSTRCT::COLORDIALOG(const rt::Opt& title, rt::AnyRef colour, long flag) {
  rt::Opt t = title ? title : rt::Opt("Select A Color");
  if (defaults_.color) return defaults_.color(t, colour, flag);
  return rt::rawColorDialog(t, colour, flag);
}

long ZLSTRCT::TCOLORDIALOG(const rt::Opt& title, rt::AnyRef colour, long flag) {
  return COLORDIALOG(TRANSLATESTRING(title.value_or("Select A Color")), colour, flag);
}

bool ZLSTRCT::FILEDIALOG(const rt::Opt& title, rt::AnyRef file, const rt::Opt& extensions, long flag) {
  rt::Opt t = title ? title : rt::Opt("Select A File");
  if (defaults_.file) return defaults_.file(t, file, extensions, flag);
  return rt::rawFileDialog(t, file, extensions, flag);
}

bool ZLSTRCT::TFILEDIALOG(const rt::Opt& title, rt::AnyRef file, const rt::Opt& extensions, long flag) {
  rt::Opt ext = extensions ? rt::Opt(TRANSLATEMASK(*extensions)) : std::nullopt;
  return FILEDIALOG(TRANSLATESTRING(title.value_or("Select A File")), file, ext, flag);
}

long ZLSTRCT::FONTDIALOG(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size, rt::AnyRef colour,
                         rt::AnyRef style, rt::AnyRef charset, long flag) {
  rt::Opt t = title ? title : rt::Opt("Select A Font");
  if (defaults_.font) return defaults_.font(t, typeface, size, colour, style, charset, flag);
  return rt::rawFontDialog(t, typeface, size, colour, style, charset, flag);
}

long ZLSTRCT::TFONTDIALOG(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size, rt::AnyRef colour,
                          rt::AnyRef style, rt::AnyRef charset, long flag) {
  return FONTDIALOG(TRANSLATESTRING(title.value_or("Select A Font")), typeface, size, colour, style, charset, flag);
}

bool ZLSTRCT::PRINTERDIALOG(const rt::Opt& title, long flag) {
  rt::Opt t = title ? title : rt::Opt("Select A Printer");
  if (defaults_.printer) return defaults_.printer(t, flag);
  return rt::rawPrinterDialog(t, flag);
}

bool ZLSTRCT::TPRINTERDIALOG(const rt::Opt& title, long flag) {
  return PRINTERDIALOG(TRANSLATESTRING(title.value_or("Select A Printer")), flag);
}

// ---- CREATETEXT -----------------------------------------------------------------

void ZLSTRCT::LOADTEXTPROPQ(std::string_view list) {
  if (!textPropsLoaded_) return;
  textProps_.clear();
  for (std::int32_t p : parseLongTable(util::clip(list))) textProps_.push_back(p);
}

void ZLSTRCT::CREATETEXT(int control, rt::AnyRef variable) {
  if (CREATETEXTOFF) return;
  rt::Window* w = rt::target();
  if (!w) return;
  if (!textPropsLoaded_) {
    textPropsLoaded_ = true;
    LOADTEXTPROPQ(bytes(kTextPropTable));
  }
  std::string picture = w->prop(control, prop::Text);
  // The picture may come with or without its '@'.
  std::size_t first = !picture.empty() && picture[0] == '@' ? 1 : 0;
  bool stringPicture = picture.size() > first && util::upperAnsi(picture[first]) == 'S';
  if (w->propNumber(control, prop::Type) == ctl::ENTRY && stringPicture) {
    std::vector<std::pair<int, std::string>> saved;
    for (int p : textProps_) saved.emplace_back(p, w->prop(control, p));
    bool hidden = w->propNumber(control, prop::Hide) == 1;
    int parent = static_cast<int>(w->propNumber(control, prop::Parent));
    w->destroy(control);
    w->create(control, ctl::TEXT, parent);
    for (const auto& [p, v] : saved)
      if (p != prop::Hide && p != prop::Parent) w->setProp(control, p, v);
    w->bind(control, variable);
    w->setProp(control, prop::Single, 1LL);
    if (hidden)
      w->hide(control);
    else
      w->unhide(control);
  }
  w->update();
}

// ---- font choice ------------------------------------------------------------------

std::uint8_t ZLSTRCT::SELECTFONT(const rt::FileName& iniFile, std::uint8_t which) {
  static const char* const titles[] = {"Select Window Font", "Select Report Font", "Select Window and Report Font"};
  if (which > 2) return 0;
  std::string title = TRANSLATESTRING(titles[which]);
  VQFONTGT work;
  std::string size = "0", colour = "0", style = "0", charset = "0";
  if (!FONTDIALOG(title, work.TYPEFACE, size, colour, style, charset, 0)) return 0;
  work.TYPEFACE = std::string(util::clip(util::cut(work.TYPEFACE, 120)));
  work.SIZE = static_cast<std::uint8_t>(std::strtol(size.c_str(), nullptr, 10));
  work.COLOR = static_cast<std::int32_t>(std::strtol(colour.c_str(), nullptr, 10));
  work.STYLE = static_cast<std::uint32_t>(std::strtoul(style.c_str(), nullptr, 10));
  work.CHARSET = static_cast<std::int32_t>(std::strtol(charset.c_str(), nullptr, 10));
  SETFONTS(work, which);
  PUTFONTS(iniFile, which);
  return 1;
}

}  // namespace zl
