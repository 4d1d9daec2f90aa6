// The environment builder's program-wide objects (error manager, typed
// engine, picture engine, translator, environment setter, character helper)
// and the small procedures that several of its windows use: ShowMessage,
// OpenDocument, DisplayField, GetLocaleText and NlsErrorCheck.
//
// ZlevWindow<Base> is the class library's window-procedure protocol
// (cl::ProcedureWindow) over the program's managers.
#pragma once

#include <cstdint>
#include <string>

#include "envbuild/settings.h"
#include "library/adapters.h"
#include "library/character_helpers.h"
#include "library/environment_setter.h"
#include "library/locale_picture_engine.h"
#include "library/picture_aware_engines.h"
#include "platform/classlib/fuzzy.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/procedure.h"
#include "platform/classlib/windowmanager.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"

namespace rt {
class Window;
}

namespace zlev {

struct Program {
  zl::VQTYPPICERRORCLASS errors;
  cl::FuzzyClass fuzzy;
  zl::ZLTYPPICCT engine;
  zl::ZLPICCT pictures;
  zl::VQTYPPICTRANSLATORCLASS translator;
  zl::ZLENVPICCT environment;
  zl::ZLCHRCT chars;
  bool translating = false;  // the frame's translation machinery is set up
};
Program& program();

// A text set at run time, through the program's engine.
std::string Translate(const std::string& text);

// The file the typed engine translates the program's own texts from (and
// collects their misses into): the one the setup window's file button chose,
// else the interface language file.
std::string InterfaceFile();

// The frame's start-up steps: picture engine, translator over the typed
// engine, the interface file loaded, the dialog hooks installed, the error
// manager over the engine and the runtime's environment set from it.
void StartTranslation();
// Releases the engine (misses exported, hooks put back) and the error
// manager's hold on it.
void EndTranslation();

// The managers the program lends its window procedures: its error manager,
// its translator once the frame has set it up, its INI file.
cl::ProcedureContext& Context();

template <class Base>
class ZlevWindow : public cl::ProcedureWindow<Base> {
 public:
  explicit ZlevWindow(std::string name) : cl::ProcedureWindow<Base>(Context(), std::move(name)) {}

  // The protocol's steps; the window keeps its place in zlev.INI under the
  // procedure's name.
  int Init() override {
    this->INIMgr = &ProgramIni();
    this->WindowKey = this->name_;
    return cl::ProcedureWindow<Base>::Init();
  }
};

// A message box with OK and Cancel; 1 (OK) or 64 (Cancel). iconKind: 0 none,
// 1 exclamation, 2 question, 3 information, 4 stop; style 0 or 1 goes to the
// box (anything else 0); defaultKind 1 makes OK, 2 Cancel the default.
long ShowMessage(const std::string& text, const std::string& caption, int iconKind, int style, int defaultKind);
// A box whose text the program put together from its fixed texts (each
// already through Translate) and values (a file name, an error code, what
// the user typed): shown without looking the whole text up again, so that
// only the fixed texts are ever collected as untranslated. The caption is
// translated as every box's is.
long ComposedMessage(const std::string& text, const std::string& caption, const std::string& icon = std::string(),
                     const rt::Buttons& buttons = rt::button::OK, long defaultButton = 0);
// A caption the program also put together from its fixed texts (each
// through Translate) and a value: shown as it is.
struct ComposedCaption {
  std::string text;
};
long ComposedMessage(const std::string& text, const ComposedCaption& caption, const std::string& icon = std::string(),
                     const rt::Buttons& buttons = rt::button::OK, long defaultButton = 0);

// After a file was written: the frame's status bar says `what` (a fixed
// text, translated) and the file's full name, so that the person learns where
// it went, as a box would say it, without a box to close.
void ShowWritten(const std::string& what, const std::string& file);

// Opens a web address or a mail link with the desktop's handler. Only
// http:, https: and mailto: targets are handed on (never through a shell);
// false when the target is refused or no handler could be started.
bool OpenDocument(const std::string& target);

// Redisplays one control of the thread's window, or all of it.
void DisplayField(int control, bool all);

// The locale value, at most 40 characters, cut or padded to `width`
// (blank when the locale cannot say; the reason goes to NlsErrorCheck).
std::string GetLocaleText(std::uint32_t lcid, std::uint32_t lctype, std::size_t width);

// The text of a locale function's error number (87, 120, 122, 1004, 1009),
// "Error: No NLS Error" for any other; returns the number (0 for another).
unsigned NlsErrorCheck(unsigned lastError, std::string* text = nullptr);

}  // namespace zlev
