// The translation editor's program-wide objects and globals, its settings in
// zlta.INI, the program's start and end, and the restart loop.
#include "editor/zlta.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "editor/common/filterwindow.h"
#include "editor/common/vq_msgs.h"
#include "library/dictionary_file.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"

namespace zlta {

namespace {

std::string g_dictOwner;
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

void ResetGlobals() {
  G_WORKDIR.clear();
  G_USERLANGUAGE = "enu";
  G_SLANGUAGE = "enu";
  G_LFEXT = "tps";
  G_VQTALF.clear();
  G_LOCALE = 0;
  G_DICTFILE.clear();
  G_TYPFILE.clear();
  G_STRFILE.clear();
  G_LASTFILE.clear();
  G_LASTTYPE = 0;
  G_SOURCEFILE.clear();
  G_RESTART = 1;
  RepFont = RepFontGroup{};
  G_LOADED = G_CHANGED = G_EDITLANGOPEN = G_EDITDICTOPEN = G_DICTASSIGNED = 0;
  G_EDITLANGFILEFEQ = 0;
}

Program::Program() : dictionary(zl::dictFileDecl()) {
  dictionary.setName(&G_DICTFILE);
  dictionary.setOwner([] { return g_dictOwner; });
}

Program& program() {
  static Program p;
  return p;
}

void setDesktopSettings(std::shared_ptr<DesktopSettings> d) { desktopSlot() = std::move(d); }

// ---- settings ----

void LoadSettings() {
  G_USERLANGUAGE = cut(fetch("Setup", "UserLanguage", "enu"), 3);
  G_LOCALE = static_cast<std::uint32_t>(fetchNumber("Setup", "Locale", 0));
  G_SLANGUAGE = cut(fetch("Setup", "sLanguage", "enu"), 3);
  G_LASTFILE = cut(fetch("Setup", "LastFile", G_LASTFILE), 255);
  G_LASTTYPE = static_cast<std::uint8_t>(fetchNumber("Setup", "LastType", G_LASTTYPE));
  G_LFEXT = cut(fetch("Setup", "LFExt", "tps"), 3);
  G_USERLANGUAGE = cut(fetch("Setup", "UserLanguage", "enu"), 3);
  G_VQTALF = cut(fetch("Setup", "VQZLTALF", rt::clip(G_WORKDIR) + "\\en_ZLTA.ltf"), 255);

  RepFont.Flag = static_cast<std::uint8_t>(fetchNumber("Font", "RepFont.Flag", RepFont.Flag));
  RepFont.typeface = cut(fetch("Font", "RepFont.typeface", RepFont.typeface), 120);
  RepFont.size = static_cast<std::uint8_t>(fetchNumber("Font", "RepFont.size", RepFont.size));
  RepFont.color = static_cast<std::int32_t>(fetchNumber("Font", "RepFont.color", RepFont.color));
  RepFont.style = static_cast<std::uint32_t>(fetchNumber("Font", "RepFont.style", RepFont.style));
  RepFont.charset = static_cast<std::int32_t>(fetchNumber("Font", "RepFont.charset", RepFont.charset));
}

void SaveSettings() {
  cl::INIClass& ini = program().ini;
  ini.Update("Setup", "UserLanguage", rt::clip(G_USERLANGUAGE));
  ini.Update("Setup", "sLanguage", rt::clip(G_SLANGUAGE));
  ini.Update("Setup", "LastFile", rt::clip(G_LASTFILE));
  ini.Update("Setup", "LastType", std::to_string(G_LASTTYPE));
  ini.Update("Setup", "LFExt", rt::clip(G_LFEXT));
  ini.Update("Setup", "VQZLTALF", rt::clip(G_VQTALF));
  ini.Update("Setup", "Dict File", rt::clip(G_DICTFILE));

  struct Derived {
    const char* language;
    const char* prefix;
    std::uint32_t locale;
  };
  static const Derived kDerived[] = {{"enu", "en", 1033}, {"fra", "fr", 1036}, {"eng", "en", 2057}, {"deu", "de", 1031}};
  for (const Derived& d : kDerived) {
    if (G_USERLANGUAGE != d.language) continue;
    G_VQTALF = cut(rt::clip(G_WORKDIR) + "\\" + d.prefix + "_ZLTA.LTF", 255);
    G_LOCALE = d.locale;
  }
  ini.Update("Setup", "Locale", std::to_string(G_LOCALE));
  ini.Update("Setup", "VQZLTALF", rt::clip(G_VQTALF));

  if (RepFont.Flag != 0) {
    ini.Update("Font", "RepFont.Flag", std::to_string(RepFont.Flag));
    ini.Update("Font", "RepFont.typeface", rt::clip(RepFont.typeface));
    ini.Update("Font", "RepFont.size", std::to_string(RepFont.size));
    ini.Update("Font", "RepFont.color", std::to_string(RepFont.color));
    ini.Update("Font", "RepFont.style", std::to_string(RepFont.style));
    ini.Update("Font", "RepFont.charset", std::to_string(RepFont.charset));
  }
}

// ---- start and end ----

void RestartLoop() {
  while (G_RESTART) {
    G_RESTART = 0;
    StartUp();
  }
}

int RunZlta() {
  Program& p = program();
  G_RESTART = 1;  // the frame runs at least once
  // Start-up.
  rt::help("ZLTA.Hlp");
  p.errors.Init();
  g_dictOwner = rt::dictionaryPassword();
  p.fuzzy.Init();
  p.fuzzy.SetOption(cl::FuzzyClass::NoCase, 1);
  p.fuzzy.SetOption(cl::FuzzyClass::WordOnly, 0);
  p.ini.Init(kIniFile);
  Managers() = ProgramManagers{&p.errors, &p.ini, &p.translator};

  g_dragWasOn = desktop().dragFullWindows() == 1;
  if (g_dragWasOn) desktop().setDragFullWindows(0);
  g_running = true;

  RestartLoop();

  ShutDown();
  return 0;
}

void ShutDown() {
  if (!g_running.exchange(false)) return;
  Program& p = program();
  if (G_DICTASSIGNED) p.dictionary.close();
  if (g_dragWasOn) desktop().setDragFullWindows(1);
  p.ini.Kill();
  p.fuzzy.Kill();
  p.translator.Kill();  // releases the typed engine: exports its misses, puts the runtime's hooks back
  SetHookEngine(nullptr);
  p.dictionary.close();
  Managers() = ProgramManagers{};
  p.errors.Kill();
}

}  // namespace zlta
