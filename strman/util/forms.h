// The small windows of the helper library that the process procedures call
// by name: the project form (UT:PROF) and the picture settings dialog
// (UT:OPENPICFILE). Each does only what its callers rely on.
#pragma once

#include <cstdint>
#include <string>

namespace zl {

// The project form over the PROJECTS record buffer: the project's name, its
// language file, "Import tagged files only" and "Clear language file first".
// OK leaves the edited record in the buffer (and writes it back when the
// record is stored in an open PROJECTS file) with the global response
// RequestCompleted; Cancel or closing puts the buffer back as it was, with
// RequestCancelled. The global request says what the form is for (the build
// asks ChangeRecord).
void UT_PROF();

// The picture settings dialog: a settings name, the primary locale and the
// currency locale (Windows locale identifiers), the source currency symbol
// and the picture flags. OK fills the five values and returns 1; Cancel
// returns 0 and leaves them as they were. mode is accepted for the callers'
// sake (0: the settings are only read).
long UT_OPENPICFILE(std::string& name, std::uint32_t& lcid, std::uint32_t& currencyLcid, std::string& currencySymbol,
                    std::uint32_t& flags, long mode);

// The controls of the two windows, for the drivers that fill them in.
namespace ProjectForm {
constexpr int Project = 1, LangFile = 2, Tagged = 3, ClearFile = 4, OK = 5, Cancel = 6;
}
namespace PictureSettings {
constexpr int Name = 1, Locale = 2, CurrencyLocale = 3, CurrencySymbol = 4, Flags = 5, OK = 6, Cancel = 7;
}

}  // namespace zl
