// The translation editor's program-wide objects and globals, its settings in
// zlta.INI, the program's start and end, and the restart loop.
#include "editor/zlta.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "editor/common/filterwindow.h"
#include "editor/common/pathparts.h"
#include "editor/common/vq_msgs.h"
#include "editor/common/workfolder.h"
#include "editor/dictionary.h"
#include "library/dictionary_file.h"
#include "library/translation_files.h"
#include "platform/core/exitstatus.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"

namespace zlta {

namespace {

bool g_dragWasOn = false;
std::atomic<bool> g_running{false};  // between start-up and shut-down

std::shared_ptr<DesktopSettings>& desktopSlot() {
  static std::shared_ptr<DesktopSettings> d;
  return d;
}

DesktopSettings& desktop() {
  static DesktopSettings none;
  auto& d = desktopSlot();
  return d ? *d : none;
}

std::string fetch(const char* section, const char* key, const std::string& deflt) {
  std::string v = rt::clip(program().ini.Fetch(section, key, deflt));
  return v.empty() ? deflt : v;
}

long long fetchNumber(const char* section, const char* key, long long deflt) {
  std::string v = fetch(section, key, std::to_string(deflt));
  return std::strtoll(v.c_str(), nullptr, 10);
}

std::string cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

}  // namespace

Globals& G() {
  static Globals g;
  return g;
}

void ResetGlobals() { G() = Globals{}; }

Program::Program() : dictionary(zl::dictFileDecl()) {
  dictionary.setName(&G().DICTFILE);
  // The password in force when the file is opened, so a changed setting takes effect at the next open.
  dictionary.setOwner([] { return rt::dictionaryPassword(); });
}

Program& program() {
  static Program p;
  return p;
}

void setDesktopSettings(std::shared_ptr<DesktopSettings> d) { desktopSlot() = std::move(d); }

// ---- settings ----

void LoadSettings() {
  G().USERLANGUAGE = cut(fetch("Setup", "UserLanguage", "enu"), 3);
  G().LOCALE = static_cast<std::uint32_t>(fetchNumber("Setup", "Locale", 0));
  G().SLANGUAGE = cut(fetch("Setup", "sLanguage", "enu"), 3);
  G().LASTFILE = cut(fetch("Setup", "LastFile", G().LASTFILE), 255);
  G().LASTTYPE = static_cast<std::uint8_t>(fetchNumber("Setup", "LastType", G().LASTTYPE));
  G().LFEXT = cut(fetch("Setup", "LFExt", "tps"), 3);
  G().USERLANGUAGE = cut(fetch("Setup", "UserLanguage", "enu"), 3);
  G().VQTALF = cut(fetch("Setup", "VQZLTALF", zledit::JoinPath(G().WORKDIR, "en_ZLTA.ltf")), 255);

  G().RepFont.Flag = static_cast<std::uint8_t>(fetchNumber("Font", "RepFont.Flag", G().RepFont.Flag));
  G().RepFont.typeface = cut(fetch("Font", "RepFont.typeface", G().RepFont.typeface), 120);
  G().RepFont.size = static_cast<std::uint8_t>(fetchNumber("Font", "RepFont.size", G().RepFont.size));
  G().RepFont.color = static_cast<std::int32_t>(fetchNumber("Font", "RepFont.color", G().RepFont.color));
  G().RepFont.style = static_cast<std::uint32_t>(fetchNumber("Font", "RepFont.style", G().RepFont.style));
  G().RepFont.charset = static_cast<std::int32_t>(fetchNumber("Font", "RepFont.charset", G().RepFont.charset));
}

void SaveSettings() {
  cl::INIClass& ini = program().ini;
  ini.Update("Setup", "UserLanguage", rt::clip(G().USERLANGUAGE));
  ini.Update("Setup", "sLanguage", rt::clip(G().SLANGUAGE));
  ini.Update("Setup", "LastFile", rt::clip(G().LASTFILE));
  ini.Update("Setup", "LastType", std::to_string(G().LASTTYPE));
  ini.Update("Setup", "LFExt", rt::clip(G().LFEXT));
  ini.Update("Setup", "VQZLTALF", rt::clip(G().VQTALF));
  ini.Update("Setup", "Dict File", rt::clip(G().DICTFILE));

  struct Derived {
    const char* language;
    const char* prefix;
    std::uint32_t locale;
  };
  static const Derived kDerived[] = {
      {"enu", "en", 1033}, {"fra", "fr", 1036}, {"eng", "en", 2057}, {"deu", "de", 1031}};
  for (const Derived& d : kDerived) {
    if (G().USERLANGUAGE != d.language) continue;
    G().VQTALF = cut(zledit::JoinPath(G().WORKDIR, std::string(d.prefix) + "_ZLTA.LTF"), 255);
    G().LOCALE = d.locale;
  }
  ini.Update("Setup", "Locale", std::to_string(G().LOCALE));
  ini.Update("Setup", "VQZLTALF", rt::clip(G().VQTALF));

  if (G().RepFont.Flag != 0) {
    ini.Update("Font", "RepFont.Flag", std::to_string(G().RepFont.Flag));
    ini.Update("Font", "RepFont.typeface", rt::clip(G().RepFont.typeface));
    ini.Update("Font", "RepFont.size", std::to_string(G().RepFont.size));
    ini.Update("Font", "RepFont.color", std::to_string(G().RepFont.color));
    ini.Update("Font", "RepFont.style", std::to_string(G().RepFont.style));
    ini.Update("Font", "RepFont.charset", std::to_string(G().RepFont.charset));
  }
}

// ---- start and end ----

void RestartLoop() {
  while (G().RESTART) {
    G().RESTART = 0;
    StartUp();
  }
}

int RunZlta() {
  Program& p = program();
  G().RESTART = 1;  // the frame runs at least once
  // Start-up.
  rt::help("ZLTA.Hlp");
  p.errors.Init();
  p.fuzzy.Init();
  p.fuzzy.SetOption(cl::FuzzyClass::NoCase, 1);
  p.fuzzy.SetOption(cl::FuzzyClass::WordOnly, 0);
  p.ini.Init(kIniFile);
  InitDictionaryManagers();
  zledit::Managers() = cl::ProgramManagers{&p.errors, &p.ini, &p.translator};

  g_dragWasOn = desktop().dragFullWindows() == 1;
  if (g_dragWasOn) desktop().setDragFullWindows(0);
  g_running = true;

  RestartLoop();

  ShutDown();
  return G().NOWORKDIR ? rt::exitcode::FileFailed : 0;
}

void KeepingOpenLogToErrors(const std::function<void()>& step) {
  constexpr const char* kSection = "File Error";
  constexpr const char* kKey = "File Open Error";
  constexpr const char* kAbsent = "\x01";  // no entry: no value the engine writes
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path log = rt::toOsPath(zl::kOpenLog).fs();
  const bool existed = fs::exists(log, ec);
  const std::string before = existed ? rt::getIni(kSection, kKey, kAbsent, zl::kOpenLog) : std::string(kAbsent);
  step();
  const std::string after = rt::getIni(kSection, kKey, kAbsent, zl::kOpenLog);
  if (after == before || after == kAbsent) return;
  // "None: " and the name when the file opened; the name and ": " with no
  // error text when it was not there and was made.
  const std::string made = rt::clip(zl::typedModule().file.name()) + ":";
  if (after.rfind("None: ", 0) != 0 && rt::clip(after) != made) return;  // a real error: it stays
  // A log that cannot be put back keeps the engine's line, which says the
  // open went well: nothing else is at stake, so nothing more is done.
  bool restored = false;
  if (!existed)
    restored = fs::remove(log, ec);
  else if (before == kAbsent)
    restored = rt::deleteIniKey(kSection, kKey, zl::kOpenLog);
  else
    restored = rt::putIni(kSection, kKey, before, zl::kOpenLog);
  static_cast<void>(restored);
}

void ShutDown() {
  if (!g_running.exchange(false)) return;
  Program& p = program();
  if (G().DICTASSIGNED) p.dictionary.close();
  if (g_dragWasOn) desktop().setDragFullWindows(1);
  p.ini.Kill();
  p.fuzzy.Kill();
  KillDictionaryManagers();
  // Releasing the typed engine exports its misses, and the open of its file
  // is logged in the current folder: that is the working folder's error log,
  // not the folder the program was started from (which the frame gave back).
  const rt::OsPath here = zledit::CurrentOsFolder();
  const bool moved = !rt::clip(G().WORKDIR).empty() && rt::setPath(rt::FileName(G().WORKDIR));
  // Releases the typed engine: exports its misses, puts the runtime's hooks back.
  KeepingOpenLogToErrors([&p] { p.translator.Kill(); });
  if (moved) rt::setPath(here);
  zledit::SetHookEngine(nullptr);
  p.dictionary.close();
  zledit::Managers() = cl::ProgramManagers{};
  p.errors.Kill();
}

}  // namespace zlta
