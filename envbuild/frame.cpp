// The environment builder's start-up and MDI frame (see frame.h).
#include "envbuild/frame.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "envbuild/envbrowse.h"
#include "envbuild/envfiles.h"
#include "envbuild/envformwindow.h"
#include "envbuild/settings.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/os/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "platform/core/text.h"

namespace zlev {

namespace {

constexpr int kThreadStack = 25000;

using rt::clip;

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The browse thread: its own files and engines, the form it calls.
void EnvironmentFilesThread() {
  EnvStore store(G().PATHTOFILES, G().WORKDIR);
  if (!store.open()) {
    rt::message("The environment data files could not be opened.", std::string("Environment Files"),
                std::string(rt::icon::Exclamation));
    return;
  }
  zl::ZLPICCT pictures;
  zl::ZLCHRCT chars;
  EnvFormContext ctx;
  ctx.dataPath = G().PATHTOFILES;
  ctx.pictures = &pictures;
  ctx.chars = &chars;
  ctx.locales = InstalledLocaleRows();
  ctx.systemLanguage = [] { return rt::getIni("Intl", "sLanguage", "None", "WIN.INI"); };
  EnvB(store, EnvFormProcedure(std::move(ctx)));
}

std::string dictionaryStatus() {
  if (!G().SETUPLOADED) return "Dictionary: None";
  return "Dictionary: " + clip(std::filesystem::path(rt::osPath(G().DICTFILE)).filename().string());
}

}  // namespace

std::vector<LocaleRow> InstalledLocaleRows() {
  std::vector<LocaleRow> rows;
  for (rt::LCID lcid : rt::systemLocales(rt::LCID_INSTALLED)) {
    std::string name = rt::GetLocaleInfoA(lcid, rt::LOCALE_SENGLANGUAGE) + " (" +
                       rt::GetLocaleInfoA(lcid, rt::LOCALE_SENGCOUNTRY) + ")";
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(lcid));
    rows.push_back({name.substr(0, 25), lower(rt::GetLocaleInfoA(lcid, rt::LOCALE_SABBREVLANGNAME)), hex});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const LocaleRow& a, const LocaleRow& b) { return a.name < b.name; });
  return rows;
}

void Main() {
  std::unique_ptr<rt::Window> w = rt::createWindow("zlev003", "P1$APPFRAME");
  if (!w) return;
  w->open();
  w->setTitle(kProgramTitle);
  w->setProp(0, rt::prop::StatusText, dictionaryStatus(), 2);
  while (w->accept()) {
    const int event = rt::event();
    if (event == rt::ev::Timer) {
      w->setProp(0, rt::prop::StatusText, dictionaryStatus(), 2);
      continue;
    }
    if (event != rt::ev::Accepted) continue;
    switch (rt::field()) {
      case FrameFEQ::ENVIRONMENTFILES:
        rt::start(EnvironmentFilesThread, kThreadStack);
        break;
      case FrameFEQ::PREFERENCES:
      case FrameFEQ::ENVIRONMENTFILESNLSFILES:
      case FrameFEQ::DICTIONARYFILE:
      case FrameFEQ::DICTIONARYEDITDICTIONARY:
      case FrameFEQ::HELPABOUT:
        rt::message(kNotAvailable, std::string(kProgramTitle));
        break;
      default:
        break;
    }
  }
  w->close();
}

void RunMain() {
  G().RESTART = true;
  while (G().RESTART) {
    G().RESTART = false;
    Main();
  }
}

int RunZlev() {
  const std::string startDir = std::filesystem::current_path().string();
  G().WORKDIR = FindWorkDir(startDir, [](const std::string& text, const std::string& caption) {
    rt::message(text, caption, std::string(rt::icon::Exclamation));
  });
  rt::setPath(G().WORKDIR);
  rt::File ctl(ctlDecl());
  ctl.setName(std::string("CTL"));
  if (!LoadControlRecord(ctl))
    rt::message("The data path record could not be written.", std::string(kProgramTitle),
                std::string(rt::icon::Exclamation));
  if (G().LOCALE == 0) G().LOCALE = 1033;
  RunMain();
  rt::setPath(startDir);
  return 0;
}

}  // namespace zlev
