// The string manager's settings file ZLSM.ini: the library-source folder
// of the setup form (section "Paths") and the default picture settings of
// the picture dialog (section "ZLSM", which the language-file browse reads).
//
// It is kept with the user's other settings (the configuration folder, see
// rt::profilePath), never beside the program: an installed program's folder
// is shared by every user and not theirs to write. A ZLSM.ini an older
// version left beside the program (G_PROGRAMPATH) is read while the user's
// own does not exist yet, and the first write starts from its content, so
// that no setting kept there is lost.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zl {

// The name the INI functions take for the user's settings file.
std::string SettingsIniFile();

// A value of the settings file (the user's, else the old one beside the
// program); `deflt` when neither has it.
std::string GetSetting(std::string_view section, std::string_view key, std::string_view deflt = "");

// Writes the values (section, key, value) into the user's settings file in
// one rewrite; false when it could not be written (nothing is then changed).
using Setting = std::tuple<std::string, std::string, std::string>;
bool PutSettings(const std::vector<Setting>& values);

}  // namespace zl
