// The translated dialog hook procedures (see vq_msgs.h).
#include "editor/common/vq_msgs.h"

#include <atomic>

#include "platform/core/text.h"

namespace zledit {
namespace {

// Atomic so that a hook running on any thread reads the engine that SetHookEngine stored. It stays
// null until then, and every hook then falls back to the runtime's own untranslated box.
std::atomic<zl::ZLTYPPICCT*> g_engine{nullptr};

constexpr std::size_t kFieldWidth = 255;

// A caption or icon copied into a 255-character field: left out gives blank.
std::string field(const rt::Opt& v) {
  if (!v) return {};
  // For example, a 300-character caption keeps its first 255 characters. A caption or icon left
  // out becomes an empty string rather than staying absent.
  return v->size() > kFieldWidth ? v->substr(0, kFieldWidth) : *v;
}

}  // namespace

void SetHookEngine(zl::ZLTYPPICCT* engine) { g_engine = engine; }
zl::ZLTYPPICCT* HookEngine() { return g_engine; }

long TranslatedMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                       long defaultButton, long style) {
  std::string cap = field(caption);
  // The icon is also stripped of trailing blanks, while the caption keeps its blanks.
  std::string ico = rt::clip(field(icon));
  // With an engine, its translating method shows the box and its return value is passed back.
  // Otherwise the runtime's raw box is shown with the same arguments.
  if (auto* e = HookEngine()) return e->TMESSAGE(text, cap, ico, buttons, defaultButton, style);
  return rt::rawMessage(text, cap, ico, buttons, defaultButton, style);
}

void TranslatedStop(const rt::Opt& text) {
  if (auto* e = HookEngine()) return e->TSTOP(text);
  rt::rawStop(text);
}

void TranslatedHalt(long code, const rt::Opt& text) {
  if (auto* e = HookEngine()) e->THALT(code, text);
  rt::rawHalt(code, text);
}

long TranslatedColorDialog(const rt::Opt& title, rt::AnyRef colour, long flag) {
  if (auto* e = HookEngine()) return e->TCOLORDIALOG(title, colour, flag);
  return rt::rawColorDialog(title, colour, flag);
}

bool TranslatedFileDialog(const rt::Opt& title, rt::AnyRef file, const rt::Opt& extensions, long flag) {
  if (auto* e = HookEngine()) return e->TFILEDIALOG(title, file, extensions, flag);
  return rt::rawFileDialog(title, file, extensions, flag);
}

long TranslatedFontDialog(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size, rt::AnyRef colour,
                          rt::AnyRef style, rt::AnyRef charset, long flag) {
  // An omitted title is replaced before either path is chosen, so the engine's dialog and the raw
  // dialog get the same default text.
  const std::string t = title ? *title : std::string("Select A Font");
  if (auto* e = HookEngine()) return e->TFONTDIALOG(t, typeface, size, colour, style, charset, flag);
  return rt::rawFontDialog(t, typeface, size, colour, style, charset, flag);
}

bool TranslatedPrinterDialog(const rt::Opt& title, long flag) {
  if (auto* e = HookEngine()) return e->TPRINTERDIALOG(title, flag);
  return rt::rawPrinterDialog(title, flag);
}

void InstallTranslatedHooks(zl::ZLTYPPICCT& engine) {
  // Stored first so that, once SETHOOKS(0) below switches the hooks on, each hook finds this
  // engine and forwards to it.
  SetHookEngine(&engine);
  engine.INITHOOKS(TranslatedMessage, TranslatedStop, TranslatedHalt, TranslatedColorDialog, TranslatedFileDialog,
                   TranslatedFontDialog, TranslatedPrinterDialog);
  engine.SETHOOKS(0);
}

}  // namespace zledit
