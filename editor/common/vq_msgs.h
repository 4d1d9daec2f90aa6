// The translated dialog hook procedures: a program hands these seven to its
// typed engine (INITHOOKS in the order message, stop, halt, colour, file,
// font, printer; then SETHOOKS(0)), and from then on the runtime calls them
// instead of its own boxes and dialogs. Each forwards to the engine's
// translating method, which shows the real box without going through the
// hooks, so a hook never calls itself again.
#pragma once

#include "library/picture_aware_engines.h"
#include "platform/ui/dialogs.h"

namespace zledit {

// The program's engine that the hooks work on (one per process). Without
// one, the hooks show the runtime's own boxes untranslated.
void SetHookEngine(zl::ZLTYPPICCT* engine);
zl::ZLTYPPICCT* HookEngine();

long TranslatedMessage(const std::string& text, const rt::Opt& caption, const rt::Opt& icon, const std::string& buttons,
                       long defaultButton, long style);
void TranslatedStop(const rt::Opt& text);
void TranslatedHalt(long code, const rt::Opt& text);
long TranslatedColorDialog(const rt::Opt& title, rt::AnyRef colour, long flag);
bool TranslatedFileDialog(const rt::Opt& title, rt::AnyRef file, const rt::Opt& extensions, long flag);
long TranslatedFontDialog(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size, rt::AnyRef colour,
                          rt::AnyRef style, rt::AnyRef charset, long flag);
bool TranslatedPrinterDialog(const rt::Opt& title, long flag);

// INITHOOKS with the seven procedures above, then SETHOOKS(0).
void InstallTranslatedHooks(zl::ZLTYPPICCT& engine);

}  // namespace zledit
