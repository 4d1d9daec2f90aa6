// The small windows of the helper library that the process procedures call
// by name: the project form (UT:PROF) and the picture settings dialog
// (UT:OPENPICFILE). Each does only what its callers rely on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/anyref.h"

namespace zl {

// The project form over the PROJECTS record buffer of the calling thread:
// the project's name, its language file, "Import tagged files only" and
// "Clear language file first". The global request says what it is for.
// OK stores the record in PROJECTS (opened here for the purpose): insert
// adds it (a new project number), change rewrites the stored project of
// the same number (one not stored stays in the buffer only, as the build
// relies on), delete removes it. The edited record stays in the buffer and
// the global response is RequestCompleted. A duplicate name is reported and
// the form shown again; Cancel, closing or a refused delete puts the buffer
// back as it was, with RequestCancelled.
void UT_PROF();

// The picture settings dialog: a settings name, the primary locale and the
// currency locale (Windows locale identifiers), the source currency symbol
// and the picture flags. OK fills the five values and returns 1; Cancel
// returns 0 and leaves them as they were. Mode 0 asks for settings to use
// now; mode 1 edits the default settings kept in the settings file
// (settings.h, section "ZLSM", which the language-file browse uses instead
// of asking): the dialog shows them as kept and OK keeps them (0 returned,
// said in a box, when they cannot be written). OK takes only a Locale that
// IsPictureLocale knows and a Currency Locale that is 0 (the Locale's own
// currency) or one it knows; any other number is refused in a box and the
// dialog stays open on that field.
long UT_OPENPICFILE(std::string& name, std::uint32_t& lcid, std::uint32_t& currencyLcid, std::string& currencySymbol,
                    std::uint32_t& flags, long mode);

// Whether `lcid` is a Windows locale number of a locale this system knows,
// one the picture engine can take pictures to. The one rule for a locale
// number, whether typed into the picture settings or given to `zlsm
// pictures`: an unknown number would give pictures of no locale at all.
bool IsPictureLocale(std::uint32_t lcid);

// Answers for a host that runs the processes without a user. While set,
// UT_PROF confirms the record in the buffer as it stands (RequestCompleted,
// nothing stored) and UT_OPENPICFILE returns these settings, both without
// showing a window. Cleared, the windows are shown again.
struct PictureChoice {
  std::string name;
  std::uint32_t lcid = 0, currencyLcid = 0;
  std::string currencySymbol;
  std::uint32_t flags = 0;
};
void SetUnattendedForms(bool on, const PictureChoice& pictures = PictureChoice());
// The picture option of the project in this thread's PROJECTS buffer (bit
// 20h of PRO:FLAGS: a build also collects picture entries) as a check box's
// value; the other bits are kept.
rt::AnyRef ProjectPicturesUse();

// True while the forms answer for the user (a batch job reports on its own).
bool UnattendedForms();

}  // namespace zl
