// The environment builder's settings (see settings.h).
#include "envbuild/settings.h"

#include "editor/common/pathparts.h"
#include "editor/common/workfolder.h"
#include "envbuild/envfiles.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace zlev {

namespace {

using rt::clip;

constexpr const char* kSetup = "Setup";

}  // namespace

// One function-local Globals is built on the first call, and every caller after that shares and
// changes the same object.
Globals& G() {
  static Globals g;
  return g;
}

cl::INIClass& ProgramIni() {
  // The lambda runs once, on the first call, to initialise the manager on kIniFile; later calls
  // return that same object.
  static cl::INIClass ini = [] {
    cl::INIClass i;
    i.Init(kIniFile);
    return i;
  }();
  return ini;
}

// A key missing from the Setup section takes its default. Locale is read in base 10, so text that
// is not a number gives 0.
void LoadSetup() {
  Globals& g = G();
  g.USERLANGUAGE = rt::getIni(kSetup, "UserLanguage", "enu", kIniFile);
  g.LOCALE = static_cast<std::uint32_t>(std::strtoul(rt::getIni(kSetup, "Locale", "0", kIniFile).c_str(), nullptr, 10));
  g.HOTKEYS = std::atoi(rt::getIni(kSetup, "Hot Keys", "1", kIniFile).c_str());
  g.LTFEXT = rt::getIni(kSetup, "LtfExt", "Typ", kIniFile);
  // The data file names hang on PATHTOFILES, so it must be set before this runs, as
  // LoadControlRecord does. Errors.tps goes in WORKDIR instead.
  const std::string path = clip(g.PATHTOFILES);
  g.ENVNAME = zledit::JoinPath(path, "Env.tps");
  g.CODESNAME = zledit::JoinPath(path, "Codes.tps");
  g.TEXTFILENAME = zledit::JoinPath(path, "TextFile.tlf");
  g.ERRORSNAME = zledit::JoinPath(g.WORKDIR, "Errors.tps");
  // The default language file and dictionary lie in WORKDIR, which must already be set.
  g.ZLSMLF = rt::getIni(kSetup, "ZlsmLF", zledit::JoinPath(g.WORKDIR, "en_ZLSM.ltf"), kIniFile);
  g.DICTFILE = rt::getIni(kSetup, "DictFile", zledit::JoinPath(g.WORKDIR, "DictFile.ldf"), kIniFile);
  g.SETUPLOADED = true;
}

void SaveSetup() {
  Globals& g = G();
  rt::putIni(kSetup, "UserLanguage", g.USERLANGUAGE, kIniFile);
  // UserLanguage and DictFile are written as they stand; Locale and ZlsmLF are written after the
  // loop, so they take the derived values.
  rt::putIni(kSetup, "DictFile", g.DICTFILE, kIniFile);
  const std::string lang = clip(g.USERLANGUAGE);
  struct Lang {
    const char* code;
    std::uint32_t lcid;
  } static const langs[] = {{"enu", 1033}, {"fra", 1036}, {"eng", 2057}, {"deu", 1031}};
  // For example, "fra" sets ZLSMLF to WORKDIR joined with "fr_ZLSM.LTF" and LOCALE to 1036. A code
  // not in the table, such as OTH, keeps the current file and locale.
  for (const Lang& l : langs) {
    if (lang != l.code) continue;
    g.ZLSMLF = zledit::JoinPath(g.WORKDIR, lang.substr(0, 2) + "_ZLSM.LTF");
    g.LOCALE = l.lcid;
  }
  rt::putIni(kSetup, "Locale", std::to_string(g.LOCALE), kIniFile);
  rt::putIni(kSetup, "ZlsmLF", g.ZLSMLF, kIniFile);
  rt::putIni(kSetup, "Hot Keys", std::to_string(g.HOTKEYS), kIniFile);
  rt::putIni(kSetup, "LtfExt", g.LTFEXT, kIniFile);
}

zledit::WorkFolder FindWorkDir(const rt::OsPath& currentDir,
                               const std::function<void(const std::string&, const std::string&)>& warn) {
  // The program here is "zlev"; "ZLEV.EXE" is still taken as the sign of its
  // folder. The folder becomes the data path record's at the first start.
  return zledit::FindWorkFolder(currentDir, {"zlev", "ZLEV.EXE", "ZLEV5", rt::programDir(), kDataPathWidth}, [&] {
    if (warn)
      warn(
          "ZLEV working directory could not be found.  Please run this program from its working direcotory before "
          "using it.",
          "Invalid Working Directory");
  });
}

bool LoadControlRecord(rt::File& ctl) {
  Globals& g = G();
  if (!ctl.open(rt::ReadWrite | rt::DenyNone)) {
    // Only a missing file is created and then opened again. Any other failure returns false before
    // LoadSetup, so the settings stay unread.
    if (rt::errorCode() != rt::FileNotFoundErr || !ctl.create() || !ctl.open(rt::ReadWrite | rt::DenyNone))
      return false;
  }
  bool ok = true;
  // The program folder cut to the record would name another folder: one
  // longer than the record keeps is used for this run and not written.
  const bool fits = clip(g.WORKDIR).size() <= kDataPathWidth;
  ctl.set();
  std::string path;
  if (!ctl.next()) {
    ctl.clear();
    path = clip(g.WORKDIR);
    if (fits) ctl.setText("PATHTOFILES", path);
    // With no record yet, one is added holding WORKDIR. A folder that does not fit still serves
    // this run, but nothing is added and the result is false.
    ok = fits && ctl.add();
  } else {
    path = clip(ctl.text("PATHTOFILES"));
    if (path.empty()) {
      path = clip(g.WORKDIR);
      if (fits) ctl.setText("PATHTOFILES", path);
      ok = fits && ctl.put();
    } else if (path.back() == '\\') {
      path.pop_back();
      ctl.setText("PATHTOFILES", path);
      ok = ctl.put();
    }
  }
  g.PATHTOFILES = path;
  // LoadSetup runs even when ok is false, with the path this run will use.
  LoadSetup();
  ctl.close();
  return ok;
}

}  // namespace zlev
