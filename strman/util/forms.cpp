// The helper library's project form and picture settings dialog (forms.h).
#include "strman/util/forms.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/classlib/fielduse.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/os/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "resources/zlsmu_windows.h"
#include "strman/data/files.h"
#include "strman/util/context.h"
#include "strman/util/settings.h"

namespace zl {

namespace {

// What becomes of the confirmed form's record.
enum class Stored { Done, Retry, Refused };

// Writes the record the user confirmed, as `request` asks, when PROJECTS is
// open on this thread. A file error has been reported by the file manager:
// Retry shows the form again with the user's values (a duplicate name on
// insert or change), Refused gives up (a delete the file does not allow).
// A change to a project that is not stored stays in the buffer only, for a
// caller that works on its own record.
Stored store(int request, bool opened) {
  if (!opened) return request == cl::ChangeRecord ? Stored::Done : Stored::Refused;
  cl::FileManager& fm = *ACCESS_PROJECTS;
  if (request == cl::InsertRecord) return fm.Insert() == cl::Level::Benign ? Stored::Done : Stored::Retry;
  const std::string edited = fm.SaveBuffer();
  const bool found = static_cast<long>(PRO.PROID) != 0 && fm.TryFetch(PRO.KPROID) == cl::Level::Benign;
  if (request == cl::DeleteRecord) {
    if (!found) return Stored::Refused;
    return RELATE_PROJECTS->Delete(false) == cl::Level::Benign ? Stored::Done : Stored::Refused;
  }
  fm.RestoreBuffer(edited);
  if (!found) return Stored::Done;
  return fm.Update() == cl::Level::Benign ? Stored::Done : Stored::Retry;
}

// One showing of the form; true when the user confirmed it. The controls
// are bound to this thread's PROJECTS buffer, whichever thread acts on them.
bool showForm(int request) {
  namespace F = zlsmures::PROF;
  const char* title = request == cl::InsertRecord   ? "Adding a Projects Record"
                      : request == cl::DeleteRecord ? "Deleting a Projects Record"
                                                    : "Changing a Projects Record";
  UtilDialog d("UT:PROF", zlsmures::kProf, F::OK, F::CANCEL);
  d.title = title;
  d.bind = [](rt::Window& w) {
    w.bind(F::PROJECT, cl::textUse(PROJECTS, "PRO:PROJECT", true));
    w.bind(F::LANGFILE, cl::textUse(PROJECTS, "PRO:RESOURCEFILENAME", true));
    w.bind(F::TAGGED, cl::numberUse(PROJECTS, "PRO:TAGGEDFILES"));
    w.bind(F::CLEARFILE, cl::numberUse(PROJECTS, "PRO:CLEARFILE"));
    w.bind(F::PICTURES, ProjectPicturesUse());
  };
  cl::globalRequest() = request;
  d.Run();
  return cl::globalResponse() == cl::RequestCompleted;
}

bool unattended = false;
PictureChoice unattendedPictures;

}  // namespace

void SetUnattendedForms(bool on, const PictureChoice& pictures) {
  unattended = on;
  unattendedPictures = pictures;
}

bool UnattendedForms() { return unattended; }

rt::AnyRef ProjectPicturesUse() {
  constexpr std::uint32_t kPictures = 0x20;
  rt::Bytes buf = PROJECTS.buffer();
  rt::FieldDesc d = *PROJECTS.field("PRO:FLAGS");
  return rt::AnyRef(
      [buf, d] { return std::string(static_cast<std::uint32_t>(rt::getInt(buf, d)) & kPictures ? "1" : "0"); },
      [buf, d](const std::string& v) {
        std::uint32_t flags = static_cast<std::uint32_t>(rt::getInt(buf, d));
        flags = std::strtol(v.c_str(), nullptr, 10) != 0 ? flags | kPictures : flags & ~kPictures;
        rt::setInt(buf, d, flags);
      });
}

void UT_PROF() {
  if (unattended) {
    cl::globalResponse() = cl::RequestCompleted;
    return;
  }
  const int request = cl::globalRequest();
  const std::string image(PROJECTS.buffer().begin(), PROJECTS.buffer().end());
  // The form writes through PROJECTS on this thread; the caller's own
  // opening, if any, is left as it was.
  const bool opened = RELATE_PROJECTS && ACCESS_PROJECTS && RELATE_PROJECTS->Open() == cl::Level::Benign;
  Stored result = Stored::Refused;
  while (showForm(request)) {
    result = store(request, opened);
    if (result != Stored::Retry) break;
  }
  if (opened) RELATE_PROJECTS->Close();
  if (result == Stored::Done) {
    cl::globalResponse() = cl::RequestCompleted;
    return;
  }
  std::copy(image.begin(), image.end(), PROJECTS.buffer().begin());
  cl::globalResponse() = cl::RequestCancelled;
}

namespace {

// The default picture settings (mode 1) as the language-file browse reads
// them: section "ZLSM" of the settings file, Setup=TRUE while they are kept.
void readDefaults(std::uint32_t& lcid, std::uint32_t& currencyLcid, std::string& symbol, std::uint32_t& flags) {
  if (GetSetting("ZLSM", "Setup") != "TRUE") return;
  auto hex = [](const std::string& text) {
    return static_cast<std::uint32_t>(std::strtoul(text.substr(0, 6).c_str(), nullptr, 16));
  };
  lcid = hex(GetSetting("ZLSM", "Primary  (Hex)"));
  currencyLcid = hex(GetSetting("ZLSM", "Currency (Hex)"));
  symbol = GetSetting("ZLSM", "SourceCurrencySymbol").substr(0, 6);
  flags = static_cast<std::uint32_t>(std::strtoul(GetSetting("ZLSM", "Flags").c_str(), nullptr, 10));
}

bool writeDefaults(std::uint32_t lcid, std::uint32_t currencyLcid, const std::string& symbol, std::uint32_t flags) {
  auto hex = [](std::uint32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(n));
    return std::string(text);
  };
  return PutSettings({{"ZLSM", "Setup", "TRUE"},
                      {"ZLSM", "SourceCurrencySymbol", rt::clip(symbol)},
                      {"ZLSM", "Flags", std::to_string(flags)},
                      {"ZLSM", "Primary  (Hex)", hex(lcid)},
                      {"ZLSM", "Currency (Hex)", hex(currencyLcid)}});
}

}  // namespace

bool IsPictureLocale(std::uint32_t lcid) { return !rt::localeNameOfLcid(lcid).empty(); }

long UT_OPENPICFILE(std::string& name, std::uint32_t& lcid, std::uint32_t& currencyLcid, std::string& currencySymbol,
                    std::uint32_t& flags, long mode) {
  if (unattended) {
    name = unattendedPictures.name;
    lcid = unattendedPictures.lcid;
    currencyLcid = unattendedPictures.currencyLcid;
    currencySymbol = unattendedPictures.currencySymbol.substr(0, 6);
    flags = unattendedPictures.flags;
    return 1;
  }
  namespace P = zlsmures::OPENPICFILE;
  std::string n = name, symbol = currencySymbol;
  std::uint32_t l32 = lcid, c32 = currencyLcid, f32 = flags;
  // Mode 1 edits the defaults kept in the settings file: shown as kept,
  // and kept again on OK.
  if (mode == 1) readDefaults(l32, c32, symbol, f32);
  // The fields hold what was typed, wider than the values they give: a
  // number too large for 32 bits is refused as that number, never taken
  // as the one it would wrap to (4294968327 is no German locale).
  long long l = l32, c = c32, f = f32;
  const auto fits = [](long long v) { return v >= 0 && v <= 0xFFFFFFFFLL; };
  bool ok = false;
  {
    KeepGlobals keep;
    UtilDialog d("UT:OPENPICFILE", zlsmures::kOpenPicFile, P::OK, P::CANCEL);
    d.bind = [&](rt::Window& w) {
      w.bind(P::NAME, n);
      w.bind(P::LOCALE, l);
      w.bind(P::CURRENCYLOCALE, c);
      w.bind(P::CURRENCYSYMBOL, symbol);
      w.bind(P::FLAGS, f);
    };
    d.check = [&](rt::Window& w) {
      const auto refuse = [&](int field, const std::string& text) {
        rt::message(text, std::string("Picture Settings"), rt::icon::Exclamation);
        w.select(field);
        return false;
      };
      if (!fits(l) || !IsPictureLocale(static_cast<std::uint32_t>(l)))
        return refuse(P::LOCALE, "Locale " + std::to_string(l) +
                                     " is not a locale: give the number of a Windows locale, such as 1031 for German "
                                     "(Germany) or 1033 for English (United States).");
      if (c != 0 && (!fits(c) || !IsPictureLocale(static_cast<std::uint32_t>(c))))
        return refuse(P::CURRENCYLOCALE, "Currency Locale " + std::to_string(c) +
                                             " is not a locale: give the number of a Windows locale, or 0 for the "
                                             "currency of the Locale.");
      if (!fits(f))
        return refuse(P::FLAGS,
                      "Flags " + std::to_string(f) + " are not picture flags: give a number from 0 to 4294967295.");
      return true;
    };
    d.Run();
    ok = cl::globalResponse() == cl::RequestCompleted;
  }
  if (!ok) return 0;
  l32 = static_cast<std::uint32_t>(l);
  c32 = static_cast<std::uint32_t>(c);
  f32 = static_cast<std::uint32_t>(f);
  if (mode == 1 && !writeDefaults(l32, c32, symbol, f32)) {
    rt::message("The picture settings could not be kept: " +
                    rt::osNameToAnsi(rt::profilePath(SettingsIniFile()).string()) + " could not be written.",
                std::string("Picture Settings"), rt::icon::Exclamation);
    return 0;
  }
  name = n;
  lcid = l32;
  currencyLcid = c32;
  currencySymbol = symbol.substr(0, 6);
  flags = f32;
  return 1;
}

}  // namespace zl
