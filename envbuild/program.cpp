// The environment builder's program-wide objects and small procedures
// (see program.h).
#include "envbuild/program.h"

#include "editor/common/pathparts.h"
#include "editor/common/programs.h"
#include "editor/common/vq_msgs.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/os/locale.h"
#include "platform/os/spawn.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

namespace zlev {

// A function-local static, so the one Program is built on the first call and every caller, on any
// thread, shares it.
Program& program() {
  static Program p;
  return p;
}

// A name not starting with '/' is joined to the current folder, so "fr.nls" written in /home/u
// reads "/home/u/fr.nls"; with no frame window nothing is shown.
void ShowWritten(const std::string& what, const std::string& file) {
  std::string full = rt::clip(file);
  if (!full.empty() && full[0] != '/') {
    const std::string here = rt::currentPath();
    if (!here.empty()) full = zledit::JoinPath(here, full);
  }
  if (rt::Window* frame = rt::frame()) frame->setProp(0, rt::prop::StatusText, Translate(what) + " " + full, 1);
}

// Translator stays null until StartTranslation sets the translating flag, so windows opened before
// that get no translator.
cl::ProcedureContext& Context() {
  struct ZlevContext : cl::ProcedureContext {
    cl::ErrorClass& Errors() override { return program().errors; }
    cl::TranslatorClass* Translator() override { return program().translating ? &program().translator : nullptr; }
    cl::INIClass* IniManager() override { return &ProgramIni(); }
  };
  static ZlevContext context;
  return context;
}

// Before StartTranslation, or after EndTranslation, the text comes back unchanged.
std::string Translate(const std::string& text) {
  if (!program().translating) return text;
  return program().engine.TRANSLATESTRING(text);
}

// A TRANSLATIONFILE that is blank after clipping falls back to ZLSMLF.
std::string InterfaceFile() {
  const std::string chosen = rt::clip(G().TRANSLATIONFILE);
  return chosen.empty() ? rt::clip(G().ZLSMLF) : chosen;
}

// A second call ends the running translation first, so a restart after a language change builds
// everything afresh.
void StartTranslation() {
  Program& p = program();
  if (p.translating) EndTranslation();
  p.pictures.INIT(G().LOCALE, 0, 0);
  p.translator.Init(p.engine, p.pictures, zledit::kTranslatorFlags);
  // The built-in file the translator loaded is replaced by the interface
  // file, which also collects the program's untranslated texts.
  const std::string file = InterfaceFile();
  // The file is named before FREE and LOAD so the load reads the interface file, and it is then
  // set as the export file so misses collect there too.
  p.engine.SETFILE(rt::FileName(file), std::nullopt);
  p.engine.FREE();
  p.engine.LOAD();
  p.engine.SETEXPORTFILE(rt::FileName(file), std::nullopt);
  zledit::InstallTranslatedHooks(p.engine);
  p.errors.Kill();
  p.errors.Init(p.engine, 1);
  p.environment.INIT(p.engine, zledit::kEnvironmentFlags, p.pictures);
  p.environment.SETENV();
  // Set last, so Translate and Context never reach an engine that is only half set up.
  p.translating = true;
}

// Clears the flag before killing anything, so Translate and Context stop using the engine first.
void EndTranslation() {
  Program& p = program();
  if (!p.translating) return;
  p.translating = false;
  p.errors.Kill();
  p.errors.Init();
  p.translator.Kill();  // exports the misses, puts the runtime's hooks back
  zledit::SetHookEngine(nullptr);
}

// An iconKind outside 0 to 4 gives no icon (3 gives Asterisk); a defaultKind other than 1 or 2
// passes 0.
long ShowMessage(const std::string& text, const std::string& caption, int iconKind, int style, int defaultKind) {
  static const char* const icons[] = {rt::icon::None, rt::icon::Exclamation, rt::icon::Question, rt::icon::Asterisk,
                                      rt::icon::Hand};
  const char* icon = iconKind >= 0 && iconKind <= 4 ? icons[iconKind] : rt::icon::None;
  const long def = defaultKind == 1 ? rt::button::OK : defaultKind == 2 ? rt::button::Cancel : 0;
  return rt::message(text, caption, std::string(icon), rt::button::OK + rt::button::Cancel, def,
                     style == 0 || style == 1 ? style : 0);
}

// Only the caption is looked up; the text was built from already translated pieces and goes out as
// it is.
long ComposedMessage(const std::string& text, const std::string& caption, const std::string& icon,
                     const rt::Buttons& buttons, long defaultButton) {
  const rt::Opt ico = icon.empty() ? rt::Opt() : rt::Opt(icon);
  Program& p = program();
  if (!p.translating) return rt::message(text, caption, ico, buttons, defaultButton);
  return p.engine.MESSAGE(text, p.engine.TRANSLATESTRING(caption), ico, buttons.text, defaultButton, 0);
}

// Neither caption nor text is looked up, translating or not.
long ComposedMessage(const std::string& text, const ComposedCaption& caption, const std::string& icon,
                     const rt::Buttons& buttons, long defaultButton) {
  const rt::Opt ico = icon.empty() ? rt::Opt() : rt::Opt(icon);
  Program& p = program();
  if (!p.translating) return rt::message(text, caption.text, ico, buttons, defaultButton);
  return p.engine.MESSAGE(text, caption.text, ico, buttons.text, defaultButton, 0);
}

// The prefix test ignores case; any space, tab, quote or line break refuses the target, and only
// an exit status of 0 counts as opened.
bool OpenDocument(const std::string& target) {
  const std::string t = rt::clip(target);
  const std::string low = rt::lower(t);
  const bool allowed = low.rfind("http://", 0) == 0 || low.rfind("https://", 0) == 0 || low.rfind("mailto:", 0) == 0;
  if (!allowed || t.find_first_of(" \t\"\r\n") != std::string::npos) return false;
  return rt::run("xdg-open " + t) == 0;
}

// With no target window nothing happens; all passes control 0.
void DisplayField(int control, bool all) {
  rt::Window* w = rt::target();
  if (!w) return;
  w->display(all ? 0 : control);
}

unsigned NlsErrorCheck(unsigned lastError, std::string* text) {
  struct Known {
    unsigned code;
    const char* text;
  };
  static const Known known[] = {{87, "Invalid Parameter"},
                                {120, "This function is only valid in Win32 mode."},
                                {122, "Insufficient Buffer"},
                                {1004, "Invalid Flags"},
                                {1009, "The configuration registry database is corrupt."}};
  for (const Known& k : known)
    if (k.code == lastError) {
      if (text) *text = k.text;
      return k.code;
    }
  if (text) *text = "Error: No NLS Error";
  return 0;
}

// On a locale error the value is blank, then padded to width with spaces; otherwise it is cut to
// 40 and then to width, so "English" at width 3 gives "Eng".
std::string GetLocaleText(std::uint32_t lcid, std::uint32_t lctype, std::size_t width) {
  unsigned error = 0;
  std::string value = rt::GetLocaleInfoA(lcid, lctype, &error);
  if (error) {
    NlsErrorCheck(error);
    value.clear();
  }
  if (value.size() > 40) value.resize(40);
  value.resize(width, ' ');
  return value;
}

}  // namespace zlev
